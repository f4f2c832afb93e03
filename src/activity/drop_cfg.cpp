#include "activity/drop_cfg.h"

namespace fl::activity {

namespace {

// Every count is 1. Experience is shown as goods 20011, which the goods configuration keeps for
// display. The two descriptions of goods 28021 differ between its dungeons, as written.
constexpr DropReward kXueMoKu[] = {
    {28017, 1, 3, "有概率获得50级卓越装备一件。"},
    {20050, 1, 0, "有概率获得20绑定元宝，使用礼包后会获得20绑定元宝"},
    {25073, 1, 0, "有概率获得金乌丹，使用后可小幅提升当前召唤的宠物经验。"},
    {25074, 1, 0, "有概率获得玄元丹，使用后可中幅提升当前召唤的宠物经验。"},
    {25075, 1, 0, "有概率获得灵魄丹，使用后可大幅提升当前召唤的宠物经验。"},
    {28021, 1, 0, "有概率获得白色伙伴卷轴，随机获得普通资质伙伴一个。"},
    {28022, 1, 2, "有概率获得蓝色伙伴卷轴，使用可获得优秀资质伙伴一个。"},
    {20011, 1, 0, "大量经验"},
};
constexpr DropReward kJingYingXueMoKu[] = {
    {23502, 1, 3, "有概率获得多彩元魂。"},
    {23002, 1, 2, "有概率获得1、2级宝石"},
    {24012, 1, 2, "有概率获得2档精炼石。"},
    {20011, 1, 0, "经验"},
};
constexpr DropReward kLunHuiGu[] = {
    {28015, 1, 3, "有概率获得随机获得30级卓越装备一件。"},
    {25073, 1, 0, "有概率获得金乌丹，使用后可小幅提升当前召唤的宠物经验。"},
    {25074, 1, 0, "有概率获得玄元丹，使用后可中幅提升当前召唤的宠物经验。"},
    {28021, 1, 0, "有概率获得白色伙伴卷轴，使用可获得优秀资质伙伴一个。"},
    {20011, 1, 0, "大量经验"},
};
constexpr DropReward kWuXingZhen[] = {
    {28018, 1, 3, "有概率获得60级卓越装备一件。"},
    {20050, 1, 0, "有概率获得20绑定元宝，使用礼包后会获得20绑定元宝"},
    {25074, 1, 0, "有概率获得玄元丹，使用后可中幅提升当前召唤的宠物经验。"},
    {25075, 1, 0, "有概率获得灵魄丹，使用后可大幅提升当前召唤的宠物经验。"},
    {28022, 1, 2, "有概率获得蓝色伙伴卷轴，使用可获得优秀资质伙伴一个。"},
    {20011, 1, 0, "大量经验"},
};
constexpr DropReward kMoZuLaiXi[] = {
    {24006, 1, 0, "强化石，用于提升角色装备星级。"},
    {25100, 1, 0, "筑基丹，用于提升伙伴星级。"},
    {23001, 1, 0, "一级宝石，可镶嵌在装备上提升装备能力。"},
    {25013, 1, 0, "伙伴技能书，用于伙伴技能训练。"},
    {20001, 1, 0, "金币，游戏内交换货币。"},
};

// Rows of further dungeons (the trial valley's levels among them, each with its `shiliangu_lv`)
// belong between 五行阵 and 魔族来袭.
// clang-format off
constexpr DropRow kRows[] = {
    {205, std::nullopt, "血魔窟", kXueMoKu},
    {409, std::nullopt, "精英血魔窟", kJingYingXueMoKu},
    {402, std::nullopt, "轮回谷", kLunHuiGu},
    {210, std::nullopt, "五行阵", kWuXingZhen},
    {302, std::nullopt, "魔族来袭", kMoZuLaiXi},
};
// clang-format on

}  // namespace

const std::span<const DropRow> DropCfg::drop_info_table{kRows};

const DropRow* DropCfg::find(std::span<const DropRow> table, std::int64_t map_id,
                             std::int64_t trial_level) noexcept {
  for (const DropRow& row : table)
    if (row.mapId == map_id && (!row.shiliangu_lv || *row.shiliangu_lv == trial_level)) return &row;
  return nullptr;
}

}  // namespace fl::activity

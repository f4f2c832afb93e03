/*
 * Holds the quest's fixed tables as compile-time data and offers them in two forms. The static
 * accessors hand out spans over the arrays, which `Achievement` uses for its condition lines and
 * rotating notices. `load` copies the same tables into `Value` lists once and publishes three
 * globals that return them. The reward table nests occupation, day and kind down to flat triples.
 * The quest window fills its item boxes from the server's `rewardList`, so an edit to the rewards
 * here does not change what it draws.
 */
#include "trade/achievement_cfg.h"

#include "core/msg.h"
#include "fl/host/types.h"

namespace fl::trade {

namespace {

// ---- the condition table ------------------------------------------------------------------------
// Day d owns rows 5d-4 to 5d; rows 11, 21 and 31 are the consecutive days online.

constexpr AchievementCondition achievement_condition_cfg[] = {
    {"achievement_con_1", "·角色等级达到20级"},
    {"achievement_con_2", "·通关试炼谷第3层"},
    {"achievement_con_3", "·任意一件装备强化到+3"},
    {"achievement_con_4", "·参加一次天梯赛"},
    {"achievement_con_5", "·拥有一只宠物并让它出战"},
    {"achievement_con_6", "·角色等级达到25级"},
    {"achievement_con_7", "·通关试炼谷第5层"},
    {"achievement_con_8", "·任意修炼技能达到5级"},
    {"achievement_con_9", "·在装备上镶嵌一颗宝石"},
    {"achievement_con_10", "·为宠物洗练一次资质"},
    {"achievement_con_11", "·连续登录3天"},
    {"achievement_con_12", "·角色等级达到30级"},
    {"achievement_con_13", "·任意一件装备强化到+6"},
    {"achievement_con_14", "·天梯排名进入前500名"},
    {"achievement_con_15", "·参加一次限时活动"},
    {"achievement_con_16", "·角色等级达到33级"},
    {"achievement_con_17", "·通关试炼谷第10层"},
    {"achievement_con_18", "·精炼任意一件装备"},
    {"achievement_con_19", "·任意修炼技能达到10级"},
    {"achievement_con_20", "·炼化一张宠物卡"},
    {"achievement_con_21", "·连续登录5天"},
    {"achievement_con_22", "·角色等级达到36级"},
    {"achievement_con_23", "·在装备上镶嵌5颗宝石"},
    {"achievement_con_24", "·天梯排名进入前200名"},
    {"achievement_con_25", "·在限时活动中获胜一次"},
    {"achievement_con_26", "·角色等级达到38级"},
    {"achievement_con_27", "·通关试炼谷第15层"},
    {"achievement_con_28", "·任意一件装备强化到+9"},
    {"achievement_con_29", "·任意修炼技能达到15级"},
    {"achievement_con_30", "·拥有一只资质达到优秀的宠物"},
    {"achievement_con_31", "·连续登录7天"},
    {"achievement_con_32", "·角色等级达到40级"},
    {"achievement_con_33", "·天梯排名进入前100名"},
    {"achievement_con_34", "·在限时活动中获胜三次"},
    {"achievement_con_35", "·在装备上镶嵌一颗4级宝石"},
    {"achievement_con_36", "·充值任意金额"},
    {"achievement_con_37", "·累计充值50000元宝"},
};
static_assert(std::size(achievement_condition_cfg) == AchievementCfg::kConditions);

// ---- the notices --------------------------------------------------------------------------------

constexpr std::string_view scroll_notice[] = {
    "七日内每天#(color,%%255,255,0%%)充值任意金额#(color,restore)，即可领取当天的充值返利",
    "七日内#(color,%%255,255,0%%)累计充值50000元宝#(color,restore)，每天都能再领一份丰厚返利",
    "部分奖励需要#(color,%%255,255,0%%)连续多天在线#(color,restore)才能完成，记得每天登录",
    "七日修仙是#(color,%%255,255,0%%)新手的玩法指引#(color,restore)，跟着每天的目标一步步成长",
    "完成一整套修仙任务，可获得#(color,%%255,255,0%%)限量橙色宠物#(color,restore)",
    "错过的奖励可以补领，每次补领需要花费#(color,%%255,255,0%%)10元宝#(color,restore)",
};
static_assert(std::size(scroll_notice) == AchievementCfg::kNotices);

// ---- the reward table ---------------------------------------------------------------------------
// Triples (goods id, quality, count). The occupations share every cell except kind 2 on days 1, 4
// and 7, which holds goods of the class.

constexpr std::int64_t kDay1Kind1[] = {24006, 2, 10, 21003, 2, 10};
// Cells are named arrays at namespace scope because the table stores only spans: the numbers need
// static storage to outlive `occupation()` and to be usable in a constant expression.
constexpr std::int64_t kDay1Kind2Paladin[] = {11304, 3, 1};
constexpr std::int64_t kDay1Kind2Sword[] = {11204, 3, 1};
constexpr std::int64_t kDay1Kind2Assassin[] = {11104, 3, 1};
constexpr std::int64_t kDay1Kind2Tao[] = {11404, 3, 1};
constexpr std::int64_t kDay1Kind3[] = {28307, 3, 1, 24006, 2, 10, 23002, 1, 1};
constexpr std::int64_t kDay1Kind4[] = {29032, 4, 1};

constexpr std::int64_t kDay2Kind1[] = {24006, 2, 10, 28308, 3, 1, 24052, 2, 10};
constexpr std::int64_t kDay2Kind2[] = {13204, 3, 1, 13404, 3, 1};
constexpr std::int64_t kDay2Kind3[] = {28304, 3, 1};
constexpr std::int64_t kDay2Kind4[] = {24008, 4, 5};

constexpr std::int64_t kDay3Kind1[] = {23063, 1, 1, 23073, 1, 1, 21033, 2, 10};
constexpr std::int64_t kDay3Kind2[] = {13304, 4, 1};
constexpr std::int64_t kDay3Kind3[] = {28304, 3, 1, 28309, 3, 1};
constexpr std::int64_t kDay3Kind4[] = {24008, 4, 5};

constexpr std::int64_t kDay4Kind1[] = {24006, 2, 10, 24052, 2, 10};
// Two occupations share each day 4 class cell, so an edit here reaches both. The two cells differ
// only in the goods id of their second triple, 12005 against 12025.
constexpr std::int64_t kDay4Kind2PaladinAssassin[] = {12105, 3, 1, 12005, 3, 1};
constexpr std::int64_t kDay4Kind2SwordTao[] = {12105, 3, 1, 12025, 3, 1};
constexpr std::int64_t kDay4Kind3[] = {28304, 3, 1};
constexpr std::int64_t kDay4Kind4[] = {28310, 3, 1};

constexpr std::int64_t kDay5Kind1[] = {24012, 2, 10, 25100, 2, 10, 21003, 2, 10};
constexpr std::int64_t kDay5Kind2[] = {13505, 4, 1};
constexpr std::int64_t kDay5Kind3[] = {28304, 3, 1};
constexpr std::int64_t kDay5Kind4[] = {24008, 4, 5};

constexpr std::int64_t kDay6Kind1[] = {28307, 3, 1, 21033, 2, 10};
constexpr std::int64_t kDay6Kind2[] = {13105, 4, 1};
constexpr std::int64_t kDay6Kind3[] = {28304, 3, 1};
constexpr std::int64_t kDay6Kind4[] = {24008, 4, 5};

constexpr std::int64_t kDay7Kind1[] = {24052, 2, 10, 21003, 2, 10, 21033, 2, 10};
constexpr std::int64_t kDay7Kind2Paladin[] = {11306, 4, 1, 28309, 3, 1};
constexpr std::int64_t kDay7Kind2Sword[] = {11206, 4, 1, 28309, 3, 1};
constexpr std::int64_t kDay7Kind2Assassin[] = {11106, 4, 1, 28309, 3, 1};
constexpr std::int64_t kDay7Kind2Tao[] = {11406, 4, 1, 28309, 3, 1};
constexpr std::int64_t kDay7Kind3[] = {28304, 3, 1, 24022, 5, 1};
constexpr std::int64_t kDay7Kind4[] = {23007, 5, 1};

// Days without a class cell are built once and used by all four occupations. The order within the
// braces is the kind, 1 to 4, which `rewards` turns into an index.
constexpr AchievementDayRewards kDay2{kDay2Kind1, kDay2Kind2, kDay2Kind3, kDay2Kind4};
constexpr AchievementDayRewards kDay3{kDay3Kind1, kDay3Kind2, kDay3Kind3, kDay3Kind4};
constexpr AchievementDayRewards kDay5{kDay5Kind1, kDay5Kind2, kDay5Kind3, kDay5Kind4};
constexpr AchievementDayRewards kDay6{kDay6Kind1, kDay6Kind2, kDay6Kind3, kDay6Kind4};

// The seven days of an occupation from its three class cells.
constexpr AchievementOccupationRewards occupation(std::int64_t occupation, std::span<const std::int64_t> day1,
                                                  std::span<const std::int64_t> day4,
                                                  std::span<const std::int64_t> day7) {
  return {occupation,
          {{{kDay1Kind1, day1, kDay1Kind3, kDay1Kind4},
            kDay2,
            kDay3,
            {kDay4Kind1, day4, kDay4Kind3, kDay4Kind4},
            kDay5,
            kDay6,
            {kDay7Kind1, day7, kDay7Kind3, kDay7Kind4}}}};
}

// Rows must stand in ascending, gapless order of occupation number. `rewards_value` pads only
// before the first row and then appends, so a gap or a swap would put later occupations at the
// wrong position; `rewards` compares numbers and works with any order.
constexpr AchievementOccupationRewards achievement_reward_table[] = {
    occupation(host::enActorOccupation_Paladin, kDay1Kind2Paladin, kDay4Kind2PaladinAssassin,
               kDay7Kind2Paladin),
    occupation(host::enActorOccupation_SwordKnightErrant, kDay1Kind2Sword, kDay4Kind2SwordTao,
               kDay7Kind2Sword),
    occupation(host::enActorOccupation_Assassin, kDay1Kind2Assassin, kDay4Kind2PaladinAssassin,
               kDay7Kind2Assassin),
    occupation(host::enActorOccupation_Tao, kDay1Kind2Tao, kDay4Kind2SwordTao, kDay7Kind2Tao),
};

// The reward table as the host reads it: lists indexed from 1, so an occupation stands at its own
// number and the positions before the first occupation hold nothing.
Value rewards_value() {
  // Empty places before the first occupation: were its number 3, two would be made and its days
  // would land at position 3. The number must be at least 1, since 0 would convert to a huge size.
  List occupations(static_cast<std::size_t>(achievement_reward_table[0].occupation - 1));
  for (const AchievementOccupationRewards& o : achievement_reward_table) {
    List days;
    days.reserve(o.days.size());
    for (const AchievementDayRewards& day : o.days) {
      List kinds;
      kinds.reserve(day.size());
      // A cell stays flat in the list, so a reader steps through it by three: {28307, 3, 1, 21033,
      // 2, 10} becomes six numbers, not two lists.
      for (std::span<const std::int64_t> cell : day)
        kinds.emplace_back(List(cell.begin(), cell.end()));
      days.emplace_back(std::move(kinds));
    }
    occupations.emplace_back(std::move(days));
  }
  return Value(std::move(occupations));
}

}  // namespace

std::span<const AchievementCondition> AchievementCfg::GetAchievementConditions() noexcept {
  return achievement_condition_cfg;
}

// The span views a static array, so the window can keep it between timer ticks without owning a
// copy.
std::span<const std::string_view> AchievementCfg::GetAchievementScrollNotice() noexcept {
  return scroll_notice;
}

std::span<const AchievementOccupationRewards> AchievementCfg::achievement_reward_cfg() noexcept {
  return achievement_reward_table;
}

// Gives a view of one cell's flat triples, so the number of rewards is its size divided by 3. A
// day or kind out of range and an unknown occupation all give an empty span.
std::span<const std::int64_t> AchievementCfg::rewards(std::int64_t occupation, std::int64_t day,
                                                      std::int64_t kind) noexcept {
  // Must come before the lookup: day 0 would become index -1, which the cast to `std::size_t`
  // turns into a huge one.
  if (day < 1 || day > kDays || kind < 1 || kind > kKinds) return {};
  for (const AchievementOccupationRewards& o : achievement_reward_table)
    if (o.occupation == occupation)
      return o.days[static_cast<std::size_t>(day - 1)][static_cast<std::size_t>(kind - 1)];
  return {};
}

// Fills the three members before registering the globals, so a call never finds one unset. The
// callbacks capture `this` and read the members at each call, so the module has to outlive them.
void AchievementCfg::load() {
  List conditions;
  conditions.reserve(std::size(achievement_condition_cfg));
  // Each row becomes a record with the fields `id` and `condition`, kept in table order so that
  // its position still matches the server's condition number.
  for (const AchievementCondition& c : achievement_condition_cfg)
    conditions.emplace_back(core::OutRecord{{"id", c.id}, {"condition", c.condition}}.record());
  conditions_ = Value(std::move(conditions));
  notices_ = Value(List(std::begin(scroll_notice), std::end(scroll_notice)));
  rewards_ = rewards_value();

  global("GetAchievementConditions", [this](const Args&) { return conditions_; });
  global("GetAchievementScrollNotice", [this](const Args&) { return notices_; });
  global("GetAchievementRewards", [this](const Args&) { return rewards_; });
}

}  // namespace fl::trade

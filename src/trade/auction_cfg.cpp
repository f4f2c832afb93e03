#include "trade/auction_cfg.h"

#include <algorithm>

namespace fl::trade {

namespace {

constexpr std::string_view kTopImage = "Common/btn/btn2.png";
constexpr auto kGoods = host::enThing_Class_Goods;

// ---- the category tree ----------------------------------------------------------------------------

constexpr IdRun kActorEquip[] = {{11100, 11109}, {11200, 11209}, {11300, 11309}, {11400, 11409},
                                 {12000, 12009}, {12020, 12029}, {12100, 12109}, {13100, 13109},
                                 {13200, 13209}, {13300, 13309}, {13400, 13409}, {13500, 13509}};
constexpr IdRun kPetEquip[] = {
    {15001, 15011}, {15031, 15041}, {15101, 15111}, {15201, 15211}, {15301, 15311}};
constexpr IdRun kRideEquip[] = {{17020, 17030}, {17040, 17050}, {17080, 17090}};
constexpr IdRun kShenGong[] = {{23510, 23510}, {23511, 23511}, {24019, 24024}};
constexpr IdRun kWing[] = {{18000, 18008}, {18100, 18108}, {18200, 18208}, {18300, 18308}, {18400, 18402}};

constexpr IdRun kStrengthenStone[] = {{24006, 24008}};
constexpr IdRun kRefineStone[] = {{24011, 24014}};
constexpr IdRun kWine[] = {{21033, 21033}, {21043, 21043}, {21053, 21053}, {23501, 23502}};
constexpr IdRun kPetExpPill[] = {{25073, 25076}};
constexpr IdRun kPetSkillBook[] = {{25001, 25008}, {25010, 25023}};
constexpr IdRun kChumoToken[] = {{21001, 21005}, {21011, 21015}, {21021, 21025}};
constexpr IdRun kFoundationPill[] = {{25100, 25100}, {23501, 23501}};

// Index 29 stands between 5 and 6: display order is the order here, not the index order.
constexpr AuctionTreeNode kEquip[] = {
    {"actor_equip", 3, false, kGoods, kTopImage, "角色装备", kActorEquip, {}},
    {"pet_equip", 4, false, kGoods, kTopImage, "伙伴装备", kPetEquip, {}},
    {"ride_equip", 5, false, kGoods, kTopImage, "坐骑装备", kRideEquip, {}},
    {"shengongnitian", 29, false, kGoods, kTopImage, "神工逆天", kShenGong, {}},
    {"wing", 6, false, kGoods, kTopImage, "翅膀", kWing, {}},
};
// The branches after the equipment: the goods the common-use groups name, by kind.
constexpr AuctionTreeNode kMaterial[] = {
    {"strengthen_stone", 8, false, kGoods, kTopImage, "强化石", kStrengthenStone, {}},
    {"refine_stone", 9, false, kGoods, kTopImage, "精炼石", kRefineStone, {}},
    {"wine", 10, false, kGoods, kTopImage, "美酒", kWine, {}},
};
constexpr AuctionTreeNode kPetGoods[] = {
    {"pet_exp_pill", 12, false, kGoods, kTopImage, "伙伴经验丹", kPetExpPill, {}},
    {"pet_skill_book", 13, false, kGoods, kTopImage, "伙伴技能书", kPetSkillBook, {}},
};
constexpr AuctionTreeNode kConsumable[] = {
    {"chumo_token", 15, false, kGoods, kTopImage, "除魔令", kChumoToken, {}},
    {"foundation_pill", 16, false, kGoods, kTopImage, "筑基丹", kFoundationPill, {}},
};
constexpr AuctionTreeNode kTop[] = {
    // A negative node with an empty set: every goods.
    {"all", 1, true, std::nullopt, kTopImage, "全部", {}, {}},
    {"equip", 2, false, kGoods, kTopImage, "装备", {}, kEquip},
    {"material", 7, false, kGoods, kTopImage, "材料", {}, kMaterial},
    {"pet_goods", 11, false, kGoods, kTopImage, "伙伴道具", {}, kPetGoods},
    {"consumable", 14, false, kGoods, kTopImage, "消耗品", {}, kConsumable},
};
constexpr AuctionTreeNode kRoot{"root", -1, false, std::nullopt, {}, {}, {}, kTop};

// ---- the common-use goods groups ------------------------------------------------------------------

// `AuctionCommonUseThingCfg`, served as `get_auction_common_thing_cfg`.
// The groups name the same goods as leaves of the tree. Groups 3, 8 and 10 repeat 2, 7 and 9:
// the host client counts ten groups.
constexpr std::span<const IdRun> kCommonUse[] = {
    kWine,           kChumoToken, kChumoToken, kStrengthenStone, kRefineStone,
    kFoundationPill, kPetExpPill, kPetExpPill, kPetSkillBook,    kPetSkillBook,
};
static_assert(std::size(kCommonUse) == 10);

template <class F>
void for_each_id(std::span<const IdRun> runs, F&& f) {
  for (const IdRun& run : runs)
    for (host::GoodsId id = run.first; id <= run.last; ++id)
      f(id);
}

void collect(const AuctionTreeNode& node, std::vector<host::GoodsId>& out) {
  for_each_id(node.vId, [&](host::GoodsId id) { out.push_back(id); });
  for (const AuctionTreeNode& child : node.vItem)
    collect(child, out);
}

// The goods ids of runs as a list value.
Value ids_value(std::span<const IdRun> runs) {
  List ids;
  for_each_id(runs, [&](host::GoodsId id) { ids.emplace_back(id); });
  return Value(std::move(ids));
}

// A node and its subtree as the record `get_auction_tree_cfg` answers with.
Value node_value(const AuctionTreeNode& node) {
  core::OutRecord o{{"name", node.name},       {"index", node.index},       {"negative", node.negative},
                    {"bmppath", node.bmppath}, {"showname", node.showname}, {"vId", ids_value(node.vId)}};
  if (node.thingclass) o.set("thingclass", static_cast<int>(*node.thingclass));
  List children;
  children.reserve(node.vItem.size());
  for (const AuctionTreeNode& child : node.vItem)
    children.push_back(node_value(child));
  o.set("vItem", Value(std::move(children)));
  return Value(o.record());
}

}  // namespace

std::vector<host::GoodsId> id_set(const AuctionTreeNode& node) {
  std::vector<host::GoodsId> ids;
  collect(node, ids);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

const AuctionTreeNode& AuctionCfg::AuctionTreeCfg() noexcept {
  return kRoot;
}

void AuctionCfg::load() {
  List groups;
  groups.reserve(std::size(kCommonUse));
  for (std::span<const IdRun> group : kCommonUse)
    groups.push_back(ids_value(group));
  common_things_ = Value(std::move(groups));

  // The tree is built at the first query and kept: the host may never ask for it.
  global("get_auction_tree_cfg", [this](const Args&) {
    if (tree_.is_nil()) tree_ = node_value(kRoot);
    return tree_;
  });
  global("get_auction_common_thing_cfg", [this](const Args&) { return common_things_; });
}

}  // namespace fl::trade

// The trading house's category tree: the nodes a search names by index and their id sets.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <set>

#include "trade/auction_cfg.h"
#include "trade/auction_fixture.h"

namespace fl::test {
namespace {

using trade::AuctionCfg;
using trade::AuctionTreeNode;

// Walks the tree depth first and appends each node's index, the starting node's included, so the
// root's -1 is collected too. It only appends, so the caller must pass an empty vector.
void collect_indexes(const AuctionTreeNode& node, std::vector<std::int64_t>& out) {
  out.push_back(node.index);
  for (const AuctionTreeNode& child : node.vItem)
    collect_indexes(child, out);
}

TEST(AuctionTree, TheRootAllAndEquipmentBranchesAreAsTheServerHasThem) {
  const AuctionTreeNode& root = AuctionCfg::AuctionTreeCfg();
  EXPECT_EQ(root.name, "root");
  EXPECT_EQ(root.index, -1);
  EXPECT_FALSE(root.negative);
  EXPECT_FALSE(root.thingclass);
  // Fatal on purpose: the two subscripts below would read past the end of a shorter vector.
  ASSERT_GE(root.vItem.size(), 2u);

  const AuctionTreeNode& all = root.vItem[0];
  EXPECT_EQ(all.name, "all");
  EXPECT_EQ(all.index, 1);
  EXPECT_TRUE(all.negative) << "a negative node with an empty set stands for every goods";
  EXPECT_TRUE(trade::id_set(all).empty());
  EXPECT_EQ(all.showname, "全部");
  EXPECT_EQ(all.bmppath, "Common/btn/btn2.png");

  const AuctionTreeNode& equip = root.vItem[1];
  EXPECT_EQ(equip.name, "equip");
  EXPECT_EQ(equip.index, 2);
  EXPECT_EQ(equip.thingclass, host::enThing_Class_Goods);
  struct Child {
    std::string_view name, showname;
    // A node's index is not its position among its siblings: the fourth child has 29 and the fifth
    // has 6. Reordering children must therefore leave their indexes alone.
    std::int64_t index;
    std::size_t ids;
    host::GoodsId first, last;
  };
  const Child children[] = {
      {"actor_equip", "角色装备", 3, 120, 11100, 13509},
      {"pet_equip", "伙伴装备", 4, 55, 15001, 15311},
      {"ride_equip", "坐骑装备", 5, 33, 17020, 17090},
      {"shengongnitian", "神工逆天", 29, 8, 23510, 24024},
      {"wing", "翅膀", 6, 39, 18000, 18402},
  };
  ASSERT_EQ(equip.vItem.size(), std::size(children));
  std::size_t total = 0;
  for (std::size_t i = 0; i < std::size(children); ++i) {
    const AuctionTreeNode& node = equip.vItem[i];
    const std::vector<host::GoodsId> ids = trade::id_set(node);
    EXPECT_EQ(node.name, children[i].name);
    EXPECT_EQ(node.showname, children[i].showname);
    EXPECT_EQ(node.index, children[i].index);
    EXPECT_FALSE(node.negative);
    EXPECT_EQ(node.thingclass, host::enThing_Class_Goods);
    // Has to stop the test on a mismatch, because front() and back() of an empty set are
    // undefined.
    ASSERT_EQ(ids.size(), children[i].ids) << node.name;
    EXPECT_EQ(ids.front(), children[i].first);
    EXPECT_EQ(ids.back(), children[i].last);
    total += ids.size();
  }
  // The equipment node has no ids of its own: its set is its children's.
  EXPECT_TRUE(equip.vId.empty());
  // The sum is 120 + 55 + 33 + 8 + 39 = 255. An id lost or added while the children's sets are
  // joined would change the size.
  EXPECT_EQ(trade::id_set(equip).size(), total);
}

TEST(AuctionTree, IndexesAreUnique) {
  std::vector<std::int64_t> indexes;
  collect_indexes(AuctionCfg::AuctionTreeCfg(), indexes);
  // A set drops repeats, so the two sizes agree only while no index occurs twice anywhere in the
  // tree.
  EXPECT_EQ(std::set<std::int64_t>(indexes.begin(), indexes.end()).size(), indexes.size());
}

using AuctionTreeQuery = AuctionTest;

TEST_F(AuctionTreeQuery, TheTreeIsServedAsARecord) {
  const Value tree = call("get_auction_tree_cfg").value;
  ASSERT_TRUE(tree.is_record());
  const boost::json::object& root = (*tree.if_record())->as_object();
  EXPECT_EQ(root.at("index").as_int64(), -1);
  // An unset optional field is left out of the record, not written as null.
  EXPECT_FALSE(root.contains("thingclass"));
  // Positions count from 0: vItem[1] is the equipment branch and its vItem[3] is the node with
  // index 29. The eight ids are compared as text, so their order matters as well.
  const boost::json::object& shengong = root.at("vItem").as_array()[1].at("vItem").as_array()[3].as_object();
  EXPECT_EQ(boost::json::serialize(shengong.at("vId")), "[23510,23511,24019,24020,24021,24022,24023,24024]");
  EXPECT_EQ(shengong.at("thingclass").as_int64(), host::enThing_Class_Goods);
}

}  // namespace
}  // namespace fl::test

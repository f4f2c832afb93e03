// The gift table protocol, through a member that exists only for the tests (five panels and an
// entry button): requests, full and status-only replies, claims, drawing rows by claim state.
#include "pvp/gift_table.h"

#include <boost/json.hpp>

#include "pvp/gift_member.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::GiftRow;
using pvp::GiftTable;

// Sent while no table is cached. The status request below differs only by only_need_status, which
// the member adds once it holds a table.
constexpr std::string_view kRequest = R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift_cfg"})";
constexpr std::string_view kStatusRequest =
    R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift_cfg","only_need_status":true})";

// canget as the panels draw it: 0 gives a disabled button, 1 an enabled one, 2 the stamp and no
// button. nums is a double so that tests can send fractions.
struct Row {
  std::int64_t id;
  std::int64_t canget;
  double nums;
};

// A gift row as the server writes it: a goal and a headline reward of honour.
std::string row_json(const Row& r) {
  // The id also goes into the description, so a panel reading 目标11 shows which cached row was
  // drawn there. boost::json writes the amount because std::to_string would cut a double to six
  // decimals.
  return R"({"id":)" + std::to_string(r.id) + R"(,"canget":)" + std::to_string(r.canget) +
         R"(,"description":"目标)" + std::to_string(r.id) +
         R"(","rewards":[{"rewardtype":"money","id":30,"nums":)" +
         boost::json::serialize(boost::json::value(r.nums)) + "}]}";
}

std::string rows_json(std::initializer_list<Row> rows) {
  std::string out = "[";
  // The comma test looks at the text built so far: only the first row finds the bare bracket, and
  // an empty list gives [].
  for (const Row& r : rows)
    out += (out.size() > 1 ? "," : "") + row_json(r);
  return out + "]";
}

class GiftTableTest : public LayerTest {
 protected:
  GiftTableTest() {
    // The layout has to come first, since the member's load() creates window 9901 from it and
    // looks up its controls by name.
    hostData(kGiftPageLayout);
    member_ = &runtime().add_module<TargetGiftMember>();
  }

  /// A reply of the member's module: the table's gifts, and extra fields of the reply.
  CallResult reply(std::string_view gifts, std::string_view extra = "",
                   std::string_view module = "ACT_TEST_GIFT") {
    // gifts is pasted in as raw JSON, so a test can send broken rows. extra lands after the brace
    // that closes test_table, at the top level of the reply, and must bring its own leading comma.
    return serverSends(std::string(R"({"module":")") + std::string(module) +
                       R"(","msg_code":"get_gift_cfg","test_table":{"description":"说明","gifts":)" +
                       std::string(gifts) + "}" + std::string(extra) + "}");
  }
  CallResult full(std::initializer_list<Row> rows) { return reply(rows_json(rows)); }
  // The rows still carry id, description and rewards, though a status-only reply uses none but
  // canget; tests therefore pass 0 for the rest.
  CallResult states(std::initializer_list<Row> rows) {
    return reply(rows_json(rows), R"(,"only_need_status":true)");
  }
  void show() {
    // Hiding first makes each call a fresh showing even when the page is already open, and the
    // member's request hangs on the show event.
    host().ShowWnd(9901, 0);
    host().ShowWnd(9901, 1);
  }

  /// A panel (from 1) as the player sees it: "hidden", or goal | headline | stamp | button.
  std::string panel(int n) {
    // Panels count from 1 here but from 0 in control paths, so panel(3) reads [2].
    const std::string at = "9901/礼包列表/[" + std::to_string(n - 1) + "]";
    // Returning early keeps whatever an unused panel still holds out of the comparison.
    if (!control(at).visible) return "hidden";
    const sim::SimWindow& button = control(at + "/领取按钮");
    return control(at + "/条件").markup + " | " + control(at + "/金币值").markup + " | " +
           (control(at + "/已领图片").visible ? "stamp" : "-") + " | " +
           (!button.visible  ? "-"
            : button.enabled ? "enabled"
                             : "disabled");
  }
  // Covers all five panels of the layout, so a test also sees that the unused ones are hidden. The
  // bound must match the layout's panel count.
  std::vector<std::string> panels() {
    std::vector<std::string> out;
    for (int n = 1; n <= 5; ++n)
      out.push_back(panel(n));
    return out;
  }
  bool entry_flashing() { return control("9901/称号").playing; }

  TargetGiftMember* member_ = nullptr;
};

const std::string kHidden = "hidden";

TEST_F(GiftTableTest, TheFirstShowAsksForTheWholeTableAndLaterShowsForStatesOnly) {
  show();
  EXPECT_EQ(lastSent("ACT_TEST_GIFT"), msg(kRequest));
  // What is asked for depends on a table being cached, not on how often the page was shown, so a
  // second show without a reply repeats the whole request.
  show();
  EXPECT_EQ(lastSent("ACT_TEST_GIFT"), msg(kRequest)) << "no table yet";
  ASSERT_TRUE(full({{11, 0, 100}}).ok());
  for (int i = 0; i < 2; ++i) {
    show();
    EXPECT_EQ(lastSent("ACT_TEST_GIFT"), msg(kStatusRequest));
  }
  login();
  show();
  EXPECT_EQ(lastSent("ACT_TEST_GIFT"), msg(kStatusRequest)) << "the table outlives a new login";
}

TEST_F(GiftTableTest, AFullTableDrawsOnePanelPerRowByClaimState) {
  // The amounts are cut, not rounded: 12.7 is drawn as 12 and 1500.5 as 1500.
  ASSERT_TRUE(full({{11, 0, 12.7}, {12, 1, 1500.5}, {13, 2, 0}}).ok());
  EXPECT_EQ(panels(), (std::vector<std::string>{"目标11 | 12#(image,8507) | - | disabled",
                                                "目标12 | 1500#(image,8507) | - | enabled",
                                                "目标13 | 0#(image,8507) | stamp | -", kHidden, kHidden}));
  EXPECT_TRUE(entry_flashing()) << "one row is claimable";
  EXPECT_EQ(member_->filled(), (std::vector<std::int64_t>{11, 12, 13}));
  // A row with canget 0 counts only in rows, so three rows give one claimable and one claimed.
  const GiftTable::Drawn counts = member_->gifts().counts();
  EXPECT_EQ(counts.rows, 3u);
  EXPECT_EQ(counts.claimable, 1u);
  EXPECT_EQ(counts.claimed, 1u);
  EXPECT_EQ(member_->gifts().table()->description, "说明");

  // A later full table with fewer rows hides the panels of the missing ones.
  ASSERT_TRUE(full({{21, 2, 5}}).ok());
  EXPECT_EQ(panels(), (std::vector<std::string>{"目标21 | 5#(image,8507) | stamp | -", kHidden, kHidden,
                                                kHidden, kHidden}));
  EXPECT_FALSE(entry_flashing()) << "nothing claimable";
}

TEST_F(GiftTableTest, RowsBeyondThePanelsAreNotShownButCount) {
  // Only the sixth row is claimable, so the flashing can come from nowhere but the row without a
  // panel. The fill must stop at five, because the member uses the panel's index to pick from
  // boxes_, which has one entry per panel.
  ASSERT_TRUE(full({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 1, 1}}).ok());
  EXPECT_EQ(member_->filled(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(panel(5), "目标5 | 1#(image,8507) | - | disabled");
  EXPECT_TRUE(entry_flashing()) << "the sixth row is claimable";
}

TEST_F(GiftTableTest, AStatusOnlyReplyPatchesClaimStatesByPosition) {
  ASSERT_TRUE(full({{11, 0, 10}, {12, 1, 20}, {13, 1, 30}}).ok());
  // Listed in another order and longer than the cache: the first two cached rows take the first two
  // states whatever their ids; the fourth state has no row and is ignored.
  ASSERT_TRUE(states({{13, 2, 0}, {11, 2, 0}, {12, 1, 0}, {14, 1, 0}}).ok());
  // States 2, 2, 1 go to rows 11, 12, 13 in that order. Goals and headlines stay 目标11 with 10 and
  // so on, which shows that the reply's ids and zero amounts were not taken over.
  EXPECT_EQ(panels(), (std::vector<std::string>{"目标11 | 10#(image,8507) | stamp | -",
                                                "目标12 | 20#(image,8507) | stamp | -",
                                                "目标13 | 30#(image,8507) | - | enabled", kHidden, kHidden}));
  // Shorter than the cache: only the rows it carries change.
  ASSERT_TRUE(states({{0, 0, 0}}).ok());
  EXPECT_EQ(panel(1), "目标11 | 10#(image,8507) | - | disabled");
  EXPECT_EQ(panel(3), "目标13 | 30#(image,8507) | - | enabled");
  ASSERT_TRUE(states({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}).ok());
  EXPECT_FALSE(entry_flashing());
  // A disabled button takes no click; an enabled one claims with the cached id.
  host().ShowWnd(9901, 1);
  // Counted after the page is shown, because showing sends a request of its own.
  const std::size_t count = sent().size();
  click("9901/礼包列表/[2]/领取按钮");
  EXPECT_EQ(sent().size(), count);
  ASSERT_TRUE(states({{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}).ok());
  // Panel [2] is the third row. The claim carries 13 from the cached table although the last reply
  // gave that position the id 0.
  click("9901/礼包列表/[2]/领取按钮");
  EXPECT_EQ(lastSent("ACT_TEST_GIFT"),
            msg(R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift","gift_id":13})"));
}

TEST_F(GiftTableTest, OnlyNeedStatusMakesAReplyStatusOnlyWhateverItsValue) {
  ASSERT_TRUE(full({{11, 0, 10}}).ok());
  for (const char* value : {"false", "0", "\"\""}) {
    ASSERT_TRUE(reply(rows_json({{99, 1, 77}}), std::string(R"(,"only_need_status":)") + value).ok())
        << value;
    // Read as a full table, the reply would have drawn 目标99 with 77. Only the state moved, from 0
    // to 1.
    EXPECT_EQ(panel(1), "目标11 | 10#(image,8507) | - | enabled") << value;
    // Puts the state back to 0, so that the next value has a change to show.
    ASSERT_TRUE(states({{11, 0, 10}}).ok());
  }
}

TEST_F(GiftTableTest, AStatusOnlyReplyWithoutACachedTableIsDropped) {
  // The handler returns on Dropped before it draws or calls PlayAni, so a flag set by hand
  // survives. The reply still counts as handled and returns ok.
  control("9901/称号").playing = true;  // flashing for another reason: left as it is
  ASSERT_TRUE(states({{11, 1, 10}}).ok());
  EXPECT_EQ(member_->gifts().table(), nullptr);
  EXPECT_EQ(panels(), std::vector<std::string>(5, kHidden));
  EXPECT_TRUE(entry_flashing());
  show();
  EXPECT_EQ(lastSent("ACT_TEST_GIFT"), msg(kRequest)) << "still no table: the whole one is asked for";
}

TEST_F(GiftTableTest, AReplyThatDoesNotReadChangesNothing) {
  ASSERT_TRUE(full({{11, 1, 10}, {12, 0, 20}}).ok());
  const std::vector<std::string> before = panels();
  struct Case {
    std::string gifts;
    std::string extra;
    const char* failure;
  };
  // In the first and last case a well-formed row with canget 2 precedes the broken one. Applying
  // rows as they are read would stamp panel 1 before the failure, so the reply has to be read
  // whole first. Indexes in the failure text count from 0.
  const Case cases[] = {
      {R"([{"id":21,"canget":2},{"canget":2}])", "", "test_table/gifts[1]: field 'id' is missing"},
      {R"([{"id":21,"canget":2,"rewards":[{"rewardtype":"goods","id":5}]}])", "",
       "test_table/gifts[0]/rewards[0]: field 'nums' is missing"},
      {R"([{"id":21,"canget":"2"}])", "", "test_table/gifts[0]: field 'canget' is not"},
      {R"([{"canget":2},{"id":5}])", R"(,"only_need_status":true)",
       "test_table/gifts[1]: field 'canget' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gifts + c.extra);
    expectFailure(c.failure);
    EXPECT_FALSE(reply(c.gifts, c.extra).ok());
    EXPECT_EQ(panels(), before);
    EXPECT_TRUE(entry_flashing());
  }
  expectFailure("ACT_TEST_GIFT/get_gift_cfg: field 'test_table' is missing");
  EXPECT_FALSE(serverSends(R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift_cfg"})").ok());
  host().ShowWnd(9901, 1);
  // Claiming checks the cache behind the panels: it still sends id 11, not the 21 of the refused
  // replies.
  click("9901/礼包列表/[0]/领取按钮");
  EXPECT_EQ(lastSent("ACT_TEST_GIFT"),
            msg(R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift","gift_id":11})"));
}

TEST_F(GiftTableTest, ClaimsSendTheCachedRowsIdAndNothingWithoutARow) {
  EXPECT_FALSE(member_->gifts().claim(host().g_pGlobal(), 1)) << "no table yet";
  // 4294967396 is 2^32 + 100, so an id narrowed to 32 bits anywhere on the way would come back as
  // 100.
  ASSERT_TRUE(full({{11, 1, 10}, {4294967396, 1, 20}}).ok());
  host().ShowWnd(9901, 1);
  click("9901/礼包列表/[1]/领取按钮");
  EXPECT_EQ(lastSent("ACT_TEST_GIFT"),
            msg(R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift","gift_id":4294967396})"));
  const std::size_t count = sent().size();
  // claim() counts rows from 1 and two are cached, so 0 and -1 fall below the range and 3 above
  // it. Each returns false and sends nothing.
  for (std::int64_t n : {0, 3, -1})
    EXPECT_FALSE(member_->gifts().claim(host().g_pGlobal(), n)) << n;
  EXPECT_EQ(sent().size(), count);
  EXPECT_EQ(panel(2), "目标4294967396 | 20#(image,8507) | - | enabled") << "a claim changes nothing";
}

TEST_F(GiftTableTest, ARowWithoutRewardsHasAnEmptyHeadlineAndAnOddStateLeavesItsButtons) {
  // Prepares what the odd state must leave alone: panel 1 stamped without a button, panel 2 with a
  // disabled one.
  ASSERT_TRUE(full({{11, 2, 10}, {12, 0, 20}}).ok());
  ASSERT_TRUE(
      reply(R"([{"id":31,"canget":5,"description":"无奖励"},{"id":32,"canget":1,"rewards":[]}])").ok());
  // canget 5 matches no known state, so panel 1 keeps its earlier stamp while its goal and
  // headline are redrawn. Missing and empty rewards both give an empty headline, without even the
  // icon.
  EXPECT_EQ(panels(), (std::vector<std::string>{"无奖励 |  | stamp | -", " |  | - | enabled", kHidden,
                                                kHidden, kHidden}));
  EXPECT_EQ(member_->gifts().row(1)->canget, 5);
}

TEST_F(GiftTableTest, AnUnknownCodeIsTracedAsAnError) {
  // The member routes only get_gift_cfg. Another code is traced, yet the call itself succeeds.
  expectError("unknown cmd get_gift_ok");
  EXPECT_TRUE(serverSends(R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift_ok"})").ok());
}

TEST_F(GiftTableTest, AFullEveryReplyMemberReplacesOnEveryReplyAndEmptiesWithoutATable) {
  restart();
  hostData(kGiftPageLayout);
  // The rest of the test works through fr; member_ came from before the restart and is not used
  // again.
  auto& fr = runtime().add_module<RechargeGiftMember>();
  const auto row = R"([{"id":7,"canget":1,"rewards":[{"rewardtype":"money","id":3,"nums":6}]}])";
  host().ShowWnd(9901, 1);
  ASSERT_TRUE(reply(row, "", "ACT_TEST_FR").ok());
  host().ShowWnd(9901, 0);
  host().ShowWnd(9901, 1);
  EXPECT_EQ(lastSent("ACT_TEST_FR"), msg(R"({"module":"ACT_TEST_FR","msg_code":"get_gift_cfg"})"))
      << "never for states only";
  ASSERT_TRUE(reply(R"([{"id":8,"canget":2}])", R"(,"only_need_status":true)", "ACT_TEST_FR").ok());
  // Row 8 has no rewards, so the headline empties; a patch would have kept the 6 of row 7.
  EXPECT_EQ(panel(1), " |  | stamp | -") << "replaced, not patched";
  // The status-only member fails on a reply without test_table; this one accepts it, drops its
  // table and hides the panels.
  ASSERT_TRUE(serverSends(R"({"module":"ACT_TEST_FR","msg_code":"get_gift_cfg"})").ok());
  EXPECT_EQ(fr.gifts().table(), nullptr);
  EXPECT_EQ(panel(1), kHidden);
}

// The reward display rules, each member setting its own: which entries take the row's goods
// boxes, in which order, under which goods and frame.
TEST_F(GiftTableTest, RewardBoxesFollowTheMembersDisplayRules) {
  using pvp::RewardRules;
  addGoods(15001, "玄铁甲", 30, host::enGoodsCategory_Equip_Actor);  // the hero cannot wear it
  addGoods(15002, "青铜甲", 30, host::enGoodsCategory_Equip_Actor);
  addGoods(24006, "强化石");
  // Only 15001 is answered with false, so hide_unfit_equipment leaves it out and keeps 15002.
  hostData(R"({"answers": {"NeedCompare": {"15001": false}}})");
  // Honour as the headline, a stone in its own frame, ingots, the two armours, an unknown money kind.
  const std::string mixed =
      R"([{"rewardtype":"money","id":30,"nums":500},{"rewardtype":"goods","id":24006,"nums":3,"quality":-1},)"
      R"({"rewardtype":"money","id":4,"nums":50},{"rewardtype":"goods","id":15001,"nums":1,"quality":3},)"
      R"({"rewardtype":"goods","id":15002,"nums":1},{"rewardtype":"money","id":99,"nums":7}])";
  struct Case {
    const char* member;
    RewardRules rules;
    std::string rewards;
    std::vector<std::string> boxes;  // goods×count, then /quality for a frame of its own
  };
  const auto no_ingots = [](const pvp::GiftReward& r) { return r.id == host::enNumResourceType_GoldIngot; };
  // In the first case after_first skips the honour and goods_only the two other money entries,
  // leaving exactly three goods. Entries beyond three boxes are dropped, as the VIP case shows.
  // The case ending in "-" follows one that filled all three boxes, so it proves that a leftover
  // box is cleared.
  const Case cases[] = {
      {"ladder: goods after the headline, own frames",
       {.after_first = true, .goods_only = true, .own_frame = true},
       mixed,
       {"24006×3", "15001×1/3", "15002×1"}},
      {"first recharge: money as currency goods, unfit equipment and ingots left out",
       {.hide_unfit_equipment = true, .never = no_ingots},
       mixed,
       {"20045×500", "24006×3", "15002×1"}},
      {"an unfit armour's box goes to the next shown entry",
       {.after_first = true, .hide_unfit_equipment = true},
       mixed,
       {"24006×3", "20043×50", "15002×1"}},
      {"VIP: every entry, money as currency goods", {.own_frame = true}, mixed, {"20045×500", "24006×3", "20043×50"}},
      {"whole counts; an unknown money kind shows as its number; boxes after the last are emptied",
       {},
       R"([{"rewardtype":"money","id":99,"nums":7.9},{"rewardtype":"money","id":1,"nums":1.5},)"
       R"({"rewardtype":"gift","id":5,"nums":1}])",
       {"99×7", "20040×1", "-"}},
      {"every currency display goods",
       {},
       R"([{"rewardtype":"money","id":2,"nums":1},{"rewardtype":"money","id":3,"nums":1},)"
       R"({"rewardtype":"money","id":5,"nums":1}])",
       {"20041×1", "20042×1", "20044×1"}},
  };
  show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The member reads its rules while drawing a reply, so they must be set before the reply is
    // sent.
    member_->rules = c.rules;
    ASSERT_TRUE(reply(R"([{"id":1,"canget":1,"rewards":)" + c.rewards + "}]").ok());
    std::vector<std::string> boxes;
    for (const char* name : {"奖励1", "奖励2", "奖励3"}) {
      const sim::SimWindow& box = control(std::string("9901/礼包列表/[0]/") + name);
      // Goods 0 marks an empty box, and quality -1 a box without a frame of its own, which gets no
      // suffix.
      boxes.push_back(box.item_goods == 0 ? "-"
                                          : std::to_string(box.item_goods) + "×" + std::to_string(box.item_count) +
                                                (box.item_quality == -1 ? "" : "/" + std::to_string(box.item_quality)));
    }
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST(GiftHeadline, TheWholePartOfTheFirstRewardThenTheIcon) {
  // 1e20 is beyond a 64-bit integer (about 9.2e18) and must still print every digit; -0.0 must
  // lose its sign.
  const std::pair<double, const char*> cases[] = {
      {12.7, "12+"}, {1500.5, "1500+"}, {0, "0+"}, {-0.0, "0+"}, {7, "7+"}, {1e20, "100000000000000000000+"}};
  // One string serves every case, so headline_text has to replace its content, and the row without
  // rewards at the end has to clear it.
  std::string text;
  for (const auto& [nums, headline] : cases) {
    GiftRow row;
    row.rewards.push_back({pvp::GiftReward::Type::Money, 30, nums, {}});
    row.rewards.push_back({pvp::GiftReward::Type::Goods, 5, 99.9, 3});
    GiftTable::headline_text(row, "+", text);
    EXPECT_EQ(text, headline) << nums;
  }
  GiftTable::headline_text(GiftRow{}, "+", text);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace fl::test

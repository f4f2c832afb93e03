// The host-queried box rewards and quick-pay windows of `ActivityBox`.
#include "activity/activity_box_cfg.h"

#include <boost/json.hpp>

#include "support/fixture.h"

namespace fl::test {
namespace {

// Asks the box module for goods values and quick-pay windows through the named host calls and
// compares the answers with fixed tables. The level, bag and hero are set on the simulated host
// first, because an answer is worked out from what the host holds at the moment of the call.
// Level-dependent queries go through `reward`, which also checks the shape of the answer, so the
// tables need to state only numbers.
class ActivityBoxTest : public LayerTest {
 protected:
  /// The two answers of `GetRewardByGoodsID` at a level: the value and the type flag.
  std::pair<double, std::int64_t> reward(std::int64_t goods, std::int64_t level) {
    // The level has to be set before the call, since it is not an argument of the query: goods
    // 20020 gives -900 at level 1 and 48600 at level 30.
    setLevel(level);
    const CallResult r = call("GetRewardByGoodsID", {goods});
    if (!r.ok()) throw std::runtime_error(r.error);
    const List& answers = r.value.to_list("answers");
    // The value may be any number but the flag has to be an integer. A wrong shape throws, which
    // fails the test at once instead of letting a made-up pair reach the comparison.
    if (answers.size() != 2 || answers[0].kind() != Value::Kind::Number || !answers[1].is_integer())
      throw std::runtime_error("not (number, flag): " + to_text(r.value));
    return {answers[0].to_number("value"), *answers[1].if_integer()};
  }
};

TEST_F(ActivityBoxTest, BoxValuesComeOutAsTheDoubleArithmeticGivesThem) {
  struct Case {
    std::int64_t goods, level;
    double value;
    std::int64_t flag;
  };
  const Case cases[] = {
      // Level 30, every row.
      {20010, 30, 6000, 1},
      {20011, 30, 60000, 0},
      {20020, 30, 48600, 1},
      {20021, 30, 90000, 0},
      {20022, 30, 120000, 0},
      {20023, 30, 65700, 1},
      {20031, 30, 210999.99999999997, 1},
      {20032, 30, 120000, 0},
      // Low levels: negative, then 0, unbounded below and not made whole.
      {20020, 1, -900, 1},
      {20020, 7, -300, 1},
      {20020, 8, 0, 1},
      {20023, 1, -600, 1},
      {20023, 5, -300, 1},
      {20023, 6, 0, 1},
      {20023, 8, 600, 1},
      {20031, 1, -10500, 1},
      {20031, 10, -2500, 1},
      {20031, 20, 55000, 1},
      // Double-precision error is returned as it is.
      {20020, 36, 84599.99999999999, 1},
      {20020, 20, 13800.000000000002, 1},
      // No row: nothing of either kind.
      {20040, 30, 0, 0},
      {0, 30, 0, 0},
  };
  for (const Case& c : cases) {
    const auto [value, flag] = reward(c.goods, c.level);
    // The comparison is exact, with no tolerance: 210999.99999999997 for goods 20031 at level 30
    // would not match 211000. Reordering the module's arithmetic can therefore fail this test even
    // if the formula stays equal on paper.
    EXPECT_EQ(value, c.value) << c.goods << " at level " << c.level;
    EXPECT_EQ(flag, c.flag) << c.goods << " at level " << c.level;
  }
}

// Goods 20040 has no reward row and is still traced, so the trace cannot depend on the lookup
// succeeding.
TEST_F(ActivityBoxTest, EachQueryTracesTheGoodsFirst) {
  const std::size_t before = mark();
  reward(20040, 30);
  reward(20010, 30);
  EXPECT_EQ(events("trace", before), (std::vector<std::string>{"goodsID 20040", "goodsID 20010"}));

  // The failure is announced before the call that raises it; here the argument is left out
  // altogether.
  expectFailure("GetRewardByGoodsID: goodsID is not a number");
  EXPECT_FALSE(call("GetRewardByGoodsID").ok());
}

TEST_F(ActivityBoxTest, TheExperiencePackGivesTheBaseValueOfThePackHeld) {
  EXPECT_EQ(reward(28009, 30), (std::pair<double, std::int64_t>{0, 0})) << "no pack held";
  // The pack is the second bag entry and carries its own base value, so the query has to find it
  // by goods id and read that property. The 5000 comes back unscaled at level 30, with flag 0.
  host().apply_hero(boost::json::parse(R"({"bag": [{"goods": 20010, "count": 2},
      {"goods": 28009, "count": 1, "props": {"enProp_Goods_Base1": 5000}}]})")
                        .as_object());
  EXPECT_EQ(reward(28009, 30), (std::pair<double, std::int64_t>{5000, 0}));
  // The bag filled above is left alone; taking the hero away is enough to bring the answer back to
  // zero.
  host().set_hero_present(false);
  EXPECT_EQ(reward(28009, 30), (std::pair<double, std::int64_t>{0, 0})) << "no hero, no pack";
}

TEST_F(ActivityBoxTest, QuickPayWindowsByGoods) {
  struct Case {
    Value goods;
    Value answer;
  };
  // Goods are matched as numbers: 20000 and 20000.0 find the same row, while the text "20006" and
  // an absent value fall through to the same answer as the unlisted 20001.
  const Case cases[] = {
      {20003, results("充值", 168, 0)},   {20006, results("购买经验丹", 542, 0)},
      {20000, results("摇钱树", 971, 0)}, {20000.0, results("摇钱树", 971, 0)},
      {20001, results("", 0, 0)},         {"20006", results("", 0, 0)},
      {Value(), results("", 0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(call("Goods_OpenWnd_ByGoodsID", {c.goods}).value, c.answer) << to_text(c.goods);
}

}  // namespace
}  // namespace fl::test

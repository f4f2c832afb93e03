// The dream-activity points of `PDreamCfg`.
#include "activity/pdream_cfg.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using PDreamCfgTest = LayerTest;

TEST_F(PDreamCfgTest, EachMapGivesItsTwentyNumbersFlat) {
  struct Case {
    Value map;
    std::int64_t first_x, first_y, last_x, last_y;
  };
  // Map 4 stands twice, as the integer 4 and as the decimal 4.0, and both rows expect the same
  // corners: a whole number finds its row in either form.
  const Case cases[] = {
      {1, 10, 358, 702, 122},  {2, 592, 184, 221, 158},   {3, 84, 151, 375, 398},
      {4, 681, 414, 116, 145}, {4.0, 681, 414, 116, 145},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(to_text(c.map));
    const CallResult r = call("PDream_GetPointValue", {c.map});
    ASSERT_TRUE(r.value.is_list());
    const List& points = *r.value.if_list();
    ASSERT_EQ(points.size(), 20u);
    EXPECT_EQ(points[0], Value(c.first_x));
    EXPECT_EQ(points[1], Value(c.first_y));
    EXPECT_EQ(points[18], Value(c.last_x));
    EXPECT_EQ(points[19], Value(c.last_y));
  }
  // Map 3 is compared in full, which fixes the order of the flat list: x before y, point by point,
  // from 84, 151 at indexes 0 and 1 to 375, 398 at 18 and 19.
  EXPECT_EQ(call("PDream_GetPointValue", {3}).value,
            Value(List{84,  151, 205, 147, 305, 138, 436, 175, 523, 167,
                       620, 191, 667, 268, 602, 335, 505, 374, 375, 398}));
}

TEST_F(PDreamCfgTest, AKeyWithoutARowGivesNoValue) {
  // A missing row is an ordinary answer, so the call succeeds with nil. 1.5 is not rounded to row
  // 1 and the text "1" is not read as the number 1.
  for (const Value& map : {Value(0), Value(5), Value(-1), Value(1.5), Value("1"), Value()}) {
    const CallResult r = call("PDream_GetPointValue", {map});
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.value.is_nil()) << to_text(map);
  }
}

}  // namespace
}  // namespace fl::test

// The seven-day quest's tables: the reward table per occupation, day and kind as transcribed,
// the condition texts and notices in their forms, and the three getters the host calls by name.
#include "trade/achievement_cfg.h"

#include <boost/json.hpp>

#include <algorithm>
#include <set>

#include "support/fixture.h"

namespace fl::test {
namespace {

using trade::AchievementCfg;
using Triples = std::vector<std::int64_t>;

// Checks the table's 112 cells (4 occupations × 7 days × 4 kinds) from two sides: 28 of occupation
// 3 and 9 class cells are written out, and the remaining 75 are compared with occupation 3. A
// changed shared cell is therefore edited once here, but must change for all four occupations in
// the table.
TEST(AchievementRewardTable, EveryCellAsTranscribed) {
  struct Cell {
    std::int64_t occupation, day, kind;
    // Flat groups of three: goods, quality, count. So 24006, 2, 10 is ten of goods 24006 at
    // quality 2, and the length is a multiple of three.
    Triples triples;
  };
  const Cell cells[] = {
      // Every cell of occupation 3.
      {3, 1, 1, {24006, 2, 10, 21003, 2, 10}},
      {3, 1, 2, {11304, 3, 1}},
      {3, 1, 3, {28307, 3, 1, 24006, 2, 10, 23002, 1, 1}},
      {3, 1, 4, {29032, 4, 1}},
      {3, 2, 1, {24006, 2, 10, 28308, 3, 1, 24052, 2, 10}},
      {3, 2, 2, {13204, 3, 1, 13404, 3, 1}},
      {3, 2, 3, {28304, 3, 1}},
      {3, 2, 4, {24008, 4, 5}},
      {3, 3, 1, {23063, 1, 1, 23073, 1, 1, 21033, 2, 10}},
      {3, 3, 2, {13304, 4, 1}},
      {3, 3, 3, {28304, 3, 1, 28309, 3, 1}},
      {3, 3, 4, {24008, 4, 5}},
      {3, 4, 1, {24006, 2, 10, 24052, 2, 10}},
      {3, 4, 2, {12105, 3, 1, 12005, 3, 1}},
      {3, 4, 3, {28304, 3, 1}},
      {3, 4, 4, {28310, 3, 1}},
      {3, 5, 1, {24012, 2, 10, 25100, 2, 10, 21003, 2, 10}},
      {3, 5, 2, {13505, 4, 1}},
      {3, 5, 3, {28304, 3, 1}},
      {3, 5, 4, {24008, 4, 5}},
      {3, 6, 1, {28307, 3, 1, 21033, 2, 10}},
      {3, 6, 2, {13105, 4, 1}},
      {3, 6, 3, {28304, 3, 1}},
      {3, 6, 4, {24008, 4, 5}},
      {3, 7, 1, {24052, 2, 10, 21003, 2, 10, 21033, 2, 10}},
      {3, 7, 2, {11306, 4, 1, 28309, 3, 1}},
      {3, 7, 3, {28304, 3, 1, 24022, 5, 1}},
      {3, 7, 4, {23007, 5, 1}},
      // The class cells of the other occupations.
      {4, 1, 2, {11204, 3, 1}},
      {5, 1, 2, {11104, 3, 1}},
      {6, 1, 2, {11404, 3, 1}},
      {4, 4, 2, {12105, 3, 1, 12025, 3, 1}},
      {5, 4, 2, {12105, 3, 1, 12005, 3, 1}},
      {6, 4, 2, {12105, 3, 1, 12025, 3, 1}},
      {4, 7, 2, {11206, 4, 1, 28309, 3, 1}},
      {5, 7, 2, {11106, 4, 1, 28309, 3, 1}},
      {6, 7, 2, {11406, 4, 1, 28309, 3, 1}},
      // Outside the table.
      {7, 1, 1, {}},
      {3, 0, 1, {}},
      {3, 8, 1, {}},
      {3, 1, 5, {}},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << "occupation " << c.occupation << " day " << c.day << " kind "
                                    << c.kind);
    // The comparison covers length as well as values, so an empty list here demands an empty
    // answer. The out-of-table rows (occupation 7, days 0 and 8, kind 5) thus pin that a bad key
    // gives no rewards.
    EXPECT_TRUE(std::ranges::equal(AchievementCfg::rewards(c.occupation, c.day, c.kind), c.triples));
  }
  // Every other cell is the same for the four occupations.
  const std::set<std::pair<int, int>> class_cells = {{1, 2}, {4, 2}, {7, 2}};
  // Starts at 4 because occupation 3 is the reference. The skipped pairs are day and kind: kind 2
  // of days 1, 4 and 7, whose expected cells stand in the list above.
  for (std::int64_t o = 4; o <= 6; ++o)
    for (int d = 1; d <= 7; ++d)
      for (int k = 1; k <= 4; ++k)
        if (!class_cells.count({d, k})) {
          EXPECT_TRUE(std::ranges::equal(AchievementCfg::rewards(o, d, k), AchievementCfg::rewards(3, d, k)))
              << o << "/" << d << "/" << k;
        }
}

TEST(AchievementTexts, ConditionsAndNoticesInTheirForms) {
  const auto conditions = AchievementCfg::GetAchievementConditions();
  // 37 is five rows for each of seven days plus the two recharge rows. It is an ASSERT because the
  // fixed indexes below reach up to 36.
  ASSERT_EQ(conditions.size(), 37u);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    // Ids count from 1 while the list counts from 0, so index 10 carries achievement_con_11.
    EXPECT_EQ(conditions[i].id, "achievement_con_" + std::to_string(i + 1));
    EXPECT_TRUE(conditions[i].condition.starts_with("·")) << i + 1;
  }
  // The consecutive days online of days 3, 5 and 7, then the two recharge goals.
  EXPECT_EQ(conditions[10].condition, "·连续登录3天");
  // A day's rows start at index (day - 1) * 5: day 5 gives 20 and day 7 gives 30, so the login
  // condition is the first row of its day.
  EXPECT_EQ(conditions[20].condition, "·连续登录5天");
  EXPECT_EQ(conditions[30].condition, "·连续登录7天");
  EXPECT_EQ(conditions[35].condition, "·充值任意金额");
  EXPECT_EQ(conditions[36].condition, "·累计充值50000元宝");

  const auto notices = AchievementCfg::GetAchievementScrollNotice();
  ASSERT_EQ(notices.size(), 6u);
  for (std::string_view n : notices) {
    // A literal search, so the doubled percent signs must be in the text itself. The search for
    // the restore tag begins at this position, which makes a notice that restores the colour
    // before setting it fail.
    const std::size_t yellow = n.find("#(color,%%255,255,0%%)");
    ASSERT_NE(yellow, std::string_view::npos) << n;
    EXPECT_NE(n.find("#(color,restore)", yellow), std::string_view::npos) << n;
  }
  EXPECT_NE(notices.back().find("10元宝"), std::string_view::npos) << "the late claim's price";
}

class AchievementCfgTest : public LayerTest {};

TEST_F(AchievementCfgTest, TheHostReadsTheTablesByName) {
  const CallResult rewards = call("GetAchievementRewards");
  ASSERT_TRUE(rewards.ok()) << rewards.error;
  const List& occupations = rewards.value.to_list("rewards");
  // The occupations run from 3 to 6, and the place of each is its number minus one. Places 0 and 1
  // must be present as nil, or occupation 3 would slide to number 1 for the host.
  ASSERT_EQ(occupations.size(), 6u) << "indexed from 1: an occupation stands at its number";
  EXPECT_TRUE(occupations[0].is_nil());
  EXPECT_TRUE(occupations[1].is_nil());
  for (std::int64_t o = 3; o <= 6; ++o) {
    const List& days = occupations[static_cast<std::size_t>(o - 1)].to_list("days");
    ASSERT_EQ(days.size(), 7u);
    for (std::int64_t d = 1; d <= 7; ++d) {
      const List& kinds = days[static_cast<std::size_t>(d - 1)].to_list("kinds");
      ASSERT_EQ(kinds.size(), 4u);
      for (std::int64_t k = 1; k <= 4; ++k) {
        const auto cell = AchievementCfg::rewards(o, d, k);
        // The nested lists must agree with the direct lookup in each of the 112 cells; the first
        // test ties that lookup to the written values, so the two tests together cover what the
        // host reads.
        EXPECT_EQ(kinds[static_cast<std::size_t>(k - 1)], Value(List(cell.begin(), cell.end())))
            << o << "/" << d << "/" << k;
      }
    }
  }

  const CallResult conditions = call("GetAchievementConditions");
  const List& rows = conditions.value.to_list("conditions");
  ASSERT_EQ(rows.size(), 37u);
  // Index 10 is row 11, the first condition of day 3. One known row is enough here, since the
  // texts themselves are checked above.
  const boost::json::value& row11 = **rows[10].if_record();
  EXPECT_EQ(row11.at("id"), "achievement_con_11");
  EXPECT_EQ(row11.at("condition"), "·连续登录3天");
  const CallResult notices = call("GetAchievementScrollNotice");
  ASSERT_EQ(notices.value.to_list("notices").size(), 6u);
  // Index 5 is the last of the six, so a list that is cut short or shifted shows up here.
  EXPECT_EQ(notices.value.to_list("notices")[5], Value(AchievementCfg::GetAchievementScrollNotice()[5]));
}

}  // namespace
}  // namespace fl::test

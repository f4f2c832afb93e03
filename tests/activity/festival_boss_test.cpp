// The festival boss rankings: the total-score window 2000 with its countdown, panels and rewards,
// the launch icon 2001 the server shows and hides, and the day's ranking 2002 it asks for.
#include "activity/festival_boss.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::FestivalBoss;

// The comma before the fields is fixed, so they must not be empty and must not end in a comma.
std::string total(std::string_view fields) {
  return R"({"module":"FestivalBoss","msg_code":"OpenTotalRankWnd",)" + std::string(fields) + "}";
}
// Needs at least one field, for the same reason as total.
std::string daily(std::string_view fields) {
  return R"({"module":"FestivalBoss","msg_code":"OpenDailyRankWnd",)" + std::string(fields) + "}";
}
// The own line that a total ranking cannot do without. Its reward has no quality, which the boxes
// show as -1.
const std::string kSelf = R"("selfInfo":{"score":120,"goods":[{"goodsId":21222,"num":1}]})";

class FestivalBossTest : public LayerTest {
 protected:
  // The short path leaves out the scroll manager 滚动管理 that stands between window and list; the
  // control's full path, as the html events log it, includes it.
  sim::SimWindow& panel(int k) { return control("2000/礼包列表/[" + std::to_string(k) + "]"); }
  std::string cell(int k, std::string_view name) {
    // Reads the markup rather than the text, so a name holding a colour tag is compared with the
    // tag intact.
    return control("2000/礼包列表/[" + std::to_string(k) + "]/" + std::string(name)).markup;
  }
  /// The boxes of a goods-box row as "goods x count (quality)" or "-" for a hidden one.
  std::vector<std::string> boxes(std::string_view path) {
    std::vector<std::string> out;
    // Each reward row has four boxes whatever the number of rewards, so the result has four
    // entries and unused boxes appear as "-".
    for (int j = 0; j < 4; ++j) {
      const sim::SimWindow& b = control(std::string(path) + "/[" + std::to_string(j) + "]");
      out.push_back(b.visible ? std::to_string(b.item_goods) + " x" + std::to_string(b.item_count) + " (" +
                                    std::to_string(b.item_quality) + ")"
                              : "-");
    }
    return out;
  }
  // Joins the cells of a row with "|" and writes a money cell as "$amount/type". A first row with
  // score 300 and 5000 money of type 1 ends in "300|$5000/1".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const sim::SimWindow::ListRow& r : control("2002/listbox").rows) {
      std::string line;
      for (std::size_t c = 0; c < r.cells.size(); ++c) {
        line += (c ? "|" : "") + r.cells[c].text;
        if (r.cells[c].money)
          line += "$" + std::to_string(r.cells[c].amount) + "/" + std::to_string(r.cells[c].money_type);
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(FestivalBossTest, TheCountdownIsWrittenInMinutesHoursOrDays) {
  // Days and hours appear only once reached: 59 stays in minutes, 60 becomes 1 hour 0 minutes, and
  // 1440 starts the days. 4321 is 3 * 1440 + 1, so 3 days, 0 hours, 1 minute, with the zero hours
  // written out. A fraction is dropped, not rounded, or 59.9 would turn into an hour.
  const std::pair<const char*, const char*> cases[] = {
      {"45", "45分钟"}, {"60", "1时0分"},   {"125", "2时5分"},   {"1440", "1天0时0分"}, {"1500", "1天1时0分"},
      {"0", "0分钟"},   {"59.9", "59分钟"}, {"125.0", "2时5分"}, {"4321", "3天0时1分"},
  };
  for (const auto& [minutes, text] : cases) {
    SCOPED_TRACE(minutes);
    // The minutes are held as text so that 59.9 and 125.0 reach the message exactly as written.
    serverSends(total(std::string(R"("lfMin":)") + minutes + "," + kSelf));
    EXPECT_EQ(control("2000/倒计时").text, text);
  }
}

TEST_F(FestivalBossTest, TheTotalRankingFillsAPanelPerPlayerWithTheirRewards) {
  EXPECT_FALSE(window(2000).visible);
  // Each player leaves out more than the one before: the first is complete, the second has an
  // occupation without a name and no rewards, the third has no occupation at all. The scores 900.0
  // and 850.5 show that a fraction is written only when it is not zero.
  serverSends(total(
      R"("lfMin":30,"totalRank":[)"
      R"({"name":"#(color,red)剑仙","occ":4,"score":900.0,"goods":[{"goodsId":24101,"num":2,"quality":3},{"goodsId":24102,"num":1}]},)"
      R"({"name":"青衣","occ":7,"score":850.5},)"
      R"({"name":"白露","score":800}],)" +
      kSelf));
  EXPECT_TRUE(window(2000).visible);
  // Ten panels exist; those past the third player must be hidden, not left with blank cells.
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(panel(k).visible, k < 3) << k;
  EXPECT_EQ(cell(0, "排名"), "1");
  EXPECT_EQ(cell(0, "角色名"), "#(color,red)剑仙");
  EXPECT_EQ(cell(0, "职业"), "神剑");
  EXPECT_EQ(cell(0, "积分"), "900");
  EXPECT_EQ(cell(1, "职业"), "未知职业");
  EXPECT_EQ(cell(1, "积分"), "850.5");
  EXPECT_EQ(cell(2, "排名"), "3");
  EXPECT_EQ(cell(2, "职业"), "未知职业") << "an absent occupation is an unknown one";
  // The first reward carries its quality, the second has none and falls back to -1.
  EXPECT_EQ(boxes("2000/礼包列表/[0]/奖励管理器"),
            (std::vector<std::string>{"24101 x2 (3)", "24102 x1 (-1)", "-", "-"}));
  EXPECT_EQ(boxes("2000/礼包列表/[1]/奖励管理器"), std::vector<std::string>(4, "-"));
  EXPECT_EQ(control("2000/self_score_value").text, "120");
  EXPECT_EQ(boxes("2000/我的奖励"), (std::vector<std::string>{"21222 x1 (-1)", "-", "-", "-"}));
  // The name went in as plain text: never parsed.
  const auto plain = events("html");
  // The log line holds the full path and the "(plain)" mark, so a name set through the parsing
  // route would not be found here.
  EXPECT_NE(
      std::find(plain.begin(), plain.end(), "2000/滚动管理/礼包列表/[0]/角色名 (plain) #(color,red)剑仙"),
      plain.end());

  // The next message refills the window whole: no players, no own rewards.
  serverSends(total(R"("lfMin":30,"selfInfo":{"score":0})"));
  // Leaving out totalRank counts as an empty list, so the three panels filled before must
  // disappear.
  for (int k = 0; k < 10; ++k)
    EXPECT_FALSE(panel(k).visible) << k;
  EXPECT_EQ(boxes("2000/我的奖励"), std::vector<std::string>(4, "-"));
  click("2000/btn_close");
  EXPECT_FALSE(window(2000).visible);
}

TEST_F(FestivalBossTest, TheLaunchIconShowsOnlyOnTrueStaysAcrossMapsAndOnlyAsks) {
  EXPECT_FALSE(window(2001).visible);
  // The trait keeps it shown when the hero changes maps, until the server hides it.
  EXPECT_TRUE(window(2001).traits & host::kWndTraitKeepAcrossScenes);
  // The window names its placement callback by text; the same global is called by hand further
  // down.
  EXPECT_EQ(window(2001).rect_changed_callback, "FestivalBossLaunchAdjwinpos");
  // Each value that must hide the icon follows a true, so the icon is visible beforehand and the
  // hiding is a real change. A missing field, the number 1 and the text "true" all count as false.
  const std::pair<const char*, bool> cases[] = {
      {R"("show":true)", true}, {R"("show":false)", false},
      {R"("show":true)", true}, {"", false},
      {R"("show":true)", true}, {R"("show":1)", false},
      {R"("show":true)", true}, {R"("show":"true")", false},
  };
  for (const auto& [fields, shown] : cases) {
    SCOPED_TRACE(fields);
    // The comma is added only when the case has a field, because the empty case would otherwise
    // give broken JSON.
    serverSends(std::string(R"({"module":"FestivalBoss","msg_code":"Launch")") + (*fields ? "," : "") +
                fields + "}");
    EXPECT_EQ(window(2001).visible, shown);
  }
  // Recording is on for this one message only. The last case left the icon hidden, so the ShowWnd
  // call belongs to this message.
  recordHostCalls();
  serverSends(R"({"module":"FestivalBoss","msg_code":"Launch","show":true})");
  const auto calls = events("hostcall");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "WndSystem ShowWnd(2001, 1)"), calls.end());
  recordHostCalls(false);
  // Shown: placed 211 right of and 80 below the desktop's corner, and again at a client-area change.
  EXPECT_EQ(window(2001).screen_rect().left, FestivalBoss::kLaunchLeft);
  EXPECT_EQ(window(2001).screen_rect().top, FestivalBoss::kLaunchTop);
  // Moves the icon to the corner first, so the position checked afterwards can only come from the
  // callback.
  window(2001).rect = {0, 0, 64, 64};
  call("FestivalBossLaunchAdjwinpos");
  EXPECT_EQ(window(2001).screen_rect().left, FestivalBoss::kLaunchLeft);

  click("2001/btn_rank");
  // The request goes out under the same msg_code as the reply that opens window 2002.
  EXPECT_EQ(sent().back(), R"({"module":"FestivalBoss","msg_code":"OpenDailyRankWnd"})");
  EXPECT_FALSE(window(2002).visible) << "the window opens on the reply, not on the click";
}

TEST_F(FestivalBossTest, TheDaysRankingFillsTheBarTheListAndTheOwnLine) {
  const sim::SimWindow& list = control("2002/listbox");
  EXPECT_EQ(list.col_count, 5);
  // The pairs are compared whole with what the list recorded for each column, in the order in
  // which the row cells are added.
  const std::pair<int, int> columns[] = {{120, 1}, {225, 1}, {136, 1}, {130, 1}, {130, 1}};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(list.col_formats.at(c), columns[c]) << c;
  EXPECT_EQ(list.line_height, 28);

  // curScore 300.7 puts the bar at 300, the fraction dropped. Occupation 2 has no name here, and
  // the second player's zero money still makes a money cell.
  serverSends(daily(R"("maxScore":1000,"curScore":300.7,"dailyRank":[)"
                    R"({"name":"#(color,red)剑仙","occ":3,"score":300,"money":5000},)"
                    R"({"name":"青衣","occ":2,"score":12.0,"money":0}],)"
                    R"("selfInfo":{"score":20,"money":100})"));
  EXPECT_TRUE(window(2002).visible);
  EXPECT_EQ(control("2002/total_score_progress").range_low, 0);
  EXPECT_EQ(control("2002/total_score_progress").range_high, 1000);
  EXPECT_EQ(control("2002/total_score_progress").pos, 300);
  // The rank in the first cell is the position in the message counted from 1; the server sends no
  // rank field.
  EXPECT_EQ(rows(),
            (std::vector<std::string>{"1|#(color,red)剑仙|魔羽|300|$5000/1", "2|青衣|未知职业|12|$0/1"}));
  EXPECT_EQ(control("2002/self_score_value").text, "20");
  EXPECT_EQ(control("2002/self_money_value").money, 100);

  serverSends(daily(R"("maxScore":10,"curScore":0,"selfInfo":{"score":0,"money":0})"));
  EXPECT_TRUE(rows().empty()) << "a missing list shows no rows";
  // The bar's range never falls below zero and its position stays inside it.
  const std::tuple<const char*, std::int64_t, std::int64_t> bars[] = {
      {R"("maxScore":10,"curScore":25)", 10, 10},
      {R"("maxScore":10,"curScore":-4)", 10, 0},
      {R"("maxScore":-10,"curScore":3)", 0, 0},
  };
  // With maxScore -10 the upper end becomes 0, and the score 3 is then pulled down to 0 as well.
  // So the range has to be settled before the position is fitted into it.
  for (const auto& [fields, high, pos] : bars) {
    serverSends(daily(std::string(fields) + R"(,"selfInfo":{"score":0,"money":0})"));
    EXPECT_EQ(control("2002/total_score_progress").range_high, high) << fields;
    EXPECT_EQ(control("2002/total_score_progress").pos, pos) << fields;
  }
  click("2002/btn_close");
  EXPECT_FALSE(window(2002).visible);
}

TEST_F(FestivalBossTest, AMessageThatDoesNotReadLeavesItsWindowAsItWas) {
  // Fills both windows with known content and then closes them, so a bad message that shows a
  // window or rewrites a cell is noticed.
  serverSends(total(R"("lfMin":30,"totalRank":[{"name":"剑仙","occ":4,"score":900}],)" + kSelf));
  serverSends(daily(R"("maxScore":10,"curScore":5,"dailyRank":[{"name":"剑仙","score":3,"money":1}],)"
                    R"("selfInfo":{"score":3,"money":1})"));
  click("2000/btn_close");
  click("2002/btn_close");
  // Most bad total rankings start with a valid lfMin of 3 and fail later, so a reader that drew
  // while reading would leave 3 minutes in the countdown. 1e300 is a whole number but does not fit
  // 64 bits. Faults inside lists name their place, down to totalRank[0]/goods[0].
  const std::pair<std::string, const char*> cases[] = {
      {total(R"("totalRank":[],)" + kSelf), "FestivalBoss/OpenTotalRankWnd: field 'lfMin' is missing"},
      {total(R"("lfMin":1e300,)" + kSelf),
       "FestivalBoss/OpenTotalRankWnd: field 'lfMin' is beyond 64-bit integers (got 1e+300)"},
      {total(R"("lfMin":3,"totalRank":[{"occ":4,"score":1}],)" + kSelf),
       "FestivalBoss/OpenTotalRankWnd: totalRank[0]: field 'name' is missing"},
      {total(R"("lfMin":3,"totalRank":[{"name":"甲","occ":"4","score":1}],)" + kSelf),
       "FestivalBoss/OpenTotalRankWnd: totalRank[0]: field 'occ' is not an integer (got a text)"},
      {total(R"("lfMin":3,"totalRank":[{"name":"甲","score":1,"goods":[{"goodsId":1}]}],)" + kSelf),
       "FestivalBoss/OpenTotalRankWnd: totalRank[0]/goods[0]: field 'num' is missing"},
      {total(R"("lfMin":3)"), "FestivalBoss/OpenTotalRankWnd: field 'selfInfo' is missing"},
      {daily(
           R"("maxScore":10,"curScore":5,"dailyRank":[{"name":"甲","money":1}],"selfInfo":{"score":1,"money":1})"),
       "FestivalBoss/OpenDailyRankWnd: dailyRank[0]: field 'score' is missing"},
      {daily(R"("maxScore":10,"curScore":5,"selfInfo":{"score":1})"),
       "FestivalBoss/OpenDailyRankWnd: selfInfo: field 'money' is missing"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(error);
    // The failure has to be announced before the message that causes it.
    expectFailure(error);
    EXPECT_EQ(serverSends(text).error, error);
  }
  EXPECT_FALSE(window(2000).visible);
  EXPECT_FALSE(window(2002).visible);
  // Still the 30 minutes of the first message, not the 3 of the refused ones.
  EXPECT_EQ(control("2000/倒计时").text, "30分钟");
  EXPECT_EQ(cell(0, "角色名"), "剑仙");
  EXPECT_EQ(control("2002/listbox").rows.size(), 1u);
  EXPECT_EQ(control("2002/total_score_progress").pos, 5);

  // An unknown code is only logged as an error; it changes neither window.
  expectError("unknown cmd OpenNothing");
  serverSends(R"({"module":"FestivalBoss","msg_code":"OpenNothing"})");
}

}  // namespace
}  // namespace fl::test

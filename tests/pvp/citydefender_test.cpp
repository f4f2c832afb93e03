// The city defender ("CityDefender"): its five windows and their order, the event page as page 3
// of window 1028 beside the ladder's window of the same id, the seats, countdown and go button,
// both rankings with their requests on every opening and tab, the launch icon the server switches,
// the rules tip, the titles and their claim, the login reset, and replies that fail to read.
#include "pvp/city_defender.h"

#include <algorithm>

#include "base/common_function.h"
#include "base/frame.h"
#include "base/main_module.h"
#include "pvp/laddersmatch_target.h"
#include "pvp/pvp_act_main_wnd.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::CityDefender;

constexpr std::string_view kScorePanel = "1077/score_rank_panel";
constexpr std::string_view kDefenderPanel = "1077/defener_rank_panel";
// The event page is reached through its parent 1028, since no window 1079 stands on the desktop.
constexpr std::string_view kPage = "1028/1079";
constexpr std::string_view kPanels = "1075/scrollmgr/panelmgr";

// The requests have no fields besides module and code, so a test compares the whole message.
std::string request(std::string_view code) {
  return R"({"module":"CityDefender","msg_code":")" + std::string(code) + R"("})";
}
// The fields are a piece of raw JSON without a leading comma. With none, the comma is left out
// too, and the message holds the module and the code alone.
std::string reply(std::string_view code, std::string_view fields) {
  return R"({"module":"CityDefender","msg_code":")" + std::string(code) + R"(")" +
         (fields.empty() ? "" : ",") + std::string(fields) + "}";
}
// A list of n attackers: 剑仙1 (occupation 3, score 1000, money 500), 剑仙2 (4, 990, 490), ...
std::string attackers(int n) {
  std::string out = "[";
  // The occupations go round from 3 to 6. The tenth attacker has 3 + 9 % 4 = 4, the score 1010 -
  // 100 = 910 and the money 510 - 100 = 410.
  for (int i = 1; i <= n; ++i)
    out += std::string(i > 1 ? "," : "") + R"({"actorname":"剑仙)" + std::to_string(i) +
           R"(","occupation":)" + std::to_string(3 + (i - 1) % 4) + R"(,"score":)" +
           std::to_string(1010 - 10 * i) + R"(,"money":)" + std::to_string(510 - 10 * i) + "}";
  return out + "]";
}
// A list of n first-place holders: 守城1 (occupation 3, 20 first places), 守城2 (4, 19), ...
std::string defenders(int n) {
  std::string out = "[";
  for (int i = 1; i <= n; ++i)
    out += std::string(i > 1 ? "," : "") + R"({"actorname":"守城)" + std::to_string(i) +
           R"(","occupation":)" + std::to_string(3 + (i - 1) % 4) + R"(,"cnt":)" + std::to_string(21 - i) +
           "}";
  return out + "]";
}
// Titles 501, 502, ... needing the given first places, icons 9501, 9502, ...
std::string titles(std::initializer_list<int> counts) {
  std::string out = "[";
  int i = 0;
  // The id follows from the place in the list and not from the count: titles({1, 5}) makes 501
  // needing one first place and 502 needing five.
  for (int c : counts) {
    ++i;
    out += std::string(i > 1 ? "," : "") + R"({"title_id":)" + std::to_string(500 + i) + R"(,"title_icon":)" +
           std::to_string(9500 + i) + R"(,"no_1_count":)" + std::to_string(c) + "}";
  }
  return out + "]";
}

// Reads the simulated windows back as short strings, so that a test can compare a whole list or
// all title panels at once, and holds the replies that give every view something to lose.
class CityDefenderTest : public LayerTest {
 protected:
  // Looked up at each call and not kept, since restart() puts another layer in place, and with it
  // another module.
  CityDefender& module() { return *layer().module<CityDefender>(); }
  std::int64_t now() { return host().XDate().GetCurrentVTime(); }
  /// Each row of a list box as its cells joined by "|", a money cell as "<amount>$<type>".
  std::vector<std::string> rows(std::string_view panel) {
    std::vector<std::string> out;
    for (const sim::SimWindow::ListRow& r : control(std::string(panel) + "/listbox").rows) {
      std::string line;
      for (std::size_t c = 0; c < r.cells.size(); ++c) {
        const sim::SimWindow::Cell& cell = r.cells[c];
        // A money cell's own text, if it has one, comes before the amount, so the plain "500$1"
        // also says that the cell has no text.
        line += (c ? "|" : "") + cell.text;
        if (cell.money) line += std::to_string(cell.amount) + "$" + std::to_string(cell.money_type);
      }
      out.push_back(line);
    }
    return out;
  }
  std::string text(std::string_view path) { return control(path).text; }
  // The seats count from 1 and the number ends the name: seat(1, "btn_sel") is 1028/1079/btn_sel1.
  std::string seat(int i, std::string_view what) {
    return std::string(kPage) + "/" + std::string(what) + std::to_string(i);
  }
  // The title panels count from 0, unlike the seats.
  std::string panel(int i) { return std::string(kPanels) + "/[" + std::to_string(i) + "]"; }
  /// Each title panel as "-" when hidden, else "<button text>" with " (off)" when disabled.
  std::vector<std::string> title_buttons() {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) {
      // A hidden panel is reported without a look at its button, which may still bear the text of
      // an earlier list.
      if (!control(panel(i)).visible) {
        out.push_back("-");
        continue;
      }
      const sim::SimWindow& b = control(panel(i) + "/getit");
      out.push_back(b.text + (b.enabled ? "" : " (off)"));
    }
    return out;
  }
  // The 3 is the page that window 1028 is to turn to, the one that holds the event page.
  void openPage() { host().raise_event("1028", 10280, 3, 0); }
  /// Fills every view: three attackers with the own lines 2 and 7 and a bar at 3 of 10, three
  /// first-place holders with an own count of 1, 剑心 (actor 7) in seat 1, titles needing 1 and 5
  /// first places with one reached.
  void fillViews() {
    const std::string replies[] = {
        reply("score_list", R"("attacker_list":)" + attackers(3) +
                                R"(,"max_score":10,"cur_score":3,"my_score":2,"my_money":7)"),
        reply("defender_list", R"("no_1_list":)" + defenders(3) + R"(,"my_cnt":1)"),
        reply("defender_info",
              R"("attacker_list":[{"actorname":"剑心","actorid":7}],"start_time":0,"end_time":0)"),
        reply("title_list", R"("title_list":)" + titles({1, 5}) + R"(,"my_no1_cnt":1,"exist_title":0)"),
    };
    // ASSERT_TRUE leaves this helper and not the test that called it: after a failure the later
    // views stay unfilled and the test goes on.
    for (const std::string& r : replies)
      ASSERT_TRUE(serverSends(r).ok()) << r;
  }
};

// ---- building -----------------------------------------------------------------------------------

TEST_F(CityDefenderTest, TheFiveWindowsAreBuiltInOrderHiddenWithTheEventPageUnder1028) {
  std::vector<std::string> built;
  // The host's log is read in its own order and the lines of other windows are dropped, so what
  // remains is the order among these five.
  for (const std::string& line : events("host"))
    for (const char* id : {"1075", "1076", "1077", "1078", "1028/1079"})
      if (line == std::string("createWindow ") + id) built.push_back(line);
  // The event page is built under 1028: it never stands on the desktop.
  EXPECT_EQ(built,
            (std::vector<std::string>{"createWindow 1077", "createWindow 1078", "createWindow 1028/1079",
                                      "createWindow 1076", "createWindow 1075"}));
  for (host::WindowId id : {1075, 1076, 1077, 1078})
    EXPECT_FALSE(window(id).visible) << id;
  EXPECT_FALSE(control(kPage).visible);
  EXPECT_EQ(host().window(1079), nullptr) << "the page stands under 1028 alone";
  // Addresses are compared: page 3 of the PvP window, the handle the module keeps and the control
  // found by its path have to be one window.
  EXPECT_EQ(layer().module<pvp::PvpActMainWnd>()->page(3), &control(kPage).iface());
  EXPECT_EQ(module().activity().wnd, &control(kPage).iface());
  // One bit is tested; the window may have other traits beside it.
  EXPECT_EQ(window(1078).traits & 0x1000, 0x1000) << "the launch icon stays across scene switches";

  // The lists' columns at alignment 1, rows 28 high; the counts at zero.
  struct Layout {
    std::string_view panel;
    std::vector<int> widths;
  };
  // The score rows hold rank, name, occupation, score and money, the defender rows rank, name,
  // occupation and count, hence five widths and four.
  for (const Layout& l :
       {Layout{kScorePanel, {120, 225, 136, 130, 130}}, Layout{kDefenderPanel, {120, 225, 185, 215}}}) {
    SCOPED_TRACE(l.panel);
    const sim::SimWindow& list = control(std::string(l.panel) + "/listbox");
    EXPECT_EQ(list.col_count, static_cast<int>(l.widths.size()));
    for (std::size_t c = 0; c < l.widths.size(); ++c)
      EXPECT_EQ(list.col_formats.at(static_cast<int>(c)), std::make_pair(l.widths[c], 1)) << c;
    EXPECT_EQ(list.line_height, 28);
  }
  EXPECT_EQ(control("1077/total_score_progress").range_high, 0);
  EXPECT_EQ(text(std::string(kScorePanel) + "/self_score_value"), "0");
  EXPECT_EQ(control(std::string(kScorePanel) + "/self_money_value").money, 0);
  EXPECT_EQ(text(std::string(kDefenderPanel) + "/self_cnt_value"), "0");
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(control(panel(i)).visible) << i;
}

// The ladder's target page bears id 1079 too, in its own layout: the honour window's load takes it
// in as its page 0 right after `lm_target_init` builds it, before the city defender builds its
// page. Neither window ever takes the other's place.
TEST_F(CityDefenderTest, TheLaddersWindow1079AndTheEventPageAreTwoWindows) {
  host::IWindow* ladder = layer().module<pvp::LMTargetClient>()->window();
  // With a null pointer here the inequality checks below would pass and prove nothing.
  ASSERT_NE(ladder, nullptr);

  // Good for the first layer. After the reload below the page is looked up by its path again, as
  // the new layer builds its own.
  sim::SimWindow& page = control(kPage);
  EXPECT_EQ(&control("1034/1079").iface(), ladder);
  EXPECT_NE(&page.iface(), ladder) << "1028/1079 and 1034/1079 are two windows";
  EXPECT_EQ(host().window(1079), nullptr) << "neither stands on the desktop";
  EXPECT_EQ(layer().module<pvp::PvpActMainWnd>()->page(3), &page.iface()) << "page 3 is still the event page";
  // The names tell the layouts apart: btn_go belongs to the event page and 修为链接 to the ladder's.
  // Two distinct windows with their layouts exchanged would pass the pointer checks and fail here.
  EXPECT_NE(page.find_by_name("btn_go"), nullptr);
  EXPECT_EQ(host().find("1034/1079/btn_go"), nullptr);
  EXPECT_EQ(host().find(std::string(kPage) + "/修为链接"), nullptr);

  // The event page works as before: opening page 3 shows it and it asks for its seats.
  openPage();
  EXPECT_TRUE(page.visible);
  EXPECT_EQ(sent().back(), request("defender_info"));
  EXPECT_FALSE(control("1034/1079").visible);
  ASSERT_TRUE(serverSends(reply("defender_info", R"("attacker_list":[{"actorname":"剑心","actorid":7}],)"
                                                 R"("start_time":0,"end_time":0)"))
                  .ok());
  EXPECT_EQ(text(seat(1, "label_name")), "剑心");

  // A new layer on the same host builds the honour window again with a ladder page of its own,
  // and its event page under its new 1028; again neither takes the other's place.
  Layer reloaded(host());
  host().attach(reloaded);
  ASSERT_TRUE(reloaded.start().ok());
  EXPECT_EQ(&control("1034/1079").iface(), reloaded.module<pvp::LMTargetClient>()->window().get());
  EXPECT_NE(host().find("1034/1079/描述"), nullptr);
  EXPECT_EQ(reloaded.module<pvp::PvpActMainWnd>()->page(3), &control(kPage).iface());
  EXPECT_EQ(reloaded.module<CityDefender>()->activity().wnd, &control(kPage).iface());
  // One handler, not two: had the new layer subscribed on a button that still carried the first
  // layer's handler, one click would be handled twice.
  EXPECT_EQ(control(std::string(kPage) + "/btn_go").handlers[host::XWIN_EVENT_CLICK].values.size(), 1u);
}

TEST_F(CityDefenderTest, WithoutThePvpWindowTheEventPageIsNotBuiltAndTheRestWorks) {
  // A short module table: the main module, common_function, frame and the city defender. The
  // module of the PvP window is left out, so nothing builds 1028.
  static constexpr core::ModuleRow kHost[] = {
      {"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>}};
  static constexpr core::ModuleRow kLoad[] = {
      {"Data/Scp/logic/common_function", &core::load_module_class<base::CommonFunction>},
      {"Data/Scp/logic/frame", &core::load_module_class<base::Frame>},
      {CityDefender::kPath, &core::load_module_class<CityDefender>},
  };
  static constexpr core::ModuleTable kTable{kHost, kLoad, {}};
  // Announced before restart(), because the error is traced while the windows are being built.
  expectError("citydefender: the PvP activity window 1028 is not built, so the event page 1079 is not built");
  restart(&kTable);
  EXPECT_EQ(module().activity().wnd, nullptr);
  EXPECT_EQ(host().window(1079), nullptr);
  // From here on the module works with a null page: the seats' reply and the login reset both have
  // to succeed with nothing to draw on.
  EXPECT_TRUE(serverSends(reply("defender_info", R"("attacker_list":[],"start_time":0,"end_time":0)")).ok());
  EXPECT_TRUE(login().ok());
  host().ShowWnd(1077, 1);
  EXPECT_EQ(sent().back(), request("score_list"));
  ASSERT_TRUE(serverSends(reply("score_list",
                                R"("attacker_list":)" + attackers(2) + R"(,"max_score":1,"cur_score":1)"))
                  .ok());
  EXPECT_EQ(rows(kScorePanel).size(), 2u);
}

// ---- the rankings -------------------------------------------------------------------------------

TEST_F(CityDefenderTest, EveryOpeningAndEveryTabAsksForTheListOfThePanelShown) {
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string sent;
    bool scores;  // the score panel, the title and the bar shown; else the defender panel
    int page;
  };
  // The steps build on each other: each begins with the tab and the visibility that the one before
  // left, so their order matters. The third turns to the page already shown and still has to ask.
  const Step steps[] = {
      {"opened", [this] { host().ShowWnd(1077, 1); }, request("score_list"), true, 0},
      {"defender tab", [this] { host().flip_to("1077/flip", 2); }, request("defender_list"), false, 1},
      {"defender tab again", [this] { host().flip_to("1077/flip", 2); }, request("defender_list"), false, 1},
      {"score tab", [this] { host().flip_to("1077/flip", 1); }, request("score_list"), true, 0},
      {"closed and opened on tab 1",
       [this] {
         click("1077/btn_close");
         host().ShowWnd(1077, 1);
       },
       request("score_list"), true, 0},
      {"closed on tab 2, opened",
       [this] {
         // The flip itself asks for the defender list. The opening then has to come back to the
         // score tab, although the window was closed on the other one.
         host().flip_to("1077/flip", 2);
         host().ShowWnd(1077, 0);
         host().ShowWnd(1077, 1);
       },
       request("score_list"), true, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The second and third steps expect the same text, so the last message alone could be the one
    // from the step before. The number of messages has to grow as well.
    const std::size_t before = sent().size();
    s.act();
    ASSERT_GT(sent().size(), before);
    EXPECT_EQ(sent().back(), s.sent);
    EXPECT_EQ(control(kScorePanel).visible, s.scores);
    EXPECT_EQ(control("1077/total_score_title").visible, s.scores);
    EXPECT_EQ(control("1077/total_score_progress").visible, s.scores);
    EXPECT_EQ(control(kDefenderPanel).visible, !s.scores);
    // flip_to counts the pages from 1 and cur_page from 0, so flip_to 2 gives page 1.
    EXPECT_EQ(control("1077/flip").cur_page, s.page);
  }
  // Each of those asked once: the panel left hidden asks nothing.
  EXPECT_EQ(std::count(sent().begin(), sent().end(), request("score_list")), 4);
  // Three are the two defender tab steps and the flip inside the last step. The four score
  // requests are the first opening, the score tab and the two reopenings.
  EXPECT_EQ(std::count(sent().begin(), sent().end(), request("defender_list")), 3);
  // The tab buttons call their handler by name; a tab numbering no page turns nothing.
  EXPECT_EQ(control("1077/flip/tab_defender").handlers[host::XWIN_EVENT_CLICK].by_name,
            "CDRank_fun_on_switch_panel");
  // The tag is the number of the tab the button turns to. The steps above ended on page 0, so a 7
  // leaves the flip there, and the panels are chosen as for the score tab.
  control("1077/flip/tab_defender").tag1 = 7;
  click("1077/flip/tab_defender");
  EXPECT_EQ(control("1077/flip").cur_page, 0);
  EXPECT_TRUE(control(kScorePanel).visible) << "any tab but 2 is the score tab";
}

TEST_F(CityDefenderTest, TheScoreListShowsTenRowsTheGoalAndTheOwnLines) {
  host().ShowWnd(1077, 1);
  ASSERT_TRUE(
      serverSends(
          reply("score_list", R"("attacker_list":)" + attackers(12) +
                                  R"(,"max_score":100000,"cur_score":42000,"my_score":980,"my_money":2000)"))
          .ok());
  const std::vector<std::string> r = rows(kScorePanel);
  ASSERT_EQ(r.size(), 10u) << "the first ten";
  // The cells are rank, name, the occupation's name, score and money of type 1. Occupations 3, 4
  // and 6 appear here as 魔羽, 神剑 and 仙乐; the defender list below shows 5 as 鬼影.
  EXPECT_EQ(r[0], "1|剑仙1|魔羽|1000|500$1");
  EXPECT_EQ(r[1], "2|剑仙2|神剑|990|490$1");
  EXPECT_EQ(r[3], "4|剑仙4|仙乐|970|470$1");
  EXPECT_EQ(r[9], "10|剑仙10|神剑|910|410$1");
  const sim::SimWindow& bar = control("1077/total_score_progress");
  EXPECT_EQ(bar.range_low, 0);
  EXPECT_EQ(bar.range_high, 100000);
  EXPECT_EQ(bar.pos, 42000);
  EXPECT_EQ(text(std::string(kScorePanel) + "/self_score_value"), "980");
  EXPECT_EQ(control(std::string(kScorePanel) + "/self_money_value").money, 2000);

  struct Case {
    const char* what;
    std::string fields;
    std::size_t rows;
    std::string score;
    std::int64_t money, high, pos;
  };
  // The replies go to the same window one after another, and the last case depends on it: without
  // a list its values of 99 are not taken, and the score 0, the money 4 and the empty bar are
  // those of the case before.
  const Case cases[] = {
      {"no own score nor money: 0 and 0",
       R"("attacker_list":)" + attackers(2) + R"(,"max_score":10,"cur_score":3)", 2, "0", 0, 10, 3},
      {"an occupation without a name, a score of 5.5",
       R"("attacker_list":[{"actorname":"散修","occupation":9,"score":5.5,"money":0}],)"
       R"("max_score":10,"cur_score":3,"my_score":5.5)",
       1, "5.5", 0, 10, 3},
      {"the goal passed: the bar full",
       R"("attacker_list":[],"max_score":10,"cur_score":12,"my_score":1,"my_money":4)", 0, "1", 4, 10, 10},
      {"an empty record for the list: no rows, the rest drawn",
       R"("attacker_list":{},"max_score":8,"cur_score":2,"my_money":4)", 0, "0", 4, 8, 2},
      {"a goal below 0: an empty bar",
       R"("attacker_list":)" + attackers(3) + R"(,"max_score":-5,"cur_score":-2,"my_money":4)", 3, "0", 4, 0,
       0},
      {"no list: only the list emptied", R"("max_score":99,"cur_score":99,"my_score":99,"my_money":99)", 0,
       "0", 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(serverSends(reply("score_list", c.fields)).ok());
    EXPECT_EQ(rows(kScorePanel).size(), c.rows);
    EXPECT_EQ(text(std::string(kScorePanel) + "/self_score_value"), c.score);
    EXPECT_EQ(control(std::string(kScorePanel) + "/self_money_value").money, c.money);
    EXPECT_EQ(bar.range_high, c.high);
    // The position is kept within the bar: 12 of 10 gives 10, and with a goal of -5 both the upper
    // end and the position are 0.
    EXPECT_EQ(bar.pos, c.pos);
  }
}

TEST_F(CityDefenderTest, TheDefenderListShowsTenRowsAndTheOwnCount) {
  host().ShowWnd(1077, 1);
  host().flip_to("1077/flip", 2);
  // Eleven holders for ten rows. The counts are 21 - i, so the first row ends in 20 and the third
  // in 18.
  ASSERT_TRUE(serverSends(reply("defender_list", R"("no_1_list":)" + defenders(11) + R"(,"my_cnt":3)")).ok());
  const std::vector<std::string> r = rows(kDefenderPanel);
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[0], "1|守城1|魔羽|20");
  EXPECT_EQ(r[2], "3|守城3|鬼影|18");
  EXPECT_EQ(text(std::string(kDefenderPanel) + "/self_cnt_value"), "3");
  EXPECT_TRUE(rows(kScorePanel).empty()) << "the other list is the score reply's";

  ASSERT_TRUE(serverSends(reply("defender_list", R"("no_1_list":)" + defenders(2))).ok());
  EXPECT_EQ(rows(kDefenderPanel).size(), 2u);
  EXPECT_EQ(text(std::string(kDefenderPanel) + "/self_cnt_value"), "0") << "no own count: 0";
  // Puts a 4 in place, so that the next reply, which says 9 but has no list, can be seen to leave
  // it alone.
  ASSERT_TRUE(serverSends(reply("defender_list", R"("no_1_list":)" + defenders(2) + R"(,"my_cnt":4)")).ok());
  ASSERT_TRUE(serverSends(reply("defender_list", R"("my_cnt":9)")).ok());
  EXPECT_TRUE(rows(kDefenderPanel).empty()) << "no list: the list emptied";
  EXPECT_EQ(text(std::string(kDefenderPanel) + "/self_cnt_value"), "4") << "and nothing else changed";
}

// A reply that fails to read fails its call and changes nothing: lists, own lines, seats, titles.
TEST_F(CityDefenderTest, AReplyThatFailsToReadChangesNothing) {
  // Gives every view contents other than its empty state, so that a clearing would show as much as
  // a wrong value.
  fillViews();
  // Copies of the rows, taken before the failing replies; the lists themselves are read again
  // afterwards.
  const auto scores = rows(kScorePanel);
  const auto firsts = rows(kDefenderPanel);

  struct Case {
    std::string text;
    std::string failure;
  };
  // Cuts off the closing bracket and adds a fifth entry without money. Four good entries come
  // first, so a list filled while it is being read would show four rows instead of three.
  const std::string four_then_bad =
      attackers(4).substr(0, attackers(4).size() - 1) + R"(,{"actorname":"甲","occupation":3,"score":1}])";
  // A failure names the module and the code, then the entry counted from 0, then the field. The
  // values sent along, such as 50 or 9, differ from those in the views, so a part taken over early
  // would be noticed.
  const Case cases[] = {
      {reply("score_list", R"("attacker_list":)" + four_then_bad + R"(,"max_score":1,"cur_score":1)"),
       "CityDefender/score_list: attacker_list[4]: field 'money' is missing"},
      {reply("score_list", R"("attacker_list":[],"cur_score":1,"my_score":50)"),
       "CityDefender/score_list: field 'max_score' is missing"},
      {reply("score_list", R"("attacker_list":[],"max_score":1,"cur_score":1,"my_money":"5")"),
       "CityDefender/score_list: field 'my_money' is not an integer (got a text)"},
      {reply("defender_list", R"("no_1_list":[{"actorname":"甲","occupation":3}],"my_cnt":8)"),
       "CityDefender/defender_list: no_1_list[0]: field 'cnt' is missing"},
      {reply(
           "defender_info",
           R"("attacker_list":[{"actorname":"甲","actorid":1},{"actorname":"乙"}],"start_time":0,"end_time":0)"),
       "CityDefender/defender_info: attacker_list[1]: field 'actorid' is missing"},
      {reply("defender_info", R"("attacker_list":[{"actorname":"甲","actorid":1}],"start_time":0)"),
       "CityDefender/defender_info: field 'end_time' is missing"},
      {reply("title_list", R"("title_list":[{"title_id":9,"title_icon":1}],"my_no1_cnt":9,"exist_title":9)"),
       "CityDefender/title_list: title_list[0]: field 'no_1_count' is missing"},
      {reply("title_list", R"("title_list":[],"exist_title":9)"),
       "CityDefender/title_list: field 'my_no1_cnt' is missing"},
      {reply("get_title", ""), "CityDefender/get_title: field 'exist_title' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    expectFailure(c.failure);
    const CallResult result = serverSends(c.text);
    EXPECT_FALSE(result.ok());
    // The failure is reported to the caller as well; the text is searched for, as the error may
    // say more around it.
    EXPECT_NE(result.error.find(c.failure), std::string::npos) << result.error;
  }
  EXPECT_EQ(rows(kScorePanel), scores);
  EXPECT_EQ(rows(kDefenderPanel), firsts);
  EXPECT_EQ(text(std::string(kScorePanel) + "/self_score_value"), "2");
  EXPECT_EQ(control(std::string(kScorePanel) + "/self_money_value").money, 7);
  EXPECT_EQ(control("1077/total_score_progress").range_high, 10);
  EXPECT_EQ(text(std::string(kDefenderPanel) + "/self_cnt_value"), "1");
  EXPECT_EQ(text(seat(1, "label_name")), "剑心");
  EXPECT_EQ(control(seat(1, "btn_sel")).tag1, 7);
  // The stored list counts too and not just the panels: the reply to a claim redraws from it.
  EXPECT_EQ(module().title().title_list.size(), 2u);
  EXPECT_EQ(module().title().my_no1_cnt, 1);
  // One first place reaches the title needing 1 and not the one needing 5. The other two panels
  // have no title.
  EXPECT_EQ(title_buttons(), (std::vector<std::string>{"领取", "领取 (off)", "-", "-"}));
  // The next reply works.
  ASSERT_TRUE(serverSends(reply("get_title", R"("exist_title":501)")).ok());
  // Drawn from the titles stored before the failures, with 501 now held.
  EXPECT_EQ(title_buttons(), (std::vector<std::string>{"已领取 (off)", "领取 (off)", "-", "-"}));

  // An unknown code is traced as an error, yet the call succeeds; a known code with unreadable
  // fields fails its call.
  expectError("unknown cmd seat_list");
  EXPECT_TRUE(serverSends(reply("seat_list", "")).ok());
}

// ---- the launch icon ----------------------------------------------------------------------------

TEST_F(CityDefenderTest, OnlyTheServersLaunchShowsTheIconWhichStandsBelowTheDesktopsCorner) {
  // Opened first, so that the check after the loop can tell whether hiding the icon also closes
  // the rankings.
  host().ShowWnd(1077, 1);
  struct Case {
    const char* show;
    bool shown;
  };
  // A true stands before each value that hides, so the icon has to go from shown to hidden. Just
  // the JSON value true shows it: a 1, the text "true" or no field at all hides it and is not a
  // failure.
  const Case cases[] = {
      {R"("show":true)", true}, {R"("show":false)", false}, {R"("show":true)", true},   {"", false},
      {R"("show":true)", true}, {R"("show":1)", false},     {R"("show":"true")", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    ASSERT_TRUE(serverSends(reply("launch", c.show)).ok());
    EXPECT_EQ(window(1078).visible, c.shown);
  }
  EXPECT_TRUE(window(1077).visible) << "the rankings stay open";
  // Shown: placed against the desktop's top-left corner; again at each client-area change.
  ASSERT_TRUE(serverSends(reply("launch", R"("show":true)")).ok());
  EXPECT_EQ(window(1078).rect, (host::XRect{211, 80, 64, 64}));
  // Moved away with its size kept, so the next rectangle can come from the callback alone. The
  // host holds that callback by name, and the test calls it by the same name.
  window(1078).rect = {0, 0, 64, 64};
  EXPECT_EQ(window(1078).rect_changed_callback, "CDRankLaunch_on_screen_change");
  EXPECT_TRUE(call("CDRankLaunch_on_screen_change").ok());
  EXPECT_EQ(window(1078).rect, (host::XRect{211, 80, 64, 64}));
  // Its button toggles the rankings.
  click("1078/btn_rank");
  // The rankings have been open since the start of the test, so the first click closes them and
  // the second opens them and asks for the scores.
  EXPECT_FALSE(window(1077).visible);
  click("1078/btn_rank");
  EXPECT_TRUE(window(1077).visible);
  EXPECT_EQ(sent().back(), request("score_list"));
}

// ---- the event page -----------------------------------------------------------------------------

TEST_F(CityDefenderTest, TheSeatsTakeTheFirstThreeHoldersWhoseMenusOpenBesideThePointer) {
  openPage();
  EXPECT_TRUE(control(kPage).visible);
  EXPECT_EQ(sent().back(), request("defender_info"));
  const std::int64_t t = now();
  ASSERT_TRUE(serverSends(reply("defender_info",
                                R"("attacker_list":[{"actorname":"剑心","actorid":9007199254740993},)"
                                R"({"actorname":"鬼影随风","actorid":4294967396002}],"start_time":)" +
                                    std::to_string(t + 5400) + R"(,"end_time":)" + std::to_string(t + 7200)))
                  .ok());
  struct Seat {
    std::string name, bitmap;
    std::int64_t actor;
  };
  // 9007199254740993 is 2^53 + 1, which a double would turn into ...992, and the second id does
  // not fit in 32 bits. A detour through either type would change the id and be seen. The third
  // seat has no holder: another bitmap and the id 0.
  const Seat seats[] = {{"剑心", "Clan/bk.png", 9007199254740993},
                        {"鬼影随风", "Clan/bk.png", 4294967396002},
                        {"", "text1/xuwei.png", 0}};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Seat& s = seats[i - 1];
    EXPECT_EQ(text(seat(i, "label_name")), s.name);
    EXPECT_EQ(control(seat(i, "cp_actor")).actor_id, s.actor);
    EXPECT_EQ(control(seat(i, "btn_sel")).bitmap, s.bitmap);
    EXPECT_EQ(control(seat(i, "btn_sel")).tag1, s.actor) << "the whole 64-bit id";
  }
  // 5400 seconds to the start are exactly 1 hour and 30 minutes; one second less would already
  // read 29 minutes.
  EXPECT_EQ(text(std::string(kPage) + "/label_countdown"), "1小时30分钟");

  play(R"({"click": "1028/1079/btn_sel1", "x": 200, "y": 300})");
  // The menu opens 15 to the right of the pointer, 200 + 15 = 215, at the same height.
  EXPECT_EQ(events("host").back(), "ShowCreaturePopMenu 9007199254740993, XPoint(215, 300)");
  const std::size_t menus = events("host").size();
  click(seat(3, "btn_sel"));
  EXPECT_EQ(events("host").size(), menus) << "an empty seat opens nothing";
  // A click whose control is not a button: the trace, and nothing else.
  const Function handler = control(seat(1, "btn_sel")).handlers.at(host::XWIN_EVENT_CLICK).values.front();
  expectError("wnd cast to btn fail");
  // The sender is a label, so the cast to a button fails. That is traced, but the call itself
  // succeeds and opens no menu.
  EXPECT_TRUE(
      layer().call(handler, {static_cast<host::IObject*>(&control(seat(1, "label_name")).iface()), 1}).ok());
  EXPECT_EQ(events("host").size(), menus);

  // Four holders fill three seats; a reply without its list leaves the page cleared.
  ASSERT_TRUE(
      serverSends(
          reply(
              "defender_info",
              R"("attacker_list":[{"actorname":"甲","actorid":1},{"actorname":"乙","actorid":2},)"
              R"({"actorname":"丙","actorid":3},{"actorname":"丁","actorid":4}],"start_time":0,"end_time":0)"))
          .ok());
  EXPECT_EQ(text(seat(3, "label_name")), "丙");
  // This reply has no end_time either and still succeeds, whereas one with a list and no end_time
  // fails: without the list the remaining fields are not asked for, and the given start draws no
  // countdown.
  ASSERT_TRUE(serverSends(reply("defender_info", R"("start_time":)" + std::to_string(t + 5400))).ok());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(text(seat(i, "label_name")), "") << i;
    EXPECT_EQ(control(seat(i, "btn_sel")).bitmap, "text1/xuwei.png") << i;
    EXPECT_EQ(control(seat(i, "btn_sel")).tag1, 0) << i;
    EXPECT_EQ(control(seat(i, "cp_actor")).actor_id, 0) << i;
  }
  EXPECT_EQ(text(std::string(kPage) + "/label_countdown"), "");
}

TEST_F(CityDefenderTest, TheCountdownIsRunningBetweenStartAndEndAndWholeMinutesBeforeIt) {
  struct Case {
    std::int64_t start, end, now;
    std::string text;
  };
  // Fixed times serve here, because countdown_text takes the current time as an argument and needs
  // no clock.
  constexpr std::int64_t kStart = 1798727400, kEnd = kStart + 1800;
  // The end is excluded and the start included. Leading units of zero are dropped and those in
  // between stay: 3 * 86400 + 61 seconds give 3 days, 0 hours and 1 minute, with the last second
  // lost. Less than a minute gives an empty text.
  const Case cases[] = {
      {kStart, kEnd, kStart, "活动进行中"},
      {kStart, kEnd, kEnd - 1, "活动进行中"},
      {kStart, kEnd, kEnd, ""},  // the start has passed
      {kStart, kEnd, kStart - 5400, "1小时30分钟"},
      {kStart, kEnd, kStart - 59, ""},
      {kStart, kEnd, kStart - 60, "1分钟"},
      {kStart, kEnd, kStart - 119, "1分钟"},  // rounded down
      {kStart, kEnd, kStart - 3 * 86400 - 61, "3天0小时1分钟"},
      {kStart, kStart, kStart, ""},                                      // ends as it starts
      {INT64_MAX, INT64_MAX, INT64_MIN, "213503982334601天7小时0分钟"},  // no overflow
  };
  // In the last case the distance is 2^64 - 1 seconds, more than a signed 64-bit value holds:
  // 213503982334601 days and 25215 seconds, which are 7 hours and 15 seconds, so 0 minutes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    EXPECT_EQ(CityDefender::countdown_text(c.start, c.end, c.now), c.text);
  }
  // Drawn only when the seats arrive, from the clock of that moment.
  openPage();
  const std::int64_t t = now();
  const std::string at_start =
      reply("defender_info", R"("attacker_list":[],"start_time":)" + std::to_string(t + 90) +
                                 R"(,"end_time":)" + std::to_string(t + 900));
  ASSERT_TRUE(serverSends(at_start).ok());
  EXPECT_EQ(text(std::string(kPage) + "/label_countdown"), "1分钟");
  // Brings the clock exactly to the start. The label keeps its old text until the same reply
  // arrives once more; the time is all that differs between the two.
  advance(90);
  EXPECT_EQ(text(std::string(kPage) + "/label_countdown"), "1分钟") << "no timer redraws it";
  ASSERT_TRUE(serverSends(at_start).ok());
  EXPECT_EQ(text(std::string(kPage) + "/label_countdown"), "活动进行中");
}

TEST_F(CityDefenderTest, ThePagesButtonsGoOpenTheRankingsTheRulesAndTheTitles) {
  openPage();
  click(std::string(kPage) + "/btn_go");
  EXPECT_EQ(sent().back(), request("go_act"));
  click(std::string(kPage) + "/btn_rank");
  EXPECT_TRUE(window(1077).visible);
  EXPECT_EQ(sent().back(), request("score_list"));
  click(std::string(kPage) + "/btn_rank");
  // The second click closes what the first opened; the title button below works the same way.
  EXPECT_FALSE(window(1077).visible);
  click(std::string(kPage) + "/btn_title");
  EXPECT_TRUE(window(1075).visible);
  EXPECT_EQ(sent().back(), request("title_list"));
  click(std::string(kPage) + "/btn_title");
  EXPECT_FALSE(window(1075).visible);
  click(std::string(kPage) + "/btn_rule");
  EXPECT_TRUE(window(1076).visible);
  EXPECT_EQ(control("1076/tip1").markup, CityDefender::kRules);
}

// ---- the rules tip ------------------------------------------------------------------------------

TEST_F(CityDefenderTest, TheRulesAreSixNumberedParagraphsShownByNumber) {
  const std::string_view rules = CityDefender::kRules;
  std::size_t breaks = 0;
  // Starts again one character behind the last find, so no break is counted twice. Five breaks
  // separate six paragraphs.
  for (std::size_t at = rules.find("#(br,1)"); at != std::string_view::npos;
       at = rules.find("#(br,1)", at + 1))
    ++breaks;
  EXPECT_EQ(breaks, 5u);
  for (const char* part : {"1、", "2、", "3、", "4、", "5、", "6、", "22:30", "22:33", "22:36", "22:39", "80",
                           "10%", "22:42", "79,63", "13分钟", "1000", "前三"})
    EXPECT_NE(rules.find(part), std::string_view::npos) << part;

  struct Case {
    Args args;
    std::string markup;
  };
  // The known number and unknown ones take turns, so text left from the call before would show. A
  // number without a tip is no failure: the window opens with an empty text.
  const Case cases[] = {{{1}, std::string(rules)}, {{2}, ""}, {{1}, std::string(rules)}, {{0}, ""}};
  for (const Case& c : cases) {
    EXPECT_TRUE(call("CDRankTip_ShowTip", c.args).ok());
    EXPECT_TRUE(window(1076).visible);
    EXPECT_EQ(control("1076/tip1").markup, c.markup) << "emptied before it is filled";
  }
  click("1076/btn_close");
  EXPECT_FALSE(window(1076).visible);
  // A text in place of the number does fail the call, unlike a number that has no tip.
  expectFailure("CDRankTip_ShowTip: the tip id");
  EXPECT_FALSE(call("CDRankTip_ShowTip", {"x"}).ok());
}

// ---- the titles ---------------------------------------------------------------------------------

TEST_F(CityDefenderTest, OnlyTheHighestTitleReachedIsClaimableAndAHeldOneShowsClaimed) {
  host().ShowWnd(1075, 1);
  EXPECT_EQ(sent().back(), request("title_list"));
  struct Case {
    std::string list;
    // The hero's own first places, and the id of the title he holds, with 0 for none.
    int my, held;
    std::vector<std::string> buttons;
  };
  // With 7 first places the titles needing 1 and 5 are reached, and 502, the higher, is the one on
  // offer; 10 of 10 counts as reached. Once 502 is held, nothing is on offer, as 501 does not step
  // in. With five titles and 9 first places the highest reached is the fifth, so the four panels
  // shown are all off.
  const Case cases[] = {
      {titles({1, 5, 10}), 7, 0, {"领取 (off)", "领取", "领取 (off)", "-"}},
      {titles({1, 5, 10}), 10, 0, {"领取 (off)", "领取 (off)", "领取", "-"}},
      {titles({1, 5, 10}), 0, 0, {"领取 (off)", "领取 (off)", "领取 (off)", "-"}},
      {titles({1, 5, 10}),
       7,
       501,
       {"已领取 (off)", "领取", "领取 (off)", "-"}},  // held, not the claimable one
      {titles({1, 5, 10}), 7, 502, {"领取 (off)", "已领取 (off)", "领取 (off)", "-"}},
      {titles({1, 2, 3, 4, 5}),
       9,
       0,
       {"领取 (off)", "领取 (off)", "领取 (off)", "领取 (off)"}},  // the fifth has no panel
      {"[]", 9, 0, {"-", "-", "-", "-"}},
      {"{}", 9, 0, {"-", "-", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list + " " + std::to_string(c.my) + " " + std::to_string(c.held));
    ASSERT_TRUE(serverSends(reply("title_list", R"("title_list":)" + c.list + R"(,"my_no1_cnt":)" +
                                                    std::to_string(c.my) + R"(,"exist_title":)" +
                                                    std::to_string(c.held)))
                    .ok());
    EXPECT_EQ(title_buttons(), c.buttons);
  }
  ASSERT_TRUE(serverSends(reply("title_list",
                                R"("title_list":)" + titles({1, 5}) + R"(,"my_no1_cnt":5,"exist_title":0)"))
                  .ok());
  // The number comes from the title's no_1_count; panel(1) is the second title, 502.
  EXPECT_EQ(control(panel(1) + "/condition").markup, "获取第一名5次");
  click(panel(1) + "/getit");
  EXPECT_EQ(sent().back(), request("get_title")) << "the server picks the title";
  // The reply names the held title and nothing more. The panels are redrawn from the list and the
  // count that the last title_list left behind.
  ASSERT_TRUE(serverSends(reply("get_title", R"("exist_title":502)")).ok());
  EXPECT_EQ(title_buttons(), (std::vector<std::string>{"领取 (off)", "已领取 (off)", "-", "-"}));
  // A reply without its list: nothing to show.
  ASSERT_TRUE(serverSends(reply("title_list", R"("my_no1_cnt":5,"exist_title":0)")).ok());
  EXPECT_EQ(title_buttons(), (std::vector<std::string>{"-", "-", "-", "-"}));
  // The reply without a list dropped the stored titles too, so a claim's reply brings none back.
  // After a login reset it does, as the test of the reset shows.
  ASSERT_TRUE(serverSends(reply("get_title", R"("exist_title":0)")).ok());
  EXPECT_EQ(title_buttons(), (std::vector<std::string>{"-", "-", "-", "-"}));
  click("1075/btn_close");
  EXPECT_FALSE(window(1075).visible);
}

TEST_F(CityDefenderTest, ATitleIconIsDrawn120WideAndCentredInItsPanel) {
  // The host's answers for each icon: widths of 240, 0 and 60, and a refused request for 9503. The
  // factor is 120 over the width, so 240 gives 0.5 and 60 gives 2.
  hostData(R"({"answers": {"GetWidth": {"icon:9501": 240, "icon:9502": 0, "icon:9504": 60},
                           "RequestIcon2": {"9503": false}}})");
  // The panels stand 100 high, one under the other; the pictures 40 high at their tops.
  for (int i = 0; i < 4; ++i) {
    // Set relative to the parent, while the results are in desktop coordinates. The first picture
    // stands at 340 + 20 + 10 = 370 across and at 120 + 50 + (100 - 40) / 2 = 200 down, and the
    // next panel's 100 lower.
    control(panel(i)).rect = {0, 100 * i, 560, 100};
    control(panel(i) + "/titlepic").rect = {10, 0, 120, 40};
  }
  // An odd negative difference tells the roundings apart: plain integer division would make -5 / 2
  // into -2 and put the picture at 468 instead of 467.
  control(panel(3) + "/titlepic").rect = {10, 0, 120, 105};  // taller than its panel
  ASSERT_TRUE(serverSends(reply("title_list", R"("title_list":)" + titles({1, 2, 3, 4}) +
                                                  R"(,"my_no1_cnt":0,"exist_title":0)"))
                  .ok());
  struct Case {
    int panel;
    std::string bitmap;
    host::XRect at;
  };
  // 1075 stands at (340, 120), its scroll manager 20 and 50 in.
  const Case cases[] = {
      {0, "icon:9501 x0.5,0.5", {370, 200, 120, 40}},
      {1, "icon:9502 x1,1", {370, 300, 120, 40}},   // no width: unscaled, not divided by 0
      {2, "", {370, 370, 120, 40}},                 // no icon: cleared and left where it was
      {3, "icon:9504 x2,2", {370, 467, 120, 105}},  // (100 - 105) / 2 rounded down is -3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    EXPECT_EQ(control(panel(c.panel) + "/titlepic").bitmap, c.bitmap);
    EXPECT_EQ(control(panel(c.panel) + "/titlepic").iface().GetWindowXRect(), c.at);
  }
}

// ---- the login reset ----------------------------------------------------------------------------

TEST_F(CityDefenderTest, TheLoginResetClearsTheViewsAndKeepsTheStoredTitles) {
  openPage();
  // Fills what the reset has to clear; in empty views the checks below would pass without any
  // reset.
  fillViews();
  ASSERT_TRUE(serverSends(reply("launch", R"("show":true)")).ok());

  EXPECT_TRUE(login().ok());
  EXPECT_TRUE(rows(kScorePanel).empty());
  EXPECT_TRUE(rows(kDefenderPanel).empty());
  const sim::SimWindow& bar = control("1077/total_score_progress");
  EXPECT_EQ(std::make_tuple(bar.range_low, bar.range_high, bar.pos), std::make_tuple(0, 0, 0));
  EXPECT_EQ(text(std::string(kScorePanel) + "/self_score_value"), "0");
  EXPECT_EQ(control(std::string(kScorePanel) + "/self_money_value").money, 0);
  EXPECT_EQ(text(std::string(kDefenderPanel) + "/self_cnt_value"), "0");
  EXPECT_EQ(text(seat(1, "label_name")), "");
  EXPECT_EQ(control(seat(1, "btn_sel")).tag1, 0);
  EXPECT_EQ(control(seat(1, "cp_actor")).actor_id, 0);
  EXPECT_EQ(text(std::string(kPage) + "/label_countdown"), "");
  // The panels are hidden, but the titles and the own count behind them are kept, as the claim's
  // reply further down shows.
  EXPECT_EQ(title_buttons(), (std::vector<std::string>{"-", "-", "-", "-"}));
  EXPECT_TRUE(window(1078).visible) << "only the server's launch hides the icon";
  // The stored titles come back with the next claim's reply.
  ASSERT_TRUE(serverSends(reply("get_title", R"("exist_title":502)")).ok());
  // The stored count is still 1, so 501 is reached and on offer, and 502 reads as claimed because
  // the reply says it is held.
  EXPECT_EQ(title_buttons(), (std::vector<std::string>{"领取", "已领取 (off)", "-", "-"}));
}

TEST_F(CityDefenderTest, TheGlobalsTheHostCallsByName) {
  // Where a case has a step before the call, it spoils what the global must set right: the icon's
  // rectangle is emptied, the own count becomes 5. Otherwise the check could pass on the state
  // already there.
  const ByName cases[] = {
      {"CDRank_fun_on_switch_panel",
       "1077/flip/tab_defender",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_TRUE(control(kDefenderPanel).visible); }},
      {"CDRankLaunch_on_screen_change",
       "",
       host::XWIN_EVENT_CLICK,
       {},
       [this] { window(1078).rect = {}; },
       [this] { EXPECT_EQ(window(1078).rect.left, 211); }},
      {"CDRankTip_ShowTip",
       "",
       host::XWIN_EVENT_CLICK,
       {1},
       {},
       [this] { EXPECT_TRUE(window(1076).visible); }},
      {"api_reset_citydefender",
       "",
       host::XWIN_EVENT_CLICK,
       {},
       [this] { control(std::string(kDefenderPanel) + "/self_cnt_value").text = "5"; },
       [this] { EXPECT_EQ(text(std::string(kDefenderPanel) + "/self_cnt_value"), "0"); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

// The timed events tab: one entry per event with its rows' spans merged, sorted by priority and
// begin hour, in pages of six with dots; the selected event's level, times, weekdays, description
// and rewards; the next event to start and the running markers under the virtual clock; joining.
#include "activity/activity_act_wnd.h"

#include "activity_rig.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityActWnd;

constexpr int kSlots = 18;  // three pages of six
constexpr std::string_view kTab = "866/879/";
constexpr const char* kNoNext = "UpdateNextCanJoinAct error , activityInfo is nil";
constexpr const char* kNoSelection = "OnActivityJoin currentIndex is nil";

std::string page(int p) {
  return "866/879/huodong_scrollmgr/huodong_mgr/[" + std::to_string(p) + "]";
}
// Turns a flat list index into a page and a place on it, both counted from 0: slot(13) is page 13
// / 6 = 2, item 13 % 6 = 1.
std::string slot(int i) {
  return page(i / 6) + "/huodong_mgr/[" + std::to_string(i % 6) + "]";
}

// n events of priority 1 to n, one span each, all waiting at the start of the day.
std::vector<ActivityRow> numbered_events(int n) {
  // Priorities rise with the number, so slot i shows 活动 i + 1. The 22:00 start lies after the
  // 10:00 that with_rows() sets, so at that time no event runs and a refresh finds a next one.
  std::vector<ActivityRow> out;
  for (int i = 1; i <= n; ++i)
    out.push_back({.id = 100 + i, .name = "活动" + std::to_string(i), .time = "22;0;23;0", .priority = i});
  return out;
}

class ActWndTest : public LayerTest {
 protected:
  // Level 40 lies in both ranges the tests read from the bundled events, as the top of 20-40 and
  // the bottom of ≥40, and 10:00 comes before the first event of the day at 12:00.
  ActWndTest() {
    setLevel(40);
    at(10, 0);
  }
  ActivityActWnd& tab() { return *layer().module<ActivityActWnd>(); }
  /// Starts anew over an "Activity" table of these rows, at the same level and time.
  void with_rows(const std::vector<ActivityRow>& rows) {
    restart(activity_tables(rows));
    setLevel(40);
    at(10, 0);
  }
  /// Opens the centre on the timed events tab (anew when it is open).
  void open() { host().raise_event("866", 86606, 4, 0); }
  void close() { host().ShowWnd(866, 0); }
  void at(int hour, int minute, int second = 0) {
    host().set_time(host().seconds_of({2027, 1, 4, hour, minute, second}));
  }
  sim::SimWindow& at_tab(std::string_view name) { return control(std::string(kTab) + std::string(name)); }
  sim::SimWindow& in_slot(int i, std::string_view name) { return control(slot(i) + "/" + std::string(name)); }
  std::string name_of(int i) { return in_slot(i, "act_name").text; }
  std::vector<int> where(std::string_view name) {
    std::vector<int> out;
    // Asks for the slot as well as the control in it, since a control inside a hidden slot may
    // still have its own visible flag set.
    for (int i = 0; i < kSlots; ++i)
      if (control(slot(i)).visible && in_slot(i, name).visible) out.push_back(i);
    return out;
  }
  std::vector<bool> shown(std::string_view manager_path, int n) {
    std::vector<bool> out;
    for (int i = 0; i < n; ++i)
      out.push_back(control(std::string(manager_path) + "/[" + std::to_string(i) + "]" +
                            (manager_path.ends_with("pointMgr") ? "/pointBtn" : ""))
                        .visible);
    return out;
  }
  std::vector<bool> pages_shown() { return shown("866/879/huodong_scrollmgr/huodong_mgr", 3); }
  std::vector<bool> dots_shown() { return shown("866/879/pointMgr", 3); }
  std::vector<int> dot_states() {
    std::vector<int> out;
    for (int i = 0; i < 3; ++i)
      out.push_back(control("866/879/pointMgr/[" + std::to_string(i) + "]/pointBtn").button_state);
    return out;
  }
  /// The next-to-start block: caption shown, name and countdown.
  std::string next_block() {
    // The texts are read even with the caption hidden, so "hidden  " with two spaces means a
    // hidden caption, an empty name and an empty countdown.
    return (at_tab("activity_status").visible ? "shown " : "hidden ") + at_tab("activity_name").text + " " +
           at_tab("time_left").text;
  }
};

TEST_F(ActWndTest, AtLoadTheListIsBoundAndTheRefreshRunsForTheLifeOfTheClient) {
  EXPECT_EQ(control("866/879").handlers[host::XWIN_EVENT_SHOW].by_name, "OnActivityWndShow");
  EXPECT_EQ(at_tab("transmit").handlers[host::XWIN_EVENT_CLICK].by_name, "OnActivityJoin");
  sim::SimWindow* scroll = host().find("866/879/huodong_scrollmgr");
  EXPECT_EQ(scroll->handlers[host::XWIN_EVENT_CHUNK_TO].values.size(), 1u);
  for (int i = 0; i < kSlots; ++i) {
    EXPECT_EQ(control(slot(i)).handlers[host::XWIN_EVENT_CLICK].by_name, "OnUpdateActInfo") << i;
    EXPECT_EQ(control(slot(i)).event_target, scroll) << "a drag on an item scrolls the list";
  }
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(control(page(p)).event_target, scroll);
  // The timer is keyed by handler name and window id; advance(10) steps over one of its periods.
  EXPECT_EQ((host().timers().at({"OnActivityWndTimer", 879})), 10000);
  EXPECT_EQ(dots_shown(), std::vector<bool>(3, false));
  EXPECT_EQ(dot_states(), (std::vector<int>{host::BS_DOWN, host::BS_UP, host::BS_UP})) << "run once at load";
  EXPECT_EQ(tab().activityList(), nullptr);
}

TEST_F(ActWndTest, OneEntryPerEventInPriorityOrderWithItsIcon) {
  open();
  const char* names[] = {"仙门答题", "仙缘秘境", "领地战", "争霸赛", "守城战"};
  const char* icons[] = {"", "", "Activity/landwar_icon.png", "Activity/zhengba_icon.png",
                         "Activity/guard_icon.png"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(name_of(i), names[i]) << i;
    EXPECT_EQ(in_slot(i, "act_icon").bitmap, icons[i]) << i;
    EXPECT_TRUE(control(slot(i)).visible) << i;
  }
  for (int i = 5; i < kSlots; ++i)
    EXPECT_FALSE(control(slot(i)).visible) << i;
  ASSERT_NE(tab().activityList(), nullptr);
  // Spans lie flat, four numbers each: 12, 0, 13, 0 is 12:00-13:00 and 20, 0, 20, 30 is
  // 20:00-20:30. The second row's span is appended to the entry the first row made.
  EXPECT_EQ(tab().activityList()->front().activityTimeList,
            (std::vector<std::int64_t>{12, 0, 13, 0, 20, 0, 20, 30}))
      << "the two rows of 仙门答题 make one entry";
  EXPECT_EQ(pages_shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(dots_shown(), std::vector<bool>(3, false)) << "one page: no dot";
  EXPECT_EQ(where("selected"), std::vector<int>{0});
}

TEST_F(ActWndTest, EqualPrioritiesGoByBeginHourAndEqualsKeepTableOrder) {
  // Both errors come from 戊: its empty time gives no span to count down to, and as the first entry
  // it is also the selected one, whose times are written out.
  expectError("GetActivityTimeLeft activityTime error");
  expectError("FormatTimes error");
  // Priority decides first, so 甲 comes last in spite of its 10:00. Within priority 1 the begin
  // hours are 0, 8, 8 and 20; 丙 and 丁 tie at 8 and keep their table order. The last row has
  // priority 0 and hour 6 and would lead the list if a later row of an event counted for the
  // order.
  with_rows({{.id = 1, .name = "甲", .time = "10;0;11;0", .priority = 2},
             {.id = 2, .name = "乙", .time = "20;0;21;0", .priority = 1},
             {.id = 3, .name = "丙", .time = "8;0;9;0", .priority = 1},
             {.id = 4, .name = "丁", .time = "8;30;9;30", .priority = 1},
             {.id = 5, .name = "戊", .time = "", .priority = 1},
             {.id = 2, .name = "乙二", .time = "6;0;7;0", .priority = 0}});
  open();
  // 戊 has no begin hour (read as 0); 乙's second row does not move it: its first row stands for it.
  const std::vector<std::string> order = {"戊", "丙", "丁", "乙", "甲"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(name_of(i), order[i]) << i;
  EXPECT_FALSE(control(slot(5)).visible);
}

TEST_F(ActWndTest, PagesAndDotsFollowTheNumberOfEvents) {
  struct Case {
    int events;
    std::vector<bool> pages, dots;
  };
  // The pages shown are the events divided by six, rounded up and held to 1 to 3: 7 events give 2
  // pages, 13 give 3. Dots appear only from two pages on, one per page. With 19 events the last
  // one has no slot.
  const Case cases[] = {
      {1, {true, false, false}, {false, false, false}}, {6, {true, false, false}, {false, false, false}},
      {7, {true, true, false}, {true, true, false}},    {12, {true, true, false}, {true, true, false}},
      {13, {true, true, true}, {true, true, true}},     {19, {true, true, true}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.events) + " events");
    with_rows(numbered_events(c.events));
    open();
    EXPECT_EQ(pages_shown(), c.pages);
    EXPECT_EQ(dots_shown(), c.dots);
    for (int i = 0; i < kSlots; ++i)
      EXPECT_EQ(control(slot(i)).visible, i < c.events) << i;
    if (c.events >= 13) {
      EXPECT_EQ(name_of(12), "活动13") << "the 13th on the third page";
    }
  }
}

// A row of type 1 is not a timed event, so the list is empty. The first page stays visible with
// its six items hidden, and there is no selection for a click to join.
TEST_F(ActWndTest, WithoutTimedEventsNothingIsSelectedAndJoiningTracesTheError) {
  expectError(kNoSelection);
  with_rows({{.id = 1, .name = "副本", .type = 1}});
  open();
  EXPECT_EQ(pages_shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(dots_shown(), std::vector<bool>(3, false));
  EXPECT_EQ(where("act_name"), std::vector<int>{}) << "every item hidden";
  EXPECT_EQ(tab().currentIndex(), std::nullopt);
  EXPECT_EQ(next_block(), "hidden  ") << "the refresh does nothing";
  EXPECT_EQ(at_tab("join_level").text, "");
  const std::size_t before = sent().size();
  click("866/879/transmit");
  EXPECT_EQ(sent().size(), before);
}

TEST_F(ActWndTest, TheSelectedEventShowsItsLevelTimesWeekdaysDescriptionAndRewards) {
  open();
  EXPECT_EQ(at_tab("join_level").text, "20-40");
  // Spans are joined by four spaces and a line break follows the second one, so the weekdays start
  // a new line here. The single span of 领地战 below gets no break and its weekdays follow on the
  // same line.
  EXPECT_EQ(at_tab("join_time").markup,
            "12:00-13:00    20:00-20:30#(br,1) (@activity_week_1@ @activity_week_3@ @activity_week_5@ )");
  EXPECT_EQ(at_tab("act_des").markup, "回答仙门问题，答对越多奖励越多。");
  // Rewards 1001 (quality 1) and 1007 (no frame).
  EXPECT_EQ(at_tab("reward_mgr/[0]/reward_icon").bitmap, "icon:20041");
  EXPECT_EQ(at_tab("reward_mgr/[0]/reward_icon").tooltip_index, 101);
  EXPECT_EQ(at_tab("reward_mgr/[0]/reward_quality").bitmap, "Common/ViewBox/pin_zhi__you_xiu.png");
  EXPECT_TRUE(at_tab("reward_mgr/[0]/reward_quality").visible);
  EXPECT_EQ(at_tab("reward_mgr/[1]/reward_icon").bitmap, "icon:20047");
  EXPECT_FALSE(at_tab("reward_mgr/[1]/reward_quality").visible);
  EXPECT_TRUE(at_tab("reward_mgr/[1]/reward_icon").visible);

  click(slot(2));
  EXPECT_EQ(where("selected"), std::vector<int>{2});
  EXPECT_EQ(tab().currentIndex(), 2u);
  EXPECT_EQ(at_tab("join_level").text, "≥40");
  EXPECT_EQ(at_tab("join_time").markup, "20:00-21:00 (@activity_week_6@ )");
  EXPECT_EQ(at_tab("reward_mgr/[0]/reward_icon").bitmap, "icon:20050");
  // The first event filled two reward slots and this one fills a single slot, so the leftover slot
  // has to be hidden and its tooltip index set back to -1, or it would still show the earlier
  // reward.
  for (int k = 1; k < 4; ++k) {
    const std::string r = "reward_mgr/[" + std::to_string(k) + "]/";
    EXPECT_FALSE(at_tab(r + "reward_icon").visible) << k;
    EXPECT_FALSE(at_tab(r + "reward_quality").visible) << k;
    EXPECT_EQ(at_tab(r + "reward_icon").tooltip_index, -1) << k;
  }

  // A window that is no item showing an event selects nothing.
  EXPECT_TRUE(call("OnUpdateActInfo", {Value(static_cast<host::IObject*>(&control(slot(7)).iface()))}).ok());
  EXPECT_EQ(tab().currentIndex(), 2u);
  EXPECT_EQ(where("selected"), std::vector<int>{2});
  EXPECT_EQ(at_tab("join_level").text, "≥40");
}

TEST_F(ActWndTest, ThreeRowsOfOneEventListTheirSpansInRowOrderTwoToALine) {
  // The rows are out of time order and only the second names a weekday, so sorted spans or
  // weekdays taken from a later row would change the text. The 5 in 9;5 is written with two
  // digits, 09:05.
  with_rows({{.id = 7, .name = "答题", .time = "20;0;20;30"},
             {.id = 7, .name = "答题", .time = "12;0;13;0", .week = "2"},
             {.id = 7, .name = "答题", .time = "9;5;10;0"}});
  // At the 10:00 of with_rows() the span 9:05-10:00 would still be running, since a span includes
  // its last minute; at 8:00 all three lie ahead.
  at(8, 0);
  open();
  EXPECT_EQ(at_tab("join_time").markup, "20:00-20:30    12:00-13:00#(br,1)09:05-10:00")
      << "not sorted; the weekdays are the first row's (none)";
  EXPECT_FALSE(control(slot(1)).visible);
}

TEST_F(ActWndTest, TransmitFollowsTheLevelRangeWhateverTheTimeOfDay) {
  struct Case {
    std::int64_t level;
    int hour;  // 12:30 inside a span of 仙门答题 (20-40), 15:00 outside
    bool enabled;
  };
  // Both ends of 20-40 count as inside: 20 and 40 enable the button, 19 and 41 do not. Level 20
  // can press it at 15:00 although the event is not running.
  for (const Case& c : {Case{19, 12, false}, Case{19, 15, false}, Case{20, 15, true}, Case{40, 12, true},
                        Case{41, 12, false}, Case{41, 15, false}}) {
    setLevel(c.level);
    at(c.hour, c.hour == 12 ? 30 : 0);
    close();
    open();
    EXPECT_EQ(at_tab("transmit").enabled, c.enabled) << c.level << " at " << c.hour;
  }
}

TEST_F(ActWndTest, TheRefreshNamesTheNextEventToStartAndMarksTheRunningOnes) {
  // In list order: 仙门答题 12:00-13:00 and 20:00-20:30, 仙缘秘境 19:30-20:30, 领地战 and 争霸赛
  // 20:00-21:00, 守城战 21:00-21:30.
  struct Case {
    int hour, minute;
    const char* next;
    std::vector<int> running;
  };
  // At 20:00 four events run and 守城战 is the only one still waiting, so it is next, an hour off. A
  // start that has passed counts for tomorrow: from 21:00 to the 12:00 of 仙门答题 it is 3 + 12 = 15
  // hours.
  const Case cases[] = {
      {11, 30, "shown 仙门答题 0小时30分钟", {}},
      {12, 0, "shown 仙缘秘境 7小时30分钟", {0}},   // running from its first minute
      {13, 0, "shown 仙缘秘境 6小时30分钟", {0}},   // ... to its last, both included
      {13, 1, "shown 仙缘秘境 6小时29分钟", {}},    // then waiting for its second span
      {19, 45, "shown 仙门答题 0小时15分钟", {1}},  // three equal waits: the first in the list
      {19, 59, "shown 仙门答题 0小时1分钟", {1}},   // the smallest countdown shown
      {20, 0, "shown 守城战 1小时0分钟", {0, 1, 2, 3}},
      {21, 0, "shown 仙门答题 15小时0分钟", {2, 3, 4}},
      {21, 31, "shown 仙门答题 14小时29分钟", {}},  // all over: tomorrow's first begins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    at(c.hour, c.minute);
    close();
    open();
    EXPECT_EQ(next_block(), c.next);
    // The weekdays play no part in the markers: 仙门答题 lists weekdays 1, 3 and 5 and 领地战 only 6, yet
    // both run at 20:00 on the one date of these cases.
    EXPECT_EQ(where("act_status"), c.running);
  }
}

TEST_F(ActWndTest, TheRefreshTicksEveryTenSecondsWhileTheTabIsOnScreen) {
  // The seconds of the clock are dropped before the wait is taken: 11:59:55 counts as 11:59, so
  // one minute is shown five seconds before the start.
  at(11, 59, 55);
  open();
  EXPECT_EQ(next_block(), "shown 仙门答题 0小时1分钟");
  advance(10);
  EXPECT_EQ(next_block(), "shown 仙缘秘境 7小时30分钟");
  EXPECT_EQ(where("act_status"), std::vector<int>{0});

  // Closed, or on another tab, the tab keeps what it showed.
  close();
  // The clock passes 13:00, the event's last minute, but neither the tick with the centre closed
  // nor the one on the other tab redraws, so the marker and the 12:00 countdown stay until open().
  at(13, 1);
  advance(10);
  host().ShowWnd(866, 1);
  host().raise_event("866", 86606, 5, 0);
  advance(10);
  EXPECT_EQ(in_slot(0, "act_status").visible, true);
  EXPECT_EQ(at_tab("time_left").text, "7小时30分钟");
  open();
  EXPECT_EQ(where("act_status"), std::vector<int>{});
  EXPECT_EQ(at_tab("time_left").text, "6小时29分钟");
}

TEST_F(ActWndTest, WhenEveryEventRunsTheBlockKeepsItsTextAndEveryRefreshTracesTheError) {
  expectError(kNoNext);
  expectError("GetActivityTimeLeft activityTime error");
  expectError("FormatTimes error");
  // 全天 runs at all times used here, and 残缺 has two numbers instead of four, so at 19:00 only 晚间
  // can be next. At 20:30 it runs too and nothing is left to count down to: running events are
  // passed over, not counted for tomorrow.
  with_rows({{.id = 1, .name = "全天", .time = "0;0;23;59"},
             {.id = 2, .name = "晚间", .time = "20;0;21;0", .priority = 2},
             {.id = 3, .name = "残缺", .time = "12;0", .priority = 3, .week = "2"}});
  at(19, 0);
  open();
  EXPECT_EQ(next_block(), "shown 晚间 1小时0分钟")
      << "the one with spans short of four numbers never starts next";
  EXPECT_EQ(where("act_status"), (std::vector<int>{0, 2})) << "... and shows as running";
  const std::size_t before = events("error").size();
  at(20, 30);
  // Two timer periods give two refreshes; each finds no next event, traces one line and leaves the
  // name and countdown as they were.
  advance(10);
  advance(10);
  EXPECT_EQ(next_block(), "shown 晚间 1小时0分钟");
  EXPECT_EQ(where("act_status"), (std::vector<int>{0, 1, 2}));
  int no_next = 0;
  for (std::size_t i = before; i < events("error").size(); ++i)
    no_next += events("error")[i] == kNoNext;
  EXPECT_EQ(no_next, 2) << "one error line per refresh";

  click(slot(2));
  EXPECT_EQ(at_tab("join_time").markup, " (@activity_week_2@ )") << "no span, the weekdays still";
}

TEST_F(ActWndTest, JoiningGoesThroughTheHubForTheSelectedEventOnScreen) {
  expectError(kNoSelection);
  EXPECT_TRUE(call("OnActivityJoin").ok());  // before any selection
  EXPECT_EQ(events("error").size(), 1u);

  setVip(1);
  open();
  click("866/879/transmit");
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"transmit","activity_id":7})"));
  recordHostCalls(false);
  click(slot(2));
  const std::size_t before = mark();
  click("866/879/transmit");
  EXPECT_EQ(lines_since(before, {"host"}), std::vector<std::string>{"host OnEvent 1028 10280 2 0"})
      << "the land war opens its page";

  // The centre closed: the tab keeps its selection but is not on screen.
  close();
  const std::size_t sends = sent().size();
  EXPECT_TRUE(call("OnActivityJoin").ok());
  // Off screen the join sends nothing and traces the same error as a missing selection, so the
  // total goes from 1 to 2.
  EXPECT_EQ(sent().size(), sends);
  EXPECT_EQ(events("error").size(), 2u);
}

TEST_F(ActWndTest, TheDotOfTheListsPositionIsPressedAndAShowKeepsThePosition) {
  with_rows(numbered_events(13));
  open();
  struct Step {
    int chunk;
    std::vector<int> states;
  };
  for (const Step& s : {Step{1, {host::BS_UP, host::BS_DOWN, host::BS_UP}},
                        Step{2, {host::BS_UP, host::BS_UP, host::BS_DOWN}},
                        Step{-1, {host::BS_UP, host::BS_UP, host::BS_DOWN}}}) {
    play(R"({"scroll": "866/879/huodong_scrollmgr", "chunk": )" + std::to_string(s.chunk) + "}");
    EXPECT_EQ(dot_states(), s.states) << s.chunk;
  }
  EXPECT_TRUE(control("866/879/pointMgr/[2]/pointBtn").manual_restore);
  EXPECT_FALSE(control("866/879/pointMgr/[1]/pointBtn").manual_restore);
  play(R"({"scroll": "866/879/huodong_scrollmgr", "chunk": 2})");
  close();
  open();
  // A show of this list keeps the scroll position; the bosses tab moves its lists back to 0
  // instead.
  EXPECT_EQ(at_tab("huodong_scrollmgr").chunk, 2);
  EXPECT_EQ(dot_states(), (std::vector<int>{host::BS_UP, host::BS_UP, host::BS_DOWN}));
}

TEST_F(ActWndTest, AMissingLevelShowsAnEmptyLabel) {
  expectError("FormatLevel error");
  with_rows({{.id = 1, .name = "无级", .time = "22;0;23;0", .level = ""}});
  open();
  EXPECT_EQ(at_tab("join_level").text, "");
  EXPECT_FALSE(at_tab("transmit").enabled);
}

// The names come from the tables and need no hero, while the selection and the refresh do: there
// is no mark, no index and an empty next-event block.
TEST_F(ActWndTest, WithoutAHeroTheListFillsAndNothingIsSelected) {
  host().set_hero_present(false);
  host().ShowWnd(866, 1);
  EXPECT_TRUE(call("ActivityMainWndFlipSwitch", {4}).ok());
  EXPECT_EQ(name_of(0), "仙门答题");
  EXPECT_EQ(tab().currentIndex(), std::nullopt);
  EXPECT_EQ(where("selected"), std::vector<int>{});
  EXPECT_EQ(next_block(), "hidden  ");
}

}  // namespace
}  // namespace fl::test

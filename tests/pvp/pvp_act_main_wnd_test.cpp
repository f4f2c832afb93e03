// The PvP activity window: its pages, the page event, the close button, the flashing launch icon
// and its schedule, and the countdown text and list removal the contest pages share.
#include "pvp/pvp_act_main_wnd.h"

#include <boost/json.hpp>

#include "pvp/pvp_test_modules.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::PvpActMainWnd;

constexpr std::string_view kFlip = "1028/pvpact_flipPage";
constexpr std::string_view kAni = "2013/201301/1031/pvpact_ani";
constexpr std::string_view kLaunch = "2013/201301/1031/pvpact_launch_btn";
// The trailing space is part of the traced text, and whole lines are compared, so trimming it here
// would fail the cases that expect a refused page.
const std::string kNoPage = "trace PvpActMainWndFlipSwitch pageIndex nil ";
const std::string kOpenMainWnd = R"(send {"module":"zhengba","msg_code":"open_mainwnd"})";
const std::string kTitles = R"(send {"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg"})";

// Every PvP module built (as fakes that trace), and a city defender page 3 registered as its
// module does.
class PvpWndTest : public LayerTest {
 protected:
  // Order matters: the error is announced before restart builds the modules from the fake table,
  // and window 1079 must be in the host's data before its interface can be handed over as page 3.
  PvpWndTest() {
    expectError(std::string(pvp_fakes::kMissingLaunchInit));
    restart(&pvp_fakes::kTable);
    hostData(R"({"windows": [{"id": 1079, "name": "守城"}]})");
    main().PvpActMainWndSubWnd(3, window(1079).iface());
    // The function-open rules, not built in this table, would show the icon at data-ready.
    host().host_window("2013/201301/1031", host::XWIN_EVENT_SHOW);
  }
  PvpActMainWnd& main() { return *layer().module<PvpActMainWnd>(); }
  // Keeps four kinds of transcript line written after the mark, so an expected list has to name
  // the shows, hides, requests and traces completely and in order.
  std::vector<std::string> page_lines(std::size_t from) {
    return lines_since(from, {"show", "hide", "send", "trace"});
  }
  // Counted from 0, unlike curPageIndex and the page numbers in the events: page 3 reads as 2
  // here.
  int flip_page() { return control(kFlip).cur_page; }
};

// The event works in two stages: it shows 1028 if hidden, which lands on page 1 and sends both
// requests, then flips to the requested page if that is 1 to 3. That is why page 4 on a hidden
// window still opens it, and why a visible window sends nothing.
TEST_F(PvpWndTest, ThePageEventOpensTheWindowOnItsPage) {
  enum Start { Hidden, OnPage2 };
  struct Case {
    const char* name;
    Start start;
    std::int64_t event_id;
    std::int64_t page;
    std::vector<std::string> lines;
    // The page expected afterwards, counted from 1. It stays 2 where the event is ignored, or
    // refused on a visible window, and is 1 where the show happened but the page was refused.
    std::int64_t current;
  };
  const Case cases[] = {
      {"hidden, page 3: opened on page 1, then page 3",
       Hidden,
       10280,
       3,
       {"show 1028", "hide 1028/1029", "show 1028/1080", kOpenMainWnd, kTitles, "hide 1028/1080",
        "show 1028/1079"},
       3},
      {"visible on page 2, page 1: no new request",
       OnPage2,
       10280,
       1,
       {"hide 1028/1029", "show 1028/1080"},
       1},
      {"visible, page 0", OnPage2, 10280, 0, {kNoPage}, 2},
      {"visible, page 4", OnPage2, 10280, 4, {kNoPage}, 2},
      {"hidden, page 4: still opened, on page 1",
       Hidden,
       10280,
       4,
       {"show 1028", "hide 1028/1029", "show 1028/1080", kOpenMainWnd, kTitles, kNoPage},
       1},
      {"another event", Hidden, 10281, 2, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().ShowWnd(1028, 0);
    if (c.start == OnPage2) {
      host().ShowWnd(1028, 1);
      host().flip_to(kFlip, 2);
    } else {
      // Hidden on page 2, which the next show hides.
      host().ShowWnd(1028, 1);
      host().flip_to(kFlip, 2);
      host().ShowWnd(1028, 0);
    }
    // Marked after the setup, whose own shows, hides and requests must not count.
    const std::size_t from = mark();
    host().raise_event("1028", c.event_id, c.page, 7);
    EXPECT_EQ(page_lines(from), c.lines);
    EXPECT_EQ(main().curPageIndex(), c.current);
    EXPECT_EQ(flip_page(), c.current - 1);
    EXPECT_EQ(window(1028).visible, c.start == OnPage2 || c.event_id == 10280);
  }
}

// The steps are one sequence, each starting from the page its predecessor left. Closing on page 3
// keeps that page as the current one, so the next show hides 1079 before it shows 1080; the last
// show finds page 1 current and hides and shows 1080 itself.
TEST_F(PvpWndTest, PageButtonsSwitchTheCurrentPageAgainAndTheCloseButtonHides) {
  struct Step {
    std::string_view what;
    std::int64_t page;  // a page button's tag, or 0 for the step named
    std::vector<std::string> lines;
  };
  const Step steps[] = {
      {"show", 0, {"show 1028", "show 1028/1080", kOpenMainWnd, kTitles}},
      {"flip", 2, {"hide 1028/1080", "show 1028/1029"}},
      {"flip", 2, {"hide 1028/1029", "show 1028/1029"}},  // the current page runs its reactions again
      {"flip", 3, {"hide 1028/1029", "show 1028/1079"}},
      {"close", 0, {"hide 1028"}},
      {"show", 0, {"show 1028", "hide 1028/1079", "show 1028/1080", kOpenMainWnd, kTitles}},
      {"launch", 0, {"hide 1028"}},
      {"launch", 0, {"show 1028", "hide 1028/1080", "show 1028/1080", kOpenMainWnd, kTitles}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.what) + " " + std::to_string(s.page));
    const std::size_t from = mark();
    if (s.what == "show") host().ShowWnd(1028, 1);
    if (s.what == "flip") host().flip_to(kFlip, s.page);
    if (s.what == "close") click("1028/pvpact_btnClose");
    if (s.what == "launch") click(kLaunch);
    std::vector<std::string> lines = page_lines(from);
    EXPECT_EQ(lines, s.lines);
  }
  EXPECT_EQ(flip_page(), 0);
}

TEST_F(PvpWndTest, CloseHidesTheWholeWindowForThePagesThatAskIt) {
  host().ShowWnd(1028, 1);
  main().OnPvpActMainWndClose();
  EXPECT_FALSE(window(1028).visible);
}

// ---- the launch icon --------------------------------------------------------------------------------

class PvpLaunchTest : public LayerTest {
 protected:
  PvpLaunchTest() { call("On_HeroAllDataReady"); }  // the function-open rules show the icon
  PvpActMainWnd& main() { return *layer().module<PvpActMainWnd>(); }
  /// The clock at a time of day in the week of Sunday 3 January 2027 (the host numbers Sunday 0).
  void at(int weekday, int hour, int minute, int second = 0) {
    // Weekday 2 becomes Tuesday the 5th and 6 becomes Saturday the 9th, so the week stays within
    // one month.
    host().set_time(host().seconds_of({2027, 1, 3 + weekday, hour, minute, second}));
  }
  // Runs the timer's function at once without moving the clock, so it sees the time last set with
  // at().
  void tick() { host().fire_timer("pvpLaunch_onTime", 1031); }
  bool flashing() { return control(kAni).playing; }
};

// The rows pin both ends of the hours: entry 1 flashes on weekdays 2 and 5 from 19:55:00 up to but
// not including 20:30:00, entry 2 on 3 and 6 from 20:00:00 up to 21:00:00. Excluded maps belong to
// an entry: 227 silences entry 1 but not entry 2, while 9 and 13 silence entry 2.
TEST_F(PvpLaunchTest, TheTickFlashesInEachEntrysHoursOffItsMaps) {
  struct Case {
    int weekday, hour, minute, second;
    std::int64_t map;
    bool flash;
    std::optional<std::int64_t> entry;  // the entry that flashes
  };
  const Case cases[] = {
      {2, 19, 55, 0, 1001, true, 1},   {2, 19, 54, 59, 1001, false, {}}, {2, 20, 29, 59, 1001, true, 1},
      {2, 20, 30, 0, 1001, false, {}}, {5, 20, 0, 0, 1001, true, 1},     {4, 20, 0, 0, 1001, false, {}},
      {3, 20, 0, 0, 1001, true, 2},    {3, 19, 59, 59, 1001, false, {}}, {3, 20, 59, 59, 1001, true, 2},
      {3, 21, 0, 0, 1001, false, {}},  {6, 20, 30, 0, 1001, true, 2},    {0, 20, 0, 0, 1001, false, {}},
      {2, 20, 0, 0, 227, false, {}},   {3, 20, 0, 0, 9, false, {}},      {6, 20, 0, 0, 13, false, {}},
      {3, 20, 0, 0, 227, true, 2},     {5, 20, 0, 0, 10, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "weekday " << c.weekday << " " << c.hour << ":" << c.minute << ":"
                                      << c.second << " on map " << c.map);
    restart();
    host().hero().map_id = c.map;
    at(c.weekday, c.hour, c.minute, c.second);
    tick();
    EXPECT_EQ(flashing(), c.flash);
    EXPECT_EQ(main().pvpCurrentIndex(), c.entry);
    // A tick out of the hours stops a flash.
    if (c.flash) {
      at(c.weekday, 22, 0);
      tick();
      EXPECT_FALSE(flashing());
    }
  }
}

// pvpLaunchSel lists the entries whose flash was clicked away. Entry 1 joins it on the first
// click, which keeps the icon still at 20:10, and leaves it when a tick runs outside its hours and
// off its map; without that removal the flash three days later would not come.
TEST_F(PvpLaunchTest, AClickAcknowledgesTheFlashUntilATickFindsItsHoursOver) {
  at(2, 20, 0);
  tick();
  ASSERT_TRUE(flashing());
  click(kLaunch);
  EXPECT_FALSE(flashing());
  EXPECT_TRUE(window(1028).visible) << "and the window opens";
  EXPECT_EQ(main().pvpLaunchSel(), std::vector<std::int64_t>{1});

  at(2, 20, 10);
  tick();
  EXPECT_FALSE(flashing()) << "not again in the same hours";
  click(kLaunch);
  EXPECT_FALSE(window(1028).visible) << "a still icon only toggles the window";
  EXPECT_EQ(main().pvpLaunchSel(), std::vector<std::int64_t>{1});

  // On the contest's map the entry is skipped: its acknowledgement stays although its hours are over.
  host().hero().map_id = 227;
  at(2, 21, 0);
  tick();
  EXPECT_EQ(main().pvpLaunchSel(), std::vector<std::int64_t>{1});
  // The clock stays at 21:00, so leaving the map is the one change that lets the tick drop the
  // entry.
  host().hero().map_id = 1001;
  tick();
  EXPECT_EQ(main().pvpLaunchSel(), std::vector<std::int64_t>{});

  at(5, 19, 55);
  tick();
  EXPECT_TRUE(flashing()) << "the entry's next hours flash again";
}

// Here the timer comes by itself. Moving the clock into entry 1's hours does not flash the icon;
// 59 seconds are not enough, and the sixtieth brings the tick.
TEST_F(PvpLaunchTest, TheFirstTickComesAMinuteAfterLoad) {
  at(2, 20, 0);
  advance(59);
  EXPECT_FALSE(flashing());
  advance(1);
  EXPECT_TRUE(flashing());
}

// Builds its own rig instead of using a fixture, because the icon set has to be gone from the host
// data before the layer starts.
TEST(PvpLaunchWithoutIconSet, TheWindowStillWorksWithoutItsIcon) {
  std::string data = *sim::read_text_file(sim::SimHost::default_data_dir() + "/host.json");
  const std::size_t at = data.find("\"icon_sets\"");
  ASSERT_NE(at, std::string::npos);
  // Cuts from the key's opening quote through the first closing brace and one character more. With
  // the key at 100 and the brace at 150 that is 52 characters, 100 to 151. What is left must still
  // parse as JSON for the rig to start.
  data.replace(at, data.find('}', at) + 2 - at, "");
  sim::SimRig rig({}, data, sim::SimHost::default_data_dir());
  sim::SimHost& host = rig.host;
  Layer& layer = rig.layer;
  ASSERT_TRUE(rig.started.ok());
  std::vector<std::string> errors;
  for (const sim::Event& e : host.transcript().events())
    if (e.kind == "error" && e.text.starts_with("pvpLaunch")) errors.push_back(e.text);
  EXPECT_EQ(errors, std::vector<std::string>{"pvpLaunchInit: no system icon set 0"});
  EXPECT_TRUE(layer.module<PvpActMainWnd>()->launch().empty());
  EXPECT_TRUE(layer.call("pvpLaunch_onTime", {1031}).ok());
  host.raise_event("1028", 10280, 2, 0);
  EXPECT_TRUE(host.window(1028)->visible);
  EXPECT_TRUE(host.find("1028/1029")->visible);
}

// ---- shared functions -------------------------------------------------------------------------------

TEST(PvpSharedFunctions, CountdownTextOfWholeMinutes) {
  // Whole division by 1440 and 60: 3000 is 2 days (2880) with 120 left, so 2 hours and 0 minutes.
  // Once a larger unit appears the smaller ones follow even when zero, as for 60 and 1440; zero
  // and negative counts give an empty text.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, ""},
      {-5, ""},
      {1, "1分钟"},
      {59, "59分钟"},
      {60, "1小时0分钟"},
      {1439, "23小时59分钟"},
      {1440, "1天0小时0分钟"},
      {1441, "1天0小时1分钟"},
      {3000, "2天2小时0分钟"},
  };
  for (const auto& [minutes, text] : cases)
    EXPECT_EQ(pvp::format_time_dd_hh_mm(minutes), text) << minutes;
}

TEST(PvpSharedFunctions, RemoveTableValueTakesOutEveryEqualElementInPlace) {
  struct Case {
    std::vector<std::int64_t> list;
    std::int64_t value;
    std::vector<std::int64_t> left;
  };
  const Case cases[] = {{{1, 2}, 1, {2}}, {{1, 2}, 3, {1, 2}}, {{2, 1, 3, 1}, 1, {2, 3}}, {{}, 1, {}}};
  // Taken by value, because the list is edited in place while the table is const. The order of
  // what remains counts: removing 1 from {2, 1, 3, 1} must leave {2, 3}.
  for (Case c : cases) {
    pvp::RemoveTableValue(c.list, c.value);
    EXPECT_EQ(c.list, c.left) << c.value;
  }
}

}  // namespace
}  // namespace fl::test

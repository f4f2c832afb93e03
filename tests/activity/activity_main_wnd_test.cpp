// The activity centre's frame: its tabs, the guide flag's first opening, the window events that
// join an activity or open a tab, the clock and the launch icon.
#include "activity/activity_main_wnd.h"

#include "activity/activity_client.h"
#include "guide/fresh_help.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityMainWnd;

// Drives the centre, window 866, by showing it, clicking its buttons, raising events 86602 and
// 86606, and advancing time. Two numberings run side by side: a page's tag, which callers pass and
// current_page() reports, and the position of its button in the flip control; the cases keep them
// apart. Many checks read the transcript from a mark onwards, so they cover which shows, hides and
// sends took place and in what order, and not just the final state.
constexpr std::string_view kLaunchBtn = "2014/201401/905/activityLaunchBtn";
constexpr std::string_view kFlip = "866/activity_flipPage";

class MainWndTest : public LayerTest {
 protected:
  ActivityMainWnd& main_wnd() { return *layer().module<ActivityMainWnd>(); }
  sim::SimWindow& centre() { return window(866); }
  // Shows the window directly, so a test need not first meet the function-open rule that governs
  // the launch icon.
  void open() { host().ShowWnd(866, 1); }
  /// The tab windows shown inside the centre, by id.
  std::vector<host::WindowId> shown_tabs() {
    std::vector<host::WindowId> out;
    // The ids stand in the order of their tags, 1 to 5. Returning a list makes two tabs shown at
    // once, or none, fail a comparison with a single id.
    for (host::WindowId id : {875, 876, 874, 879, 880})
      if (control("866/" + std::to_string(id)).visible) out.push_back(id);
    return out;
  }
  void arm_guide_flag() {
    runtime().module<guide::FreshHelp>()->SetIsFreshHelpFlag("activity", guide::GuideFlag::Armed);
  }
};

TEST_F(MainWndTest, AtLoadTheCentreIsHiddenItsClockRunsAndItsIconStandsInItsSet) {
  EXPECT_FALSE(centre().visible);
  EXPECT_EQ(main_wnd().current_page(), 1);
  // The timer is keyed by its callback and window, and runs at 1000 ms while the centre is still
  // hidden.
  EXPECT_EQ((host().timers().at({"OnTimeClock", 866})), 1000);
  EXPECT_EQ(control("2014/201401/905").parent(), host().find("2014/201401"));
  EXPECT_EQ(control(kLaunchBtn).handlers[host::XWIN_EVENT_CLICK].by_name, "OnActivityLaunchBtnClick");
  EXPECT_EQ(control("866/activity_closebtn").handlers[host::XWIN_EVENT_CLICK].by_name,
            "OnActivityMainWndClose");
  EXPECT_EQ(centre().handlers[host::XWIN_EVENT_SHOW].by_name, "OnActivityMainWndShow");
  for (const char* page : {"tab_copy", "tab_richang", "tab_act", "tab_boss", "tab_guide"})
    EXPECT_EQ(control(std::string(kFlip) + "/" + page).handlers[host::XWIN_EVENT_CLICK].by_name,
              "OnActivityFlipSwitch")
        << page;

  // A second init builds no second icon.
  const std::size_t before = mark();
  main_wnd().ActivityLaunchInit();
  EXPECT_EQ(events_since(before).size(), 0u);
}

TEST_F(MainWndTest, TheLaunchIconTogglesTheCentreAndTheCloseButtonHidesIt) {
  // The function-open rules show the icon once the centre is open to the hero.
  EXPECT_FALSE(control("2014/201401/905").visible);
  // The property alone does not bring the icon up here; the data-ready call after it makes the
  // rules look again.
  setPropEx("OpenFun_Activity", 1);
  call("On_HeroAllDataReady");
  ASSERT_TRUE(control("2014/201401/905").visible);
  click(kLaunchBtn);
  EXPECT_TRUE(centre().visible);
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{875});
  click(kLaunchBtn);
  EXPECT_FALSE(centre().visible);
  // Opens the centre a third time, so that the close button has something to hide.
  click(kLaunchBtn);
  click("866/activity_closebtn");
  EXPECT_FALSE(centre().visible);
}

TEST_F(MainWndTest, EachTagShowsItsTabAloneAndTurnsTheFlipControlToItsPosition) {
  open();
  // The page buttons stand as 1, 2, 4, 5, 3.
  struct Case {
    std::int64_t tag;
    host::WindowId tab;
    int position;
  };
  // Tag 5 is fourth in the row and so gives position 3, while tag 3 is last and gives 4. Tag 1
  // comes at the end of the list because the centre opens on it, and showing it first would change
  // nothing.
  for (const Case& c :
       {Case{2, 876, 1}, Case{5, 880, 3}, Case{3, 874, 4}, Case{4, 879, 2}, Case{1, 875, 0}}) {
    host().flip_to(kFlip, c.tag);
    EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{c.tab}) << c.tag;
    EXPECT_EQ(control(kFlip).cur_page, c.position) << c.tag;
    EXPECT_EQ(main_wnd().current_page(), c.tag);
  }

  // A tag with no tab is traced and changes nothing.
  const std::size_t before = mark();
  EXPECT_TRUE(call("ActivityMainWndFlipSwitch", {9}).ok());
  // The whole transcript is compared, so a stray show or hide would fail here even if the final
  // state came out the same.
  EXPECT_EQ(events_since(before),
            (std::vector<sim::Event>{{"call", "ActivityMainWndFlipSwitch(9)"},
                                     {"trace", "ActivityMainWndFlipSwitch pageIndex nil pageIndex:9"}}));
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{875});
  EXPECT_EQ(main_wnd().current_page(), 1);

  // The position follows the button's tag, wherever the button stands.
  control(std::string(kFlip) + "/tab_copy").tag1 = 5;
  control(std::string(kFlip) + "/tab_boss").tag1 = 1;
  main_wnd().ActivityMainWndFlipSwitch(5);
  // With tag 5 now on the first button, the call that gave position 3 above gives 0. The tab is
  // still 880, because it is chosen by the tag and not by the button's place.
  EXPECT_EQ(control(kFlip).cur_page, 0);
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{880});
}

TEST_F(MainWndTest, EveryOpeningStartsOnTheDungeonsTabWhateverWasShownLast) {
  open();
  host().flip_to(kFlip, 2);
  click("866/activity_closebtn");
  EXPECT_TRUE(control("866/876").visible) << "the tab stays chosen while the centre is hidden";
  open();
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{875});
}

TEST_F(MainWndTest, TheFirstOpeningWhileTheGuideFlagIsArmedLeadsToTheGameGuideOnce) {
  guide::FreshHelp& guide = *runtime().module<guide::FreshHelp>();
  arm_guide_flag();
  // The mark follows the arming, which keeps that step out of the compared lines.
  const std::size_t before = mark();
  open();
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{874});
  EXPECT_EQ(guide.GetIsFreshHelpFlag("activity"), guide::GuideFlag::Done);
  std::vector<std::string> centre_lines;
  for (const sim::Event& e : events_since(before))
    if (e.text == "866" || e.text == "866/875" || e.text == "866/874" || e.text.rfind("OnEvent 866", 0) == 0)
      centre_lines.push_back(e.kind + " " + e.text);
  // The first show chooses tab 875, finds the flag armed and raises 86606 with tag 3. That event
  // hides and shows the centre, which resets it to 875 once more, and then turns to 874. The
  // second show raises no further event, so the flag must have left Armed by then, or the opening
  // would loop.
  EXPECT_EQ(centre_lines, (std::vector<std::string>{"show 866", "show 866/875", "host OnEvent 866 86606 3 0",
                                                    "hide 866", "show 866", "hide 866/875", "show 866/875",
                                                    "hide 866/875", "show 866/874"}));

  click("866/activity_closebtn");
  open();
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{875}) << "the next opening";
  EXPECT_EQ(guide.GetIsFreshHelpFlag("activity"), guide::GuideFlag::Done);
}

TEST_F(MainWndTest, GoingToAnActivityTeleportsAboveVipLevelOneAndWalksOtherwise) {
  // The activity must be configured before it can be joined; the hero's level of 30 lies within
  // its range of 20 to 60.
  serverSends(
      R"({"module":"activity_info","msg_code":"getActCfg","actCfg":[{"activity_id":6,"nLevelBegin":20,"nLevelEnd":60,"nMapId":1005,"nX":40,"nY":50}]})");
  setLevel(30);
  const std::string walked = "host API_MoveTo 1005, XPoint(40, 50)";
  const std::string teleported = R"(send {"module":"activity_info","msg_code":"transmit","activity_id":6})";
  struct Case {
    int vip, temp;
    std::string joined;
  };
  // Either value is enough by itself: 1 in either place still walks, 2 in either place teleports.
  for (const Case& c : {Case{0, 0, walked}, Case{1, 0, walked}, Case{0, 1, walked}, Case{2, 0, teleported},
                        Case{0, 2, teleported}}) {
    setVip(c.vip, c.temp);
    clearBag();
    const std::size_t before = mark();
    host().raise_event("866", 86602, 6, 0);
    std::vector<std::string> lines;
    // Keeps the two possible ways of joining, so the comparison also fails if a join both walks
    // and teleports.
    for (const sim::Event& e : events_since(before))
      if (e.kind == "send" || (e.kind == "host" && e.text.rfind("API_MoveTo", 0) == 0))
        lines.push_back(e.kind + " " + e.text);
    EXPECT_EQ(lines, std::vector<std::string>{c.joined}) << c.vip << " " << c.temp;
  }

  // The window named by param2 is hidden after the join; 0 names none.
  host().ShowWnd(936, 1);
  host().raise_event("866", 86602, 6, 0);
  EXPECT_TRUE(window(936).visible);
  host().raise_event("866", 86602, 6, 936);
  EXPECT_FALSE(window(936).visible);

  // Without a hero nothing happens, for either event.
  host().set_hero_present(false);
  const std::size_t before = mark();
  host().raise_event("866", 86602, 6, 0);
  // Tag 2 has a tab and would open the centre if a hero were present.
  host().raise_event("866", 86606, 2, 0);
  for (const sim::Event& e : events_since(before))
    EXPECT_EQ(e.kind, "event") << e.text;
}

TEST_F(MainWndTest, ReopeningOnATabShowsTheCentreAgainThenTheTab) {
  host().raise_event("866", 86606, 2, 0);
  EXPECT_TRUE(centre().visible);
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{876});
  host().raise_event("866", 86606, 5, 0);
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{880});
  // A tag with no tab leaves the centre on the dungeons tab.
  host().raise_event("866", 86606, 8, 0);
  EXPECT_TRUE(centre().visible);
  // The previous tab, 880, is gone although tag 8 was refused: the centre is shown again first,
  // which resets it to tag 1, and the tag is looked at afterwards.
  EXPECT_EQ(shown_tabs(), std::vector<host::WindowId>{875});
  EXPECT_EQ(events("trace").back(), "ActivityMainWndFlipSwitch pageIndex nil pageIndex:8");
  // Other events are not the centre's.
  const std::size_t before = mark();
  host().raise_event("866", 86601, 2, 0);
  // The one event is the raise itself.
  EXPECT_EQ(events_since(before).size(), 1u);
}

TEST_F(MainWndTest, TheClockShowsTheDateWithoutLeadingZerosAndNoSeconds) {
  struct Case {
    host::DateStruct date;
    const char* text;
  };
  // In the first case minute 5 stays one digit and second 37 becomes 00.
  for (const Case& c : {Case{{2013, 10, 5, 9, 5, 37}, "2013-10-5 9:5:00"},
                        Case{{2027, 12, 31, 23, 59, 59}, "2027-12-31 23:59:00"},
                        Case{{2027, 1, 1, 0, 0, 0}, "2027-1-1 0:0:00"}})
    EXPECT_EQ(ActivityMainWnd::clock_text(c.date), c.text);

  // It ticks every second, shown or hidden, and the seconds always read ":00".
  host().set_time(host().seconds_of({2027, 1, 4, 9, 5, 58}));
  advance(1);
  EXPECT_EQ(control("866/now_time").text, "2027-1-4 9:5:00");
  advance(1);
  EXPECT_EQ(control("866/now_time").text, "2027-1-4 9:6:00");
  EXPECT_FALSE(centre().visible);
}

}  // namespace
}  // namespace fl::test

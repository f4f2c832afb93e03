// The land war page: its lands and their states, the selected land's details, the drag guard,
// the minute countdown, teleport (by the button and by the host's JSON entry), the rules tip, the
// ranking button and the messages of "LANDWAR_MODULE" that the page handles.
#include "pvp/pvp_act_landwar.h"

#include <algorithm>
#include <boost/json.hpp>

#include "pvp/pvp_act_landwar_tip.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::PvpActLandwar;

// Drives the land war page inside window 1028 and checks its panels, details, timer and messages.
// Showing the page asks for the land list; a list replaces the cached records, redraws the panels
// that have one and selects the first land if it has a record. Clicks then move the selection,
// which the details and the teleport request follow, and the minute tick lowers the cached times.
// Records are keyed by map id, and panel i stands for map 9 + i, so panels 0 to 4 are maps 9 to
// 13.
constexpr std::string_view kPage = "1028/1029";
const std::string kAskList = R"({"module":"LANDWAR_MODULE","msg_code":"getLandInfoList"})";

// Compared as plain text with what was sent, so the order of the keys matters as well as their
// values.
std::string teleport(std::int64_t map) {
  return R"({"module":"LANDWAR_MODULE","msg_code":"teleport","mapID":)" + std::to_string(map) + "}";
}

// Helpers that name a land take the panel index, not the map id: in(2, ...) looks at map 11. The
// page starts hidden, so tests that depend on showing it call open() first.
class LandwarTest : public LayerTest {
 protected:
  static std::string panel(int i) {
    return std::string(kPage) + "/landwar_landInfoScrollMgr/landwar_landInfoPanelMgr/[" + std::to_string(i) +
           "]";
  }
  PvpActLandwar& page() { return *layer().module<PvpActLandwar>(); }
  /// The activity centre's join of the land war: window 1028 opened on page 2.
  void open() { host().raise_event("1028", 10280, 2, 0); }
  CallResult lands(std::string_view list) {
    // The list is spliced in unquoted, which lets a test pass an array or a bare text in place of
    // a record. The result is returned so that refusals can be checked.
    return serverSends(R"({"module":"LANDWAR_MODULE","msg_code":"updateLandInfoList","landWarInfoList":)" +
                       std::string(list) + "}");
  }
  sim::SimWindow& in(int i, std::string_view name) { return control(panel(i) + "/" + std::string(name)); }
  sim::SimWindow& at(std::string_view name) { return control(std::string(kPage) + "/" + std::string(name)); }
  /// A mouse-down on a land at an x, then the click at another.
  void press(int i, int down_x, int up_x) {
    // The mouse-down carries its own point, while the click takes the position from the host's
    // pointer; the pointer must therefore be moved before the click. The distance between the two
    // is what the drag guard measures.
    host().pointer_event(panel(i), host::XWIN_EVENT_MOUSEDOWN, host::XPoint{down_x, 200});
    host().set_pointer({up_x, 200});
    click(panel(i));
  }
  /// The highlighted lands.
  std::vector<int> lit() {
    std::vector<int> out;
    // The highlight is the button's pressed state, which stays because the buttons are set to
    // manual restore.
    for (int i = 0; i < 5; ++i)
      if (in(i, "landwar_lightbtn").button_state == host::BS_DOWN) out.push_back(i);
    return out;
  }
  /// What the details show: owner, level, bonuses, time.
  std::vector<std::string> details() {
    // The bonuses are read as markup because that control is an html one; its text contains codes
    // such as "#(br,1)".
    return {at("landwar_clanName").text, at("landwar_clanLevel").text, at("landwar_landGain").markup,
            at("landwar_time").text};
  }
  bool fire(int i) { return in(i, "landwar_fireAni").playing; }
  void teleport_click() { click(std::string(kPage) + "/landwar_teleportBtn"); }
  // Fires the page's timer at once without moving the clock, so a test can count one minute
  // without waiting for it.
  void tick() { host().fire_timer("UpdateActTimeLeft", 1029); }
};

TEST_F(LandwarTest, BuildsFivePanelsOfTheLandsHiddenUntilShown) {
  const char* names[] = {"落凤坡", "罗浮西园寺", "中条山", "昆仑山", "东海"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(in(i, "landwar_landName").text, names[i]);
    EXPECT_EQ(in(i, "landwar_landIcon").bitmap, "Icon/map" + std::to_string(9 + i) + ".png");
    EXPECT_TRUE(in(i, "landwar_lightbtn").manual_restore);
    // The panels send their events to the scroll manager, and the handlers are bound by name, so
    // renaming a script function would break them without a compile error.
    EXPECT_EQ(control(panel(i)).event_target, host().find(std::string(kPage) + "/landwar_landInfoScrollMgr"));
    EXPECT_EQ(control(panel(i)).handlers[host::XWIN_EVENT_CLICK].by_name, "OnUpdateLandInfo");
    EXPECT_EQ(control(panel(i)).handlers[host::XWIN_EVENT_MOUSEDOWN].by_name, "OnSelectLandwar");
  }
  EXPECT_FALSE(control(kPage).visible);
  // The first land is selected before any list arrives, which gives the teleport button a target
  // from the start.
  EXPECT_EQ(page().selected_map(), 9);
}

TEST_F(LandwarTest, LayoutsWithMoreOrFewerPanelsHideTheSurplusAndShowFewerLands) {
  for (int panels : {7, 3}) {
    SCOPED_TRACE(panels);
    // Seven panels leave two without a land, and three leave maps 12 and 13 without a panel.
    hostData(R"({"layouts": [{"file": "L", "id": 1029, "controls": [
      {"name": "landwar_landInfoScrollMgr", "kind": "scrollmgr", "controls": [
        {"name": "landwar_landInfoPanelMgr", "kind": "panelmgr", "panels": )" +
             std::to_string(panels) + R"(, "panel": [
          {"name": "landwar_landBg", "kind": "button"}, {"name": "landwar_landIcon", "kind": "bitmap"},
          {"name": "landwar_landName", "kind": "label"}, {"name": "landwar_occupy", "kind": "bitmap"},
          {"name": "landwar_not_occupy", "kind": "bitmap"}, {"name": "landwar_not_enable", "kind": "bitmap"},
          {"name": "landwar_lightbtn", "kind": "button"}, {"name": "landwar_fireAni", "kind": "ani"}]}]},
      {"name": "landwar_clanName", "kind": "label"}, {"name": "landwar_clanLevel", "kind": "label"},
      {"name": "landwar_landGain", "kind": "html"}, {"name": "landwar_time", "kind": "label"},
      {"name": "landwar_teleportBtn", "kind": "button"}, {"name": "landwar_ruleBtn", "kind": "button"},
      {"name": "landwar_heroRankBtn", "kind": "button"}]}]})");
    // A page of its own on the desktop, built as the hub builds page 2.
    host::IWindow* w = host().core().createWindow("L", 1029);
    ASSERT_NE(w, nullptr);
    page().LandwarWndInit(*w);
    w->SetVisible(true);
    for (int i = 0; i < panels; ++i) {
      const std::string p =
          "1029/landwar_landInfoScrollMgr/landwar_landInfoPanelMgr/[" + std::to_string(i) + "]";
      EXPECT_EQ(control(p).visible, i < 5) << i;
      // The condition also keeps mapsConfig from being read at 5 and 6 when the layout has seven
      // panels.
      EXPECT_EQ(control(p + "/landwar_landName").text, i < 5 ? PvpActLandwar::mapsConfig[i].name : "") << i;
    }
    // With three panels, map 13 has a record but nowhere to draw its fire; the list must still be
    // accepted and the record kept.
    lands(R"({"9": {"clanName": "甲"}, "10": {}, "11": {}, "12": {}, "13": {"status": true}})");
    EXPECT_EQ(control("1029/landwar_clanName").text, "甲");
    EXPECT_EQ(page().selected_map(), 9);
    EXPECT_NE(page().land(13), nullptr) << "cached, whether a panel shows it or not";
  }
}

TEST_F(LandwarTest, EachShowAsksForTheListTracedAndRestartsTheMinuteTick) {
  open();
  EXPECT_EQ(sent().back(), kAskList);
  EXPECT_EQ(events("trace").back(), kAskList);
  EXPECT_EQ((host().timers().at({"UpdateActTimeLeft", 1029})), 60000);
  // 180 seconds is three minutes, so a single tick shows as a change from 3 to 2.
  lands(R"({"9": {"timeLeft": 180}})");
  advance(30);
  host().flip_to("1028/pvpact_flipPage", 2);  // the current page, shown again
  EXPECT_EQ(std::count(sent().begin(), sent().end(), kAskList), 2);
  // 89 seconds have passed since the first show but only 59 since the second. A timer that was not
  // restarted would have ticked 30 seconds after the second show.
  advance(59);
  EXPECT_EQ(at("landwar_time").text, "3分钟") << "restarted: no tick yet";
  advance(1);
  EXPECT_EQ(at("landwar_time").text, "2分钟");
  host().ShowWnd(1028, 0);
  EXPECT_EQ((host().timers().at({"UpdateActTimeLeft", 1029})), 60000) << "runs on while hidden";
}

TEST_F(LandwarTest, ALandListDrawsEachLandsStateAndFire) {
  struct Case {
    const char* record;
    bool not_enable, occupy, not_occupy;
    int bg;
    bool fire;
  };
  // A land not open hides both ownership marks, whatever clan it has. The occupied mark needs a
  // status of false and a clan id other than 0; a running war or a missing status shows the land
  // as not occupied. The fire follows status alone, so it burns even on the closed land, and a
  // missing bEnable counts as open.
  const Case cases[] = {
      {R"({"bEnable": false, "status": true, "occupyClanID": 7})", true, false, false, host::BS_DISABLE,
       true},
      {R"({"bEnable": true, "status": false, "occupyClanID": 7001})", false, true, false, host::BS_UP, false},
      {R"({"status": false, "occupyClanID": 0})", false, false, true, host::BS_UP, false},
      {R"({"occupyClanID": 7001})", false, false, true, host::BS_UP, false},  // status absent: no owner shown
      {R"({"status": true, "occupyClanID": 7001})", false, false, true, host::BS_UP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    lands(std::string(R"({"11": )") + c.record + "}");
    EXPECT_EQ(in(2, "landwar_not_enable").visible, c.not_enable);
    EXPECT_EQ(in(2, "landwar_occupy").visible, c.occupy);
    EXPECT_EQ(in(2, "landwar_not_occupy").visible, c.not_occupy);
    EXPECT_EQ(in(2, "landwar_landBg").button_state, c.bg);
    EXPECT_EQ(fire(2), c.fire);
  }
  // A land the next list leaves out keeps its panel as it was.
  lands(R"({"9": {"status": true}})");
  // The last case left the fire burning and the not-occupied mark shown. Both survive a list
  // without map 11, although its record is dropped from the cache.
  EXPECT_TRUE(fire(2));
  EXPECT_TRUE(in(2, "landwar_not_occupy").visible);
  EXPECT_EQ(page().land(11), nullptr);
}

TEST_F(LandwarTest, TheSelectedLandShowsOwnerLevelBonusesAndTime) {
  struct Case {
    const char* record;
    std::vector<std::string> shown;
  };
  // A bonus of 0 is left out, and the line break goes with the LinQi bonus: the second case has
  // LinQi 0 and so no break. Time rounds up to whole minutes, so 90 seconds gives 2. A missing
  // time gives no text while 0 means the battle runs, and a land not open shows its own text even
  // at 0.
  const Case cases[] = {
      {R"({"clanName": "青云门", "clanLevel": 5.0, "timeLeft": 3600, "Exp": 10, "LinQi": 9})",
       {"青云门", "5", "经验加成 +10% #(br,1)灵气加成 +9% ", "1小时0分钟"}},
      {R"({"timeLeft": 0, "Exp": 1.5, "Silver": 20, "LinQi": 0, "HonorValue": 30})",
       {"", "", "经验加成 +1.5% 游戏币加成 +20% 荣誉加成 +30% ", "进行中"}},
      {R"({"timeLeft": 90})", {"", "", "", "2分钟"}},
      {R"({"timeLeft": 86400})", {"", "", "", "1天0小时0分钟"}},
      {R"({"timeLeft": -30})", {"", "", "", ""}},
      {R"({"Exp": 0})", {"", "", "", ""}},  // no time: no time text
      {R"({"bEnable": false, "timeLeft": 0, "clanName": "青云门"})", {"青云门", "", "", "暂未开放"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Each list selects map 9 again and rewrites all four details, so the owner and level of one
    // case must not show up in the next.
    lands(std::string(R"({"9": )") + c.record + "}");
    EXPECT_EQ(details(), c.shown);
  }
}

TEST_F(LandwarTest, ClicksSelectLandsWithRecordsAndTheDragGuardKeepsASwipeFromSelecting) {
  open();
  teleport_click();
  EXPECT_EQ(sent().back(), teleport(9)) << "before any list, the first land";
  EXPECT_EQ(events("trace").back(), teleport(9));
  // Map 11 is left out on purpose: the last step clicks its panel to show what happens without a
  // record.
  lands(R"({"9": {"clanName": "甲"}, "10": {"clanName": "乙"}, "12": {"clanName": "丁"}})");
  EXPECT_EQ(lit(), std::vector<int>{0});

  struct Step {
    const char* what;
    int land, down_x, up_x;
    std::vector<int> lit;
    std::string owner;
    std::int64_t target;
  };
  // The guard works in both directions and its limit is allowed: 100 to 111 is 11 pixels and
  // ignored, 100 to 90 is 10 and selects. In the last step the highlight and the selection part:
  // panel 2 lights up, but the owner and the teleport target stay with map 12.
  const Step steps[] = {
      {"a click", 1, 100, 100, {1}, "乙", 10},
      {"a swipe of 11 pixels", 3, 100, 111, {1}, "乙", 10},
      {"a move of exactly 10", 3, 100, 90, {3}, "丁", 12},
      {"a land without a record: highlighted, nothing else", 2, 50, 50, {2}, "丁", 12},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    press(s.land, s.down_x, s.up_x);
    EXPECT_EQ(lit(), s.lit);
    EXPECT_EQ(at("landwar_clanName").text, s.owner);
    teleport_click();
    EXPECT_EQ(sent().back(), teleport(s.target));
  }
  // A new list clears the drag memory and selects the first land.
  host().set_pointer({500, 200});
  lands(R"({"9": {"clanName": "甲"}})");
  EXPECT_EQ(page().selected_map(), 9);
  // The last mouse-down was at 50 and the pointer is now at 500. Had the list not cleared the
  // remembered point, these 450 pixels would count as a swipe and the highlight would not move.
  click(panel(1));
  EXPECT_EQ(lit(), std::vector<int>{1}) << "no mouse-down since the list: not a drag";
}

TEST_F(LandwarTest, AListWhoseFirstLandHasNoRecordHighlightsItAndKeepsThePreviousSelection) {
  open();
  lands(R"({"9": {"clanName": "甲"}, "11": {"clanName": "丙", "timeLeft": 120}})");
  press(2, 10, 10);
  // Map 9 is missing here, so only the highlight returns to the first panel. The selection stays
  // on 11, and its details are not redrawn although the new record says 60 seconds.
  lands(R"({"11": {"clanName": "丙", "timeLeft": 60}})");
  EXPECT_EQ(lit(), std::vector<int>{0});
  EXPECT_EQ(page().selected_map(), 11);
  EXPECT_EQ(details(), (std::vector<std::string>{"丙", "", "", "2分钟"})) << "the details of before";
  teleport_click();
  EXPECT_EQ(sent().back(), teleport(11));
  // The tick works on the new record: 60 - 60 = 0, so the text jumps from two minutes to the
  // running battle. Counting on from the old 120 would have given one minute.
  tick();
  EXPECT_EQ(at("landwar_time").text, "进行中") << "the selection's countdown runs on";
}

TEST_F(LandwarTest, ListsKeyedByAnythingButTheMapIdsFindNoLand) {
  lands(R"({"9": {"status": true, "clanName": "甲"}})");
  // Neither shape contains a key from 9 to 13. Both are still stored as a list, so having a list
  // does not mean that a land has a record; callers must check the land itself.
  for (const char* list : {R"([{"status": false}, {}, {}, {}, {}])",
                           R"({"1": {"status": false}, "2": {}, "3": {}, "4": {}, "5": {}})"}) {
    SCOPED_TRACE(list);
    lands(list);
    EXPECT_TRUE(page().has_land_list());
    EXPECT_EQ(page().land(9), nullptr);
    EXPECT_TRUE(fire(0)) << "the panel keeps its state";
    EXPECT_EQ(at("landwar_clanName").text, "甲");
    tick();
    EXPECT_TRUE(fire(0)) << "the tick skips lands without a record";
  }
}

TEST_F(LandwarTest, TheMinuteTickCountsDownAndGuessesTheFire) {
  open();
  tick();  // before any list: nothing
  // One land for each path through the tick: 30 and -5 end at 0 instead of going below it, 150
  // becomes 90, the closed land goes from 60 to exactly 0, and map 12 has no time to count.
  lands(R"({"9": {"timeLeft": 30}, "10": {"timeLeft": 150, "status": true},
            "11": {"bEnable": false, "timeLeft": 60}, "12": {"status": true}, "13": {"timeLeft": -5}})");
  EXPECT_EQ(at("landwar_time").text, "1分钟");
  tick();
  EXPECT_EQ(page().land(9)->timeLeft, 0);
  EXPECT_EQ(at("landwar_time").text, "进行中");
  EXPECT_TRUE(fire(0)) << "its countdown ran out";
  EXPECT_EQ(page().land(10)->timeLeft, 90);
  EXPECT_FALSE(fire(1)) << "still counting: stopped, though the list said it burns";
  EXPECT_TRUE(fire(2)) << "a land not open plays it all the same once at 0";
  EXPECT_TRUE(fire(3)) << "no time: the tick leaves the fire alone";
  EXPECT_EQ(page().land(13)->timeLeft, 0);
  EXPECT_TRUE(fire(4));

  // The selection reads the counted-down record: 90 seconds shows as 2 minutes, and the next tick
  // leaves 30, which rounds up to 1.
  press(1, 0, 0);
  EXPECT_EQ(at("landwar_time").text, "2分钟");
  tick();
  EXPECT_EQ(at("landwar_time").text, "1分钟");
  press(2, 0, 0);
  EXPECT_EQ(at("landwar_time").text, "暂未开放");
  // The closed land's time is already at 0, yet the tick must not replace its text with that of a
  // running battle.
  tick();
  EXPECT_EQ(at("landwar_time").text, "暂未开放");
  // A later selection shows the counted-down value.
  press(4, 0, 0);
  EXPECT_EQ(at("landwar_time").text, "进行中");
}

TEST_F(LandwarTest, AMessageWithoutItsListOrWithABadOneChangesNothing) {
  lands(R"({"9": {"clanName": "甲", "status": true}})");
  const std::size_t from = mark();
  serverSends(R"({"module":"LANDWAR_MODULE","msg_code":"updateLandInfoList"})");
  // The two events are the server line itself and the trace; a redraw or a request would add more.
  ASSERT_EQ(events_since(from).size(), 2u);
  EXPECT_EQ(events_since(from)[1].kind, "trace");
  EXPECT_EQ(events_since(from)[1].text, "UpdateLandInfoList empty");

  // The whole list is parsed before anything is replaced. The valid record for map 9 stands before
  // the bad one, and still its new owner must not reach the cache or the details.
  expectFailure("updateLandInfoList: landWarInfoList/10: field 'status' is not a boolean (got a text)");
  expectFailure("updateLandInfoList: field 'landWarInfoList' is not a record of lands");
  EXPECT_FALSE(lands(R"({"9": {"clanName": "乙"}, "10": {"status": "yes"}})").ok());
  EXPECT_FALSE(lands(R"("9")").ok());
  ASSERT_NE(page().land(9), nullptr);
  EXPECT_EQ(page().land(9)->clanName, "甲");
  EXPECT_EQ(at("landwar_clanName").text, "甲");
  EXPECT_TRUE(fire(0));
}

TEST_F(LandwarTest, TheHostsTeleportByJsonSendsForAnObjectAndIgnoresAnythingElse) {
  struct Case {
    Value arg;
    bool sends;  // map 11
    const char* failure;
  };
  // Three outcomes: an object with a whole mapID sends, and 11.0 counts as whole; text that is not
  // a JSON object is ignored and the call succeeds; an object with a bad or missing mapID, or an
  // argument that is no text, fails. The text "11" is thus ignored while the number 11 fails.
  const Case cases[] = {
      {Value(R"({"mapID": 11})"), true, nullptr},
      {Value(R"({"mapID": 11.0, "x": 1})"), true, nullptr},
      {Value("[11]"), false, nullptr},
      {Value("11"), false, nullptr},
      {Value("not json"), false, nullptr},
      {Value(""), false, nullptr},
      {Value(R"({"mapID": "11"})"), false, "field 'mapID' is not an integer (got a text)"},
      {Value("{}"), false, "field 'mapID' is missing"},
      {Value(11), false, "SendMessLandwarTelePortJson: the argument is not a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(to_text(c.arg));
    if (c.failure) expectFailure(c.failure);
    const std::size_t before = sent().size();
    const CallResult r = call("SendMessLandwarTelePortJson", {c.arg});
    EXPECT_EQ(r.ok(), c.failure == nullptr);
    // Checked for the failing cases too, so a refused call must not have sent anything before it
    // failed.
    EXPECT_EQ(sent().size(), before + (c.sends ? 1 : 0));
    if (c.sends) {
      EXPECT_EQ(sent().back(), teleport(11));
    }
  }
}

TEST_F(LandwarTest, TheRulesButtonShowsTheTipAnewAndItsCloseButtonHidesIt) {
  open();
  EXPECT_FALSE(window(1036).visible);
  const std::string rules = std::string(kPage) + "/landwar_ruleBtn";
  std::size_t from = mark();
  click(rules);
  click(rules);
  // The second click finds the tip already open, so it is hidden and shown again instead of being
  // left alone.
  EXPECT_EQ(lines_since(from, {"show", "hide"}),
            (std::vector<std::string>{"show 1036", "hide 1036", "show 1036"}));
  click("1036/rule_tip_closebtn");
  EXPECT_FALSE(window(1036).visible);
  EXPECT_TRUE(layer().module<pvp::PvpActLandwarTip>()->thisWnd().is(&window(1036).iface()));
}

TEST_F(LandwarTest, TheRankingButtonOpensTheLastWarsRankingsWhichAskForThem) {
  open();
  click(std::string(kPage) + "/landwar_heroRankBtn");
  EXPECT_TRUE(window(1845).visible);
  // The button itself only opens the window; the request comes from the ranking window's own
  // handling of being shown.
  EXPECT_EQ(sent().back(), R"({"module":"LANDWAR_MODULE","msg_code":"getRank"})");
}

TEST_F(LandwarTest, CloseLandWarWndHidesThePvpWindowOnAnyPageAndOtherCodesAreIgnored) {
  // Page 1 is tried as well because the message closes the whole window 1028, not just the land
  // war page.
  for (std::int64_t p : {2, 1}) {
    host().raise_event("1028", 10280, p, 0);
    ASSERT_TRUE(window(1028).visible);
    serverSends(R"({"module":"LANDWAR_MODULE","msg_code":"closeLandWarWnd"})");
    EXPECT_FALSE(window(1028).visible) << p;
  }
  // An unknown code is not an error: the call succeeds and leaves no trace, request or change of
  // window.
  const std::size_t from = mark();
  EXPECT_TRUE(serverSends(R"({"module":"LANDWAR_MODULE","msg_code":"openLandWarWnd"})").ok());
  EXPECT_EQ(events_since(from).size(), 1u) << "only the server line";
}

TEST(LandwarTimeText, SecondsRoundUpToMinutesAndZeroMeansTheBattleRuns) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Larger units appear only once they are reached, and then the smaller ones are written even at
  // 0: 3600 seconds is 60 minutes, one hour and 0 minutes. -30 would round up to 0 minutes but
  // gives no text, unlike a true 0. The huge value is capped at 10^15 minutes: 694444444444 days
  // are 999999999999360 minutes, and 10 hours 40 minutes add the other 640.
  const Case cases[] = {{0, "进行中"},
                        {1, "1分钟"},
                        {59.5, "1分钟"},
                        {90, "2分钟"},
                        {3600, "1小时0分钟"},
                        {86400, "1天0小时0分钟"},
                        {-30, ""},
                        {-90, ""},
                        {1e300, "694444444444天10小时40分钟"}};
  for (const Case& c : cases)
    EXPECT_EQ(PvpActLandwar::FormatTimeStr(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace fl::test

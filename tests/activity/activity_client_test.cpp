// The activity hub: the centre's windows and their modules, the "activity_info" protocol, the
// daily counters and caps, the can-join rule, the time left, the formatters and joining.
#include "activity/activity_client.h"

#include <algorithm>

#include "activity_rig.h"
#include "base/common_function.h"
#include "base/frame.h"
#include "base/main_module.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityClient;
using activity::ActivityConfigAPI;
using activity::ActivityInfo;

// Shared fixture for the hub tests. Its helpers put the simulated host into a known state (clock,
// windows, walk targets) and read results back from the host or the running layer, so a test does
// not have to hold module pointers itself.
class HubTest : public LayerTest {
 protected:
  // Looks the module up on each call instead of keeping a pointer, so after restart() it yields
  // the hub of the current layer. The lookup result is dereferenced at once, so the hub must be
  // loaded.
  ActivityClient& hub() { return *layer().module<ActivityClient>(); }
  // Throws on a missing id because it has to return a reference. The test then ends with the id in
  // the message instead of going on with a null record.
  const ActivityInfo& record(std::int64_t id) {
    const ActivityInfo* r = layer().module<ActivityConfigAPI>()->GetActivityInfoByActivityID(id);
    if (!r) throw std::runtime_error("no record " + std::to_string(id));
    return *r;
  }
  /// The clock at a time of day on Monday 4 January 2027.
  void at(int hour, int minute) { host().set_time(host().seconds_of({2027, 1, 4, hour, minute, 0})); }
  void show_centre() { host().ShowWnd(ActivityClient::kMainWnd, 1); }
  bool centre_shown() { return window(ActivityClient::kMainWnd).visible; }
  /// The walk targets as the server sends them.
  void targets(std::string_view list) {
    // The list is pasted in unquoted as the value of actCfg, so the caller must pass a complete
    // JSON array.
    const CallResult r =
        serverSends(std::string(R"({"module":"activity_info","msg_code":"getActCfg","actCfg":)") +
                    std::string(list) + "}");
    // A failed ASSERT leaves only this helper, not the test that called it. The caller runs on
    // without targets, though the test is already marked as failed.
    ASSERT_TRUE(r.ok()) << r.error;
  }
};

// ---- the centre's windows and the protocol ---------------------------------------------------------

TEST_F(HubTest, BuildsTheFrameAndItsTabsHiddenAndRegistersTheProtocol) {
  // Keeps the creation lines of the six centre windows in transcript order. The comparison is with
  // the whole line, so a line with a suffix such as "createWindow 866 (replaced)" would not be
  // collected.
  std::vector<std::string> built;
  for (const std::string& line : events("host"))
    for (const char* id : {"866", "875", "876", "879", "880", "874"})
      if (line == std::string("createWindow ") + id) built.push_back(line);
  EXPECT_EQ(built, (std::vector<std::string>{"createWindow 866", "createWindow 875", "createWindow 876",
                                             "createWindow 879", "createWindow 880", "createWindow 874"}));
  EXPECT_TRUE(hub().centre().is(&host().window(866)->iface()));
  // The main window adopts each tab as its child, hidden until it is chosen.
  const std::pair<std::int64_t, host::WindowId> tabs[] = {{1, 875}, {2, 876}, {3, 874}, {4, 879}, {5, 880}};
  // Tags follow the position of a tab, not the creation order: tag 3 is window 874, which is
  // created last. The path "866/875" finds the tab below the main window, so the lookup itself
  // depends on the adoption.
  for (auto [tag, id] : tabs) {
    sim::SimWindow& tab = control("866/" + std::to_string(id));
    EXPECT_TRUE(hub().tab(tag).is(&tab.iface())) << tag;
    EXPECT_FALSE(tab.visible) << id;
  }
  // One past the last tag gives an empty handle, not a failure.
  EXPECT_TRUE(hub().tab(6).empty());
  EXPECT_FALSE(window(866).visible);
  EXPECT_EQ(runtime().routed_codes("activity_info"),
            (std::vector<std::string>{"getActCfg", "getinfo", "closewnd", "setHelpFinishInfo",
                                      "helpfinishsuccess"}));
}

TEST_F(HubTest, ClosewndHidesTheCentreAndOtherCodesAreIgnoredSilently) {
  show_centre();
  ASSERT_TRUE(centre_shown());
  EXPECT_TRUE(serverSends(R"({"module":"activity_info","msg_code":"closewnd"})").ok());
  EXPECT_FALSE(centre_shown());
  // An unknown code leaves no line (the help-finish replies are the dungeons tab's: its tests).
  const std::size_t before = mark();
  // The unknown code still returns ok. The kinds listed below include error and failure, so
  // neither an effect nor a diagnostic may appear.
  EXPECT_TRUE(serverSends(R"({"module":"activity_info","msg_code":"lmcd"})").ok());
  EXPECT_EQ(lines_since(before, {"trace", "error", "failure", "send", "show", "hide", "html"}),
            std::vector<std::string>{});
}

// Uses its own host instead of the fixture because the host has to outlive two layers in turn,
// which is what a reload of the scripts amounts to.
TEST(HubReload, ANewLayerOnAHostThatKeptTheWindowsReplacesThemAndRunsEveryStep) {
  sim::SimHost host;
  auto generation = [&host] {
    auto layer = std::make_unique<Layer>(host);
    host.attach(*layer);
    // EXPECT and not ASSERT: the lambda returns a value, and a fatal assertion can only be used in
    // a function returning void.
    EXPECT_TRUE(layer->start().ok());
    return layer;
  };
  auto first = generation();
  const std::size_t windows = host.window_count();
  // The first layer has to be gone before the second starts. The host keeps its windows meanwhile,
  // so an unchanged count afterwards shows that they were replaced and not added to.
  first.reset();
  auto second = generation();
  EXPECT_EQ(host.window_count(), windows) << "one frame and one set of tabs";
  ActivityClient* hub = second->module<ActivityClient>();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->centre().is(&host.window(866)->iface()));
  const auto& events = host.transcript().events();
  EXPECT_NE(std::find(events.begin(), events.end(), sim::Event{"host", "createWindow 866 (replaced)"}),
            events.end());
  // Shown first so that the hide has something to change. Without it the visibility check after
  // closewnd could pass with no handler at all.
  host.ShowWnd(866, 1);
  EXPECT_TRUE(host.server(R"({"module":"activity_info","msg_code":"closewnd"})").ok());
  EXPECT_FALSE(host.window(866)->visible) << "the new layer handles the protocol";
}

// Window modules of the centre as later work builds them: each hands the hub its hooks at load.
struct FakeMainWnd : core::Module {
  using Module::Module;
  // The hooks have to be in place before the hub hands out its windows. Fetching the hub here
  // works because it stands in the load table, ahead of the window modules in the sub table.
  void load() override {
    ActivityClient* hub = rt().module<ActivityClient>();
    hub->set_window_init(ActivityClient::kMainWndModule, [this](host::IWindow& w) {
      trace("ActivityMainWndInit " + std::to_string(w.GetID()));
    });
    // Called once per tab with its tag and window, so the first tab leaves "ActivityMainWndSubWnd
    // 1 875" in the trace.
    hub->set_tab_registration([this](std::int64_t tag, host::IWindow& w) {
      trace("ActivityMainWndSubWnd " + std::to_string(tag) + " " + std::to_string(w.GetID()));
    });
  }
};
struct FakeCopyWnd : core::Module {
  using Module::Module;
  void load() override {
    ActivityClient* hub = rt().module<ActivityClient>();
    hub->set_window_init(ActivityClient::kCopyModule, [this](host::IWindow& w) {
      trace("ActivityCopyInit " + std::to_string(w.GetID()));
    });
    // Two hooks for two replies: the first receives the activity_list of setHelpFinishInfo, the
    // second takes no argument and answers helpfinishsuccess.
    hub->set_help_finish(
        [this](const core::MsgList& list) { trace("help list " + std::to_string(list.size())); },
        [this] { trace("help refresh"); });
  }
};
// Built, but forgets its init.
struct FakeBossWnd : core::Module {
  using Module::Module;
  void load() override {
    // Registers a refresh hook but no window init. The hub reports that as an error for a module
    // that has a loader, which the test using this table expects.
    rt().module<ActivityClient>()->set_boss_refresh([this] { trace("OnActivityBossWndTimer"); });
  }
};

constexpr core::ModuleRow kHubHost[] = {{"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>}};
// The config API stands before the hub and both stand outside the sub table, so they are loaded by
// the time the window modules ask for the hub.
constexpr core::ModuleRow kHubLoad[] = {
    {"Data/Scp/logic/common_function", &core::load_module_class<base::CommonFunction>},
    {"Data/Scp/logic/frame", &core::load_module_class<base::Frame>},
    {ActivityConfigAPI::kPath, &core::load_module_class<ActivityConfigAPI>},
    {ActivityClient::kPath, &core::load_module_class<ActivityClient>},
};
// A null loader marks a window module that is not built. The hub passes over such rows without a
// complaint, while a built module that sets no init is reported.
constexpr core::ModuleRow kHubSub[] = {
    {activity::ActivityConfig::kPath, &core::load_module_class<activity::ActivityConfig>},
    {ActivityClient::kMainWndModule, &core::load_module_class<FakeMainWnd>},
    {ActivityClient::kRiChangModule, nullptr},
    {ActivityClient::kCopyModule, &core::load_module_class<FakeCopyWnd>},
    {ActivityClient::kActModule, nullptr},
    {ActivityClient::kBossModule, &core::load_module_class<FakeBossWnd>},
    {ActivityClient::kGuideModule, nullptr},
};
constexpr core::ModuleTable kHubTable{kHubHost, kHubLoad, kHubSub};

TEST_F(HubTest, BuiltWindowModulesGetTheirWindowsTabsFirstAndTheirProtocolEffects) {
  // Announced before the restart, since the message comes up while the layer is starting.
  expectError(
      "Data/Scp/logic/window/activity/activity_boss_wnd is built but gave the activity hub no "
      "ActivityBossWndInit");
  restart(&kHubTable);
  // For each tab the main window's registration runs before the tab's own init, as the two lines
  // for 875 show. The tabs come in creation order, which puts tag 3 with window 874 at the end.
  EXPECT_EQ(events("trace"),
            (std::vector<std::string>{"ActivityMainWndInit 866", "ActivityMainWndSubWnd 1 875",
                                      "ActivityCopyInit 875", "ActivityMainWndSubWnd 2 876",
                                      "ActivityMainWndSubWnd 4 879", "ActivityMainWndSubWnd 5 880",
                                      "ActivityMainWndSubWnd 3 874"}));

  const std::size_t before = mark();
  serverSends(R"({"module":"activity_info","msg_code":"setHelpFinishInfo","activity_list":[1,2,3]})");
  serverSends(R"({"module":"activity_info","msg_code":"helpfinishsuccess"})");
  // The two getinfo replies lead to one boss refresh between them: an empty list moves the stamp
  // but does not call the hook, a list with an entry does.
  serverSends(R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":5,"infolist":[]})");
  serverSends(
      R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":6,"infolist":[{"actid":40}]})");
  std::vector<std::string> effects;
  // The hub also traces the raw text of status replies. Those lines contain a brace and the hook
  // lines do not, which is enough to tell them apart.
  for (const std::string& line : lines_since(before, {"trace"}))
    if (line.find('{') == std::string::npos) effects.push_back(line);  // the status dumps aside
  EXPECT_EQ(effects, (std::vector<std::string>{"trace help list 3", "trace help refresh",
                                               "trace OnActivityBossWndTimer"}));
}

// ---- boss status ------------------------------------------------------------------------------------

TEST_F(HubTest, StatusRepliesReplaceEntriesByIdAndMoveTheStamp) {
  // The spaces in this text matter: the trace is compared with it character by character, so a hub
  // that parsed the reply and wrote it out again would fail.
  const std::string reply =
      R"({"module": "activity_info", "msg_code": "getinfo", "updateinfotime": 1798720000,)"
      R"( "infolist": [{"actid": 40, "islive": false, "nexttime": 1798725600}, {"actid": 41, "islive": true}]})";
  const std::size_t before = mark();
  ASSERT_TRUE(serverSends(reply).ok());
  EXPECT_EQ(lines_since(before, {"trace"}), std::vector<std::string>{"trace " + reply})
      << "the reply as it came";
  EXPECT_EQ(hub().updateTime(), 1798720000);
  // Held by reference on purpose. The checks after the later replies read the same object, so the
  // hub has to update its cache in place.
  auto& cache = hub().bossStatusList();
  ASSERT_EQ(cache.size(), 2u);
  EXPECT_FALSE(cache.at(40).islive);
  EXPECT_EQ(cache.at(40).nextLiveTime, 1798725600);
  EXPECT_TRUE(cache.at(41).islive);
  // A missing nexttime stays empty and is not turned into 0, so "not told" can be distinguished
  // from a real time.
  EXPECT_EQ(cache.at(41).nextLiveTime, std::nullopt);

  // A status of an activity the table does not know is dropped: the cache holds only table ids.
  expectError("UpdateInfo: 2 statuses of activities the table does not know dropped");
  // The known id 41 sits between two unknown ones, the largest 64-bit value and a negative number.
  // It is still applied, and the count of 2 in the message covers the rows around it.
  ASSERT_TRUE(serverSends(R"({"module":"activity_info","msg_code":"getinfo","infolist":)"
                          R"([{"actid":9223372036854775807},{"actid":41,"islive":true},{"actid":-3}]})")
                  .ok());
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_TRUE(cache.at(41).islive);

  // Only the listed entry is replaced; a status without islive reads not alive.
  ASSERT_TRUE(
      serverSends(R"({"module":"activity_info","msg_code":"getinfo","infolist":[{"actid":41}]})").ok());
  EXPECT_EQ(hub().updateTime(), 0) << "an absent stamp reads 0";
  EXPECT_FALSE(cache.at(41).islive);
  EXPECT_EQ(cache.at(40).nextLiveTime, 1798725600);

  // An empty list moves the stamp and nothing else.
  ASSERT_TRUE(
      serverSends(R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":7,"infolist":[]})")
          .ok());
  EXPECT_EQ(hub().updateTime(), 7);
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(HubTest, AStatusReplyWithoutItsListOrWithABadRow) {
  // Sets the baseline for the rest of the test: one entry, 40 alive, and a stamp of 3.
  serverSends(
      R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":3,"infolist":[{"actid":40,"islive":true}]})");
  // A reply without infolist is reported but still counts as handled: the call returns ok, the
  // stamp moves to 4 and the cached entry stays.
  expectError("UpdateInfo infolist nil");
  EXPECT_TRUE(serverSends(R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":4})").ok());
  EXPECT_EQ(hub().updateTime(), 4);

  // A reply that cannot be read whole changes nothing.
  expectFailure("activity_info/getinfo: ");
  for (
      const char* bad :
      {R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":9,"infolist":[{"actid":41},{"islive":true}]})",
       R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":9,"infolist":[{"actid":41,"nexttime":"soon"}]})",
       R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":"9","infolist":[]})"}) {
    EXPECT_FALSE(serverSends(bad).ok()) << bad;
    EXPECT_EQ(hub().updateTime(), 4);
    EXPECT_EQ(hub().bossStatusList().size(), 1u);
    EXPECT_TRUE(hub().bossStatusList().at(40).islive);
  }
}

// ---- counters, caps and the can-join rule ------------------------------------------------------

TEST_F(HubTest, ADailyCounterCountsOnlyOnItsDay) {
  // At 15:00 exactly 15 * 3600 seconds have passed since midnight, which the boundary cases below
  // rely on.
  at(15, 0);
  const std::int64_t now = host().now();
  setProp(host::enProp_Actor_PDream_Times, 4);
  struct Case {
    std::int64_t last_time;
    std::int64_t count;
  };
  // The day is the calendar day, not the last 24 hours. A last time of now - 15 * 3600 is midnight
  // itself and still counts as today, giving 4; one second earlier belongs to yesterday and gives
  // 0. A last time of 0 gives 0 as well.
  const Case cases[] = {{now, 4}, {now - 15 * 3600, 4}, {now - 15 * 3600 - 1, 0}, {now - 86400, 0}, {0, 0}};
  for (const Case& c : cases) {
    setProp(host::enProp_Actor_PDream_PrevTime, c.last_time);
    EXPECT_EQ(hub().API_GetActivityAlreadyTimes(host::enProp_Actor_PDream_Times,
                                                host::enProp_Actor_PDream_PrevTime),
              c.count)
        << c.last_time - now;
    // The script entry takes the property names as text and must give the same count as the direct
    // call with the constants.
    EXPECT_EQ(
        call("API_GetActivityAlreadyTimes", {"enProp_Actor_PDream_Times", "enProp_Actor_PDream_PrevTime"})
            .value,
        Value(c.count));
  }
  // An unknown name fails the call instead of reading as 0, and the message says which argument
  // was wrong.
  expectFailure("API_GetActivityAlreadyTimes: countProp: no property enProp_Nothing");
  EXPECT_FALSE(call("API_GetActivityAlreadyTimes", {"enProp_Nothing", "enProp_Actor_PDream_PrevTime"}).ok());
  // The stored count is still 4 here, so the 0 comes from the missing hero.
  host().set_hero_present(false);
  EXPECT_EQ(
      hub().API_GetActivityAlreadyTimes(host::enProp_Actor_PDream_Times, host::enProp_Actor_PDream_PrevTime),
      0);
}

TEST_F(HubTest, TheRealVipLevelIsTheLargerOfTheTwo) {
  // Each row holds the level, the temporary level and the expected result; for example 4 and 7
  // give 7.
  const std::array<std::array<int, 3>, 4> cases = {{{0, 0, 0}, {3, 0, 3}, {0, 2, 2}, {4, 7, 7}}};
  for (const auto& [level, temp, real] : cases) {
    setVip(level, temp);
    EXPECT_EQ(hub().GetRealVipLevel(), real);
    EXPECT_EQ(call("GetRealVipLevel").value, Value(real));
  }
  host().set_hero_present(false);
  EXPECT_EQ(hub().GetRealVipLevel(), 0);
}

TEST_F(HubTest, DailyCapsByActivityAndVipLevel) {
  struct Case {
    std::int64_t id;
    int vip;
    std::int64_t cap;
  };
  // A cap of -1 stands for no cap. For activity 6 the cap is 12 up to level 5, then rises by one a
  // level (13 at 6, 15 at 8) to 16 at level 9 and stays there at 10. Activity 16 goes from 5 at
  // level 5 to 10 at level 10 and is still 10 at 12.
  const Case cases[] = {
      {6, 0, 12},  {6, 5, 12},   {6, 6, 13}, {6, 8, 15},   {6, 9, 16},   {6, 10, 16},  // wine array
      {16, 5, 5},  {16, 6, 6},   {16, 9, 9}, {16, 10, 10}, {16, 12, 10},               // demon-slayer
      {12, 0, 10}, {12, 10, 10}, {33, 9, 2},                                           // dream, pet paradise
      {17, 9, -1}, {1, 0, -1},                                                         // no cap
  };
  at(15, 0);
  // The count needs its time stamp set to today, or it would read 0. It belongs to activity 6
  // alone, so the other rows must report 0 and a mix-up of counters would show.
  setProp(host::enProp_Actop_JLXZ_TodayOpenWineCount, 3);
  setProp(host::enProp_Actop_JLXZ_LastOpenWineTime, host().now());
  for (const Case& c : cases) {
    setVip(0, c.vip);  // the temporary level counts as much
    const ActivityClient::JoinCount got = hub().GetActivityCanJoinCount(record(c.id));
    EXPECT_EQ(got.cap, c.cap) << c.id << " at VIP " << c.vip;
    EXPECT_EQ(got.count, c.id == 6 ? 3 : 0) << c.id;
  }
  host().set_hero_present(false);
  // Without a hero even an activity that has a cap answers count 0 and cap -1.
  EXPECT_EQ(hub().GetActivityCanJoinCount(record(6)), (ActivityClient::JoinCount{0, -1}));
}

TEST_F(HubTest, CanJoinTestsTheLevelRangeAndTheExactCap) {
  at(15, 0);
  // Makes the entries set below count as today's. With an old stamp the counter would read 0 and
  // the cap would not come into play.
  setProp(host::enProp_Actor_PetParadiseLastTime, host().now());
  struct Case {
    std::int64_t id;
    std::int64_t level;
    std::int64_t count;  // pet paradise entries today (cap 2)
    bool can;
  };
  // Both ends of the level range are included: 20 and 40 may join, 19 and 41 may not. An upper end
  // of -1 leaves the range open, so level 99 passes. The cap is matched exactly: with a cap of 2,
  // counts of 1, 2 and 3 give yes, no and yes.
  const Case cases[] = {
      {7, 19, 0, false}, {7, 20, 0, true},   {7, 40, 0, true},  {7, 41, 0, false},  // (20, 40)
      {33, 35, 1, true}, {33, 35, 2, false}, {33, 35, 3, true}, {33, 99, 0, true},  // (35, -1), cap 2
      {17, 30, 0, true},                                                            // no cap
  };
  for (const Case& c : cases) {
    setLevel(c.level);
    setProp(host::enProp_Actor_PetParadiseEnterTimes, c.count);
    EXPECT_EQ(hub().IsCanJoinActivity(record(c.id)), c.can)
        << c.id << " level " << c.level << " count " << c.count;
  }
}

// ---- time left and formatters -----------------------------------------------------------------------

TEST_F(HubTest, TimeLeftUntilTheNextSpanTodayOrTomorrow) {
  struct Case {
    // Groups of four numbers: begin hour, begin minute, end hour, end minute.
    std::vector<std::int64_t> spans;
    int hour, minute;
    std::string text;
    // Zero seconds has two readings that only the text separates: "0小时0分钟" means a span is
    // running, an empty text means there is no answer.
    std::int64_t seconds;
  };
  // The end minute still belongs to the span, so 13:00 gives 0 for 12:00 to 13:00. After the last
  // span the count goes to the next day: from 21:01 it is 2:59 to midnight plus 10 hours, so
  // 12:59. For 23:00 to 1:00 at 23:30 the end compares as earlier than now, so the span is taken
  // as over and the next begin is 23:30 hours away.
  const Case cases[] = {
      {{12, 0, 13, 0}, 11, 30, "0小时30分钟", 1800},
      {{12, 0, 13, 0}, 12, 0, "0小时0分钟", 0},
      {{12, 0, 13, 0}, 13, 0, "0小时0分钟", 0},
      {{12, 0, 13, 0}, 22, 0, "14小时0分钟", 14 * 3600},
      {{10, 0, 11, 0, 20, 0, 21, 0}, 15, 0, "5小时0分钟", 5 * 3600},
      {{10, 0, 11, 0, 20, 0, 21, 0}, 21, 1, "12小时59分钟", 12 * 3600 + 59 * 60},
      // Merged from several rows, out of order: the soonest span, and tomorrow's earliest begin.
      {{20, 0, 21, 0, 10, 0, 11, 0}, 9, 0, "1小时0分钟", 3600},
      {{20, 0, 21, 0, 10, 0, 11, 0}, 15, 0, "5小时0分钟", 5 * 3600},
      {{20, 0, 21, 0, 10, 0, 11, 0}, 22, 0, "12小时0分钟", 12 * 3600},
      {{20, 0, 21, 0, 12, 0, 23, 0}, 20, 30, "0小时0分钟", 0},
      // A span over midnight goes through the same comparisons: before its begin it counts down.
      {{23, 0, 1, 0}, 12, 0, "11小时0分钟", 11 * 3600},
      {{23, 0, 1, 0}, 23, 30, "23小时30分钟", 23 * 3600 + 30 * 60},
      // Numbers that do not fill a last group answer nothing once the complete ones are over.
      {{12, 0, 13, 0, 20}, 11, 0, "1小时0分钟", 3600},
      {{12, 0, 13, 0, 20}, 14, 0, "", 0},
  };
  for (const Case& c : cases) {
    at(c.hour, c.minute);
    EXPECT_EQ(hub().GetActivityTimeLeft(c.spans), (ActivityClient::TimeLeft{c.text, c.seconds}))
        << c.hour << ":" << c.minute << " spans of " << c.spans.size();
  }
  // Three numbers do not make one complete group. That is reported as an error, unlike the five
  // numbers above, which hold a usable first group.
  expectError("GetActivityTimeLeft activityTime error");
  EXPECT_EQ(hub().GetActivityTimeLeft(std::vector<std::int64_t>{12, 0, 13}),
            (ActivityClient::TimeLeft{"", 0}));
}

TEST_F(HubTest, Formatters) {
  struct Seconds {
    std::optional<std::int64_t> in;
    const char* out;
  };
  // Seconds that do not fill a minute are dropped, so 3659 gives 1 hour 0 minutes. Hours are not
  // folded into days (30 stays 30), a missing value gives an empty text, and -60 reads as zero.
  for (const Seconds& c : {Seconds{3659, "1小时0分钟"},
                           {3900, "1小时5分钟"},
                           {0, "0小时0分钟"},
                           {30 * 3600 + 59, "30小时0分钟"},
                           {std::nullopt, ""},
                           {-60, "0小时0分钟"}})
    EXPECT_EQ(ActivityClient::FormatTimeBySec(c.in), c.out);

  using N = std::vector<std::int64_t>;
  // An upper level of -1 means no upper limit and changes the form from "20-39" to "≥30".
  EXPECT_EQ(hub().FormatLevel(N{30, -1}), "≥30");
  EXPECT_EQ(hub().FormatLevel(N{20, 39}), "20-39");
  EXPECT_EQ(hub().FormatTime(N{9, 5, 10, 30}), "09:05-10:30");
  EXPECT_EQ(hub().FormatTime(N{20, 0, 23, 59}), "20:00-23:59");
  // The ninth number begins a group that is not complete and is left out. The refusal further down
  // needs a list without a single complete group.
  EXPECT_EQ(hub().FormatTimes(N{9, 5, 10, 30, 20, 0, 21, 0, 22}),
            (std::vector<std::string>{"09:05-10:30", "20:00-21:00"}));
  // The days become text keys in the order given, without sorting, and an empty list gives an
  // empty result.
  EXPECT_EQ(ActivityClient::FormatWeek(N{1, 3, 0}),
            (std::vector<std::string>{"@activity_week_1@", "@activity_week_3@", "@activity_week_0@"}));
  EXPECT_TRUE(ActivityClient::FormatWeek(N{}).empty());

  // One expectation for each message, although FormatLevel is refused twice below: once for one
  // number and once for three.
  expectError("FormatLevel error");
  expectError("FormatTime error");
  expectError("FormatTimes error");
  EXPECT_EQ(hub().FormatLevel(N{30}), std::nullopt);
  EXPECT_EQ(hub().FormatLevel(N{30, 40, 50}), std::nullopt);
  EXPECT_EQ(hub().FormatTime(N{9, 5, 10}), std::nullopt);
  EXPECT_EQ(hub().FormatTimes(N{9, 5, 10}), std::nullopt);

  // 1 and 5 are the ends of the known range; 0 and 6 lie just outside and give an empty path, not
  // an error.
  for (auto [quality, picture] :
       {std::pair<std::int64_t, std::string_view>{1, "Common/ViewBox/pin_zhi__you_xiu.png"},
        {5, "Common/ViewBox/pin_zhi__shen_gong.png"},
        {0, ""},
        {6, ""}})
    EXPECT_EQ(ActivityClient::Quality(quality), picture) << quality;
}

TEST_F(HubTest, IsInTableComparesEveryElement) {
  EXPECT_TRUE(ActivityClient::IsInTable(std::vector<std::int64_t>{5, 30, 31, 32}, 31));
  EXPECT_FALSE(ActivityClient::IsInTable(std::vector<std::int64_t>{5, 30, 31, 32}, 1));
  // Through the script entry the list may mix types. The integer 2 matches the element 2.0, so
  // numbers compare by value, and text matches text.
  EXPECT_EQ(call("IsInTable", {Value(List{1, 2.0, "x"}), 2}).value, Value(true));
  EXPECT_EQ(call("IsInTable", {Value(List{1, 2.0, "x"}), "x"}).value, Value(true));
  EXPECT_EQ(call("IsInTable", {Value(List{}), 1}).value, Value(false));
  // A nil list is reported but still answers false, so the script call gets a usable value.
  expectError("IsInTable error got t nil");
  EXPECT_EQ(call("IsInTable", {Value(), 1}).value, Value(false));
}

// ---- joining --------------------------------------------------------------------------------------

constexpr std::string_view kTargets =
    R"([{"activity_id":7,"nLevelBegin":30,"nLevelEnd":40,"nMapId":1003,"nX":152,"nY":96},
        {"activity_id":7,"nLevelBegin":40,"nLevelEnd":60,"nMapId":1004,"nX":20,"nY":30},
        {"activity_id":23,"nLevelBegin":40,"nLevelEnd":200,"nMapId":1100,"nX":64,"nY":64},
        {"activity_id":1,"nLevelBegin":30,"nLevelEnd":40,"nMapId":1201,"nX":8,"nY":9}])";

// The full transcript line, compared as text, so the order of the keys in the message matters as
// well.
constexpr const char* kTransmit1 = R"(send {"module":"activity_info","msg_code":"transmit","activity_id":1})";

// Adds the state that joining needs: a level inside a target band, the walk targets, and a centre
// that is open, so that closing it leaves a "hide 866" line.
class JoinTest : public HubTest {
 protected:
  JoinTest() {
    // 35 lies in the 30 to 40 band of the targets for activities 1 and 7, so walking works unless
    // a test changes the level.
    setLevel(35);
    targets(kTargets);
    show_centre();
  }
  // Runs the action and returns what it caused, in order across the listed kinds. Marking first
  // leaves out the setup, and an exact comparison of the result also catches an extra effect.
  std::vector<std::string> joined(const std::function<void()>& act) {
    const std::size_t before = mark();
    act();
    return lines_since(before, {"send", "notice", "host", "msgbox", "hide"});
  }
};

TEST_F(JoinTest, TeleportWithoutVipTakesACharmAfterAskingOrWalks) {
  // No VIP, no charm: the refusal, then the hero walks.
  EXPECT_EQ(joined([&] { hub().ActivityTransmit(1); }),
            (std::vector<std::string>{"notice float 成为VIP或消耗传送符才能传送",
                                      "host API_MoveTo 1201, XPoint(8, 9)", "hide 866"}));
  // With a charm the player is asked first; the box carries the activity id.
  addBagEntry(ActivityClient::chuansongfu_GoodsID, 1);
  // The walk above closed the centre. It is opened again so that the later checks can tell whether
  // a teleport leaves it open.
  show_centre();
  // The single line is the question itself: nothing is sent and nothing closes until the player
  // has answered.
  EXPECT_EQ(joined([&] { hub().ActivityTransmit(1); }).size(), 1u);
  const sim::SimBox& box = host().boxes().back();
  EXPECT_EQ(box.text, "本次飞行需要使用一个传送灵符，确定要飞行？");
  // The box names the callback and carries the activity id, so the hub needs no memory of the
  // pending question. answerBox below goes through this pair.
  EXPECT_EQ(box.callback, "ActivityTransmitCallBack");
  EXPECT_EQ(box.wparam, 1);
  EXPECT_EQ(box.button1, "确定");
  EXPECT_EQ(box.button2, "取消");
  // The first button teleports; the server takes the charm and closes the centre.
  EXPECT_EQ(joined([&] { answerBox(host::WE_AW_BTN1_CLICKED); }), std::vector<std::string>{kTransmit1});
  EXPECT_TRUE(centre_shown());
  // Any other answer walks.
  hub().ActivityTransmit(1);
  EXPECT_EQ(joined([&] { answerBox(host::WE_AW_BTN2_CLICKED); }),
            (std::vector<std::string>{"host API_MoveTo 1201, XPoint(8, 9)", "hide 866"}));
  // Agreed beforehand: no question.
  EXPECT_EQ(joined([&] { hub().ActivityTransmit(1, true); }), std::vector<std::string>{kTransmit1});
}

TEST_F(JoinTest, AVipOrTemporaryVipTeleportsWithoutBeingAsked) {
  // Charms are in the bag, so the condition for the question is met and only the VIP level can be
  // the reason that none is asked.
  addBagEntry(ActivityClient::chuansongfu_GoodsID, 3);
  for (auto [level, temp] : {std::pair{1, 0}, {0, 1}}) {
    setVip(level, temp);
    EXPECT_EQ(joined([&] { call("ActivityTransmit", {1}); }), std::vector<std::string>{kTransmit1});
  }
  EXPECT_TRUE(host().boxes().empty());
  // A nil activity id is reported and has no effect on the game: no message, no walk, no box, and
  // the centre is not closed.
  expectError("activityID nil");
  EXPECT_EQ(joined([&] { call("ActivityTransmit", {Value()}); }), std::vector<std::string>{});
}

TEST_F(JoinTest, WalkingTakesTheFirstTargetWhoseBandHoldsTheLevel) {
  struct Case {
    std::int64_t level;
    std::vector<std::string> lines;
  };
  // Here a band includes its begin but not its end. Level 39 takes the first target, 40 already
  // the second (40 to 60), and 60 is refused. The refused rows have no hide line, so the centre
  // stays open.
  const Case cases[] = {
      {29, {"notice float 您目前的等级暂不能参加该活动"}},
      {30, {"host API_MoveTo 1003, XPoint(152, 96)", "hide 866"}},
      {39, {"host API_MoveTo 1003, XPoint(152, 96)", "hide 866"}},
      {40, {"host API_MoveTo 1004, XPoint(20, 30)", "hide 866"}},
      {60, {"notice float 您目前的等级暂不能参加该活动"}},
  };
  for (const Case& c : cases) {
    setLevel(c.level);
    // Needed in each round because a successful walk closes the centre, and the next one could
    // then not show its hide.
    show_centre();
    EXPECT_EQ(joined([&] { call("ActivityWalk", {7}); }), c.lines) << c.level;
  }
  host().set_hero_present(false);
  EXPECT_EQ(joined([&] { hub().ActivityWalk(7); }), std::vector<std::string>{}) << "nothing without a hero";
}

TEST_F(JoinTest, WalkingBeforeTheTargetsCameAsksForThemAndRefuses) {
  restart();
  setLevel(35);
  // The request goes out and the same call refuses at once, without waiting for the targets. Level
  // 35 would fit the band of activity 7, so the refusal comes from the missing list.
  EXPECT_EQ(joined([&] { hub().ActivityWalk(7); }),
            (std::vector<std::string>{R"(send {"module":"activity_info","msg_code":"getActCfg"})",
                                      "notice float 您目前的等级暂不能参加该活动"}));
}

TEST_F(JoinTest, LadderMatchAndArenaOpenTheArenaPageWithinTheirLevels) {
  struct Case {
    std::int64_t id;
    std::int64_t level;
    std::vector<std::string> lines;
  };
  // The two activities open the same page and differ in one event argument, 0 for 17 and 1 for 18.
  // Their lowest levels are 30 and 20, and one level less gives the refusal instead of the event.
  const Case cases[] = {
      {17, 30, {"host OnEvent 936 93602 0 0"}},
      {18, 20, {"host OnEvent 936 93602 1 0"}},
      {17, 29, {"notice float 您目前的等级暂不能参加该活动"}},
      {18, 19, {"notice float 您目前的等级暂不能参加该活动"}},
  };
  for (const Case& c : cases) {
    setLevel(c.level);
    // Teleporting and walking must give identical lines: for these ids there is no charm question
    // and no walk.
    EXPECT_EQ(joined([&] { hub().ActivityTransmit(c.id); }), c.lines) << c.id << " at " << c.level;
    EXPECT_EQ(joined([&] { hub().ActivityWalk(c.id); }), c.lines) << c.id << " at " << c.level;
    EXPECT_TRUE(centre_shown()) << "the centre stays open";
  }
}

TEST(JoinWithoutRecords, TheSpecialRoutesWithoutARecordShowTheLevelRefusal) {
  // Starts a layer whose activity table has no rows, so looking up 17 or 18 finds no record.
  CsvRig rig({});
  ASSERT_TRUE(rig.started.ok());
  // 60 is well above the levels 29 and 19 refused in the test before, so a low level cannot
  // explain the notices.
  rig.host.hero().props[host::enProp_Level] = 60;
  for (std::int64_t id : {17, 18})
    ASSERT_TRUE(rig.layer.call("ActivityTransmit", {id}).ok());
  // The parentheses build a vector of two equal notices, one for each activity id.
  EXPECT_EQ(rig.events("notice"), (std::vector<std::string>(2, "float 您目前的等级暂不能参加该活动")));
}

TEST_F(JoinTest, TheDemonSlayerTaskIsFlownToOrWalked) {
  // Without the task both ways end in the same notice, and neither closes the centre.
  EXPECT_EQ(joined([&] { hub().ActivityTransmit(16); }),
            std::vector<std::string>{"notice float 您当前没有除魔令的任务。"});
  EXPECT_EQ(joined([&] { hub().ActivityWalk(16); }),
            std::vector<std::string>{"notice float 您当前没有除魔令的任务。"});
  EXPECT_TRUE(centre_shown());

  host().set_task(ActivityClient::chumo_taskID, true, false);
  // Shared by two checks: teleporting without VIP, and walking with VIP, must lead to the same
  // flight.
  const std::vector<std::string> flown{"host API_FlyToTask 2001", "hide 866"};
  EXPECT_EQ(joined([&] { hub().ActivityTransmit(16); }), flown) << "teleporting always flies, VIP or not";
  show_centre();
  EXPECT_EQ(joined([&] { hub().ActivityWalk(16); }),
            (std::vector<std::string>{"host API_ExecuteTaskAutoGo 2001", "hide 866"}));
  // VIP changes the walking route only: the same ActivityWalk call that went on foot above now
  // flies.
  setVip(1);
  show_centre();
  EXPECT_EQ(joined([&] { hub().ActivityWalk(16); }), flown) << "a VIP walking flies";
}

TEST_F(JoinTest, ThePvpContestsOpenTheirPageWhenTeleportingAndWalkOtherwise) {
  // 45 lies in the 40 to 200 band of activity 23, which the walk at the end needs.
  setLevel(45);
  // The page number does not follow the order of the ids: 24 opens page 1, 23 page 2 and 25 page
  // 3.
  const std::pair<std::int64_t, const char*> pages[] = {{24, "host OnEvent 1028 10280 1 0"},
                                                        {23, "host OnEvent 1028 10280 2 0"},
                                                        {25, "host OnEvent 1028 10280 3 0"}};
  // What follows the event is the PvP window's own matter (it opens and switches its pages).
  for (const auto& page : pages) {
    const std::vector<std::string> lines = joined([&] { hub().ActivityTransmit(page.first); });
    // Fatal on purpose, since front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty()) << page.first;
    EXPECT_EQ(lines.front(), page.second) << page.first;
    EXPECT_TRUE(window(ActivityClient::kPvpActWnd).visible) << page.first;
  }
  // Walking to the same contest skips the page and uses the ordinary target list, closing the
  // centre as any other walk to a target does.
  EXPECT_EQ(joined([&] { hub().ActivityWalk(23); }),
            (std::vector<std::string>{"host API_MoveTo 1100, XPoint(64, 64)", "hide 866"}));
}

}  // namespace
}  // namespace fl::test

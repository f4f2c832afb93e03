// The bosses tab: the elite and world lists sorted by level and priority, the status request at
// every show, the slots drawn at a status reply, a tick or a drag, the revive and spawn countdowns
// under the virtual clock, the selection with its rewards, and travelling.
#include "activity/activity_boss_wnd.h"

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

#include "activity/activity_client.h"
#include "activity_rig.h"
#include "support/fixture.h"
#include "support/temp_dir.h"

namespace fl::test {
namespace {

using activity::ActivityBossWnd;
using activity::ActivityClient;

constexpr int kSlots = 6;
constexpr int kDots = 5;

std::string elite(int k) {
  return "866/880/eliteboss_scrollmgr/panelMgr/[" + std::to_string(k) + "]";
}
std::string world(int k) {
  return "866/880/worldboss_scrollmgr/panelMgr/[" + std::to_string(k) + "]";
}

class BossWndTest : public LayerTest {
 protected:
  // 19:00 is one hour before the world boss's daily spawn at 20:00, hence the 1小时0分钟 in several
  // tests.
  BossWndTest() {
    setLevel(45);
    at(19, 0);
  }
  ActivityBossWnd& tab() { return *layer().module<ActivityBossWnd>(); }
  ActivityClient& hub() { return *layer().module<ActivityClient>(); }
  /// Starts anew over an "Activity" table of these rows, at the same level and time.
  void with_rows(const std::vector<ActivityRow>& rows) {
    restart(activity_tables(rows));
    setLevel(45);
    at(19, 0);
  }
  /// Opens the centre on the bosses tab (anew when it is open).
  void open() { host().raise_event("866", 86606, 5, 0); }
  void close() { host().ShowWnd(866, 0); }
  void at(int hour, int minute, int second = 0) {
    host().set_time(host().seconds_of({2027, 1, 4, hour, minute, second}));
  }
  /// A status reply of one boss: alive, or to revive at a time (none: no `nexttime`).
  void status(std::int64_t id, bool live, std::optional<std::int64_t> next = std::nullopt) {
    std::string row = R"({"actid":)" + std::to_string(id) + R"(,"islive":)" + (live ? "true" : "false");
    if (next) row += R"(,"nexttime":)" + std::to_string(*next);
    row += "}";
    // ASSERT_TRUE returns from this helper only, so the calling test goes on after a failed reply.
    // The fixed stamp 77 is what the next show must send back as `updatetime`.
    ASSERT_TRUE(
        serverSends(R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":77,"infolist":[)" +
                    row + "]}")
            .ok());
  }
  sim::SimWindow& at_tab(std::string_view name) { return control("866/880/" + std::string(name)); }
  /// A slot as the player sees it: hidden, or its level, alive or dead and the revive text.
  std::string drawn(const std::string& slot) {
    // The countdown text is read only for a dead boss, since a living one still has a text in its
    // hidden control.
    if (!control(slot).visible) return "hidden";
    const bool live = control(slot + "/boss_status_live").visible;
    EXPECT_EQ(control(slot + "/boss_status_dead").visible, !live) << slot;
    EXPECT_EQ(control(slot + "/relive").visible, !live) << slot;
    return control(slot + "/level").text + (live ? " alive" : " dead " + control(slot + "/relive").text);
  }
  std::vector<std::string> highlighted() {
    std::vector<std::string> out;
    // Looks through both lists and ignores whether a slot is visible: after a show the first elite
    // slot is highlighted before it has been drawn, and a mark left behind in the other list would
    // turn up here.
    for (int k = 0; k < kSlots; ++k)
      for (const std::string& s : {elite(k), world(k)})
        if (control(s + "/highlight").visible) out.push_back(s);
    return out;
  }
  std::vector<bool> dots(std::string_view manager) {
    std::vector<bool> out;
    for (int i = 0; i < kDots; ++i)
      out.push_back(at_tab(std::string(manager) + "/[" + std::to_string(i) + "]/pointBtn").visible);
    return out;
  }
  std::string details() {
    return at_tab("boss_name").text + " " + at_tab("select_boss_level").text + " " +
           at_tab("birthplace").text;
  }
  void tick() { advance(10); }
};

TEST_F(BossWndTest, AtLoadTheListsAreBoundEmptyAndTheRedrawRunsForTheLifeOfTheClient) {
  EXPECT_EQ(control("866/880").handlers[host::XWIN_EVENT_SHOW].by_name, "OnActivityBossWndShow");
  for (const char* list : {"eliteboss_scrollmgr", "worldboss_scrollmgr"}) {
    sim::SimWindow& scroll = at_tab(list);
    EXPECT_EQ(scroll.handlers[host::XWIN_EVENT_CHUNK_TO].values.size(), 1u) << list;
    for (int k = 0; k < kSlots; ++k) {
      sim::SimWindow& slot =
          control("866/880/" + std::string(list) + "/panelMgr/[" + std::to_string(k) + "]");
      EXPECT_EQ(slot.handlers[host::XWIN_EVENT_CLICK].by_name, "OnUpdateBossInfo") << list << k;
      EXPECT_EQ(slot.event_target, &scroll);
      EXPECT_FALSE(slot.visible) << "no boss list before the first show";
    }
  }
  // The reward slots share the click handler of the boss slots, so the handler also gets windows
  // that stand for no boss.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(at_tab("reward_mgr/[" + std::to_string(k) + "]").handlers[host::XWIN_EVENT_CLICK].by_name,
              "OnUpdateBossInfo");
  EXPECT_EQ(dots("elite_point_mgr"), std::vector<bool>(kDots, false));
  EXPECT_EQ(dots("world_point_mgr"), std::vector<bool>(kDots, false));
  EXPECT_EQ(at_tab("world_point_mgr/[0]/pointBtn").button_state, host::BS_DOWN) << "the position handler ran";
  EXPECT_EQ((host().timers().at({"OnActivityBossWndTimer", 880})), 10000);
  EXPECT_EQ(tab().eliteBossList(), nullptr);
}

TEST_F(BossWndTest, EveryShowAsksForTheStatusMovesBothListsBackAndSelectsTheFirstEliteBoss) {
  open();
  // No reply has come yet, so the request carries 0. The selection already works from the tables:
  // the details and rewards are filled while the slots are still hidden.
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"getinfo","updatetime":0})"));
  EXPECT_EQ(details(), "赤焰蛛后 45 万妖洞");
  EXPECT_EQ(highlighted(), std::vector<std::string>{elite(0)});
  EXPECT_EQ(at_tab("reward_mgr/[0]/reward_icon").bitmap, "Icon/20051.png");
  EXPECT_EQ(at_tab("reward_mgr/[0]/reward_icon").tooltip_index, 111);
  EXPECT_EQ(at_tab("reward_mgr/[0]/reward_quality").bitmap, "Common/ViewBox/pin_zhi__shen_gong.png");
  for (int k = 1; k < 4; ++k) {
    EXPECT_FALSE(at_tab("reward_mgr/[" + std::to_string(k) + "]/reward_icon").visible) << k;
    EXPECT_EQ(at_tab("reward_mgr/[" + std::to_string(k) + "]/reward_icon").tooltip_index, -1) << k;
  }
  EXPECT_EQ(drawn(elite(0)), "hidden") << "a show does not draw the lists";

  // The reply draws them: the elites by level, the world boss.
  status(41, true);
  // A single row about boss 41 redraws both lists in full. An elite boss without a status counts
  // as alive, a world boss as dead until its spawn: 20:00 less 19:00 is the hour shown.
  EXPECT_EQ(drawn(elite(0)), "45 alive");
  EXPECT_EQ(drawn(elite(1)), "55 alive");
  EXPECT_EQ(drawn(elite(2)), "hidden");
  EXPECT_EQ(drawn(world(0)), "40 dead 复活：1小时0分钟");
  EXPECT_EQ(drawn(world(1)), "hidden");
  EXPECT_EQ(control(elite(0) + "/preview").monster_id, 30002);
  EXPECT_EQ(control(elite(1) + "/preview").monster_id, 30003);
  // Two bosses are in view at a time, so n bosses make n - 1 positions: two elites give one dot,
  // the single world boss none, and five bosses in a later test give four.
  EXPECT_EQ(dots("elite_point_mgr"), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(dots("world_point_mgr"), std::vector<bool>(kDots, false));

  // The next show echoes the reply's stamp, and both lists stand at their first position again.
  click(world(0));
  play(R"({"scroll": "866/880/eliteboss_scrollmgr", "chunk": 1})");
  close();
  open();
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"getinfo","updatetime":77})"));
  // The show undoes both the drag and the click on the world boss: the positions are 0 and the
  // highlight is back on the first elite.
  EXPECT_EQ(at_tab("eliteboss_scrollmgr").chunk, 0);
  EXPECT_EQ(at_tab("worldboss_scrollmgr").chunk, 0);
  EXPECT_EQ(highlighted(), std::vector<std::string>{elite(0)});
}

TEST_F(BossWndTest, WithoutAReplyTheListsAreDrawnAtTheNextTickOrADrag) {
  open();
  // Ten seconds on, 59 minutes 50 seconds are left and the countdown drops the seconds, hence
  // 0小时59分钟. The drag below happens at 19:00 sharp and shows the full hour.
  tick();
  EXPECT_EQ(drawn(elite(1)), "55 alive");
  EXPECT_EQ(drawn(world(0)), "40 dead 复活：0小时59分钟");

  restart();
  setLevel(45);
  at(19, 0);
  open();
  // A drag draws the list that was moved and no other, even with the position still at 0.
  play(R"({"scroll": "866/880/worldboss_scrollmgr", "chunk": 0})");
  EXPECT_EQ(drawn(world(0)), "40 dead 复活：1小时0分钟") << "the dragged list";
  EXPECT_EQ(drawn(elite(0)), "hidden") << "the other waits";
}

TEST_F(BossWndTest, AReplyWhileTheTabIsOffScreenOnlyUpdatesTheCache) {
  open();
  status(41, true);
  const std::int64_t later = host().now() + 3600;
  // On another tab, then with the centre closed on this tab.
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "centre closed" : "other tab");
    open();
    status(41, true);
    if (closed)
      close();
    else
      host().raise_event("866", 86606, 1, 0);
    // Sent while the tab is off screen: the hub stores the new status, but neither the next tick
    // nor the show below draws it. The first tick after the show does.
    status(41, false, later);
    EXPECT_FALSE(hub().bossStatusList().at(41).islive);
    EXPECT_EQ(hub().bossStatusList().at(41).nextLiveTime, later);
    tick();
    EXPECT_EQ(drawn(elite(0)), "45 alive");
    open();
    EXPECT_EQ(drawn(elite(0)), "45 alive") << "the show draws nothing";
    tick();
    EXPECT_EQ(drawn(elite(0)).substr(0, 8), "45 dead ");
  }
}

TEST_F(BossWndTest, AnEliteBossCountsDownToItsReviveTimeAndThenStaysAlive) {
  open();
  struct Case {
    std::optional<std::int64_t> ahead;  // seconds from now to nexttime; none: no nexttime
    bool live;
    const char* shown;
  };
  // Whole hours and minutes are shown and the seconds dropped: with 59 seconds left the text reads
  // 0小时0分钟 and the boss is still dead; at 0 seconds it is alive. A true `islive` wins over a
  // revive time that lies ahead.
  const Case cases[] = {
      {3 * 3600 + 59 * 60 + 59, false, "45 dead 复活：3小时59分钟"},
      {59, false, "45 dead 复活：0小时0分钟"},
      {30 * 3600, false, "45 dead 复活：30小时0分钟"},  // no day unit
      {0, false, "45 alive"},
      {-5, false, "45 alive"},
      {std::nullopt, false, "45 alive"},  // no revive time: alive
      {3600, true, "45 alive"},           // the server says alive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    status(41, c.live, c.ahead ? std::optional(host().now() + *c.ahead) : std::nullopt);
    EXPECT_EQ(drawn(elite(0)), c.shown);
    EXPECT_EQ(control(elite(0) + "/relive").text.starts_with("复活："), true);
  }
  EXPECT_EQ(drawn(elite(1)), "55 alive") << "no status at all: alive";
  // The redraw makes a status for a world boss, as the next test reads for boss 40, but for an
  // elite boss it takes a missing one as alive and stores nothing.
  EXPECT_EQ(hub().bossStatusList().count(42), 0u) << "an elite boss gets no status of its own";

  // Counted down to alive, it stays alive until a status reply says otherwise.
  status(41, false, host().now() + 59);
  // Six ticks are 60 seconds, one past the 59; after five, at 50 seconds, the boss would still be
  // dead. The redraw that finds the time reached also writes islive into the hub's cache, which is
  // read below.
  tick();
  tick();
  tick();
  tick();
  tick();
  tick();
  EXPECT_EQ(drawn(elite(0)), "45 alive");
  EXPECT_TRUE(hub().bossStatusList().at(41).islive);
  tick();
  EXPECT_EQ(drawn(elite(0)), "45 alive");
}

TEST_F(BossWndTest, AWorldBossWithoutARevivalTimeCountsDownToItsDailySpawn) {
  struct Case {
    int hour, minute, second;
    bool with_status;  // a status that says not alive, without nexttime
    const char* shown;
  };
  // The next spawn is today's 20:00 up to and including that minute, and tomorrow's after it. At
  // 20:00:30 the spawn found is 20:00:00, 30 seconds past, so the boss is alive at once; at 21:00
  // it is 23 hours off.
  const Case cases[] = {
      {19, 0, 0, false, "40 dead 复活：1小时0分钟"},
      {19, 0, 0, true, "40 dead 复活：1小时0分钟"},
      {20, 0, 30, false, "40 alive"},                  // the spawn minute itself: alive at once
      {21, 0, 0, false, "40 dead 复活：23小时0分钟"},  // past it: tomorrow's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second));
    // The spawn time found is kept in the hub's cache, so each case starts anew instead of meeting
    // the one before it.
    restart();
    setLevel(45);
    at(c.hour, c.minute, c.second);
    open();
    // A reply about 40 gives it a status without a revive time; a reply about 41 only triggers the
    // redraw and leaves 40 without a status from the server.
    if (c.with_status)
      status(40, false);
    else
      status(41, true);
    EXPECT_EQ(drawn(world(0)), c.shown);
    const ActivityClient::BossStatus& made = hub().bossStatusList().at(40);
    EXPECT_EQ(made.nextLiveTime, host().seconds_of({2027, 1, c.hour >= 21 ? 5 : 4, 20, 0, 0}));
  }

  // From 19:00 on, alive at the first redraw at or after 20:00.
  restart();
  setLevel(45);
  at(19, 0);
  open();
  status(41, true);
  // The clock goes to 19:59:40 and then, 30 seconds on, to 20:00:10: the first lies before the
  // spawn time kept in the cache, the second after it.
  advance(3600 - 20);
  EXPECT_EQ(drawn(world(0)).substr(0, 8), "40 dead ");
  advance(30);
  EXPECT_EQ(drawn(world(0)), "40 alive");
}

TEST_F(BossWndTest, FiveWorldBossesGiveFourPositionsWithTheirPreviewsAndNoEliteSelectsNothing) {
  std::vector<ActivityRow> rows;
  for (int i = 1; i <= 5; ++i)
    rows.push_back({.id = 60 + i,
                    .name = "世界" + std::to_string(i),
                    .type = 4,
                    .time = "23;0;23;30",
                    .level = std::to_string(30 + i) + ";-1",
                    .monster = 31000 + i});
  with_rows(rows);
  open();
  // The details are filled by a selection, and a show selects from the elites only; with none
  // there, the first world boss is not taken instead.
  EXPECT_EQ(details(), "  ") << "the layout's details stay";
  EXPECT_EQ(highlighted(), std::vector<std::string>{});
  EXPECT_TRUE(at_tab("reward_mgr/[0]/reward_icon").visible) << "the layout's reward slots stay";
  const std::size_t sends = sent().size();
  click("866/880/transmit");
  EXPECT_EQ(sent().size(), sends) << "nothing selected: nothing to travel to";

  play(R"({"scroll": "866/880/worldboss_scrollmgr", "chunk": 2})");
  EXPECT_EQ(dots("world_point_mgr"), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(at_tab("world_point_mgr/[2]/pointBtn").button_state, host::BS_DOWN);
  EXPECT_TRUE(at_tab("world_point_mgr/[2]/pointBtn").manual_restore);
  EXPECT_EQ(at_tab("world_point_mgr/[0]/pointBtn").button_state, host::BS_UP);
  EXPECT_FALSE(at_tab("world_point_mgr/[0]/pointBtn").manual_restore);
  for (int k = 0; k < kSlots; ++k)
    EXPECT_EQ(control(world(k)).visible, k < 5) << k;
  // Position p shows the previews of slots p and p + 1, here 2 and 3. The slots themselves stay
  // visible, and a hidden preview still has its monster set, as slot 4 shows.
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(control(world(k) + "/preview").visible, k == 2 || k == 3) << k;
  EXPECT_EQ(control(world(4) + "/preview").monster_id, 31005);
  tick();
  EXPECT_EQ(dots("elite_point_mgr"), std::vector<bool>(kDots, false));
  for (int k = 0; k < kSlots; ++k)
    EXPECT_FALSE(control(elite(k)).visible) << k;

  // A position below 0 changes nothing.
  play(R"({"scroll": "866/880/worldboss_scrollmgr", "chunk": -1})");
  EXPECT_EQ(at_tab("world_point_mgr/[2]/pointBtn").button_state, host::BS_DOWN);
}

TEST_F(BossWndTest, ClickingAWorldBossMovesTheHighlightAndTravelTakesTheSelection) {
  expectError("OnUpdateBossInfo wnd null");
  setVip(1);
  open();
  // A show alone leaves the slots hidden, so the tick draws the lists before the first click.
  tick();
  click(world(0));
  EXPECT_EQ(highlighted(), std::vector<std::string>{world(0)});
  EXPECT_EQ(details(), "炎魔 40 昆仑山");
  EXPECT_EQ(at_tab("reward_mgr/[1]/reward_icon").bitmap, "Icon/20052.png");
  EXPECT_EQ(at_tab("reward_mgr/[1]/reward_quality").bitmap, "Common/ViewBox/pin_zhi__chuan_shuo.png");
  EXPECT_TRUE(at_tab("reward_mgr/[1]/reward_icon").visible);
  click("866/880/transmit");
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"transmit","activity_id":40})"));

  // A reward slot, a slot without a boss, or no window at all: the highlights go off, the
  // selection stays.
  for (const std::string& other : {std::string("866/880/reward_mgr/[0]"), elite(3)}) {
    EXPECT_TRUE(call("OnUpdateBossInfo", {Value(static_cast<host::IObject*>(&control(other).iface()))}).ok());
    EXPECT_EQ(highlighted(), std::vector<std::string>{}) << other;
    EXPECT_EQ(details(), "炎魔 40 昆仑山");
    click(world(0));
  }
  // Called without a window, the handler traces its error and changes nothing: the highlight stays
  // on world(0).
  EXPECT_TRUE(call("OnUpdateBossInfo").ok());
  EXPECT_EQ(highlighted(), std::vector<std::string>{world(0)});
  click("866/880/reward_mgr/[0]");
  EXPECT_EQ(highlighted(), std::vector<std::string>{});
  click("866/880/transmit");
  EXPECT_EQ(tab().selectBossInfo()->activityID, 40);
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"transmit","activity_id":40})"));
  // The level range is not tested here: travel is always offered.
  setLevel(1);
  EXPECT_TRUE(at_tab("transmit").enabled);
}

TEST_F(BossWndTest, BossesGoByLevelThenPriorityAndShortCellsReadZero) {
  // Level comes first: 丙 has an empty level that reads 0, so it leads in spite of priority 9. The
  // other elites share level 50; 乙 and 丁 tie at priority 1 and keep their table order, and 甲 with
  // 2 comes last.
  with_rows({{.id = 51, .name = "甲", .type = 5, .level = "50;-1", .priority = 2},
             {.id = 52, .name = "乙", .type = 5, .level = "50;-1", .priority = 1},
             {.id = 53, .name = "丙", .type = 5, .level = "", .priority = 9},
             {.id = 54, .name = "丁", .type = 5, .level = "50;-1", .priority = 1},
             {.id = 61, .name = "夜", .type = 4, .time = "", .place = "荒原"}});
  open();
  std::vector<std::string> order;
  for (const auto* boss : *tab().eliteBossList())
    order.push_back(boss->activityName);
  EXPECT_EQ(order, (std::vector<std::string>{"丙", "乙", "丁", "甲"}));
  EXPECT_EQ(details(), "丙  ") << "no level: an empty label";
  status(51, true);
  EXPECT_EQ(drawn(elite(0)), " alive");
  // An empty spawn time reads 0:00. That has passed at 19:00, so the next one is at midnight, five
  // hours off.
  EXPECT_EQ(drawn(world(0)), "20 dead 复活：5小时0分钟") << "no spawn time: midnight, tomorrow's";
}

TEST_F(BossWndTest, AReplyThatFailsToReadLeavesTheCacheAndTheTabAsTheyWere) {
  open();
  status(41, false, host().now() + 600);
  EXPECT_EQ(drawn(elite(0)), "45 dead 复活：0小时10分钟");
  expectFailure("activity_info/getinfo: infolist[1]: field 'actid' is missing");
  // The first row is well formed and would set boss 41 to alive. It is not taken over, since the
  // reply is read as a whole before the cache or the stamp changes: one bad row discards all of
  // it.
  EXPECT_FALSE(
      serverSends(
          R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":90,"infolist":[{"actid":41,"islive":true},{"islive":true}]})")
          .ok());
  EXPECT_FALSE(hub().bossStatusList().at(41).islive);
  EXPECT_EQ(hub().updateTime(), 77);
  EXPECT_EQ(drawn(elite(0)), "45 dead 复活：0小时10分钟");
}

// A started host over the bundled data whose layout of window 880 lacks the controls named.
std::unique_ptr<sim::SimRig> rig_without(std::initializer_list<std::string_view> names) {
  namespace fs = std::filesystem;
  const fs::path from = sim::SimHost::default_data_dir();
  const fs::path dir = fs::path(own_temp_path("boss_layout"));
  // Leftovers go first: fs::copy without options reports an error for a file that already exists.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(from / "host", dir / "host");
  fs::copy(from / "csv", dir / "csv");
  boost::json::value data = boost::json::parse(*sim::read_text_file((dir / "host/activity.json").string()));
  for (boost::json::value& layout : data.at("layouts").as_array()) {
    if (layout.at("id").as_int64() != 880) continue;
    boost::json::array& controls = layout.at("controls").as_array();
    // Removes each named control from the window's own list. erase() returns the iterator behind
    // the removed element, so the loop steps on only when it keeps one.
    for (std::string_view name : names)
      for (auto it = controls.begin(); it != controls.end();)
        it = it->at("name").as_string() == name ? controls.erase(it) : it + 1;
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the rig reads it.
  std::ofstream(dir / "host/activity.json") << boost::json::serialize(data);
  return std::make_unique<sim::SimRig>(*sim::read_text_file((from / "host.json").string()),
                                       (dir / "csv").string());
}

TEST(BossWndLayout, AListWithoutItsDotsSaysSoAndATabWithoutItsDetailsDoesNothing) {
  {
    // Each block has its own rig, so the first is gone before rig_without() clears and refills its
    // directory again.
    auto rig = rig_without({"world_point_mgr"});
    ASSERT_TRUE(rig->started.ok()) << rig->started.error;
    rig->host.hero().props[host::enProp_Level] = 45;
    rig->host.raise_event("866", 86606, 5, 0);
    rig->host.server(
        R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":1,"infolist":[{"actid":41,"islive":true}]})");
    EXPECT_TRUE(rig->host.find("866/880/worldboss_scrollmgr/panelMgr/[0]")->visible)
        << "the list still draws";
    rig->host.scroll_to("866/880/worldboss_scrollmgr", 0);
    // Two lines, not three: the reply's redraw works without the dots and traces nothing.
    std::vector<std::string> errors = texts_of(rig->host.transcript(), 0, {"error"});
    EXPECT_EQ(errors, std::vector<std::string>(2, "OnWndChunkTo scrollmgr or pointmgr is nil"))
        << "at load and at the drag";
  }
  {
    auto rig = rig_without({"boss_name"});
    EXPECT_EQ(texts_of(rig->host.transcript(), 0, {"failure"}).size(), 1u) << "the tab's init faults";
    // Both windows are shown and the handlers called directly, so the missing request comes from
    // the failed init and not from a tab off screen.
    rig->host.ShowWnd(866, 1);
    rig->host.ShowWnd(880, 1);
    const std::size_t sent = rig->host.sent().size();
    EXPECT_TRUE(rig->host.call("OnActivityBossWndShow").ok());
    EXPECT_TRUE(rig->host.call("OnActivityBossWndTimer", {880}).ok());
    EXPECT_EQ(rig->host.sent().size(), sent) << "a tab whose init failed does nothing";
  }
}

}  // namespace
}  // namespace fl::test

// The daily activities tab: rows sorted by level and priority, today's counts against the caps,
// the recommended level in white or red, the stars, joining and the demon-slayer token.
#include "activity/activity_richang_wnd.h"

#include "activity_rig.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityRiChangWnd;

// Reads the rows of the daily tab, window 876, by index, so the cases rest on the sort order
// pinned in kOrder. Rows are filled when the tab is shown; cases therefore set level, VIP,
// counters or the hero's task first and call open() afterwards. A row's buttons act on the
// activity sorted into it. The last case brings its own tables, to tell priority apart from the
// order in which rows are written.
std::string row(int i) {
  return "866/876/richang_scrollmgr/reward_mgr/[" + std::to_string(i) + "]";
}

class RiChangWndTest : public LayerTest {
 protected:
  // Level 35 is just enough for the pet paradise, the highest recommended level checked below, so
  // level bars no row unless a case lowers it.
  RiChangWndTest() { setLevel(35); }
  ActivityRiChangWnd& tab() { return *layer().module<ActivityRiChangWnd>(); }
  /// Opens the centre on the daily tab (anew when it is open).
  void open() { host().raise_event("866", 86606, 2, 0); }
  sim::SimWindow& in_row(int i, std::string_view name) { return control(row(i) + "/" + std::string(name)); }
  // Gives the five stars from left to right: a rating of three reads true, true, true, false,
  // false.
  std::vector<bool> stars(int i, std::string_view manager) {
    std::vector<bool> out;
    for (int k = 0; k < 5; ++k)
      out.push_back(in_row(i, std::string(manager) + "/[" + std::to_string(k) + "]/star").visible);
    return out;
  }
};

// The positions double as row numbers in the later cases: 0 is the demon-slayer token, 3 the
// dream, 5 the pet paradise.
constexpr const char* kOrder[] = {"除魔令", "竞技场", "聚灵仙阵", "梦境", "天梯赛", "宠物乐园"};

TEST_F(RiChangWndTest, RowsGoByMinimumLevelThenPriorityAndTheRestAreHidden) {
  open();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(in_row(i, "head_title").text, kOrder[i]) << i;
    EXPECT_TRUE(control(row(i)).visible) << i;
  }
  // The layout has more rows than there are activities; the spare ones must be hidden, not left
  // blank.
  EXPECT_FALSE(control(row(6)).visible);
  EXPECT_FALSE(control(row(7)).visible);
  EXPECT_EQ(in_row(3, "reward_des").markup, "#(color,light_green)梦境点数#(color,restore)");
  EXPECT_EQ(stars(0, "exp_star_panelmgr"), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(stars(5, "goods_star_panelmgr"), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(stars(1, "exp_star_panelmgr"), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(control(row(0)).event_target, host().find("866/876/richang_scrollmgr"));
}

TEST_F(RiChangWndTest, CountsCapsAndTheRecommendedLevel) {
  const std::int64_t today = host().now();
  // The counter stays at 10 for the whole test. The cases vary the time of the last run, which
  // decides whether those ten still count: today gives "10/10", 86400 seconds earlier gives
  // "0/10".
  setProp(host::enProp_Actor_PDream_Times, 10);
  setVip(7);
  struct Case {
    std::int64_t level;
    std::int64_t dream_last_time;
    int row;
    const char* count;
    bool can_join;
    std::int64_t shown_level;
  };
  const Case cases[] = {
      {35, today, 0, "0/7", true, 20},           // the demon-slayer cap at VIP level 7
      {35, today, 1, "无限制", true, 20},        // no cap: the level alone decides
      {35, today, 2, "0/14", true, 25},          // the wine array at VIP level 7
      {35, today, 3, "10/10", false, 30},        // the dream after ten runs today
      {35, today - 86400, 3, "0/10", true, 30},  // ... and the next day
      {30, today, 5, "0/2", false, 35},          // below the pet paradise's level
      {35, today, 5, "0/2", true, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " row " + std::to_string(c.row));
    setLevel(c.level);
    setProp(host::enProp_Actor_PDream_PrevTime, c.dream_last_time);
    // Opening comes after the level and the time are set, because an open tab does not follow such
    // changes.
    open();
    EXPECT_EQ(in_row(c.row, "join_count").text, c.count);
    EXPECT_EQ(in_row(c.row, "join").enabled, c.can_join);
    // The colour goes with being able to join, not with the level alone: the dream asks for 30 and
    // the hero has 35, yet it turns red once its ten runs are used up.
    const std::string colour = c.can_join ? "#(color,%%255,255,255%%)LV." : "#(color,%%255,0,0%%)LV.";
    EXPECT_EQ(in_row(c.row, "recommend_level").markup, "#(color,%%44,247,255%%)推荐#(color,restore)" +
                                                           colour + std::to_string(c.shown_level) +
                                                           "#(color,restore)");
  }
}

TEST_F(RiChangWndTest, JoiningTeleportsToTheRowsActivity) {
  // VIP level 1 is enough to teleport from a row's button, whereas the centre's event 86602 still
  // walks at that level.
  setVip(1);
  open();
  click(row(2) + "/join");
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"transmit","activity_id":6})"));
  click(row(1) + "/join");  // the arena goes by its own route
  EXPECT_EQ(events("host").back(), "OnEvent 936 93602 1 0");
}

TEST_F(RiChangWndTest, TheUseButtonOffersTheSmallestDemonSlayerTokenWhileTheHeroHasNoTask) {
  open();
  EXPECT_TRUE(in_row(0, "btn_use").visible);
  EXPECT_TRUE(in_row(0, "btn_use").playing);
  for (int i = 1; i < 6; ++i)
    EXPECT_FALSE(in_row(i, "btn_use").visible) << i;

  struct Case {
    std::vector<host::GoodsId> bag;
    std::vector<std::string> lines;
  };
  // The lowest goods id wins, not the first in the bag: 21005 goes in before 21002, and 21002 is
  // selected. With no token there is a notice and window 81 stays closed.
  const Case cases[] = {
      {{21005, 21002}, {"show 81", "show 81/289", "host SelectPacketItem 21002"}},
      {{21005}, {"show 81", "show 81/289", "host SelectPacketItem 21005"}},
      {{21001, 21003, 21004}, {"show 81", "show 81/289", "host SelectPacketItem 21001"}},
      {{}, {"notice float 您当前没有除魔令，可通过参加副本获得！"}},
  };
  for (const Case& c : cases) {
    clearBag();
    // Hides the window that the previous case opened, so that its show is logged anew.
    host().ShowWnd(81, 0);
    for (host::GoodsId g : c.bag)
      addBagEntry(g);
    const std::size_t before = mark();
    click(row(0) + "/btn_use");
    EXPECT_EQ(lines_since(before, {"show", "host", "notice"}), c.lines) << c.bag.size();
  }

  // Once the hero holds the task, the next show hides the button and stops its animation.
  host().set_task(2001, true, false);
  open();
  EXPECT_FALSE(in_row(0, "btn_use").visible);
  EXPECT_FALSE(in_row(0, "btn_use").playing);

  // A use button of another row is only traced.
  const std::size_t before = mark();
  // The button is hidden in this row, so its handler is called directly with the control.
  EXPECT_TRUE(
      call("OnActivityUse", {Value(static_cast<host::IObject*>(&in_row(3, "btn_use").iface()))}).ok());
  EXPECT_EQ(events_since(before).back(), (sim::Event{"trace", "error activityID"}));
}

TEST_F(RiChangWndTest, RowsAreRedrawnAtEveryShowAndNotWithoutAHero) {
  open();
  EXPECT_EQ(in_row(5, "join_count").text, "0/2");
  setProp(host::enProp_Actor_PetParadiseEnterTimes, 2);
  setProp(host::enProp_Actor_PetParadiseLastTime, host().now());
  EXPECT_EQ(in_row(5, "join_count").text, "0/2") << "no refresh while the tab stays open";
  open();
  EXPECT_EQ(in_row(5, "join_count").text, "2/2");
  // At 2 of 2 the cap is reached, which bars joining although the level still suffices.
  EXPECT_FALSE(in_row(5, "join").enabled);

  // A fresh layer is needed, since the rows filled above would otherwise still hold their titles.
  restart();
  host().set_hero_present(false);
  host().ShowWnd(866, 1);
  // open() would not work here: without a hero event 86606 does nothing, so the tab is reached
  // through the flip control.
  host().flip_to("866/activity_flipPage", 2);
  EXPECT_TRUE(control("866/876").visible);
  // The list is not built at all, which is different from being built empty.
  EXPECT_EQ(tab().activityList(), nullptr);
  EXPECT_EQ(in_row(0, "head_title").text, "");
}

// Equal minimum levels go by priority, not by the table's order.
TEST(RiChangWndTables, EqualMinimumsGoByPriority) {
  // A rig of its own is used because the activity records are built once at load, so the tables
  // must be chosen before the start. The two description tables hold just their headers.
  CsvRig rig(
      {{"Activity",
        "activityID,activityDay,activityTime,activityName,activityLevel,activityType,activityCount,"
        "activityRewardID,activityMapICON,activityPriority,activityExpLevel,activityGoodsLevel,"
        "activityPlace,activityMonsterID,activityWeek\n"
        "50,1,,甲,20;-1,2,0,,,5,1,1,,0,\n"
        "51,1,,乙,20;-1,2,0,,,1,1,1,,0,\n"
        "52,1,,丙,10;-1,2,0,,,9,1,1,,0,\n"},
       {"ActivityDesc", "activityID,activityDesc,activityRewardDesc\n"},
       {"ActivityRewardDesc", "rewardID,activityRewardICON,activityToolTipID,activityRewardQuality\n"}});
  ASSERT_TRUE(rig.started.ok()) << rig.started.error;
  rig.host.raise_event("866", 86606, 2, 0);
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i)
    titles.push_back(rig.host.find(row(i) + "/head_title")->text);
  // "丙" leads with minimum level 10 in spite of its priority of 9, so the level is compared first.
  // "乙" and "甲" share level 20, and priority 1 goes before 5, the reverse of how they are written.
  EXPECT_EQ(titles, (std::vector<std::string>{"丙", "乙", "甲"}));
}

}  // namespace
}  // namespace fl::test

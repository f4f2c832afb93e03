// The dungeons tab: the strip sorted by level, the selected dungeon's details with today's entries
// and its rewards, the drag guard, entering, help-finish and the server's help-finish replies.
#include "activity/activity_copy_wnd.h"

#include "activity_rig.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityCopyWnd;

constexpr std::string_view kGetHelpFinish = R"({"module":"activity_info","msg_code":"getHelpFinishInfo"})";
constexpr std::string_view kHelpFinishList =
    R"({"module":"activity_info","msg_code":"setHelpFinishInfo","activity_list":[1,2]})";
constexpr std::string_view kHelpFinishSuccess =
    R"({"module":"activity_info","msg_code":"helpfinishsuccess"})";

// Builds the control path of a strip item; the index counts from 0 and follows the displayed
// order, not the activity id.
std::string item(int i) {
  return "866/875/activity_copy_scrollmgr/map_mgr/[" + std::to_string(i) + "]";
}

class CopyWndTest : public LayerTest {
 protected:
  // Level 35 splits the four bundled dungeons, whose minimums are 30, 35, 40 and 50: the first two
  // are open to the hero, the last two are not. Tests that need another level set it before
  // showing the window.
  CopyWndTest() { setLevel(35); }
  ActivityCopyWnd& tab() { return *layer().module<ActivityCopyWnd>(); }
  void open() { host().ShowWnd(866, 1); }
  sim::SimWindow& at(std::string_view name) { return control("866/875/" + std::string(name)); }
  sim::SimWindow& in_item(int i, std::string_view name) { return control(item(i) + "/" + std::string(name)); }
  /// A mouse-down on an item at an x, then the click at another.
  void press(int i, int down_x, int up_x) {
    // The mouse-down carries its own position, but the click takes none. The release point must
    // therefore be set as the pointer position before the click.
    host().pointer_event(item(i), host::XWIN_EVENT_MOUSEDOWN, host::XPoint{down_x, 300});
    host().set_pointer({up_x, 300});
    click(item(i));
  }
  // Looks at all six items of the strip, so a mark left behind on an earlier selection shows up as
  // a second index.
  std::vector<int> marked() {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i)
      if (in_item(i, "map_selected").visible) out.push_back(i);
    return out;
  }
  int sends_of(std::string_view text) {
    int n = 0;
    for (const std::string& s : sent())
      n += s == text;
    return n;
  }
};

TEST_F(CopyWndTest, TheStripListsTheDungeonsByMinimumLevelAndGreysThoseAboveTheHero) {
  open();
  struct Case {
    const char* name;
    const char* icon;
    const char* exp;
    bool greyed;
    const char* level;
  };
  // In order of minimum level. The second dungeon begins at 35, exactly the hero's level, and is
  // not greyed: the minimum itself is enough. Open dungeons have an empty level text, greyed ones
  // show the level they need.
  const Case cases[] = {
      {"血魔洞", "Icon/map_xuemoku.png", "text3/activity_exp4.png", false, ""},
      {"五行阵", "Icon/map_wuxing.png", "text3/activity_exp4.png", false, ""},
      {"试炼谷", "Icon/map_shiliangu.png", "text3/activity_exp5.png", true, "40"},
      {"精英血魔洞", "Icon/map_xuemoku_hard.png", "text3/activity_exp5.png", true, "50"},
  };
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(control(item(i)).visible);
    EXPECT_EQ(in_item(i, "game_carbon_name").text, c.name);
    EXPECT_EQ(in_item(i, "map_icon").bitmap, c.icon);
    EXPECT_EQ(in_item(i, "exp_icon").bitmap, c.exp);
    EXPECT_EQ(in_item(i, "n_level").text, c.level);
    EXPECT_EQ(in_item(i, "n_level").visible, c.greyed);
    EXPECT_EQ(in_item(i, "n_level_activate").visible, c.greyed);
    // Greying swaps what an item shows: the required level appears, the experience icon
    // disappears, and the map picture stays visible but disabled.
    EXPECT_EQ(in_item(i, "map_icon").enabled, !c.greyed);
    EXPECT_EQ(in_item(i, "map_icon_bg").enabled, !c.greyed);
    EXPECT_EQ(in_item(i, "exp_icon").visible, !c.greyed);
  }
  EXPECT_FALSE(control(item(4)).visible) << "items beyond the dungeons are hidden";
  EXPECT_FALSE(control(item(5)).visible);
  EXPECT_EQ(marked(), std::vector<int>{0}) << "every show selects the first dungeon";
  EXPECT_EQ(at("open_level").text, "30-39");

  // The greying follows the hero's level at each show.
  host().ShowWnd(866, 0);
  // Changed while the window is hidden, because the strip is brought up to date by the show that
  // follows.
  setLevel(60);
  open();
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(in_item(i, "n_level").visible) << i;
}

TEST_F(CopyWndTest, TheDetailsShowTheRangeTodaysEntriesAndWhetherTheHeroMayEnter) {
  // The daily counter is a pair, a number of entries and the time of the last one. The number
  // counts only when that time falls on the current day, so 2 entries dated yesterday are shown as
  // 0/3.
  const std::int64_t today = host().now();
  const std::int64_t yesterday = today - 86400;
  struct Case {
    std::int64_t level;
    int item;
    std::int64_t entries, last_time;  // the blood-demon cave's counter
    const char* range;
    const char* count;
    bool enter, help;
  };
  const Case cases[] = {
      {35, 0, 2, today, "30-39", "2/3", true, true},
      {35, 0, 2, yesterday, "30-39", "0/3", true, true},
      {40, 0, 0, today, "30-39", "0/3", false, false},  // above the maximum: the item stays enabled
      {35, 1, 0, today, "≥35", "0/2", true, true},
      {35, 2, 0, today, "≥40", "0/1", false, false},  // below the minimum: details, buttons off
      {45, 2, 0, today, "≥40", "0/1", true, false},   // the trial valley is never help-finished
      {50, 3, 0, today, "≥50", "0/1", true, false},   // nor an elite dungeon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " item " + std::to_string(c.item));
    // Level and counter are set before the window is hidden and shown again, so the details are
    // built from the new values. The show selects the first dungeon, and the click then picks the
    // one under test.
    setLevel(c.level);
    setProp(host::enProp_Actor_XuemokuEnterTimes, c.entries);
    setProp(host::enProp_Actor_XuemokuLastTime, c.last_time);
    host().ShowWnd(866, 0);
    open();
    click(item(c.item));
    // A range with a maximum is written with both ends, as in 30-39, and one without as ≥ and the
    // minimum.
    EXPECT_EQ(at("open_level").text, c.range);
    EXPECT_EQ(at("enter_count").text, c.count);
    // Entering depends on the level being inside the range at both ends: level 40 is refused for
    // 30-39 although the strip item is not greyed. Help-finish needs the same and is further
    // withheld from some dungeons.
    EXPECT_EQ(at("enter_game_carbon").enabled, c.enter);
    EXPECT_EQ(at("helpfinish").enabled, c.help);
    EXPECT_EQ(marked(), std::vector<int>{c.item});
    EXPECT_EQ(tab().currentSelIndex(), static_cast<std::size_t>(c.item));
    EXPECT_TRUE(in_item(c.item, "map_selected").visible);
  }
  // The last case leaves the fourth dungeon selected. Its description reaches the control with the
  // colour codes still in it.
  EXPECT_EQ(at("game_carbon_desc").markup, "精英难度的血魔洞，#(color,red)需组队挑战#(color,restore)。");
}

TEST_F(CopyWndTest, RewardSlotsShowTheRewardsAndEmptyTheRest) {
  open();
  // The blood-demon cave: rewards 1001 to 1003 of qualities 1 to 3.
  for (int k = 0; k < 3; ++k) {
    sim::SimWindow& icon = at("reward_mgr/[" + std::to_string(k) + "]/reward_icon");
    sim::SimWindow& frame = at("reward_mgr/[" + std::to_string(k) + "]/reward_quality");
    EXPECT_EQ(icon.bitmap, "icon:" + std::to_string(20041 + k));
    EXPECT_EQ(icon.tooltip_index, 101 + k);
    EXPECT_TRUE(icon.visible);
    EXPECT_TRUE(frame.visible);
  }
  // The frame picture follows the quality, here 1 for the first slot and 3 for the third.
  EXPECT_EQ(at("reward_mgr/[0]/reward_quality").bitmap, "Common/ViewBox/pin_zhi__you_xiu.png");
  EXPECT_EQ(at("reward_mgr/[2]/reward_quality").bitmap, "Common/ViewBox/pin_zhi__zhuo_yue.png");
  // The five-element array has two: the third slot empties.
  click(item(1));
  // With two rewards, slots 2 to 5 have to be emptied. Slot 2 held tooltip 103 a moment ago;
  // hiding the picture alone would leave that index in place, so it must go back to -1.
  for (int k = 2; k < 6; ++k) {
    EXPECT_FALSE(at("reward_mgr/[" + std::to_string(k) + "]/reward_icon").visible) << k;
    EXPECT_FALSE(at("reward_mgr/[" + std::to_string(k) + "]/reward_quality").visible) << k;
    EXPECT_EQ(at("reward_mgr/[" + std::to_string(k) + "]/reward_icon").tooltip_index, -1) << k;
  }
  EXPECT_EQ(at("reward_mgr/[1]/reward_icon").bitmap, "icon:20044");
}

TEST_F(CopyWndTest, AClickThatEndsADragOfMoreThanTenPixelsSelectsNothing) {
  struct Case {
    int down_x, up_x;
    bool selects;
  };
  // The distance counts in both directions and the limit itself still selects: 300 to 310 is a
  // move of 10 and a click, 300 to 311 is a move of 11 and a drag.
  for (const Case& c : {Case{300, 311, false}, Case{300, 289, false}, Case{300, 310, true},
                        Case{300, 290, true}, Case{300, 300, true}}) {
    // Each round starts with a fresh show, which selects item 0 again. A refused click on item 1
    // therefore leaves 0 marked, and an accepted one marks 1.
    host().ShowWnd(866, 0);
    open();
    press(1, c.down_x, c.up_x);
    EXPECT_EQ(marked(), std::vector<int>{c.selects ? 1 : 0}) << c.down_x << " to " << c.up_x;
  }
  // The guard only x: a click with no mouse-down since the show selects wherever the pointer is.
  host().ShowWnd(866, 0);
  open();
  host().set_pointer({900, 10});
  click(item(2));
  EXPECT_EQ(marked(), std::vector<int>{2});
  // A window that is no item's only clears the marks.
  EXPECT_TRUE(call("OnUpdateCopyInfo", {Value(static_cast<host::IObject*>(&at("open_level").iface()))}).ok());
  // The handler clears the old marks before it looks for the item, so a window that matches none
  // leaves nothing marked.
  EXPECT_EQ(marked(), std::vector<int>{});
}

TEST_F(CopyWndTest, EnteringTeleportsToTheSelectedDungeon) {
  // VIP level 1 is enough to teleport, so the first click sends the request and the second, after
  // the level drops to 0, is refused.
  setVip(1);
  open();
  click(item(1));
  click("866/875/enter_game_carbon");
  // The id sent is that of the selected record. Item 1 is activity 2, the second by minimum level.
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"transmit","activity_id":2})"));
  // Without a charm or VIP level the hero hears the refusal and walks (here: no walk target yet).
  setVip(0);
  click("866/875/enter_game_carbon");
  // Both notices come from the second click, in this order: first the refusal to teleport, then
  // the failed attempt to walk. The successful teleport gave none.
  EXPECT_EQ(events("notice"), (std::vector<std::string>{"float 成为VIP或消耗传送符才能传送",
                                                        "float 您目前的等级暂不能参加该活动"}));
}

TEST_F(CopyWndTest, HelpFinishAsksTheServerAndItsSuccessRefreshesTheSelectedDungeon) {
  open();
  click(item(0));
  click("866/875/helpfinish");
  // This request names the dungeon by its name, whereas the teleport request carries its id.
  EXPECT_EQ(lastSent("activity_info"),
            msg(R"({"module":"activity_info","msg_code":"help_finish","activityName":"血魔洞"})"));
  EXPECT_TRUE(host().boxes().empty()) << "no confirmation";

  // The server counts the entry and confirms; a drag guard left over does not stop the refresh.
  setProp(host::enProp_Actor_XuemokuEnterTimes, 1);
  setProp(host::enProp_Actor_XuemokuLastTime, host().now());
  // Pressed at 100 and released at 500, a move of 400 that would make the next click count as a
  // drag. The refresh has to ignore it and keep the first dungeon selected.
  host().pointer_event(item(1), host::XWIN_EVENT_MOUSEDOWN, host::XPoint{100, 300});
  host().set_pointer({500, 300});
  EXPECT_TRUE(serverSends(kHelpFinishSuccess).ok());
  EXPECT_EQ(at("enter_count").text, "1/3");
  EXPECT_EQ(marked(), std::vector<int>{0});
  // The pointer is still at 500 and there was no new mouse-down, so this click is accepted only if
  // the success message dropped the remembered press.
  click(item(1));
  EXPECT_EQ(marked(), std::vector<int>{1}) << "the success cleared the guard";

  // The trial valley is refused by the handler too, whatever the button's state.
  setLevel(45);
  // At level 45 the hero may enter this dungeon, so the refusal below is not caused by the level.
  click(item(2));
  const std::size_t before = sent().size();
  // Calls the handler directly and so goes past the disabled button. The call succeeds, but
  // nothing is sent.
  EXPECT_TRUE(call("OnHelpFinish").ok());
  EXPECT_EQ(sent().size(), before);
}

TEST_F(CopyWndTest, TheHelpFinishListIsAskedForAtEveryShowUntilItArrives) {
  open();
  host().ShowWnd(866, 0);
  open();
  // Two shows without a reply make two requests. After the list arrives, the third show must leave
  // the count at 2.
  EXPECT_EQ(sends_of(kGetHelpFinish), 2);
  EXPECT_FALSE(tab().has_help_finish_list());
  EXPECT_TRUE(serverSends(kHelpFinishList).ok());
  EXPECT_TRUE(tab().has_help_finish_list());
  host().ShowWnd(866, 0);
  open();
  EXPECT_EQ(sends_of(kGetHelpFinish), 2);

  // A list that is not a list fails the call and the list already kept stays.
  expectFailure("activity_info/setHelpFinishInfo: ");
  // The value 3 is rejected before the stored list is touched, so the flag remains set and the
  // next show would not ask again.
  EXPECT_FALSE(
      serverSends(R"({"module":"activity_info","msg_code":"setHelpFinishInfo","activity_list":3})").ok());
  EXPECT_TRUE(tab().has_help_finish_list());
}

// A server that keeps its lists as tables writes an empty one as `{}`: that is the empty list,
// kept like any other, so the show stops asking.
TEST_F(CopyWndTest, AnEmptyRecordIsAnEmptyHelpFinishList) {
  open();
  EXPECT_TRUE(serverSends(R"({"module":"activity_info","msg_code":"setHelpFinishInfo","activity_list":{}})").ok());
  EXPECT_TRUE(tab().has_help_finish_list());
  host().ShowWnd(866, 0);
  open();
  // The one request is from the first show. If the empty list were taken for a missing one, the
  // second show would have asked again.
  EXPECT_EQ(sends_of(kGetHelpFinish), 1);
}

TEST_F(CopyWndTest, BeforeTheFirstShowASuccessDoesNothingAndWithoutAHeroTheTabStaysAsItIs) {
  const std::size_t before = mark();
  EXPECT_TRUE(serverSends(kHelpFinishSuccess).ok());
  // The message arrives before the tab has any dungeons to refresh, so it must return without
  // touching a control or logging anything.
  EXPECT_EQ(events_since(before).size(), 1u) << "only the message itself";
  EXPECT_EQ(tab().activityList(), nullptr);

  host().set_hero_present(false);
  open();
  // Without a hero the show stops early: it neither asks for the list nor collects the dungeons,
  // and the items keep their empty texts.
  EXPECT_EQ(sends_of(kGetHelpFinish), 0);
  EXPECT_EQ(tab().activityList(), nullptr);
  EXPECT_EQ(in_item(0, "game_carbon_name").text, "");
}

TEST_F(CopyWndTest, TheStripMovesOneChunkAtATimeBetweenTheFirstAndTheThird) {
  open();
  sim::SimWindow& strip = at("activity_copy_scrollmgr");
  struct Step {
    const char* button;
    int chunk;
  };
  // The chunk is held between 0 and 2. The first step back stays at 0, the third step forward
  // stays at 2, and the step back after it gives 1, so surplus clicks are not stored up.
  for (const Step& s : {Step{"preChunk", 0}, Step{"nextChunk", 1}, Step{"nextChunk", 2}, Step{"nextChunk", 2},
                        Step{"preChunk", 1}}) {
    click("866/875/" + std::string(s.button));
    EXPECT_EQ(strip.chunk, s.chunk) << s.button;
  }
  // The items cover the strip, so their events are passed on to it; all six are checked, including
  // those hidden for lack of a dungeon.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(control(item(i)).event_target, &strip) << "drags on an item scroll the strip";
}

// Dungeons the bundled tables do not have: no daily limit, no daily counter, a reward of no quality.
TEST(CopyWndTables, UnlimitedEntriesAnUncountedDungeonAndAFramelessReward) {
  CsvRig rig({{"Activity",
               "activityID,activityDay,activityTime,activityName,activityLevel,activityType,activityCount,"
               "activityRewardID,activityMapICON,activityPriority,activityExpLevel,activityGoodsLevel,"
               "activityPlace,activityMonsterID,activityWeek\n"
               "13,1,,轮回谷,20;-1,1,0,2001;2002;2003;2004,map_lunhui,1,3,3,,0,\n"
               "99,1,,无名洞,25;-1,1,4,2001,map_x,1,3,3,,0,\n"},
              {"ActivityDesc", "activityID,activityDesc,activityRewardDesc\n13,轮回,\n99,无名,\n"},
              {"ActivityRewardDesc",
               "rewardID,activityRewardICON,activityToolTipID,activityRewardQuality\n"
               "2001,30001,201,0\n2002,30002,202,5\n2003,30003,203,1\n2004,30004,204,2\n"}});
  ASSERT_TRUE(rig.started.ok()) << rig.started.error;
  // Set directly on the simulated hero before the show. Level 30 is above both minimums, 20 and
  // 25, so both dungeons are open.
  rig.host.hero().props[host::enProp_Level] = 30;
  rig.host.ShowWnd(866, 1);
  auto text = [&](std::string_view path) { return rig.host.find("866/875/" + std::string(path))->text; };
  // A daily count of 0 in the table means no limit and is shown as a text of its own, not as 0/0.
  EXPECT_EQ(text("enter_count"), "无限制");
  EXPECT_FALSE(rig.host.find("866/875/reward_mgr/[0]/reward_quality")->visible) << "quality 0: no frame";
  EXPECT_TRUE(rig.host.find("866/875/reward_mgr/[0]/reward_icon")->visible);
  EXPECT_EQ(rig.host.find("866/875/reward_mgr/[1]/reward_quality")->bitmap,
            "Common/ViewBox/pin_zhi__shen_gong.png");
  // Four rewards fill slots 0 to 3, so the last two must be hidden and without a tooltip.
  for (int k : {4, 5}) {
    EXPECT_FALSE(rig.host.find("866/875/reward_mgr/[" + std::to_string(k) + "]/reward_icon")->visible) << k;
    EXPECT_EQ(rig.host.find("866/875/reward_mgr/[" + std::to_string(k) + "]/reward_icon")->tooltip_index, -1)
        << k;
  }
  // Item 1 is activity 99, since its minimum of 25 sorts after 20. It has a limit of 4 but no hero
  // property that counts its entries.
  rig.host.click(item(1));
  EXPECT_EQ(text("enter_count"), "0/4") << "a dungeon without a daily counter counts 0";
  // Goes through the events of the whole run: these unusual rows must be handled without a single
  // failure, error or missing entry.
  for (const auto& e : rig.host.transcript().events())
    EXPECT_TRUE(e.kind != "failure" && e.kind != "error" && e.kind != "missing") << e.kind << " " << e.text;
}

}  // namespace
}  // namespace fl::test

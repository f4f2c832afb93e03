// The dungeon drop preview: the drop table and its lookup, the launch icon 791 following the map
// and the trial level at every data-ready, the drop-preview box 1027 with the row found, and its
// leave request.
#include "activity/activity_drop_box.h"

#include "activity/drop_cfg.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityDorpBox;
using activity::DropCfg;
using activity::DropReward;
using activity::DropRow;

// Checks the drop data first as plain tables, without a host, and then the window built on them
// through the simulated host. The fixture puts the hero on a map and makes the data-ready call,
// which decides whether the icon shows; a click on the icon then looks the row up anew and fills
// box 1027. The icon, the open box and the hero's current map can therefore disagree until the
// next call or click, and several cases pin down what is shown meanwhile.
constexpr std::string_view kIcon = "2014/201401/791";
constexpr std::string_view kLeave = R"({"module":"fly","msg_code":"activity_level"})";

class DropBoxTest : public LayerTest {
 protected:
  /// The hero on a map at a trial level, then a data-ready round.
  void enter(std::int64_t map, std::int64_t trial_level = 0) {
    host().hero().map_id = map;
    setPropEx("WarriorTrial_Game_Lv", trial_level);
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on to its
    // next line.
    ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  }
  bool icon_shown() { return control(kIcon).visible; }
  // The index counts from zero, so the eight rewards of map 205 fill boxes 0 to 7.
  std::string box(int i) { return "1027/物品栏/[" + std::to_string(i) + "]"; }
  std::string desc() { return control("1027/描述").markup; }
};

TEST(DropTable, HoldsItsDungeonsInOrderAsWritten) {
  struct Row {
    std::int64_t map;
    std::string_view name;
    std::size_t rewards;
    host::GoodsId first;
  };
  const Row rows[] = {{205, "血魔窟", 8, 28017},
                      {409, "精英血魔窟", 4, 23502},
                      {402, "轮回谷", 5, 28015},
                      {210, "五行阵", 6, 28018},
                      {302, "魔族来袭", 5, 24006}};
  const auto table = DropCfg::drop_info_table;
  // This has to stop the test on a mismatch: the loop runs to the table's length but also indexes
  // rows, so a sixth table row would read past the end of that array.
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(table[i].mapId, rows[i].map);
    EXPECT_EQ(table[i].name, rows[i].name);
    // A row without a level matches whatever trial level the hero has. The bundled table has no
    // other kind, so matching by level is tested below on made-up rows.
    EXPECT_FALSE(table[i].shiliangu_lv.has_value());
    // Fatal as well, because rewards[0] and back() below need a list that is not empty.
    ASSERT_EQ(table[i].rewards.size(), rows[i].rewards);
    EXPECT_EQ(table[i].rewards[0].goods, rows[i].first);
    for (const DropReward& r : table[i].rewards)
      EXPECT_EQ(r.count, 1) << r.goods;
    EXPECT_EQ(table[i].rewards.back().goods, i == 4 ? 20001 : 20011)
        << "experience last, but gold in 魔族来袭";
  }
  // The partner scroll reads differently in its two dungeons.
  EXPECT_EQ(table[0].rewards[5].desc, "有概率获得白色伙伴卷轴，随机获得普通资质伙伴一个。");
  EXPECT_EQ(table[2].rewards[3].desc, "有概率获得白色伙伴卷轴，使用可获得优秀资质伙伴一个。");
  EXPECT_EQ(table[1].rewards[1].desc, "有概率获得1、2级宝石");
  EXPECT_EQ(table[0].rewards[6].quality, 2);
}

TEST(DropTable, TheLookupTakesTheFirstRowOfTheMapAtTheTrialLevel) {
  constexpr DropReward kNone[] = {{20011, 1, 0, "经验"}};
  // The order is part of the test: map 205 stands twice without a level, and map 212 has its row
  // for any level ahead of the one for level 1.
  const DropRow table[] = {
      {211, 3, "第三层", kNone},
      {211, 4, "第四层", kNone},
      {205, std::nullopt, "先", kNone},
      {205, std::nullopt, "后", kNone},
      {212, std::nullopt, "任意层", kNone},
      {212, 1, "第一层", kNone},
  };
  struct Case {
    std::int64_t map, level;
    const char* found;  // null: none
  };
  // Map 212 at level 1 gives "任意层": the search stops at the first row that fits, even though an
  // exact one follows. Map 211 at 0 gives null, since 0 is compared like another level and is no
  // wildcard.
  const Case cases[] = {
      {211, 3, "第三层"}, {211, 4, "第四层"}, {211, 0, nullptr},  {211, 5, nullptr},
      {205, 0, "先"},     {205, 7, "先"},     {212, 1, "任意层"}, {999, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.map) + " at " + std::to_string(c.level));
    const DropRow* row = DropCfg::find(table, c.map, c.level);
    if (!c.found) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, c.found);
  }
}

TEST_F(DropBoxTest, TheLaunchIconFollowsTheMapAtEveryDataReady) {
  EXPECT_EQ(control(kIcon).parent()->path(), "2014/201401") << "built into system icon set 1";
  struct Case {
    std::int64_t map;
    bool shown;
  };
  // Maps without a row stand between those with one, so the icon has to change both ways: 1001
  // must hide what 205 showed, and 409 must bring it back.
  const Case cases[] = {{205, true},  {1001, false}, {409, true}, {402, true},
                        {403, false}, {210, true},   {302, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    enter(c.map, 3);
    EXPECT_EQ(icon_shown(), c.shown);
  }
  // Without a hero there is no row.
  enter(205);
  // Makes sure the icon is up first; otherwise the hidden icon below would prove nothing about the
  // missing hero.
  ASSERT_TRUE(icon_shown());
  host().set_hero_present(false);
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  EXPECT_FALSE(icon_shown());
}

TEST_F(DropBoxTest, AnIconOutsideAnIconSetSetsItsOwnVisibility) {
  sim::SimWindow& icon = control(kIcon);
  icon.reparent(&window(2014));
  // Recording starts before the first data-ready, so that the search below covers both the showing
  // and the hiding.
  recordHostCalls();
  enter(205);
  EXPECT_TRUE(icon.visible);
  enter(1001);
  EXPECT_FALSE(icon.visible);
  // The visible flag looks the same by either route, so the recorded calls are what shows that the
  // former icon set was not asked to toggle child 791.
  for (const std::string& c : events("hostcall"))
    EXPECT_EQ(c.find("SetChildVisible(791"), std::string::npos) << c;
}

TEST_F(DropBoxTest, TheLaunchOpensTheDungeonsDropsWithTheFirstSelected) {
  enter(205);
  click(std::string(kIcon) + "/按钮");
  EXPECT_TRUE(window(1027).visible);
  EXPECT_EQ(control("1027/内容").text, "血魔窟");
  struct Box {
    host::GoodsId goods;
    std::int64_t quality;
  };
  // Boxes keep the order of the row's rewards: 28022 at index 6 carries quality 2, the value the
  // table test reads from rewards[6].
  const Box boxes[] = {{28017, 3}, {20050, 0}, {25073, 0}, {25074, 0},
                       {25075, 0}, {28021, 0}, {28022, 2}, {20011, 0}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const sim::SimWindow& b = control(box(i));
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.item_goods, boxes[i].goods);
    EXPECT_EQ(b.item_count, 1);
    EXPECT_EQ(b.item_quality, boxes[i].quality);
    EXPECT_EQ(b.always_light, i == 0);
  }
  EXPECT_EQ(desc(), "有概率获得50级卓越装备一件。");
  // The press alone moves the selection; no release or click is sent.
  host().pointer_event(box(7), host::XWIN_EVENT_MOUSEDOWN, std::nullopt);
  EXPECT_EQ(desc(), "大量经验");
  EXPECT_TRUE(control(box(7)).always_light);
  EXPECT_FALSE(control(box(0)).always_light);

  // Another dungeon's row replaces it, and the boxes past its end empty and hide.
  enter(409);
  EXPECT_TRUE(window(1027).visible) << "a scene change neither refreshes nor hides an open box";
  EXPECT_EQ(control("1027/内容").text, "血魔窟");
  click(std::string(kIcon) + "/按钮");
  EXPECT_EQ(control("1027/内容").text, "精英血魔窟");
  // This row has four rewards, so index 3 is its last and index 4 the first box left over from the
  // eight shown before.
  EXPECT_EQ(control(box(3)).item_goods, 20011);
  EXPECT_FALSE(control(box(4)).visible);
  EXPECT_EQ(control(box(4)).item_goods, 0);
  EXPECT_EQ(desc(), "有概率获得多彩元魂。");
}

TEST_F(DropBoxTest, AClickThatFindsNoRowHidesTheIconAndOpensNothing) {
  enter(205);
  ASSERT_TRUE(icon_shown());
  // The hero has moved on, and the next data-ready has not come yet.
  host().hero().map_id = 1001;
  // The icon is still up from map 205, but the click goes by the hero's map at that moment, 1001,
  // which has no row.
  click(std::string(kIcon) + "/按钮");
  EXPECT_FALSE(icon_shown());
  EXPECT_FALSE(window(1027).visible);
  EXPECT_EQ(control("1027/内容").text, "");
}

TEST_F(DropBoxTest, TheLeaveButtonAsksOnEveryClickAndTheBoxStays) {
  enter(205);
  click(std::string(kIcon) + "/按钮");
  const std::size_t before = sent().size();
  click("1027/离开副本");
  click("1027/离开副本");
  // Two clicks send two identical requests: the button neither waits for an answer nor closes the
  // box.
  EXPECT_EQ(sentSince(before), (std::vector<std::string>{std::string(kLeave), std::string(kLeave)}));
  EXPECT_TRUE(window(1027).visible);
  click("1027/关闭按钮");
  EXPECT_FALSE(window(1027).visible);
  click(std::string(kIcon) + "/按钮");
  host().host_window("1027", host::XWIN_EVENT_DEACTIVATE);
  EXPECT_FALSE(window(1027).visible);
}

TEST_F(DropBoxTest, TheBoxStartsEmptyIgnoresItsMessagesAndOpensFromTheHost) {
  // A goods box pressed before the first open: nothing happens.
  ActivityDorpBox& module = *layer().module<ActivityDorpBox>();
  // Before the first open shown() already points to a row, one with no rewards, so the press below
  // must cope with index 0 lying outside the list.
  ASSERT_NE(module.shown(), nullptr);
  EXPECT_TRUE(module.shown()->rewards.empty());
  const std::size_t from = mark();
  ASSERT_TRUE(
      call(ActivityDorpBox::kMouseDown, {static_cast<host::IObject*>(&control(box(0)).iface()), 7}).ok());
  EXPECT_TRUE(events_since(from).size() == 1) << "only the call itself";
  EXPECT_FALSE(control(box(0)).always_light);

  // Whatever reaches "ActivityDorpBox" is ignored without a trace.
  for (const char* text :
       {R"({"module":"ActivityDorpBox","msg_code":"show_wnd","cxt":{}})", R"({"module":"ActivityDorpBox"})",
        R"({"module":"ActivityDorpBox","msg_code":5})"}) {
    const std::size_t at = mark();
    EXPECT_TRUE(serverSends(text).ok());
    EXPECT_EQ(lines_since(at, {"error", "trace", "show"}), std::vector<std::string>{}) << text;
  }

  // The three numbers of "vb" are goods, count and quality; the -1 reaches the box unchanged.
  play(
      R"({"call": "activity_drop_box_open", "args": [{"name": "试炼", "rewards": [{"vb": [20011, 1, -1]}]}]})");
  EXPECT_TRUE(window(1027).visible);
  EXPECT_EQ(control("1027/内容").text, "试炼");
  EXPECT_EQ(control(box(0)).item_quality, -1);
  expectFailure("activity_drop_box_open: the reward list is not a record (got text)");
  EXPECT_FALSE(call("activity_drop_box_open", {"205"}).ok());
  // The rejected call leaves the row opened before it in place.
  EXPECT_EQ(control("1027/内容").text, "试炼");
}

}  // namespace
}  // namespace fl::test

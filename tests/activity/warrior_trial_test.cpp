// The trial valley ("ShiLianGu"): the launch icon 853 by the server's "IsInMap", the main window
// 852 with its two panels and their requests, the warrior zone with its first warrior and
// first-clear rewards, the clear rewards' level paging and details, the clean-up at data-ready,
// and the order of the data-ready listeners.
#include "activity/warrior_trial.h"

#include "sim/rig.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::WarriorTrial;

constexpr std::string_view kIcon = "2014/201401/853";
constexpr std::string_view kZone = "852/勇士专区面板";
constexpr std::string_view kClear = "852/通关奖励面板";
// The zone's request carries no field. The clear rewards' request names a level, and switching to
// that panel asks with 0; a level button asks with its own number.
const std::string kWarriorInfo = R"({"module":"ShiLianGu","msg_code":"WarriorInfo"})";
const std::string kRewardInfo0 = R"({"module":"ShiLianGu","msg_code":"RewardInfo","gamelevel":0})";

// The data is inserted as raw JSON, so a list, a record or a wrong type can be sent as it is.
std::string reply(std::string_view code, std::string_view data) {
  return R"({"module":"ShiLianGu","msg_code":")" + std::string(code) + R"(","data":)" + std::string(data) +
         "}";
}

// A level list of 1 to n.
std::string levels(int n) {
  // Joined with commas and without one in front: levels(3) gives [1,2,3] and levels(0) an empty
  // list.
  std::string out = "[";
  for (int i = 1; i <= n; ++i)
    out += (i > 1 ? "," : "") + std::to_string(i);
  return out + "]";
}

class WarriorTrialTest : public LayerTest {
 protected:
  WarriorTrial& module() { return *layer().module<WarriorTrial>(); }
  std::string zone(std::string_view name) { return std::string(kZone) + "/" + std::string(name); }
  std::string clear(std::string_view name) { return std::string(kClear) + "/" + std::string(name); }
  std::string text(const std::string& path) { return control(path).text; }
  // The rows and the level buttons lie in lists of the same name, "列表框", under different panels;
  // the two helpers keep their paths apart.
  std::string row(int i) { return zone("奖励滚动管理/列表框/[" + std::to_string(i) + "]"); }
  std::string level_btn(int i) { return clear("列表框/[" + std::to_string(i) + "]/层数"); }
  /// Each level button as its text, "-" when hidden.
  std::vector<std::string> level_buttons() {
    // Besides building the list, this checks that a hidden button has lost its text and its tag,
    // so a level left over from an earlier page fails in any test that reads the buttons. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<std::string> out;
    for (int i = 0; i < 10; ++i) {
      const sim::SimWindow& b = control(level_btn(i));
      out.push_back(b.visible ? b.text : "-");
      if (!b.visible) {
        EXPECT_EQ(b.text, "") << i;
        EXPECT_EQ(b.tag1, 0) << i;
      }
    }
    return out;
  }
  /// Opens 852 on the clear rewards with a reply of its own.
  void open_clear(std::string_view data) {
    // The window is shown and switched before the reply is sent, so the requests that these two
    // steps cause come before it. A failing ASSERT here leaves the helper, not the test that
    // called it.
    host().ShowWnd(852, 1);
    host().flip_to("852/切换页", 1);
    ASSERT_TRUE(serverSends(reply("RewardInfo", data)).ok());
  }
  /// Turns the level pages by a page button (the host shows the page buttons).
  void turn_to(std::int64_t page) {
    control(clear("切换按钮")).visible = true;
    host().flip_to(clear("切换按钮"), page);
  }
};

TEST_F(WarriorTrialTest, TheWindowsAreBuiltEmpty) {
  // The icon hangs inside the launch bar's window rather than standing as a window of its own.
  EXPECT_EQ(control(kIcon).parent()->path(), "2014/201401");
  EXPECT_FALSE(control(kIcon).visible);
  EXPECT_FALSE(window(852).visible);
  for (const std::string& label : {zone("最高关卡值"), zone("关卡霸主值"), clear("怪物名字值"),
                                   clear("通关时间值"), clear("荣誉奖励值")})
    EXPECT_EQ(text(label), "") << label;
  EXPECT_EQ(control(clear("物品掉落值")).markup, "");
  EXPECT_EQ(level_buttons(), std::vector<std::string>(10, "-"));
  EXPECT_FALSE(control(clear("切换按钮")).visible);
  // The preview and the placeholder exclude each other: without a first warrior the actor is 0,
  // the preview hidden and the placeholder shown.
  EXPECT_FALSE(control(zone("角色预览")).visible);
  EXPECT_EQ(control(zone("角色预览")).actor_id, 0);
  EXPECT_TRUE(control(zone("虚位以待")).visible);
}

TEST_F(WarriorTrialTest, TheIconStandsOnlyWhileTheServerSaysTrue) {
  struct Case {
    const char* isinmap;  // the field's JSON, or null for none
    bool shown;
  };
  // The JSON value true is the one that shows the icon. The number 1, the text "true" and a
  // missing field count as no, and none of them makes the call fail.
  const Case cases[] = {{"true", true}, {"false", false},    {nullptr, false},
                        {"1", false},   {"\"true\"", false}, {"{}", false}};
  // The main window is opened first so that the loop can show it is not closed together with the
  // icon.
  host().ShowWnd(852, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isinmap ? c.isinmap : "absent");
    // Set to the opposite of what is expected, so the message has to change the icon; a handler
    // that did nothing would fail in each case.
    control(kIcon).visible = !c.shown;
    const std::string msg = std::string(R"({"module":"ShiLianGu","msg_code":"IsInMap")") +
                            (c.isinmap ? std::string(R"(,"isinmap":)") + c.isinmap : "") + "}";
    ASSERT_TRUE(serverSends(msg).ok());
    EXPECT_EQ(control(kIcon).visible, c.shown);
    EXPECT_TRUE(window(852).visible) << "the window stays";
  }
}

TEST_F(WarriorTrialTest, EveryShowAndEverySwitchAsksForItsPanel) {
  // The icon starts hidden; the server's true brings it out for the steps that click it.
  serverSends(R"({"module":"ShiLianGu","msg_code":"IsInMap","isinmap":true})");
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> sent;
    bool zone_shown;
  };
  // The steps build on one another, each starting from the window as the last one left it.
  // Choosing the panel already shown asks again, and closing asks nothing. The last step asks for
  // the clear rewards while the window is closed, and the reopening then goes back to the warrior
  // zone and asks for that, hence two requests in this order.
  const Step steps[] = {
      {"the icon opens it", [&] { click(std::string(kIcon) + "/启动按钮"); }, {kWarriorInfo}, true},
      {"the clear rewards", [&] { host().flip_to("852/切换页", 1); }, {kRewardInfo0}, false},
      {"the clear rewards again", [&] { host().flip_to("852/切换页", 1); }, {kRewardInfo0}, false},
      {"the warrior zone", [&] { host().flip_to("852/切换页", 0); }, {kWarriorInfo}, true},
      {"the warrior zone again", [&] { host().flip_to("852/切换页", 0); }, {kWarriorInfo}, true},
      {"the icon closes it", [&] { click(std::string(kIcon) + "/启动按钮"); }, {}, true},
      {"the clear rewards while hidden, then reopened",
       [&] {
         module().switch_panel(1);
         click(std::string(kIcon) + "/启动按钮");
       },
       {kRewardInfo0, kWarriorInfo},
       true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const std::size_t before = sent().size();
    s.act();
    EXPECT_EQ(sentSince(before), s.sent);
    EXPECT_EQ(control(kZone).visible, s.zone_shown);
    // Exactly one of the two panels is visible after each step, and the page control agrees with
    // it: page 0 for the zone, page 1 for the clear rewards.
    EXPECT_EQ(control(kClear).visible, !s.zone_shown);
    EXPECT_EQ(control("852/切换页").cur_page, s.zone_shown ? 0 : 1);
  }
  click("852/关闭");
  EXPECT_FALSE(window(852).visible);
}

TEST_F(WarriorTrialTest, TheWarriorZoneShowsTheFirstWarriorAndTheFirstClearRewards) {
  struct Case {
    const char* what;
    std::string data;
    std::string max_level, name;
    std::int64_t actor;  // 0: the placeholder
  };
  // The id 9007199254740993 is 2^53 + 1, which a double cannot hold and would round to ...992, so
  // it has to stay an integer from the message to the control. The level may come as a number or a
  // text: 4.0 is shown as "4", a text as it is, and a missing one as "0".
  const Case cases[] = {
      {"a first warrior with a 64-bit id",
       R"({"max_pass_game_lv":18,"max_pass_actor_name":"剑心","max_pass_actor_id":9007199254740993})", "18",
       "剑心", 9007199254740993},
      {"a name without an actor",
       R"({"max_pass_game_lv":4.0,"max_pass_actor_name":"剑心","max_pass_actor_id":0})", "4", "剑心", 0},
      {"the level as a text", R"({"max_pass_game_lv":"二十"})", "二十", "", 0},
      {"nothing", "{}", "0", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(serverSends(reply("WarriorInfo", c.data)).ok());
    EXPECT_EQ(text(zone("最高关卡值")), c.max_level);
    EXPECT_EQ(text(zone("关卡霸主值")), c.name);
    EXPECT_EQ(control(zone("角色预览")).actor_id, c.actor);
    EXPECT_EQ(control(zone("角色预览")).visible, c.actor != 0);
    // The button over the preview carries the actor id in its tag; with no first warrior it holds
    // 0.
    EXPECT_EQ(control(zone("角色预览按钮")).tag1, c.actor);
    EXPECT_EQ(control(zone("虚位以待")).visible, c.actor == 0);
  }

  // The rows: a full entry, one without goods, one with more goods than boxes, and a fourth entry
  // that has no row.
  ASSERT_TRUE(serverSends(reply("WarriorInfo", R"({"first_pass_rewards":[
      {"level":5,"goods":[{"goodsid":28017,"count":2,"quality":3},{"goodsid":20011}]},
      {"level":10},
      {"level":15.0,"goods":[{"goodsid":1},{"goodsid":2},{"goodsid":3},{"goodsid":4},{"goodsid":5}]},
      {"level":20,"goods":[{"goodsid":9}]}]})"))
                  .ok());
  // The level is set in yellow inside the title's own colour, so two restores follow: one ends the
  // yellow, the other the title.
  EXPECT_EQ(control(row(0) + "/说明").markup,
            "#(font,system20)#(color,%%200,200,255%%)闯关#(color,yellow)5#(color,restore)层#(color,restore)");
  const sim::SimWindow& full = control(row(0) + "/物品栏/[0]");
  EXPECT_EQ(std::make_tuple(full.item_goods, full.item_count, full.item_quality),
            std::make_tuple(28017, 2, 3));
  // Goods sent without count and quality are drawn with count 1 and quality 0.
  const sim::SimWindow& defaults = control(row(0) + "/物品栏/[1]");
  EXPECT_EQ(std::make_tuple(defaults.item_goods, defaults.item_count, defaults.item_quality),
            std::make_tuple(20011, 1, 0));
  EXPECT_EQ(control(row(0) + "/物品栏/[2]").item_goods, 0);
  EXPECT_EQ(control(row(1) + "/说明").markup, "") << "a level without goods: no title either";
  EXPECT_EQ(
      control(row(2) + "/说明").markup.find("闯关#(color,yellow)15#(color,restore)") != std::string::npos,
      true);
  EXPECT_EQ(control(row(2) + "/物品栏/[3]").item_goods, 4) << "only as many goods as boxes";

  // The next reply empties what it does not fill.
  ASSERT_TRUE(serverSends(reply("WarriorInfo", R"({"first_pass_rewards":{}})")).ok());
  // The empty record stands for an empty list here. The three rows filled before must lose their
  // titles and goods, or the player would see the rewards of the older reply.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(control(row(i) + "/说明").markup, "") << i;
    EXPECT_EQ(control(row(i) + "/物品栏/[0]").item_goods, 0) << i;
  }
}

TEST_F(WarriorTrialTest, TheFirstWarriorsMenuOpensBesideThePointer) {
  ASSERT_TRUE(serverSends(reply("WarriorInfo", R"({"max_pass_actor_id":9007199254740993})")).ok());
  host().ShowWnd(852, 1);
  play(R"({"click": "852/勇士专区面板/角色预览按钮", "x": 200, "y": 300})");
  // The menu opens 15 to the right of the pointer and at the same height: a click at (200, 300)
  // gives (215, 300).
  EXPECT_EQ(events("host").back(), "ShowCreaturePopMenu 9007199254740993, XPoint(215, 300)");

  // No first warrior: nothing opens.
  ASSERT_TRUE(serverSends(reply("WarriorInfo", R"({"max_pass_actor_name":"剑心"})")).ok());
  // Counted after the reply, so the comparison below covers the click alone.
  const std::size_t menus = events("host").size();
  click(zone("角色预览按钮"));
  EXPECT_EQ(events("host").size(), menus);

  // A click whose control is not a button: the trace, and nothing else.
  const Function handler = control(zone("角色预览按钮")).handlers.at(host::XWIN_EVENT_CLICK).values.front();
  expectError("wnd cast to btn fail");
  EXPECT_TRUE(
      layer().call(handler, {static_cast<host::IObject*>(&control(zone("最高关卡值")).iface()), 1}).ok());
  EXPECT_EQ(events("host").size(), menus);
}

TEST_F(WarriorTrialTest, TheLevelsArePagedFromTheRepliesAndThePageButtons) {
  // Twenty-five levels make pages of 10, 10 and 5. The current level stands in brackets, and the
  // list opens on the first page.
  open_clear(R"({"levellist":)" + levels(25) + R"(,"current":{"level":3}})");
  EXPECT_EQ(level_buttons(), (std::vector<std::string>{"1", "2", "[3]", "4", "5", "6", "7", "8", "9", "10"}));
  // The tag holds the level itself, not the button's index: the third button has tag 3. A click
  // asks with this number.
  EXPECT_EQ(control(level_btn(2)).tag1, 3);
  recordHostCalls();
  struct Case {
    std::int64_t asked;
    std::vector<std::string> buttons;
    int flip_page;
  };
  // The page asked for counts from 1 and the page control's own from 0, so page 2 goes with
  // control page 1. The order 2, 3, 1 makes each case a real change, and the brackets come back
  // with page 1.
  const Case cases[] = {
      {2, {"11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}, 1},
      {3, {"21", "22", "23", "24", "25", "-", "-", "-", "-", "-"}, 2},
      {1, {"1", "2", "[3]", "4", "5", "6", "7", "8", "9", "10"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::size_t from = mark();
    turn_to(c.asked);
    EXPECT_EQ(level_buttons(), c.buttons);
    EXPECT_EQ(control(clear("切换按钮")).cur_page, c.flip_page);
    EXPECT_EQ(module().warrior_trial_main().cur_page, c.asked);
    const auto calls = events("hostcall", from);
    // Three page buttons for 25 levels, as the last five need a page of their own. The number is
    // set again on each turn.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "852/通关奖励面板/切换按钮 SetVisibleNum(3)"),
              calls.end());
  }

  // A page beyond the list shows the last page and is kept as asked.
  module().switch_panel(1);  // the server is asked, its reply keeps the page asked for
  // The page buttons carry their page in the tag. Giving the third one 5 makes it ask for a page
  // that 25 levels do not reach.
  control(clear("切换按钮/第3页")).tag1 = 5;
  turn_to(5);
  EXPECT_EQ(level_buttons(),
            (std::vector<std::string>{"21", "22", "23", "24", "25", "-", "-", "-", "-", "-"}));
  // The drawing falls back to page 3, but the stored page stays 5, so a longer list could still
  // reach it.
  EXPECT_EQ(module().warrior_trial_main().cur_page, 5);
  ASSERT_TRUE(
      serverSends(reply("RewardInfo", R"({"levellist":)" + levels(12) + R"(,"current":{"level":12}})")).ok());
  // Twelve levels make two pages, so the kept page 5 now shows page 2, with levels 11 and 12; the
  // number asked for is still not lowered.
  EXPECT_EQ(level_buttons(),
            (std::vector<std::string>{"11", "[12]", "-", "-", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(module().warrior_trial_main().cur_page, 5);

  // A level button asks for its level; an empty list offers no button.
  const std::size_t before = sent().size();
  // The first button shows 11 at this point, so the request must carry 11 and not the button's
  // position.
  click(level_btn(0));
  EXPECT_EQ(sentSince(before),
            std::vector<std::string>{R"({"module":"ShiLianGu","msg_code":"RewardInfo","gamelevel":11})"});
  const std::size_t from = mark();
  // An empty record is taken as an empty list: the ten level buttons are hidden and the count of
  // page buttons goes to 0.
  ASSERT_TRUE(serverSends(reply("RewardInfo", R"({"levellist":{}})")).ok());
  EXPECT_EQ(level_buttons(), std::vector<std::string>(10, "-"));
  const auto calls = events("hostcall", from);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "852/通关奖励面板/切换按钮 SetVisibleNum(0)"), calls.end());
}

TEST_F(WarriorTrialTest, TheDetailsShowWhatTheServerSentOrTheirFallbacks) {
  struct Label {
    const char* name;
    std::string full, empty;
  };
  // A missing value falls back to one of two texts: "暂无" for the level's holder and time, "无" for
  // the others.
  const Label labels[] = {
      {"怪物名字值", "石魔", "无"},    {"怪物等级值", "35", "无"},
      {"关卡霸主值", "剑心", "暂无"},  {"通关时间值", "2027-01-01 08:00:00", "暂无"},
      {"能力推荐值", "12000.5", "无"}, {"经验奖励值", "5万", "无"},
      {"荣誉奖励值", "20", "无"},
  };
  // The numbers come in several forms: 35.0 is shown as "35", 12000.5 keeps its fraction, and the
  // experience may be a text. The time 1798761600 is midnight UTC on 2027-01-01 and is shown as
  // 08:00:00, that is, at UTC+8.
  open_clear(R"j({"levellist":[1],"current":{"level":1,"mstname":"石魔","mstlv":35.0,"lvkingname":"剑心",
      "lvkingtime":1798761600,"capacity":12000.5,"rewardexp":"5万","rewardhonor":20,
      "dropgoods":"#(color,yellow)强化石#(color,restore)","firstreward":""}})j");
  for (const Label& l : labels)
    EXPECT_EQ(text(clear(l.name)), l.full) << l.name;
  EXPECT_EQ(control(clear("物品掉落值")).markup, "#(color,yellow)强化石#(color,restore)");
  EXPECT_EQ(control(clear("首次通关奖励值")).markup, "") << "an empty text is shown as sent";

  // An empty record, a missing one and a reply without any field give the same fallbacks. They
  // follow a full reply, so the old values have to be overwritten.
  for (const char* data : {R"({"levellist":[1],"current":{}})", R"({"levellist":[1]})", "{}"}) {
    SCOPED_TRACE(data);
    ASSERT_TRUE(serverSends(reply("RewardInfo", data)).ok());
    for (const Label& l : labels)
      EXPECT_EQ(text(clear(l.name)), l.empty) << l.name;
    EXPECT_EQ(control(clear("物品掉落值")).markup, "无");
    EXPECT_EQ(control(clear("首次通关奖励值")).markup, "无");
  }
}

TEST_F(WarriorTrialTest, DataReadyEmptiesBothPanelsAndKeepsTheWindowAndThePage) {
  open_clear(R"({"levellist":)" + levels(25) + R"(,"current":{"level":3,"mstname":"石魔"}})");
  // Leaves the first page, so that the kept page number at the end differs from the one a fresh
  // panel would have.
  turn_to(2);
  ASSERT_TRUE(serverSends(reply("WarriorInfo",
                                R"({"max_pass_game_lv":18,"max_pass_actor_name":"剑心","max_pass_actor_id":7,
      "first_pass_rewards":[{"level":5,"goods":[{"goodsid":28017}]}]})"))
                  .ok());
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  EXPECT_TRUE(window(852).visible);
  // The emptied zone looks as it does after a reply without fields: level "0", no name and the
  // placeholder shown.
  EXPECT_EQ(text(zone("最高关卡值")), "0");
  EXPECT_EQ(text(zone("关卡霸主值")), "");
  EXPECT_FALSE(control(zone("角色预览")).visible);
  EXPECT_TRUE(control(zone("虚位以待")).visible);
  EXPECT_EQ(control(row(0) + "/说明").markup, "");
  EXPECT_EQ(control(row(0) + "/物品栏/[0]").item_goods, 0);
  // The buttons disappear because the level list is dropped, while the page number below stays at
  // 2 for the next reply.
  EXPECT_EQ(level_buttons(), std::vector<std::string>(10, "-"));
  EXPECT_EQ(text(clear("怪物名字值")), "无");
  EXPECT_EQ(module().warrior_trial_main().cur_page, 2);
  // After emptying the panels the module asks whether the hero is in the trial; the answer decides
  // about the icon.
  EXPECT_EQ(sent().back(), R"({"module":"ShiLianGu","msg_code":"IsInMap"})");
}

TEST_F(WarriorTrialTest, ABadReplyFailsAndThePanelsKeepWhatTheyShowed) {
  // Both panels are filled with good replies first; the loop checks that none of the bad ones
  // changes either panel.
  ASSERT_TRUE(
      serverSends(
          reply("WarriorInfo",
                R"({"max_pass_game_lv":18,"first_pass_rewards":[{"level":5,"goods":[{"goodsid":28017}]}]})"))
          .ok());
  open_clear(R"({"levellist":[1,2],"current":{"level":2,"mstname":"石魔"}})");
  struct Case {
    std::string msg;
    std::string failure;
  };
  // Several replies are good up to a point: a level of 1 stands before the bad goods id, and the
  // list [3] before the bad time. Had the panels been written while reading, "18" or the two level
  // buttons would be gone, so a reply has to be read completely before anything is drawn.
  const Case cases[] = {
      {R"({"module":"ShiLianGu","msg_code":"WarriorInfo"})",
       "ShiLianGu/WarriorInfo: field 'data' is missing"},
      {R"({"module":"ShiLianGu","msg_code":"RewardInfo","data":[1]})",
       "ShiLianGu/RewardInfo: field 'data' is not a record (got a list)"},
      {reply("WarriorInfo",
             R"({"max_pass_game_lv":1,"first_pass_rewards":[{"level":5,"goods":[{"goodsid":"x"}]}]})"),
       "ShiLianGu/WarriorInfo: data/first_pass_rewards[0]/goods[0]: field 'goodsid' is not an integer (got a "
       "text)"},
      {reply("WarriorInfo", R"({"max_pass_game_lv":true})"),
       "ShiLianGu/WarriorInfo: data: field 'max_pass_game_lv' is not a text (got a boolean)"},
      {reply("RewardInfo", R"({"levellist":[1,"2"]})"),
       "ShiLianGu/RewardInfo: field 'data/levellist[1]' is not an integer (got a text)"},
      {reply("RewardInfo", R"({"levellist":[3],"current":{"lvkingtime":"昨天"}})"),
       "ShiLianGu/RewardInfo: data/current: field 'lvkingtime' is not an integer (got a text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    // Announced ahead of the call. The failure text names the path down to the wrong field, for
    // instance data/first_pass_rewards[0]/goods[0].
    expectFailure(c.failure);
    EXPECT_FALSE(serverSends(c.msg).ok());
    EXPECT_EQ(text(zone("最高关卡值")), "18");
    EXPECT_EQ(control(row(0) + "/物品栏/[0]").item_goods, 28017);
    EXPECT_EQ(level_buttons(),
              (std::vector<std::string>{"1", "[2]", "-", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(text(clear("怪物名字值")), "石魔");
  }
  // An unknown code, unlike a bad reply, is traced and leaves the call successful.
  expectError("unknown cmd Enter");
  EXPECT_TRUE(serverSends(R"({"module":"ShiLianGu","msg_code":"Enter"})").ok());
}

// Window 852 already on the desktop, without level buttons: it is taken as it is, and paging it
// changes nothing.
TEST(WarriorTrialHost, AWindowWithoutLevelButtonsIsReusedAndPagesNothing) {
  // Both lists have zero panels, so there are neither level buttons nor reward rows, while the
  // labels and the other controls are still present under their usual names.
  const std::string data = R"({"include": ["host.json"], "windows": [{"id": 852, "controls": [
    {"name": "关闭", "kind": "button"},
    {"name": "切换页", "kind": "flippage", "controls": [{"kind": "button", "tag": 0}, {"kind": "button", "tag": 1}]},
    {"name": "勇士专区面板", "controls": [
      {"name": "最高关卡值", "kind": "label"}, {"name": "关卡霸主值", "kind": "label"},
      {"name": "角色预览", "kind": "preview"}, {"name": "角色预览按钮", "kind": "button"},
      {"name": "虚位以待", "kind": "bitmap"},
      {"name": "奖励滚动管理", "kind": "scrollmgr", "controls": [{"name": "列表框", "kind": "panelmgr", "panels": 0}]}]},
    {"name": "通关奖励面板", "controls": [
      {"name": "列表框", "kind": "panelmgr", "panels": 0},
      {"name": "切换按钮", "kind": "flippage"},
      {"name": "怪物名字值", "kind": "label"}, {"name": "怪物等级值", "kind": "label"},
      {"name": "关卡霸主值", "kind": "label"}, {"name": "通关时间值", "kind": "label"},
      {"name": "能力推荐值", "kind": "label"}, {"name": "经验奖励值", "kind": "label"},
      {"name": "荣誉奖励值", "kind": "label"}, {"name": "物品掉落值", "kind": "html"},
      {"name": "首次通关奖励值", "kind": "html"}]}]}]})";
  // Built without the fixture, because the window has to be in the host's data before the layer
  // starts.
  sim::SimRig rig(data, sim::SimHost::default_data_dir() + "/csv");
  ASSERT_TRUE(rig.started.ok()) << rig.started.error;
  // The first level button's panel would exist if the layout had built the window; its absence
  // shows that the host's window was kept.
  EXPECT_EQ(rig.host.find("852/通关奖励面板/列表框/[0]"), nullptr) << "the host's own window, not the layout";
  // The position is taken after the start, so the checks below cover the replies and the
  // data-ready but not the start-up.
  const std::size_t from = rig.host.transcript().size();
  rig.host.set_record_host_calls(true);
  ASSERT_TRUE(
      rig.host.server(reply("RewardInfo", R"({"levellist":[1,2,3],"current":{"level":2,"mstname":"石魔"}})"))
          .ok());
  // Without level buttons the paging ends before it touches the page control, so no recorded call
  // may name it.
  for (const std::string& line : texts_of(rig.host.transcript(), from, {"hostcall"}))
    EXPECT_EQ(line.find("切换按钮"), std::string::npos) << line;
  // The details do not depend on the level buttons and are written as usual.
  EXPECT_EQ(rig.host.find("852/通关奖励面板/怪物名字值")->text, "石魔");
  // A reward entry arrives although there is no row to draw it in, and the data-ready then empties
  // rows that do not exist; both calls must succeed.
  ASSERT_TRUE(
      rig.host.server(reply("WarriorInfo", R"({"first_pass_rewards":[{"level":1,"goods":[]}]})")).ok());
  ASSERT_TRUE(rig.host.call("On_HeroAllDataReady").ok());
  EXPECT_EQ(texts_of(rig.host.transcript(), from, {"failure"}), std::vector<std::string>{});
}

TEST_F(WarriorTrialTest, TheDataReadyListenersRunInTheirModulesLoadOrder) {
  // Any map but 403 makes the snow carnival hide its panel, and that call is one of the marks
  // looked for below.
  host().hero().map_id = 205;
  recordHostCalls();
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  const std::vector<std::string> calls = events("hostcall");
  // Parts of recorded calls, one per step, in the order in which they must appear. The trial
  // valley gives two marks, its question first and its clean-up after it.
  const char* marks[] = {
      "2014/201401 SetChildVisible(905",               // the launch-icon visibility rules
      "2014/201401 SetChildVisible(791",               // the drop-preview launch icon
      "1070 SetVisible(false)",                        // the snow carnival's panel
      R"("module":"ShiLianGu","msg_code":"IsInMap")",  // the trial valley's question
      "852/勇士专区面板/最高关卡值 setText(\"0\")",    // the trial valley's clean-up
  };
  std::size_t last = 0;
  for (const char* m : marks) {
    SCOPED_TRACE(m);
    // Takes the first recorded call that contains the mark; later calls with the same text do not
    // count.
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [m](const std::string& c) { return c.find(m) != std::string::npos; });
    ASSERT_NE(it, calls.end());
    const auto at = static_cast<std::size_t>(it - calls.begin());
    // Each mark must come strictly after the one before it, so two marks found in the same call
    // would fail too.
    EXPECT_GT(at, last);
    last = at;
  }
}

}  // namespace
}  // namespace fl::test

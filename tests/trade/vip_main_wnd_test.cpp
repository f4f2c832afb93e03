// The VIP windows: the main window 872 drawn from the VIP state (the level line, the bar, the hint,
// the privileges, the gift pages), its show, page dots, claim and buttons; the all-privileges
// window 873.
#include "trade/vip_main_wnd.h"

#include <algorithm>
#include <climits>

#include "trade/vip_fixture.h"

namespace fl::test {
namespace {

using trade::VipMainWnd;

// The level line and the hint both open with this colour, so the expected markup below is built
// from it.
constexpr std::string_view kYellow = "#(color,%%255,241,0%%)";
constexpr std::string_view kRestore = "#(color,restore)";

// A goods box as the player sees it: "hidden", "-" when empty, else goods×count, then /quality for
// a frame other than the goods' own.
std::string box_text(const sim::SimWindow& box) {
  // Visibility is tested first, because a hidden box may still hold goods from an earlier list.
  // Quality -1 stands for the goods' own frame and is left out: "24052×2" has the plain frame,
  // "15301×1/3" has frame 3.
  if (!box.visible) return "hidden";
  if (box.item_goods == 0 && box.item_count == 0) return "-";
  return std::to_string(box.item_goods) + "×" + std::to_string(box.item_count) +
         (box.item_quality == -1 ? "" : "/" + std::to_string(box.item_quality));
}

class VipMainWndTest : public VipTest {
 protected:
  // Reads the five reward boxes of gift page i, which counts from 0.
  std::vector<std::string> boxes(int i) {
    std::vector<std::string> out;
    for (int k = 0; k < 5; ++k)
      out.push_back(box_text(page(i, "奖励管理器/[" + std::to_string(k) + "]")));
    return out;
  }
  /// A claim button: "hidden", "disabled" or "enabled".
  std::string claim(int i) {
    // A hidden button reads "hidden" whether or not it is enabled, so a test of "enabled" also
    // proves that the button can be seen.
    const sim::SimWindow& b = page(i, "领取");
    return !b.visible ? "hidden" : b.enabled ? "enabled" : "disabled";
  }
  /// The page dots: the index of each pressed one (manual restore on and `BS_DOWN`); a dot in any
  /// other mix than pressed or released is "?".
  std::string dots() {
    std::string out;
    for (int k = 0; k < 10; ++k) {
      const sim::SimWindow& d = control("872/pointMgr/[" + std::to_string(k) + "]/pointBtn");
      // Both properties must agree. A dot pressed without manual restore, or left in manual
      // restore while up, gives "?" and fails the comparison. A correct result is one digit, or
      // empty when no dot is pressed.
      if (d.manual_restore && d.button_state == host::BS_DOWN)
        out += std::to_string(k);
      else if (d.manual_restore || d.button_state != host::BS_UP)
        out += "?";
    }
    return out;
  }
  // The filled part is the picture's width; its left edge stays in place.
  int bar() { return control("872/进度背景/进度图片").rect.width; }
};

TEST_F(VipMainWndTest, LoadHidesTheBoxesAndClaimButtonsAndRoutesTheBoxesToTheList) {
  // The address is kept because the boxes must point to this very control, not to one that merely
  // looks the same.
  const sim::SimWindow* scroll = &control("872/滚动管理");
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes(i), std::vector<std::string>(5, "hidden"));
    EXPECT_EQ(claim(i), "hidden");
    // One box per page stands for the rest: with its events routed to the list, scrolling still
    // works while the pointer is over a box.
    EXPECT_EQ(page(i, "奖励管理器/[3]").event_target, scroll);
  }
  EXPECT_EQ(dots(), "0") << "the dots match the list's page at load";
}

TEST_F(VipMainWndTest, TheLevelLineHintPictureAndPrivilegesFollowTheReportedLevel) {
  const std::string icon8506 = "#(image,8506)";
  struct Case {
    std::int64_t level;
    std::string line;  // after the yellow colour
    std::string hint;  // empty: none
    std::string picture;
    std::string privileges;
  };
  // Builds the expected hint from the amount still missing and the next level, which is the
  // reported level plus one.
  auto hint = [&](std::string_view left, std::string_view next) {
    return std::string(kYellow) + "再冲" + std::string(left) + std::string(kRestore) + icon8506 +
           std::string(kYellow) + "您能晋升VIP" + std::string(next) + std::string(kRestore);
  };
  // The icon in the level line is 8514 plus the level, without limits: 12 gives 8526 and -2 gives
  // 8512. The large picture and the privileges use the level held within 1 to 10, so 12 shows 8524
  // and -2 shows 8515. The hint is missing only where the level equals the number of rows, here 4;
  // levels 10 and 12 lie above it and still have one.
  const Case cases[] = {
      {0, "您当前不是VIP玩家" + std::string(kRestore), hint("750", "1"), "Icon/8515.png", "VIP1特权"},
      {1, "您当前级别" + std::string(kRestore) + "#(image,8515)", hint("750", "2"), "Icon/8515.png",
       "VIP1特权"},
      {3, "您当前级别" + std::string(kRestore) + "#(image,8517)", hint("750", "4"), "Icon/8517.png", ""},
      {10, "您当前级别" + std::string(kRestore) + "#(image,8524)", hint("750", "11"), "Icon/8524.png",
       "VIP10特权"},
      {4, "您当前级别" + std::string(kRestore) + "#(image,8518)", "", "Icon/8518.png", "VIP4特权"},
      {12, "您当前级别" + std::string(kRestore) + "#(image,8526)", hint("750", "13"), "Icon/8524.png",
       "VIP10特权"},
      {-2, "您当前级别" + std::string(kRestore) + "#(image,8512)", hint("750", "-1"), "Icon/8515.png",
       "VIP1特权"},
  };
  // Four rows: level 4 is the top. The privileges are those of the first row of the shown level,
  // whatever its place (there is no level 3 row).
  ASSERT_TRUE(reply(gifts({{1, 0, 1}, {2, 0, 4}, {3, 0, 10}, {4, 0, 1, "VIP1又一行"}})).ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // An empty list leaves the four held rows alone, so between cases only the reported level
    // changes.
    ASSERT_TRUE(reply(states({}), c.level).ok());
    EXPECT_EQ(control("872/当前Vip等级").markup, std::string(kYellow) + c.line);
    EXPECT_EQ(control("872/提示元宝值").markup, c.hint);
    EXPECT_EQ(control("872/当前VIP特权图标").bitmap, c.picture);
    EXPECT_EQ(control("872/当前特权").markup, c.privileges);
  }
  // Amounts in their shortest form.
  ASSERT_TRUE(reply(states({}), 1, 12.5).ok());
  EXPECT_EQ(control("872/提示元宝值").markup, hint("12.5", "2"));
  // Adding 8514 or 1 to the largest level would overflow. Both sums must stop at the largest
  // integer, which is why the icon and the next level show the same number.
  ASSERT_TRUE(reply(states({}), INT64_MAX, 1e21).ok());
  EXPECT_EQ(control("872/当前Vip等级").markup,
            std::string(kYellow) + "您当前级别" + std::string(kRestore) + "#(image,9223372036854775807)");
  EXPECT_EQ(control("872/提示元宝值").markup, hint("1e+21", "9223372036854775807"));
}

TEST_F(VipMainWndTest, TheBarIsTheDonePartOf245Pixels) {
  struct Case {
    double need, left;
    int width;
  };
  // The width is (need - left) * 245 / need with the fraction cut off: 750 * 245 / 1000 is 183.75
  // and gives 183. It has a floor of 0 but no ceiling at 245, so 1000 and -1000 give 490. For 49
  // and 48 the result is exactly 5; dividing first could land just below it and be cut to 4. With
  // a need of 0 or less nothing is divided: the bar is full when nothing is left and empty
  // otherwise.
  const Case cases[] = {
      {1000, 250, 183},
      {1000, 1200, 0},
      {1000, 0, 245},
      {1000, 1000, 0},
      {1000, -1000, 490},
      {3, 0, 245},
      {49, 48, 5},
      {3, 1, 163},
      {1000.5, 250.25, 183},
      {0.5, 0.25, 122},
      {0, 0, 245},
      {0, -3, 245},
      {0, 5, 0},
      {-10, -1, 245},
      {-10, 1, 0},
      {1, -1e300, INT_MAX},
      {9007199254740991.0, -9007199254740991.0, 490},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VipMainWnd::bar_width(c.need, c.left), c.width) << c.need << " " << c.left;

  // Drawn from the bar's left edge inside its parent; the right edge stays within reach.
  const host::XRect before = control("872/进度背景/进度图片").rect;
  // The reply takes the amount left before the amount needed, the reverse of bar_width, so this is
  // the 1000 and 250 case from the table. The list is empty, so the bar is drawn even while no
  // rows are held.
  ASSERT_TRUE(reply("[]", 0, 250, 1000).ok());
  EXPECT_EQ(control("872/进度背景/进度图片").rect,
            (host::XRect{before.left, before.top, 183, before.height}));
  ASSERT_TRUE(reply("[]", 0, -1e300, 1).ok());
  // bar_width alone gives INT_MAX here. The window takes off the left edge so that left plus width
  // still fits in an int.
  EXPECT_EQ(bar(), INT_MAX - before.left);
  ASSERT_TRUE(reply("[]", 0, 0, 0).ok());
  EXPECT_EQ(bar(), 245);
}

TEST_F(VipMainWndTest, EachPageShowsItsRowsTitleClaimStateAndEveryReward) {
  // Six rewards for five boxes. Money 5 and 30 are shown as goods 20044 and 20045, and 12.7 is cut
  // to 12. Money 99 and the type "item" are unknown, yet each takes up a box that stays empty, so
  // the rewards after them keep their places.
  const std::string rewards =
      R"([{"rewardtype":"money","id":5,"nums":100},{"rewardtype":"money","id":30,"nums":12.7,"quality":4},)"
      R"({"rewardtype":"money","id":99,"nums":3},{"rewardtype":"item","id":24052,"nums":1},)"
      R"({"rewardtype":"goods","id":24052,"nums":2,"quality":-1},{"rewardtype":"goods","id":21003,"nums":9}])";
  // Two rewards leave three boxes to hide. The count -0.5 is cut towards zero and must read 0, not
  // -1.
  const std::string two =
      R"([{"rewardtype":"goods","id":15301,"nums":1,"quality":3},{"rewardtype":"goods","id":21003,"nums":-0.5}])";
  // Twelve rows: the ten pages show the first ten.
  ASSERT_TRUE(reply(gifts({{11, 0, 1, "", rewards},
                           {12, 1, 2, "", two},
                           {13, 2, 3, "", "[]"},
                           {14, 7, 4},
                           {15, 0, 5},
                           {16, 0, 6},
                           {17, 0, 7},
                           {18, 0, 8},
                           {19, 0, 9},
                           {20, 0, 10},
                           {21, 1, 11},
                           {22, 1, 12}}))
                  .ok());
  // The title uses the row's level and not its id, which is 11 on the first page.
  EXPECT_EQ(page(0, "标题").text, "VIP1礼包");
  EXPECT_EQ(page(9, "标题").text, "VIP10礼包");
  EXPECT_EQ(boxes(0), (std::vector<std::string>{"20044×100", "20045×12/4", "-", "-", "24052×2"}))
      << "every reward in order, none skipped; the sixth has no box";
  EXPECT_EQ(boxes(1), (std::vector<std::string>{"15301×1/3", "21003×0", "hidden", "hidden", "hidden"}))
      << "equipment is not tested against the hero";
  // A visible empty box stands for a reward that cannot be shown, while a hidden one has no reward
  // behind it. This row has no rewards, so all five are hidden.
  EXPECT_EQ(boxes(2), std::vector<std::string>(5, "hidden"));
  EXPECT_EQ(claim(0), "disabled");
  EXPECT_EQ(claim(1), "enabled");
  EXPECT_EQ(claim(2), "hidden");
  // State 7 arrives while the button is still hidden from the load, so it stays hidden.
  EXPECT_EQ(claim(3), "hidden") << "a state the page does not know leaves the button as it was";
  ASSERT_TRUE(reply(states({{14, 1}})).ok());
  EXPECT_EQ(claim(3), "enabled");
  // Row 14 was enabled by the reply before, so the unknown state 9 now leaves it enabled. Together
  // with the check above, this shows that an unknown state keeps either look.
  ASSERT_TRUE(reply(states({{14, 9}, {12, 2}})).ok());
  EXPECT_EQ(claim(3), "enabled");
  EXPECT_EQ(claim(1), "hidden");

  // Without a row a page is hidden; it comes back with the list (here in a new layer).
  restart();
  // The new list has two rows, so the page with index 2 is the first without one.
  ASSERT_TRUE(reply(gifts({{1, 1, 1}, {2, 0, 2}})).ok());
  EXPECT_TRUE(control(std::string(kPage) + "[1]").visible);
  EXPECT_FALSE(control(std::string(kPage) + "[2]").visible);
  EXPECT_FALSE(control(std::string(kPage) + "[9]").visible);
  EXPECT_EQ(boxes(1), (std::vector<std::string>{"20044×100", "24052×2/3", "hidden", "hidden", "hidden"}));
}

TEST_F(VipMainWndTest, AReplyRedrawsTheWindowShownOrNot) {
  // The reply must arrive while the window is hidden, or the check after it would prove nothing
  // about a redraw out of sight.
  ASSERT_FALSE(window(872).visible);
  ASSERT_TRUE(reply(gifts({{1, 1, 1}})).ok());
  EXPECT_EQ(claim(0), "enabled");
  EXPECT_FALSE(window(872).visible) << "a reply does not show it";
  open();
  ASSERT_TRUE(reply(states({{1, 2}})).ok());
  EXPECT_EQ(claim(0), "hidden");
}

TEST_F(VipMainWndTest, EachShowAsksAndTurnsToThePageOfTheHerosOwnLevel) {
  ASSERT_TRUE(reply(ten_rows(), 7).ok());
  struct Case {
    int vip;
    int page;
  };
  // The page is the hero's level minus one, but not below 0: levels 0 and 1 both open page 0.
  // There is no upper limit, so 12 turns to page 11, beyond the ten dots, and none is pressed. The
  // reported level 7 would have given page 6.
  for (const Case c : {Case{5, 4}, Case{0, 0}, Case{1, 0}, Case{10, 9}, Case{12, 11}}) {
    SCOPED_TRACE(c.vip);
    setVip(c.vip);
    const std::size_t count = sent().size();
    open();
    // The whole list of new messages is compared, so a second request at the same show would fail.
    EXPECT_EQ(sentSince(count),
              std::vector<std::string>{
                  R"({"module":"ACT_VIP_GIFT","msg_code":"get_vipgiftlist","updatetime":1798720000})"});
    EXPECT_EQ(control("872/滚动管理").chunk, c.page);
    EXPECT_EQ(dots(), c.page < 10 ? std::to_string(c.page) : "") << "the reported level 7 plays no part";
  }
  // Without a hero the list is asked for, and the page stays.
  host().set_hero_present(false);
  const std::size_t count = sent().size();
  open();
  EXPECT_EQ(sent().size(), count + 1);
  EXPECT_EQ(control("872/滚动管理").chunk, 11);
}

TEST_F(VipMainWndTest, ThePageDotsFollowThePlayersScrolling) {
  open();
  // Ending on 0 matters, because the check after the loop expects dot 0 to be still pressed.
  for (const int chunk : {3, 9, 0}) {
    play(R"({"scroll": "872/滚动管理", "chunk": )" + std::to_string(chunk) + "}");
    EXPECT_EQ(dots(), std::to_string(chunk));
  }
  // No page: the dots stay as they were.
  play(R"({"scroll": "872/滚动管理", "chunk": -1})");
  EXPECT_EQ(dots(), "0");
  // A page beyond the dots differs from no page at all: it releases the old dot without pressing a
  // new one, while -1 leaves the dots alone.
  play(R"({"scroll": "872/滚动管理", "chunk": 14})");
  EXPECT_EQ(dots(), "");
}

TEST_F(VipMainWndTest, WithoutPageDotsThePagesStillTurn) {
  // Window 872's layout as the bundled data has it, without the dots.
  boost::json::object data =
      boost::json::parse(*sim::read_text_file(sim::SimHost::default_data_dir() + "/host/vip.json"))
          .as_object();
  // Only the changed layout of window 872 is handed on, so the test follows the bundled data in
  // everything except the dots.
  boost::json::array layouts;
  for (boost::json::value& l : data["layouts"].as_array()) {
    if (l.at("id") != VipMainWnd::kWndID) continue;
    boost::json::array& controls = l.at("controls").as_array();
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [](const boost::json::value& c) { return c.at("name") == "pointMgr"; }),
                   controls.end());
    layouts.push_back(l);
  }
  // Makes sure the bundled data really had window 872, exactly once. Otherwise the restart would
  // run with a different layout and the checks would mean little.
  ASSERT_EQ(layouts.size(), 1u);
  restartWithHostData(boost::json::serialize(boost::json::object{{"layouts", layouts}}));
  expectMissing("panel manager \"pointMgr\" in 872");
  // Confirms that the dots are really gone, so that the turns below cannot succeed with them still
  // in place.
  ASSERT_EQ(host().find("872/pointMgr"), nullptr);
  // Level 3 must open page 2, which shows that turning the page does not depend on marking a dot.
  setVip(3);
  open();
  EXPECT_EQ(control("872/滚动管理").chunk, 2);
  // The scroll handler also marks a dot, so it has to cope with their absence without raising a
  // failure.
  play(R"({"scroll": "872/滚动管理", "chunk": 5})");
  EXPECT_EQ(events("failure"), std::vector<std::string>{});
}

TEST_F(VipMainWndTest, AClaimButtonClaimsTheRowOfItsPage) {
  // The ids are far from the page indexes, so a claim that sent the index 1 or the place 2 instead
  // of the id 205 would be noticed.
  ASSERT_TRUE(reply(gifts({{101, 1, 1}, {205, 1, 2}, {309, 0, 3}})).ok());
  open();
  click(std::string(kPage) + "[1]/领取");
  EXPECT_EQ(
      lastSent("ACT_VIP_GIFT"),
      msg(R"({"module":"ACT_VIP_GIFT","msg_code":"get_vipgift","updatetime":1798720000,"vip_level_id":205})"));
  // Counted after the first claim, so that the click on the disabled button must add nothing.
  const std::size_t count = sent().size();
  click(std::string(kPage) + "[2]/领取");
  EXPECT_EQ(sent().size(), count) << "disabled until the row is claimable";
  EXPECT_EQ(claim(1), "enabled") << "a claim changes nothing until the next list";
}

TEST_F(VipMainWndTest, ThePortableWarehouseNeedsTheHerosOwnVip4) {
  struct Case {
    const char* name;
    int vip;
    std::int64_t reported;
    bool sent;
  };
  // The hero's level and the reported one are set apart on purpose: 3 against 4 is refused and 4
  // against 0 is accepted, so only the hero's own level decides, and 4 itself is enough.
  const Case cases[] = {
      {"hero 3, server 4", 3, 4, false},
      {"hero 4, server 0", 4, 0, true},
      {"hero 0", 0, 10, false},
      {"hero 9", 9, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(reply(ten_rows(), c.reported).ok());
    setVip(c.vip);
    // An accepted click closes the window, so it is opened again for each case. Opening sends a
    // list request, and for that reason the messages are counted only afterwards.
    open();
    const std::size_t count = sent().size();
    const std::size_t from = mark();
    click("872/随身仓库");
    if (c.sent) {
      EXPECT_EQ(sentSince(count),
                std::vector<std::string>{R"({"module":"ACT_VIP_GIFT","msg_code":"open_warehouse"})"});
      EXPECT_TRUE(events("notice", from).empty());
    } else {
      EXPECT_EQ(sent().size(), count);
      EXPECT_EQ(events("notice", from),
                std::vector<std::string>{"float " + std::string(VipMainWnd::kWarehouseRefusal)});
    }
    // The window closes when the request is sent and stays open when the hero is refused.
    EXPECT_EQ(window(872).visible, !c.sent);
  }
  // Without a hero nothing happens.
  setVip(9);
  open();
  // Level 9 would be enough, so nothing but the missing hero can stop the click here. It stops
  // silently, without the notice a low level gets.
  host().set_hero_present(false);
  const std::size_t count = sent().size();
  const std::size_t from = mark();
  click("872/随身仓库");
  EXPECT_EQ(sent().size(), count);
  EXPECT_TRUE(window(872).visible);
  EXPECT_TRUE(events("notice", from).empty());
}

TEST_F(VipMainWndTest, TheCloseRechargeAndAllPrivilegesButtons) {
  open();
  click("872/充值按钮");
  EXPECT_EQ(host().host_calls("Recharge"), 1);
  EXPECT_TRUE(window(872).visible) << "the window stays for the recharge";
  click("872/全部特权");
  EXPECT_TRUE(window(873).visible);
  click("872/关闭按钮");
  EXPECT_FALSE(window(872).visible);
}

TEST_F(VipMainWndTest, TheFirstRechargeIconInVipModeOpensTheWindow) {
  call("On_HeroAllDataReady");
  ASSERT_TRUE(
      serverSends(
          R"({"module":"ACT_FR_GIFT","msg_code":"get_gift_cfg","first_recharge2_gift_table":{"gifts":[]}})")
          .ok());
  // The level is set before the click, as the window picks its page when it is shown: level 2
  // gives page 1.
  setVip(2);
  click("2013/201301/830/btn");
  EXPECT_TRUE(window(872).visible);
  // The request and the dot show that the icon goes through the same show handler as any other
  // opening, and does not merely make the window visible.
  EXPECT_EQ(lastSent("ACT_VIP_GIFT").code(), "get_vipgiftlist");
  EXPECT_EQ(dots(), "1");
}

TEST_F(VipMainWndTest, TheAllPrivilegesWindowListsEveryRowUnderTheIconOfItsPlace) {
  // The window is hidden first so that its show handler runs again, as the text is written only at
  // a show.
  const auto shown = [&] {
    host().ShowWnd(873, 0);
    host().ShowWnd(873, 1);
    return control("873/特权").markup;
  };
  EXPECT_EQ(shown(), "") << "nothing before the list";
  // The levels 5, 3 and 9 are out of order, so icons chosen by level would be 8519, 8517 and 8523.
  // Counted by place they are 8515, 8516 and 8517.
  ASSERT_TRUE(
      reply(gifts({{1, 0, 5, "五级"}, {2, 0, 3, "三级"}, {3, 1, 9, "#(color,red)九级#(color,restore)"}}))
          .ok());
  // Each row gives its icon, a break, its text and two more breaks, the last row too. Markup
  // inside a row's text passes through unchanged.
  const std::string all =
      "#(image,8515)#(br,1)五级#(br,1)#(br,1)#(image,8516)#(br,1)三级#(br,1)#(br,1)"
      "#(image,8517)#(br,1)#(color,red)九级#(color,restore)#(br,1)#(br,1)";
  EXPECT_EQ(shown(), all);
  EXPECT_EQ(shown(), all) << "written afresh at each show";
  click("873/关闭按钮");
  EXPECT_FALSE(window(873).visible);
}

}  // namespace
}  // namespace fl::test

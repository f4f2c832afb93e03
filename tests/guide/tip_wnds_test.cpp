// The five tip windows and the "tip_wnd" dungeon-clearing hint.
#include "guide/tip_wnds.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using TipWndsTest = LayerTest;

// Whether `text` holds every part, in this order.
bool in_order(const std::string& text, std::initializer_list<std::string_view> parts) {
  // The search goes on behind the part just found, so a part listed twice has to occur twice.
  // Other text may stand between the parts.
  std::size_t at = 0;
  for (std::string_view p : parts) {
    at = text.find(p, at);
    if (at == std::string::npos) return false;
    at += p.size();
  }
  return true;
}

TEST_F(TipWndsTest, EachTipIsBuiltHiddenWithItsTextAndClosesItself) {
  for (const guide::TipWnds::Tip& tip : guide::TipWnds::kTips) {
    SCOPED_TRACE(tip.id);
    const std::string id = std::to_string(tip.id);
    EXPECT_FALSE(window(tip.id).visible) << "the host and the layouts open the tips";
    EXPECT_EQ(control(id + "/tip1").markup, tip.markup);

    // Each closes through the window system: the host sees ShowWnd(id, 0), not the window's own call.
    const std::string show_wnd = "WndSystem ShowWnd(" + id + ", 0)";
    const std::string set_visible = id + " SetVisible(false)";
    for (const bool by_button : {true, false}) {
      // Opened again for each way of closing, and before the recording starts, so the calls that
      // open the tip are not among those checked.
      host().ShowWnd(tip.id, 1);
      recordHostCalls();
      // Events from before this mark, such as those of the previous pass, are left out of the
      // comparison.
      const std::size_t from = mark();
      if (by_button)
        click(id + "/btn_close");
      else
        host().host_window(id, host::XWIN_EVENT_DEACTIVATE);
      recordHostCalls(false);
      EXPECT_FALSE(window(tip.id).visible) << (by_button ? "closed by its button" : "closed when it loses the focus");
      const std::vector<std::string> calls = events("hostcall", from);
      EXPECT_NE(std::find(calls.begin(), calls.end(), show_wnd), calls.end());
      // Both ways of closing hide the window, so its visibility alone could not tell them apart;
      // the recorded calls can.
      EXPECT_EQ(std::find(calls.begin(), calls.end(), set_visible), calls.end());
    }
  }
}

TEST_F(TipWndsTest, TheTextsCarryTheirLinksNumbersAndColours) {
  EXPECT_TRUE(
      in_order(control("109/tip1").markup,
               {"1、", "type=openwindow,winid=820,eventid=82004,param1=0,txt=签到)", "#(br,2)", "2、",
                "close=1,type=openwindow,winid=936,txt=天梯赛)", "#(br,2)", "3、",
                "close=0,type=gotoloc,npcid=32022,mapid=5,x=55,y=75,txt=热血沙场活动)", "#(br,2)", "4、",
                "close=1,type=openwindow,winid=1028,eventid=10280,param1=2,txt=公会领地争夺战)", "#(br,2)",
                "5、", "close=1,type=openwindow,winid=1028,eventid=10280,param1=1,txt=仙界争霸战)", "#(br,2)",
                "6、", "close=0,type=gotoloc,npcid=34165,mapid=3,x=106,y=43,txt=试炼谷副本)"}));
  // The list above leaves out the first link's close value, so the six values are checked on their
  // own. Were the first one 0, they would run 0, 1, 0, 1, 1, 0: the search would take links 2, 4
  // and 6 and then find no fourth part.
  EXPECT_TRUE(in_order(control("109/tip1").markup,
                       {"close=1", "close=1", "close=0", "close=1", "close=1", "close=0"}));
  EXPECT_TRUE(
      in_order(control("104/tip1").markup, {"#(color,%%255,255,255%%)1、", "#(color,orange)100%",
                                            "#(color,orange)23%", "#(color,orange)14%", "2、", "3、"}));
  EXPECT_TRUE(in_order(control("942/tip1").markup, {"前三次", "经验"}));
  EXPECT_TRUE(in_order(control("943/tip1").markup, {"1、", "6次", "2、", "300#(image,8503)", "3、", "冷却",
                                                    "4、", "经验", "5、", "前300名", "仙界争霸战"}));
  EXPECT_TRUE(
      in_order(control("823/tip1").markup, {"#(linespace,4)1、", "#(color,orange)", "2、",
                                            "#(color,pinzhipurple)", "3、", "#(color,yellow)", "4、"}));
}

TEST_F(TipWndsTest, TheServerPopsTheDungeonClearingHint) {
  ASSERT_TRUE(serverSends(R"({"module":"tip_wnd","msg_code":"showTongguanwnd"})").ok());
  const std::vector<std::string> notices = events("notice");
  // Checked before the element is read, and it also shows that the hint is popped once.
  ASSERT_EQ(notices.size(), 1u);
  // The event's text is the word pop, a space and the markup, so the constant is compared as a
  // whole; the parts below then check what the constant itself says.
  EXPECT_EQ(notices[0], "pop " + std::string(guide::TipWnds::kTongguanHint));
  EXPECT_TRUE(in_order(
      notices[0], {"pop 通过以下方法，您可以更高效的通关副本！#(br,2)", "1、",
                   "close=0,type=openwindow,winid=102,optype=3,eventid=10201,param1=1,txt=前往强化)", "2、",
                   "close=0,type=openwindow,winid=95,optype=3,eventid=256,param1=1,txt=升级修为技能)"}));
}

TEST_F(TipWndsTest, AnyOtherCodeChangesNothingAndTracesNothing) {
  const std::size_t before = mark();
  ASSERT_TRUE(serverSends(R"({"module":"tip_wnd","msg_code":"showSomethingElse"})").ok());
  const std::vector<sim::Event> after = events_since(before);
  // The one event left is the arrival of the message itself. An unknown code is passed over
  // without an error trace here, unlike in the city defender, which traces its unknown commands.
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].kind, "server");
}

}  // namespace
}  // namespace fl::test

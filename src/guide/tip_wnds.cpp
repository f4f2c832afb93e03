/*
 * Builds the five help windows from one table and answers one server message with a fixed pop-up
 * hint. load() walks kTips once: it creates the window, parses the row's markup into its text
 * control and binds both ways of closing to one handler that carries the window's id. It then
 * registers the "tip_wnd" route, whose handler touches none of these windows.
 */
#include "guide/tip_wnds.h"

namespace fl::guide {

namespace {

// Adjacent literals are joined with nothing between them, so a link may run over two lines, as
// those of items 4 and 5 do.
constexpr std::string_view kHonourTip =
    "1、每日完成#(link,0,underlinetype=1,close=1,type=openwindow,winid=820,eventid=82004,param1=0,txt=签到)"
    "可获得荣誉值。#(br,2)"
    "2、参加#(link,0,underlinetype=1,close=1,type=openwindow,winid=936,txt=天梯赛)，无论胜负都可获得荣誉值。"
    "#(br,2)"
    "3、参加#(link,0,underlinetype=1,close=0,type=gotoloc,npcid=32022,mapid=5,x=55,y=75,txt=热血沙场活动)"
    "可获得荣誉值。#(br,2)"
    "4、参加#(link,0,underlinetype=1,close=1,type=openwindow,winid=1028,eventid=10280,param1=2,"
    "txt=公会领地争夺战)可获得荣誉值。#(br,2)"
    "5、参加#(link,0,underlinetype=1,close=1,type=openwindow,winid=1028,eventid=10280,param1=1,txt="
    "仙界争霸战)"
    "可获得荣誉值。#(br,2)"
    "6、通关#(link,0,underlinetype=1,close=0,type=gotoloc,npcid=34165,mapid=3,x=106,y=43,txt=试炼谷副本)"
    "可获得荣誉值。";

// White is restored before an orange piece and set again after it, so two colours are never open
// at once. The percentages are plain text and follow no computed rate.
constexpr std::string_view kRefineTip =
    "#(color,%%255,255,255%%)1、精炼可为装备开启额外属性：开启一条的几率为#(color,restore)"
    "#(color,orange)100%#(color,restore)#(color,%%255,255,255%%)，两条为#(color,restore)"
    "#(color,orange)23%#(color,restore)#(color,%%255,255,255%%)，三条为#(color,restore)"
    "#(color,orange)14%#(color,restore)#(color,%%255,255,255%%)。#(br,1)"
    "2、额外属性的种类和数值在精炼时随机产生。#(br,1)"
    "3、再次精炼会替换原有的#(color,restore)#(color,orange)额外属性#(color,restore)"
    "#(color,%%255,255,255%%)。#(color,restore)";

constexpr std::string_view kArenaTip =
    "1、每天前三次进入竞技场可获得丰厚的经验奖励。#(br,1)"
    "2、之后再进入竞技场仍可挑战，但不再获得额外经验。";

constexpr std::string_view kLadderTip =
    "1、每天至少可挑战6次。#(br,1)"
    "2、每次挑战无论胜负都可获得游戏币，每天最多300#(image,8503)。#(br,1)"
    "3、挑战失败后需要等待冷却时间，才能再次挑战。#(br,1)"
    "4、每次挑战都可获得经验。#(br,1)"
    "5、天梯排名前300名的玩家可参加仙界争霸战。";

constexpr std::string_view kPeachTip =
    "#(linespace,4)1、采摘仙桃有机会获得#(color,orange)珍稀伙伴#(color,restore)。#(br,1)"
    "2、采摘仙桃有机会获得#(color,pinzhipurple)伙伴技能书#(color,restore)。#(br,1)"
    "3、采摘仙桃有机会获得#(color,yellow)伙伴装备#(color,restore)。#(br,1)"
    "4、采摘仙桃还可获得大量经验和游戏币。";

}  // namespace

// Rows 942 and 943 share one layout file, so only the id tells their windows apart.
const std::array<TipWnds::Tip, 5> TipWnds::kTips = {{
    {109, "Data/Scp/Windows/Windows_Goods.scp", kHonourTip},
    {104, "Data/Scp/Windows/Windows_WorkSkillMain.scp", kRefineTip},
    {942, "Data/Scp/Windows/Windows_Arena.scp", kArenaTip},
    {943, "Data/Scp/Windows/Windows_Arena.scp", kLadderTip},
    {823, "Data/Scp/Windows/Windows_Activity.scp", kPeachTip},
}};

const std::string_view TipWnds::kTongguanHint =
    "通过以下方法，您可以更高效的通关副本！#(br,2)"
    "1、#(link,0,underlinetype=1,close=0,type=openwindow,winid=102,optype=3,eventid=10201,param1=1,txt="
    "前往强化)"
    "装备，提升战斗力。#(br,1)"
    "2、#(link,0,underlinetype=1,close=0,type=openwindow,winid=95,optype=3,eventid=256,param1=1,"
    "txt=升级修为技能)，提升角色实力。";

const core::Route<TipWnds> TipWnds::kRoutes[] = {
    {"showTongguanwnd", &TipWnds::on_show_tongguan, R"({"module":"tip_wnd","msg_code":"showTongguanwnd"})"},
};

void TipWnds::load() {
  for (const Tip& tip : kTips) {
    host::IWindow& wnd = create_window(tip.layout, tip.id);
    host::IHtml& text = need<host::IHtml>(wnd, kText);
    // Emptied first, so nothing the layout put there stands beside the markup.
    text.Clear();
    text.ParseContext(tip.markup);
    // The layer never opens a tip; it only closes one that loses the focus or is closed, through
    // the window system as any window the host shows by id.
    auto close = [this, id = tip.id](const Event&) { host().WndSystem().ShowWnd(id, 0); };
    on(wnd, host::XWIN_EVENT_DEACTIVATE, close);
    on_click(need<host::IButton>(wnd, kClose), close);
  }
  // Registered once, after the loop; a code other than "showTongguanwnd" is ignored.
  routes("tip_wnd", kRoutes, core::UnknownCode::ignore());
}

// The parameter is unnamed because no field is read: the code's arrival alone shows the hint.
void TipWnds::on_show_tongguan(const core::Msg&) {
  host().API_ShowSystemMessage(host::enSysMsgDisplayType_Pop, kTongguanHint);
}

}  // namespace fl::guide

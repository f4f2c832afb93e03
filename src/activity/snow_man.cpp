#include "activity/snow_man.h"

namespace fl::activity {

// Three numbered sections, each heading in yellow and followed by a full-width colon: the
// condition on the heading's line, each time on a line of its own, the course in a paragraph.
const std::string_view SnowManAct::kRules =
    "1、#(color,yellow)参加条件#(color,restore)：等级 ≥ 35"
    "#(br,1)"
    "2、#(color,yellow)活动时间#(color,restore)："
    "#(br,1)    11：00-11：20"
    "#(br,1)    14：00-14：20"
    "#(br,1)    18：00-18：20"
    "#(br,1)    22：00-22：20"
    "#(br,1)"
    "3、#(color,yellow)玩法介绍#(color,restore)："
    "#(br,1)    "
    "击败2000个小雪人后，将出现10个雪怪；击败这10个雪怪后，雪人王现身；雪人王被击败30秒后副本关闭。"
    "击败小雪人、雪怪和雪人王均可获得大量经验和物品。";

const core::Route<SnowManAct> SnowManAct::kRoutes[] = {
    {"counterMsg", &SnowManAct::counterMsg,
     R"({"module":"SnowManAct","msg_code":"counterMsg","counterMsg":"剩余小雪人：1999"})"},
};

void SnowManAct::load() {
  global_action(kChangScene, [this] { ChangScene(); });
  listen(core::ListenerList::DataReady, [this](const Args&) {
    ChangScene();
    return Value();
  });
  routes(kModule, kRoutes);
  init();
}

void SnowManAct::init() {
  host::IWindow& panel = create_window(kLayout, kPanelID);
  host::ILabel& count = need<host::ILabel>(panel, "剩余计数");
  on_click(need<host::IButton>(panel, "离开按钮"), [this](const Event&) { Leave(); });
  on_click(need<host::IButton>(panel, "规则按钮"),
           [this](const Event&) { host().WndSystem().ShowWnd(kRulesID, 1); });
  bind_rect_changed(panel, kChangScene);

  host::IWindow& rules = create_window(kLayout, kRulesID);
  host::IHtml& text = need<host::IHtml>(rules, "tip1");
  on_click(need<host::IButton>(rules, "btn_close"),
           [this](const Event&) { host().WndSystem().ShowWnd(kRulesID, 0); });
  text.Clear();
  text.ParseContext(kRules);

  panel_ = hold(panel);
  count_ = hold(count);
}

// ---- the message handler ------------------------------------------------------------------------

void SnowManAct::counterMsg(const core::Msg& msg) {
  // Kept on the label, shown or hidden, until the next count.
  count_->setText(core::field<std::string_view>(msg, "counterMsg"));
}

// ---- the panel ----------------------------------------------------------------------------------

void SnowManAct::ChangScene() {
  if (panel_.empty()) return;
  host::IHost& h = host();
  if (!h.core().getHero() || h.g_pGlobal().GetClientWorld().GetMapID() != kMapID) {
    panel_->SetVisible(false);
    return;
  }
  ResetPos();
  panel_->SetVisible(true);
}

void SnowManAct::ResetPos() {
  if (panel_.empty()) return;
  host().XWinUtil().AlignWindow(&host().WndSystem().GetGameDesktop(), panel_, host::enXUAlign_RIGHT_RIGHT,
                                host::enXUAlign_TOP_TOP, 0, 0, kPanelTop, 0, false);
}

void SnowManAct::Leave() {
  send(kModule, "Leave");
}

}  // namespace fl::activity

#include "activity/chumo_wnd.h"

#include <string>

#include "core/number_text.h"

namespace fl::activity {

// How often the task may be done (the server's daily cap decides), the grades and what they pay,
// combining tokens, and what a jade tablet does.
const std::string_view ChumoWnd::kHelpText =
    "1.除魔任务每天可以完成三次。"
    "#(br,2)"
    "2.除魔令分为五个品质：白（1倍），绿（2倍），蓝（3倍），紫（4倍），橙（5倍），"
    "任务获得的经验取决于除魔令的颜色。"
    "#(br,2)"
    "3.五个同品质的除魔令可以通过打造界面的合成功能合成一个更高品质的除魔令。"
    "#(br,2)"
    "4.玉牌在接取任务时使用，可以提升当前任务的品质。";

const core::Route<ChumoWnd> ChumoWnd::kRoutes[] = {
    {"take_task", &ChumoWnd::take_task, R"({"module":"slayerCall","msg_code":"take_task"})"},
    {"give_good", &ChumoWnd::give_good, R"({"module":"slayerCall","msg_code":"give_good","good_ID":21003})"},
    {"openui", &ChumoWnd::ignored, R"({"module":"slayerCall","msg_code":"openui"})"},
    {"change", &ChumoWnd::ignored, R"({"module":"slayerCall","msg_code":"change"})"},
};

// ---- load ---------------------------------------------------------------------------------------

void ChumoWnd::load() {
  routes(kModule, kRoutes);

  const core::Ref<host::IWindow> w = create_window(kLayout, kWndID);
  host::IButton& close_btn = need<host::IButton>(w, "close");
  const core::Ref<host::IButton> change = need<host::IButton>(w, "change");
  const core::Ref<host::IButton> take = need<host::IButton>(w, "take_task");
  host::IButton& help = need<host::IButton>(w, "help");
  const core::Ref<host::IItemViewBox> myling = need<host::IItemViewBox>(w, "myling");
  const core::Ref<host::IViewBoxMgr> ling_list = need<host::IViewBoxMgr>(w, "ling_list");
  const core::Ref<host::ILabel> yb_count = need<host::ILabel>(w, "lbl_yb_count");
  const core::Ref<host::ILabel> ratio = need<host::ILabel>(w, "lbl_ratio");

  // Every control found: only now are the handlers bound.
  global_action(kChangeClicked, [this] { change_clicked(); });
  global_action(kQuickPayCallBack, [this] { show_tablets(); });
  bind(*change, host::XWIN_EVENT_CLICK, kChangeClicked);
  on_click(close_btn, [this](const Event&) { close(); });
  on_click(take, [this](const Event&) { send(kModule, "take_task"); });
  on_click(help, [this](const Event&) {
    host().g_pGlobal().GetMainUI().ShowHelpWnd(kHelpWndID, kHelpText, kHelpTitle);
  });
  on_show(w, [this](const Event&) { show_tablets(); });

  wnd_ = w;
  change_ = change;
  take_task_ = take;
  myling_ = myling;
  ling_list_ = ling_list;
  yb_count_ = yb_count;
  ratio_ = ratio;
}

// ---- the message handler ------------------------------------------------------------------------

void ChumoWnd::take_task(const core::Msg&) {
  // The task is taken: the tablets are the bag's again and the window goes.
  release_tablets();
  wnd_->SetVisible(false);
}

void ChumoWnd::give_good(const core::Msg& msg) {
  const host::GoodsId token = core::field<std::int64_t>(msg, "good_ID");
  change_->SetEnabled(true);
  take_task_->SetEnabled(true);
  myling_->SetItem(token, 1);
  // The next change request names the token now held.
  myling_->SetPropertyInt32(kGoodsIdProp, token);
  grade_ = grade_of(token);
  std::string text = "x ";
  text += core::NumberText(grade_).view();
  ratio_->setText(text);
}

void ChumoWnd::ignored(const core::Msg&) {}

// ---- the window ---------------------------------------------------------------------------------

void ChumoWnd::change_clicked() {
  host::IPacketPart* b = bag();
  if (!b) return;
  if (b->GetDestroyNumByGoodsID(yb_goods_id) < 1) {
    // No tablet: the player may buy one; the change waits for the next click.
    host().g_pGlobal().GetGoodsClient().ShowQuickPaymentShop(yb_goods_id, kQuickPayCallBack);
    return;
  }
  for (int i = 0, n = ling_list_->GetSize(); i < n; ++i)
    if (host::IItemViewBox* box = ling_list_->GetViewBox(i)) box->SetShowForeImg(false);
  // The buttons stay enabled: the server refuses what it will not do.
  send(kModule, "change", {{"good_id", myling_->GetPropertyInt32(kGoodsIdProp)}});
}

void ChumoWnd::show_tablets() {
  host::IPacketPart* b = bag();
  if (!b) return;
  yb_count_->setText(core::NumberText(b->GetDestroyNumByGoodsID(yb_goods_id)));
}

void ChumoWnd::close() {
  release_tablets();
  wnd_->SetVisible(false);
}

void ChumoWnd::release_tablets() {
  if (host::IPacketPart* b = bag()) b->LockGoods(yb_goods_id, false);
}

host::IPacketPart* ChumoWnd::bag() const {
  host::IHero* hero = host().core().getHero();
  return hero ? hero->GetPacketPart() : nullptr;
}

}  // namespace fl::activity

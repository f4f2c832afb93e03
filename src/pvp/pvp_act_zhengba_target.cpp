#include "pvp/pvp_act_zhengba_target.h"

#include "pvp/pvp_act_main_wnd.h"

namespace fl::pvp {

const core::Route<ZBTargetClient> ZBTargetClient::kRoutes[] = {
    {"get_gift_cfg", &ZBTargetClient::get_gift_cfg,
     R"({"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg","target_table":{"gifts":[)"
     R"({"id":1,"canget":1,"iconId":8601,"description":"在仙界争霸中获得第一名",)"
     R"("rewards":[{"rewardtype":"money","id":30,"nums":3000}]}]}})"},
};

void ZBTargetClient::load() {
  if (PvpActClient* hub = rt().module<PvpActClient>()) hub->set_target_init([this] { init(); });
}

void ZBTargetClient::init() {
  const core::Ref<host::IWindow> w = create_window(PvpActClient::kZhengbaLayout, kWndID);
  const core::Ref<host::IPanelMgr> panels = need<host::IPanelMgr>(need<host::IScrollMgr>(w, "滚动管理"), "礼包列表");
  gifts_.build_panels(*panels, {"条件", "金币值", "已领图片", "领取按钮"});
  std::vector<core::Ref<host::IStaticBitmap>> titles;
  titles.reserve(gifts_.panels().size());
  for (const GiftTable::Panel& p : gifts_.panels()) {
    titles.push_back(need<host::IStaticBitmap>(p.window, "称号图片"));
    on_click(p.claim, [this](const Event& e) { gifts_.claim(host().g_pGlobal(), e.tag1()); });
  }
  titles_ = std::move(titles);
  // A function value on 1028, after the PvP window's own show reaction bound by name.
  if (PvpActMainWnd* main = rt().module<PvpActMainWnd>(); main && !main->window().empty())
    on_show(main->window(), [this](const Event&) { refresh(); });
  on_show(w, [this](const Event&) { refresh(); });
  on_click(need<host::IButton>(w, "btn_close"), [this](const Event&) { host().WndSystem().ShowWnd(kWndID, 0); });
  routes(kModule, kRoutes);
  wnd_ = w;
  page_ = rt().module<ZBClient>();
}

void ZBTargetClient::refresh() const {
  gifts_.request(host().g_pGlobal());
}

void ZBTargetClient::get_gift_cfg(const core::Msg& msg) {
  if (gifts_.apply(msg) == GiftTable::Applied::Dropped) return;
  const GiftTable::Drawn drawn = gifts_.draw(kHeadlineIcon, [this](const GiftRow& row, const GiftTable::Panel& p) {
    draw_title(static_cast<std::size_t>(&p - gifts_.panels().data()), row);
  });
  if (page_ && !page_->title_button().empty()) page_->title_button()->PlayAni(drawn.claimable > 0);
}

// A row without an icon, or an icon the host lacks, leaves the image as it was.
void ZBTargetClient::draw_title(std::size_t panel, const GiftRow& row) {
  if (!row.iconId || panel >= titles_.size()) return;
  const host::IImage* icon = host().g_pGlobal().GetResourceMgr().RequestIcon2(*row.iconId);
  if (!icon) return;
  // Scaled to the same width, both ways alike; an icon without a width is drawn as it is.
  const int width = icon->GetWidth();
  const double scale = width > 0 ? kTitleWidth / width : 1.0;
  titles_[panel]->SetBitmapIcon(*row.iconId, host::XDrawCxt{scale, scale});
}

}  // namespace fl::pvp

/*
 * Builds the ladder target page once, wires its events and redraws it from the server's replies.
 * lm_target_init has to run first, since refresh and get_gift_cfg use the widgets it fills in. A
 * show of either watched window runs refresh, which sends the request; the reply arrives through
 * the route at get_gift_cfg, which has the gift table take it in and then draws from that table.
 */
#include "pvp/laddersmatch_target.h"

#include "core/ui_kit.h"
#include "pvp/laddersmatch_client.h"

namespace fl::pvp {

const core::Route<LMTargetClient> LMTargetClient::kRoutes[] = {
    {"get_gift_cfg", &LMTargetClient::get_gift_cfg,
     R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift_cfg","lm_target_table":{)"
     R"("description":"天梯排名达到目标即可领取奖励","gifts":[{"id":1,"canget":1,"description":"天梯排名进入前500名",)"
     R"("rewards":[{"rewardtype":"money","id":2,"nums":1500},{"rewardtype":"goods","id":21026,"nums":2,)"
     R"("quality":-1}]}]}})"},
};

void LMTargetClient::lm_target_init() {
  if (!wnd_.empty()) throw ScriptError("lm_target_init: the ladder target page is built already");
  host::IDesktop& desktop = host().WndSystem().GetGameDesktop();
  // Both windows are looked up before the page is created, so a missing one throws with nothing
  // built yet.
  host::IWindow* arena = desktop.FindWindowByID(kArenaID);
  host::IWindow* honour = desktop.FindWindowByID(kHonourID);
  if (!arena) throw ScriptError("window 936 is not on the game desktop");
  if (!honour) throw ScriptError("window 1034 is not on the game desktop");

  const core::Ref<host::IWindow> w = create_window(kLayout, kWndID);
  description_ = need<host::IHtml>(w, "描述");
  const core::Ref<host::IHtml> link = need<host::IHtml>(w, "修为链接");
  progress_ = need<host::IStaticBitmap>(w, "进度图片");
  progress_text_ = need<host::IHtml>(w, "进度值");
  rank_ = need<host::IHtml>(w, "名次值");
  const core::Ref<host::IPanelMgr> panels =
      need<host::IPanelMgr>(need<host::IScrollMgr>(w, "滚动管理"), "礼包列表");

  gifts_.build_panels(*panels, {"条件描述", "金币值", "已领图片", "领取按钮"});
  std::vector<core::Ref<host::IViewBoxMgr>> rewards;
  rewards.reserve(gifts_.panels().size());
  for (const GiftTable::Panel& p : gifts_.panels()) {
    rewards.push_back(need<host::IViewBoxMgr>(p.window, "奖励管理器"));
    on_click(p.claim, [this](const Event& e) { gifts_.claim(host().g_pGlobal(), e.tag1()); });
  }
  // Filled in panel order, so an index into gifts_.panels() is also the index here.
  rewards_ = std::move(rewards);

  link->Clear();
  link->ParseContext(kSkillLink);
  // Function values, after the ladder page's own on 936 and the honour window's page selection.
  on_show(*arena, [this](const Event&) { refresh(); });
  on_show(*honour, [this](const Event&) { refresh(); });
  routes(kModule, kRoutes);
  // The guard at the top tests wnd_, so it is set only after the lookups that can throw.
  wnd_ = w;
  page_ = rt().module<LMClient>();
}

void LMTargetClient::refresh() {
  // Asked for even without a hero.
  gifts_.request(host().g_pGlobal());
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  LMClient::draw_hero_rank(*rank_, hero->GetCrtProp(host::enProp_Actor_LM_No), text_);
}

void LMTargetClient::get_gift_cfg(const core::Msg& msg) {
  // A reply that does not read changes nothing; a status-only one before any table is dropped.
  if (gifts_.apply(msg) == GiftTable::Applied::Dropped) return;
  description_->Clear();
  if (const GiftTableData* table = gifts_.table(); table && !table->description.empty())
    description_->ParseContext(table->description);

  const GiftTable::Drawn drawn =
      gifts_.draw(kHeadlineIcon, [this](const GiftRow& row, const GiftTable::Panel& p) {
        // The subtraction turns p into its index, 2 for the third panel. It needs p to refer to
        // the element inside gifts_.panels(); a copy would give a meaningless offset.
        show_goods_by_position(*rewards_[static_cast<std::size_t>(&p - gifts_.panels().data())], row);
      });

  // The claimed share; a table without rows has none.
  const int width = drawn.rows == 0 ? 0 : static_cast<int>(kProgressWidth * drawn.claimed / drawn.rows);
  // With 3 of 8 rows claimed, 245 * 3 / 8 gives a width of 91, the fraction being dropped.
  set_width(*progress_, width);
  progress_text_->Clear();
  progress_text_->ParseContext(
      core::slash_text(static_cast<std::int64_t>(drawn.claimed), static_cast<std::int64_t>(drawn.rows)));

  // Set on each reply that is not dropped, so the flag goes back to false once no goal is
  // claimable.
  if (page_ && !page_->honour_button().empty()) page_->honour_button()->PlayAni(drawn.claimable > 0);
}

}  // namespace fl::pvp

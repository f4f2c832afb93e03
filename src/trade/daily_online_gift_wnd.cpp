/*
 * Draws the online gift's countdown and rewards from a JSON state and passes the player's claim to
 * the activity client. Loading finds the controls, publishes the handlers as named globals and
 * binds the window's events to those names. Each accepted state redraws everything: the old
 * drawing is cleared, then the text and claim button follow the remaining time, then the rewards
 * fill their boxes. Nothing of a state is kept for later, so the countdown moves only when another
 * one arrives.
 */
#include "trade/daily_online_gift_wnd.h"

#include <algorithm>
#include <optional>

#include "core/number_text.h"
#include "pvp/gift_table.h"
#include "trade/gift_extend.h"

namespace fl::trade {

namespace {

constexpr std::string_view kHours = "#(color,light_green)小时#(color,restore)";
constexpr std::string_view kMinutes = "#(color,light_green)分#(color,restore)";
constexpr std::string_view kSecondsLeft = "#(color,light_green)秒后可以领取#(color,restore)";

}  // namespace

void DailyOnlineGiftWnd::load() {
  host::IWindow& wnd = create_window(kLayout, kWndID);
  desc_ = need<host::IHtml>(wnd, "描述");
  boxes_ = need<host::IViewBoxMgr>(wnd, "物品栏");
  host::IButton& close = need<host::IButton>(wnd, "关闭按钮");
  get_ = need<host::IButton>(wnd, "领取奖励按钮");
  thiswnd_ = hold(wnd);

  global_action(kOnShow, [] {});
  global_action(kBtnClose, [this] { thiswnd_->SetVisible(false); });
  // The claim is sent and the window hidden at once, without waiting for a result.
  global_action(kBtnGet, [this] {
    host().g_pGlobal().GetActivityClient().GetDailyOLGift();
    thiswnd_->SetVisible(false);
  });
  global(kUpdateUi, [this](const Args& a) {
    daily_online_wnd_update_ui(a[0].to_text_strict("the gift state"));
  });
  bind(wnd, host::XWIN_EVENT_SHOW, kOnShow);
  bind(close, host::XWIN_EVENT_CLICK, kBtnClose);
  bind(*get_, host::XWIN_EVENT_CLICK, kBtnGet);
  rt().set_global(kThisWnd, Value(static_cast<host::IObject*>(&wnd)));
}

// Leading units are left out, but lower ones stay even at zero: 45 shows seconds alone, 3600 shows
// 1 hour, 0 minutes, 0 seconds, and 3725 shows 1, 2 and 5. Exactly 0 still counts as waiting; only
// a negative time is claimable.
void DailyOnlineGiftWnd::countdown_text(double need_time, std::string& out) {
  out.clear();
  if (need_time < 0) {
    out.append(kClaimable);
    return;
  }
  const std::int64_t whole = pvp::reward_count(need_time);
  const std::int64_t hours = whole / 3600;
  const std::int64_t minutes = whole % 3600 / 60;
  const std::int64_t seconds = whole % 60;
  if (whole >= 3600) out.append(core::NumberText(hours).view()).append(kHours);
  if (whole >= 60) out.append(core::NumberText(minutes).view()).append(kMinutes);
  out.append(core::NumberText(seconds).view()).append(kSecondsLeft);
}

void DailyOnlineGiftWnd::daily_online_wnd_update_ui(std::string_view text) {
  if (!thiswnd_->IsVisible()) return;
  desc_->Clear();
  const int size = boxes_->GetSize();
  // Emptied up front because the reward loop skips some boxes, which would otherwise keep the
  // goods of the previous state.
  for (int k = 0; k < size; ++k)
    if (host::IItemViewBox* box = boxes_->GetViewBox(k)) box->ClearItem();

  const core::MsgDecoder::Decoded decoded = rt().decode(text);
  const core::Msg* state = decoded.record();
  if (!state) throw ScriptError("the daily online gift state is not a JSON object");
  const double need_time = core::optional_field<double>(*state, "nNeedTime").value_or(0);
  // Uses the same below-zero test as countdown_text, so button and text agree; a missing nNeedTime
  // reads as 0 and keeps the button disabled.
  get_->SetEnabled(need_time < 0);
  countdown_text(need_time, text_);
  desc_->ParseContext(text_);

  host::IHost& h = host();
  const host::IHero* hero = h.core().getHero();
  // Without a hero there is no occupation or sex to check equipment against, so the boxes stay
  // empty while the countdown is already drawn.
  if (!hero) return;
  const std::int64_t occupation = hero->GetCrtProp(host::enProp_Actor_Occupation);
  const std::int64_t sex = hero->GetCrtProp(host::enProp_Sex);
  // Capped at the number of boxes: a count of 9 with 6 boxes reads rewards 1 to 6, and a count of
  // 0 or less reads none.
  const std::int64_t count =
      std::min<std::int64_t>(core::optional_field<std::int64_t>(*state, "count").value_or(0), size);
  for (std::int64_t i = 1; i <= count; ++i) {
    // A reward without its id leaves its box empty; its other numbers read as 0.
    const std::optional<std::int64_t> id = core::optional_field<std::int64_t>(*state, NumberedName("id_", i));
    if (!id) continue;
    const std::int64_t kind =
        core::optional_field<std::int64_t>(*state, NumberedName("rewardtype_", i)).value_or(0);
    const double num = core::optional_field<double>(*state, NumberedName("num_", i)).value_or(0);
    const std::int64_t quality =
        core::optional_field<std::int64_t>(*state, NumberedName("quality_", i)).value_or(0);
    host::GoodsId goods = *id;
    if (kind == kGoods) {
      // Unsuitable equipment keeps its box empty; the later rewards keep their own boxes.
      if (pvp::unfit_equipment(h, goods, occupation, sex)) continue;
    } else if (kind == kMoney) {
      goods = pvp::currency_display_goods(*id);
    }
    // Field numbers start at 1 and boxes at 0, so id_3 goes to box 2.
    if (host::IItemViewBox* box = boxes_->GetViewBox(static_cast<int>(i - 1)))
      box->SetItem(goods, pvp::reward_count(num), false, quality);
  }
}

}  // namespace fl::trade

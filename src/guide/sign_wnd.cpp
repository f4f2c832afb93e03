/*
 * Drives the sign-in window by requests and replies. Showing the window asks for the goods list,
 * and the reply fills the day row; claiming sends a second request and hides the frame, and its
 * confirmation redraws the stamps. The signed-day count and last sign time are read from the
 * hero's properties when a reply arrives, so nothing about progress is stored here.
 */
#include "guide/sign_wnd.h"

#include <string>

namespace fl::guide {

namespace {

constexpr std::string_view kModule = "sign";
constexpr std::string_view kClaimButton = "领取奖励";
constexpr std::string_view kStampPrefix = "已签到";
constexpr std::string_view kLabelPrefix = "day";
constexpr std::string_view kBoxRow = "viewboxMgr1";
constexpr std::int64_t kRewardQuality = 0;

}  // namespace

const core::Route<SignWnd> SignWnd::kRoutes[] = {
    {"ShowSignWnd", &SignWnd::on_show_sign_wnd,
     R"({"module":"sign","msg_code":"ShowSignWnd","goodsList":[{"goodsID":20001,"num":1},)"
     R"({"goodsID":20002,"num":2},{"goodsID":20003,"num":1},{"goodsID":20004,"num":5},)"
     R"({"goodsID":20005,"num":1}]})"},
    {"SignRewardGetOK", &SignWnd::on_sign_reward_get_ok, R"({"module":"sign","msg_code":"SignRewardGetOK"})"},
};

// ---- load-time work -----------------------------------------------------------------------------

void SignWnd::load() {
  host::IWindow* frame = host().WndSystem().GetGameDesktop().FindWindowByID(kFrameID);
  // Built inside the frame when that exists, and on its own otherwise. Showing and hiding go
  // through the frame's id in both cases.
  wnd_ = frame ? create_window(kLayout, kWndID, *frame) : create_window(kLayout, kWndID);
  claim_ = need<host::IButton>(*wnd_, kClaimButton);
  host::IViewBoxMgr& row = need<host::IViewBoxMgr>(*wnd_, kBoxRow);
  for (int i = 0; i < kDays; ++i) {
    // Control names count from 1 and goods boxes from 0, so i = 0 pairs "day1" with box 0.
    const std::string day = std::to_string(i + 1);
    stamps_[i] = need<host::IWindow>(*wnd_, std::string(kStampPrefix) + day);
    labels_[i] = need<host::ILabel>(*wnd_, std::string(kLabelPrefix) + day);
    boxes_[i] = hold(row.GetViewBox(i));
    if (boxes_[i].empty())
      throw ScriptError("window 821 has no goods box " + std::to_string(i) + " in " + std::string(kBoxRow));
    stamps_[i]->SetVisible(false);
  }

  global_action(kOnShow, [this] { send(kModule, "GetSignGoodsList"); });
  bind(*wnd_, host::XWIN_EVENT_SHOW, kOnShow);
  global_action(kOnClaim, [this] {
    send(kModule, "GetSignReward");
    host().WndSystem().ShowWnd(kFrameID, 0);
  });
  bind(*claim_, host::XWIN_EVENT_CLICK, kOnClaim);
  routes(kModule, kRoutes, core::UnknownCode::ignore());
}

// ---- messages -----------------------------------------------------------------------------------

void SignWnd::on_show_sign_wnd(const core::Msg& msg) {
  // The whole reply is read before anything is shown, so a bad one changes nothing.
  std::array<Reward, kDays> rewards{};
  std::size_t day = 0;
  // Entries beyond kDays are dropped. A shorter list leaves the remaining rewards with given
  // false, which blanks their label and box below.
  for (const core::Msg entry : core::field<core::MsgList>(msg, "goodsList")) {
    if (day == rewards.size()) break;
    rewards[day++] = {core::field<host::GoodsId>(entry, "goodsID"), core::field<std::int64_t>(entry, "num"),
                      true};
  }
  // Throws when there is no hero, and so comes before the first change to the window.
  const host::IHero& h = hero();
  // With the count at kDays, a last sign time of today shows the full row of stamps, while an
  // earlier day shows none.
  const std::int64_t signed_days = h.GetCrtProp(host::enProp_Actor_Sign_Flag);
  host::IXDate& clock = host().XDate();
  const bool signed_today =
      clock.IsSameDay(h.GetCrtProp(host::enProp_Actor_Sign_Last_time), clock.GetCurrentVTime());

  // Showing the window sends the request that this reply answers, so when it is already visible
  // only its content is refreshed.
  if (!wnd_->IsVisible()) host().WndSystem().ShowWnd(kFrameID, 1);
  // A finished cycle not yet renewed today is shown empty: the next claim begins a new one.
  show_stamps(!signed_today && signed_days == kDays ? 0 : signed_days);
  host::ICore& core = host().core();
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const Reward& r = rewards[i];
    // Goods without a configuration get an empty label, but their box is still filled from the id
    // and count.
    const host::GoodsConfig* goods = r.given ? core.getGoodsConfig(r.goods) : nullptr;
    labels_[i]->setText(goods ? std::string_view(goods->szName) : std::string_view());
    boxes_[i]->ClearItem();
    if (r.given) boxes_[i]->SetItem(r.goods, r.count, false, kRewardQuality);
  }
  claim_->SetEnabled(!signed_today);
}

// The message body is not used: the new count comes from the hero. It is not reset to 0 here, so
// claiming the last day shows the row complete.
void SignWnd::on_sign_reward_get_ok(const core::Msg&) {
  claim_->SetEnabled(false);
  show_stamps(hero().GetCrtProp(host::enProp_Actor_Sign_Flag));
}

// ---- helpers ------------------------------------------------------------------------------------

void SignWnd::show_stamps(std::int64_t signed_days) {
  for (int i = 0; i < kDays; ++i)
    stamps_[i]->SetVisible(i < signed_days);
}

const host::IHero& SignWnd::hero() const {
  const host::IHero* h = host().core().getHero();
  if (!h) throw ScriptError("sign: there is no hero");
  return *h;
}

}  // namespace fl::guide

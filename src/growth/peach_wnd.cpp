#include "growth/peach_wnd.h"

#include <algorithm>
#include <cstdint>

#include "base/message_ask_box.h"

namespace fl::growth {

namespace {

// ---- tables -------------------------------------------------------------------------------------

// The panel managers of the three peaches, in the order three-, six-, nine-thousand-year.
constexpr std::string_view kPanelMgrs[] = {"PanelMgr3K", "PanelMgr6K", "PanelMgr9K"};

// The preview goods of each peach, shown in this order in the boxes of its panel.
constexpr PeachGoods Peach_Goods_List[3][3] = {
    {{28036, 1}, {21053, 1}, {21005, 1}},
    {{28031, 20}, {28034, 1}, {28035, 1}},
    {{28031, 150}, {28032, 1}, {28033, 1}},
};

// The paid picks: the type sent, the ask-box key, the question and the callback that answers it.
// The six-thousand-year key is "Peach3K": it only has to differ from the nine-thousand-year one.
struct PaidPick {
  int type;
  std::string_view key;
  std::string_view question;
  std::string_view callback;
};
constexpr PaidPick kPaidPicks[] = {
    {2, "Peach3K", "你确定要使用#(GoldIngot,100)摘取6千年蟠桃吗？", "Peach_OnBtnGetReward2"},
    {3, "Peach9K", "你确定要使用#(GoldIngot,300)摘取9千年蟠桃吗？", "Peach_OnBtnGetReward3"},
};

// The window events of window 822 that stand for the two paid picks.
constexpr std::int64_t kEventPick6K = 82201;
constexpr std::int64_t kEventPick9K = 82202;

// Closing the reward window tells the host's window 985.
constexpr host::WindowId kRewardCloseTarget = 985;
constexpr std::int64_t kRewardCloseEvent = 985003;

constexpr std::string_view kAvailableMarkup = "#(color,orange)可摘#(color,restore)";
constexpr std::string_view kUsedUpMarkup = "摘完";
constexpr host::XColor kWhite{255, 255, 255};

const PaidPick& paid_pick(int type) {
  for (const PaidPick& p : kPaidPicks)
    if (p.type == type) return p;
  throw ScriptError("peach: no paid pick of type " + std::to_string(type));
}

// A control of a peach panel held by the module; a fault naming the panel when the layout lacks it.
template <class T>
core::Ref<T> in_panel(host::IWindow& panel, std::string_view mgr, std::string_view name, std::string_view holder) {
  if (core::Ref<T> c = core::find<T>(panel, name, holder); !c.empty()) return c;
  throw ScriptError("window 822: panel 0 of " + std::string(mgr) + " has no " +
                    std::string(core::detail::ControlGetter<T>::kWord) + " " + std::string(name));
}

host::IItemViewBox& box_of(host::IViewBoxMgr& boxes, std::string_view name, int index) {
  if (host::IItemViewBox* b = boxes.GetViewBox(index)) return *b;
  throw ScriptError("window 826: goods-box row " + std::string(name) + " has no box " +
                    std::to_string(index));
}

}  // namespace

// ---- messages -----------------------------------------------------------------------------------

const core::Route<PeachWnd> PeachWnd::kRoutes[] = {
    {"OnShowReward", &PeachWnd::on_show_reward,
     R"({"module":"peach","msg_code":"OnShowReward","goodsList":[[28031,20],[28034,1]],"RewardDesc":"蟠桃奖励"})"},
};

// ---- load ---------------------------------------------------------------------------------------

void PeachWnd::load() {
  routes("peach", kRoutes, core::UnknownCode::ignore());
  global_msg_handler("Peach_msg_handler", "peach");
  refresh_ = timer("peach_flush_time", [this](std::int64_t) { refresh_free_pick(); });
  build_peach_window();
  build_reward_window();
  build_launch_icon();

  global_action("Peach_OnBtnGetReward1", [this] { pick(1); });
  global_action("Peach_OnGetReward2Ask", [this] { ask_paid_pick(2); });
  global_action("Peach_OnGetReward3Ask", [this] { ask_paid_pick(3); });
  global("Peach_OnBtnGetReward2", [this](const Args& a) {
    paid_pick_answered(2, a[0]);
  });
  global("Peach_OnBtnGetReward3", [this](const Args& a) {
    paid_pick_answered(3, a[0]);
  });
  global("Peach_OnShowReward", [this](const Args& a) {
    show_reward_value(a[1]);
  });
  global("OnPeachWndEvent", [this](const Args& a) {
    on_peach_event(Event(a).event_id());
  });
  global_action("Reward_OnClose", [this] { close_reward(); });
  global_action("SetGodsShopAnimate", [this] { on_icon_shown(); });
}

void PeachWnd::build_peach_window() {
  peach_ = create_window(kLayout, kPeachWnd);
  core::Ref<host::IButton> buttons[3];
  for (std::size_t p = 0; p < 3; ++p) {
    const std::string_view mgr_name = kPanelMgrs[p];
    host::IWindow* panel = need<host::IPanelMgr>(*peach_, mgr_name)->GetPanelWnd(0);
    if (!panel) throw ScriptError("window 822: " + std::string(mgr_name) + " has no panel 0");

    host::IViewBoxMgr& boxes = in_panel<host::IViewBoxMgr>(*panel, mgr_name, "物品栏", name());
    const int size = boxes.GetSize();
    for (int b = 0; b < size; ++b) {
      host::IItemViewBox* box = boxes.GetViewBox(b);
      if (!box) continue;
      if (b < 3) {
        const PeachGoods& g = Peach_Goods_List[p][b];
        box->SetItem(g.goods, g.count, false, -1);
      } else {
        box->ClearItem();
      }
    }
    buttons[p] = in_panel<host::IButton>(*panel, mgr_name, "摘取按钮", name());
    if (p == 0) {
      in_panel<host::IAni>(*panel, mgr_name, "效果", name())->PlayAni(true);
      free_state_ = in_panel<host::IHtml>(*panel, mgr_name, "html", name());
    }
  }
  free_button_ = buttons[0];
  free_state_->Clear();

  bind(*buttons[0], host::XWIN_EVENT_CLICK, "Peach_OnBtnGetReward1");
  bind(*buttons[1], host::XWIN_EVENT_CLICK, "Peach_OnGetReward2Ask");
  bind(*buttons[2], host::XWIN_EVENT_CLICK, "Peach_OnGetReward3Ask");
  bind(*peach_, host::XWIN_EVENT_ON_EVENT, "OnPeachWndEvent");
  // The free-pick state is refreshed exactly while the garden is shown.
  on_show(*peach_, [this](const Event&) { refresh_.start(kTimerId, kTimerPeriodMs); });
  on_hide(*peach_, [this](const Event&) { refresh_.stop(kTimerId); });
}

void PeachWnd::build_reward_window() {
  reward_ = create_window(kLayout, kRewardWnd);
  bind(*need<host::IButton>(*reward_, "关闭"), host::XWIN_EVENT_CLICK, "Reward_OnClose");
  host::IViewBoxMgr& pair = need<host::IViewBoxMgr>(*reward_, "物品1");
  host::IViewBoxMgr& one = need<host::IViewBoxMgr>(*reward_, "物品2");
  single_ = {hold(box_of(one, "物品2", 0)), need<host::ILabel>(reward_, "奖励物品名")};
  first_ = {hold(box_of(pair, "物品1", 0)), need<host::ILabel>(reward_, "奖励物品名1")};
  second_ = {hold(box_of(pair, "物品1", 1)), need<host::ILabel>(reward_, "奖励物品名2")};
}

void PeachWnd::build_launch_icon() {
  host::IWindow* icon = host().WndSystem().GetGameDesktop().FindWindowByID(kIconWnd);
  if (!icon) {
    host::IWindow* set = host().g_pGlobal().GetMainUI().GetSystemIconSet(1, true);
    if (!set) throw ScriptError("peach: system icon set 1 is missing, so window 1099 cannot be built");
    icon = create_window(kIconLayout, kIconWnd, *set);
  }
  host::IWindow* button = icon->FindWindowByID(kIconButton);
  if (!button) throw ScriptError("window 1099 has no child 10990");
  icon_ = hold(icon);
  on_click(*button, [this](const Event&) { on_icon_clicked(); });
  bind(*icon, host::XWIN_EVENT_SHOW, "SetGodsShopAnimate");
}

// ---- the reward ---------------------------------------------------------------------------------

void PeachWnd::on_show_reward(const core::Msg& msg) {
  // Only the first two pairs are shown, so only they are read; both are read before the window
  // changes, so a bad pair leaves it as it was.
  const auto list = core::field<core::MsgList>(msg, "goodsList");
  PeachGoods goods[2] = {};
  const std::size_t n = std::min<std::size_t>(list.size(), 2);
  for (std::size_t i = 0; i < n; ++i) {
    const auto pair = list.at<core::MsgList>(i);
    goods[i] = PeachGoods{pair.at<host::GoodsId>(0), pair.at<std::int64_t>(1)};
  }
  show_reward(std::span<const PeachGoods>(goods, n));
}

void PeachWnd::show_reward_value(const Value& pairs) {
  // Read whole before the window changes, as a reply is; only the first two pairs are shown.
  const List& list = pairs.to_list("Peach_OnShowReward: goods list");
  PeachGoods goods[2] = {};
  const std::size_t n = std::min<std::size_t>(list.size(), 2);
  for (std::size_t i = 0; i < n; ++i) {
    const List& pair = list[i].to_list("Peach_OnShowReward: goods pair");
    if (pair.size() < 2) throw ScriptError("Peach_OnShowReward: a goods pair has no count");
    goods[i] = PeachGoods{pair[0].to_integer("Peach_OnShowReward: goods id"),
                          pair[1].to_integer("Peach_OnShowReward: count")};
  }
  show_reward(std::span<const PeachGoods>(goods, n));
}

void PeachWnd::on_peach_event(std::int64_t id) {
  if (id == kEventPick6K) ask_paid_pick(2);
  if (id == kEventPick9K) ask_paid_pick(3);
}

void PeachWnd::show_reward(std::span<const PeachGoods> goods) {
  // One goods takes the single slot; two take the pair of slots; none leaves every slot hidden.
  const bool one = goods.size() == 1;
  const bool two = goods.size() >= 2;
  for (const auto& [slot, shown] : {std::pair{&single_, one}, {&first_, two}, {&second_, two}}) {
    slot->box->SetVisible(shown);
    slot->label->SetVisible(shown);
  }
  if (one) fill_slot(single_, goods[0]);
  if (two) {
    fill_slot(first_, goods[0]);
    fill_slot(second_, goods[1]);
  }
  reward_->SetWindowRect(host().WndSystem().GetGameDesktop().GetWindowXRect());
  reward_->SetVisible(true);
}

void PeachWnd::fill_slot(const Slot& slot, const PeachGoods& goods) {
  slot.box->SetItem(goods.goods, goods.count);
  slot.box->Set_RB_Color(kWhite);
  // A goods the configuration lacks is still shown, without a name.
  const host::GoodsConfig* config = host().core().getGoodsConfig(goods.goods);
  slot.label->setText(config ? std::string_view(config->szName) : std::string_view());
}

void PeachWnd::close_reward() {
  reward_->SetVisible(false);
  host().WndSystem().OnEvent(kRewardCloseTarget, kRewardCloseEvent, 0, 0);
}

// ---- picks --------------------------------------------------------------------------------------

void PeachWnd::pick(int type) const {
  send("peach", "peach_GetReward", {{"type", type}});
}

void PeachWnd::ask_paid_pick(int type) {
  base::MsgAskBox* box = rt().module<base::MsgAskBox>();
  if (!box) throw ScriptError("peach: the ask box is not loaded");
  const PaidPick& p = paid_pick(type);
  box->ShowAskBox(p.question, Value(p.key), Value(p.callback), Value(0));
}

void PeachWnd::paid_pick_answered(int type, const Value& button) const {
  if (button == Value(1)) pick(type);
}

// ---- the free pick ------------------------------------------------------------------------------

FreePick PeachWnd::free_pick(std::int64_t last, std::int64_t count, std::int64_t now,
                             bool same_day) noexcept {
  if (!same_day) return {FreePick::State::Available, 0};
  if (count >= kFreePerDay) return {FreePick::State::UsedUp, 0};
  // A last pick stamped ahead of the clock waits what the formula gives: the interval and the
  // time ahead (saturated, so no stamp overflows it).
  if (last > now) {
    const std::uint64_t ahead = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(now);
    const std::uint64_t most = static_cast<std::uint64_t>(INT64_MAX - kFreeInterval);
    return {FreePick::State::Waiting, kFreeInterval + static_cast<std::int64_t>(std::min(ahead, most))};
  }
  // Unsigned, so two far-apart times cannot overflow the difference.
  const std::uint64_t since = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(last);
  if (since >= static_cast<std::uint64_t>(kFreeInterval)) return {FreePick::State::Available, 0};
  return {FreePick::State::Waiting, kFreeInterval - static_cast<std::int64_t>(since)};
}

std::string PeachWnd::countdown_markup(std::int64_t remaining) {
  const std::int64_t minutes = remaining / 60;
  const std::int64_t seconds = remaining - 60 * minutes;
  std::string out = "#(color,pinzhiblue)";
  if (remaining < 600) out += '0';
  out += std::to_string(minutes);
  out += seconds < 10 ? ":0" : ":";
  out += std::to_string(seconds);
  out += "#(color,restore)";
  return out;
}

FreePick PeachWnd::current_free_pick(const host::IHero& hero) const {
  const std::int64_t last = hero.GetCrtProp(host::enProp_Actor_Peach1_Last_time);
  const std::int64_t count = hero.GetCrtProp(host::enProp_Actor_Peach1_GetNum);
  host::IXDate& date = host().XDate();
  const std::int64_t now = date.GetCurrentVTime();
  return free_pick(last, count, now, date.IsSameDay(now, last));
}

void PeachWnd::refresh_free_pick() {
  host::IHero* hero = host().core().getHero();
  if (!hero) return;
  const FreePick state = current_free_pick(*hero);
  free_state_->Clear();
  switch (state.state) {
    case FreePick::State::Available: free_state_->ParseContext(kAvailableMarkup); break;
    case FreePick::State::UsedUp: free_state_->ParseContext(kUsedUpMarkup); break;
    case FreePick::State::Waiting: free_state_->ParseContext(countdown_markup(state.remaining)); break;
  }
  const bool available = state.state == FreePick::State::Available;
  free_button_->SetEnabled(available);
  free_button_->PlayAni(available);
}

// ---- the launch icon ----------------------------------------------------------------------------

void PeachWnd::on_icon_shown() {
  host::IHero* hero = host().core().getHero();
  if (!hero) return;
  flash_ = need<host::IAni>(icon_, "flashanim");
  flash_->PlayAni(current_free_pick(*hero).state == FreePick::State::Available);
}

void PeachWnd::on_icon_clicked() {
  host().WndSystem().ShowWnd(kShopMainWnd, 1);
  // Before the icon's first show there is no flash to stop.
  if (!flash_.empty()) flash_->PlayAni(false);
}

}  // namespace fl::growth

/*
 * Runs the plan window from request to reply: showing it asks the server for the terms, and the
 * answer replaces terms_, rewrites the rules and redraws the state. Where the plan stands is never
 * stored; current_plan reads the hero's properties and the clock afresh and hands them to the
 * static plan, which needs no window. draw_state turns that result into button, caption, amount
 * and day count, and leaves in mode_ which request the next click makes. A purchase goes through a
 * confirmation box first, while a draw is sent straight from the click. load has to run first,
 * since the drawing methods use the controls it finds.
 */
#include "trade/money_manage.h"

#include <algorithm>
#include <limits>

#include "core/number_text.h"
#include "core/ui_kit.h"

namespace fl::trade {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// The two ends at which day counts and amounts stop instead of wrapping round.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The window's texts.
constexpr std::string_view kBuyText = "购买";
constexpr std::string_view kGetText = "领取";
constexpr std::string_view kBuyCaption = "购买需耗";
constexpr std::string_view kDueCaption = "今日可领";
constexpr std::string_view kWaitingCaption = "明日可领";
constexpr std::string_view kDayUnit = "天";

// The two boxes of a purchase: the recharge box when the ingots fall short (answered by the quest
// window's recharge callback), and the confirmation.
constexpr std::string_view kNoIngotsHead = "您的元宝不够#(GoldIngot,";
constexpr std::string_view kNoIngotsTail = ")是否充值？";
constexpr std::string_view kRechargeCallback = "achievement_show_recharge";
constexpr std::string_view kConfirmHead = "你确定消耗#(GoldIngot,";
constexpr std::string_view kConfirmTail = ")购买Orvane理财吗？";
constexpr std::string_view kConfirmCallback = "MoneyManage_IsBuyCallBack";

// The builtin reports overflow instead of causing it. An overflowing product has no zero factor,
// so the two signs alone tell which end it ran past.
std::int64_t saturated_product(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t out = 0;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  return (a < 0) == (b < 0) ? kMax : kMin;
}

// The days shown for a count: never below 0, never above the plan's length.
std::int64_t shown_days(std::int64_t days, std::int64_t buy_day) noexcept {
  // The cap is applied first and the floor last, so a negative buy_day still gives 0. With a plan
  // of 30 days, 35 becomes 30 and -2 becomes 0.
  return std::max<std::int64_t>(0, std::min(days, buy_day));
}

}  // namespace

// ---- messages -----------------------------------------------------------------------------------

const core::Route<MoneyManage> MoneyManage::kRoutes[] = {
    {"OnShowMoneyManageWnd", &MoneyManage::on_show_terms,
     R"({"module":"Recharge","msg_code":"OnShowMoneyManageWnd","managerMoneyCost":300,"buyDay":30,)"
     R"("getSilverIngotOneDay":100})"},
    {"OnUpdateMoneyManageWnd", &MoneyManage::on_update,
     R"({"module":"Recharge","msg_code":"OnUpdateMoneyManageWnd"})"},
};

// ---- the plan -----------------------------------------------------------------------------------

MoneyManage::Plan MoneyManage::plan(const Terms& terms, std::int64_t buy_time, std::int64_t get_time,
                                    std::int64_t now, host::IXDate& date) {
  Plan p;
  const bool never_drawn = get_time == 0;
  if (!never_drawn) {
    const std::int64_t since_buy = date.GetDays(buy_time, get_time);
    // Counts the days from the buy day through the last draw, not the number of draws: a draw on
    // the buy day gives 0 + 1 = 1, and a first draw four days later gives 5. At kMax the + 1 would
    // overflow, so the count stays there.
    p.drawn_days = since_buy == kMax ? kMax : since_buy + 1;
  }
  // Due needs days left in the plan and either a purchase never drawn from or a last draw at least
  // one day back. The length test comes first, so a plan drawn to its end cannot become due again.
  const bool due = p.drawn_days < terms.buyDay &&
                   ((buy_time != 0 && never_drawn) || (!never_drawn && date.GetDays(get_time, now) > 0));
  if (due) {
    p.state = Plan::State::Due;
    if (never_drawn) {
      // The days from the buy day through today.
      std::int64_t day_before = 0;
      if (__builtin_sub_overflow(buy_time, kSecondsPerDay, &day_before)) day_before = kMin;
      // Starting one day before the purchase makes the buy day itself count: on that day 1 day is
      // due, two days later 3. The cap keeps a long absence from exceeding the plan's length.
      p.due_days = std::min(date.GetDays(day_before, now), terms.buyDay);
    } else {
      // Days missed since the last draw add up, but only to what the plan has left: with 28 of 30
      // days drawn and 5 days gone by, min(5, 2) gives 2.
      p.due_days = std::min(date.GetDays(get_time, now), terms.buyDay - p.drawn_days);
    }
    // A time stamped ahead of the clock has nothing due yet.
    p.due_days = std::max<std::int64_t>(p.due_days, 0);
    return p;
  }
  // A plan drawn to its full length also ends here as Waiting, because its properties are no
  // longer both 0.
  p.state = buy_time == 0 && never_drawn ? Plan::State::Buy : Plan::State::Waiting;
  return p;
}

// ---- load ---------------------------------------------------------------------------------------

void MoneyManage::load() {
  routes(kModule, kRoutes, core::UnknownCode::ignore());
  global_msg_handler("moneyManage_msg_handler", kModule);
  build_window();
  build_launch();

  global_action("OnMoneyManageGetData", [this] { OnMoneyManageGetData(); });
  box_callback(kConfirmCallback, [this](const core::BoxAnswer& b) { MoneyManage_IsBuyCallBack(b); });
  global_action("OnMoneyManageLaunchWndShow", [this] { OnMoneyManageLaunchWndShow(); });
  global_action("On_ShowMoneyManageIcon", [this] { On_ShowMoneyManageIcon(); });
}

void MoneyManage::build_window() {
  const core::Ref<host::IWindow> w = create_window(kLayout, kWndID);
  button_ = need<host::IButton>(w, "购买领取");
  rules_ = need<host::IHtml>(w, "规则说明");
  caption_ = need<host::ILabel>(w, "购买领取说明");
  days_ = need<host::ILabel>(w, "显示天数");
  money_ = need<host::IMoneyLabel>(w, "元宝");
  const core::Ref<host::IButton> close = need<host::IButton>(w, "关闭按钮");
  button_->PlayAni(false);
  rules_->Clear();
  on_click(button_, [this](const Event&) { on_button_click(); });
  on_click(close, [this](const Event&) { host().WndSystem().ShowWnd(kWndID, 0); });
  // The event is bound by name, and load registers the action of that name after the windows are
  // built, so the two strings must match.
  bind(*w, host::XWIN_EVENT_SHOW, "OnMoneyManageGetData");
}

void MoneyManage::build_launch() {
  // Without the icon set there is nothing to put the icon in; the window itself still works.
  host::IWindow* icons = host().g_pGlobal().GetMainUI().GetSystemIconSet(0, true);
  if (!icons) {
    trace_error("moneyManage: no system icon set 0");
    return;
  }
  const core::Ref<host::IWindow> launch = create_window(kLayout, kLaunchID, *icons);
  core::Ref<host::IAni> flash = need<host::IAni>(launch, "flashanim");
  on_click(need<host::IButton>(launch, "按钮"), [this](const Event&) {
    host().WndSystem().ShowWnd(kWndID, 1);
    // Opening the window through the icon stops the flashing; the icon's next show event decides
    // anew.
    launch_flash_->PlayAni(false);
  });
  bind(*launch, host::XWIN_EVENT_SHOW, "OnMoneyManageLaunchWndShow");
  // Kept only once the icon's window is wired. Until then the field is empty, and
  // OnMoneyManageLaunchWndShow returns early on that.
  launch_flash_ = std::move(flash);
}

// ---- server messages ----------------------------------------------------------------------------

void MoneyManage::on_show_terms(const core::Msg& msg) {
  // All three are read before any is kept: a reply that fails leaves the terms as they were.
  Terms terms;
  terms.managerMoneyCost = core::field<std::int64_t>(msg, "managerMoneyCost");
  terms.buyDay = core::field<std::int64_t>(msg, "buyDay");
  terms.getSilverIngotOneDay = core::field<std::int64_t>(msg, "getSilverIngotOneDay");
  std::int64_t total = 0;
  // draw_rules multiplies the same two numbers without a check, so terms whose product overflows
  // must not reach terms_. The usual 100 × 30 gives 3000.
  if (__builtin_mul_overflow(terms.getSilverIngotOneDay, terms.buyDay, &total))
    throw core::FieldError("the total return getSilverIngotOneDay × buyDay (" +
                           std::to_string(terms.getSilverIngotOneDay) + " × " + std::to_string(terms.buyDay) +
                           ") does not fit in 64 bits");
  terms_ = terms;
  // The rules depend on the terms alone and are drawn even without a hero, when draw_state draws
  // nothing.
  draw_rules();
  draw_state();
}

void MoneyManage::on_update(const core::Msg&) {
  // Whatever the properties say, the window waits for the next day after a draw.
  const std::optional<Plan> p = draw_state();
  // draw_state has already set the button's text and mode_; the lines below override the rest of
  // what it drew. Without a hero the window is left as it was.
  if (!p) return;
  button_->SetEnabled(false);
  button_->PlayAni(false);
  set_caption(kWaitingCaption);
  set_money(terms_.getSilverIngotOneDay, kReturnMoneyType);
  set_day_text(p->drawn_days);
}

// ---- the window ---------------------------------------------------------------------------------

void MoneyManage::OnMoneyManageGetData() {
  if (!host().core().getHero()) return;
  send(kModule, "moneyManageGetData");
}

void MoneyManage::on_button_click() {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  if (mode_ == Mode::Get) {
    const std::optional<Plan> p = current_plan();
    set_day_text(p ? p->drawn_days : 0);
    button_->PlayAni(false);
    // Disabled before the request goes out, so a second click cannot send another draw while the
    // answer is pending. A later drawing that finds days due enables it again.
    button_->SetEnabled(false);
    send(kModule, kGetCode);
    return;
  }
  const core::NumberText cost(terms_.managerMoneyCost);
  host::IMainUI& ui = host().g_pGlobal().GetMainUI();
  // A balance equal to the cost is enough: 300 ingots buy a plan of 300, while 299 bring up the
  // recharge box.
  if (hero->GetCrtProp(host::enProp_Actor_M_GoldIngot) < terms_.managerMoneyCost) {
    text_.assign(kNoIngotsHead).append(cost.view()).append(kNoIngotsTail);
    ui.ShowMessageBox(text_, kRechargeCallback, 1, 0, "首充大礼", "充值");
    return;
  }
  text_.assign(kConfirmHead).append(cost.view()).append(kConfirmTail);
  // Nothing is sent yet; the purchase request leaves from MoneyManage_IsBuyCallBack once the
  // player confirms.
  core::confirm_box(host(), text_, kConfirmCallback, 1);
}

void MoneyManage::MoneyManage_IsBuyCallBack(const core::BoxAnswer& answer) {
  if (!answer.confirmed()) return;
  // Tested again because the hero may have gone while the box was open.
  if (!host().core().getHero()) return;
  send(kModule, kBuyCode);
  // Shown at once as the first day's draw, before the server answers.
  set_button(kGetText, true, true);
  set_caption(kDueCaption);
  set_money(terms_.getSilverIngotOneDay, kReturnMoneyType);
  set_day_text(0);
  // The next click now asks for a draw. If both properties are still 0 at the next draw_state,
  // that drawing puts the window back to Buy.
  mode_ = Mode::Get;
}

void MoneyManage::OnMoneyManageLaunchWndShow() {
  if (launch_flash_.empty()) return;
  const std::optional<Plan> p = current_plan();
  if (!p) return;
  // Passing false also stops a flash left running from an earlier show.
  launch_flash_->PlayAni(p->state == Plan::State::Due);
}

void MoneyManage::On_ShowMoneyManageIcon() {
  host::IFlowCtrlMgr* set = host::CastToFlowCtrlMgr(host().g_pGlobal().GetMainUI().GetSystemIconSet(0, true));
  if (!set) {
    trace_error("On_ShowMoneyManageIcon: no system icon set 0");
    return;
  }
  set->SetChildVisible(kLaunchID, true);
}

// ---- drawing ------------------------------------------------------------------------------------

std::optional<MoneyManage::Plan> MoneyManage::current_plan() {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return std::nullopt;
  host::IXDate& date = host().XDate();
  return plan(terms_, hero->GetPropEx(kBuyTimeProp), hero->GetPropEx(kGetTimeProp), date.GetCurrentVTime(),
              date);
}

std::optional<MoneyManage::Plan> MoneyManage::draw_state() {
  const std::optional<Plan> p = current_plan();
  if (!p) return p;
  switch (p->state) {
    case Plan::State::Due:
      set_button(kGetText, true, true);
      set_caption(kDueCaption);
      set_money(saturated_product(p->due_days, terms_.getSilverIngotOneDay), kReturnMoneyType);
      set_day_text(p->drawn_days);
      mode_ = Mode::Get;
      break;
    case Plan::State::Buy:
      set_button(kBuyText, true, false);
      set_caption(kBuyCaption);
      set_money(terms_.managerMoneyCost, kCostMoneyType);
      set_day_text(0);
      mode_ = Mode::Buy;
      break;
    case Plan::State::Waiting:
      // mode_ is left alone in this state: a disabled button takes no click, and the places that
      // enable it set mode_ as well.
      set_button(kGetText, false, false);
      set_caption(kWaitingCaption);
      set_money(terms_.getSilverIngotOneDay);
      set_day_text(p->drawn_days);
      break;
  }
  return p;
}

void MoneyManage::draw_rules() {
  const core::NumberText cost(terms_.managerMoneyCost);
  const core::NumberText daily(terms_.getSilverIngotOneDay);
  const core::NumberText days(terms_.buyDay);
  const core::NumberText total(terms_.getSilverIngotOneDay * terms_.buyDay);  // fits: checked with the terms
  text_.assign("#(color,%%0,255,255%%)1、购买Orvane理财需要花费#(color,red)")
      .append(cost.view())
      .append("元宝#(color,restore)。#(br,2)2、购买了Orvane理财的玩家可以#(color,red)每天领取")
      .append(daily.view())
      .append("元宝#(color,restore)，持续#(color,red)")
      .append(days.view())
      .append("天#(color,restore)。总返还#(color,red)")
      .append(total.view())
      .append("元宝#(color,restore)#(color,restore)");
  rules_->Clear();
  rules_->ParseContext(text_);
}

// Writes days drawn over the plan's length, such as "3/30天"; a count of 35 shows as "30/30天".
void MoneyManage::set_day_text(std::int64_t days) {
  text_.assign(core::NumberText(shown_days(days, terms_.buyDay)).view())
      .append("/")
      .append(core::NumberText(terms_.buyDay).view())
      .append(kDayUnit);
  days_->setText(text_);
}

void MoneyManage::set_caption(std::string_view caption) {
  caption_->setText(caption);
}

void MoneyManage::set_money(std::int64_t amount, int type) {
  money_->SetMoney(amount);
  money_->SetMoneyType(type);
}

void MoneyManage::set_money(std::int64_t amount) {
  money_->SetMoney(amount);
}

void MoneyManage::set_button(std::string_view text, bool enabled, bool flash) {
  button_->setText(text);
  button_->SetEnabled(enabled);
  button_->PlayAni(flash);
}

}  // namespace fl::trade

/*
 * Runs the windows that end a dungeon run: a card box, a hard-mode summary and two pet-paradise
 * results. load() builds all four windows first and then publishes the message routes and named
 * globals that act on them. In the card box, a click only records the card and asks the server;
 * the reply starts an animation, and a timer then uncovers the goods. Two flags, one for the card
 * and one for the experience, decide whether closing goes through or asks a question first. The
 * result windows share one path: read the message, empty the form, fill it, show it.
 */
#include "activity/activity_box_wnd.h"

#include <charconv>

#include "core/number_text.h"
#include "core/ui_kit.h"

namespace fl::activity {

namespace {

// The controls of a card, by the card's number from 1.
constexpr std::string_view kCardButtons[] = {"普通宝箱按钮1", "普通宝箱按钮2", "普通宝箱按钮3",
                                             "普通宝箱按钮4"};
constexpr std::string_view kCardAnis[] = {"普通宝箱特效1", "普通宝箱特效2", "普通宝箱特效3", "普通宝箱特效4"};
constexpr std::string_view kCardOpened[] = {"card_opened1", "card_opened2", "card_opened3", "card_opened4"};
constexpr std::string_view kChecks[] = {"checkbox1", "checkbox2", "checkbox3"};

// The scrolls a multiplier needs, around their number.
constexpr std::string_view kNeedHead = "需要#(color,%%255,255,0%%)";
constexpr std::string_view kNeedTail = "个#(color,restore)经验卷轴";
// Between the experience and its multiplier.
constexpr std::string_view kTimes = " X ";

// The globals of the result windows' controls and the level-up question.
constexpr std::string_view kHardClose = "activity_hard_leaving_wnd_close";
constexpr std::string_view kHardLeave = "activity_hard_leaving_wnd_leave";
constexpr std::string_view kSuccedClose = "PetParadise_SuccedClose";
constexpr std::string_view kSuccedLeave = "PetParadise_SuccedLeave";
constexpr std::string_view kLevelUp = "PetParadise_RewardWndLevelUp";
constexpr std::string_view kFailClose = "PetParadise_FailClose";
constexpr std::string_view kFailLeave = "PetParadise_FailLeave";
constexpr std::string_view kPetClose = "PetParadise_RewardWndClose";

// A card box's goods box; a fault naming the row when the layout lacks it.
host::IItemViewBox& box_at(host::IViewBoxMgr& row, host::WindowId wnd, std::string_view name, int index) {
  // GetViewBox gives null for an index the row does not have. Throwing here names the window and
  // the row, where a null would only surface later, when the box is used.
  if (host::IItemViewBox* b = row.GetViewBox(index)) return *b;
  throw ScriptError("window " + std::to_string(wnd) + ": goods-box row " + std::string(name) +
                    " has no box " + std::to_string(index));
}

// A key of `pickItemList` read as the goods id it is written as: decimal digits only, above 0.
bool goods_id_of(std::string_view key, host::GoodsId& out) noexcept {
  // from_chars would accept a leading minus sign, so the first character is checked for a digit
  // beforehand.
  if (key.empty() || key.front() < '0' || key.front() > '9') return false;
  const char* end = key.data() + key.size();
  const auto [ptr, ec] = std::from_chars(key.data(), end, out);
  // The whole key must be consumed and fit the type: "24052" gives 24052, while "12a" stops before
  // the end, "0" fails the last test and a number too large sets ec.
  return ec == std::errc() && ptr == end && out > 0;
}

// Sets a flag for as long as it lives.
class Raised {
 public:
  // The destructor lowers the flag to false and does not restore an earlier value. Two guards on
  // the same flag must therefore not be nested: the inner one would lower it while the outer still
  // needs it.
  explicit Raised(bool& flag) noexcept : flag_(flag) { flag_ = true; }
  ~Raised() { flag_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- the routes ---------------------------------------------------------------------------------

const core::Route<ActivityBoxWnd> ActivityBoxWnd::kBoxRoutes[] = {
    {"ShowActivityBoxWnd", &ActivityBoxWnd::ShowActivityBoxWnd,
     R"({"module":"activity_box","msg_code":"ShowActivityBoxWnd","expValue":125000})"},
    {"OnShowNormalReward", &ActivityBoxWnd::OnShowNormalReward,
     R"({"module":"activity_box","msg_code":"OnShowNormalReward","goodsInfo":[28017,3],"goodsNum":2})"},
    {"OnGetRewardSuccess", &ActivityBoxWnd::OnGetRewardSuccess,
     R"({"module":"activity_box","msg_code":"OnGetRewardSuccess"})"},
};

const core::Route<ActivityBoxWnd> ActivityBoxWnd::kHardRoutes[] = {
    {"ShowActivityHardLeavingWnd", &ActivityBoxWnd::ShowActivityHardLeavingWnd,
     R"({"module":"activity_hard_leaving","msg_code":"ShowActivityHardLeavingWnd","expValue":86000,)"
     R"("pickItemList":{"24052":3,"24053":1}})"},
};

const core::Route<ActivityBoxWnd> ActivityBoxWnd::kPetRoutes[] = {
    {"ShowPetParadiseSuccessRewardWnd", &ActivityBoxWnd::ShowPetParadiseSuccessRewardWnd,
     R"({"module":"petparadise_reward_wnd","msg_code":"ShowPetParadiseSuccessRewardWnd","petparadiseLevel":3,)"
     R"("acquiredpoints":120,"expValue":54000,"pickItemList":{"24052":2,"28017":1}})"},
    {"ShowPetParadiseFailRewardWnd", &ActivityBoxWnd::ShowPetParadiseFailRewardWnd,
     R"({"module":"petparadise_reward_wnd","msg_code":"ShowPetParadiseFailRewardWnd","petparadiseLevel":3,)"
     R"("acquiredpoints":40,"expValue":18000,"pickItemList":{}})"},
};

// ---- load ---------------------------------------------------------------------------------------

void ActivityBoxWnd::load() {
  // The windows come before the routes and globals because those handlers use the control
  // references without testing them for null.
  build_box();
  hard_ = build_results(kHardID, false);
  pet_success_ = build_results(kPetSuccessID, true);
  pet_fail_ = build_results(kPetFailID, true);

  // The card box.
  routes(kBoxModule, kBoxRoutes, core::UnknownCode::ignore());
  global_msg_handler("activityBox_msg_handler", kBoxModule);
  global(kOnOpenNormalBox, [this](const Args& a) {
    open_card(Event(a));
  });
  global(kOnCheckExpBox, [this](const Args& a) {
    check_changed(Event(a));
  });
  global_action(kOnGetReward, [this] { get_reward(); });
  global_action(kCloseWnd, [this] { close_box(); });
  box_callback(kCloseCallBack, [this](const core::BoxAnswer& b) { close_answered(b); });
  // The timer's callback takes no arguments: it acts on the card remembered, not on its id.
  global_action(kFlushNormalBox, [this] { flush_card(); });
  // The hook only ties the timer to its global here; OnShowNormalReward starts it and flush_card
  // stops it.
  flush_ = core::TimerHook(rt(), std::string(kFlushNormalBox));
  global_action(kShopCallBack, [this] { refresh_scrolls(); });

  // The hard-mode summary.
  routes(kHardModule, kHardRoutes, core::UnknownCode::ignore());
  global_msg_handler("activity_hard_leaving_msg_handler", kHardModule);
  // Closing the hard-mode summary sends the server nothing; only the leave button below reports
  // "OnCloseBox". The pet-paradise windows differ: there both buttons report it.
  global_action(kHardClose, [this] { hard_.wnd->SetVisible(false); });
  global_action(kHardLeave, [this] {
    hard_.wnd->SetVisible(false);
    send(kHardModule, "OnCloseBox");
  });

  // The pet-paradise results: close and leave do the same in both windows.
  routes(kPetModule, kPetRoutes, core::UnknownCode::ignore());
  global_msg_handler("PetParadise_RewardWndMsgHandler", kPetModule);
  for (std::string_view name : {kPetClose, kSuccedClose, kSuccedLeave, kFailClose, kFailLeave})
    global_action(name, [this] { close_pet(); });
  global_action(kLevelUp, [this] { ask_level_up(); });
  global(kConfirmLevelUp, [this](const Args& a) {
    // Any answer but OK leaves the success window open and the server untold.
    if (core::integer_arg(a[0]) != host::WE_AW_MSGOK) return;
    pet_success_.wnd->SetVisible(false);
    send(kPetModule, "OnActivityLevelUp");
  });
}

void ActivityBoxWnd::build_box() {
  // The controls are gathered in a local and copied to box_ only near the end, so a fault thrown
  // on the way, as by box_at, leaves box_ as it was.
  Box b;
  b.wnd = create_window(kLayout, kBoxID);
  host::IWindow& w = b.wnd;
  host::IViewBoxMgr& goods = need<host::IViewBoxMgr>(w, "普通宝箱");
  for (int i = 0; i < kCards; ++i) {
    // Cards are stored from 0 but numbered from 1 in their control names, in the button tags and
    // in normalBoxIndex_, so card 1 is cards[0].
    Card& c = b.cards[static_cast<std::size_t>(i)];
    c.button = need<host::IButton>(w, kCardButtons[i]);
    c.ani = need<host::IAni>(w, kCardAnis[i]);
    c.opened = need<host::IStaticBitmap>(w, kCardOpened[i]);
    c.goods = hold(box_at(goods, kBoxID, "普通宝箱", i));
  }
  host::IButton& close = need<host::IButton>(w, "关闭按钮");
  b.exp = need<host::ILabel>(w, "经验奖励");
  b.icon = need<host::IStaticBitmap>(w, "图标");
  for (std::size_t k = 0; k < b.checks.size(); ++k)
    b.checks[k] = need<host::ICheckBox>(w, kChecks[k]);
  b.juanzhou = need<host::IHtml>(w, "juanzhou");
  host::IButton& take = need<host::IButton>(w, "getRewardBtn");
  b.scrolls = hold(box_at(need<host::IViewBoxMgr>(w, "juanzhouViewBoxMgr"), kBoxID, "juanzhouViewBoxMgr", 0));
  b.extra = need<host::ILabel>(w, "reward_extra");
  host::IButton& recharge = need<host::IButton>(w, "rechargeBtn");

  // Every control found: only now are the handlers bound.
  bind(close, host::XWIN_EVENT_CLICK, kCloseWnd);
  for (const Card& c : b.cards) {
    bind(*c.button, host::XWIN_EVENT_CLICK, kOnOpenNormalBox);
    c.opened->SetVisible(false);
  }
  for (const core::Ref<host::ICheckBox>& check : b.checks)
    bind(*check, host::XWIN_EVENT_CHECK_CHANGED, kOnCheckExpBox);
  bind(take, host::XWIN_EVENT_CLICK, kOnGetReward);
  on_click(recharge, [this](const Event&) { buy_scrolls(); });
  on_show(w, [this](const Event&) { refresh_scrolls(); });
  on_hide(w, [this](const Event&) { raise_hidden(); });
  box_ = b;
  // The scroll text starts out asking for 0 scrolls, the same markup choose() builds for a row
  // that needs none.
  line_.assign(kNeedHead);
  line_ += '0';
  line_ += kNeedTail;
  box_.juanzhou->Clear();
  box_.juanzhou->ParseContext(line_);
}

// ---- the card box -------------------------------------------------------------------------------

void ActivityBoxWnd::ShowActivityBoxWnd(const core::Msg& msg) {
  // Read before any control is touched, so a message whose experience cannot be read leaves the
  // box as it stood.
  const double exp = core::field<double>(msg, "expValue");
  for (const Card& c : box_.cards) {
    c.button->SetEnabled(true);
    c.button->SetVisible(true);
    c.goods->ClearItem();
    c.goods->SetVisible(false);
    c.opened->SetVisible(false);
  }
  // These three are set before refresh_scrolls() below, which depends on them: choose() writes its
  // label from basicExp_, and a getRewardFlog_ still true from the last run would make the refresh
  // return before it resets the check boxes.
  basicExp_ = exp;
  openNormalBoxFlag_ = false;
  getRewardFlog_ = false;
  box_.exp->setText(core::NumberText(exp));
  // Without experience the label and its icon stay hidden; the rest of the box works as usual.
  box_.exp->SetVisible(exp != 0);
  box_.icon->SetVisible(exp != 0);
  box_.extra->SetVisible(false);
  // With no card remembered, a late reveal reply is ignored and a timer still running from the
  // last run uncovers nothing.
  normalBoxIndex_ = 0;
  refresh_scrolls();
  box_.wnd->SetVisible(true);
}

void ActivityBoxWnd::OnShowNormalReward(const core::Msg& msg) {
  const core::MsgList info = core::field<core::MsgList>(msg, "goodsInfo");
  // All the fields are read before the test for a clicked card, so a malformed reply is reported
  // even when it would have been ignored.
  const host::GoodsId goods = info.at<std::int64_t>(0);
  const std::int64_t quality = info.at<std::int64_t>(1);
  const std::int64_t count = core::field<std::int64_t>(msg, "goodsNum");
  // A reveal the box did not ask for (no card clicked since the opening) changes nothing.
  if (normalBoxIndex_ == 0) return;
  // open_card stores nothing outside 1 to 4, so after the test for 0 the index minus 1 is in
  // range.
  const Card& c = box_.cards[static_cast<std::size_t>(normalBoxIndex_ - 1)];
  // The goods are placed now, but their box stays hidden since the opening; flush_card shows it
  // once the animation has played.
  c.goods->SetItem(goods, count, false, quality);
  c.button->SetVisible(false);
  c.ani->PlayAni(true);
  flush_.start(kRevealTimerID, kRevealMs);
  // The card counts as open from the reply on, not from the end of the animation, so closing
  // during those 800 ms no longer asks about an unopened card.
  openNormalBoxFlag_ = true;
  set_cards_transparent(true);
}

// The experience counts as taken only once this message arrives, not when the button is pressed.
// If a card is open too, close_box() finds both flags set and closes without a question. Otherwise
// the box stays up for the card, and the refresh updates just the scroll count, since
// getRewardFlog_ now stops it there.
void ActivityBoxWnd::OnGetRewardSuccess(const core::Msg&) {
  getRewardFlog_ = true;
  if (openNormalBoxFlag_)
    close_box();
  else
    refresh_scrolls();
}

void ActivityBoxWnd::open_card(const Event& e) {
  // The button's tag carries the card number. It is checked here because it later indexes the
  // cards array.
  const std::int64_t card = e.tag1();
  if (card < 1 || card > kCards) {
    trace_error("activity_box: a card button's tag names no card: " + std::to_string(card));
    return;
  }
  // The server decides whether a card may still be turned: the box neither checks nor disables.
  normalBoxIndex_ = card;
  // The card is recorded before the request goes out because the reply does not say which card it
  // is for.
  send(kBoxModule, "OpenNormalBox");
}

void ActivityBoxWnd::flush_card() {
  // Stopping the timer at its first call is what makes the reveal happen once.
  flush_.stop(kRevealTimerID);
  // An opening since the reveal has put the cards face down again: none of them is touched.
  if (normalBoxIndex_ >= 1 && normalBoxIndex_ <= kCards) {
    const Card& c = box_.cards[static_cast<std::size_t>(normalBoxIndex_ - 1)];
    c.ani->PlayAni(false);
    c.opened->SetVisible(true);
    c.goods->SetVisible(true);
  }
  // Done even when no card is remembered: opening the box does not reset this option, so skipping
  // it would leave the buttons of a reopened box forced transparent.
  set_cards_transparent(false);
}

void ActivityBoxWnd::set_cards_transparent(bool transparent) {
  for (const Card& c : box_.cards)
    c.button->SetTransparentOption(transparent ? host::TO_FORCE_TRANSPARENT : host::TO_FORCE_NOT_TRANSPARENT);
}

void ActivityBoxWnd::check_changed(const Event& e) {
  // A host that reports the states the box sets itself would otherwise undo its own refresh.
  if (setting_checks_) return;
  // The check box is recognised by comparing windows, not by a tag; its position plus 1 is the row
  // number that choose() expects.
  const host::IWindow* changed = &e.window();
  for (std::size_t k = 0; k < box_.checks.size(); ++k) {
    if (!box_.checks[k].is(changed)) continue;
    choose(static_cast<int>(k) + 1, box_.checks[k]->GetState());
    return;
  }
  trace_error("activity_box: a check-box event from a window that is none of the box's check boxes");
}

// Makes row k, 1 to 3, the current choice, or clears the choice when the box was unticked. With an
// experience of 125000, ticking k = 2 shows "125000 X 2" and asks for 3 scrolls; unticking it
// shows 125000 alone, asks for 0 and stores 0 as the choice.
void ActivityBoxWnd::choose(int k, bool ticked) {
  const MultipleExp& row = multipleExpCfg[static_cast<std::size_t>(k - 1)];
  currentSelectChectBoxIndex_ = ticked ? k : 0;
  line_.assign(core::NumberText(basicExp_).view());
  if (ticked) {
    line_ += kTimes;
    line_ += core::NumberText(row.multiple).view();
  }
  box_.exp->setText(line_);
  line_.assign(kNeedHead);
  line_ += core::NumberText(ticked ? row.juanzhouCount : 0).view();
  line_ += kNeedTail;
  box_.juanzhou->Clear();
  box_.juanzhou->ParseContext(line_);
  // Clearing the other boxes may raise change events. Without the guard, ticking box 3 while box 2
  // is ticked could lead to choose(2, false), which would reset the choice to 0 and untick box 3
  // again.
  const Raised own(setting_checks_);
  for (std::size_t other = 0; other < box_.checks.size(); ++other)
    if (static_cast<int>(other) + 1 != k) box_.checks[other]->SetState(false);
}

// Runs at each opening, when the window is shown, after a purchase and after the experience is
// paid. Without a hero or bag it changes nothing, so the last state stays on screen.
void ActivityBoxWnd::refresh_scrolls() {
  const std::optional<std::int64_t> held = scrolls_held();
  if (!held) return;
  box_.scrolls->SetItem(juanzhouID, *held);
  if (getRewardFlog_) return;
  // The default choice, whatever the player chose before: double with three scrolls or more, else
  // single. Triple is the player's own choice only.
  const int k = *held >= multipleExpCfg[1].juanzhouCount ? 2 : 1;
  {
    const Raised own(setting_checks_);
    for (const core::Ref<host::ICheckBox>& check : box_.checks)
      check->SetState(false);
    // Double and triple are disabled only when no scroll is held. With 1 or 2 scrolls they can
    // still be ticked although double needs 3; get_reward() then catches the shortage and offers
    // the shop.
    box_.checks[1]->SetEnabled(*held != 0);
    box_.checks[2]->SetEnabled(*held != 0);
    box_.checks[static_cast<std::size_t>(k - 1)]->SetState(true);
  }
  // Called after the block above has ended, because choose() raises the same flag with a guard of
  // its own.
  choose(k, true);
}

void ActivityBoxWnd::get_reward() {
  if (getRewardFlog_) {
    notice(kTakenAlready);
    return;
  }
  // Choices 0 and 1 cost no scrolls and skip the bag check, so they can be sent even when the bag
  // cannot be read.
  const int k = currentSelectChectBoxIndex_;
  if (k >= 2) {
    const std::optional<std::int64_t> held = scrolls_held();
    // An unreadable bag ends the take silently: it is not treated as a shortage, so neither the
    // notice nor the shop appears.
    if (!held) return;
    if (*held < multipleExpCfg[static_cast<std::size_t>(k - 1)].juanzhouCount) {
      notice(kTooFewScrolls);
      buy_scrolls();
      return;
    }
  }
  // The server takes the scrolls and says when the experience is paid.
  send(kBoxModule, "OnGetReward", {{"multipleIndex", k}});
}

// Closing passes two gates in order, the card and then the experience. Each open gate asks its
// question and returns, and a confirmed answer sets that gate's flag and calls this method again.
// A player who has done neither is therefore asked question 1, then question 2, and only then is
// the window hidden and "OnCloseBox" sent.
void ActivityBoxWnd::close_box() {
  if (!openNormalBoxFlag_) {
    core::confirm_box(host(), kAskNoCard, kCloseCallBack, 1, 0);
    return;
  }
  if (!getRewardFlog_) {
    core::confirm_box(host(), kAskNoExp, kCloseCallBack, 2, 0);
    return;
  }
  box_.wnd->SetVisible(false);
  send(kBoxModule, "OnCloseBox");
}

void ActivityBoxWnd::close_answered(const core::BoxAnswer& a) {
  // Declining leaves both flags alone, so the next attempt to close asks the same question again.
  if (!a.confirmed()) return;
  // What the player agreed to close without is left to the server, which gets only "OnCloseBox".
  const std::int64_t question = a.wparam;
  if (question == 1) {
    openNormalBoxFlag_ = true;
  } else if (question == 2) {
    getRewardFlog_ = true;
  } else {
    trace_error("activity_box: a close answer for no question of the box: " + std::to_string(question));
    return;
  }
  close_box();
}

void ActivityBoxWnd::buy_scrolls() {
  // The shop is given the name of a global that runs refresh_scrolls(), which recounts the scrolls
  // and returns the choice to its default.
  host().g_pGlobal().GetGoodsClient().ShowQuickPaymentShop(juanzhouID, kShopCallBack);
}

std::optional<std::int64_t> ActivityBoxWnd::scrolls_held() const {
  host::IHero* hero = host().core().getHero();
  host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
  // An empty result means the bag could not be reached, which callers keep apart from a count of
  // 0: a real 0 disables the double and triple boxes, an empty result changes nothing.
  if (!bag) return std::nullopt;
  return bag->GetNumByGoodsID(juanzhouID);
}

// ---- the result windows -------------------------------------------------------------------------

ActivityBoxWnd::Results ActivityBoxWnd::build_results(host::WindowId id, bool pet) {
  Results r;
  r.wnd = create_window(kLayout, id);
  host::IWindow& w = r.wnd;
  host::IViewBoxMgr& goods = need<host::IViewBoxMgr>(w, "物品列表");
  // Indexes without a box are skipped, so boxes holds no null entry. Its size is also the limit on
  // how many goods read_picked() takes from a message.
  for (int i = 0, n = goods.GetSize(); i < n; ++i)
    if (host::IItemViewBox* b = goods.GetViewBox(i)) r.boxes.push_back(hold(*b));
  if (pet) {
    r.exp = need<host::ILabel>(w, "累积获得经验");
    r.points = need<host::ILabel>(w, "累积获得积分");
    r.level = need<host::ILabel>(w, "当前副本等级");
  } else {
    // The hard-mode window leaves points and level null; only show_pet() uses those two, and it
    // handles just the pet-paradise forms.
    r.exp = need<host::ILabel>(w, "经验奖励");
  }
  host::IButton& close = need<host::IButton>(w, "关闭按钮");
  host::IButton& leave = need<host::IButton>(w, "leaveBtn");
  // The level-up button is looked up for the success window alone. The reference is null for the
  // others, so it may be dereferenced only in the success case below.
  const core::Ref<host::IButton> level_up =
      id == kPetSuccessID ? need<host::IButton>(w, "activity_level_up") : core::Ref<host::IButton>();

  switch (id) {
    case kHardID:
      bind(close, host::XWIN_EVENT_CLICK, kHardClose);
      bind(leave, host::XWIN_EVENT_CLICK, kHardLeave);
      break;
    case kPetSuccessID:
      bind(close, host::XWIN_EVENT_CLICK, kSuccedClose);
      bind(leave, host::XWIN_EVENT_CLICK, kSuccedLeave);
      bind(*level_up, host::XWIN_EVENT_CLICK, kLevelUp);
      break;
    // The default case is the pet-paradise fail window, the one id load() passes that has no case
    // of its own. A further window would need its own case, or its buttons would call the fail
    // handlers.
    default:
      bind(close, host::XWIN_EVENT_CLICK, kFailClose);
      bind(leave, host::XWIN_EVENT_CLICK, kFailLeave);
      break;
  }
  on_hide(w, [this](const Event&) { raise_hidden(); });
  return r;
}

void ActivityBoxWnd::ShowActivityHardLeavingWnd(const core::Msg& msg) {
  const double exp = core::field<double>(msg, "expValue");
  // Both reads come before the form is emptied, so a message that throws here leaves the summary's
  // earlier contents whole.
  read_picked(msg, kHardModule, hard_.boxes.size());
  hard_.exp->setText({});
  for (const core::Ref<host::IItemViewBox>& b : hard_.boxes)
    b->ClearItem();
  hard_.exp->setText(core::NumberText(exp));
  fill_goods(hard_);
  hard_.wnd->SetVisible(true);
}

void ActivityBoxWnd::ShowPetParadiseSuccessRewardWnd(const core::Msg& msg) {
  show_pet(msg, pet_success_);
}

void ActivityBoxWnd::ShowPetParadiseFailRewardWnd(const core::Msg& msg) {
  show_pet(msg, pet_fail_);
}

void ActivityBoxWnd::show_pet(const core::Msg& msg, Results& shown) {
  // The three numbers and the goods are read before either form is cleared, so a field that cannot
  // be read changes neither window.
  const double level = core::field<double>(msg, "petparadiseLevel");
  const double points = core::field<double>(msg, "acquiredpoints");
  const double exp = core::field<double>(msg, "expValue");
  read_picked(msg, kPetModule, shown.boxes.size());
  // Both forms are emptied, so nothing of an earlier run shows in either.
  for (Results* r : {&pet_success_, &pet_fail_}) {
    r->level->setText({});
    r->points->setText({});
    r->exp->setText({});
    for (const core::Ref<host::IItemViewBox>& b : r->boxes)
      b->ClearItem();
  }
  shown.level->setText(core::NumberText(level));
  shown.points->setText(core::NumberText(points));
  shown.exp->setText(core::NumberText(exp));
  fill_goods(shown);
  shown.wnd->SetVisible(true);
}

// Fills picked_ with at most limit goods from the message. An absent field or an empty list leaves
// it empty, which is valid and shows no goods. The vector is shared by all result windows, so each
// show must call this before fill_goods(), or it would display the goods of an earlier message.
void ActivityBoxWnd::read_picked(const core::Msg& msg, std::string_view module, std::size_t limit) {
  picked_.clear();
  switch (core::field_kind(msg, "pickItemList")) {
    case core::MsgKind::Absent: return;
    case core::MsgKind::Record: break;
    case core::MsgKind::List: {
      // An empty list stands for an empty record; a list has no goods ids to show.
      const core::MsgList list = core::field<core::MsgList>(msg, "pickItemList");
      if (!list.empty())
        trace_error(std::string(module) + ": picked goods left out: field 'pickItemList' is a list of " +
                    std::to_string(list.size()) + ", not goods ids with counts");
      return;
    }
    default:
      // A field of any other kind is read as a record on purpose, so that the reader raises its
      // error and the window is not shown.
      core::field<core::Msg>(msg, "pickItemList");  // the reader's own error: "... is not a record"
      return;
  }
  core::for_fields(core::field<core::Msg>(msg, "pickItemList"), [&](const core::MsgField& f) {
    // Entries beyond the last goods box are not shown, so not read.
    if (picked_.size() >= limit) return;
    host::GoodsId goods = 0;
    // A bad key drops just its own entry, and dropped entries do not count towards the limit: with
    // two boxes, the keys "24052", "x" and "24053" still fill both.
    if (!goods_id_of(f.name(), goods)) {
      trace_error(std::string(module) + ": picked goods left out: pickItemList: key '" +
                  std::string(f.name()) + "' is not a goods id");
      return;
    }
    std::int64_t count = 0;
    // The error is caught for each entry, so one unreadable count costs only its own goods and the
    // rest of the window is still shown.
    try {
      count = f.as<std::int64_t>();
    } catch (const core::FieldError& e) {
      trace_error(std::string(module) + ": picked goods left out: " + e.what());
      return;
    }
    picked_.push_back({goods, count});
  });
}

void ActivityBoxWnd::fill_goods(Results& r) const {
  // Both sizes bound the loop. Boxes past the last picked goods are not touched, so they stay
  // empty only because the callers clear them first.
  for (std::size_t i = 0; i < picked_.size() && i < r.boxes.size(); ++i)
    r.boxes[i]->SetItem(picked_[i].goods, picked_[i].count);
}

void ActivityBoxWnd::close_pet() {
  // Each window that was shown raises its own hide event.
  pet_success_.wnd->SetVisible(false);
  // Both windows are hidden because the five close and leave globals share this method and none
  // says which window it came from.
  pet_fail_.wnd->SetVisible(false);
  // Sent once per press, however many windows were hidden.
  send(kPetModule, "OnCloseBox");
}

void ActivityBoxWnd::ask_level_up() {
  // Nothing changes yet: the answer arrives at the global named last, which hides the success
  // window and tells the server only on OK.
  host().API_ShowMessageBox(kAskLevelUp, "", host::MB_STYLE_CONFIRM, kConfirmLevelUp);
}

void ActivityBoxWnd::raise_hidden() const {
  // Bound to the hide event of all four windows, so it runs however a window gets hidden and the
  // close handlers need not call it.
  host().WndSystem().OnEvent(kHideTarget, kHideEvent, 1, 0);
}

}  // namespace fl::activity

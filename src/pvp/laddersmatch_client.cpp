#include "pvp/laddersmatch_client.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "activity/activity_client.h"
#include "core/image_numeral.h"
#include "core/number_text.h"
#include "core/ui_kit.h"
#include "pvp/laddersmatch_target.h"

namespace fl::pvp {

namespace {

// Markup around the shown values.
constexpr std::string_view kHonourOpen = "#(color,orange_yellow)";
constexpr std::string_view kRateOpen = "#(color,pinzhiblue)";
constexpr std::string_view kColourEnd = "#(color,restore)";
constexpr std::string_view kMoneyIcon = "#(image,8503)";

// The purchase's refusals and its offer.
constexpr std::string_view kNotCooling = "您当前不处于天梯赛的冷却状态中，不需重置";
constexpr std::string_view kAlreadyReset = "您的天梯赛冷却时间已经重置,不需要再重置";
constexpr std::string_view kLastWon = "您上一场挑战天梯赛胜利了，不需冷却就能继续挑战";
constexpr std::string_view kDailyLimit = "您今天达到挑战上限了，请先增加挑战次数";
constexpr std::string_view kOfferBefore = "您决定花费";
constexpr std::string_view kOfferAfter = "个元宝重置天梯赛的冷却时间？";

// Cooldown states (`enProp_Actor_LMCD_Times`): the cooldown runs, was bought away, or the last
// challenge was won.
constexpr std::int64_t kCooling = 0;
constexpr std::int64_t kReset = 1;
constexpr std::int64_t kWon = 2;

constexpr std::string_view kReportArg = "LM_update_report: the argument";

using Opponent = LMClient::Opponent;

// The uid as it came, kept in the row's own string; an absent one is none.
void take_uid(const core::MsgField& f, Opponent& o) {
  o.uid.assign(f.as<std::string_view>());
  o.has_uid = true;
}
void no_uid(Opponent& o) {
  o.uid.clear();
  o.has_uid = false;
}

// An opponent without a uid or an actor id is still drawn; the rest it must have.
constexpr auto kOpponentRow = core::row_reader<Opponent>(
    core::converted("uid", take_uid, no_uid), core::optional("actorID", &Opponent::actorID),
    core::required("name", &Opponent::name), core::required("headPic", &Opponent::headPic),
    core::required("no", &Opponent::no), core::required("level", &Opponent::level));

// A value the page shows as it came: a number as its shortest text, a text as itself.
void shown_value(const core::Msg& msg, std::string_view name, std::string& out) {
  const core::MsgField f = core::field<core::MsgField>(msg, name);
  switch (f.kind()) {
    case core::MsgKind::Number: out.assign(core::NumberText(f.as<double>()).view()); return;
    case core::MsgKind::Text: out.assign(f.as<std::string_view>()); return;
    default: f.fault("is not a number or a text");
  }
}

// A shown value as a number: a decimal number, blanks around it allowed; nothing otherwise.
std::optional<double> numeric(std::string_view text) noexcept {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Two digits, with a leading zero below 10.
void two_digits(std::int64_t n, std::string& out) {
  if (n < 10) out += '0';
  out += core::NumberText(n).view();
}

}  // namespace

// A new width, the control standing where it stood.
void set_width(host::IWindow& w, int width) {
  host::XRect r = core::rect_in_parent(w);
  r.width = width;
  w.SetWindowRect(r);
}

void load_laddersmatch_client(core::Runtime& rt) {
  rt.add_module<LMClient>();
  rt.add_module<LMTargetClient>();
}

// ---- the routes ---------------------------------------------------------------------------------

const core::Route<LMClient> LMClient::kRoutes[] = {
    {"cb_open_wnd", &LMClient::cb_open_wnd,
     R"({"module":"laddersmatch","msg_code":"cb_open_wnd","honor_desc":120,"money_desc":3000,)"
     R"("money_max_desc":"10000","vOpponent":[{"uid":"4294967396101","actorID":10101,"name":"剑心",)"
     R"("headPic":3,"no":45,"level":40},{"name":"鬼影随风","headPic":5,"no":46,"level":41}]})"},
};

// ---- load (`lm_init`) ---------------------------------------------------------------------------

void LMClient::load() {
  host::IWindow* arena = host().WndSystem().GetGameDesktop().FindWindowByID(kArenaID);
  if (!arena) throw ScriptError("window 936 is not on the game desktop");
  wnd_ = create_window(kLayout, kWndID);

  portrait_ = need<host::IStaticBitmap>(wnd_, "英雄头像");
  rank_ = need<host::IHtml>(wnd_, "排名值");
  honour_value_ = need<host::IHtml>(wnd_, "荣誉值");
  report_ = need<host::IHtml>(wnd_, "一条战报");
  honour_rate_ = need<host::IHtml>(wnd_, "间隔荣誉值");
  cooldown_ = need<host::ILabel>(wnd_, "挑战冷却时间值");
  challenges_left_ = need<host::ILabel>(wnd_, "今日还可次数");
  money_ = need<host::IHtml>(wnd_, "金币值");
  money_bar_ = need<host::IStaticBitmap>(wnd_, "金币背景框3");
  scroll_ = need<host::IScrollMgr>(wnd_, "滚动管理");
  honour_ = need<host::IButton>(wnd_, "荣誉兑换");

  host::IPanelMgr& list = need<host::IPanelMgr>(scroll_, "列表框");
  std::vector<Panel> panels;
  panels.reserve(static_cast<std::size_t>(std::max(list.GetPanelCount(), 0)));
  for (int i = 0, n = list.GetPanelCount(); i < n; ++i) {
    host::IWindow* w = list.GetPanelWnd(i);
    if (!w) continue;
    const std::int64_t number = static_cast<std::int64_t>(panels.size()) + 1;
    // A drag that starts on the view button scrolls the list; a press that stays is a view.
    host::IButton& view = need<host::IButton>(*w, "查看信息");
    view.SetEventToWindow(scroll_);
    view.SetTag1(number);
    bind(view, host::XWIN_EVENT_MOUSEUP, kViewUp);
    bind(view, host::XWIN_EVENT_MOUSEDOWN, kViewDown);
    host::IButton& fight = need<host::IButton>(*w, "挑战");
    fight.SetTag1(number);
    on_click(fight, [this](const Event& e) { challenge(e.tag1()); });
    panels.push_back(Panel{hold(*w), need<host::ILabel>(*w, "名字"), need<host::IStaticBitmap>(*w, "头像"),
                           need<host::IHtml>(*w, "排名值"), need<host::ILabel>(*w, "等级值")});
  }
  panels_ = std::move(panels);

  // The target rewards make the button flash while a goal is claimable.
  honour_->PlayAni(false);
  on_click(honour_, [this](const Event&) {
    host().WndSystem().ShowWnd(kArenaID, 0);
    host().WndSystem().OnEvent(kHonourID, kHonourEvent, 0, 0);
  });
  on_click(need<host::IButton>(wnd_, "天梯榜"),
           [this](const Event&) { host().WndSystem().OnEvent(kRankingID, kRankingEvent, kRankingPage, 0); });
  on_click(need<host::IButton>(wnd_, "战报"),
           [this](const Event&) { host().WndSystem().ToggleWnd(kReportsID); });
  on_click(need<host::IButton>(wnd_, "秒CD"), [this](const Event&) { buy_cooldown(); });
  on_click(need<host::IButton>(wnd_, "添加挑战"),
           [this](const Event&) { host().g_pGlobal().GetActivityClient().AddLaddersMatchChallengeTimes(); });
  on_click(need<host::IButton>(wnd_, "前一chunk"), [this](const Event&) { step_chunk(-1); });
  on_click(need<host::IButton>(wnd_, "后一chunk"), [this](const Event&) { step_chunk(1); });
  // Into the arena once the page stands whole: a page whose load failed stays off it.
  host().g_pGlobal().GetActivityClient().AddArenaMainSub(wnd_, 0);
  // A function value on the host's arena; the target rewards add theirs after it.
  arena_ = hold(*arena);
  on_show(*arena, [this](const Event&) { on_arena_show(); });
  routes(kModule, kRoutes);

  global(kViewUp, [this](const Args& a) { view_up(Event(a).tag1()); });
  global_action(kViewDown, [this] { view_down(); });
  global(kReportEntry, [this](const Args& a) { LM_update_report(a[0].to_text_strict(kReportArg)); });
  box_callback(kBuyCallback, [this](const core::BoxAnswer& b) { on_buy_answer(b); });
  // Never stopped: the tick itself looks whether the arena is shown.
  tick_ = timer(kTimer, [this](std::int64_t) { on_tick(); });
  tick_.start(kWndID, kTickMs);
}

// ---- the hero's part ----------------------------------------------------------------------------

void LMClient::on_arena_show() {
  send(kModule, "open_wnd");
  refresh_hero();
}

void LMClient::refresh_hero() {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  portrait_->SetBitmapIcon(hero->GetHeadPicResID());

  draw_hero_rank(*rank_, hero->GetCrtProp(host::enProp_Actor_LM_No), text_);

  text_.assign(kHonourOpen);
  text_ += core::NumberText(hero->GetCrtProp(host::enProp_Actor_HonorValue)).view();
  text_ += kColourEnd;
  write(*honour_value_, text_);

  const std::int64_t left = cooldown_left(hero->GetCrtProp(host::enProp_Actor_LastLaddersMatchTime),
                                          host().XDate().GetCurrentVTime());
  cooldown_text(left, hero->GetCrtProp(host::enProp_Actor_LMCD_Times), text_);
  cooldown_->setText(text_);

  const std::int64_t challenges =
      host().XDate().IsToday(hero->GetCrtProp(host::enProp_Actor_LaddersMatchEnterLast))
          ? hero->GetCrtProp(host::enProp_Actor_LaddersMatchEnter)
          : kNewDayChallenges;
  challenges_left_->setText(core::NumberText(challenges));
}

void LMClient::on_tick() {
  // Whichever of the arena's pages is selected: the tick looks at the arena alone.
  if (!arena_->IsVisible()) return;
  refresh_hero();
  if (host().XDate().GetCurrentVTime() % kRefreshSeconds == 0) send(kModule, "open_wnd");
}

std::int64_t LMClient::cooldown_left(std::int64_t last_challenge, std::int64_t now) noexcept {
  std::int64_t end = 0;
  if (__builtin_add_overflow(last_challenge, kCooldown, &end)) return INT64_MAX;
  std::int64_t left = 0;
  if (__builtin_sub_overflow(end, now, &left)) return end > now ? INT64_MAX : INT64_MIN;
  return left;
}

void LMClient::cooldown_text(std::int64_t left, std::int64_t state, std::string& out) {
  out.clear();
  if (left <= 0 || state != kCooling) {
    out = "00:00";
    return;
  }
  two_digits(left / 60, out);
  out += ':';
  two_digits(left % 60, out);
}

// ---- the cooldown purchase ----------------------------------------------------------------------

void LMClient::buy_cooldown() {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  host::IXDate& date = host().XDate();
  const std::int64_t last = hero->GetCrtProp(host::enProp_Actor_LastLaddersMatchTime);
  const std::int64_t left = cooldown_left(last, date.GetCurrentVTime());
  const std::int64_t state = hero->GetCrtProp(host::enProp_Actor_LMCD_Times);
  const std::int64_t today =
      date.IsToday(last) ? hero->GetCrtProp(host::enProp_Actor_LaddersMatchTimesCurDay) : std::int64_t{0};
  // The first test that holds decides; the server decides the purchase itself.
  if (left <= 0) return notice(kNotCooling);
  if (state == kReset) return notice(kAlreadyReset);
  if (state == kWon) return notice(kLastWon);
  if (today == host().LaddersMatchMaxTimesPerDay()) return notice(kDailyLimit);
  text_.assign(kOfferBefore);
  text_ += core::NumberText(left / 60 + 1).view();
  text_ += kOfferAfter;
  core::confirm_box(host(), text_, kBuyCallback);
}

// Sends no price: the server charges what the cooldown costs when it arrives.
void LMClient::on_buy_answer(const core::BoxAnswer& answer) {
  if (answer.confirmed()) send(activity::ActivityClient::kModule, "lmcd");
}

// ---- the opponents ------------------------------------------------------------------------------

void LMClient::cb_open_wnd(const core::Msg& msg) {
  // Read whole before a control changes: a bad row leaves the page as it was.
  core::read_rows(core::field<core::MsgList>(msg, "vOpponent"), scratch_, kOpponentRow);
  shown_value(msg, "honor_desc", honor_desc_);
  shown_value(msg, "money_desc", money_desc_);
  shown_value(msg, "money_max_desc", money_max_desc_);
  std::swap(vOpponent_, scratch_);

  text_.assign(kRateOpen);
  text_ += honor_desc_;
  text_ += kColourEnd;
  write(*honour_rate_, text_);

  set_width(*money_bar_, money_bar_width(money_desc_, money_max_desc_));
  text_.assign(money_desc_);
  text_ += kMoneyIcon;
  text_ += '/';
  text_ += money_max_desc_;
  text_ += kMoneyIcon;
  write(*money_, text_);

  for (std::size_t i = 0; i < panels_.size(); ++i) {
    if (i < vOpponent_.size())
      draw_opponent(panels_[i], vOpponent_[i]);
    else
      panels_[i].window->SetVisible(false);
  }
}

int LMClient::money_bar_width(std::string_view money, std::string_view max) noexcept {
  const std::optional<double> m = numeric(money);
  const std::optional<double> top = numeric(max);
  if (!m || !top || *top == 0) return 0;
  const double width = std::floor(kMoneyBarWidth * *m / *top);
  // Past the bar's end as the numbers say; never negative, and no wider than a rectangle holds.
  if (!(width > 0)) return 0;
  return width >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(width);
}

void LMClient::draw_opponent(const Panel& panel, const Opponent& o) {
  panel.window->SetVisible(true);
  panel.name->setText(o.name);
  panel.head->SetBitmapIcon(host().API_GetHeadIcon(o.headPic));
  // A rank of 0 is drawn as the digit 0.
  text_.clear();
  core::append_centred_golden_markup(text_, o.no);
  write(*panel.rank, text_);
  panel.level->setText(core::NumberText(o.level));
}

const LMClient::Opponent* LMClient::opponent(std::int64_t panel) const noexcept {
  if (panel < 1 || static_cast<std::uint64_t>(panel) > vOpponent_.size()) return nullptr;
  return &vOpponent_[static_cast<std::size_t>(panel - 1)];
}

void LMClient::challenge(std::int64_t panel) {
  const Opponent* o = opponent(panel);
  if (o && o->has_uid) send(kModule, "challenge", {{"uid", o->uid}});
}

void LMClient::view_down() {
  press_.press(core::pointer(host()).x);
}

// A release far from the last press ended a drag of the list. The press is kept: the next
// release is measured from it too.
void LMClient::view_up(std::int64_t panel) {
  const std::optional<int> dx = press_.release(core::pointer(host()).x);
  if (!dx || std::abs(static_cast<long long>(*dx)) > kDragSlop) return;
  if (const Opponent* o = opponent(panel); o && o->actorID != 0) host().API_ViewActorInfo(o->actorID);
}

void LMClient::step_chunk(int step) {
  const int chunk = scroll_->GetChunkNo();
  if (step < 0 && chunk > 0) scroll_->SetChunkNo(chunk - 1);
  if (step > 0 && chunk < kLastChunk) scroll_->SetChunkNo(chunk + 1);
}

// ---- the battle report --------------------------------------------------------------------------

void LMClient::LM_update_report(std::string_view text) {
  const core::MsgDecoder::Decoded decoded = rt().decode(text);
  const core::Msg* report = decoded.record();
  if (!report) throw ScriptError("LM_update_report: the report is not a JSON object");
  // Read before the report is cleared: a count that is no number leaves the report as it was.
  const std::int64_t count = core::optional_field<std::int64_t>(*report, "count").value_or(0);
  std::optional<std::string_view> markup;
  if (count != 0) {
    std::string name = "index_";
    name += core::NumberText(count).view();
    if (core::field_kind(*report, name) == core::MsgKind::Text)
      markup = core::field<std::string_view>(*report, name);
  }
  report_->Clear();
  if (markup) report_->ParseContext(*markup);
}

// ---- helpers ------------------------------------------------------------------------------------

void LMClient::draw_hero_rank(host::IHtml& html, std::int64_t rank, std::string& buffer) {
  html.Clear();
  if (rank == 0) {
    html.ParseContext(kNoRank);
    return;
  }
  buffer.clear();
  core::append_centred_golden_markup(buffer, rank);
  html.ParseContext(buffer);
}

void LMClient::write(host::IHtml& html, std::string_view markup) {
  html.Clear();
  html.ParseContext(markup);
}

}  // namespace fl::pvp

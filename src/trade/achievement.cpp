#include "trade/achievement.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/message_ask_box.h"
#include "trade/achievement_cfg.h"
#include "trade/gift_extend.h"

namespace fl::trade {

namespace {

using core::Msg;
using core::MsgList;

constexpr std::int64_t kSecondsPerDay = 86400;

// The colour tags of a condition line: done on a day's lines, done on the two recharge lines, and
// not done.
constexpr std::string_view kDoneColour = "#(color,%%0,255,255%%)";
constexpr std::string_view kRechargeDoneColour = "#(color,%%255,0,255%%)";
constexpr std::string_view kTotalRechargeDoneColour = "#(color,%%255,255,0%%)";
constexpr std::string_view kNotDoneColour = "#(color,%%194,194,194%%)";
constexpr std::string_view kRestoreColour = "#(color,restore)";

std::int64_t clamp_day(std::int64_t day) noexcept {
  return std::clamp<std::int64_t>(day, 1, Achievement::kDays);
}

// "field 'ConditionState' has 30 numbers, 37 needed", "rewardList[2] has 3 lists, 4 needed".
[[noreturn]] void too_short(std::string_view what, std::size_t has, std::size_t needed, std::string_view one,
                            std::string_view many) {
  throw core::FieldError(std::string(what) + " has " + std::to_string(has) + " " +
                         std::string(has == 1 ? one : many) + ", " + std::to_string(needed) + " needed");
}

std::string field_name(std::string_view prefix, std::string_view name) {
  std::string out(prefix);
  if (!out.empty()) out += ": ";
  return out + "field '" + std::string(name) + "'";
}

// The first numbers of a list field into a fixed run.
template <std::size_t N>
void read_numbers(const Msg& msg, std::string_view name, std::array<std::int64_t, N>& out) {
  const MsgList list = core::field<MsgList>(msg, name);
  if (list.size() < N) too_short(field_name(msg.path(), name), list.size(), N, "number", "numbers");
  std::size_t i = 0;
  for (const std::int64_t v : list.as<std::int64_t>()) {
    if (i == N) break;
    out[i++] = v;
  }
}

// The first seven entries of `rewardList`, the first four lists of each, into the state's runs;
// each run keeps at most its first kMaxRewardTriples triples. Gives how many runs were cut.
std::size_t read_rewards(const Msg& msg, Achievement::QuestState& state) {
  std::size_t cut = 0;
  constexpr std::string_view kName = "rewardList";
  const MsgList days = core::field<MsgList>(msg, kName);
  if (days.size() < Achievement::kDays)
    too_short(field_name(msg.path(), kName), days.size(), Achievement::kDays, "entry", "entries");
  // One walk over the days and one over each day's kinds; what follows the runs read is not read.
  std::size_t d = 0;
  for (const MsgList kinds : days.as<MsgList>()) {
    if (d == Achievement::kDays) break;
    if (kinds.size() < Achievement::kKinds)
      too_short(kinds.path(), kinds.size(), Achievement::kKinds, "list", "lists");
    std::size_t k = 0;
    for (const MsgList values : kinds.as<MsgList>()) {
      if (k == Achievement::kKinds) break;
      std::vector<std::int64_t>& cell = state.rewardList[d][k++];
      cell.clear();
      bool full = false;
      for (const std::int64_t v : values.as<std::int64_t>()) {
        if (cell.size() < 3 * Achievement::kMaxRewardTriples)
          cell.push_back(v);
        else
          full = true;
      }
      cut += full ? 1 : 0;
    }
    ++d;
  }
  return cut;
}

}  // namespace

// ---- messages -----------------------------------------------------------------------------------

const core::Route<Achievement> Achievement::kRoutes[] = {
    {"OnUpdateShow", &Achievement::on_update_show,
     R"({"module":"achievement","msg_code":"OnUpdateShow",)"
     R"("IsGetReward":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
     R"("ConditionState":[1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0],)"
     R"("rewardList":[[[24006,2,10,21003,2,10],[11204,3,1],[28307,3,1],[29032,4,1]],)"
     R"([[24006,2,10],[13204,3,1],[28304,3,1],[24008,4,5]],[[23063,1,1],[13304,4,1],[28304,3,1],[24008,4,5]],)"
     R"([[24006,2,10],[12105,3,1],[28304,3,1],[28310,3,1]],[[24012,2,10],[13505,4,1],[28304,3,1],[24008,4,5]],)"
     R"([[28307,3,1],[13105,4,1],[28304,3,1],[24008,4,5]],[[24052,2,10],[11206,4,1],[28304,3,1],{}]]})"},
    {"OnLaunchShow", &Achievement::on_launch_show,
     R"({"module":"achievement","msg_code":"OnLaunchShow","dayNum":2})"},
};

// ---- load ---------------------------------------------------------------------------------------

void Achievement::load() {
  notice_timer_ = timer("OnFlush_Achievement_notice", [this](std::int64_t) { OnFlush_Achievement_notice(); });
  // One callback for every late claim: the ask box remembers it with a ticked answer and calls it
  // again with each later question's day and kind.
  late_claim_step_ = function([this](const Args& a) {
    late_claim_answered(a[0], a[1]);
    return Value();
  });
  achievement_wnd_init();

  global_action("achievement_wnd_init", [this] { achievement_wnd_init(); });
  global_msg_handler("Achievement_msg_handler", kModule);
  global_action("OnAchievementShow", [this] { OnAchievementShow(); });
  global_action("OnAchievementLaunchBtnClick", [this] { OnAchievementLaunchBtnClick(); });
  box_callback(kRechargeCallback, [this](const core::BoxAnswer& b) { achievement_show_recharge(b); });
}

void Achievement::achievement_wnd_init() {
  // Built once: a second build would replace the windows and bind everything twice.
  if (built_) return;
  routes(kModule, kRoutes);
  build_window();
  build_launch();
  built_ = true;
}

void Achievement::build_window() {
  wnd_ = create_window(kLayout, kWndID);
  for (int d = 1; d <= kDays; ++d) {
    const auto i = static_cast<std::size_t>(d - 1);
    on_click(need<host::IButton>(wnd_, NumberedName("day", d)),
             [this](const Event& e) { select_day(e.tag1()); });
    day_bgs_[i] = need<host::IWindow>(wnd_, NumberedName("dayBg", d));
  }
  for (int n = 1; n <= kConditionLines; ++n)
    condition_lines_[static_cast<std::size_t>(n - 1)] = need<host::IHtml>(wnd_, NumberedName("任务条件", n));
  for (int k = 1; k <= kKinds; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    reward_rows_[i] = need<host::IViewBoxMgr>(wnd_, NumberedName("物品栏", k));
    claim_buttons_[i] = need<host::IButton>(wnd_, NumberedName("领取", k));
    on_click(claim_buttons_[i], [this, k](const Event&) { claim(k); });
  }
  notice_ = need<host::IHtml>(wnd_, "notice");
  on_click(need<host::IButton>(wnd_, "关闭按钮"), [this](const Event&) {
    hide_window();
    notice_timer_.stop(kNoticeTimerID);
  });
  bind(*wnd_, host::XWIN_EVENT_SHOW, "OnAchievementShow");
  // The notice timer stops whenever the window goes, whoever hides it (the recharge box does too).
  on_hide(wnd_, [this](const Event&) { notice_timer_.stop(kNoticeTimerID); });
}

void Achievement::build_launch() {
  // Without the icon set there is nothing to put the icon in; the window itself still works.
  host::IWindow* icons = host().g_pGlobal().GetMainUI().GetSystemIconSet(0, true);
  host::IFlowCtrlMgr* set = host::CastToFlowCtrlMgr(icons);
  if (!set) {
    trace_error("achievement_wnd_init: no system icon set 0");
    return;
  }
  const core::Ref<host::IWindow> launch = create_window(kLayout, kLaunchID, *icons);
  bind(*need<host::IButton>(launch, "btn"), host::XWIN_EVENT_CLICK, "OnAchievementLaunchBtnClick");
  core::Ref<host::IAni> flash = need<host::IAni>(launch, "flashanim");
  set->SetChildVisible(kLaunchID, true);
  flash->PlayAni(false);
  launch_flash_ = std::move(flash);
}

// ---- server messages ----------------------------------------------------------------------------

void Achievement::on_update_show(const Msg& msg) {
  // Read whole before the stored state changes: a reply that fails leaves it and the window as
  // they were. The two states trade their storage, so a reply of the same size allocates nothing.
  read_numbers(msg, "IsGetReward", scratch_.IsGetReward);
  read_numbers(msg, "ConditionState", scratch_.ConditionState);
  if (const std::size_t cut = read_rewards(msg, scratch_))
    trace_error("OnUpdateShow: rewards past the first " + std::to_string(kMaxRewardTriples) +
                " of a day's kind dropped (" + std::to_string(cut) + " lists)");
  std::swap(state_, scratch_);
  has_state_ = true;
  redraw();
}

void Achievement::on_launch_show(const Msg& msg) {
  // Only the icon and the selection: the window is neither shown nor redrawn.
  selected_day_ = clamp_day(core::field<std::int64_t>(msg, "dayNum"));
  if (!launch_flash_.empty()) launch_flash_->PlayAni(true);
  draw_day_backgrounds();
}

// ---- the window ---------------------------------------------------------------------------------

void Achievement::OnAchievementShow() {
  notice_timer_.start(kNoticeTimerID, kNoticePeriodMs);
  notices_ = AchievementCfg::GetAchievementScrollNotice();
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  host::IXDate& date = host().XDate();
  selected_day_ =
      clamp_day(quest_day(date, hero->GetCrtProp(host::enProp_Actor_Create_Time), date.GetCurrentVTime()));
  draw_day_backgrounds();
  send(kModule, "OnAchievementShow");
}

void Achievement::OnAchievementLaunchBtnClick() {
  host().WndSystem().ShowWnd(kWndID, 1);
  if (!launch_flash_.empty()) launch_flash_->PlayAni(false);
}

void Achievement::OnFlush_Achievement_notice() {
  if (notice_.empty()) return;
  notice_->Clear();
  if (notices_.empty()) return;
  if (notice_position_ > notices_.size()) notice_position_ = 1;
  notice_->ParseContext(notices_[notice_position_ - 1]);
  notice_position_ = notice_position_ % notices_.size() + 1;
}

void Achievement::achievement_show_recharge(const core::BoxAnswer& answer) {
  if (answer.button == host::WE_AW_BTN1_CLICKED) {
    host().WndSystem().ShowWnd(kFirstRechargeWndID, 1);
    hide_window();
  } else if (answer.button == host::WE_AW_BTN2_CLICKED) {
    host().g_pGlobal().GetGoodsClient().Recharge();
    hide_window();
  }
}

void Achievement::hide_window() {
  host().WndSystem().ShowWnd(kWndID, 0);
}

void Achievement::select_day(std::int64_t day) {
  selected_day_ = clamp_day(day);
  draw_day_backgrounds();
  redraw();
}

void Achievement::draw_day_backgrounds() {
  for (std::size_t i = 0; i < day_bgs_.size(); ++i)
    if (day_bgs_[i])
      day_bgs_[i]->SetBitmap(static_cast<std::int64_t>(i) + 1 == selected_day_ ? kSelectedDayBg
                                                                               : kOtherDayBg);
}

void Achievement::redraw() {
  if (!has_state_ || wnd_.empty()) return;
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  draw_rewards();
  draw_conditions();
  draw_buttons(*hero);
}

void Achievement::draw_rewards() {
  const auto day = static_cast<std::size_t>(selected_day_ - 1);
  // Every row holds as many boxes as the first; a box a row lacks is passed over.
  const int boxes = reward_rows_[0]->GetSize();
  for (std::size_t k = 0; k < kKinds; ++k) {
    host::IViewBoxMgr& row = *reward_rows_[k];
    const std::vector<std::int64_t>& cell = state_.rewardList[day][k];
    const std::size_t triples = cell.size() / 3;  // a trailing incomplete triple is not shown
    for (int i = 0; i < boxes; ++i) {
      host::IItemViewBox* box = row.GetViewBox(i);
      if (!box) continue;
      const auto t = static_cast<std::size_t>(i);
      if (t < triples)
        box->SetItem(cell[3 * t], cell[3 * t + 2], false, cell[3 * t + 1]);
      else
        box->ClearItem();
    }
  }
}

void Achievement::draw_conditions() {
  const std::span<const AchievementCondition> rows = AchievementCfg::GetAchievementConditions();
  const auto first = static_cast<std::size_t>(selected_day_ - 1) * AchievementCfg::kConditionsPerDay;
  for (std::size_t line = 0; line < kConditionLines; ++line) {
    // Lines 1 to 5 the day's rows, line 6 the recharge of any amount, line 7 the accumulated one.
    const std::size_t row = line < 5    ? first + line
                            : line == 5 ? AchievementCfg::kRechargeRow - 1
                                        : AchievementCfg::kTotalRechargeRow - 1;
    const bool done = state_.ConditionState[row] == 1;
    text_.assign(!done       ? kNotDoneColour
                 : line < 5  ? kDoneColour
                 : line == 5 ? kRechargeDoneColour
                             : kTotalRechargeDoneColour);
    text_.append(rows[row].condition);
    text_.append(kRestoreColour);
    condition_lines_[line]->Clear();
    condition_lines_[line]->ParseContext(text_);
  }
}

void Achievement::draw_buttons(const host::IHero& hero) {
  host::IXDate& date = host().XDate();
  const std::int64_t create = hero.GetCrtProp(host::enProp_Actor_Create_Time);
  const std::int64_t now = date.GetCurrentVTime();
  const std::int64_t d = selected_day_;
  const DayCase which = d > quest_day(date, create, now) ? DayCase::Later
                        : is_today(date, create, d, now) ? DayCase::Today
                                                         : DayCase::Past;
  const bool today = which == DayCase::Today;
  const auto first = static_cast<std::size_t>(d - 1);
  int done = 0;
  for (std::size_t r = first * AchievementCfg::kConditionsPerDay;
       r < (first + 1) * AchievementCfg::kConditionsPerDay; ++r)
    done += state_.ConditionState[r] == 1 ? 1 : 0;
  const bool earned[kKinds] = {done >= 2 || !today, done >= 4 || !today,
                               state_.ConditionState[AchievementCfg::kRechargeRow - 1] == 1,
                               state_.ConditionState[AchievementCfg::kTotalRechargeRow - 1] == 1};
  for (std::size_t k = 0; k < kKinds; ++k) {
    host::IButton& button = *claim_buttons_[k];
    const bool claimed = state_.IsGetReward[first * kKinds + k] == 1;
    late_[k] = which == DayCase::Past;
    if (which == DayCase::Later) {
      button.setText(kClaim);
      button.SetEnabled(false);
    } else if (claimed) {
      button.setText(kClaimed);
      button.SetEnabled(false);
    } else {
      button.setText(today ? kClaim : kLateClaim);
      button.SetEnabled(earned[k]);
    }
  }
}

// ---- claims -------------------------------------------------------------------------------------

void Achievement::claim(int kind) {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  // Before the first quest state no button is a late claim: the server decides.
  if (!late_[static_cast<std::size_t>(kind - 1)]) {
    send_claim(selected_day_, kind);
    return;
  }
  if (hero->GetCrtProp(host::enProp_Actor_M_GoldIngot) < kLateClaimPrice) {
    host().g_pGlobal().GetMainUI().ShowMessageBox(kNoIngotsText, kRechargeCallback, 1, 0,
                                                  kFirstRechargeButton, kRechargeButton);
    return;
  }
  base::MsgAskBox* box = rt().module<base::MsgAskBox>();
  if (!box) throw ScriptError("achievement: the ask box is not loaded");
  // The day and kind travel with the question: the selection may move while the box is open, and
  // a remembered answer calls the step at once with this question's own.
  box->ShowAskBox(kLateClaimQuestion, Value(kLateClaimFlag), Value(late_claim_step_),
                  Value(List{selected_day_, kind}));
}

void Achievement::late_claim_answered(const Value& button, const Value& asked) {
  if (button != Value(1)) return;
  const List& day_kind = asked.to_list("achievement: a late claim's day and kind");
  if (day_kind.size() != 2) throw ScriptError("achievement: a late claim's day and kind are not two values");
  const std::int64_t day = day_kind[0].to_integer("achievement: a late claim's day");
  const std::int64_t kind = day_kind[1].to_integer("achievement: a late claim's kind");
  if (!host().core().getHero()) return;
  send_claim(day, kind);
}

void Achievement::send_claim(std::int64_t day, std::int64_t kind) const {
  send(kModule, "OnGetReward", {{"dayNum", day}, {"rewardType", kind}});
}

// ---- days ---------------------------------------------------------------------------------------

std::int64_t Achievement::quest_day(host::IXDate& date, std::int64_t create_time, std::int64_t now) {
  const std::int64_t days = date.GetDays(create_time, now);
  return days == std::numeric_limits<std::int64_t>::max() ? days : days + 1;
}

bool Achievement::is_today(host::IXDate& date, std::int64_t create_time, std::int64_t day, std::int64_t now) {
  std::int64_t offset = 0;
  std::int64_t moment = 0;
  if (__builtin_mul_overflow(day - 1, kSecondsPerDay, &offset) ||
      __builtin_add_overflow(create_time, offset, &moment))
    return false;
  return date.IsSameDay(moment, now);
}

}  // namespace fl::trade

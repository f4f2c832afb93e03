/*
 * Keeps one PvP window whose pages other modules register, and a launch icon whose animation
 * follows a weekly schedule. load publishes the handlers, builds the icon and gives the hub the
 * window's builder. Shows, page clicks and the page event all end in PvpActMainWndFlipSwitch,
 * which swaps the visible page. The minute tick and the icon's click work through shared state:
 * the tick records the entry it flashes in pvpCurrentIndex_, the click adds it to pvpLaunchSel_,
 * and the tick removes it when its span is over.
 */
#include "pvp/pvp_act_main_wnd.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "activity/activity_client.h"
#include "core/number_text.h"
#include "pvp/pvp_act_client.h"

namespace fl::pvp {

namespace {

// The flash schedule `flashTime`: on its weekdays (the host clock's numbers, compared as written)
// an entry flashes from its begin up to its end, except on its maps.
struct FlashEntry {
  std::span<const std::int64_t> weekdays;
  int begin_hour, begin_min, end_hour, end_min;
  std::span<const std::int64_t> maps;
};
constexpr std::int64_t kHegemonyDays[] = {2, 5};
constexpr std::int64_t kHegemonyMaps[] = {227};  // the contest's instance
constexpr std::int64_t kLandwarDays[] = {3, 6};
constexpr std::int64_t kLandwarMaps[] = {9, 10, 11, 12, 13};  // the five territories
// The tick numbers these entries from 1 in this order, and pvpLaunchSel_ and pvpCurrentIndex_ hold
// those numbers.
constexpr FlashEntry flashTime[] = {
    {kHegemonyDays, 19, 55, 20, 30, kHegemonyMaps},
    {kLandwarDays, 20, 0, 21, 0, kLandwarMaps},
};

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnPvpActMainWndShow";
constexpr std::string_view kFlipHandler = "OnFlipSwitch";
constexpr std::string_view kCloseHandler = "OnPvpActMainWndClose";
constexpr std::string_view kLaunchClick = "OnPvpactLaunchBtnClick";

// Controls of the window and the launch icon.
constexpr std::string_view kFlipPage = "pvpact_flipPage";
constexpr std::string_view kCloseButton = "pvpact_btnClose";
constexpr std::string_view kLaunchButton = "pvpact_launch_btn";
constexpr std::string_view kLaunchAni = "pvpact_ani";

bool in_list(std::span<const std::int64_t> list, std::int64_t value) {
  return activity::ActivityClient::IsInTable(list, value);
}

}  // namespace

std::string format_time_dd_hh_mm(std::int64_t minutes) {
  std::string out;
  format_time_dd_hh_mm(minutes, out);
  return out;
}

void format_time_dd_hh_mm(std::int64_t minutes, std::string& out) {
  out.clear();
  if (minutes <= 0) return;
  auto part = [&out](std::int64_t n, std::string_view unit) {
    out += core::NumberText(n).view();
    out += unit;
  };
  // Once days are written, the hours follow even when they are 0: 1445 minutes give 1天, leave 5,
  // then 0小时 and 5分钟.
  if (minutes >= 24 * 60) {
    part(minutes / 1440, "天");
    minutes %= 1440;
    part(minutes / 60, "小时");
  } else if (minutes >= 60) {
    part(minutes / 60, "小时");
  }
  part(minutes % 60, "分钟");
}

std::int64_t minutes_rounded_up(double seconds) noexcept {
  constexpr double kMaxMinutes = 1e15;
  // The clamp comes before the cast because converting a double beyond the 64-bit range is
  // undefined. 61 seconds give ceil(1.017), so 2 minutes.
  return static_cast<std::int64_t>(std::clamp(std::ceil(seconds / 60), -kMaxMinutes, kMaxMinutes));
}

void RemoveTableValue(std::vector<std::int64_t>& list, std::int64_t value) {
  std::erase(list, value);
}

// ---- load ---------------------------------------------------------------------------------------

void PvpActMainWnd::load() {
  global_action(kShowHandler, [this] { OnPvpActMainWndShow(); });
  global(kFlipHandler, [this](const Args& a) {
    PvpActMainWndFlipSwitch(Event(a).tag1());
  });
  global_action(kCloseHandler, [this] { OnPvpActMainWndClose(); });
  global_action(kLaunchClick, [this] { OnPvpactLaunchBtnClick(); });
  tick_ = timer(kLaunchTimer, [this](std::int64_t) { pvpLaunch_onTime(); });
  zhengba_built_ = rt().has_loader(PvpActClient::kZhengbaModule);
  // Needs tick_ created above, since it starts that timer as its last step.
  pvpLaunchInit();
  if (PvpActClient* hub = rt().module<PvpActClient>())
    hub->set_window_init(kWndID, [this](host::IWindow& w) { pvpActMainWnd(w); });
}

// ---- the window ---------------------------------------------------------------------------------

void PvpActMainWnd::pvpActMainWnd(host::IWindow& window) {
  host::IFlipPage& flip = need<host::IFlipPage>(window, kFlipPage);
  host::IButton& close = need<host::IButton>(window, kCloseButton);
  wnd_ = hold(window);
  flip_ = hold(flip);
  bind(window, host::XWIN_EVENT_SHOW, kShowHandler);
  for (int i = 0, n = flip.GetPageNum(); i < n; ++i)
    if (host::IButton* button = flip.GetPageBtnx(i)) bind(*button, host::XWIN_EVENT_CLICK, kFlipHandler);
  bind(close, host::XWIN_EVENT_CLICK, kCloseHandler);
  on_event(window, [this](const Event& e) {
    // Only the page event reads its parameter: other events may come without one.
    if (e.event_id() == kPageEvent) OnPvpActMainWndEvent(kPageEvent, e.param1());
  });
  window.SetVisible(false);
}

void PvpActMainWnd::PvpActMainWndSubWnd(std::int64_t page, host::IWindow& window) {
  // A page module can register only after the hub built the window, as the page becomes its child.
  if (wnd_.empty()) throw ScriptError("PvpActMainWndSubWnd: the PvP activity window is not built");
  wnd_->AddWindow(&window);
  subWndList_.insert_or_assign(page, hold(window));
}

core::Ref<host::IWindow> PvpActMainWnd::page(std::int64_t page) const {
  auto it = subWndList_.find(page);
  return it == subWndList_.end() ? nullptr : it->second;
}

// Switching to the current page hides and shows it again, so its own reactions run again.
void PvpActMainWnd::PvpActMainWndFlipSwitch(std::int64_t n) {
  // Looked up before anything is hidden, so an unknown number leaves the current page visible and
  // curPageIndex_ unchanged.
  const core::Ref<host::IWindow> next = page(n);
  if (next.empty()) {
    trace(kNoPage);
    return;
  }
  if (const core::Ref<host::IWindow> current = page(curPageIndex_); !current.empty()) current->SetVisible(false);
  curPageIndex_ = n;
  next->SetVisible(true);
  // The flip control counts from 0: page 3 is TurnPage(2).
  if (!flip_.empty()) flip_->TurnPage(static_cast<int>(n - 1));
}

void PvpActMainWnd::OnPvpActMainWndShow() {
  PvpActMainWndFlipSwitch(1);
  if (hook_wanted(PvpActClient::kZhengbaModule, zhengba_built_, static_cast<bool>(open_window_request_),
                  "PvP window", "send_open_window"))
    open_window_request_();
}

void PvpActMainWnd::OnPvpActMainWndClose() {
  if (!wnd_.empty()) wnd_->SetVisible(false);
}

// A window already visible is not shown again, so it sends no new "open_mainwnd" request.
void PvpActMainWnd::OnPvpActMainWndEvent(std::int64_t event_id, std::int64_t param1) {
  if (event_id != kPageEvent || wnd_.empty()) return;
  // Showing comes first because the show reaction switches to page 1; the switch to param1 must
  // follow it or it would be undone.
  if (!wnd_->IsVisible()) wnd_->SetVisible(true);
  PvpActMainWndFlipSwitch(param1);
}

void PvpActMainWnd::set_open_window_request(std::function<void()> request) {
  open_window_request_ = std::move(request);
}

// ---- the launch icon ----------------------------------------------------------------------------

void PvpActMainWnd::pvpLaunchInit() {
  if (launch_) return;  // built once; built again in a set the host rebuilt
  // Without the icon set there is nothing to put the icon in; the window itself still works.
  host::IWindow* icons = host().g_pGlobal().GetMainUI().GetSystemIconSet(0, true);
  if (!icons) {
    trace_error("pvpLaunchInit: no system icon set 0");
    return;
  }
  // launch_ is assigned only after both controls are found, so a lookup that throws leaves it
  // empty and a later call can build the icon anew.
  const core::Ref<host::IWindow> launch = create_window(kLayout, kLaunchID, *icons);
  host::IButton& button = need<host::IButton>(launch, kLaunchButton);
  core::Ref<host::IAni> ani = need<host::IAni>(launch, kLaunchAni);
  launch_ = launch;
  ani_ = std::move(ani);
  bind(button, host::XWIN_EVENT_CLICK, kLaunchClick);
  tick_.start(kLaunchID, kLaunchPeriodMs);
}

void PvpActMainWnd::pvpLaunch_onTime() {
  if (ani_.empty()) return;
  host::IXDate& clock = host().XDate();
  const std::int64_t weekday = clock.GetWeekDay();
  const std::int64_t now = clock.GetCurrentVTime();
  const host::DateStruct today = clock.GetDateStruct();
  const std::int64_t map = host().API_GetHeroMapID();

  bool flash = false;
  for (std::int64_t k = 1; k <= static_cast<std::int64_t>(std::size(flashTime)); ++k) {
    const FlashEntry& entry = flashTime[k - 1];
    // On one of its maps an entry neither flashes nor loses its acknowledgement.
    if (in_list(entry.maps, map)) continue;
    // Both ends are built from today's date, so an entry must begin and end on the same day. The
    // end is exclusive: at 20:30:00 the first entry is already over.
    host::DateStruct at = today;
    at.sec = 0;
    at.hour = entry.begin_hour;
    at.min = entry.begin_min;
    const std::int64_t begin = clock.GetTimeFromSTime(at);
    at.hour = entry.end_hour;
    at.min = entry.end_min;
    const std::int64_t end = clock.GetTimeFromSTime(at);
    if (in_list(entry.weekdays, weekday) && begin <= now && now < end) {
      if (!in_list(pvpLaunchSel_, k)) {
        flash = true;
        pvpCurrentIndex_ = k;
      }
    } else {
      // Outside its span an entry is forgotten as acknowledged, so it can flash next time: a click
      // on weekday 2 silences entry 1, a tick after 20:30 removes it, and weekday 5 flashes again.
      RemoveTableValue(pvpLaunchSel_, k);
    }
  }
  // Called only on a change, so a running animation is not started again each minute.
  if (flash != ani_->IsPlaying()) ani_->PlayAni(flash);
}

void PvpActMainWnd::OnPvpactLaunchBtnClick() {
  if (!ani_.empty() && ani_->IsPlaying()) {
    ani_->PlayAni(false);
    // An animation started by something else than the tick has no entry to acknowledge.
    if (pvpCurrentIndex_ && !in_list(pvpLaunchSel_, *pvpCurrentIndex_))
      pvpLaunchSel_.push_back(*pvpCurrentIndex_);
  }
  // The acknowledgement above counts even when there is no window to open yet.
  if (wnd_.empty()) return;
  wnd_->SetVisible(!wnd_->IsVisible());
}

}  // namespace fl::pvp

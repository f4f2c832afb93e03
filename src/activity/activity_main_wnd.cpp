/*
 * Runs the activity centre's frame: it keeps the tab windows by tag, shows one at a time, and
 * answers the window events, the clock timer and the launch icon. load() hands the hub two
 * callbacks, the frame's init and the tab registration, and the init must run before a tab is
 * registered. Showing the frame resets it to the first tab, so code that wants another tab shows
 * the frame first and switches afterwards. ActivityMainWndFlipSwitch() is the one place where the
 * current tab changes after the init.
 */
#include "activity/activity_main_wnd.h"

#include <algorithm>
#include <cstdio>

#include "activity/activity_client.h"
#include "guide/fresh_help.h"

namespace fl::activity {

namespace {

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnActivityMainWndShow";
constexpr std::string_view kCloseHandler = "OnActivityMainWndClose";
constexpr std::string_view kFlipHandler = "OnActivityFlipSwitch";
constexpr std::string_view kLaunchHandler = "OnActivityLaunchBtnClick";

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

void ActivityMainWnd::load() {
  hub_ = rt().module<ActivityClient>();
  if (!hub_) throw ScriptError("activity_main_wnd is loaded without the activity hub");

  ActivityLaunchInit();

  global_action(kShowHandler, [this] { OnActivityMainWndShow(); });
  global_action(kCloseHandler, [this] { OnActivityMainWndClose(); });
  // A page button passes its tag through the event, whereas the global below takes the tag as its
  // first argument. Both end in the same switch.
  global(kFlipHandler, [this](const Args& a) {
    ActivityMainWndFlipSwitch(Event(a).tag1());
  });
  global("ActivityMainWndFlipSwitch", [this](const Args& a) {
    ActivityMainWndFlipSwitch(a[0].to_integer("ActivityMainWndFlipSwitch: tag"));
  });
  global_action(kLaunchHandler, [this] { OnActivityLaunchBtnClick(); });
  // Only creates the timer; it is started by the frame's init, with the frame's window ID.
  clock_ = timer(kClockTimer, [this](std::int64_t) { OnTimeClock(); });

  hub_->set_window_init(ActivityClient::kMainWndModule, [this](host::IWindow& w) { ActivityMainWndInit(w); });
  hub_->set_tab_registration([this](std::int64_t tag, host::IWindow& w) { ActivityMainWndSubWnd(tag, w); });
}

void ActivityMainWnd::ActivityLaunchInit() {
  // Keeps a repeated call from building a second icon.
  if (launch_) return;
  host::IWindow* set = host().g_pGlobal().GetMainUI().GetSystemIconSet(kLaunchIconSet, true);
  const core::Ref<host::IWindow> icon = set ? create_window(ActivityClient::kLayout, kLaunchWnd, *set)
                                            : create_window(ActivityClient::kLayout, kLaunchWnd);
  bind(*need<host::IButton>(icon, "activityLaunchBtn"), host::XWIN_EVENT_CLICK, kLaunchHandler);
  launch_ = icon;
}

void ActivityMainWnd::ActivityMainWndInit(host::IWindow& wnd) {
  thisWnd_ = hold(wnd);
  // Tabs registered with an earlier frame are forgotten, so each has to be registered again with
  // the new one.
  pages_.clear();
  current_page_ = kFirstTab;
  bind(wnd, host::XWIN_EVENT_SHOW, kShowHandler);
  flip_ = need<host::IFlipPage>(wnd, "activity_flipPage");
  for (int i = 0, n = flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* page = flip_->GetPageBtnx(i)) bind(*page, host::XWIN_EVENT_CLICK, kFlipHandler);
  bind(*need<host::IButton>(wnd, "activity_closebtn"), host::XWIN_EVENT_CLICK, kCloseHandler);
  now_time_ = need<host::ILabel>(wnd, "now_time");
  on_event(wnd, [this](const Event& e) { on_window_event(e); });
  wnd.SetVisible(false);
  // Runs for the life of the client, shown or hidden.
  clock_.start(ActivityClient::kMainWnd, kClockPeriodMs);
}

void ActivityMainWnd::ActivityMainWndSubWnd(std::int64_t tag, host::IWindow& tab) {
  if (thisWnd_.empty()) throw ScriptError("ActivityMainWndSubWnd: the activity centre is not built");
  thisWnd_->AddWindow(&tab);
  // A tag has one entry at most. Registering a second window under tag 3 replaces the first in its
  // place, so page(3) returns the newer one.
  auto it = std::find_if(pages_.begin(), pages_.end(), [tag](const auto& p) { return p.first == tag; });
  if (it != pages_.end())
    it->second = hold(tab);
  else
    pages_.emplace_back(tag, hold(tab));
}

// ---- window handlers ----------------------------------------------------------------------------

void ActivityMainWnd::OnActivityMainWndShow() {
  ActivityMainWndFlipSwitch(kFirstTab);
  // The flag is taken before the event is raised. The event hides and shows the frame again, which
  // brings control back here, and a flag still armed would raise the event once more.
  guide::FreshHelp* guide = rt().module<guide::FreshHelp>();
  if (guide && guide->take_armed_flag(kGuideFlag))
    host().WndSystem().OnEvent(ActivityClient::kMainWnd, kOpenTabEvent, kGuideTab, 0);
}

void ActivityMainWnd::OnActivityMainWndClose() {
  if (!thisWnd_.empty()) thisWnd_->SetVisible(false);
}

void ActivityMainWnd::ActivityMainWndFlipSwitch(std::int64_t tag) {
  // The target is looked up before anything is hidden, so an unknown tag leaves the current tab on
  // screen.
  const core::Ref<host::IWindow> next = page(tag);
  if (next.empty()) {
    trace("ActivityMainWndFlipSwitch pageIndex nil pageIndex:" + std::to_string(tag));
    return;
  }
  // Hiding comes before showing because both may be the same window: when tab 1 is chosen while it
  // is current, the reverse order would leave it hidden.
  if (const core::Ref<host::IWindow> shown = page(current_page_); !shown.empty()) shown->SetVisible(false);
  current_page_ = tag;
  next->SetVisible(true);
  // The page buttons need not stand in tag order, and more than one may carry a tag.
  if (flip_.empty()) return;
  // Matches buttons by tag, not by index: with tags 2, 1, 3 in page order, tag 1 turns to page 1,
  // counted from 0.
  for (int i = 0, n = flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* b = flip_->GetPageBtnx(i); b && b->GetTag1() == tag) flip_->TurnPage(i);
}

void ActivityMainWnd::on_window_event(const Event& e) {
  const std::int64_t id = e.event_id();
  if (id != kGoToActivityEvent && id != kOpenTabEvent) return;
  // Without a hero both events are dropped, so neither a journey nor a tab opens.
  if (!host().core().getHero()) return;
  if (id == kGoToActivityEvent) {
    const std::int64_t activity = e.param1();
    // Teleporting from here takes a VIP level above 1; at level 1 the hero walks.
    if (hub_->GetRealVipLevel() > 1)
      hub_->ActivityTransmit(activity);
    else
      hub_->ActivityWalk(activity);
    // The window to hide is optional: param2 is read only when argument 4 is present, and 0 hides
    // nothing.
    if (!e.arg(4).is_nil())
      if (const std::int64_t hide = e.param2(); hide != 0) host().WndSystem().ShowWnd(hide, 0);
    return;
  }
  const std::int64_t tag = e.param1();
  // Hiding first makes the show handler run even when the frame is already open. That handler
  // selects the first tab, so the switch to the requested tag must come last; an unknown tag
  // leaves the first tab shown.
  thisWnd_->SetVisible(false);
  thisWnd_->SetVisible(true);
  ActivityMainWndFlipSwitch(tag);
}

void ActivityMainWnd::OnTimeClock() {
  // There is no label to write on until the frame's init has found it.
  if (now_time_.empty()) return;
  now_time_->setText(clock_text(host().XDate().GetDateStruct()));
}

void ActivityMainWnd::OnActivityLaunchBtnClick() {
  if (thisWnd_.empty()) return;
  thisWnd_->SetVisible(!thisWnd_->IsVisible());
}

// ---- helpers ------------------------------------------------------------------------------------

core::Ref<host::IWindow> ActivityMainWnd::page(std::int64_t tag) const noexcept {
  for (const auto& [t, w] : pages_)
    if (t == tag) return w;
  return nullptr;
}

std::string ActivityMainWnd::clock_text(const host::DateStruct& d) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:00", d.year, d.month, d.day, d.hour, d.min);
  // snprintf returns the length the full text would need, which can exceed the buffer, and a
  // negative number on failure. The length is therefore capped at 63, and a failure gives an empty
  // string.
  return std::string(buf, n > 0 ? static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)) : 0);
}

}  // namespace fl::activity

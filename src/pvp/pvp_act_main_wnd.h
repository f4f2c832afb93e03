// The module `Data/Scp/logic/window/pvp/pvp_act_main_wnd`: the PvP activity window (1028) with its
// three pages and its flashing launch icon (1031), and the small functions the contest pages
// share: the day-hour-minute countdown text, seconds to whole minutes, and the list removal.
//
// The window holds one page at a time: hegemony contest (1), land war (2), city defender (3). Each
// page's module builds its page and registers it with `PvpActMainWndSubWnd`; window event 10280
// opens the window on the page in param1. The launch icon flashes during the weekly hours of the
// hegemony contest and the land war until the player clicks it, and opens and closes the window.
//
// What the page modules reach here (through `rt().module<PvpActMainWnd>()`):
//   main->PvpActMainWndSubWnd(3, page);              // the city defender's page
//   main->OnPvpActMainWndClose();                    // the land war's "closeLandWarWnd"
//   main->set_open_window_request([this] { send_open_window(); });  // the hegemony page
//   on_show(main->window(), ...);                    // another show reaction of 1028
//   label.setText(format_time_dd_hh_mm(minutes_rounded_up(seconds)));
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activity/activity_client.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// The countdown text of whole minutes: "" for 0 or less, "5分钟", "1小时0分钟", "2天2小时0分钟".
std::string format_time_dd_hh_mm(std::int64_t minutes);
/// The same text written into `out`, reusing its storage.
void format_time_dd_hh_mm(std::int64_t minutes, std::string& out);

/// Seconds as whole minutes, a part of a minute counting as a whole one (90 s: 2, -30 s: 0);
/// counts beyond a few thousand years all read as the same bound, so the result fits in 64 bits.
std::int64_t minutes_rounded_up(double seconds) noexcept;

/// Removes every element equal to a value from a list; the others keep their order.
void RemoveTableValue(std::vector<std::int64_t>& list, std::int64_t value);

/// The PvP activity window, its page switch and its launch icon.
class PvpActMainWnd : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/pvp/pvp_act_main_wnd";
  /// The layout of the window, its pages and the launch icon.
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_PvpActs.scp";
  /// The window, its page event (param1 the page) and the launch icon.
  static constexpr host::WindowId kWndID = activity::ActivityClient::kPvpActWnd;
  static constexpr std::int64_t kPageEvent = activity::ActivityClient::kPvpActPageEvent;
  static constexpr host::WindowId kLaunchID = 1031;
  /// The launch icon's timer: its callback and period.
  static constexpr std::string_view kLaunchTimer = "pvpLaunch_onTime";
  static constexpr std::int64_t kLaunchPeriodMs = 60000;
  /// The trace line of a page number without a page.
  static constexpr std::string_view kNoPage = "PvpActMainWndFlipSwitch pageIndex nil ";

  using Module::Module;
  /// Builds the launch icon, publishes the by-name handlers and hands the hub its init of 1028.
  void load() override;

  // ---- the window -----------------------------------------------------------------------------
  /// Builds the window from what the hub made: binds its show, page buttons, close and window
  /// event, and hides it.
  void pvpActMainWnd(host::IWindow& window);
  /// Registers a page under its number: it becomes a child of 1028 (a later one replaces it).
  void PvpActMainWndSubWnd(std::int64_t page, host::IWindow& window);
  /// Hides the current page and shows page n, turning the flip control to it; a number without
  /// a page is traced and changes nothing.
  void PvpActMainWndFlipSwitch(std::int64_t page);
  /// The show reaction: page 1, then the hegemony page's request when that module gave one.
  void OnPvpActMainWndShow();
  /// Hides the window.
  void OnPvpActMainWndClose();
  /// Window event 10280 opens the window (when hidden) and switches to page param1.
  void OnPvpActMainWndEvent(std::int64_t event_id, std::int64_t param1);
  /// The hegemony page's "open_mainwnd" request, which every show of 1028 sends.
  void set_open_window_request(std::function<void()> request);

  /// The window, or null before the hub built it.
  const core::Ref<host::IWindow>& window() const noexcept { return wnd_; }
  /// The page registered under a number, or null.
  core::Ref<host::IWindow> page(std::int64_t page) const;
  /// The current page number (`curPageIndex`; 2 before the first switch).
  std::int64_t curPageIndex() const noexcept { return curPageIndex_; }

  // ---- the launch icon ------------------------------------------------------------------------
  /// Builds the icon in system icon set 0 once and starts its minute tick.
  void pvpLaunchInit();
  /// The minute tick: flashes while an unacknowledged schedule entry is in its span.
  void pvpLaunch_onTime();
  /// The icon's click: acknowledges a flash, then opens or closes the window.
  void OnPvpactLaunchBtnClick();
  /// The schedule entries the player acknowledged (`pvpLaunchSel`).
  const std::vector<std::int64_t>& pvpLaunchSel() const noexcept { return pvpLaunchSel_; }
  /// The entry that last caused a flash (`pvpCurrentIndex`), unset before the first.
  std::optional<std::int64_t> pvpCurrentIndex() const noexcept { return pvpCurrentIndex_; }
  /// The launch icon, or null when there was no icon set to build it in.
  const core::Ref<host::IWindow>& launch() const noexcept { return launch_; }

 private:
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IFlipPage> flip_;
  std::map<std::int64_t, core::Ref<host::IWindow>> subWndList_;
  std::int64_t curPageIndex_ = 2;
  std::function<void()> open_window_request_;
  bool zhengba_built_ = false;  // whether the table builds the hegemony module, read once at load

  core::Ref<host::IWindow> launch_;
  core::Ref<host::IAni> ani_;
  core::TimerHook tick_;
  std::vector<std::int64_t> pvpLaunchSel_;
  std::optional<std::int64_t> pvpCurrentIndex_;
};

}  // namespace fl::pvp

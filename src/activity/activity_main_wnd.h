// The module `Data/Scp/logic/window/activity/activity_main_wnd`: the frame of the activity centre
// (window 866) with its five tabs, its close button and its clock, the window events that send the
// player to an activity (86602) or open the centre on a tab (86606), and the centre's launch icon
// (window 905 in system icon set 1), which toggles it.
//
// The hub builds window 866 and the tab windows; this module hands it its init and its tab
// registration at the end of its own load, and builds the launch icon during that load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

class ActivityClient;

/// The activity centre's frame, its tab switching, its window events and its launch icon.
class ActivityMainWnd : public core::Module {
 public:
  /// The launch icon and the system icon set it stands in.
  static constexpr host::WindowId kLaunchWnd = 905;
  static constexpr int kLaunchIconSet = 1;
  /// Window events of the frame: go to an activity (param1 the activity, param2 a window to hide)
  /// and reopen on a tab (param1 the tag).
  static constexpr std::int64_t kGoToActivityEvent = 86602;
  static constexpr std::int64_t kOpenTabEvent = 86606;
  /// The tab every opening starts on, and the game guide tab the first opening leads to.
  static constexpr std::int64_t kFirstTab = 1;
  static constexpr std::int64_t kGuideTab = 3;
  /// The guide flag of the first opening.
  static constexpr std::string_view kGuideFlag = "activity";
  /// The clock's timer: its callback name, and its period in milliseconds (id: the frame's).
  static constexpr std::string_view kClockTimer = "OnTimeClock";
  static constexpr std::int64_t kClockPeriodMs = 1000;

  using Module::Module;
  /// Builds the launch icon, publishes the handlers and gives the hub the frame's init and the
  /// tab registration.
  void load() override;

  /// The frame's init: binds its handlers, hides it and starts the clock.
  void ActivityMainWndInit(host::IWindow& wnd);
  /// Adds a tab window to the frame and keeps it under its tag (a later one replaces it).
  void ActivityMainWndSubWnd(std::int64_t tag, host::IWindow& tab);
  /// Shows the tab of a tag and turns the flip control to its page buttons.
  void ActivityMainWndFlipSwitch(std::int64_t tag);
  /// The frame's show handler: tab 1, then the game guide tab once while the guide flag is armed.
  void OnActivityMainWndShow();
  /// Hides the frame.
  void OnActivityMainWndClose();
  /// Writes the current virtual date on the clock label, seconds always ":00".
  void OnTimeClock();
  /// Builds the launch icon in its icon set (once).
  void ActivityLaunchInit();
  /// Shows the centre when it is hidden, hides it when it is shown.
  void OnActivityLaunchBtnClick();

  /// The tag of the tab shown last (1 at load).
  std::int64_t current_page() const noexcept { return current_page_; }
  /// The launch icon, or null before it is built.
  const core::Ref<host::IWindow>& launch_icon() const noexcept { return launch_; }
  /// The tab window kept under a tag, or null.
  core::Ref<host::IWindow> page(std::int64_t tag) const noexcept;
  /// The clock text of a date ("2013-10-5 9:5:00"): no leading zeros, seconds ":00".
  static std::string clock_text(const host::DateStruct& date);

 private:
  void on_window_event(const Event& e);

  ActivityClient* hub_ = nullptr;
  core::Ref<host::IWindow> thisWnd_;
  core::Ref<host::IFlipPage> flip_;
  core::Ref<host::ILabel> now_time_;
  std::vector<std::pair<std::int64_t, core::Ref<host::IWindow>>> pages_;  // by tag, in registration order
  std::int64_t current_page_ = kFirstTab;
  core::TimerHook clock_;

  core::Ref<host::IWindow> launch_;
};

}  // namespace fl::activity

// The module `Data/Scp/logic/window/leveluptip`: the popup that shows the hero's new level in
// large red digits for two seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/module.h"

namespace fl::guide {

/// The level-up popup: window 1088, shown by window event 108800 with the new level, hidden by its
/// timer two seconds later.
class LevelUpTip : public core::Module {
 public:
  static constexpr host::WindowId kWndID = 1088;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_ActorMain.scp";
  /// The window event that shows the popup (param1: the new level).
  static constexpr std::int64_t kShowEvent = 108800;
  /// The hide timer: callback name, id and period.
  static constexpr std::string_view kTimerName = "levelupttip_on_timer";
  static constexpr std::int64_t kTimerID = 0;
  static constexpr std::int64_t kShowMilliseconds = 2000;
  /// The by-name callback that places the popup when the desktop's client area changes.
  static constexpr std::string_view kRectChanged = "leveluptip_on_client_rect_change";
  /// The digit bitmaps, hundreds to units.
  static constexpr std::array<std::string_view, 3> kDigits = {"number1", "number2", "number3"};

  using core::Module::Module;
  /// Finds window 1088 on the desktop or builds it, and wires its event, timer and placement.
  void load() override;

  /// Shows a level: the last three digits without leading zeros, then hides after two seconds.
  void show_level(std::int64_t level);

 private:
  void place();

  core::Ref<host::IWindow> wnd_;
  std::array<core::Ref<host::IStaticBitmap>, 3> digits_;  // hundreds, tens, units
  std::array<std::string, 10> digit_paths_;       // the "red2" bitmap of each digit
  core::TimerHook hide_;
};

}  // namespace fl::guide

// What the activity centre's tabs share: the reward slots (the picture `reward_icon` and the frame
// `reward_quality` of each panel of a tab's panel manager `reward_mgr`, filled from a record's
// rewards) and the position dots of a scrolled list.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "activity/activity_config_api.h"
#include "core/ref.h"
#include "fl/host/host.h"

namespace fl::activity {

/// A tab's reward slots, in panel order.
class RewardSlots {
 public:
  /// How a tab shows a reward's icon: by its icon id, or by the picture "Icon/<icon id>.png".
  enum class IconForm { ById, ByPath };

  /// Collects the slots of a tab window's "reward_mgr" (a fault when the layout lacks a control).
  /// The slots are held as handles in the name of the module that owns the tab (`holder`).
  void collect(host::IWindow& tab, std::string_view holder);
  /// Slot i shows reward i with its tooltip and its quality frame (none for quality 0); the slots
  /// past the last reward are hidden and lose their tooltip.
  void draw(std::span<const RewardInfo> rewards, IconForm form) const;
  /// The slots' panels, in order.
  const std::vector<core::Ref<host::IWindow>>& panels() const noexcept { return panels_; }

 private:
  struct Slot {
    core::Ref<host::IStaticBitmap> icon;
    core::Ref<host::IStaticBitmap> quality;
  };
  std::vector<Slot> slots_;
  std::vector<core::Ref<host::IWindow>> panels_;
};

/// The dots of a scrolled list: the button `pointBtn` of each panel of a panel manager, in order.
/// The dot of the list's position is held pressed, the others released.
class PositionDots {
 public:
  /// Collects the dots of a panel manager and hides them (a fault when a panel lacks its button).
  /// The dots are held as handles in the name of the module that owns the list (`holder`).
  void collect(host::IPanelMgr& manager, std::string_view holder);
  /// Holds the dot of a position (from 0) pressed and releases the others; a position below 0
  /// changes nothing.
  void press(int position) const;
  /// Shows the first `count` dots and hides the rest.
  void show_first(std::size_t count) const;

 private:
  std::vector<core::Ref<host::IButton>> dots_;
};

}  // namespace fl::activity

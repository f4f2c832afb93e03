// The module `Data/Scp/logic/window/activity/activity_copy_wnd`: the dungeons tab of the activity
// centre (window 875, tab 1). A strip of dungeon items scrolled in chunks, and the details of the
// selected dungeon: its level range, today's entries against the daily limit, its description and
// rewards, entering by teleport and asking the server to help finish it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "activity/tab_parts.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

class ActivityClient;
struct ActivityInfo;

/// The dungeons tab: the dungeon strip, the selected dungeon's details, entering and help-finish.
class ActivityCopyWnd : public core::Module {
 public:
  /// The activity type of dungeons.
  static constexpr std::int64_t kDungeonType = 1;
  /// The last chunk of the strip (chunks 0 to 2).
  static constexpr int kLastChunk = 2;
  /// A click whose pointer moved more than this far in x since the mouse-down ended a drag.
  static constexpr int kDragSlop = 10;
  /// The trial valley: never help-finished, not even on a click that reaches the handler.
  static constexpr std::int64_t kTrialValley = 5;
  /// The dungeons that cannot be help-finished (`cantHelpFinishActs`).
  static constexpr std::int64_t cantHelpFinishActs[] = {5, 30, 31, 32};

  using Module::Module;
  /// Publishes the handlers and gives the hub the tab's init and its help-finish handling.
  void load() override;

  /// The tab's init: binds the show handler, the items, the reward slots and the buttons.
  void ActivityCopyInit(host::IWindow& wnd);
  /// The tab's show handler: asks for the help-finish list while it has none, draws the strip
  /// and selects the first dungeon.
  void OnActivityCopyShow();
  /// An item's mouse-down: remembers the pointer's x for the drag guard.
  void OnSelectCopy();
  /// An item's click: shows the details of its dungeon (ignored at the end of a drag).
  void OnUpdateCopyInfo(const host::IWindow& item);
  /// Enters the selected dungeon by teleport.
  void OnEnterGameCarBon();
  /// Asks the server to help finish the selected dungeon.
  void OnHelpFinish();

  /// Today's entries of a dungeon, by its daily counter; 0 for a dungeon without one.
  std::int64_t entries_today(std::int64_t activity_id) const;
  /// The sorted dungeons, or null before the first show.
  const std::vector<const ActivityInfo*>* activityList() const noexcept {
    return activityList_ ? &*activityList_ : nullptr;
  }
  /// The selected item's position from 0 (`currentSelIndex` less one).
  std::size_t currentSelIndex() const noexcept { return currentSelIndex_; }
  /// Whether the server's help-finish list has arrived.
  bool has_help_finish_list() const noexcept { return helpfinishList_.has_value(); }

 private:
  struct Item {
    core::Ref<host::IWindow> panel;
    core::Ref<host::ILabel> name;
    core::Ref<host::IButton> map_icon_bg;
    core::Ref<host::IButton> map_icon;
    core::Ref<host::IButton> n_level_activate;
    core::Ref<host::ILabel> n_level;
    core::Ref<host::IStaticBitmap> map_selected;
    core::Ref<host::IStaticBitmap> exp_icon;
  };

  void draw_item(const Item& item, const ActivityInfo& dungeon, std::int64_t level);
  void draw_details(const ActivityInfo& dungeon, std::int64_t level);
  void move_chunk(int step);
  const ActivityInfo* dungeon_at(std::size_t position) const noexcept;
  void on_help_finish_success();

  ActivityClient* hub_ = nullptr;
  core::Ref<host::IScrollMgr> scroll_;
  std::vector<Item> map_list_;
  RewardSlots reward_;
  core::Ref<host::ILabel> open_level_;
  core::Ref<host::ILabel> enter_count_;
  core::Ref<host::IHtml> desc_;
  core::Ref<host::IButton> enter_;
  core::Ref<host::IButton> helpfinish_;

  std::optional<std::vector<const ActivityInfo*>> activityList_;  // built at the first show
  std::size_t currentSelIndex_ = 0;
  std::optional<int> mouseX_;
  // Only the arrival of the list matters to the client: its rows are the server's, never read here.
  std::optional<std::size_t> helpfinishList_;
};

}  // namespace fl::activity

// The module `Data/Scp/logic/window/activity_drop_box`: the drop-preview box (window 1027) with
// the possible drops of the dungeon the hero is in, its button that asks the server to take the
// hero out of the dungeon, and its launch icon (window 791, in system icon set 1), which is shown
// only on maps that have a row in the dungeon drop table (`DropCfg`, loaded by this module) and,
// for a row of a trial level, only while the hero stands on that level.
#pragma once

#include <cstdint>
#include <string_view>

#include "activity/drop_cfg.h"
#include "activity/reward_preview.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The drop-preview box (`ActivityDorpBox`) and its launch icon (`DropLaunch`).
class ActivityDorpBox : public RewardPreviewModule {
 public:
  /// The message module (`moduleName`), registered to ignore whatever reaches it.
  static constexpr std::string_view moduleName = "ActivityDorpBox";
  /// The box, its launch icon and their layout.
  static constexpr host::WindowId kWndID = 1027;
  static constexpr host::WindowId kLaunchID = 791;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  /// The system icon set the launch icon stands in.
  static constexpr int kIconSet = 1;
  /// The hero's extended property that holds the trial level the hero stands on.
  static constexpr std::string_view kTrialLevel = "WarriorTrial_Game_Lv";
  /// The leave-dungeon request: a module only the server handles.
  static constexpr std::string_view kLeaveModule = "fly";
  static constexpr std::string_view kLeaveCode = "activity_level";
  /// The entry point and the callbacks bound by name.
  static constexpr std::string_view kOpen = "activity_drop_box_open";
  static constexpr std::string_view kDeactivate = "actvitiy_dorp_box_deactivate";
  static constexpr std::string_view kClose = "actvitiy_dorp_box_close";
  static constexpr std::string_view kLeave = "actvitiy_dorp_box_leave";
  static constexpr std::string_view kMouseDown = "activity_drop_box_vb_mousedown";
  static constexpr std::string_view kLaunchClick = "drop_launch_btn";

  /// The launch icon's state.
  struct DropLaunch {
    core::Ref<host::IWindow> thisWnd;  ///< window 791
  };

  using RewardPreviewModule::RewardPreviewModule;
  /// Builds window 1027, loads the drop table, builds the launch icon and appends its listener.
  void load() override;

  /// Opens the box with a dungeon's row.
  void activity_drop_box_open(const DropRow& row);
  /// The drop lookup (`get_drop_info`): the row of the hero's map and trial level, or null
  /// (no hero, no row, or the drop table not loaded).
  const DropRow* get_drop_info() const;
  /// Shows the launch icon exactly when the hero's map has a row.
  void drop_launch_hero_all_data_ready_listen();
  /// The launch icon's click: opens the row found, or hides the icon when none is found.
  void drop_launch_btn();

  /// The box's window (`thisWnd`), or null before it is built.
  host::IWindow* thisWnd() const noexcept { return box_.window(); }
  /// The row shown, or null after an open with none.
  const RewardPreviewList* shown() const noexcept { return box_.shown(); }
  /// The launch icon.
  const DropLaunch& launch() const noexcept { return launch_; }

 private:
  void build_launch();

  DropLaunch launch_;
};

}  // namespace fl::activity

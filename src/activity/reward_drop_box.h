// The module `Data/Scp/logic/window/reward_drop_box`: the reward preview box (window 790), which
// shows a reward preview list the server sends ("RewardAndDropBox" "show_wnd") or the host hands
// in (`reward_and_drop_box_open`): a caption, the rewards in goods boxes and the description of
// the one selected. It hides when it loses the focus and on its close button.
#pragma once

#include <string_view>

#include "activity/reward_preview.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The reward preview box (`RewardAndDropBox`).
class RewardAndDropBox : public RewardPreviewModule {
 public:
  /// The message module (`module_name`).
  static constexpr std::string_view module_name = "RewardAndDropBox";
  /// The box's window and layout.
  static constexpr host::WindowId kWndID = 790;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  /// The host's entry point and the callbacks bound by name.
  static constexpr std::string_view kOpen = "reward_and_drop_box_open";
  static constexpr std::string_view kDeactivate = "reward_and_drop_box_deactivate";
  static constexpr std::string_view kClose = "reward_and_drop_box_close";
  static constexpr std::string_view kMouseDown = "reward_and_drop_box_vb_mousedown";

  using RewardPreviewModule::RewardPreviewModule;
  /// Builds window 790, binds its callbacks, publishes the entry point and registers the routes.
  void load() override;
  static const core::Route<RewardAndDropBox> kRoutes[];

  /// The box's window (`thiswnd`), or null before it is built.
  host::IWindow* thiswnd() const noexcept { return box_.window(); }
  /// The goods-box manager (`vbmgr`), or null before the box is built.
  host::IViewBoxMgr* vbmgr() const noexcept { return box_.vbmgr(); }
  /// The list shown (`mc_cxt`), or null before the first open and after an open with none.
  const RewardPreviewList* mc_cxt() const noexcept { return box_.shown(); }

 private:
  void show_wnd(const core::Msg& msg);
};

}  // namespace fl::activity

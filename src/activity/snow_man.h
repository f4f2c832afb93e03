// The module `Data/Scp/logic/window/SnowMan`: the snow carnival, a timed event held in its own
// instance on map 403. While the hero is there a small panel (window 1070) stands in the top right
// corner of the game desktop with the count the server reports, a leave button and a rules button;
// the rules open a tip window (window 1071) with the event's conditions, times and course. Who may
// enter, what spawns and when the instance closes are the server's.
#pragma once

#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The snow carnival (`SnowManAct`): panel 1070, rules window 1071, message module "SnowManAct".
class SnowManAct : public core::Module {
 public:
  /// The message module, both ways.
  static constexpr std::string_view kModule = "SnowManAct";
  /// The event's map and windows.
  static constexpr std::int64_t kMapID = 403;
  static constexpr host::WindowId kPanelID = 1070;
  static constexpr host::WindowId kRulesID = 1071;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_SnowMan.scp";
  /// The global the panel gives the host as its client-area callback.
  static constexpr std::string_view kChangScene = "SnowManChangScene";
  /// How far below the desktop's top edge the panel stands.
  static constexpr int kPanelTop = 4;
  /// The rules text of window 1071.
  static const std::string_view kRules;

  using Module::Module;
  /// Publishes `SnowManChangScene`, appends the scene check, registers the routes and runs `init`.
  void load() override;
  static const core::Route<SnowManAct> kRoutes[];

  /// Builds the panel and the rules window and binds their buttons.
  void init();
  /// The scene check: the panel is placed and shown on map 403, hidden anywhere else.
  void ChangScene();
  /// Places the panel against the desktop's top right corner.
  void ResetPos();
  /// Asks the server to leave the instance.
  void Leave();

  /// The panel, or null before it is built.
  host::IWindow* panel() const noexcept { return panel_; }

 private:
  void counterMsg(const core::Msg& msg);

  core::Ref<host::IWindow> panel_;
  core::Ref<host::ILabel> count_;
};

}  // namespace fl::activity

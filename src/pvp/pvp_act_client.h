// The module `Data/Scp/logic/window/pvp/pvp_act_client`: the PvP hub. It loads the six PvP
// modules, then builds their windows in a fixed order and hands each to the init of the module
// that owns it, registering the land war page (2) and the hegemony contest page (1) with the PvP
// activity window first.
//
// A PvP module gives the hub its init at the end of its own load (so a module whose load failed
// never gets a window):
//   hub->set_window_init(kWndID, [this](host::IWindow& w) { LandwarWndInit(w); });
//   hub->set_target_init([this] { init(); });  // the hegemony titles, which build their own window
// The hub calls an init only when the table builds its module, and a built module that gave no
// init is an error line, never a silent skip.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// The PvP hub: loads the PvP modules and builds their windows.
class PvpActClient : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/pvp/pvp_act_client";
  /// The PvP modules, in the order the hub loads them.
  static constexpr std::string_view kMainWndModule = "Data/Scp/logic/window/pvp/pvp_act_main_wnd";
  static constexpr std::string_view kLandwarModule = "Data/Scp/logic/window/pvp/pvp_act_landwar";
  static constexpr std::string_view kLandwarTipModule = "Data/Scp/logic/window/pvp/pvp_act_landwar_tip";
  static constexpr std::string_view kLandwarRankModule = "Data/Scp/logic/window/pvp/pvp_act_landwar_rank";
  static constexpr std::string_view kZhengbaModule = "Data/Scp/logic/window/pvp/pvp_act_zhengba";
  static constexpr std::string_view kZhengbaTargetModule = "Data/Scp/logic/window/pvp/pvp_act_zhengba_target";
  /// The layouts of the hub's windows.
  static constexpr std::string_view kPvpActsLayout = "Data/Scp/Windows/Windows_PvpActs.scp";
  static constexpr std::string_view kZhengbaLayout = "Data/Scp/Windows/Windows_Zhengba.scp";

  /// One step of the build: a window (id 0: none) with the page it is registered as (0: none),
  /// the module whose init takes it and that init's name.
  struct BuildStep {
    host::WindowId id;
    std::string_view layout;
    std::int64_t page;
    std::string_view module;
    std::string_view init;
  };
  /// The build, in order.
  static const std::array<BuildStep, 8> kBuild;

  using Module::Module;
  /// Loads the PvP modules, then builds their windows and calls their inits.
  void load() override;

  /// A module's init of a window the hub builds (by the window's id).
  void set_window_init(host::WindowId id, std::function<void(host::IWindow&)> init);
  /// The hegemony titles' init, which takes no window.
  void set_target_init(std::function<void()> init);
  /// A window the hub built, or null.
  core::Ref<host::IWindow> built(host::WindowId id) const;

 private:
  std::map<host::WindowId, std::function<void(host::IWindow&)>> inits_;
  std::function<void()> target_init_;
  std::map<host::WindowId, core::Ref<host::IWindow>> built_;
};

}  // namespace fl::pvp

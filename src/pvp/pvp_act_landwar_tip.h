// The module `Data/Scp/logic/window/pvp/pvp_act_landwar_tip`: the land war's rules tip (window
// 1036), a static window whose rules text lies in its layout; the land war page's rules button
// opens it and its close button hides it.
#pragma once

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// The land war rules tip (`LandWarTip`).
class PvpActLandwarTip : public core::Module {
 public:
  /// The tip's window.
  static constexpr host::WindowId kWndID = 1036;

  using Module::Module;
  /// Hands the hub its init of window 1036.
  void load() override;

  /// Keeps the window, makes its close button hide it, and hides it.
  void LandWarTipInit(host::IWindow& window);
  /// The tip window (`thisWnd`), or null before it is built.
  const core::Ref<host::IWindow>& thisWnd() const noexcept { return thisWnd_; }

 private:
  core::Ref<host::IWindow> thisWnd_;
};

}  // namespace fl::pvp

/*
 * Gives the hub a builder for the rules tip, which keeps the window, lets its close button hide it
 * and leaves it hidden until something shows it.
 */
#include "pvp/pvp_act_landwar_tip.h"

#include "pvp/pvp_act_client.h"

namespace fl::pvp {

void PvpActLandwarTip::load() {
  if (PvpActClient* hub = rt().module<PvpActClient>())
    hub->set_window_init(kWndID, [this](host::IWindow& w) { LandWarTipInit(w); });
}

void PvpActLandwarTip::LandWarTipInit(host::IWindow& window) {
  host::IButton& close = need<host::IButton>(window, "rule_tip_closebtn");
  thisWnd_ = hold(window);
  on_click(close, [w = &window](const Event&) { w->SetVisible(false); });
  window.SetVisible(false);
}

}  // namespace fl::pvp

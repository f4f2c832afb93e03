// The entry module `Data/Scp/logic/Main`: loads every other module in the fixed order, then
// defines the hero callbacks the host calls on login, level-up, logout, experience and goods use.
#pragma once

#include <string_view>

#include "core/runtime.h"

namespace fl::core {

/// The login steps in their order; each is a global function that its module publishes.
/// A step whose module is not loaded is not there, and the others still run in order.
inline constexpr std::string_view kLoginSteps[] = {
    "On_ShowSystemWndGuide",   // the welcome guide for a new hero
    "On_ShowSignAnimate",      // flashes the sign-in icon when not signed in today
    "api_clear_wash_history",  // empties the pet wash history
    "DealClanWhenLogin",       // the clan lookups of the login
    "api_reset_citydefender",  // resets the city-defender caches
    "On_ShowMoneyManageIcon",  // shows the money-management launch icon
    "GetActCfgFromServer",     // asks for the activity configuration
};

/// The goods whose use starts the temporary VIP card's guidance step.
inline constexpr std::int64_t kTempVipCardGoods = 29103;
/// The level at which the clan guide is armed.
inline constexpr std::int64_t kClanGuideLevel = 31;

class MainModule : public Module {
 public:
  explicit MainModule(Runtime& rt) : rt_(rt) {}
  void load() override;

 private:
  void on_hero_level_up();

  Runtime& rt_;
};

}  // namespace fl::core

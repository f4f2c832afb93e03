// The entry module `Data/Scp/logic/Main`: loads every other module in the fixed order, then
// defines the hero callbacks the host calls on login, level-up, logout, experience and goods use.
#pragma once

#include <string_view>

#include "core/module.h"

namespace fl::base {

/// A hook step: a global function that the module at `owner` publishes. A step whose module is
/// not built is not there, and the others still run in order; a test checks that every step of
/// a built module is defined, so a mistyped name cannot hide behind "call if defined".
struct HookStep {
  std::string_view name;
  std::string_view owner;
};

/// The login steps in their order.
inline constexpr HookStep kLoginSteps[] = {
    {"On_ShowSystemWndGuide", "Data/Scp/logic/FreshHelp"},              // the welcome guide
    {"On_ShowSignAnimate", "Data/Scp/logic/FreshHelp"},                 // flashes the sign-in icon
    {"api_clear_wash_history", "Data/Scp/logic/window/pet_pill_wash"},  // empties the wash history
    {"DealClanWhenLogin", "Data/Scp/logic/window/clan/clanClient"},     // the clan lookups
    {"api_reset_citydefender", "Data/Scp/logic/window/citydefender"},   // resets the city defender
    {"On_ShowMoneyManageIcon", "Data/Scp/logic/window/moneyManage"},    // the money-management icon
    {"GetActCfgFromServer", "Data/Scp/ActivityConfig"},                 // activity configuration
};

/// The level-up steps published by other modules (the equipment offer is the entry module's own).
inline constexpr HookStep kLevelUpGiftTip{"OnLevelUp_FreshmanGiftTip", "Data/Scp/logic/FreshHelp"};
inline constexpr HookStep kLevelUpClanGuide{"OnGongHuiOpen_SetFlag", "Data/Scp/logic/FreshHelp"};

/// The goods whose use starts the temporary VIP card's guidance step.
inline constexpr std::int64_t kTempVipCardGoods = 29103;
/// The level at which the clan guide is armed.
inline constexpr std::int64_t kClanGuideLevel = 31;

class MainModule : public core::Module {
 public:
  using core::Module::Module;
  void load() override;

 private:
  void on_hero_level_up();
};

}  // namespace fl::base

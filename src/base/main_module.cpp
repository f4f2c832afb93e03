/*
 * Loads the modules in table order, then publishes the hero callbacks, which reach other modules
 * by global name when they run.
 */
#include "base/main_module.h"

namespace fl::base {

void MainModule::load() {
  for (const core::ModuleRow& row : rt().table().load_order)
    rt().load_module_reporting(row.path);

  core::Runtime& rt = this->rt();
  global_action("On_HeroLogin", [&rt] {
    for (const HookStep& step : kLoginSteps)
      rt.call_if_defined(step.name);
  });
  global_action("On_HeroLevelUp", [this] { on_hero_level_up(); });
  global_action("On_HeroLogout", [] {});
  global_action("On_HeroAddExp", [] {});
  global("On_HeroUseGoods", [&rt](const Args& a) {
    if (a[0].to_integer("goods id") == kTempVipCardGoods) rt.call_if_defined("On_HeroUseGoods_TempVip");
  });
}

void MainModule::on_hero_level_up() {
  // Read once, so both tests below see the same level. Level 30 gets only the gift tip (30 % 10 is
  // 0); level 31 gets the tip, the equipment check and the clan guide.
  const std::int64_t level = host().API_GetHeroLevel();
  rt().call_if_defined(kLevelUpGiftTip.name);
  // No equipment offer at every tenth level.
  if (level % 10 != 0) host().g_pGlobal().GetGoodsClient().CheckPacketEquipTip();
  if (level == kClanGuideLevel) rt().call_if_defined(kLevelUpClanGuide.name);
}

}  // namespace fl::base

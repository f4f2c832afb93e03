/*
 * Ties the modules together by name: loading comes first, and the callbacks published after it
 * look up the other modules' global functions when the host calls them, not when they are
 * registered.
 */
#include "core/main_module.h"

namespace fl::core {

void MainModule::load() {
  for (const ModuleRow& row : rt_.table().load_order)
    rt_.load_module_reporting(row.path);

  Runtime& rt = rt_;
  rt.set_global_function("On_HeroLogin", [&rt](Args) {
    for (std::string_view step : kLoginSteps)
      rt.call_if_defined(step);
    return Value();
  });
  rt.set_global_function("On_HeroLevelUp", [this](Args) {
    on_hero_level_up();
    return Value();
  });
  rt.set_global_function("On_HeroLogout", [](Args) { return Value(); });
  rt.set_global_function("On_HeroAddExp", [](Args) { return Value(); });
  rt.set_global_function("On_HeroUseGoods", [&rt](Args a) {
    if (a[0].to_integer("goods id") == kTempVipCardGoods) rt.call_if_defined("On_HeroUseGoods_TempVip");
    return Value();
  });
}

void MainModule::on_hero_level_up() {
  host::IHost& host = rt_.host();
  const std::int64_t level = host.API_GetHeroLevel();
  rt_.call_if_defined("OnLevelUp_FreshmanGiftTip");
  // No equipment offer at every tenth level.
  if (level % 10 != 0) host.g_pGlobal().GetGoodsClient().CheckPacketEquipTip();
  // Tests for the exact level, not a threshold: a hero whose level reads 30 at one call and 32 at
  // the next skips this step.
  if (level == kClanGuideLevel) rt_.call_if_defined("OnGongHuiOpen_SetFlag");
}

}  // namespace fl::core

/*
 * Publishes five host queries that each test one argument, a map id against a fixed list or a
 * frame rate against a limit; only the relive query also acts.
 */
#include "config/death_prompts.h"

#include <algorithm>
#include <span>

namespace fl::config {

namespace {

bool listed(std::span<const std::int64_t> maps, std::int64_t map) {
  return std::find(maps.begin(), maps.end(), map) != maps.end();
}

}  // namespace

void DeathPrompts::load() {
  global("Whether_Death_Prompts", [](const Args& a) -> Value {
    return !listed(noPromptMaps, a[0].to_integer("Whether_Death_Prompts: map id"));
  });
  global("Whether_Relive_pop", [this](const Args& a) -> Value {
    const std::int64_t map = a[0].to_integer("Whether_Relive_pop: map id");
    // The range test is separate from the answer: map 215 opens the window and, being in
    // noPopRelive too, still returns false, while 224 only returns false.
    if (map >= kTrialValleyFirst && map <= kTrialValleyLast) host().API_ShowShiLianGuDieWnd();
    return !listed(noPopRelive, map);
  });
  global("Whether_ShowIconSet", [](const Args& a) -> Value {
    return !listed(notShowLaunchGroupMap, a[0].to_integer("Whether_ShowIconSet: map id"));
  });
  global("Whether_SetUI",
         [](const Args& a) -> Value { return listed(mustSetUI, a[0].to_integer("Whether_SetUI: map id")); });
  global("Whether_Tip_FPS", [](const Args& a) -> Value {
    return a[0].to_number("Whether_Tip_FPS: frames per second") < needTipFps;
  });
}

}  // namespace fl::config

// The module `Data/Scp/logic/misc_cfg`, which the host loads itself: the client properties set at
// load, and the task reward icons, download reward, group-attack skills and extra printable
// characters the host asks for by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/module.h"

namespace fl::config {

/// Client properties and the host's miscellaneous configuration queries.
class MiscCfg : public core::Module {
 public:
  /// One client property.
  struct Property {
    std::string_view name;
    std::int64_t value;
  };
  /// The client properties, set in this order.
  static constexpr Property kProperties[] = {
      {"NoWordBreak", 0},                  // line breaking inside words
      {"BShowDelBtn", 1},                  // show the delete button
      {"Actor_Max_Level", 100},            // the hero's highest level
      {"Actor_Levelup_Max_Level", 79},     // the highest level a player can level up to
      {"Sys_Auto_Levelup_Max_Level", 79},  // the highest level the system levels the hero up to
      {"MaxAccountActorCreateCount", 1},   // characters one account may create
      {"ShowAuctionButton", 1},            // show the trading-house button
      {"VicePetEquipCanCompose", 1},       // a secondary pet with equipment may be composed
      {"AddPetLifeGoodsID", 25114},        // goods that adds lifespan to a pet
      {"BNotShowToolClass", 0},            // tooltips leave out the class name
  };

  /// One task reward display row (the tip keys are the host's, sent as they are).
  struct TaskRewardDisplay {
    int rewardtype;
    int iconid;
    std::string_view tip;
  };
  static constexpr TaskRewardDisplay TaskRewardDisplayCfg[] = {
      {0, 0, ""},
      {1, 0, ""},
      {2, 13000, "@interact_reward_exp"},
      {3, 13001, "@interact_reward_silver"},
      {4, 8509, "@interact_reward_gold"},
      {5, 0, "@interact_reward_good"},
      {6, 0, "@interact_reward_pet"},
      {7, 13000, "@interact_reward_petexp"},
      {8, 0, "@interact_reward_good"},
      {9, 0, ""},
      {10, 8512, "@interact_reward_silveringot"},
      {11, 8313, "@interact_reward_goldingot"},
      {12, 0, "@interact_reward_ride"},
      {13, 0, ""},
  };

  /// One download reward: kind (1 bound ingots, 2 goods), goods id and count.
  struct DownloadReward {
    int t;
    int n;
    int c;
  };
  static constexpr DownloadReward download_res_reward[] = {{1, 20044, 100}, {2, 24054, 3}, {2, 24052, 5}};

  /// Skills that attack a group.
  static constexpr std::int64_t GroupAttackSkillIDs[] = {6020, 4030, 5050, 3050};

  /// An inclusive range of extra printable code points.
  struct CharRange {
    int from;
    int to;
  };
  static constexpr CharRange ExtPrintableCharRange[] = {
      {0x0080, 0x00FF}, {0x0100, 0x024F}, {0x0300, 0x036F}, {0x1E00, 0x1EFF}, {0xAC00, 0xD7AF},
  };

  using core::Module::Module;
  /// Sets the client properties and publishes the four queries.
  void load() override;

 private:
  // The answers never change: written once at load.
  std::string task_reward_json_;
  std::string download_reward_json_;
  std::string char_range_json_;
  Value skill_ids_;
};

}  // namespace fl::config

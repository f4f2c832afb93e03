// The module `Data/Scp/Common/Achievement_Cfg`: the tables of the seven-day cultivation quest. Its
// 37 conditions (five a day for seven days, then the two recharge goals shown on every day), its
// rewards per occupation, day and reward kind, and the six notices its window rotates. The quest
// window (achievement.h) reads them through the getters; the host client asks for the reward table
// by name (`GetAchievementRewards`).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/module.h"
#include "fl/value.h"

namespace fl::trade {

/// One row of the condition table: its id ("achievement_con_" and the row number) and the text
/// the quest window shows.
struct AchievementCondition {
  std::string_view id;
  std::string_view condition;
};

/// The rewards of one quest day, by reward kind 1 to 4: each a flat run of triples (goods id,
/// quality, count).
using AchievementDayRewards = std::array<std::span<const std::int64_t>, 4>;

/// The rewards of one occupation for quest days 1 to 7.
struct AchievementOccupationRewards {
  std::int64_t occupation;
  std::array<AchievementDayRewards, 7> days;
};

/// The configuration module: publishes `GetAchievementConditions`, `GetAchievementScrollNotice`
/// and the host query `GetAchievementRewards`.
class AchievementCfg : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/Common/Achievement_Cfg";
  /// Quest days, reward kinds, condition rows (the day goals, then two recharge goals), notices.
  static constexpr int kDays = 7;
  static constexpr int kKinds = 4;
  static constexpr int kConditionsPerDay = 5;
  static constexpr int kConditions = 37;
  static constexpr int kNotices = 6;
  /// The condition rows of a recharge of any amount and of the accumulated recharge.
  static constexpr int kRechargeRow = 36;
  static constexpr int kTotalRechargeRow = 37;

  using Module::Module;
  void load() override;

  /// The condition table (`achievement_condition_cfg`): rows 1 to 37 in order.
  static std::span<const AchievementCondition> GetAchievementConditions() noexcept;
  /// The notices the quest window rotates (`scroll_notice`), rich-text markup.
  static std::span<const std::string_view> GetAchievementScrollNotice() noexcept;
  /// The reward table (`achievement_reward_cfg`): occupations 3 to 6 in order.
  static std::span<const AchievementOccupationRewards> achievement_reward_cfg() noexcept;
  /// The triples of an occupation's day and reward kind; empty for one the table lacks.
  static std::span<const std::int64_t> rewards(std::int64_t occupation, std::int64_t day,
                                               std::int64_t kind) noexcept;

 private:
  // Built once at load; a list value is shared, not copied, when handed out.
  Value conditions_;
  Value notices_;
  Value rewards_;
};

}  // namespace fl::trade

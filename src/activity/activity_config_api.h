// The module `Data/Scp/logic/ActivityConfigAPI`: the activity records, built once at load from the
// host's CSV tables "Activity", "ActivityDesc" and "ActivityRewardDesc", the game guide entries of
// "GameGuide", and the queries every tab of the activity centre and the host client use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/value.h"

namespace fl::activity {

/// A reward of an activity, from "ActivityRewardDesc".
struct RewardInfo {
  std::int64_t rewardID = 0;
  std::int64_t rewardICON = 0;       ///< icon id
  std::int64_t rewardToolTipID = 0;  ///< tooltip index
  std::int64_t rewardQuality = 0;    ///< 0 no frame, 1 to 5 a quality frame
};

/// A game guide entry, from "GameGuide".
struct GameGuideInfo {
  std::int64_t guideID = 0;
  std::string guideTitle;
  std::string guideContent;  ///< rich-text markup
};

/// One activity record: one valid row of "Activity" with its texts and rewards. An activity id
/// may own several rows (one per group of time spans); each is a record of its own.
struct ActivityInfo {
  std::int64_t activityID = 0;
  std::vector<std::int64_t> activityDay;   ///< stored as read, handed on to the host
  std::vector<std::int64_t> activityTime;  ///< groups of four: begin hour, begin minute, end hour, end minute
  std::string activityName;
  std::vector<std::int64_t> activityLevel;  ///< minimum and maximum, inclusive; maximum -1: no bound
  std::int64_t activityType = 0;            ///< 1 dungeon, 2 daily, 3 timed event, 4 world boss, 5 elite boss
  std::int64_t activityCount = 0;           ///< daily entries of a dungeon; 0 unlimited
  std::vector<RewardInfo> activityReward;   ///< in column order; ids without a row dropped
  std::string activityMapICON;
  std::string activityDesc;        ///< markup, from "ActivityDesc"
  std::string activityRewardDesc;  ///< markup, from "ActivityDesc"
  std::int64_t activityPriority = 0;
  std::int64_t activityExpLevel = 0;
  std::int64_t activityGoodsLevel = 0;
  std::string activityPlace;
  std::int64_t activityMonsterID = 0;
  std::vector<std::int64_t> activityWeek;  ///< weekday numbers; may be empty

  /// Whether the level range holds a level (false for a range of other than two numbers).
  bool holds_level(std::int64_t level) const noexcept;
  /// The lowest level of the range (a range without numbers bars no level: 0).
  std::int64_t min_level() const noexcept { return activityLevel.empty() ? 0 : activityLevel.front(); }
};

/// Whether a level range (minimum, maximum or -1) holds a level; false unless exactly two numbers.
bool level_range_holds(std::span<const std::int64_t> range, std::int64_t level) noexcept;

/// The activity records and their queries.
class ActivityConfigAPI : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/logic/ActivityConfigAPI";

  using Module::Module;
  /// Publishes the host query `GetAllActivityInfoByLevel`, then builds the records.
  void load() override;

  /// Every record, in table order; built at load and never changed, so pointers to them last.
  const std::vector<ActivityInfo>& activityList() const noexcept { return activityList_; }
  /// The first record with an id in table order, or null.
  const ActivityInfo* GetActivityInfoByActivityID(std::int64_t id) const noexcept;
  /// The records of a type in table order (all records without a type); the list is the caller's.
  std::vector<const ActivityInfo*> GetAllActivityInfoByActivityType(
      std::optional<std::int64_t> type = std::nullopt) const;
  /// The records of a type sorted by their lowest level; those of one level are ordered by
  /// `tie_break` (a strict order) when it is given, else they keep table order.
  std::vector<const ActivityInfo*> by_min_level(std::int64_t type,
                                                bool (*tie_break)(const ActivityInfo&,
                                                                  const ActivityInfo&) = nullptr) const;
  /// Orders two records by priority, smaller first: the tie-break of the daily activities' and
  /// the bosses' lists for `by_min_level`.
  static bool by_priority(const ActivityInfo& a, const ActivityInfo& b) noexcept {
    return a.activityPriority < b.activityPriority;
  }
  /// The records whose level range holds a level, as the host reads them (a list of records); the
  /// list is also written to the trace log as JSON text.
  Value GetAllActivityInfoByLevel(std::int64_t level);
  /// The reward entry of an id, or nothing (traced "wrong rewardID:" and the id).
  std::optional<RewardInfo> GetRewardInfo(std::int64_t rewardID) const;
  /// The game guide entry of an id, or nothing (traced "wrong GameGuideID:" and the id).
  std::optional<GameGuideInfo> GetGameGuideByID(std::int64_t guideID) const;
  /// The entries of every valid row of "GameGuide" in row order, each looked up by its id.
  std::vector<GameGuideInfo> GetGameGuideList() const;

  /// A record as the host client reads it: a JSON record of all its fields.
  static Value record_value(const ActivityInfo& info);

 private:
  void InitActivityConfig();
  ActivityInfo read_record(host::ICsvRow& row) const;
  host::ICsvTable* table(std::string_view name) const;

  std::vector<ActivityInfo> activityList_;
  std::vector<Value> as_values_;  // the records as the host reads them, made at the first query
};

}  // namespace fl::activity

// The module `Data/Scp/ActivityConfig`: the walk-target table `act_position_table` that the game
// server sends at login ("getActCfg" of "activity_info"), and its request.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "core/msg.h"

namespace fl::activity {

/// Where a hero of a level band walks to join an activity.
struct WalkTarget {
  std::int64_t activity_id = 0;
  std::int64_t nLevelBegin = 0;  ///< the band holds levels from this one ...
  std::int64_t nLevelEnd = 0;    ///< ... up to, not including, this one
  std::int64_t nMapId = 0;
  int nX = 0;
  int nY = 0;

  /// Whether the band serves a level (`nLevelBegin` <= level < `nLevelEnd`).
  bool serves(std::int64_t level) const noexcept { return nLevelBegin <= level && level < nLevelEnd; }
};

/// The walk-target table and its request.
class ActivityConfig : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/ActivityConfig";

  using Module::Module;
  /// Publishes `GetActCfgFromServer` (a login step).
  void load() override;

  /// The table; while it is empty, the server is asked for it first (the empty table is given).
  const std::vector<WalkTarget>& GetActivityPosCfg();
  /// Replaces the table whole; nothing is refused ("SetActivityPosCfg cfg is nil") and keeps it.
  void SetActivityPosCfg(std::optional<std::vector<WalkTarget>> cfg);
  /// Traces "GetActCfgFromServer" and sends "getActCfg".
  void GetActCfgFromServer() const;
  /// The table as it stands, without asking the server.
  const std::vector<WalkTarget>& act_position_table() const noexcept { return act_position_table_; }

  /// Replaces the table whole with the targets of a "getActCfg" list, read into the storage of the
  /// table before it; a row that is not a whole target is a fault, and the table stays as it was.
  void SetActivityPosCfg(const core::MsgList& list);

 private:
  std::vector<WalkTarget> act_position_table_;
  std::vector<WalkTarget> incoming_;  // the next table, read whole before it replaces the table
};

}  // namespace fl::activity

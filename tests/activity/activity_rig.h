// A simulated host whose CSV tables a test chooses before the layer starts (the activity records
// are built once, at load), for the cases the bundled tables do not show: missing tables, missing
// rows, bad cells; and the rows of the "Activity" table written field by field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/rig.h"
#include "support/transcript_lines.h"

namespace fl::test {

struct CsvRig : sim::SimRig {
  /// A host with the bundled host data and only the given CSV tables (name, text); then started.
  explicit CsvRig(const CsvTables& tables)
      : SimRig(tables, *sim::read_text_file(sim::SimHost::default_data_dir() + "/host.json"),
               sim::SimHost::default_data_dir()) {}

  /// The texts of the transcript's events of one kind, in order.
  std::vector<std::string> events(std::string_view kind) { return texts_of(host.transcript(), 0, {kind}); }
};

/// One row of the "Activity" table; list cells are written with ";" between numbers ("12;0;13;0").
struct ActivityRow {
  std::int64_t id = 0;
  std::string name = "";
  std::int64_t type = 3;
  std::string time = "";
  std::string level = "20;-1";
  std::int64_t priority = 1;
  std::string rewards = "1001";
  std::string week = "";
  std::string place = "";
  std::int64_t monster = 0;

  /// The row as a line of the table.
  std::string line() const {
    return std::to_string(id) + ",1," + time + "," + name + "," + level + "," + std::to_string(type) + ",0," +
           rewards + ",," + std::to_string(priority) + ",3,3," + place + "," + std::to_string(monster) + "," +
           week + "\n";
  }
};

/// A bundled CSV table's text (data/csv/NAME.csv).
inline std::string bundled_csv(std::string_view name) {
  return *sim::read_text_file(sim::SimHost::default_data_dir() + "/csv/" + std::string(name) + ".csv");
}

/// The activity centre's tables: the given "Activity" rows, with the bundled "ActivityDesc",
/// "ActivityRewardDesc" and, unless another text is given, "GameGuide".
inline sim::SimRig::CsvTables activity_tables(const std::vector<ActivityRow>& rows,
                                              std::string guide = bundled_csv("GameGuide")) {
  std::string activity =
      "activityID,activityDay,activityTime,activityName,activityLevel,activityType,activityCount,"
      "activityRewardID,activityMapICON,activityPriority,activityExpLevel,activityGoodsLevel,activityPlace,"
      "activityMonsterID,activityWeek\n";
  for (const ActivityRow& r : rows)
    activity += r.line();
  return {{"Activity", std::move(activity)},
          {"ActivityDesc", bundled_csv("ActivityDesc")},
          {"ActivityRewardDesc", bundled_csv("ActivityRewardDesc")},
          {"GameGuide", std::move(guide)}};
}

}  // namespace fl::test

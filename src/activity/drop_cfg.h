// The module `Data/Scp/drop_cfg`: the dungeon drop table (`drop_info_table`), one row per dungeon
// map with the dungeon's name and the goods it may drop, as the drop-preview box shows them. The
// drop-preview box loads it and looks the hero's map (and trial level) up in it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

/// One possible drop: a reward triple (goods id, count, quality frame) and its description.
struct DropReward {
  host::GoodsId goods;
  std::int64_t count;
  std::int64_t quality;  ///< -1: the goods' own frame
  std::string_view desc;
};

/// A row of the dungeon drop table: a reward preview list named after its dungeon, the map on
/// which it applies and, on trial-valley rows, the trial level at which it applies.
struct DropRow {
  std::int64_t mapId;
  std::optional<std::int64_t> shiliangu_lv;
  std::string_view name;
  std::span<const DropReward> rewards;
};

/// The dungeon drop table and its lookup.
class DropCfg : public core::Module {
 public:
  static constexpr std::string_view kPath = "Data/Scp/drop_cfg";

  /// The rows in table order; the first that matches wins.
  static const std::span<const DropRow> drop_info_table;

  using Module::Module;

  /// The first row of a table on a map that names no trial level or names this one, or null.
  static const DropRow* find(std::span<const DropRow> table, std::int64_t map_id,
                             std::int64_t trial_level) noexcept;
};

}  // namespace fl::activity

// The JSON text of a code table the host asks for: one record per row, in table order.
#pragma once

#include <cstddef>
#include <string>

#include "core/msg.h"
#include "fl/value.h"

namespace fl::config {

/// The JSON list of a table's rows, each written as the record `record(row)` gives (an `OutRecord`).
template <class Row, std::size_t N, class F>
std::string table_json(const Row (&table)[N], F&& record) {
  List rows;
  rows.reserve(N);
  for (const Row& row : table)
    rows.emplace_back(record(row).record());
  return core::json_text(Value(std::move(rows)));
}

}  // namespace fl::config

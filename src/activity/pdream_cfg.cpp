#include "activity/pdream_cfg.h"

#include <optional>

#include "core/ui_kit.h"

namespace fl::activity {

void PDreamCfg::load() {
  for (std::size_t m = 0; m < Points.size(); ++m) {
    List row(Points[m].begin(), Points[m].end());
    answers_[m] = Value(std::move(row));
  }
  global("PDream_GetPointValue", [this](const Args& a) { return points(a[0]); });
}

Value PDreamCfg::points(const Value& map) const {
  // A key the table has no row for (another number, a fraction, a text, nothing) answers nothing.
  const std::optional<std::int64_t> key = core::integer_arg(map);
  if (!key || *key < 1 || *key > kMapCount) return Value();
  return answers_[static_cast<std::size_t>(*key - 1)];
}

}  // namespace fl::activity

// The module `Data/Scp/logic/PDreamCfg`: the ten points of each of the four maps of the dream
// activity, which the host's dream board asks for by map number.
#pragma once

#include <array>
#include <cstdint>

#include "core/module.h"

namespace fl::activity {

/// The dream-activity points (`PDream_GetPointValue`).
class PDreamCfg : public core::Module {
 public:
  /// The maps with points, numbered 1 to 4.
  static constexpr std::int64_t kMapCount = 4;
  /// Each map's ten (x, y) points, flat: x1, y1, x2, y2, ... x10, y10.
  static constexpr std::array<std::array<std::int64_t, 20>, kMapCount> Points = {{
      {10, 358, 98, 326, 176, 365, 255, 408, 348, 350, 379, 263, 461, 229, 556, 229, 639, 195, 702, 122},
      {592, 184, 642, 279, 645, 357, 555, 387, 456, 395, 382, 353, 409, 281, 362, 221, 276, 199, 221, 158},
      {84, 151, 205, 147, 305, 138, 436, 175, 523, 167, 620, 191, 667, 268, 602, 335, 505, 374, 375, 398},
      {681, 414, 581, 416, 610, 353, 655, 284, 573, 261, 469, 237, 374, 205, 283, 201, 194, 183, 116, 145},
  }};

  using Module::Module;
  /// Publishes `PDream_GetPointValue`.
  void load() override;

  /// The points of a map number as a list value of 20 numbers, or nothing for a number without a row.
  Value points(const Value& map) const;

 private:
  std::array<Value, kMapCount> answers_;  // made once: each answer is a shared list
};

}  // namespace fl::activity

// What the PvP ranking windows share: lists arrive in rank order, the first row rank 1, and a
// row's text is coloured by its rank.
#pragma once

#include <cstddef>

#include "fl/host/types.h"

namespace fl::pvp {

/// The colour of a ranking row's text by its rank (from 1): red, gold, green, then cyan.
constexpr host::XColor rank_color(std::size_t rank) noexcept {
  switch (rank) {
    case 1: return {253, 0, 1};
    case 2: return {251, 209, 1};
    case 3: return {0, 255, 0};
    default: return {71, 255, 219};
  }
}

}  // namespace fl::pvp

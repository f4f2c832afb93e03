// Numbers as labels and list cells show them: the shortest decimal text that reads back as the
// same number (12 for 12.0, 0.5, 1e+21), kept inline so drawing a cell costs no allocation.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fl/value.h"

namespace fl::core {

/// The shortest decimal text of a number, held inline.
class NumberText {
 public:
  /// The text of a number (-0 reads as 0).
  explicit NumberText(double value) noexcept {
    // Counts, levels and bonuses are mostly whole: the same digits, written the quicker way.
    if (std::int64_t whole = 0; exact_integer(value, whole)) {
      size_ = static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, whole).ptr - text_);
      return;
    }
    size_ = static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, value).ptr - text_);
  }
  /// The text of a whole number.
  explicit NumberText(std::int64_t value) noexcept {
    const auto r = std::to_chars(text_, text_ + sizeof text_, value);
    size_ = static_cast<std::size_t>(r.ptr - text_);
  }
  /// The text.
  std::string_view view() const noexcept { return {text_, size_}; }
  operator std::string_view() const noexcept { return view(); }

 private:
  char text_[32];  // a double's shortest form takes at most 24 characters
  std::size_t size_ = 0;
};

}  // namespace fl::core

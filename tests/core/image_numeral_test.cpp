// Image numerals appended into a kept buffer: the centred golden form writes after what stands.
#include "core/image_numeral.h"

#include <gtest/gtest.h>

namespace fl::core {
namespace {

TEST(ImageNumeral, TheCentredGoldenFormAppendsAfterWhatStandsAndEqualsTheNewText) {
  for (const std::int64_t n : {0, 7, 45, 300, 5000, -1}) {
    std::string out = "#(color,red)";
    append_centred_golden_markup(out, n);
    EXPECT_EQ(out, "#(color,red)" + centred_golden_markup(n)) << n;
  }
  std::string kept;
  kept.reserve(512);
  const char* storage = kept.data();
  append_centred_golden_markup(kept, 1234567);
  EXPECT_EQ(kept.data(), storage) << "a buffer with room is written in place";
}

}  // namespace
}  // namespace fl::core

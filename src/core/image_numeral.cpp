/*
 * Turns numbers into image paths or rich-text image tags, one per decimal digit. Both forms share
 * one builder for the path relative to the UI folder, and markup puts the folder in front. The
 * append functions add to the caller's buffer, and the functions returning a string wrap them or
 * the builder.
 */
#include "core/image_numeral.h"

#include <charconv>

#include "fl/value.h"

namespace fl::core {

namespace {

constexpr std::string_view kUiFolder = "Data/UI/";
constexpr std::string_view kGoldenSpace2 = "#(image,Data/UI/flow_num/golden/space2.png)";
constexpr std::string_view kGoldenSpace = "#(image,Data/UI/flow_num/golden/space.png)";

// "flow_num/<style>/00<d>.png" appended to `out`.
void append_digit_bitmap(std::string& out, NumeralStyle style, char digit) {
  out += "flow_num/";
  out += numeral_style_name(style);
  out += "/00";
  out += digit;
  out += ".png";
}

char digit_char(int digit) {
  // Only single digits from callers pass through here; 10 would otherwise become ':' and name a
  // bogus image.
  if (digit < 0 || digit > 9)
    throw ScriptError("an image numeral digit must be 0 to 9 (got " + std::to_string(digit) + ")");
  return static_cast<char>('0' + digit);
}

// The decimal digits of a number that is not negative.
std::string_view digits_of(std::int64_t number, char (&buffer)[24]) noexcept {
  // An int64 has at most 19 digits, so 24 characters always suffice and the error code can be
  // ignored. The view points into the caller's buffer, which must outlive it.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  (void)ec;
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

}  // namespace

std::string_view numeral_style_name(NumeralStyle style) noexcept {
  switch (style) {
    case NumeralStyle::Golden: return "golden";
    case NumeralStyle::Blue2: return "blue2";
    case NumeralStyle::Red2: return "red2";
    case NumeralStyle::Golden2: return "golden2";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "golden";
}

std::string numeral_digit_bitmap(NumeralStyle style, int digit) {
  std::string out;
  append_digit_bitmap(out, style, digit_char(digit));
  return out;
}

std::string numeral_digit_image(NumeralStyle style, int digit) {
  std::string out(kUiFolder);
  append_digit_bitmap(out, style, digit_char(digit));
  return out;
}

void append_numeral_markup(std::string& out, NumeralStyle style, std::int64_t number) {
  if (number < 0) return;
  char buffer[24];
  for (const char d : digits_of(number, buffer)) {
    out += "#(image,";
    out += kUiFolder;
    append_digit_bitmap(out, style, d);
    out += ')';
  }
}

std::string numeral_markup(NumeralStyle style, std::int64_t number) {
  std::string out;
  append_numeral_markup(out, style, number);
  return out;
}

std::string centred_golden_markup(std::int64_t number) {
  std::string out;
  append_centred_golden_markup(out, number);
  return out;
}

void append_centred_golden_markup(std::string& out, std::int64_t number) {
  // Returns before the padding, so a negative number leaves no stray blanks.
  if (number < 0) return;
  char buffer[24];
  // Zero counts as one digit. For 42 the size is 2, giving one "space" tag, then the tags for 4
  // and 2.
  switch (digits_of(number, buffer).size()) {
    case 1:
      out += kGoldenSpace2;
      out += kGoldenSpace;
      break;
    case 2: out += kGoldenSpace; break;
    case 3: out += kGoldenSpace2; break;
    default: break;
  }
  append_numeral_markup(out, NumeralStyle::Golden, number);
}

}  // namespace fl::core

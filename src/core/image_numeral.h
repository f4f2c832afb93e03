// Image numerals: a number drawn as one digit image per decimal digit, left to right, from one of
// the digit styles under "Data/UI/flow_num/". Rich text takes each digit as an image tag with the
// full path; a static bitmap takes the path relative to the UI image folder.
//
//   html.ParseContext(numeral_markup(NumeralStyle::Red2, 305));
//     // "#(image,Data/UI/flow_num/red2/003.png)#(image,Data/UI/flow_num/red2/000.png)..."
//   bitmap.SetBitmap(numeral_digit_bitmap(NumeralStyle::Red2, 5));  // "flow_num/red2/005.png"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fl::core {

/// The digit image styles under "Data/UI/flow_num/".
enum class NumeralStyle { Golden, Blue2, Red2, Golden2 };

/// The style's folder name: "golden", "blue2", "red2" or "golden2".
std::string_view numeral_style_name(NumeralStyle style) noexcept;

/// The image of one digit (0 to 9) relative to the UI image folder, as a static bitmap takes it
/// ("flow_num/red2/005.png"); a digit outside 0 to 9 is a fault.
std::string numeral_digit_bitmap(NumeralStyle style, int digit);

/// The full image path of one digit (0 to 9), as markup takes it ("Data/UI/flow_num/red2/005.png");
/// a digit outside 0 to 9 is a fault.
std::string numeral_digit_image(NumeralStyle style, int digit);

/// Appends one image tag per decimal digit of a number, left to right. A negative number has no
/// digit images and draws nothing.
void append_numeral_markup(std::string& out, NumeralStyle style, std::int64_t number);

/// The markup of a number as a new text (see `append_numeral_markup`).
std::string numeral_markup(NumeralStyle style, std::int64_t number);

/// A "golden" number centred by blank images: "space2" then "space" before one digit, "space"
/// before two, "space2" before three, nothing before more. A negative number draws nothing.
std::string centred_golden_markup(std::int64_t number);

/// Appends the markup of `centred_golden_markup` to `out`, for a page that redraws it into a
/// buffer it keeps.
void append_centred_golden_markup(std::string& out, std::int64_t number);

}  // namespace fl::core

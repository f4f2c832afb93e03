// Other players' texts inside rich-text markup. The host's markup has no escape: a tag opens
// wherever "#(" stands, so a clan tenet or a player name that holds one could add links,
// colours or images to what the layer shows. These helpers break every "#(" of such a text with
// a zero-width space, so it shows as written and opens nothing.
#pragma once

#include <string>
#include <string_view>

namespace fl::core {

/// What is put between "#" and "(" to keep them from opening a tag (U+200B, zero width).
inline constexpr std::string_view kMarkupBreak = "\xE2\x80\x8B";

/// Appends a text that is not markup to markup, so that none of it opens a tag.
void append_plain_text(std::string& markup, std::string_view text);

/// A text that is not markup, made safe to stand inside markup.
std::string escape_markup(std::string_view text);

}  // namespace fl::core

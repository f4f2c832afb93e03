// Other players' texts inside rich-text markup. The host's markup has no escape: a tag opens
// wherever "#(" stands, and a text key ("@goods_ingot_get@") is resolved wherever two at signs
// enclose one, so a clan tenet or a player name that holds either could add links, colours,
// images or the host's own texts to what the layer shows. These helpers break every "#(" of such
// a text and follow every "@" with a zero-width space, which the host keeps and shows as nothing
// (fl/host/window.h), so the text shows as written and opens and names nothing.
#pragma once

#include <string>
#include <string_view>

namespace fl::core {

/// What is put between "#" and "(" to keep them from opening a tag, and after "@" to keep it from
/// starting a text key (U+200B, zero width).
inline constexpr std::string_view kMarkupBreak = "\xE2\x80\x8B";

/// Appends a text that is not markup to markup, so that none of it opens a tag.
void append_plain_text(std::string& markup, std::string_view text);

/// A text that is not markup, made safe to stand inside markup.
std::string escape_markup(std::string_view text);

}  // namespace fl::core

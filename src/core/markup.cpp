/*
 * Copies the text in runs, ending a run at each character that needs a break after it.
 */
#include "core/markup.h"

namespace fl::core {

void append_plain_text(std::string& markup, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t at = text.find_first_of("#@"); at != std::string_view::npos;
       at = text.find_first_of("#@", at + 1)) {
    // A skipped "#" stays in the pending run, so "a#b" is appended whole by the last append.
    if (text[at] == '#' && (at + 1 == text.size() || text[at + 1] != '(')) continue;
    markup.append(text.substr(from, at + 1 - from));
    markup.append(kMarkupBreak);
    from = at + 1;
  }
  markup.append(text.substr(from));
}

std::string escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_plain_text(out, text);
  return out;
}

}  // namespace fl::core

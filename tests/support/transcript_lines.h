// A transcript read back as texts: what a test compares with what it expects.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "sim/transcript.h"

namespace fl::test {

namespace detail {
inline std::vector<std::string> pick(const sim::Transcript& t, std::size_t from,
                                     std::initializer_list<std::string_view> kinds, bool with_kind) {
  std::vector<std::string> out;
  const auto& all = t.events();
  for (std::size_t i = from; i < all.size(); ++i) {
    const sim::Event& e = all[i];
    if (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end()) continue;
    out.push_back(with_kind ? e.kind + " " + e.text : e.text);
  }
  return out;
}
}  // namespace detail

/// The texts of the events from an event on (a count of events before), of the given kinds.
inline std::vector<std::string> texts_of(const sim::Transcript& t, std::size_t from,
                                         std::initializer_list<std::string_view> kinds) {
  return detail::pick(t, from, kinds, false);
}

/// The events from an event on as "kind text", of the given kinds (every kind when none is given).
inline std::vector<std::string> lines_of(const sim::Transcript& t, std::size_t from = 0,
                                         std::initializer_list<std::string_view> kinds = {}) {
  return detail::pick(t, from, kinds, true);
}

/// The whole transcript as fl-sim prints it, one event a line.
inline std::string readable(const sim::Transcript& t) {
  std::string out;
  for (const sim::Event& e : t.events())
    out += sim::Transcript::readable(e) + "\n";
  return out;
}

}  // namespace fl::test

/*
 * Keeps effects in call order and formats single ones as a padded line or JSON.
 */
#include "sim/transcript.h"

#include <boost/json.hpp>

namespace fl::sim {

void Transcript::add(std::string_view kind, std::string text) {
  if (!recording_) return;
  events_.push_back(Event{std::string(kind), std::move(text)});
}

std::string Transcript::readable(const Event& e) {
  std::string line = e.kind;
  // Only pads: "send" grows to 8 columns, while a longer kind stays whole.
  if (line.size() < 8) line.resize(8, ' ');
  line += ' ';
  line += e.text;
  return line;
}

std::string Transcript::json(const Event& e) {
  boost::json::object o;
  o["kind"] = e.kind;
  o["text"] = e.text;
  return boost::json::serialize(o);
}

}  // namespace fl::sim

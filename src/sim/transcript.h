// The simulated host's one ordered record of everything observable: messages sent, windows shown
// and hidden, notices, boxes, trace lines, failures and host calls worth seeing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fl::sim {

/// One observable effect.
struct Event {
  std::string kind;  ///< send, server, call, show, hide, html, trace, error, failure, notice, msgbox, ...
  std::string text;
  friend bool operator==(const Event&, const Event&) = default;
};

class Transcript {
 public:
  /// Appends an effect (nothing while recording is off).
  void add(std::string_view kind, std::string text);
  /// Whether effects are recorded; building a text is skipped when not.
  bool recording() const noexcept { return recording_; }
  /// Turns recording on or off (benchmarks run with it off).
  void set_recording(bool on) noexcept { recording_ = on; }

  const std::vector<Event>& events() const noexcept { return events_; }
  std::size_t size() const noexcept { return events_.size(); }
  void clear() noexcept { events_.clear(); }

  /// One effect as a readable line: the kind in a column, then the text.
  static std::string readable(const Event& e);
  /// One effect as a JSON object text {"kind":...,"text":...}.
  static std::string json(const Event& e);

 private:
  std::vector<Event> events_;
  bool recording_ = true;
};

}  // namespace fl::sim

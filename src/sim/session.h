// Session files: one JSON step a line, played against the simulated host and its layer. The
// steps are listed in the README's session table; `play_step` carries out one of them.
//
// Blank lines and lines starting with '#' are skipped. A `server` record reaches the layer as the
// text it was written as (not re-serialised), so odd numbers such as 1e309 arrive unchanged.
#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/sim_host.h"

namespace fl::sim {

/// A step that cannot be played; names its line and the reason.
class SessionError : public SimError {
 public:
  SessionError(std::uint64_t line, const std::string& reason)
      : SimError("line " + std::to_string(line) + ": " + reason), line_(line) {}
  std::uint64_t line() const noexcept { return line_; }

 private:
  std::uint64_t line_;
};

/// A JSON value as a layer value: records and lists become JSON records; an integer beyond
/// 64 bits or a number beyond the double range is a `SimError` naming `what`.
Value value_from_json(const boost::json::value& v, std::string_view what = "value");

/// The raw text of a member of the JSON record written in `text`, or an empty view.
std::string_view raw_member(std::string_view text, std::string_view key);

/// Plays a session text step by step; stops with a `SessionError` at the first step that is
/// malformed or cannot be carried out (what ran before it stays done).
void play_session(SimHost& host, std::string_view text);

/// Plays one decoded step; `raw` is the line it was read from (for the server's raw text).
void play_step(SimHost& host, const boost::json::object& step, std::string_view raw = {});

}  // namespace fl::sim

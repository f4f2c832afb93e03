// Session files: one JSON step a line, played against the simulated host and its layer.
//
//   {"call": "On_HeroLogin"}                     a host callback by name, "args": [...] optional
//   {"server": {"module": "CommonMsg", ...}}     a server message (a record, or a raw text)
//   {"click": "792/按钮1"}                       a click on the control at a path
//   {"advance": 1.5}                             the clock moves on by seconds; due timers fire
//   {"answer": 1}                                the latest open message box is answered
//   {"hero": {"level": 31, "bag": [...]}}        hero state and bag
//   {"note": "text"}                             a line of its own in the transcript
//
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "sim/sim_host.h"

namespace fl::sim {

/// A step that cannot be played; names its line and the reason.
class SessionError : public SimError {
 public:
  SessionError(int line, const std::string& reason)
      : SimError("line " + std::to_string(line) + ": " + reason), line_(line) {}
  int line() const noexcept { return line_; }

 private:
  int line_;
};

/// A JSON value as a layer value: records and lists become JSON records.
Value value_from_json(const boost::json::value& v);

/// Plays a session text step by step; stops with a `SessionError` at the first step that is
/// malformed or cannot be carried out (what ran before it stays done).
void play_session(SimHost& host, std::string_view text);

/// Plays one decoded step.
void play_step(SimHost& host, const boost::json::object& step);

}  // namespace fl::sim

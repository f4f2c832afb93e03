// The simulator's own reader of JSON data (host data files, session steps) over Boost.JSON. It
// names what is missing or mistyped by its path ("bag[1].goods") and says what it got; integers
// are strict: a fraction, a number beyond 2^53 or an integer beyond 64 bits is refused.
#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim_error.h"

namespace fl::sim {

namespace jr {

/// A short text of what a JSON value is, for error messages ("the text \"x\"", "1.5", "a list").
std::string got(const boost::json::value& v);

/// The value as a 64-bit integer; a `SimError` naming `what` otherwise.
std::int64_t to_int(const boost::json::value& v, std::string_view what);
/// The value as an int within [lo, hi]; a `SimError` naming `what` otherwise.
int to_int_in(const boost::json::value& v, std::string_view what, std::int64_t lo, std::int64_t hi);
/// The value as a number (integers converted).
double to_number(const boost::json::value& v, std::string_view what);
/// The value as a boolean.
bool to_bool(const boost::json::value& v, std::string_view what);
/// The value as a text.
std::string to_text(const boost::json::value& v, std::string_view what);

/// A JSON record with the path it was reached by.
class Rec {
 public:
  Rec(const boost::json::object& o, std::string path) : o_(&o), path_(std::move(path)) {}
  /// A record value, or a `SimError` naming `path`.
  static Rec of(const boost::json::value& v, std::string path);

  const boost::json::object& object() const noexcept { return *o_; }
  const std::string& path() const noexcept { return path_; }
  /// The path of a member ("hero.level").
  std::string at(std::string_view key) const;
  /// A member, or null.
  const boost::json::value* find(std::string_view key) const { return o_->if_contains(key); }

  std::optional<std::int64_t> opt_int(std::string_view key) const;
  std::optional<int> opt_int_in(std::string_view key, std::int64_t lo, std::int64_t hi) const;
  std::optional<bool> opt_bool(std::string_view key) const;
  std::optional<std::string> opt_text(std::string_view key) const;
  std::int64_t need_int(std::string_view key) const;
  std::string need_text(std::string_view key) const;
  /// A member record, or nothing.
  std::optional<Rec> opt_rec(std::string_view key) const;
  /// A member list, or null; a `SimError` when it is not a list.
  const boost::json::array* opt_list(std::string_view key) const;
  /// The records of a member list, each with its path ("bag[1]"); empty when absent.
  std::vector<Rec> recs(std::string_view key) const;

 private:
  const boost::json::object* o_;
  std::string path_;
};

}  // namespace jr
}  // namespace fl::sim

/*
 * Turns decoded JSON values into C++ values and reports a bad one as a SimError that names its
 * path and shows what was found. The to_ functions convert a single value and end in fail() when
 * its kind does not fit. Rec pairs a JSON object with its path and looks members up by key: its
 * opt_ methods give nothing for an absent key, its need_ methods throw. Several of them test the
 * kind first, so that at() builds the path only when the plain case fails.
 */
#include "sim/json_read.h"

#include <cmath>
#include <cstdio>

namespace fl::sim::jr {

namespace json = boost::json;

std::string got(const json::value& v) {
  switch (v.kind()) {
    case json::kind::null: return "null";
    case json::kind::bool_: return v.get_bool() ? "true" : "false";
    case json::kind::string: {
      std::string s(v.get_string());
      // A text longer than 40 bytes is cut to its first 40, so a huge member cannot flood the
      // message.
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "the text \"" + s + "\"";
    }
    case json::kind::array: return "a list";
    case json::kind::object: return "a record";
    case json::kind::double_: {
      char buf[32];
      // Seventeen significant digits tell any two doubles apart: 1.5 still prints as 1.5, while
      // 0.1 prints as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", v.get_double());
      return buf;
    }
    default: return json::serialize(v);
  }
}

namespace {
[[noreturn]] void fail(std::string_view what, std::string_view problem, const json::value& v) {
  throw SimError("field '" + std::string(what) + "' " + std::string(problem) + " (got " + got(v) + ")");
}
}  // namespace

std::int64_t to_int(const json::value& v, std::string_view what) {
  if (v.is_int64()) return v.get_int64();
  // Boost.JSON's parser picks uint64 only for integers above 9223372036854775807, which the signed
  // result cannot hold. Integers too large even for uint64 are parsed as doubles and meet the 2^53
  // check below.
  if (v.is_uint64()) fail(what, "is an integer beyond 64 bits", v);
  if (v.is_double()) {
    const double d = v.get_double();
    // From 2^53 on, doubles no longer hold every integer: 9007199254740993 reads as ...992.
    if (!std::isfinite(d) || std::fabs(d) >= 9007199254740992.0)
      fail(what, "is a number at or beyond 2^53", v);
    if (d != std::floor(d)) fail(what, "is not an integer", v);
    return static_cast<std::int64_t>(d);
  }
  fail(what, "is not an integer", v);
}

// Both bounds are inclusive and must themselves fit an int, since the cast relies on this range
// check alone.
int to_int_in(const json::value& v, std::string_view what, std::int64_t lo, std::int64_t hi) {
  const std::int64_t i = to_int(v, what);
  if (i < lo || i > hi) fail(what, "is out of range " + std::to_string(lo) + " to " + std::to_string(hi), v);
  return static_cast<int>(i);
}

double to_number(const json::value& v, std::string_view what) {
  if (v.is_int64()) return static_cast<double>(v.get_int64());
  if (v.is_uint64()) return static_cast<double>(v.get_uint64());
  if (v.is_double() && std::isfinite(v.get_double())) return v.get_double();
  fail(what, "is not a number", v);
}

bool to_bool(const json::value& v, std::string_view what) {
  if (v.is_bool()) return v.get_bool();
  fail(what, "is not a boolean", v);
}

std::string to_text(const json::value& v, std::string_view what) {
  if (v.is_string()) return std::string(v.get_string());
  fail(what, "is not a text", v);
}

// The Rec keeps a pointer to the record inside v and does not copy it, so v must outlive the Rec.
Rec Rec::of(const json::value& v, std::string path) {
  if (!v.is_object()) fail(path, "is not a record", v);
  return Rec(v.get_object(), std::move(path));
}

std::string Rec::at(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::optional<std::int64_t> Rec::opt_int(std::string_view key) const {
  // A member that is present but null is not absent: find() returns it, and to_int refuses it with
  // "got null".
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->get_int64();  // the path is built only for an error
  return to_int(*v, at(key));
}

std::optional<int> Rec::opt_int_in(std::string_view key, std::int64_t lo, std::int64_t hi) const {
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_int64() && v->get_int64() >= lo && v->get_int64() <= hi) return static_cast<int>(v->get_int64());
  return to_int_in(*v, at(key), lo, hi);
}

std::optional<bool> Rec::opt_bool(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_bool()) return v->get_bool();
  return to_bool(*v, at(key));
}

std::optional<std::string> Rec::opt_text(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_string()) return std::string(v->get_string());
  return to_text(*v, at(key));
}

std::int64_t Rec::need_int(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) throw SimError("field '" + at(key) + "' is missing");
  if (v->is_int64()) return v->get_int64();
  return to_int(*v, at(key));
}

std::string Rec::need_text(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) throw SimError("field '" + at(key) + "' is missing");
  return to_text(*v, at(key));
}

std::optional<Rec> Rec::opt_rec(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  return of(*v, at(key));
}

const json::array* Rec::opt_list(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return nullptr;
  if (!v->is_array()) fail(at(key), "is not a list", *v);
  return &v->get_array();
}

std::vector<Rec> Rec::recs(std::string_view key) const {
  std::vector<Rec> out;
  if (const json::array* list = opt_list(key)) {
    out.reserve(list->size());
    // One element that is not a record fails the whole list; the path in the error gives its
    // position from 0.
    for (std::size_t i = 0; i < list->size(); ++i)
      out.push_back(of((*list)[i], at(key) + "[" + std::to_string(i) + "]"));
  }
  return out;
}

}  // namespace fl::sim::jr

#include "sim/json_read.h"

#include <limits>

namespace fl::sim::jr {

namespace json = boost::json;

const json::value* Msg::find(std::string_view name) const noexcept {
  auto it = object_->find(name);
  if (it == object_->end() || it->value().is_null()) return nullptr;
  return &it->value();
}

bool Msg::has(std::string_view name) const noexcept {
  return find(name) != nullptr;
}

namespace detail {

namespace {
std::string_view json_kind(const json::value& v) noexcept {
  switch (v.kind()) {
    case json::kind::null: return "null";
    case json::kind::bool_: return "a boolean";
    case json::kind::int64:
    case json::kind::uint64: return "an integer";
    case json::kind::double_: return "a number";
    case json::kind::string: return "a text";
    case json::kind::array: return "a list";
    case json::kind::object: return "a record";
  }
  return "an unknown value";
}
}  // namespace

void missing_field(std::string_view name) {
  throw FieldError("field '" + std::string(name) + "' is missing");
}

void mistyped_field(std::string_view name, std::string_view wanted, const json::value& got) {
  throw FieldError("field '" + std::string(name) + "' is not " + std::string(wanted) + " (got " +
                   std::string(json_kind(got)) + ")");
}

bool read_as(const json::value& v, bool& out) noexcept {
  if (!v.is_bool()) return false;
  out = v.get_bool();
  return true;
}

bool read_as(const json::value& v, std::int64_t& out) noexcept {
  switch (v.kind()) {
    case json::kind::int64: out = v.get_int64(); return true;
    case json::kind::uint64:
      if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
      out = static_cast<std::int64_t>(v.get_uint64());
      return true;
    case json::kind::double_: {
      // Some servers write whole numbers as 5.0; accept them, refuse fractions and overflow.
      return whole_integer(v.get_double(), out);
    }
    default: return false;
  }
}

bool read_as(const json::value& v, int& out) noexcept {
  std::int64_t wide = 0;
  if (!read_as(v, wide)) return false;
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(wide);
  return true;
}

bool read_as(const json::value& v, double& out) noexcept {
  switch (v.kind()) {
    case json::kind::int64: out = static_cast<double>(v.get_int64()); return true;
    case json::kind::uint64: out = static_cast<double>(v.get_uint64()); return true;
    case json::kind::double_: out = v.get_double(); return true;
    default: return false;
  }
}

bool read_as(const json::value& v, std::string& out) {
  if (!v.is_string()) return false;
  out.assign(v.get_string().data(), v.get_string().size());
  return true;
}

bool read_as(const json::value& v, std::string_view& out) noexcept {
  if (!v.is_string()) return false;
  out = std::string_view(v.get_string().data(), v.get_string().size());
  return true;
}

bool read_as(const json::value& v, std::optional<Msg>& out) noexcept {
  if (!v.is_object()) return false;
  out.emplace(v.get_object());
  return true;
}

bool read_as(const json::value& v, std::optional<MsgList>& out) noexcept {
  if (!v.is_array()) return false;
  out.emplace(v.get_array());
  return true;
}

}  // namespace detail

}  // namespace fl::sim::jr

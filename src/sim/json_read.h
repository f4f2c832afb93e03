// Typed readers over Boost.JSON records for the simulated host's own data (host data, sessions).
// The layer's message readers are in core/msg.h; these serve only the simulator.
#pragma once

#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fl/value.h"

namespace fl::sim::jr {

/// A field that is missing or of the wrong type; names the field and what was found.
class FieldError : public ScriptError {
 public:
  using ScriptError::ScriptError;
};

class MsgList;

/// A read-only view of one decoded record (a script message or a record nested in one).
/// It borrows the record; keep a decoded struct or `to_record()` to hold data past the call.
class Msg {
 public:
  explicit Msg(const boost::json::object& object) noexcept : object_(&object) {}

  /// Whether the record has a field of that name (a null field counts as absent).
  bool has(std::string_view name) const noexcept;
  /// The raw field, or null when absent (for the readers and for fuzz-style checks).
  const boost::json::value* find(std::string_view name) const noexcept;

 private:
  const boost::json::object* object_;
};

/// A read-only view of a list field.
class MsgList {
 public:
  explicit MsgList(const boost::json::array& array) noexcept : array_(&array) {}
  /// The number of elements.
  std::size_t size() const noexcept { return array_->size(); }
  /// The raw element at an index.
  const boost::json::value& raw(std::size_t index) const { return array_->at(index); }

 private:
  const boost::json::array* array_;
};

namespace detail {
[[noreturn]] void missing_field(std::string_view name);
[[noreturn]] void mistyped_field(std::string_view name, std::string_view wanted,
                                 const boost::json::value& got);
bool read_as(const boost::json::value& v, bool& out) noexcept;
bool read_as(const boost::json::value& v, std::int64_t& out) noexcept;
bool read_as(const boost::json::value& v, int& out) noexcept;
bool read_as(const boost::json::value& v, double& out) noexcept;
bool read_as(const boost::json::value& v, std::string& out);
bool read_as(const boost::json::value& v, std::string_view& out) noexcept;
bool read_as(const boost::json::value& v, std::optional<Msg>& out) noexcept;
bool read_as(const boost::json::value& v, std::optional<MsgList>& out) noexcept;
template <class T>
constexpr std::string_view type_word() {
  if constexpr (std::is_same_v<T, bool>)
    return "a boolean";
  else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, int>)
    return "an integer";
  else if constexpr (std::is_same_v<T, double>)
    return "a number";
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>)
    return "a text";
  else if constexpr (std::is_same_v<T, Msg>)
    return "a record";
  else
    return "a list";
}
template <class T>
using Slot = std::conditional_t<std::is_same_v<T, Msg> || std::is_same_v<T, MsgList>, std::optional<T>, T>;
template <class T>
T unslot(Slot<T>& s) {
  if constexpr (std::is_same_v<T, Msg> || std::is_same_v<T, MsgList>)
    return *s;
  else
    return std::move(s);
}
}  // namespace detail

/// A field that must be there with that type: bool, std::int64_t, int (range-checked), double,
/// std::string, std::string_view (borrowed), Msg (a nested record) or MsgList.
/// A missing or mistyped field is a `FieldError` naming it.
template <class T>
T field(const Msg& msg, std::string_view name) {
  const boost::json::value* v = msg.find(name);
  if (!v) detail::missing_field(name);
  detail::Slot<T> out{};
  if (!detail::read_as(*v, out)) detail::mistyped_field(name, detail::type_word<T>(), *v);
  return detail::unslot<T>(out);
}

/// A field the server may leave out: nothing when absent, the value when present,
/// a `FieldError` when present with the wrong type.
template <class T>
std::optional<T> optional_field(const Msg& msg, std::string_view name) {
  const boost::json::value* v = msg.find(name);
  if (!v) return std::nullopt;
  detail::Slot<T> out{};
  if (!detail::read_as(*v, out)) detail::mistyped_field(name, detail::type_word<T>(), *v);
  return detail::unslot<T>(out);
}

/// The element of a list at an index, read as T; a `FieldError` naming the list and index.
template <class T>
T element(const MsgList& list, std::size_t index, std::string_view list_name) {
  if (index >= list.size()) detail::missing_field(std::string(list_name) + "[" + std::to_string(index) + "]");
  detail::Slot<T> out{};
  if (!detail::read_as(list.raw(index), out))
    detail::mistyped_field(std::string(list_name) + "[" + std::to_string(index) + "]", detail::type_word<T>(),
                           list.raw(index));
  return detail::unslot<T>(out);
}

}  // namespace fl::sim::jr

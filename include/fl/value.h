// Values that cross the by-name boundary between the host client and the feature layer.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace boost::json {
class value;
}

namespace fl {

namespace host {
class IObject;
}

class Value;
class Args;

/// A callable handed across the boundary: a listener, a handler bound as a value, a global.
/// Copies share one body, and two functions are equal only when they share it, so a listener
/// can be removed by the handle it was registered with. A function made by a layer is owned by
/// it: once that layer is gone, calling the function does nothing and gives nothing.
class Function {
 public:
  using Body = std::function<Value(const Args&)>;
  /// What keeps an owned function callable: the owning layer holds the only strong reference.
  using Owner = std::weak_ptr<const void>;

  /// An empty function; calling it is a fault.
  Function() = default;
  // A template that never takes a Function: with a plain `Function(Body)`, every copy of a
  // Function asks whether a Function converts to a Body, which clang answers only with a
  // complete Value, and Value is not complete here.
  /// Wraps a body owned by nobody; each construction makes a new identity.
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, Function> &&
           std::constructible_from<Body, F>) explicit Function(F&& body)
      : held_(std::make_shared<const Held>(Held{Body(std::forward<F>(body)), {}, false})) {}
  /// Wraps a body owned by a layer: calling it after the layer is gone does nothing.
  template <class F>
  requires(std::constructible_from<Body, F>) Function(Owner owner, F&& body)
      : held_(std::make_shared<const Held>(Held{Body(std::forward<F>(body)), std::move(owner), true})) {}

  /// Calls the body with the given arguments and returns its result (nothing once expired).
  Value operator()(const Args& args) const;
  /// True when a body is held.
  explicit operator bool() const noexcept { return held_ != nullptr; }
  /// True for a function whose owning layer is gone.
  bool expired() const noexcept { return held_ && held_->owned && held_->owner.expired(); }
  /// Identity comparison: equal only for copies of one construction.
  friend bool operator==(const Function& a, const Function& b) noexcept { return a.held_ == b.held_; }

 private:
  struct Held {
    Body body;
    Owner owner;
    bool owned;
  };
  std::shared_ptr<const Held> held_;
};

/// Wraps a callable that takes no arguments and returns nothing.
Function make_action(std::function<void()> action);

/// A JSON record carried inside a value; shared, never changed once made.
using Record = std::shared_ptr<const boost::json::value>;

/// The elements of a list value (a host query's list answer, or several results of one call).
using List = std::vector<Value>;

/// A fault inside a host call: ends that call, which the layer then reports to the host.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A small dynamic value: nothing, boolean, integer, number, text, JSON record, host object,
/// function, or a list of values (a list answer, or the several results of one call).
class Value {
 public:
  /// The kinds, named apart from the types `Record`, `Function` and `List`, which an enumerator
  /// of the same name would shadow.
  enum class Kind { Nil, Boolean, Integer, Number, Text, JsonRecord, Object, Callable, ValueList };

  /// Nothing.
  Value() noexcept = default;
  /// Nothing.
  Value(std::nullptr_t) noexcept {}
  /// A boolean (only a bool: a pointer never turns into one).
  template <std::same_as<bool> B>
  Value(B b) noexcept : v_(static_cast<bool>(b)) {}
  /// An integer (any integral type but bool and char).
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T i)
  noexcept : v_(static_cast<std::int64_t>(i)) {}
  /// A number.
  Value(double d) noexcept : v_(d) {}
  /// A text.
  Value(std::string s) noexcept : v_(std::move(s)) {}
  /// A text, copied.
  Value(std::string_view s) : v_(std::string(s)) {}
  /// A text, copied.
  Value(const char* s) : v_(std::string(s)) {}
  /// A JSON record.
  Value(Record r) noexcept : v_(std::move(r)) {}
  /// A host object; a null pointer makes nothing.
  Value(host::IObject* o) noexcept;
  /// A function.
  Value(Function f) noexcept : v_(std::move(f)) {}
  /// A list of values.
  Value(List list) : v_(std::make_shared<const List>(std::move(list))) {}

  /// Which kind of value this is.
  Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  /// Whether this is nothing.
  bool is_nil() const noexcept { return kind() == Kind::Nil; }
  /// Whether this is a boolean.
  bool is_bool() const noexcept { return kind() == Kind::Boolean; }
  /// Whether this is an integer.
  bool is_integer() const noexcept { return kind() == Kind::Integer; }
  /// Whether this is an integer or a number.
  bool is_number() const noexcept { return kind() == Kind::Integer || kind() == Kind::Number; }
  /// Whether this is a text.
  bool is_text() const noexcept { return kind() == Kind::Text; }
  /// Whether this is a JSON record.
  bool is_record() const noexcept { return kind() == Kind::JsonRecord; }
  /// Whether this is a host object.
  bool is_object() const noexcept { return kind() == Kind::Object; }
  /// Whether this is a function.
  bool is_function() const noexcept { return kind() == Kind::Callable; }
  /// Whether this is a list.
  bool is_list() const noexcept { return kind() == Kind::ValueList; }
  /// True only for the boolean true (the rule of the consuming listener lists).
  bool is_true() const noexcept { return is_bool() && std::get<bool>(v_); }

  /// The held boolean, or null.
  const bool* if_bool() const noexcept { return std::get_if<bool>(&v_); }
  /// The held integer, or null.
  const std::int64_t* if_integer() const noexcept { return std::get_if<std::int64_t>(&v_); }
  /// The held text, or null.
  const std::string* if_text() const noexcept { return std::get_if<std::string>(&v_); }
  /// The held record, or null.
  const Record* if_record() const noexcept { return std::get_if<Record>(&v_); }
  /// The held function, or null.
  const Function* if_function() const noexcept { return std::get_if<Function>(&v_); }
  /// The held list, or null.
  const List* if_list() const noexcept {
    auto p = std::get_if<std::shared_ptr<const List>>(&v_);
    return p ? p->get() : nullptr;
  }
  /// The held host object, or null.
  host::IObject* if_object() const noexcept {
    auto p = std::get_if<host::IObject*>(&v_);
    return p ? *p : nullptr;
  }
  /// The held number as a double (integers converted), or false when not a number.
  bool get_number(double& out) const noexcept;

  /// The integer, or a whole number held as a double that is exact (below 2^53 in size);
  /// a fault naming `what` otherwise.
  std::int64_t to_integer(std::string_view what) const;
  /// The number (integers converted); a fault naming `what` otherwise.
  double to_number(std::string_view what) const;
  /// The text; a fault naming `what` otherwise.
  const std::string& to_text_strict(std::string_view what) const;
  /// The function; a fault naming `what` otherwise, also for an empty function.
  const Function& to_function(std::string_view what) const;
  /// The list; a fault naming `what` otherwise.
  const List& to_list(std::string_view what) const;

  /// The name of this value's kind as trace lines print it ("nil", "boolean", "integer", ...).
  std::string_view kind_name() const noexcept;

  /// Equal kinds and contents; integers and numbers compare by value, functions by identity,
  /// objects by address, lists and records element by element.
  friend bool operator==(const Value& a, const Value& b) noexcept;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Record, host::IObject*, Function,
               std::shared_ptr<const List>>
      v_;
};

/// Several results of one call, in order, as one list value (`results(value, name)`).
template <class... T>
Value results(T&&... values) {
  return Value(List{Value(std::forward<T>(values))...});
}

/// The arguments of one call; an argument past the end reads as nothing. The pack owns its
/// values (up to four without touching the heap), so it is safe to name and keep:
/// `layer.call("f", {1, "x"})` and `Args a{Value(x), 2}; use(a);` both hold their values.
class Args {
 public:
  /// Values held without a heap allocation.
  static constexpr std::size_t kInline = 4;

 private:
  // Whether values of these types are arguments written at a call (one Args or vector alone is a
  // copy instead).
  template <class... T>
  struct Written {
    static constexpr bool value =
        sizeof...(T) > 0 && (std::constructible_from<Value, T&&> && ...) &&
        !(sizeof...(T) == 1 && ((std::same_as<std::remove_cvref_t<T>, Args> ||
                                 std::same_as<std::remove_cvref_t<T>, std::vector<Value>>)&&...));
  };

 public:

  /// No arguments.
  Args() noexcept = default;
  /// Arguments written in place at the call: `fn({1, "text"})`. Up to `kInline` of them are
  /// built where they are kept.
  template <class... T>
  requires(Written<T...>::value && sizeof...(T) <= kInline) Args(T&&... values)
      : inline_{Value(std::forward<T>(values))...}, size_(sizeof...(T)) {}
  /// More arguments written in place at the call.
  template <class... T>
  requires(Written<T...>::value && sizeof...(T) > kInline) Args(T&&... values) {
    reserve(sizeof...(T));
    (push_back(Value(std::forward<T>(values))), ...);
  }
  /// Copies of `size` values from `data`.
  Args(const Value* data, std::size_t size);
  /// Copies of the values of a vector.
  Args(const std::vector<Value>& values) : Args(values.data(), values.size()) {}
  Args(const Args& other) : Args(other.data(), other.size()) {}
  Args(Args&& other) noexcept;
  Args& operator=(const Args& other);
  Args& operator=(Args&& other) noexcept;
  ~Args() = default;

  /// The number of arguments given.
  std::size_t size() const noexcept { return size_; }
  /// The argument at `index`, or nothing when fewer were given.
  const Value& operator[](std::size_t index) const noexcept;
  /// The arguments from `first` on (empty when fewer were given).
  Args from(std::size_t first) const;
  /// Appends an argument.
  void push_back(Value v);
  /// Iteration over the given arguments.
  const Value* begin() const noexcept { return data(); }
  const Value* end() const noexcept { return data() + size_; }

 private:
  const Value* data() const noexcept { return size_ <= kInline ? inline_ : heap_.data(); }
  void reserve(std::size_t n);

  Value inline_[kInline];
  std::vector<Value> heap_;  // all values once there are more than kInline
  std::size_t size_ = 0;
};

/// The one text form of a value, used by trace lines and by texts that embed a value:
/// nothing is "nil", booleans "true"/"false", numbers as `format_number`, texts as themselves,
/// records as their JSON text, host objects "object", functions "function", lists as their
/// elements' forms between brackets, texts inside a list quoted: `[1, "a", [true]]`.
std::string to_text(const Value& v);

/// A number as it is written into texts: integers without a decimal point, others with up to
/// 14 significant digits ("3", "-12", "0.5", "3.1415926535898").
std::string format_number(double d);
/// An integer as its decimal text.
std::string format_number(std::int64_t i);

/// Whether a double holds a whole number within the 64-bit integer range; if so, sets `out` to it.
bool whole_integer(double d, std::int64_t& out) noexcept;
/// Whether a double holds a whole number that is exactly what was meant: whole and below 2^53
/// in size (from there on, neighbouring integers share one double). If so, sets `out` to it.
bool exact_integer(double d, std::int64_t& out) noexcept;

}  // namespace fl

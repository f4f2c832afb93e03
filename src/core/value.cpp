/*
 * Implements the script value's behaviour: argument lists, calls, checked conversions, equality
 * and text forms. Args keeps a short run of values in an inline array and moves the whole run to
 * the heap when one more arrives. The to_* conversions throw ScriptError naming what was asked
 * for, while get_number and the integer tests report failure by returning false. Two integer tests
 * serve different ends: to_integer accepts only what exact_integer vouches for, and format_number
 * prints with the wider whole_integer. The last part maps enProp values to names and back through
 * one table.
 */
#include "fl/value.h"

#include <boost/json.hpp>
#include <cmath>
#include <cstdio>
#include <limits>

#include "fl/host/types.h"

namespace fl {

namespace {
// Shared nil for reads past the end, so that operator[] can return a reference for any index.
const Value kNil;
}

Args::Args(const Value* data, std::size_t size) {
  reserve(size);
  for (std::size_t i = 0; i < size; ++i)
    push_back(data[i]);
}

// Past kInline all values sit in heap_, so the vector move carries them and the inline slots need
// no work.
Args::Args(Args&& other) noexcept : heap_(std::move(other.heap_)), size_(other.size_) {
  if (size_ <= kInline)
    for (std::size_t i = 0; i < size_; ++i)
      inline_[i] = std::move(other.inline_[i]);
  // push_back expects an empty heap_ when it spills the inline values, so the emptied source must
  // have both heap_ and size_ reset before it is filled again.
  other.heap_.clear();
  other.size_ = 0;
}

Args& Args::operator=(const Args& other) {
  // The copy is finished before this list changes, so a copy that throws leaves the old values in
  // place.
  if (this != &other) *this = Args(other);
  return *this;
}

Args& Args::operator=(Args&& other) noexcept {
  if (this == &other) return *this;
  // Slots beyond the new size would otherwise keep their old texts, lists or functions alive.
  for (Value& v : inline_)
    v = Value();
  heap_ = std::move(other.heap_);
  size_ = other.size_;
  if (size_ <= kInline)
    for (std::size_t i = 0; i < size_; ++i)
      inline_[i] = std::move(other.inline_[i]);
  other.heap_.clear();
  other.size_ = 0;
  return *this;
}

void Args::reserve(std::size_t n) {
  if (n > kInline) heap_.reserve(n);
}

// Because v is taken by value, an element of this same list can be pushed: it was copied before
// the heap run moves.
void Args::push_back(Value v) {
  if (size_ < kInline) {
    inline_[size_++] = std::move(v);
    return;
  }
  if (size_ == kInline) {
    // Past the inline values every value lives on the heap, so the values stay one run.
    heap_.reserve(kInline * 2);
    for (Value& held : inline_)
      heap_.push_back(std::exchange(held, Value()));
  }
  heap_.push_back(std::move(v));
  ++size_;
}

// The reference points into the list or to kNil; a later push_back can move the values and leave
// it dangling.
const Value& Args::operator[](std::size_t index) const noexcept {
  return index < size_ ? data()[index] : kNil;
}

Args Args::from(std::size_t first) const {
  // Must come before the subtraction, which is unsigned and would wrap for a first beyond the end.
  if (first >= size_) return {};
  return Args(data() + first, size_ - first);
}

Value Function::operator()(const Args& args) const {
  // Calling an empty function is an error and throws, whereas an expired one quietly answers nil.
  if (!held_ || !held_->body) throw ScriptError("call of an empty function");
  if (expired()) return Value();  // its layer is gone: nothing of it may run
  return held_->body(args);
}

Function make_action(std::function<void()> action) {
  return Function([action = std::move(action)](const Args&) {
    action();
    return Value();
  });
}

Value::Value(host::IObject* o) noexcept {
  if (o) v_ = o;
}

// Converts no texts or booleans, and leaves out untouched when it returns false.
bool Value::get_number(double& out) const noexcept {
  if (auto i = std::get_if<std::int64_t>(&v_)) {
    out = static_cast<double>(*i);
    return true;
  }
  if (auto d = std::get_if<double>(&v_)) {
    out = *d;
    return true;
  }
  return false;
}

namespace {
// Being noreturn, it lets the conversions end with this call and no return value. A text passed as
// "count" to to_integer reads "count is not an integer (got text)".
[[noreturn]] void wrong_kind(std::string_view what, std::string_view wanted, const Value& got) {
  throw ScriptError(std::string(what) + " is not " + std::string(wanted) + " (got " +
                    std::string(got.kind_name()) + ")");
}
}  // namespace

std::int64_t Value::to_integer(std::string_view what) const {
  if (auto i = std::get_if<std::int64_t>(&v_)) return *i;
  if (auto d = std::get_if<double>(&v_)) {
    std::int64_t whole = 0;
    // 3.0 gives 3. 3.5 throws, and so does 9007199254740992.0, although it is whole.
    if (exact_integer(*d, whole)) return whole;
    throw ScriptError(std::string(what) + " is not an integer (got " + format_number(*d) + ")");
  }
  wrong_kind(what, "an integer", *this);
}

double Value::to_number(std::string_view what) const {
  double d = 0;
  if (!get_number(d)) wrong_kind(what, "a number", *this);
  return d;
}

const std::string& Value::to_text_strict(std::string_view what) const {
  if (auto s = std::get_if<std::string>(&v_)) return *s;
  wrong_kind(what, "a text", *this);
}

const Function& Value::to_function(std::string_view what) const {
  if (auto f = std::get_if<Function>(&v_)) {
    // An empty one would only fault later, wherever it is called (every firing of a list).
    if (!*f) throw ScriptError(std::string(what) + " is an empty function");
    return *f;
  }
  wrong_kind(what, "a function", *this);
}

const List& Value::to_list(std::string_view what) const {
  if (const List* l = if_list()) return *l;
  wrong_kind(what, "a list", *this);
}

std::string_view Value::kind_name() const noexcept {
  switch (kind()) {
    case Kind::Nil: return "nil";
    case Kind::Boolean: return "boolean";
    case Kind::Integer: return "integer";
    case Kind::Number: return "number";
    case Kind::Text: return "text";
    case Kind::JsonRecord: return "record";
    case Kind::Object: return "object";
    case Kind::Callable: return "function";
    case Kind::ValueList: return "list";
  }
  return "unknown";
}

bool operator==(const Value& a, const Value& b) noexcept {
  double x = 0, y = 0;
  // Only mixed kinds meet as doubles, so integer 1 equals number 1.0. Two integers fall through to
  // the last line and are compared exactly.
  if (a.is_number() && b.is_number() && a.kind() != b.kind()) {
    a.get_number(x);
    b.get_number(y);
    return x == y;
  }
  if (a.kind() == Value::Kind::JsonRecord && b.kind() == Value::Kind::JsonRecord) {
    const Record& ra = *a.if_record();
    const Record& rb = *b.if_record();
    // Equal handles, two empty ones included, settle it; otherwise both must hold a record and the
    // contents decide.
    if (ra == rb) return true;
    return ra && rb && *ra == *rb;
  }
  if (a.kind() == Value::Kind::ValueList && b.kind() == Value::Kind::ValueList) {
    const List* la = a.if_list();
    const List* lb = b.if_list();
    return la == lb || *la == *lb;
  }
  return a.v_ == b.v_;
}

// Covers the whole int64 range and leaves out untouched on failure. Infinity equals its own trunc,
// hence the separate finite test, and the range test must precede the cast, which is undefined for
// values that do not fit.
bool whole_integer(double d, std::int64_t& out) noexcept {
  // -2^63 is exact as a double; 2^63 is already out of range.
  if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
    return false;
  out = static_cast<std::int64_t>(d);
  return true;
}

bool exact_integer(double d, std::int64_t& out) noexcept {
  // From 2^53 on a double no longer tells neighbouring integers apart (9007199254740993.0 reads
  // as ...992), so such a value cannot be trusted to be the integer that was written.
  constexpr double kExact = 9007199254740992.0;  // 2^53
  // Both bounds are excluded: 9007199254740991.0 passes, but 2^53 itself fails because 2^53 + 1
  // reads as the same double.
  if (!std::isfinite(d) || d != std::trunc(d) || d <= -kExact || d >= kExact) return false;
  out = static_cast<std::int64_t>(d);
  return true;
}

std::string format_number(std::int64_t i) {
  return std::to_string(i);
}

std::string format_number(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  // Whole values print without a point, so 3.0 gives "3". Others keep 14 significant digits: 0.1 +
  // 0.2 gives "0.3", and 1e20, too large for int64, gives "1e+20".
  if (std::int64_t whole = 0; whole_integer(d, whole)) return std::to_string(whole);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.14g", d);
  return buffer;
}

std::string to_text(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Nil: return "nil";
    case Value::Kind::Boolean: return *v.if_bool() ? "true" : "false";
    case Value::Kind::Integer: return format_number(*v.if_integer());
    case Value::Kind::Number: {
      double d = 0;
      v.get_number(d);
      return format_number(d);
    }
    case Value::Kind::Text: return *v.if_text();
    case Value::Kind::JsonRecord: {
      const Record& r = *v.if_record();
      return r ? boost::json::serialize(*r) : "nil";
    }
    case Value::Kind::Object: return "object";
    case Value::Kind::Callable: return "function";
    case Value::Kind::ValueList: {
      std::string out = "[";
      for (const Value& e : *v.if_list()) {
        // Each element adds at least one character, an empty text its two quotes, so a size above
        // 1 means an element came before.
        if (out.size() > 1) out += ", ";
        // Texts are quoted only inside a list, and their own quotes are not escaped: 1 and a give
        // [1, "a"].
        out += e.is_text() ? "\"" + *e.if_text() + "\"" : to_text(e);
      }
      return out + "]";
    }
  }
  return "nil";
}

}  // namespace fl

namespace fl::host {

namespace {
// Indexed by the enum value, so the macro list must follow the enum's order; the assertion below
// checks only the count.
constexpr std::string_view kPropNames[] = {
#define FL_ENPROP_NAME(name) #name,
    FL_ENPROP_LIST(FL_ENPROP_NAME)
#undef FL_ENPROP_NAME
};
static_assert(std::size(kPropNames) == enProp_Count);
}  // namespace

std::string_view enProp_name(enProp prop) noexcept {
  // A negative value becomes a huge index here and so gets the empty name.
  auto i = static_cast<std::size_t>(prop);
  return i < std::size(kPropNames) ? kPropNames[i] : std::string_view();
}

std::optional<enProp> enProp_from_name(std::string_view name) noexcept {
  for (std::size_t i = 0; i < std::size(kPropNames); ++i)
    if (kPropNames[i] == name) return static_cast<enProp>(i);
  return std::nullopt;
}

}  // namespace fl::host

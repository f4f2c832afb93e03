#include "core/msg.h"

#include <simdjson.h>

#include <boost/json.hpp>
#include <charconv>
#include <cstring>
#include <limits>

#include "fl/host/host.h"

namespace fl::core {

namespace dom = simdjson::dom;
namespace json = boost::json;

// ---- the opaque nodes -----------------------------------------------------------------------------

// A decoded element is a document pointer and a tape index; it travels through the readers as the
// plain `Node` so no simdjson type reaches a module's headers.
static_assert(sizeof(dom::element) == sizeof(detail::Node));
static_assert(std::is_trivially_copyable_v<dom::element>);

namespace {

dom::element element_of(detail::Node n) noexcept {
  dom::element e;
  std::memcpy(static_cast<void*>(&e), &n, sizeof n);
  return e;
}

detail::Node node_of(const dom::element& e) noexcept {
  detail::Node n;
  std::memcpy(&n, static_cast<const void*>(&e), sizeof n);
  return n;
}

// The element as an array or an object; callers have checked its type.
template <class T>
T as(const dom::element& e) noexcept {
  T t;
  if (e.get(t) != simdjson::SUCCESS) return T();
  return t;
}

}  // namespace

namespace detail {

// ---- readers --------------------------------------------------------------------------------------

namespace {

std::string_view kind_words(dom::element_type t) noexcept {
  switch (t) {
    case dom::element_type::NULL_VALUE: return "null";
    case dom::element_type::BOOL: return "a boolean";
    case dom::element_type::INT64:
    case dom::element_type::UINT64: return "an integer";
    case dom::element_type::DOUBLE: return "a number";
    case dom::element_type::STRING: return "a text";
    case dom::element_type::ARRAY: return "a list";
    case dom::element_type::OBJECT: return "a record";
  }
  return "an unknown value";
}

// "field 'id'" of a record at a path ("list[1]: field 'id'"), or "field 'xs[2]'" of a list.
std::string subject(const Where& w) {
  std::string out = path_of(w.parent);
  if (!w.name.empty()) {
    if (!out.empty()) out += ": ";
    return out + "field '" + std::string(w.name) + "'";
  }
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, w.index).ptr;
  return "field '" + out + "[" + std::string(digits, end) + "]'";
}

[[noreturn]] void mistyped(const Where& w, std::string_view wanted, const dom::element& got) {
  throw FieldError(subject(w) + " is not " + std::string(wanted) + " (got " +
                   std::string(kind_words(got.type())) + ")");
}

[[noreturn]] void out_of_range(const Where& w, std::string_view wanted, std::string got) {
  throw FieldError(subject(w) + " is not " + std::string(wanted) + " (got " + got + ")");
}

std::string double_text(double d) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  (void)ec;
  return std::string(buffer, end);
}

}  // namespace

bool same_long_text(std::string_view a, std::string_view b) noexcept {
  return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

void missing(const Where& w) {
  throw FieldError(subject(w) + " is missing");
}

void bad_value(const Where& w, std::string_view what) {
  throw FieldError(subject(w) + " " + std::string(what));
}

void read(Node n, const Where& w, bool& out) {
  const dom::element e = element_of(n);
  if (!e.is_bool()) mistyped(w, "a boolean", e);
  out = e.get_bool().value_unsafe();
}

void read(Node n, const Where& w, std::int64_t& out) {
  const dom::element e = element_of(n);
  switch (e.type()) {
    case dom::element_type::INT64: out = e.get_int64().value_unsafe(); return;
    case dom::element_type::UINT64:
      out_of_range(w, "a 64-bit integer", std::to_string(e.get_uint64().value_unsafe()));
    case dom::element_type::DOUBLE: {
      // Some servers write whole numbers as 5.0; accept them while they are exact.
      const double d = e.get_double().value_unsafe();
      if (exact_integer(d, out)) return;
      out_of_range(w, "an integer", "the number " + double_text(d));
    }
    default: mistyped(w, "an integer", e);
  }
}

void read(Node n, const Where& w, int& out) {
  std::int64_t wide = 0;
  read(n, w, wide);
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    out_of_range(w, "a 32-bit integer", std::to_string(wide));
  out = static_cast<int>(wide);
}

void read(Node n, const Where& w, double& out) {
  const dom::element e = element_of(n);
  switch (e.type()) {
    case dom::element_type::INT64: out = static_cast<double>(e.get_int64().value_unsafe()); return;
    case dom::element_type::UINT64: out = static_cast<double>(e.get_uint64().value_unsafe()); return;
    case dom::element_type::DOUBLE: out = e.get_double().value_unsafe(); return;
    default: mistyped(w, "a number", e);
  }
}

void read(Node n, const Where& w, std::string_view& out) {
  const dom::element e = element_of(n);
  if (!e.is_string()) mistyped(w, "a text", e);
  out = e.get_string().value_unsafe();
}

void read(Node n, const Where& w, std::string& out) {
  std::string_view v;
  read(n, w, v);
  out.assign(v);
}

void need_record(Node n, const Where& w) {
  const dom::element e = element_of(n);
  if (!e.is_object()) mistyped(w, "a record", e);
}

void read(Node n, const Where& w, std::optional<Msg>& out) {
  const dom::element e = element_of(n);
  if (!e.is_object()) mistyped(w, "a record", e);
  out.emplace(n);
}


// Field lookups walk the document's tape directly: a record is a '{' word holding the index after
// its closing '}', then key and value words in turn; a key is a string word holding an offset into
// the string buffer, where its length (4 bytes) and its characters lie. Scalars take one word,
// numbers two, nested records and lists jump past their end. This spares the general iterators
// their bookkeeping on every key of every message.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3, "the tape layout read below is simdjson 3's");

namespace {

struct Tape {
  const std::uint64_t* words;
  const std::uint8_t* strings;
};

inline Tape tape_of(const void* doc) noexcept {
  const auto* d = static_cast<const dom::document*>(doc);
  return Tape{d->tape.get(), d->string_buf.get()};
}

inline char word_type(std::uint64_t w) noexcept {
  return static_cast<char>(w >> 56);
}

inline std::size_t after(const Tape& t, std::size_t i) noexcept {
  const std::uint64_t w = t.words[i];
  switch (word_type(w)) {
    case '{':
    case '[': return static_cast<std::uint32_t>(w);
    case 'l':
    case 'u':
    case 'd': return i + 2;
    default: return i + 1;
  }
}

inline std::string_view string_at(const Tape& t, std::size_t i) noexcept {
  const std::size_t offset = static_cast<std::size_t>(t.words[i] & simdjson::internal::JSON_VALUE_MASK);
  std::uint32_t length;
  std::memcpy(&length, t.strings + offset, sizeof length);
  return {reinterpret_cast<const char*>(t.strings + offset + sizeof length), length};
}

inline bool same(std::string_view a, std::string_view b) noexcept {
  return same_text(a, b);
}

}  // namespace

void read(Node n, const Where& w, std::optional<MsgList>& out) {
  const Tape t = tape_of(n.doc);
  const std::uint64_t word = t.words[n.index];
  switch (word_type(word)) {
    case '[': out.emplace(n, as<dom::array>(element_of(n)).size()); return;
    // An empty record is an empty list: a server that keeps its lists as tables writes an empty
    // one as `{}`. A record with fields is no list.
    case '{':
      if (static_cast<std::uint32_t>(word) == n.index + 2) {
        out.emplace(n, 0);
        return;
      }
      break;
    default: break;
  }
  mistyped(w, "a list", element_of(n));
}

std::string path_of(Node n) {
  std::string out;
  if (!n.doc) return out;
  const Tape t = tape_of(n.doc);
  // Down from the root value (the tape's second word), into the record or list that holds the
  // element at each level.
  std::size_t at = 1;
  while (at < n.index) {
    const std::uint64_t word = t.words[at];
    const char type = word_type(word);
    if (type != '{' && type != '[') break;
    const std::size_t end = static_cast<std::uint32_t>(word) - 1;  // the closing word
    std::size_t inner = 0;
    if (type == '{') {
      for (std::size_t key = at + 1; key < end; key = after(t, key + 1)) {
        if (n.index < after(t, key + 1)) {
          if (!out.empty()) out += '/';
          out.append(string_at(t, key));
          inner = key + 1;
          break;
        }
      }
    } else {
      std::size_t i = 0;
      for (std::size_t e = at + 1; e < end; e = after(t, e), ++i) {
        if (n.index < after(t, e)) {
          char digits[24];
          const auto last = std::to_chars(digits, digits + sizeof digits, i).ptr;
          out += '[';
          out.append(digits, last);
          out += ']';
          inner = e;
          break;
        }
      }
    }
    if (inner == 0) break;
    at = inner;
  }
  return out;
}

bool find_field(const Msg& msg, std::string_view name, Node& out) noexcept {
  const Node n = msg.node();
  const Tape t = tape_of(n.doc);
  if (word_type(t.words[n.index]) != '{') return false;
  const std::size_t end = static_cast<std::uint32_t>(t.words[n.index]) - 1;
  for (std::size_t key = n.index + 1; key < end; key = after(t, key + 1)) {
    if (!same(string_at(t, key), name)) continue;
    if (word_type(t.words[key + 1]) == 'n') return false;  // a null field counts as absent
    out = Node{n.doc, key + 1};
    return true;
  }
  return false;
}

bool next_field(const Msg& msg, std::size_t& cursor, std::string_view& name, Node& out) noexcept {
  const Node n = msg.node();
  const Tape t = tape_of(n.doc);
  if (word_type(t.words[n.index]) != '{') return false;
  const std::size_t end = static_cast<std::uint32_t>(t.words[n.index]) - 1;
  for (std::size_t key = cursor == 0 ? n.index + 1 : cursor; key < end; key = after(t, key + 1)) {
    if (word_type(t.words[key + 1]) == 'n') continue;
    name = string_at(t, key);
    out = Node{n.doc, key + 1};
    cursor = after(t, key + 1);
    return true;
  }
  cursor = end;
  return false;
}

std::size_t next_fields(const Msg& msg, std::size_t& cursor, FieldRef* out, std::size_t capacity) noexcept {
  const Node n = msg.node();
  const Tape t = tape_of(n.doc);
  if (word_type(t.words[n.index]) != '{') return 0;
  const std::size_t end = static_cast<std::uint32_t>(t.words[n.index]) - 1;
  std::size_t count = 0;
  std::size_t key = cursor == 0 ? n.index + 1 : cursor;
  for (; key < end && count < capacity; key = after(t, key + 1)) {
    if (word_type(t.words[key + 1]) == 'n') continue;
    const std::string_view name = string_at(t, key);
    out[count++] = FieldRef{name.data(), name.size(), key + 1};
  }
  cursor = key < end ? key : end;
  return count;
}

void envelope(const Msg& msg, std::string_view& module, std::string_view& code) noexcept {
  const Node n = msg.node();
  const Tape t = tape_of(n.doc);
  if (word_type(t.words[n.index]) != '{') return;
  const std::size_t end = static_cast<std::uint32_t>(t.words[n.index]) - 1;
  bool have_module = false, have_code = false;
  for (std::size_t key = n.index + 1; key < end && !(have_module && have_code); key = after(t, key + 1)) {
    const std::string_view k = string_at(t, key);
    const bool is_text = word_type(t.words[key + 1]) == '"';
    if (!have_module && same(k, "module")) {
      have_module = true;
      if (is_text) module = string_at(t, key + 1);
    } else if (!have_code && same(k, "msg_code")) {
      have_code = true;
      if (is_text) code = string_at(t, key + 1);
    }
  }
}

Node first_element(const MsgList& list) noexcept {
  return Node{list.node().doc, list.node().index + 1};
}

Node next_element(Node n) noexcept {
  return Node{n.doc, after(tape_of(n.doc), n.index)};
}

bool find_element(const MsgList& list, std::size_t index, Node& out) noexcept {
  if (index >= list.size()) return false;
  Node at = first_element(list);
  for (std::size_t i = 0; i < index; ++i)
    at = next_element(at);
  out = at;
  return true;
}

MsgKind kind_of(Node n) noexcept {
  switch (element_of(n).type()) {
    case dom::element_type::BOOL: return MsgKind::Boolean;
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE: return MsgKind::Number;
    case dom::element_type::STRING: return MsgKind::Text;
    case dom::element_type::ARRAY: return MsgKind::List;
    case dom::element_type::OBJECT: return MsgKind::Record;
    case dom::element_type::NULL_VALUE: break;
  }
  return MsgKind::Absent;
}

}  // namespace detail

MsgKind field_kind(const Msg& msg, std::string_view name) noexcept {
  detail::Node n;
  return detail::find_field(msg, name, n) ? detail::kind_of(n) : MsgKind::Absent;
}

std::string field_text(const Msg& msg, std::string_view name) {
  detail::Node n;
  if (!detail::find_field(msg, name, n)) return {};
  const dom::element e = element_of(n);
  switch (e.type()) {
    case dom::element_type::STRING: return std::string(e.get_string().value_unsafe());
    case dom::element_type::BOOL: return e.get_bool().value_unsafe() ? "true" : "false";
    case dom::element_type::INT64: return std::to_string(e.get_int64().value_unsafe());
    case dom::element_type::UINT64: return std::to_string(e.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE: return format_number(e.get_double().value_unsafe());
    case dom::element_type::NULL_VALUE: return {};
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT: break;
  }
  return simdjson::minify(e);
}

// ---- records --------------------------------------------------------------------------------------

namespace {

json::value to_boost(const dom::element& e) {
  switch (e.type()) {
    case dom::element_type::NULL_VALUE: return nullptr;
    case dom::element_type::BOOL: return e.get_bool().value_unsafe();
    case dom::element_type::INT64: return e.get_int64().value_unsafe();
    case dom::element_type::UINT64: return e.get_uint64().value_unsafe();
    case dom::element_type::DOUBLE: return e.get_double().value_unsafe();
    case dom::element_type::STRING: return json::string(e.get_string().value_unsafe());
    case dom::element_type::ARRAY: {
      json::array a;
      const dom::array from = as<dom::array>(e);
      a.reserve(from.size());
      for (dom::element x : from)
        a.push_back(to_boost(x));
      return a;
    }
    case dom::element_type::OBJECT: {
      json::object o;
      const dom::object from = as<dom::object>(e);
      for (dom::key_value_pair kv : from)
        o[kv.key] = to_boost(kv.value);
      return o;
    }
  }
  return nullptr;
}

}  // namespace

bool Msg::has(std::string_view name) const noexcept {
  detail::Node n;
  return detail::find_field(*this, name, n);
}

Record Msg::to_record() const {
  return std::make_shared<const json::value>(to_boost(element_of(node_)));
}

std::string Msg::to_json() const {
  return simdjson::minify(element_of(node_));
}

// ---- the decoder ----------------------------------------------------------------------------------

struct MsgDecoder::Level {
  dom::parser parser;
  std::size_t capacity = 0;
};

MsgDecoder::MsgDecoder() = default;
MsgDecoder::~MsgDecoder() = default;

MsgDecoder::Decoded::~Decoded() {
  --owner_.depth_;
}

MsgDecoder::Decoded MsgDecoder::decode(std::string_view text) {
  if (text.size() > kMaxScriptMsgBytes) {
    throw ScriptError("script message of " + std::to_string(text.size()) + " bytes is over the limit of " +
                      std::to_string(kMaxScriptMsgBytes) + " bytes");
  }
  // Each nesting level (a handler that dispatches another message) parses into its own document,
  // so the one being read by an outer handler is never overwritten.
  if (depth_ == levels_.size()) levels_.push_back(std::make_unique<Level>());
  Level& level = *levels_[depth_];
  if (text.size() > level.capacity) {
    const std::size_t capacity = std::max<std::size_t>({text.size(), level.capacity * 2, 4096});
    if (level.parser.allocate(capacity, kMaxScriptMsgDepth) != simdjson::SUCCESS)
      throw ScriptError("script message of " + std::to_string(text.size()) + " bytes: out of memory");
    level.capacity = capacity;
  }
  dom::element root;
  const simdjson::error_code error = level.parser.parse(text.data(), text.size()).get(root);
  switch (error) {
    case simdjson::SUCCESS: break;
    case simdjson::DEPTH_ERROR:
      throw ScriptError("script message is nested deeper than " + std::to_string(kMaxScriptMsgDepth) +
                        " levels");
    case simdjson::NUMBER_ERROR:
      throw ScriptError(
          "script message is not valid JSON: a number is malformed or out of range (an integer beyond 64 "
          "bits or a "
          "number beyond the double range)");
    case simdjson::UTF8_ERROR:
      throw ScriptError("script message is not valid JSON: the text is not valid UTF-8");
    default:
      throw ScriptError(std::string("script message is not valid JSON: ") + simdjson::error_message(error));
  }
  ++depth_;
  return Decoded(*this, node_of(root), root.is_object());
}

// ---- building and sending -------------------------------------------------------------------------

namespace {

json::value to_json_value(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Nil: return nullptr;
    case Value::Kind::Boolean: return *v.if_bool();
    case Value::Kind::Integer: return *v.if_integer();
    case Value::Kind::Number: {
      double d = 0;
      v.get_number(d);
      return d;
    }
    case Value::Kind::Text: return json::string(*v.if_text());
    case Value::Kind::JsonRecord: {
      const Record& r = *v.if_record();
      return r ? *r : json::value(nullptr);
    }
    case Value::Kind::ValueList: {
      json::array a;
      a.reserve(v.if_list()->size());
      for (const Value& e : *v.if_list())
        a.push_back(to_json_value(e));
      return a;
    }
    case Value::Kind::Object:
    case Value::Kind::Callable: break;
  }
  throw ScriptError("a " + std::string(v.kind_name()) + " cannot be written as JSON");
}

json::object fields_object(const std::vector<std::pair<std::string, Value>>& fields) {
  json::object o;
  o.reserve(fields.size());
  for (const auto& [key, value] : fields)
    o.emplace(key, to_json_value(value));
  return o;
}

// A message's text: `module` and `msg_code`, then the payload's (key, value) fields in order (a
// payload key already there replaces its value in place).
template <class Fields>
std::string message_text(std::string_view module, std::string_view msg_code, const Fields& payload) {
  json::object record;
  record.reserve(payload.size() + 2);
  record.emplace("module", module);
  record.emplace("msg_code", msg_code);
  for (const auto& [key, value] : payload)
    record[key] = to_json_value(value);
  return json::serialize(record);
}

}  // namespace

OutRecord::OutRecord(std::initializer_list<OutField> fields) {
  fields_.reserve(fields.size());
  for (const OutField& f : fields)
    set(f.key, f.value);
}

OutRecord& OutRecord::set(std::string_view key, Value value) {
  for (auto& [k, v] : fields_) {
    if (k == key) {
      v = std::move(value);
      return *this;
    }
  }
  fields_.emplace_back(std::string(key), std::move(value));
  return *this;
}

Record OutRecord::record() const {
  return std::make_shared<const json::value>(fields_object(fields_));
}

std::string OutRecord::text() const {
  return json::serialize(fields_object(fields_));
}

std::string json_text(const Value& value) {
  return json::serialize(to_json_value(value));
}

std::string script_msg_text(std::string_view module, std::string_view msg_code, const OutRecord& payload) {
  return message_text(module, msg_code, payload.fields());
}

namespace {

// Whether a text holds a character JSON writes escaped (a control character, a quote, a
// backslash), tested eight bytes at a time: the names and texts the layer sends hold none, so
// most go out in one append.
bool holds_json_escape(std::string_view s) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const auto zero_byte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    if (((x - kOnes * 0x20) & ~x & kHigh) | zero_byte(x ^ (kOnes * '"')) | zero_byte(x ^ (kOnes * '\\')))
      return true;
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == '"' || c == '\\') return true;
  }
  return false;
}

// A text as JSON writes it, or false when it holds a control character (whose escape is left to
// the JSON library, so both paths write the same text).
bool append_plain_json_string(std::string& out, std::string_view s) {
  out.push_back('"');
  if (!holds_json_escape(s)) {
    out.append(s);
    out.push_back('"');
    return true;
  }
  std::size_t run = 0;  // start of the characters not yet written
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20) return false;
    if (c == '"' || c == '\\') {
      out.append(s.data() + run, i - run);
      out.push_back('\\');
      run = i;
    }
  }
  out.append(s.data() + run, s.size() - run);
  out.push_back('"');
  return true;
}

// A scalar as JSON writes it, or false for a value left to the JSON library (a decimal number,
// whose shortest form is the library's, a list, a record, a text with control characters).
bool append_plain_json_value(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Nil: out += "null"; return true;
    case Value::Kind::Boolean: out += *v.if_bool() ? "true" : "false"; return true;
    case Value::Kind::Integer: {
      char digits[24];
      const auto r = std::to_chars(digits, digits + sizeof digits, *v.if_integer());
      out.append(digits, r.ptr);
      return true;
    }
    case Value::Kind::Text: return append_plain_json_string(out, *v.if_text());
    default: return false;
  }
}

// Writes a message's text straight into `out` when every payload value is a plain scalar and no
// key repeats (nor names `module` or `msg_code`); false leaves the message to `message_text`.
// Most messages the layer sends are a request with a few numbers or none, and this keeps them
// from allocating once `out` has grown to their size.
template <class Fields>
bool write_plain_message(std::string& out, std::string_view module, std::string_view msg_code,
                         const Fields& payload) {
  out.clear();
  out += "{\"module\":";
  if (!append_plain_json_string(out, module)) return false;
  out += ",\"msg_code\":";
  if (!append_plain_json_string(out, msg_code)) return false;
  for (auto it = payload.begin(); it != payload.end(); ++it) {
    const auto& [k, value] = *it;
    const std::string_view key = k;
    if (key == "module" || key == "msg_code") return false;
    for (auto before = payload.begin(); before != it; ++before) {
      const auto& [earlier, unused] = *before;
      if (std::string_view(earlier) == key) return false;
    }
    out.push_back(',');
    if (!append_plain_json_string(out, key)) return false;
    out.push_back(':');
    if (!append_plain_json_value(out, value)) return false;
  }
  out.push_back('}');
  return true;
}

template <class Fields>
void send_message(host::IGlobal& global, std::string_view module, std::string_view msg_code,
                  const Fields& payload) {
  // One kept buffer per thread; a send made while the host is still reading it (a host that
  // answers inline) writes a buffer of its own.
  thread_local std::string kept;
  thread_local bool in_use = false;
  if (in_use) {
    std::string own;
    if (write_plain_message(own, module, msg_code, payload)) global.SendScriptMsg(own);
    else global.SendScriptMsg(message_text(module, msg_code, payload));
    return;
  }
  in_use = true;
  struct Release {
    ~Release() { in_use = false; }
  } release;
  if (write_plain_message(kept, module, msg_code, payload)) global.SendScriptMsg(kept);
  else global.SendScriptMsg(message_text(module, msg_code, payload));
}

}  // namespace

void send_script_msg(host::IGlobal& global, std::string_view module, std::string_view msg_code,
                     std::initializer_list<OutField> payload) {
  send_message(global, module, msg_code, payload);
}

void send_script_msg(host::IGlobal& global, std::string_view module, std::string_view msg_code,
                     const OutRecord& payload) {
  send_message(global, module, msg_code, payload.fields());
}

}  // namespace fl::core

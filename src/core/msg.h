// Script messages: decoding a text, typed readers over a decoded record, and building and sending
// a record. Feature code reads and writes messages only through these types, so the JSON
// libraries behind them (simdjson for reading, Boost.JSON for writing and kept records) are this
// file's decision alone.
//
//   const auto id = field<std::int64_t>(msg, "goodsId");          // a fault names what is wrong
//   if (auto name = optional_field<std::string_view>(msg, "name")) ...
//   for (Msg row : field<MsgList>(msg, "list"))                     // rows carry their path:
//     use(field<int>(row, "id"));                                   // "list[1]: field 'id' is missing"
//   send_script_msg(global, "peach", "GetPeach", {{"type", 1}});
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "fl/value.h"

namespace fl::host {
class IGlobal;
}

namespace fl::core {

/// The deepest nesting a script message may have; real messages stay far below it.
inline constexpr int kMaxScriptMsgDepth = 64;
/// The largest script message text the layer decodes.
inline constexpr std::size_t kMaxScriptMsgBytes = std::size_t{1} << 20;

/// A field that is missing or of the wrong type; names the field and what was found.
class FieldError : public ScriptError {
 public:
  using ScriptError::ScriptError;
};

namespace detail {

/// An element of a decoded document (opaque here; the decoder's).
struct Node {
  const void* doc = nullptr;
  std::size_t index = 0;
};

/// Where a record or a list sits in its message ("list[1]/items"), kept inline so reading a row
/// never allocates; a path too long for it keeps its start and ends in "...".
class Path {
 public:
  Path() noexcept = default;
  // Copies only the characters in use: paths are copied into every row read.
  Path(const Path& other) noexcept : size_(other.size_), cut_(other.cut_) { copy(other); }
  Path& operator=(const Path& other) noexcept {
    size_ = other.size_;
    cut_ = other.cut_;
    copy(other);
    return *this;
  }
  std::string_view view() const noexcept { return {text_, size_}; }
  Path key(std::string_view name) const noexcept;
  Path index(std::size_t i) const noexcept;

 private:
  void append(std::string_view s) noexcept;
  void copy(const Path& other) noexcept { std::memcpy(text_, other.text_, kCapacity); }
  static constexpr std::size_t kCapacity = 78;
  char text_[kCapacity] = {};  // only the first size_ are ever read
  std::uint8_t size_ = 0;
  bool cut_ = false;
};

}  // namespace detail

class Msg;
class MsgList;

/// A read-only view of one decoded record (a script message or a record nested in one).
/// It borrows the decoded document: it is valid for the call that received it. Keep typed rows
/// (or `to_record()`) to hold data past the call.
class Msg {
 public:
  /// Whether the record has a field of that name (a null field counts as absent).
  bool has(std::string_view name) const noexcept;
  /// An owned copy of the record, for a module that keeps it as a cache.
  Record to_record() const;
  /// The record's JSON text.
  std::string to_json() const;
  /// Where the record sits in its message ("" for the message itself).
  std::string_view path() const noexcept { return path_.view(); }

  /// Internal: a record view of a decoded element.
  Msg(detail::Node node, detail::Path path) noexcept : node_(node), path_(path) {}
  /// Internal: the row at an index of a list at a path, its path built in place.
  Msg(detail::Node node, const detail::Path& list, std::size_t index) noexcept
      : node_(node), path_(list.index(index)) {}
  /// Internal: the record in a field of a record at a path, its path built in place.
  Msg(detail::Node node, const detail::Path& record, std::string_view key) noexcept
      : node_(node), path_(record.key(key)) {}
  detail::Node node() const noexcept { return node_; }
  const detail::Path& path_ref() const noexcept { return path_; }

 private:
  detail::Node node_;
  detail::Path path_;
};

/// A read-only view of a list field. Range-for gives its rows as records (a row that is not a
/// record is a fault naming it); `at<T>(i)` and `as<T>()` read elements of any type.
class MsgList {
 public:
  /// The number of elements.
  std::size_t size() const noexcept { return size_; }
  /// Whether the list has no element.
  bool empty() const noexcept { return size_ == 0; }
  /// Where the list sits in its message.
  std::string_view path() const noexcept { return path_.view(); }

  /// The element at an index read as T (the readers' types); a fault names the list and index.
  template <class T>
  T at(std::size_t index) const;

  /// Walks the elements in order, reading each as T.
  template <class T>
  class Range;
  template <class T>
  Range<T> as() const noexcept {
    return Range<T>(*this);
  }

  /// The rows as records.
  auto begin() const noexcept;
  auto end() const noexcept;

  /// Internal: a list view of a decoded element.
  MsgList(detail::Node node, detail::Path path, std::size_t size) noexcept
      : node_(node), path_(path), size_(size) {}
  detail::Node node() const noexcept { return node_; }

 private:
  template <class T>
  typename Range<T>::iterator make_begin() const noexcept;
  template <class T>
  typename Range<T>::iterator make_end() const noexcept;

  detail::Node node_;
  detail::Path path_;
  std::size_t size_;
};

/// What a field of a record holds, for a reader that takes whatever a record gives it.
enum class MsgKind { Absent, Boolean, Number, Text, Record, List };

namespace detail {

// The readers: each fills `out` or throws a FieldError naming `name` (a field of `where`) or the
// element `index` of a list at `where`.
struct Where {
  const Path* path;
  std::string_view name;  // a field name, or empty for a list element
  std::size_t index;      // the element index when `name` is empty
};
void read(Node n, const Where& w, bool& out);
void read(Node n, const Where& w, std::int64_t& out);
void read(Node n, const Where& w, int& out);
void read(Node n, const Where& w, double& out);
void read(Node n, const Where& w, std::string& out);
void read(Node n, const Where& w, std::string_view& out);
void read(Node n, const Where& w, std::optional<Msg>& out);
void read(Node n, const Where& w, std::optional<MsgList>& out);

/// What an element holds (`Absent` for null).
MsgKind kind_of(Node n) noexcept;
/// The field's element, or false when absent or null.
bool find_field(const Msg& msg, std::string_view name, Node& out) noexcept;
/// The next field of a record that is not null, from a cursor (0 before the first); false after
/// the last.
bool next_field(const Msg& msg, std::size_t& cursor, std::string_view& name, Node& out) noexcept;
/// The element at an index (a walk from the start).
bool find_element(const MsgList& list, std::size_t index, Node& out) noexcept;
/// The first element, the one after, and whether a node is past the end.
Node first_element(const MsgList& list) noexcept;
Node next_element(Node n) noexcept;

[[noreturn]] void missing(const Where& w);
/// A fault naming the element unless it is a record.
void need_record(Node n, const Where& w);
/// Whether two short texts (field names, codes, module names) are equal; compared in place,
/// which beats a call to memcmp at these sizes.
inline std::uint64_t load_up_to_8(const char* p, std::size_t n) noexcept {
  std::uint64_t v = 0;
  switch (n) {
    case 8: std::memcpy(&v, p, 8); break;
    case 7: std::memcpy(&v, p, 7); break;
    case 6: std::memcpy(&v, p, 6); break;
    case 5: std::memcpy(&v, p, 5); break;
    case 4: std::memcpy(&v, p, 4); break;
    case 3: std::memcpy(&v, p, 3); break;
    case 2: std::memcpy(&v, p, 2); break;
    case 1: std::memcpy(&v, p, 1); break;
    default: break;
  }
  return v;
}
bool same_long_text(std::string_view a, std::string_view b) noexcept;
inline bool same_text(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n <= 8) return load_up_to_8(a.data(), n) == load_up_to_8(b.data(), n);
  return same_long_text(a, b);
}

/// The envelope of a message in one pass: `module` and `msg_code` where they are texts (each
/// left as it was otherwise).
void envelope(const Msg& msg, std::string_view& module, std::string_view& code) noexcept;

template <class T>
using Slot = std::conditional_t<std::is_same_v<T, Msg> || std::is_same_v<T, MsgList>, std::optional<T>, T>;
template <class T>
T unslot(Slot<T>&& s) {
  if constexpr (std::is_same_v<T, Msg> || std::is_same_v<T, MsgList>)
    return std::move(*s);
  else
    return std::move(s);
}
template <class T>
T read_node(Node n, const Where& w) {
  Slot<T> out{};
  read(n, w, out);
  return unslot<T>(std::move(out));
}

}  // namespace detail

/// A field that must be there with that type: bool, std::int64_t, int (range-checked), double,
/// std::string, std::string_view (borrowed), Msg (a nested record) or MsgList.
/// A missing or mistyped field is a `FieldError` naming it and what was there.
template <class T>
T field(const Msg& msg, std::string_view name) {
  detail::Node n;
  const detail::Where w{&msg.path_ref(), name, 0};
  if (!detail::find_field(msg, name, n)) detail::missing(w);
  return detail::read_node<T>(n, w);
}

/// A field the server may leave out: nothing when absent (or null), the value when present,
/// a `FieldError` when present with the wrong type.
template <class T>
std::optional<T> optional_field(const Msg& msg, std::string_view name) {
  detail::Node n;
  if (!detail::find_field(msg, name, n)) return std::nullopt;
  return detail::read_node<T>(n, detail::Where{&msg.path_ref(), name, 0});
}

/// Calls `fn(name, value)` for every field of a record in order, with the value read as T (a
/// null field counts as absent and is skipped); a field of another type is a `FieldError`
/// naming it. For records keyed by data (ids as keys).
template <class T, class F>
void for_each_field(const Msg& msg, F&& fn) {
  std::size_t cursor = 0;
  std::string_view name;
  detail::Node n;
  while (detail::next_field(msg, cursor, name, n))
    fn(name, detail::read_node<T>(n, detail::Where{&msg.path_ref(), name, 0}));
}

/// One field of a record as `for_fields` hands it over: its name, and its value read as one of
/// the readers' types (a value of another type is a `FieldError` naming the field).
class MsgField {
 public:
  /// The field's name.
  std::string_view name() const noexcept { return name_; }
  /// Whether the field has this name (a literal, compared in place).
  template <std::size_t N>
  bool is(const char (&name)[N]) const noexcept {
    return name_.size() == N - 1 && std::memcmp(name_.data(), name, N - 1) == 0;
  }
  /// What the value holds (never `Absent`: null fields are skipped).
  MsgKind kind() const noexcept { return detail::kind_of(node_); }
  /// The value read as T.
  template <class T>
  T as() const {
    if constexpr (std::is_same_v<T, Msg>) {
      detail::need_record(node_, detail::Where{path_, name_, 0});
      return Msg(node_, *path_, name_);
    } else {
      return detail::read_node<T>(node_, detail::Where{path_, name_, 0});
    }
  }

  /// Internal: a field of a record at a path.
  MsgField(std::string_view name, detail::Node node, const detail::Path* path) noexcept
      : name_(name), node_(node), path_(path) {}

 private:
  std::string_view name_;
  detail::Node node_;
  const detail::Path* path_;
};

/// Calls `fn(field)` for every field of a record in order (a null field counts as absent and is
/// skipped): one walk over a record, for a reader that takes many fields of each row of a long
/// list, where a lookup per field would walk the row again for each.
template <class F>
void for_fields(const Msg& msg, F&& fn) {
  std::size_t cursor = 0;
  std::string_view name;
  detail::Node n;
  while (detail::next_field(msg, cursor, name, n))
    fn(MsgField(name, n, &msg.path_ref()));
}

/// Which fields a `for_fields` reader has taken, by a bit per field it knows: the first field of
/// a name counts, as a lookup by name finds the first (one exception: a null and then a value of
/// one name read as the value, where a lookup sees the null and calls the field absent). A field
/// the row must have and lacks is then read the usual way, for its error.
class FieldsTaken {
 public:
  /// Marks the field taken; whether it was the first of its name.
  bool first(unsigned bit) noexcept {
    const bool was = (bits_ >> bit) & 1u;
    bits_ |= std::uint64_t{1} << bit;
    return !was;
  }
  bool has(unsigned bit) const noexcept { return (bits_ >> bit) & 1u; }
  /// The missing-field error of `field<T>` when the row did not give this one.
  template <class T>
  void need(const Msg& row, unsigned bit, std::string_view name) const {
    if (!has(bit)) field<T>(row, name);
  }

 private:
  std::uint64_t bits_ = 0;
};

/// The kind of a record's field (`Absent` when it is missing or null).
MsgKind field_kind(const Msg& msg, std::string_view name) noexcept;

/// The text form of a field whatever it holds, for a trace line that names a value the server
/// sent: empty when the field is missing or null, a text as itself, a boolean "true" or "false",
/// a number as `format_number` writes it, a record or a list as its JSON text.
std::string field_text(const Msg& msg, std::string_view name);

template <class T>
T MsgList::at(std::size_t index) const {
  detail::Node n;
  const detail::Where w{&path_, {}, index};
  if (!detail::find_element(*this, index, n)) detail::missing(w);
  return detail::read_node<T>(n, w);
}

template <class T>
class MsgList::Range {
 public:
  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    T operator*() const {
      // A row is built straight into the loop's variable: rows are read in every long list.
      if constexpr (std::is_same_v<T, Msg>) {
        detail::need_record(node_, detail::Where{path_, {}, index_});
        return Msg(node_, *path_, index_);
      } else {
        return detail::read_node<T>(node_, detail::Where{path_, {}, index_});
      }
    }
    iterator& operator++() noexcept {
      node_ = detail::next_element(node_);
      ++index_;
      return *this;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.index_ == b.index_; }

   private:
    friend class Range;
    friend class MsgList;
    iterator(const detail::Path* path, detail::Node node, std::size_t index) noexcept
        : path_(path), node_(node), index_(index) {}
    const detail::Path* path_;  // the list's, which outlives the loop over it
    detail::Node node_;
    std::size_t index_;
  };
  // Holds its list by value: `field<MsgList>(msg, "x").as<int>()` in a range-for keeps only the
  // range alive, not the list it was made from.
  explicit Range(const MsgList& list) noexcept : list_(list) {}
  iterator begin() const noexcept { return list_.make_begin<T>(); }
  iterator end() const noexcept { return list_.make_end<T>(); }

 private:
  MsgList list_;
};

template <class T>
typename MsgList::Range<T>::iterator MsgList::make_begin() const noexcept {
  return typename Range<T>::iterator(&path_, empty() ? detail::Node{} : detail::first_element(*this), 0);
}
template <class T>
typename MsgList::Range<T>::iterator MsgList::make_end() const noexcept {
  return typename Range<T>::iterator(&path_, {}, size_);
}

inline auto MsgList::begin() const noexcept {
  return make_begin<Msg>();
}
inline auto MsgList::end() const noexcept {
  return make_end<Msg>();
}

/// Reads the list in a field into rows with `read(row_reader, row)`, reusing the rows (and their
/// texts' storage) that `rows` already holds, so a reply of the same size allocates nothing; a
/// missing list reads as empty. `read` must set every field of the row. For a cache that must
/// stay whole when a row fails, read into a scratch vector and swap it in afterwards.
template <class Row, class Read>
void read_rows(const Msg& msg, std::string_view name, std::vector<Row>& rows, Read&& read) {
  const std::optional<MsgList> list = optional_field<MsgList>(msg, name);
  rows.resize(list ? list->size() : 0);
  if (!list) return;
  std::size_t i = 0;
  for (const Msg row : *list)
    read(row, rows[i++]);
}

/// Decodes script message texts into documents it keeps and reuses: one per nesting level, so
/// a handler that hands another message to the dispatcher while one is being read is sound.
class MsgDecoder {
 public:
  /// One decoded text; the document stays valid (and its level taken) while this lives. It is
  /// neither copied nor moved: `decode` hands it straight to the variable it initialises.
  class Decoded {
   public:
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded();
    /// The message as a record, or nothing when the text is valid JSON but not a record.
    const Msg* record() const noexcept { return is_record_ ? &msg_ : nullptr; }

   private:
    friend class MsgDecoder;
    Decoded(MsgDecoder& owner, detail::Node root, bool is_record) noexcept
        : owner_(owner), msg_(root, detail::Path()), is_record_(is_record) {}
    MsgDecoder& owner_;
    Msg msg_;
    bool is_record_;
  };

  MsgDecoder();
  ~MsgDecoder();
  MsgDecoder(const MsgDecoder&) = delete;
  MsgDecoder& operator=(const MsgDecoder&) = delete;

  /// Decodes one text. A text over the size limit, nested deeper than the depth limit or not
  /// valid JSON (a number beyond 64-bit integers or the double range included) is a
  /// `ScriptError` that says which.
  Decoded decode(std::string_view text);

 private:
  struct Level;
  std::vector<std::unique_ptr<Level>> levels_;
  std::size_t depth_ = 0;
};

/// One field of a record to send: `{"goodsId", 5}`. Lists become JSON arrays, records are
/// embedded; host objects and functions cannot be sent.
struct OutField {
  std::string_view key;
  Value value;
};

/// A record built field by field, in order (a later field of the same key replaces it).
class OutRecord {
 public:
  OutRecord() = default;
  OutRecord(std::initializer_list<OutField> fields);
  /// Sets a field.
  OutRecord& set(std::string_view key, Value value);
  /// The record as an owned JSON record (to nest it in another record or a list).
  Record record() const;
  /// The record's JSON text.
  std::string text() const;
  /// The fields in order.
  const std::vector<std::pair<std::string, Value>>& fields() const noexcept { return fields_; }

 private:
  std::vector<std::pair<std::string, Value>> fields_;
};

/// The JSON text of a value: lists as arrays, records as themselves, nothing as null.
std::string json_text(const Value& value);

/// The text of a message of a module and code with payload fields after them.
std::string script_msg_text(std::string_view module, std::string_view msg_code, const OutRecord& payload);

/// Builds and sends a message of a module and code with the given payload fields after them
/// (`SendScriptMsg` of `g_pGlobal`).
void send_script_msg(host::IGlobal& global, std::string_view module, std::string_view msg_code,
                     std::initializer_list<OutField> payload = {});
/// The same with a payload built field by field.
void send_script_msg(host::IGlobal& global, std::string_view module, std::string_view msg_code,
                     const OutRecord& payload);

}  // namespace fl::core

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

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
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

/// Where an element sits in its message ("list[1]/items", "" for the message itself), found by
/// a walk from the document's root. Readers keep no path: only an error (or a caller that asks)
/// builds one, so reading a row costs nothing for it.
std::string path_of(Node n);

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
  /// Where the record sits in its message ("" for the message itself), built when asked.
  std::string path() const { return detail::path_of(node_); }

  /// Internal: a record view of a decoded element.
  constexpr explicit Msg(detail::Node node) noexcept : node_(node) {}
  detail::Node node() const noexcept { return node_; }

 private:
  detail::Node node_;
};

/// A read-only view of a list field. Range-for gives its rows as records (a row that is not a
/// record is a fault naming it); `at<T>(i)` and `as<T>()` read elements of any type. An empty
/// record `{}` reads as an empty list: servers whose scripts keep lists as tables write an empty
/// one so.
class MsgList {
 public:
  /// The number of elements.
  std::size_t size() const noexcept { return size_; }
  /// Whether the list has no element.
  bool empty() const noexcept { return size_ == 0; }
  /// Where the list sits in its message, built when asked.
  std::string path() const { return detail::path_of(node_); }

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
  constexpr MsgList(detail::Node node, std::size_t size) noexcept : node_(node), size_(size) {}
  detail::Node node() const noexcept { return node_; }

 private:
  template <class T>
  typename Range<T>::iterator make_begin() const noexcept;
  template <class T>
  typename Range<T>::iterator make_end() const noexcept;

  detail::Node node_;
  std::size_t size_;
};

/// What a field of a record holds, for a reader that takes whatever a record gives it.
enum class MsgKind { Absent, Boolean, Number, Text, Record, List };

class MsgField;

namespace detail {

// The readers: each fills `out` or throws a FieldError naming the field `name` of the record
// `parent`, or (when `name` is empty) the element `index` of the list `parent`.
struct Where {
  Node parent;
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
/// A field as `next_fields` hands it over (left unset until then: a reader keeps a batch).
struct FieldRef {
  const char* name;
  std::size_t size;   // of the name
  std::size_t index;  // the value's place in the document
};
/// Up to `capacity` fields of a record that are not null, from a cursor (0 before the first),
/// in one call; the number given, 0 after the last. For readers that take every field of a row.
std::size_t next_fields(const Msg& msg, std::size_t& cursor, FieldRef* out, std::size_t capacity) noexcept;
/// The element at an index (a walk from the start).
bool find_element(const MsgList& list, std::size_t index, Node& out) noexcept;
/// The first element, the one after, and whether a node is past the end.
Node first_element(const MsgList& list) noexcept;
Node next_element(Node n) noexcept;

[[noreturn]] void missing(const Where& w);
/// A fault naming the element and saying what is wrong with its value ("is not ...").
[[noreturn]] void bad_value(const Where& w, std::string_view what);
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
  const char* p = a.data();
  const char* q = b.data();
  // Two loads that overlap cover every size from 4 to 16 without a branch on the size itself.
  if (n >= 8 && n <= 16) {
    std::uint64_t p0, p1, q0, q1;
    std::memcpy(&p0, p, 8), std::memcpy(&p1, p + n - 8, 8), std::memcpy(&q0, q, 8), std::memcpy(&q1, q + n - 8, 8);
    return ((p0 ^ q0) | (p1 ^ q1)) == 0;
  }
  if (n >= 4 && n < 8) {
    std::uint32_t p0, p1, q0, q1;
    std::memcpy(&p0, p, 4), std::memcpy(&p1, p + n - 4, 4), std::memcpy(&q0, q, 4), std::memcpy(&q1, q + n - 4, 4);
    return ((p0 ^ q0) | (p1 ^ q1)) == 0;
  }
  if (n < 4) return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
  return same_long_text(a, b);
}

/// A field name as a row reader compares it: its size and its first and last eight bytes (the
/// bytes in memory order), so a field is matched against a table of names by integer compares
/// alone, and only a name over 16 bytes is compared in full as well.
struct NameKey {
  std::size_t size = 0;
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  friend constexpr bool operator==(const NameKey&, const NameKey&) noexcept = default;
};
constexpr std::uint64_t bytes_at(const char* p, std::size_t n) noexcept {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    v |= byte << (std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
  }
  return v;
}
/// The key of a table's name (at compile time).
constexpr NameKey name_key(std::string_view name) noexcept {
  const std::size_t n = name.size();
  if (n <= 8) return {n, bytes_at(name.data(), n), 0};
  return {n, bytes_at(name.data(), 8), bytes_at(name.data() + n - 8, 8)};
}
/// The key of a field's name, as read.
inline NameKey wire_key(const char* p, std::size_t n) noexcept {
  if (n <= 8) return {n, load_up_to_8(p, n), 0};
  std::uint64_t head, tail;
  std::memcpy(&head, p, 8);
  std::memcpy(&tail, p + n - 8, 8);
  return {n, head, tail};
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
  if constexpr (std::is_same_v<T, MsgField>) {
    return T(w.name, n, w.parent);
  } else {
    Slot<T> out{};
    read(n, w, out);
    return unslot<T>(std::move(out));
  }
}

}  // namespace detail

/// A field that must be there with that type: bool, std::int64_t, int (range-checked), double,
/// std::string, std::string_view (borrowed), Msg (a nested record) or MsgList.
/// A missing or mistyped field is a `FieldError` naming it and what was there.
template <class T>
T field(const Msg& msg, std::string_view name) {
  detail::Node n;
  const detail::Where w{msg.node(), name, 0};
  if (!detail::find_field(msg, name, n)) detail::missing(w);
  return detail::read_node<T>(n, w);
}

/// A field the server may leave out: nothing when absent (or null), the value when present,
/// a `FieldError` when present with the wrong type.
template <class T>
std::optional<T> optional_field(const Msg& msg, std::string_view name) {
  detail::Node n;
  if (!detail::find_field(msg, name, n)) return std::nullopt;
  return detail::read_node<T>(n, detail::Where{msg.node(), name, 0});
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
    fn(name, detail::read_node<T>(n, detail::Where{msg.node(), name, 0}));
}

/// One field of a record as `for_fields` and row converters hand it over: its name, and its
/// value read as one of the readers' types (a value of another type is a `FieldError` naming
/// the field). It borrows the document, as `Msg` does.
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
      detail::need_record(node_, where());
      return Msg(node_);
    } else {
      return detail::read_node<T>(node_, where());
    }
  }
  /// A `FieldError` naming the field and what is wrong with its value: `fault("is not a clan id
  /// (got \"x\")")` reads "list[2]: field 'clanID' is not a clan id (got "x")".
  [[noreturn]] void fault(std::string_view what) const { detail::bad_value(where(), what); }

  /// Internal: a field of a record.
  constexpr MsgField(std::string_view name, detail::Node node, detail::Node record) noexcept
      : name_(name), node_(node), record_(record) {}

 private:
  detail::Where where() const noexcept { return detail::Where{record_, name_, 0}; }
  std::string_view name_;
  detail::Node node_;
  detail::Node record_;
};

/// Calls `fn(field)` for every field of a record in order (a null field counts as absent and is
/// skipped): one walk over a record whose field names are data (ids, property names). A row of
/// known fields is read with a `row_reader` instead.
template <class F>
void for_fields(const Msg& msg, F&& fn) {
  std::size_t cursor = 0;
  std::string_view name;
  detail::Node n;
  while (detail::next_field(msg, cursor, name, n))
    fn(MsgField(name, n, msg.node()));
}

// ---- declarative row readers ----------------------------------------------------------------------
//
// A row of a list is read by a table of its fields, each with its wire name, the member it fills
// and what an absent field does, declared once beside the row:
//
//   constexpr auto kMemberRow = core::row_reader<ClanMemberEntry>(
//       core::required("actorID", &ClanMemberEntry::actorID),          // absent: a fault naming it
//       core::optional("isOnline", &ClanMemberEntry::isOnline),        // absent: false (the empty value)
//       core::optional("clanName", &ActorRow::clanName, " "),          // absent: one blank
//       core::converted("clanID", &ClanListEntry::clanID, clan_id),    // clan_id(const MsgField&) -> id
//       core::converted("chairman", &ClanListEntry::chairman, first_name, ""));  // converted, optional
//   core::read_rows(msg, "list", rows_, kMemberRow);   // or kMemberRow.read(row, entry)
//
// The kit walks each row once: every field is compared with the table's names, the first field of
// a name counts (as a lookup by name finds the first), and after the walk every member the row
// did not give is set as its entry says, so a row reused from an earlier reply is set in full. A
// member is read by its type: bool, std::int64_t, int (range-checked), double, std::string
// (assigned in place, reusing its storage), std::string_view (borrowed), Msg, MsgList, an
// std::optional of one of these (none when absent), or MsgField (the field kept unread, for a
// value only some rows must have). A converter is `fn(const MsgField&) -> member`, or
// `fn(const MsgField&, member&)` to fill the member in place; one that fills several members
// takes the whole row: `core::converted("viceChairman", vice_chairmen, no_vice_chairmen)` with
// `vice_chairmen(const MsgField&, Row&)` and `no_vice_chairmen(Row&)` (absent; leave it out for
// a field the row must have).

namespace detail {
/// The absent field is a fault: the row must have it.
struct Needed {};
/// The value is read by the member's own type.
struct AsIs {};
/// The converter fills the whole row.
struct WholeRow {};
/// What an optional member is left as when its field is absent, by default: its empty value.
template <class M>
using EmptyOf = std::conditional_t<std::is_same_v<M, std::string>, std::string_view, M>;

template <class M>
void take(Node n, const Where& w, M& out) {
  if constexpr (std::is_same_v<M, Msg> || std::is_same_v<M, MsgList>) {
    out = read_node<M>(n, w);
  } else if constexpr (std::is_same_v<M, MsgField>) {
    out = MsgField(w.name, n, w.parent);
  } else if constexpr (requires { typename M::value_type; requires std::is_same_v<M, std::optional<typename M::value_type>>; }) {
    out = read_node<typename M::value_type>(n, w);
  } else {
    read(n, w, out);
  }
}
}  // namespace detail

/// One entry of a row reader (made by `required`, `optional` and `converted`).
template <class Target, class Convert, class Absent>
struct RowField {
  std::string_view name;
  Target target;    // a member pointer, or `detail::WholeRow`
  Convert convert;  // `detail::AsIs`, or the converter
  Absent absent;    // `detail::Needed`, or what an absent field leaves
  detail::NameKey key = detail::name_key(name);
};

/// A field the row must have, read by its member's type.
template <class Row, class M>
constexpr RowField<M Row::*, detail::AsIs, detail::Needed> required(std::string_view name, M Row::*member) {
  return {name, member, {}, {}};
}
/// A field the server may leave out: an absent one leaves the member's empty value (0, false, "",
/// none).
template <class Row, class M>
constexpr RowField<M Row::*, detail::AsIs, detail::EmptyOf<M>> optional(std::string_view name, M Row::*member) {
  return {name, member, {}, detail::EmptyOf<M>{}};
}
/// A field the server may leave out: an absent one leaves `absent`.
template <class Row, class M, class A>
constexpr RowField<M Row::*, detail::AsIs, A> optional(std::string_view name, M Row::*member, A absent) {
  return {name, member, {}, absent};
}
/// A field the row must have, read by a converter into a member.
template <class Row, class M, class F>
constexpr RowField<M Row::*, F, detail::Needed> converted(std::string_view name, M Row::*member, F convert) {
  return {name, member, convert, {}};
}
/// A field the server may leave out, read by a converter into a member; an absent one leaves
/// `absent`.
template <class Row, class M, class F, class A>
constexpr RowField<M Row::*, F, A> converted(std::string_view name, M Row::*member, F convert, A absent) {
  return {name, member, convert, absent};
}
/// A field the row must have, read by a converter that fills the row (`fn(const MsgField&, Row&)`).
template <class F>
constexpr RowField<detail::WholeRow, F, detail::Needed> converted(std::string_view name, F convert) {
  return {name, {}, convert, {}};
}
/// A field the server may leave out, read by a converter that fills the row; an absent one calls
/// `absent(row)`.
template <class F, class A>
requires(!std::is_member_object_pointer_v<F>) constexpr RowField<detail::WholeRow, F, A> converted(
    std::string_view name, F convert, A absent) {
  return {name, {}, convert, absent};
}

/// A declarative reader of one kind of row (see above); made by `row_reader<Row>(fields...)`.
template <class Row, class... Fields>
class RowReader {
 public:
  static_assert(sizeof...(Fields) <= 64, "a row reader takes at most 64 fields");
  constexpr explicit RowReader(Fields... fields) : fields_{fields...} {}

  /// Reads a row into `out`, setting every member of the table (a row kept from an earlier reply
  /// is set in full); a fault names the row and the field.
  void read(const Msg& row, Row& out) const { read(row, out, std::index_sequence_for<Fields...>{}); }
  /// The same, as `read_rows` calls it.
  void operator()(const Msg& row, Row& out) const { read(row, out); }

 private:
  template <std::size_t I>
  using Entry = std::tuple_element_t<I, std::tuple<Fields...>>;

  template <std::size_t... I>
  void read(const Msg& row, Row& out, std::index_sequence<I...>) const {
    std::uint64_t taken = 0;
    std::size_t cursor = 0;
    detail::FieldRef batch[16];
    for (std::size_t n; (n = detail::next_fields(row, cursor, batch, 16)) != 0;) {
      for (std::size_t k = 0; k < n; ++k) {
        const detail::FieldRef& f = batch[k];
        const detail::NameKey key = detail::wire_key(f.name, f.size);
        // The first entry of the field's name takes it; a later field of a taken name is skipped.
        (void)((same_name<I>(key, f) && (take<I>(taken, row, f, out), true)) || ...);
      }
    }
    (finish<I>(taken, row, out), ...);
  }

  template <std::size_t I>
  bool same_name(const detail::NameKey& key, const detail::FieldRef& f) const noexcept {
    const auto& e = std::get<I>(fields_);
    return key == e.key && (key.size <= 16 || std::memcmp(f.name, e.name.data(), key.size) == 0);
  }

  template <std::size_t I>
  void take(std::uint64_t& taken, const Msg& row, const detail::FieldRef& f, Row& out) const {
    constexpr std::uint64_t bit = std::uint64_t{1} << I;
    if (taken & bit) return;
    taken |= bit;
    const auto& e = std::get<I>(fields_);
    const detail::Node node{row.node().doc, f.index};
    const detail::Where w{row.node(), e.name, 0};
    using Convert = decltype(e.convert);
    if constexpr (std::is_same_v<Convert, detail::AsIs>) {
      detail::take(node, w, out.*e.target);
    } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(e.target)>, detail::WholeRow>) {
      e.convert(MsgField(e.name, node, row.node()), out);
    } else if constexpr (std::is_invocable_v<const Convert&, const MsgField&, decltype(out.*e.target)>) {
      e.convert(MsgField(e.name, node, row.node()), out.*e.target);
    } else {
      out.*e.target = e.convert(MsgField(e.name, node, row.node()));
    }
  }

  template <std::size_t I>
  void finish(std::uint64_t taken, const Msg& row, Row& out) const {
    if (taken & (std::uint64_t{1} << I)) return;
    const auto& e = std::get<I>(fields_);
    using Absent = std::remove_cvref_t<decltype(e.absent)>;
    if constexpr (std::is_same_v<Absent, detail::Needed>) {
      detail::missing(detail::Where{row.node(), e.name, 0});
    } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(e.target)>, detail::WholeRow>) {
      e.absent(out);
    } else {
      out.*e.target = e.absent;
    }
  }

  std::tuple<Fields...> fields_;
};

/// A declarative reader of rows of type Row from a table of fields (see above).
template <class Row, class... Fields>
constexpr RowReader<Row, Fields...> row_reader(Fields... fields) {
  return RowReader<Row, Fields...>(fields...);
}

/// The kind of a record's field (`Absent` when it is missing or null).
MsgKind field_kind(const Msg& msg, std::string_view name) noexcept;

/// The text form of a field whatever it holds, for a trace line that names a value the server
/// sent: empty when the field is missing or null, a text as itself, a boolean "true" or "false",
/// a number as `format_number` writes it, a record or a list as its JSON text.
std::string field_text(const Msg& msg, std::string_view name);

template <class T>
T MsgList::at(std::size_t index) const {
  detail::Node n;
  const detail::Where w{node_, {}, index};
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
        detail::need_record(node_, detail::Where{list_, {}, index_});
        return Msg(node_);
      } else {
        return detail::read_node<T>(node_, detail::Where{list_, {}, index_});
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
    iterator(detail::Node list, detail::Node node, std::size_t index) noexcept
        : list_(list), node_(node), index_(index) {}
    detail::Node list_;  // for the error that names a row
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
  return typename Range<T>::iterator(node_, empty() ? detail::Node{} : detail::first_element(*this), 0);
}
template <class T>
typename MsgList::Range<T>::iterator MsgList::make_end() const noexcept {
  return typename Range<T>::iterator(node_, {}, size_);
}

inline auto MsgList::begin() const noexcept {
  return make_begin<Msg>();
}
inline auto MsgList::end() const noexcept {
  return make_end<Msg>();
}

/// Reads a list into rows with `read(row, rows[i])` (a `row_reader`, or a function of a row and
/// its entry), reusing the rows (and their texts' storage) that `rows` already holds, so a reply
/// of the same size allocates nothing. `read` must set every field of the row. For a cache that
/// must stay whole when a row fails, read into a scratch vector and swap it in afterwards.
template <class Row, class Read>
void read_rows(const MsgList& list, std::vector<Row>& rows, Read&& read) {
  rows.resize(list.size());
  std::size_t i = 0;
  for (const Msg row : list)
    read(row, rows[i++]);
}

/// The same for the list in a field of a record; a missing list reads as empty.
template <class Row, class Read>
void read_rows(const Msg& msg, std::string_view name, std::vector<Row>& rows, Read&& read) {
  if (const std::optional<MsgList> list = optional_field<MsgList>(msg, name))
    read_rows(*list, rows, read);
  else
    rows.clear();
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
        : owner_(owner), msg_(root), is_record_(is_record) {}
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

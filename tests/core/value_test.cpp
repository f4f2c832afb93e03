// Values across the by-name boundary, their text forms, and the typed readers of message fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/msg.h"
#include "fl/host/window.h"
#include "fl/value.h"

namespace fl::test {
namespace {

// A whole double inside the integer range prints every digit, while a fractional one keeps
// fourteen significant digits and drops trailing zeros. So 1.0 / 3 ends after fourteen threes, and
// 0.1 + 0.2, which is slightly more than 0.3, rounds back to 0.3. A change in precision would
// alter the text wherever a number is shown or put into a fault.
TEST(FormatNumber, IntegersWithoutPointOthersToFourteenDigits) {
  const std::pair<double, std::string> cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {3.0, "3"},
      {-12.0, "-12"},
      {29103.0, "29103"},
      {9007199254740992.0, "9007199254740992"},  // 2^53, still whole
      {1e15, "1000000000000000"},
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.33333333333333"},
      {3.14159265358979, "3.1415926535898"},
      {1234.5678, "1234.5678"},
      {1e15 + 0.5, "1e+15"},  // fractional, but more digits than the text keeps
      {1e-5, "1e-05"},
      {1e20, "1e+20"},  // whole, but past the integers
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  // The number is streamed after the comparison because the rows carry no names of their own.
  for (const auto& [d, text] : cases)
    EXPECT_EQ(format_number(d), text) << d;
  // The std::int64_t overload never goes through a double, so all nineteen digits survive. The
  // minimum is the hard case: its magnitude does not fit in the type, so a formatter that negated
  // first would overflow.
  EXPECT_EQ(format_number(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(format_number(std::int64_t{29103}), "29103");
}

// Four different sources end as nil here: a default Value, a nullptr, a null object pointer and an
// empty Record. An empty text stays an empty text, so it can still be told apart from nothing.
TEST(ValueText, EachKindHasItsTextForm) {
  // The text of an object carries no address, which keeps the expected string the same in every
  // run.
  struct Obj : host::IObject {
  } obj;
  // The two whole numbers 42 and 4.0 print alike in form, since a double goes by the number rules
  // above: 4.0 gives 4, not 4.0.
  const std::pair<Value, std::string> cases[] = {
      {Value(), "nil"},
      {Value(nullptr), "nil"},
      {Value(static_cast<host::IObject*>(nullptr)), "nil"},
      {Value(true), "true"},
      {Value(false), "false"},
      {Value(42), "42"},
      {Value(std::int64_t{-7}), "-7"},
      {Value(2.5), "2.5"},
      {Value(4.0), "4"},
      {Value("月卡"), "月卡"},
      {Value(""), ""},
      {Value(std::make_shared<const boost::json::value>(boost::json::parse(R"({"a":[1,"x"]})"))),
       R"({"a":[1,"x"]})"},
      {Value(Record()), "nil"},
      {Value(&obj), "object"},
      {Value(make_action([] {})), "function"},
  };
  for (const auto& [v, text] : cases)
    EXPECT_EQ(to_text(v), text) << v.kind_name();
}

// The argument of each reader is the caller's name for the value and opens the fault text. A
// double is taken as an integer only when it is whole and its magnitude stays below 2^53:
// 9007199254740991.0 reads, and the next whole number is refused. A text of digits is never
// converted.
TEST(ValueConversion, StrictReadersFaultNamingWhatWasWanted) {
  EXPECT_EQ(Value(5).to_integer("n"), 5);
  EXPECT_EQ(Value(5.0).to_integer("n"), 5);
  EXPECT_EQ(Value(9007199254740991.0).to_integer("n"), 9007199254740991);
  EXPECT_EQ(Value(3).to_number("n"), 3.0);
  EXPECT_EQ(Value("x").to_text_strict("t"), "x");

  // The read is stored as a callable so that it runs, and throws, inside the try block of the loop
  // and not while the table is being built.
  struct Case {
    std::function<void()> read;
    std::string error;
  };
  // The number in a fault uses the same text form as elsewhere, which explains the two rows near
  // the ends of the 64-bit range. Minus 2^63 still fits std::int64_t, so it prints in full; plus
  // 2^63 is one past the maximum, so it falls back to fourteen digits and an exponent.
  const Case cases[] = {
      {[] { Value(5.5).to_integer("goods id"); }, "goods id is not an integer (got 5.5)"},
      // From 2^53 on a double cannot say which integer was meant.
      {[] { Value(9007199254740992.0).to_integer("n"); }, "n is not an integer (got 9007199254740992)"},
      {[] { Value(-9.2233720368547758e18).to_integer("n"); },
       "n is not an integer (got -9223372036854775808)"},
      {[] { Value("5").to_integer("goods id"); }, "goods id is not an integer (got text)"},
      {[] { Value().to_integer("goods id"); }, "goods id is not an integer (got nil)"},
      {[] { Value(true).to_integer("goods id"); }, "goods id is not an integer (got boolean)"},
      {[] { Value(9.2233720368547758e18).to_integer("n"); }, "n is not an integer (got 9.2233720368548e+18)"},
      {[] { Value(std::nan("")).to_integer("n"); }, "n is not an integer (got nan)"},
      {[] { Value(std::numeric_limits<double>::infinity()).to_integer("n"); },
       "n is not an integer (got inf)"},
      {[] { Value("1").to_number("n"); }, "n is not a number (got text)"},
      {[] { Value(1).to_text_strict("name"); }, "name is not a text (got integer)"},
      {[] { Value("f").to_function("cb"); }, "cb is not a function (got text)"},
      {[] { Value(Record()).to_function("cb"); }, "cb is not a function (got record)"},
      {[] { Function()({}); }, "call of an empty function"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      // Reached only when the read returned normally. ADD_FAILURE records and goes on, so one
      // missing fault does not hide the rows after it.
      ADD_FAILURE() << "no fault: " << c.error;
    } catch (const ScriptError& e) {
      // The whole message is compared, since callers' names and the kind found are both part of
      // what is promised.
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

// Equality crosses the integer and double kinds, so 3 equals 3.0, but it crosses no other kinds: 1
// is not true and the text 3 is not the number 3.
TEST(ValueEquality, NumbersByValueFunctionsByIdentity) {
  EXPECT_EQ(Value(3), Value(3.0));
  EXPECT_NE(Value(3), Value(3.5));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_NE(Value("3"), Value(3));
  // The two values sit in separate allocations, so they can be equal only if JSON is compared by
  // content and not by pointer.
  EXPECT_EQ(Value(std::make_shared<const boost::json::value>(boost::json::parse("[1]"))),
            Value(std::make_shared<const boost::json::value>(boost::json::parse("[1]"))));

  // A copied function keeps the identity of its source, while a second make_action with the same
  // empty body does not. Code that looks for a stored callback by equality must therefore keep the
  // Function, or a copy of it, and not build it again.
  const Function f = make_action([] {});
  const Function copy = f;
  EXPECT_EQ(Value(f), Value(copy));
  EXPECT_NE(Value(f), Value(make_action([] {}))) << "each construction is its own identity";
}

// Reading by index needs no size check first: index 2 of two values gives nil. The same holds for
// a tail taken with from.
TEST(ValueArgs, PastTheEndReadsAsNothing) {
  const std::vector<Value> values{1, "two"};
  const Args args(values);
  EXPECT_EQ(args.size(), 2u);
  EXPECT_TRUE(args[2].is_nil());
  EXPECT_EQ(args.from(1)[0], Value("two"));
  EXPECT_EQ(args.from(1).size(), 1u);
  // The offset is larger than the size, so the length must be clamped to 0. A plain 2 - 5 in an
  // unsigned type would wrap to a huge count.
  EXPECT_EQ(args.from(5).size(), 0u);
  EXPECT_TRUE(args.from(5)[0].is_nil());
}

TEST(ValueArgs, APackNamedAndKeptOwnsItsValues) {
  // Named, then used after the statement that built it: the values are the pack's own.
  const std::string x = std::string(40, 'x');
  // Forty characters are more than the usual small-string buffers hold, so the text is on the
  // heap. A pack that only pointed at the temporary Value would read released memory in the checks
  // below.
  Args named{Value(x), 2};
  Args kept = named;
  // The source is emptied before the copy is read. If kept shared storage with named, it would
  // lose its two values here.
  named = Args{};
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], Value(std::string(40, 'x')));
  EXPECT_EQ(kept[1], Value(2));

  // Past the inline values the pack grows on the heap and keeps order; moves and copies agree.
  Args many{1, 2, 3, 4, "five", 6.5};
  // Six values are moved together, and both the order and the indexes must survive: index 4 is
  // still the text five, and from(3) leaves 4, five and 6.5, which makes three.
  Args moved = std::move(many);
  EXPECT_EQ(moved.size(), 6u);
  EXPECT_EQ(moved[4], Value("five"));
  EXPECT_EQ(moved.from(3).size(), 3u);
  EXPECT_EQ(moved.from(3)[0], Value(4));
  // A pack that was moved into must still be able to grow. The new value takes the next index, 6,
  // and the iterators below must cover it too, which gives seven.
  moved.push_back(7);
  EXPECT_EQ(moved[6], Value(7));
  const std::vector<Value> back(moved.begin(), moved.end());
  EXPECT_EQ(back.size(), 7u);

  // A vector passes its values, not one list value.
  const std::vector<Value> v{1, 2};
  // Both packs are built from the values 1 and 2, yet one has two arguments and the other has one.
  // Wrapping the list in a Value is what keeps it together as a single argument.
  EXPECT_EQ(Args(v).size(), 2u);
  EXPECT_EQ(Args{Value(List{1, 2})}.size(), 1u);
}

// Several results travel as one list Value. Inside a list a text is quoted, unlike a text Value
// printed alone, so the list 3, "3" would stay distinguishable.
TEST(ValueList, SeveralResultsAndListsHaveOneTextForm) {
  const Value r = results(3, "宝箱", List{1, List{}}, true);
  ASSERT_TRUE(r.is_list());
  // The nested list counts as one element, so there are four and not five or more.
  EXPECT_EQ(r.if_list()->size(), 4u);
  EXPECT_EQ(to_text(r), R"([3, "宝箱", [1, []], true])");
  // Lists compare element by element under the same number rule, so a 3 in one and a 3.0 in the
  // other are equal.
  EXPECT_EQ(r, results(3.0, "宝箱", List{1, List{}}, true));
  EXPECT_NE(r, results(3, "宝箱"));
  // An empty list is a valid list. Only a value of another kind faults, as the integer below does.
  EXPECT_EQ(Value(List{}).to_list("answer").size(), 0u);
  try {
    Value(1).to_list("answer");
    ADD_FAILURE() << "no fault";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "answer is not a list (got integer)");
  }
}

// ---- typed readers ------------------------------------------------------------------------------

enum class As { Bool, Int64, Int, Double, Text, View, Record, List };

/// Reads field "f" with field<T> or optional_field<T>: the value as text, or "! " and the fault.
template <class T, class TextOf>
std::string read_as_text(const core::Msg& msg, bool optional, TextOf text_of) {
  // Only a FieldError becomes text. An exception of another type leaves the helper and fails the
  // test, so it cannot be mistaken for an expected fault.
  try {
    if (!optional) return text_of(core::field<T>(msg, "f"));
    const std::optional<T> v = core::optional_field<T>(msg, "f");
    // The prefix keeps a present but empty text apart from an absent field: the first gives "some
    // " with nothing behind it, the second gives "none".
    return v ? "some " + text_of(*v) : "none";
  } catch (const core::FieldError& e) {
    return std::string("! ") + e.what();
  }
}

// T must be known at compile time, but the table picks it per row. This switch turns the
// enumerator into the matching instantiation, and each lambda turns the value read into text, so
// that one column of strings can hold the expectation for every type. A new enumerator needs a
// case here.
std::string read_field(const core::Msg& msg, As as, bool optional) {
  switch (as) {
    case As::Bool:
      return read_as_text<bool>(msg, optional, [](bool b) { return std::string(b ? "true" : "false"); });
    case As::Int64:
      return read_as_text<std::int64_t>(msg, optional, [](std::int64_t i) { return std::to_string(i); });
    case As::Int: return read_as_text<int>(msg, optional, [](int i) { return std::to_string(i); });
    case As::Double: return read_as_text<double>(msg, optional, [](double d) { return format_number(d); });
    case As::Text: return read_as_text<std::string>(msg, optional, [](std::string s) { return s; });
    case As::View:
      // The view is copied into a std::string because the helper returns text that owns its
      // characters.
      return read_as_text<std::string_view>(msg, optional, [](std::string_view s) { return std::string(s); });
    case As::Record: return read_as_text<core::Msg>(msg, optional, [](core::Msg m) { return m.to_json(); });
    case As::List:
      // Only the length is reported. The elements are not read, so an element of an unexpected
      // kind would not show here.
      return read_as_text<core::MsgList>(
          msg, optional, [](core::MsgList l) { return "list of " + std::to_string(l.size()); });
  }
  // The cases above cover every enumerator, so this is reached only by an As value outside the
  // enumeration.
  return "?";
}

TEST(TypedReaders, FieldAndOptionalFieldTable) {
  // A null in the last column is a shorthand that fits the refusals: optional_field forgives
  // absence alone, so a value of the wrong kind gives the same fault from both readers.
  struct Case {
    const char* f;  // the JSON text of field "f", or null for a record without it
    As as;
    const char* field;     // what field<T> gives
    const char* optional;  // what optional_field<T> gives; null: the same as field<T>
  };
  // Three rows need working out. The text 9007199254740993.0 lies halfway between two doubles and
  // becomes 9007199254740992, which is the number the fault shows. 3e9 is whole and fits 64 bits,
  // so it passes the integer check and fails on the 32-bit one. 18446744073709551615 read as a
  // double is 2^64, whose fourteen digits end in a zero that is dropped, leaving
  // 1.844674407371e+19.
  const Case cases[] = {
      // Absent, and null counts as absent.
      {nullptr, As::Int64, "! field 'f' is missing", "none"},
      {"null", As::Text, "! field 'f' is missing", "none"},
      // Integers: exact whole doubles accepted, fractions, inexact doubles and overflow refused
      // with what was there.
      {"5", As::Int64, "5", "some 5"},
      {"5.0", As::Int64, "5", "some 5"},
      {"-0.0", As::Int64, "0", "some 0"},
      {"9007199254740991.0", As::Int64, "9007199254740991", "some 9007199254740991"},
      {"9007199254740993.0", As::Int64, "! field 'f' is not an integer (got the number 9007199254740992)",
       nullptr},
      {"5.5", As::Int64, "! field 'f' is not an integer (got the number 5.5)", nullptr},
      {"\"5\"", As::Int64, "! field 'f' is not an integer (got a text)", nullptr},
      {"true", As::Int64, "! field 'f' is not an integer (got a boolean)", nullptr},
      {"9223372036854775807", As::Int64, "9223372036854775807", "some 9223372036854775807"},
      {"-9223372036854775808", As::Int64, "-9223372036854775808", "some -9223372036854775808"},
      {"9223372036854775808", As::Int64, "! field 'f' is not a 64-bit integer (got 9223372036854775808)",
       nullptr},
      {"18446744073709551615", As::Int64, "! field 'f' is not a 64-bit integer (got 18446744073709551615)",
       nullptr},
      {"1e19", As::Int64, "! field 'f' is not an integer (got the number 1e+19)", nullptr},
      {"2147483647", As::Int, "2147483647", "some 2147483647"},
      {"-2147483648", As::Int, "-2147483648", "some -2147483648"},
      {"2147483648", As::Int, "! field 'f' is not a 32-bit integer (got 2147483648)", nullptr},
      {"-2147483649", As::Int, "! field 'f' is not a 32-bit integer (got -2147483649)", nullptr},
      {"3e9", As::Int, "! field 'f' is not a 32-bit integer (got 3000000000)", nullptr},
      // Numbers take integers of either sign and size.
      {"2.5", As::Double, "2.5", "some 2.5"},
      {"7", As::Double, "7", "some 7"},
      {"18446744073709551615", As::Double, "1.844674407371e+19", "some 1.844674407371e+19"},
      {"\"2.5\"", As::Double, "! field 'f' is not a number (got a text)", nullptr},
      // Booleans and texts are never converted.
      {"false", As::Bool, "false", "some false"},
      {"1", As::Bool, "! field 'f' is not a boolean (got an integer)", nullptr},
      {"\"八卦\"", As::Text, "八卦", "some 八卦"},
      {"\"\"", As::View, "", "some "},
      {"12", As::Text, "! field 'f' is not a text (got an integer)", nullptr},
      {"[\"x\"]", As::View, "! field 'f' is not a text (got a list)", nullptr},
      // Nested records and lists.
      {R"({"a":1})", As::Record, R"({"a":1})", R"(some {"a":1})"},
      {"[1]", As::Record, "! field 'f' is not a record (got a list)", nullptr},
      {"[1,2,3]", As::List, "list of 3", "some list of 3"},
      // A server that keeps its lists as tables writes an empty one as an empty record.
      {"{}", As::List, "list of 0", "some list of 0"},
      {R"({"a":1})", As::List, "! field 'f' is not a list (got a record)", nullptr},
  };
  core::MsgDecoder decoder;
  for (const Case& c : cases) {
    // The case's text is spliced in as raw JSON, so a text value must bring its own quotes. A null
    // pointer leaves the field out altogether, which is different from the JSON word null.
    const std::string text = c.f ? std::string(R"({"module":"T","f":)") + c.f + "}" : R"({"module":"T"})";
    const auto decoded = decoder.decode(text);
    // This has to be an ASSERT, since the reads below dereference the record.
    ASSERT_NE(decoded.record(), nullptr) << text;
    // A std::string cannot be built from a null pointer, so the absent case needs a label of its
    // own.
    const std::string label = c.f ? c.f : "(absent)";
    EXPECT_EQ(read_field(*decoded.record(), c.as, false), c.field) << label;
    EXPECT_EQ(read_field(*decoded.record(), c.as, true), c.optional ? c.optional : c.field) << label;
  }
}

// The fallback text matches none of the expected faults, so a read that does not throw shows up as
// an ordinary mismatch with the expected message beside it.
std::string fault_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const core::FieldError& e) {
    return e.what();
  }
  return "no fault";
}

// Faults name a place in two ways. When a list element itself is wrong, its full path is inside
// the quotes, as in field 'xs[1]'. When a field of a row is wrong, the row's path stands in front,
// as in list[1]: field 'id'. Steps into records are joined with a slash and steps into lists with
// an index.
TEST(TypedReaders, ListsAreReadByRowWithTheirPath) {
  core::MsgDecoder decoder;
  const auto decoded = decoder.decode(
      R"({"xs":[4,"a",null,5.0],"list":[{"id":1,"items":[[7,8],[9]]},{"name":"x"},3],"info":{"rows":[{"id":"t"}]}})");
  const core::Msg& msg = *decoded.record();
  const core::MsgList xs = core::field<core::MsgList>(msg, "xs");
  EXPECT_EQ(xs.at<std::int64_t>(0), 4);
  // The element is written as 5.0, and the whole-double rule applies to list elements as it does
  // to fields.
  EXPECT_EQ(xs.at<int>(3), 5);
  EXPECT_EQ(xs.at<std::string>(1), "a");

  // Rows of a list come in order through range-for, each a reader that knows where it is.
  const core::MsgList list = core::field<core::MsgList>(msg, "list");
  std::vector<std::string> seen;
  for (const auto row : list.as<core::Msg>()) {
    seen.push_back(std::string(row.path()));
    // The third element is the number 3, and reading it as a record would fault, so the walk stops
    // after two rows. The fault for that element is checked in the table below.
    if (seen.size() == 2) break;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"list[0]", "list[1]"}));
  // The row remembers where it came from: a fault raised further down through first still begins
  // with list[0].
  const core::Msg first = list.at<core::Msg>(0);
  std::vector<std::int64_t> numbers;
  // The outer loop gives the lists [7,8] and [9], the inner loop their integers, so the order is
  // depth first.
  for (const core::MsgList inner : core::field<core::MsgList>(first, "items").as<core::MsgList>())
    for (const std::int64_t n : inner.as<std::int64_t>())
      numbers.push_back(n);
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{7, 8, 9}));

  const std::pair<std::function<void()>, std::string> faults[] = {
      {[&] { xs.at<std::int64_t>(1); }, "field 'xs[1]' is not an integer (got a text)"},
      // Inside a list a null is a value of its own, not an absent element.
      {[&] { xs.at<std::int64_t>(2); }, "field 'xs[2]' is not an integer (got null)"},
      {[&] { xs.at<std::int64_t>(4); }, "field 'xs[4]' is missing"},
      {[&] {
         // Row 0 has an id, row 1 has only a name, so the walk ends there and the bad third
         // element is never reached.
         for (const core::Msg row : list)
           core::field<int>(row, "id");
       },
       "list[1]: field 'id' is missing"},
      {[&] {
         // No field is read here. Rows 0 and 1 pass, and making a Msg out of the number 3 is by
         // itself enough to fault.
         for (const core::Msg row : list)
           (void)row;
       },
       "field 'list[2]' is not a record (got an integer)"},
      {[&] { core::field<core::MsgList>(first, "items").at<core::MsgList>(1).at<int>(1); },
       "field 'list[0]/items[1][1]' is missing"},
      {[&] {
         const core::Msg info = core::field<core::Msg>(msg, "info");
         for (const core::Msg row : core::field<core::MsgList>(info, "rows"))
           core::field<int>(row, "id");
       },
       "info/rows[0]: field 'id' is not an integer (got a text)"},
  };
  for (const auto& [read, error] : faults)
    EXPECT_EQ(fault_of(read), error);
}

// Presence does not depend on the value being truthy: 0 and an empty text are present. A null
// answers like a field that was never sent.
TEST(TypedReaders, MessageHasIgnoresNullFields) {
  core::MsgDecoder decoder;
  const auto decoded = decoder.decode(R"({"a":0,"b":null,"c":""})");
  const core::Msg& msg = *decoded.record();
  EXPECT_TRUE(msg.has("a"));
  EXPECT_FALSE(msg.has("b"));
  EXPECT_TRUE(msg.has("c"));
  EXPECT_FALSE(msg.has("d"));
}

// The walk leaves out null fields, as a lookup does, so a visitor needs no null check. Each nested
// record carries its path, which gives rows/a and rows/b.
TEST(TypedReaders, OneWalkOverARecordSeesWhatALookupWould) {
  core::MsgDecoder decoder;
  const auto decoded =
      decoder.decode(R"({"rows":{"a":{"n":1,"skip":null,"s":"x"},"b":{"s":"y"},"c":{"s":3}}})");
  const core::Msg rows = core::field<core::Msg>(*decoded.record(), "rows");
  std::vector<std::string> seen;
  core::for_fields(rows, [&](const core::MsgField& row) {
    const core::Msg r = row.as<core::Msg>();
    core::for_fields(r, [&](const core::MsgField& f) {
      if (f.is("skip")) ADD_FAILURE() << "a null field was handed over";
      // The kind is tested before the read because rows/c holds a number in s, and as<std::string>
      // would fault on it. With the test in place that row is simply passed over.
      if (f.is("s") && f.kind() == core::MsgKind::Text) seen.push_back(r.path() + " " + f.as<std::string>());
    });
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"rows/a x", "rows/b y"}));
  EXPECT_EQ(fault_of([&] {
              core::for_fields(rows, [](const core::MsgField& f) {
                // The same field read without the kind test: the fault comes out through both
                // walks and still names rows/c.
                if (f.is("c")) core::for_fields(f.as<core::Msg>(), [](const core::MsgField& g) { g.as<std::string>(); });
              });
            }),
            "rows/c: field 's' is not a text (got an integer)");
}

// This reader takes every kind and is meant for showing, not for deciding: null and absent both
// give an empty text. Texts come without quotes, nested values as compact JSON, and an integer
// above the signed range keeps all its digits.
TEST(TypedReaders, AFieldOfAnyKindHasATextFormForATrace) {
  core::MsgDecoder decoder;
  const auto decoded = decoder.decode(
      R"({"t":"仙","i":-5,"u":18446744073709551615,"d":2.5,"b":false,"n":null,"r":{"a":[1, "x"]},"l":[{}, 2]})");
  const core::Msg& msg = *decoded.record();
  const std::pair<const char*, const char*> cases[] = {
      {"t", "仙"}, {"i", "-5"},  {"u", "18446744073709551615"}, {"d", "2.5"},       {"b", "false"},
      {"n", ""},   {"gone", ""}, {"r", R"({"a":[1,"x"]})"},     {"l", R"([{},2])"},
  };
  for (const auto& [name, text] : cases)
    EXPECT_EQ(core::field_text(msg, name), text) << name;
}

// A row as a declarative reader fills it: every kind of entry once.
struct Row {
  // The tests build a Row with positional braces, so the order of these members matters. A member
  // put in the middle would shift the values after it.
  std::int64_t n = 0;
  std::string s;
  std::optional<std::int64_t> o;
  bool b = true;
  int code = 0;
  std::string both;  // a converter's: "<first>+<second>" of a two-element list
  // This holds the field and not a value read from it, so a later read can still fault, and with
  // the row's path.
  std::optional<core::MsgField> kept;
};
// A converter returns the value for its member and reports its own faults through the field, which
// adds the place: AB in the first row gives rows[0]: field 'code' and then this wording. The
// length is counted in bytes, so a single letter that takes several bytes in UTF-8 is refused.
int code_of(const core::MsgField& f) {
  const std::string_view t = f.as<std::string_view>();
  if (t.size() != 1) f.fault("is not a one-letter code (got \"" + std::string(t) + "\")");
  return t[0];
}
// Entries differ in what absence does. A required field faults, an optional one sets its given
// default or an empty value, and a converted one faults unless it has a second callable for that
// case. So code must be sent, while both falls back to a dash. Converters come in two shapes: one
// returns the value for a member, the other writes into the row itself.
constexpr auto kRow = core::row_reader<Row>(
    core::required("n", &Row::n), core::optional("s", &Row::s, "none"), core::optional("o", &Row::o),
    core::optional("b", &Row::b), core::converted("code", &Row::code, code_of),
    core::converted(
        "both",
        [](const core::MsgField& f, Row& r) {
          // Elements are read through the list, so a list of one text faults at both[1] with the
          // row's path in front.
          const auto l = f.as<core::MsgList>();
          r.both = l.at<std::string>(0) + "+" + l.at<std::string>(1);
        },
        [](Row& r) { r.both = "-"; }),
    core::optional("kept", &Row::kept));

// Fields are matched by name and not by the table's order: the second row sends code before n and
// is still filled.
TEST(RowReaders, TheTableFillsEveryMemberInOneWalk) {
  core::MsgDecoder decoder;
  const auto decoded = decoder.decode(
      R"({"rows":[{"n":1,"n":2,"s":"x","o":7,"b":false,"code":"A","both":["p","q"],"kept":"not a number"},)"
      R"({"code":"B","n":null,"n":3}]})");
  // Rows kept from an earlier reply are set in full: what the second row leaves out is reset.
  std::vector<Row> rows(2, Row{9, "old", 4, false, 0, "old", std::nullopt});
  // The vector already holds two used rows, so the old values must all be overwritten. The second
  // row sends only code and n; its s becomes none, o becomes empty and both becomes a dash.
  core::read_rows(*decoded.record(), "rows", rows, kRow);
  ASSERT_EQ(rows.size(), 2u);
  // The first field of a name counts; a null field is absent, so the value after it counts.
  EXPECT_EQ(rows[0].n, 1);
  EXPECT_EQ(rows[1].n, 3);
  EXPECT_EQ(rows[0].s, "x");
  EXPECT_EQ(rows[1].s, "none");
  EXPECT_EQ(rows[0].o, 7);
  EXPECT_EQ(rows[1].o, std::nullopt);
  EXPECT_FALSE(rows[0].b);
  EXPECT_FALSE(rows[1].b) << "an optional bool is left false";
  EXPECT_EQ(rows[0].code, 'A');
  EXPECT_EQ(rows[1].code, 'B');
  EXPECT_EQ(rows[0].both, "p+q");
  EXPECT_EQ(rows[1].both, "-");
  // A kept field is read only when asked, so a value of the wrong kind is no fault until then.
  ASSERT_TRUE(rows[0].kept);
  EXPECT_EQ(fault_of([&] { rows[0].kept->as<std::int64_t>(); }),
            "rows[0]: field 'kept' is not an integer (got a text)");
  EXPECT_FALSE(rows[1].kept);
}

// Optional covers absence only: an o of 1.5 is present and wrong, so it faults just like a
// required field. A row that is not a record faults before any entry of the table is tried.
TEST(RowReaders, AFaultNamesTheRowAndTheField) {
  const std::pair<const char*, std::string> cases[] = {
      {R"({"rows":[{"n":1,"code":"A"},{"code":"A"}]})", "rows[1]: field 'n' is missing"},
      {R"({"rows":[{"n":1}]})", "rows[0]: field 'code' is missing"},
      {R"({"rows":[{"n":"1","code":"A"}]})", "rows[0]: field 'n' is not an integer (got a text)"},
      {R"({"rows":[{"n":1,"code":"AB"}]})", "rows[0]: field 'code' is not a one-letter code (got \"AB\")"},
      {R"({"rows":[{"n":1,"code":"A","both":["p"]}]})", "field 'rows[0]/both[1]' is missing"},
      {R"({"rows":[{"n":1,"code":"A","o":1.5}]})", "rows[0]: field 'o' is not an integer (got the number 1.5)"},
      {R"({"rows":[3]})", "field 'rows[0]' is not a record (got an integer)"},
  };
  core::MsgDecoder decoder;
  for (const auto& [text, fault] : cases) {
    const auto decoded = decoder.decode(text);
    // Each case starts with a fresh vector, so rows filled before an earlier fault cannot reach
    // the next one.
    std::vector<Row> rows;
    EXPECT_EQ(fault_of([&] { core::read_rows(*decoded.record(), "rows", rows, kRow); }), fault) << text;
  }
}

// An empty record is the empty list for every reader of a list (the field readers' table above),
// and a record with fields stays a fault.
TEST(TypedReaders, AnEmptyRecordIsAnEmptyList) {
  core::MsgDecoder decoder;
  const auto decoded = decoder.decode(R"({"a":{},"b":{"x":1},"c":[{},[1]],"r":{"l":{}}})");
  const core::Msg& msg = *decoded.record();
  // Three rows are there beforehand, so the check for an empty vector proves that reading an empty
  // list removes old rows.
  std::vector<Row> rows(3);
  core::read_rows(msg, "a", rows, kRow);
  EXPECT_TRUE(rows.empty());
  std::vector<std::size_t> sizes;
  // The rule also holds for an element inside a list: {} counts 0 elements and [1] counts 1.
  for (const core::MsgList l : core::field<core::MsgList>(msg, "c").as<core::MsgList>())
    sizes.push_back(l.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 1}));
  core::for_fields(core::field<core::Msg>(msg, "r"),
                   [](const core::MsgField& f) { EXPECT_TRUE(f.as<core::MsgList>().empty()); });
  // The body must never run, so entering it at all is the failure.
  for (const core::Msg row : core::field<core::MsgList>(msg, "a"))
    ADD_FAILURE() << "a row of an empty list at " << row.path();
  EXPECT_EQ(fault_of([&] { core::field<core::MsgList>(msg, "b"); }), "field 'b' is not a list (got a record)");
}

TEST(TypedReaders, AKeptRecordIsAnOwnedCopy) {
  // Declared outside the block so that it outlives both the decoder and the decoded message. Its
  // text is taken only after they are gone.
  Record kept;
  {
    core::MsgDecoder decoder;
    const auto decoded = decoder.decode(R"({"a":[1,2.5,"x",true,null],"b":{"c":18446744073709551615}})");
    kept = decoded.record()->to_record();
    EXPECT_EQ(decoded.record()->to_json(), R"({"a":[1,2.5,"x",true,null],"b":{"c":18446744073709551615}})");
  }
  // The content equals the message's, but the writer differs: a Record writes the double 2.5 as
  // 2.5E0, while the message's own to_json above writes 2.5. Texts from the two must not be
  // compared directly.
  EXPECT_EQ(to_text(Value(kept)), R"({"a":[1,2.5E0,"x",true,null],"b":{"c":18446744073709551615}})");
}

// The module and the message code come first, then the fields in the order they were first set.
TEST(OutgoingRecords, FieldsInOrderListsAsArrays) {
  core::OutRecord inner{{"id", 3}};
  core::OutRecord r{{"goodsId", 29103}, {"name", "仙桃"}, {"ok", true}, {"price", 2.5}};
  // Setting goodsId again replaces its value in place: it becomes 7 but stays ahead of name and
  // does not move to the end or appear twice.
  r.set("list", List{1, "a", List{}}).set("inner", inner.record()).set("goodsId", 7);
  EXPECT_EQ(core::script_msg_text("peach", "Pick", r),
            R"({"module":"peach","msg_code":"Pick","goodsId":7,"name":"仙桃","ok":true,"price":2.5E0,)"
            R"("list":[1,"a",[]],"inner":{"id":3}})");
  EXPECT_EQ(core::json_text(Value()), "null");
  try {
    // A function has no JSON form, so writing one faults where a nil becomes null.
    core::json_text(Value(make_action([] {})));
    ADD_FAILURE() << "no fault";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "a function cannot be written as JSON");
  }
}

}  // namespace
}  // namespace fl::test

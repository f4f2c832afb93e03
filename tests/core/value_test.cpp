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
  for (const auto& [d, text] : cases)
    EXPECT_EQ(format_number(d), text) << d;
  EXPECT_EQ(format_number(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(format_number(std::int64_t{29103}), "29103");
}

TEST(ValueText, EachKindHasItsTextForm) {
  struct Obj : host::IObject {
  } obj;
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

TEST(ValueConversion, StrictReadersFaultNamingWhatWasWanted) {
  EXPECT_EQ(Value(5).to_integer("n"), 5);
  EXPECT_EQ(Value(5.0).to_integer("n"), 5);
  EXPECT_EQ(Value(-9.2233720368547758e18).to_integer("n"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Value(3).to_number("n"), 3.0);
  EXPECT_EQ(Value("x").to_text_strict("t"), "x");

  struct Case {
    std::function<void()> read;
    std::string error;
  };
  const Case cases[] = {
      {[] { Value(5.5).to_integer("goods id"); }, "goods id is not an integer (got number)"},
      {[] { Value("5").to_integer("goods id"); }, "goods id is not an integer (got text)"},
      {[] { Value().to_integer("goods id"); }, "goods id is not an integer (got nil)"},
      {[] { Value(true).to_integer("goods id"); }, "goods id is not an integer (got boolean)"},
      {[] { Value(9.2233720368547758e18).to_integer("n"); }, "n is not an integer (got number)"},
      {[] { Value(std::nan("")).to_integer("n"); }, "n is not an integer (got number)"},
      {[] { Value(std::numeric_limits<double>::infinity()).to_integer("n"); },
       "n is not an integer (got number)"},
      {[] { Value("1").to_number("n"); }, "n is not a number (got text)"},
      {[] { Value(1).to_text_strict("name"); }, "name is not a text (got integer)"},
      {[] { Value("f").to_function("cb"); }, "cb is not a function (got text)"},
      {[] { Value(Record()).to_function("cb"); }, "cb is not a function (got record)"},
      {[] { Function()({}); }, "call of an empty function"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << "no fault: " << c.error;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(ValueEquality, NumbersByValueFunctionsByIdentity) {
  EXPECT_EQ(Value(3), Value(3.0));
  EXPECT_NE(Value(3), Value(3.5));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_NE(Value("3"), Value(3));
  EXPECT_EQ(Value(std::make_shared<const boost::json::value>(boost::json::parse("[1]"))),
            Value(std::make_shared<const boost::json::value>(boost::json::parse("[1]"))));

  const Function f = make_action([] {});
  const Function copy = f;
  EXPECT_EQ(Value(f), Value(copy));
  EXPECT_NE(Value(f), Value(make_action([] {}))) << "each construction is its own identity";
}

TEST(ValueArgs, PastTheEndReadsAsNothing) {
  const std::vector<Value> values{1, "two"};
  const Args args(values);
  EXPECT_EQ(args.size(), 2u);
  EXPECT_TRUE(args[2].is_nil());
  EXPECT_EQ(args.from(1)[0], Value("two"));
  EXPECT_EQ(args.from(1).size(), 1u);
  EXPECT_EQ(args.from(5).size(), 0u);
  EXPECT_TRUE(args.from(5)[0].is_nil());
}

// ---- typed readers ------------------------------------------------------------------------------

enum class As { Bool, Int64, Int, Double, Text, View, Record, List };

/// Reads field "f" with field<T> or optional_field<T>: the value as text, or "! " and the fault.
template <class T, class TextOf>
std::string read_as_text(const core::Msg& msg, bool optional, TextOf text_of) {
  try {
    if (!optional) return text_of(core::field<T>(msg, "f"));
    const std::optional<T> v = core::optional_field<T>(msg, "f");
    return v ? "some " + text_of(*v) : "none";
  } catch (const core::FieldError& e) {
    return std::string("! ") + e.what();
  }
}

std::string read_field(const boost::json::object& record, As as, bool optional) {
  const core::Msg msg(record);
  switch (as) {
    case As::Bool:
      return read_as_text<bool>(msg, optional, [](bool b) { return std::string(b ? "true" : "false"); });
    case As::Int64:
      return read_as_text<std::int64_t>(msg, optional, [](std::int64_t i) { return std::to_string(i); });
    case As::Int: return read_as_text<int>(msg, optional, [](int i) { return std::to_string(i); });
    case As::Double: return read_as_text<double>(msg, optional, [](double d) { return format_number(d); });
    case As::Text: return read_as_text<std::string>(msg, optional, [](std::string s) { return s; });
    case As::View:
      return read_as_text<std::string_view>(msg, optional, [](std::string_view s) { return std::string(s); });
    case As::Record: return read_as_text<core::Msg>(msg, optional, [](core::Msg m) { return m.to_json(); });
    case As::List:
      return read_as_text<core::MsgList>(
          msg, optional, [](core::MsgList l) { return "list of " + std::to_string(l.size()); });
  }
  return "?";
}

TEST(TypedReaders, FieldAndOptionalFieldTable) {
  struct Case {
    const char* f;  // the JSON text of field "f", or null for a record without it
    As as;
    const char* field;     // what field<T> gives
    const char* optional;  // what optional_field<T> gives; null: the same as field<T>
  };
  const Case cases[] = {
      // Absent, and null counts as absent.
      {nullptr, As::Int64, "! field 'f' is missing", "none"},
      {"null", As::Text, "! field 'f' is missing", "none"},
      // Integers: whole doubles accepted, fractions and out-of-range refused.
      {"5", As::Int64, "5", "some 5"},
      {"5.0", As::Int64, "5", "some 5"},
      {"-0.0", As::Int64, "0", "some 0"},
      {"5.5", As::Int64, "! field 'f' is not an integer (got a number)", nullptr},
      {"\"5\"", As::Int64, "! field 'f' is not an integer (got a text)", nullptr},
      {"true", As::Int64, "! field 'f' is not an integer (got a boolean)", nullptr},
      {"9223372036854775807", As::Int64, "9223372036854775807", "some 9223372036854775807"},
      {"-9223372036854775808", As::Int64, "-9223372036854775808", "some -9223372036854775808"},
      {"9223372036854775808", As::Int64, "! field 'f' is not an integer (got an integer)", nullptr},
      {"1e19", As::Int64, "! field 'f' is not an integer (got a number)", nullptr},
      {"2147483647", As::Int, "2147483647", "some 2147483647"},
      {"-2147483648", As::Int, "-2147483648", "some -2147483648"},
      {"2147483648", As::Int, "! field 'f' is not an integer (got an integer)", nullptr},
      {"-2147483649", As::Int, "! field 'f' is not an integer (got an integer)", nullptr},
      {"3e9", As::Int, "! field 'f' is not an integer (got a number)", nullptr},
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
      {"{}", As::List, "! field 'f' is not a list (got a record)", nullptr},
  };
  for (const Case& c : cases) {
    boost::json::object record{{"module", "T"}};
    if (c.f) record["f"] = boost::json::parse(c.f);
    const std::string label = c.f ? c.f : "(absent)";
    EXPECT_EQ(read_field(record, c.as, false), c.field) << label;
    EXPECT_EQ(read_field(record, c.as, true), c.optional ? c.optional : c.field) << label;
  }
}

TEST(TypedReaders, ElementsNameTheListAndIndex) {
  const boost::json::object record = boost::json::parse(R"({"xs":[4,"a",null,5.0]})").as_object();
  const core::Msg msg(record);
  const core::MsgList xs = core::field<core::MsgList>(msg, "xs");
  EXPECT_EQ(core::element<std::int64_t>(xs, 0, "xs"), 4);
  EXPECT_EQ(core::element<int>(xs, 3, "xs"), 5);
  EXPECT_EQ(core::element<std::string>(xs, 1, "xs"), "a");

  const std::pair<std::function<void()>, std::string> faults[] = {
      {[&] { core::element<std::int64_t>(xs, 1, "xs"); }, "field 'xs[1]' is not an integer (got a text)"},
      // Inside a list a null is a value of its own, not an absent element.
      {[&] { core::element<std::int64_t>(xs, 2, "xs"); }, "field 'xs[2]' is not an integer (got null)"},
      {[&] { core::element<std::int64_t>(xs, 4, "xs"); }, "field 'xs[4]' is missing"},
  };
  for (const auto& [read, error] : faults) {
    try {
      read();
      ADD_FAILURE() << "no fault: " << error;
    } catch (const core::FieldError& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  }
}

TEST(TypedReaders, MessageHasIgnoresNullFields) {
  const boost::json::object record = boost::json::parse(R"({"a":0,"b":null,"c":""})").as_object();
  const core::Msg msg(record);
  EXPECT_TRUE(msg.has("a"));
  EXPECT_FALSE(msg.has("b"));
  EXPECT_TRUE(msg.has("c"));
  EXPECT_FALSE(msg.has("d"));
}

}  // namespace
}  // namespace fl::test

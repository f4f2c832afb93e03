// The common functions: trace lines and CSV table access through the host's script engine.
#include <string>
#include <vector>

#include "fl/host/game.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

// Calls the logging and CSV globals by name and checks both what they return and which lines the
// host records. The two lookups treat absence differently: the row call answers a table that is
// not served with nil and a trace line, while the cell call turns a missing table, row or column
// into a script error. The helpers convert a call's result into a host interface pointer, which
// can be null, so tests check it before reading through it.
class CommonFunctionTest : public LayerTest {
 protected:
  /// The row object `api_getCsvRow` gave, or null.
  host::ICsvRow* row(CallResult r) {
    // A failed call is recorded without stopping the test, so the cast still runs; it gives null
    // for an object of another type.
    EXPECT_TRUE(r.ok()) << r.error;
    return dynamic_cast<host::ICsvRow*>(r.value.if_object());
  }
  host::ICsvCell* cell(CallResult r) {
    EXPECT_TRUE(r.ok()) << r.error;
    return dynamic_cast<host::ICsvCell*>(r.value.if_object());
  }
};

TEST_F(CommonFunctionTest, LogAndErrorWriteTheTextFormOfTheirArgument) {
  // The double 3.0 prints without a fraction, 1.0 / 3 keeps fourteen digits, and nil becomes a
  // word while empty text stays an empty line.
  const std::pair<Value, std::string> cases[] = {
      {Value("登录成功"), "登录成功"},
      {Value(""), ""},
      {Value(42), "42"},
      {Value(-7), "-7"},
      {Value(3.0), "3"},
      {Value(0.5), "0.5"},
      {Value(1.0 / 3), "0.33333333333333"},
      {Value(), "nil"},
      {Value(true), "true"},
  };
  std::vector<std::string> lines;
  for (const auto& [value, text] : cases) {
    EXPECT_TRUE(call("api_log", {value}).ok());
    EXPECT_TRUE(call("api_error", {value}).ok());
    expectError(text);
    lines.push_back(text);
  }
  EXPECT_EQ(events("trace"), lines);
  EXPECT_EQ(events("error"), lines);
}

TEST_F(CommonFunctionTest, CsvRowOfAServedTable) {
  // DemoTable is served from the host's data folder.
  host::ICsvRow* r = row(call("api_getCsvRow", {"DemoTable", "1"}));
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->IsInvalid());
  ASSERT_NE(r->GetCol("name"), nullptr);
  EXPECT_EQ(r->GetCol("name")->GetString(), "初入仙途");

  // A number key is looked up by its text.
  r = row(call("api_getCsvRow", {"DemoTable", 2}));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetCol("name")->GetString(), "筑基");

  // A key without a row gives the host's invalid row, which the callers test.
  for (Value key : {Value("99"), Value(1.5), Value()}) {
    // Here the pointer is not null even though the row is absent, so callers need IsInvalid as
    // well as a null check.
    r = row(call("api_getCsvRow", {"DemoTable", key}));
    ASSERT_NE(r, nullptr) << to_text(key);
    EXPECT_TRUE(r->IsInvalid()) << to_text(key);
  }

  host().add_csv("Reward", "id,count\n7,30\n");
  r = row(call("api_getCsvRow", {"Reward", 7}));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetCol("count")->GetInt32(), 30);
  EXPECT_TRUE(events("trace").empty());
}

TEST_F(CommonFunctionTest, CsvRowOfATableNotServedWritesItsNameAndGivesNothing) {
  // "demotable" differs from the served DemoTable only in case, so table names match
  // case-sensitively.
  for (const char* name : {"NoSuchTable", "demotable", ""}) {
    CallResult r = call("api_getCsvRow", {name, "1"});
    EXPECT_TRUE(r.ok()) << name;
    EXPECT_TRUE(r.value.is_nil()) << name;
  }
  EXPECT_EQ(events("trace"),
            (std::vector<std::string>{"file is nil:NoSuchTable", "file is nil:demotable", "file is nil:"}));
}

TEST_F(CommonFunctionTest, CsvVarOfAServedCell) {
  host::ICsvCell* c = cell(call("api_getCsvVar", {"DemoTable", 1, "rewards"}));
  ASSERT_NE(c, nullptr);
  // The text splits at semicolons into three parts, counted from zero: index 2 gives 1003, as a
  // number rather than text.
  EXPECT_EQ(c->GetString(), "1001;1002;1003");
  EXPECT_EQ(c->GetTableSize(), 3);
  EXPECT_EQ(c->GetTableValue(2), Value(1003));
  c = cell(call("api_getCsvVar", {"DemoTable", "2", "id"}));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetInt32(), 2);
}

TEST_F(CommonFunctionTest, CsvVarFaultsForWhatIsNotThere) {
  struct Case {
    Value table, key, column;
    std::string error;
  };
  // A nil key counts as a row that is not found, but the table and column names must be text: the
  // number 3 is refused, not converted.
  const Case cases[] = {
      {"NoSuchTable", "1", "name", "api_getCsvVar: table NoSuchTable is not served"},
      {"DemoTable", "99", "name", "api_getCsvVar: table DemoTable has no row 99"},
      {"DemoTable", Value(), "name", "api_getCsvVar: table DemoTable has no row nil"},
      {"DemoTable", "1", "level", "api_getCsvVar: table DemoTable has no column level"},
      {Value(), "1", "name", "api_getCsvVar: table name is not a text (got nil)"},
      {"DemoTable", "1", Value(3), "api_getCsvVar: column name is not a text (got integer)"},
  };
  for (const Case& c : cases) {
    // The reported line carries the function name twice, once from the call and once from the
    // error itself, while r.error holds it once.
    expectFailure("api_getCsvVar: " + c.error);
    CallResult r = call("api_getCsvVar", {c.table, c.key, c.column});
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.value.is_nil());
  }
  EXPECT_TRUE(events("trace").empty()) << "no \"file is nil:\" line: the fault says it";
  // A good lookup still works after the six faults.
  EXPECT_NE(cell(call("api_getCsvVar", {"DemoTable", "1", "name"})), nullptr);
}

}  // namespace
}  // namespace fl::test

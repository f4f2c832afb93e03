/*
 * Puts tracing and CSV lookup on top of the host, as plain C++ functions and as script globals
 * that unpack their arguments and forward to them. Both lookups share one table search but differ
 * when the table is not served: the row lookup traces and returns null, while the cell lookup
 * throws.
 */
#include "base/common_function.h"

#include <string>

namespace fl::base {

void api_log(host::IHost& host, const Value& text) {
  host.API_Trace(to_text(text));
}

void api_error(host::IHost& host, const Value& text) {
  host.API_TraceError(to_text(text));
}

namespace {
// A missing script engine and an unserved table both give null without a trace, so the caller
// chooses how to report it.
host::ICsvTable* served_table(host::IHost& host, std::string_view table) {
  host::IScriptEngine* engine = host.core().getScripEngine();
  return engine ? engine->GetCsvScript(table) : nullptr;
}
}  // namespace

host::ICsvTable* api_getCsvTable(host::IHost& host, std::string_view table) {
  host::ICsvTable* csv = served_table(host, table);
  if (!csv) host.API_Trace("file is nil:" + std::string(table));
  return csv;
}

host::ICsvRow* api_getCsvRow(host::IHost& host, std::string_view table, std::string_view key) {
  host::ICsvTable* csv = api_getCsvTable(host, table);
  return csv ? csv->GetRow(key) : nullptr;
}

host::ICsvCell* api_getCsvVar(host::IHost& host, std::string_view table, std::string_view key,
                              std::string_view column) {
  host::ICsvTable* csv = served_table(host, table);
  if (!csv) throw ScriptError("api_getCsvVar: table " + std::string(table) + " is not served");
  host::ICsvRow* row = csv->GetRow(key);
  // A key without a row can come back as a non-null but invalid row, so the null check alone would
  // let it through to GetCol.
  if (!row || row->IsInvalid())
    throw ScriptError("api_getCsvVar: table " + std::string(table) + " has no row " + std::string(key));
  host::ICsvCell* cell = row->GetCol(column);
  if (!cell)
    throw ScriptError("api_getCsvVar: table " + std::string(table) + " has no column " + std::string(column));
  return cell;
}

void CommonFunction::load() {
  host::IHost& host = this->host();
  global("api_log", [&host](const Args& a) {
    api_log(host, a[0]);
  });
  global("api_error", [&host](const Args& a) {
    api_error(host, a[0]);
  });
  global("api_getCsvRow", [&host](const Args& a) -> Value {
    // The table name has to be text already, while the key goes through to_text, so a script may
    // pass a number as the key.
    const std::string& table = a[0].to_text_strict("api_getCsvRow: table name");
    return static_cast<host::IObject*>(api_getCsvRow(host, table, to_text(a[1])));
  });
  global("api_getCsvVar", [&host](const Args& a) -> Value {
    const std::string& table = a[0].to_text_strict("api_getCsvVar: table name");
    const std::string& column = a[2].to_text_strict("api_getCsvVar: column name");
    return static_cast<host::IObject*>(api_getCsvVar(host, table, to_text(a[1]), column));
  });
}

}  // namespace fl::base

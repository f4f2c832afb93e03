// Common functions every module uses: trace lines and CSV table access.
#pragma once

#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::base {

/// `api_log`: writes a value's text as an information line.
void api_log(host::IHost& host, const Value& text);
/// `api_error`: writes a value's text as an error line.
void api_error(host::IHost& host, const Value& text);
/// A CSV table the host serves, or null with the trace "file is nil:" and its name.
host::ICsvTable* api_getCsvTable(host::IHost& host, std::string_view table);
/// `api_getCsvRow`: the host's row for a key in a CSV table (an invalid row for a key without one).
/// A table the host does not serve writes "file is nil:" with its name and gives null.
host::ICsvRow* api_getCsvRow(host::IHost& host, std::string_view table, std::string_view key);
/// `api_getCsvVar`: the cell of a row and column. A table the host does not serve, a key without
/// a row or a column the table lacks is a fault of the call.
host::ICsvCell* api_getCsvVar(host::IHost& host, std::string_view table, std::string_view key,
                              std::string_view column);

/// The module `Data/Scp/logic/common_function`: publishes the functions above by name.
class CommonFunction : public core::Module {
 public:
  using core::Module::Module;
  void load() override;
};

}  // namespace fl::base

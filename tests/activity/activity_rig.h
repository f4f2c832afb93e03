// A simulated host whose CSV tables a test chooses before the layer starts (the activity records
// are built once, at load), for the cases the bundled tables do not show: missing tables, missing
// rows, bad cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/rig.h"
#include "support/transcript_lines.h"

namespace fl::test {

struct CsvRig : sim::SimRig {
  /// A host with the bundled host data and only the given CSV tables (name, text); then started.
  explicit CsvRig(const CsvTables& tables)
      : SimRig(tables, *sim::read_text_file(sim::SimHost::default_data_dir() + "/host.json"),
               sim::SimHost::default_data_dir()) {}

  /// The texts of the transcript's events of one kind, in order.
  std::vector<std::string> events(std::string_view kind) { return texts_of(host.transcript(), 0, {kind}); }
};

}  // namespace fl::test

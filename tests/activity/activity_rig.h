// A simulated host whose CSV tables a test chooses before the layer starts (the activity records
// are built once, at load), for the cases the bundled tables do not show: missing tables, missing
// rows, bad cells.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fl/layer.h"
#include "sim/sim_host.h"

namespace fl::test {

struct CsvRig {
  /// A host with the bundled host data and only the given CSV tables (name, text); then started.
  explicit CsvRig(std::vector<std::pair<std::string, std::string>> tables)
      : host(*sim::read_text_file(sim::SimHost::default_data_dir() + "/host.json"), "",
             sim::SimHost::default_data_dir()) {
    for (const auto& [name, text] : tables)
      host.add_csv(name, text);
    host.attach(layer);
    started = layer.start();
  }

  /// The texts of the transcript's events of one kind, in order.
  std::vector<std::string> events(std::string_view kind) {
    std::vector<std::string> out;
    for (const auto& e : host.transcript().events())
      if (e.kind == kind) out.push_back(e.text);
    return out;
  }

  sim::SimHost host;
  Layer layer{host};
  CallResult started;
};

}  // namespace fl::test

// A simulated host with its layer attached and started: what tests, benchmarks, the fuzz target
// and the app all begin with.
#pragma once

#include <string>
#include <string_view>

#include "fl/layer.h"
#include "sim/sim_host.h"

namespace fl::sim {

struct SimRig {
  /// Over the bundled data folder.
  explicit SimRig(bool recording = true) : host() { begin(recording); }
  /// Over the given host data and CSV folder.
  SimRig(std::string_view host_json, std::string csv_dir, bool recording = true)
      : host(host_json, std::move(csv_dir)) {
    begin(recording);
  }
  /// Over the bundled data folder, with another module table (tests, trimmed builds).
  explicit SimRig(const core::ModuleTable& table, bool recording = true) : host(), layer(host, table) {
    begin(recording);
  }
  SimRig(const SimRig&) = delete;
  SimRig& operator=(const SimRig&) = delete;

  SimHost host;
  Layer layer{host};
  CallResult started;  ///< what `start()` gave back

 private:
  void begin(bool recording) {
    host.transcript().set_recording(recording);
    host.attach(layer);
    started = layer.start();
  }
};

}  // namespace fl::sim

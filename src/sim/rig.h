// A simulated host with its layer attached and started: what tests, benchmarks, the fuzz target
// and the app all begin with.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fl/layer.h"
#include "sim/sim_host.h"

namespace fl::sim {

struct SimRig {
  /// CSV tables by name and text.
  using CsvTables = std::vector<std::pair<std::string, std::string>>;

  /// Over the bundled data folder.
  explicit SimRig(bool recording = true) : host() { begin(recording); }
  /// Over the given host data and CSV folder; with `host_calls`, the host calls of the start-up
  /// are recorded too.
  SimRig(std::string_view host_json, std::string csv_dir, bool recording = true, bool host_calls = false)
      : host(host_json, std::move(csv_dir)) {
    begin(recording, host_calls);
  }
  /// Over the given host data, whose includes are read from `data_dir`, with only the given CSV
  /// tables (no CSV folder), added before the layer starts.
  SimRig(const CsvTables& tables, std::string_view host_json, std::string data_dir, bool recording = true)
      : host(host_json, "", std::move(data_dir)) {
    for (const auto& [name, text] : tables)
      host.add_csv(name, text);
    begin(recording);
  }
  /// Over the bundled data folder with more host data applied before the layer starts (a layout
  /// short of a control, say).
  explicit SimRig(const boost::json::object& extra_host_data, bool recording = true) : host() {
    host.apply_host_data(extra_host_data);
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

  /// Leaves of the start-up only what went wrong (failures, error traces, missing controls), so a
  /// session's transcript shows what the session did and not every window each module built.
  void trim_startup() {
    std::vector<Event> kept;
    for (const Event& e : host.transcript().events())
      if (e.kind == "failure" || e.kind == "error" || e.kind == "missing") kept.push_back(e);
    host.transcript().clear();
    for (Event& e : kept)
      host.transcript().add(e.kind, std::move(e.text));
  }

 private:
  void begin(bool recording, bool host_calls = false) {
    host.transcript().set_recording(recording);
    host.set_record_host_calls(host_calls);
    host.attach(layer);
    started = layer.start();
  }
};

}  // namespace fl::sim

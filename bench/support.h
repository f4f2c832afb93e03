// What every benchmark of the layer stands on: a started layer on a quiet simulated host, a count
// of heap allocations, and the three figures of a message: its bare simdjson parse, its decode by
// the layer's decoder, and its dispatch end to end (decode, route, handler, drawing on the host).
//
// A feature module's benchmark file registers its messages in one line each:
//   FL_MESSAGE_BENCHMARK(landwar_getRank, make_rank_text, [](fl::bench::Quiet& q) { q.login(); });
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "fl/layer.h"
#include "sim/rig.h"

namespace fl::bench {

/// Heap allocations made by this process so far (every operator new).
std::uint64_t allocations() noexcept;
/// Sets a counter of a benchmark to the heap allocations made since `allocs_before`, per iteration.
void count_allocations(benchmark::State& state, const char* counter, std::uint64_t allocs_before);

/// The bundled host data's text, read once.
const std::string& host_json();

/// A started layer on the bundled host data, with the transcript off.
struct Quiet : sim::SimRig {
  Quiet();
  /// The host's login (`On_HeroLogin`) and data-ready round, as a session starts.
  void login();
};

/// Registers the bare parse, the decode and the dispatch of one message under a name.
/// `setup` runs once on the layer before the dispatches are timed (open a window, log in...).
int message_benchmarks(const std::string& name, std::function<std::string()> text,
                       std::function<void(Quiet&)> setup = {});

}  // namespace fl::bench

#define FL_MESSAGE_BENCHMARK_CAT(a, b) a##b
#define FL_MESSAGE_BENCHMARK_NAME(a, b) FL_MESSAGE_BENCHMARK_CAT(a, b)
/// Registers the three figures of a message (see `message_benchmarks`).
#define FL_MESSAGE_BENCHMARK(name, ...)                                                          \
  static const int FL_MESSAGE_BENCHMARK_NAME(fl_message_benchmark_, __LINE__) [[maybe_unused]] = \
      ::fl::bench::message_benchmarks(#name, __VA_ARGS__)

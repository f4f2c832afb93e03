/*
 * Replaces the global allocation operators with counting ones, then registers three benchmarks per
 * message on top of that counter. Each benchmark warms its parser, decoder or layer, notes the
 * counter, runs the timed loop and passes the earlier count to `per_message`, which turns the
 * difference into a per-iteration figure. Work done before the count is noted stays out of the
 * figure, so the snapshot has to come last before the loop.
 */
#include "support.h"

#include <simdjson.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/msg.h"
#include "core/runtime.h"

namespace {
// Relaxed order is enough, since only the total matters and no other data is published through it.
std::atomic<std::uint64_t> g_allocations{0};
}

// Every allocation of the process is counted, so a benchmark can show the allocations per message.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would read here as out of memory, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace fl::bench {

std::uint64_t allocations() noexcept {
  return g_allocations.load(std::memory_order_relaxed);
}

void count_allocations(benchmark::State& state, const char* counter, std::uint64_t allocs_before) {
  // Dividing as doubles keeps fractions: 1 allocation over 4 iterations shows 0.25, not 0.
  state.counters[counter] = benchmark::Counter(static_cast<double>(allocations() - allocs_before) /
                                               static_cast<double>(state.iterations()));
}

const std::string& host_json() {
  // If the read throws, the static stays uninitialized and the next call tries again.
  static const std::string text = [] {
    const std::string path = sim::SimHost::default_data_dir() + "/host.json";
    std::optional<std::string> t = sim::read_text_file(path);
    if (!t) throw std::runtime_error("cannot read " + path);
    return std::move(*t);
  }();
  return text;
}

Quiet::Quiet() : SimRig(host_json(), sim::SimHost::default_data_dir() + "/csv", /*recording=*/false) {}

void Quiet::login() {
  host.call("On_HeroLogin");
  host.call("On_HeroAllDataReady");
}

namespace {

void per_message(benchmark::State& state, std::uint64_t allocs_before, std::size_t bytes) {
  count_allocations(state, "allocs_per_msg", allocs_before);
  state.counters["msg_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

int message_benchmarks(const std::string& name, std::function<std::string()> make_text,
                       std::function<void(Quiet&)> setup) {
  // The registered lambdas run after this function has returned, so they share ownership of the
  // text. Whichever runs first builds it.
  auto text = std::make_shared<std::optional<std::string>>();
  auto get = [text, make_text]() -> const std::string& {
    if (!*text) *text = make_text();
    return **text;
  };

  benchmark::RegisterBenchmark((name + "/bare_parse").c_str(), [get](benchmark::State& state) {
    const std::string& t = get();
    simdjson::dom::parser parser;
    simdjson::dom::element e;
    // This first parse rejects bad text and also grows the parser's buffers before the count
    // starts.
    if (parser.parse(t.data(), t.size()).get(e)) {
      state.SkipWithError("not valid JSON");
      return;
    }
    const std::uint64_t before = allocations();
    for (auto _ : state) {
      auto r = parser.parse(t.data(), t.size());
      benchmark::DoNotOptimize(r);
    }
    per_message(state, before, t.size());
  });

  benchmark::RegisterBenchmark((name + "/decode").c_str(), [get](benchmark::State& state) {
    const std::string& t = get();
    core::MsgDecoder decoder;
    { auto warm = decoder.decode(t); }
    const std::uint64_t before = allocations();
    for (auto _ : state) {
      auto d = decoder.decode(t);
      benchmark::DoNotOptimize(d.record());
    }
    per_message(state, before, t.size());
  });

  benchmark::RegisterBenchmark((name + "/dispatch").c_str(), [get, setup](benchmark::State& state) {
    const std::string& t = get();
    // The library may call this function several times while it settles the iteration count; each
    // call gets a fresh layer and its own setup.
    Quiet q;
    if (setup) setup(q);
    // Twice before the count: a handler that reads into a scratch cache and swaps it in has
    // warmed both sides by then, so the count is what every later message costs.
    for (int warm = 0; warm < 2; ++warm) {
      if (CallResult r = q.layer.dispatch_script_msg(t); !r.ok()) {
        state.SkipWithError(r.error.c_str());
        return;
      }
    }
    const std::uint64_t before = allocations();
    for (auto _ : state) {
      CallResult r = q.layer.dispatch_script_msg(t);
      benchmark::DoNotOptimize(r);
    }
    per_message(state, before, t.size());
  });
  // The value only gives the macro's static something to initialize, which makes registration
  // happen during static initialization.
  return 0;
}

}  // namespace fl::bench

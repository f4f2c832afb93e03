// The cost of one host call into the layer on the simulated host (transcript off): start-up with
// every module loaded, one script message dispatched, one click. Each dispatch figure stands
// beside the bare parse of the same text, so the layer's own routing cost reads as the ratio.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/msg.h"
#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/rig.h"
#include "sim/sim_host.h"

namespace {

using fl::Value;
using fl::sim::SimHost;

const std::string& host_json() {
  static const std::string text = [] {
    const std::string path = SimHost::default_data_dir() + "/host.json";
    std::optional<std::string> text = fl::sim::read_text_file(path);
    if (!text) throw std::runtime_error("cannot read " + path);
    return std::move(*text);
  }();
  return text;
}

std::string csv_dir() {
  return SimHost::default_data_dir() + "/csv";
}

// A ranking page as the server sends it: 66 rows of about 90 bytes, some 6 KB in all.
std::string ranking_text() {
  boost::json::array rows;
  for (int i = 1; i <= 66; ++i) {
    rows.push_back(boost::json::object{{"rank", i},
                                       {"actorId", 100000 + i * 37},
                                       {"name", "玩家" + std::to_string(1000 + i)},
                                       {"level", 90 - i / 3},
                                       {"power", 1500000 - i * 9731},
                                       {"clan", i % 3 ? "长风" : ""}});
  }
  return boost::json::serialize(boost::json::object{{"module", "Ranking"},
                                                    {"msg_code", "RankList"},
                                                    {"rankType", 3},
                                                    {"page", 1},
                                                    {"list", std::move(rows)}});
}

enum class Message { OpenWnd, NoHandler, Ranking };

const std::string& message_text(Message m) {
  static const std::string open_wnd = R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})";
  static const std::string no_handler = R"({"module":"NoSuchModule","msg_code":"OpenWnd","wndID":1028})";
  static const std::string ranking = ranking_text();
  switch (m) {
    case Message::OpenWnd: return open_wnd;
    case Message::NoHandler: return no_handler;
    case Message::Ranking: return ranking;
  }
  return open_wnd;
}

// One started layer on a quiet host, with a test module "Ranking" whose handler reads a few fields
// the way a feature module does.
struct Started : fl::sim::SimRig {
  std::int64_t checksum = 0;

  Started() : SimRig(host_json(), csv_dir(), /*recording=*/false) {
    layer.runtime().reg_module_msg_handler("Ranking", [this](const fl::core::Msg& msg) {
      using fl::core::field;
      if (field<std::string_view>(msg, "msg_code") != "RankList") return;
      checksum += field<int>(msg, "rankType") + field<int>(msg, "page");
      int shown = 0;
      for (const fl::core::Msg row : field<fl::core::MsgList>(msg, "list")) {
        if (shown++ == 10) break;
        checksum +=
            field<int>(row, "rank") + static_cast<std::int64_t>(field<std::string_view>(row, "name").size());
      }
    });
  }
};

void BM_Startup(benchmark::State& state) {
  const std::string& json = host_json();
  const std::string dir = csv_dir();
  for (auto _ : state) {
    fl::sim::SimRig rig(json, dir, /*recording=*/false);
    if (!rig.started.ok()) {
      state.SkipWithError(rig.started.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(rig.layer.has_global("On_HeroLogin"));
  }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMicrosecond);

void BM_BareParse(benchmark::State& state, Message m) {
  const std::string& text = message_text(m);
  boost::json::parse_options opt;
  opt.max_depth = fl::core::kMaxScriptMsgDepth;
  boost::json::parser parser(boost::json::storage_ptr(), opt);
  for (auto _ : state) {
    parser.reset();
    boost::json::error_code ec;
    parser.write(text.data(), text.size(), ec);
    boost::json::value v = parser.release();
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["msg_bytes"] = static_cast<double>(text.size());
}

void BM_Dispatch(benchmark::State& state, Message m) {
  const std::string& text = message_text(m);
  Started s;
  if (fl::CallResult r = s.layer.dispatch_script_msg(text); !r.ok()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  for (auto _ : state) {
    fl::CallResult r = s.layer.dispatch_script_msg(text);
    benchmark::DoNotOptimize(r);
  }
  benchmark::DoNotOptimize(s.checksum);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["msg_bytes"] = static_cast<double>(text.size());
}

BENCHMARK_CAPTURE(BM_BareParse, open_wnd, Message::OpenWnd);
BENCHMARK_CAPTURE(BM_Dispatch, open_wnd, Message::OpenWnd);
BENCHMARK_CAPTURE(BM_BareParse, no_handler, Message::NoHandler);
BENCHMARK_CAPTURE(BM_Dispatch, no_handler, Message::NoHandler);
BENCHMARK_CAPTURE(BM_BareParse, ranking_6k, Message::Ranking);
BENCHMARK_CAPTURE(BM_Dispatch, ranking_6k, Message::Ranking);

// One question of the ask box and its answer by a click on the first button.
void BM_AskAndClick(benchmark::State& state) {
  Started s;
  const Value args[] = {Value("确定吗？"), Value(), Value(), Value()};
  for (auto _ : state) {
    fl::CallResult r = s.layer.call("MsgAskBox.ShowAskBox", fl::Args(args, 4));
    if (!r.ok()) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    s.host.click("792/按钮1");
  }
}
BENCHMARK(BM_AskAndClick);

// The question alone, on a box already shown, so the click's share reads as the difference.
void BM_Ask(benchmark::State& state) {
  Started s;
  const Value args[] = {Value("确定吗？"), Value(), Value(), Value()};
  for (auto _ : state) {
    fl::CallResult r = s.layer.call("MsgAskBox.ShowAskBox", fl::Args(args, 4));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Ask);

}  // namespace

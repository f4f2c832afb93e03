// The cost of one host call into the layer on the simulated host (transcript off): start-up with
// every module loaded, one script message dispatched, one click. Each message stands beside its
// bare simdjson parse and its decode, so the layer's own cost reads as the ratios.
#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "core/module.h"
#include "core/msg.h"
#include "core/runtime.h"
#include "support.h"

namespace {

using fl::Value;
using fl::bench::Quiet;

// A ranking reply as the server sends it: 75 rows over three lists and the own counts, some 5 KB.
std::string ranking_text() {
  boost::json::object reply{{"module", "Ranking"}, {"msg_code", "RankList"}, {"rankType", 3}, {"page", 1}};
  const char* lists[] = {"clanRank", "killRank", "scoreRank"};
  for (int l = 0; l < 3; ++l) {
    boost::json::array rows;
    for (int i = 1; i <= 25; ++i)
      rows.push_back(boost::json::object{{"rank", i},
                                         {"name", "玩家" + std::to_string(1000 + i + l * 25)},
                                         {"clanName", i % 3 ? "长风" : ""},
                                         {"value", 1500000 - i * 9731}});
    reply[lists[l]] = std::move(rows);
  }
  reply["myKill"] = 12;
  reply["myScore"] = 3400;
  return boost::json::serialize(reply);
}

// A test module "Ranking" whose handler reads every row into typed rows, as a feature does.
struct RankRow {
  int rank;
  std::string name;
  std::string clan;
  std::int64_t value;
};

void ranking_module(Quiet& q) {
  auto rows = std::make_shared<std::vector<RankRow>>();
  rows->reserve(80);
  q.layer.runtime().reg_module_msg_handler("Ranking", [rows](const fl::core::Msg& msg) {
    using fl::core::field;
    rows->clear();
    for (const char* list : {"clanRank", "killRank", "scoreRank"})
      for (const fl::core::Msg row : field<fl::core::MsgList>(msg, list))
        rows->push_back(RankRow{field<int>(row, "rank"), std::string(field<std::string_view>(row, "name")),
                                std::string(field<std::string_view>(row, "clanName")),
                                field<std::int64_t>(row, "value")});
  });
}

// A module "Probe" with a route table whose handler reads one field: the layer's own cost of a
// small message (decode, module, route, field) with no host work after it.
struct Probe : fl::core::Module {
  using Module::Module;
  std::int64_t sum = 0;
  void on_ping(const fl::core::Msg& msg) { sum += fl::core::field<std::int64_t>(msg, "n"); }
  static const fl::core::Route<Probe> kRoutes[];
  void load() override;
};
const fl::core::Route<Probe> Probe::kRoutes[] = {
    {"other", &Probe::on_ping, R"({"module":"Probe","msg_code":"other","n":1})"},
    {"ping", &Probe::on_ping, R"({"module":"Probe","msg_code":"ping","n":1})"},
};
void Probe::load() {
  routes("Probe", kRoutes);
}

FL_MESSAGE_BENCHMARK(
    small_routed, [] { return std::string(R"({"module":"Probe","msg_code":"ping","n":7})"); },
    [](Quiet& q) { q.layer.runtime().add_module<Probe>(); });
FL_MESSAGE_BENCHMARK(open_wnd, [] {
  return std::string(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})");
});
FL_MESSAGE_BENCHMARK(no_handler, [] {
  return std::string(R"({"module":"NoSuchModule","msg_code":"OpenWnd","wndID":1028})");
});
FL_MESSAGE_BENCHMARK(ranking_5k, ranking_text, ranking_module);

void BM_Startup(benchmark::State& state) {
  const std::string& json = fl::bench::host_json();
  const std::string dir = fl::sim::SimHost::default_data_dir() + "/csv";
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

// A layer destroyed and started again on one host, as a script reload does.
void BM_Reload(benchmark::State& state) {
  fl::sim::SimHost host(fl::bench::host_json(), fl::sim::SimHost::default_data_dir() + "/csv");
  host.transcript().set_recording(false);
  for (auto _ : state) {
    fl::Layer layer(host);
    host.attach(layer);
    layer.start();
    layer.call("MsgAskBox.ShowAskBox", {"确定吗？", Value(), Value(), Value()});
  }
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMicrosecond);

// One question of the ask box and its answer by a click on the first button.
void BM_AskAndClick(benchmark::State& state) {
  Quiet s;
  for (auto _ : state) {
    fl::CallResult r = s.layer.call("MsgAskBox.ShowAskBox", {"确定吗？", Value(), Value(), Value()});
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
  Quiet s;
  for (auto _ : state) {
    fl::CallResult r = s.layer.call("MsgAskBox.ShowAskBox", {"确定吗？", Value(), Value(), Value()});
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Ask);

}  // namespace

// The presentation pieces and the host's queries of them, one host call each on a quiet simulated
// host, with the heap allocations per call: the level-up popup's window event, the box reward of a
// cubic row, the dream-board points, the item-gain keyframes and a small window built from data.
// No handler of these modules draws a list from a server message.
#include <string>

#include "support.h"

namespace {

using fl::Value;
using fl::bench::Quiet;

// Runs one call per iteration and reports the allocations each made.
template <class F>
void per_call(benchmark::State& state, F&& call) {
  Quiet q;
  const std::uint64_t before = fl::bench::allocations();
  for (auto _ : state) {
    if (!call(q)) {
      state.SkipWithError("the call failed");
      break;
    }
  }
  fl::bench::count_allocations(state, "allocs_per_call", before);
}

bool ok(const fl::CallResult& r) {
  benchmark::DoNotOptimize(r.value);
  return r.ok();
}

void BM_LevelUpPopup(benchmark::State& state) {
  std::int64_t level = 0;
  per_call(state, [&level](Quiet& q) {
    q.host.raise_event("1088", 108800, ++level % 200, 0);
    return true;
  });
}
BENCHMARK(BM_LevelUpPopup);

void BM_GetRewardByGoodsID(benchmark::State& state) {
  per_call(state, [](Quiet& q) { return ok(q.layer.call("GetRewardByGoodsID", {20031})); });
}
BENCHMARK(BM_GetRewardByGoodsID);

void BM_PDreamPoints(benchmark::State& state) {
  per_call(state, [](Quiet& q) { return ok(q.layer.call("PDream_GetPointValue", {4})); });
}
BENCHMARK(BM_PDreamPoints);

void BM_GoodsAniKeyframes(benchmark::State& state) {
  per_call(state, [](Quiet& q) { return ok(q.layer.call("get_goods_ani_cfg", {1, 0})); });
}
BENCHMARK(BM_GoodsAniKeyframes);

void BM_CreateWindow(benchmark::State& state) {
  const std::string config =
      R"({"wndtype":"mainwnd","id":5000,"erect":[440,200,400,300],"subwnd":[)"
      R"({"wndtype":"xlabel","name":"title","caption":"公告","erect":[10,10,380,24]},)"
      R"({"wndtype":"xbutton","name":"ok","caption":"确定","onclick":"On_Show_HelpWnd","tag1":1}]})";
  per_call(state, [&config](Quiet& q) { return ok(q.layer.call("api_create_wnd", {config})); });
}
BENCHMARK(BM_CreateWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

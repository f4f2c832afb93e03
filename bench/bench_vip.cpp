// The VIP gift list ("cb_vipgiftlist"): ten levels with their privileges and three rewards each,
// as the server sends them. The first reply is read whole into typed rows and fixes the list; every
// later one merges only the claim states by id. Either way window 872 is redrawn (level line, bar,
// hint, privileges, ten pages with their rewards) and event 81503 goes to the main interface.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "support.h"

namespace {

// The reply with ten levels, or with none (which keeps a layer's list empty), under a module.
std::string vip_reply(int levels = 10, const char* module = "ACT_VIP_GIFT") {
  boost::json::array gifts;
  for (int i = 1; i <= levels; ++i) {
    gifts.push_back(boost::json::object{
        {"id", i},
        {"viplevel", i},
        {"canget", i <= 2 ? 1 : 0},
        {"description", "#(color,yellow)VIP" + std::to_string(i) + "特权#(color,restore)#(br,1)每日体力+" +
                            std::to_string(10 * i) + "，副本次数+" + std::to_string(i)},
        {"rewards",
         boost::json::array{
             boost::json::object{{"rewardtype", "money"}, {"id", 5}, {"nums", 100 * i}},
             boost::json::object{{"rewardtype", "goods"}, {"id", 24052}, {"nums", 2 * i}, {"quality", 3}},
             boost::json::object{{"rewardtype", "money"}, {"id", 30}, {"nums", 500}}}}});
  }
  return boost::json::serialize(boost::json::object{{"module", module},
                                                    {"msg_code", "cb_vipgiftlist"},
                                                    {"updatetime", 1798720000},
                                                    {"giftlist",
                                                     {{"gifts", gifts},
                                                      {"curviplevel", 3},
                                                      {"nextlevelleft", 750},
                                                      {"tempviplevel", 0},
                                                      {"curNeedMoney", 1000}}}});
}

// The first reply, each on a layer that holds no list yet. Not timed: the layer's start, and two
// warm-up messages, the same text for a module without a handler (the decoder's buffers) and a
// reply without rows (the route and the drawing; the list stays empty).
void BM_VipGiftListFirstFill(benchmark::State& state) {
  const std::string text = vip_reply();
  const std::string unrouted = vip_reply(10, "NoSuchModule");
  const std::string empty = vip_reply(0);
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto q = std::make_unique<fl::bench::Quiet>();
    q->login();
    q->layer.dispatch_script_msg(unrouted);
    q->layer.dispatch_script_msg(empty);
    state.ResumeTiming();
    const std::uint64_t before = fl::bench::allocations();
    fl::CallResult r = q->layer.dispatch_script_msg(text);
    allocs += fl::bench::allocations() - before;
    state.PauseTiming();
    if (!r.ok()) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    q.reset();
    state.ResumeTiming();
  }
  state.counters["allocs_per_msg"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  state.counters["msg_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_VipGiftListFirstFill)->Iterations(400);

}  // namespace

// A later reply of the same rows: the list held, only the claim states are read.
FL_MESSAGE_BENCHMARK(
    vip_gift_list_merge, [] { return vip_reply(); },
    [](fl::bench::Quiet& q) {
      q.login();
      q.layer.dispatch_script_msg(vip_reply());
    });

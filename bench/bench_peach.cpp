// The peach garden's reward reply: the handler reads the goods pairs and draws the reward window's
// slots (goods boxes and names) on the simulated host.
#include <string>

#include "support.h"

namespace {

std::string reward_of_two() {
  return R"({"module":"peach","msg_code":"OnShowReward","goodsList":[[28031,20],[28034,1],[28035,1]],)"
         R"("RewardDesc":"蟠桃园奖励"})";
}

std::string reward_of_one() {
  return R"({"module":"peach","msg_code":"OnShowReward","goodsList":[[25705,1]],"RewardDesc":"蟠桃园奖励"})";
}

}  // namespace

FL_MESSAGE_BENCHMARK(peach_OnShowReward_pair, reward_of_two, [](fl::bench::Quiet& q) { q.login(); });
FL_MESSAGE_BENCHMARK(peach_OnShowReward_single, reward_of_one, [](fl::bench::Quiet& q) { q.login(); });

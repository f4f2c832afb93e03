// The first-recharge "get_gift_cfg" reply: the whole gift table read into typed rows, cached, the
// launch icon's mode set and the four tiers drawn into window 831 (the amount as image numerals,
// the bound-ingot return, the buttons by claim state, the reward boxes with money as currency
// goods and unsuitable equipment left out). Four tiers of five rewards each, as the server sends
// them, with the window shown.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string first_recharge_reply() {
  const int recharge[] = {100, 500, 2000, 5000};
  boost::json::array gifts;
  for (int i = 0; i < 4; ++i) {
    gifts.push_back(boost::json::object{
        {"id", 101 + i},
        {"canget", i % 3},
        {"recharge_val", recharge[i]},
        {"rewards",
         boost::json::array{
             boost::json::object{{"rewardtype", "money"}, {"id", 5}, {"nums", recharge[i]}},
             boost::json::object{{"rewardtype", "goods"}, {"id", 24052}, {"nums", 5 + i}, {"quality", 2}},
             boost::json::object{{"rewardtype", "money"}, {"id", 4}, {"nums", 10 * (i + 1)}},
             boost::json::object{{"rewardtype", "goods"}, {"id", 15301}, {"nums", 1}, {"quality", 4}},
             boost::json::object{{"rewardtype", "goods"}, {"id", 21003}, {"nums", 10}, {"quality", -1}}}}});
  }
  return boost::json::serialize(boost::json::object{{"module", "ACT_FR_GIFT"},
                                                    {"msg_code", "get_gift_cfg"},
                                                    {"first_recharge2_gift_table", {{"gifts", gifts}}}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(first_recharge_table, first_recharge_reply, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(831, 1);
  q.layer.dispatch_script_msg(first_recharge_reply());
});

// The ladder match's replies that draw a list: a "cb_open_wnd" of ten opponents (as many as the
// page has panels) read whole into typed rows and drawn with their rank numerals, the honour per
// interval and the money bar; and a full "get_gift_cfg" of "ACT_LM_TARGET_GIFT" (eight goals with
// a headline and two goods each) merged into the cache and drawn into the target page's six
// panels with its goods boxes, the claimed share and the honour exchange button's flash.
#include <boost/json.hpp>
#include <string>

#include "pvp/laddersmatch_target.h"
#include "support.h"

namespace {

const char* const kNames[] = {"剑心", "鬼影随风", "仙乐飘飘", "魔羽", "青云弟子", "天音散人"};

std::string opponents_text() {
  boost::json::array list;
  for (int i = 0; i < 10; ++i)
    list.push_back(boost::json::object{{"uid", std::to_string(4294967396100 + i)},
                                       {"actorID", 10100 + i},
                                       {"name", std::string(kNames[i % 6]) + std::to_string(i + 1)},
                                       {"headPic", 1 + i % 8},
                                       {"no", 40 + i * 7},
                                       {"level", 60 - i}});
  return boost::json::serialize(boost::json::object{{"module", "laddersmatch"},
                                                    {"msg_code", "cb_open_wnd"},
                                                    {"honor_desc", 60},
                                                    {"money_desc", 3020},
                                                    {"money_max_desc", "10000"},
                                                    {"vOpponent", list}});
}

std::string target_text() {
  boost::json::array gifts;
  for (int i = 0; i < 8; ++i)
    gifts.push_back(boost::json::object{
        {"id", 2000 + i},
        {"canget", i % 3},
        {"description", "天梯排名进入前#(color,yellow)" + std::to_string(1000 - 100 * i) + "#(color,restore)名"},
        {"rewards", boost::json::array{
                        boost::json::object{{"rewardtype", "money"}, {"id", 2}, {"nums", 1500.5 + 100 * i}},
                        boost::json::object{{"rewardtype", "goods"}, {"id", 21026}, {"nums", 2}, {"quality", -1}},
                        boost::json::object{{"rewardtype", "goods"}, {"id", 24052}, {"nums", 1}, {"quality", 3}}}}});
  return boost::json::serialize(boost::json::object{
      {"module", "ACT_LM_TARGET_GIFT"},
      {"msg_code", "get_gift_cfg"},
      {"lm_target_table", boost::json::object{{"description", "天梯排名达到目标即可领取奖励"}, {"gifts", gifts}}}});
}

}  // namespace

// The arena open on its ladder page.
FL_MESSAGE_BENCHMARK(ladder_cb_open_wnd, opponents_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(936, 1);
});
// The target page built and taken in by the honour window, as its initialisation will.
FL_MESSAGE_BENCHMARK(ladder_target_get_gift_cfg, target_text, [](fl::bench::Quiet& q) {
  q.login();
  fl::pvp::LMTargetClient& target = *q.layer.module<fl::pvp::LMTargetClient>();
  target.lm_target_init();
  q.host.window(1034)->iface().AddWindow(target.window());
});

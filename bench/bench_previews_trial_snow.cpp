// The reward preview and the trial valley's warrior zone: a "show_wnd" of ten rewards read into the
// box's list (its storage reused), drawn into the ten goods boxes of window 790 with the first
// selected; and a "WarriorInfo" reply with its first warrior and three first-clear rewards of four
// goods each drawn into the warrior zone of window 852. Neither keeps anything past the reply.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string show_wnd_text() {
  const char* const descs[] = {"有概率获得50级卓越装备一件。", "",
                               "有概率获得金乌丹，使用后可小幅提升当前召唤的宠物经验。"};
  boost::json::array rewards;
  for (int i = 0; i < 10; ++i) {
    boost::json::object entry{{"vb", boost::json::array{28017 + i, 1 + i % 3, i % 4 == 0 ? -1 : i % 4}}};
    if (i % 3 != 1) entry["desc"] = descs[i % 3];
    rewards.push_back(std::move(entry));
  }
  return boost::json::serialize(
      boost::json::object{{"module", "RewardAndDropBox"},
                          {"msg_code", "show_wnd"},
                          {"cxt", boost::json::object{{"name", "血魔窟"}, {"rewards", rewards}}}});
}

std::string warrior_info_text() {
  boost::json::array rewards;
  for (int i = 0; i < 3; ++i) {
    boost::json::array goods;
    for (int j = 0; j < 4; ++j)
      goods.push_back(boost::json::object{{"goodsid", 28017 + j}, {"count", 1 + j}, {"quality", j}});
    rewards.push_back(boost::json::object{{"level", 5 * (i + 1)}, {"goods", goods}});
  }
  return boost::json::serialize(
      boost::json::object{{"module", "ShiLianGu"},
                          {"msg_code", "WarriorInfo"},
                          {"data", boost::json::object{{"max_pass_game_lv", 18},
                                                       {"max_pass_actor_name", "剑心"},
                                                       {"max_pass_actor_id", 4294967396777},
                                                       {"first_pass_rewards", rewards}}}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(reward_preview_show_wnd, show_wnd_text, [](fl::bench::Quiet& q) { q.login(); });
// The trial valley opened on its warrior zone.
FL_MESSAGE_BENCHMARK(warrior_trial_WarriorInfo, warrior_info_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(852, 1);
});

// The seven-day quest's "OnUpdateShow" reply: the whole quest state read (28 claim flags, 37
// condition states, seven days of four reward lists) and swapped in, then the selected day drawn
// into window 1037 (its four goods-box rows, seven condition lines, four claim buttons by the day
// and the state). The hero is on day 3 with the window shown; the state keeps its storage, so a
// reply of the same size allocates nothing once one has been stored.
#include <boost/json.hpp>
#include <string>

#include "fl/host/types.h"
#include "support.h"

namespace {

std::string quest_state() {
  boost::json::array got(28, 0), done(37, 0), rewards;
  for (int i : {0, 1, 8})
    got[static_cast<std::size_t>(i)] = 1;
  for (int n : {1, 2, 3, 4, 6, 11, 12, 13, 36})
    done[static_cast<std::size_t>(n - 1)] = 1;
  for (int d = 1; d <= 7; ++d) {
    boost::json::array day;
    for (int k = 1; k <= 4; ++k) {
      boost::json::array cell;
      for (int t = 0; t < 3; ++t) {
        cell.push_back(24000 + 10 * d + k);
        cell.push_back(2 + t % 3);
        cell.push_back(10 * (t + 1));
      }
      day.push_back(cell);
    }
    rewards.push_back(day);
  }
  return boost::json::serialize(boost::json::object{{"module", "achievement"},
                                                    {"msg_code", "OnUpdateShow"},
                                                    {"IsGetReward", got},
                                                    {"ConditionState", done},
                                                    {"rewardList", rewards}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(achievement_update_show, quest_state, [](fl::bench::Quiet& q) {
  q.login();
  q.host.hero().props[fl::host::enProp_Actor_Create_Time] = q.host.now() - 2 * 86400;
  q.host.ShowWnd(1037, 1);
  // Both stored states take their storage before the timing starts.
  q.layer.dispatch_script_msg(quest_state());
});

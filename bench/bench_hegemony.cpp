// The hegemony contest's replies that draw a list: a live "get_currank" reply (four lists of 20
// players and the own standing, about 6 KB) and an all-time "get_highrank" reply (five lists of 20
// and the own results), each read whole into typed rows, cached, and its current page drawn into
// its window's list box; an "open_mainwnd" reply (six seats and 30 friends) drawn into the page;
// and a full "get_gift_cfg" table of eight titles with three rewards each drawn into the title
// rewards' five panels.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

const char* const kClans[] = {"青云门", "天音寺", "鬼王宗", "合欢派", "焚香谷", ""};

boost::json::array rank_list(const char* value, int top) {
  boost::json::array rows;
  for (int i = 0; i < 20; ++i)
    rows.push_back(boost::json::object{{"name", "仙界弟子" + std::to_string(i + 1)},
                                       {"occ", 3 + i % 4},
                                       {"chan_name", kClans[i % 6]},
                                       {value, top - 3 * i}});
  return rows;
}

std::string currank_text() {
  return boost::json::serialize(boost::json::object{
      {"module", "zhengba"},
      {"msg_code", "get_currank"},
      {"ZB_score_rank", rank_list("score", 900)},
      {"ZB_kill_rank", rank_list("kill_count", 80)},
      {"ZB_dead_rank", rank_list("dead_count", 70)},
      {"ZB_bounty_rank", rank_list("bounty", 400)},
      {"self_score", boost::json::object{{"score_no", 12},
                                         {"score", 310},
                                         {"kill_no", 8},
                                         {"kill_count", 21},
                                         {"dead_no", 30},
                                         {"dead_count", 4},
                                         {"bounty_no", 5},
                                         {"bounty", 120}}}});
}

std::string highrank_text() {
  return boost::json::serialize(boost::json::object{
      {"module", "zhengba"},
      {"msg_code", "get_highrank"},
      {"ZB_high_score_rank", rank_list("score", 2000)},
      {"ZB_high_kill_rank", rank_list("kill_count", 160)},
      {"ZB_high_dead_rank", rank_list("dead_count", 90)},
      {"ZB_high_bounty_rank", rank_list("bounty", 800)},
      {"ZB_first_count_rank", rank_list("first_count", 60)},
      {"self_score", boost::json::object{{"score", 310}, {"kill_count", 21}, {"dead_count", 4}, {"bounty", 120}}}});
}

std::string mainwnd_text() {
  boost::json::array seats, friends;
  for (int i = 0; i < 6; ++i)
    seats.push_back(boost::json::object{{"actorID", i % 2 ? 0 : 10001 + i},
                                        {"name", i % 2 ? "" : "仙界弟子" + std::to_string(i + 1)}});
  for (int i = 0; i < 30; ++i)
    friends.push_back(boost::json::object{
        {"actorID", 30001 + i}, {"name", "好友" + std::to_string(i + 1)}, {"occ", 3 + i % 4}, {"level", 30 + i}});
  return boost::json::serialize(boost::json::object{{"module", "zhengba"},
                                                    {"msg_code", "open_mainwnd"},
                                                    {"next_time", 1799152200},
                                                    {"ZB_position_table", seats},
                                                    {"friendList", friends}});
}

// Eight titles with three rewards each, as the server sends them; the window shows the first.
std::string titles_text() {
  boost::json::array gifts;
  for (int i = 0; i < 8; ++i)
    gifts.push_back(boost::json::object{
        {"id", 101 + i},
        {"canget", i % 3},
        {"iconId", 8601 + i % 6},
        {"description", "#(color,yellow)在仙界争霸中获得第" + std::to_string(i + 1) + "名#(color,restore)"},
        {"rewards",
         boost::json::array{
             boost::json::object{{"rewardtype", "money"}, {"id", 30}, {"nums", 500.0 * (i + 1)}},
             boost::json::object{{"rewardtype", "goods"}, {"id", 21026}, {"nums", 2}, {"quality", 3}},
             boost::json::object{{"rewardtype", "goods"}, {"id", 24052}, {"nums", 1}, {"quality", -1}}}}});
  return boost::json::serialize(boost::json::object{{"module", "ACT_ZB_TARGET_GIFT"},
                                                    {"msg_code", "get_gift_cfg"},
                                                    {"target_table", boost::json::object{{"gifts", gifts}}}});
}

}  // namespace

// The live ranking open on its first page, as the HUD's ranking button opens it.
FL_MESSAGE_BENCHMARK(hegemony_get_currank, currank_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1082, 1);
});
// The all-time board open on its first page.
FL_MESSAGE_BENCHMARK(hegemony_get_highrank, highrank_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1085, 1);
});
// The contest page shown on window 1028, the hero the emperor.
FL_MESSAGE_BENCHMARK(hegemony_open_mainwnd, mainwnd_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1028, 1);
});
// The title rewards window shown: each reply a full table.
FL_MESSAGE_BENCHMARK(hegemony_get_gift_cfg, titles_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1086, 1);
});

// The city defender's rankings: a "score_list" of ten attackers (name, occupation, score and a money
// cell each, the total score's bar and the own lines) and a "defender_list" of ten first-place
// holders, each read into typed rows and drawn into its list box of window 1077. Neither keeps
// anything past the call.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

const char* const kNames[] = {"剑心", "鬼影随风", "仙乐飘飘", "魔羽天翔", "青云子"};

std::string score_text() {
  boost::json::array list;
  for (int i = 0; i < 10; ++i)
    list.push_back(boost::json::object{{"actorname", std::string(kNames[i % 5]) + std::to_string(i / 5 + 1)},
                                       {"occupation", 3 + i % 4},
                                       {"score", 1520 - 73 * i},
                                       {"money", 3000 - 200 * i}});
  return boost::json::serialize(boost::json::object{{"module", "CityDefender"},
                                                    {"msg_code", "score_list"},
                                                    {"attacker_list", list},
                                                    {"max_score", 100000},
                                                    {"cur_score", 42000},
                                                    {"my_score", 640},
                                                    {"my_money", 1000}});
}

std::string defender_text() {
  boost::json::array list;
  for (int i = 0; i < 10; ++i)
    list.push_back(boost::json::object{{"actorname", std::string(kNames[i % 5]) + std::to_string(i / 5 + 1)},
                                       {"occupation", 3 + i % 4},
                                       {"cnt", 12 - i}});
  return boost::json::serialize(boost::json::object{
      {"module", "CityDefender"}, {"msg_code", "defender_list"}, {"no_1_list", list}, {"my_cnt", 2}});
}

}  // namespace

// The rankings open on the score tab, as the event page's ranking button opens them.
FL_MESSAGE_BENCHMARK(city_defender_score_list, score_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1077, 1);
});
// The same window turned to the defender tab.
FL_MESSAGE_BENCHMARK(city_defender_defender_list, defender_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1077, 1);
  q.host.flip_to("1077/flip", 2);
});

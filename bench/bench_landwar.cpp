// The land war's replies that draw a list: a "getRank" reply of the last war (about 5 KB: 30
// players, 30 clans by kills, 15 clans by lands taken and the own counts) read whole into typed
// rows, cached, and its current page drawn into the list box of window 1845; and a land list of
// the five lands drawn into their panels with the first land's details.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

const char* const kClans[] = {"青云门", "天音寺", "鬼王宗", "合欢派", "焚香谷", "长生堂"};

std::string rank_text() {
  boost::json::array players, clans, lands;
  for (int i = 0; i < 30; ++i)
    players.push_back(boost::json::object{{"actorName", "剑仙弟子" + std::to_string(i + 1)},
                                          {"occ", 3 + i % 4},
                                          {"clanName", i % 7 == 6 ? "" : kClans[i % 6]},
                                          {"killCount", 90 - 2 * i}});
  for (int i = 0; i < 30; ++i)
    clans.push_back(boost::json::object{{"clanName", std::string(kClans[i % 6]) + std::to_string(i / 6 + 1)},
                                        {"clanLevel", 10 - i / 3},
                                        {"killCount", 400 - 11 * i}});
  for (int i = 0; i < 15; ++i)
    lands.push_back(boost::json::object{{"clanName", std::string(kClans[i % 6]) + std::to_string(i / 6 + 1)},
                                        {"clanLevel", 10 - i / 2},
                                        {"zlCount", 15 - i}});
  return boost::json::serialize(
      boost::json::object{{"module", "LANDWAR_MODULE"},
                          {"msg_code", "getRank"},
                          {"actorKillRank", players},
                          {"clanKillRank", clans},
                          {"clanZLRank", lands},
                          {"selfRankData", boost::json::object{{"selfKillCount", 12}, {"selfClanKillCount", 64}}}});
}

std::string land_text() {
  boost::json::object list;
  for (int i = 0; i < 5; ++i)
    list[std::to_string(9 + i)] = boost::json::object{{"bEnable", i != 3},
                                                      {"status", i == 1},
                                                      {"occupyClanID", i == 2 ? 0 : 7001 + i},
                                                      {"clanName", kClans[i]},
                                                      {"clanLevel", 5 - i},
                                                      {"timeLeft", 3000 - 600 * i},
                                                      {"Exp", 10},
                                                      {"Silver", 5},
                                                      {"LinQi", 9},
                                                      {"HonorValue", 20}};
  return boost::json::serialize(boost::json::object{
      {"module", "LANDWAR_MODULE"}, {"msg_code", "updateLandInfoList"}, {"landWarInfoList", list}});
}

}  // namespace

// The rankings open on their first page (players), as the land war page's ranking button opens them.
FL_MESSAGE_BENCHMARK(landwar_getRank, rank_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1845, 1);
});
// The land war page shown on window 1028.
FL_MESSAGE_BENCHMARK(landwar_updateLandInfoList, land_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.raise_event("1028", 10280, 2, 0);
});

// The festival's replies that draw a list: the festival shop's offer list, as many offers as the
// page has panels (six, mixed as a real list is: currency and star dust, both festival goods,
// limited ones with their counts), read whole and drawn with their prices, limits and buy buttons'
// integers, each message traced first; and the festival boss total ranking, ten players with
// three rewards each and the hero's own line, drawn into the ten panels of window 2000.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string offer_list_text() {
  boost::json::array goods;
  for (int i = 0; i < 6; ++i) {
    boost::json::object o{{"goodsID", 24101 + i % 4}, {"itemID", 21221}, {"itemNum", 5 + i}};
    switch (i % 3) {
      case 0:
        o["goldType"] = 2;
        o["goldNum"] = 100 + 10 * i;
        o["buyType"] = 0;
        break;
      case 1:
        o["itemID1"] = 21222;
        o["itemNum1"] = 2 + i;
        o["buyType"] = 0;
        break;
      default:
        o["itemID1"] = 21222;
        o["itemNum1"] = 3;
        o["buyType"] = 1;
        o["buyNum"] = i / 3;
        break;
    }
    goods.push_back(std::move(o));
  }
  return boost::json::serialize(boost::json::object{{"module", "FestShop"},
                                                    {"msg_code", "OnShowWnd"},
                                                    {"limitGoodsNum", 3},
                                                    {"XingChenID", 21221},
                                                    {"JingPoID", 21222},
                                                    {"goodsList", goods}});
}

std::string total_rank_text() {
  const char* const names[] = {"剑仙", "青衣", "白露", "流云", "#(color,red)红尘"};
  boost::json::array rank;
  for (int i = 0; i < 10; ++i) {
    boost::json::array rewards;
    for (int j = 0; j < 3; ++j) {
      boost::json::object r{{"goodsId", 24101 + j}, {"num", 1 + (i + j) % 5}};
      if (j != 1) r["quality"] = 2 + j;
      rewards.push_back(std::move(r));
    }
    rank.push_back(boost::json::object{{"name", std::string(names[i % 5]) + std::to_string(i + 1)},
                                       {"occ", 3 + i % 4},
                                       {"score", 9000 - 350 * i},
                                       {"goods", rewards}});
  }
  return boost::json::serialize(boost::json::object{
      {"module", "FestivalBoss"},
      {"msg_code", "OpenTotalRankWnd"},
      {"lfMin", 1500},
      {"totalRank", rank},
      {"selfInfo", boost::json::object{
                       {"score", 1800},
                       {"goods", boost::json::array{boost::json::object{{"goodsId", 21222}, {"num", 5}}}}}}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(festshop_offer_list, offer_list_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(1050, 1);
});
FL_MESSAGE_BENCHMARK(festival_boss_total_rank, total_rank_text, [](fl::bench::Quiet& q) { q.login(); });

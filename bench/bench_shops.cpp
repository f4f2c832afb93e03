// The shops' offer lists, each filling all the panels of its page, read whole and drawn with
// their names, prices, goods boxes and buttons' integers: the special shop's eight offers (goods
// and pets with their head pictures), the set-equipment exchange page's ten offers with both
// fragment prices (each through the equipment fit test), and the pet-paradise shop's list of three
// pages of six offers, held whole and its first page drawn.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string special_offers_text() {
  boost::json::array goods;
  for (int i = 0; i < 8; ++i) {
    boost::json::object o{{"goodsID", 24201 + i % 3}, {"price", 30 + 10 * i}};
    if (i % 4 == 1) {
      o["type"] = 2;
      o["petID"] = 13202 + i;
    } else {
      o["type"] = 1;
    }
    goods.push_back(std::move(o));
  }
  return boost::json::serialize(
      boost::json::object{{"module", "specialShop"}, {"msg_code", "OnShowWnd"}, {"goodsList", goods}});
}

std::string sky_offers_text() {
  boost::json::array config;
  for (int i = 0; i < 10; ++i) {
    boost::json::array cut{boost::json::object{{"goodsId", 23510}, {"num", 30 + i}},
                           boost::json::object{{"goodsId", 23511}, {"num", 2 + i % 3}}};
    config.push_back(boost::json::object{{"goodsId", i % 2 ? 24301 + i % 3 : 24310}, {"cutGoods", cut}});
  }
  return boost::json::serialize(
      boost::json::object{{"module", "SkyShop"}, {"msg_code", "RequestCfg"}, {"config", config}});
}

std::string petparadise_list_text() {
  boost::json::array pages;
  for (int p = 0; p < 3; ++p) {
    boost::json::array page;
    for (int i = 0; i < 6; ++i)
      page.push_back(boost::json::object{
          {"goodsID", 24401 + (p + i) % 4}, {"price", 50 * (i + 1)}, {"number", 1 + i % 5}, {"quality", 1 + i % 4}});
    pages.push_back(std::move(page));
  }
  return boost::json::serialize(boost::json::object{{"module", "petparadiseShop"},
                                                    {"msg_code", "OnShowGoodsList"},
                                                    {"petparadisepoints", 860},
                                                    {"goodslist", pages}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(specialshop_offer_list, special_offers_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.OnEvent(1032, 82005, 0, 0);
});
FL_MESSAGE_BENCHMARK(skyshop_offer_list, sky_offers_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.OnEvent(1032, 82006, 0, 0);
});
FL_MESSAGE_BENCHMARK(petparadise_offer_list, petparadise_list_text, [](fl::bench::Quiet& q) { q.login(); });

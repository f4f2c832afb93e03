// The honour shop's offer list: three category pages of eight offers (actor equipment among them,
// each through the equipment fit test), read whole and held, and the first page drawn into all the
// shop's panels with names, colours, prices, goods boxes and the select controls' integers.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string honour_list_text() {
  constexpr int kGoods[] = {24501, 24502, 24503, 24504, 24505, 24506};
  boost::json::array pages;
  for (int p = 0; p < 3; ++p) {
    boost::json::array page;
    for (int i = 0; i < 8; ++i)
      page.push_back(boost::json::object{{"goodsID", kGoods[(p + i) % 6]},
                                         {"price", 50 * (i + 1)},
                                         {"qualityInfo", boost::json::array{1 + i % 5, 1 + i % 3}}});
    pages.push_back(std::move(page));
  }
  return boost::json::serialize(
      boost::json::object{{"module", "honorShop"}, {"msg_code", "OnShowGoodsList"}, {"goodsList", pages}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(honorshop_goods_list, honour_list_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.OnEvent(1034, 103401, 1, 0);
});

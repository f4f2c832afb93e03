// The ingot mall's "view" reply: a tab's goods read into typed rows, cached, and drawn into the
// mall's panels (names, goods boxes, prices, icons, the discount display, the buy and preview
// buttons). One tab of 12 goods, mixed as a real tab is (every third discounted, every fourth
// with a preview, a third in bound ingots); the layout has six panels.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string view_text() {
  boost::json::array goods;
  for (int i = 0; i < 12; ++i) {
    boost::json::object g{{"goodsID", 24000 + i},
                          {"number", 1 + i % 5},
                          {"name", "商城物品" + std::to_string(i)},
                          {"price", 20 + 10 * i},
                          {"nPayType", i % 3 == 2 ? 3 : 2}};
    if (i % 3 == 0) {
      g["IsLower"] = 1;
      g["lowerPrice"] = 15 + 8 * i;
    }
    if (i % 4 == 0) {
      g["previewID"] = 3000 + i;
      g["previewType"] = 1;
      g["alignType"] = 0;
      g["action"] = 1;
    }
    goods.push_back(std::move(g));
  }
  return boost::json::serialize(
      boost::json::object{{"module", "ibshop"}, {"msg_code", "view"}, {"type", 0}, {"goods_list", goods}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(ibshop_view, view_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.call("ibshop_toggle_show");
});

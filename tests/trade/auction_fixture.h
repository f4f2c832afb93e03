// What the trading-house tests share: listings and replies as the server sends them, the windows
// and rows by path, and the messages sent since a point.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "trade/auction_client.h"

namespace fl::test {

class AuctionTest : public LayerTest {
 protected:
  static constexpr std::int64_t kNow = 1798718400;  // the bundled host data's clock

  /// A listing: uid "100<n>", name "物品<n>", level n, ingots, price 10 n, an hour left.
  static boost::json::object listing(int n) {
    return {{"uidThing", "100" + std::to_string(n)},
            {"strName", "物品" + std::to_string(n)},
            {"nLevel", n},
            {"moneytype", host::enMoneyType_Ingot},
            {"fixprice", 10 * n},
            {"tOffTime", kNow + 3600}};
  }
  /// A list reply of listings 1 to n ("cb_find_thing" or "cb_find_mysell").
  static std::string list_reply(std::string_view code, int n) {
    boost::json::array things;
    for (int i = 1; i <= n; ++i)
      things.push_back(listing(i));
    return list_reply(code, std::move(things));
  }
  static std::string list_reply(std::string_view code, boost::json::array things) {
    return boost::json::serialize(boost::json::object{
        {"module", "Auction"}, {"msg_code", code}, {"auction_things", std::move(things)}});
  }
  /// A page reply with flags.
  static std::string page_reply(std::string_view type, std::int64_t page, std::vector<bool> flags) {
    boost::json::array f;
    for (bool b : flags)
      f.push_back(b);
    return boost::json::serialize(boost::json::object{{"module", "Auction"},
                                                      {"msg_code", "cb_request_thing"},
                                                      {"type", type},
                                                      {"page", page},
                                                      {"vSendFlag", f}});
  }
  /// A search reply of n listings and the pages the server pushes, every flag true.
  void found(int n, std::string_view type = trade::AuctionClient::kFind) {
    serverSends(list_reply(type == trade::AuctionClient::kFind ? "cb_find_thing" : "cb_find_mysell", n));
    for (int page = 1; (page - 1) * 10 < n; ++page)
      serverSends(page_reply(type, page, std::vector<bool>(std::min(10, n - (page - 1) * 10), true)));
  }

  trade::AuctionClient& client() { return *runtime().module<trade::AuctionClient>(); }
  /// A window shown by the host.
  void show(host::WindowId id) { host().host_window(std::to_string(id), host::XWIN_EVENT_SHOW); }
  void hide(host::WindowId id) { host().host_window(std::to_string(id), host::XWIN_EVENT_HIDE); }
  /// The path of a row (from 0) of a list window, or of a control in it.
  static std::string row(host::WindowId wnd, int r, std::string_view control = {}) {
    std::string path = std::to_string(wnd) + "/滚动管理/物品列表/[" + std::to_string(r) + "]";
    if (!control.empty()) path += "/" + std::string(control);
    return path;
  }
  /// The rows (from 0) shown in a list window.
  std::vector<int> shown_rows(host::WindowId wnd) {
    std::vector<int> out;
    for (int r = 0; r < 10; ++r)
      if (control(row(wnd, r)).visible) out.push_back(r);
    return out;
  }
  /// The last line of a kind in the transcript, or "" when there is none.
  std::string last(std::string_view kind) const {
    const std::vector<std::string> lines = events(kind);
    return lines.empty() ? std::string() : lines.back();
  }
  /// The hero's ingots.
  void ingots(std::int64_t n) { host().hero().props[host::enProp_Actor_M_GoldIngot] = n; }
};

}  // namespace fl::test

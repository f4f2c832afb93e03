// The trading house's list replies with a page of ten listings: the search result that replaces
// the browse cache, and the page pushes that draw ten rows of the browse and my-listings windows.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

using fl::bench::Quiet;

std::string listings(std::string_view code) {
  boost::json::array things;
  for (int i = 1; i <= 10; ++i)
    things.push_back(boost::json::object{
        {"uidThing", std::to_string(5764607523034234880ULL + i)},
        {"strName", "#(color,pinzhipurple)紫电之翼" + std::to_string(i) + "#(color,restore)"},
        {"nLevel", 30 + i},
        {"moneytype", 2},
        {"fixprice", 300 + 17 * i},
        {"tOffTime", 1798718400 + 600 * i}});
  return boost::json::serialize(
      boost::json::object{{"module", "Auction"}, {"msg_code", code}, {"auction_things", std::move(things)}});
}

std::string page(std::string_view type) {
  return R"({"module":"Auction","msg_code":"cb_request_thing","type":")" + std::string(type) +
         R"(","page":1,"vSendFlag":[true,true,true,true,true,true,true,true,false,true]})";
}

// The window shown, its cache holding the ten listings the page names.
void shown_with(Quiet& q, const char* window, std::string_view code) {
  q.login();
  q.host.host_window(window, fl::host::XWIN_EVENT_SHOW);
  q.layer.dispatch_script_msg(listings(code));
}

}  // namespace

FL_MESSAGE_BENCHMARK(
    auction_find_thing_10, [] { return listings("cb_find_thing"); },
    [](Quiet& q) { shown_with(q, "591", "cb_find_thing"); });
FL_MESSAGE_BENCHMARK(
    auction_page_find_10, [] { return page("find"); },
    [](Quiet& q) { shown_with(q, "591", "cb_find_thing"); });
FL_MESSAGE_BENCHMARK(
    auction_page_mysell_10, [] { return page("mysell"); },
    [](Quiet& q) { shown_with(q, "594", "cb_find_mysell"); });

// The activity hub's replies that fill a table: the boss status ("getinfo"), also with the bosses
// tab on screen redrawing both its lists, and the walk targets ("getActCfg"), each beside its bare
// parse and decode.
#include <boost/json.hpp>

#include <string>

#include "support.h"

namespace {

// A status reply for 30 bosses, as the bosses tab gets it on show; every third one is alive.
std::string getinfo_text() {
  boost::json::array rows;
  for (int i = 0; i < 30; ++i) {
    boost::json::object row{{"actid", 40 + i}, {"islive", i % 3 == 0}};
    if (i % 3 != 0) row["nexttime"] = 1798720000 + i * 600;
    rows.push_back(std::move(row));
  }
  return boost::json::serialize(boost::json::object{{"module", "activity_info"},
                                                    {"msg_code", "getinfo"},
                                                    {"updateinfotime", 1798718460},
                                                    {"infolist", rows}});
}

// The walk targets of 20 activities in two level bands each, as the server sends them at login.
std::string getactcfg_text() {
  boost::json::array rows;
  for (int i = 0; i < 40; ++i)
    rows.push_back(boost::json::object{{"activity_id", 1 + i / 2},
                                       {"nLevelBegin", i % 2 ? 40 : 20},
                                       {"nLevelEnd", i % 2 ? 200 : 40},
                                       {"nMapId", 1001 + i},
                                       {"nX", 100 + i},
                                       {"nY", 60 + i}});
  return boost::json::serialize(
      boost::json::object{{"module", "activity_info"}, {"msg_code", "getActCfg"}, {"actCfg", rows}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(activity_getinfo, getinfo_text, [](fl::bench::Quiet& q) { q.login(); });
FL_MESSAGE_BENCHMARK(activity_getinfo_bosses_shown, getinfo_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.raise_event("866", 86606, 5, 0);  // the centre opened on the bosses tab
});
FL_MESSAGE_BENCHMARK(activity_getActCfg, getactcfg_text, [](fl::bench::Quiet& q) { q.login(); });

// The clan replies that draw a list: a member page of the hero's clan (20 members, drawn into
// the member panel) and a page of the clan list (10 clans, drawn into window 1041).
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string member_page_text() {
  boost::json::array list;
  for (int i = 0; i < 20; ++i) {
    boost::json::object m{{"actorID", 10001 + i},
                          {"actorName", "弟子" + std::to_string(100 + i)},
                          {"appointName", i == 0  ? "会长"
                                          : i < 3 ? "副会长"
                                                  : "会员"},
                          {"occupation", 3 + i % 4},
                          {"level", 30 + i},
                          {"MapName", "青云山"}};
    if (i % 3) m["activityValue"] = 100 * i;
    if (i % 2)
      m["isOnline"] = true;
    else
      m["lastLevelTime"] = 1798700000 - 3600 * i;
    list.push_back(std::move(m));
  }
  return boost::json::serialize(boost::json::object{{"module", "CLAN_MODULE"},
                                                    {"msg_code", "clanMemberData"},
                                                    {"page", 1},
                                                    {"pageCount", 3},
                                                    {"list", list}});
}

std::string clan_page_text() {
  boost::json::array list;
  for (int i = 0; i < 10; ++i)
    list.push_back(boost::json::object{
        {"clanID", std::to_string(7001 + i)},
        {"rankNum", i + 1},
        {"clanName", "仙盟" + std::to_string(i)},
        {"level", 10 - i},
        {"prosperity", 90000 - 1234 * i},
        {"activityValue", 6400 - 100 * i},
        {"memberSize", 40 - i},
        {"actorUpperLimit", 50},
        {"chairman", boost::json::array{boost::json::object{{"actorName", "盟主" + std::to_string(i)}}}},
        {"viceChairman", boost::json::array{boost::json::object{{"actorName", "护法甲"}},
                                            boost::json::object{{"actorName", "护法乙"}}}},
        {"createman", boost::json::object{{"actorName", "开山祖师"}}},
        {"clanTenet", "斩妖除魔，#(color,red)替天行道#(color,restore)"}});
  return boost::json::serialize(boost::json::object{{"module", "CLAN_MODULE"},
                                                    {"msg_code", "clanListData"},
                                                    {"page", 1},
                                                    {"pageCount", 8},
                                                    {"list", list}});
}

}  // namespace

FL_MESSAGE_BENCHMARK(clan_member_page, member_page_text, [](fl::bench::Quiet& q) { q.login(); });
FL_MESSAGE_BENCHMARK(clan_list_page, clan_page_text, [](fl::bench::Quiet& q) { q.login(); });

// The gift table reply of a member page: read whole into typed rows, merged into the cache and
// drawn into the page's five panels (goal, headline, claim state) with the entry button's flash.
// A full table of eight titles with three rewards each, as the hegemony titles send it, and the
// status-only refresh of the same rows that every later show of the page brings.
#include <boost/json.hpp>
#include <string>

#include "../tests/pvp/gift_member.h"
#include "support.h"

namespace {

std::string gift_reply(bool status_only) {
  boost::json::array gifts;
  for (int i = 0; i < 8; ++i) {
    boost::json::object row{{"id", 1000 + i}, {"canget", i % 3}};
    if (!status_only) {
      row["description"] = "#(color,yellow)在仙界争霸中获得第" + std::to_string(i + 1) + "名#(color,restore)";
      row["iconId"] = 8600 + i;
      row["rewards"] = boost::json::array{
          boost::json::object{{"rewardtype", "money"}, {"id", 30}, {"nums", 500.0 * (i + 1)}},
          boost::json::object{{"rewardtype", "goods"}, {"id", 21026}, {"nums", 2}, {"quality", 3}},
          boost::json::object{{"rewardtype", "goods"}, {"id", 24052}, {"nums", 1}, {"quality", -1}}};
    }
    gifts.push_back(std::move(row));
  }
  boost::json::object msg{{"module", "ACT_TEST_GIFT"},
                          {"msg_code", "get_gift_cfg"},
                          {"test_table", boost::json::object{{"gifts", gifts}}}};
  if (status_only) msg["only_need_status"] = true;
  return boost::json::serialize(msg);
}

// The member page built, with a table already cached (so a status-only reply patches it).
void member_page(fl::bench::Quiet& q) {
  q.login();
  q.host.apply_host_data(boost::json::parse(fl::test::kGiftPageLayout).as_object());
  q.layer.runtime().add_module<fl::test::TargetGiftMember>();
  q.layer.dispatch_script_msg(gift_reply(false));
}

}  // namespace

FL_MESSAGE_BENCHMARK(
    gift_table_full, [] { return gift_reply(false); }, member_page);
FL_MESSAGE_BENCHMARK(
    gift_table_status, [] { return gift_reply(true); }, member_page);

// The VIP tests' fixture: replies of "ACT_VIP_GIFT" built from rows, and the paths of window 872.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "support/fixture.h"
#include "trade/vip_all_desc_wnd.h"
#include "trade/vip_client.h"
#include "trade/vip_main_wnd.h"

namespace fl::test {

class VipTest : public LayerTest {
 protected:
  /// The gift pages of window 872: append "[i]/领取" and the like.
  static constexpr std::string_view kPage = "872/滚动管理/列表框/";
  /// Two rewards, as most rows carry them: 100 bound ingots and two goods 24052 of quality 3.
  static constexpr std::string_view kTwoRewards =
      R"([{"rewardtype":"money","id":5,"nums":100},{"rewardtype":"goods","id":24052,"nums":2,"quality":3}])";

  /// A row of a first list: its id, claim state, level, privileges ("VIP<level>特权" when empty)
  /// and rewards.
  struct Row {
    std::int64_t id;
    std::int64_t canget;
    std::int64_t viplevel;
    std::string description = {};
    std::string rewards = std::string(kTwoRewards);
  };
  /// A first list's rows as JSON.
  static std::string gifts(std::initializer_list<Row> rows) {
    std::string out = "[";
    for (const Row& r : rows) {
      if (out.size() > 1) out += ',';
      const std::string description =
          r.description.empty() ? "VIP" + std::to_string(r.viplevel) + "特权" : r.description;
      out += R"({"id":)" + std::to_string(r.id) + R"(,"canget":)" + std::to_string(r.canget) +
             R"(,"viplevel":)" + std::to_string(r.viplevel) + R"(,"description":")" + description +
             R"(","rewards":)" + r.rewards + "}";
    }
    return out + "]";
  }
  /// Ten levels, ids 1 to 10, nothing claimable.
  static std::string ten_rows() {
    return gifts({{1, 0, 1},
                  {2, 0, 2},
                  {3, 0, 3},
                  {4, 0, 4},
                  {5, 0, 5},
                  {6, 0, 6},
                  {7, 0, 7},
                  {8, 0, 8},
                  {9, 0, 9},
                  {10, 0, 10}});
  }
  /// A later list's rows as a server sends them: ids and claim states only.
  static std::string states(std::initializer_list<std::pair<std::int64_t, std::int64_t>> rows) {
    std::string out = "[";
    for (const auto& [id, canget] : rows) {
      if (out.size() > 1) out += ',';
      out += R"({"id":)" + std::to_string(id) + R"(,"canget":)" + std::to_string(canget) + "}";
    }
    return out + "]";
  }
  /// The server's "cb_vipgiftlist" with these rows and numbers.
  CallResult reply(std::string_view rows, std::int64_t curviplevel = 3, double nextlevelleft = 750,
                   double curNeedMoney = 1000, std::int64_t updatetime = 1798720000,
                   std::int64_t tempviplevel = 0) {
    return serverSends(R"({"module":"ACT_VIP_GIFT","msg_code":"cb_vipgiftlist","updatetime":)" +
                       std::to_string(updatetime) + R"(,"giftlist":{"gifts":)" + std::string(rows) +
                       R"(,"curviplevel":)" + std::to_string(curviplevel) + R"(,"nextlevelleft":)" +
                       std::string(core::NumberText(nextlevelleft).view()) + R"(,"tempviplevel":)" +
                       std::to_string(tempviplevel) + R"(,"curNeedMoney":)" +
                       std::string(core::NumberText(curNeedMoney).view()) + "}}");
  }

  /// The host reports the hero created.
  void heroBorn() {
    play(R"({"hero": {"present": false}})");
    play(R"({"hero": {"present": true}})");
  }
  /// The host shows window 872 (hidden first, so its show handler runs).
  void open() {
    host().ShowWnd(trade::VipMainWnd::kWndID, 0);
    host().ShowWnd(trade::VipMainWnd::kWndID, 1);
  }
  /// A control of gift page i (from 0).
  sim::SimWindow& page(int i, std::string_view control_name) {
    return control(std::string(kPage) + "[" + std::to_string(i) + "]/" + std::string(control_name));
  }

  trade::VipClient& client() { return *runtime().module<trade::VipClient>(); }
};

}  // namespace fl::test

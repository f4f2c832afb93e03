// A member of the gift table protocol that exists only for tests and benchmarks: a page of five
// gift panels (the hegemony titles' panel layout, with three reward boxes) with an entry button
// that flashes while a gift is claimable, and reward display rules a test sets. Its layout is
// added to the host's data before the member is built.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "pvp/gift_table.h"

namespace fl::test {

/// The page's layout, as host data.
inline constexpr std::string_view kGiftPageLayout = R"({"layouts": [{
  "file": "Data/Scp/Windows/Windows_GiftTest.scp", "id": 9901, "rect": [240, 100, 800, 520],
  "controls": [
    {"name": "称号", "kind": "button", "rect": [700, 10, 80, 32]},
    {"name": "滚动管理", "kind": "scrollmgr", "rect": [20, 60, 760, 440], "controls": [
      {"name": "礼包列表", "kind": "panelmgr", "rect": [0, 0, 760, 440], "panels": 5, "panel": [
        {"name": "条件", "kind": "html", "rect": [130, 10, 300, 60]},
        {"name": "金币值", "kind": "html", "rect": [440, 10, 140, 30]},
        {"name": "已领图片", "kind": "bitmap", "rect": [600, 10, 60, 60]},
        {"name": "领取按钮", "kind": "button", "text": "领取", "rect": [660, 20, 80, 34]},
        {"name": "奖励1", "kind": "itembox", "rect": [130, 74, 40, 40]},
        {"name": "奖励2", "kind": "itembox", "rect": [174, 74, 40, 40]},
        {"name": "奖励3", "kind": "itembox", "rect": [218, 74, 40, 40]}
      ]}
    ]}
  ]}]})";

/// A test member: shows its page to request, draws every reply, claims from the panels' buttons.
template <pvp::GiftRefresh Refresh>
class GiftMemberProbe : public core::Module {
 public:
  static constexpr pvp::GiftMember kMember{
      Refresh == pvp::GiftRefresh::StatusOnly ? "ACT_TEST_GIFT" : "ACT_TEST_FR", "test_table", Refresh};
  static constexpr host::WindowId kWnd = 9901;
  static constexpr std::string_view kIcon = "#(image,8507)";

  using Module::Module;
  void load() override {
    wnd_ = create_window("Data/Scp/Windows/Windows_GiftTest.scp", kWnd);
    entry_ = need<host::IButton>(wnd_, "称号");
    gifts_.build_panels(need<host::IPanelMgr>(need<host::IScrollMgr>(wnd_, "滚动管理"), "礼包列表"),
                        {"条件", "金币值", "已领图片", "领取按钮"});
    for (const pvp::GiftTable::Panel& p : gifts_.panels()) {
      on_click(*p.claim, [this](const Event& e) { gifts_.claim(host().g_pGlobal(), e.tag1()); });
      boxes_.push_back({need<host::IItemViewBox>(p.window, "奖励1"), need<host::IItemViewBox>(p.window, "奖励2"),
                        need<host::IItemViewBox>(p.window, "奖励3")});
    }
    on_show(*wnd_, [this](const Event&) { gifts_.request(host().g_pGlobal()); });
    routes(kMember.module, kRoutes);
  }

  void on_get_gift_cfg(const core::Msg& msg) {
    if (gifts_.apply(msg) == pvp::GiftTable::Applied::Dropped) return;
    filled_.clear();
    const pvp::GiftTable::Drawn d =
        gifts_.draw(kIcon, [this](const pvp::GiftRow& row, const pvp::GiftTable::Panel& panel) {
          filled_.push_back(row.id);
          pvp::reward_boxes(host(), row, rules, shown_);
          pvp::show_reward_boxes(boxes_[static_cast<std::size_t>(&panel - gifts_.panels().data())], shown_);
        });
    entry_->PlayAni(d.claimable > 0);
  }

  static constexpr core::Route<GiftMemberProbe> kRoutes[] = {
      {"get_gift_cfg", &GiftMemberProbe::on_get_gift_cfg,
       R"({"module":"ACT_TEST_GIFT","msg_code":"get_gift_cfg","test_table":{"gifts":[{"id":1,"canget":1,)"
       R"("description":"击杀10人","rewards":[{"rewardtype":"money","id":30,"nums":500}]}]}})"},
  };

  /// The reward display rules the member applies to its boxes.
  pvp::RewardRules rules;

  const pvp::GiftTable& gifts() const { return gifts_; }
  /// The ids of the rows the last drawing handed to the member's own fill.
  const std::vector<std::int64_t>& filled() const { return filled_; }

 private:
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IButton> entry_;
  pvp::GiftTable gifts_{kMember};
  std::vector<std::int64_t> filled_;
  std::vector<std::array<core::Ref<host::IItemViewBox>, 3>> boxes_;  // each panel's reward boxes
  std::vector<pvp::RewardBox> shown_;
};

using TargetGiftMember = GiftMemberProbe<pvp::GiftRefresh::StatusOnly>;
using RechargeGiftMember = GiftMemberProbe<pvp::GiftRefresh::FullEveryReply>;

}  // namespace fl::test

// The module `Data/Scp/logic/window/pvp/pvp_act_zhengba_target`: the hegemony contest's title
// rewards (window 1086) and the message module "ACT_ZB_TARGET_GIFT", a member of the gift table
// protocol.
//
// The window lists the titles the hero can earn, one panel per gift row: the title's image scaled
// to 120 pixels wide, the goal, the first reward's amount with the honour icon, and the claim
// state. It asks the server for the table on every show of itself and of the PvP activity window
// 1028 (the whole table the first time, the claim states after), and while a title is claimable
// the contest page's title button plays its animation.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"
#include "pvp/gift_table.h"
#include "pvp/pvp_act_client.h"
#include "pvp/pvp_act_zhengba.h"

namespace fl::pvp {

/// The hegemony title rewards (`ZBTargetClient`).
class ZBTargetClient : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = PvpActClient::kZhengbaTargetModule;
  /// The message module, both ways.
  static constexpr std::string_view kModule = "ACT_ZB_TARGET_GIFT";
  /// The window.
  static constexpr host::WindowId kWndID = ZBClient::kTargetID;
  /// The headline's icon after the first reward's amount.
  static constexpr std::string_view kHeadlineIcon = "#(image,8507)";
  /// The width every title image is scaled to.
  static constexpr double kTitleWidth = 120;

  using Module::Module;
  /// Hands the hub the init, which builds the window.
  void load() override;

  /// Builds window 1086 (`init`): its panels, claim buttons, refresh on the shows of 1028 and
  /// 1086, close button and the "ACT_ZB_TARGET_GIFT" handler.
  void init();
  /// Asks for the table, or for the claim states once one is cached.
  void refresh() const;

  /// The gift table helper with its cache (`target_table`).
  const GiftTable& gifts() const noexcept { return gifts_; }
  /// The window (empty before it is built).
  const core::Ref<host::IWindow>& window() const noexcept { return wnd_; }

  static const core::Route<ZBTargetClient> kRoutes[];

 private:
  void get_gift_cfg(const core::Msg& msg);
  void draw_title(std::size_t panel, const GiftRow& row);

  core::Ref<host::IWindow> wnd_;
  const ZBClient* page_ = nullptr;  // the contest page's module, whose title button shows a claimable title
  GiftTable gifts_{{kModule, "target_table", GiftRefresh::StatusOnly}};
  std::vector<core::Ref<host::IStaticBitmap>> titles_;  // by panel
};

}  // namespace fl::pvp

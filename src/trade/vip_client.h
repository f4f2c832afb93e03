// The module `Data/Scp/logic/window/vip/VipClient`: the VIP state and the message module
// "ACT_VIP_GIFT". The server reports the player's VIP level, the recharge still needed for the
// next level and the gift list, one gift row per VIP level, each with the privileges of its level,
// its rewards and its claim state; the server decides the level, the amounts and every claim.
//
// The list is fixed by the first reply that brings rows: later replies change only the claim
// states of the rows held (matched by `id`). Every reply stores its update stamp, which later
// requests echo, redraws the VIP main window 872 (shown or not) and tells the main interface
// (host window 55, event 81503) whether a gift is waiting to be claimed. The list is asked for
// when the host reports that the hero was created and at every show of window 872.
//
// After its own registrations the client loads its two windows, which read its state:
// `VipMainWnd` (window 872, vip_main_wnd.h), then `VipAllDescWnd` (window 873,
// vip_all_desc_wnd.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"
#include "pvp/gift_table.h"

namespace fl::trade {

class VipMainWnd;

/// The VIP client (`VipClient`).
class VipClient : public core::Module {
 public:
  /// The module's path in the module table and its two windows' modules, in the order it loads
  /// them.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/vip/VipClient";
  static constexpr std::string_view kMainWndPath = "Data/Scp/logic/window/vip/VipMainWnd";
  static constexpr std::string_view kAllDescWndPath = "Data/Scp/logic/window/vip/VipAllDescWnd";
  /// The message module, and the layout both windows come from.
  static constexpr std::string_view kModule = "ACT_VIP_GIFT";
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_VipGift.scp";
  /// The main interface's window and the event that tells it whether a gift is claimable.
  static constexpr host::WindowId kMainUIWndID = 55;
  static constexpr std::int64_t kGiftWaitingEvent = 81503;

  using Module::Module;
  /// Registers the handler and the hero-born request, then loads the two windows.
  void load() override;
  static const core::Route<VipClient> kRoutes[];

  /// Asks for the gift list ("get_vipgiftlist"), echoing the last update stamp.
  void MsgDispatchRequestCfg() const;
  /// Asks the server to open the portable warehouse ("open_warehouse").
  void MsgDispatchOpenWarehouse() const;
  /// Claims the gift of row i (from 1) of the list ("get_vipgift"); without row i it traces an
  /// information line and sends nothing.
  void MsgDispatchGetVipGift(std::int64_t i) const;
  /// Applies a "cb_vipgiftlist" reply: read whole first, so one that does not read changes
  /// nothing; then the stamp, the list (taken whole while none is held, else the claim states
  /// merged by `id`), the four numbers, the redraw of window 872 and event 81503.
  void RequestCfg(const core::Msg& msg);

  /// The gift list (`cfg`): row i is VIP level i's gift; empty until a reply brings rows.
  std::span<const pvp::GiftRow> cfg() const noexcept { return cfg_; }
  /// The VIP level the server reports (`curviplevel`); 0: not a VIP.
  std::int64_t curviplevel() const noexcept { return curviplevel_; }
  /// The recharge still needed for the next level (`nextLvLeft`, the reply's `nextlevelleft`).
  double nextLvLeft() const noexcept { return nextLvLeft_; }
  /// The temporary VIP level (`tempviplevel`); kept, not shown.
  std::int64_t tempviplevel() const noexcept { return tempviplevel_; }
  /// The amount a full progress bar stands for (`curNeedMoney`).
  double curNeedMoney() const noexcept { return curNeedMoney_; }

 private:
  // A reply row as a merge reads it: only the claim state, by id.
  struct Claim {
    std::int64_t id = 0;
    std::int64_t canget = 0;
  };

  std::vector<pvp::GiftRow> cfg_;
  std::int64_t curviplevel_ = 0;
  double nextLvLeft_ = 0;
  std::int64_t tempviplevel_ = 0;
  double curNeedMoney_ = 0;
  std::int64_t updatetime_ = 0;
  VipMainWnd* main_wnd_ = nullptr;  // the window module, once it loaded
  // A reply's rows are read here whole before they apply; kept so their storage serves the next.
  std::vector<pvp::GiftRow> scratch_;
  std::vector<Claim> claims_;
};

}  // namespace fl::trade

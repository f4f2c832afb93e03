// The first-recharge gifts of the gift module (gift_extend.h): up to four gift rows, each tied to
// a recharge amount, which the server makes claimable and pays out. The launch icon 830 (system
// icon set 0) opens the first-recharge window 831 while a gift is left to claim and the VIP main
// window 872 once every gift is claimed or the server offers none. Window 831 shows per row the
// recharge amount, the bound ingots it returns, its rewards and a recharge or a claim button.
//
// The module speaks the gift table protocol under "ACT_FR_GIFT" through a `pvp::GiftTable`: the
// whole table is asked for at every data-ready and at every click on the icon, and every reply
// replaces it. Its functions are the module's own (bound as function values); other features open
// window 831 by its id.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"
#include "pvp/gift_table.h"

namespace fl::trade {

/// The first-recharge gifts (`FRGiftClient`).
class FRGiftClient : public core::Module {
 public:
  /// The message module and the table's field in a reply.
  static constexpr std::string_view kModule = "ACT_FR_GIFT";
  static constexpr std::string_view kTableKey = "first_recharge2_gift_table";
  /// The launch icon, the window, their layout, and the VIP main window the icon opens later.
  static constexpr host::WindowId kLaunchID = 830;
  static constexpr host::WindowId kWndID = 831;
  static constexpr host::WindowId kVipWndID = 872;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_ActivityGift.scp";
  /// The icon's pictures in its two modes.
  static constexpr std::string_view kFirstRechargeIcon = "text3/icon_firstrecharge.png";
  static constexpr std::string_view kVipIcon = "text3/icon_vip.png";
  /// The groups of window 831, one per gift row.
  static constexpr int kGroups = 4;
  /// The most goods boxes a group is searched for (its "vb_" boxes end at the first one missing).
  static constexpr std::int64_t kMaxBoxes = 32;

  using Module::Module;
  /// `init`: builds the icon and the window, binds them, registers the data-ready request and the
  /// message handler.
  void load() override;
  static const core::Route<FRGiftClient> kRoutes[];

  /// Asks for the whole gift table.
  void send_request();
  /// Claims the gift of a row (1 to 4); sends nothing when there is no such cached row.
  void send_get(std::int64_t row);
  /// The icon's click: asks for the table, opens window 831 (or the VIP window in VIP mode) and
  /// stops the icon's flash.
  void launch_click();
  /// Sets the icon's mode from the cached table: VIP mode, with window 831 hidden, when no row is
  /// left to claim.
  void refresh_launch_btn();
  /// Draws the cached rows into their groups of window 831; the groups beyond them stay as they
  /// are.
  void first_recharge_update_ui();

  /// The launch icon (`launch_wnd`) and its button (`launch_btn`), or null without icon set 0.
  host::IWindow* launch_wnd() const noexcept { return launch_wnd_; }
  host::IButton* launch_btn() const noexcept { return launch_btn_; }
  /// Window 831 (`this_wnd`).
  host::IWindow* this_wnd() const noexcept { return this_wnd_; }
  /// The last gift table received (`first_recharge2_gift_table`), or null.
  const pvp::GiftTableData* first_recharge2_gift_table() const noexcept { return gifts_.table(); }
  /// Whether the icon stands for the VIP window (`is_vip_icon`).
  bool is_vip_icon() const noexcept { return is_vip_icon_; }

 private:
  // The controls of one group of window 831, found at load; a group lacking one is not drawn.
  // Its goods boxes are found as a row first needs them, up to the first the layout lacks.
  struct Group {
    int number = 0;
    core::Ref<host::IHtml> recharge_val;
    core::Ref<host::IHtml> goldingot;
    core::Ref<host::IButton> chongzhi;
    core::Ref<host::IButton> lingqu;
    std::vector<core::Ref<host::IItemViewBox>> boxes;
    bool boxes_end = false;
    bool present() const noexcept { return recharge_val && goldingot && chongzhi && lingqu; }
  };
  void on_get_gift_cfg(const core::Msg& msg);
  void build_launch();
  void build_window();
  void draw_row(Group& group, const pvp::GiftRow& row);
  void find_boxes(Group& group, std::size_t count);
  void show(host::WindowId id, bool shown);

  pvp::GiftTable gifts_{{.module = kModule,
                         .table_key = kTableKey,
                         .refresh = pvp::GiftRefresh::FullEveryReply,
                         .gifts_optional = true,
                         .needs_recharge_val = true}};
  core::Ref<host::IWindow> launch_wnd_;
  core::Ref<host::IButton> launch_btn_;
  core::Ref<host::IAni> launch_flash_;
  core::Ref<host::IWindow> this_wnd_;
  std::array<Group, kGroups> groups_;
  bool is_vip_icon_ = false;
  std::string text_;                   // markup being written, its storage kept between replies
  std::vector<pvp::RewardBox> shown_;  // a row's rewards as its boxes show them, likewise
};

}  // namespace fl::trade

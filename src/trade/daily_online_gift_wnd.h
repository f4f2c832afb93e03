// The daily online gift window 817 of the gift module (gift_extend.h): the countdown to the next
// online gift and its rewards. The host shows the window, pushes the state into it while it is
// shown and carries out the claim; the window only draws what it was last given and keeps no
// timer of its own.
//
// Published for the host:
//   DailyOnlineGiftWnd.thiswnd               window 817, as a window value
//   daily_online_wnd_update_ui (JSON text)   the state: `nNeedTime`, `count`, and for i from 1,
//                                            `rewardtype_`i (1 money, 2 goods), `id_`i, `num_`i,
//                                            `quality_`i
//   daily_online_wnd_onshow, daily_online_wnd_btn_close, daily_online_wnd_btn_get
//                                            the window's handlers, bound by name
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The daily online gift window (`DailyOnlineGiftWnd`).
class DailyOnlineGiftWnd : public core::Module {
 public:
  /// The window and its layout.
  static constexpr host::WindowId kWndID = 817;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_ActivityGift.scp";
  /// The entry the host pushes the state through, and the handlers it calls by name.
  static constexpr std::string_view kUpdateUi = "daily_online_wnd_update_ui";
  static constexpr std::string_view kOnShow = "daily_online_wnd_onshow";
  static constexpr std::string_view kBtnClose = "daily_online_wnd_btn_close";
  static constexpr std::string_view kBtnGet = "daily_online_wnd_btn_get";
  static constexpr std::string_view kThisWnd = "DailyOnlineGiftWnd.thiswnd";
  /// The state text of a gift that can be claimed now.
  static constexpr std::string_view kClaimable = "可领取";
  /// The reward kinds of the state.
  static constexpr std::int64_t kMoney = 1;
  static constexpr std::int64_t kGoods = 2;

  using Module::Module;
  /// Builds window 817 and publishes its globals.
  void load() override;

  /// Draws a state given as JSON text; ignored while the window is hidden. A text that is not a
  /// JSON object is a fault, after the window was cleared.
  void daily_online_wnd_update_ui(std::string_view state);
  /// The countdown markup of a number of seconds, or "可领取" below 0.
  static void countdown_text(double need_time, std::string& out);

  /// Window 817 (`thiswnd`), or null before the module has loaded.
  host::IWindow* thiswnd() const noexcept { return thiswnd_; }

 private:
  core::Ref<host::IWindow> thiswnd_;
  core::Ref<host::IHtml> desc_;
  core::Ref<host::IViewBoxMgr> boxes_;
  core::Ref<host::IButton> get_;
  std::string text_;  // the state text, its storage kept between calls
};

}  // namespace fl::trade

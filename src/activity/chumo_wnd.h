// The module `Data/Scp/logic/window/chumo`: the demon-slayer token window (993, `chumo_wnd`). A
// demon-slayer token, goods 21001 to 21005 for grades 1 to 5, starts the daily demon-slayer task; the
// window asks the server to change the token's grade for a jade tablet (goods 21026), offers the
// host's quick payment when the bag holds none, takes the task and opens the help text. Something
// outside opens the window by its id; the server decides every change and hands out the task
// ("slayerCall").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/module.h"
#include "core/ref.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The demon-slayer token window (`chumo_wnd`) and its message module "slayerCall".
class ChumoWnd : public core::Module {
 public:
  /// The message module, both ways.
  static constexpr std::string_view kModule = "slayerCall";
  /// The window, its layout and the host's help window.
  static constexpr host::WindowId kWndID = 993;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Activity_Chumo.scp";
  static constexpr host::WindowId kHelpWndID = 995;
  static constexpr std::string_view kHelpTitle = "Data/UI/text1/chumolingtitle.png";
  /// The jade tablet a change costs (`yb_goods_id`).
  static constexpr host::GoodsId yb_goods_id = 21026;
  /// The tokens by grade: goods 21001 is grade 1 (white) to 21005 grade 5 (orange).
  static constexpr host::GoodsId kFirstToken = 21001;
  static constexpr host::GoodsId kLastToken = 21005;
  /// The int property of `myling` that holds the token a change request names.
  static constexpr std::string_view kGoodsIdProp = "goods_id";
  /// The globals bound by name: the change button and the quick payment's callback.
  static constexpr std::string_view kChangeClicked = "chumo_btn_change_clicked";
  static constexpr std::string_view kQuickPayCallBack = "chumo_quick_pay_call_back";
  /// The help text: four numbered points.
  static const std::string_view kHelpText;

  using Module::Module;
  /// Registers "slayerCall", then builds window 993 and binds its controls.
  void load() override;
  static const core::Route<ChumoWnd> kRoutes[];

  /// Window 993 (`chumo_wnd`), empty before it is built.
  const core::Ref<host::IWindow>& chumo_wnd() const noexcept { return wnd_; }
  /// The grade written into `lbl_ratio`: that of the token the last "give_good" named, 0 before.
  std::int64_t grade() const noexcept { return grade_; }
  /// The grade of a token, 1 to 5, or 0 for any other goods.
  static constexpr std::int64_t grade_of(host::GoodsId goods) noexcept {
    return goods >= kFirstToken && goods <= kLastToken ? goods - kFirstToken + 1 : 0;
  }

 private:
  void take_task(const core::Msg& msg);
  void give_good(const core::Msg& msg);
  void ignored(const core::Msg& msg);

  void change_clicked();
  void show_tablets();
  void close();
  void release_tablets();
  host::IPacketPart* bag() const;

  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IButton> change_;
  core::Ref<host::IButton> take_task_;
  core::Ref<host::IItemViewBox> myling_;
  core::Ref<host::IViewBoxMgr> ling_list_;
  core::Ref<host::ILabel> yb_count_;
  core::Ref<host::ILabel> ratio_;
  std::int64_t grade_ = 0;
};

}  // namespace fl::activity

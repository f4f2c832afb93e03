// The module `Data/Scp/logic/window/FreshHelpWnd`: the welcome window that covers the screen for a
// new hero (its start button is the welcome guide's target), and the quick-upgrade guide window
// that opens when the player double-clicks the guide item in the bag.
#pragma once

#include <string_view>

#include "core/module.h"

namespace fl::guide {

/// The welcome window 1090 and the quick-upgrade guide window 1024.
class FreshHelpWnd : public core::Module {
 public:
  /// The welcome window, its layout and its start button (the welcome guide highlights it by id).
  static constexpr host::WindowId kWelcomeID = 1090;
  static constexpr std::string_view kWelcomeLayout = "Data/Scp/Windows/Windows_FreshHelp.scp";
  static constexpr std::string_view kStartButton = "开始探索按钮";
  /// The quick-upgrade guide window, its layout and controls.
  static constexpr host::WindowId kQuickUpgradeID = 1024;
  static constexpr std::string_view kQuickUpgradeLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  static constexpr std::string_view kTitle = "标题";
  static constexpr std::string_view kContent = "内容";
  static constexpr std::string_view kClose = "关闭";
  /// The guide item whose double-click opens the quick-upgrade guide.
  static constexpr host::GoodsId kGuideGoods = 20046;
  /// The quick-upgrade guide's help text.
  static const std::string_view kQuickUpgradeHelp;

  using core::Module::Module;
  /// Builds both windows (hidden), binds their handlers by name, appends the bag listener.
  void load() override;

  /// Fills the quick-upgrade guide window with a title and a content (markup) and shows it.
  void OnShowQuick_UpGrade_Wnd(std::string_view title, std::string_view content);
  /// The bag double-click listener: opens the guide for the guide item (true: consumed).
  bool show_quick_upGrade_wnd(host::UID uid);

 private:
  core::Ref<host::IWindow> welcome_;
  core::Ref<host::IWindow> quick_;
  core::Ref<host::IHtml> title_;
  core::Ref<host::IHtml> content_;
};

}  // namespace fl::guide

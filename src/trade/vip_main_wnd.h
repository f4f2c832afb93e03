// The module `Data/Scp/logic/window/vip/VipMainWnd`: the VIP main window 872, drawn from the VIP
// client's state (vip_client.h). It shows the level line, the progress bar towards the next level,
// the recharge hint, the privileges of the current level and one gift page per VIP level with its
// rewards and claim button; page dots follow the page shown, and the recharge, all-privileges and
// portable-warehouse buttons stand below. Each show asks for the list again and turns to the page
// of the hero's own VIP level.
//
// The first-recharge launch icon opens the window once the first-recharge gifts are done; other
// features open it by its id. Its handlers are function values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "activity/tab_parts.h"
#include "core/module.h"
#include "fl/host/host.h"
#include "pvp/gift_table.h"

namespace fl::trade {

class VipClient;

/// The VIP main window (`VipMainWnd`).
class VipMainWnd : public core::Module {
 public:
  static constexpr host::WindowId kWndID = 872;
  /// The all-privileges window the button of that name shows.
  static constexpr host::WindowId kAllDescWndID = 873;
  /// The width of a full progress bar, in pixels.
  static constexpr int kFullBar = 245;
  /// The warehouse's VIP level, and the refusal below it.
  static constexpr int kWarehouseLevel = 4;
  static constexpr std::string_view kWarehouseRefusal = "达到VIP4才能使用随身仓库";
  /// The icon of VIP level n is 8514 + n; the recharge hint's ingot icon.
  static constexpr std::int64_t kLevelIconBase = 8514;
  static constexpr std::int64_t kIngotIcon = 8506;
  /// The levels the current-level picture and privileges show (others are held to them).
  static constexpr std::int64_t kMinShownLevel = 1;
  static constexpr std::int64_t kMaxShownLevel = 10;
  /// `vip_level_icon_cfg`: the current-level picture of levels 1 to 10.
  static constexpr std::array<std::string_view, 10> kVipLevelIconCfg = {
      "Icon/8515.png", "Icon/8516.png", "Icon/8517.png", "Icon/8518.png", "Icon/8519.png",
      "Icon/8520.png", "Icon/8521.png", "Icon/8522.png", "Icon/8523.png", "Icon/8524.png"};

  using Module::Module;
  /// `init`: builds window 872 and binds it; the gift pages' boxes and claim buttons start hidden.
  void load() override;

  /// Redraws window 872 from the VIP state, shown or not.
  void FlashWnd();
  /// The page change of the gift list: the page dots follow the list's current page (nothing
  /// for no page, or without the dots).
  void OnChunkTo();
  /// A page's claim button: claims the row of the page whose button it is.
  void OnBtnLingqu(host::IButton& clicked);

  /// The bar's width for an amount a full bar stands for and the amount still needed: the whole
  /// part of 245 × max(need − left, 0) / need, without an upper cap but within a window's
  /// reach; for a `need` of 0 or less, a full bar when nothing is left to recharge, else none.
  static int bar_width(double need, double left) noexcept;

 private:
  // One gift page of the list, found at load.
  struct Page {
    core::Ref<host::IWindow> panel;
    core::Ref<host::ILabel> title;
    core::Ref<host::IButton> claim;
    std::vector<core::Ref<host::IItemViewBox>> boxes;
  };
  void show_own_page();
  void open_warehouse();
  void draw_level();
  void draw_bar();
  void draw_hint();
  void draw_privileges();
  void draw_page(Page& page, std::size_t number, const pvp::GiftRow& row);

  VipClient* client_ = nullptr;
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IHtml> level_;
  core::Ref<host::IHtml> hint_;
  core::Ref<host::IHtml> privileges_;
  core::Ref<host::IStaticBitmap> bar_;
  core::Ref<host::IStaticBitmap> level_picture_;
  core::Ref<host::IScrollMgr> scroll_;
  std::vector<Page> pages_;
  activity::PositionDots dots_;        // the page dots of "pointMgr"; none without it
  std::string text_;                   // markup being written, its storage kept between replies
  std::vector<pvp::RewardBox> shown_;  // a page's rewards as its boxes show them, likewise
};

}  // namespace fl::trade

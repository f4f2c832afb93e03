// The module `Data/Scp/logic/window/specialShop`: the special shop ("specialShop", window 1025),
// an exchange shop in which the hero trades spirit stones (goods 25082) for goods and pets, and
// the shop main window 1032, a tabbed host window whose tabs are the peach garden 822 (tab 0), the
// special shop (tab 1) and the set-equipment exchange page 1069 (tab 2). The peach launch icon
// opens 1032; window events 82001, 82005 and 82006 open it on tab 0, 1 or 2. Every opening starts
// on tab 0; the pages join the main window at its first opening that finds them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "activity/exchange_shop.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The special shop 1025 and the shop main window 1032 with its three tabs.
class SpecialShop : public core::Module {
 public:
  /// The message module.
  static constexpr std::string_view kModule = "specialShop";
  /// The special shop, the shop main window and their layout.
  static constexpr host::WindowId kShopWndID = 1025;
  static constexpr host::WindowId kMainWndID = 1032;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  /// The spirit stone, the special shop's currency.
  static constexpr host::GoodsId kSpiritStoneID = 25082;
  /// Where a page stands inside the main window.
  static constexpr int kPageLeft = 22;
  static constexpr int kPageTop = 78;
  /// The peach garden's tip window, toggled by the help animation.
  static constexpr host::WindowId kTipWndID = 823;
  /// The host's pet preview and its event, and the goods tooltip hidden beside it.
  static constexpr host::WindowId kPetPreviewWndID = 1020;
  static constexpr std::int64_t kPetPreviewEvent = 256;
  static constexpr host::WindowId kGoodsTipWndID = 77;
  /// The window events that open the main window on tab 0, 1 and 2.
  static constexpr std::int64_t kTabEvents[] = {82001, 82005, 82006};
  /// The tabs, from 0.
  static constexpr std::int64_t kPeachTab = 0;
  static constexpr std::int64_t kShopTab = 1;
  static constexpr std::int64_t kSkyShopTab = 2;
  static constexpr std::size_t kTabCount = 3;
  /// An offer of this `type` is a pet.
  static constexpr std::int64_t kPetType = 2;

  /// Globals the host calls by name.
  static constexpr std::string_view kMsgHandler = "SpecialShop_msg_handler";
  static constexpr std::string_view kOpenRequest = "Shop_SendOpenRequest";
  static constexpr std::string_view kBuyHandler = "specialShop_buy_handler";
  static constexpr std::string_view kBuyGoods = "specialShop_buy_goods";
  static constexpr std::string_view kPetView = "specialShop_petView_handler";
  static constexpr std::string_view kMainOnShow = "specialMainWnd_OnShow";
  static constexpr std::string_view kMainSwitchFlip = "specialMainWnd_SwitchFlip";
  static constexpr std::string_view kMainTipsClick = "specialMainWnd_OnBtnTipsClick";
  static constexpr std::string_view kMainOnClose = "specialMainWnd_OnClose";

  /// One offer of `goodsList`: a goods, or for `type` 2 a pet shown by its head picture.
  struct Offer {
    std::int64_t goodsID = 0;
    std::int64_t price = 0;  ///< in spirit stones
    std::int64_t type = 0;   ///< absent: a goods
    std::int64_t petID = 0;  ///< read for a pet only
  };

  using Module::Module;
  /// Builds 1025, then 1032, registers the handler and publishes the globals.
  void load() override;

  static const core::Route<SpecialShop> kRoutes[];

  /// The shop main window (empty before the load has built it), for the pages it hosts.
  const core::Ref<host::IWindow>& main_window() const noexcept { return main_; }
  /// The tab shown since the last opening, or -1 before any.
  std::int64_t current_tab() const noexcept { return current_tab_; }

  /// The show handler of 1025: the stock of spirit stones, then the open request (nothing
  /// without a hero).
  void Shop_SendOpenRequest();
  /// A click on an exchange button: the confirmation of its offer.
  void specialShop_buy_handler(const host::IButton& button);
  /// The confirmation's callback (answer, goods id, 0): the first button buys that goods.
  void specialShop_buy_goods(const core::BoxAnswer& answer);
  /// A click on a pet picture: the pet preview, and the goods tooltip hidden.
  void specialShop_petView_handler(const host::IWindow& picture);
  /// The show handler of 1032: adopts the pages still missing, then tab 0.
  void specialMainWnd_OnShow();
  /// Selects a tab: its page alone shown, the flip control, the title and the help animation; a
  /// tab without a page changes nothing.
  void specialMainWnd_OnSwitchFlip(std::int64_t tab);
  /// A window event to 1032: opens it, then the tab the event names.
  void OnSpecialShopMainWndEvent(std::int64_t event_id);

 private:
  // The controls of one offer panel.
  struct Parts {
    core::Ref<host::ILabel> name;
    core::Ref<host::ILabel> price;
    core::Ref<host::IItemViewBox> icon;
    core::Ref<host::IButton> buy;
    core::Ref<host::IStaticBitmap> pet;
  };
  using Panels = activity::exchange::OfferPanels<Parts>;

  void SpecialShop_Wnd_init();
  void specialMainWndinit();
  void OnShowWnd(const core::Msg& msg);
  void OnBuyOK(const core::Msg& msg);

  void show_stock();
  void draw_offer(const Offer& offer, const Parts& p);
  void adopt_pages();

  core::Ref<host::IWindow> shop_;  // 1025
  core::Ref<host::ILabel> stock_;
  Panels panels_;
  core::Ref<host::IWindow> main_;  // 1032
  core::Ref<host::IFlipPage> flip_;
  core::Ref<host::ILabel> title_;
  core::Ref<host::IAni> help_;
  activity::exchange::HostedPages<kTabCount> pages_;
  std::int64_t current_tab_ = -1;

  std::vector<Offer> offers_;  // the list being drawn, read whole first; its storage is reused
  std::string text_;           // the confirmation's question, kept for its capacity
};

}  // namespace fl::trade

// The module `Data/Scp/logic/window/Festival/FestivalShop`: the festival shop ("FestShop"), an
// exchange shop in which the hero trades the two festival goods (the star dust and the essence)
// and currency for goods, some offers a limited number of times. Window 1050 "节日兑换" is a
// tabbed host window with one page, the offer page 1051; something outside the feature opens 1050
// by its id (the host, or the server's "OpenWnd"), and the server's offer list shows it too. Every
// showing of the page asks for the list; a buy button opens one confirmation at a time, whose
// first button sends the purchase; the server's acknowledgement updates a limited offer's count
// and the balances are read again from the hero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "activity/exchange_shop.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The festival shop: window 1050 with its offer page 1051, the offers, limits, confirmation and
/// purchase.
class FestivalShop : public core::Module {
 public:
  /// The message module.
  static constexpr std::string_view kModule = "FestShop";
  /// The shop window, its offer page and their layout.
  static constexpr host::WindowId kMainWndID = 1050;
  static constexpr host::WindowId kPageID = 1051;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_FestivalShop.scp";
  /// The shop window's title.
  static constexpr std::string_view kTitle = "节日兑换";
  /// The goods ids of the star dust and the essence, and the limit per limited offer, until the
  /// first list says otherwise.
  static constexpr host::GoodsId kDefaultXingChenID = 21221;
  static constexpr host::GoodsId kDefaultJingPoID = 21222;
  static constexpr std::int64_t kDefaultLimit = 5;
  /// The images of the two price slots: the star dust's and the essence's.
  static constexpr std::string_view kXingChenIcon = "Icon/1013.png";
  static constexpr std::string_view kJingPoIcon = "Icon/1014.png";
  /// Where the page stands inside the shop window.
  static constexpr int kPageLeft = 22;
  static constexpr int kPageTop = 78;

  /// Globals the host calls by name.
  static constexpr std::string_view kOpenHandler = "FestShopOpen";
  static constexpr std::string_view kBuyHandler = "festShop_buy_handler";
  static constexpr std::string_view kBuyGoods = "festShop_buy_goods";
  static constexpr std::string_view kMainOnShow = "festMainShopWnd_OnShow";
  static constexpr std::string_view kMainSwitchFlip = "festMainShopWnd_SwitchFlip";
  static constexpr std::string_view kMainOnClose = "festMainShopWnd_OnClose";

  /// One offer of `goodsList`; an absent number reads 0 (no price, unlimited).
  struct Offer {
    std::int64_t goodsID = 0;
    std::int64_t goldType = 0;  ///< the money label's currency
    std::int64_t goldNum = 0;   ///< currency price; 0 or less: none
    std::int64_t itemID = 0;    ///< goods of the first festival-goods price
    std::int64_t itemNum = 0;   ///< 0 or less: none
    std::int64_t itemID1 = 0;   ///< goods of the second festival-goods price
    std::int64_t itemNum1 = 0;  ///< 0 or less: none
    std::int64_t buyType = 0;   ///< 0 unlimited, any other value limited
    std::int64_t buyNum = 0;    ///< how often the hero bought this limited offer
  };
  /// The pending purchase (`catchGoods`): the six numbers a purchase sends as `goodsInfo`.
  struct GoodsInfo {
    std::int64_t itemID = 0;
    std::int64_t itemNum = 0;
    std::int64_t itemID1 = 0;
    std::int64_t itemNum1 = 0;
    std::int64_t goldNum = 0;
    std::int64_t goodsID = 0;
  };

  using Module::Module;
  /// Registers the handler, builds 1051 and 1050 and publishes the globals.
  void load() override;

  static const core::Route<FestivalShop> kRoutes[];

  /// The show handler of page 1051: asks for the offer list.
  void FestShopOpen();
  /// A click on a buy button: opens the confirmation of its offer, unless one is open.
  void festShop_buy_handler(const host::IButton& button);
  /// The confirmation's callback (answer, goods id, 0), once the box is closed: the first button
  /// sends the purchase of the goods the box named.
  void festShop_buy_goods(const core::BoxAnswer& answer);
  /// The show handler of 1050: adopts the page the first time, then shows page 0.
  void festMainShopWnd_OnShow();
  /// A page button of "切换页": shows the page its `Tag1` names (from 0).
  void festMainShopWnd_SwitchFlip(std::int64_t page);
  /// The close button: hides 1050.
  void festMainShopWnd_OnClose();
  /// Writes the hero's festival goods and ingots into the page's balance labels (nothing without
  /// a hero).
  void festShop_updateItem();

  /// The goods ids of the star dust and the essence, and the limit per limited offer, in force.
  host::GoodsId XingChenID() const noexcept { return XingChenID_; }
  host::GoodsId JingPoID() const noexcept { return JingPoID_; }
  std::int64_t LimiteGoodsNum() const noexcept { return LimiteGoodsNum_; }
  /// The pending purchase, or nothing.
  const std::optional<GoodsInfo>& catchGoods() const noexcept { return catchGoods_; }
  /// Whether a confirmation box is open.
  bool msgBoxIsOpen() const noexcept { return msgBoxIsOpen_; }
  /// How many limited offers' panels are remembered at most: a real list has tens of offers; the
  /// goods ids past that are traced and not remembered.
  static constexpr std::size_t kMaxLimitedGoods = 256;
  /// The panel (from 0) that last showed each limited offer's goods id; never emptied, bounded by
  /// `kMaxLimitedGoods`.
  const std::unordered_map<std::int64_t, std::size_t>& LimitGoodsPanel() const noexcept {
    return LimitGoodsPanel_;
  }

 private:
  // The controls of one offer panel.
  struct Parts {
    core::Ref<host::ILabel> name;
    core::Ref<host::IButton> buy;
    core::Ref<host::IMoneyLabel> money;
    core::Ref<host::ILabel> limit;
    core::Ref<host::ILabel> slot1;
    core::Ref<host::IStaticBitmap> slot1_icon;
    core::Ref<host::ILabel> slot2;
    core::Ref<host::IStaticBitmap> slot2_icon;
    core::Ref<host::IItemViewBox> icon;
  };
  using Panels = exchange::OfferPanels<Parts>;

  void OnShowWnd(const core::Msg& msg);
  void OnBuyOK(const core::Msg& msg);

  void show_page(std::int64_t page);
  void draw_offer(const Offer& offer, std::size_t k, const Parts& p);
  void write_slot(host::ILabel& label, host::IStaticBitmap& icon, std::int64_t count, std::string_view image);
  void remember_limited(std::int64_t goods, std::size_t panel);
  void write_limit(const Parts& p, std::int64_t left);

  core::Ref<host::IWindow> page_;  // 1051
  core::Ref<host::IWindow> main_;  // 1050
  core::Ref<host::IFlipPage> flip_;
  core::Ref<host::ILabel> xingchen_count_;
  core::Ref<host::ILabel> jingpo_count_;
  core::Ref<host::IMoneyLabel> ingot_;
  core::Ref<host::IMoneyLabel> bound_ingot_;
  Panels panels_;
  // The pages of 1050 by number; a slot is filled at the first showing that finds its window, and
  // looked for again once that window is gone.
  static constexpr std::int64_t kPageCount = 1;
  core::Ref<host::IWindow> pages_[kPageCount];
  std::optional<std::int64_t> shown_page_;

  host::GoodsId XingChenID_ = kDefaultXingChenID;
  host::GoodsId JingPoID_ = kDefaultJingPoID;
  std::int64_t LimiteGoodsNum_ = kDefaultLimit;
  std::unordered_map<std::int64_t, std::size_t> LimitGoodsPanel_;  // at most kMaxLimitedGoods
  std::size_t not_remembered_ = 0;  // limited offers of the list being drawn past the bound
  std::optional<GoodsInfo> catchGoods_;
  bool msgBoxIsOpen_ = false;

  std::vector<Offer> offers_;  // the list being drawn, read whole first; its storage is reused
  std::string text_;           // a trace line or a label's text, kept for its capacity
};

}  // namespace fl::activity

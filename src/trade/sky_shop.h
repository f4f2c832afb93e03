// The module `Data/Scp/logic/window/SkyShop`: the set-equipment exchange page ("SkyShop", window
// 1069), an exchange shop in which the hero trades two fragment goods, the remnant souls (23510)
// and the remnant spirits (23511), for set equipment and other goods. It is tab 2 of the shop main
// window 1032, which adopts it; each showing places it in 1032, shows the hero's fragments and asks
// for the offers. Equipment the hero cannot wear is left out of the list, and named as such in the
// confirmation of an offer drawn before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "activity/exchange_shop.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The set-equipment exchange page 1069.
class SkyShop : public core::Module {
 public:
  /// The message module.
  static constexpr std::string_view kModule = "SkyShop";
  /// The page and its layout.
  static constexpr host::WindowId kWndID = 1069;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_SkyShop.scp";
  /// The remnant souls and the remnant spirits, the page's two currencies.
  static constexpr host::GoodsId kCanHunID = 23510;
  static constexpr host::GoodsId kCanPoID = 23511;
  /// Where the page stands inside the shop main window.
  static constexpr int kPageLeft = 22;
  static constexpr int kPageTop = 78;
  /// The quality frame of an offer's goods box.
  static constexpr std::int64_t kQuality = 6;
  /// The confirmation's callback, a global of this name.
  static constexpr std::string_view kBuyGoods = "SkyShopBuyGoods";
  /// Appended to the confirmation of equipment the hero cannot wear.
  static constexpr std::string_view kUnfitNote = "(这件装备不符合您穿戴)";

  /// One offer of `config`: the goods and its two prices. An absent or empty `cutGoods` prices it
  /// at nothing, and a missing fragment reads 0.
  struct Offer {
    std::int64_t goodsId = 0;
    std::int64_t canhunNum = 0;  ///< in remnant souls
    std::int64_t canpoNum = 0;   ///< in remnant spirits
  };

  using Module::Module;
  /// Registers the handler, builds 1069, binds its show and its exchange buttons, and publishes
  /// `SkyShopBuyGoods`.
  void load() override;

  static const core::Route<SkyShop> kRoutes[];

  /// The page (empty before the load has built it), for the shop main window that hosts it.
  const core::Ref<host::IWindow>& page() const noexcept { return page_; }

  /// The showing of the page: placed in 1032; with a hero, its fragments and the request.
  void show_page();
  /// A click on an exchange button: the confirmation of its offer (nothing without a hero).
  void OnBtnBuy(const host::IButton& button);
  /// The confirmation's callback (answer, goods id, 0): the first button buys that goods.
  void BuyGoods(const core::BoxAnswer& answer);

 private:
  // The controls of one offer panel.
  struct Parts {
    core::Ref<host::ILabel> name;
    core::Ref<host::ILabel> canhun;
    core::Ref<host::ILabel> canpo;
    core::Ref<host::IItemViewBox> icon;
    core::Ref<host::IButton> buy;
  };
  using Panels = activity::exchange::OfferPanels<Parts>;

  void RequestCfg(const core::Msg& msg);
  void OnBuyOK(const core::Msg& msg);
  void show_stock(host::IHero& hero);
  void draw_offer(const Offer& offer, const Parts& p);

  core::Ref<host::IWindow> page_;
  core::Ref<host::ILabel> canhun_stock_;
  core::Ref<host::ILabel> canpo_stock_;
  Panels panels_;

  std::vector<Offer> offers_;  // the list being drawn, read whole first; its storage is reused
  std::string text_;           // the confirmation's question, kept for its capacity
};

}  // namespace fl::trade

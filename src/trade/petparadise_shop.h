// The module `Data/Scp/logic/window/petparadiseShop`: the pet-paradise activity's windows, each
// opened by the server alone. The pet-paradise shop ("petparadiseShop") is an exchange shop in
// which the hero trades pet-paradise points for goods: its window 480 holds page tabs and the
// offers page 478, and the server's paged offer list opens it on the page shown last (page 1 after
// a close). The level window 483 ("petparadiselevelwnd") shows the hero's level and the current
// level's clears; the rule window 484 ("petparadiserulewnd") shows the rules of its layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "activity/exchange_shop.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The pet-paradise shop 480 with its offers page 478, the level window 483 and the rule window 484.
class PetParadiseShop : public core::Module {
 public:
  /// The message modules.
  static constexpr std::string_view kShopModule = "petparadiseShop";
  static constexpr std::string_view kLevelModule = "petparadiselevelwnd";
  static constexpr std::string_view kRuleModule = "petparadiserulewnd";
  /// The windows and their layout.
  static constexpr host::WindowId kShopWndID = 480;
  static constexpr host::WindowId kPageID = 478;
  static constexpr host::WindowId kLevelWndID = 483;
  static constexpr host::WindowId kRuleWndID = 484;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Task.scp";
  /// Where the offers page stands inside the shop window.
  static constexpr int kPageLeft = 22;
  static constexpr int kPageTop = 78;

  /// Globals the host calls by name.
  static constexpr std::string_view kShopMsgHandler = "PetParadiseShopMsgHandler";
  static constexpr std::string_view kBuyHandler = "PetParadiseShopBuyHandler";
  static constexpr std::string_view kConfirmBuy = "PetParadiseConfirmBuy";
  static constexpr std::string_view kFlipSwitch = "PetParadiseShopMainWndFlipSwitch";
  static constexpr std::string_view kShopClose = "PetParadiseShopClose";
  static constexpr std::string_view kLevelMsgHandler = "PetParadiseLevelWndMsgHandler";
  static constexpr std::string_view kLevelClose = "PetParadiseLevelWndClose";
  static constexpr std::string_view kRuleMsgHandler = "PetParadiseRuleWndMsgHandler";
  static constexpr std::string_view kRuleClose = "PetParadiseRuleWndClose";

  /// One offer of a page of `goodslist`.
  struct Offer {
    std::int64_t goodsID = 0;
    std::int64_t price = 0;    ///< in pet-paradise points
    std::int64_t number = 0;   ///< the count in the goods box
    std::int64_t quality = 0;  ///< the goods box's frame
  };
  /// A confirmation the host shows and the player has not answered yet: the goods it names and
  /// the page its offer was drawn on.
  struct Pending {
    std::int64_t goods = 0;
    std::int64_t page = 0;
  };
  /// How many open confirmations are remembered; opening one more forgets the oldest.
  static constexpr std::size_t kMaxPending = 8;

  using Module::Module;
  /// Builds the four windows (the offers page inside the shop window) and registers the three
  /// handlers.
  void load() override;

  static const core::Route<PetParadiseShop> kShopRoutes[];
  static const core::Route<PetParadiseShop> kLevelRoutes[];
  static const core::Route<PetParadiseShop> kRuleRoutes[];

  /// The current page, from 1: 1 at load and after each close, else the tab clicked last.
  std::int64_t current_page() const noexcept { return current_page_; }
  /// The offer list of the last "OnShowGoodsList", by pages from 1.
  const activity::exchange::PagedOffers<Offer>& goods_list() const noexcept { return list_; }
  /// The points of the last "OnShowGoodsList" (0 before any).
  std::int64_t held_points() const noexcept { return held_points_; }
  /// The confirmations open and not answered yet, the oldest first.
  std::span<const Pending> pending() const noexcept { return {pending_.data(), pending_count_}; }

  /// Draws page p of the held list (from 1): its offers in the panels, the rest hidden.
  void PetParadiseShopUpdateGoodsList(std::int64_t page);
  /// A page tab: the tab's page becomes the current one, the tabs turn to it and it is drawn.
  void PetParadiseShopMainWndFlipSwitch(std::int64_t page);
  /// A click on an exchange button: the host's OK box naming its offer.
  void PetParadiseShopBuyHandler(const host::IButton& button);
  /// The box's callback (answer, goods id, 0): OK buys that goods, from the page it was drawn on.
  void PetParadiseConfirmBuy(const core::BoxAnswer& answer);
  /// The close button: hides the shop, back to page 1.
  void PetParadiseShopClose();

 private:
  // The controls of one offer panel.
  struct Parts {
    core::Ref<host::ILabel> name;
    core::Ref<host::ILabel> price;
    core::Ref<host::IItemViewBox> icon;
    core::Ref<host::IButton> buy;
  };
  using Panels = activity::exchange::OfferPanels<Parts>;

  void PetParadiseShopInit();
  void PetParadiseShopMainWndInit();
  void PetParadiseLevelWndInit();
  void PetParadiseRuleWndInit();

  void OnShowGoodsList(const core::Msg& msg);
  void PetParadiseShopUpdatePointsNum(const core::Msg& msg);
  void ShowLevelWnd(const core::Msg& msg);
  void ShowRuleWnd(const core::Msg& msg);
  // Forgets the open confirmation at a position, the later ones moving up.
  void forget_pending(std::size_t k);

  core::Ref<host::IWindow> page_;  // 478
  core::Ref<host::ILabel> points_;
  Panels panels_;
  core::Ref<host::IWindow> shop_;  // 480
  core::Ref<host::IFlipPage> flip_;
  core::Ref<host::IWindow> level_wnd_;  // 483
  core::Ref<host::ILabel> level_;
  core::Ref<host::ILabel> level_times_;
  core::Ref<host::IWindow> rule_wnd_;  // 484

  activity::exchange::PagedOffers<Offer> list_;
  std::int64_t held_points_ = 0;
  std::int64_t current_page_ = 1;
  std::int64_t drawn_page_ = 1;  // the page whose offers the panels show
  std::array<Pending, kMaxPending> pending_{};  // the open confirmations, the oldest first
  std::size_t pending_count_ = 0;
  std::string text_;  // a question or a notice, kept for its capacity
};

}  // namespace fl::trade

// The module `Data/Scp/logic/window/honorShopClient`: the honour window 1034, a tabbed host window
// with two pages, and the honour shop 1035 ("honorShop") on its page 1. Page 0 is the ladder
// target rewards 1079, which the ladder's `LMTargetClient` builds when this module's load asks it
// to; this module only hosts it. The ladder page's "荣誉兑换" button opens the window on page 0
// and the gem window's tip link on page 1, both by window event 103401 with the page in param1;
// every opening starts on page 0.
//
// The honour shop is an exchange shop in which the hero trades honour for goods. Its list comes by
// category pages, chosen with the flip control "荣誉切换页"; the player first selects an offer
// (its panel's border shows), then presses the one "兑换" button. Equipment the hero cannot wear is
// named in red and asks for a second confirmation first. The buy carries the category page. The
// shop checks neither the balance nor bag space: the server decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "activity/exchange_shop.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The honour window 1034 with its two pages and the honour shop 1035.
class HonorShopClient : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/honorShopClient";
  /// The message module.
  static constexpr std::string_view kModule = "honorShop";
  /// The honour window, the honour shop, the ladder target page and their layouts.
  static constexpr host::WindowId kMainWndID = 1034;
  static constexpr host::WindowId kShopWndID = 1035;
  static constexpr host::WindowId kTargetPageID = 1079;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  /// The window event that opens the honour window on the page in param1.
  static constexpr std::int64_t kOpenEvent = 103401;
  /// The tip window on how honour is earned, shown by the help animation.
  static constexpr host::WindowId kTipWndID = 109;
  /// The pages, from 0.
  static constexpr std::int64_t kTargetPage = 0;
  static constexpr std::int64_t kShopPage = 1;
  static constexpr std::size_t kPageCount = 2;
  /// The name colours: equipment the hero cannot wear, and every other offer.
  static constexpr host::XColor kUnfitColor{255, 0, 0};
  static constexpr host::XColor kNameColor{255, 200, 0};
  /// The refusal of an exchange without a selection, and the fit warning.
  static constexpr std::string_view kSelectFirst = "请先选中物品";
  static constexpr std::string_view kUnfitWarning = "这件装备不符合您穿戴，是否确认兑换？";
  /// The line of a page number without a page (the trailing blank is part of it).
  static constexpr std::string_view kNoPageLine = "HonorMainWndFlipSwitch pageIndex nil ";

  /// Globals the host calls by name.
  static constexpr std::string_view kMainOnShow = "OnhonorShopMainWndShow";
  static constexpr std::string_view kMainFlipSwitch = "OnMainFlipSwitch";
  static constexpr std::string_view kShopFlipSwitch = "OnShopFlipSwitch";
  static constexpr std::string_view kMainClose = "OnHonorMainWndClose";
  static constexpr std::string_view kMsgHandler = "honor_msg_handler";
  static constexpr std::string_view kOpenShop = "honor_OnOpenHonorShop";
  static constexpr std::string_view kChecked = "honorShop_checked";
  static constexpr std::string_view kExchange = "honor_OnClickExchange";
  static constexpr std::string_view kNotSuit = "honorShop_not_suit";
  static constexpr std::string_view kBuyGoods = "honorShop_buy_goods";
  static constexpr std::string_view kHelp = "honor_OnClickHelp";

  /// One offer of a category page of `goodsList`.
  struct Offer {
    std::int64_t goodsID = 0;
    std::int64_t price = 0;    ///< in honour
    std::int64_t quality = 0;  ///< the goods box's frame (`qualityInfo` element 1)
    std::int64_t count = 0;    ///< the goods box's count (`qualityInfo` element 2)
  };
  /// The selected offer; both 0 when nothing is selected.
  struct Selection {
    std::int64_t goodsID = 0;
    std::int64_t goodsPrice = 0;
  };
  /// The box of an exchange that is open and not answered yet.
  enum class Box { None, FitWarning, Confirmation };
  /// The exchange whose box is open: the offer selected when "兑换" was pressed, its name then,
  /// and the category page drawn then. The boxes carry no parameters of their own, so the shop
  /// opens one at a time and the answer acts on this.
  struct Pending {
    Box box = Box::None;
    std::int64_t goodsID = 0;
    std::int64_t price = 0;
    std::int64_t page = 0;
    std::string name;
  };

  using Module::Module;
  /// `honorShopMainInit`: builds and wires 1034, has the ladder build its target page and takes
  /// it in as page 0, builds and wires 1035 and takes it in as page 1.
  void load() override;

  static const core::Route<HonorShopClient> kRoutes[];

  /// The honour window and the honour shop (empty before the load has built them).
  const core::Ref<host::IWindow>& main_window() const noexcept { return main_; }
  const core::Ref<host::IWindow>& shop_window() const noexcept { return shop_; }
  /// The page shown since the last selection (0 at load).
  std::int64_t current_page() const noexcept { return current_page_; }
  /// The category page drawn last (the buy's `pageIndex`; 0 before any).
  std::int64_t drawn_page() const noexcept { return drawn_page_; }
  /// The selection.
  const Selection& selection() const noexcept { return selection_; }
  /// The exchange whose box is open, if any.
  const Pending& pending() const noexcept { return pending_; }
  /// The offer list of the last "OnShowGoodsList", by category pages from 1.
  const activity::exchange::PagedOffers<Offer>& goods_list() const noexcept { return list_; }

  /// Selects a page: the page alone shown, "主切换页" turned to it and the controls of that page
  /// shown; a number without a page writes `kNoPageLine` and changes nothing.
  void HonorMainWndFlipSwitch(std::int64_t page);
  /// A window event to 1034: 103401 shows the window, then selects the page in param1; any other
  /// event changes nothing.
  void OnHonorMainWndEvent(std::int64_t event_id, std::int64_t param1);
  /// A category button: draws its category page and turns "荣誉切换页" to it.
  void OnShopFlipSwitch(std::int64_t category);
  /// Draws category page p (from 1) of the held list, and clears the selection.
  void honorWndFlipSwitch(std::int64_t category);
  /// The show of the honour shop: the selection cleared, the balance, the list asked for.
  void honor_OnOpenHonorShop();
  /// A click on a panel's select button or goods box: selects the offer the control keeps.
  void honorShop_checked(const host::IWindow& control);
  /// "兑换": the refusal without a selection, else the fit warning or the confirmation.
  void honor_OnClickExchange();
  /// The fit warning's callback: the first button opens the confirmation.
  /// Closes the exchange box of this kind if it is the one open; true when it was.
  bool close_box(Box kind);
  void honorShop_not_suit(const core::BoxAnswer& answer);
  /// The confirmation's callback: the first button sends "buyGoods".
  void honorShop_buy_goods(const core::BoxAnswer& answer);
  /// The help animation: shows tip window 109.
  void honor_OnClickHelp();
  /// Shows the hero's honour in the shop's balance label (nothing without a hero).
  void honorUpdatehonor();

 private:
  // The controls of one offer panel.
  struct Parts {
    core::Ref<host::ILabel> name;
    core::Ref<host::ILabel> price;
    core::Ref<host::IItemViewBox> icon;
    core::Ref<host::IWindow> border;
    core::Ref<host::IButton> select;
  };
  using Panels = activity::exchange::OfferPanels<Parts>;
  // The hero's occupation and sex for the fit test, read once per draw or click.
  struct Wearer {
    std::int64_t occupation = 0;
    std::int64_t sex = 0;
  };

  void honorShopMainWnd();
  void honorWndInit();
  void honorMainWndSubWnd(std::int64_t page, host::IWindow& window);
  void adopt_target_page();
  void OnShowGoodsList(const core::Msg& msg);
  void OnGetOK(const core::Msg& msg);
  void draw_offer(const Offer& offer, std::size_t k, const Parts& p, const Wearer* hero);
  static Wearer wearer(const host::IHero& hero);
  void open_confirmation();
  void clear_selection();

  core::Ref<host::IWindow> main_;  // 1034
  core::Ref<host::IFlipPage> main_flip_;
  core::Ref<host::IButton> shop_page_button_;  // the second page button of "主切换页"
  core::Ref<host::IFlipPage> shop_flip_;
  core::Ref<host::IWindow> background2_;
  core::Ref<host::IWindow> background3_;
  core::Ref<host::ILabel> honour_word_;
  activity::exchange::HostedPages<kPageCount> pages_;
  std::int64_t current_page_ = kTargetPage;

  core::Ref<host::IWindow> shop_;  // 1035
  core::Ref<host::ILabel> balance_;
  Panels panels_;
  std::size_t remembered_ = 0;  // the borders of the first panels drawn so far are remembered

  activity::exchange::PagedOffers<Offer> list_;
  std::int64_t drawn_page_ = 0;
  Selection selection_;
  Pending pending_;
  /// Whether the box whose callback is running was open (set before its answer is read).
  bool answering_ = false;
  std::string text_;  // the confirmation's question, kept for its capacity
};

}  // namespace fl::trade

// The module `Data/Scp/logic/window/ibshop`: the ingot mall, window 542. Goods come by tab from
// the server and stay cached for the life of the process; the mall shows prices and discounts,
// tests the balance only to offer a recharge, and leaves the count to the host's buy-confirm
// dialog. It also serves other callers a server-priced quick-pay view whose caller the next buy
// reply calls back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The ingot mall: tabs of goods, previews, buying with a recharge offer, and the quick-pay view.
class IbShop : public core::Module {
 public:
  /// The mall window and its layout.
  static constexpr host::WindowId kWndID = 542;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Ibshop.scp";
  /// Icons of the price: ingots, and every other pay type.
  static constexpr std::int64_t kIngotIcon = 120026;
  static constexpr std::int64_t kOtherIcon = 120028;
  /// How far right of the desktop's centre the mall stands.
  static constexpr int kAlignOffsetX = 210;

  /// One goods record of a tab, as the server sent it.
  struct MallGoods {
    host::GoodsId goodsID = 0;
    std::int64_t number = 0;
    std::string name;
    std::int64_t price = 0;
    bool discounted = false;  ///< `IsLower` is 1
    std::int64_t lowerPrice = 0;
    int nPayType = 0;
    std::optional<std::int64_t> previewID;  ///< absent: no preview; 0: shown disabled
    host::SPreView preview;                 ///< handed to the host's preview window unchanged

    /// The price shown, tested against the balance and handed to the buy-confirm dialog.
    std::int64_t effective_price() const noexcept { return discounted ? lowerPrice : price; }
  };

  using Module::Module;
  void load() override;

  static const core::Route<IbShop> kRoutes[];

  /// The goods list cached for a tab, or null when the tab was never viewed.
  const std::vector<MallGoods>* cached(std::int64_t tab) const;
  /// The tab that buy requests carry.
  std::int64_t current_tab() const noexcept { return current_tab_; }

 private:
  // The controls of one goods panel, found once at load. `price` and `icon_money` move with the
  // discount display; their laid-out rectangles (relative to their parents) keep their lefts and
  // sizes.
  struct Panel {
    core::Ref<host::IWindow> wnd;
    core::Ref<host::ILabel> name;
    core::Ref<host::IItemViewBox> goods;
    core::Ref<host::ILabel> price;
    core::Ref<host::ILabel> before_price;
    core::Ref<host::IStaticBitmap> icon_money;
    core::Ref<host::IStaticBitmap> before_icon_money;
    core::Ref<host::IWindow> line;
    core::Ref<host::IWindow> dazheIcon;
    core::Ref<host::IButton> buy;
    core::Ref<host::IButton> preview;
    host::XRect price_rect;
    host::XRect icon_rect;
    int price_parent_top;  // the top of the parent of "price" below the panel's top
    int icon_parent_top;
  };

  Panel wire_panel(host::IWindow& panel);

  // Messages.
  void on_view(const core::Msg& msg);
  void on_buy(const core::Msg& msg);
  void on_quick_pay_view(const core::Msg& msg);

  // Window handlers and entry points.
  void toggle_show();
  void on_show_wnd();
  void close_window();
  void on_page_btn_click(const Event& e);
  void on_buy_click(const Event& e);
  void on_preview_click(const Event& e);
  void send_buy_goods_request(const Args& a);
  void show_quick_pay_ui(const Args& a);
  void refresh_balances(const Args& a);

  // Helpers.
  void update_view(std::int64_t tab);
  void draw_panel(Panel& p, const MallGoods& g, std::int64_t tab, std::int64_t index);
  void write_balances(const host::IHero& hero);
  void turn_to(std::int64_t tab);
  void request_view(std::int64_t tab) const;
  const MallGoods* goods_of(const host::IButton& button) const;

  core::Ref<host::IWindow> wnd_;
  core::Ref<host::ILabel> ingot_;
  core::Ref<host::ILabel> silver_ingot_;
  core::Ref<host::IFlipPage> flip_;
  core::Ref<host::IButton> usercenter_;
  std::vector<Panel> panels_;

  std::vector<std::int64_t> tabs_;  // the tags of the flip control's page buttons: the mall's tabs
  // Tab -> goods, never emptied; bounded: only the tabs of `tabs_` are kept.
  std::unordered_map<std::int64_t, std::vector<MallGoods>> cache_;
  std::vector<MallGoods> incoming_;  // a reply's rows, read whole before they replace a tab's list
  std::int64_t current_tab_ = 0;
  Value pay_callback_;  // a function, a global's name or nothing; replaced by each request
  Value quick_param1_;  // the quick-pay caller's two parameters, as given (nothing when absent)
  Value quick_param2_;
};

}  // namespace fl::trade

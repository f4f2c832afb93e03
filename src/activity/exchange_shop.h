// The exchange shop protocol, the steps its member pages share. An exchange shop is a
// server-listed shop in which the hero trades goods, points or currency for goods: its page asks
// for the offer list when it is shown (or gets it unasked), draws one offer per panel of its
// panel manager "panelmgr" inside the scroll manager "scrollmgr", keeps each offer's goods id and
// prices on its buy button as named integer properties, opens a two-button confirmation ("确定",
// "取消") on a click, and sends the buy request with the goods id when the first button confirms
// it. The server decides every purchase: the page checks no balance, does not pair an
// acknowledgement with its request, and re-reads the balances it shows when one arrives.
//
// Each member is a module of its own, with its own message module, codes, fields, texts, pending
// purchase and balances; the pieces here are the steps they have in common:
//
//   struct Parts { core::Ref<host::ILabel> name; core::Ref<host::IItemViewBox> icon; core::Ref<host::IButton>
//   buy; }; struct Offer { std::int64_t goodsID = 0, price = 0; }; static constexpr
//   exchange::ButtonProperty<Offer> kBuyProps[] = {{"goodsID", &Offer::goodsID},
//                                                                   {"price", &Offer::price}};
//   exchange::OfferPanels<Parts> panels_;
//
//   // at load, on the page's handle: the panels' parts, each found with `core::need` (a fault
//   // names a missing one), held in the module's name as the page is
//   panels_.build(page_, [](const core::Ref<host::IWindow>& p) {
//     return Parts{core::need<host::ILabel>(p, "name"), core::need<host::IItemViewBox>(p, "icon"),
//                  core::need<host::IButton>(p, "兑换")};
//   });
//   // the offer list, read whole into `offers_` first
//   panels_.draw(offers_.size(), [&](std::size_t i, const auto& panel) {
//     panel.parts.name->setText(exchange::goods_name(host(), offers_[i].goodsID));
//     exchange::store(*panel.parts.buy, offers_[i], kBuyProps);
//   });
//   // a click on a buy button
//   const Offer o = exchange::load(e.button(), kBuyProps);
//   question_.assign("是否兑换");
//   exchange::append_orange(question_, exchange::goods_name(host(), o.goodsID));
//   exchange::ask(host(), question_, "specialShop_buy_goods", o.goodsID);
//   // the box's callback, a global of that name given (answer, goods id, 0)
//   const exchange::Answer a = exchange::answer(args, "specialShop_buy_goods");
//   if (a.confirmed) send("specialShop", "OnBuyGoods", {{"goodsID", a.goods_id}});
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ref.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::activity::exchange {

/// The scroll manager of an exchange page and the panel manager inside it.
inline constexpr std::string_view kScrollMgr = "scrollmgr";
inline constexpr std::string_view kPanelMgr = "panelmgr";

/// The panel windows of a page's "scrollmgr"/"panelmgr", in order, held as the page is (a fault
/// naming a missing manager); a panel the manager does not hand out is left out.
std::vector<core::Ref<host::IWindow>> offer_panel_windows(const core::Ref<host::IWindow>& page);

/// The panels of an exchange page's panel manager "panelmgr" (inside "scrollmgr"), in layout
/// order: the layout's panel count is the page size. `Parts` is the member's own struct of a
/// panel's controls.
template <class Parts>
class OfferPanels {
 public:
  /// One panel and the member's controls in it.
  struct Panel {
    core::Ref<host::IWindow> window;
    Parts parts{};
  };

  /// Finds the page's "scrollmgr" and its "panelmgr" (a fault naming a missing one) and each
  /// panel's parts with `wire(panel)`, which finds them on the panel's handle with `core::need`.
  /// A page built again is found again. The panels' visibility is left as the layout has it.
  template <class Wire>
  void build(const core::Ref<host::IWindow>& page, Wire&& wire) {
    std::vector<Panel> found;
    for (core::Ref<host::IWindow>& w : offer_panel_windows(page)) {
      Parts parts = wire(std::as_const(w));
      found.push_back(Panel{std::move(w), std::move(parts)});
    }
    panels_ = std::move(found);
  }

  /// The panels, in layout order.
  std::span<const Panel> panels() const noexcept { return panels_; }
  /// The number of panels (the page size).
  std::size_t size() const noexcept { return panels_.size(); }
  /// The panel at a position from 0, or null.
  const Panel* at(std::size_t k) const noexcept { return k < panels_.size() ? &panels_[k] : nullptr; }

  /// Draws a list of `offers` offers in list order: offer i (from 0) goes to panel i, which is
  /// shown and handed to `fill(i, panel)`; offers past the last panel are not shown, panels past
  /// the last offer are hidden. Gives the number of panels filled.
  template <class Fill>
  std::size_t draw(std::size_t offers, Fill&& fill) {
    return draw(
        offers, [](std::size_t) { return true; }, std::forward<Fill>(fill));
  }

  /// The same for a member that leaves some offers out (equipment the hero cannot wear):
  /// `listed(i)` says whether offer i takes a panel; a listed offer takes the next free panel, so
  /// the listed offers fill the first panels in list order and the panels after them are hidden.
  /// Only the first offers, as many as there are panels, are considered at all.
  template <class Listed, class Fill>
  std::size_t draw(std::size_t offers, Listed&& listed, Fill&& fill) {
    const std::size_t considered = std::min(offers, panels_.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < considered; ++i) {
      if (!listed(i)) continue;
      const Panel& panel = panels_[next++];
      panel.window->SetVisible(true);
      fill(i, panel);
    }
    for (std::size_t k = next; k < panels_.size(); ++k)
      panels_[k].window->SetVisible(false);
    return next;
  }

 private:
  std::vector<Panel> panels_;
};

/// One named integer property a buy button (or any control) keeps for an offer, and the member of
/// the member's row it is written from and read back into.
template <class Row>
struct ButtonProperty {
  std::string_view name;
  std::int64_t Row::*member;
};

/// Writes a row's properties on a control (`SetPropertyInt32`), in table order.
template <class Row, std::size_t N>
void store(host::IWindow& control, const Row& row, const ButtonProperty<Row> (&properties)[N]) {
  for (const ButtonProperty<Row>& p : properties)
    control.SetPropertyInt32(p.name, row.*p.member);
}

/// Reads the properties back from a control (`GetPropertyInt32`; 0 for one never written) into
/// a row whose other members keep their defaults.
template <class Row, std::size_t N>
Row load(const host::IWindow& control, const ButtonProperty<Row> (&properties)[N]) {
  Row row{};
  for (const ButtonProperty<Row>& p : properties)
    row.*p.member = control.GetPropertyInt32(p.name);
  return row;
}

/// The goods' name from the goods configuration, or the empty text for a goods id without a
/// record.
std::string_view goods_name(host::IHost& host, host::GoodsId goods);

/// How many of a goods the hero's bag holds (0 without a bag).
std::int64_t bag_count(host::IHero& hero, host::GoodsId goods);

/// Appends a text in orange to a confirmation's question: "#(color,orange)", the text,
/// "#(color,restore)".
void append_orange(std::string& question, std::string_view text);

/// Opens the two-button confirmation of a purchase ("确定", "取消"; `ShowMessageBox`) with its
/// question in rich-text markup; the box calls the global `callback` by name with (answer, the
/// goods id, 0) when the player answers.
void ask(host::IHost& host, std::string_view question, std::string_view callback, std::int64_t goods_id);

/// What a confirmation's callback was given.
struct Answer {
  bool confirmed = false;     ///< the first button (`WE_AW_BTN1_CLICKED`); any other answer buys nothing
  std::int64_t goods_id = 0;  ///< the box's first parameter, read only when confirmed
};

/// Reads a confirmation callback's arguments (answer, goods id, lparam). A confirmed answer whose
/// goods id is not an integer is a fault naming the callback; an unconfirmed one reads nothing
/// more.
Answer answer(const Args& args, std::string_view callback);

}  // namespace fl::activity::exchange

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
//   struct Parts {
//     core::Ref<host::ILabel> name;
//     core::Ref<host::IItemViewBox> icon;
//     core::Ref<host::IButton> buy;
//   };
//   struct Offer { std::int64_t goodsID = 0, price = 0; };
//   constexpr exchange::ButtonProperty<Offer> kBuyProps[] = {{"goodsID", &Offer::goodsID},
//                                                            {"price", &Offer::price}};
//   constexpr auto kOfferRow = core::row_reader<Offer>(core::required("goodsID", &Offer::goodsID),
//                                                      core::optional("price", &Offer::price));
//   exchange::OfferPanels<Parts> panels_;
//
//   // at load, on the page's handle: the panels' parts, each found with `core::need` (a fault
//   // names a missing one), held in the module's name as the page is; the buttons are bound by
//   // name through the kit, so a failed load takes the bindings back
//   panels_.build(page_, [this](const core::Ref<host::IWindow>& p) {
//     Parts parts{core::need<host::ILabel>(p, "name"), core::need<host::IItemViewBox>(p, "icon"),
//                 core::need<host::IButton>(p, "兑换")};
//     bind(*parts.buy, host::XWIN_EVENT_CLICK, "specialShop_buy_handler");
//     return parts;
//   });
//   // the box's callback, published through the kit: it acts on the goods id the box named
//   box_callback("specialShop_buy_goods", [this](const core::BoxAnswer& b) {
//     if (b.confirmed()) send("specialShop", "OnBuyGoods", {{"goodsID", b.wparam}});
//   });
//   // the offer list, read whole into `offers_` first
//   core::read_rows(msg, "goodsList", offers_, kOfferRow);
//   panels_.draw(offers_.size(), [&](std::size_t i, const auto& panel) {
//     panel.parts.name->setText(exchange::goods_name(host(), offers_[i].goodsID));
//     exchange::store(*panel.parts.buy, offers_[i], kBuyProps);
//   });
//   // a click on a buy button: the box names the goods as its first parameter
//   const Offer o = exchange::load(e.button(), kBuyProps);
//   question_.assign("是否兑换");
//   exchange::append_orange(question_, exchange::goods_name(host(), o.goodsID));
//   exchange::ask(host(), question_, "specialShop_buy_goods", o.goodsID);
//
// A member that keeps one box open at a time publishes its callback with the kit's
// `box_callback(name, closed, handler)`, so every answer closes the box, one that does not read too.
//
// Shops whose list comes by pages (a list of pages, each a list of offers) hold it in a
// `PagedOffers` and draw one page of it at a time; the shops' tabbed host windows keep their
// pages in a `HostedPages`. Equipment the hero cannot wear is told by `pvp::unfit_equipment`.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/msg.h"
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

/// An offer list by pages, counted from 1: a list of pages, each a list of offers in display
/// order, read whole into the member's rows. A list that does not read (missing, mistyped, a page
/// that is no list, an offer its reader refuses) is a fault of the reply and leaves the list held
/// before as it was; once two lists of a size have been read, the next of that size allocates
/// nothing.
template <class Row>
class PagedOffers {
 public:
  /// Reads the pages in the field `name` of a message, each offer with `read_row(offer, row)`,
  /// which sets every member of the row; then holds them in place of the list held before.
  template <class Read>
  void read(const core::Msg& msg, std::string_view name, Read&& read_row) {
    const core::MsgList pages = core::field<core::MsgList>(msg, name);
    std::size_t total = 0;
    for (const core::MsgList page : pages.as<core::MsgList>())
      total += page.size();
    scratch_rows_.resize(total);
    scratch_ends_.resize(pages.size());
    std::size_t i = 0, k = 0;
    for (const core::MsgList page : pages.as<core::MsgList>()) {
      for (const core::Msg offer : page)
        read_row(offer, scratch_rows_[i++]);
      scratch_ends_[k++] = i;
    }
    std::swap(rows_, scratch_rows_);
    std::swap(ends_, scratch_ends_);
  }
  /// The number of pages held.
  std::size_t pages() const noexcept { return ends_.size(); }
  /// The offers of page p (from 1); none for a page the list does not have.
  std::span<const Row> page(std::int64_t p) const noexcept {
    if (p < 1 || static_cast<std::uint64_t>(p) > ends_.size()) return {};
    const std::size_t k = static_cast<std::size_t>(p) - 1;
    const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::span<const Row>(rows_).subspan(begin, ends_[k] - begin);
  }

 private:
  std::vector<Row> rows_, scratch_rows_;             // every page's offers, page after page
  std::vector<std::size_t> ends_, scratch_ends_;     // where each page's offers end in rows_
};

/// The pages of a shop's tabbed host window (a main window with a flip control whose page
/// buttons carry their page number in `Tag1`), by page number from 0. Each slot is filled with
/// the page window the main window adopts as its child, once; a slot whose window is gone (or
/// was never found) is filled again at the next adoption.
template <std::size_t N>
class HostedPages {
 public:
  /// Whether page p wants its window: it has none, or the one it had is gone.
  bool wants(std::size_t p) const noexcept { return p < N && !slots_[p].alive(); }
  /// Makes `page` page p of `main`: a child of it (`AddWindow`), held in the name of `holder`.
  void adopt(host::IWindow& main, std::size_t p, host::IWindow& page, std::string_view holder) {
    if (p >= N) return;
    main.AddWindow(&page);
    slots_[p] = core::hold(page, holder);
  }
  /// Page p's window while it stands, or null.
  const core::Ref<host::IWindow>* at(std::int64_t p) const noexcept {
    if (p < 0 || static_cast<std::uint64_t>(p) >= N || !slots_[static_cast<std::size_t>(p)].alive())
      return nullptr;
    return &slots_[static_cast<std::size_t>(p)];
  }
  /// Shows page p alone: hides every page held, then shows page p (so its show handling runs,
  /// even when it was the page shown) and turns the flip control to it. A number without a page
  /// changes nothing and gives false.
  bool select(std::int64_t p, host::IFlipPage& flip) const {
    const core::Ref<host::IWindow>* page = at(p);
    if (!page) return false;
    for (const core::Ref<host::IWindow>& w : slots_)
      if (w.alive()) w->SetVisible(false);
    (*page)->SetVisible(true);
    flip.TurnPage(static_cast<int>(p));
    return true;
  }

 private:
  std::array<core::Ref<host::IWindow>, N> slots_{};
};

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
/// goods id, 0) when the player answers. Publish the callback with the kit's `box_callback`: its
/// `BoxAnswer` gives the answer (`confirmed()`, the first button) and the goods id (`wparam`).
void ask(host::IHost& host, std::string_view question, std::string_view callback, std::int64_t goods_id);

}  // namespace fl::activity::exchange

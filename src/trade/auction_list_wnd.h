// What the browse and the my-listings windows of the trading house share: ten rows of listings
// drawn a page at a time from one cache of `AuctionClient`, the page label, the page buttons, the
// close and sell buttons, and the confirmation box that names one listing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "trade/auction_client.h"
#include "trade/auction_wnd.h"

namespace fl::trade {

/// The shared part of the two list windows of the trading house.
class AuctionListWnd : public AuctionWnd {
 public:
  using AuctionWnd::AuctionWnd;

  /// Texts and ways in which the two lists differ.
  struct ListTexts {
    std::string_view trace_prefix;  ///< before the redraw's traces ("" or "AuctionMySellWnd ")
    std::string_view next_empty;    ///< the trace of a next page without uids
    std::string_view type;          ///< the page type of "request_thing"
    bool empties_label_first;       ///< the redraw empties the page label before it looks at the cache
    bool hides_markers;             ///< the redraw hides the row markers
    // The globals the window's controls call by name.
    std::string_view on_sell;   ///< "出售": toggles the sell window
    std::string_view on_prev;   ///< "左边按钮": the page before
    std::string_view on_next;   ///< "右边按钮": the page after
    std::string_view on_panel;  ///< a mouse-down on a row: hides every marker
    std::string_view on_row_action;  ///< a row's action button (clicked control), or "" when it is
                                     ///< bound as a function value
  };

  /// Redraws the list at a page (from 1) from the window's cache (`flash_auction_things`).
  void flash_auction_things(std::int64_t page);
  /// The page shown, or nothing until the first page is drawn.
  std::optional<std::int64_t> cur_page_num() const noexcept { return cur_page_num_; }

 protected:
  /// The controls of one row.
  struct Row {
    core::Ref<host::IWindow> panel;
    core::Ref<host::IWindow> marker;
    core::Ref<host::IButton> action;
    core::Ref<host::IHtml> name;
    core::Ref<host::IHtml> level;
    core::Ref<host::IMoneyLabel> price;
    core::Ref<host::IItemViewBox> icon;
  };
  static constexpr int kRows = static_cast<int>(ListingCache::kPageRowCount);

  /// Publishes the globals the list's controls call by name (at load, so they exist before the
  /// window is built; until then they fail their call).
  void publish_list_handlers(const ListTexts& texts);
  /// Finds the list's controls and binds them: close, sell, the page buttons, a mouse-down on a
  /// row (which hides every marker), a drag on a row (which scrolls the list) and each row's
  /// action button (`on_action`).
  void build_list(host::IWindow& wnd, AuctionClient& client, ListingCache& cache, std::string_view action,
                  const ListTexts& texts);
  /// A click on the action button of a row (from 0).
  virtual void on_action(int row) = 0;
  /// What a window draws beyond the shared columns of a row with a listing, after them.
  virtual void draw_row_extra(int row, const Listing& listing, bool on_sale) = 0;

  /// Goes to the page before (drawn from the cache).
  void prev_page();
  /// Asks the server for the page after; the reply draws it.
  void next_page();

  /// The index of a row (from 0) on the current page, or 0 before the first page is drawn.
  std::int64_t row_index(int row) const noexcept;
  /// Opens the confirmation box for the listing at an index, remembering which listing it names.
  void confirm(std::string_view text, std::string_view callback, std::int64_t index, const Listing& listing);
  /// The listing a confirmation acts on: at the box's index, still the listing the box named and on
  /// sale; null otherwise.
  const Listing* confirmed(std::int64_t index) const;
  /// Whether there is a hero.
  bool has_hero() const { return host().core().getHero() != nullptr; }

  core::Ref<host::ILabel> pagenum_label_;
  std::array<Row, kRows> rows_{};
  AuctionClient* client_ = nullptr;
  ListingCache* cache_ = nullptr;

 private:
  const ListTexts* texts_ = nullptr;
  std::optional<std::int64_t> cur_page_num_;
  // The uid each index's confirmation box named: one per listing a box was opened for, so never
  // more than the listings' count.
  std::map<std::int64_t, std::string> named_;
  std::string line_;  // a row's markup as it is drawn, its storage kept
};

}  // namespace fl::trade

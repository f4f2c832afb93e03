/*
 * Draws ten listings at a time from a cache and turns button presses into page moves. The handlers
 * are published by name first; building the window then stores the client, cache and texts that
 * the redraw and the page buttons use. Going back redraws straight from the cache, while going
 * forward only sends a request, so the page changes when a redraw for it is called. The current
 * page number is shared state: it is set at the end of a complete redraw, and the page buttons and
 * row numbering read it.
 */
#include "trade/auction_list_wnd.h"

#include <vector>

#include "core/ui_kit.h"
#include "trade/auction_add_sell_thing_wnd.h"

namespace fl::trade {

void AuctionListWnd::publish_list_handlers(const ListTexts& texts) {
  built_action(texts.on_sell, [this] { host().WndSystem().ToggleWnd(AuctionAddSellThingWnd::kWndID); });
  built_action(texts.on_prev, [this] { prev_page(); });
  built_action(texts.on_next, [this] { next_page(); });
  // No row is ever shown as chosen: a press on one hides every marker.
  built_action(texts.on_panel, [this] {
    for (const Row& row : rows_)
      row.marker->SetVisible(false);
  });
  // An empty name publishes nothing here; `build_list` then binds each button to a function that
  // already knows its row number.
  if (!texts.on_row_action.empty()) {
    global(texts.on_row_action, [this, name = texts.on_row_action](const Args& a) {
      require_built();
      // The clicked control names its row.
      const host::IButton& clicked = Event(a).button();
      // The handler is shared by all ten rows, so the row is found by comparing the clicked
      // button's address with the stored ones.
      for (int r = 0; r < kRows; ++r) {
        if (rows_[r].action == &clicked) {
          on_action(r);
          return Value();
        }
      }
      throw ScriptError(std::string(name) + ": the clicked control is no row's button");
    });
  }
}

// Only the addresses of the client, cache and texts are kept, so all three must outlive this
// window.
void AuctionListWnd::build_list(host::IWindow& wnd, AuctionClient& client, ListingCache& cache,
                                std::string_view action, const ListTexts& texts) {
  this_wnd_ = hold(wnd);
  client_ = &client;
  cache_ = &cache;
  texts_ = &texts;
  pagenum_label_ = need<host::ILabel>(wnd, "页码");

  on_click(need<host::IButton>(wnd, "btnclose"), [this](const Event&) { this_wnd_->SetVisible(false); });
  bind(*need<host::IButton>(wnd, "出售"), host::XWIN_EVENT_CLICK, texts.on_sell);
  bind(*need<host::IButton>(wnd, "左边按钮"), host::XWIN_EVENT_CLICK, texts.on_prev);
  bind(*need<host::IButton>(wnd, "右边按钮"), host::XWIN_EVENT_CLICK, texts.on_next);

  host::IScrollMgr& scroll = need<host::IScrollMgr>(wnd, "滚动管理");
  host::IPanelMgr& list = need<host::IPanelMgr>(scroll, "物品列表");
  // A layout with too few rows fails here, so later loops can use each entry of `rows_` without a
  // null check.
  if (list.GetPanelCount() < kRows)
    throw ScriptError("window " + std::to_string(wnd.GetID()) + ": the list 物品列表 has " +
                      std::to_string(list.GetPanelCount()) + " rows, " + std::to_string(kRows) + " needed");
  for (int r = 0; r < kRows; ++r) {
    host::IWindow* panel = list.GetPanelWnd(r);
    if (!panel)
      throw ScriptError("window " + std::to_string(wnd.GetID()) + " has no row " + std::to_string(r));
    rows_[r] = Row{hold(*panel),
                   need<host::IWindow>(*panel, "选中"),
                   need<host::IButton>(*panel, action),
                   need<host::IHtml>(*panel, "物品名"),
                   need<host::IHtml>(*panel, "等级"),
                   need<host::IMoneyLabel>(*panel, "一口价"),
                   need<host::IItemViewBox>(*panel, "物品图标")};
    panel->SetEventToWindow(&scroll);
    bind(*panel, host::XWIN_EVENT_MOUSEDOWN, texts.on_panel);
    if (texts.on_row_action.empty())
      on_click(*rows_[r].action, [this, r](const Event&) { on_action(r); });
    else
      bind(*rows_[r].action, host::XWIN_EVENT_CLICK, texts.on_row_action);
  }
}

// An empty cache or a page out of range returns early, with the rows hidden and the current page
// number unchanged.
void AuctionListWnd::flash_auction_things(std::int64_t page) {
  for (const Row& row : rows_)
    row.panel->SetVisible(false);
  if (texts_->empties_label_first) pagenum_label_->setText("");
  if (cache_->empty()) return;
  const std::int64_t pages = cache_->page_count();
  if (page <= 0) {
    trace(std::string(texts_->trace_prefix) + "flash_auction_things page <= 0");
    return;
  }
  if (page > pages) {
    trace(std::string(texts_->trace_prefix) + "flash_auction_things page > page_num");
    return;
  }
  if (texts_->hides_markers) {
    for (const Row& row : rows_)
      row.marker->SetVisible(false);
  }

  // Page 3 starts at index 21. With 23 listings its rows 0 to 2 show 21 to 23, and `at(24)` gives
  // null, so rows 3 to 9 stay hidden.
  const std::int64_t first = (page - 1) * ListingCache::kPageRowCount + 1;
  for (int r = 0; r < kRows; ++r) {
    const Row& row = rows_[r];
    const std::int64_t index = first + r;
    const Listing* listing = cache_->at(index);
    // An unknown flag is traced and then drawn like a withdrawn listing, because only an explicit
    // true counts as on sale.
    const std::optional<bool> flag = cache_->flag(index);
    if (listing && !flag)
      trace(std::string(texts_->trace_prefix) + "flash_auction_things  thing_valid is nil ");
    const bool on_sale = listing && flag.value_or(false);
    // A row without a listing stays hidden: what it showed before does not matter until it is
    // drawn again.
    if (listing) {
      row.panel->SetVisible(true);
      row.name->Clear();
      row.level->Clear();
      if (on_sale) {
        row.name->ParseContext(listing->strName);
        line_.assign(core::NumberText(listing->nLevel).view());
        line_ += "级";
        row.level->ParseContext(line_);
        row.price->SetMoneyType(listing->moneytype);
        row.price->SetMoney(listing->fixprice);
        row.icon->SetItem(host().core().strToUID(listing->uidThing));
      } else {
        // A listing no longer on sale keeps its name behind this prefix; its level stays blank
        // from the clearing above, and its price is hidden below.
        line_.assign("(已下架)");
        line_ += listing->strName;
        row.name->ParseContext(line_);
        row.icon->ClearItem();
      }
      row.price->SetVisible(on_sale);
      draw_row_extra(r, *listing, on_sale);
    }
  }
  pagenum_label_->setText(core::slash_text(page, pages));
  cur_page_num_ = page;
}

void AuctionListWnd::prev_page() {
  if (!cur_page_num_) return;
  if (*cur_page_num_ == 1) {
    notice("当前已经是首页");
    return;
  }
  flash_auction_things(*cur_page_num_ - 1);
}

// The current page is not advanced here, so two presses before a redraw ask for the same page.
void AuctionListWnd::next_page() {
  if (!cur_page_num_) return;
  const std::int64_t next = *cur_page_num_ + 1;
  if (next > cache_->page_count()) {
    notice("当前已经是最后一页");
    return;
  }
  std::vector<std::string_view> uids;
  uids.reserve(kRows);
  const std::int64_t first = (next - 1) * ListingCache::kPageRowCount + 1;
  for (std::int64_t i = first; i < first + ListingCache::kPageRowCount; ++i) {
    const Listing* listing = cache_->at(i);
    // The last page may be short: with 23 listings, page 3 collects three uids and stops at index
    // 24.
    if (!listing) break;
    uids.push_back(listing->uidThing);
  }
  if (uids.empty()) {
    trace(texts_->next_empty);
    return;
  }
  client_->request_info(uids, texts_->type, next);
}

// Row 3 of page 2 is index 14. The 0 given before the first draw matches no listing, since indices
// start at 1.
std::int64_t AuctionListWnd::row_index(int row) const noexcept {
  return cur_page_num_ ? (*cur_page_num_ - 1) * ListingCache::kPageRowCount + row + 1 : 0;
}

// The uid is copied because the cache can change before the box is answered; a later box for the
// same index overwrites it.
void AuctionListWnd::confirm(std::string_view text, std::string_view callback, std::int64_t index,
                             const Listing& listing) {
  named_[index] = listing.uidThing;
  core::confirm_box(host(), text, callback, index);
}

const Listing* AuctionListWnd::confirmed(std::int64_t index) const {
  const Listing* listing = cache_->at(index);
  // An unknown flag refuses the action too, just like a false one.
  if (!listing || !cache_->on_sale(index)) return nullptr;
  // The cache may have been replaced while the box was open: the index must still hold the
  // listing the box named.
  auto named = named_.find(index);
  if (named == named_.end() || named->second != listing->uidThing) return nullptr;
  return listing;
}

}  // namespace fl::trade

/*
 * Fills the trading house's rows with the player's own listings and carries a withdrawal from the
 * row button to the server. The load step publishes the handlers by name, init binds the controls
 * and draws page 1, and showing the window requests the current list. A row click checks the
 * cached listing and opens a confirmation box; its answer fetches the listing again before the
 * client is asked to cancel the sale.
 */
#include "trade/auction_mysell_page.h"

namespace fl::trade {

namespace {

// The withdraw button of a row is bound as a function value.
constexpr AuctionListWnd::ListTexts kTexts{"AuctionMySellWnd ",
                                           "auction_mysell_btn_next  vUID size == 0 ",
                                           AuctionClient::kMySell,
                                           true,
                                           false,
                                           "auction_mysell_btn_sell",
                                           "auction_mysell_btn_prev",
                                           "auction_mysell_btn_next",
                                           "auction_mysell_panel",
                                           ""};

constexpr std::string_view kOnShow = "auction_mysell_onshow";

}  // namespace

// Hours are cut, not rounded: 60 and 119 minutes both give "1小时", while 59 gives "59分钟".
std::string AuctionMySellWnd::format_time(std::int64_t minutes) {
  if (minutes <= 0) return {};
  if (minutes < 60) return std::to_string(minutes) + "分钟";
  return std::to_string(minutes / 60) + "小时";
}

std::int64_t AuctionMySellWnd::minutes_left(std::int64_t off_time, std::int64_t now) noexcept {
  std::int64_t seconds = 0;
  // A difference beyond 64 bits saturates: far ahead gives the rounded-up minutes of INT64_MAX
  // seconds, far past gives 0. Otherwise 61 seconds give 2 minutes, and -61 give -1, which
  // format_time turns into an empty text.
  if (__builtin_sub_overflow(off_time, now, &seconds)) return off_time > now ? INT64_MAX / 60 + 1 : 0;
  // Division truncates toward zero, which is the ceiling for what is past.
  return seconds / 60 + (seconds > 0 && seconds % 60 != 0 ? 1 : 0);
}

void AuctionMySellWnd::load() {
  publish_list_handlers(kTexts);
  built_action(kOnShow, [this] { client_->find_mysell(); });
  box_callback("auction_mysell_cancel_sell_cb", [this](const core::BoxAnswer& b) { cancel_sell_cb(b); });
}

void AuctionMySellWnd::init(host::IWindow& wnd, AuctionClient& client) {
  build_list(wnd, client, client.mysell_auction_things(), "取消", kTexts);
  for (int r = 0; r < kRows; ++r)
    extra_[r] = RowExtra{need<host::IHtml>(*rows_[r].panel, "剩余时间")};
  bind(wnd, host::XWIN_EVENT_SHOW, kOnShow);
  for (const Row& row : rows_)
    row.marker->SetVisible(false);
  flash_auction_things(1);
  // Set last, so a throw in any step above leaves the built actions faulting in require_built.
  built_ = true;
}

void AuctionMySellWnd::draw_row_extra(int row, const Listing& listing, bool on_sale) {
  host::IHtml& time_left = *extra_[row].time_left;
  // Cleared before the sale check, so a listing off sale shows no time left over from an earlier
  // draw.
  time_left.Clear();
  if (on_sale) {
    // Made at each redraw: nothing refreshes it while the window stays open.
    const std::string text = format_time(minutes_left(listing.tOffTime, host().XDate().GetCurrentVTime()));
    if (!text.empty()) time_left.ParseContext(text);
  }
  rows_[row].action->SetVisible(on_sale);
}

void AuctionMySellWnd::on_action(int row) {
  if (!has_hero() || !cur_page_num()) return;
  const std::int64_t index = row_index(row);
  const Listing* listing = cache_->at(index);
  if (!listing) {
    notice("请先选中某交易品");
    return;
  }
  if (!cache_->on_sale(index)) {
    notice("该交易品已经下架");
    return;
  }
  confirm("取消上架" + listing->strName + "吗？", "auction_mysell_cancel_sell_cb", index, *listing);
}

void AuctionMySellWnd::cancel_sell_cb(const core::BoxAnswer& b) {
  if (!b.confirmed()) return;
  // The window may have been hidden or the hero gone while the box was open; the answer is then
  // dropped.
  if (!this_wnd().IsVisible() || !has_hero()) return;
  if (const Listing* listing = confirmed(b.wparam)) client_->cancel_sell(listing->uidThing);
}

}  // namespace fl::trade

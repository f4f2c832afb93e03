// The module `Data/Scp/logic/window/auction/auction_mysell_page`: the trading house's my-listings
// window 594. It shows the player's own listings ten rows to a page with their time left, and lets
// the player withdraw one still on sale. Each showing asks the server for the current list.
#pragma once

#include <cstdint>
#include <string>

#include "trade/auction_list_wnd.h"

namespace fl::trade {

/// The my-listings window `AuctionMySellWnd`.
class AuctionMySellWnd : public AuctionListWnd {
 public:
  /// The my-listings window.
  static constexpr host::WindowId kWndID = 594;

  using AuctionListWnd::AuctionListWnd;
  void load() override;

  /// Builds the window's handlers and draws page 1 of the (empty) cache (`auction_mysell_init`).
  void init(host::IWindow& wnd, AuctionClient& client);

  /// The time-left text of a number of minutes: empty at 0 or less, minutes below an hour, else
  /// whole hours (the remaining minutes dropped).
  static std::string format_time(std::int64_t minutes);
  /// The minutes left until an expiry at a time, part of a minute counting whole.
  static std::int64_t minutes_left(std::int64_t off_time, std::int64_t now) noexcept;

 private:
  void on_action(int row) override;
  void draw_row_extra(int row, const Listing& listing, bool on_sale) override;
  void cancel_sell_cb(const core::BoxAnswer& b);

  struct RowExtra {
    core::Ref<host::IHtml> time_left;
  };
  std::array<RowExtra, kRows> extra_{};
};

}  // namespace fl::trade

// The module `Data/Scp/logic/window/auction/auction_client`: the one part of the layer that talks to
// the game server about the trading house (message module "Auction"). It loads the three window
// modules and the configuration, keeps the browse and my-listings caches by page with one validity
// flag per listing, builds the windows once and hands each reply to the window that shows it.
// The server decides what a search finds, and whether a listing, purchase or withdrawal succeeds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"

namespace fl::trade {

class AuctionMainWnd;
class AuctionAddSellThingWnd;
class AuctionMySellWnd;

/// One trading-house listing as the server sends it (the fields the client reads).
struct Listing {
  std::string uidThing;       ///< decimal text of the listed object's 64-bit id
  std::string strName;        ///< name shown in the row (rich-text markup)
  std::int64_t nLevel = 0;    ///< level shown in the row
  int moneytype = 0;          ///< currency of the price (`enMoneyType_`)
  std::int64_t fixprice = 0;  ///< buyout price
  std::int64_t tOffTime = 0;  ///< expiry in virtual-time seconds (own listings)
};

/// A paged cache: the listings of the last reply, from index 1 in the server's order, and one
/// validity flag per index, kept apart. A list reply replaces the listings and leaves the flags.
/// Bounded: flags are kept only within the listings' reach, indices 1 to the listing count plus
/// one page (`kFlagReach`: a page reply may run ahead of a list that is still growing); a flag
/// outside it is dropped, and a list reply drops the flags beyond its own reach.
class ListingCache {
 public:
  /// Rows per page (`page_row_count`); the server pages with the same number.
  static constexpr std::int64_t kPageRowCount = 10;

  /// The number of listings.
  std::int64_t size() const noexcept { return static_cast<std::int64_t>(things_.size()); }
  /// Whether there is no listing.
  bool empty() const noexcept { return things_.empty(); }
  /// The number of pages: ceil(size / 10).
  std::int64_t page_count() const noexcept { return (size() + kPageRowCount - 1) / kPageRowCount; }
  /// The listing at an index from 1, or null.
  const Listing* at(std::int64_t index) const noexcept {
    return index >= 1 && index <= size() ? &things_[static_cast<std::size_t>(index - 1)] : nullptr;
  }
  /// The flag at an index: true on sale, false gone, nothing while unknown.
  std::optional<bool> flag(std::int64_t index) const noexcept {
    auto it = valid_.find(index);
    return it == valid_.end() ? std::nullopt : std::optional<bool>(it->second);
  }
  /// Whether the flag at an index is true (an absent flag counts as false).
  bool on_sale(std::int64_t index) const noexcept { return flag(index).value_or(false); }
  /// How far past the last listing flags are kept.
  static constexpr std::int64_t kFlagReach = kPageRowCount;
  /// Whether an index lies within the listings' reach (1 to size + `kFlagReach`).
  bool within_reach(std::int64_t index) const noexcept { return index >= 1 && index - kFlagReach <= size(); }
  /// Sets the flag at an index within reach; false (and nothing kept) outside it.
  bool set_flag(std::int64_t index, bool valid) {
    if (!within_reach(index)) return false;
    valid_[index] = valid;
    return true;
  }
  /// The index of the first listing with a uid, or 0.
  std::int64_t find(std::string_view uid) const noexcept;
  /// Replaces the listings whole with the rows of a reply's list, each read by `read(row, listing)`
  /// (which sets every field) into the room the listings before the last reply left; a bad row
  /// leaves the listings as they were. The flags stay.
  template <class Read>
  void read(const core::Msg& msg, std::string_view list, Read&& read) {
    core::read_rows(msg, list, incoming_, read);
    things_.swap(incoming_);
    valid_.erase(valid_.upper_bound(size() + kFlagReach), valid_.end());
  }
  /// The page that shows an index from 1.
  static std::int64_t page_of(std::int64_t index) noexcept { return (index - 1) / kPageRowCount + 1; }
  /// The number of flags held.
  std::size_t flag_count() const noexcept { return valid_.size(); }

 private:
  std::vector<Listing> things_;
  std::vector<Listing> incoming_;  // the listings before the last reply, reused by the next
  std::map<std::int64_t, bool> valid_;  // indices 1 to size + kFlagReach only
};

/// The trading-house client `AuctionClient`.
class AuctionClient : public core::Module {
 public:
  /// Script-message module of every request and reply.
  static constexpr std::string_view module_name = "Auction";
  /// The layout file of the three windows.
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Auction.scp";
  /// Page types of "request_thing".
  static constexpr std::string_view kFind = "find";
  static constexpr std::string_view kMySell = "mysell";
  /// The module paths it loads first, in this order: the browse, sell and my-listings windows and
  /// the configuration.
  static constexpr std::string_view kMainWndPath = "Data/Scp/logic/window/auction/auction_main_wnd";
  static constexpr std::string_view kSellWndPath = "Data/Scp/logic/window/auction/auction_add_sell_thing_wnd";
  static constexpr std::string_view kMySellPath = "Data/Scp/logic/window/auction/auction_mysell_page";
  static constexpr std::string_view kCfgPath = "Data/Scp/Common/auction_cfg";

  using Module::Module;
  void load() override;
  static const core::Route<AuctionClient> kRoutes[];

  /// The browse cache with its flags.
  ListingCache& auction_things() noexcept { return auction_things_; }
  /// The my-listings cache with its flags.
  ListingCache& mysell_auction_things() noexcept { return mysell_auction_things_; }

  /// The search fields of "find_thing_by_id"; an absent one is left out of the message.
  struct FindQuery {
    std::optional<std::string> strNameKeyword;
    std::optional<std::int64_t> nLowerLimit;
    std::optional<std::int64_t> nUpperLimit;
    std::optional<std::int64_t> quality;
    std::optional<std::int64_t> nStarLevelLow;
    std::optional<std::int64_t> nStarLevelUppper;
    std::optional<std::int64_t> index;
  };

  /// Lists a thing: "sell_thing".
  void sell_thing(std::string_view uid, int moneytype, std::int64_t bidprice, std::int64_t fixprice) const;
  /// Asks for a reference price: "request_price".
  void request_price(std::string_view uid, std::int64_t level, std::int64_t id, std::int64_t quality,
                     std::int64_t star_level) const;
  /// Searches: "find_thing_by_id".
  void find_by_id(const FindQuery& query) const;
  /// Searches the common-use goods: "find_thing_common_use".
  void find_common_use() const;
  /// Asks for the objects and flags of a page's uids: "request_thing"; nothing for no uid.
  void request_info(std::span<const std::string_view> uids, std::string_view type, std::int64_t page) const;
  /// Buys a listing: "fix_thing".
  void fix_thing(std::string_view uid, std::string_view type) const;
  /// Asks for the own listings: "find_mysell".
  void find_mysell() const;
  /// Withdraws an own listing: "cancel_sell".
  void cancel_sell(std::string_view uid) const;

 private:
  void auction_init();
  void cb_sell_thing(const core::Msg& msg);
  void cb_find_thing(const core::Msg& msg);
  void cb_find_mysell(const core::Msg& msg);
  void cb_request_thing(const core::Msg& msg);
  void cb_fix_thing(const core::Msg& msg);
  void cb_cancel_sell(const core::Msg& msg);
  void cb_request_price(const core::Msg& msg);

  ListingCache auction_things_;
  ListingCache mysell_auction_things_;
  AuctionMainWnd* main_wnd_ = nullptr;
  AuctionAddSellThingWnd* sell_wnd_ = nullptr;
  AuctionMySellWnd* mysell_wnd_ = nullptr;
};

}  // namespace fl::trade

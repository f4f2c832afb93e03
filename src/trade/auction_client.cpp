/*
 * Sends the trading house's requests to the server and turns its replies into cached listings and
 * window updates. Loading brings in the window and configuration modules, then builds the three
 * windows, then registers the reply routes. Search results and the player's own listings sit in
 * two separate caches. A list reply only fills its cache; a later flag reply marks the rows of one
 * page and redraws it. Replies about a single listing look it up by uid, clear its flag and redraw
 * the page it stands on, while price and listing replies go to the sell window.
 */
#include "trade/auction_client.h"

#include "trade/auction_add_sell_thing_wnd.h"
#include "trade/auction_cfg.h"
#include "trade/auction_main_wnd.h"
#include "trade/auction_mysell_page.h"

namespace fl::trade {

namespace {

using core::field;
using core::Msg;
using core::MsgList;
using core::optional_field;

// A listing of a list reply. Only the my-listings window reads the expiry, so only its rows must
// carry it.
template <class OffTime>
constexpr auto listing_row(OffTime off_time) {
  // The caller passes the expiry column already built, so the two readers below share the first
  // five columns and differ only in whether tOffTime must be present.
  return core::row_reader<Listing>(core::required("uidThing", &Listing::uidThing),
                                   core::required("strName", &Listing::strName),
                                   core::required("nLevel", &Listing::nLevel),
                                   core::required("moneytype", &Listing::moneytype),
                                   core::required("fixprice", &Listing::fixprice), off_time);
}
constexpr auto kListingRow = listing_row(core::optional("tOffTime", &Listing::tOffTime));
constexpr auto kMyListingRow = listing_row(core::required("tOffTime", &Listing::tOffTime));

}  // namespace

// Scans in order and answers a 1-based index, with 0 for a uid not held. A match in the first
// element gives 1, and of two rows with the same uid the earlier one wins.
std::int64_t ListingCache::find(std::string_view uid) const noexcept {
  for (std::size_t i = 0; i < things_.size(); ++i)
    if (things_[i].uidThing == uid) return static_cast<std::int64_t>(i) + 1;
  return 0;
}

const core::Route<AuctionClient> AuctionClient::kRoutes[] = {
    {"cb_sell_thing", &AuctionClient::cb_sell_thing, R"({"module":"Auction","msg_code":"cb_sell_thing"})"},
    {"cb_find_thing", &AuctionClient::cb_find_thing,
     R"({"module":"Auction","msg_code":"cb_find_thing","auction_things":[{"uidThing":"1001","strName":"玄铁剑",)"
     R"("nLevel":30,"moneytype":2,"fixprice":120,"tOffTime":1798722000}]})"},
    {"cb_find_mysell", &AuctionClient::cb_find_mysell,
     R"({"module":"Auction","msg_code":"cb_find_mysell","auction_things":[{"uidThing":"1001","strName":"玄铁剑",)"
     R"("nLevel":30,"moneytype":2,"fixprice":120,"tOffTime":1798722000}]})"},
    {"cb_request_thing", &AuctionClient::cb_request_thing,
     R"({"module":"Auction","msg_code":"cb_request_thing","type":"find","page":1,"vSendFlag":[true]})"},
    {"cb_fix_thing", &AuctionClient::cb_fix_thing,
     R"({"module":"Auction","msg_code":"cb_fix_thing","type":"find","uidThing":"1001"})"},
    {"cb_cancel_sell", &AuctionClient::cb_cancel_sell,
     R"({"module":"Auction","msg_code":"cb_cancel_sell","uidThing":"1001"})"},
    {"cb_request_price", &AuctionClient::cb_request_price,
     R"({"module":"Auction","msg_code":"cb_request_price","uidThing":"1001","nLevel":30,"nId":11100,)"
     R"("quality":2,"nStarLevel":0,"bidprice":100,"fixprice":120})"},
};

void AuctionClient::load() {
  // The window modules and the configuration first, then the tables, then the windows.
  for (std::string_view path : {kMainWndPath, kSellWndPath, kMySellPath, kCfgPath})
    rt().load_module(path);
  auction_init();
}

// If one of the four modules is absent this throws before a window is created or a route is
// registered.
void AuctionClient::auction_init() {
  main_wnd_ = rt().module<AuctionMainWnd>();
  sell_wnd_ = rt().module<AuctionAddSellThingWnd>();
  mysell_wnd_ = rt().module<AuctionMySellWnd>();
  if (!main_wnd_ || !sell_wnd_ || !mysell_wnd_ || !rt().module<AuctionCfg>())
    throw ScriptError("the trading house needs its window modules and its configuration");
  // Built even when the desktop still holds a window 591 from an earlier layer: that layer's
  // bindings went with it, and building replaces the old window.
  main_wnd_->init(create_window(kLayout, AuctionMainWnd::kWndID), *this, AuctionCfg::AuctionTreeCfg());
  mysell_wnd_->init(create_window(kLayout, AuctionMySellWnd::kWndID), *this);
  sell_wnd_->init(create_window(kLayout, AuctionAddSellThingWnd::kWndID), *this);
  // Routes come last because the reply handlers call through the window pointers without a null
  // check.
  routes(module_name, kRoutes);
}

// ---- requests -------------------------------------------------------------------------------------

void AuctionClient::sell_thing(std::string_view uid, int moneytype, std::int64_t bidprice,
                               std::int64_t fixprice) const {
  send(module_name, "sell_thing",
       {{"uidThing", uid}, {"moneytype", moneytype}, {"bidprice", bidprice}, {"fixprice", fixprice}});
}

// The uid and the four values come back through cb_request_price, and the sell window compares
// them with its slot, so they must go out exactly as the slot holds them.
void AuctionClient::request_price(std::string_view uid, std::int64_t level, std::int64_t id,
                                  std::int64_t quality, std::int64_t star_level) const {
  send(module_name, "request_price",
       {{"uidThing", uid}, {"nLevel", level}, {"nId", id}, {"quality", quality}, {"nStarLevel", star_level}});
}

// Only criteria that are set go into the message. The test is on the optional, not on the number,
// so a quality of 0 is still sent while an unset quality leaves its key out.
void AuctionClient::find_by_id(const FindQuery& q) const {
  core::OutRecord payload;
  if (q.strNameKeyword) payload.set("strNameKeyword", *q.strNameKeyword);
  // Holds pointers into q, not copies, so the loop dereferences twice: once for the pointer, once
  // for the optional.
  const std::pair<std::string_view, const std::optional<std::int64_t>*> numbers[] = {
      {"nLowerLimit", &q.nLowerLimit},     {"nUpperLimit", &q.nUpperLimit},           {"quality", &q.quality},
      {"nStarLevelLow", &q.nStarLevelLow}, {"nStarLevelUppper", &q.nStarLevelUppper}, {"index", &q.index},
  };
  for (const auto& [key, value] : numbers)
    if (*value) payload.set(key, **value);
  send(module_name, "find_thing_by_id", payload);
}

void AuctionClient::find_common_use() const {
  send(module_name, "find_thing_common_use");
}

void AuctionClient::request_info(std::span<const std::string_view> uids, std::string_view type,
                                 std::int64_t page) const {
  // With no uids nothing is sent, so the caller cannot count on a reply to redraw the page.
  if (uids.empty()) return;
  List vuid;
  vuid.reserve(uids.size());
  for (std::string_view uid : uids)
    vuid.emplace_back(uid);
  send(module_name, "request_thing", {{"vUID", Value(std::move(vuid))}, {"type", type}, {"page", page}});
}

void AuctionClient::fix_thing(std::string_view uid, std::string_view type) const {
  send(module_name, "fix_thing", {{"uidThing", uid}, {"type", type}});
}

void AuctionClient::find_mysell() const {
  send(module_name, "find_mysell");
}

void AuctionClient::cancel_sell(std::string_view uid) const {
  send(module_name, "cancel_sell", {{"uidThing", uid}});
}

// ---- replies --------------------------------------------------------------------------------------

void AuctionClient::cb_sell_thing(const Msg&) {
  // The window stays open for the next listing.
  sell_wnd_->clear_vb();
  // Also puts the price back to 0, which clear_vb does not touch; otherwise the next listing would
  // start from the last price.
  sell_wnd_->set_cur_paytype(host::enMoneyType_Ingot);
}

void AuctionClient::cb_find_thing(const Msg& msg) {
  // Nothing is redrawn: the server's page-1 push shows the new result.
  auction_things_.read(msg, "auction_things", kListingRow);
}

void AuctionClient::cb_find_mysell(const Msg& msg) {
  mysell_auction_things_.read(msg, "auction_things", kMyListingRow);
}

// Works in two phases: type, page and flags are read and checked first, and only then is the cache
// changed. A malformed reply therefore throws with the earlier flags intact.
void AuctionClient::cb_request_thing(const Msg& msg) {
  const auto type = field<std::string_view>(msg, "type");
  ListingCache* cache = nullptr;
  AuctionListWnd* wnd = nullptr;
  std::string_view cache_name;
  if (type == kFind) {
    cache = &auction_things_;
    wnd = main_wnd_;
    cache_name = "auction_things";
  } else if (type == kMySell) {
    cache = &mysell_auction_things_;
    wnd = mysell_wnd_;
    cache_name = "mysell_auction_things";
  } else {
    trace("Auction error.cb_request_thing unknown type : " + std::string(type));
    // Leaves before page and flags are read, so an unknown type touches neither cache nor window.
    return;
  }
  const auto page = field<std::int64_t>(msg, "page");
  const auto flags = field<MsgList>(msg, "vSendFlag");
  // Every flag is read before any is stored, and every index must fit in 64 bits.
  for (bool flag : flags.as<bool>())
    static_cast<void>(flag);
  std::int64_t base = 0, last = 0;
  // The page comes from the message, so the arithmetic is checked; plain signed overflow would be
  // undefined. With N rows per page, page 3 with 4 flags gives base 2N and last 2N+4. Checking
  // last here means the ++index in the loop below cannot overflow.
  if (__builtin_sub_overflow(page, 1, &base) ||
      __builtin_mul_overflow(base, ListingCache::kPageRowCount, &base) ||
      __builtin_add_overflow(base, static_cast<std::int64_t>(flags.size()), &last))
    throw ScriptError("cb_request_thing: page " + std::to_string(page) + " lies beyond every index");

  // Starts one below the page's first row, since the loop increments before use: page 1 has base 0
  // and its first flag goes to index 1.
  std::int64_t index = base;
  std::size_t dropped = 0;
  for (bool flag : flags.as<bool>()) {
    // The increment sits in the condition, so a refused flag still uses up its index and the flags
    // after it stay aligned with their rows.
    if (!cache->set_flag(++index, flag)) {
      ++dropped;  // beyond the listings' reach: not kept, and traced once for the reply
      continue;
    }
    // A flag can be stored while no listing is found at its index; that is traced and the loop
    // goes on.
    if (!cache->at(index))
      trace("cb_request_thing  " + std::string(cache_name) + " is nil :index " + std::to_string(index) +
            "  count:" + std::to_string(cache->size()));
  }
  if (dropped != 0)
    trace_error("cb_request_thing: " + std::to_string(dropped) + " flags of page " + std::to_string(page) +
                " lie beyond the " + std::to_string(cache->size()) + " listings of " + std::string(cache_name) +
                " and are dropped");
  // Runs even when some flags were dropped, so the page shows those that were kept.
  wnd->flash_auction_things(page);
}

void AuctionClient::cb_fix_thing(const Msg& msg) {
  const auto type = field<std::string_view>(msg, "type");
  if (type != kFind) {
    trace("Auction error.cb_fix_thing unknown type : " + std::string(type));
    return;
  }
  // A result of 0 means the current search result does not hold this listing, so there is no flag
  // to clear and no page to redraw.
  const std::int64_t index = auction_things_.find(field<std::string_view>(msg, "uidThing"));
  if (index == 0) return;
  // The flag is cleared instead of the row being taken out, so the index still names the same
  // listing when its page is worked out next.
  auction_things_.set_flag(index, false);
  main_wnd_->flash_auction_things(ListingCache::page_of(index));
}

// The same steps as cb_fix_thing on the player's own listings; no type is read, as the reply
// concerns that cache alone.
void AuctionClient::cb_cancel_sell(const Msg& msg) {
  const std::int64_t index = mysell_auction_things_.find(field<std::string_view>(msg, "uidThing"));
  if (index == 0) return;
  mysell_auction_things_.set_flag(index, false);
  mysell_wnd_->flash_auction_things(ListingCache::page_of(index));
}

void AuctionClient::cb_request_price(const Msg& msg) {
  // Filled by position, in the order SlotValues declares its members. All four are 64-bit
  // integers, so swapping two would still compile, but the window's comparison with its slot would
  // then reject valid replies.
  const AuctionAddSellThingWnd::SlotValues values{
      field<std::int64_t>(msg, "nLevel"), field<std::int64_t>(msg, "nId"),
      field<std::int64_t>(msg, "quality"), field<std::int64_t>(msg, "nStarLevel")};
  // The reply's "bidprice" is not read: the window lists at the buyout price alone.
  sell_wnd_->input_reference_price(field<std::string_view>(msg, "uidThing"), values,
                                   field<std::int64_t>(msg, "fixprice"));
}

}  // namespace fl::trade

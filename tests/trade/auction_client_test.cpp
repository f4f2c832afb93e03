// The trading-house client: loading, the requests as the server reads them, and the caches and
// flags as replies change them.
#include <malloc.h>

#include <algorithm>
#include <climits>

#include "fl/layer.h"
#include "sim/sim_host.h"
#include "trade/auction_fixture.h"
#include "trade/auction_main_wnd.h"

namespace fl::test {
namespace {

using trade::AuctionClient;
using trade::ListingCache;

using AuctionClientTest = AuctionTest;

// Only events that start with "createWindow 59" are collected, so other windows the host creates
// do not disturb the comparison, while a changed order of these three does.
TEST_F(AuctionClientTest, LoadsItsModulesFirstThenBuildsTheThreeWindowsInOrder) {
  std::vector<std::string> built;
  for (const std::string& e : events("host"))
    if (e.rfind("createWindow 59", 0) == 0) built.push_back(e);
  EXPECT_EQ(built, (std::vector<std::string>{"createWindow 591", "createWindow 594", "createWindow 596"}));
  for (std::string_view path : {AuctionClient::kMainWndPath, AuctionClient::kSellWndPath,
                                AuctionClient::kMySellPath, AuctionClient::kCfgPath})
    EXPECT_TRUE(runtime().is_loaded(path)) << path;
  // The configuration's globals are defined by its own module, loaded while the client loads.
  const auto& defs = runtime().global_definitions();
  // Fatal because at() on the next line throws when the name is missing.
  ASSERT_TRUE(defs.count("get_auction_common_thing_cfg"));
  EXPECT_EQ(defs.at("get_auction_common_thing_cfg").front().module, AuctionClient::kCfgPath);
  // The trading house tests send seven codes that are handled: cb_find_thing, cb_find_mysell,
  // cb_request_thing, cb_fix_thing, cb_cancel_sell, cb_request_price and cb_sell_thing. A new
  // handler changes this count.
  EXPECT_EQ(runtime().routed_codes("Auction").size(), 7u);
}

// Ten calls give nine messages, since the request with no uids sends none. The messages are
// compared as text, so the order of the fields counts as much as their values.
TEST_F(AuctionClientTest, RequestsCarryTheirFieldsAndLeaveAbsentOnesOut) {
  const auto before = sent().size();
  const AuctionClient& c = client();
  c.sell_thing("5001", host::enMoneyType_Ingot, 80, 80);
  c.request_price("5001", 30, 11100, 2, 1);
  c.find_by_id({});
  // The values are positional: keyword, lower and upper level limit, quality, lower and upper star
  // level, then the index of a category tree node. A reordered struct would still compile here if
  // the types fit, and only the expected text below would show it.
  c.find_by_id({"剑", 10, 40, 3, 1, 5, 29});
  c.find_common_use();
  const std::string_view uids[] = {"1001", "1002"};
  c.request_info(uids, "find", 2);
  c.request_info({}, "find", 3);  // nothing to ask for: nothing sent
  c.fix_thing("1001", "find");
  c.find_mysell();
  c.cancel_sell("1001");
  EXPECT_EQ(
      sentSince(before),
      (std::vector<std::string>{
          R"({"module":"Auction","msg_code":"sell_thing","uidThing":"5001","moneytype":2,"bidprice":80,"fixprice":80})",
          R"({"module":"Auction","msg_code":"request_price","uidThing":"5001","nLevel":30,"nId":11100,"quality":2,"nStarLevel":1})",
          R"({"module":"Auction","msg_code":"find_thing_by_id"})",
          R"({"module":"Auction","msg_code":"find_thing_by_id","strNameKeyword":"剑","nLowerLimit":10,"nUpperLimit":40,)"
          R"("quality":3,"nStarLevelLow":1,"nStarLevelUppper":5,"index":29})",
          R"({"module":"Auction","msg_code":"find_thing_common_use"})",
          R"({"module":"Auction","msg_code":"request_thing","vUID":["1001","1002"],"type":"find","page":2})",
          R"({"module":"Auction","msg_code":"fix_thing","uidThing":"1001","type":"find"})",
          R"({"module":"Auction","msg_code":"find_mysell"})",
          R"({"module":"Auction","msg_code":"cancel_sell","uidThing":"1001"})",
      }));
}

TEST_F(AuctionClientTest, AListReplyReplacesItsCacheWholeAndLeavesTheFlags) {
  found(3);
  // The reference is held across several replies: a reply changes the contents of the cache, while
  // the cache object stays the same. Its positions count from 1, so at(2) is the second listing.
  ListingCache& cache = client().auction_things();
  EXPECT_EQ(cache.size(), 3);
  EXPECT_EQ(cache.at(2)->uidThing, "1002");
  EXPECT_EQ(cache.at(2)->fixprice, 20);

  serverSends(list_reply("cb_find_thing", 1));
  EXPECT_EQ(cache.size(), 1);
  EXPECT_EQ(cache.flag(3), true) << "flags change only through page, purchase and withdrawal replies";

  // An empty result or none at all empties the cache; the rows change only at the next redraw.
  serverSends(list_reply("cb_find_thing", 0));
  // With no listings, flags are still kept up to index 10, so this reply does not need to drop the
  // flags of indices 1 to 3.
  EXPECT_TRUE(cache.empty());
  // The three rows drawn earlier are still there although the cache is empty. Window rows count
  // from 0, cache indices from 1.
  EXPECT_EQ(shown_rows(591), (std::vector<int>{0, 1, 2}));
  // Fills the cache again first; otherwise the reply without a list would find it empty already
  // and prove nothing.
  serverSends(list_reply("cb_find_thing", 2));
  serverSends(R"({"module":"Auction","msg_code":"cb_find_thing"})");
  EXPECT_TRUE(cache.empty());

  // The own listings are a cache of their own.
  serverSends(list_reply("cb_find_mysell", 4));
  EXPECT_EQ(client().mysell_auction_things().size(), 4);
  EXPECT_TRUE(cache.empty());
}

// A list is taken whole or refused whole. The first listing of the bad reply is valid, yet it must
// not reach the cache. The position in the failure text counts from 0, unlike the cache's own
// indices.
TEST_F(AuctionClientTest, ABadListReplyChangesNothing) {
  found(2);
  boost::json::array things{listing(1), listing(2)};
  things[1].as_object().erase("fixprice");
  expectFailure("Auction/cb_find_thing: auction_things[1]: field 'fixprice' is missing");
  serverSends(list_reply("cb_find_thing", things));
  // Only the own listings need their expiry.
  things = {listing(1)};
  things[0].as_object().erase("tOffTime");
  expectFailure("Auction/cb_find_mysell: auction_things[0]: field 'tOffTime' is missing");
  serverSends(list_reply("cb_find_mysell", things));
  // The same array that was just refused for the own listings is accepted here. The size of 1
  // below shows that it replaced the two listings from the start of the test.
  serverSends(list_reply("cb_find_thing", things));
  EXPECT_EQ(client().auction_things().size(), 1);
  EXPECT_TRUE(client().mysell_auction_things().empty());
}

// A page holds ten listings, so the first flag of page p belongs to index (p - 1) * 10 + 1. For
// page 3 that is 21, and the four flags cover 21 to 24.
TEST_F(AuctionClientTest, APageReplySetsTheFlagsOfItsPageAndRedrawsIt) {
  serverSends(list_reply("cb_find_thing", 25));
  serverSends(page_reply("find", 3, {true, false, true, true}));
  ListingCache& cache = client().auction_things();
  for (std::int64_t i = 21; i <= 24; ++i)
    EXPECT_EQ(cache.flag(i), i != 22) << i;
  // The reply carried no flag for listing 25, so it stays unknown, which differs from false. Its
  // row is drawn all the same: listings 21 to 25 fill rows 0 to 4.
  EXPECT_FALSE(cache.flag(25).has_value());
  EXPECT_EQ(control("591/页码").text, "3/3");
  EXPECT_EQ(shown_rows(591), (std::vector<int>{0, 1, 2, 3, 4}));

  serverSends(list_reply("cb_find_mysell", 2));
  serverSends(page_reply("mysell", 1, {true}));
  EXPECT_EQ(client().mysell_auction_things().flag(1), true);
  EXPECT_EQ(control("594/页码").text, "1/1");
}

// Page 3 of 22 listings has two of them, 21 and 22, but the reply brings four flags. Those for 23
// and 24 are traced whether true or false and still stored, as they lie less than a page past the
// end; only rows 0 and 1 are drawn.
TEST_F(AuctionClientTest, FlagsPastTheEndAreStoredAndTraced) {
  serverSends(list_reply("cb_find_thing", 22));
  const auto before = mark();
  serverSends(page_reply("find", 3, {true, true, false, true}));
  EXPECT_EQ(events("trace", before),
            (std::vector<std::string>{"cb_request_thing  auction_things is nil :index 23  count:22",
                                      "cb_request_thing  auction_things is nil :index 24  count:22"}));
  EXPECT_EQ(client().auction_things().flag(24), true);
  EXPECT_EQ(shown_rows(591), (std::vector<int>{0, 1}));

  serverSends(page_reply("mysell", 1, {true}));
  EXPECT_EQ(last("trace"), "cb_request_thing  mysell_auction_things is nil :index 1  count:0");
}

// Flags are kept for indices from 1 to the listing count plus ten, here 1 to 13. Page 2 starts at
// 11 and fits, page 3 starts at 21 and does not, and page 0 would start at -9. This bound keeps a
// reply from growing the cache at will.
TEST_F(AuctionClientTest, FlagsBeyondTheListingsReachAreDroppedAndAPageBeyondEveryIndexIsRefused) {
  serverSends(list_reply("cb_find_thing", 3));
  ListingCache& cache = client().auction_things();
  // Page 2 of three listings still lies within reach (a page past the listings): kept.
  serverSends(page_reply("find", 2, {true, false}));
  EXPECT_EQ(cache.flag(11), true);
  EXPECT_EQ(cache.flag(12), false);
  struct Case {
    std::int64_t page;
    const char* redraw_trace;
  };
  // The last page is the largest kind that still has to be computed without overflow: LLONG_MAX /
  // 10 gives a first index of 9223372036854775791, just below LLONG_MAX. Page 2^31 would show a
  // page number cut to 32 bits.
  const Case cases[] = {
      {0, "flash_auction_things page <= 0"},
      {-4, "flash_auction_things page <= 0"},
      {3, "flash_auction_things page > page_num"},
      {std::int64_t{1} << 31, "flash_auction_things page > page_num"},
      {LLONG_MAX / 10, "flash_auction_things page > page_num"},
  };
  const std::size_t flags = cache.flag_count();
  for (const Case& c : cases) {
    const std::string dropped = "cb_request_thing: 2 flags of page " + std::to_string(c.page) +
                                " lie beyond the 3 listings of auction_things and are dropped";
    expectError(dropped);
    serverSends(page_reply("find", c.page, {true, false}));
    EXPECT_EQ(cache.flag_count(), flags) << c.page << ": nothing kept beyond the listings' reach";
    // The redraw is attempted even when every flag was dropped, and it rejects the page by itself.
    // Three listings make one page, so page 3 is above page_num.
    EXPECT_EQ(last("trace"), c.redraw_trace) << c.page;
  }
  // For these two the index arithmetic itself would leave the 64-bit range, so the whole reply is
  // refused instead of its flags being dropped.
  for (std::int64_t page : {LLONG_MAX, LLONG_MIN}) {
    expectFailure("cb_request_thing: page " + std::to_string(page) + " lies beyond every index");
    serverSends(page_reply("find", page, {true}));
  }
  // The first flag is a valid boolean, but the integer after it refuses the reply before anything
  // is stored.
  expectFailure("Auction/cb_request_thing: field 'vSendFlag[1]' is not a boolean (got an integer)");
  serverSends(
      R"({"module":"Auction","msg_code":"cb_request_thing","type":"find","page":1,"vSendFlag":[true,1]})");
  EXPECT_EQ(cache.flag_count(), flags) << "a refused page reply stores nothing";
  // A shorter list drops the flags beyond its own reach.
  serverSends(list_reply("cb_find_thing", 0));
  // With no listings the reach shrinks to index 10, so the flag at 11 is gone.
  EXPECT_EQ(cache.flag(11), std::nullopt);
}

// Page replies of 1 MiB naming flags far beyond the listings keep nothing of them: the heap after
// ten of them stands within a few hundred KB of where it stood before.
TEST_F(AuctionClientTest, MebibytePageRepliesLeaveTheHeapWhereItWas) {
  serverSends(list_reply("cb_find_thing", 3));
  auto reply = [](std::string_view type, std::int64_t page) {
    std::string text = R"({"module":"Auction","msg_code":"cb_request_thing","type":")" + std::string(type) +
                       R"(","page":)" + std::to_string(page) + R"(,"vSendFlag":[)";
    // Stops 16 bytes early to leave room for the ending. The loop leaves at most 2^20 - 12 bytes
    // and the ending adds 6, so the text stays within 1 MiB. That is about 209,000 flags.
    while (text.size() < (1u << 20) - 16)
      text += "true,";
    return text + "true]}";
  };
  // uordblks counts the bytes in use in the allocator's arenas and hblkhd those in blocks mapped
  // directly. Large buffers are usually mapped, so either figure alone could miss them. The result
  // is signed because the heap may also shrink between two readings.
  auto heap = [] {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
  };
  // A reply of the same size that changes nothing first, so the decoder holds its room already;
  // the transcript would keep every text it records, so only the layer's own heap is measured.
  host().transcript().set_recording(false);
  ASSERT_LE(reply("sell", 1).size(), std::size_t{1} << 20);
  // The type "sell" is decoded like the others, then only traced, so it stores no flags.
  serverSends(reply("sell", 1));
  const std::int64_t before = heap();
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(serverSends(reply("find", 1 + i % 3)).ok());
  // The ten replies total about 10 MiB, so keeping even a small share of their flags would exceed
  // this limit.
  EXPECT_LT(heap() - before, 256 * 1024);
  EXPECT_EQ(client().auction_things().flag_count(), 13u) << "indices 1 to 3 and one page past them";
}

// The accepted types differ by reply: a purchase is known for "find" only, so "mysell" is traced
// although uid 1001 is in the search cache. Both replies concern listing 1, whose flag must stay
// true.
TEST_F(AuctionClientTest, OtherTypesAreTracedAndChangeNothing) {
  found(2);
  serverSends(
      R"({"module":"Auction","msg_code":"cb_request_thing","type":"sell","page":1,"vSendFlag":[false]})");
  serverSends(R"({"module":"Auction","msg_code":"cb_fix_thing","type":"mysell","uidThing":"1001"})");
  const std::vector<std::string> traces = events("trace");
  // Fatal because size() - 2 is unsigned and would wrap around with fewer than two traces.
  ASSERT_GE(traces.size(), 2u);
  EXPECT_EQ(traces[traces.size() - 2], "Auction error.cb_request_thing unknown type : sell");
  EXPECT_EQ(traces.back(), "Auction error.cb_fix_thing unknown type : mysell");
  EXPECT_EQ(client().auction_things().flag(1), true);

  expectError("unknown cmd cb_open");
  serverSends(R"({"module":"Auction","msg_code":"cb_open"})");
}

TEST_F(AuctionClientTest, APurchaseMarksTheFirstListingOfItsUidAndRedrawsItsPage) {
  boost::json::array things;
  for (int i = 1; i <= 25; ++i)
    things.push_back(listing(i));
  things[20].as_object()["uidThing"] = "10017";  // index 21 repeats the uid of index 17
  serverSends(list_reply("cb_find_thing", things));
  serverSends(page_reply("find", 3, {true, true, true, true, true}));
  serverSends(page_reply("find", 2, std::vector<bool>(10, true)));
  // Page 3 is sent again so that the window shows it last. Without this the window would already
  // stand on page 2, and the jump made by the purchase could not be seen.
  serverSends(page_reply("find", 3, {true, true, true, true, true}));
  ASSERT_EQ(control("591/页码").text, "3/3");

  serverSends(R"({"module":"Auction","msg_code":"cb_fix_thing","type":"find","uidThing":"10017"})");
  ListingCache& cache = client().auction_things();
  EXPECT_EQ(cache.flag(17), false);
  EXPECT_EQ(cache.flag(21), true) << "only the first of a uid that stands twice";
  EXPECT_EQ(control("591/页码").text, "2/3") << "the page of the listing, whatever page was shown";
  // Index 17 is on page (17 - 1) / 10 + 1 = 2, in row (17 - 1) % 10 = 6.
  EXPECT_EQ(control(row(591, 6, "物品名")).markup, "(已下架)物品17");

  const auto before = mark();
  serverSends(R"({"module":"Auction","msg_code":"cb_fix_thing","type":"find","uidThing":"777"})");
  // The arriving message is itself recorded as a "server" event, so that is the one kind allowed
  // here.
  for (const auto& e : events_since(before))
    EXPECT_EQ(e.kind, "server") << "a uid not in the cache changes nothing";
}

// Listing 12 is the second one on page 2, hence row 1. Once withdrawn, its row stays with a mark
// before the name, but its cancel button goes, so it cannot be withdrawn twice from there.
TEST_F(AuctionClientTest, AWithdrawalMarksTheOwnListingAndRedrawsItsPage) {
  found(12, "mysell");
  serverSends(R"({"module":"Auction","msg_code":"cb_cancel_sell","uidThing":"10012"})");
  EXPECT_EQ(client().mysell_auction_things().flag(12), false);
  EXPECT_EQ(control("594/页码").text, "2/2");
  EXPECT_EQ(control(row(594, 1, "物品名")).markup, "(已下架)物品12");
  EXPECT_FALSE(control(row(594, 1, "取消")).visible);
}

TEST_F(AuctionClientTest, TheCommonUseGroupsAreTenListsOfGoodsIds) {
  const Value groups = call("get_auction_common_thing_cfg").value;
  const List& list = groups.to_list("groups");
  // Fatal because the loop and the checks below subscript all ten groups.
  ASSERT_EQ(list.size(), 10u);
  const std::size_t sizes[] = {5, 15, 15, 3, 4, 2, 4, 4, 22, 22};
  for (std::size_t g = 0; g < 10; ++g)
    EXPECT_EQ(list[g].to_list("group").size(), sizes[g]) << "group " << g + 1;
  EXPECT_EQ(to_text(list[0]), "[21033, 21043, 21053, 23501, 23502]");
  EXPECT_EQ(to_text(list[5]), "[25100, 23501]");
  // Three pairs of groups hold the same ids: the second and third, the seventh and eighth, the
  // ninth and tenth. An edit to one of a pair must be made to the other.
  EXPECT_EQ(list[1], list[2]);
  EXPECT_EQ(list[6], list[7]);
  EXPECT_EQ(list[8], list[9]);
  EXPECT_EQ(list[8].to_list("group")[8], Value(25010)) << "25009 is not a skill book";
}

// The host outlives both layers. Each layer is destroyed at the end of its pass, before the next
// one is built, so anything it left registered on the host would meet the second layer's start.
// Seeing "1/1" again shows that the new layer got the replies and drew the window itself.
TEST(AuctionReload, ALayerStartedAgainOnTheSameHostBuildsItsOwnTradingHouse) {
  sim::SimHost host;
  for (int generation = 0; generation < 2; ++generation) {
    Layer layer(host);
    host.attach(layer);
    ASSERT_TRUE(layer.start().ok());
    host.host_window("591", host::XWIN_EVENT_SHOW);
    host.server(
        R"({"module":"Auction","msg_code":"cb_find_thing","auction_things":[{"uidThing":"9","strName":"剑",)"
        R"("nLevel":1,"moneytype":2,"fixprice":5}]})");
    host.server(
        R"({"module":"Auction","msg_code":"cb_request_thing","type":"find","page":1,"vSendFlag":[true]})");
    EXPECT_EQ(host.find("591/页码")->text, "1/1") << "generation " << generation;
    // Hides the window while its layer still exists, so that the next pass begins with a fresh
    // show event.
    host.host_window("591", host::XWIN_EVENT_HIDE);
  }
  // Checked after the loop so that failures recorded while a layer is destroyed count too.
  for (const auto& e : host.transcript().events())
    EXPECT_NE(e.kind, "failure") << e.text;
}

}  // namespace
}  // namespace fl::test

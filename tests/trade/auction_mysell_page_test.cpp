// The trading house's my-listings window 594: own listings with their time left, their pages, and
// withdrawing one still on sale after a confirmation.
#include <climits>

#include "trade/auction_fixture.h"
#include "trade/auction_mysell_page.h"

namespace fl::test {
namespace {

using trade::AuctionMySellWnd;

class AuctionMySellTest : public AuctionTest {
 protected:
  void withdraw(int r) { click(row(594, r, "取消")); }
};

TEST(AuctionMySellTime, TimeLeftCountsPartOfAMinuteWholeAndShowsWholeHours) {
  struct Case {
    std::int64_t seconds_left;
    const char* text;
  };
  const Case cases[] = {
      {90 * 60, "1小时"}, {3541, "1小时"}, {3540, "59分钟"}, {30, "1分钟"},         {1, "1分钟"}, {0, ""},
      {-30, ""},          {-3600, ""},     {7199, "2小时"},  {25 * 3600, "25小时"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        AuctionMySellWnd::format_time(AuctionMySellWnd::minutes_left(1000000 + c.seconds_left, 1000000)),
        c.text)
        << c.seconds_left;
  // Expiries and clocks at the ends of the range neither overflow nor show a time.
  EXPECT_EQ(AuctionMySellWnd::format_time(AuctionMySellWnd::minutes_left(LLONG_MIN, LLONG_MAX)), "");
  EXPECT_EQ(AuctionMySellWnd::minutes_left(LLONG_MAX, LLONG_MIN), LLONG_MAX / 60 + 1);
}

TEST_F(AuctionMySellTest, EachShowingAsksForTheListAndThePushDrawsIt) {
  EXPECT_TRUE(shown_rows(594).empty());
  EXPECT_EQ(control("594/页码").text, "");
  const auto before = sent().size();
  show(594);
  EXPECT_EQ(sentSince(before), std::vector<std::string>{R"({"module":"Auction","msg_code":"find_mysell"})"});

  // The browse window's 出售记录 shows it again even when it is open, so it asks again.
  show(591);
  const auto again = sent().size();
  click("591/出售记录");
  EXPECT_EQ(sentSince(again), std::vector<std::string>{R"({"module":"Auction","msg_code":"find_mysell"})"});

  // An empty list: no rows and an empty page label.
  serverSends(list_reply("cb_find_mysell", 0));
  serverSends(page_reply("mysell", 1, {}));
  EXPECT_TRUE(shown_rows(594).empty());
  EXPECT_EQ(control("594/页码").text, "");
}

TEST_F(AuctionMySellTest, RowsShowTimeLeftAndAWithdrawnListingHasNoWithdrawButton) {
  show(594);
  boost::json::array things{listing(1), listing(2), listing(3)};
  things[0].as_object()["tOffTime"] = kNow + 3541;
  things[1].as_object()["tOffTime"] = kNow + 30;
  serverSends(list_reply("cb_find_mysell", things));
  serverSends(page_reply("mysell", 1, {true, true, false}));
  EXPECT_EQ(shown_rows(594), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(control(row(594, 0, "剩余时间")).markup, "1小时");
  EXPECT_EQ(control(row(594, 1, "剩余时间")).markup, "1分钟");
  EXPECT_EQ(control(row(594, 0, "等级")).markup, "1级");
  EXPECT_EQ(control(row(594, 0, "一口价")).money, 10);
  EXPECT_TRUE(control(row(594, 0, "取消")).visible);
  EXPECT_EQ(control(row(594, 2, "物品名")).markup, "(已下架)物品3");
  EXPECT_EQ(control(row(594, 2, "剩余时间")).markup, "");
  EXPECT_FALSE(control(row(594, 2, "取消")).visible);
  EXPECT_EQ(control("594/页码").text, "1/1");

  // Past the expiry the time left is empty; it is made at each redraw.
  advance(3600);
  serverSends(page_reply("mysell", 1, {true, true, false}));
  EXPECT_EQ(control(row(594, 0, "剩余时间")).markup, "");
}

TEST_F(AuctionMySellTest, NextAsksForThePageAfterAndPreviousRedrawsFromTheCache) {
  show(594);
  found(11, "mysell");  // the pushes end on page 2
  click("594/右边按钮");
  EXPECT_EQ(last("notice"), "float 当前已经是最后一页");
  auto before = sent().size();
  click("594/左边按钮");
  EXPECT_EQ(control("594/页码").text, "1/2");
  EXPECT_TRUE(sentSince(before).empty());
  click("594/左边按钮");
  EXPECT_EQ(last("notice"), "float 当前已经是首页");

  before = sent().size();
  click("594/右边按钮");
  EXPECT_EQ(sentSince(before), std::vector<std::string>{R"({"module":"Auction","msg_code":"request_thing",)"
                                                        R"("vUID":["10011"],"type":"mysell","page":2})"});
  // Out of range pages are traced with the window's name.
  serverSends(page_reply("mysell", 0, {}));
  EXPECT_EQ(last("trace"), "AuctionMySellWnd flash_auction_things page <= 0");
  serverSends(page_reply("mysell", 3, {}));
  EXPECT_EQ(last("trace"), "AuctionMySellWnd flash_auction_things page > page_num");
}

TEST_F(AuctionMySellTest, AWithdrawalIsConfirmedForAListingOnSale) {
  show(594);
  found(2, "mysell");
  serverSends(page_reply("mysell", 1, {true, false}));
  // A gone listing shows no withdraw button; should a click reach it anyway, it is refused, and so
  // is one on a row without a listing.
  withdraw(1);
  EXPECT_EQ(last("notice"), "");
  host().fire(control(row(594, 1, "取消")), host::XWIN_EVENT_CLICK);
  EXPECT_EQ(last("notice"), "float 该交易品已经下架");
  host().fire(control(row(594, 5, "取消")), host::XWIN_EVENT_CLICK);
  EXPECT_EQ(last("notice"), "float 请先选中某交易品");
  EXPECT_TRUE(host().boxes().empty());

  withdraw(0);
  ASSERT_EQ(host().boxes().size(), 1u);
  const sim::SimBox& box = host().boxes().back();
  EXPECT_EQ(box.text, "取消上架物品1吗？");
  EXPECT_EQ(box.callback, "auction_mysell_cancel_sell_cb");
  EXPECT_EQ(box.wparam, 1);
  EXPECT_EQ(box.lparam, 0);
  EXPECT_EQ(box.button1, "确定");
  EXPECT_EQ(box.button2, "取消");
  const auto before = sent().size();
  answerBox(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(sentSince(before),
            std::vector<std::string>{R"({"module":"Auction","msg_code":"cancel_sell","uidThing":"1001"})"});

  serverSends(R"({"module":"Auction","msg_code":"cb_cancel_sell","uidThing":"1001"})");
  EXPECT_EQ(control(row(594, 0, "物品名")).markup, "(已下架)物品1");
  EXPECT_FALSE(control(row(594, 0, "取消")).visible);
}

TEST_F(AuctionMySellTest, TheConfirmationDropsAWithdrawalThatNoLongerHolds) {
  struct Case {
    const char* what;
    std::string meanwhile;  // a server message, or empty to hide the window
  };
  const Case cases[] = {
      {"the flag turned false", R"({"module":"Auction","msg_code":"cb_cancel_sell","uidThing":"1001"})"},
      {"the list no longer holds it", list_reply("cb_find_mysell", 0)},
      {"another listing at the box's index", list_reply("cb_find_mysell", boost::json::array{listing(2)})},
      {"the window closed", ""},
  };
  for (const Case& c : cases) {
    restart();
    show(594);
    found(2, "mysell");
    withdraw(0);
    if (!c.meanwhile.empty())
      serverSends(c.meanwhile);
    else
      hide(594);
    const auto before = sent().size();
    answerBox(host::WE_AW_BTN1_CLICKED);
    EXPECT_TRUE(sentSince(before).empty()) << c.what;
  }
}

// Each handler the window's controls call by name is a global of that name, bound there by name.
TEST_F(AuctionMySellTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  show(594);
  found(12, "mysell");  // the pushes end on page 2
  const ByName cases[] = {
      {"auction_mysell_onshow", "594", host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(lastSent("Auction").code(), "find_mysell"); }},
      {"auction_mysell_btn_next", "594/右边按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(last("notice"), "float 当前已经是最后一页"); }},
      {"auction_mysell_btn_prev", "594/左边按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(control("594/页码").text, "1/2"); }},
      {"auction_mysell_btn_sell", "594/出售", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_TRUE(window(596).visible); }},
      {"auction_mysell_panel", row(594, 2), host::XWIN_EVENT_MOUSEDOWN, {},
       [this] { control(row(594, 2, "选中")).visible = true; },
       [this] { EXPECT_FALSE(control(row(594, 2, "选中")).visible); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

// The ingot mall: tabs drawn from the cache, the discount display, buying with the recharge offer,
// the buy request and its reply, the quick-pay view, previews, closing and the balance refresh.
#include "trade/ibshop.h"

#include <optional>
#include <string>
#include <vector>

#include "core/msg.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using Goods = trade::IbShop::MallGoods;

// One goods record as the server sends it; the defaults make a plain ingot offer with no preview.
struct Offer {
  // Tests fill this aggregate with designated initialisers, which C++ requires in declaration
  // order. An offer such as {.price = 60, .lower = 48, .pay = ...} stops compiling if these
  // members are reordered.
  std::int64_t id = 24052;
  std::int64_t number = 1;
  std::string name = "经验卷轴";
  std::int64_t price = 20;
  std::optional<std::int64_t> lower = std::nullopt;  // sent as IsLower 1 with lowerPrice
  int pay = host::enMoneyType_Ingot;
  std::optional<std::int64_t> preview = std::nullopt;  // previewID, with previewType 1, alignType 2, action 3
};

// Optional parts are left out of the record instead of being sent as zero, because the mall treats
// a missing field and a zero field differently: no previewID hides the preview button, while
// previewID 0 shows it disabled.
Value offer_record(const Offer& o) {
  core::OutRecord r{{"goodsID", o.id}, {"number", o.number}, {"name", o.name}, {"price", o.price}};
  if (o.lower) r.set("IsLower", 1).set("lowerPrice", *o.lower);
  r.set("nPayType", o.pay);
  // The test is on the optional being set, not on its value, so a preview of 0 still writes all
  // four fields.
  if (o.preview) r.set("previewID", *o.preview).set("previewType", 1).set("alignType", 2).set("action", 3);
  return Value(r.record());
}

// List order carries meaning: the offer at position k is drawn on panel k, and that panel's
// buttons name it by the one-based index k + 1.
std::string view_text(std::int64_t tab, const std::vector<Offer>& offers) {
  List list;
  for (const Offer& o : offers)
    list.push_back(offer_record(o));
  return core::script_msg_text("ibshop", "view", core::OutRecord{{"type", tab}, {"goods_list", Value(list)}});
}

// The reply names no goods and no caller, so the callback it runs can come only from what the
// module remembered at the last request.
constexpr std::string_view kBuyReply = R"({"module":"ibshop","msg_code":"buy"})";

class IbShopTest : public LayerTest {
 protected:
  // Both balances start well above the prices used here, so a buy click reaches the confirm dialog
  // unless a test lowers them first.
  IbShopTest() { balances(1000, 1000); }

  trade::IbShop& shop() { return *layer().module<trade::IbShop>(); }
  // Writes the hero's property map directly and not through apply_hero. Tests that use it read the
  // balance labels after an opening or a buy reply, both of which run the show handler.
  void balances(std::int64_t ingot, std::int64_t bound) {
    host().hero().props[host::enProp_Actor_M_GoldIngot] = ingot;
    host().hero().props[host::enProp_Actor_SilverIngot] = bound;
  }
  void open() { call("ibshop_toggle_show"); }
  void view(std::int64_t tab, const std::vector<Offer>& offers) { serverSends(view_text(tab, offers)); }
  // Panels count from 0: panel_path(1, "buy") gives "542/panelmgr/[1]/buy", and without a name the
  // path is that of the panel itself.
  static std::string panel_path(int k, std::string_view name = {}) {
    std::string path = "542/panelmgr/[" + std::to_string(k) + "]";
    if (!name.empty()) path += "/" + std::string(name);
    return path;
  }
  sim::SimWindow& panel(int k, std::string_view name = {}) { return control(panel_path(k, name)); }
  // The host lines of one call since a mark.
  std::vector<std::string> host_lines(std::size_t since, std::string_view call) const {
    // Matches by prefix, since the event text holds the call name followed by its arguments. A
    // host call whose name merely begins with the given one would be collected too.
    std::vector<std::string> out;
    for (const sim::Event& e : events_since(since))
      if (e.kind == "host" && e.text.rfind(call, 0) == 0) out.push_back(e.text);
    return out;
  }
  // A global the tests hand over as a pay callback; it counts its calls.
  void define_callback(std::string_view name, int& calls) {
    // The counter is captured by reference, so it has to stay in scope for as long as a reply can
    // still call this global.
    runtime().set_global_function(name, [&calls](const Args&) {
      ++calls;
      return Value();
    });
  }
};

TEST_F(IbShopTest, OpeningAsksForTabZeroShowsAlignedAndWritesTheBalances) {
  // Set before the opening, because it is the show handler that copies the balances into the
  // labels.
  balances(120, 45);
  sim::SimWindow& wnd = window(trade::IbShop::kWndID);
  EXPECT_FALSE(wnd.visible);
  open();
  // Comparing the whole list, not just its last entry, also proves that the opening sends a single
  // message.
  EXPECT_EQ(sent(), (std::vector<std::string>{R"({"module":"ibshop","msg_code":"view","type":0})"}));
  EXPECT_TRUE(wnd.visible);
  // The window is centred and then moved right by 210: x is (1280 - 640) / 2 + 210 = 530 and y is
  // (720 - 480) / 2 = 120.
  EXPECT_EQ(wnd.rect, (host::XRect{(1280 - 640) / 2 + 210, (720 - 480) / 2, 640, 480}));
  EXPECT_EQ(control("542/ingot").text, "120");
  EXPECT_EQ(control("542/silver_ingot").text, "45");
  EXPECT_FALSE(control("542/usercenter").visible) << "the platform has no user centre";
  EXPECT_EQ(control("542/flip").cur_page, 0);

  // Opening a shown mall keeps it shown and asks for tab 0 again; the show handler does not rerun.
  const auto shows = events("show").size();
  open();
  EXPECT_TRUE(wnd.visible);
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent().back(), R"({"module":"ibshop","msg_code":"view","type":0})");
  EXPECT_EQ(events("show").size(), shows);
}

TEST_F(IbShopTest, TheUserCentreButtonShowsOnlyWhereThePlatformHasOne) {
  // The platform's answer has to be in place before the opening, which decides whether the button
  // is visible.
  host().set_answer("HasPlatformCenter", "*", true);
  open();
  EXPECT_TRUE(control("542/usercenter").visible);
  click("542/usercenter");
  click("542/btn_recharge");
  EXPECT_EQ(host().host_calls("OpenPlatformCenter"), 1);
  EXPECT_EQ(host().host_calls("Recharge"), 1);
}

// The window itself still appears and only the handler's work is missing: the balance label stays
// empty and the rectangle keeps its unaligned origin at 0,0.
TEST_F(IbShopTest, WithoutAHeroTheShowHandlerDoesNothing) {
  host().set_hero_present(false);
  open();
  EXPECT_TRUE(window(542).visible);
  EXPECT_EQ(control("542/ingot").text, "");
  EXPECT_EQ(window(542).rect, (host::XRect{0, 0, 640, 480})) << "not aligned";
}

TEST_F(IbShopTest, APanelShowsItsGoodsPricesIconsPreviewAndDiscount) {
  // Hidden stands for a record without previewID, Disabled for previewID 0 and Enabled for any
  // other id in the table.
  enum Preview { Hidden, Disabled, Enabled };
  struct Case {
    Offer offer;
    std::string price, before_price, icon;
    bool struck_out;
    int price_top, icon_top;  // the icon's height stays 25: its bottom is 95 when struck out
    Preview preview;
  };
  // clang-format off
  const Case cases[] = {
      {{.price = 20}, "20", "20", "icon:120026", false, 40, 55, Hidden},
      {{.price = 60, .lower = 48, .pay = host::enMoneyType_VoucherIngot, .preview = 0},
       "48", "60", "icon:120028", true, 70, 70, Disabled},
      {{.price = 9, .pay = host::enMoneyType_Voucher, .preview = 7},
       "9", "9", "icon:120028", false, 40, 55, Enabled},
  };
  // clang-format on
  open();
  // All cases draw on the same panel without reopening, so each one must also undo the one before.
  // The third case has to bring the price from top 70 back to 40 and hide the strike-out controls
  // that the second case showed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price + " " + c.icon);
    // The offer under test is placed second so that the zero-based panel number 1 and the
    // one-based index 2 differ. A mix-up of the two would then fail the index check below.
    view(0, {Offer{.id = 21026, .number = 3, .name = "玉牌"}, c.offer});
    sim::SimWindow& p = panel(1);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(panel(1, "name").text, "经验卷轴");
    EXPECT_EQ(panel(1, "goods").item_goods, 24052);
    EXPECT_EQ(panel(1, "price").text, c.price);
    EXPECT_EQ(panel(1, "before_price").text, c.before_price);
    EXPECT_EQ(panel(1, "icon_money").bitmap, c.icon);
    EXPECT_EQ(panel(1, "before_icon_money").bitmap, c.icon);
    // These four controls make up the old-price display and switch together. Their texts and
    // bitmaps are filled even when they are hidden, as the before_price check above shows for an
    // offer without a discount.
    for (std::string_view name : {"line", "before_icon_money", "before_price", "dazheIcon"})
      EXPECT_EQ(panel(1, name).visible, c.struck_out) << name;
    EXPECT_EQ(panel(1, "price").rect, (host::XRect{112, c.price_top, 60, 20}));
    // With a fixed height of 25 the icon ends at 55 + 25 = 80 normally and at 70 + 25 = 95 beside
    // a struck-out price.
    EXPECT_EQ(panel(1, "icon_money").rect, (host::XRect{90, c.icon_top, 20, 25}));
    EXPECT_EQ(panel(1, "preview").visible, c.preview != Hidden);
    if (c.preview != Hidden) {
      EXPECT_EQ(panel(1, "preview").enabled, c.preview == Enabled);
    }
    // The two properties are how a button finds its record later: the tab whose list was drawn and
    // the one-based position in that list.
    EXPECT_EQ(panel(1, "buy").props["type"], 0);
    EXPECT_EQ(panel(1, "buy").props["index"], 2);
    EXPECT_EQ(panel(0, "goods").item_count, 3);
  }
}

TEST_F(IbShopTest, PanelsShowAsManyGoodsAsThereArePanelsAndHideTheRest) {
  open();
  const int panels = 6;
  // Eight offers for six panels: goods 0 to 5 are drawn, while 6 and 7 exist only in the cached
  // list.
  std::vector<Offer> many(8);
  for (std::size_t i = 0; i < many.size(); ++i)
    many[i].name = "goods " + std::to_string(i);
  view(0, many);
  for (int k = 0; k < panels; ++k)
    EXPECT_EQ(panel(k, "name").text, "goods " + std::to_string(k));
  EXPECT_EQ(shop().cached(0)->size(), 8u) << "the whole list is cached";

  // A shorter list must hide panels 2 to 5, which still hold the goods of the previous reply.
  view(0, {Offer{}, Offer{}});
  for (int k = 0; k < panels; ++k)
    EXPECT_EQ(panel(k).visible, k < 2) << k;

  // A type that is no tab of the mall (no page button has it) is not cached, whatever its value.
  for (const char* type : {"3", "-1", "9223372036854775807"}) {
    // The expectation is registered before the message, because the error is traced while the
    // reply is handled. The largest 64-bit value is among the types since cutting it to 32 bits
    // would give -1, so the range test has to come before any narrowing.
    expectError(std::string("ibshop view: type ") + type + " is no tab of the mall, dropped");
    serverSends(std::string(R"({"module":"ibshop","msg_code":"view","type":)") + type + R"(,"goods_list":[]})");
  }
  EXPECT_EQ(shop().cached(3), nullptr);
  EXPECT_EQ(shop().cached(-1), nullptr);

  // No list at all: an empty list is cached, every panel hidden, and the tab is not asked again.
  serverSends(R"({"module":"ibshop","msg_code":"view","type":1})");
  // ASSERT stops the test here, as the next line dereferences the pointer. Null means the tab was
  // not answered yet, which differs from an answered tab with an empty list.
  ASSERT_NE(shop().cached(1), nullptr);
  EXPECT_TRUE(shop().cached(1)->empty());
  for (int k = 0; k < panels; ++k)
    EXPECT_FALSE(panel(k).visible) << k;
  const std::size_t before = sent().size();
  host().flip_to("542/flip", 1);
  EXPECT_EQ(sent().size(), before);
}

TEST_F(IbShopTest, ATabIsAskedForOnceThenDrawnFromTheCache) {
  open();
  view(0, {Offer{.name = "零"}});
  const std::size_t before = sent().size();
  // Nothing is cached for tab 2 yet, so the flip sends one request and leaves the panels with the
  // goods of tab 0 until view(2, ...) delivers the list.
  host().flip_to("542/flip", 2);
  EXPECT_EQ(sentSince(before),
            (std::vector<std::string>{R"({"module":"ibshop","msg_code":"view","type":2})"}));
  EXPECT_EQ(shop().current_tab(), 2);
  EXPECT_EQ(control("542/flip").cur_page, 2);
  EXPECT_EQ(panel(0, "name").text, "零") << "drawn only when the reply comes";
  view(2, {Offer{.name = "二"}});
  EXPECT_EQ(panel(0, "name").text, "二");

  // Both tabs are cached by now, so flipping away and back redraws twice without a message, and
  // the count stays at the one request made for tab 2.
  host().flip_to("542/flip", 0);
  host().flip_to("542/flip", 2);
  EXPECT_EQ(sent().size(), before + 1) << "cached tabs send nothing";
  EXPECT_EQ(panel(0, "name").text, "二");

  // Opening always asks for tab 0 again, showing the cached tab 0 meanwhile.
  call("ibshop_close_window");
  open();
  EXPECT_EQ(sent().back(), R"({"module":"ibshop","msg_code":"view","type":0})");
  EXPECT_EQ(panel(0, "name").text, "零");
}

// The drawn list and the current tab are separate pieces of state. A late reply for tab 1 replaces
// the panels while tab 0 stays current, so the buttons have to look up their goods by their own
// type property. With the current tab they would find goods 21026 at price 5 instead of 23001 at
// price 7.
TEST_F(IbShopTest, AReplyForAnotherTabIsDrawnAndItsButtonsActOnItsList) {
  open();
  view(0, {Offer{.id = 21026, .price = 5}});
  view(1, {Offer{.id = 23001, .price = 7}});
  EXPECT_EQ(shop().current_tab(), 0);
  EXPECT_EQ(panel(0, "buy").props["type"], 1);
  const auto m = mark();
  click(panel_path(0, "buy"));
  EXPECT_EQ(host_lines(m, "ShowBuyConfirmDlg"),
            (std::vector<std::string>{R"(ShowBuyConfirmDlg 23001, 2, 7, "ibshop_buy_confirm_call_back")"}));
  // The buy request still carries the current tab.
  call("ibshop_buy_confirm_call_back", {23001, 1, 2, 7});
  EXPECT_EQ(sent().back(),
            R"({"module":"ibshop","msg_code":"buy","type":0,"nPayType":2,"goodsID":23001,"count":1})");
}

TEST_F(IbShopTest, ABuyClickOffersARechargeWhenShortAndTheDialogOtherwise) {
  struct Case {
    int pay;
    std::int64_t price;
    std::int64_t ingot, bound;
    bool is_short;
  };
  // With ingot pay only the ingot balance counts: 59 against 60 is short even with 1000 bound
  // ingots. With VoucherIngot one balance must cover the price by itself: 80/50 and 0/60 pass, but
  // 50/50 is short because the two are not added up to 100. Voucher pay is not tested against
  // either balance, so 0/0 still opens the dialog.
  const Case cases[] = {
      {host::enMoneyType_Ingot, 60, 59, 1000, true},       {host::enMoneyType_Ingot, 60, 60, 0, false},
      {host::enMoneyType_VoucherIngot, 60, 80, 50, false}, {host::enMoneyType_VoucherIngot, 60, 50, 50, true},
      {host::enMoneyType_VoucherIngot, 60, 0, 60, false},  {host::enMoneyType_Voucher, 60, 0, 0, false},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pay) + " " + std::to_string(c.ingot) + "/" + std::to_string(c.bound));
    view(0, {Offer{.price = c.price, .pay = c.pay}});
    balances(c.ingot, c.bound);
    const auto m = mark();
    const std::size_t sent_before = sent().size();
    // The host keeps every box in one growing list, so a new box shows as a difference in the
    // count.
    const std::size_t boxes_before = host().boxes().size();
    click(panel_path(0, "buy"));
    EXPECT_EQ(host().boxes().size(), boxes_before + (c.is_short ? 1 : 0));
    if (c.is_short) {
      ASSERT_FALSE(host().boxes().empty());
      const sim::SimBox& box = host().boxes().back();
      EXPECT_TRUE(box.open);
      EXPECT_EQ(box.text, "@goods_ingot_nomore@");
      EXPECT_EQ(box.button1, "@goods_ingot_get@");
      EXPECT_EQ(box.button2, "@quxiao@");
      EXPECT_EQ(box.callback, "ibshop_no_money_callback");
      EXPECT_TRUE(host_lines(m, "ShowBuyConfirmDlg").empty());
      // The offer is answered with its second button in each short case, which lets the check
      // after the loop prove that declining starts no recharge.
      answerBox(2);
    } else {
      EXPECT_EQ(host_lines(m, "ShowBuyConfirmDlg"),
                (std::vector<std::string>{"ShowBuyConfirmDlg 24052, " + std::to_string(c.pay) + ", 60, " +
                                          "\"ibshop_buy_confirm_call_back\""}));
    }
    EXPECT_EQ(sent().size(), sent_before) << "a click sends nothing";
  }
  EXPECT_EQ(host().host_calls("Recharge"), 0) << "the second button does nothing";
}

TEST_F(IbShopTest, TheRechargeOfferRechargesOnItsFirstButton) {
  open();
  view(0, {Offer{.price = 60}});
  // Ten ingots against a price of 60 bring up the recharge offer instead of the confirm dialog.
  balances(10, 0);
  click(panel_path(0, "buy"));
  answerBox(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(host().host_calls("Recharge"), 1);
}

TEST_F(IbShopTest, TheDialogGetsTheDiscountedPrice) {
  open();
  // The balance of 50 lies between the two prices: 50 < 60 would bring up the recharge offer,
  // while 50 >= 45 opens the dialog. Both the shortage test and the dialog's price argument must
  // therefore use lowerPrice.
  view(0, {Offer{.price = 60, .lower = 45}});
  balances(50, 0);  // short of the old price, not of the new one
  const auto m = mark();
  click(panel_path(0, "buy"));
  EXPECT_EQ(host_lines(m, "ShowBuyConfirmDlg"),
            (std::vector<std::string>{R"(ShowBuyConfirmDlg 24052, 2, 45, "ibshop_buy_confirm_call_back")"}));
}

TEST_F(IbShopTest, ABuyClickDoesNothingWithoutAHeroForUnknownGoodsOrAGoneRecord) {
  open();
  // Each of the three panels serves one reason for refusing, and the balance of 1000 rules out a
  // recharge offer as the cause.
  view(0, {Offer{.id = 99999}, Offer{}, Offer{}});
  const std::size_t boxes = host().boxes().size();
  const auto m = mark();
  click(panel_path(0, "buy"));  // goods the goods configuration does not know
  host().set_hero_present(false);
  click(panel_path(1, "buy"));
  // The hero returns before the last click, so that click can fail only because of its index.
  host().set_hero_present(true);
  panel(2, "buy").props["index"] = 9;  // a record the list no longer has
  click(panel_path(2, "buy"));
  EXPECT_TRUE(host_lines(m, "ShowBuyConfirmDlg").empty());
  EXPECT_EQ(host().boxes().size(), boxes);
}

TEST_F(IbShopTest, TheConfirmedCountIsSentWithTheCurrentTabAndThePriceDropped) {
  open();
  host().flip_to("542/flip", 1);
  // The dialog's fourth argument, the price 999, has no field in the request; tab, pay type, goods
  // and count are all that is sent.
  call("ibshop_buy_confirm_call_back", {24052, 3, host::enMoneyType_VoucherIngot, 999});
  EXPECT_EQ(sent().back(),
            R"({"module":"ibshop","msg_code":"buy","type":1,"nPayType":3,"goodsID":24052,"count":3})");
  // After a closing the current tab is 0, also with the mall hidden.
  click("542/btn_close");
  EXPECT_FALSE(window(542).visible);
  // Script numbers may arrive as floating point. 2.0 is whole, so it is accepted and written as
  // the integer 2, unlike the 2.5 refused in the next test.
  call("send_buy_goods_request", {24052, 2.0, host::enMoneyType_Ingot});
  EXPECT_EQ(sent().back(),
            R"({"module":"ibshop","msg_code":"buy","type":0,"nPayType":2,"goodsID":24052,"count":2})");
}

TEST_F(IbShopTest, ABadCountSendsNothingRemembersNothingAndTracesAnError) {
  int calls = 0;
  define_callback("caller_cb", calls);
  // Makes the module remember caller_cb, so that the refused requests below have something they
  // could wrongly overwrite.
  call("ibshop_show_quick_pay_ui", {24052, "caller_cb", 0, 0});
  // Nothing is converted for the caller: the string "3" and the boolean true are refused just like
  // nil, 0, -2 and the fraction 2.5.
  const std::pair<Value, std::string> counts[] = {
      {Value(), "nil"}, {0, "0"}, {-2, "-2"}, {2.5, "2.5"}, {"3", "3"}, {true, "true"},
  };
  const std::size_t before = sent().size();
  for (const auto& [count, text] : counts) {
    const std::string error =
        "send_buy_goods_request: the count is not a whole number of at least 1 (got " + text + ")";
    expectError(error);
    // A bad count is traced but the call still succeeds. A goods id of the wrong type, checked at
    // the end of this test, makes the call itself fail.
    EXPECT_TRUE(call("send_buy_goods_request", {24052, count, host::enMoneyType_Ingot, "other_cb"}).ok());
  }
  EXPECT_EQ(sent().size(), before);
  serverSends(kBuyReply);
  // Had one of the refused requests been remembered, the reply would have looked for other_cb and
  // this counter would have stayed at 0.
  EXPECT_EQ(calls, 1) << "the quick-pay caller is still the one remembered";

  expectFailure("send_buy_goods_request: goods id is not an integer");
  EXPECT_FALSE(call("send_buy_goods_request", {"x", 1, host::enMoneyType_Ingot}).ok());
  EXPECT_EQ(sent().size(), before);
}

TEST_F(IbShopTest, EveryBuyReplyCallsTheRememberedCallbackUntilTheNextRequest) {
  int calls = 0;
  define_callback("caller_cb", calls);
  open();
  balances(7, 8);
  serverSends(kBuyReply);  // nothing remembered: only the show handler runs
  EXPECT_EQ(control("542/ingot").text, "7");
  EXPECT_EQ(control("542/silver_ingot").text, "8");

  // Asking for the quick-pay view is enough to register the callback, so no buy request is needed
  // before the replies. A reply does not use the callback up, and two replies count 2.
  call("ibshop_show_quick_pay_ui", {24052, "caller_cb", 4, 5});
  serverSends(kBuyReply);
  serverSends(kBuyReply);
  EXPECT_EQ(calls, 2);
  // A buy confirmed in the mall has no caller to notify and clears the remembered callback, so the
  // third reply leaves the count at 2.
  call("ibshop_buy_confirm_call_back", {24052, 1, host::enMoneyType_Ingot, 20});  // remembers nothing
  serverSends(kBuyReply);
  EXPECT_EQ(calls, 2);

  // A function value serves as well; a name of nothing is traced.
  int by_value = 0;
  call("send_buy_goods_request", {24052, 1, host::enMoneyType_Ingot, Function([&by_value](const Args&) {
                                    ++by_value;
                                    return Value();
                                  })});
  serverSends(kBuyReply);
  EXPECT_EQ(by_value, 1);
  // The name is resolved when the reply arrives, not when the request is made, so the unknown name
  // shows up only then. It is traced as an error and the reply still counts as handled.
  call("send_buy_goods_request", {24052, 1, host::enMoneyType_Ingot, "nobody"});
  expectError("api_call_function fail to call nobody");
  EXPECT_TRUE(serverSends(kBuyReply).ok());
}

TEST_F(IbShopTest, TheQuickPayViewOpensTheHostDialogWithTheServerPrice) {
  // 1 << 40 is 1099511627776, too large for 32 bits, so the dialog line below also proves that the
  // parameter is passed on at full width.
  call("ibshop_show_quick_pay_ui", {21026, "caller_cb", 11, std::int64_t{1} << 40});
  EXPECT_EQ(sent().back(), R"({"module":"ibshop","msg_code":"quickPayView","goodsID":21026})");
  // Pay type, price, tips and nosell come from the reply, while the callback name and the two
  // parameters come from the earlier request, since the server does not send them back.
  const std::string reply =
      R"({"module":"ibshop","msg_code":"quickPayView","goodsID":21026,"nPayType":3,"price":15,"tips":"玉牌不足","nosell":true})";
  auto m = mark();
  serverSends(reply);
  EXPECT_EQ(host_lines(m, "ShowQuickPayShopDlg"),
            (std::vector<std::string>{
                R"(ShowQuickPayShopDlg 21026, 3, 15, "玉牌不足", true, "caller_cb", 11, 1099511627776)"}));

  // A caller that gave a function value is called back by the buy reply; the dialog gets no name.
  // The parameters are the caller's: whatever they are, absent ones too, they reach the dialog as
  // they were given.
  struct Case {
    Args given;
    std::string dialog;
  };
  const Function fn([](const Args&) { return Value(); });
  const Case cases[] = {
      {{21026, fn}, R"(ShowQuickPayShopDlg 21026, 3, 15, "玉牌不足", true, "", nil, nil)"},
      {{21026, "caller_cb", "slot 3", 2.5}, R"(ShowQuickPayShopDlg 21026, 3, 15, "玉牌不足", true, "caller_cb", "slot 3", 2.5)"},
      {{21026, "caller_cb", Value(), true}, R"(ShowQuickPayShopDlg 21026, 3, 15, "玉牌不足", true, "caller_cb", nil, true)"},
      {{21026, "caller_cb", -7, 0}, R"(ShowQuickPayShopDlg 21026, 3, 15, "玉牌不足", true, "caller_cb", -7, 0)"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(call("ibshop_show_quick_pay_ui", c.given).ok()) << c.dialog;
    // Marked after the request, so that just the dialog opened by this case's reply is compared.
    m = mark();
    serverSends(reply);
    EXPECT_EQ(host_lines(m, "ShowQuickPayShopDlg"), std::vector<std::string>{c.dialog});
  }

  // Without a hero the same reply opens no dialog, although the request data is still remembered
  // from the last case.
  host().set_hero_present(false);
  m = mark();
  serverSends(reply);
  EXPECT_TRUE(host_lines(m, "ShowQuickPayShopDlg").empty());
}

TEST_F(IbShopTest, APreviewShowsTheRecordOnItsButtonAndNothingWhenTheRecordIsGone) {
  open();
  view(0, {Offer{}, Offer{.preview = 42}});
  auto m = mark();
  click(panel_path(1, "preview"));
  // The arguments of SPreView come from the record in the order previewType, previewID, alignType,
  // action, here 1, 42, 2 and 3, followed by the path of the clicked button.
  EXPECT_EQ(
      host_lines(m, "ShowPreviewWnd"),
      (std::vector<std::string>{"ShowPreviewWnd SPreView(1, 42, 2, 3), " + panel(1, "preview").path()}));
  view(0, {Offer{}});  // the record at index 2 is gone; the hidden panel's button still names it
  // The one-record list hid panel 1, so the test shows it by hand before clicking; index 2 then
  // lies past the end of the list.
  panel(1).visible = true;
  m = mark();
  click(panel_path(1, "preview"));
  EXPECT_TRUE(host_lines(m, "ShowPreviewWnd").empty());
}

TEST_F(IbShopTest, ClosingHidesResetsTheTabAndRedrawsTabZero) {
  open();
  view(0, {Offer{.name = "零"}});
  // Moves the tab, the flip control and the panels all away from tab 0, so that each check after
  // the closing has something to undo.
  host().flip_to("542/flip", 1);
  view(1, {Offer{.name = "一"}});
  click("542/btn_close");
  EXPECT_FALSE(window(542).visible);
  EXPECT_EQ(shop().current_tab(), 0);
  EXPECT_EQ(control("542/flip").cur_page, 0);
  // Tab 0 is drawn from its cached list, since no further reply arrives after the click.
  EXPECT_EQ(panel(0, "name").text, "零");
}

TEST_F(IbShopTest, BalancesFollowTheHerosPropertiesWhileTheMallIsShown) {
  // The change goes through apply_hero, because this test is about the module reacting to a
  // property update and not about reading the balance at an opening.
  host().apply_hero(boost::json::parse(R"({"props":{"enProp_Actor_M_GoldIngot":5}})").as_object());
  EXPECT_EQ(control("542/ingot").text, "") << "hidden: nothing is written";
  open();
  host().apply_hero(boost::json::parse(R"({"props":{"enProp_Actor_M_GoldIngot":300}})").as_object());
  EXPECT_EQ(control("542/ingot").text, "300");
}

TEST_F(IbShopTest, AFaultyViewReplyChangesNothing) {
  open();
  view(0, {Offer{.name = "旧"}});
  // The first reply starts with a valid record and breaks in the second, so a module that stored
  // or drew records while reading them would already show 新. The whole list must be read before
  // anything changes. Positions in the error text count from 0, hence goods_list[1] for the second
  // record.
  const std::pair<std::string, std::string> replies[] = {
      {R"({"module":"ibshop","msg_code":"view","type":0,"goods_list":[{"goodsID":1,"number":1,"name":"新","price":9,"nPayType":2},)"
       R"({"goodsID":2,"number":1,"name":"折","price":9,"IsLower":1,"nPayType":2}]})",
       "ibshop/view: goods_list[1]: field 'lowerPrice' is missing"},
      {R"({"module":"ibshop","msg_code":"view","type":0,"goods_list":[{"goodsID":1,"number":1,"price":9,"nPayType":2}]})",
       "ibshop/view: goods_list[0]: field 'name' is missing"},
      {R"({"module":"ibshop","msg_code":"view","type":0,"goods_list":[{"goodsID":1,"number":1,"name":"新","price":9,"nPayType":2,"previewID":4}]})",
       "ibshop/view: goods_list[0]: field 'previewType' is missing"},
  };
  for (const auto& [text, error] : replies) {
    expectFailure(error);
    EXPECT_EQ(serverSends(text).error, error);
    // Both the cache and the panel are checked, because a half-applied reply could change one
    // without the other.
    EXPECT_EQ(shop().cached(0)->front().name, "旧");
    EXPECT_EQ(panel(0, "name").text, "旧");
  }
  // A disabled preview needs none of the preview fields.
  serverSends(
      R"({"module":"ibshop","msg_code":"view","type":0,"goods_list":[{"goodsID":1,"number":1,"name":"新","price":9,"nPayType":2,"previewID":0}]})");
  EXPECT_EQ(panel(0, "name").text, "新");
  EXPECT_FALSE(panel(0, "preview").enabled);

  // A message code the mall does not know is traced as an error instead of being ignored silently.
  expectError("unknown cmd refresh");
  serverSends(R"({"module":"ibshop","msg_code":"refresh"})");
}

}  // namespace
}  // namespace fl::test

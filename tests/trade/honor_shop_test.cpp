// The honour window 1034 with its two pages (the ladder target rewards 1079 and the honour shop
// 1035): openings by show and by window event, page and category buttons, close; the honour shop's
// category pages, names and colours, goods boxes, selection, the fit warning and the confirmation
// of the offer selected at the exchange, the buy, the balance, the help, and replies that do not
// read.
#include "trade/honor_shop_client.h"

#include "pvp/laddersmatch_target.h"
#include "trade/shop_page_test.h"

namespace fl::test {
namespace {

using trade::HonorShopClient;

// Number of goods panels a category page has room for. The helpers walk indexes 0 to 7, so
// borders() yields eight characters, and a page of ten offers shows its first eight.
constexpr int kPanels = 8;
// Path prefix of the shop's controls. The shop is a child of window 1034, so its controls are
// reached through both ids; looking up window 1035 by itself gives null.
constexpr std::string_view kShop = "1034/1035";
// Compared with the sent text as a whole, so key order and spacing count as well as the values.
const std::string kListRequest = R"({"module":"honorShop","msg_code":"GetGoodsList"})";
const std::string kTargetRequest = R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift_cfg"})";

// An offer: goods, price, [frame, count].
std::string offer(host::GoodsId goods, int price, int quality = 1, int count = 1) {
  // The quality frame goes before the count: offer(24503, 500, 5, 3) gives
  // {"goodsID":24503,"price":500,"qualityInfo":[5,3]}.
  return R"({"goodsID":)" + std::to_string(goods) + R"(,"price":)" + std::to_string(price) +
         R"(,"qualityInfo":[)" + std::to_string(quality) + "," + std::to_string(count) + "]}";
}
// A list of category pages, each a comma-joined run of offers.
std::string goods_list(std::initializer_list<std::string> pages) {
  // Each string gets its own pair of brackets, so an empty string stands for a category page
  // without offers, not for a missing page. goods_list({offers(1), ""}) therefore has two pages.
  std::string out = R"({"module":"honorShop","msg_code":"OnShowGoodsList","goodsList":[)";
  bool first = true;
  for (const std::string& p : pages) {
    // The comma goes before each page but the first, which keeps the JSON valid for one page and
    // for none.
    out += (first ? "[" : ",[") + p + "]";
    first = false;
  }
  return out + "]}";
}
// `count` offers of goods 30001, 30002... priced 10, 20...
std::string offers(int count) {
  // offers(3) gives goods 30001, 30002 and 30003 at 10, 20 and 30. dress() names goods only up to
  // 30012, so a count above 12 would bring in goods it has not named.
  std::string out;
  for (int i = 1; i <= count; ++i)
    out += (i > 1 ? "," : "") + offer(30000 + i, 10 * i);
  return out;
}

// Gives the channels as decimal text, so a red name reads "255,0,0" in an expected value and in a
// failure message.
std::string colour(const host::XColor& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Fixture that drives the shop as a player and a server would, through clicks, window events and
// replies, and turns what is on screen into short strings. One comparison then covers all eight
// panels, or both pages with their controls, so a stray change elsewhere also fails the test.
class HonorShopTest : public ShopPageTest {
 protected:
  // Only construction calls dress() by itself. A test that restarts and goes on to use the shop's
  // goods or honour has to call it again, as the tests below do.
  HonorShopTest() : ShopPageTest(std::string(kShop), kPanels) { dress(); }

  /// Goods 30001 to 30012 are "物品N"; 24501, 24503 and 24506 are actor equipment (honour.json), and
  /// the hero cannot wear 24503 and 24506; the hero holds 1200 honour.
  void dress() {
    for (int i = 1; i <= 12; ++i)
      addGoods(30000 + i, "物品" + std::to_string(i));
    // The listed ids answer false and "*" answers true for the rest. A false answer is what turns
    // an equipment name red and puts the fit warning before the confirmation.
    hostData(R"({"answers": {"NeedCompare": {"24503": false, "24506": false, "*": true}}})");
    setProp(host::enProp_Actor_HonorValue, 1200);
  }
  // Dereferences the module without a check, so it may be used only after a load that succeeded;
  // after a failed one the lookup gives null.
  HonorShopClient& client() { return *layer().module<HonorShopClient>(); }
  /// The window opened on the shop, as the gem window's tip link opens it.
  void openShop() { host().OnEvent(HonorShopClient::kMainWndID, HonorShopClient::kOpenEvent, 1, 0); }
  /// The shop opened and a list drawn.
  void openWith(const std::string& list) {
    openShop();
    // A failed ASSERT in a helper returns from the helper alone. The test goes on, and its later
    // checks then run against a shop without this list.
    ASSERT_TRUE(serverSends(list).ok());
  }
  // k counts from 0, whereas the "index" property the client puts on a panel's controls counts
  // from 1: panel(2) carries index 3.
  std::string panel(int k) { return std::string(kShop) + "/panelmgr/[" + std::to_string(k) + "]"; }
  /// The names shown with their colours, "-" for a hidden panel.
  std::vector<std::string> coloured() {
    // A goods without a name leaves only the space and the colour, " 255,200,0", which keeps a
    // shown but nameless panel apart from a hidden one, "-".
    std::vector<std::string> out;
    for (int k = 0; k < kPanels; ++k)
      out.push_back(control(panel(k)).visible ? part(k, "name").text + " " + colour(part(k, "name").color) : "-");
    return out;
  }
  /// Which borders are shown, as "+" and "-".
  std::string borders() {
    // Reads the border's own flag and does not look at whether its panel is shown, so a border
    // left on in a hidden panel still appears as "+".
    std::string out;
    for (int k = 0; k < kPanels; ++k)
      out += part(k, "选中框").visible ? "+" : "-";
    return out;
  }
  /// The two pages and the page-dependent controls: "0" or "1" for the page shown (or "-"), then
  /// the second page button, the category buttons, the two bitmaps and the word.
  std::string page_state() {
    // With the shop shown, the second page button hidden, the four controls visible and the page
    // buttons on page 1, the result is "1 no-button + + + + main 1". The flags are the controls'
    // own, so a page can read as shown while window 1034 is closed.
    std::string out = control("1034/1079").visible ? "0" : (control(kShop).visible ? "1" : "-");
    // Without this check two pages shown together would read as "0", and a page switch that forgot
    // to hide the shop would pass.
    if (control("1034/1079").visible && control(kShop).visible) out = "both";
    out += control("1034/主切换页/荣誉商店页").visible ? " button" : " no-button";
    for (const char* c : {"荣誉切换页", "背景2", "背景3", "荣誉字"})
      out += std::string(" ") + (control(std::string("1034/") + c).visible ? "+" : "-");
    return out + " main " + std::to_string(control("1034/主切换页").cur_page);
  }
  // The label directly under the shop. Each panel has a price label of the same name, which is
  // reached through part() instead.
  std::string balance() { return control(std::string(kShop) + "/荣誉值").text; }
  /// The requests sent since a count of messages, as "module code".
  std::vector<std::string> requests(std::size_t from) {
    // Leaves the message bodies out. Tests that care about the body compare the full text through
    // sentSince() or lastSent().
    std::vector<std::string> out;
    for (const std::string& t : sentSince(from))
      out.push_back(SentMessage(t).module() + " " + SentMessage(t).code());
    return out;
  }
  void select(int k) { click(panel(k) + "/选中按钮"); }
  void exchange() { click(std::string(kShop) + "/兑换"); }
  // The exact text of a purchase. The page is the category page counted from 1, so an offer bought
  // from the second category carries "pageIndex":2.
  std::string buy(host::GoodsId goods, std::int64_t page) {
    return R"({"module":"honorShop","msg_code":"buyGoods","goodsID":)" + std::to_string(goods) +
           R"(,"pageIndex":)" + std::to_string(page) + "}";
  }
};

// ---- the honour window --------------------------------------------------------------------------

TEST_F(HonorShopTest, TheLoadBuildsTheWindowHiddenWithTheLaddersPageAsPage0AndTheShopAsPage1) {
  EXPECT_FALSE(window(1034).visible);
  EXPECT_EQ(host().window(1035), nullptr) << "the shop stands in 1034";
  EXPECT_EQ(host().window(1079), nullptr) << "so does the ladder's page";
  // Compares addresses, which shows that the ladder module works on the very page standing in
  // 1034. Equal ids would not show it, as 1079 also stands in window 1028.
  EXPECT_EQ(&control("1034/1079").iface(), layer().module<pvp::LMTargetClient>()->window().get());
  EXPECT_NE(host().find("1034/1079/描述"), nullptr) << "the ladder's page, not the city defender's";
  EXPECT_NE(host().find("1028/1079/btn_go"), nullptr) << "which stands in the PvP window";
  EXPECT_FALSE(control("1034/1079").visible);
  EXPECT_FALSE(control(kShop).visible);
  // Page 0 is already the current page although neither page is shown yet, so this value alone
  // does not tell whether a page is on screen.
  EXPECT_EQ(client().current_page(), 0);
  // Each drag that starts on a select button scrolls the list.
  for (int k = 0; k < kPanels; ++k)
    EXPECT_EQ(part(k, "选中按钮").event_target, &control(std::string(kShop) + "/scrollmgr")) << k;
}

TEST_F(HonorShopTest, EachOpeningSelectsPage0ThenTheLaddersPageAsksForItsTable) {
  // The second round follows a close. It shows that reopening selects page 0 and asks for the
  // ladder table afresh instead of relying on what the first opening left.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    const std::size_t from = mark();
    const std::size_t asked = sent().size();
    host().ShowWnd(HonorShopClient::kMainWndID, 1);
    EXPECT_EQ(page_state(), "0 button - - - - main 0");
    // The window's own show handler (by name) runs before the ladder page's (a function value).
    const std::vector<std::string> lines = lines_since(from, {"show", "send"});
    // Keeps the indexing below within bounds; an ASSERT ends the test here when too few lines were
    // logged.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "show 1034");
    EXPECT_EQ(lines[1], "show 1034/1079");
    EXPECT_EQ(lines.back(), "send " + kTargetRequest);
    EXPECT_EQ(requests(asked), std::vector<std::string>{"ACT_LM_TARGET_GIFT get_gift_cfg"});
    click("1034/关闭按钮");
    EXPECT_FALSE(window(1034).visible);
  }
}

TEST_F(HonorShopTest, Event103401OpensTheWindowOnPage0ThenOnThePageInParam1) {
  struct Case {
    const char* what;
    bool open_on_shop;  // the window stands open on page 1 before the event
    // Kept at 64 bits so that a row can carry a page number beyond the range of an int.
    std::int64_t event;
    std::int64_t param1;
    // Expected page_state() after the event.
    std::string state;
    std::vector<std::string> requests;
    // Whether the trace for a page number that names no page is expected.
    bool no_page_line;
  };
  // Opening a hidden window first runs its show handler, which selects page 0 and makes the ladder
  // page ask; only then does the event turn to its own page. Hence two requests for the hidden
  // window opened on the shop and one for a window already open. The value -4294967296 is minus 2
  // to the 32nd, whose low 32 bits are 0: cut to an int it would pass for page 0, and the window
  // would leave the shop.
  const Case cases[] = {
      {"the hidden window on the shop", false, 103401, 1, "1 no-button + + + + main 1",
       {"ACT_LM_TARGET_GIFT get_gift_cfg", "honorShop GetGoodsList"}, false},
      {"the hidden window on the ladder's page", false, 103401, 0, "0 button - - - - main 0",
       {"ACT_LM_TARGET_GIFT get_gift_cfg"}, false},
      {"the open window back on the ladder's page", true, 103401, 0, "0 button - - - - main 0", {}, false},
      {"the open window on the shop again: asked again", true, 103401, 1, "1 no-button + + + + main 1",
       {"honorShop GetGoodsList"}, false},
      {"a page without a page: opened on page 0", false, 103401, 2, "0 button - - - - main 0",
       {"ACT_LM_TARGET_GIFT get_gift_cfg"}, true},
      {"a page far out of range", true, 103401, -4294967296, "1 no-button + + + + main 1", {}, true},
      {"another event", false, 103402, 1, "- button + + + + main 0", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a fresh load, since the state expected after the unrelated event is
    // that of a window never opened.
    restart();
    dress();
    if (c.open_on_shop) openShop();
    const std::size_t from = mark();
    const std::size_t asked = sent().size();
    host().OnEvent(HonorShopClient::kMainWndID, c.event, c.param1, 77);
    // Only event 103401 opens the window. Any other leaves it as the row set it up.
    EXPECT_EQ(window(1034).visible, c.event == 103401 || c.open_on_shop);
    EXPECT_EQ(page_state(), c.state);
    EXPECT_EQ(requests(asked), c.requests);
    // Gathers errors along with traces, so a row without the trace line also shows that the event
    // reported nothing else.
    const std::vector<std::string> traces = lines_since(from, {"trace", "error"});
    EXPECT_EQ(traces, c.no_page_line ? std::vector<std::string>{"trace HonorMainWndFlipSwitch pageIndex nil "}
                                     : std::vector<std::string>{});
  }
}

TEST_F(HonorShopTest, PageButtonsSelectTheirPageAndEveryOpeningStartsOnPage0) {
  host().ShowWnd(HonorShopClient::kMainWndID, 1);
  std::size_t asked = sent().size();
  host().flip_to("1034/主切换页", 1);
  EXPECT_EQ(page_state(), "1 no-button + + + + main 1");
  // Turning to the shop puts the category buttons back on their first page, matching the first
  // category page that the next list draws.
  EXPECT_EQ(control("1034/荣誉切换页").cur_page, 0) << "turned to its first page";
  EXPECT_EQ(requests(asked), std::vector<std::string>{"honorShop GetGoodsList"});
  EXPECT_EQ(client().current_page(), 1);

  // Closed on the shop, opened again: page 0, and the shop hides.
  click("1034/关闭按钮");
  EXPECT_TRUE(control(kShop).visible) << "the pages keep their own flags while the window is closed";
  host().ShowWnd(HonorShopClient::kMainWndID, 1);
  EXPECT_EQ(page_state(), "0 button - - - - main 0");
  EXPECT_EQ(client().current_page(), 0);

  // A page button whose tag names no page changes nothing but the line.
  control("1034/主切换页/荣誉商店页").tag1 = 5;
  const std::size_t from = mark();
  asked = sent().size();
  // The handler goes by the button's tag, not by which button it is: this button normally opens
  // the shop, yet with tag 5 the window stays on page 0 and only the trace appears.
  click("1034/主切换页/荣誉商店页");
  EXPECT_EQ(page_state(), "0 button - - - - main 0");
  EXPECT_EQ(lines_since(from, {"trace"}), std::vector<std::string>{"trace HonorMainWndFlipSwitch pageIndex nil "});
  EXPECT_TRUE(sentSince(asked).empty());
}

// A table with the honour window alone: no ladder page, no tip windows.
constexpr core::ModuleRow kAloneHost[] = {
    {"Main", [](core::Runtime& rt) { rt.load_module_reporting(HonorShopClient::kPath); }},
};
// Pairs the module's path with the function that creates it. The ladder and the tip windows have
// no row, which is what the test below relies on.
constexpr core::ModuleRow kAloneLoad[] = {
    {HonorShopClient::kPath, &core::load_module_class<HonorShopClient>},
};
// Namespace scope gives the table static storage, so the pointer handed to restart() stays valid
// for the whole test.
constexpr core::ModuleTable kAloneTable{kAloneHost, kAloneLoad, {}};

TEST_F(HonorShopTest, WithoutTheLadderThereIsNoPage0AndWithoutTipWindowsTheHelpFails) {
  restart(&kAloneTable);
  dress();
  const std::size_t from = mark();
  openShop();
  EXPECT_TRUE(control(kShop).visible);
  // The single trace comes from the show handler, which finds no page 0. The event's own page 1
  // exists, so the shop still shows and asks for its list: a missing ladder page does not block
  // the opening.
  EXPECT_EQ(lines_since(from, {"trace", "send"}),
            (std::vector<std::string>{"trace HonorMainWndFlipSwitch pageIndex nil ", "send " + kListRequest}));
  expectFailure("window 109 is not on the game desktop");
  click(std::string(kShop) + "/问号");
  // The next call works.
  ASSERT_TRUE(serverSends(goods_list({offers(1)})).ok());
  EXPECT_EQ(shown()[0], "物品1");
}

// ---- the honour shop ----------------------------------------------------------------------------

TEST_F(HonorShopTest, EachShowClearsTheSelectionShowsTheHonourAndAsksForTheList) {
  openWith(goods_list({offers(3)}));
  EXPECT_EQ(balance(), "1200");
  select(1);
  EXPECT_EQ(client().selection().goodsID, 30002);
  // The honour is changed while the shop stands open, so the 900 checked below has to come from
  // the read made when the shop is shown again.
  setProp(host::enProp_Actor_HonorValue, 900);
  const std::size_t asked = sent().size();
  // Turning away and back shows the shop again without closing the window. The ladder page is not
  // asked again on the way, so the list request is the only one sent.
  host().flip_to("1034/主切换页", 0);
  host().flip_to("1034/主切换页", 1);
  EXPECT_EQ(client().selection().goodsID, 0);
  EXPECT_EQ(client().selection().goodsPrice, 0);
  EXPECT_EQ(borders(), "--------");
  EXPECT_EQ(balance(), "900");
  EXPECT_EQ(requests(asked), std::vector<std::string>{"honorShop GetGoodsList"});
  EXPECT_EQ(shown(), names({"物品1", "物品2", "物品3"})) << "the held list stays drawn until the reply";
}

TEST_F(HonorShopTest, TheListDrawsCategoryPage1AndEachCategoryButtonItsPage) {
  // Three categories: ten offers, which is more than the panels hold, then two, then none.
  openWith(goods_list({offers(10), offer(24502, 800) + "," + offer(24504, 60), ""}));
  EXPECT_EQ(shown(), names({"物品1", "物品2", "物品3", "物品4", "物品5", "物品6", "物品7", "物品8"}))
      << "offers past the last panel are not shown";
  // Category pages count from 1, unlike the page buttons' cur_page, which counts from 0.
  EXPECT_EQ(client().drawn_page(), 1);
  struct Case {
    const char* button;
    std::int64_t tag;  // set on the button before the click
    std::vector<std::string> shown;
    int turned;  // the category buttons' page after the click
  };
  // The rows run on one window and lean on their order. Tag 2 turns the buttons to page 1 and tag
  // 3 to page 2; the third row turns them back to 0, and the rows for 4 and 0 then show that an
  // unknown category leaves them there. Such a category still becomes the drawn page and empties
  // the panels.
  const Case cases[] = {
      {"第二类", 2, names({"荣誉灵丹", "荣誉宝匣"}), 1},
      {"第三类", 3, names({}), 2},
      {"第一类", 1, names({"物品1", "物品2", "物品3", "物品4", "物品5", "物品6", "物品7", "物品8"}), 0},
      {"第二类", 4, names({}), 0},  // a category the list lacks, named by no button: nothing turned
      {"第二类", 0, names({}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.tag));
    // The tag is written before each click because it alone picks the category; the last rows give
    // the second button numbers that belong to no category.
    control(std::string("1034/荣誉切换页/") + c.button).tag1 = c.tag;
    click(std::string("1034/荣誉切换页/") + c.button);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(control("1034/荣誉切换页").cur_page, c.turned);
    EXPECT_EQ(client().drawn_page(), c.tag);
  }
  // An empty record for the list, or for a category page, is an empty list.
  ASSERT_TRUE(serverSends(R"({"module":"honorShop","msg_code":"OnShowGoodsList","goodsList":{}})").ok());
  EXPECT_EQ(shown(), names({}));
  ASSERT_TRUE(
      serverSends(R"({"module":"honorShop","msg_code":"OnShowGoodsList","goodsList":[{},[)" + offers(1) + "]]}").ok());
  EXPECT_EQ(shown(), names({}));
  // A page sent as an empty record still takes its place in the list, so the page after it keeps
  // its number 2.
  EXPECT_EQ(client().goods_list().pages(), 2u);
}

TEST_F(HonorShopTest, NamesAreRedForEquipmentTheHeroCannotWearAndGoodsBoxesTakeFrameAndCount) {
  // One offer for each way a name is drawn: equipment the hero cannot wear, equipment he can,
  // goods that are no equipment, and goods without a record.
  openWith(goods_list({offer(24503, 500, 5, 3) + "," + offer(24501, 300) + "," + offer(24502, 50, 2, 10) + "," +
                           offer(39999, 7),
                       offer(24504, 90, 4, 2) + "," + offer(24506, 400)}));
  EXPECT_EQ(coloured(), names({"荣誉战袍 255,0,0", "荣誉战盔 255,200,0", "荣誉灵丹 255,200,0", " 255,200,0"}));
  EXPECT_EQ(part(0, "icon").item_goods, 24503);
  EXPECT_EQ(part(0, "icon").item_count, 3);
  EXPECT_EQ(part(0, "icon").item_quality, 5);
  EXPECT_EQ(part(0, "荣誉值").text, "500");
  EXPECT_EQ(part(3, "icon").item_goods, 39999) << "a goods without a record still shows in its box";
  // Both controls of a panel can be clicked to select its offer, so both must carry the same
  // goods, price and index.
  for (const char* c : {"选中按钮", "icon"}) {
    SCOPED_TRACE(c);
    const auto& props = part(2, c).props;
    EXPECT_EQ(props.at("goodsID"), 24502);
    EXPECT_EQ(props.at("goodsPrice"), 50);
    EXPECT_EQ(props.at("index"), 3);
  }
  // The red panel shows goods that are no equipment in the usual colour on the next page.
  click("1034/荣誉切换页/第二类");
  // Panel 0 held a red name and panel 1 one in the usual colour, and here they swap. The colour
  // therefore has to be set on each draw in both directions, or the red would stay behind.
  EXPECT_EQ(coloured(), names({"荣誉宝匣 255,200,0", "荣誉战靴 255,0,0"}));
  EXPECT_EQ(part(0, "icon").item_count, 2);
  EXPECT_EQ(part(0, "icon").item_quality, 4);

  // Without a hero every name is in the usual colour.
  host().set_hero_present(false);
  click("1034/荣誉切换页/第一类");
  EXPECT_EQ(coloured()[0], "荣誉战袍 255,200,0");
}

TEST_F(HonorShopTest, TheBalanceAndThePricesShareANameAndNeverOverwriteEachOther) {
  // The prices 300 and 50 differ from the honour of 1200, so a text written to the wrong one of
  // the labels would show.
  openWith(goods_list({offer(24501, 300) + "," + offer(24502, 50)}));
  EXPECT_EQ(balance(), "1200");
  EXPECT_EQ(part(0, "荣誉值").text, "300");
  EXPECT_EQ(part(1, "荣誉值").text, "50");
  select(1);
  setProp(host::enProp_Actor_HonorValue, 1150);
  const std::size_t asked = sent().size();
  // The acknowledgement carries no amount. The client reads the hero's honour property again,
  // which was set to 1150 just above.
  ASSERT_TRUE(serverSends(R"({"module":"honorShop","msg_code":"OnGetOK"})").ok());
  EXPECT_EQ(balance(), "1150");
  EXPECT_EQ(part(0, "荣誉值").text, "300");
  EXPECT_EQ(part(1, "荣誉值").text, "50");
  EXPECT_TRUE(sentSince(asked).empty()) << "the list is not asked for again";
  EXPECT_EQ(client().selection().goodsID, 24502) << "the selection stays";
  EXPECT_EQ(borders(), "-+------");
}

TEST_F(HonorShopTest, ASelectionShowsItsBorderAloneAndACategoryPageDrawnClearsIt) {
  openWith(goods_list({offers(4), offers(2)}));
  // Panels are selected by index from 0, so this takes the third offer, goods 30003 at 30.
  select(2);
  EXPECT_EQ(borders(), "--+-----");
  EXPECT_EQ(part(2, "选中框").transparent_option, host::TO_FORCE_TRANSPARENT);
  EXPECT_EQ(client().selection().goodsID, 30003);
  EXPECT_EQ(client().selection().goodsPrice, 30);
  click(panel(0) + "/icon");
  EXPECT_EQ(borders(), "+-------") << "the goods box selects as its select button does";
  EXPECT_EQ(client().selection().goodsID, 30001);

  click("1034/荣誉切换页/第二类");
  EXPECT_EQ(borders(), "--------");
  EXPECT_EQ(client().selection().goodsID, 0);
  // Turning the category page cleared the selection, so the exchange ends in the floating notice
  // and opens no box.
  exchange();
  EXPECT_EQ(events("notice"), std::vector<std::string>{"float 请先选中物品"});
  EXPECT_TRUE(host().boxes().empty());
  // Panel 3, drawn on page 1 and hidden now, keeps its border remembered: a selection hides it.
  select(1);
  EXPECT_EQ(borders(), "-+------");
}

// An offer priced 0 is treated as if nothing were selected, even though its goods id is set.
TEST_F(HonorShopTest, AnExchangeNeedsASelectionPricedAboveZero) {
  openWith(goods_list({offer(24502, 0) + "," + offer(24504, 60)}));
  struct Case {
    const char* what;
    int select;  // -1: none
    std::size_t notices;
    std::size_t boxes;
  };
  // The rows share one shop, so the last two numbers are running totals: the first two rows each
  // add a notice, and the third adds a box and no notice.
  const Case cases[] = {{"nothing selected", -1, 1, 0}, {"an offer priced 0", 0, 2, 0}, {"an offer priced 60", 1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.select >= 0) select(c.select);
    const std::size_t asked = sent().size();
    exchange();
    EXPECT_EQ(events("notice").size(), c.notices);
    EXPECT_EQ(host().boxes().size(), c.boxes);
    // Opening the confirmation sends nothing; a purchase goes out only once the box is answered.
    EXPECT_TRUE(sentSince(asked).empty());
  }
  EXPECT_EQ(events("notice").back(), "float 请先选中物品");
}

TEST_F(HonorShopTest, TheConfirmationNamesTheOfferAndItsFirstButtonBuysItWithTheCategoryPage) {
  // Puts the chosen offer on the second category, so that the page number in the purchase can be
  // told from the default of 1.
  openWith(goods_list({offer(24501, 300), offer(24502, 50) + "," + offer(24504, 60)}));
  click("1034/荣誉切换页/第二类");
  select(1);
  exchange();
  ASSERT_EQ(host().boxes().size(), 1u);
  const sim::SimBox& box = host().boxes().back();
  // Compared to the letter, including the blank before the first "restore" and its absence before
  // the second.
  EXPECT_EQ(box.text, "是否使用#(color,orange)60荣誉值#(color, restore)兑换#(color,orange)荣誉宝匣#(color,restore)");
  EXPECT_EQ(box.callback, "honorShop_buy_goods");
  // Both parameters are zero because the client itself remembers the offer the box is about.
  EXPECT_EQ(box.wparam, 0);
  EXPECT_EQ(box.lparam, 0);
  EXPECT_EQ(box.button1 + "|" + box.button2, "确定|取消");
  answerBox(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(lastSent("honorShop"), msg(buy(24504, 2)));

  // The second button buys nothing.
  exchange();
  const std::size_t asked = sent().size();
  answerBox(host::WE_AW_BTN2_CLICKED);
  EXPECT_TRUE(sentSince(asked).empty());
  // A cancelled box must be forgotten too. While one is held as pending, a further exchange opens
  // none.
  EXPECT_EQ(client().pending().box, HonorShopClient::Box::None);
}

TEST_F(HonorShopTest, EquipmentTheHeroCannotWearIsWarnedOfBeforeTheConfirmation) {
  openWith(goods_list({offer(24503, 500) + "," + offer(24501, 300)}));
  struct Case {
    // The rows share one shop, so box and message counts are taken afresh in each row and compared
    // as differences.
    const char* what;
    // The button pressed on the warning.
    int warning_answer;  // 0: no warning expected
    // The button pressed on the confirmation; 0 when the warning was cancelled and no confirmation
    // may follow.
    int confirmation_answer;
    bool bought;
  };
  const Case cases[] = {
      {"warned, then confirmed", host::WE_AW_BTN1_CLICKED, host::WE_AW_BTN1_CLICKED, true},
      {"warned, then the confirmation cancelled", host::WE_AW_BTN1_CLICKED, host::WE_AW_BTN2_CLICKED, false},
      {"the warning cancelled: no confirmation", host::WE_AW_BTN2_CLICKED, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select(0);
    const std::size_t boxes = host().boxes().size();
    const std::size_t asked = sent().size();
    exchange();
    ASSERT_EQ(host().boxes().size(), boxes + 1);
    const sim::SimBox warning = host().boxes().back();
    EXPECT_EQ(warning.text, "这件装备不符合您穿戴，是否确认兑换？");
    EXPECT_EQ(warning.callback, "honorShop_not_suit");
    EXPECT_EQ(warning.wparam, 0);
    EXPECT_EQ(warning.lparam, 0);
    EXPECT_EQ(warning.button1 + "|" + warning.button2, "确定|取消");
    answerBox(c.warning_answer);
    if (c.confirmation_answer == 0) {
      EXPECT_EQ(host().boxes().size(), boxes + 1);
    } else {
      ASSERT_EQ(host().boxes().size(), boxes + 2);
      EXPECT_EQ(host().boxes().back().text,
                "是否使用#(color,orange)500荣誉值#(color, restore)兑换#(color,orange)荣誉战袍#(color,restore)");
      answerBox(c.confirmation_answer);
    }
    // Compares everything sent since the exchange, so a purchase sent twice, or one sent already
    // at the warning, also fails.
    EXPECT_EQ(sentSince(asked), c.bought ? std::vector<std::string>{buy(24503, 1)} : std::vector<std::string>{});
  }
  // Wearable equipment is confirmed without a warning.
  select(1);
  // Goods 24501 is equipment the hero can wear, so the first box to open is the confirmation
  // itself.
  exchange();
  EXPECT_EQ(host().boxes().back().callback, "honorShop_buy_goods");
}

// The boxes carry no parameters: the fit warning and the confirmation act on the offer selected
// when "兑换" was pressed, and on the category page drawn then, whatever happens while they are open.
TEST_F(HonorShopTest, TheBoxesActOnTheOfferSelectedWhenExchangeWasPressed) {
  struct Case {
    const char* what;
    // What happens between pressing exchange and answering the box.
    std::function<void()> meanwhile;
  };
  // Each action changes something the answer could wrongly read afresh: the selection, the drawn
  // category page, the held list, or the pending offer itself.
  const Case cases[] = {
      {"another offer selected", [this] { select(1); }},
      {"another category page drawn", [this] { click("1034/荣誉切换页/第二类"); }},
      {"a new list, which clears the selection", [this] { ASSERT_TRUE(serverSends(goods_list({offers(2)})).ok()); }},
      {"the shop shown again, which clears the selection",
       [this] {
         host().flip_to("1034/主切换页", 0);
         host().flip_to("1034/主切换页", 1);
       }},
      {"exchange pressed again on another offer: no second box",
       [this] {
         select(1);
         exchange();
       }},
  };
  // Five actions, each with and without a warning first, make ten fresh runs. With the warning,
  // the remembered offer has to outlast two boxes instead of one.
  for (const bool warned : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (warned ? " (warned first)" : ""));
      restart();
      dress();
      // Offer 0 is the robe the hero cannot wear, or a wearable helmet.
      openWith(goods_list({(warned ? offer(24503, 500) : offer(24501, 300)) + "," + offer(24502, 50),
                           offer(24504, 60)}));
      select(0);
      exchange();
      ASSERT_EQ(host().boxes().size(), 1u);
      c.meanwhile();
      // None of the actions opens a box, not even a second exchange, as one is already waiting for
      // its answer.
      EXPECT_EQ(host().boxes().size(), 1u);
      if (warned) {
        answerBox(host::WE_AW_BTN1_CLICKED);
        ASSERT_EQ(host().boxes().size(), 2u);
        EXPECT_EQ(host().boxes().back().text,
                  "是否使用#(color,orange)500荣誉值#(color, restore)兑换#(color,orange)荣誉战袍#(color,restore)");
      }
      const std::size_t asked = sent().size();
      answerBox(host::WE_AW_BTN1_CLICKED);
      // The purchase names category page 1 even where the second category was drawn in the
      // meantime, because the page was remembered together with the offer.
      EXPECT_EQ(sentSince(asked), std::vector<std::string>{buy(warned ? 24503 : 24501, 1)});
      // Answered, the shop takes a new exchange again.
      select(0);
      exchange();
      // After a warned run the total is warning, confirmation and the new box, three; otherwise it
      // is confirmation and the new box, two. The new box may be of either kind, as some actions
      // leave other goods in panel 0.
      EXPECT_EQ(host().boxes().size(), warned ? 3u : 2u);
    }
  }
}

TEST_F(HonorShopTest, ACallbackWithoutItsBoxOpenDoesNothing) {
  openWith(goods_list({offer(24501, 300) + "," + offer(24503, 500)}));
  select(0);
  const std::size_t asked = sent().size();
  // Answers as if the first button had been pressed while no box is open. The call succeeds and
  // has no effect, although an offer is selected.
  ASSERT_TRUE(call("honorShop_buy_goods", {1, 0, 0}).ok());
  ASSERT_TRUE(call("honorShop_not_suit", {1, 0, 0}).ok());
  EXPECT_TRUE(host().boxes().empty());
  // The fit warning's callback does not buy, nor does the confirmation's open a confirmation.
  select(1);
  // Goods 24503 cannot be worn, so the open box is the fit warning. The purchase callback has to
  // match the kind of box that is pending, so it neither buys nor closes anything here.
  exchange();
  ASSERT_TRUE(call("honorShop_buy_goods", {1, 0, 0}).ok());
  EXPECT_EQ(host().boxes().size(), 1u);
  EXPECT_TRUE(sentSince(asked).empty());
}

// A box callback whose parameters fault fails that call, but its box counts as answered: the
// next exchange opens a box again instead of waiting for good.
TEST_F(HonorShopTest, ABoxAnswerThatFaultsStillClosesItsBox) {
  // Offer 0 can be worn and leads to the confirmation, offer 1 cannot and leads to the warning, so
  // the loop below covers both callbacks.
  openWith(goods_list({offer(24501, 300) + "," + offer(24503, 500)}));
  expectFailure("honorShop_buy_goods: wparam is not an integer (got text)");
  expectFailure("honorShop_not_suit: wparam is not an integer (got text)");
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    select(i);
    exchange();
    // Taken as a copy, since the list of boxes grows before the name is used again in the message
    // below.
    const std::string callback = host().boxes().back().callback;
    // The text "x" stands where an integer is expected, so the call fails while reading its
    // parameters.
    EXPECT_FALSE(call(callback, {1, "x", 0}).ok());
    const std::size_t boxes = host().boxes().size();
    exchange();
    EXPECT_EQ(host().boxes().size(), boxes + 1) << "no box opened after a faulting " << callback;
    // Cancels with the second button. Left open, this box would make the exchange in the next
    // round do nothing.
    EXPECT_TRUE(call(host().boxes().back().callback, {2, 0, 0}).ok());
  }
}

TEST_F(HonorShopTest, WithoutAHeroTheShowAsksNothingAndAnExchangeDoesNothing) {
  host().set_hero_present(false);
  const std::size_t asked = sent().size();
  openShop();
  // The ladder page still asks without a hero; only the shop holds back its request.
  EXPECT_EQ(requests(asked), std::vector<std::string>{"ACT_LM_TARGET_GIFT get_gift_cfg"});
  EXPECT_EQ(balance(), "");
  // The reply is accepted although no list was asked for, which gives the exchange below an offer
  // to select.
  ASSERT_TRUE(serverSends(goods_list({offer(24503, 500)})).ok());
  ASSERT_TRUE(serverSends(R"({"module":"honorShop","msg_code":"OnGetOK"})").ok());
  EXPECT_EQ(balance(), "");
  // With nothing selected this would normally raise the notice. Its absence shows that the missing
  // hero is checked before the selection.
  exchange();
  select(0);
  exchange();
  EXPECT_TRUE(host().boxes().empty());
  EXPECT_TRUE(events("notice").empty());
}

TEST_F(HonorShopTest, TheHelpAnimationShowsTip109) {
  openShop();
  // Makes sure the tip starts out hidden; otherwise the check after the click would hold without
  // the click doing anything.
  ASSERT_FALSE(window(109).visible);
  click(std::string(kShop) + "/问号");
  EXPECT_TRUE(window(109).visible);
}

TEST_F(HonorShopTest, AListThatDoesNotReadChangesNothingAndOtherCodesAreIgnoredSilently) {
  openWith(goods_list({offers(3), offers(1)}));
  select(1);
  struct Case {
    std::string text;
    std::string error;
  };
  // Positions in the errors count from 0, category page first and offer second: after offers(2)
  // the broken third offer is goodsList[0][2]. Several rows put sound offers or a sound page
  // before the broken one, so a list taken over piece by piece would be noticed.
  const Case cases[] = {
      {goods_list({offers(2) + R"(,{"goodsID":24502,"qualityInfo":[1,1]})"}),
       "honorShop/OnShowGoodsList: goodsList[0][2]: field 'price' is missing"},
      {goods_list({offers(1), R"({"price":5,"qualityInfo":[1,1]})"}),
       "honorShop/OnShowGoodsList: goodsList[1][0]: field 'goodsID' is missing"},
      {goods_list({R"({"goodsID":24502,"price":5})"}),
       "honorShop/OnShowGoodsList: goodsList[0][0]: field 'qualityInfo' is missing"},
      {goods_list({R"({"goodsID":24502,"price":5,"qualityInfo":[1]})"}),
       "honorShop/OnShowGoodsList: goodsList[0][0]: field 'qualityInfo' is not two numbers (got 1 elements)"},
      {goods_list({R"({"goodsID":24502,"price":5,"qualityInfo":{}})"}),
       "honorShop/OnShowGoodsList: goodsList[0][0]: field 'qualityInfo' is not two numbers (got 0 elements)"},
      {goods_list({R"({"goodsID":24502,"price":5,"qualityInfo":[1,"x"]})"}),
       "honorShop/OnShowGoodsList: field 'goodsList[0][0]/qualityInfo[1]' is not an integer (got a text)"},
      {goods_list({R"({"goodsID":24502,"price":5,"qualityInfo":3})"}),
       "honorShop/OnShowGoodsList: goodsList[0][0]: field 'qualityInfo' is not a list (got an integer)"},
      {R"({"module":"honorShop","msg_code":"OnShowGoodsList","goodsList":[5]})",
       "honorShop/OnShowGoodsList: field 'goodsList[0]' is not a list (got an integer)"},
      {R"({"module":"honorShop","msg_code":"OnShowGoodsList"})",
       "honorShop/OnShowGoodsList: field 'goodsList' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    expectFailure(c.error);
    EXPECT_EQ(serverSends(c.text).error, c.error);
    // The drawn panels, the held list, the selection and its border all stay as they were, so a
    // list has to read in full before it replaces anything.
    EXPECT_EQ(shown(), names({"物品1", "物品2", "物品3"}));
    EXPECT_EQ(client().goods_list().pages(), 2u);
    EXPECT_EQ(client().selection().goodsID, 30002);
    EXPECT_EQ(borders(), "-+------");
  }
  const std::size_t from = mark();
  // A code the client sends itself but does not handle as a reply. The message counts as handled
  // and leaves no trace.
  ASSERT_TRUE(serverSends(R"({"module":"honorShop","msg_code":"buyGoods"})").ok());
  EXPECT_TRUE(lines_since(from, {"trace", "error"}).empty());
}

// Each handler the host calls by name is a global of that name, bound by name where a control's
// event calls it.
TEST_F(HonorShopTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  openWith(goods_list({offer(24501, 300), offer(24502, 50)}));
  // The acknowledgement as a parsed value, because a handler called directly by name receives the
  // message as its argument.
  const Value ack(std::make_shared<const boost::json::value>(
      boost::json::parse(R"({"module":"honorShop","msg_code":"OnGetOK"})")));
  // The order of the rows matters. Turning to the second category puts goods 24502 in panel 0, the
  // selections rely on that, the exchange opens the box that honorShop_buy_goods then answers, and
  // the purchase carries page 2. The close comes last, as it hides the window the other rows need.
  const ByName cases[] = {
      {"honor_msg_handler", "", host::XWIN_EVENT_CLICK, {ack}, [this] { setProp(host::enProp_Actor_HonorValue, 7); },
       [this] { EXPECT_EQ(balance(), "7"); }},
      {"OnShopFlipSwitch", "1034/荣誉切换页/第二类", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(shown()[0], "荣誉灵丹"); }},
      {"honorShop_checked", std::string(kShop) + "/panelmgr/[0]/选中按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(client().selection().goodsID, 24502); }},
      {"honorShop_checked", std::string(kShop) + "/panelmgr/[0]/icon", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(borders(), "+-------"); }},
      {"honor_OnClickExchange", std::string(kShop) + "/兑换", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(host().boxes().back().callback, "honorShop_buy_goods"); }},
      {"honorShop_buy_goods", "", host::XWIN_EVENT_CLICK, {1, 0, 0}, {},
       [this] { EXPECT_EQ(lastSent("honorShop"), msg(buy(24502, 2))); }},
      {"honor_OnClickHelp", std::string(kShop) + "/问号", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_TRUE(window(109).visible); }},
      {"honor_OnOpenHonorShop", std::string(kShop), host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(sent().back(), kListRequest); }},
      {"OnMainFlipSwitch", "1034/主切换页/天梯目标页", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(page_state(), "0 button - - - - main 0"); }},
      {"OnhonorShopMainWndShow", "1034", host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(page_state(), "0 button - - - - main 0"); }},
      {"OnHonorMainWndClose", "1034/关闭按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_FALSE(window(1034).visible); }},
  };
  callEachByName(cases);
  // The fit warning's callback, with a warning open.
  hostData(R"({"answers": {"NeedCompare": {"24501": false}}})");
  // The new answer makes the helmet 24501 unwearable. Opening the shop and sending a list again
  // sets up an offer whose exchange gives the warning, which the table above could not do with its
  // wearable goods.
  openShop();
  ASSERT_TRUE(serverSends(goods_list({offer(24501, 300)})).ok());
  select(0);
  exchange();
  const ByName warning[] = {
      {"honorShop_not_suit", "", host::XWIN_EVENT_CLICK, {1, 0, 0}, {},
       [this] { EXPECT_EQ(host().boxes().back().callback, "honorShop_buy_goods"); }},
  };
  callEachByName(warning);
}

// A load that fails at the shop, after the window was built and bound, takes all of it back.
TEST_F(HonorShopTest, AFailedLoadLeavesNothingThatAnswers) {
  expectFailure("load Data/Scp/logic/window/honorShopClient: ");
  expectMissing(R"(button "兑换" in 1035)");
  // Gives layout 1035 another file, one without the exchange button, so the load stops at the shop
  // when window 1034 already exists.
  restartWithHostData(R"({"layouts": [{"file": "Data/Scp/Windows/Windows_Goods2.scp", "id": 1035}]})");
  EXPECT_EQ(layer().module<HonorShopClient>(), nullptr);
  const std::size_t from = mark();
  // Tries the ways into the module in turn: the window event, the show and a server message.
  // Bindings left behind by the failed load would send a request, trace or report an error.
  host().OnEvent(HonorShopClient::kMainWndID, HonorShopClient::kOpenEvent, 1, 0);
  host().ShowWnd(HonorShopClient::kMainWndID, 1);
  serverSends(goods_list({offers(1)}));
  // The expected list is empty, so the reply's own result need not be checked: any answer from
  // leftover handlers would appear here.
  EXPECT_EQ(lines_since(from, {"send", "failure", "error", "trace"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace fl::test

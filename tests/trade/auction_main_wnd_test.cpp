// The trading house's browse window 591: its rows and pages, the search it sends, the quality
// popup, the category tree and buying a listing after a confirmation.
#include <functional>

#include "sim/controls.h"
#include "trade/auction_fixture.h"
#include "trade/auction_main_wnd.h"

namespace fl::test {
namespace {

using trade::AuctionMainWnd;

// Drives window 591 through its controls by path, so the tests run the handlers the controls call.
// No window is shown here: a test calls show(591) itself, where the first showing matters.
class AuctionMainWndTest : public AuctionTest {
 protected:
  // Looked up at each call, so no reference is kept across a restart().
  AuctionMainWnd& wnd() { return *runtime().module<AuctionMainWnd>(); }
  // The cast to a reference throws when the control at the path is no tree, so a wrong path fails
  // at once instead of giving null.
  sim::SimTree& tree() { return dynamic_cast<sim::SimTree&>(control("591/分类树")); }
  /// The search the find button sends.
  std::string find() {
    // Counted before the click, so that messages of earlier steps are not taken for the search.
    const auto before = sent().size();
    click("591/查找");
    const auto out = sentSince(before);
    // No message and several messages both give "", so comparing the result with one expected text
    // also tests that exactly one was sent.
    return out.size() == 1 ? out[0] : "";
  }
  // Rows count from 0 and listings from 1: after found(3), buy(1) clicks the button of listing 2.
  void buy(int r) { click(row(591, r, "购买")); }
  /// The last message box, or none.
  const sim::SimBox* last_box() { return host().boxes().empty() ? nullptr : &host().boxes().back(); }
};

TEST_F(AuctionMainWndTest, EachShowingRefreshesTheMoneyRedrawsAndAsksForTheCommonUseListings) {
  // Both amounts are set before the window shows, because the first expectations are about what
  // the showing itself draws.
  host().hero().props[host::enProp_Actor_M_Gold] = 123456;
  ingots(88);
  const auto before = sent().size();
  show(591);
  EXPECT_EQ(control("591/游戏币").money, 123456);
  EXPECT_FALSE(control("591/游戏币").show_copper);
  EXPECT_EQ(control("591/元宝").money, 88);
  // The whole list of messages is compared, so a second request sent by the same showing would
  // fail here.
  EXPECT_EQ(sentSince(before),
            std::vector<std::string>{R"({"module":"Auction","msg_code":"find_thing_common_use"})"});
  // The request has no reply yet, so there is no listing to draw.
  EXPECT_TRUE(shown_rows(591).empty());

  // The ingot label follows the hero's properties while the window is shown.
  host().apply_hero(boost::json::object{{"props", boost::json::object{{"enProp_Actor_M_GoldIngot", 40}}}});
  EXPECT_EQ(control("591/元宝").money, 40);
  // The hero's ingots change once more while the window is hidden: the label keeps 40, not 7. A
  // label drawn earlier can therefore be out of date until the window is shown again.
  hide(591);
  host().apply_hero(boost::json::object{{"props", boost::json::object{{"enProp_Actor_M_GoldIngot", 7}}}});
  EXPECT_EQ(control("591/元宝").money, 40);
}

// Three listings meet two flags, which gives the three states of a row: true for listing 1, false
// for listing 2, and no flag at all for listing 3.
TEST_F(AuctionMainWndTest, RowsShowTheListingsOfAPageByTheirFlags) {
  show(591);
  // The listings have to come before the page reply, which carries flags but no names, levels or
  // prices.
  serverSends(list_reply("cb_find_thing", 3));
  const auto before = mark();
  serverSends(page_reply("find", 1, {true, false}));
  EXPECT_EQ(shown_rows(591), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(control(row(591, 0, "物品名")).markup, "物品1");
  EXPECT_EQ(control(row(591, 0, "等级")).markup, "1级");
  const sim::SimWindow& price = control(row(591, 0, "一口价"));
  EXPECT_TRUE(price.visible);
  EXPECT_EQ(price.money, 10);
  EXPECT_EQ(price.money_type, host::enMoneyType_Ingot);
  // The listing's uid is the text "1001", and the icon holds it as a number.
  EXPECT_EQ(control(row(591, 0, "物品图标")).item_uid.value, 1001u);
  // Gone, and not yet known: both drawn as taken off, with the name only.
  for (int r : {1, 2}) {
    EXPECT_EQ(control(row(591, r, "物品名")).markup, "(已下架)物品" + std::to_string(r + 1));
    EXPECT_EQ(control(row(591, r, "等级")).markup, "");
    EXPECT_FALSE(control(row(591, r, "一口价")).visible);
    EXPECT_FALSE(control(row(591, r, "物品图标")).item_uid);
  }
  // Two rows are drawn as taken off but one line is traced: a false flag is an ordinary answer,
  // while a listing without a flag is reported.
  EXPECT_EQ(events("trace", before), std::vector<std::string>{"flash_auction_things  thing_valid is nil "});
  EXPECT_EQ(control("591/页码").text, "1/1");

  // An empty cache hides every row and leaves the page label; a page out of range is traced.
  serverSends(list_reply("cb_find_thing", 0));
  serverSends(page_reply("find", 1, {}));
  EXPECT_TRUE(shown_rows(591).empty());
  // This "1/1" is left from the three listings before. The empty list does not write the label.
  EXPECT_EQ(control("591/页码").text, "1/1");
  serverSends(list_reply("cb_find_thing", 3));
  // Three listings fill a single page of ten, so page 2 lies past the end. It is traced and the
  // current page stays 1.
  serverSends(page_reply("find", 2, {}));
  EXPECT_EQ(last("trace"), "flash_auction_things page > page_num");
  EXPECT_EQ(wnd().cur_page_num(), 1);
}

// 25 listings make pages of 10, 10 and 5. Going forward needs a request, as the flags of the next
// page come from the server; going back draws at once from what is held.
TEST_F(AuctionMainWndTest, PagesGoForwardThroughTheServerAndBackFromTheCache) {
  show(591);
  // Before any page is drawn both buttons do nothing.
  auto before = sent().size();
  click("591/左边按钮");
  click("591/右边按钮");
  EXPECT_TRUE(sentSince(before).empty());
  EXPECT_TRUE(events("notice").empty());

  serverSends(list_reply("cb_find_thing", 25));
  serverSends(page_reply("find", 1, std::vector<bool>(10, true)));
  click("591/左边按钮");
  EXPECT_EQ(last("notice"), "float 当前已经是首页");

  // The request names the listings of the page asked for. Page 2 holds listings 11 to 20, and a
  // uid is "100" followed by the number, so the uids run from 10011 to 10020.
  before = sent().size();
  click("591/右边按钮");
  EXPECT_EQ(
      sentSince(before),
      std::vector<std::string>{
          R"({"module":"Auction","msg_code":"request_thing","vUID":["10011","10012","10013","10014","10015",)"
          R"("10016","10017","10018","10019","10020"],"type":"find","page":2})"});
  EXPECT_EQ(wnd().cur_page_num(), 1) << "the page changes when the reply draws it";

  // The reply decides the page, not the request: 2 was asked for, 3 arrives and 3 is drawn. It
  // holds listings 21 to 25, hence five flags and five rows.
  serverSends(page_reply("find", 3, std::vector<bool>(5, true)));
  EXPECT_EQ(shown_rows(591), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(control("591/页码").text, "3/3");
  click("591/右边按钮");
  EXPECT_EQ(last("notice"), "float 当前已经是最后一页");

  before = sent().size();
  click("591/左边按钮");
  EXPECT_EQ(control("591/页码").text, "2/3");
  // Row 9 of page 2 is listing (2 - 1) * 10 + 9 + 1 = 20. Its name is known from the list reply,
  // but without a flag it is drawn as taken off.
  EXPECT_EQ(control(row(591, 9, "物品名")).markup, "(已下架)物品20") << "page 2's flags never came";
  EXPECT_TRUE(sentSince(before).empty());
}

// Messages are compared as text, so the order of the fields counts as well: keyword, lower limit,
// upper limit, quality, index.
TEST_F(AuctionMainWndTest, FindSendsWhatThePlayerGaveAndLeavesOutTheRest) {
  show(591);
  EXPECT_EQ(find(), R"({"module":"Auction","msg_code":"find_thing_by_id","index":1})")
      << "the tree starts on 全部; no quality is chosen";
  struct Case {
    const char* typed;
    const char* sent;  // the field as sent, or empty when left out
  };
  // A limit is sent only when the whole text reads as a 64-bit integer. Twenty nines exceed
  // 9223372036854775807, so the field is left out rather than cut to the maximum. Spaces around
  // the number and a leading plus are dropped, and "0" is sent like any other number, not taken
  // for an empty box.
  const Case levels[] = {
      {"", ""},
      {"abc", ""},
      {"1.5", ""},
      {"1e3", ""},
      {"99999999999999999999", ""},
      {"+-3", ""},
      {"0", "0"},
      {"-3", "-3"},
      {" 12 ", "12"},
      {"+7", "7"},
      {"9223372036854775807", "9223372036854775807"},
  };
  // Both boxes get the same text, so the message has either both limits or neither: " 12 " gives
  // 12 twice, "abc" gives none.
  for (const Case& c : levels) {
    host().type_text("591/等级下限", c.typed);
    host().type_text("591/等级上限", c.typed);
    const std::string expected =
        *c.sent ? std::string(R"(,"nLowerLimit":)") + c.sent + R"(,"nUpperLimit":)" + c.sent : std::string();
    EXPECT_EQ(find(), std::string(R"({"module":"Auction","msg_code":"find_thing_by_id")") + expected +
                          R"(,"index":1})")
        << c.typed;
  }
  host().type_text("591/等级下限", "40");
  host().type_text("591/等级上限", "10");  // no test of their order
  host().type_text("591/查找输入框", "玄铁");
  click("591/品质2");
  host().pick_popup(3);
  // Choosing the tree item with the text "wing" replaces the index 1 of 全部 by 6.
  host().tree_item("591/分类树", boost::json::value("wing"), std::nullopt);
  EXPECT_EQ(find(),
            R"({"module":"Auction","msg_code":"find_thing_by_id","strNameKeyword":"玄铁","nLowerLimit":40,)"
            R"("nUpperLimit":10,"quality":3,"index":6})");
}

TEST_F(AuctionMainWndTest, TheQualityPopupSetsTheButtonAndTheChosenQuality) {
  show(591);
  click("591/品质2");
  EXPECT_EQ(last("host"), "popup list [白色] [绿色] [蓝色] [紫色] [橙色] [全部]");
  // The last line, 全部, has the same colours as 白色, so only its item data of -1 tells the two
  // apart. A change to the list must keep that value outside the qualities 0 to 4.
  EXPECT_EQ(
      core::popup_list_description(40, wnd().quality_list()),
      R"({"count":6,"line_height":40,"item_1":"白色","item_data_1":0,"item_clr_1":{"r":255,"g":255,"b":255},)"
      R"("item_quality_clr_1":0,"item_2":"绿色","item_data_2":1,"item_clr_2":{"r":0,"g":255,"b":0},)"
      R"("item_quality_clr_2":1,"item_3":"蓝色","item_data_3":2,"item_clr_3":{"r":0,"g":252,"b":226},)"
      R"("item_quality_clr_3":2,"item_4":"紫色","item_data_4":3,"item_clr_4":{"r":192,"g":87,"b":253},)"
      R"("item_quality_clr_4":3,"item_5":"橙色","item_data_5":4,"item_clr_5":{"r":255,"g":97,"b":0},)"
      R"("item_quality_clr_5":4,"item_6":"全部","item_data_6":-1,"item_clr_6":{"r":255,"g":255,"b":255},)"
      R"("item_quality_clr_6":0})");
  struct Case {
    int pick;
    const char* text;
    host::XColor color;
    std::optional<std::int64_t> quality;
  };
  // 白色 is quality 0, a real choice, whereas 全部 is no value at all. Code that tests the quality for
  // zero would mix them up.
  const Case cases[] = {
      {0, "白色", {255, 255, 255}, 0},
      {2, "蓝色", {0, 252, 226}, 2},
      {4, "橙色", {255, 97, 0}, 4},
      {5, "全部", {255, 255, 255}, std::nullopt},
  };
  for (const Case& c : cases) {
    click("591/品质2");
    host().pick_popup(c.pick);
    EXPECT_EQ(control("591/品质2").text, c.text);
    EXPECT_EQ(control("591/品质2").color, c.color);
    EXPECT_EQ(wnd().cur_sel_quality(), c.quality) << c.text;
  }
  // The host hands back the user value: one outside the qualities chooses every quality.
  call("auction_main_pop_cb", {1, 5});
  // The two arguments are used separately: index 1 picks the text 绿色 for the button, and the user
  // value 5, outside 0 to 4, leaves no quality chosen.
  EXPECT_EQ(control("591/品质2").text, "绿色");
  EXPECT_EQ(wnd().cur_sel_quality(), std::nullopt);
  // The expected errors are announced before the calls that cause them. The list has indexes 0 to
  // 5, so 6 and -1 are the nearest ones outside it.
  expectError("auction_main_pop_cb error.selIndex:6");
  expectError("auction_main_pop_cb error.selIndex:-1");
  call("auction_main_pop_cb", {6, 0});
  call("auction_main_pop_cb", {-1, 0});
  EXPECT_EQ(control("591/品质2").text, "绿色");
}

TEST_F(AuctionMainWndTest, TheTreeMirrorsTheCategoryTableAndKeepsOneBranchOpen) {
  // The window has not been shown yet: the tree is already filled and has its selection by then.
  sim::SimTree& t = tree();
  EXPECT_EQ(t.item_height, 40);
  ASSERT_EQ(t.GetChildItemCount(host::HXTreeRoot), 5);
  const host::HXTreeItem all = t.GetChildByIndex(host::HXTreeRoot, 0);
  const host::HXTreeItem equip = t.GetChildByIndex(host::HXTreeRoot, 1);
  const host::HXTreeItem material = t.GetChildByIndex(host::HXTreeRoot, 2);
  // The tree returns the selected item's data, so it is compared with the data of 全部 and not with
  // its handle.
  EXPECT_EQ(t.GetCurSel(), t.GetTreeNodeItemData(all)) << "全部 is selected at the start";

  const auto* top = t.GetTreeNodeItemData(equip);
  EXPECT_EQ(t.tree_item(equip)->text, "equip");
  EXPECT_EQ(top->name, "装备");
  EXPECT_EQ(top->dwItemData, 2);
  EXPECT_TRUE(top->expandable);
  EXPECT_NE(top->ItemBkBitmap, nullptr);
  EXPECT_EQ(top->alignXStr, host::AS_CENTERX);
  EXPECT_EQ(top->ItemBitmap, nullptr);
  EXPECT_FALSE(t.GetTreeNodeItemData(all)->expandable);

  // Collected in the order of the children, because the order is not that of the numbers: 29
  // stands between 5 and 6.
  std::vector<std::int64_t> indexes;
  for (int i = 0; i < t.GetChildItemCount(equip); ++i) {
    const auto* child = t.GetTreeNodeItemData(t.GetChildByIndex(equip, i));
    indexes.push_back(child->dwItemData);
    EXPECT_EQ(child->ItemBkBitmap, nullptr);
    EXPECT_EQ(child->ItemBitmap, host().RequestIcon(46400));
    EXPECT_FALSE(child->expandable);
  }
  EXPECT_EQ(indexes, (std::vector<std::int64_t>{3, 4, 5, 29, 6}));

  show(591);
  host().tree_item("591/分类树", boost::json::value(material), true);
  host().tree_item("591/分类树", boost::json::value(equip), true);
  EXPECT_FALSE(t.tree_item(material)->expanded) << "expanding one branch collapses the others";
  EXPECT_TRUE(t.tree_item(equip)->expanded);
  // Expanding material closes equip, and collapsing material afterwards does not open equip again,
  // so no branch is left open.
  host().tree_item("591/分类树", boost::json::value(material), true);
  host().tree_item("591/分类树", boost::json::value(material), false);
  EXPECT_FALSE(t.tree_item(equip)->expanded);
  EXPECT_FALSE(t.tree_item(material)->expanded);
}

TEST_F(AuctionMainWndTest, APurchaseIsConfirmedForAsManyIngotsAsTheHeroHas) {
  show(591);
  found(3);
  // The amount equals the price of listing 2 exactly: that is enough to buy it, and 10 short for
  // listing 3.
  ingots(20);  // listing 2 costs 20, listing 3 costs 30
  buy(1);
  const sim::SimBox* box = last_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "花#(GoldIngot,20)买下物品2");
  EXPECT_EQ(box->callback, "auction_main_fixprice_cb");
  // The box carries the listing's index from 1, so row 1 gives 2.
  EXPECT_EQ(box->wparam, 2);
  EXPECT_EQ(box->lparam, 0);
  EXPECT_EQ(box->button1, "确定");
  EXPECT_EQ(box->button2, "取消");
  auto before = sent().size();
  answerBox(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(sentSince(before),
            std::vector<std::string>{
                R"({"module":"Auction","msg_code":"fix_thing","uidThing":"1002","type":"find"})"});

  // Compared after each refusal below, to show that it gives a notice or a trace and no box.
  const std::size_t boxes = host().boxes().size();
  buy(2);
  EXPECT_EQ(last("notice"), "float 元宝不足.需要#(GoldIngot,30)");
  // This message alone redraws the row as taken off; no new page reply is needed.
  serverSends(R"({"module":"Auction","msg_code":"cb_fix_thing","type":"find","uidThing":"1002"})");
  EXPECT_EQ(control(row(591, 1, "物品名")).markup, "(已下架)物品2");
  buy(1);
  EXPECT_EQ(last("notice"), "float 该交易品已经下架");
  EXPECT_EQ(host().boxes().size(), boxes);

  boost::json::array things{listing(1)};
  things[0].as_object()["moneytype"] = host::enMoneyType_Voucher;
  serverSends(list_reply("cb_find_thing", things));
  serverSends(page_reply("find", 1, {true}));
  buy(0);
  EXPECT_EQ(last("trace"), "auction_main_btn_fixprice moneytype error :1");
  EXPECT_EQ(host().boxes().size(), boxes);
}

TEST_F(AuctionMainWndTest, TheConfirmationActsOnlyOnTheListingItNamed) {
  struct Case {
    const char* what;
    // Runs after the box has opened and before it is answered, so each case changes one condition
    // that held when the purchase was begun.
    std::function<void()> meanwhile;
    int answer;
  };
  const Case cases[] = {
      {"the second button", [] {}, host::WE_AW_BTN2_CLICKED},
      {"the flag turned false",
       [this] {
         serverSends(R"({"module":"Auction","msg_code":"cb_fix_thing","type":"find","uidThing":"1001"})");
       },
       host::WE_AW_BTN1_CLICKED},
      {"another listing at the index",
       [this] {
         // Index 1 still finds a listing, but it is listing 5 and no longer the one the box named,
         // so the index alone cannot decide the purchase.
         boost::json::array things{listing(5), listing(2)};
         serverSends(list_reply("cb_find_thing", things));
       },
       host::WE_AW_BTN1_CLICKED},
      {"the window closed", [this] { hide(591); }, host::WE_AW_BTN1_CLICKED},
      {"the ingots spent", [this] { ingots(9); }, host::WE_AW_BTN1_CLICKED},
  };
  for (const Case& c : cases) {
    // Each case starts afresh, so neither a box nor a flag of the case before can stop the
    // purchase in its place.
    restart();
    show(591);
    found(2);
    // Far more than the price of 10, so the ingots stop nothing except in the last case, which
    // lowers them to 9.
    ingots(1000);
    buy(0);
    c.meanwhile();
    // Counted after the change in between, so that only messages caused by the answer are seen.
    const auto before = sent().size();
    answerBox(c.answer);
    EXPECT_TRUE(sentSince(before).empty()) << c.what;
  }
  // A wparam the host made up names no box of the window.
  restart();
  show(591);
  found(2);
  ingots(1000);
  const auto before = sent().size();
  // Listing 1 is on sale and can be paid for, so the one thing wanting is a box that was opened
  // for it.
  call("auction_main_fixprice_cb", {host::WE_AW_BTN1_CLICKED, 1, 0});
  EXPECT_TRUE(sentSince(before).empty());
}

// Each handler the window's controls call by name is a global of that name, bound there by name;
// called by name, it does what the control does.
TEST_F(AuctionMainWndTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  show(591);
  found(12);
  ingots(1000);
  sim::SimTree& t = tree();
  const host::HXTreeItem equip = t.GetChildByIndex(host::HXTreeRoot, 1);
  const host::HXTreeItem material = t.GetChildByIndex(host::HXTreeRoot, 2);
  // The order of the cases matters. The pushes for 12 listings end on page 2, and the purchase
  // expects listing 2 in row 1, which is true of page 1 only, so the previous button has to come
  // before it.
  const ByName cases[] = {
      {"auction_main_onshow", "591", host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(lastSent("Auction").code(), "find_thing_common_use"); }},
      {"auction_main_btn_find", "591/查找", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(lastSent("Auction").code(), "find_thing_by_id"); }},
      {"auction_main_btn_quality", "591/品质2", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(last("host"), "popup list [白色] [绿色] [蓝色] [紫色] [橙色] [全部]"); }},
      {"auction_main_btn_prev", "591/左边按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(last("notice"), "float 当前已经是首页"); }},
      {"auction_main_btn_next", "591/右边按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(lastSent("Auction").integer("page"), 2); }},
      {"auction_main_btn_sell", "591/出售", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_TRUE(window(596).visible); }},
      {"auction_main_sel_panel", row(591, 3), host::XWIN_EVENT_MOUSEDOWN, {},
       [this] { control(row(591, 3, "选中")).visible = true; },
       [this] { EXPECT_FALSE(control(row(591, 3, "选中")).visible); }},
      {"auction_main_tree_expand", "591/分类树", host::XWIN_EVENT_TREE_EXPAND, {material, 1},
       [&] { host().tree_item("591/分类树", boost::json::value(equip), true); },
       [&] { EXPECT_FALSE(t.tree_item(equip)->expanded); }},
      {"auction_main_btn_fixprice", row(591, 1, "购买"), host::XWIN_EVENT_CLICK, {}, {},
       [this] {
         // Stops this check when there is no box, since the next line dereferences the pointer.
         ASSERT_NE(last_box(), nullptr);
         EXPECT_EQ(last_box()->text, "花#(GoldIngot,20)买下物品2");
       }},
  };
  callEachByName(cases);
  // A purchase names its row by the clicked control: another control names none.
  expectFailure("auction_main_btn_fixprice: the clicked control is no row's button");
  call("auction_main_btn_fixprice", {Value(&control("591/查找").iface()), Value(1)});
}

}  // namespace
}  // namespace fl::test

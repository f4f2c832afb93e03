// The festival shop: window 1050 with its offer page 1051, the offers drawn by price and limit,
// the one confirmation at a time, the purchase and its acknowledgement, the balances, the trace of
// every message, and lists that do not read.
#include "activity/festival_shop.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::FestivalShop;

// The request the shop sends whenever its page is shown. Counting copies of this text is how the
// tests count the openings.
const std::string kOpenRequest = R"({"module":"FestShop","msg_code":"OnOpenRequest"})";

// An "OnShowWnd" with its offers and any further fields written out.
std::string offer_list(std::string_view offers, std::string_view fields = {}) {
  // The extra fields come before goodsList, and their comma is written only when there are any, so
  // the default gives valid JSON.
  return R"({"module":"FestShop","msg_code":"OnShowWnd",)" + std::string(fields) +
         (fields.empty() ? "" : ",") + R"("goodsList":[)" + std::string(offers) + "]}";
}

// Always writes a comma before the fields, so it needs at least one.
std::string buy_ok(std::string_view fields) {
  return R"({"module":"FestShop","msg_code":"OnBuyOK",)" + std::string(fields) + "}";
}

class FestivalShopTest : public LayerTest {
 protected:
  FestivalShop& shop() { return *layer().module<FestivalShop>(); }
  void open() { host().ShowWnd(FestivalShop::kMainWndID, 1); }
  /// A control of offer panel k (from 0) of the page, wherever the page stands.
  sim::SimWindow& part(int k, std::string_view name) {
    // k has to be one of the page's six panels and the name one of its controls, since the result
    // of find is dereferenced directly.
    return *host().find(page_path() + "/panelmgr/[" + std::to_string(k) + "]/" + std::string(name));
  }
  // The page begins on the desktop as 1051 and becomes a child of 1050 at the first opening, so
  // its path depends on when a test asks.
  std::string page_path() { return host().find("1050/1051") ? "1050/1051" : "1051"; }
  /// What panel k shows of its prices and limit, in one line.
  std::string view(int k) {
    // Builds a line whose parts are joined by " | ". Empty texts and images keep their blanks: a
    // shown second slot with neither text nor image reads "slot2" and three spaces before the next
    // bar, so the expected strings must keep those spaces.
    std::string out;
    const sim::SimWindow& money = part(k, "moneyLabel");
    out += money.visible ? "money " + std::to_string(money.money) + "/" + std::to_string(money.money_type)
                         : "no money";
    // The first slot is written without looking at its visibility, because the shop never hides
    // it.
    out += " | slot1 " + part(k, "节日道具").text + " " + part(k, "道具图标").bitmap;
    const sim::SimWindow& slot2 = part(k, "节日道具2");
    // The label and the image of the second slot have to appear and vanish together. "half shown"
    // stands for a mismatch, and no expected line contains it.
    if (slot2.visible && part(k, "道具图标2").visible)
      out += " | slot2 " + slot2.text + " " + part(k, "道具图标2").bitmap;
    else if (!slot2.visible && !part(k, "道具图标2").visible)
      out += " | no slot2";
    else
      out += " | slot2 half shown";
    // A limit in any colour other than pure red or white adds no colour word, so it fails to match
    // an expected line that names one.
    const sim::SimWindow& limit = part(k, "limiteLabel");
    if (limit.visible)
      out += " | " + limit.text + (limit.color == host::XColor{255, 0, 0} ? " red" : "") +
             (limit.color == host::XColor{255, 255, 255} ? " white" : "");
    else
      out += " | unlimited";
    out += part(k, "兑换").enabled ? " | buy" : " | buy off";
    return out;
  }
  std::vector<bool> panels_shown() {
    std::vector<bool> out;
    for (int k = 0; k < 6; ++k)
      out.push_back(host().find(page_path() + "/panelmgr/[" + std::to_string(k) + "]")->visible);
    return out;
  }
  /// The open boxes' texts.
  std::vector<std::string> open_boxes() {
    // The host's list also holds boxes that have been answered, so only those still open are
    // collected.
    std::vector<std::string> out;
    for (const sim::SimBox& b : host().boxes())
      if (b.open) out.push_back(b.text);
    return out;
  }
};

TEST_F(FestivalShopTest, EveryOpeningAdoptsOrShowsThePageAgainAndAsksForTheList) {
  EXPECT_FALSE(window(1050).visible);
  EXPECT_FALSE(window(1051).visible) << "the feature never shows or hides them at load";
  EXPECT_EQ(control("1050/标题").text, "节日兑换");
  EXPECT_TRUE(sent().empty());

  open();
  // The opening moves the page under 1050, so the same window can no longer be found on the
  // desktop.
  ASSERT_NE(host().find("1050/1051"), nullptr) << "page 0 became a child of 1050";
  EXPECT_EQ(host().window(1051), nullptr) << "no longer on the desktop";
  EXPECT_TRUE(control("1050/1051").visible);
  EXPECT_EQ(control("1050/切换页").cur_page, 0);
  EXPECT_EQ(sent(), std::vector<std::string>{kOpenRequest});

  // Closing hides 1050 and sends nothing; the page keeps its own flag, and reopening hides and
  // shows it, so it asks again. So does the server's "OpenWnd", and the page button.
  click("1050/关闭按钮");
  EXPECT_FALSE(window(1050).visible);
  EXPECT_TRUE(control("1050/1051").visible);
  EXPECT_EQ(sent().size(), 1u);
  // Page and shop have separate visibility flags. The page was still marked as shown, so without
  // being hidden and shown again it would not ask for a new list.
  open();
  serverSends(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1050})");
  host().flip_to("1050/切换页", 0);
  // Four requests in all: the first opening, the reopening, the server's OpenWnd and the page
  // button.
  EXPECT_EQ(sent(), std::vector<std::string>(4, kOpenRequest));
  // A page button whose tag names no page changes nothing.
  control("1050/切换页/兑换页").tag1 = 3;
  // Tag 3 belongs to no page, so no request follows and the present page is not hidden either.
  host().flip_to("1050/切换页", 3);
  EXPECT_EQ(sent().size(), 4u);
  EXPECT_TRUE(control("1050/1051").visible);
}

TEST_F(FestivalShopTest, AListThatArrivesUnaskedOpensTheShopWithOneRequestAndNoLoop) {
  // Sent while the shop is closed: the list itself opens the shop, and the opening sends the usual
  // request.
  serverSends(offer_list(R"({"goodsID":24101,"itemID":21221,"itemNum":5})"));
  EXPECT_TRUE(window(1050).visible);
  EXPECT_TRUE(control("1050/1051").visible);
  EXPECT_EQ(sent(), std::vector<std::string>{kOpenRequest});
  // The page stands 22 right of and 78 below the shop's corner.
  const host::XRect shop = window(1050).screen_rect(), page = control("1050/1051").screen_rect();
  // Measured as a difference between the two windows, so the result does not depend on where the
  // shop stands on the desktop.
  EXPECT_EQ(page.left - shop.left, FestivalShop::kPageLeft);
  EXPECT_EQ(page.top - shop.top, FestivalShop::kPageTop);
  // The answer to that request arrives while the shop is shown: no new request.
  serverSends(offer_list(R"({"goodsID":24101,"itemID":21221,"itemNum":5})"));
  // If a list asked again while the shop was shown, each answer would cause another request and
  // the exchange would never end.
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(part(0, "name").text, "节日礼盒");
}

TEST_F(FestivalShopTest, OffersShowTheirPricesAndLimitsAsTheirKindSays) {
  struct Case {
    const char* what;
    std::string offer;
    std::string fields;
    std::string view;
  };
  // What is left is the limit less the number bought: 5 - 2 gives 3 in white, while 5 - 5 and 5 -
  // 7 both give 0 in red with the button off. Buy types 1 and 2 both count as limited. A limited
  // offer with two prices shows only the essence price, in the first slot. An offer without any
  // counts still picks an image by its itemID and leaves the second slot visible but empty.
  const Case cases[] = {
      {"currency and star dust: the money label and the first slot; no second slot",
       R"({"goodsID":24101,"goldType":2,"goldNum":100,"itemID":21221,"itemNum":5})", "",
       "money 100/2 | slot1 5 Icon/1013.png | no slot2 | unlimited | buy"},
      {"star dust and essence without currency: both slots, no money label",
       R"({"goodsID":24101,"itemID":21221,"itemNum":5,"itemID1":21222,"itemNum1":3})", "",
       "no money | slot1 5 Icon/1013.png | slot2 3 Icon/1014.png | unlimited | buy"},
      {"currency and essence alone: the essence takes the first slot",
       R"({"goodsID":24101,"goldType":3,"goldNum":40,"itemID1":21222,"itemNum1":2})", "",
       "money 40/3 | slot1 2 Icon/1014.png | no slot2 | unlimited | buy"},
      {"limited, bought 2 of 5", R"({"goodsID":24102,"itemID":21221,"itemNum":4,"buyType":1,"buyNum":2})",
       R"("limitGoodsNum":5)", "no money | slot1 4 Icon/1013.png | no slot2 | 限购：3 white | buy"},
      {"limited, bought 5 of 5", R"({"goodsID":24102,"itemID":21221,"itemNum":4,"buyType":1,"buyNum":5})",
       R"("limitGoodsNum":5)", "no money | slot1 4 Icon/1013.png | no slot2 | 限购：0 red | buy off"},
      {"limited, bought 7 of 5", R"({"goodsID":24102,"itemID":21221,"itemNum":4,"buyType":2,"buyNum":7})",
       R"("limitGoodsNum":5)", "no money | slot1 4 Icon/1013.png | no slot2 | 限购：0 red | buy off"},
      {"limited, star dust and essence: the essence price in the one slot",
       R"({"goodsID":24102,"itemID":21221,"itemNum":4,"itemID1":21222,"itemNum1":2,"buyType":1})", "",
       "no money | slot1 2 Icon/1014.png | no slot2 | 限购：5 white | buy"},
      {"limited without a list's limit: 5 until the server says",
       R"({"goodsID":24102,"buyType":1,"buyNum":1})", "",
       "no money | slot1   | no slot2 | 限购：4 white | buy"},
      {"no counts: a first slot of the essence's goods takes its image, nothing else",
       R"({"goodsID":24103,"itemID":21222})", "",
       "no money | slot1  Icon/1014.png | slot2   | unlimited | buy"},
      {"the list's own goods ids", R"({"goodsID":24103,"itemID":30001,"itemNum":6})",
       R"("XingChenID":30001,"JingPoID":30002)",
       "no money | slot1 6 Icon/1013.png | slot2   | unlimited | buy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh start, because slots keep their old text and image, and the shop
    // keeps the limit and goods ids of earlier lists.
    restart();
    open();
    serverSends(offer_list(c.offer, c.fields));
    EXPECT_EQ(view(0), c.view);
  }
}

TEST_F(FestivalShopTest, APanelShowsItsGoodsAndKeepsWhatAnOfferDoesNotWrite) {
  open();
  // The star dust counts 5 and 8 differ, so the next step can tell which panel kept which text.
  // Goods 99999 stands for an id without a record.
  serverSends(offer_list(R"({"goodsID":24101,"goldType":2,"goldNum":100,"itemID":21221,"itemNum":5},)"
                         R"({"goodsID":99999,"itemID":21221,"itemNum":8,"itemID1":21222,"itemNum1":3})"));
  EXPECT_EQ(part(0, "name").text, "节日礼盒");
  EXPECT_EQ(part(1, "name").text, "") << "a goods id without a record has no name";
  const sim::SimWindow& icon = part(0, "icon");
  EXPECT_EQ(icon.item_goods, 24101);
  EXPECT_EQ(icon.item_count, 1);
  EXPECT_EQ(icon.item_quality, 0);
  const sim::SimWindow& buy = part(0, "兑换");
  // Prices that the offer leaves out are stored as 0 rather than skipped, so a reused button
  // cannot keep the numbers of the offer it showed before.
  const std::map<std::string, std::int64_t, std::less<>> props{
      {"goodsID", 24101}, {"goldType", 2}, {"goldNum", 100}, {"itemID", 21221},
      {"itemNum", 5},     {"itemID1", 0},  {"itemNum1", 0}};
  EXPECT_EQ(buy.props, props);
  // The click is bound by the name of a global, so that name has to stay registered for the button
  // to work.
  EXPECT_EQ(buy.handlers.at(host::XWIN_EVENT_CLICK).by_name, "festShop_buy_handler");
  EXPECT_EQ(panels_shown(), (std::vector<bool>{true, true, false, false, false, false}));

  // The next list swaps the two offers: a slot that an offer does not write keeps its text and
  // image, and the first slot is never hidden.
  serverSends(offer_list(R"({"goodsID":24104,"goldType":2,"goldNum":60},)"
                         R"({"goodsID":24101,"goldType":2,"goldNum":100})"));
  // The new offer has no star dust price, yet the 5 from the previous list is still in the first
  // slot. The text stays with the panel and does not follow the goods: 24101 now stands in panel 1
  // and shows the 8 left there.
  EXPECT_EQ(view(0), "money 60/2 | slot1 5 Icon/1013.png | no slot2 | unlimited | buy");
  EXPECT_EQ(view(1), "money 100/2 | slot1 8 Icon/1013.png | no slot2 | unlimited | buy");
  EXPECT_TRUE(part(1, "节日道具").visible);
  EXPECT_EQ(part(1, "节日道具2").text, "3") << "hidden, but as it was";
  // An empty list hides every panel.
  serverSends(offer_list(""));
  // The panels are hidden; the shop window itself is not what an empty list acts on here.
  EXPECT_EQ(panels_shown(), std::vector<bool>(6, false));
}

TEST_F(FestivalShopTest, AConfirmedPurchaseSendsTheButtonsNumbersAndOneBoxIsOpenAtATime) {
  open();
  serverSends(
      offer_list(R"({"goodsID":24101,"goldType":2,"goldNum":100,"itemID":21221,"itemNum":5},)"
                 R"({"goodsID":24102,"itemID":21221,"itemNum":4,"itemID1":21222,"itemNum1":2,"buyType":1})"));
  // Uses the second panel, so a handler that took the first offer instead of the clicked button's
  // numbers would be caught.
  click(page_path() + "/panelmgr/[1]/兑换");
  ASSERT_EQ(host().boxes().size(), 1u);
  // This reference is used only until the next box is opened, since adding a box may move the
  // stored ones.
  const sim::SimBox& box = host().boxes().back();
  EXPECT_EQ(box.text, "是否确定兑换#(color,orange)花灯#(color,restore)");
  EXPECT_EQ(box.callback, "festShop_buy_goods");
  // The goods id travels with the box as wparam and returns with the answer, so the purchase can
  // name its goods without looking at the panels.
  EXPECT_EQ(box.wparam, 24102);
  EXPECT_EQ(box.lparam, 0);
  EXPECT_EQ(box.button1, "确定");
  EXPECT_EQ(box.button2, "取消");
  EXPECT_TRUE(shop().msgBoxIsOpen());
  // Clicks while it is open do nothing.
  click(page_path() + "/panelmgr/[0]/兑换");
  EXPECT_EQ(host().boxes().size(), 1u);
  // The ignored click must not replace the pending purchase either: it still holds the goods that
  // the open box names.
  EXPECT_EQ(shop().catchGoods()->goodsID, 24102);

  const std::size_t before = sent().size();
  answerBox(1);
  ASSERT_EQ(sent().size(), before + 1);
  // Compared as parsed JSON, so key order does not matter. The offer had no currency price, so
  // goldNum goes out as 0, and neither goldType nor buyType is part of goodsInfo.
  EXPECT_EQ(lastSent("FestShop"),
            msg(R"({"module":"FestShop","msg_code":"OnBuyGoods","goodsID":24102,"goodsInfo":)"
                R"({"itemID":21221,"itemNum":4,"itemID1":21222,"itemNum1":2,"goldNum":0,"goodsID":24102}})"));
  // The answer clears both the pending purchase and the open-box flag; if the flag stayed set,
  // every later click on a buy button would be ignored.
  EXPECT_FALSE(shop().catchGoods());
  EXPECT_FALSE(shop().msgBoxIsOpen());

  // The second button sends nothing; the next click opens a new box.
  click(page_path() + "/panelmgr/[0]/兑换");
  // A refusal has to clear the flag too, which the box opened by the next click proves.
  answerBox(2);
  EXPECT_EQ(sent().size(), before + 1);
  click(page_path() + "/panelmgr/[0]/兑换");
  EXPECT_EQ(open_boxes(), std::vector<std::string>{"是否确定兑换#(color,orange)节日礼盒#(color,restore)"});
}

TEST_F(FestivalShopTest, AListWhileTheBoxIsOpenEmptiesThePurchaseAndTheServerDecides) {
  open();
  serverSends(offer_list(R"({"goodsID":24101,"goldType":2,"goldNum":100})"));
  click(page_path() + "/panelmgr/[0]/兑换");
  // Drawing a list drops the pending purchase but leaves the box open, so the two states differ
  // until the player answers.
  serverSends(offer_list(R"({"goodsID":24103,"goldType":2,"goldNum":10})"));
  EXPECT_FALSE(shop().catchGoods());
  EXPECT_TRUE(shop().msgBoxIsOpen());
  // The goods id comes from the box, so it is still 24101 and not the 24103 now on the panel. The
  // details come from the emptied purchase, hence the empty goodsInfo.
  answerBox(1);
  EXPECT_EQ(lastSent("FestShop"),
            msg(R"({"module":"FestShop","msg_code":"OnBuyGoods","goodsID":24101,"goodsInfo":{}})"));
}

TEST_F(FestivalShopTest, TheAcknowledgementUpdatesARememberedLimitAndReadsTheBalancesAgain) {
  addBagEntry(21221, 30);
  addBagEntry(21222, 4);
  setProp(host::enProp_Actor_M_GoldIngot, 500);
  setProp(host::enProp_Actor_SilverIngot, 70);
  open();
  // With a limit of 3 the panels begin at 2 and 3 left, so an acknowledgement applied to the wrong
  // panel changes a different number.
  serverSends(offer_list(R"({"goodsID":24102,"itemID":21221,"itemNum":4,"buyType":1,"buyNum":1},)"
                         R"({"goodsID":24103,"itemID":21221,"itemNum":2,"buyType":1,"buyNum":0})",
                         R"("limitGoodsNum":3)"));
  EXPECT_EQ(control("1050/1051/星尘数量").text, "30");
  EXPECT_EQ(control("1050/1051/节日精魄").text, "4");
  EXPECT_EQ(control("1050/1051/元宝").money, 500);
  EXPECT_EQ(control("1050/1051/绑定元宝").money, 70);
  // Maps a goods id to the index of the panel that last showed it; an acknowledgement finds its
  // panel through this map.
  EXPECT_EQ(shop().LimitGoodsPanel(),
            (std::unordered_map<std::int64_t, std::size_t>{{24102, 0}, {24103, 1}}));

  struct Case {
    std::string ack;
    std::int64_t star_dust;  // the bag when it arrives
    std::string panel0;
    std::string panel1;
  };
  // The cases build on each other: panel 0 goes from 2 left to 1, then 0, and stays there. leftNum
  // is shown as sent, with no subtraction, except that -3 becomes 0. An acknowledgement with
  // buyType 0, or for goods with no remembered panel, leaves both limits alone but still refreshes
  // the balances.
  const Case cases[] = {
      {R"("buyType":1,"goodsID":24102,"leftNum":1)", 26,
       "no money | slot1 4 Icon/1013.png | no slot2 | 限购：1 white | buy",
       "no money | slot1 2 Icon/1013.png | no slot2 | 限购：3 white | buy"},
      {R"("buyType":1,"goodsID":24102,"leftNum":0)", 22,
       "no money | slot1 4 Icon/1013.png | no slot2 | 限购：0 red | buy off",
       "no money | slot1 2 Icon/1013.png | no slot2 | 限购：3 white | buy"},
      {R"("buyType":0,"goodsID":24103,"leftNum":0)", 20,  // unlimited: only the balances
       "no money | slot1 4 Icon/1013.png | no slot2 | 限购：0 red | buy off",
       "no money | slot1 2 Icon/1013.png | no slot2 | 限购：3 white | buy"},
      {R"("buyType":1,"goodsID":24104,"leftNum":0)", 18,  // no panel remembered for it
       "no money | slot1 4 Icon/1013.png | no slot2 | 限购：0 red | buy off",
       "no money | slot1 2 Icon/1013.png | no slot2 | 限购：3 white | buy"},
      {R"("buyType":1,"goodsID":24102,"leftNum":-3)", 16,
       "no money | slot1 4 Icon/1013.png | no slot2 | 限购：0 red | buy off",
       "no money | slot1 2 Icon/1013.png | no slot2 | 限购：3 white | buy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ack);
    // A new star dust count for each case proves that the bag is read again each time. The essence
    // is cleared as well and not put back, so its label falls to 0.
    clearBag();
    addBagEntry(21221, c.star_dust);
    serverSends(buy_ok(c.ack));
    EXPECT_EQ(view(0), c.panel0);
    EXPECT_EQ(view(1), c.panel1);
    EXPECT_EQ(control("1050/1051/星尘数量").text, std::to_string(c.star_dust));
    EXPECT_EQ(control("1050/1051/节日精魄").text, "0");
  }
  // Remembered panels are never forgotten: a list that draws an unlimited offer there keeps the entry.
  serverSends(offer_list(R"({"goodsID":24101,"goldType":2,"goldNum":100})"));
  // Both 24102 and 24103 stay in the map, although the list just drawn contains neither.
  EXPECT_EQ(shop().LimitGoodsPanel().size(), 2u);
}

TEST_F(FestivalShopTest, TheRememberedLimitedPanelsAreBoundedAndTheRestTraced) {
  open();
  // 43 lists of six limited offers each, all of other goods: 258 goods ids.
  expectError("OnShowWnd: 2 limited offers not remembered past 256");
  // The ids run from 30000 to 30257. The first 256 end at 30255, so 30256 and 30257, panels 4 and
  // 5 of the last list, are the two that are not remembered.
  for (int list = 0; list < 43; ++list) {
    std::string offers;
    for (int k = 0; k < 6; ++k)
      offers += (k ? "," : "") + std::string(R"({"goodsID":)") + std::to_string(30000 + list * 6 + k) +
                R"(,"buyType":1})";
    serverSends(offer_list(offers));
  }
  EXPECT_EQ(shop().LimitGoodsPanel().size(), FestivalShop::kMaxLimitedGoods);
  // Panel 5 holds 30257, one of the two left out: the bound affects only the map, not the drawing.
  // Five left is the default limit with nothing bought.
  EXPECT_EQ(view(5), "no money | slot1   | no slot2 | 限购：5 white | buy") << "drawn all the same";
  // A goods id already remembered still moves to the panel that shows it now.
  serverSends(offer_list(R"({"goodsID":24101},{"goodsID":30000,"buyType":1})"));
  // Goods 30000 was first drawn in panel 0. The full map still accepts a new index for an id it
  // already holds, since that does not make it grow.
  EXPECT_EQ(shop().LimitGoodsPanel().at(30000), 1u);
}

TEST_F(FestivalShopTest, EveryMessageIsTracedBeforeItIsRoutedIgnoredCodesIncluded) {
  const auto before = mark();
  serverSends(buy_ok(R"("buyType":0)"));
  serverSends(R"({"module":"FestShop","msg_code":"Whatever"})");
  // Every message gives two lines, the code first and then the module. No error line follows the
  // unknown code, nor the acknowledgement that has only a buyType, so goodsID and leftNum are
  // needed just for limited offers.
  EXPECT_EQ(lines_since(before, {"trace", "error"}),
            (std::vector<std::string>{"trace msg.msg_code OnBuyOK", "trace msg.moduleName FestShop",
                                      "trace msg.msg_code Whatever", "trace msg.moduleName FestShop"}));
}

TEST_F(FestivalShopTest, AMessageThatDoesNotReadChangesNothing) {
  addBagEntry(21221, 30);
  open();
  serverSends(offer_list(R"({"goodsID":24102,"itemID":21221,"itemNum":4,"buyType":1,"buyNum":1})",
                         R"("limitGoodsNum":3,"XingChenID":21221)"));
  // Leaves a box open with a pending purchase, which a list that reads correctly would have
  // emptied.
  click("1050/1051/panelmgr/[0]/兑换");
  const std::string panel = view(0);
  clearBag();
  // The bag drops from 30 to 9 without telling the shop, so any later reading of the balances
  // would show 9.
  addBagEntry(21221, 9);
  struct Case {
    std::string text;
    std::string error;
  };
  // The first case puts two good offers before a bad one: since nothing may change, a list has to
  // be read to its end before its first panel is drawn. 2147483648 is one more than a signed
  // 32-bit integer can hold. The limit and goods id cases check that list-wide fields are not
  // taken over from a refused message.
  const Case cases[] = {
      {offer_list(R"({"goodsID":24101},{"goodsID":24103},{"itemID":21221,"itemNum":1})"),
       "FestShop/OnShowWnd: goodsList[2]: field 'goodsID' is missing"},
      {offer_list(R"({"goodsID":24101,"goldNum":2147483648})"),
       "FestShop/OnShowWnd: goodsList[0]: field 'goldNum' is not a 32-bit integer (got 2147483648)"},
      {offer_list(R"({"goodsID":24101})", R"("limitGoodsNum":"9")"),
       "FestShop/OnShowWnd: field 'limitGoodsNum' is not an integer (got a text)"},
      {offer_list(R"({"goodsID":24101})", R"("XingChenID":1.5)"),
       "FestShop/OnShowWnd: field 'XingChenID' is not an integer (got the number 1.5)"},
      {R"({"module":"FestShop","msg_code":"OnShowWnd","goodsList":[{"goodsID":"24101"}]})",
       "FestShop/OnShowWnd: goodsList[0]: field 'goodsID' is not an integer (got a text)"},
      {buy_ok(R"("buyType":1,"goodsID":24102)"), "FestShop/OnBuyOK: field 'leftNum' is missing"},
      {buy_ok(R"("goodsID":24102,"leftNum":0)"), "FestShop/OnBuyOK: field 'buyType' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    expectFailure(c.error);
    EXPECT_EQ(serverSends(c.text).error, c.error);
  }
  // The panel line was taken before the bad messages, so it covers prices, limit, colour and
  // button at once.
  EXPECT_EQ(view(0), panel);
  EXPECT_EQ(part(0, "name").text, "花灯");
  EXPECT_EQ(control("1050/1051/星尘数量").text, "30") << "the balances were not read again";
  EXPECT_EQ(shop().LimiteGoodsNum(), 3);
  EXPECT_EQ(shop().XingChenID(), 21221);
  // The purchase is still pending, so a refused list does not interfere with the confirmation on
  // screen.
  ASSERT_TRUE(shop().catchGoods());
  EXPECT_EQ(shop().catchGoods()->goodsID, 24102);
  // The next message works.
  serverSends(buy_ok(R"("buyType":1,"goodsID":24102,"leftNum":1)"));
  // Shows both that the shop still works after the failures and that 9 was there to be read all
  // along.
  EXPECT_EQ(control("1050/1051/星尘数量").text, "9");
}

TEST_F(FestivalShopTest, TheBalancesWaitForAHeroAndTheListsGoodsIds) {
  // Without a hero there is no bag to count, so the label must stay empty rather than show 0.
  host().apply_host_data(boost::json::parse(R"({"hero": {"present": false}})").as_object());
  open();
  serverSends(offer_list(R"({"goodsID":24101})"));
  EXPECT_EQ(control("1050/1051/星尘数量").text, "") << "no hero: nothing is read";
  hostData(
      R"({"hero": {"present": true, "bag": [{"goods": 30001, "count": 7}, {"goods": 21221, "count": 2}]}})");
  // The bag holds 7 of goods 30001 and 2 of the default star dust. The list's id has to be adopted
  // before the balances are read, or the label would show 2.
  serverSends(offer_list(R"({"goodsID":24101})", R"("XingChenID":30001)"));
  EXPECT_EQ(control("1050/1051/星尘数量").text, "7");
  EXPECT_EQ(shop().JingPoID(), FestivalShop::kDefaultJingPoID) << "an absent id keeps the one held";
}

}  // namespace
}  // namespace fl::test

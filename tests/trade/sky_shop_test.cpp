// The set-equipment exchange page 1069, tab 2 of the shop main window: its placing, stock and
// request at each showing, the offers the hero can wear in the first panels, the two prices, the
// confirmation with its warning, the purchase, and replies that do not read.
#include "trade/sky_shop.h"

#include "trade/shop_page_test.h"

namespace fl::test {
namespace {

using trade::SkyShop;

// The page has ten panels, and each expected list below must have ten entries, with "-" for a
// panel that shows no offer.
constexpr int kPanels = 10;
constexpr std::string_view kPage = "1032/1069";

// The offers are spliced in as raw JSON, so the caller supplies the commas between them and can
// pass a broken offer on purpose. An empty string gives "config":[].
std::string config(std::string_view offers) {
  return R"({"module":"SkyShop","msg_code":"RequestCfg","config":[)" + std::string(offers) + "]}";
}

// An offer of a goods priced in both fragments.
std::string offer(host::GoodsId goods, int canhun = 30, int canpo = 2) {
  // The two fragment ids are written out as literals. With the defaults, offer(24301) must read
  // "30/2" in prices().
  return R"({"goodsId":)" + std::to_string(goods) + R"(,"cutGoods":[{"goodsId":23510,"num":)" +
         std::to_string(canhun) + R"(},{"goodsId":23511,"num":)" + std::to_string(canpo) + "}]}";
}

// The fixture prepares the goods and the fit test's answers before any test opens the page. Tests
// then send offers of these goods, or of the 243xx goods that the host already knows.
class SkyShopTest : public ShopPageTest {
 protected:
  SkyShopTest() : ShopPageTest(std::string(kPage), kPanels) {
    // Goods 30001 to 30012 are actor equipment; the hero cannot wear 30003 and 30005.
    for (int i = 1; i <= 12; ++i)
      addGoods(30000 + i, "装备" + std::to_string(i), 0, host::enGoodsCategory_Equip_Actor);
    // The goods named here get their own answer and "*" answers for the rest. 24310 fails too,
    // although it is not actor equipment, so that a test can show its answer is not used.
    hostData(R"({"answers": {"NeedCompare": {"30003": false, "30005": false, "24310": false, "*": true}}})");
  }
  /// The shop main window opened on the page.
  void open() { host().OnEvent(1032, 82006, 0, 0); }
  /// A panel's prices as shown and as kept on its button.
  std::string prices(int k) {
    // Reads each price twice, from the label and from the button's property, so a label updated
    // without the property (or the reverse) shows as a difference such as "30/2 kept 12/2". at()
    // demands that the button already holds both properties.
    const auto& props = part(k, "兑换").props;
    return part(k, "残魂数量").text + "/" + part(k, "残魄数量").text + " kept " +
           std::to_string(props.at("canhunNum")) + "/" + std::to_string(props.at("canpoNum"));
  }
};

TEST_F(SkyShopTest, EachShowingPlacesThePageShowsTheFragmentsAndAsksForTheOffers) {
  // Only one of the two fragments is put in the bag, so the other label must read "0" and not stay
  // blank.
  addBagEntry(SkyShop::kCanHunID, 5);
  open();
  EXPECT_TRUE(control(kPage).visible);
  EXPECT_EQ(control(std::string(kPage) + "/残魂数量").text, "5");
  EXPECT_EQ(control(std::string(kPage) + "/残魄数量").text, "0");
  EXPECT_EQ(sent().back(), R"({"module":"SkyShop","msg_code":"RequestCfg"})");
  const host::XRect main = window(1032).screen_rect(), page = control(kPage).screen_rect();
  // The position is measured from the main window's corner, so the check holds wherever that
  // window stands on the screen.
  EXPECT_EQ(page.left - main.left, SkyShop::kPageLeft);
  EXPECT_EQ(page.top - main.top, SkyShop::kPageTop);

  // Without a hero the page is still placed, and nothing is read or sent.
  restart();
  // The hero is removed before the page opens. The blank label checked below differs from the "0"
  // of an empty bag, which shows that the stock was not read at all.
  host().set_hero_present(false);
  open();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(control(std::string(kPage) + "/残魂数量").text, "");
  EXPECT_EQ(control(kPage).screen_rect().left - window(1032).screen_rect().left, SkyShop::kPageLeft);
}

TEST_F(SkyShopTest, OffersTheHeroCannotWearTakeNoPanelAndOnlyTheFirstOffersAreConsidered) {
  open();
  struct Case {
    const char* what;
    std::string offers;
    std::vector<std::string> shown;
  };
  std::string twelve;
  for (int i = 1; i <= 12; ++i)
    twelve += (i > 1 ? "," : "") + offer(30000 + i);
  // The cut to ten comes before the fit test. Of offers 1 to 10, numbers 3 and 5 drop out, the
  // other eight close up, and the last two panels stay empty rather than take 11 and 12. In the
  // second case 24310 stays despite its "false", 30003 drops out, and 24301 moves up to panel 1.
  const Case cases[] = {
      {"twelve offers, 3 and 5 not wearable: 11 and 12 are past the panels",
       twelve,
       {"装备1", "装备2", "装备4", "装备6", "装备7", "装备8", "装备9", "装备10", "-", "-"}},
      {"goods that are no equipment are listed whatever the fit test says",
       offer(24310) + "," + offer(30003) + "," + offer(24301),
       {"逆天宝箱", "逆天战盔", "-", "-", "-", "-", "-", "-", "-", "-"}},
      {"none", "", std::vector<std::string>(kPanels, "-")},
  };
  // The cases share one page, so each reply must also clear what the one before it drew. "None"
  // comes after a list that filled two panels.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serverSends(config(c.offers));
    EXPECT_EQ(shown(), c.shown);
  }
  // An empty record for the list is an empty list.
  serverSends(config(offer(24301)));
  // The offer sent just before fills panel 0, so a reply that was merely ignored would leave it
  // showing.
  serverSends(R"({"module":"SkyShop","msg_code":"RequestCfg","config":{}})");
  EXPECT_EQ(shown(), std::vector<std::string>(kPanels, "-"));
  serverSends(config(offer(24301, 30, 2)));
  EXPECT_EQ(part(0, "icon").item_goods, 24301);
  EXPECT_EQ(part(0, "icon").item_count, 1);
  EXPECT_EQ(part(0, "icon").item_quality, SkyShop::kQuality);
  EXPECT_EQ(part(0, "兑换").props.at("goodsId"), 24301);
}

TEST_F(SkyShopTest, APanelShowsBothPricesAndAFragmentTheOfferDoesNotNameReadsZero) {
  addBagEntry(SkyShop::kCanHunID, 5);
  addBagEntry(SkyShop::kCanPoID, 9);
  open();
  struct Case {
    const char* what;
    std::string offer;
    std::string prices;
  };
  // The order matters, as every case redraws panel 0. The second names 23511 before 23510 and
  // still gives 8/4, so prices are matched by goods id and not by position. It also leaves a 4
  // that the third case must reset to 0.
  const Case cases[] = {
      {"both fragments", offer(24301, 30, 2), "30/2 kept 30/2"},
      {"a third goods changes nothing",
       R"({"goodsId":24301,"cutGoods":[{"goodsId":23511,"num":4},{"goodsId":20001,"num":99},{"goodsId":23510,"num":8}]})",
       "8/4 kept 8/4"},
      {"the remnant spirits missing: 0, not the price drawn before",
       R"({"goodsId":24301,"cutGoods":[{"goodsId":23510,"num":12}]})", "12/0 kept 12/0"},
      {"no price entries", R"({"goodsId":24301,"cutGoods":[]})", "0/0 kept 0/0"},
      {"an empty record for the entries", R"({"goodsId":24301,"cutGoods":{}})", "0/0 kept 0/0"},
      {"no cutGoods at all", offer(24301, 7, 3) + R"(,{"goodsId":24302})", "7/3 kept 7/3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serverSends(config(c.offer));
    EXPECT_EQ(prices(0), c.prices);
    // The page's stock and the panels' prices share their label names and never overwrite each
    // other.
    EXPECT_EQ(control(std::string(kPage) + "/残魂数量").text, "5");
    EXPECT_EQ(control(std::string(kPage) + "/残魄数量").text, "9");
  }
  // Panel 1 holds 24302 from the last case, the offer without cutGoods, so a missing list reads as
  // two zeros.
  EXPECT_EQ(prices(1), "0/0 kept 0/0");
  // The acknowledgement reads the stock again, and the prices stay.
  clearBag();
  // The stock goes from 5 and 9 to 0 and 1. A fragment that has left the bag must be written as 0
  // and not keep its old count.
  addBagEntry(SkyShop::kCanPoID, 1);
  const std::size_t before = sent().size();
  serverSends(R"({"module":"SkyShop","msg_code":"OnBuyOK"})");
  EXPECT_EQ(control(std::string(kPage) + "/残魂数量").text, "0");
  EXPECT_EQ(control(std::string(kPage) + "/残魄数量").text, "1");
  EXPECT_EQ(prices(0), "7/3 kept 7/3");
  EXPECT_EQ(sent().size(), before) << "the offers are not asked for again";
}

TEST_F(SkyShopTest, TheConfirmationNamesBothPricesAndWarnsOfEquipmentTheHeroCannotWear) {
  open();
  serverSends(config(offer(24301, 30, 2) + "," + offer(30004, 6, 1)));
  struct Case {
    const char* what;
    int panel;
    bool wearable;  // the fit test at the click
    std::string text;
    std::int64_t goods;
  };
  const Case cases[] = {
      {"wearable", 0, true,
       "是否使用#(color,orange)30个逆天残魂#(color, restore)和#(color,red)2个逆天残魄#(color, restore)兑换"
       "#(color,yellow)逆天战盔#(color,restore)",
       24301},
      {"the fit test fails at the click",
       1, false,
       "是否使用#(color,orange)6个逆天残魂#(color, restore)和#(color,red)1个逆天残魄#(color, restore)兑换"
       "#(color,yellow)装备4#(color,restore)(这件装备不符合您穿戴)",
       30004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 30004 could be worn when the offers arrived, which is how it got panel 1. The answer changes
    // only now, so the warning must come from a new fit test made at the click.
    hostData(std::string(R"({"answers": {"NeedCompare": {"30004": )") + (c.wearable ? "true" : "false") +
             R"(, "*": true}}})");
    click(std::string(kPage) + "/panelmgr/[" + std::to_string(c.panel) + "]/兑换");
    const sim::SimBox& box = host().boxes().back();
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.callback, "SkyShopBuyGoods");
    // The box carries the goods id to its callback, which is called with the button's number, this
    // id and 0.
    EXPECT_EQ(box.wparam, c.goods);
    EXPECT_EQ(box.lparam, 0);
    EXPECT_EQ(box.button1 + "|" + box.button2, "确定|取消");
    // The second button sends nothing; the first buys, the warned one too.
    const std::size_t before = sent().size();
    // The callback is called directly with button 2, which leaves the box itself to be answered
    // with button 1 below.
    ASSERT_TRUE(call("SkyShopBuyGoods", {2, c.goods, 0}).ok());
    EXPECT_EQ(sent().size(), before);
    answerBox(1);
    EXPECT_EQ(sent().back(), R"({"module":"SkyShop","msg_code":"OnBuyGoods","goodsId":)" + std::to_string(c.goods) + "}");
  }
}

TEST_F(SkyShopTest, WithoutAHeroAReplyChangesNoPanelAndAClickOpensNothing) {
  open();
  serverSends(config(offer(24301)));
  host().set_hero_present(false);
  // Two offers are sent so that both possible changes would show: panel 0 overwritten, or the
  // empty panel 1 filled.
  serverSends(config(offer(24302) + "," + offer(24303)));
  click(std::string(kPage) + "/panelmgr/[0]/兑换");
  serverSends(R"({"module":"SkyShop","msg_code":"OnBuyOK"})");
  EXPECT_EQ(shown()[0], "逆天战盔");
  EXPECT_EQ(shown()[1], "-");
  EXPECT_TRUE(host().boxes().empty());
}

TEST_F(SkyShopTest, AReplyThatDoesNotReadChangesNoPanelAndOtherCodesAreIgnoredSilently) {
  open();
  serverSends(config(offer(24301)));
  struct Case {
    std::string text;
    std::string error;
  };
  // The indexes in the messages count from 0. In the second case offer 0 reads well and only offer
  // 1 fails, yet panel 0 must keep 24301, so a reply has to be read to its end before any panel is
  // touched.
  const Case cases[] = {
      {R"({"module":"SkyShop","msg_code":"RequestCfg"})", "SkyShop/RequestCfg: field 'config' is missing"},
      {config(offer(24302) + R"(,{"cutGoods":[]})"), "SkyShop/RequestCfg: config[1]: field 'goodsId' is missing"},
      {config(R"({"goodsId":24302,"cutGoods":[{"num":3}]})"),
       "SkyShop/RequestCfg: config[0]/cutGoods[0]: field 'goodsId' is missing"},
      {config(R"({"goodsId":24302,"cutGoods":[{"goodsId":23511}]})"),
       "SkyShop/RequestCfg: config[0]/cutGoods[0]: field 'num' is missing"},
      {config(R"({"goodsId":24302,"cutGoods":5})"),
       "SkyShop/RequestCfg: config[0]: field 'cutGoods' is not a list (got an integer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    expectFailure(c.error);
    EXPECT_EQ(serverSends(c.text).error, c.error);
    EXPECT_EQ(shown()[0], "逆天战盔");
    EXPECT_EQ(prices(0), "30/2 kept 30/2");
  }
  // The mark is taken after the failing replies, so their error lines are not counted here.
  const std::size_t from = mark();
  serverSends(R"({"module":"SkyShop","msg_code":"OnOpen"})");
  EXPECT_TRUE(lines_since(from, {"trace", "error"}).empty());
}

}  // namespace
}  // namespace fl::test

// The shop main window 1032 with its three tabs (the peach garden, the special shop, the
// set-equipment exchange page), opened by its events and by the shop guide; the special shop's
// offers, goods and pets, its confirmation and purchase, its stock, and lists that do not read.
#include "trade/shop_special.h"

#include "growth/peach_wnd.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using trade::SpecialShop;

const std::string kOpenRequest = R"({"module":"specialShop","msg_code":"OnOpenRequest"})";
const std::string kSkyRequest = R"({"module":"SkyShop","msg_code":"RequestCfg"})";

std::string offer_list(std::string_view offers) {
  return R"({"module":"specialShop","msg_code":"OnShowWnd","goodsList":[)" + std::string(offers) + "]}";
}

// `count` goods offers 24201, 24202... priced 10, 11...
std::string goods_offers(int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += (i ? "," : "") + std::string(R"({"goodsID":)") + std::to_string(24201 + i) + R"(,"price":)" +
           std::to_string(10 + i) + "}";
  return out;
}

constexpr int kPanels = 8;

class SpecialShopTest : public LayerTest {
 protected:
  SpecialShop& shop() { return *layer().module<SpecialShop>(); }
  void open() { host().ShowWnd(SpecialShop::kMainWndID, 1); }
  std::string shop_path() { return host().find("1032/1025") ? "1032/1025" : "1025"; }
  sim::SimWindow& part(int k, std::string_view name) {
    return control(shop_path() + "/panelmgr/[" + std::to_string(k) + "]/" + std::string(name));
  }
  std::vector<bool> panels_shown() {
    std::vector<bool> out;
    for (int k = 0; k < kPanels; ++k)
      out.push_back(control(shop_path() + "/panelmgr/[" + std::to_string(k) + "]").visible);
    return out;
  }
  /// Which of the three pages are shown, and the window's title, help animation and flip page.
  std::string tabs() {
    std::string out;
    for (const char* page : {"1032/822", "1032/1025", "1032/1069"})
      out += control(page).visible ? "+" : "-";
    const sim::SimWindow& help = control("1032/问号");
    out += " " + control("1032/标题").text + (help.visible ? " help" : " no help") +
           (help.playing ? " playing" : "") + " page " + std::to_string(control("1032/切换页").cur_page);
    return out;
  }
  /// What the pages did: the shows and hides below 1032 and the requests sent, since a mark.
  std::vector<std::string> page_moves(std::size_t from) {
    std::vector<std::string> out;
    for (const sim::Event& e : events_since(from)) {
      if ((e.kind == "show" || e.kind == "hide") && e.text.starts_with("1032/") && e.text != "1032/问号")
        out.push_back(e.kind + " " + e.text.substr(5));
      if (e.kind == "send") out.push_back(SentMessage(e.text).module() + " " + SentMessage(e.text).code());
    }
    return out;
  }
};

// ---- the shop main window -----------------------------------------------------------------------

TEST_F(SpecialShopTest, TheFirstOpeningAdoptsTheThreePagesAndShowsThePeachGarden) {
  EXPECT_FALSE(window(1032).visible);
  EXPECT_EQ(control("1032/标题").text, "蟠桃园");
  EXPECT_FALSE(control("1032/问号").visible);
  EXPECT_FALSE(control("1032/问号").playing);
  EXPECT_NE(host().window(822), nullptr) << "the pages stand on the desktop until the first opening";
  EXPECT_EQ(control("1025/神灵石个数").text, "0");

  const std::size_t from = mark();
  open();
  for (host::WindowId page : {822, 1025, 1069}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(host().window(page), nullptr) << "no longer on the desktop";
    EXPECT_NE(host().find("1032/" + std::to_string(page)), nullptr);
  }
  EXPECT_EQ(tabs(), "+-- 蟠桃园 help playing page 0");
  EXPECT_EQ(page_moves(from), std::vector<std::string>{"show 822"}) << "the garden asks the server nothing";
  // The garden is placed 22 right of and 78 below the window's corner.
  const host::XRect main = window(1032).screen_rect(), garden = control("1032/822").screen_rect();
  EXPECT_EQ(garden.left - main.left, SpecialShop::kPageLeft);
  EXPECT_EQ(garden.top - main.top, SpecialShop::kPageTop);
  EXPECT_EQ(shop().current_tab(), 0);
}

TEST_F(SpecialShopTest, ATabButtonShowsItsPageAloneAndAPageShownAgainAsksAgain) {
  open();
  struct Case {
    std::int64_t tag;
    std::string tabs;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {1, "-+- 神工商店 no help page 1", {"hide 822", "show 1025", "specialShop OnOpenRequest"}},
      {2, "--+ 逆天商店 no help page 2", {"hide 1025", "show 1069", "SkyShop RequestCfg"}},
      {2, "--+ 逆天商店 no help page 2", {"hide 1069", "show 1069", "SkyShop RequestCfg"}},
      {0, "+-- 蟠桃园 help playing page 0", {"hide 1069", "show 822"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::size_t from = mark();
    host().flip_to("1032/切换页", c.tag);
    EXPECT_EQ(tabs(), c.tabs);
    EXPECT_EQ(page_moves(from), c.moves);
  }
  // A tab button whose tag names no tab changes nothing.
  control("1032/切换页/逆天商店页").tag1 = 3;
  const std::size_t from = mark();
  host().flip_to("1032/切换页", 3);
  EXPECT_EQ(tabs(), "+-- 蟠桃园 help playing page 2") << "only the host turned the flip control";
  EXPECT_TRUE(page_moves(from).empty());
}

TEST_F(SpecialShopTest, EachWindowEventOpensTheWindowOnTabZeroAndThenOnItsTab) {
  struct Case {
    std::int64_t event;
    std::string tabs;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {82001, "+-- 蟠桃园 help playing page 0", {"show 822", "hide 822", "show 822"}},
      {82005, "-+- 神工商店 no help page 1", {"show 822", "hide 822", "show 1025", "specialShop OnOpenRequest"}},
      {82006, "--+ 逆天商店 no help page 2", {"show 822", "hide 822", "show 1069", "SkyShop RequestCfg"}},
      {99999, "+-- 蟠桃园 help playing page 0", {"show 822"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    restart();
    const std::size_t from = mark();
    host().OnEvent(SpecialShop::kMainWndID, c.event, 7, 8);
    EXPECT_TRUE(window(1032).visible);
    EXPECT_EQ(tabs(), c.tabs);
    EXPECT_EQ(page_moves(from), c.moves);
  }

  // An event while the window is open turns the tab without a new opening.
  const std::size_t from = mark();
  host().OnEvent(SpecialShop::kMainWndID, 82005, 0, 0);
  EXPECT_EQ(tabs(), "-+- 神工商店 no help page 1");
  EXPECT_EQ(page_moves(from), (std::vector<std::string>{"hide 822", "show 1025", "specialShop OnOpenRequest"}));
}

TEST_F(SpecialShopTest, TheShopGuideTurnsTheWindowToTheSpecialShopAfterTheOpeningChoseTheGarden) {
  ASSERT_TRUE(call("OnAcceptTask", {1182}).ok());
  const std::size_t from = mark();
  open();
  EXPECT_EQ(page_moves(from), (std::vector<std::string>{"show 822", "hide 822", "show 1025", "specialShop OnOpenRequest"}));
  EXPECT_EQ(tabs(), "-+- 神工商店 no help page 1");
  // The guide's event came after the opening's own tab 0.
  const std::vector<std::string> lines = lines_since(from, {"show", "host"});
  const auto at = [&](std::string_view line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("show 1032/822"), at("host OnEvent 1032 82005 0 0"));
  EXPECT_LT(at("host OnEvent 1032 82005 0 0"), at("show 1032/1025"));
}

TEST_F(SpecialShopTest, EveryOpeningStartsOnTheGardenAndClosingHidesTheWindowAlone) {
  open();
  host().flip_to("1032/切换页", 2);
  click("1032/关闭按钮");
  EXPECT_FALSE(window(1032).visible);
  EXPECT_TRUE(control("1032/1069").visible) << "the pages keep their own flags";

  // The garden's refresh runs on after a close that left it shown, until an opening hides and
  // shows it again.
  open();
  EXPECT_EQ(tabs(), "+-- 蟠桃园 help playing page 0");
  click("1032/关闭按钮");
  EXPECT_EQ(host().timers().count({"peach_flush_time", growth::PeachWnd::kTimerId}), 1u);
  const std::size_t from = mark();
  open();
  EXPECT_EQ(tabs(), "+-- 蟠桃园 help playing page 0");
  EXPECT_EQ(page_moves(from), (std::vector<std::string>{"hide 822", "show 822"}));
  EXPECT_EQ(host().timers().count({"peach_flush_time", growth::PeachWnd::kTimerId}), 1u);
}

TEST_F(SpecialShopTest, TheHelpAnimationTogglesThePeachTipWindow) {
  open();
  ASSERT_FALSE(window(823).visible);
  click("1032/问号");
  EXPECT_TRUE(window(823).visible);
  click("1032/问号");
  EXPECT_FALSE(window(823).visible);
}

// A table with the shop's module alone: the garden and the exchange page are not there.
constexpr core::ModuleRow kAloneHost[] = {
    {"Main", [](core::Runtime& rt) { rt.load_module_reporting("Data/Scp/logic/window/specialShop"); }},
};
constexpr core::ModuleRow kAloneLoad[] = {
    {"Data/Scp/logic/window/specialShop", &core::load_module_class<SpecialShop>},
};
constexpr core::ModuleTable kAloneTable{kAloneHost, kAloneLoad, {}};

TEST_F(SpecialShopTest, ATabWithoutItsPageChangesNothingWhenSelected) {
  restart(&kAloneTable);
  open();
  EXPECT_EQ(shop().current_tab(), -1) << "no garden: the opening selects nothing";
  EXPECT_FALSE(control("1032/问号").visible);
  host().flip_to("1032/切换页", 1);
  EXPECT_TRUE(control("1032/1025").visible);
  EXPECT_EQ(control("1032/标题").text, "神工商店");
  host().OnEvent(SpecialShop::kMainWndID, 82006, 0, 0);
  EXPECT_TRUE(control("1032/1025").visible);
  EXPECT_EQ(control("1032/标题").text, "神工商店");
  EXPECT_EQ(shop().current_tab(), 1);
}

// A load that fails at the main window, after the special shop was built and its panels bound by
// name, takes all of it back: a show or a click then reaches nothing of the module.
TEST_F(SpecialShopTest, AFailedLoadLeavesNothingThatAnswers) {
  expectFailure("load Data/Scp/logic/window/specialShop: ");
  expectMissing(R"(button "关闭按钮" in 1032)");
  restartWithHostData(R"({"layouts": [{"file": "Data/Scp/Windows/Windows_Goods2.scp", "id": 1032}]})");
  EXPECT_EQ(layer().module<SpecialShop>(), nullptr);
  const std::size_t from = mark();
  host().ShowWnd(SpecialShop::kShopWndID, 1);
  click("1025/panelmgr/[0]/兑换");
  click("1025/panelmgr/[0]/petViewBit");
  EXPECT_TRUE(host().boxes().empty());
  EXPECT_EQ(lines_since(from, {"send", "host", "failure", "error"}), std::vector<std::string>{});
}

// ---- the special shop ---------------------------------------------------------------------------

TEST_F(SpecialShopTest, OffersFillThePanelsInListOrderAndThePanelsPastTheListAreHidden) {
  open();
  host().flip_to("1032/切换页", 1);
  struct Case {
    int offers;
    int shown;
  };
  for (const Case& c : {Case{kPanels + 3, kPanels}, Case{3, 3}, Case{0, 0}, Case{kPanels, kPanels}}) {
    SCOPED_TRACE(c.offers);
    serverSends(offer_list(goods_offers(c.offers)));
    std::vector<bool> expected(kPanels, false);
    std::fill_n(expected.begin(), c.shown, true);
    EXPECT_EQ(panels_shown(), expected);
    for (int k = 0; k < c.shown; ++k) {
      EXPECT_EQ(part(k, "兑换").props.at("goodsID"), 24201 + k);
      EXPECT_EQ(part(k, "兑换").props.at("price"), 10 + k);
      EXPECT_EQ(part(k, "price").text, std::to_string(10 + k));
    }
  }
  // An empty record for the list is an empty list.
  serverSends(offer_list(goods_offers(2)));
  serverSends(R"({"module":"specialShop","msg_code":"OnShowWnd","goodsList":{}})");
  EXPECT_EQ(panels_shown(), std::vector<bool>(kPanels, false));
  // The page stands 22 right of and 78 below the window's corner.
  const host::XRect main = window(1032).screen_rect(), page = control("1032/1025").screen_rect();
  EXPECT_EQ(page.left - main.left, SpecialShop::kPageLeft);
  EXPECT_EQ(page.top - main.top, SpecialShop::kPageTop);
}

TEST_F(SpecialShopTest, APetShowsItsHeadPictureAndAGoodsInTheSamePanelLaterItsGoodsBox) {
  hostData(R"({"answers": {"GetHeadPicID": {"13202": 9120}}})");
  host().OnEvent(SpecialShop::kMainWndID, 82005, 0, 0);
  serverSends(offer_list(R"({"goodsID":24202,"price":120,"type":2,"petID":13202},)"
                         R"({"goodsID":99999,"price":7,"type":1})"));
  EXPECT_EQ(part(0, "name").text, "灵宠·火麒麟");
  EXPECT_EQ(part(0, "price").text, "120");
  EXPECT_EQ(part(0, "icon").item_goods, 0) << "a pet's goods box is empty";
  EXPECT_TRUE(part(0, "petViewBit").visible);
  EXPECT_EQ(part(0, "petViewBit").bitmap, "icon:9120");
  EXPECT_EQ(part(0, "petViewBit").props.at("petID"), 13202);
  EXPECT_EQ(part(0, "petViewBit").handlers.at(host::XWIN_EVENT_CLICK).by_name, "specialShop_petView_handler");
  // A goods id without a record still fills its goods box, without a name.
  EXPECT_EQ(part(1, "name").text, "");
  EXPECT_FALSE(part(1, "petViewBit").visible);
  EXPECT_EQ(part(1, "icon").item_goods, 99999);
  EXPECT_EQ(part(1, "icon").item_count, 1);
  EXPECT_EQ(part(1, "icon").item_quality, 0);

  // A click on the pet picture previews the pet and hides the goods tooltip.
  window(77).iface().SetVisible(true);
  const std::size_t from = mark();
  click("1032/1025/panelmgr/[0]/petViewBit");
  EXPECT_EQ(lines_since(from, {"host", "hide"}),
            (std::vector<std::string>{"host OnEvent 1020 256 13202 1", "hide 77"}));

  // The next list puts a goods where the pet was: the picture hides, the goods box fills.
  serverSends(offer_list(R"({"goodsID":24201,"price":30})"));
  EXPECT_FALSE(part(0, "petViewBit").visible);
  EXPECT_EQ(part(0, "icon").item_goods, 24201);
  EXPECT_EQ(part(0, "name").text, "神工锻锤");
}

TEST_F(SpecialShopTest, EachConfirmationBuysTheGoodsItNamedOnItsFirstButtonOnly) {
  host().OnEvent(SpecialShop::kMainWndID, 82005, 0, 0);
  serverSends(offer_list(R"({"goodsID":24201,"price":30},{"goodsID":24203,"price":5})"));
  click("1032/1025/panelmgr/[0]/兑换");
  click("1032/1025/panelmgr/[1]/兑换");
  ASSERT_EQ(host().boxes().size(), 2u);
  const sim::SimBox& first = host().boxes()[0];
  EXPECT_EQ(first.text, "是否使用#(color,orange)30个神灵之石#(color,restore)兑换#(color,orange)神工锻锤#(color,restore)");
  EXPECT_EQ(first.callback, "specialShop_buy_goods");
  EXPECT_EQ(first.wparam, 24201);
  EXPECT_EQ(first.lparam, 0);
  EXPECT_EQ(first.button1, "确定");
  EXPECT_EQ(first.button2, "取消");

  // The later box is answered first with its second button: nothing; the earlier one then buys
  // its own goods from the special shop, though the exchange page is shown by then.
  host().flip_to("1032/切换页", 2);
  const std::size_t asked_sky = sent().size();
  ASSERT_EQ(sent().back(), kSkyRequest);
  answerBox(2);
  EXPECT_EQ(sent().size(), asked_sky);
  ASSERT_TRUE(call("specialShop_buy_goods", {1, first.wparam, first.lparam}).ok());
  EXPECT_EQ(sentSince(asked_sky),
            std::vector<std::string>{R"({"module":"specialShop","msg_code":"OnBuyGoods","goodsID":24201})"});
}

TEST_F(SpecialShopTest, TheStockIsReadAtEachShowAndEachAcknowledgementButNotWithoutAHero) {
  addBagEntry(SpecialShop::kSpiritStoneID, 40);
  addBagEntry(SpecialShop::kSpiritStoneID, 5);
  open();
  host().flip_to("1032/切换页", 1);
  EXPECT_EQ(control("1032/1025/神灵石个数").text, "45");
  EXPECT_EQ(sent(), std::vector<std::string>{kOpenRequest});
  clearBag();
  addBagEntry(SpecialShop::kSpiritStoneID, 15);
  serverSends(R"({"module":"specialShop","msg_code":"OnBuyOK"})");
  EXPECT_EQ(control("1032/1025/神灵石个数").text, "15");
  EXPECT_EQ(sent().size(), 1u) << "the list is not asked for again";

  restart();
  host().set_hero_present(false);
  open();
  host().flip_to("1032/切换页", 1);
  serverSends(R"({"module":"specialShop","msg_code":"OnBuyOK"})");
  EXPECT_EQ(control("1032/1025/神灵石个数").text, "0");
  EXPECT_TRUE(sent().empty());
}

TEST_F(SpecialShopTest, AListThatDoesNotReadChangesNoPanelAndOtherCodesAreIgnoredSilently) {
  serverSends(offer_list(R"({"goodsID":24201,"price":30},{"goodsID":24202,"price":120,"type":2,"petID":13202})"));
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {R"({"module":"specialShop","msg_code":"OnShowWnd"})", "specialShop/OnShowWnd: field 'goodsList' is missing"},
      {R"({"module":"specialShop","msg_code":"OnShowWnd","goodsList":5})",
       "specialShop/OnShowWnd: field 'goodsList' is not a list (got an integer)"},
      {offer_list(goods_offers(3) + R"(,{"price":4})"), "specialShop/OnShowWnd: goodsList[3]: field 'goodsID' is missing"},
      {offer_list(R"({"goodsID":24203})"), "specialShop/OnShowWnd: goodsList[0]: field 'price' is missing"},
      {offer_list(R"({"goodsID":24203,"price":1,"type":2})"),
       "specialShop/OnShowWnd: goodsList[0]: field 'petID' is missing"},
      {offer_list(R"({"goodsID":"24203","price":1})"),
       "specialShop/OnShowWnd: goodsList[0]: field 'goodsID' is not an integer (got a text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    expectFailure(c.error);
    EXPECT_EQ(serverSends(c.text).error, c.error);
    EXPECT_EQ(panels_shown(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
    EXPECT_EQ(part(0, "name").text, "神工锻锤");
    EXPECT_TRUE(part(1, "petViewBit").visible);
  }
  // A pet id beside another type is not read; a code the shop does not know is ignored silently.
  const std::size_t from = mark();
  serverSends(offer_list(R"({"goodsID":24203,"price":1,"type":1,"petID":"x"})"));
  serverSends(R"({"module":"specialShop","msg_code":"Whatever"})");
  EXPECT_EQ(part(0, "name").text, "神工宝匣");
  EXPECT_TRUE(lines_since(from, {"trace", "error"}).empty());
}

// Each handler the host calls by name is a global of that name, bound by name where a control's
// event calls it.
TEST_F(SpecialShopTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  open();
  serverSends(offer_list(R"({"goodsID":24202,"price":120,"type":2,"petID":13202})"));
  const Value ack(std::make_shared<const boost::json::value>(
      boost::json::parse(R"({"module":"specialShop","msg_code":"OnBuyOK"})")));
  const ByName cases[] = {
      {"SpecialShop_msg_handler", "", host::XWIN_EVENT_CLICK, {ack}, {}, {}},
      {"Shop_SendOpenRequest", "1032/1025", host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(sent().back(), kOpenRequest); }},
      {"specialShop_buy_handler", "1032/1025/panelmgr/[0]/兑换", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(host().boxes().back().wparam, 24202); }},
      {"specialShop_buy_goods", "", host::XWIN_EVENT_CLICK, {1, 24202, 0}, {},
       [this] { EXPECT_EQ(lastSent("specialShop").integer("goodsID"), 24202); }},
      {"specialShop_petView_handler", "1032/1025/panelmgr/[0]/petViewBit", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(events("host").back(), "OnEvent 1020 256 13202 1"); }},
      {"specialMainWnd_OnShow", "1032", host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(tabs(), "+-- 蟠桃园 help playing page 0"); }},
      {"specialMainWnd_SwitchFlip", "1032/切换页/逆天商店页", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(tabs(), "--+ 逆天商店 no help page 2"); }},
      {"specialMainWnd_OnBtnTipsClick", "1032/问号", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_TRUE(window(823).visible); }},
      {"specialMainWnd_OnClose", "1032/关闭按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_FALSE(window(1032).visible); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

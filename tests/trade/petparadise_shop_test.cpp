// The pet-paradise shop 480 with its offers page 478: the paged list the server pushes, its page
// tabs, the host's OK box and the purchase from the page its offer was drawn on, the points and the
// notice of an exchange, the close; the level window 483 and the rule window 484; and messages that
// do not read.
#include "trade/petparadise_shop.h"

#include "trade/shop_page_test.h"

namespace fl::test {
namespace {

using trade::PetParadiseShop;

constexpr int kPanels = 6;
constexpr std::string_view kPage = "480/478";

// An "OnShowGoodsList" of some points and pages of offers.
std::string goods_list(std::int64_t points, std::string_view pages) {
  return R"({"module":"petparadiseShop","msg_code":"OnShowGoodsList","petparadisepoints":)" +
         std::to_string(points) + R"(,"goodslist":[)" + std::string(pages) + "]}";
}

std::string offer(host::GoodsId goods, int price, int number = 1, int quality = 2) {
  return R"({"goodsID":)" + std::to_string(goods) + R"(,"price":)" + std::to_string(price) + R"(,"number":)" +
         std::to_string(number) + R"(,"quality":)" + std::to_string(quality) + "}";
}

// Two pages: 24401 and 24402, then 24403.
const std::string kTwoPages = "[" + offer(24401, 200, 1, 3) + "," + offer(24402, 50, 5, 1) + "],[" +
                              offer(24403, 600, 2, 4) + "]";

class PetParadiseShopTest : public ShopPageTest {
 protected:
  PetParadiseShopTest() : ShopPageTest(std::string(kPage), kPanels) {}
  PetParadiseShop& shop() { return *layer().module<PetParadiseShop>(); }
  std::string points() { return control(std::string(kPage) + "/积分数量").text; }
  void tab(std::int64_t page) { host().flip_to("480/切换页", page); }
};

TEST_F(PetParadiseShopTest, TheWindowsAreBuiltHiddenWithTheOffersPageInsideTheShop) {
  for (host::WindowId id : {480, 483, 484})
    EXPECT_FALSE(window(id).visible) << id;
  EXPECT_EQ(host().window(478), nullptr) << "478 is the shop window's child";
  EXPECT_EQ(points(), "0");
  EXPECT_EQ(shop().current_page(), 1);
  const host::XRect main = window(480).screen_rect(), page = control(kPage).screen_rect();
  EXPECT_EQ(page.left - main.left, PetParadiseShop::kPageLeft);
  EXPECT_EQ(page.top - main.top, PetParadiseShop::kPageTop);
}

TEST_F(PetParadiseShopTest, TheListOpensTheShopOnTheCurrentPageWithItsPoints) {
  serverSends(goods_list(860, kTwoPages));
  EXPECT_TRUE(window(480).visible);
  EXPECT_TRUE(control(kPage).visible);
  EXPECT_EQ(points(), "860");
  EXPECT_EQ(shown(), names({"乐园灵果", "乐园宠粮"}));
  EXPECT_EQ(part(1, "积分数量").text, "50");
  EXPECT_EQ(part(1, "icon").item_goods, 24402);
  EXPECT_EQ(part(1, "icon").item_count, 5);
  EXPECT_EQ(part(1, "icon").item_quality, 1);
  EXPECT_EQ(part(1, "兑换").props.at("goodsID"), 24402);
  EXPECT_EQ(part(1, "兑换").props.at("price"), 50);
  EXPECT_TRUE(sent().empty()) << "the shop asks for nothing";

  // A tab draws its page; a list that arrives on page 2 redraws page 2 with its own points.
  struct Case {
    const char* what;
    std::int64_t tab;  // 0: a new list instead
    std::string list;
    std::vector<std::string> shown;
    std::int64_t page;
    int flip;
    std::string points;  // kept through the tabs
  };
  const Case cases[] = {
      {"page 2", 2, "", names({"乐园灵蛋"}), 2, 1, "860"},
      {"a new list on page 2", 0, "[" + offer(24401, 1) + "],[" + offer(24404, 9) + "," + offer(24403, 8) + "]",
       names({"乐园羽衣", "乐园灵蛋"}), 2, 1, "420"},
      {"a tab past the list's pages", 3, "", names({}), 3, 2, "420"},
      {"page 1 again", 1, "", names({"乐园灵果"}), 1, 0, "420"},
      {"a new list whose first page is an empty record", 0, "{},[" + offer(24403, 8) + "]", names({}), 1, 0, "420"},
      {"its second page", 2, "", names({"乐园灵蛋"}), 2, 1, "420"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.tab != 0)
      tab(c.tab);
    else
      serverSends(goods_list(420, c.list));
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(shop().current_page(), c.page);
    EXPECT_EQ(control("480/切换页").cur_page, c.flip);
    EXPECT_EQ(points(), c.points);
  }
}

TEST_F(PetParadiseShopTest, ClosingReturnsToPageOneAndTheNextListOpensThere) {
  serverSends(goods_list(860, kTwoPages));
  tab(2);
  click("480/关闭按钮");
  EXPECT_FALSE(window(480).visible);
  EXPECT_EQ(shop().current_page(), 1);
  EXPECT_EQ(control("480/切换页").cur_page, 0);
  EXPECT_EQ(shop().goods_list().pages(), 2u) << "the held list survives the close";
  // An empty record for the list is a list of no pages: the shop opens with every panel hidden.
  serverSends(R"({"module":"petparadiseShop","msg_code":"OnShowGoodsList","petparadisepoints":3,"goodslist":{}})");
  EXPECT_EQ(shop().goods_list().pages(), 0u);
  EXPECT_EQ(shown(), names({}));
  click("480/关闭按钮");
  serverSends(goods_list(700, kTwoPages));
  EXPECT_TRUE(window(480).visible);
  EXPECT_EQ(shown(), names({"乐园灵果", "乐园宠粮"}));
  EXPECT_EQ(points(), "700");
}

TEST_F(PetParadiseShopTest, AnOkBuysFromThePageTheOfferWasDrawnOnAndAnyOtherAnswerNothing) {
  serverSends(goods_list(860, kTwoPages));
  tab(2);
  click(std::string(kPage) + "/panelmgr/[0]/兑换");
  ASSERT_EQ(host().boxes().size(), 1u);
  const sim::SimBox& box = host().boxes().back();
  EXPECT_EQ(box.text, "是否使用#(color, orange)600积分#(color, restore)兑换#(color,orange)乐园灵蛋#(color,restore)");
  EXPECT_EQ(box.title, "");
  EXPECT_EQ(box.style, host::MB_STYLE_CONFIRM);
  EXPECT_EQ(box.callback, "PetParadiseConfirmBuy");
  EXPECT_EQ(box.wparam, 24403);
  EXPECT_EQ(box.lparam, 0);
  ASSERT_EQ(shop().pending().size(), 1u);
  EXPECT_EQ(shop().pending()[0].page, 2);

  // The player turns to page 1 before answering: the buy still names page 2.
  tab(1);
  answerBox(host::WE_AW_MSGOK);
  EXPECT_EQ(lastSent("petparadiseShop"),
            msg(R"({"module":"petparadiseShop","msg_code":"BuyGoods","goodsid":24403,"pageindex":2})"));
  EXPECT_TRUE(shop().pending().empty());

  // Any other answer sends nothing: the first button of another box, the box closed.
  for (int answer : {int{host::WE_AW_BTN1_CLICKED}, int{host::WE_AW_MSGNO}, 0}) {
    SCOPED_TRACE(answer);
    click(std::string(kPage) + "/panelmgr/[1]/兑换");
    const std::size_t before = sent().size();
    answerBox(answer);
    EXPECT_EQ(sent().size(), before);
  }
  EXPECT_TRUE(shop().pending().empty()) << "every answer closes its box";

  // Two boxes open at once: each buys its own goods from the page it was drawn on, whichever is
  // answered first.
  click(std::string(kPage) + "/panelmgr/[0]/兑换");
  const sim::SimBox earlier = host().boxes().back();
  tab(2);
  click(std::string(kPage) + "/panelmgr/[0]/兑换");
  ASSERT_TRUE(call("PetParadiseConfirmBuy", {host::WE_AW_MSGOK, earlier.wparam, 0}).ok());
  EXPECT_EQ(lastSent("petparadiseShop"),
            msg(R"({"module":"petparadiseShop","msg_code":"BuyGoods","goodsid":24401,"pageindex":1})"));
  answerBox(host::WE_AW_MSGOK);
  EXPECT_EQ(lastSent("petparadiseShop"),
            msg(R"({"module":"petparadiseShop","msg_code":"BuyGoods","goodsid":24403,"pageindex":2})"));

  // The open boxes remembered are bounded: the oldest is forgotten, and its answer buys from the
  // page drawn when it comes.
  tab(1);
  click(std::string(kPage) + "/panelmgr/[1]/兑换");
  tab(2);
  for (std::size_t i = 0; i < PetParadiseShop::kMaxPending; ++i)
    click(std::string(kPage) + "/panelmgr/[0]/兑换");
  EXPECT_EQ(shop().pending().size(), PetParadiseShop::kMaxPending);
  ASSERT_TRUE(call("PetParadiseConfirmBuy", {host::WE_AW_MSGOK, 24402, 0}).ok());
  EXPECT_EQ(lastSent("petparadiseShop"),
            msg(R"({"module":"petparadiseShop","msg_code":"BuyGoods","goodsid":24402,"pageindex":2})"));
  EXPECT_EQ(shop().pending().size(), PetParadiseShop::kMaxPending);
}

TEST_F(PetParadiseShopTest, TheAcknowledgementShowsThePointsAndTheNoticeAndTheTabsKeepThem) {
  serverSends(goods_list(860, kTwoPages));
  const std::size_t before = sent().size();
  serverSends(R"({"module":"petparadiseShop","msg_code":"OnBuyOK","petparadisepoints":660,"goodsid":24401,"price":200})");
  EXPECT_EQ(points(), "660");
  EXPECT_EQ(events("notice").back(), "float 兑换乐园灵果成功，消耗宠物乐园积分200点。");
  tab(2);
  EXPECT_EQ(points(), "660");
  EXPECT_EQ(sent().size(), before) << "the list is not asked for again";
  // A goods without a record is named by nothing.
  serverSends(R"({"module":"petparadiseShop","msg_code":"OnBuyOK","petparadisepoints":600,"goodsid":99999,"price":60})");
  EXPECT_EQ(events("notice").back(), "float 兑换成功，消耗宠物乐园积分60点。");
}

TEST_F(PetParadiseShopTest, TheLevelAndRuleWindowsOpenOnTheirMessagesAndCloseOnTheirButtons) {
  serverSends(R"({"module":"petparadiselevelwnd","msg_code":"ShowLevelWnd","level":3,"currleveltimes":12})");
  EXPECT_TRUE(window(483).visible);
  EXPECT_EQ(control("483/当前等级").text, "3");
  EXPECT_EQ(control("483/当前通关").text, "12");
  click("483/关闭按钮");
  EXPECT_FALSE(window(483).visible);

  serverSends(R"({"module":"petparadiserulewnd","msg_code":"ShowRuleWnd"})");
  EXPECT_TRUE(window(484).visible);
  click("484/关闭按钮");
  EXPECT_FALSE(window(484).visible);

  // Codes the handlers do not know are ignored without a trace.
  const std::size_t from = mark();
  for (std::string_view module : {"petparadiseShop", "petparadiselevelwnd", "petparadiserulewnd"})
    serverSends(R"({"module":")" + std::string(module) + R"(","msg_code":"Whatever"})");
  EXPECT_TRUE(lines_since(from, {"trace", "error", "show"}).empty());
}

TEST_F(PetParadiseShopTest, AMessageThatDoesNotReadChangesNothing) {
  serverSends(goods_list(860, kTwoPages));
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {goods_list(5, "[" + offer(24404, 1) + "],[" + offer(24403, 1) + R"(,{"goodsID":24402,"price":1,"number":1}])"),
       "petparadiseShop/OnShowGoodsList: goodslist[1][1]: field 'quality' is missing"},
      {goods_list(5, "[" + offer(24404, 1) + "],5"),
       "petparadiseShop/OnShowGoodsList: field 'goodslist[1]' is not a list (got an integer)"},
      {R"({"module":"petparadiseShop","msg_code":"OnShowGoodsList","petparadisepoints":5})",
       "petparadiseShop/OnShowGoodsList: field 'goodslist' is missing"},
      {R"({"module":"petparadiseShop","msg_code":"OnShowGoodsList","goodslist":[]})",
       "petparadiseShop/OnShowGoodsList: field 'petparadisepoints' is missing"},
      {R"({"module":"petparadiseShop","msg_code":"OnBuyOK","petparadisepoints":5,"goodsid":24401})",
       "petparadiseShop/OnBuyOK: field 'price' is missing"},
      {R"({"module":"petparadiselevelwnd","msg_code":"ShowLevelWnd","level":"3","currleveltimes":1})",
       "petparadiselevelwnd/ShowLevelWnd: field 'level' is not an integer (got a text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    expectFailure(c.error);
    EXPECT_EQ(serverSends(c.text).error, c.error);
  }
  EXPECT_EQ(points(), "860");
  EXPECT_EQ(shop().held_points(), 860);
  EXPECT_EQ(shown(), names({"乐园灵果", "乐园宠粮"}));
  EXPECT_TRUE(events("notice").empty());
  EXPECT_FALSE(window(483).visible);
  // The held list is the one before: its second page still draws.
  tab(2);
  EXPECT_EQ(shown(), names({"乐园灵蛋"}));
}

// Each handler the host calls by name is a global of that name, bound by name where a control's
// event calls it.
TEST_F(PetParadiseShopTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  serverSends(goods_list(860, kTwoPages));
  const auto message = [](std::string_view text) {
    return Value(std::make_shared<const boost::json::value>(boost::json::parse(text)));
  };
  const ByName cases[] = {
      {"PetParadiseShopMsgHandler", "", host::XWIN_EVENT_CLICK,
       {message(R"({"module":"petparadiseShop","msg_code":"OnBuyOK","petparadisepoints":1,"goodsid":24401,"price":2})")},
       {}, [this] { EXPECT_EQ(points(), "1"); }},
      {"PetParadiseShopBuyHandler", std::string(kPage) + "/panelmgr/[1]/兑换", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(host().boxes().back().wparam, 24402); }},
      {"PetParadiseConfirmBuy", "", host::XWIN_EVENT_CLICK, {host::WE_AW_MSGOK, 24402, 0}, {},
       [this] { EXPECT_EQ(lastSent("petparadiseShop").integer("pageindex"), 1); }},
      {"PetParadiseShopMainWndFlipSwitch", "480/切换页/第二页", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(shown(), names({"乐园灵蛋"})); }},
      {"PetParadiseShopClose", "480/关闭按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_FALSE(window(480).visible); }},
      {"PetParadiseLevelWndMsgHandler", "", host::XWIN_EVENT_CLICK,
       {message(R"({"module":"petparadiselevelwnd","msg_code":"ShowLevelWnd","level":4,"currleveltimes":2})")}, {},
       [this] { EXPECT_TRUE(window(483).visible); }},
      {"PetParadiseLevelWndClose", "483/关闭按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_FALSE(window(483).visible); }},
      {"PetParadiseRuleWndMsgHandler", "", host::XWIN_EVENT_CLICK,
       {message(R"({"module":"petparadiserulewnd","msg_code":"ShowRuleWnd"})")}, {},
       [this] { EXPECT_TRUE(window(484).visible); }},
      {"PetParadiseRuleWndClose", "484/关闭按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_FALSE(window(484).visible); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

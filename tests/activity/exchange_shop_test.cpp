// The exchange shop protocol's common steps: the walk of offers over a page's panels, the named
// integers a buy button keeps, and the two-button confirmation whose first button alone buys;
// through the festival shop, and on a page of its own for what only other shops use.
#include "activity/exchange_shop.h"

#include "activity/festival_shop.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

namespace exchange = activity::exchange;

std::string festival_list(int offers) {
  std::string list;
  for (int i = 0; i < offers; ++i)
    list += (i ? "," : "") + std::string(R"({"goodsID":)") + std::to_string(24000 + i) +
            R"(,"goldType":2,"goldNum":)" + std::to_string(10 + i) + "}";
  return R"({"module":"FestShop","msg_code":"OnShowWnd","goodsList":[)" + list + "]}";
}

// A page of ten panels with a name label and a buy button each, built apart from any shop.
constexpr std::string_view kTenPanels = R"({"layouts": [{"file": "T", "id": 7001, "visible": true,
  "controls": [{"name": "scrollmgr", "kind": "scrollmgr", "controls": [{"name": "panelmgr",
    "kind": "panelmgr", "panels": 10, "panel": [{"name": "name", "kind": "label"},
                                                {"name": "兑换", "kind": "button"}]}]}]},
  {"file": "T", "id": 7002, "visible": true, "controls": [{"name": "panelmgr", "kind": "panelmgr"}]}]})";

struct Parts {
  core::Ref<host::ILabel> name;
  core::Ref<host::IButton> buy;
};

struct Offer {
  std::int64_t goodsId = 0;
  std::int64_t canhunNum = 0;
  std::int64_t canpoNum = 0;
};
constexpr exchange::ButtonProperty<Offer> kProps[] = {
    {"goodsId", &Offer::goodsId}, {"canhunNum", &Offer::canhunNum}, {"canpoNum", &Offer::canpoNum}};
constexpr exchange::ButtonProperty<Offer> kIdOnly[] = {{"goodsId", &Offer::goodsId}};

class ExchangeShopTest : public LayerTest {
 protected:
  core::Ref<host::IWindow> page(host::WindowId id) {
    hostData(kTenPanels);
    host::IWindow* w = host().core().createWindow("T", id);
    if (!w) throw std::runtime_error("no test page");
    return core::hold(*w, "test");
  }
  exchange::OfferPanels<Parts> panels_of(const core::Ref<host::IWindow>& w) {
    exchange::OfferPanels<Parts> panels;
    panels.build(w, [](const core::Ref<host::IWindow>& p) {
      return Parts{core::need<host::ILabel>(p, "name"), core::need<host::IButton>(p, "兑换")};
    });
    return panels;
  }
  std::vector<std::string> shown_names(const exchange::OfferPanels<Parts>& panels) {
    std::vector<std::string> out;
    for (const auto& p : panels.panels())
      out.push_back(p.window->IsVisible() ? p.parts.name->getText() : "-");
    return out;
  }
};

TEST_F(ExchangeShopTest, OffersPastTheLastPanelAreNotShownAndPanelsPastTheLastOfferAreHidden) {
  host().ShowWnd(activity::FestivalShop::kMainWndID, 1);
  serverSends(festival_list(7));
  for (int k = 0; k < 6; ++k) {
    const sim::SimWindow& buy = control("1050/1051/panelmgr/[" + std::to_string(k) + "]/兑换");
    EXPECT_TRUE(control("1050/1051/panelmgr/[" + std::to_string(k) + "]").visible) << k;
    EXPECT_EQ(buy.props.at("goodsID"), 24000 + k);
    EXPECT_EQ(buy.props.at("goldNum"), 10 + k);
  }
  serverSends(festival_list(2));
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(control("1050/1051/panelmgr/[" + std::to_string(k) + "]").visible, k < 2) << k;
}

TEST_F(ExchangeShopTest, AShopThatLeavesOffersOutFillsTheFirstPanelsWithTheListedOnes) {
  auto panels = panels_of(page(7001));
  ASSERT_EQ(panels.size(), 10u);
  // Twelve offers, the third and fifth left out: only the first ten are considered.
  const std::size_t filled = panels.draw(
      12, [](std::size_t i) { return i != 2 && i != 4; },
      [](std::size_t i, const auto& p) { p.parts.name->setText(std::to_string(i + 1)); });
  EXPECT_EQ(filled, 8u);
  EXPECT_EQ(shown_names(panels),
            (std::vector<std::string>{"1", "2", "4", "6", "7", "8", "9", "10", "-", "-"}));
  // Every offer listed: the plain walk.
  EXPECT_EQ(
      panels.draw(3, [](std::size_t i, const auto& p) { p.parts.name->setText("#" + std::to_string(i)); }),
      3u);
  EXPECT_EQ(shown_names(panels),
            (std::vector<std::string>{"#0", "#1", "#2", "-", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(panels.at(10), nullptr);
}

TEST_F(ExchangeShopTest, APageWithoutItsManagersIsAFaultNamingTheMissingOne) {
  const core::Ref<host::IWindow> w = page(7002);
  expectMissing("scroll manager \"scrollmgr\" in 7002");
  try {
    panels_of(w);
    ADD_FAILURE() << "built without a scroll manager";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "window 7002 has no scroll manager scrollmgr");
  }
}

TEST_F(ExchangeShopTest, AButtonKeepsItsOffersNumbersAsNamedIntegers) {
  auto panels = panels_of(page(7001));
  host::IButton& buy = *panels.at(0)->parts.buy;
  const Offer offer{std::int64_t{1} << 40, 30, -2};
  exchange::store(buy, offer, kProps);
  const Offer back = exchange::load(buy, kProps);
  EXPECT_EQ(back.goodsId, offer.goodsId) << "64-bit";
  EXPECT_EQ(back.canhunNum, 30);
  EXPECT_EQ(back.canpoNum, -2);
  // A table reads only its own names; what a control never kept reads 0.
  const Offer id_only = exchange::load(buy, kIdOnly);
  EXPECT_EQ(id_only.goodsId, offer.goodsId);
  EXPECT_EQ(id_only.canhunNum, 0);
  EXPECT_EQ(exchange::load(*panels.at(1)->parts.buy, kProps).goodsId, 0);
}

TEST_F(ExchangeShopTest, TheFestivalShopsConfirmationActsOnExactlyWhatTheBoxNamed) {
  host().ShowWnd(activity::FestivalShop::kMainWndID, 1);
  serverSends(festival_list(2));
  click("1050/1051/panelmgr/[1]/兑换");
  const std::size_t sends = sent().size();
  // Whatever is drawn since, the box buys the goods it named.
  serverSends(festival_list(1));
  call("festShop_buy_goods", {host::WE_AW_BTN1_CLICKED, 24001, 0});
  ASSERT_EQ(sent().size(), sends + 1);
  EXPECT_EQ(lastSent("FestShop").integer("goodsID"), 24001);
  // A confirmation whose goods id is not a number fails that call, and the box counts as closed;
  // so does one whose second parameter is not one, or a refusal whose goods id is not.
  struct Bad {
    Args args;
    std::string error;
  };
  const Bad bad[] = {
      {{host::WE_AW_BTN1_CLICKED}, "festShop_buy_goods: wparam is not an integer (got nil)"},
      {{host::WE_AW_BTN1_CLICKED, 24001}, "festShop_buy_goods: lparam is not an integer (got nil)"},
      {{host::WE_AW_BTN1_CLICKED, 24001, "0"}, "festShop_buy_goods: lparam is not an integer (got text)"},
      {{host::WE_AW_BTN2_CLICKED, "x", 0}, "festShop_buy_goods: wparam is not an integer (got text)"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.error);
    click("1050/1051/panelmgr/[0]/兑换");
    ASSERT_TRUE(layer().module<activity::FestivalShop>()->msgBoxIsOpen());
    expectFailure("festShop_buy_goods: " + b.error);
    EXPECT_EQ(call("festShop_buy_goods", b.args).error, b.error);
    EXPECT_FALSE(layer().module<activity::FestivalShop>()->msgBoxIsOpen());
  }
  EXPECT_EQ(sent().size(), sends + 1);
  EXPECT_EQ(exchange::goods_name(host(), 24999), "");
  EXPECT_EQ(exchange::goods_name(host(), 21221), "节日星尘");
}

}  // namespace
}  // namespace fl::test

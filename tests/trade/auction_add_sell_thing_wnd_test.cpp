// The trading house's sell window 596: a goods from the bag by double-click (the first listener of
// the bag double-click list) or a pet through the picker, the reference price, listing for ingots,
// and the bag-entry locks.
#include "trade/auction_add_sell_thing_wnd.h"
#include "trade/auction_fixture.h"

namespace fl::test {
namespace {

using trade::AuctionAddSellThingWnd;

constexpr std::int64_t kSword = 9001;  // an unbound sword in the bag
constexpr std::int64_t kBound = 9002;  // a bound one
constexpr std::int64_t kStone = 9003;  // an unbound stone
constexpr std::int64_t kPet = 7001;    // a pet of the hero
constexpr std::int64_t kPicker = 807;  // the pet picker window of the host data

class AuctionSellWndTest : public AuctionTest {
 protected:
  AuctionSellWndTest() {
    using boost::json::object;
    host().apply_hero(
        object{{"bag",
                boost::json::array{
                    object{{"goods", 11105},
                           {"uid", kSword},
                           {"props", object{{"enProp_Level", 30},
                                            {"enProp_Goods_GoodsID", 11105},
                                            {"enProp_Goods_Quality", 3},
                                            {"enProp_Goods_StarLevel", 2}}}},
                    object{{"goods", 11106}, {"uid", kBound}, {"bound", true}},
                    object{{"goods", 24006},
                           {"uid", kStone},
                           {"props", object{{"enProp_Level", 1}, {"enProp_Goods_GoodsID", 24006}}}},
                }},
               {"pets", boost::json::array{object{{"uid", kPet},
                                                  {"name", "小白"},
                                                  {"props", object{{"enProp_Level", 45},
                                                                   {"enProp_NPC_MonsterID", 3101},
                                                                   {"enProp_NPC_Cur_Growth", 4},
                                                                   {"enProp_NPC_Cur_ClassLevel", 3}}}}}}});
  }
  AuctionAddSellThingWnd& wnd() { return *runtime().module<AuctionAddSellThingWnd>(); }
  /// The bag double-click as the host reports it: whether it was consumed.
  Value dblclick(std::int64_t uid) { return call("api_packet_add_goods", {uid}).value; }
  bool locked(std::int64_t uid) {
    return host().hero().bag.entry(host::UID{static_cast<std::uint64_t>(uid)})->locked;
  }
  std::int64_t price() { return control("596/一口价值").money; }
  void price_reply(std::int64_t uid, std::int64_t level, std::int64_t id, std::int64_t fixprice) {
    serverSends(R"({"module":"Auction","msg_code":"cb_request_price","uidThing":")" + std::to_string(uid) +
                R"(","nLevel":)" + std::to_string(level) + R"(,"nId":)" + std::to_string(id) +
                R"(,"quality":3,"nStarLevel":2,"bidprice":5,"fixprice":)" + std::to_string(fixprice) + "}");
  }
};

TEST_F(AuctionSellWndTest, ShowingItResetsThePriceAndBringsTheBagBesideIt) {
  control("596/一口价值").money = 55;
  show(596);
  EXPECT_EQ(price(), 0);
  EXPECT_EQ(control("596/一口价值").money_type, host::enMoneyType_Ingot);
  EXPECT_TRUE(window(68).visible);
  EXPECT_EQ(window(68).rect.left, window(596).rect.left + window(596).rect.width + 15);
  click("596/背包");
  EXPECT_FALSE(window(68).visible);
}

TEST_F(AuctionSellWndTest, ADoubleClickPutsAnUnboundGoodsInTheSlotAndLocksIt) {
  // Hidden: not consumed, the bag handles it as usual.
  EXPECT_EQ(dblclick(kSword), Value(false));
  EXPECT_FALSE(locked(kSword));

  show(596);
  const auto before = sent().size();
  EXPECT_EQ(dblclick(kSword), Value(true));
  EXPECT_TRUE(locked(kSword));
  EXPECT_EQ(control("596/拍卖品vb").item_uid.value, static_cast<std::uint64_t>(kSword));
  EXPECT_EQ(sentSince(before),
            std::vector<std::string>{R"({"module":"Auction","msg_code":"request_price",)"
                                     R"("uidThing":"9001","nLevel":30,"nId":11105,"quality":3,)"
                                     R"("nStarLevel":2})"});
  // The goods already in the slot is locked: the double-click goes on to the bag.
  EXPECT_EQ(dblclick(kSword), Value(false));

  // A bound goods is refused and consumed; the slot keeps what it held.
  EXPECT_EQ(dblclick(kBound), Value(true));
  EXPECT_EQ(last("notice"), "float 只有不绑定的物品可以在交易行上架");
  EXPECT_EQ(wnd().slot_uid(), "9001");

  // A second goods unlocks the first.
  EXPECT_EQ(dblclick(kStone), Value(true));
  EXPECT_FALSE(locked(kSword));
  EXPECT_TRUE(locked(kStone));
  EXPECT_EQ(wnd().slot_uid(), "9003");
}

TEST_F(AuctionSellWndTest, AUidWithoutBagEntryIsTracedAndNotConsumed) {
  show(596);
  EXPECT_EQ(dblclick(4242), Value(false));
  EXPECT_EQ(last("trace"),
            "auction_add_sell_packet_listen error cannot find pCGoods by "
            "GetPacketPart():GetContainerGoods2() :4242");
  EXPECT_EQ(call("api_packet_add_goods", {"no uid"}).value, Value(false));
  EXPECT_EQ(last("trace"),
            "auction_add_sell_packet_listen error cannot find pCGoods by "
            "GetPacketPart():GetContainerGoods2() :no uid");
  // The uid as decimal text is a uid too.
  EXPECT_EQ(call("api_packet_add_goods", {"9001"}).value, Value(true));
}

TEST_F(AuctionSellWndTest, TheListenerComesFirstAndWhatItTakesReachesNoOtherListener) {
  int others = 0;
  call("api_reg_packet_listen", {Function([&others](const Args&) {
         ++others;
         return Value(false);
       })});
  show(596);
  EXPECT_EQ(dblclick(kSword), Value(true));
  EXPECT_EQ(others, 0);
  EXPECT_EQ(dblclick(kSword), Value(false));  // locked: passed on
  EXPECT_EQ(others, 1);
}

TEST_F(AuctionSellWndTest, AReferencePriceAppliesOnlyToWhatTheSlotHolds) {
  show(596);
  dblclick(kSword);
  struct Case {
    std::int64_t uid, level, id, fixprice;
    std::int64_t shown;
  };
  const Case cases[] = {
      {kSword, 30, 11105, 300, 300}, {kSword, 30, 11105, 0, 1},  // a reference price of 0 shows as 1
      {kStone, 30, 11105, 77, 1},                                // another thing
      {kSword, 31, 11105, 77, 1},  // another level: an earlier content of the slot
      {kSword, 30, 11106, 77, 1},
  };
  for (const Case& c : cases) {
    price_reply(c.uid, c.level, c.id, c.fixprice);
    EXPECT_EQ(price(), c.shown) << c.uid << " " << c.level << " " << c.id << " " << c.fixprice;
  }
  hide(596);
  show(596);
  price_reply(kSword, 30, 11105, 300);
  EXPECT_EQ(price(), 0) << "the slot was emptied when the window hid";
}

TEST_F(AuctionSellWndTest, ThePriceButtonsStepByOne) {
  show(596);
  struct Case {
    std::int64_t from;
    const char* button;
    std::int64_t to;
  };
  const Case cases[] = {
      {5, "一口价加", 6}, {-3, "一口价加", 1}, {0, "一口价加", 1}, {INT64_MAX, "一口价加", INT64_MAX},
      {5, "一口价减", 4}, {2, "一口价减", 1},  {1, "一口价减", 1}, {-4, "一口价减", -4},
  };
  for (const Case& c : cases) {
    control("596/一口价值").money = c.from;
    click(std::string("596/") + c.button);
    EXPECT_EQ(price(), c.to) << c.from << " " << c.button;
  }
}

TEST_F(AuctionSellWndTest, ListingNeedsAThingAndAPriceAndEveryClickSends) {
  show(596);
  click("596/上架");
  EXPECT_EQ(last("notice"), "float 请先放入要交易的物品");
  dblclick(kSword);
  click("596/上架");
  EXPECT_EQ(last("notice"), "float 一口价不能为空");
  control("596/一口价值").money = -5;
  click("596/上架");
  EXPECT_EQ(last("notice"), "float 一口价不能为空");

  host().type_text("596/一口价值", "250");
  const auto before = sent().size();
  click("596/上架");
  click("596/上架");
  const std::string listed =
      R"({"module":"Auction","msg_code":"sell_thing","uidThing":"9001","moneytype":2,"bidprice":250,"fixprice":250})";
  EXPECT_EQ(sentSince(before), (std::vector<std::string>{listed, listed}));

  // Accepted: the slot empties and unlocks, the price is 0 in ingots, the window stays open.
  serverSends(R"({"module":"Auction","msg_code":"cb_sell_thing"})");
  EXPECT_FALSE(locked(kSword));
  EXPECT_FALSE(wnd().slot_uid());
  EXPECT_FALSE(control("596/拍卖品vb").item_uid);
  EXPECT_EQ(price(), 0);
  EXPECT_TRUE(window(596).visible);

  host().set_hero_present(false);
  dblclick(kStone);
  const auto without_hero = sent().size();
  click("596/上架");
  EXPECT_EQ(sent().size(), without_hero);
}

TEST_F(AuctionSellWndTest, APetComesThroughThePickerUnlockedWithItsGrowthAsQuality) {
  show(596);
  click("596/伙伴");
  EXPECT_EQ(last("host"), R"(ShowSelPetWnd "auction_add_pet_sel_cb", 0, uid 0)");
  EXPECT_TRUE(window(kPicker).visible);
  click("596/伙伴");
  EXPECT_FALSE(window(kPicker).visible) << "a second click hides the picker";

  dblclick(kSword);
  const auto before = sent().size();
  call("auction_add_pet_sel_cb", {kPet, 0});
  EXPECT_FALSE(locked(kSword)) << "the goods left the slot";
  EXPECT_EQ(wnd().slot_uid(), "7001");
  EXPECT_EQ(control("596/拍卖品vb").item_uid.value, static_cast<std::uint64_t>(kPet));
  EXPECT_EQ(last("host"), R"(ShowSelPetWnd "auction_add_pet_sel_cb", 0, uid 7001)")
      << "reopened with this pet";
  EXPECT_EQ(sentSince(before),
            std::vector<std::string>{R"({"module":"Auction","msg_code":"request_price",)"
                                     R"("uidThing":"7001","nLevel":45,"nId":3101,"quality":3,)"
                                     R"("nStarLevel":3})"});

  // A pet the client world does not hold: the slot holds its uid only and no price is asked for.
  const auto later = sent().size();
  call("auction_add_pet_sel_cb", {"7999", 0});
  EXPECT_EQ(wnd().slot_uid(), "7999");
  EXPECT_FALSE(wnd().slot_values());
  EXPECT_EQ(sent().size(), later);

  // Hidden: a choice does nothing.
  hide(596);
  call("auction_add_pet_sel_cb", {kPet, 0});
  EXPECT_FALSE(wnd().slot_uid());
}

TEST_F(AuctionSellWndTest, HidingTheWindowUnlocksTheGoodsAndHidesTheBagAndThePicker) {
  show(596);
  click("596/伙伴");
  dblclick(kSword);
  ASSERT_TRUE(window(kPicker).visible);
  hide(596);
  EXPECT_FALSE(locked(kSword));
  EXPECT_FALSE(wnd().slot_uid());
  EXPECT_FALSE(window(68).visible);
  EXPECT_FALSE(window(kPicker).visible);

  // A double-click on the slot empties it too.
  show(596);
  dblclick(kStone);
  host().pointer_event("596/拍卖品vb", host::XWIN_EVENT_DBCLK, std::nullopt);
  EXPECT_FALSE(locked(kStone));
  EXPECT_FALSE(wnd().slot_uid());
}

// Each handler the window's controls and the bag call by name is a global of that name, bound
// there by name.
TEST_F(AuctionSellWndTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  const ByName cases[] = {
      {"auction_add_sell_thing_onshow", "596", host::XWIN_EVENT_SHOW, {},
       [this] { window(596).visible = true; }, [this] { EXPECT_TRUE(window(68).visible); }},
      {"auction_add_sell_packet_listen", "", host::XWIN_EVENT_CLICK, {kSword}, {},
       [this] { EXPECT_TRUE(locked(kSword)); }},
      {"auction_add_sell_vb_dclick", "596/拍卖品vb", host::XWIN_EVENT_DBCLK, {}, {},
       [this] { EXPECT_FALSE(locked(kSword)); }},
      {"auction_add_sell_thing_fixprice", "596/一口价值", host::XWIN_EVENT_EDIT_CHANGED, {},
       [this] { control("596/一口价值").money = 70; }, [this] { EXPECT_EQ(price(), 70); }},
      {"auction_add_sell_sellthing_click", "596/上架", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(last("notice"), "float 请先放入要交易的物品"); }},
      {"auction_add_sell_packet_click", "596/背包", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_FALSE(window(68).visible); }},
      {"auction_add_sell_pet_click", "596/伙伴", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_TRUE(window(kPicker).visible); }},
      {"auction_add_sell_thing_btn_close", "596/关闭按钮", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_FALSE(window(596).visible); }},
      {"auction_add_sell_thing_onhide", "596", host::XWIN_EVENT_HIDE, {},
       [this] {
         show(596);
         dblclick(kSword);
         window(596).visible = false;
       },
       [this] { EXPECT_FALSE(locked(kSword)); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

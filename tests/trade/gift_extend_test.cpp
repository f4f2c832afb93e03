// The gift module: the new-hand gift window 491 (its table, the current gift, the refresh, the use
// button and the two bag listeners), the daily online gift window 817 the host pushes its state
// into, and the first-recharge gifts (launch icon 830, window 831, claims and the VIP mode).
#include "trade/gift_extend.h"

#include "guide/fresh_help.h"
#include "support/fixture.h"
#include "trade/daily_online_gift_wnd.h"
#include "trade/fr_gift_client.h"
#include "trade/new_hand_gift_wnd.h"

namespace fl::test {
namespace {

using trade::DailyOnlineGiftWnd;
using trade::FRGiftClient;
using trade::NewHandGift;
using trade::NewHandGiftWnd;

// A goods box as the player sees it: "-" when empty, else goods×count, then /quality for a frame
// other than the goods' own.
std::string box_text(const sim::SimWindow& box) {
  if (box.item_goods == 0) return "-";
  // Only -1 leaves the quality out. Goods 24052, twice, with quality 3 gives "24052×2/3", while
  // quality 0 is still written as "/0".
  return std::to_string(box.item_goods) + "×" + std::to_string(box.item_count) +
         (box.item_quality == -1 ? "" : "/" + std::to_string(box.item_quality));
}

// The base of all window tests in this file; the daily online and the first-recharge fixtures
// build on it too. It gives them the bag, the goods boxes as text, and the goods used.
class GiftTest : public LayerTest {
 protected:
  /// Replaces the bag: (goods, uid) entries.
  void bag(std::initializer_list<std::pair<host::GoodsId, std::uint64_t>> entries) {
    // Cleared first, so the entries given are the whole bag. Each is added with a count of 1.
    clearBag();
    for (const auto& [goods, uid] : entries)
      addBagEntry(goods, 1, uid);
  }
  /// The boxes of a goods-box row at a path, from the first, as `box_text` writes them.
  std::vector<std::string> boxes(std::string_view row, int count) {
    std::vector<std::string> out;
    // Boxes of a row count from 0 in their paths: the first is "/[0]".
    for (int k = 0; k < count; ++k)
      out.push_back(box_text(control(std::string(row) + "/[" + std::to_string(k) + "]")));
    return out;
  }
  /// Two armours: the hero cannot wear 15301 and can wear 15302.
  void armours() {
    // Both armours have the same category and level, so the answer set for 15301 is the only thing
    // that makes one unsuitable.
    addGoods(15301, "玄天战甲", 30, host::enGoodsCategory_Equip_Actor);
    addGoods(15302, "青云法袍", 30, host::enGoodsCategory_Equip_Actor);
    host().set_answer("NeedCompare", "15301", false);
  }
  /// The goods used through the goods client since a mark, as the host writes them.
  std::vector<std::string> used_since(std::size_t from) {
    // The order of the lines is kept, because the use button is tested for the order in which it
    // uses the gifts.
    std::vector<std::string> out;
    for (const std::string& line : events("host", from))
      if (line.starts_with("UseGoods")) out.push_back(line);
    return out;
  }
};

// ---- the new-hand gift table ----------------------------------------------------------------------

TEST(NewHandGiftTable, SixGiftsInLevelOrderWithTheSameContentsForEveryOccupation) {
  // Compares the static table with its expected values without starting the client. The contents
  // are one flat list of triples: goods, count, quality.
  struct Row {
    host::GoodsId goods;
    std::size_t triples;
    std::vector<std::int64_t> first, last;  // the first and the last triple
  };
  const Row rows[] = {
      {29001, 5, {29002, 1, -1}, {24053, 10, -1}},  {29002, 6, {29003, 1, -1}, {24053, 20, -1}},
      {29003, 8, {29004, 1, -1}, {24053, 30, -1}},  {29004, 10, {29005, 1, -1}, {24053, 50, -1}},
      {29005, 10, {29006, 1, -1}, {24053, 99, -1}}, {29006, 9, {21003, 30, -1}, {24053, 198, -1}},
  };
  const auto table = NewHandGiftWnd::new_hand_gift_cfg;
  // A fatal check, as the loop below reads rows[i] for each gift of the table.
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const NewHandGift& gift = table[i];
    SCOPED_TRACE(gift.goodsId);
    EXPECT_EQ(gift.goodsId, rows[i].goods);
    // The gift at index i is for level (i + 1) * 10. The description draws the digit i + 1 and
    // then a zero, so 29004 at index 3 shows 4 and 0.
    const std::string digit = std::to_string(i + 1);
    EXPECT_EQ(gift.desc,
              "#(image,Data/UI/flow_num/golden2/00" + digit +
                  ".png)#(image,Data/UI/flow_num/golden2/000.png)#(image,Data/UI/text1/jilingqu.png)");
    ASSERT_EQ(gift.gift_content.size(), 4u);
    const std::int64_t occupations[] = {host::enActorOccupation_Assassin,
                                        host::enActorOccupation_SwordKnightErrant,
                                        host::enActorOccupation_Paladin, host::enActorOccupation_Tao};
    // The first occupation's contents serve as the pattern that the contents of all four are
    // compared with.
    const auto contents = gift.gift_content[0].goodsID;
    for (std::size_t o = 0; o < 4; ++o) {
      EXPECT_EQ(gift.gift_content[o].occop, occupations[o]);
      EXPECT_TRUE(std::ranges::equal(gift.gift_content[o].goodsID, contents)) << o;
    }
    // Three numbers for each triple: the five triples of 29001 make 15 numbers.
    ASSERT_EQ(contents.size(), rows[i].triples * 3);
    EXPECT_TRUE(std::ranges::equal(contents.first(3), rows[i].first));
    EXPECT_TRUE(std::ranges::equal(contents.last(3), rows[i].last));
    // The quality is the third number of a triple, so the walk starts at 2 and goes on by 3: 2, 5,
    // 8. A -1 keeps the goods' own frame.
    for (std::size_t q = 2; q < contents.size(); q += 3)
      EXPECT_EQ(contents[q], -1) << "quality of triple " << q / 3;
  }
  // The currency display goods of bound ingots and honour, in the 40-level gift.
  const auto forty = table[3].gift_content[0].goodsID;
  // Offset 21 is 7 * 3, so the six numbers are the eighth and the ninth of this gift's ten
  // triples.
  EXPECT_TRUE(
      std::ranges::equal(forty.subspan(21, 6), std::vector<std::int64_t>{20044, 200, -1, 20045, 8000, -1}));
}

// ---- the new-hand gift window ----------------------------------------------------------------------

TEST_F(GiftTest, TheCurrentGiftIsTheHighestHeld) {
  // The highest gift wins wherever it stands in the bag: 29005 is found between 29001 and 29004.
  // Goods that are no gift, such as 21003, count for nothing and give 0.
  struct Case {
    std::vector<host::GoodsId> bag;
    host::GoodsId current;
  };
  const Case cases[] = {{{}, 0},
                        {{21003}, 0},
                        {{29001}, 29001},
                        {{29002, 29003}, 29003},
                        {{29006, 29001}, 29006},
                        {{29001, 29005, 29004}, 29005}};
  for (const Case& c : cases) {
    clearBag();
    for (host::GoodsId g : c.bag)
      addBagEntry(g);
    EXPECT_EQ(call(NewHandGiftWnd::kCurGift).value, Value(c.current)) << testing::PrintToString(c.bag);
  }
  host().set_hero_present(false);
  // The bag still holds the three gifts of the last case, so the 0 comes from the missing hero
  // alone.
  EXPECT_EQ(call(NewHandGiftWnd::kCurGift).value, Value(0)) << "no hero";
}

// Contents and need level both come from the highest gift held. With 29002 and 29003 at level 29
// the button is off, although the lower gift would need only 20.
TEST_F(GiftTest, TheWindowShowsTheHighestGiftsContentsAndTestsItsNeedLevel) {
  struct Case {
    const char* name;
    std::vector<host::GoodsId> bag;
    std::int64_t level;
    char digit;                      // the level's first digit in the description
    // Boxes 0 to 3, then 8 and 9. The last two show whether a gift fills the whole row: 29004 has
    // ten triples, 29003 has eight and leaves both empty.
    std::vector<std::string> boxes;  // the first four, then the last two of the ten
    bool enabled;
  };
  const Case cases[] = {
      {"20 and 30 held at 30",
       {29002, 29003},
       30,
       '3',
       {"29004×1", "21003×15", "21033×15", "24052×6", "-", "-"},
       true},
      {"20 and 30 held at 29",
       {29002, 29003},
       29,
       '3',
       {"29004×1", "21003×15", "21033×15", "24052×6", "-", "-"},
       false},
      {"40 at 40: every box",
       {29004},
       40,
       '4',
       {"29005×1", "21003×20", "21033×20", "24052×12", "20045×8000", "24053×50"},
       true},
      {"60 at 99",
       {29006},
       99,
       '6',
       {"21003×30", "21033×30", "24052×27", "24008×30", "24053×198", "-"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearBag();
    for (host::GoodsId g : c.bag)
      addBagEntry(g);
    setLevel(c.level);
    // Hidden first, so that the next line really shows the window and draws it for the bag and
    // level of this case.
    window(491).visible = false;
    host().ShowWnd(491, 1);
    ASSERT_TRUE(window(491).visible);
    // 41 characters are exactly the first picture: 35 up to the digit, the digit itself, and 5 for
    // the ending.
    EXPECT_EQ(control("491/描述").markup.substr(0, 41),
              std::string("#(image,Data/UI/flow_num/golden2/00") + c.digit + ".png)");
    std::vector<std::string> shown = boxes("491/物品栏", 10);
    // Removes boxes 4 to 7 and leaves the six that the cases list.
    shown.erase(shown.begin() + 4, shown.begin() + 8);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(control("491/领取奖励按钮").enabled, c.enabled);
  }
}

// The refresh resizes the window and its background to the desktop and centres the panel. The
// other controls have to move along with the panel, or the layout would come apart.
TEST_F(GiftTest, TheRefreshCoversTheDesktopAndKeepsTheLayoutAroundTheCentredPanel) {
  bag({{29001, 0}});
  // Both places are read before the first show, because the refresh moves the controls.
  const host::XRect panel = control("491/背景1").screen_rect();
  const host::XRect desc = control("491/描述").screen_rect();
  host().ShowWnd(491, 1);
  const host::XRect desktop{0, 0, 1280, 720};
  EXPECT_EQ(window(491).screen_rect(), desktop);
  EXPECT_EQ(control("491/背景").screen_rect(), desktop);
  const host::XRect centred = control("491/背景1").screen_rect();
  // Half of the space left over goes on each side, and the panel keeps its own size.
  EXPECT_EQ(centred,
            (host::XRect{(1280 - panel.width) / 2, (720 - panel.height) / 2, panel.width, panel.height}));
  const host::XRect moved = control("491/描述").screen_rect();
  // Compares distances, not positions: the description may move, but only by as much as the panel
  // did.
  EXPECT_EQ(moved.left - centred.left, desc.left - panel.left);
  EXPECT_EQ(moved.top - centred.top, desc.top - panel.top);
}

// Each step takes away one thing the refresh needs, and what was drawn before that point must stay
// right. The steps build on one another: the bag and the level set at the start are used until the
// bag is cleared at the end.
TEST_F(GiftTest, TheRefreshStopsWhereItHasNothingToShow) {
  // A box row shorter than the contents: the rest is not shown.
  bag({{29004, 0}});
  setLevel(40);
  // The boxes are removed through the host interface of the row; the cast gives null for any other
  // kind of control, hence the check below.
  host::IViewBoxMgr* row = dynamic_cast<host::IViewBoxMgr*>(&control("491/物品栏").iface());
  ASSERT_NE(row, nullptr);
  // Two of the ten boxes go, while 29004 has ten triples. The eighth, 20044×200, is the last one
  // drawn, and the two after it have no box.
  row->DeleteViewBoxs(2);
  host().ShowWnd(491, 1);
  EXPECT_EQ(boxes("491/物品栏", 8).back(), "20044×200");

  // An occupation without contents: the description, but empty boxes and the use button as it was.
  for (bool enabled : {true, false}) {
    // The table has no contents for occupation 7. Both button states are tried, since a single one
    // could not tell "left as it was" from "set to that value".
    setProp(host::enProp_Actor_Occupation, 7);
    control("491/领取奖励按钮").enabled = enabled;
    call(NewHandGiftWnd::kUpdateUi);
    EXPECT_NE(control("491/描述").markup, "");
    EXPECT_EQ(boxes("491/物品栏", 8), std::vector<std::string>(8, "-"));
    EXPECT_EQ(control("491/领取奖励按钮").enabled, enabled);
  }

  // A gift without a goods record cannot be used.
  setProp(host::enProp_Actor_Occupation, 4);
  // The bag entry stays while the goods record goes. The gift is therefore still found and its
  // contents are drawn, but the button is turned off although the level of 40 would do.
  host().remove_goods(29004);
  call(NewHandGiftWnd::kUpdateUi);
  EXPECT_EQ(boxes("491/物品栏", 1), std::vector<std::string>{"29005×1"});
  EXPECT_FALSE(control("491/领取奖励按钮").enabled);

  // No gift left: the window clears and hides.
  clearBag();
  // Called while the window is shown: without a gift the refresh itself hides it and empties the
  // description and the boxes.
  call(NewHandGiftWnd::kUpdateUi);
  EXPECT_FALSE(window(491).visible);
  EXPECT_EQ(control("491/描述").markup, "");
  EXPECT_EQ(boxes("491/物品栏", 8), std::vector<std::string>(8, "-"));
}

// One click uses all the gifts held, from the highest down. The window stays open for the gifts
// these bring, and closes when the gift used was the last one of the table alone.
TEST_F(GiftTest, TheUseButtonUsesEveryHeldGiftHighestFirstAndClosesOnlyAfterTheLastGift) {
  struct Case {
    const char* name;
    std::vector<std::pair<host::GoodsId, std::uint64_t>> bag;
    std::vector<std::string> used;
    bool stays;
  };
  // The host writes the hero's uid at the end of each use, so the cases give only the uid of the
  // gift.
  const std::string hero = ", uid 4294967396001";
  // The third case also uses 29006, yet the window stays, because 29005 was held with it.
  const Case cases[] = {
      {"20 and 30",
       {{29002, 702}, {29003, 703}},
       {"UseGoods uid 703" + hero, "UseGoods uid 702" + hero},
       true},
      {"60 alone", {{29006, 706}}, {"UseGoods uid 706" + hero}, false},
      {"50 and 60",
       {{29006, 706}, {29005, 705}},
       {"UseGoods uid 706" + hero, "UseGoods uid 705" + hero},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearBag();
    for (const auto& [goods, uid] : c.bag)
      addBagEntry(goods, 1, uid);
    // Level 60 satisfies the highest gift, whose need level decides whether the button can be
    // clicked.
    setLevel(60);
    host().ShowWnd(491, 1);
    // Taken after the show, so the lines compared come from the click.
    const std::size_t from = mark();
    click("491/领取奖励按钮");
    EXPECT_EQ(used_since(from), c.used);
    EXPECT_EQ(window(491).visible, c.stays);
    // The first and the third case leave the window open; the next one has to start from a hidden
    // window.
    host().ShowWnd(491, 0);
  }
  host().set_hero_present(false);
  const std::size_t from = mark();
  // The call still succeeds without a hero. It just uses nothing.
  EXPECT_TRUE(call(NewHandGiftWnd::kBtnGet).ok());
  EXPECT_EQ(used_since(from), std::vector<std::string>{}) << "no hero";
}

// The result tells the host whether the double click is taken. Only the current gift is, and only
// when it is not locked; anything else gets false and leaves the window hidden.
TEST_F(GiftTest, ADoubleClickOnTheCurrentGiftShowsTheWindowInsteadOfUsingIt) {
  bag({{29001, 701}, {29002, 702}, {21003, 800}});
  // The highest gift is locked on purpose: the listener must not fall back to 29002, the next one
  // down.
  addBagEntry(29003, 1, 703).locked = true;
  struct Case {
    Value uid;
    bool consumed;
  };
  // 29003 is the current gift, but locked: not consumed, and neither is the lower 29002.
  const Case cases[] = {{Value(703), false},
                        {Value(702), false},
                        {Value(800), false},
                        {Value(999), false},
                        {Value("abc"), false}};
  // The uids stand for the locked current gift, a lower gift, goods that are no gift, an item not
  // in the bag, and a text that is no number. The last two must give false and not an error.
  for (const Case& c : cases) {
    EXPECT_EQ(call("api_packet_add_goods", {c.uid}).value, Value(c.consumed)) << to_text(c.uid);
    EXPECT_FALSE(window(491).visible) << to_text(c.uid);
  }
  bag({{29001, 701}, {29002, 702}});
  // The uid may come as a text or, as in the next call, as a number.
  EXPECT_EQ(call("api_packet_add_goods", {Value("702")}).value, Value(true));
  EXPECT_TRUE(window(491).visible);
  EXPECT_EQ(call(NewHandGiftWnd::kPacketListen, {702}).value, Value(true)) << "the same function by name";
  host().set_hero_present(false);
  // The bag still holds 29002 here, so the false is due to the missing hero.
  EXPECT_EQ(call("api_packet_add_goods", {702}).value, Value(false)) << "no hero";
}

// The window opens for a gift that is now the highest held, except the first of the table. What
// arrives has to be in the bag already, as it is looked up there by its uid.
TEST_F(GiftTest, TheNextGiftsArrivalRefreshesAndShowsTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::pair<host::GoodsId, std::uint64_t>> bag;
    std::uint64_t arrived;
    // Counted in drawings of the description. A hidden window is drawn twice, by the listener and
    // again by its own show handler; a window already shown is drawn once.
    int refreshes;  // the description drawn, 0: the window stays hidden
  };
  const Case cases[] = {
      {"the first gift never opens it", {{29001, 701}}, 701, 0},
      {"the 20-level gift: drawn, shown, drawn by the show", {{29002, 702}}, 702, 2},
      {"a lower gift than the one held", {{29003, 703}, {29002, 702}}, 702, 0},
      {"other goods", {{29003, 703}, {21003, 800}}, 800, 0},
      {"not in the bag", {{29003, 703}}, 999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hidden before each case, or the second one would leave it open and spoil the visibility
    // tested in those after it.
    host().ShowWnd(491, 0);
    clearBag();
    for (const auto& [goods, uid] : c.bag)
      addBagEntry(goods, 1, uid);
    const std::size_t from = mark();
    const CallResult r = call("api_packet_add_goods2", {static_cast<std::int64_t>(c.arrived)});
    ASSERT_TRUE(r.ok()) << r.error;
    // False even when the window opens, so an arriving item is never kept from the other
    // listeners.
    EXPECT_EQ(r.value, Value(false)) << "never consumed";
    EXPECT_EQ(events("html", from).size(), static_cast<std::size_t>(c.refreshes));
    EXPECT_EQ(window(491).visible, c.refreshes > 0);
  }
  // Shown already: one refresh. The host may hand over the bag item itself.
  host().ShowWnd(491, 1);
  // The bag holds 29003 from the last case, so 29004 becomes the highest gift. The reference is
  // handed over below as an object in place of a uid.
  sim::SimGoods& arrived = addBagEntry(29004, 1, 704);
  const std::size_t from = mark();
  EXPECT_TRUE(call("api_packet_add_goods2", {Value(static_cast<host::IObject*>(&arrived))}).ok());
  // The window is already shown, so no show handler draws it a second time.
  EXPECT_EQ(events("html", from).size(), 1u);
  // Picture 004 belongs to the 40-level gift, which proves that the new gift was drawn and not the
  // 29003 shown before.
  EXPECT_TRUE(control("491/描述").markup.starts_with("#(image,Data/UI/flow_num/golden2/004.png)"));
}

TEST_F(GiftTest, TheWindowsHandlersAreGlobalsBoundByName) {
  // One gift at exactly its need level, so the use button is enabled when it is clicked. The first
  // box then shows 29003, the first content of 29002.
  bag({{29002, 702}});
  setLevel(20);
  const ByName cases[] = {
      {NewHandGiftWnd::kOnShow,
       "491",
       host::XWIN_EVENT_SHOW,
       {},
       {},
       [&] { EXPECT_EQ(control("491/物品栏/[0]").item_goods, 29003); }},
      {NewHandGiftWnd::kBtnGet,
       "491/领取奖励按钮",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [&] { EXPECT_EQ(host().host_calls("UseGoods"), 1); }},
      {NewHandGiftWnd::kBtnClose,
       "491/关闭按钮",
       host::XWIN_EVENT_CLICK,
       {},
       [&] { window(491).visible = true; },
       [&] { EXPECT_FALSE(window(491).visible); }},
  };
  callEachByName(cases);
  // The window is also published as a global under a name that the guide module defines. The name
  // and the object behind it have to stay in step with that module.
  const Value* published = runtime().find_global(guide::kNewHandGiftWindow);
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(published->if_object(), &window(491).iface());
}

// Two different gifts decide here: the lowest one held opens the window, the highest one fills it.
// At level 20 the gift 29002 opens it, while the contents and the disabled button belong to 29003.
TEST_F(GiftTest, TheLevelUpTipOpensTheWindowByTheLowestGiftHeld) {
  struct Case {
    std::int64_t level;
    bool shown;
  };
  bag({{29003, 703}, {29002, 702}});
  for (const Case& c : {Case{19, false}, Case{20, true}}) {
    setLevel(c.level);
    // Hidden before the call, so that being visible afterwards is the work of the level-up alone.
    host().ShowWnd(491, 0);
    ASSERT_TRUE(call("On_HeroLevelUp").ok());
    EXPECT_EQ(window(491).visible, c.shown) << c.level;
  }
  // The level is still 20 from the last round of the loop, with the window open.
  EXPECT_EQ(control("491/物品栏/[0]").item_goods, 29004) << "the window shows the highest gift";
  EXPECT_FALSE(control("491/领取奖励按钮").enabled) << "which needs level 30";
}

// One double click goes to several listeners in a fixed order, and the first that returns true
// ends it. The order is tested by which windows open and by the host calls that each listener
// makes.
TEST_F(GiftTest, TheGiftWindowStandsSecondOfTheThreeBagDoubleClickListeners) {
  // With the sell window open the trading house takes the gift: the gift window never sees it.
  bag({{29001, 701}, {20046, 802}});
  // With the sell window 596 shown, the trading house takes the item before the gift window is
  // asked.
  host().ShowWnd(596, 1);
  EXPECT_EQ(call("api_packet_add_goods", {701}).value, Value(true));
  EXPECT_FALSE(window(491).visible);
  host().ShowWnd(596, 0);
  // The bag is filled again after the trading house has had the gift, so that the next part starts
  // from known contents.
  bag({{29001, 701}, {20046, 802}});

  // The gift window takes its gift before the quick-upgrade guide is asked, and lets the guide
  // item pass on to it: the gift lookup runs before the guide's window shows.
  EXPECT_EQ(call("api_packet_add_goods", {701}).value, Value(true));
  EXPECT_TRUE(window(491).visible);
  // The guide's window stays hidden: the gift was taken before the guide's turn came.
  EXPECT_FALSE(window(1024).visible);
  // Host calls are recorded from here on, so the calls made for the gift above are not among them.
  recordHostCalls();
  const std::size_t from = mark();
  EXPECT_EQ(call("api_packet_add_goods", {802}).value, Value(true));
  EXPECT_TRUE(window(1024).visible);
  // The trading house asks whether its window shows, the gift window for the hero's bag twice
  // (the item, then the current gift), the guide for the hero once before it fills its window.
  std::vector<std::string> lines = lines_since(from, {"hostcall"});
  // Only the first five calls show the order of the listeners; those after them fill the guide's
  // window. The minimum keeps resize from adding empty lines when fewer calls were made.
  lines.resize(std::min<std::size_t>(lines.size(), 5));
  EXPECT_EQ(lines, (std::vector<std::string>{"hostcall 596 IsVisible()", "hostcall core getHero()",
                                             "hostcall core getHero()", "hostcall core getHero()",
                                             "hostcall 1024/标题 Clear()"}));
}

// ---- the daily online gift window -------------------------------------------------------------------

class DailyOnlineTest : public GiftTest {
 protected:
  // Shown from the start, because a hidden window ignores what is pushed.
  DailyOnlineTest() { host().ShowWnd(817, 1); }
  CallResult push(std::string_view state) {
    // The state goes in as a JSON text, the form the host pushes it in.
    return call(DailyOnlineGiftWnd::kUpdateUi, {std::string(state)});
  }
  std::string text() { return control("817/描述").markup; }
  bool claimable() { return control("817/领取奖励按钮").enabled; }
};

// The sign is tested before the fraction is cut off, so -0.5 can be claimed and does not become 0
// seconds. Hours do not turn into days.
TEST(DailyOnlineCountdown, SecondsMinutesAndHoursOfTheWholeNumber) {
  const std::string s = "#(color,light_green)秒后可以领取#(color,restore)";
  const std::string m = "#(color,light_green)分#(color,restore)";
  const std::string h = "#(color,light_green)小时#(color,restore)";
  // 3725 is 1 * 3600 + 2 * 60 + 5, and 90061 gives 25 hours, 1 minute and 1 second. 1e30 is beyond
  // 64 bits and counts as 9223372036854775807 seconds, which leaves 30 minutes and 7 seconds after
  // the whole hours.
  const std::pair<double, std::string> cases[] = {
      {0, "0" + s},
      {59.9, "59" + s},
      {60, "1" + m + "0" + s},
      {3599, "59" + m + "59" + s},
      {3600, "1" + h + "0" + m + "0" + s},
      {3725, "1" + h + "2" + m + "5" + s},
      {90061, "25" + h + "1" + m + "1" + s},
      {-1, "可领取"},
      {-0.5, "可领取"},
      {1e30, "2562047788015215" + h + "30" + m + "7" + s},
  };
  // One string serves all the calls, so each has to replace the text and not add to it.
  std::string out;
  for (const auto& [need, text] : cases) {
    DailyOnlineGiftWnd::countdown_text(need, out);
    EXPECT_EQ(out, text) << need;
  }
}

TEST_F(DailyOnlineTest, TheCountdownAndTheClaimButtonFollowTheNeedTime) {
  const std::string s = "#(color,light_green)秒后可以领取#(color,restore)";
  struct Case {
    const char* state;
    std::string text;
    bool claimable;
  };
  // Only a negative need time makes the gift claimable. Zero still counts as waiting, and so does
  // a state without the field, which reads as 0.
  const Case cases[] = {{R"({"nNeedTime": 0})", "0" + s, false},
                        {R"({"nNeedTime": -1})", "可领取", true},
                        {R"({"nNeedTime": -0.5})", "可领取", true},
                        {R"({"nNeedTime": 59.5})", "59" + s, false},
                        {R"({})", "0" + s, false},
                        {R"({"count": 2, "nNeedTime": -3})", "可领取", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(push(c.state).ok());
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(claimable(), c.claimable);
  }
}

// Reward k belongs to box k, counted from 1 in the state and from 0 in the row. A reward that is
// left out leaves a gap, unlike in the first-recharge window, where the later ones move up.
TEST_F(DailyOnlineTest, RewardsGoToTheirOwnBoxes) {
  armours();
  struct Case {
    const char* name;
    std::string rewards;
    std::vector<std::string> boxes;
  };
  // Reward type 1 turns a money id into its currency goods: 1 into 20040, 5 into 20044, 30 into
  // 20045. Id 99 has none and stays as it is. Counts lose their fraction, so 2.9 gives 2. An
  // absent quality reads as 0 and is written "/0", and only an explicit -1 keeps the goods' own
  // frame.
  const Case cases[] = {
      {"money kinds as their currency goods, others unchanged",
       R"("count": 6, "rewardtype_1": 1, "id_1": 1, "num_1": 10, "quality_1": 1, "rewardtype_2": 1, "id_2": 5, "num_2": 20,)"
       R"( "quality_2": 2, "rewardtype_3": 1, "id_3": 30, "num_3": 300, "quality_3": -1, "rewardtype_4": 1, "id_4": 99,)"
       R"( "num_4": 4, "quality_4": 3, "rewardtype_5": 3, "id_5": 24052, "num_5": 1, "quality_5": -1, "rewardtype_6": 2,)"
       R"( "id_6": 24053, "num_6": 2.9, "quality_6": 4)",
       {"20040×10/1", "20044×20/2", "20045×300", "99×4/3", "24052×1", "24053×2/4"}},
      {"unsuitable equipment leaves its box empty; the next reward keeps its own",
       R"("count": 3, "rewardtype_1": 2, "id_1": 15301, "num_1": 1, "quality_1": 3, "rewardtype_2": 2, "id_2": 24052,)"
       R"( "num_2": 1, "quality_2": -1, "rewardtype_3": 2, "id_3": 15302, "num_3": 1, "quality_3": 4)",
       {"-", "24052×1", "15302×1/4", "-", "-", "-"}},
      {"without an id the box stays empty; other absent numbers read as 0",
       R"("count": 3, "rewardtype_1": 2, "num_1": 5, "id_2": 24052, "id_3": 24053, "rewardtype_3": 1)",
       {"-", "24052×0/0", "24053×0/0", "-", "-", "-"}},
      {"only rewards 1 to count, at most the six boxes",
       R"("count": 9, "rewardtype_1": 2, "id_1": 1, "num_1": 1, "rewardtype_2": 2, "id_2": 2, "num_2": 1,)"
       R"( "id_3": 3, "id_4": 4, "id_5": 5, "id_6": 6, "id_7": 7)",
       {"1×1/0", "2×1/0", "3×0/0", "4×0/0", "5×0/0", "6×0/0"}},
      {"count 1 of two", R"("count": 1, "id_1": 1, "id_2": 2)", {"1×0/0", "-", "-", "-", "-", "-"}},
      {"a negative count shows none", R"("count": -2, "id_1": 1)", std::vector<std::string>(6, "-")},
      {"no count shows none", R"("id_1": 1)", std::vector<std::string>(6, "-")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The need time is fixed, since these cases vary only the rewards.
    ASSERT_TRUE(push(R"({"nNeedTime": 10, )" + c.rewards + "}").ok());
    EXPECT_EQ(boxes("817/物品栏", 6), c.boxes);
  }
}

TEST_F(DailyOnlineTest, AHiddenWindowIgnoresThePushAndNoHeroStopsAfterTheText) {
  // Fills the first box, so that the ignored push can be seen to leave it alone.
  ASSERT_TRUE(push(R"({"nNeedTime": 5, "count": 1, "id_1": 24052, "num_1": 1})").ok());
  host().ShowWnd(817, 0);
  const std::size_t from = mark();
  // The visibility is tested before the text is read: even a text that is no JSON succeeds while
  // the window is hidden.
  ASSERT_TRUE(push("not even JSON").ok()) << "ignored, nothing decoded";
  EXPECT_EQ(events("html", from), std::vector<std::string>{});
  EXPECT_EQ(boxes("817/物品栏", 1), std::vector<std::string>{"24052×1/0"});

  host().ShowWnd(817, 1);
  // Text and button need no hero, the boxes do. They are cleared first, so the earlier goods are
  // gone and nothing takes their place.
  host().set_hero_present(false);
  ASSERT_TRUE(push(R"({"nNeedTime": -1, "count": 1, "id_1": 24052, "num_1": 1})").ok());
  EXPECT_EQ(text(), "可领取");
  EXPECT_TRUE(claimable());
  EXPECT_EQ(boxes("817/物品栏", 1), std::vector<std::string>{"-"});
}

// The window is cleared before the state is read, so a state that fails leaves no old rewards
// behind. How far the drawing gets depends on where the reading fails.
TEST_F(DailyOnlineTest, AStateThatDoesNotReadFailsTheCallAfterTheWindowWasCleared) {
  struct Case {
    Value state;
    const char* failure;
  };
  const Case cases[] = {
      {Value("{not json"), "daily_online_wnd_update_ui: script message is not valid JSON"},
      {Value("[1, 2]"), "daily_online_wnd_update_ui: the daily online gift state is not a JSON object"},
      {Value("5"), "daily_online_wnd_update_ui: the daily online gift state is not a JSON object"},
      {Value(R"({"nNeedTime": "soon"})"), "daily_online_wnd_update_ui: field 'nNeedTime' is not"},
      {Value(R"({"nNeedTime": 1, "count": 1, "id_1": "24052"})"),
       "daily_online_wnd_update_ui: field 'id_1' is not"},
      {Value(12), "daily_online_wnd_update_ui: the gift state is not a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(to_text(c.state));
    // A good state first, so that each case begins with a filled box and an enabled button, and a
    // change to either can be seen.
    ASSERT_TRUE(push(R"({"nNeedTime": -1, "count": 1, "id_1": 24052, "num_1": 1})").ok());
    ASSERT_TRUE(claimable());
    // Announced before the call that fails.
    expectFailure(c.failure);
    EXPECT_FALSE(call(DailyOnlineGiftWnd::kUpdateUi, {c.state}).ok());
    // The number 12 is refused for not being a text, and the checks of the cleared window are made
    // only for states that are texts.
    if (!c.state.is_text()) continue;
    EXPECT_EQ(boxes("817/物品栏", 1), std::vector<std::string>{"-"}) << "cleared";
    // The need time is read and drawn before the rewards. The bad id_1 fails only after the
    // countdown of 1 second was written and the button set, so these two checks do not hold for
    // it.
    if (std::string_view(c.failure).find("id_1") == std::string_view::npos) {
      EXPECT_EQ(text(), "");
      EXPECT_TRUE(claimable()) << "the claim button as it was";
    }
  }
  // A failed call leaves nothing behind that would stop the next push.
  ASSERT_TRUE(push(R"({"nNeedTime": 1})").ok()) << "the next call works";
}

TEST_F(DailyOnlineTest, TheWindowsHandlersAreGlobalsBoundByName) {
  const ByName cases[] = {
      {DailyOnlineGiftWnd::kOnShow,
       "817",
       host::XWIN_EVENT_SHOW,
       {},
       {},
       [&] { EXPECT_TRUE(window(817).visible); }},
      {DailyOnlineGiftWnd::kBtnGet,
       "817/领取奖励按钮",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [&] {
         // The claim goes to the host by one call, and the window does not wait for a result
         // before it closes.
         EXPECT_EQ(host().host_calls("GetDailyOLGift"), 1);
         // The claim has hidden the window, which is why the close button's case shows it again
         // first.
         EXPECT_FALSE(window(817).visible);
       }},
      {DailyOnlineGiftWnd::kBtnClose,
       "817/关闭按钮",
       host::XWIN_EVENT_CLICK,
       {},
       [&] { host().ShowWnd(817, 1); },
       [&] { EXPECT_FALSE(window(817).visible); }},
  };
  callEachByName(cases);
  // The module publishes the window itself as a global, next to its handlers.
  const Value* published = runtime().find_global(DailyOnlineGiftWnd::kThisWnd);
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(published->if_object(), &window(817).iface());
}

// ---- the first-recharge gifts -----------------------------------------------------------------------

constexpr std::string_view kIcon = "2013/201301/830";
// Both the request and its reply use the code get_gift_cfg; the reply is told by the table it
// carries.
constexpr std::string_view kRequest = R"({"module":"ACT_FR_GIFT","msg_code":"get_gift_cfg"})";

// One row of the gift table. The default reward is 100 of money id 5, for tests that do not look
// at the rewards.
struct Tier {
  std::int64_t id;
  // 0 shows the recharge button, 1 the claim button, and 2 means claimed, with neither. Other
  // values show neither button as well, but do not count as claimed.
  std::int64_t canget;
  // Drawn as a tenth of this number: 1000 is shown as 100.
  std::int64_t recharge_val;
  std::string rewards = R"([{"rewardtype":"money","id":5,"nums":100}])";
};

// The rewards are put in as raw JSON text, so a test can write fields, kinds and fractions just as
// it needs them.
std::string table_json(std::initializer_list<Tier> tiers) {
  std::string out = R"({"gifts":[)";
  bool first = true;
  for (const Tier& t : tiers) {
    // A comma goes before each tier but the first, which keeps the array valid for one tier and
    // for none.
    out += (first ? "" : ",") + std::string(R"({"id":)") + std::to_string(t.id) + R"(,"canget":)" +
           std::to_string(t.canget) + R"(,"recharge_val":)" + std::to_string(t.recharge_val) +
           R"(,"rewards":)" + t.rewards + "}";
    first = false;
  }
  return out + "]}";
}

// The client's replies go in as server messages, and the results are read from the icon and window
// 831. Groups and boxes count from 1 in the control names, unlike the rows of the other gift
// windows.
class FirstRechargeTest : public GiftTest {
 protected:
  FirstRechargeTest() {
    client_ = runtime().module<FRGiftClient>();
    call("On_HeroAllDataReady");  // the function-open rules show the icon
  }
  CallResult reply(std::string_view table) {
    // The table is inserted as it stands, so a test can also send something that is no table, such
    // as an empty array.
    return serverSends(R"({"module":"ACT_FR_GIFT","msg_code":"get_gift_cfg","first_recharge2_gift_table":)" +
                       std::string(table) + "}");
  }
  CallResult reply(std::initializer_list<Tier> tiers) { return reply(table_json(tiers)); }
  std::string group(int i, std::string_view control) {
    return "831/" + std::string(control) + "_" + std::to_string(i);
  }
  /// A group's buttons: "claim", "recharge", or "-" for neither (or both).
  std::string buttons(int i) {
    const bool claim = control(group(i, "btn_lingqu")).visible;
    const bool recharge = control(group(i, "btn_chongzhi")).visible;
    // Equal flags give "both" or "-", and only differing flags name the one button that is shown.
    // A group with both buttons visible thus fails any expectation here.
    return claim == recharge ? (claim ? "both" : "-") : claim ? "claim" : "recharge";
  }
  std::vector<std::string> row_boxes(int i) {
    std::vector<std::string> out;
    for (int p = 1; p <= 5; ++p)
      out.push_back(box_text(control("831/vb_" + std::to_string(i) + "_" + std::to_string(p))));
    return out;
  }
  bool vip_mode() {
    // The mode is read from the icon's picture and compared with the client's own flag, so each
    // use of this helper also tests that the two agree.
    const bool vip = control(std::string(kIcon) + "/btn").bitmap == FRGiftClient::kVipIcon;
    EXPECT_EQ(client_->is_vip_icon(), vip);
    return vip;
  }

  FRGiftClient* client_ = nullptr;
};

// The request goes out at each data-ready event, before anything is shown or hidden, and it is
// always the one for the full table.
TEST_F(FirstRechargeTest, TheIconStandsInSetZeroAndEveryDataReadyAsksFirst) {
  EXPECT_EQ(control(kIcon).parent()->path(), "2013/201301");
  EXPECT_EQ(client_->launch_wnd(), &control(kIcon).iface());
  // Taken after the fixture has fired the event once, so the lines belong to the second event.
  const std::size_t from = mark();
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  const std::vector<std::string> lines = lines_since(from, {"send", "show", "hide"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "send " + std::string(kRequest))
      << "before the function-open rules and the others";
  EXPECT_TRUE(control(kIcon).visible) << "the function-open rules show it";
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  EXPECT_EQ(lastSent("ACT_FR_GIFT"), msg(kRequest)) << "never for states only";
}

TEST_F(FirstRechargeTest, AClickBeforeAnyReplyAsksAndOpensTheWindowAsItStands) {
  // Set by hand, so that its stopping can only come from the click.
  control(std::string(kIcon) + "/flashanim").playing = true;
  click(std::string(kIcon) + "/btn");
  EXPECT_EQ(lastSent("ACT_FR_GIFT"), msg(kRequest));
  // The window does not wait for the reply; until one comes it shows the buttons of the layout.
  EXPECT_TRUE(window(831).visible);
  EXPECT_FALSE(control(std::string(kIcon) + "/flashanim").playing);
  EXPECT_FALSE(client_->is_vip_icon());
  EXPECT_EQ(buttons(1), "recharge") << "as the layout has it";
}

// The amount is a tenth of recharge_val, cut to a whole number and drawn without a sign, one
// picture for each digit. 1000 gives 100, 65 gives 6, 5 gives 0 and -65 gives 6.
TEST_F(FirstRechargeTest, EachRowDrawsItsAmountItsIngotReturnAndItsButtons) {
  ASSERT_TRUE(reply({{1, 0, 1000},
                     {2, 1, 65, R"([{"rewardtype":"goods","id":24052,"nums":12.0}])"},
                     {3, 2, 5, R"([{"rewardtype":"money","id":5,"nums":12.5}])"},
                     {4, 7, -65, "[]"}})
                  .ok());
  const std::string one = "#(image,Data/UI/flow_num/red2/001.png)";
  const std::string zero = "#(image,Data/UI/flow_num/red2/000.png)";
  const std::string six = "#(image,Data/UI/flow_num/red2/006.png)";
  struct Row {
    std::string amount, ingots, buttons;
  };
  // The ingot text takes the reward's number whatever its kind: row 2 has goods and still shows
  // 12. A whole number loses its point, 12.5 keeps it, and a row without rewards has no text.
  // States 2 and 7 both leave the group without a button.
  const Row rows[] = {{one + zero + zero, "#(SilverIngot,100)", "recharge"},
                      {six, "#(SilverIngot,12)", "claim"},
                      {zero, "#(SilverIngot,12.5)", "-"},
                      {six, "", "-"}};
  // Groups count from 1 and the array from 0, hence rows[i - 1].
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(control(group(i, "recharge_val")).markup, rows[i - 1].amount);
    EXPECT_EQ(control(group(i, "goldingot")).markup, rows[i - 1].ingots);
    EXPECT_EQ(buttons(i), rows[i - 1].buttons);
  }
  // Rows 1, 2 and 4 are not claimed, so the icon keeps its ordinary mode.
  EXPECT_FALSE(vip_mode());
}

TEST_F(FirstRechargeTest, RewardsCloseUpOverTheEntriesLeftOut) {
  armours();
  struct Case {
    const char* name;
    std::string rewards;
    std::vector<std::string> boxes;
  };
  // The fraction is cut off, so 2.7 is shown as 2. An absent quality keeps the goods' own frame
  // here, whereas the daily online window reads it as 0.
  const std::string goods_a = R"({"rewardtype":"goods","id":24052,"nums":2.7,"quality":3})";
  const std::string goods_c = R"({"rewardtype":"goods","id":21003,"nums":10})";
  const std::string unfit = R"({"rewardtype":"goods","id":15301,"nums":1,"quality":4})";
  // In the first case the ingots and the armour take no box, so 21003, the fourth entry, lands in
  // the second box. The second case shows that id 4 is left out for goods as well as for money.
  const Case cases[] = {
      {"ingots (id 4), goods, unsuitable armour, goods",
       "[" + std::string(R"({"rewardtype":"money","id":4,"nums":50},)") + goods_a + "," + unfit + "," +
           goods_c + "]",
       {"24052×2/3", "21003×10", "-", "-", "-"}},
      {"id 4 is never shown, whatever its kind; money as its currency goods",
       R"([{"rewardtype":"goods","id":4,"nums":1},{"rewardtype":"money","id":5,"nums":100},)"
       R"({"rewardtype":"money","id":30,"nums":8},{"rewardtype":"money","id":99,"nums":3,"quality":-1},)"
       R"({"rewardtype":"goods","id":15302,"nums":1,"quality":2}])",
       {"20044×100", "20045×8", "99×3", "15302×1/2", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(reply({{1, 1, 100, c.rewards}}).ok());
    EXPECT_EQ(row_boxes(1), c.boxes);
  }

  // Fewer rewards than the last table: the old ones go from every box after them.
  ASSERT_TRUE(reply({{1, 1, 100, "[" + goods_a + "," + goods_c + "," + goods_a + "]"}}).ok());
  // The table before filled three boxes; this one shows a single reward, as the armour is left
  // out. Boxes 2 and 3 must be emptied, or the old goods would stand beside the new.
  ASSERT_TRUE(reply({{1, 1, 100, "[" + goods_c + "," + unfit + "]"}}).ok());
  EXPECT_EQ(row_boxes(1), (std::vector<std::string>{"21003×10", "-", "-", "-", "-"}));

  // More shown rewards than the group's five boxes: the walk ends at the first box the layout
  // lacks, which is looked for once.
  const std::string six =
      "[" + goods_c + "," + goods_c + "," + goods_c + "," + goods_c + "," + goods_c + "," + goods_a + "]";
  // Six rewards for group 2 lead to a box "vb_2_6", which the layout does not have. The lookup is
  // expected to report it.
  expectMissing("goods box \"vb_2_6\" in 831");
  ASSERT_TRUE(reply({{1, 1, 100}, {2, 0, 100, six}}).ok());
  // The same table again: the missing box is remembered, so the count below stays at one.
  ASSERT_TRUE(reply({{1, 1, 100}, {2, 0, 100, six}}).ok());
  EXPECT_EQ(events("missing").size(), 1u);
  // The sixth reward is 24052, so five times 21003 shows that it replaced none of the others.
  EXPECT_EQ(row_boxes(2), std::vector<std::string>(5, "21003×10"));
}

TEST_F(FirstRechargeTest, OnlyTheRowsTheTableHasAreDrawnAndClaimed) {
  // All three tables use different ids, so the claim below shows which table the client goes by.
  ASSERT_TRUE(reply({{11, 0, 100}, {12, 0, 200}, {13, 1, 300}, {14, 1, 400}}).ok());
  // Five rows: the fifth has no group. Then two rows: groups 3 and 4 keep their drawing.
  ASSERT_TRUE(reply({{21, 1, 100}, {22, 2, 200}, {23, 0, 300}, {24, 0, 400}, {25, 1, 500}}).ok());
  ASSERT_TRUE(reply({{31, 2, 700}, {32, 1, 800}}).ok());
  EXPECT_EQ(control(group(1, "recharge_val")).markup,
            "#(image,Data/UI/flow_num/red2/007.png)"
            "#(image,Data/UI/flow_num/red2/000.png)");
  EXPECT_EQ(control(group(3, "recharge_val")).markup,
            "#(image,Data/UI/flow_num/red2/003.png)"
            "#(image,Data/UI/flow_num/red2/000.png)");
  // The first table made group 3 claimable and the second did not, so the recharge button proves
  // that the second drew it last. The third table has two rows and leaves it alone.
  EXPECT_EQ(buttons(3), "recharge");
  EXPECT_EQ(buttons(4), "recharge");

  host().ShowWnd(831, 1);
  // The message carries the id from the second row of the newest table, 32, and not the number of
  // the group.
  click(group(2, "btn_lingqu"));
  EXPECT_EQ(lastSent("ACT_FR_GIFT"), msg(R"({"module":"ACT_FR_GIFT","msg_code":"get_gift","gift_id":32})"));
  // A claim button left standing in a group beyond the rows sends nothing.
  control(group(4, "btn_lingqu")).visible = true;
  // Counted after the valid claim, so any message from group 4 would show.
  const std::size_t count = sent().size();
  click(group(4, "btn_lingqu"));
  EXPECT_EQ(sent().size(), count);
  EXPECT_TRUE(window(831).visible) << "a claim changes nothing until the next table";
}

TEST_F(FirstRechargeTest, ARechargeButtonOpensTheHostsRechargeAndClosesTheWindow) {
  ASSERT_TRUE(reply({{1, 0, 100}}).ok());
  host().ShowWnd(831, 1);
  click(group(1, "btn_chongzhi"));
  EXPECT_EQ(host().host_calls("Recharge"), 1);
  EXPECT_FALSE(window(831).visible);
  // Shown again, because the recharge button has closed it and the close button needs an open
  // window.
  host().ShowWnd(831, 1);
  click("831/btn_close");
  EXPECT_FALSE(window(831).visible);
}

// The icon becomes the VIP entry when no tier is left with a state other than 2, which includes a
// table without tiers and a reply without a table. The cases alternate so that the mode is also
// seen to change back.
TEST_F(FirstRechargeTest, TheIconTurnsIntoTheVipEntryWhenNothingIsLeftToClaimAndBack) {
  struct Case {
    const char* name;
    std::string table;  // empty: the reply has no table
    bool vip;
  };
  // State 5 shows no button but still counts as unclaimed, so it keeps the icon out of VIP mode.
  const Case cases[] = {
      {"one tier claimable", table_json({{1, 2, 100}, {2, 1, 200}}), false},
      {"every tier claimed", table_json({{1, 2, 100}, {2, 2, 200}}), true},
      {"one tier not yet earned", table_json({{1, 2, 100}, {2, 0, 200}}), false},
      {"an empty list", R"({"gifts":[]})", true},
      {"an odd state counts as unclaimed", table_json({{1, 5, 100}}), false},
      {"a table without gifts is empty", R"({})", true},
      {"a reply without the table", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Open before each reply, so that hiding it can be put down to the VIP mode.
    host().ShowWnd(831, 1);
    const CallResult r = c.table.empty()
                             ? serverSends(R"({"module":"ACT_FR_GIFT","msg_code":"get_gift_cfg"})")
                             : reply(c.table);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(vip_mode(), c.vip);
    EXPECT_EQ(window(831).visible, !c.vip) << "VIP mode hides the window";
    // Window 872 is what the icon opens in VIP mode. It is hidden first, so that only this click
    // can show it.
    host().ShowWnd(872, 0);
    click(std::string(kIcon) + "/btn");
    EXPECT_EQ(window(872).visible, c.vip);
    EXPECT_EQ(window(831).visible, !c.vip);
    // The click asks for the table in both modes, so the icon can leave VIP mode with the next
    // reply.
    EXPECT_EQ(lastSent("ACT_FR_GIFT"), msg(kRequest));
  }
  // Without a table nothing is cached: the window keeps its last drawing and claims send nothing.
  EXPECT_EQ(client_->first_recharge2_gift_table(), nullptr);
  // The last table with a tier had recharge_val 100, drawn as 10. The three empty replies after it
  // changed the mode but not this drawing.
  EXPECT_EQ(control(group(1, "recharge_val")).markup,
            "#(image,Data/UI/flow_num/red2/001.png)"
            "#(image,Data/UI/flow_num/red2/000.png)");
  const std::size_t count = sent().size();
  // Called directly, since the window is hidden in VIP mode. Without a table there is no id to
  // send for group 1.
  client_->send_get(1);
  EXPECT_EQ(sent().size(), count);
}

// The reply is kept and the mode is set before the hero is needed; only the drawing of the groups
// is skipped.
TEST_F(FirstRechargeTest, WithoutAHeroTheModeIsSetButTheWindowIsNotRedrawn) {
  ASSERT_TRUE(reply({{1, 0, 100}}).ok());
  host().set_hero_present(false);
  // Differs from the first table in both state and amount, so a redraw would change the button and
  // the digits checked below.
  ASSERT_TRUE(reply({{1, 2, 900}}).ok());
  EXPECT_TRUE(vip_mode());
  EXPECT_EQ(buttons(1), "recharge");
  EXPECT_EQ(control(group(1, "recharge_val")).markup,
            "#(image,Data/UI/flow_num/red2/001.png)"
            "#(image,Data/UI/flow_num/red2/000.png)");
}

// A table is read completely before it is used. An error in a later tier must not leave the
// earlier ones half applied.
TEST_F(FirstRechargeTest, AReplyThatDoesNotReadChangesNothing) {
  ASSERT_TRUE(reply({{1, 1, 100}, {2, 0, 200}}).ok());
  host().ShowWnd(831, 1);
  // Group 2 is watched because the first case has a good first tier and an error in the second.
  const std::string before = control(group(2, "recharge_val")).markup;
  struct Case {
    std::string table;
    const char* failure;
  };
  // Positions in the failure texts count from 0, so gifts[1] is the second tier. The last two
  // cases put something other than a list, and other than a table, in place of the expected value.
  const Case cases[] = {
      {R"({"gifts":[{"id":1,"canget":2,"recharge_val":1},{"id":2,"canget":2}]})",
       "ACT_FR_GIFT/get_gift_cfg: first_recharge2_gift_table/gifts[1]: field 'recharge_val' is missing"},
      {R"({"gifts":[{"canget":2,"recharge_val":1}]})", "gifts[0]: field 'id' is missing"},
      {R"({"gifts":[{"id":1,"recharge_val":1}]})", "gifts[0]: field 'canget' is missing"},
      {R"({"gifts":[{"id":1,"canget":2,"recharge_val":1,"rewards":[{"id":5,"nums":1}]}]})",
       "gifts[0]/rewards[0]: field 'rewardtype' is missing"},
      {R"({"gifts":[{"id":1,"canget":2,"recharge_val":1,"rewards":[{"rewardtype":"money","nums":1}]}]})",
       "gifts[0]/rewards[0]: field 'id' is missing"},
      {R"({"gifts":[{"id":1,"canget":2,"recharge_val":1,"rewards":[{"rewardtype":"money","id":5}]}]})",
       "gifts[0]/rewards[0]: field 'nums' is missing"},
      {R"({"gifts":[{"id":1,"canget":2,"recharge_val":"100"}]})", "gifts[0]: field 'recharge_val' is not"},
      {R"({"gifts":7})", "field 'gifts' is not"},
      {R"([])", "field 'first_recharge2_gift_table' is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    expectFailure(c.failure);
    EXPECT_FALSE(reply(c.table).ok());
    // The tiers that carry a state carry 2, claimed, so a table applied in spite of its error
    // would have turned the icon to VIP mode.
    EXPECT_FALSE(vip_mode());
    EXPECT_TRUE(window(831).visible);
    EXPECT_EQ(control(group(2, "recharge_val")).markup, before);
    ASSERT_NE(client_->first_recharge2_gift_table(), nullptr);
    // The client still holds the two tiers of the good table, not the one or two of the rejected
    // reply.
    EXPECT_EQ(client_->first_recharge2_gift_table()->gifts.size(), 2u);
  }
  // The claim still works after all the failures, with the id from the first table.
  click(group(1, "btn_lingqu"));
  EXPECT_EQ(lastSent("ACT_FR_GIFT"), msg(R"({"module":"ACT_FR_GIFT","msg_code":"get_gift","gift_id":1})"));
}

TEST_F(FirstRechargeTest, AnUnknownCodeIsTracedAsAnError) {
  // Announced before the message is sent. An unknown code is traced but does not fail the call, so
  // the message still counts as handled.
  expectError("unknown cmd get_gift_ok");
  EXPECT_TRUE(serverSends(R"({"module":"ACT_FR_GIFT","msg_code":"get_gift_ok"})").ok());
  EXPECT_FALSE(client_->is_vip_icon());
}

}  // namespace
}  // namespace fl::test

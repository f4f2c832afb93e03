// Colourful gem making, window 287, and the crafting window pattern it shares with decomposition.
#include "growth/colorful_gem_make.h"

#include "crafting_fixture.h"

namespace fl::test {
namespace {

// The tests act as the player and the server would, through clicks, mouse-ups and messages, and
// then look at the controls, the locks on bag items and the messages sent. Bag items are addressed
// by uid, such as 7001, and their kind by goods id, such as 31003.
class ColorfulGemMakeTest : public CraftingTest {
 protected:
  static constexpr host::WindowId kWnd = growth::ColorfulGemMake::kWndID;
  static constexpr std::string_view kPrompt = growth::ColorfulGemMake::kPrompt;

  // The hint tells the window's state: it shows kPrompt while no gem is placed and is empty once
  // one is.
  std::string hint() { return control("287/提示宝石等级").markup; }
  // Gives the message that this one mouse-up sent. The count is taken first because the last
  // message alone could be an older one, and a refused press would then look like a request.
  std::string make(int slot) {
    const auto count = sent().size();
    mouseUp("287/打造" + std::to_string(slot));
    return sent().size() > count ? sent().back() : std::string();
  }
};

// The callbacks of the view are absent until the hero exists, and the creation both installs them
// and sends the two requests.
TEST_F(ColorfulGemMakeTest, TheHerosCreationInitialisesTheViewAndAsksForBothConfigurations) {
  EXPECT_FALSE(view(kWnd).filter);
  const auto count = sent().size();
  heroBorn();
  EXPECT_TRUE(view(kWnd).filter && view(kWnd).sorter && view(kWnd).tooltip_text && view(kWnd).tooltip_click);
  // The other modules that ask at the hero's creation (the VIP client) are theirs to test.
  std::vector<std::string> crafting = sentSince(count);
  // Filtering by module keeps the check exact for crafting, including the order of the two
  // requests, without tying it to what other modules send.
  std::erase_if(crafting, [](const std::string& m) { return SentMessage(m).module() != "WorkskillSys"; });
  EXPECT_EQ(crafting,
            (std::vector<std::string>{
                R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"RequestCfg"})",
                R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"RequestCfg"})"}));
  EXPECT_EQ(control("287/提示").markup, std::string(growth::ColorfulGemMake::kTip[0]) +
                                            std::string(growth::ColorfulGemMake::kTip[1]) +
                                            std::string(growth::ColorfulGemMake::kTip[2]));
}

// Two states are kept apart: whether a reply has come, which decides if the window may stay open,
// and whether a configuration is held, which decides if anything can be placed.
TEST_F(ColorfulGemMakeTest, BeforeTheFirstConfigurationTheWindowDoesNotStayOpen) {
  heroBorn();
  open(kWnd);
  EXPECT_FALSE(window(kWnd).visible);
  EXPECT_EQ(hint(), kPrompt);
  EXPECT_FALSE(gem().init_ok());
  // A reply without the list ends the wait but holds no configuration: nothing can be placed.
  serverSends(R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"RequestCfg"})");
  open(kWnd);
  EXPECT_TRUE(window(kWnd).visible);
  EXPECT_FALSE(gem().cgmCfg());
  EXPECT_EQ(listing(kWnd), "[7001:31003, 7003:31111, 7002:31004]") << "gems only, no materials";
  // The refusal leaves only a trace and shows no notice, and the gem is not locked in as placed.
  put(kWnd, 7001);
  EXPECT_EQ(events("trace").back(), "btnType ~= 1 or IsGem(goodsId) == false");
  EXPECT_FALSE(gem().placed());
  EXPECT_EQ(make(1), "") << "nothing happens without a configuration";
}

TEST_F(ColorfulGemMakeTest, TheViewListsGemsFirstThenTheConfiguredMaterialsAndOnlyOrdinaryGemsGetAButton) {
  ready(kWnd);
  // Goods 29103 are neither a gem nor a configured material, so the new entry must not appear in
  // the listing.
  addBagEntry(29103, 1, 7020);
  EXPECT_EQ(listing(kWnd), "[7001:31003, 7003:31111, 7002:31004, 7004:31201x5, 7005:31202]");
  EXPECT_EQ(buttons(kWnd, 7001), R"(1 "放入")");
  EXPECT_EQ(buttons(kWnd, 7002), R"(1 "放入")");
  EXPECT_EQ(buttons(kWnd, 7003), "none") << "a colourful gem is listed without a button";
  EXPECT_EQ(buttons(kWnd, 7004), "none") << "a material is listed without a button";
  // The sorter: a gem before anything that is not one; every other pair keeps the view's order.
  const std::tuple<std::uint64_t, std::uint64_t, double> pairs[] = {
      {7001, 7004, -1}, {7004, 7001, 0},  {7003, 7020, -1}, {7001, 7003, 0},
      {7004, 7020, 0},  {7001, 9999, -1}, {9999, 7001, 0},
  };
  // The answers are not symmetric: a gem against a material gives -1, but the same pair turned
  // round gives 0 and not 1. Two gems also give 0, and so does a uid that is not in the bag when
  // it comes first.
  for (const auto& [a, b, answer] : pairs)
    EXPECT_EQ(order(kWnd, a, b), answer) << a << " before " << b;
}

TEST_F(ColorfulGemMakeTest, PlacingAGemShowsItsMaterialsAndColourfulGemsAndLocksIt) {
  ready(kWnd);
  put(kWnd, 7001);
  EXPECT_EQ(gem().placed(), "7001");
  EXPECT_TRUE(locked(7001));
  EXPECT_EQ(look("287/材料宝石vb"), "itembox visible uid=7001 locked goods=31003 count=1");
  EXPECT_EQ(hint(), "");
  // The box shows what the bag holds and the label what the recipe needs: five of 31201 are held
  // and three are needed. Slots beyond the configured entries stay visible but show goods 0.
  const std::pair<const char*, const char*> slots[] = {
      {"287/材料1vb", "itembox visible goods=31201 count=5"},
      {"287/材料1数量", "label visible text=\"3\" color=14,239,72"},
      {"287/材料2vb", "itembox visible goods=31202 count=1"},
      {"287/材料2数量", "label visible text=\"1\" color=14,239,72"},
      {"287/材料3vb", "itembox visible goods=0 count=0"},
      {"287/材料3数量", "label visible text=\"0\""},
      {"287/多彩宝石vb1", "itembox visible goods=31111 count=1"},
      {"287/多彩宝石vb2", "itembox visible goods=31112 count=1"},
      {"287/多彩宝石vb3", "itembox visible goods=0 count=0"},
  };
  for (const auto& [path, state] : slots)
    EXPECT_EQ(look(path), state) << path;
}

// The first material needs 5 and the bag holds exactly 5, so equality counts as enough. The second
// needs 2 and the bag holds 1, so it is red.
TEST_F(ColorfulGemMakeTest, ALabelIsGreenWhenTheBagHoldsEnoughAndRedWhenShortByAny) {
  ready(kWnd);
  config(
      "ColorfulGemMake", "cgmCfg",
      R"([{"generalGemLv":3,"cutGoods":[{"goodsId":31201,"num":5},{"goodsId":31202,"num":2}],"colorfulGemId":[]}])");
  put(kWnd, 7001);
  EXPECT_EQ(control("287/材料1数量").color, (host::XColor{14, 239, 72}));
  EXPECT_EQ(control("287/材料2数量").color, (host::XColor{255, 0, 0}));
}

TEST_F(ColorfulGemMakeTest, AnotherGemIsPlacedAfterTheFirstIsUnlockedAndClosingUnlocksIt) {
  ready(kWnd);
  addBagEntry(31013, 1, 7011);
  // Placing the second gem must release the first one, or it would stay locked in the bag with no
  // window holding it.
  put(kWnd, 7001);
  put(kWnd, 7011);
  EXPECT_FALSE(locked(7001));
  EXPECT_TRUE(locked(7011));
  // The same gem again: unlocked first, then locked, so it stays locked.
  put(kWnd, 7011);
  EXPECT_TRUE(locked(7011));
  // Closing has to undo everything that placing did: the lock, the placed gem and the hint.
  click("287/btnclose");
  EXPECT_FALSE(window(kWnd).visible);
  EXPECT_FALSE(locked(7011));
  EXPECT_FALSE(gem().placed());
  EXPECT_EQ(hint(), kPrompt);
}

TEST_F(ColorfulGemMakeTest, AGemNoRowServesIsRefusedAndTheOnePlacedStays) {
  ready(kWnd);
  put(kWnd, 7001);
  const auto before = mark();
  // Gem 7002 is an ordinary gem with a button, but no configuration row serves it. The refusal has
  // to come before the placed gem is released, so that 7001 stays placed and locked.
  put(kWnd, 7002);
  EXPECT_EQ(notices(before), std::vector<std::string>{"float 该宝石不能打造多彩宝石"});
  EXPECT_EQ(gem().placed(), "7001");
  EXPECT_TRUE(locked(7001));
  EXPECT_FALSE(locked(7002));
  // A button but the first, or an item that is no gem, is traced and changes nothing.
  click_callback(kWnd, 2, 7002, 31004);
  click_callback(kWnd, 1, 7004, 31201);
  EXPECT_EQ(events("trace", before), (std::vector<std::string>{"btnType ~= 1 or IsGem(goodsId) == false",
                                                               "btnType ~= 1 or IsGem(goodsId) == false"}));
  EXPECT_EQ(gem().placed(), "7001");
}

// The request names the gem by its uid as text and the wanted result by goods id. Slot 2 gives
// 31112, the second colourful gem shown. The materials are not part of the message.
TEST_F(ColorfulGemMakeTest, AMakeButtonSendsTheGemAndItsColourfulGemWithoutAsking) {
  ready(kWnd);
  put(kWnd, 7001);
  const std::string request =
      R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"UseSkill",)"
      R"("cutGoods":[{"uidStr":"7001"}],"giveGoods":[{"goodsId":31112}]})";
  EXPECT_EQ(make(2), request);
  // The window does not wait: the gem stays placed and a second mouse-up sends again.
  EXPECT_TRUE(locked(7001));
  EXPECT_EQ(make(2), request);
  EXPECT_TRUE(host().boxes().empty());
}

TEST_F(ColorfulGemMakeTest, AMakeButtonRefusesInTheOrderOfItsChecks) {
  // The field cleared tells whether the window is empty after the refusal. Problems with the gem
  // itself empty it, while a missing result or too few materials leave the gem in place.
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int slot;
    const char* notice;
    bool cleared;
  };
  const Case cases[] = {
      {"no gem placed", [] {}, 1, "float 请先放入材料宝石", true},
      {"the gem left the bag",
       [this] {
         put(kWnd, 7001);
         // The new bag holds only the material, so the gem disappears while it is still placed in
         // the window.
         play(R"({"hero": {"bag": [{"goods": 31201, "count": 5, "uid": 7004}]}})");
       },
       1, "float 材料宝石不存在，请重新放入", true},
      {"no row for its level any more",
       [this] {
         put(kWnd, 7001);
         // The configuration is replaced after placing and now has a row for level 4 only, so the
         // row that served the gem is gone.
         config("ColorfulGemMake", "cgmCfg", R"([{"generalGemLv":4,"colorfulGemId":[31111]}])");
       },
       1, "float 材料出错", true},
      {"no colourful gem in that slot", [this] { put(kWnd, 7001); }, 3, "float 没有可以打造的宝石", false},
      {"two materials short: the first is named",
       [this] {
         // The first material is covered, the second needs 9 with 5 held, so 4 are missing. The
         // third is short as well but is not mentioned, since the check stops at the first
         // shortage.
         config("ColorfulGemMake", "cgmCfg",
                R"([{"generalGemLv":3,"cutGoods":[{"goodsId":31202,"num":1},{"goodsId":31201,"num":9},)"
                R"({"goodsId":31301,"num":9}],"colorfulGemId":[31111]}])");
         put(kWnd, 7001);
       },
       1, "float 多彩碎片数量不足,还缺少4个", false},
      {"a material the host has no record of",
       [this] {
         // Without a record there is no name to put in front, so the notice starts at the
         // shortage: 2 needed, none held.
         config("ColorfulGemMake", "cgmCfg",
                R"([{"generalGemLv":3,"cutGoods":[{"goodsId":39999,"num":2}],"colorfulGemId":[31111]}])");
         put(kWnd, 7001);
       },
       1, "float 数量不足,还缺少2个", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The preparations change the bag and the configuration, so each case needs a new start to be
    // independent of the one before.
    restart();
    ready(kWnd);
    c.prepare();
    const auto count = sent().size();
    const auto before = mark();
    mouseUp("287/打造" + std::to_string(c.slot));
    EXPECT_EQ(notices(before), std::vector<std::string>{c.notice});
    EXPECT_EQ(sent().size(), count);
    EXPECT_EQ(!gem().placed(), c.cleared);
  }
}

TEST_F(ColorfulGemMakeTest, OnlyASuccessfulResultEmptiesTheWindow) {
  ready(kWnd);
  put(kWnd, 7001);
  // Only the boolean true counts as success. The number 1 and the text "true" are not converted,
  // and a missing field, tried after the loop, is no success either.
  for (const char* success : {"false", "1", "\"true\"", "null"}) {
    finish("ColorfulGemMake", success);
    EXPECT_EQ(gem().placed(), "7001") << success;
    EXPECT_TRUE(locked(7001)) << success;
  }
  serverSends(R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"Finish"})");
  EXPECT_TRUE(locked(7001));
  finish("ColorfulGemMake", "true");
  EXPECT_FALSE(gem().placed());
  EXPECT_FALSE(locked(7001));
  EXPECT_EQ(look("287/多彩宝石vb1"), "itembox visible goods=0 count=0");
  EXPECT_EQ(look("287/材料1数量"), "label visible text=\"0\"");
}

TEST_F(ColorfulGemMakeTest, AMalformedConfigurationChangesNothingAndAnEmptyRecordIsAnEmptyList) {
  heroBorn();
  // The expected failure has to be announced before the message that causes it. The first row is
  // valid, yet the reply is dropped as a whole and does not count as a first configuration.
  expectFailure(
      "api_dispatch_script_msg: WorkskillSys/RequestCfg: cgmCfg[1]: field 'generalGemLv' is missing");
  config("ColorfulGemMake", "cgmCfg", R"([{"generalGemLv":3},{"cutGoods":[]}])");
  EXPECT_FALSE(gem().init_ok());
  EXPECT_FALSE(gem().cgmCfg());
  serverSends(kGemCfg);
  expectFailure(
      "api_dispatch_script_msg: WorkskillSys/RequestCfg: cgmCfg[0]/cutGoods[0]: field 'num' is not an "
      "integer");
  config("ColorfulGemMake", "cgmCfg", R"([{"generalGemLv":5,"cutGoods":[{"goodsId":1,"num":"x"}]}])");
  // The failed reply had level 5 in its row. Finding one row with level 3 shows that the earlier
  // configuration was kept untouched and not partly overwritten.
  ASSERT_TRUE(gem().cgmCfg());
  ASSERT_EQ(gem().cgmCfg()->size(), 1u);
  EXPECT_EQ(gem().cgmCfg()->front().generalGemLv, 3);

  // Rows whose lists are absent or `{}` have none; a `{}` configuration is held and serves nothing.
  config("ColorfulGemMake", "cgmCfg", R"([{"generalGemLv":3,"cutGoods":{}}])");
  ASSERT_EQ(gem().cgmCfg()->size(), 1u);
  EXPECT_TRUE(gem().cgmCfg()->front().cutGoods.empty());
  EXPECT_TRUE(gem().cgmCfg()->front().colorfulGemId.empty());
  // An empty configuration is still a configuration, so a gem put in the window now meets the
  // notice that no row serves it, and not the bare trace seen when none is held.
  config("ColorfulGemMake", "cgmCfg", "{}");
  ASSERT_TRUE(gem().cgmCfg());
  EXPECT_TRUE(gem().cgmCfg()->empty());
  open(kWnd);
  const auto before = mark();
  put(kWnd, 7001);
  EXPECT_EQ(notices(before), std::vector<std::string>{"float 该宝石不能打造多彩宝石"});
}

}  // namespace
}  // namespace fl::test

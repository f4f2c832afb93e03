// Equipment decomposition, window 280: the view, placing with its warning, the decompose button
// with its confirmation, and the four balances.
#include "growth/equip_decompose.h"

#include "crafting_fixture.h"

namespace fl::test {
namespace {

// Plays the decomposition window end to end: server replies bring the configuration, tooltip
// buttons place pieces, and the results are read from the controls, the message boxes, the bag's
// locks and the sent messages. Most tests begin with ready(), because without a hero, a
// configuration and an open window there is nothing to place into. Placing locks the bag entry, so
// placed() and locked() are checked together. The decompose button itself sends nothing; it raises
// a box, and the request goes out when that box is answered with 1.
class EquipDecomposeTest : public CraftingTest {
 protected:
  static constexpr host::WindowId kWnd = growth::EquipDecompose::kWndID;
  // Compared as whole text, so the order of the fields and the uid being a string are part of what
  // is checked.
  static constexpr std::string_view kRequest7006 =
      R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"UseSkill","cutGoods":[{"uidStr":"7006"}]})";

  // The argument is pasted in as a JSON object. Properties it does not name keep their values,
  // which the balance test relies on.
  void setProps(std::string_view props) { play(R"({"hero": {"props": )" + std::string(props) + "}}"); }
  // Gives an empty text when no box is up, so a comparison fails instead of back() being called on
  // an empty list.
  std::string lastBox() { return host().boxes().empty() ? std::string() : host().boxes().back().text; }
  /// The decompose button pressed and its confirmation answered; what it sent.
  std::vector<std::string> decomposeAnswered(int answer) {
    mouseUp("280/分解");
    // Counted after the button and before the answer, so whatever the press itself might send is
    // not in the result.
    const auto count = sent().size();
    answerBox(answer);
    return sentSince(count);
  }
};

// Goods 31201 and 31301 join the list once the configuration arrives, because its giveGoods name
// them. Before that the view has equipment alone.
TEST_F(EquipDecomposeTest, TheViewListsUpgradableEquipmentAndTheConfiguredMaterials) {
  heroBorn();
  EXPECT_EQ(listing(kWnd), "[7007:15402, 7006:15401, 7009:15501]")
      << "quality 5 first; 7008 cannot be upgraded";
  serverSends(kDecomposeCfg);
  // Only quality-5 equipment moves up; every other pair keeps the bag's order.
  EXPECT_EQ(listing(kWnd), "[7007:15402, 7004:31201x5, 7006:15401, 7009:15501, 7010:31301x2]");
  open(kWnd);
  EXPECT_EQ(buttons(kWnd, 7006), R"(1 "放入")");
  EXPECT_EQ(buttons(kWnd, 7010), "none");
  // Equipment whatever its lNotUpgrade gets the button; the view just does not list that one.
  EXPECT_EQ(layer().call(view(kWnd).tooltip_text, {7008, 15403, 5, 0}).value, results("放入", "", ""));
}

TEST_F(EquipDecomposeTest, TheSorterPutsQualityFiveEquipmentFirstAndIsNoStrictOrdering) {
  ready(kWnd);
  addBagEntry(31301, 1, 7030).object.props[host::enProp_Goods_Quality] = 5;  // quality 5, no equipment
  // Each row is a, b and the sorter's answer: -1 puts a first, 0 claims nothing. 7030 ties with
  // both 7007 and 7006 although 7007 goes before 7006, so ties are not transitive. A sort that
  // demands a strict weak ordering must not be given this function as its comparator.
  const std::tuple<std::uint64_t, std::uint64_t, double> pairs[] = {
      {7007, 7006, -1},                                     // quality 5 before quality 3
      {7006, 7007, 0},  {7007, 7004, -1}, {7007, 7008, 0},  // both quality 5
      {7007, 7030, 0},                                      // the quality-5 material ranks with the piece...
      {7030, 7006, 0},  // ...and with a lower one, which ranks below the piece
      {7007, 9999, -1}, {9999, 7007, 0},
  };
  for (const auto& [a, b, answer] : pairs)
    EXPECT_EQ(order(kWnd, a, b), answer) << a << " before " << b;
}

TEST_F(EquipDecomposeTest, APieceWithoutStarsOrGemsIsPlacedAtOnceWithItsMaterialsAndCost) {
  ready(kWnd);
  // 7006 is level 40 and quality 3, so the first configured row serves it: one 31301 and a cost of
  // 2000.
  put(kWnd, 7006);
  EXPECT_TRUE(host().boxes().empty());
  EXPECT_EQ(decompose().placed(), "7006");
  EXPECT_TRUE(locked(7006));
  EXPECT_EQ(look("280/消耗装备vb"), "itembox visible uid=7006 locked goods=15401 count=1");
  EXPECT_EQ(control("280/消耗提示").markup, "");
  EXPECT_EQ(look("280/获得材料vb1"), "itembox visible goods=31301 count=1");
  EXPECT_EQ(control("280/消耗游戏币").money, 2000);
  // The next piece's row gives three materials; then the first one's gives one again.
  put(kWnd, 7007);
  // 7007 has star levels and a gem, so its placing raises a warning that has to be answered with 1
  // for the piece to stay. Taking its place also unlocks 7006.
  answerBox(1);
  EXPECT_FALSE(locked(7006));
  // The second row's third material is 31201 x2. Its cost is the first cutRes amount, 5000; the 7
  // after it is not added.
  EXPECT_EQ(look("280/获得材料vb3"), "itembox visible goods=31201 count=2");
  EXPECT_EQ(control("280/消耗游戏币").money, 5000);
  put(kWnd, 7006);
  // Box 2 held 31302 from the row of 7007. A row with fewer materials has to empty the boxes it
  // does not use, or the old ones would still be shown.
  EXPECT_EQ(look("280/获得材料vb2"), "itembox visible goods=0 count=0");
  // Closing resets the whole working area, including the prompt that placing had blanked.
  click("280/btnclose");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(control("280/获得材料vb" + std::to_string(i)).item_goods, 0) << i;
  EXPECT_EQ(control("280/消耗游戏币").money, 0);
  EXPECT_EQ(control("280/消耗提示").markup, growth::EquipDecompose::kPrompt);
}

TEST_F(EquipDecomposeTest, StarLevelsAndGemsRaiseOneWarningAndOnlyItsFirstButtonKeepsThePiece) {
  struct Case {
    const char* props;
    const char* warning;
  };
  // A star level alone, or a value under one of the keys 4034 to 4036 alone, is enough for a
  // warning. With both reasons there is still one box, with a joint text.
  const Case cases[] = {
      {R"({"enProp_Goods_StarLevel": 1})", "玄铁剑存在星级，确定要放入吗?"},
      {R"({"4034": 1})", "玄铁剑镶嵌着宝石，确定要放入吗?"},
      {R"({"4035": 31003})", "玄铁剑镶嵌着宝石，确定要放入吗?"},
      {R"({"4036": 2})", "玄铁剑镶嵌着宝石，确定要放入吗?"},
      {R"({"enProp_Goods_StarLevel": 3, "4036": 2})", "玄铁剑存在星级并镶嵌着宝石，确定要放入吗?"},
  };
  for (const Case& c : cases) {
    // 0 and 5 stand beside the second button to show that an answer other than 1 takes the piece
    // out again.
    for (const int answer : {1, 2, 0, 5}) {
      SCOPED_TRACE(std::string(c.props) + " answered " + std::to_string(answer));
      // A fresh start for each pair of case and answer, since the box count below must be exactly
      // 1.
      restart();
      play(R"({"hero": {"bag": [{"goods": 15401, "uid": 7006, "props": )" + std::string(c.props) + "}]}}");
      // Quality 3 makes the level 40 row serve the piece; a piece without a row is refused and
      // would not stay placed.
      host().hero().bag.entry(host::UID{7006})->object.props[host::enProp_Goods_Quality] = 3;
      ready(kWnd);
      put(kWnd, 7006);
      ASSERT_EQ(host().boxes().size(), 1u);
      EXPECT_EQ(lastBox(), c.warning);
      EXPECT_EQ(host().boxes().back().callback, "EquipDecomposeAskSureCb");
      EXPECT_EQ(host().boxes().back().button2, "取消");
      EXPECT_TRUE(locked(7006)) << "placed and locked while the box shows";
      answerBox(answer);
      EXPECT_EQ(decompose().placed().has_value(), answer == 1);
      EXPECT_EQ(locked(7006), answer == 1);
    }
  }
}

TEST_F(EquipDecomposeTest, PlacingRefusesWhatCannotBeDecomposedAndKeepsThePiecePlacedBefore) {
  ready(kWnd);
  put(kWnd, 7006);
  auto before = mark();
  put(kWnd, 7009);  // pet equipment of level 30, quality 2: no row
  EXPECT_EQ(notices(before), std::vector<std::string>{"float 该装备不能分解"});
  EXPECT_EQ(decompose().placed(), "7006");
  // Button 2 is traced and otherwise ignored, so 7006 stays where it is.
  click_callback(kWnd, 2, 7009, 15501);
  EXPECT_EQ(events("trace", before), std::vector<std::string>{"btnType ~= 1 or uninit"});
  // An item the world no longer holds, or one without an equipment record, empties the window.
  before = mark();
  click_callback(kWnd, 1, 9999, 15401);
  EXPECT_EQ(notices(before), std::vector<std::string>{"float 该装备不存在，请重新放入"});
  EXPECT_FALSE(decompose().placed());
  EXPECT_FALSE(locked(7006));
  // Placed again so that the next call has something to clear: 7010 is in the bag, but it is a
  // material.
  put(kWnd, 7006);
  click_callback(kWnd, 1, 7010, 31301);
  EXPECT_FALSE(decompose().placed());
}

TEST_F(EquipDecomposeTest, TheDecomposeButtonAsksForThePlacedPieceWhenTheHeroCanPay) {
  ready(kWnd);
  // Exactly the cost of 7006, so the check must accept a balance equal to the price.
  setProps(R"({"enProp_Actor_M_Silver": 2000})");
  put(kWnd, 7006);
  mouseUp("280/分解");
  ASSERT_EQ(host().boxes().size(), 1u);
  EXPECT_EQ(lastBox(), "确定要分解玄铁剑吗?");
  EXPECT_EQ(host().boxes().back().callback, "EquipDecomposeOnBtnStartCb");
  const auto count = sent().size();
  answerBox(2);
  EXPECT_EQ(sent().size(), count) << "the second button sends nothing";
  // The press works a second time because the refused box left the piece placed.
  EXPECT_EQ(decomposeAnswered(1), std::vector<std::string>{std::string(kRequest7006)});
  EXPECT_TRUE(locked(7006)) << "the window does not wait for the reply";
  // The successful result is what empties the window and releases the lock. The bag still holds
  // 7006 here, so it can be placed again below.
  finish("EquipDecompose", "true");
  EXPECT_FALSE(decompose().placed());
  EXPECT_FALSE(locked(7006));

  // One coin short: refused, and the piece stays.
  setProps(R"({"enProp_Actor_M_Silver": 1999})");
  put(kWnd, 7006);
  const auto before = mark();
  mouseUp("280/分解");
  EXPECT_EQ(notices(before), std::vector<std::string>{"float 游戏币不足"});
  EXPECT_EQ(decompose().placed(), "7006");
}

TEST_F(EquipDecomposeTest, TheDecomposeButtonRefusesInTheOrderOfItsChecks) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* notice;  // "" for none
    // Whether no piece is placed after the press. The first two cases start with none.
    bool cleared;
  };
  const Case cases[] = {
      {"no configuration",
       [this] {
         serverSends(R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"RequestCfg"})");
       },
       "", true},
      {"nothing placed", [] {}, "float 请先放入想要分解的装备", true},
      {"the piece left the bag",
       [this] {
         put(kWnd, 7006);
         play(R"({"hero": {"bag": []}})");
       },
       "float 该装备不存在，请重新放入", true},
      {"no row serves it any more",
       [this] {
         put(kWnd, 7006);
         // The new configuration has a row for level 50 alone, so the level 40 piece that is
         // already placed loses its row.
         config("EquipDecompose", "config", R"([{"equipLevel":50,"equipQuality":3}])");
       },
       "float 该装备不能分解", true},
      {"no hero",
       [this] {
         put(kWnd, 7006);
         host().set_hero_present(false);
       },
       "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    ready(kWnd);
    // Far more than any configured cost, so lack of money cannot be the reason for a refusal.
    setProps(R"({"enProp_Actor_M_Silver": 100000})");
    c.prepare();
    // Taken after the preparation, so that notices from placing do not count.
    const auto before = mark();
    mouseUp("280/分解");
    EXPECT_EQ(notices(before), *c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    EXPECT_TRUE(host().boxes().empty());
    EXPECT_EQ(!decompose().placed(), c.cleared);
  }
}

TEST_F(EquipDecomposeTest, AConfirmationSendsOnlyForThePieceItNamedWhileTheWindowIsOpen) {
  ready(kWnd);
  setProps(R"({"enProp_Actor_M_Silver": 100000})");
  // Same goods and quality as 7006, so the same row serves it and the two differ in their uid
  // alone.
  addBagEntry(15401, 1, 7041).object.props[host::enProp_Goods_Quality] = 3;
  // Closed before the answer: the working area is empty, nothing goes out.
  put(kWnd, 7006);
  mouseUp("280/分解");
  click("280/btnclose");
  auto count = sent().size();
  answerBox(1);
  EXPECT_EQ(sent().size(), count);
  // Another piece placed while the box is open is not decomposed without being asked about.
  open(kWnd);
  put(kWnd, 7006);
  mouseUp("280/分解");
  put(kWnd, 7041);
  count = sent().size();
  answerBox(1);
  EXPECT_EQ(sent().size(), count);
  EXPECT_EQ(decompose().placed(), "7041");
  // Asked about that one, it goes.
  EXPECT_EQ(decomposeAnswered(1).size(), 1u);
  EXPECT_NE(sent().back().find(R"("uidStr":"7041")"), std::string::npos);
  // Without a hero the answer does nothing.
  mouseUp("280/分解");
  host().set_hero_present(false);
  count = sent().size();
  answerBox(1);
  EXPECT_EQ(sent().size(), count);
}

TEST_F(EquipDecomposeTest, TheBalancesAreShownAtShowAndFollowEveryPropertySyncWhileShown) {
  setProps(
      R"({"enProp_Actor_M_Silver": 100, "enProp_Actor_M_Gold": 20, "enProp_Actor_M_GoldIngot": 3, "enProp_Actor_SilverIngot": 4})");
  ready(kWnd);
  // The labels stand in the order silver, gold, gold ingot, silver ingot, matching the properties
  // set above.
  auto balances = [this] {
    std::vector<std::int64_t> out;
    for (const char* label : {"280/游戏币", "280/金币", "280/元宝", "280/绑定元宝"})
      out.push_back(control(label).money);
    return out;
  };
  EXPECT_EQ(balances(), (std::vector<std::int64_t>{100, 20, 3, 4}));
  setProps(R"({"enProp_Actor_M_Silver": 90, "enProp_Actor_SilverIngot": 40})");
  EXPECT_EQ(balances(), (std::vector<std::int64_t>{90, 20, 3, 40}));
  click("280/btnclose");
  setProps(R"({"enProp_Actor_M_Gold": 7})");
  EXPECT_EQ(balances(), (std::vector<std::int64_t>{90, 20, 3, 40})) << "not while hidden";
  // Showing reads the balances afresh, so the gold that changed to 7 while hidden appears now.
  open(kWnd);
  EXPECT_EQ(balances(), (std::vector<std::int64_t>{90, 7, 3, 40}));
}

TEST_F(EquipDecomposeTest, AConfigurationCostsItsFirstCostsAmountAndNothingWithoutOne) {
  ready(kWnd);
  // The second cost of the first row has no num and does no harm, because it is not read. An empty
  // list, a record in place of the list and a missing field all cost 0.
  config("EquipDecompose", "config",
         R"([{"equipLevel":40,"equipQuality":3,"cutRes":[{"num":7},{"x":1}]},)"
         R"({"equipLevel":41,"equipQuality":3,"cutRes":[]},{"equipLevel":42,"equipQuality":3,"cutRes":{}},)"
         R"({"equipLevel":43,"equipQuality":3}])");
  ASSERT_TRUE(decompose().config());
  std::vector<std::int64_t> costs;
  for (const auto& row : *decompose().config())
    costs.push_back(row.cost);
  EXPECT_EQ(costs, (std::vector<std::int64_t>{7, 0, 0, 0}));
  expectFailure(
      "api_dispatch_script_msg: WorkskillSys/RequestCfg: config[0]/cutRes[0]: field 'num' is missing");
  config("EquipDecompose", "config", R"([{"equipLevel":40,"equipQuality":3,"cutRes":[{}]}])");
  // The message that failed replaced nothing: the four rows of the earlier configuration are still
  // in force.
  EXPECT_EQ(decompose().config()->size(), 4u);
}

}  // namespace
}  // namespace fl::test

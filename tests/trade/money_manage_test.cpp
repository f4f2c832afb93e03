// The money-management plan: what is due from the two properties and the clock, the plan window
// 1046 in its buy, due and waiting states, the terms reply and its rules text, the purchase with
// its two boxes, the draw, and the launch icon 1047 that the login shows.
#include "trade/money_manage.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using trade::MoneyManage;
using State = MoneyManage::Plan::State;

// Offsets in the tables count whole days of 86400 seconds, added to the host's current time.
constexpr std::int64_t kDay = 86400;
constexpr std::string_view kIcon = "2013/201301/1047";

// The terms most tests use: a price of 300, 30 days and 100 ingots a day. The amounts in the
// expected window texts follow from them, for example 5 days due give 500.
constexpr std::string_view kTerms =
    R"({"module":"Recharge","msg_code":"OnShowMoneyManageWnd","managerMoneyCost":300,"buyDay":30,"getSilverIngotOneDay":100})";
constexpr std::string_view kGetData = R"({"module":"Recharge","msg_code":"moneyManageGetData"})";

class MoneyManageTest : public LayerTest {
 protected:
  MoneyManage& plan() { return *runtime().module<MoneyManage>(); }
  /// A time some days from now, at the same hour (0: now).
  std::int64_t day(std::int64_t offset) { return host().now() + offset * kDay; }
  /// The two properties; nullopt leaves a property at 0.
  void props(std::optional<std::int64_t> buy_offset, std::optional<std::int64_t> get_offset) {
    // An offset of 0 means today and writes the current time, whereas nullopt writes 0, which the
    // plan reads as never. The two must not be confused in the tables.
    setPropEx(MoneyManage::kBuyTimeProp, buy_offset ? day(*buy_offset) : 0);
    setPropEx(MoneyManage::kGetTimeProp, get_offset ? day(*get_offset) : 0);
  }
  void ingots(std::int64_t n) { setProp(host::enProp_Actor_M_GoldIngot, n); }
  /// The window as the player sees it: the button (caption, + enabled or - disabled, * flashing),
  /// the caption, the amount with its money type and the days.
  std::string shown() {
    // One string for the whole window lets a table row fix all of its state. "领取+* 今日可领 600/3
    // 0/30天" reads as an enabled, flashing button, 600 of money type 3 and no day drawn yet.
    const sim::SimWindow& b = control("1046/购买领取");
    const sim::SimWindow& money = control("1046/元宝");
    return b.text + (b.enabled ? "+" : "-") + (b.playing ? "*" : "") + " " +
           control("1046/购买领取说明").text + " " + std::to_string(money.money) + "/" +
           std::to_string(money.money_type) + " " + control("1046/显示天数").text;
  }
  /// Shows the plan window as the host does (the icon opens it only once the login shows it).
  void open() {
    // Hiding first makes sure the second call really is a change to shown, also when a test opens
    // the window again.
    host().ShowWnd(1046, 0);
    host().ShowWnd(1046, 1);
  }
  bool flashing() { return control(std::string(kIcon) + "/flashanim").playing; }
};

// ---- the plan -----------------------------------------------------------------------------------

struct PlanCase {
  const char* name;
  std::optional<std::int64_t> buy, get;  // days from now; nullopt: never
  State state;
  std::int64_t drawn, due;  // drawn -1: not checked
  std::string shown;        // the window after the terms reply ("": not checked)
};

// Days count inclusively. Bought 27 days ago and drawn 5 days ago gives 27 - 5 + 1 = 23 drawn and
// 28 - 23 = 5 due. Bought 35 days ago, the 36 elapsed days are capped at 30, and 30 - 26 leaves 4.
// Row order matters to the window test: waiting leaves the button caption and the mode alone, so
// the waiting rows must come after a due row.
const PlanCase kPlans[] = {
    {"never bought", {}, {}, State::Buy, 0, 0, "购买+ 购买需耗 300/2 0/30天"},
    {"bought today, never drawn", 0, {}, State::Due, 0, 1, "领取+* 今日可领 100/3 0/30天"},
    {"bought five days ago, never drawn", -5, {}, State::Due, 0, 6, "领取+* 今日可领 600/3 0/30天"},
    {"bought 40 days ago, never drawn", -40, {}, State::Due, 0, 30, "领取+* 今日可领 3000/3 0/30天"},
    {"bought B, drawn B+22, today B+27", -27, -5, State::Due, 23, 5, "领取+* 今日可领 500/3 23/30天"},
    {"bought B, drawn B+25, today B+35", -35, -10, State::Due, 26, 4, "领取+* 今日可领 400/3 26/30天"},
    {"drawn today", -3, 0, State::Waiting, 4, 0, "领取- 明日可领 100/0 4/30天"},
    {"all 30 days drawn", -60, -31, State::Waiting, 30, 0, "领取- 明日可领 100/0 30/30天"},
    {"drawn more days than the plan has", -60, -20, State::Waiting, 41, 0, "领取- 明日可领 100/0 30/30天"},
    {"a draw without a purchase is not offered again", {}, -2, State::Waiting, -1, 0, ""},
    {"bought ahead of the clock: due, with nothing yet",
     2,
     {},
     State::Due,
     0,
     0,
     "领取+* 今日可领 0/3 0/30天"},
};

TEST_F(MoneyManageTest, WhatIsDueFollowsTheTwoPropertiesAndTheClock) {
  // The rows rely on the default terms having a length of 30 days, as no terms reply is involved
  // here. The calculation takes everything it needs as arguments.
  const MoneyManage::Terms terms;
  for (const PlanCase& c : kPlans) {
    SCOPED_TRACE(c.name);
    const MoneyManage::Plan p = MoneyManage::plan(terms, c.buy ? day(*c.buy) : 0, c.get ? day(*c.get) : 0,
                                                  host().now(), host().XDate());
    EXPECT_EQ(p.state, c.state);
    if (c.drawn >= 0) {
      EXPECT_EQ(p.drawn_days, c.drawn);
    }
    EXPECT_EQ(p.due_days, c.due);
  }
  // The plan's length bounds the days due.
  const MoneyManage::Plan p = MoneyManage::plan({300, 10, 100}, day(-40), 0, host().now(), host().XDate());
  // Bought 40 days ago means 41 days counted inclusively, which this ten-day plan cuts to 10.
  EXPECT_EQ(p.due_days, 10);
}

TEST_F(MoneyManageTest, TheWindowDrawsTheStateOfThePropertiesAtEveryTermsReply) {
  open();
  for (const PlanCase& c : kPlans) {
    if (c.shown.empty()) continue;
    SCOPED_TRACE(c.name);
    props(c.buy, c.get);
    // Without this reset a waiting row would show the 3 left by the due row before it, and its
    // result would depend on its neighbours.
    control("1046/元宝").money_type = 0;  // a waiting window keeps the money type it had
    ASSERT_TRUE(serverSends(kTerms).ok());
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(plan().mode(), c.state == State::Buy ? MoneyManage::Mode::Buy : MoneyManage::Mode::Get);
  }
  // From the buy state to waiting: the button and the mode stay as the due state left them.
  props({}, {});
  ASSERT_TRUE(serverSends(kTerms).ok());
  props(-1, 0);
  ASSERT_TRUE(serverSends(kTerms).ok());
  EXPECT_EQ(shown(), "领取- 明日可领 100/2 2/30天") << "the money type as it was";
  EXPECT_EQ(plan().mode(), MoneyManage::Mode::Buy) << "waiting leaves the mode";
}

TEST_F(MoneyManageTest, TheTermsReplyWritesTheRulesAndAFaultyOneChangesNothing) {
  open();
  EXPECT_EQ(control("1046/规则说明").markup, "") << "empty until the first reply";
  // These terms differ from the usual ones in all three values, so the checks after each faulty
  // reply can tell kept terms from defaults.
  ASSERT_TRUE(serverSends(R"({"module":"Recharge","msg_code":"OnShowMoneyManageWnd","managerMoneyCost":500,)"
                          R"("buyDay":10,"getSilverIngotOneDay":80})")
                  .ok());
  // The total in the last sentence is calculated rather than sent: 80 a day for 10 days gives 800.
  const std::string rules =
      "#(color,%%0,255,255%%)1、购买Orvane理财需要花费#(color,red)500元宝#(color,restore)。#(br,2)"
      "2、购买了Orvane理财的玩家可以#(color,red)每天领取80元宝#(color,restore)，持续#(color,red)10天"
      "#(color,restore)。总返还#(color,red)800元宝#(color,restore)#(color,restore)";
  EXPECT_EQ(control("1046/规则说明").markup, rules);
  EXPECT_EQ(shown(), "购买+ 购买需耗 500/2 0/10天");

  struct Case {
    std::string fields;
    std::string failure;
  };
  // Besides missing and wrongly typed fields there are two range cases. 9223372036854775808 is one
  // more than a signed 64-bit integer can hold. 4611686018427387904 is 2^62 and fits, but three
  // times that does not, so the product has to be tested before it is formed for the rules text.
  const Case cases[] = {
      {R"("buyDay":30,"getSilverIngotOneDay":100)",
       "Recharge/OnShowMoneyManageWnd: field 'managerMoneyCost' is missing"},
      {R"("managerMoneyCost":300,"buyDay":"30","getSilverIngotOneDay":100)",
       "field 'buyDay' is not an integer"},
      {R"("managerMoneyCost":300,"buyDay":30,"getSilverIngotOneDay":1.5)",
       "field 'getSilverIngotOneDay' is not"},
      {R"("managerMoneyCost":300,"buyDay":30,"getSilverIngotOneDay":9223372036854775808)",
       "getSilverIngotOneDay"},
      {R"("managerMoneyCost":300,"buyDay":3,"getSilverIngotOneDay":4611686018427387904)",
       "the total return getSilverIngotOneDay × buyDay (4611686018427387904 × 3) does not fit in 64 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    expectFailure(c.failure);
    EXPECT_FALSE(
        serverSends(R"({"module":"Recharge","msg_code":"OnShowMoneyManageWnd",)" + c.fields + "}").ok());
    // Terms and rules are compared after every faulty reply, because a reply read field by field
    // could otherwise replace part of the terms before failing on a later field.
    EXPECT_EQ(plan().terms().managerMoneyCost, 500);
    EXPECT_EQ(plan().terms().buyDay, 10);
    EXPECT_EQ(plan().terms().getSilverIngotOneDay, 80);
    EXPECT_EQ(control("1046/规则说明").markup, rules);
  }
}

// ---- the purchase and the draw ------------------------------------------------------------------

TEST_F(MoneyManageTest, ThePurchaseTestsTheIngotsAndIsShownAtOnceAsTheFirstDraw) {
  open();
  ASSERT_TRUE(serverSends(kTerms).ok());
  struct Box {
    std::int64_t ingots;
    std::string text, button1, button2, callback;
  };
  // The two rows sit on either side of the price: 299 leads to the recharge box and exactly 300 is
  // enough. The row with 300 must stay last, since the click after the loop needs that balance to
  // get the purchase box again.
  const Box boxes[] = {
      {299, "您的元宝不够#(GoldIngot,300)是否充值？", "首充大礼", "充值", "achievement_show_recharge"},
      {300, "你确定消耗#(GoldIngot,300)购买Orvane理财吗？", "确定", "取消", "MoneyManage_IsBuyCallBack"},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.ingots);
    ingots(b.ingots);
    const std::size_t count = sent().size();
    click("1046/购买领取");
    ASSERT_FALSE(host().boxes().empty());
    const sim::SimBox& box = host().boxes().back();
    EXPECT_EQ(box.text, b.text);
    EXPECT_EQ(box.button1, b.button1);
    EXPECT_EQ(box.button2, b.button2);
    EXPECT_EQ(box.callback, b.callback);
    EXPECT_EQ(box.wparam, 1);
    EXPECT_EQ(box.lparam, 0);
    EXPECT_EQ(sent().size(), count) << "nothing before the answer";
  }
  answerBox(2);
  EXPECT_EQ(shown(), "购买+ 购买需耗 300/2 0/30天") << "refused: nothing happens";
  click("1046/购买领取");
  answerBox(1);
  EXPECT_EQ(lastSent("Recharge"), msg(R"({"module":"Recharge","msg_code":"managerMoneyBuy"})"));
  // No reply has come and the properties still say unbought. The module itself moves the window on
  // to a first draw of one day, 100 ingots.
  EXPECT_EQ(shown(), "领取+* 今日可领 100/3 0/30天");
  EXPECT_EQ(plan().mode(), MoneyManage::Mode::Get);

  // The draw goes before the server has answered the purchase.
  click("1046/购买领取");
  EXPECT_EQ(lastSent("Recharge"), msg(R"({"module":"Recharge","msg_code":"managerMoneyGet"})"));
  // The draw disables the button and stops its flashing, while the caption, amount and day count
  // stay as they were.
  EXPECT_EQ(shown(), "领取- 今日可领 100/3 0/30天");
  // The next showing draws from the properties: a purchase the server refused shows unbought.
  open();
  // Discards the state shown in advance: both properties are still 0, so this terms reply draws
  // the buy state again.
  ASSERT_TRUE(serverSends(kTerms).ok());
  EXPECT_EQ(shown(), "购买+ 购买需耗 300/2 0/30天");
}

TEST_F(MoneyManageTest, TheRechargeBoxOfThePlanIsTheQuestsAndOpensTheFirstRechargeWindow) {
  open();
  // Ten ingots are below the price, so the click brings up the recharge box, whose first button
  // runs achievement_show_recharge.
  ingots(10);
  click("1046/购买领取");
  answerBox(1);
  EXPECT_TRUE(window(831).visible);
  EXPECT_TRUE(window(1046).visible) << "only the quest window is hidden";
}

TEST_F(MoneyManageTest, ADrawShowsTheDaysDrawnAndWaitsForTheServer) {
  open();
  props(-27, -5);
  ASSERT_TRUE(serverSends(kTerms).ok());
  click("1046/购买领取");
  EXPECT_EQ(lastSent("Recharge"), msg(R"({"module":"Recharge","msg_code":"managerMoneyGet"})"));
  // The amount and the day count are not advanced locally. With 23 days drawn and 5 due, the
  // window keeps 500 and 23/30 until the server answers.
  EXPECT_EQ(shown(), "领取- 今日可领 500/3 23/30天");
}

TEST_F(MoneyManageTest, TheUpdateReplyAlwaysLeavesTheWindowWaitingWithTheDailyAmount) {
  open();
  struct Case {
    const char* name;
    std::optional<std::int64_t> buy, get;
    std::string shown;
    MoneyManage::Mode mode;
  };
  // The day count still comes from the properties: bought five days ago and drawn today gives 6.
  // The amount is one day's 100 in every row, also in the due row, where six days are outstanding.
  // Caption and mode follow whether the plan was bought, but the button is disabled throughout.
  const Case cases[] = {
      {"never bought", {}, {}, "购买- 明日可领 100/3 0/30天", MoneyManage::Mode::Buy},
      {"due", -5, {}, "领取- 明日可领 100/3 0/30天", MoneyManage::Mode::Get},
      {"drawn today", -5, 0, "领取- 明日可领 100/3 6/30天", MoneyManage::Mode::Get},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    props(c.buy, c.get);
    ASSERT_TRUE(serverSends(R"({"module":"Recharge","msg_code":"OnUpdateMoneyManageWnd","any":1})").ok());
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(plan().mode(), c.mode);
  }
}

TEST_F(MoneyManageTest, WithoutAHeroNothingIsComputedOrSent) {
  open();
  // The window is drawn once while the hero is still there, so the final comparison is against
  // real content and not an empty window.
  ASSERT_TRUE(serverSends(kTerms).ok());
  const std::string before = shown();
  host().set_hero_present(false);
  const std::size_t count = sent().size();
  // Shown again without a hero, the window does not even ask for the terms, as the empty list of
  // sent messages proves.
  open();
  click("1046/购买领取");
  // Called directly with the first button's answer, because without a hero the click brings up no
  // box that could be answered.
  ASSERT_TRUE(call("MoneyManage_IsBuyCallBack", {1, 1, 0}).ok());
  ASSERT_TRUE(serverSends(kTerms).ok());
  ASSERT_TRUE(serverSends(R"({"module":"Recharge","msg_code":"OnUpdateMoneyManageWnd"})").ok());
  EXPECT_EQ(sentSince(count), std::vector<std::string>{});
  EXPECT_EQ(host().boxes().size(), 0u);
  EXPECT_EQ(shown(), before);
}

// ---- the launch icon ----------------------------------------------------------------------------

TEST_F(MoneyManageTest, TheLoginShowsTheIconWhichFlashesWhileThePlanIsDue) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> buy, get;
    bool flashes;
  };
  const Case cases[] = {{"never bought", {}, {}, false},
                        {"due", -2, -1, true},
                        {"drawn today", -2, 0, false},
                        {"all drawn", -60, -31, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start for each case, since the icon is hidden only until the first login and the
    // flash is decided when it is shown.
    restart();
    EXPECT_FALSE(control(kIcon).visible) << "hidden until the login";
    EXPECT_EQ(control(kIcon).parent()->path(), "2013/201301");
    props(c.buy, c.get);
    // The animation starts in the opposite state to the expected one, so the show handler has to
    // switch it on or off itself for the check to pass.
    control(std::string(kIcon) + "/flashanim").playing = !c.flashes;
    ASSERT_TRUE(login().ok());
    EXPECT_TRUE(control(kIcon).visible);
    EXPECT_EQ(flashing(), c.flashes);
    // A later login finds the icon shown: no show event, no flash test.
    props(-2, -1);
    control(std::string(kIcon) + "/flashanim").playing = false;
    ASSERT_TRUE(login().ok());
    EXPECT_FALSE(flashing());
    // The function-open rules leave it shown at data-ready.
    ASSERT_TRUE(call("On_HeroAllDataReady").ok());
    EXPECT_TRUE(control(kIcon).visible);
  }
  // A click opens the window, which asks for the terms, and stops the flash.
  control(std::string(kIcon) + "/flashanim").playing = true;
  click(std::string(kIcon) + "/按钮");
  EXPECT_TRUE(window(1046).visible);
  EXPECT_EQ(lastSent("Recharge"), msg(kGetData));
  EXPECT_FALSE(flashing());
  click("1046/关闭按钮");
  EXPECT_FALSE(window(1046).visible);
}

// ---- globals and other messages -----------------------------------------------------------------

TEST_F(MoneyManageTest, TheHandlersAreGlobalsAndTheShowsAreBoundByName) {
  // Bought two days ago and drawn yesterday, so the plan is due today. The flash check and the
  // caption 今日可领 in the table depend on it.
  props(-2, -1);
  const ByName cases[] = {
      {"OnMoneyManageGetData",
       "1046",
       host::XWIN_EVENT_SHOW,
       {},
       {},
       [&] { EXPECT_EQ(lastSent("Recharge"), msg(kGetData)); }},
      {"OnMoneyManageLaunchWndShow",
       std::string(kIcon),
       host::XWIN_EVENT_SHOW,
       {},
       {},
       [&] { EXPECT_TRUE(flashing()); }},
      {"On_ShowMoneyManageIcon", "", {}, {}, {}, [&] { EXPECT_TRUE(control(kIcon).visible); }},
      {"moneyManage_msg_handler",
       "",
       {},
       {std::string(kTerms)},
       {},
       [&] { EXPECT_EQ(control("1046/购买领取说明").text, "今日可领"); }},
      {"MoneyManage_IsBuyCallBack",
       "",
       {},
       {2, 1, 0},
       {},
       [&] {
         // The last message is still the terms request, so answering with the second button has
         // sent no purchase.
         EXPECT_EQ(sent().back(), R"({"module":"Recharge","msg_code":"moneyManageGetData"})")
             << "second button";
       }},
      {"MoneyManage_IsBuyCallBack",
       "",
       {},
       {1, 1, 0},
       {},
       [&] {
         EXPECT_EQ(lastSent("Recharge"), msg(R"({"module":"Recharge","msg_code":"managerMoneyBuy"})"));
       }},
  };
  callEachByName(cases);
}

TEST_F(MoneyManageTest, OtherCodesAreIgnoredWithoutATrace) {
  const std::size_t from = mark();
  // Two of these are codes the client itself sends in its requests. Coming from the server they
  // have no handler here, just like an unknown code.
  for (const char* code : {"moneyManageGetData", "managerMoneyBuy", "OnSomethingElse"})
    EXPECT_TRUE(serverSends(R"({"module":"Recharge","msg_code":")" + std::string(code) + "\"}").ok()) << code;
  // Covers sending as well as tracing: an ignored code must neither log a line nor cause a
  // request.
  EXPECT_EQ(lines_since(from, {"trace", "error", "send"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace fl::test

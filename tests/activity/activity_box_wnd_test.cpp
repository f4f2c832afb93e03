// The dungeon result windows: the treasure-card box 464 ("activity_box": the opening, the cards and
// their reveal, the multiplier with its scrolls and the quick payment, the close questions), the
// hard-mode summary 466 and the pet-paradise results 469 and 475 with their picked goods, and the
// event 985003 every hide of any of them raises on window 985.
#include "activity/activity_box_wnd.h"

#include <algorithm>
#include <boost/json.hpp>
#include <memory>

#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityBoxWnd;

// Compared with a recorded host line as a whole, so a change in either number or in the trailing
// arguments counts as no event. Tests that read several channels together put "host " in front of
// it, because those lines carry their channel name.
constexpr std::string_view kHidden = "OnEvent 985 985003 1 0";
// The second argument names the global that is called back after the payment. The tests play that
// part themselves by calling `juanzhouShopCallBack`.
constexpr std::string_view kQuickPay = R"(ShowQuickPaymentShop 24052, "juanzhouShopCallBack")";
// The effect of this message depends on the box: with a card open it closes the window, otherwise
// it just marks the experience as taken.
constexpr std::string_view kSuccess = R"({"module":"activity_box","msg_code":"OnGetRewardSuccess"})";

std::string opening(std::string_view exp) {
  // The experience is pasted in as raw JSON, so a caller can pass 12.0 to test number formatting
  // or a quoted text to test a refused field.
  return R"({"module":"activity_box","msg_code":"ShowActivityBoxWnd","expValue":)" + std::string(exp) + "}";
}
std::string reveal(std::string_view info, std::string_view count) {
  // Both arguments are raw JSON. In a valid message the info is a pair of goods id and quality, so
  // [28017,3] with count "2" shows two of goods 28017 at quality 3.
  return R"({"module":"activity_box","msg_code":"OnShowNormalReward","goodsInfo":)" + std::string(info) +
         R"(,"goodsNum":)" + std::string(count) + "}";
}
std::string need_text(int scrolls) {
  // The colour codes belong to the expected text, since it is compared with the control's markup
  // and not with its plain text.
  return "需要#(color,%%255,255,0%%)" + std::to_string(scrolls) + "个#(color,restore)经验卷轴";
}
std::string card(int k) {
  // Cards count from 1 to 4, but the goods boxes behind them count from 0: card 2 reveals its
  // goods in 464/普通宝箱/[1].
  return "464/普通宝箱按钮" + std::to_string(k);
}

// What a goods box shows.
struct Goods {
  host::GoodsId goods;
  std::int64_t count;
  friend bool operator==(const Goods&, const Goods&) = default;
  // Orders by goods id alone, which is enough for sorting; equality also looks at the count, so a
  // wrong count still fails a comparison.
  friend bool operator<(const Goods& a, const Goods& b) { return a.goods < b.goods; }
  // Lets a failed comparison print an entry as 24052x3 instead of raw bytes.
  friend void PrintTo(const Goods& g, std::ostream* os) { *os << g.goods << "x" << g.count; }
};

// Drives the result windows from both ends: server messages go in through `serverSends`, and
// clicks and box answers come from the simulated player. What follows is read back from the
// controls, the sent messages and the recorded host, notice, timer and message-box lines. Several
// tests take a mark or the sent count just before an action, so that earlier lines don't count.
// The module keeps its state between messages within a test, so the order of the steps matters.
class ActivityBoxWndTest : public LayerTest {
 protected:
  ActivityBoxWnd& module() { return *layer().module<ActivityBoxWnd>(); }
  /// Puts n experience scrolls in an otherwise empty bag.
  void scrolls(std::int64_t n) {
    // Clearing first makes n the total held and not an addition, and leaves a truly empty bag for
    // n = 0.
    clearBag();
    if (n > 0) addBagEntry(ActivityBoxWnd::juanzhouID, n);
  }
  void open(std::int64_t held, std::string_view exp = "12000") {
    // The scrolls go into the bag before the message, because the opening reads the count to
    // choose the default multiplier and to enable the boxes.
    scrolls(held);
    // A fatal assertion in a helper leaves the helper and not the calling test, so the test's
    // later checks still run after a failed opening.
    ASSERT_TRUE(serverSends(opening(exp)).ok());
  }
  /// The three check boxes: x ticked, . clear, - disabled.
  std::string checks() {
    std::string out;
    for (int k = 1; k <= 3; ++k) {
      const sim::SimWindow& c = control("464/checkbox" + std::to_string(k));
      // Ticked is looked at before enabled, so a box that is both ticked and disabled reads as x.
      // The result has one character per box: "x--" means the first is ticked and the other two
      // are disabled.
      out += c.ticked ? 'x' : c.enabled ? '.' : '-';
    }
    return out;
  }
  std::string exp_text() { return control("464/经验奖励").text; }
  std::string needed() { return control("464/juanzhou").markup; }
  std::size_t hide_events(std::size_t since = 0) {
    const auto lines = events("host", since);
    // Counts whole lines equal to `kHidden`. With the default of 0 it counts from the start of the
    // test, so callers checking a single action pass a mark.
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), kHidden));
  }
  /// The goods boxes of a result window's list that show a goods, sorted by goods id.
  std::vector<Goods> shown_goods(host::WindowId id) {
    std::vector<Goods> out;
    const sim::SimWindow& list = control(std::to_string(id) + "/物品列表");
    // A box with goods 0 is empty and left out, so the result holds just the goods on show,
    // however many boxes the list has.
    for (std::size_t i = 0; i < list.element_count(); ++i)
      if (const sim::SimWindow* b = list.element(i); b->item_goods != 0)
        out.push_back({b->item_goods, b->item_count});
    // Sorting makes the comparison independent of which box holds which goods, so a test using
    // this checks the set of goods and not their places.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// ---- the treasure-card box ----------------------------------------------------------------------

TEST_F(ActivityBoxWndTest, TheOpeningDefaultsTheMultiplierByTheScrollsHeld) {
  struct Case {
    std::int64_t held;
    std::string checks;
    int choice;
    std::string exp;
    int needed;
  };
  const Case cases[] = {
      {0, "x--", 1, "12000 X 1", 0},   // boxes 2 and 3 disabled without a scroll
      {1, "x..", 1, "12000 X 1", 0},   // box 3 enabled from one scroll on
      {3, ".x.", 2, "12000 X 2", 3},   // double from three on
      {9, ".x.", 2, "12000 X 2", 3},   //
      {12, ".x.", 2, "12000 X 2", 3},  // never triple by default
  };
  // The box is not closed between cases, so each opening also has to override the choice and the
  // enabled state the previous one left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    open(c.held);
    EXPECT_TRUE(window(464).visible);
    EXPECT_EQ(checks(), c.checks);
    EXPECT_EQ(module().currentSelectChectBoxIndex(), c.choice);
    EXPECT_EQ(exp_text(), c.exp);
    EXPECT_EQ(needed(), need_text(c.needed));
    // The scroll box keeps showing goods 24052 even when none is held; just its count falls to 0.
    const sim::SimWindow& held = control("464/juanzhouViewBoxMgr/[0]");
    EXPECT_EQ(held.item_goods, 24052);
    EXPECT_EQ(held.item_count, c.held);
    EXPECT_TRUE(control("464/经验奖励").visible);
    EXPECT_TRUE(control("464/图标").visible);
    EXPECT_FALSE(control("464/reward_extra").visible);
  }
}

TEST_F(ActivityBoxWndTest, TheOpeningStartsAfreshAndWithoutExperienceHidesItsLabel) {
  // Leaves as much behind as possible before the second opening: a default of double, a picked
  // card, a finished reveal and the taken flag.
  open(3);
  click(card(2));
  ASSERT_TRUE(serverSends(reveal("[28017,3]", "2")).ok());
  // One second is longer than the card animation, so the card is fully turned, with its opened
  // picture showing, before the box closes.
  advance(1);
  ASSERT_TRUE(serverSends(std::string(kSuccess)).ok());  // a card open: the box closes
  ASSERT_FALSE(window(464).visible);
  // Forced on by hand, so that finding it hidden later proves the opening hides it and not that it
  // was never shown.
  control("464/reward_extra").visible = true;

  open(0, "0");
  EXPECT_TRUE(window(464).visible);
  EXPECT_FALSE(control("464/经验奖励").visible);
  EXPECT_FALSE(control("464/图标").visible);
  EXPECT_FALSE(control("464/reward_extra").visible);
  EXPECT_EQ(exp_text(), "0 X 1") << "the rest of the box works as usual";
  // Zero stands for no card picked, as the cards themselves start at 1.
  EXPECT_EQ(module().normalBoxIndex(), 0);
  EXPECT_FALSE(module().openNormalBoxFlag());
  EXPECT_FALSE(module().getRewardFlog());
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(control(card(k)).visible);
    EXPECT_TRUE(control(card(k)).enabled);
    EXPECT_FALSE(control("464/card_opened" + std::to_string(k)).visible);
    // The goods box is checked for its content as well as for being hidden, since a leftover goods
    // id would not be visible but would still be there.
    const sim::SimWindow& goods = control("464/普通宝箱/[" + std::to_string(k - 1) + "]");
    EXPECT_FALSE(goods.visible);
    EXPECT_EQ(goods.item_goods, 0);
  }
  // A whole number written as a decimal shows in its shortest form.
  open(0, "12.0");
  // The text comes from the number and not from the characters the server sent: 12.0 is shown as
  // 12, with the multiplier added as usual.
  EXPECT_EQ(exp_text(), "12 X 1");
  EXPECT_EQ(module().basicExp(), 12);
}

// Covers the take button for each kind of choice. Double needs 3 scrolls and triple 10, and the
// check is made on the click that takes and not on the choice: with two scrolls box 2 can be
// ticked, and only taking then leads to the notice.
TEST_F(ActivityBoxWndTest, TheChoiceAndTheScrollsDecideWhatATakeDoes) {
  struct Case {
    const char* what;
    std::int64_t held;
    std::vector<int> clicked;  // check boxes clicked after the opening
    std::string checks;
    std::string exp;
    int needed;
    // Zero is a real value here, sent when the ticked box was cleared and no multiplier is chosen;
    // that is why "nothing sent" has to be -1.
    int sent;  // the multipleIndex sent, or -1: the notice and the quick payment instead
  };
  const Case cases[] = {
      {"no scroll: single", 0, {}, "x--", "12000 X 1", 0, 1},
      {"a disabled box takes no click", 0, {2}, "x--", "12000 X 1", 0, 1},
      {"three scrolls: double", 3, {}, ".x.", "12000 X 2", 3, 2},
      {"triple with three scrolls is too few", 3, {3}, "..x", "12000 X 3", 10, -1},
      {"triple with twelve", 12, {3}, "..x", "12000 X 3", 10, 3},
      {"double with two is too few", 2, {2}, ".x.", "12000 X 2", 3, -1},
      {"the ticked box cleared: no multiplier", 5, {2}, "...", "12000", 0, 0},
      {"back to single", 5, {1}, "x..", "12000 X 1", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening again resets the choice, so the clicks of one case start from that case's own
    // default. With 5 scrolls that is double, so clicking box 2 clears it.
    open(c.held);
    for (int k : c.clicked)
      click("464/checkbox" + std::to_string(k));
    EXPECT_EQ(checks(), c.checks);
    EXPECT_EQ(exp_text(), c.exp);
    EXPECT_EQ(needed(), need_text(c.needed));
    // Two positions are needed because sent messages are counted in their own list, while notices
    // and host calls are read from a mark in the record.
    const std::size_t before = sent().size();
    const std::size_t from = mark();
    click("464/getRewardBtn");
    if (c.sent >= 0) {
      ASSERT_EQ(sentSince(before).size(), 1u);
      EXPECT_EQ(msg(sentSince(before)[0]),
                msg(R"({"module":"activity_box","msg_code":"OnGetReward","multipleIndex":)" +
                    std::to_string(c.sent) + "}"));
      EXPECT_TRUE(events("notice", from).empty());
    } else {
      // With too few scrolls the click is used up by the notice and the shop: the server hears
      // nothing until the player presses take again.
      EXPECT_TRUE(sentSince(before).empty());
      EXPECT_EQ(events("notice", from), std::vector<std::string>{"float 您的经验卷轴不足。"});
      EXPECT_EQ(events("host", from), std::vector<std::string>{std::string(kQuickPay)});
    }
  }
}

// Follows the payment callback before and after the experience is taken. The taken flag decides
// how much the callback does: before, it refreshes the count and redoes the default choice; after,
// it refreshes the count alone.
TEST_F(ActivityBoxWndTest, AQuickPaymentRefreshesTheScrollsAndUndoesTheChoiceUntilTheExperienceIsTaken) {
  open(3);
  click("464/checkbox3");
  click("464/getRewardBtn");  // too few: the quick payment
  // Changes the bag alone. The window learns of it from the callback on the next line, which
  // stands for the shop reporting back.
  scrolls(10);
  ASSERT_TRUE(call("juanzhouShopCallBack").ok());
  EXPECT_EQ(control("464/juanzhouViewBoxMgr/[0]").item_count, 10);
  // Ten scrolls would now pay for the triple that was chosen, but the callback applies the
  // opening's rule again and returns to double.
  EXPECT_EQ(checks(), ".x.") << "back to the default";
  EXPECT_EQ(exp_text(), "12000 X 2");

  // The buy button pays for scrolls whatever is chosen.
  const std::size_t from = mark();
  click("464/rechargeBtn");
  EXPECT_EQ(events("host", from), std::vector<std::string>{std::string(kQuickPay)});

  // Taken (no card open, so the box stays): a refresh shows the count and leaves the rest.
  click("464/checkbox3");
  // Without an open card the success message does not close the box, which is what makes the
  // second half of this test possible.
  ASSERT_TRUE(serverSends(std::string(kSuccess)).ok());
  EXPECT_TRUE(window(464).visible);
  EXPECT_TRUE(module().getRewardFlog());
  scrolls(0);
  ASSERT_TRUE(call("juanzhouShopCallBack").ok());
  EXPECT_EQ(control("464/juanzhouViewBoxMgr/[0]").item_count, 0);
  // With no scrolls left the default rule would give "x--"; the triple tick still standing shows
  // that the rule was not run again.
  EXPECT_EQ(checks(), "..x");
  const std::size_t before = sent().size();
  const std::size_t again = mark();
  // The taken flag is checked before the scrolls: none is held and triple is chosen, yet the
  // notice is about the reward already taken and no payment is offered.
  click("464/getRewardBtn");
  EXPECT_TRUE(sentSince(before).empty());
  EXPECT_EQ(events("notice", again), std::vector<std::string>{"float 您已领取过经验奖励。"});
}

// Walks one card through its whole life: click, server answer, animation, reveal. The click stores
// the card's number in the module, the answer fills that card's goods box out of sight, and a
// timer shows it when the animation is over.
TEST_F(ActivityBoxWndTest, ACardIsRevealedAfterItsAnimationWhileNoCardTakesAClick) {
  open(0);
  // A reveal before any card was clicked changes nothing.
  ASSERT_TRUE(serverSends(reveal("[28017,3]", "2")).ok());
  EXPECT_FALSE(module().openNormalBoxFlag());
  EXPECT_FALSE(control(card(1)).playing);
  EXPECT_EQ(control("464/普通宝箱/[0]").item_goods, 0);

  const std::size_t before = sent().size();
  click(card(2));
  EXPECT_EQ(module().normalBoxIndex(), 2);
  // The request does not say which card was clicked. The module has to remember it, and the reveal
  // that comes back goes to the remembered one.
  ASSERT_EQ(sentSince(before),
            std::vector<std::string>{R"({"module":"activity_box","msg_code":"OpenNormalBox"})"});
  ASSERT_TRUE(serverSends(reveal("[28017,3]", "2")).ok());
  const sim::SimWindow& goods = control("464/普通宝箱/[1]");
  // The goods are filled in at once although the box stays hidden, so the timer later has nothing
  // to do but show it.
  EXPECT_EQ(goods.item_goods, 28017);
  EXPECT_EQ(goods.item_count, 2);
  EXPECT_EQ(goods.item_quality, 3);
  EXPECT_FALSE(goods.visible);
  EXPECT_FALSE(control(card(2)).visible);
  EXPECT_TRUE(control("464/普通宝箱特效2").playing);
  EXPECT_TRUE(module().openNormalBoxFlag());
  // All four cards let the pointer through during the animation, not just the turned one;
  // otherwise a second click could change the remembered card before the timer uses it.
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(control(card(k)).transparent_option, host::TO_FORCE_TRANSPARENT) << k;
  click(card(1));
  EXPECT_EQ(sent().size(), before + 1) << "the pointer goes through the cards";

  // The two steps pin the delay down: still hidden after 0.7 seconds, shown by 0.8.
  advance(0.7);
  EXPECT_FALSE(goods.visible);
  advance(0.1);
  EXPECT_TRUE(goods.visible);
  EXPECT_TRUE(control("464/card_opened2").visible);
  EXPECT_FALSE(control("464/普通宝箱特效2").playing);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(control(card(k)).transparent_option, host::TO_FORCE_NOT_TRANSPARENT) << k;
  advance(2);
  // Two more seconds pass without a second timer line, so a repeating timer would be caught here.
  EXPECT_EQ(events("timer").size(), 1u) << "a one-shot timer";

  // The server decides whether another card may be turned.
  click(card(4));
  // A finished reveal does not lock the others: the click is remembered and sent even though one
  // card is already open.
  EXPECT_EQ(module().normalBoxIndex(), 4);
  EXPECT_EQ(sent().size(), before + 2);
}

// The reveal of card 3 is still waiting for its timer when the second opening arrives. If that
// timer survived, it would turn a card in a box where nobody has picked one.
TEST_F(ActivityBoxWndTest, AnOpeningDuringARevealLeavesEveryCardToTheNewBox) {
  open(0);
  click(card(3));
  ASSERT_TRUE(serverSends(reveal("[28017,3]", "1")).ok());
  open(0);
  // This is the full length of the animation, so a timer left from the first box would have fired
  // by now.
  advance(0.8);
  EXPECT_FALSE(control("464/card_opened3").visible);
  EXPECT_FALSE(control("464/普通宝箱/[2]").visible);
  EXPECT_TRUE(control(card(3)).visible);
  // The first reveal had made the cards let clicks through, and its timer would have undone that.
  // The new opening has to do it itself, or the cards would stay dead.
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(control(card(k)).transparent_option, host::TO_FORCE_NOT_TRANSPARENT) << k;
  EXPECT_FALSE(module().openNormalBoxFlag());
}

// Works through the close button's questions. The card is asked about first, then the experience,
// and each question is skipped once its flag is set. Confirming sets the flag locally, and the
// server is told just once, when the box closes.
TEST_F(ActivityBoxWndTest, ClosingAsksForWhatIsNotDoneAndTheFlagsSendNothing) {
  const std::string close_box = R"({"module":"activity_box","msg_code":"OnCloseBox"})";
  // The first argument after the answer tells the shared callback which question was answered: 1
  // for the card, 2 for the experience.
  const std::string ask_card =
      "您有一个普通宝箱没有打开，是否确定关闭？ [确定|取消] -> activityBox_CloseCallBack(answer, 1, 0)";
  const std::string ask_exp =
      "您还没有领取经验奖励，关闭将默认领取一倍奖励？ [确定|取消] -> activityBox_CloseCallBack(answer, 2, 0)";
  // The questions a close asks, in order, and whether the box then closed.
  auto asked = [this](std::size_t from) {
    std::vector<std::string> out;
    // Keeps what follows the first space at or after position 4, which drops the lead-in of each
    // recorded line so that the questions can be compared as plain text.
    for (const std::string& line : events("msgbox", from))
      out.push_back(line.substr(line.find(' ', 4) + 1));
    return out;
  };

  // Nothing done: the two questions in turn; cancelling the second leaves the box open.
  open(0);
  std::size_t from = mark();
  std::size_t before = sent().size();
  click("464/关闭按钮");
  // Confirming the first question does not close the box; it brings up the second, which the next
  // line then cancels.
  answerBox(host::WE_AW_BTN1_CLICKED);
  answerBox(host::WE_AW_BTN2_CLICKED);
  EXPECT_EQ(asked(from), (std::vector<std::string>{ask_card, ask_exp}));
  EXPECT_TRUE(window(464).visible);
  // No card was turned. The flag is set because the player agreed to leave it, and the message
  // check below shows that the server was not told.
  EXPECT_TRUE(module().openNormalBoxFlag());
  EXPECT_TRUE(sentSince(before).empty());
  // The next close asks only the second; confirming it hides the box, then tells the server.
  from = mark();
  click("464/关闭按钮");
  answerBox(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(asked(from), std::vector<std::string>{ask_exp});
  EXPECT_FALSE(window(464).visible);
  // The position was taken before the first close, so this covers both rounds: one message in all,
  // even though two questions were confirmed on the way.
  EXPECT_EQ(sentSince(before), std::vector<std::string>{close_box});
  // The record keeps calls and messages in one order, so the close message being last proves that
  // the hide event came before it.
  EXPECT_EQ(lines_since(from, {"host", "send"}).back(), "send " + close_box);
  EXPECT_EQ(hide_events(from), 1u);

  // A card open: only the experience is asked about; the first question's cancel does nothing.
  open(0);
  click(card(1));
  ASSERT_TRUE(serverSends(reveal("[28017,3]", "1")).ok());
  from = mark();
  click("464/关闭按钮");
  answerBox(host::WE_AW_BTN2_CLICKED);
  EXPECT_EQ(asked(from), std::vector<std::string>{ask_exp});
  EXPECT_TRUE(window(464).visible);
  // Cancelling must leave the experience untaken; otherwise the next close would skip the question
  // and the player would lose the choice of multiplier.
  EXPECT_FALSE(module().getRewardFlog());

  // A success with a card open closes at once, without a question.
  from = mark();
  before = sent().size();
  ASSERT_TRUE(serverSends(std::string(kSuccess)).ok());
  EXPECT_TRUE(asked(from).empty());
  EXPECT_FALSE(window(464).visible);
  EXPECT_EQ(sentSince(before), std::vector<std::string>{close_box});
  EXPECT_EQ(hide_events(from), 1u);
}

TEST_F(ActivityBoxWndTest, EveryHideRaisesTheEventOnWindow985WhateverHidIt) {
  open(0);
  std::size_t from = mark();
  // Hides the window from the host's side, past the module's own close path, so the event has to
  // hang on the window's hide and not on the close button.
  host().host_window("464", host::XWIN_EVENT_HIDE);
  EXPECT_EQ(hide_events(from), 1u);
  from = mark();
  host().host_window("464", host::XWIN_EVENT_HIDE);
  EXPECT_EQ(hide_events(from), 0u) << "a hidden window fires no hide";
}

// Each entry gives the global's name, the control and event that call it, its arguments, a step to
// run beforehand and the check afterwards. An empty control means that it is called by something
// other than a control. The entries build on one another: the flush shows card 3 because an
// earlier entry picked it, and the close answer comes last because it ends the box.
TEST_F(ActivityBoxWndTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  open(12);
  // The message handler takes a record that is already parsed, so the text is wrapped in a value
  // here. An experience of 500 differs from the 12000 already shown, so the check cannot pass on
  // old state.
  const Value opening_record(std::make_shared<const boost::json::value>(boost::json::parse(opening("500"))));
  const ByName cases[] = {
      {"activityBox_msg_handler",
       "",
       host::XWIN_EVENT_CLICK,
       {opening_record},
       {},
       [this] { EXPECT_EQ(module().basicExp(), 500); }},
      {"activityBox_OnOpenNormalBox",
       card(3),
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_EQ(module().normalBoxIndex(), 3); }},
      {"activityBox_OnCheckExpBox",
       "464/checkbox3",
       host::XWIN_EVENT_CHECK_CHANGED,
       {1},
       [this] { control("464/checkbox3").ticked = true; },
       [this] { EXPECT_EQ(checks(), "..x"); }},
      {"activityBox_OnGetReward",
       "464/getRewardBtn",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_EQ(lastSent("activity_box").code(), "OnGetReward"); }},
      {"activityBox_Flush_NormalBox",
       "",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_TRUE(control("464/card_opened3").visible); }},
      {"juanzhouShopCallBack", "", host::XWIN_EVENT_CLICK, {}, {}, [this] { EXPECT_EQ(checks(), ".x."); }},
      {"activityBox_CloseWnd",
       "464/关闭按钮",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_EQ(events("msgbox").size(), 1u); }},
      {"activityBox_CloseCallBack",
       "",
       host::XWIN_EVENT_CLICK,
       {host::WE_AW_BTN1_CLICKED, 2, 0},
       {},
       [this] { EXPECT_TRUE(module().getRewardFlog()); }},
  };
  callEachByName(cases);
}

TEST_F(ActivityBoxWndTest, ABadMessageFailsWholeAndTheBoxKeepsWhatItShowed) {
  open(3);
  // A card has to be picked first. Without one the reveals below would be dropped anyway, and the
  // untouched card would prove nothing about their bad fields.
  click(card(1));
  struct Case {
    std::string text;
    std::string failure;
  };
  // Each message is wrong in one field, and the failure text has to name it down to the list
  // index, such as goodsInfo[1] for a pair without its quality.
  const Case cases[] = {
      {R"({"module":"activity_box","msg_code":"ShowActivityBoxWnd"})",
       "activity_box/ShowActivityBoxWnd: field 'expValue' is missing"},
      {opening(R"("many")"), "activity_box/ShowActivityBoxWnd: field 'expValue' is not a number"},
      {reveal("[28017]", "1"), "activity_box/OnShowNormalReward: field 'goodsInfo[1]' is missing"},
      {reveal("[28017,\"紫\"]", "1"),
       "activity_box/OnShowNormalReward: field 'goodsInfo[1]' is not an integer"},
      {reveal("28017", "1"), "activity_box/OnShowNormalReward: field 'goodsInfo' is not a list"},
      {reveal("[28017,3]", "1.5"), "activity_box/OnShowNormalReward: field 'goodsNum' is not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Has to come before the send, as the failure is reported while the message is being handled.
    expectFailure(c.failure);
    EXPECT_FALSE(serverSends(c.text).ok());
    // The whole box is checked after every bad message, including the one with a good goods id and
    // a count of 1.5: all fields have to be read before the first control is changed.
    EXPECT_EQ(module().basicExp(), 12000);
    EXPECT_EQ(exp_text(), "12000 X 2");
    EXPECT_FALSE(module().openNormalBoxFlag());
    EXPECT_TRUE(control(card(1)).visible);
    EXPECT_EQ(control("464/普通宝箱/[0]").item_goods, 0);
  }
  // Codes the box does not know are ignored without a trace.
  EXPECT_TRUE(serverSends(R"({"module":"activity_box","msg_code":"Whatever"})").ok());
  // The next message works.
  ASSERT_TRUE(serverSends(reveal("[28017,3]", "1")).ok());
  // Card 1 is still the picked one after six refused messages, so a good reveal works without
  // another click.
  EXPECT_TRUE(module().openNormalBoxFlag());
}

// ---- the hard-mode summary and the pet-paradise results -----------------------------------------

std::string hard(std::string_view fields) {
  // The comma is added just when there are fields, so an empty argument gives a valid message that
  // lacks expValue, as the bad-message test needs.
  return R"({"module":"activity_hard_leaving","msg_code":"ShowActivityHardLeavingWnd")" +
         std::string(fields.empty() ? "" : ",") + std::string(fields) + "}";
}
std::string pet(std::string_view code, std::string_view fields) {
  // Unlike `hard`, this one writes the comma unconditionally, so the fields must not be empty or
  // the JSON would be broken.
  return R"({"module":"petparadise_reward_wnd","msg_code":")" + std::string(code) + "\"," +
         std::string(fields) + "}";
}
constexpr std::string_view kPetSuccess = "ShowPetParadiseSuccessRewardWnd";
constexpr std::string_view kPetFail = "ShowPetParadiseFailRewardWnd";

// n entries of goods 30001 on, counts 1 on.
std::string many(int n) {
  // Gives a record and not a list: many(2) is {"30001":1,"30002":2}. Each count differs from its
  // neighbours, so goods paired with the wrong count would show up.
  std::string out = "{";
  for (int i = 0; i < n; ++i)
    out += (i ? "," : "") + ("\"" + std::to_string(30001 + i) + "\":" + std::to_string(i + 1));
  return out + "}";
}
std::vector<Goods> first(int n) {
  // The goods `many` puts first, already in goods id order, so the result can be compared with
  // `shown_goods` directly.
  std::vector<Goods> out;
  for (int i = 0; i < n; ++i)
    out.push_back({30001 + i, i + 1});
  return out;
}

// Separates what is tolerated from what is refused: a bad entry is reported as an error and left
// out, while the window still opens with the good ones. The window has sixteen boxes, and goods
// beyond that are dropped without an error.
TEST_F(ActivityBoxWndTest, TheHardModeSummaryShowsTheExperienceAndThePickedGoods) {
  struct Case {
    const char* what;
    std::string fields;
    std::vector<Goods> goods;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"no goods", R"("expValue":86000)", {}, {}},
      {"an empty record", R"("expValue":86000,"pickItemList":{})", {}, {}},
      {"an empty list", R"("expValue":86000,"pickItemList":[])", {}, {}},
      {"two goods", R"("expValue":86000,"pickItemList":{"24052":3,"24053":1})", {{24052, 3}, {24053, 1}}, {}},
      {"whole counts written as decimals",
       R"("expValue":86000,"pickItemList":{"24052":3.0})",
       {{24052, 3}},
       {}},
      {"sixteen of twenty shown", R"("expValue":86000,"pickItemList":)" + many(20), first(16), {}},
      {"bad entries left out, the next ones take their boxes",
       R"("expValue":86000,"pickItemList":{"x1":2,"24052":1.5,"-3":1,"0":1,"24053":"2","26001":4,"26002":1})",
       {{26001, 4}, {26002, 1}},
       {"activity_hard_leaving: picked goods left out: pickItemList: key 'x1' is not a goods id",
        "activity_hard_leaving: picked goods left out: pickItemList: field '24052' is not an integer (got "
        "the "
        "number 1.5)",
        "activity_hard_leaving: picked goods left out: pickItemList: key '-3' is not a goods id",
        "activity_hard_leaving: picked goods left out: pickItemList: key '0' is not a goods id",
        "activity_hard_leaving: picked goods left out: pickItemList: field '24053' is not an integer (got a "
        "text)"}},
      {"a list of goods is none",
       R"("expValue":86000,"pickItemList":[24052,3])",
       {},
       {"activity_hard_leaving: picked goods left out: field 'pickItemList' is a list of 2, not goods ids "
        "with counts"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One error is expected for each entry left out, so none may be skipped silently and none may
    // stop the reading of those after it.
    for (const std::string& e : c.errors)
      expectError(e);
    // Each opening empties what the last one left.
    ASSERT_TRUE(serverSends(hard(R"("expValue":1,"pickItemList":)" + many(16))).ok());
    // The opening just before filled all sixteen boxes, so any box this one neither fills nor
    // empties would still show goods from 30001 on.
    ASSERT_TRUE(serverSends(hard(c.fields)).ok());
    EXPECT_TRUE(window(466).visible);
    EXPECT_EQ(control("466/经验奖励").text, "86000");
    EXPECT_EQ(shown_goods(466), c.goods);
  }
}

TEST_F(ActivityBoxWndTest, TheHardModeCloseSendsNothingAndItsLeaveTellsTheServerAfterTheHide) {
  struct Case {
    std::string button;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"466/关闭按钮", {"host " + std::string(kHidden)}},
      {"466/leaveBtn",
       {"host " + std::string(kHidden),
        R"(send {"module":"activity_hard_leaving","msg_code":"OnCloseBox"})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(serverSends(hard(R"("expValue":5)")).ok());
    const std::size_t from = mark();
    click(c.button);
    EXPECT_FALSE(window(466).visible);
    // The lines are compared as a complete list. For the close button that rules out any message,
    // and for the leave button it fixes the order: the hide event, then the message.
    EXPECT_EQ(lines_since(from, {"host", "send"}), c.lines);
  }
}

// One handler serves two windows. A result clears the labels and goods of both before filling its
// own, so that old numbers cannot stay beside new ones, but it does not hide the other window.
TEST_F(ActivityBoxWndTest, APetParadiseResultEmptiesBothFormsAndShowsItsOwn) {
  ASSERT_TRUE(serverSends(pet(kPetSuccess, R"("petparadiseLevel":3,"acquiredpoints":120,"expValue":54000,)"
                                           R"("pickItemList":{"24052":2,"28017":1})"))
                  .ok());
  EXPECT_TRUE(window(469).visible);
  EXPECT_EQ(control("469/当前副本等级").text, "3");
  EXPECT_EQ(control("469/累积获得积分").text, "120");
  EXPECT_EQ(control("469/累积获得经验").text, "54000");
  EXPECT_EQ(shown_goods(469), (std::vector<Goods>{{24052, 2}, {28017, 1}}));

  // A fail after a success: the success form is emptied but stays shown.
  ASSERT_TRUE(serverSends(pet(kPetFail, R"("petparadiseLevel":3,"acquiredpoints":40.5,"expValue":18000,)"
                                        R"("pickItemList":)" +
                                            many(10)))
                  .ok());
  EXPECT_TRUE(window(469).visible);
  EXPECT_TRUE(window(475).visible);
  for (const char* label : {"当前副本等级", "累积获得积分", "累积获得经验"})
    EXPECT_EQ(control(std::string("469/") + label).text, "") << label;
  EXPECT_TRUE(shown_goods(469).empty());
  // Points may be fractional and are shown as sent, unlike goods counts, where 1.5 is refused as
  // not an integer.
  EXPECT_EQ(control("475/累积获得积分").text, "40.5");
  // Ten goods were sent. The list of this window has half as many boxes as the hard-mode one, so
  // the last two are dropped.
  EXPECT_EQ(shown_goods(475), first(8)) << "eight boxes";
}

// Any of the four buttons has to close both forms, since both can be open together. The number of
// hide events follows the number of windows that were showing, but the server gets one message
// either way.
TEST_F(ActivityBoxWndTest, EveryPetParadiseCloseHidesBothAndTellsTheServerOnce) {
  const std::string fields = R"("petparadiseLevel":1,"acquiredpoints":1,"expValue":1)";
  const std::string close = R"(send {"module":"petparadise_reward_wnd","msg_code":"OnCloseBox"})";
  const std::string hidden = "host " + std::string(kHidden);
  struct Case {
    std::string button;
    bool both_shown;
  };
  const Case cases[] = {
      {"469/关闭按钮", false}, {"469/leaveBtn", true}, {"475/关闭按钮", true}, {"475/leaveBtn", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The third character of the path tells the forms apart: 469 is the success form and 475 the
    // fail form. The form that owns the button is opened first, so it can be clicked.
    ASSERT_TRUE(serverSends(pet(c.button[2] == '9' ? kPetSuccess : kPetFail, fields)).ok());
    if (c.both_shown) {
      // Opens the other form on top, which leaves the first one showing, so that the click has two
      // windows to hide.
      ASSERT_TRUE(serverSends(pet(c.button[2] == '9' ? kPetFail : kPetSuccess, fields)).ok());
    }
    const std::size_t from = mark();
    click(c.button);
    EXPECT_FALSE(window(469).visible);
    EXPECT_FALSE(window(475).visible);
    // With both forms open the two events come first and the message last; a message per form
    // would give four lines and fail.
    const std::vector<std::string> one{hidden, close}, two{hidden, hidden, close};
    EXPECT_EQ(lines_since(from, {"host", "send"}), c.both_shown ? two : one);
  }
}

// Splits the level-up into the question and its answer. The button alone just asks; the window
// stays and the server is not told until the callback gets the OK answer.
TEST_F(ActivityBoxWndTest, RaisingTheLevelAsksAndOnlyItsOkHidesTheSuccessFormAndAsks) {
  ASSERT_TRUE(
      serverSends(pet(kPetSuccess, R"("petparadiseLevel":3,"acquiredpoints":120,"expValue":54000)")).ok());
  std::size_t from = mark();
  click("469/activity_level_up");
  ASSERT_EQ(events("msgbox", from).size(), 1u);
  EXPECT_NE(events("msgbox", from)[0].find("提升副本等级后，怪物难度将会提高，是否确定提升？"),
            std::string::npos);
  EXPECT_NE(events("msgbox", from)[0].find("-> PetParadise_ConfirmLevelUp(answer, 0, 0)"), std::string::npos);
  const std::size_t before = sent().size();
  // The callback is called directly here, which leaves the message box waiting for the real answer
  // further down. The first button's code is among the refused ones, although it is what confirms
  // the treasure-card questions.
  for (int answer : {host::WE_AW_BTN1_CLICKED, host::WE_AW_BTN2_CLICKED, host::WE_AW_MSGNO}) {
    ASSERT_TRUE(call("PetParadise_ConfirmLevelUp", {answer, 0, 0}).ok());
    EXPECT_TRUE(window(469).visible) << answer;
  }
  EXPECT_TRUE(sentSince(before).empty());
  from = mark();
  answerBox(host::WE_AW_MSGOK);
  EXPECT_FALSE(window(469).visible);
  // The list is complete, so it also shows that the level-up message replaces the usual close
  // message: sending OnCloseBox as well would fail here.
  EXPECT_EQ(lines_since(from, {"host", "send"}),
            (std::vector<std::string>{
                "host " + std::string(kHidden),
                R"(send {"module":"petparadise_reward_wnd","msg_code":"OnActivityLevelUp"})"}));
}

// Checks that a result message is read in full before a window is touched. This matters most for
// the pet results, because a good one clears both forms: a refused fail result must not have
// emptied the success form.
TEST_F(ActivityBoxWndTest, ABadResultMessageFailsWholeAndTheWindowsKeepWhatTheyShowed) {
  ASSERT_TRUE(serverSends(hard(R"("expValue":7,"pickItemList":{"24052":1})")).ok());
  ASSERT_TRUE(serverSends(pet(kPetSuccess, R"("petparadiseLevel":2,"acquiredpoints":9,"expValue":7,)"
                                           R"("pickItemList":{"24052":1})"))
                  .ok());
  // Both windows are hidden by hand but keep their content, so a bad message that opens one is
  // caught as well as one that changes it.
  window(466).visible = false;
  window(469).visible = false;
  struct Case {
    std::string text;
    std::string failure;
  };
  // The goods field may be absent, but if it is there as a number, text or boolean the whole
  // message is refused. A list is treated more gently, as the hard-mode test shows: it is reported
  // and counts as no goods.
  const Case cases[] = {
      {hard(""), "activity_hard_leaving/ShowActivityHardLeavingWnd: field 'expValue' is missing"},
      {hard(R"("expValue":1,"pickItemList":5)"),
       "activity_hard_leaving/ShowActivityHardLeavingWnd: field 'pickItemList' is not a record"},
      {hard(R"("expValue":1,"pickItemList":"24052")"),
       "activity_hard_leaving/ShowActivityHardLeavingWnd: field 'pickItemList' is not a record"},
      {pet(kPetSuccess, R"("acquiredpoints":1,"expValue":1)"),
       "petparadise_reward_wnd/ShowPetParadiseSuccessRewardWnd: field 'petparadiseLevel' is missing"},
      {pet(kPetFail, R"("petparadiseLevel":1,"acquiredpoints":"多","expValue":1)"),
       "petparadise_reward_wnd/ShowPetParadiseFailRewardWnd: field 'acquiredpoints' is not a number"},
      {pet(kPetFail, R"("petparadiseLevel":1,"acquiredpoints":1)"),
       "petparadise_reward_wnd/ShowPetParadiseFailRewardWnd: field 'expValue' is missing"},
      {pet(kPetSuccess, R"("petparadiseLevel":1,"acquiredpoints":1,"expValue":1,"pickItemList":true)"),
       "petparadise_reward_wnd/ShowPetParadiseSuccessRewardWnd: field 'pickItemList' is not a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expectFailure(c.failure);
    EXPECT_FALSE(serverSends(c.text).ok());
    EXPECT_FALSE(window(466).visible);
    EXPECT_FALSE(window(469).visible);
    EXPECT_FALSE(window(475).visible);
    // These are the values of the two good messages at the top. They have to survive all the
    // cases, because nothing fills the windows again in between.
    EXPECT_EQ(control("466/经验奖励").text, "7");
    EXPECT_EQ(control("469/当前副本等级").text, "2");
    EXPECT_EQ(shown_goods(466), (std::vector<Goods>{{24052, 1}}));
    EXPECT_EQ(shown_goods(469), (std::vector<Goods>{{24052, 1}}));
  }
  // Codes the windows do not know are ignored without a trace.
  EXPECT_TRUE(serverSends(R"({"module":"activity_hard_leaving","msg_code":"Other"})").ok());
  EXPECT_TRUE(serverSends(R"({"module":"petparadise_reward_wnd","msg_code":"Other"})").ok());
}

TEST_F(ActivityBoxWndTest, TheResultWindowsHandlersAreGlobalsTheControlsCallByName) {
  const std::string fields = R"("petparadiseLevel":1,"acquiredpoints":1,"expValue":1)";
  // Wraps a parsed message in the form the handlers take, for calling them directly without going
  // through the server path.
  const auto record = [](const std::string& text) {
    return Value(std::make_shared<const boost::json::value>(boost::json::parse(text)));
  };
  // Looks at the success form even for the handlers of the fail form, since closing either one has
  // to hide both.
  const auto closed = [this] {
    EXPECT_FALSE(window(469).visible);
    EXPECT_EQ(lastSent("petparadise_reward_wnd").code(), "OnCloseBox");
  };
  // Each closing handler hides the form, so it has to be shown again before the next one;
  // otherwise finding it hidden would prove nothing.
  const auto show_success = [this, fields] { ASSERT_TRUE(serverSends(pet(kPetSuccess, fields)).ok()); };
  // The five closing handlers share one set-up and one check because they have the same effect.
  // The level-up question is checked on the last message box alone, and its answer needs the form
  // open again, with the OK code as its first argument.
  const ByName cases[] = {
      {"activity_hard_leaving_msg_handler",
       "",
       host::XWIN_EVENT_CLICK,
       {record(hard(R"("expValue":4)"))},
       {},
       [this] { EXPECT_TRUE(window(466).visible); }},
      {"activity_hard_leaving_wnd_close",
       "466/关闭按钮",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_FALSE(window(466).visible); }},
      {"activity_hard_leaving_wnd_leave",
       "466/leaveBtn",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_EQ(lastSent("activity_hard_leaving").code(), "OnCloseBox"); }},
      {"PetParadise_RewardWndMsgHandler",
       "",
       host::XWIN_EVENT_CLICK,
       {record(pet(kPetSuccess, fields))},
       {},
       [this] { EXPECT_TRUE(window(469).visible); }},
      {"PetParadise_SuccedClose", "469/关闭按钮", host::XWIN_EVENT_CLICK, {}, show_success, closed},
      {"PetParadise_SuccedLeave", "469/leaveBtn", host::XWIN_EVENT_CLICK, {}, show_success, closed},
      {"PetParadise_FailClose", "475/关闭按钮", host::XWIN_EVENT_CLICK, {}, show_success, closed},
      {"PetParadise_FailLeave", "475/leaveBtn", host::XWIN_EVENT_CLICK, {}, show_success, closed},
      {"PetParadise_RewardWndClose", "", host::XWIN_EVENT_CLICK, {}, show_success, closed},
      {"PetParadise_RewardWndLevelUp",
       "469/activity_level_up",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_NE(events("msgbox").back().find("PetParadise_ConfirmLevelUp"), std::string::npos); }},
      {"PetParadise_ConfirmLevelUp",
       "",
       host::XWIN_EVENT_CLICK,
       {host::WE_AW_MSGOK, 0, 0},
       show_success,
       [this] { EXPECT_EQ(lastSent("petparadise_reward_wnd").code(), "OnActivityLevelUp"); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

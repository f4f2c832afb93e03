// The seven-day cultivation quest: the quest window 1037 (the day shown, conditions, rewards and
// claim buttons by day and state, plain and late claims through the ask box and the recharge box,
// the notice rotation) and its launch icon 1038.
#include "trade/achievement.h"

#include <boost/json.hpp>

#include <algorithm>
#include <set>

#include "support/fixture.h"
#include "trade/achievement_cfg.h"

namespace fl::test {
namespace {

using trade::Achievement;
using trade::AchievementCfg;

// Seconds in a day, the unit of the host's clock and of the creation time.
constexpr std::int64_t kDay = 86400;
// Path of the icon; its button and flash animation are reached by appending /btn and /flashanim.
constexpr std::string_view kIcon = "2013/201301/1038";

// A goods box as the player sees it: "-" when empty, else goods×count/quality.
std::string box_text(const sim::SimWindow& box) {
  // Goods 0 alone marks an empty box; its count and quality are not looked at. A filled box of ten
  // goods 24006 at quality 2 reads 24006×10/2.
  if (box.item_goods == 0) return "-";
  return std::to_string(box.item_goods) + "×" + std::to_string(box.item_count) + "/" +
         std::to_string(box.item_quality);
}

// Drives the quest from outside: a test sets the hero's age, opens the window, feeds it a server
// state and then reads controls and sent messages. The order matters, since a show selects today
// again and a click on another day has to come after it.
class AchievementTest : public LayerTest {
 protected:
  /// The hero was created some days before now (negative: ahead of the clock).
  void createdDaysAgo(std::int64_t days) {
    // A whole number of days back from the current clock: 2 gives the third quest day, because the
    // creation day itself is day 1.
    setProp(host::enProp_Actor_Create_Time, host().now() - days * kDay);
  }
  void ingots(std::int64_t n) { setProp(host::enProp_Actor_M_GoldIngot, n); }
  /// Shows the quest window as the launch icon does.
  void open() {
    // Hidden first, so that the click is a fresh show even when the window is still up from an
    // earlier case of a loop.
    host().ShowWnd(1037, 0);
    click(std::string(kIcon) + "/btn");
  }
  /// An "OnUpdateShow" reply: the claimed (day, kind) pairs, the condition rows done, and per day
  /// and kind the triples (the table's for occupation 4 where not given).
  static std::string state_json(const std::set<std::pair<int, int>>& claimed, const std::set<int>& done,
                                const std::map<std::pair<int, int>, std::string>& cells = {}) {
    // 28 claim flags (7 days × 4 kinds) and 37 condition flags, all zero until set below.
    boost::json::array got(28, 0), cond(37, 0);
    // Flags lie day by day: day 3, kind 1 lands at (3 - 1) * 4 + 1 - 1 = 8, the index the
    // bad-input test looks at.
    for (const auto& [d, k] : claimed)
      got[static_cast<std::size_t>((d - 1) * 4 + k - 1)] = 1;
    // Condition rows are numbered from 1, as in their ids, so row 11 sets index 10.
    for (int n : done)
      cond[static_cast<std::size_t>(n - 1)] = 1;
    // Put together as text, not as a JSON value, so that a test can place any spelling in a cell,
    // such as {} for an empty list or a list that stops in the middle of a triple.
    std::string rewards = "[";
    for (int d = 1; d <= 7; ++d) {
      rewards += d > 1 ? ",[" : "[";
      for (int k = 1; k <= 4; ++k) {
        if (k > 1) rewards += ",";
        // The given text goes in verbatim; it must be valid JSON for the whole reply to parse.
        if (auto it = cells.find({d, k}); it != cells.end()) {
          rewards += it->second;
          continue;
        }
        const auto cell = AchievementCfg::rewards(4, d, k);
        rewards += boost::json::serialize(
            boost::json::value_from(std::vector<std::int64_t>(cell.begin(), cell.end())));
      }
      rewards += "]";
    }
    rewards += "]";
    return R"({"module":"achievement","msg_code":"OnUpdateShow","IsGetReward":)" +
           boost::json::serialize(got) + R"(,"ConditionState":)" + boost::json::serialize(cond) +
           R"(,"rewardList":)" + rewards + "}";
  }
  CallResult update(const std::set<std::pair<int, int>>& claimed, const std::set<int>& done,
                    const std::map<std::pair<int, int>, std::string>& cells = {}) {
    // The result is handed back so that the caller can assert that the state was accepted; a
    // refused one would leave the earlier state on screen.
    return serverSends(state_json(claimed, done, cells));
  }
  /// The claim buttons as the player sees them: caption, then "+" enabled or "-" disabled.
  std::vector<std::string> buttons() {
    // Caption and enabled flag are joined because they vary separately: 领取- is a plain claim not
    // yet earned, 已领- one already taken, 补领+ a late claim that can be clicked.
    std::vector<std::string> out;
    for (int k = 1; k <= 4; ++k) {
      const sim::SimWindow& b = control("1037/领取" + std::to_string(k));
      out.push_back(b.text + (b.enabled ? "+" : "-"));
    }
    return out;
  }
  std::vector<std::string> row(int kind) {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i)
      out.push_back(box_text(control("1037/物品栏" + std::to_string(kind) + "/[" + std::to_string(i) + "]")));
    return out;
  }
  /// The day whose background shows the selection (0 for none, -1 for several).
  int highlightedDay() {
    // Once a second highlighted day is met the result becomes -1 and stays so, because -1 counts
    // as found. Comparing with the expected day thus also proves that no other day is highlighted.
    int found = 0;
    for (int d = 1; d <= 7; ++d)
      if (control("1037/dayBg" + std::to_string(d)).bitmap == Achievement::kSelectedDayBg)
        found = found ? -1 : d;
    return found;
  }
  // The timer is keyed by handler name and window id together.
  bool noticeTimerRuns() { return host().timers().count({"OnFlush_Achievement_notice", 1037}) == 1; }
  // Some tests compare sent messages as plain text, so the order of the fields and the absence of
  // spaces are part of the expectation.
  std::string claim_msg(int day, int kind) {
    return R"({"module":"achievement","msg_code":"OnGetReward","dayNum":)" + std::to_string(day) +
           R"(,"rewardType":)" + std::to_string(kind) + "}";
  }
  /// Opens on a day after creation with a state, selects a day and clicks a late claim.
  void lateClaimOn(int day, int kind) {
    click("1037/day" + std::to_string(day));
    // A failed ASSERT leaves this helper but not the calling test; the click is then skipped, and
    // the caller's own checks fail afterwards. Needs a state received earlier: before the first
    // one, a click sends a plain claim even for a past day.
    ASSERT_TRUE(quest()->is_late_claim(kind));
    click("1037/领取" + std::to_string(kind));
  }

  /// The module of the current layer (a restart makes a new one).
  Achievement* quest() { return runtime().module<Achievement>(); }
};

// ---- the show -----------------------------------------------------------------------------------

TEST_F(AchievementTest, EachShowStartsTheNoticesSelectsTodayAndAsksForTheState) {
  struct Case {
    std::int64_t days_ago;
    int day;
  };
  // The day after creation, capped at 7; a creation time ahead of the clock selects day 1.
  const Case cases[] = {{0, 1}, {2, 3}, {6, 7}, {10, 7}, {-3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days_ago);
    createdDaysAgo(c.days_ago);
    // Counted before the show, so the comparison below demands exactly one message for each show
    // and not merely that one was sent.
    const std::size_t count = sent().size();
    open();
    EXPECT_EQ(sentSince(count),
              std::vector<std::string>{R"({"module":"achievement","msg_code":"OnAchievementShow"})"});
    EXPECT_EQ(quest()->selected_day(), c.day);
    EXPECT_EQ(highlightedDay(), c.day);
    // Looks at the following day, with day 7 wrapping to day 1 (7 % 7 + 1), to see that an
    // unselected day has the ordinary background.
    EXPECT_EQ(control("1037/dayBg" + std::to_string(c.day % 7 + 1)).bitmap, Achievement::kOtherDayBg);
    // Milliseconds: the seven seconds that the rotation test steps through.
    EXPECT_EQ(host().timers().at({"OnFlush_Achievement_notice", 1037}), 7000);
  }
}

TEST_F(AchievementTest, WithoutAHeroNothingIsComputedOrSent) {
  createdDaysAgo(2);
  open();
  // A state is stored while the hero is still there, so the missing redraw further down is due to
  // the absent hero and not to an absent state.
  ASSERT_TRUE(update({}, {1, 2}).ok());
  host().ShowWnd(1037, 0);
  // Removed while the window is hidden, so that the next show is the one that runs without a hero.
  host().set_hero_present(false);
  const std::size_t count = sent().size();
  const std::size_t from = mark();
  host().ShowWnd(1037, 1);
  EXPECT_TRUE(noticeTimerRuns()) << "the notices do not need one";
  // The reply is still accepted; having no hero is not an error for it.
  ASSERT_TRUE(update({{1, 1}}, {}).ok());
  click("1037/day1");
  click("1037/领取1");
  EXPECT_EQ(sentSince(count), std::vector<std::string>{});
  EXPECT_EQ(events("html", from), std::vector<std::string>{}) << "nothing redrawn";
  // The first show had selected day 3, so day 1 can only come from the click.
  EXPECT_EQ(quest()->selected_day(), 1) << "the selection still moves";
}

// ---- drawing ------------------------------------------------------------------------------------

TEST_F(AchievementTest, TheButtonsFollowTheDayAndTheState) {
  struct Case {
    const char* name;
    std::int64_t days_ago;
    int day;  // 0: the day the show selects
    std::set<int> done;
    std::set<std::pair<int, int>> claimed;
    std::vector<std::string> buttons;
    // Expected of all four kinds at once, claimed and disabled ones included: being late depends
    // on the day alone.
    bool late;
  };
  // Today, three of the day's five conditions enable kind 1 and four enable kind 2 as well; kinds
  // 3 and 4 follow the recharge rows 36 and 37. A past day opens kinds 1 and 2 as late claims with
  // nothing done, but kinds 3 and 4 still need their recharge. A later day stays plain and
  // disabled, even where a claim is flagged. At ten days the selection is capped at 7, yet day 7
  // counts as past.
  const Case cases[] = {
      {"creation day, 3 of its conditions", 0, 0, {1, 2, 3}, {}, {"领取+", "领取-", "领取-", "领取-"}, false},
      {"creation day, 4 and both recharges",
       0,
       0,
       {1, 2, 3, 5, 36, 37},
       {},
       {"领取+", "领取+", "领取+", "领取+"},
       false},
      {"creation day, another day's conditions",
       0,
       0,
       {6, 7, 8, 9},
       {},
       {"领取-", "领取-", "领取-", "领取-"},
       false},
      {"a past day with none done", 2, 1, {}, {}, {"补领+", "补领+", "补领-", "补领-"}, true},
      {"a past day with the recharges done", 2, 2, {36, 37}, {}, {"补领+", "补领+", "补领+", "补领+"}, true},
      {"a later day",
       2,
       5,
       {21, 22, 23, 24, 25, 36, 37},
       {{5, 1}},
       {"领取-", "领取-", "领取-", "领取-"},
       false},
      {"today with claims",
       2,
       0,
       {11, 12, 36},
       {{3, 1}, {3, 3}},
       {"已领-", "领取-", "已领-", "领取-"},
       false},
      {"a past day with a claim", 4, 2, {}, {{2, 2}, {3, 2}}, {"补领+", "已领-", "补领-", "补领-"}, true},
      {"ten days on: day 7 is past", 10, 0, {}, {{7, 4}}, {"补领+", "补领+", "补领-", "已领-"}, true},
      {"ten days on: day 1 too", 10, 1, {36}, {{1, 1}}, {"已领-", "补领+", "补领+", "补领-"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    createdDaysAgo(c.days_ago);
    // The cases share one layer. The show selects today again and the full state that follows
    // replaces the previous case's, so nothing carries over; the day click must come last.
    open();
    ASSERT_TRUE(update(c.claimed, c.done).ok());
    if (c.day) click("1037/day" + std::to_string(c.day));
    EXPECT_EQ(buttons(), c.buttons);
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(quest()->is_late_claim(k), c.late) << k;
  }
}

TEST_F(AchievementTest, TheSelectedDaysRewardsAndConditionsAreDrawn) {
  createdDaysAgo(2);
  open();
  // Day 3: a whole row, a trailing incomplete triple, an empty list written as {}, and more triples
  // than the row has boxes.
  const std::map<std::pair<int, int>, std::string> cells = {
      {{3, 1}, "[23063,1,1,23073,1,1,21033,2,10]"},
      {{3, 2}, "[13304,4,1,24008,4]"},
      {{3, 3}, "{}"},
      {{3, 4}, "[1,1,1,2,2,2,3,3,3,4,4,4,5,5,5]"},
  };
  // Rows 11 and 13 are the first and third conditions of day 3, which is selected two days after
  // creation; row 36 is the first recharge goal.
  ASSERT_TRUE(update({}, {11, 13, 36}, cells).ok());
  EXPECT_EQ(row(1), (std::vector<std::string>{"23063×1/1", "23073×1/1", "21033×10/2", "-"}));
  // The two numbers left over from 24008, 4 make no triple and fill no box.
  EXPECT_EQ(row(2), (std::vector<std::string>{"13304×1/4", "-", "-", "-"}));
  EXPECT_EQ(row(3), (std::vector<std::string>{"-", "-", "-", "-"}));
  // Five triples meet four boxes: the fifth is not drawn, and this is no error.
  EXPECT_EQ(row(4), (std::vector<std::string>{"1×1/1", "2×2/2", "3×3/3", "4×4/4"}));

  const std::string restore = "#(color,restore)";
  const std::string grey = "#(color,%%194,194,194%%)";
  const auto line = [&](int n) { return control("1037/任务条件" + std::to_string(n)).markup; };
  EXPECT_EQ(line(1), "#(color,%%0,255,255%%)·连续登录3天" + restore);
  EXPECT_EQ(line(2), grey + "·角色等级达到30级" + restore);
  EXPECT_EQ(line(3), "#(color,%%0,255,255%%)·任意一件装备强化到+6" + restore);
  EXPECT_EQ(line(6), "#(color,%%255,0,255%%)·充值任意金额" + restore);
  EXPECT_EQ(line(7), grey + "·累计充值50000元宝" + restore);

  // Another day: its rewards replace the boxes, its rows the lines; the recharge lines stay.
  ASSERT_TRUE(update({}, {1, 37}).ok());
  click("1037/day1");
  // Day 3 filled three boxes of this row and day 1 has two rewards, so the third must be emptied
  // and not left with the old goods.
  EXPECT_EQ(row(1), (std::vector<std::string>{"24006×10/2", "21003×10/2", "-", "-"}));
  EXPECT_EQ(row(4), (std::vector<std::string>{"29032×1/4", "-", "-", "-"}));
  EXPECT_EQ(line(1), "#(color,%%0,255,255%%)·角色等级达到20级" + restore);
  // Grey again, because the new state no longer has row 36: a state replaces the one before it and
  // is not merged into it.
  EXPECT_EQ(line(6), grey + "·充值任意金额" + restore);
  EXPECT_EQ(line(7), "#(color,%%255,255,0%%)·累计充值50000元宝" + restore);
}

TEST_F(AchievementTest, BeforeTheFirstStateADayClickOnlyMovesTheSelection) {
  createdDaysAgo(2);
  open();
  const std::size_t from = mark();
  click("1037/day1");
  EXPECT_EQ(quest()->selected_day(), 1);
  EXPECT_EQ(highlightedDay(), 1);
  EXPECT_EQ(events("html", from), std::vector<std::string>{});
  // A null state is how the module tells that no reply has come yet; callers have to check for it.
  EXPECT_EQ(quest()->quest_state(), nullptr);
  // The buttons are as the layout has them, and a click sends a plain claim: the server decides.
  click("1037/领取1");
  EXPECT_EQ(lastSent("achievement"), msg(claim_msg(1, 1)));
  // Day 1 is already past here, but without a state the claim is not treated as a late one.
  EXPECT_FALSE(askBoxShown());
}

TEST_F(AchievementTest, ADayButtonsTagIsKeptWithinTheSevenDays) {
  createdDaysAgo(2);
  open();
  ASSERT_TRUE(update({}, {}).ok());
  // Pairs of tag and resulting day: 0 and -4 are raised to 1, 9 is lowered to 7, 5 stays.
  for (const auto& [tag, day] : {std::pair{0, 1}, {9, 7}, {-4, 1}, {5, 5}}) {
    // The day comes from the button's tag and not from its name, so one button can stand for any
    // day here.
    control("1037/day4").tag1 = tag;
    click("1037/day4");
    EXPECT_EQ(quest()->selected_day(), day) << tag;
    EXPECT_EQ(highlightedDay(), day) << tag;
  }
}

// ---- claims -------------------------------------------------------------------------------------

TEST_F(AchievementTest, ALateClaimAsksFirstOrOffersTheRecharge) {
  struct Case {
    std::int64_t ingots;
    int answer;  // the ask box's button, 0 when the recharge box opens
    bool sent;
  };
  // The price is 10 ingots and having exactly 10 is enough: 9 leads to the recharge box, 10 to the
  // question.
  const Case cases[] = {{9, 0, false}, {10, 1, true}, {10, 2, false}, {5000, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ingots << " ingots, answer " << c.answer);
    // A new layer for each case, so that no open box or selection of the previous case is left.
    restart();
    createdDaysAgo(2);
    ingots(c.ingots);
    open();
    ASSERT_TRUE(update({}, {}).ok());
    // Both counts are taken just before the click, so that only what the late claim causes is
    // measured.
    const std::size_t count = sent().size();
    const std::size_t boxes = host().boxes().size();
    lateClaimOn(2, 1);
    if (c.answer == 0) {
      ASSERT_EQ(host().boxes().size(), boxes + 1);
      const sim::SimBox& box = host().boxes().back();
      EXPECT_EQ(box.text, "您的元宝不够#(GoldIngot,10)是否充值？");
      EXPECT_EQ(box.button1, "首充大礼");
      EXPECT_EQ(box.button2, "充值");
      // The answer comes back through this global, called with the button number and then wparam
      // and lparam. The recharge test below calls it with the same 1 and 0.
      EXPECT_EQ(box.callback, "achievement_show_recharge");
      EXPECT_EQ(box.wparam, 1);
      EXPECT_EQ(box.lparam, 0);
      EXPECT_FALSE(askBoxShown());
    } else {
      ASSERT_TRUE(askBoxShown());
      EXPECT_EQ(control("792/Html控件").markup, "你确定要使用#(GoldIngot,10)领取奖励吗");
      EXPECT_EQ(sent().size(), count) << "nothing before the answer";
      // Button 1 agrees and sends the claim; button 2 declines and sends nothing.
      click(c.answer == 1 ? "792/按钮1" : "792/按钮2");
    }
    EXPECT_EQ(sentSince(count),
              c.sent ? std::vector<std::string>{claim_msg(2, 1)} : std::vector<std::string>{});
    EXPECT_EQ(buttons()[0], "补领+") << "the buttons wait for the next state";
  }
}

TEST_F(AchievementTest, ALateClaimClaimsTheDayItsBoxAskedAbout) {
  createdDaysAgo(4);
  // Above the price of 10; with less, the recharge box would open in place of the question this
  // test needs.
  ingots(100);
  open();
  ASSERT_TRUE(update({}, {}).ok());
  lateClaimOn(2, 1);
  // The selection moves while the box is open: by a day button and by the server's word.
  click("1037/day1");
  ASSERT_TRUE(serverSends(R"({"module":"achievement","msg_code":"OnLaunchShow","dayNum":3})").ok());
  // Makes sure the selection really left day 2; otherwise the claim below would prove nothing
  // about the remembered day.
  ASSERT_EQ(quest()->selected_day(), 3);
  click("792/按钮1");
  EXPECT_EQ(lastSent("achievement"), msg(claim_msg(2, 1)));

  // A question asked while another is open replaces it: the answer claims the later question's.
  lateClaimOn(1, 2);
  // The question about day 1, kind 2 is still open here, so this one takes over its box.
  lateClaimOn(3, 1);
  click("792/按钮1");
  EXPECT_EQ(lastSent("achievement"), msg(claim_msg(3, 1)));
}

TEST_F(AchievementTest, ARememberedAnswerClaimsOrDropsLaterLateClaimsWithoutABox) {
  for (int remembered : {1, 2}) {
    SCOPED_TRACE(remembered);
    restart();
    createdDaysAgo(5);
    ingots(100);
    open();
    ASSERT_TRUE(update({}, {}).ok());
    lateClaimOn(2, 1);
    // Ticked before the answer, because it is the answer given with the tick that is remembered.
    click("792/询问勾");
    // Counted with the question open, so the claim sent by the first answer is part of the
    // expected list.
    const std::size_t count = sent().size();
    click(remembered == 1 ? "792/按钮1" : "792/按钮2");
    // Later late claims of other days and kinds: at once with their own day and kind, or not at all.
    lateClaimOn(4, 2);
    lateClaimOn(1, 1);
    EXPECT_FALSE(askBoxShown());
    const std::vector<std::string> expected =
        remembered == 1 ? std::vector<std::string>{claim_msg(2, 1), claim_msg(4, 2), claim_msg(1, 1)}
                        : std::vector<std::string>{};
    EXPECT_EQ(sentSince(count), expected);
    // A plain claim of today never asks.
    click("1037/day6");
    // Rows 26 to 30 are the five of day 6, today at five days of age: (6 - 1) * 5 + 1 = 26. They
    // enable kind 2 as a plain claim.
    ASSERT_TRUE(update({}, {26, 27, 28, 29, 30}).ok());
    click("1037/领取2");
    // Holds for the remembered refusal too: it blocks late claims but not a claim of today.
    EXPECT_EQ(lastSent("achievement"), msg(claim_msg(6, 2)));
  }
}

TEST_F(AchievementTest, TheRechargeBoxOpensTheFirstRechargeWindowOrTheRechargeAndClosesTheQuest) {
  struct Case {
    Value answer;
    bool first_recharge, recharge, closes;
  };
  // Only the numbers 1 and 2 act. Another number, nil and the text "1" change nothing and leave
  // the quest open, so the answer's type counts as well as its value.
  const Case cases[] = {{Value(1), true, false, true},
                        {Value(2), false, true, true},
                        {Value(3), false, false, false},
                        {Value(), false, false, false},
                        {Value("1"), false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(to_text(c.answer));
    // The Recharge count must begin again at zero: the third case expects none right after the
    // second made one.
    restart();
    createdDaysAgo(2);
    open();
    ASSERT_TRUE(call("achievement_show_recharge", {c.answer, 1, 0}).ok());
    EXPECT_EQ(window(831).visible, c.first_recharge);
    EXPECT_EQ(host().host_calls("Recharge"), c.recharge ? 1 : 0);
    EXPECT_EQ(window(1037).visible, !c.closes);
    EXPECT_EQ(noticeTimerRuns(), !c.closes) << "the notice timer stops with the window";
  }
}

// ---- notices ------------------------------------------------------------------------------------

TEST_F(AchievementTest, TheNoticesRotateWhileTheWindowIsShownAndResumeWhereTheyStopped) {
  const auto notices = AchievementCfg::GetAchievementScrollNotice();
  // Reads the control anew at each call, so the same lambda serves before and after the clock
  // moves.
  const auto notice = [&] { return control("1037/notice").markup; };
  createdDaysAgo(1);
  open();
  advance(6.9);
  EXPECT_EQ(notice(), "") << "the first notice comes 7 s after the show";
  advance(0.1);
  EXPECT_EQ(notice(), notices[0]);
  // Five more periods of 7 s lead from the first notice to the sixth.
  advance(5 * 7);
  EXPECT_EQ(notice(), notices[5]);
  advance(7);
  EXPECT_EQ(notice(), notices[0]) << "from the sixth back to the first";
  // The position counts from 1 and names the notice to come: after notices[0] has been shown it is
  // 2, that is notices[1].
  EXPECT_EQ(quest()->notice_position(), 2u);

  // However the window goes, the timer goes with it; the position carries over to the next show.
  for (const char* how : {"close button", "host", "recharge box"}) {
    SCOPED_TRACE(how);
    const std::string how_s = how;
    if (how_s == "close button") click("1037/关闭按钮");
    if (how_s == "host") host().ShowWnd(1037, 0);
    if (how_s == "recharge box") call("achievement_show_recharge", {2, 1, 0});
    EXPECT_FALSE(window(1037).visible);
    EXPECT_FALSE(noticeTimerRuns());
    const std::string before = notice();
    // Long enough for four firings if the timer were still running.
    advance(30);
    EXPECT_EQ(notice(), before);
    // Read while the window is closed; a show must not set it back to the start.
    const std::size_t position = quest()->notice_position();
    open();
    // A full period again, since the timer starts anew with the show.
    advance(7);
    EXPECT_EQ(notice(), notices[position - 1]);
  }
}

// ---- the launch icon ----------------------------------------------------------------------------

TEST_F(AchievementTest, TheIconStandsInSetZeroFlashesOnTheServersWordAndOpensTheWindowOnToday) {
  EXPECT_TRUE(control(kIcon).visible);
  EXPECT_FALSE(control(std::string(kIcon) + "/flashanim").playing);
  EXPECT_EQ(control(std::string(kIcon) + "/btn").handlers[host::XWIN_EVENT_CLICK].by_name,
            "OnAchievementLaunchBtnClick");
  createdDaysAgo(3);
  open();
  // With a state present, the check that nothing is redrawn in the loop is a real one.
  ASSERT_TRUE(update({}, {}).ok());
  host().ShowWnd(1037, 0);

  struct Case {
    std::int64_t dayNum;
    int day;
  };
  // The day sent is held to 1..7, as a button's tag is: 0 and -5 give 1, 9 gives 7.
  for (const Case& c : {Case{2, 2}, Case{0, 1}, Case{9, 7}, Case{-5, 1}, Case{7, 7}}) {
    SCOPED_TRACE(c.dayNum);
    // Stopped by hand, so that each message has to start the flashing itself.
    control(std::string(kIcon) + "/flashanim").playing = false;
    const std::size_t from = mark();
    ASSERT_TRUE(serverSends(R"({"module":"achievement","msg_code":"OnLaunchShow","dayNum":)" +
                            std::to_string(c.dayNum) + "}")
                    .ok());
    EXPECT_TRUE(control(std::string(kIcon) + "/flashanim").playing);
    EXPECT_EQ(quest()->selected_day(), c.day);
    EXPECT_EQ(highlightedDay(), c.day);
    EXPECT_FALSE(window(1037).visible);
    EXPECT_EQ(events("html", from), std::vector<std::string>{}) << "not redrawn";
  }
  click(std::string(kIcon) + "/btn");
  EXPECT_TRUE(window(1037).visible);
  EXPECT_FALSE(control(std::string(kIcon) + "/flashanim").playing);
  // The last message had selected day 7; three days after creation the show goes back to day 4.
  EXPECT_EQ(quest()->selected_day(), 4) << "the current quest day, not dayNum";
  EXPECT_EQ(lastSent("achievement"), msg(R"({"module":"achievement","msg_code":"OnAchievementShow"})"));
}

// ---- globals and bad input ----------------------------------------------------------------------

TEST_F(AchievementTest, TheHandlersAreGlobalsAndTheShowIsBoundByName) {
  createdDaysAgo(1);
  // Taken before any handler is called, for the last entry to compare with: calling the init again
  // must leave the number of windows as it was.
  const std::size_t windows = host().window_count();
  // An entry with a window path and an event is a handler that the window itself refers to by
  // name; the others have an empty path and are reached as globals with the arguments given. The
  // icon's entry hides the window, so that seeing it visible afterwards means something.
  const ByName cases[] = {
      {"OnAchievementShow",
       "1037",
       host::XWIN_EVENT_SHOW,
       {},
       {},
       [&] {
         EXPECT_EQ(lastSent("achievement"),
                   msg(R"({"module":"achievement","msg_code":"OnAchievementShow"})"));
         EXPECT_TRUE(noticeTimerRuns());
       }},
      {"OnFlush_Achievement_notice",
       "",
       {},
       {1037},
       {},
       [&] { EXPECT_EQ(control("1037/notice").markup, AchievementCfg::GetAchievementScrollNotice()[0]); }},
      {"OnAchievementLaunchBtnClick",
       std::string(kIcon) + "/btn",
       host::XWIN_EVENT_CLICK,
       {},
       [&] { host().ShowWnd(1037, 0); },
       [&] { EXPECT_TRUE(window(1037).visible); }},
      {"Achievement_msg_handler",
       "",
       {},
       {R"({"module":"achievement","msg_code":"OnLaunchShow","dayNum":6})"},
       {},
       [&] { EXPECT_EQ(quest()->selected_day(), 6); }},
      {"achievement_show_recharge", "", {}, {1, 1, 0}, {}, [&] { EXPECT_TRUE(window(831).visible); }},
      {"achievement_wnd_init",
       "",
       {},
       {},
       {},
       [&] { EXPECT_EQ(host().window_count(), windows) << "built once: a second call builds nothing"; }},
  };
  callEachByName(cases);
}

TEST_F(AchievementTest, AStateThatDoesNotReadChangesNothing) {
  createdDaysAgo(2);
  open();
  // The state that must survive: day 3, kind 1 claimed, and two conditions done.
  ASSERT_TRUE(update({{3, 1}}, {11, 12}).ok());
  const std::vector<std::string> before = buttons();
  const std::vector<std::string> boxes = row(1);
  const std::string numbers28 = "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
  // Differs from the standing state where it can be seen: nothing claimed, and four conditions and
  // both recharges done. A bad reply applied even in part would change the buttons or the flags
  // checked below.
  const std::string good = state_json({}, {11, 12, 13, 14, 36, 37});
  // Parses the good reply afresh each time and swaps one field, so each case has a single thing
  // wrong.
  const auto with = [&](std::string_view field, std::string_view value) {
    boost::json::object o = boost::json::parse(good).as_object();
    o[field] = boost::json::parse(value);
    return boost::json::serialize(o);
  };
  const std::string day = "[[1,1,1],[2,2,2],[3,3,3],[4,4,4]]";
  struct Case {
    std::string text;
    std::string failure;
  };
  // An empty record reads as a list of no numbers and fails on its length, while a record with a
  // key is not a list at all. Indexes in the messages count from 0: rewardList[2][0][1] is day 3,
  // kind 1, second number.
  const Case cases[] = {
      {with("IsGetReward", "[0,0,0]"),
       "achievement/OnUpdateShow: field 'IsGetReward' has 3 numbers, 28 needed"},
      {with("ConditionState", numbers28),
       "achievement/OnUpdateShow: field 'ConditionState' has 28 numbers, 37 needed"},
      {with("ConditionState", "{}"), "field 'ConditionState' has 0 numbers, 37 needed"},
      {with("ConditionState", "[1]"), "field 'ConditionState' has 1 number, 37 needed"},
      {with("IsGetReward", R"({"a":1})"), "field 'IsGetReward' is not a list"},
      {with("rewardList", "[" + day + "," + day + "]"), "field 'rewardList' has 2 entries, 7 needed"},
      {with("rewardList",
            "[" + day + "," + day + ",[[1],[2],[3]]," + day + "," + day + "," + day + "," + day + "]"),
       "rewardList[2] has 3 lists, 4 needed"},
      {with("rewardList",
            "[" + day + "," + day + "," + day + "," + day + "," + day + "," + day + ",[[1],[2],7,[4]]]"),
       "rewardList[6][2]"},
      {with("rewardList", "[" + day + "," + day + ",[[1,\"x\"],[2],[3],[4]]," + day + "," + day + "," + day +
                              "," + day + "]"),
       "rewardList[2][0][1]"},
      {R"({"module":"achievement","msg_code":"OnUpdateShow","IsGetReward":)" + numbers28 + "}",
       "field 'ConditionState' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    // Announced before the sending, since the failure is raised while the message is handled.
    expectFailure(c.failure);
    EXPECT_FALSE(serverSends(c.text).ok());
    EXPECT_EQ(buttons(), before);
    EXPECT_EQ(row(1), boxes);
    ASSERT_NE(quest()->quest_state(), nullptr);
    // Index 8 is day 3, kind 1, set in the standing state but clear in the good reply.
    EXPECT_EQ(quest()->quest_state()->IsGetReward[8], 1);
    // Index 12 is row 13, where it is the other way round. The two flags together show that
    // neither list was taken over.
    EXPECT_EQ(quest()->quest_state()->ConditionState[12], 0);
  }
  // Longer lists than needed are read as far as needed; the next good state is drawn.
  ASSERT_TRUE(serverSends(with("IsGetReward", numbers28.substr(0, numbers28.size() - 1) + ",1,1]")).ok());
  // The list had 30 numbers; the two extra ones at the end are ignored and the 28 zeros mean
  // nothing is claimed. Rows 11 to 14 are four conditions of day 3, and rows 36 and 37 open the
  // other two kinds.
  EXPECT_EQ(buttons(), (std::vector<std::string>{"领取+", "领取+", "领取+", "领取+"}));

  // A day's kind keeps sixteen rewards at the most; the rest are traced and dropped.
  std::string many = "[";
  // Forty triples, goods 20000 to 20039 at quality 2 and count 1, well past the limit.
  for (int t = 0; t < 40; ++t)
    many += (t ? "," : "") + std::to_string(20000 + t) + ",2,1";
  many += "]";
  // One trace for the whole reply, with the number of lists that were cut, and not one for each
  // list.
  expectError("OnUpdateShow: rewards past the first 16 of a day's kind dropped (2 lists)");
  ASSERT_TRUE(serverSends(state_json({}, {}, {{{3, 1}, many}, {{5, 4}, many}})).ok());
  // Sixteen rewards of three numbers make 48. Indexes [2][0] are day 3, kind 1, and [4][3] below
  // are day 5, kind 4.
  EXPECT_EQ(quest()->quest_state()->rewardList[2][0].size(), 48u);
  EXPECT_EQ(quest()->quest_state()->rewardList[4][3].size(), 48u);
  EXPECT_EQ(row(1), (std::vector<std::string>{"20000×1/2", "20001×1/2", "20002×1/2", "20003×1/2"}));

  expectFailure("achievement/OnLaunchShow: field 'dayNum' is missing");
  EXPECT_FALSE(serverSends(R"({"module":"achievement","msg_code":"OnLaunchShow"})").ok());
  expectError("unknown cmd OnAchievementShow");
  // A message code without a handler is traced as an error, but the delivery itself succeeds,
  // unlike the missing field above.
  EXPECT_TRUE(serverSends(R"({"module":"achievement","msg_code":"OnAchievementShow"})").ok());
}

}  // namespace
}  // namespace fl::test

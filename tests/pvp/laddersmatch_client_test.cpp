// The ladder match: the page 953 inside the arena 936 (the hero's part, the cooldown and its
// purchase, the challenges left, the opponents with challenge and view, the money bar, the
// re-requests on the tick, the battle report, the buttons to other windows), and the target
// rewards 1079 as the honour window builds them at its load and hosts them as its page 0
// (requests, drawing, claims, the honour exchange button's flash), with the replies that fail to
// read.
#include "pvp/laddersmatch_client.h"

#include <climits>

#include "core/image_numeral.h"
#include "pvp/laddersmatch_target.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::LMClient;
using pvp::LMTargetClient;

// The page is reached by its path under the arena, because the load moves it out of the top level;
// a lookup of plain 953 finds nothing.
constexpr std::string_view kPage = "936/953";
constexpr std::string_view kOpenWnd = R"({"module":"laddersmatch","msg_code":"open_wnd"})";
constexpr std::string_view kBuy = R"({"module":"activity_info","msg_code":"lmcd"})";

// Uses the same markup builder for expected ranks, so comparisons with it check which number lands
// in which control. The padding itself is spelled out once, in the test of the hero's part.
std::string golden(std::int64_t n) {
  return core::centred_golden_markup(n);
}

// Opponent i: uid "42949673961<i>", actor 2000 + i, 对手<i>, head picture i, rank 10 i, level 30 + i.
std::string opponent(int i) {
  // For i = 2 this gives uid "429496739612", actor 2002, rank 20 and level 32. The digit is
  // appended to the uid as text, and the result is too big for 32 bits.
  return R"({"uid":"42949673961)" + std::to_string(i) + R"(","actorID":)" + std::to_string(2000 + i) +
         R"(,"name":"对手)" + std::to_string(i) + R"(","headPic":)" + std::to_string(i) + R"(,"no":)" +
         std::to_string(10 * i) + R"(,"level":)" + std::to_string(30 + i) + "}";
}
// Builds the JSON array for vOpponent in panel order, so opponent 1 belongs in panel 1. With n = 0
// it is an empty list.
std::string opponents(int n) {
  std::string out = "[";
  for (int i = 1; i <= n; ++i)
    out += (i > 1 ? "," : "") + opponent(i);
  return out + "]";
}

// Fixture for the ladder page: it turns short control names into full paths and feeds the page
// through hero properties, server replies, pointer events and script calls. The target rewards
// fixture derives from it, because those rewards also drive a button on this page.
class LadderTest : public LayerTest {
 protected:
  // Midday, so a few minutes back is still today.
  LadderTest() { host().set_time(kMidday); }
  static constexpr std::int64_t kMidday = 1798761600;  // 2027-01-01 12:00:00 in the host's zone
  // Dereferences the module without a check, so it may be used only after a load that succeeded;
  // after a failed one the lookup gives null.
  LMClient& page() { return *layer().module<LMClient>(); }
  // The host's simulated clock, which moves only when a test sets or advances it. Times stored in
  // hero properties are taken relative to it.
  std::int64_t now() { return host().XDate().GetCurrentVTime(); }
  sim::SimWindow& at(std::string_view name) { return control(std::string(kPage) + "/" + std::string(name)); }
  // Panels are counted from 1 as in the tags, while the path index starts at 0: panel(3) ends in
  // [2].
  std::string panel(int n) { return std::string(kPage) + "/列表框/[" + std::to_string(n - 1) + "]"; }
  sim::SimWindow& in(int n, std::string_view name) { return control(panel(n) + "/" + std::string(name)); }
  // The arguments are pasted in as raw JSON, so a caller chooses the type as well as the value: 40
  // is a number, "\"40\"" a text, true a boolean. That is how the tests reach the reader's type
  // checks.
  CallResult reply(std::string_view list, std::string_view money = "3000", std::string_view max = "10000",
                   std::string_view honor = "120") {
    return serverSends(R"({"module":"laddersmatch","msg_code":"cb_open_wnd","honor_desc":)" +
                       std::string(honor) + R"(,"money_desc":)" + std::string(money) +
                       R"(,"money_max_desc":)" + std::string(max) + R"(,"vOpponent":)" + std::string(list) +
                       "}");
  }
  /// A lost challenge `ago` seconds ago in cooldown state `state`, with `today` challenges today.
  void lost(std::int64_t ago, std::int64_t state = 0, std::int64_t today = 1) {
    // A negative `ago` puts the last challenge in the future, which the cooldown test uses to get
    // more than five minutes.
    setProp(host::enProp_Actor_LastLaddersMatchTime, now() - ago);
    setProp(host::enProp_Actor_LMCD_Times, state);
    setProp(host::enProp_Actor_LaddersMatchTimesCurDay, today);
  }
  /// A press on a view button at one x and its release at another.
  void view(int n, int down_x, int up_x) {
    // Only x differs between press and release; y stays at 300, so the distance the page measures
    // is the horizontal one.
    host().pointer_event(panel(n) + "/查看信息", host::XWIN_EVENT_MOUSEDOWN, host::XPoint{down_x, 300});
    host().pointer_event(panel(n) + "/查看信息", host::XWIN_EVENT_MOUSEUP, host::XPoint{up_x, 300});
  }
  // Goes through the script entry point by name, with the JSON passed as one text value, so the
  // parsing of that text is tested too.
  CallResult report(std::string_view json) { return call("LM_update_report", {Value(std::string(json))}); }
  /// The arena opened: the page shows with it (its controls take clicks only then).
  void open() { host().ShowWnd(936, 1); }
};

// ---- the page -----------------------------------------------------------------------------------

TEST_F(LadderTest, ThePageIsSubPageZeroOfTheArenaAndShowsWithIt) {
  EXPECT_EQ(host().window(953), nullptr) << "the arena took the page in";
  sim::SimWindow& p = control(kPage);
  EXPECT_EQ(page().window(), &p.iface());
  EXPECT_FALSE(p.visible);
  EXPECT_FALSE(at("荣誉兑换").playing);
  // The ten panels share the same handler names; the tag holds the panel's number, counted from 1.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(in(n, "挑战").tag1, n);
    EXPECT_EQ(in(n, "查看信息").tag1, n);
    EXPECT_EQ(in(n, "查看信息").handlers[host::XWIN_EVENT_MOUSEUP].by_name, "on_btn_LM_chakan");
    EXPECT_EQ(in(n, "查看信息").handlers[host::XWIN_EVENT_MOUSEDOWN].by_name, "on_btn_down_LM_chakan");
    EXPECT_EQ(in(n, "查看信息").event_target, &at("滚动管理")) << "a drag on it scrolls the list";
  }

  // Taken before the show, so that the comparison below sees exactly what showing the arena sends,
  // and in which order.
  const std::size_t from = sent().size();
  host().ShowWnd(936, 1);
  EXPECT_TRUE(p.visible);
  // The page's own request, then the target rewards' (bound to 936 by the honour window's load).
  EXPECT_EQ(sentSince(from), (std::vector<std::string>{std::string(kOpenWnd),
                                                       R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift_cfg"})"}));
  host().ShowWnd(936, 0);
  EXPECT_FALSE(p.visible);
}

TEST_F(LadderTest, AFailedLoadLeavesNothingThatAnswers) {
  // The expected failure and the missing control are announced before the restart, since the load
  // that trips over them runs inside it.
  expectFailure("load Data/Scp/logic/window/laddersmatch_client: window 953 has no rich text 排名值");
  expectMissing("rich text \"排名值\" in 953");
  // The layout gives page 953 nothing but the portrait, so the load stops when it looks for the
  // rank text.
  restartWithHostData(R"({"layouts": [{"file": "Data/Scp/Windows/Windows_Arena.scp", "id": 953,
    "controls": [{"name": "英雄头像", "kind": "bitmap"}]}]})");
  // The target rewards are gone as well, although the missing control belongs to the ladder page.
  EXPECT_EQ(layer().module<LMClient>(), nullptr);
  EXPECT_EQ(layer().module<LMTargetClient>(), nullptr);
  EXPECT_EQ(host().find("936/953"), nullptr) << "the arena never took the page in";
  // Marked after the restart, so the load's own failure line is not counted among the lines
  // checked below.
  const std::size_t from = mark();
  open();
  advance(40);
  // Forty seconds cover two multiples of 20. A tick left running would have sent a request or
  // raised an error by then, and a page left bound would have answered the show.
  EXPECT_EQ(lines_since(from, {"show", "send", "failure", "error"}), std::vector<std::string>{"show 936"});
}

TEST_F(LadderTest, TheHerosPartShowsPortraitRankHonourAndChallengesLeft) {
  host().hero().head_pic = 77;
  setProp(host::enProp_Actor_HonorValue, 3250);
  struct Case {
    std::int64_t rank;
    std::string markup;
  };
  const std::string space2 = "#(image,Data/UI/flow_num/golden/space2.png)";
  const std::string space = "#(image,Data/UI/flow_num/golden/space.png)";
  auto digits = [](std::int64_t n) { return core::numeral_markup(core::NumeralStyle::Golden, n); };
  // Ranks are centred by padding in front: one digit gets both spacers, two digits `space`, three
  // digits `space2`, four digits none. Rank 0 is words instead of a numeral.
  const Case cases[] = {{0, "无名次"},
                        {7, space2 + space + digits(7)},
                        {45, space + digits(45)},
                        {300, space2 + digits(300)},
                        {5000, digits(5000)}};
  for (const Case& c : cases) {
    setProp(host::enProp_Actor_LM_No, c.rank);
    // Hiding first makes the next show a fresh one, and it is the show that redraws the rank here.
    host().ShowWnd(936, 0);
    host().ShowWnd(936, 1);
    EXPECT_EQ(at("排名值").markup, c.markup) << c.rank;
  }
  EXPECT_EQ(at("英雄头像").bitmap, "icon:77");
  EXPECT_EQ(at("荣誉值").markup, "#(color,orange_yellow)3250#(color,restore)");

  // Challenges left count while their last time is today; on a new day there are six.
  setProp(host::enProp_Actor_LaddersMatchEnter, 2);
  // Sixty seconds before midday is still the same day, so the stored 2 counts. Two days back the
  // same stored 2 is ignored and the full six are shown.
  setProp(host::enProp_Actor_LaddersMatchEnterLast, now() - 60);
  page().refresh_hero();
  EXPECT_EQ(at("今日还可次数").text, "2");
  setProp(host::enProp_Actor_LaddersMatchEnterLast, now() - 2 * 86400);
  page().refresh_hero();
  EXPECT_EQ(at("今日还可次数").text, "6");

  // Without a hero nothing is redrawn, nor does the purchase answer.
  host().set_hero_present(false);
  // A new rank is stored so that a redraw would be visible: the text must still be the 5000 of the
  // last case, not 9.
  setProp(host::enProp_Actor_LM_No, 9);
  page().refresh_hero();
  click(std::string(kPage) + "/秒CD");
  EXPECT_EQ(at("排名值").markup, digits(5000));
  EXPECT_TRUE(events("notice").empty());
}

TEST_F(LadderTest, TheCooldownRunsOnlyInStateZeroAndAsMinutesAndSeconds) {
  struct Case {
    std::int64_t ago;  // since the last challenge
    std::int64_t state;
    std::string_view label;
  };
  // The label is 300 seconds less the time since the challenge: 300 - 175 = 125, shown as 02:05.
  // Past 300 it stops at 00:00, but there is no upper cap: 3000 seconds in the future gives 3300,
  // shown as 55:00. States 1 and 2 show 00:00 whatever the time.
  const Case cases[] = {
      {175, 0, "02:05"},  {0, 0, "05:00"},   {299, 0, "00:01"}, {300, 0, "00:00"},
      {4000, 0, "00:00"}, {175, 1, "00:00"}, {175, 2, "00:00"}, {-3000, 0, "55:00"},
  };
  for (const Case& c : cases) {
    lost(c.ago, c.state);
    page().refresh_hero();
    EXPECT_EQ(at("挑战冷却时间值").text, c.label) << c.ago << " " << c.state;
  }
  // The arguments are the last challenge and the present time, and the result is last + 300 - now,
  // held at the 64-bit limits instead of wrapping. It may be negative: the stop at zero belongs to
  // the label, not to this function.
  EXPECT_EQ(LMClient::cooldown_left(INT64_MAX, 0), INT64_MAX);
  // Here now - last alone would overflow, yet the true result fits (300 - 100 = 200 above the
  // minimum) and must come out exact.
  EXPECT_EQ(LMClient::cooldown_left(INT64_MIN, 100), INT64_MIN + 200);
  EXPECT_EQ(LMClient::cooldown_left(0, INT64_MIN), INT64_MAX);
}

TEST_F(LadderTest, TheTickRedrawsWhileTheArenaIsShownAndAsksAgainOnMultiplesOf20Seconds) {
  // Hidden: nothing at all, even on a multiple of 20 (midday is one).
  lost(100);
  std::size_t from = sent().size();
  // Fires the timer by hand at a moment when a shown page would send its request, so the silence
  // can only come from the arena being hidden.
  host().fire_timer("ontime_LM_cd", 953);
  EXPECT_EQ(sentSince(from).size(), 0u);
  EXPECT_EQ(at("挑战冷却时间值").text, "");

  // One second short of a multiple of 20, so that the first advance below lands on it.
  host().set_time(kMidday + 19);
  open();
  lost(100);
  // Counted after the arena is opened, because the show sends the same request and would otherwise
  // be mistaken for the tick's.
  from = sent().size();
  const std::size_t quiet = mark();
  advance(1);  // on a multiple of 20: the tick redraws and asks
  // One second after lost(100) the challenge is 101 seconds old: 300 - 101 = 199, shown as 03:19.
  EXPECT_EQ(at("挑战冷却时间值").text, "03:19");
  EXPECT_EQ(sentSince(from), std::vector<std::string>{std::string(kOpenWnd)});
  advance(1);
  EXPECT_EQ(at("挑战冷却时间值").text, "03:18");
  EXPECT_EQ(sentSince(from).size(), 1u) << "one second later nothing is asked";
  // From 21 to 40 seconds past midday there is just one multiple of 20, so exactly one more
  // request is due.
  advance(19);
  EXPECT_EQ(sentSince(from).size(), 2u);
  EXPECT_EQ(events("timer", quiet).size(), 0u) << "the tick is quiet in the transcript";
}

TEST_F(LadderTest, AReplyDrawsTheOpponentsTheHonourRateAndTheMoney) {
  // The arena is not open here: a reply is drawn on the hidden page too.
  ASSERT_TRUE(reply(opponents(3)).ok());
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(control(panel(n)).visible);
    EXPECT_EQ(in(n, "名字").text, "对手" + std::to_string(n));
    EXPECT_EQ(in(n, "头像").bitmap, "icon:" + std::to_string(n));
    EXPECT_EQ(in(n, "排名值").markup, golden(10 * n));
    EXPECT_EQ(in(n, "等级值").text, std::to_string(30 + n));
  }
  for (int n = 4; n <= 10; ++n)
    EXPECT_FALSE(control(panel(n)).visible) << n;
  EXPECT_EQ(at("间隔荣誉值").markup, "#(color,pinzhiblue)120#(color,restore)");
  EXPECT_EQ(at("金币值").markup, "3000#(image,8503)/10000#(image,8503)");
  // 142 x 0.3 is 42.6, cut to 42. Left, top and height must stay as the layout has them.
  EXPECT_EQ(at("金币背景框3").rect, (host::XRect{560, 14, 42, 14})) << "142 x 3000 / 10000, in place";
  ASSERT_EQ(page().vOpponent().size(), 3u);
  EXPECT_EQ(page().vOpponent()[1].uid, "429496739612");

  // Fewer opponents: the panels beyond hidden; a rank of 0 is the digit 0; numbers as 12, not 12.0.
  ASSERT_TRUE(
      reply(R"([{"name":"无名","headPic":2,"no":0,"level":45.0}])", "12.0", R"("40")", R"j("#(br,1)")j")
          .ok());
  EXPECT_TRUE(control(panel(1)).visible);
  EXPECT_FALSE(control(panel(2)).visible);
  // A rank of 0 differs by place: an opponent's is drawn as a numeral, while the hero's own
  // becomes the words for no rank.
  EXPECT_EQ(in(1, "排名值").markup, golden(0));
  EXPECT_EQ(in(1, "等级值").text, "45");
  EXPECT_EQ(at("金币值").markup, "12#(image,8503)/40#(image,8503)");
  EXPECT_EQ(at("间隔荣誉值").markup, "#(color,pinzhiblue)#(br,1)#(color,restore)") << "redrawn, not appended";
  // 142 x 12 / 40 is 42.6 again, here from a number with a decimal point and a maximum sent as
  // text.
  EXPECT_EQ(at("金币背景框3").rect.width, 42);
}

TEST_F(LadderTest, TheMoneyBarIsNotClampedButNeverNegativeAndZeroWithoutANumberOrAMaximum) {
  struct Case {
    std::string_view money, max;
    int width;
  };
  // The width is 142 x money / maximum with the fraction cut: 1 of 3 gives 47, and 20000 of 10000
  // gives 284, past the full bar. Text counts as a number when it is decimal, with blanks around
  // it allowed; hexadecimal, "inf", letters and empty text give 0. A zero maximum gives 0 without
  // a division, and a huge ratio stops at INT_MAX.
  const Case cases[] = {
      {"3000", "10000", 42},   {"\"3000\"", "\" 10000 \"", 42},
      {"10000", "10000", 142}, {"20000", "10000", 284},
      {"1", "3", 47},          {"5", "0", 0},
      {"5", "\"0\"", 0},       {"\"abc\"", "10", 0},
      {"5", "\"\"", 0},        {"-5", "10", 0},
      {"1e300", "1", INT_MAX}, {"\"0x10\"", "10", 0},
      {"\"inf\"", "10", 0},    {"0", "10", 0},
  };
  for (const Case& c : cases) {
    // Money text that is no number still makes a good reply with an empty bar; a value of another
    // type, such as true, fails the whole reply.
    ASSERT_TRUE(reply("[]", c.money, c.max).ok());
    EXPECT_EQ(at("金币背景框3").rect.width, c.width) << c.money << " / " << c.max;
    EXPECT_EQ(at("金币背景框3").rect.left, 560);
  }
}

// The page and its panels each have a control called 排名值, so a lookup by bare name could hit the
// wrong one. Ranks 8, 10 and 20 are chosen to differ so that a mix-up shows.
TEST_F(LadderTest, ThePagesRankAndThePanelsRanksNeverOverwriteEachOther) {
  setProp(host::enProp_Actor_LM_No, 8);
  host().ShowWnd(936, 1);
  ASSERT_TRUE(reply(opponents(2)).ok());
  EXPECT_EQ(at("排名值").markup, golden(8));
  EXPECT_EQ(in(1, "排名值").markup, golden(10));
  setProp(host::enProp_Actor_LM_No, 0);
  // The tick redraws the hero's rank from the property, without a reply and without touching the
  // panels.
  advance(1);
  EXPECT_EQ(at("排名值").markup, "无名次");
  EXPECT_EQ(in(1, "排名值").markup, golden(10));
  EXPECT_EQ(in(2, "排名值").markup, golden(20));
}

TEST_F(LadderTest, AChallengeSendsTheUidAsItCameAndNothingWithoutOne) {
  // The first uid is the largest unsigned 64-bit number, which a signed integer or a double could
  // not carry unchanged. The second row has no uid at all and the third an empty one, and the page
  // must tell these two apart.
  ASSERT_TRUE(reply(R"([{"uid":"18446744073709551615","name":"甲","headPic":1,"no":1,"level":1},)"
                    R"({"actorID":9,"name":"乙","headPic":1,"no":2,"level":1},)"
                    R"({"uid":"","name":"丙","headPic":1,"no":3,"level":1}])")
                  .ok());
  open();
  const std::size_t from = sent().size();
  click(panel(1) + "/挑战");
  click(panel(2) + "/挑战");
  click(panel(3) + "/挑战");
  click(panel(4) + "/挑战");  // a panel without an opponent
  // Four clicks give two messages: a missing uid and a panel without an opponent send nothing,
  // while an empty uid is still sent as it came.
  EXPECT_EQ(sentSince(from),
            (std::vector<std::string>{
                R"({"module":"laddersmatch","msg_code":"challenge","uid":"18446744073709551615"})",
                R"({"module":"laddersmatch","msg_code":"challenge","uid":""})"}));
}

TEST_F(LadderTest, AViewOpensThePlayerWhenThePressStaysWithin10Pixels) {
  ASSERT_TRUE(reply(R"([{"actorID":2001,"name":"甲","headPic":1,"no":1,"level":1},)"
                    R"({"actorID":0,"name":"乙","headPic":1,"no":2,"level":1},)"
                    R"({"name":"丙","headPic":1,"no":3,"level":1}])")
                  .ok());
  open();
  // A release before any press opens nothing.
  host().pointer_event(panel(1) + "/查看信息", host::XWIN_EVENT_MOUSEUP, host::XPoint{100, 300});
  std::size_t from = mark();
  // Ten pixels either way still count as a click, eleven do not: 110 and 90 open the player, 111
  // is taken as a drag.
  view(1, 100, 110);
  view(1, 100, 90);
  view(1, 100, 111);  // a drag of the list
  view(2, 100, 100);  // actor 0
  view(3, 100, 100);  // no actor id
  view(5, 100, 100);  // no opponent
  EXPECT_EQ(lines_since(from, {"host"}),
            (std::vector<std::string>{"host API_ViewActorInfo 2001", "host API_ViewActorInfo 2001"}));
  // The press is kept: a second release measures from it too.
  from = mark();
  host().pointer_event(panel(1) + "/查看信息", host::XWIN_EVENT_MOUSEDOWN, host::XPoint{200, 300});
  host().pointer_event(panel(1) + "/查看信息", host::XWIN_EVENT_MOUSEUP, host::XPoint{205, 300});
  // Both releases lie 5 pixels from the press at 200, one on each side. Measured from the first
  // release at 205, this one would be 10 away.
  host().pointer_event(panel(1) + "/查看信息", host::XWIN_EVENT_MOUSEUP, host::XPoint{195, 300});
  EXPECT_EQ(lines_since(from, {"host"}).size(), 2u);
}

TEST_F(LadderTest, TheScrollButtonsStepTheChunkWithin0To4) {
  open();
  sim::SimWindow& scroll = at("滚动管理");
  click(std::string(kPage) + "/前一chunk");
  EXPECT_EQ(scroll.chunk, 0);
  for (int i = 0; i < 6; ++i)
    click(std::string(kPage) + "/后一chunk");
  // Six presses stop at chunk 4 and the surplus is not remembered, so a single step back gives 3
  // at once.
  EXPECT_EQ(scroll.chunk, 4);
  click(std::string(kPage) + "/前一chunk");
  EXPECT_EQ(scroll.chunk, 3);
}

TEST_F(LadderTest, ThePurchaseRefusesInTheOrderOfItsTestsAndOtherwiseOffersThePrice) {
  // Sets the host's answer for the daily limit, which the refusal at 10 challenges below relies
  // on.
  hostData(R"({"answers": {"LaddersMatchMaxTimesPerDay": 10}})");
  open();
  const std::size_t asked = sent().size();
  struct Case {
    std::int64_t ago, state, today;
    std::string line;
  };
  // Most refusals also meet a later condition, which fixes the order: cooldown over, already reset
  // (state 1), last match won (state 2), daily limit. The price is the whole minutes left plus
  // one: 125 seconds give 2 + 1 = 3, 300 give 6, 59 give 1.
  const Case cases[] = {
      {300, 1, 1, "notice float 您当前不处于天梯赛的冷却状态中，不需重置"},
      {175, 1, 1, "notice float 您的天梯赛冷却时间已经重置,不需要再重置"},
      {175, 2, 10, "notice float 您上一场挑战天梯赛胜利了，不需冷却就能继续挑战"},
      {175, 0, 10, "notice float 您今天达到挑战上限了，请先增加挑战次数"},
      {175, 0, 11,
       "msgbox box 1 您决定花费3个元宝重置天梯赛的冷却时间？ [确定|取消] -> lm_msgcb_buyCD(answer, 0, 0)"},
      {0, 0, 1,
       "msgbox box 2 您决定花费6个元宝重置天梯赛的冷却时间？ [确定|取消] -> lm_msgcb_buyCD(answer, 0, 0)"},
      {241, 3, 1,
       "msgbox box 3 您决定花费1个元宝重置天梯赛的冷却时间？ [确定|取消] -> lm_msgcb_buyCD(answer, 0, 0)"},
  };
  for (const Case& c : cases) {
    lost(c.ago, c.state, c.today);
    const std::size_t from = mark();
    click(std::string(kPage) + "/秒CD");
    EXPECT_EQ(lines_since(from, {"notice", "msgbox"}), std::vector<std::string>{c.line}) << c.ago;
  }
  EXPECT_EQ(sentSince(asked).size(), 0u) << "nothing is sent before an answer";

  // The first button buys without the price, even once the cooldown has ended; the second buys
  // nothing.
  lost(400, 2);
  // The answer is not tested against the cooldown again: 400 seconds and state 2 would both refuse
  // a fresh press on the button.
  answerBox(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(sentMessages().back(), msg(kBuy));
  const std::size_t from = sent().size();
  answerBox(host::WE_AW_BTN2_CLICKED);
  EXPECT_EQ(sentSince(from).size(), 0u);
}

TEST_F(LadderTest, TheButtonsLeadToTheHonourWindowTheRankingTheReportsAndTheHostsDialog) {
  open();
  std::size_t from = mark();
  click(std::string(kPage) + "/荣誉兑换");
  std::vector<std::string> lines = lines_since(from, {"hide", "host"});
  // Opening the honour window logs further lines, so only the first three are compared. They show
  // that the arena closes before the event that opens the other window.
  lines.resize(3);
  EXPECT_EQ(lines, (std::vector<std::string>{"hide 936", "hide 936/953", "host OnEvent 1034 103401 0 0"}));
  EXPECT_TRUE(control("1034/1079").visible) << "the honour window opened on its target rewards";
  // The honour exchange button has closed the arena, and the remaining buttons take clicks only
  // while it is shown.
  open();
  from = mark();
  click(std::string(kPage) + "/天梯榜");
  click(std::string(kPage) + "/战报");
  click(std::string(kPage) + "/战报");
  click(std::string(kPage) + "/添加挑战");
  // The two presses on 战报 show window 968 and then hide it, so that button is a toggle.
  EXPECT_EQ(lines_since(from, {"show", "hide", "host"}),
            (std::vector<std::string>{"host OnEvent 906 90605 3 0", "show 968", "hide 968",
                                      "host AddLaddersMatchChallengeTimes"}));
}

TEST_F(LadderTest, TheReportShowsTheEntryNumberedByCountAndOtherwiseNothing) {
  struct Case {
    std::string_view json;
    std::string_view markup;
  };
  // `count` names the entry to show: count 2 picks index_2. A count of 0, a missing count, a
  // missing entry or one that is no text empties the control; since the case before the first of
  // these left a text there, this proves that it is cleared.
  const Case cases[] = {
      {R"j({"count":2,"index_1":"一","index_2":"#(color,red)你击败了剑心#(color,restore)"})j",
       "#(color,red)你击败了剑心#(color,restore)"},
      {R"({"count":1,"index_1":"一"})", "一"},
      {R"({"count":0,"index_0":"零"})", ""},
      {R"({"index_1":"一"})", ""},
      {R"({"count":3,"index_1":"一"})", ""},
      {R"({"count":1,"index_1":5})", ""},
      {R"({"count":2.0,"index_2":"二"})", "二"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(report(c.json).ok()) << c.json;
    EXPECT_EQ(at("一条战报").markup, c.markup) << c.json;
  }

  // A text that is no JSON object, or a count that is no number, fails the call; the report stays.
  ASSERT_TRUE(report(R"({"count":1,"index_1":"一"})").ok());
  // These are not listed in the order of the calls below: the text that does not parse comes
  // second there, the wrong count third.
  expectFailure("LM_update_report: the report is not a JSON object");
  expectFailure("field 'count' is not an integer");
  expectFailure("LM_update_report: script message is not valid JSON");
  expectFailure("LM_update_report: the argument is not a text");
  EXPECT_FALSE(report("[1]").ok());
  EXPECT_FALSE(report("not json").ok());
  EXPECT_FALSE(report(R"({"count":"1","index_1":"二"})").ok());
  EXPECT_FALSE(call("LM_update_report", {Value(1)}).ok());
  EXPECT_EQ(at("一条战报").markup, "一");
}

TEST_F(LadderTest, ABadReplyFailsWithTheRowsFieldAndLeavesThePageAsItWas) {
  ASSERT_TRUE(reply(opponents(2)).ok());
  const std::string money = at("金币值").markup;
  expectFailure("laddersmatch/cb_open_wnd: vOpponent[2]: field 'name' is missing");
  expectFailure("laddersmatch/cb_open_wnd: vOpponent[0]: field 'uid' is not a text");
  expectFailure("laddersmatch/cb_open_wnd: field 'money_desc' is not a number or a text");
  expectFailure("laddersmatch/cb_open_wnd: field 'vOpponent' is missing");
  // Two good rows precede the one without a name, so a page that drew rows while still reading
  // would already show 对手4 in panel 1. The index in the message counts from 0, hence vOpponent[2].
  EXPECT_FALSE(
      reply(R"([)" + opponent(4) + "," + opponent(5) + R"(,{"headPic":1,"no":1,"level":1}])", "1", "2").ok());
  // A uid may be missing but not be a number; it has to arrive as text to keep its digits.
  EXPECT_FALSE(reply(R"([{"uid":7,"name":"甲","headPic":1,"no":1,"level":1}])").ok());
  EXPECT_FALSE(reply("[]", "true").ok());
  EXPECT_FALSE(serverSends(R"({"module":"laddersmatch","msg_code":"cb_open_wnd","honor_desc":1,)"
                           R"("money_desc":1,"money_max_desc":1})")
                   .ok());
  EXPECT_EQ(in(1, "名字").text, "对手1");
  EXPECT_TRUE(control(panel(2)).visible);
  EXPECT_EQ(at("金币值").markup, money);
  EXPECT_EQ(page().vOpponent().size(), 2u);

  // An empty record is an empty list; an unknown code is traced.
  ASSERT_TRUE(reply("{}").ok());
  EXPECT_FALSE(control(panel(1)).visible);
  // An unknown code is logged as an error but does not fail the call, unlike a reply that cannot
  // be read.
  expectError("unknown cmd challenge");
  EXPECT_TRUE(serverSends(R"({"module":"laddersmatch","msg_code":"challenge"})").ok());
}

// ---- the target rewards -------------------------------------------------------------------------

constexpr std::string_view kTargetPage = "1034/1079";
constexpr std::string_view kRequest = R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift_cfg"})";
// The same request with a flag that asks for claim states alone; it is used once a table is held.
constexpr std::string_view kStatusRequest =
    R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift_cfg","only_need_status":true})";

// A goal: its id, claim state, headline amount and the rewards after it.
std::string goal(std::int64_t id, int canget, std::string_view nums = "1500",
                 std::string_view after = R"(,{"rewardtype":"goods","id":21026,"nums":2,"quality":-1})") {
  // The money reward comes first and supplies the headline. `after` is pasted in behind it, so it
  // must start with a comma or be empty.
  return R"({"id":)" + std::to_string(id) + R"(,"canget":)" + std::to_string(canget) +
         R"(,"description":"第)" + std::to_string(id) +
         R"(个目标","rewards":[{"rewardtype":"money","id":2,"nums":)" + std::string(nums) + "}" +
         std::string(after) + "]}";
}

// The honour window's load has built the page and taken it in as page 0 of 1034.
class LadderTargetTest : public LadderTest {
 protected:
  LMTargetClient& target() { return *layer().module<LMTargetClient>(); }
  // Full tables and status replies share one message code and differ by the flag, which sits
  // beside lm_target_table, while the description goes inside it.
  CallResult table(std::initializer_list<std::string> rows, bool status_only = false,
                   std::string_view description = R"(,"description":"天梯目标")") {
    std::string list;
    for (const std::string& r : rows)
      list += (list.empty() ? "" : ",") + r;
    return serverSends(
        R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift_cfg","lm_target_table":{"gifts":[)" + list +
        "]" + std::string(description) + "}" + (status_only ? R"(,"only_need_status":true)" : "") + "}");
  }
  std::string gift(int n) { return std::string(kTargetPage) + "/礼包列表/[" + std::to_string(n - 1) + "]"; }
  sim::SimWindow& of(int n, std::string_view name) { return control(gift(n) + "/" + std::string(name)); }
  // Unlike the panel number n, k counts from 0, and box 0 belongs to the second reward, since the
  // first is the headline.
  sim::SimWindow& box(int n, int k) { return control(gift(n) + "/奖励管理器/[" + std::to_string(k) + "]"); }
  /// A panel: "hidden", or goal | headline | stamp | button.
  std::string row(int n) {
    // Returns before the controls are read, so whatever a hidden panel still holds cannot affect a
    // comparison.
    if (!control(gift(n)).visible) return "hidden";
    const sim::SimWindow& b = of(n, "领取按钮");
    return of(n, "条件描述").markup + " | " + of(n, "金币值").markup + " | " +
           (of(n, "已领图片").visible ? "stamp" : "-") + " | " +
           (!b.visible  ? "-"
            : b.enabled ? "enabled"
                        : "disabled");
  }
  /// A goods box: "hidden", or goods x count with its frame.
  std::string goods(int n, int k) {
    const sim::SimWindow& b = box(n, k);
    if (!b.visible) return "hidden";
    return std::to_string(b.item_goods) + "x" + std::to_string(b.item_count) + " q" +
           std::to_string(b.item_quality);
  }
  // Reads the honour exchange button on the ladder page 936/953, not a control of the target
  // rewards: their replies switch it across windows.
  bool flashing() { return at("荣誉兑换").playing; }
  sim::SimWindow& progress() { return control(std::string(kTargetPage) + "/进度图片"); }
  std::string progress_text() { return control(std::string(kTargetPage) + "/进度值").markup; }
};

TEST_F(LadderTargetTest, TheInitBuildsThePageForTheHonourWindowToTakeIn) {
  EXPECT_EQ(host().window(1079), nullptr) << "taken in by 1034: the desktop holds no 1079";
  EXPECT_EQ(target().window(), &control(kTargetPage).iface());
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(row(n), "hidden") << n;
    EXPECT_EQ(of(n, "领取按钮").tag1, n) << n;
  }
  EXPECT_EQ(control(std::string(kTargetPage) + "/修为链接").markup, LMTargetClient::kSkillLink);
  // A second init must throw and leave the first window in place, as the next line checks.
  EXPECT_THROW(target().lm_target_init(), ScriptError) << "built once";
  EXPECT_EQ(target().window(), &control(kTargetPage).iface());
}

TEST_F(LadderTargetTest, ShowsOfTheArenaAndTheHonourWindowAskForTheTableThenForStatesOnly) {
  setProp(host::enProp_Actor_LM_No, 45);
  host().ShowWnd(936, 1);
  // Guards the index two from the end in the next line.
  ASSERT_GE(sent().size(), 2u);
  EXPECT_EQ(sentMessages()[sent().size() - 2], msg(kOpenWnd)) << "the ladder page's own show first";
  EXPECT_EQ(sentMessages().back(), msg(kRequest));
  EXPECT_EQ(control(std::string(kTargetPage) + "/名次值").markup, golden(45));
  host().ShowWnd(1034, 1);
  EXPECT_EQ(lastSent("ACT_LM_TARGET_GIFT"), msg(kRequest)) << "no table yet";
  ASSERT_TRUE(table({goal(1, 0)}).ok());
  host().ShowWnd(1034, 0);
  host().ShowWnd(1034, 1);
  EXPECT_EQ(lastSent("ACT_LM_TARGET_GIFT"), msg(kStatusRequest));

  // Without a hero the request still leaves and the rank stays as it was.
  setProp(host::enProp_Actor_LM_No, 0);
  // With the hero gone and the stored rank already 0, a redraw would replace the 45; the request
  // does not depend on the hero.
  host().set_hero_present(false);
  host().ShowWnd(936, 0);
  const std::size_t from = sent().size();
  host().ShowWnd(936, 1);
  EXPECT_EQ(sentSince(from).back(), std::string(kStatusRequest));
  EXPECT_EQ(control(std::string(kTargetPage) + "/名次值").markup, golden(45));
  host().set_hero_present(true);
  host().ShowWnd(1034, 0);
  host().ShowWnd(1034, 1);
  EXPECT_EQ(control(std::string(kTargetPage) + "/名次值").markup, "无名次");
}

TEST_F(LadderTargetTest, ATableDrawsGoalsHeadlinesGoodsByPositionAndTheClaimedShare) {
  // Fractions are cut: 1500.5 becomes 1500 and 2.7 goods become 2. Goods 24052 come without a
  // quality and must end up with -1. Eight rows against six panels, the last with a state other
  // than 0, 1 or 2, show that the progress counts rows and not panels.
  ASSERT_TRUE(
      table({goal(1, 2, "1500.5"),
             goal(2, 1, "800",
                  R"(,{"rewardtype":"money","id":30,"nums":5},{"rewardtype":"goods","id":24052,"nums":2.7},)"
                  R"({"rewardtype":"goods","id":21030,"nums":1,"quality":4})"),
             goal(3, 0, "300", ""), goal(4, 2), goal(5, 2), goal(6, 0), goal(7, 1), goal(8, 5)})
          .ok());
  // State 2 shows the stamp and no button, state 1 an enabled button, state 0 a disabled one.
  EXPECT_EQ(row(1), "第1个目标 | 1500#(image,8503)   + | stamp | -");
  EXPECT_EQ(row(2), "第2个目标 | 800#(image,8503)   + | - | enabled");
  EXPECT_EQ(row(3), "第3个目标 | 300#(image,8503)   + | - | disabled");
  EXPECT_EQ(row(6), "第6个目标 | 1500#(image,8503)   + | - | disabled");
  EXPECT_EQ((std::vector<std::string>{goods(1, 0), goods(1, 1), goods(1, 2)}),
            (std::vector<std::string>{"21026x2 q-1", "hidden", "hidden"}));
  EXPECT_EQ((std::vector<std::string>{goods(2, 0), goods(2, 1), goods(2, 2)}),
            (std::vector<std::string>{"hidden", "24052x2 q-1", "21030x1 q4"}))
      << "a money entry leaves its box hidden; the goods after it keep their boxes";
  EXPECT_EQ(goods(3, 0), "hidden");
  EXPECT_EQ(control(std::string(kTargetPage) + "/描述").markup, "天梯目标");
  // Eight rows, three claimed (rows 7 and 8 have no panel): 245 x 3 / 8 = 91.875.
  EXPECT_EQ(progress_text(), "3/8");
  EXPECT_EQ(progress().rect, (host::XRect{20, 60, 91, 12}));
  // The flash means that something can be claimed; goals 2 and 7 are in state 1.
  EXPECT_TRUE(flashing());

  // All claimed: the full width, no flash; the panels beyond the rows hidden; no description.
  ASSERT_TRUE(table({goal(1, 2), goal(2, 2)}, false, "").ok());
  EXPECT_EQ(progress_text(), "2/2");
  EXPECT_EQ(progress().rect.width, 245);
  EXPECT_FALSE(flashing());
  EXPECT_EQ(row(3), "hidden");
  EXPECT_EQ(control(std::string(kTargetPage) + "/描述").markup, "") << "emptied, not left from before";

  // No rows: "0/0" and no width.
  ASSERT_TRUE(table({}).ok());
  EXPECT_EQ(progress_text(), "0/0");
  // Zero of zero has to give a width of 0 without a division.
  EXPECT_EQ(progress().rect.width, 0);
  EXPECT_EQ(row(1), "hidden");
}

TEST_F(LadderTargetTest, ClaimsSendTheCachedIdAndStatusRepliesPatchByPositionWhileTheHonourWindowIsClosed) {
  // The ids differ from the panel numbers, so the 12 sent from panel 2 must come from the stored
  // table.
  ASSERT_TRUE(table({goal(11, 0), goal(12, 1), goal(13, 0)}).ok());
  EXPECT_TRUE(flashing());
  host().ShowWnd(1034, 1);
  click(gift(2) + "/领取按钮");
  EXPECT_EQ(lastSent("ACT_LM_TARGET_GIFT"),
            msg(R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift","gift_id":12})"));
  EXPECT_EQ(row(2), "第12个目标 | 1500#(image,8503)   + | - | enabled") << "a claim changes nothing";
  host().ShowWnd(1034, 0);
  // The status reply carries other ids and one row fewer. Rows are matched by position, so goals
  // 11 and 12 take the new states and keep their ids and texts, while the third row stays as it
  // was.
  ASSERT_TRUE(table({goal(99, 2), goal(98, 2)}, true).ok());
  EXPECT_EQ(row(1), "第11个目标 | 1500#(image,8503)   + | stamp | -");
  EXPECT_EQ(row(2), "第12个目标 | 1500#(image,8503)   + | stamp | -");
  EXPECT_EQ(row(3), "第13个目标 | 1500#(image,8503)   + | - | disabled");
  EXPECT_EQ(progress_text(), "2/3");
  // The goal left over is in state 0, so nothing can be claimed and the flash stops, even with the
  // honour window closed.
  EXPECT_FALSE(flashing());
}

TEST_F(LadderTargetTest, ADroppedOrUnreadableReplyChangesNothing) {
  // Switched on by hand, because a button that was off already could not show whether the dropped
  // reply had touched it.
  control(std::string(kPage) + "/荣誉兑换").playing = true;
  // States without a table have nothing to patch: the reply is accepted and dropped, and the
  // progress stays blank instead of becoming 0/0.
  ASSERT_TRUE(table({goal(1, 0)}, true).ok());
  EXPECT_EQ(target().gifts().table(), nullptr);
  EXPECT_EQ(row(1), "hidden");
  EXPECT_EQ(progress_text(), "");
  EXPECT_TRUE(flashing()) << "dropped: the honour exchange button untouched";

  ASSERT_TRUE(table({goal(1, 1)}).ok());
  const std::string before = row(1);
  expectFailure("ACT_LM_TARGET_GIFT/get_gift_cfg: lm_target_table/gifts[1]: field 'canget' is missing");
  expectFailure("ACT_LM_TARGET_GIFT/get_gift_cfg: field 'lm_target_table' is missing");
  // The first row is good and would turn panel 1 into goal 2 with a disabled button; the missing
  // state in the second row must stop the reply before anything is drawn.
  EXPECT_FALSE(table({goal(2, 0), R"({"id":3})"}).ok());
  EXPECT_FALSE(serverSends(R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift_cfg"})").ok());
  EXPECT_EQ(row(1), before);
  EXPECT_EQ(progress_text(), "0/1");
  EXPECT_TRUE(flashing());
  expectError("unknown cmd get_gift");
  EXPECT_TRUE(serverSends(R"({"module":"ACT_LM_TARGET_GIFT","msg_code":"get_gift"})").ok());
}

}  // namespace
}  // namespace fl::test

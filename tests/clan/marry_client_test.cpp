// The wedding ceremony and flowers: the vows, the agree button, success with the ring exchange and
// fireworks, failure and closing in the wedding window 1039 under the virtual clock; the give
// flower window 1043 with its slots, choice and gifts of one and ten; the receive flower window
// 1044 and the flower effect 1045.
#include "clan/marry_client.h"

#include <set>

#include "core/markup.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using clan::marry::MarryClient;

constexpr std::int64_t kHero = 10001;  // the bundled hero's actor id
// The three ids differ so that a groom, bride or gift receiver taken from the wrong field shows up
// as a wrong number. The flower tests reuse kBride and kGuest as receivers.
constexpr std::int64_t kBride = 20002;
constexpr std::int64_t kGuest = 30003;

// The doubled percent signs are literal text. These strings go through no format call, and the
// tests compare them with the control's markup character by character, so both signs must be
// there.
const std::string kLine1Head = "#(color,%%0,255,255%%)";
const std::string kLine1Middle =
    "#(color,restore)，无论顺境还是逆境，无论贫穷还是富有，无论健康还是疾病，你愿意和#(color,%%0,255,255%%)";
const std::string kLine1Tail = "#(color,restore)相亲相爱不离不弃直到永远吗？";
const std::string kCongratulation = "恭喜你们有情人终成眷属，祝愿你们百年好合，幸福永远！";
const std::string kCloseQuestion = "证婚人：结婚可是一件很神圣的事情，请你们考虑好后再来举办婚礼！";

// The names go in exactly as given. A test whose names contain markup has to pass them through
// core::escape_markup first, because that is the form the vow line shows.
std::string line1(std::string_view first, std::string_view second) {
  return kLine1Head + std::string(first) + kLine1Middle + std::string(second) + kLine1Tail;
}

// The tests act through server messages, clicks, script calls by name and the virtual clock, then
// read the result from the simulated controls, the timers and the sent messages. The few accessors
// of MarryClient used here (ended, vow_line, chosen, receiver) cover state that the windows don't
// show directly.
class MarryTest : public LayerTest {
 protected:
  // The module is looked up on each call, so no reference is kept across a restart(). The pointer
  // is dereferenced unchecked, so this needs a module that has loaded.
  MarryClient& marry() { return *runtime().module<MarryClient>(); }

  // ---- the ceremony ----
  CallResult open(std::int64_t groom, std::int64_t bride, std::string_view groom_name = "林逸",
                  std::string_view bride_name = "苏晴") {
    // The names are pasted into the JSON without JSON escaping, so they may hold markup characters
    // but no quote or backslash.
    return marrySends("OnOpenMarryWnd", R"("actorID1":)" + std::to_string(groom) + R"(,"actorID2":)" +
                                            std::to_string(bride) + R"(,"actorID1Name":")" +
                                            std::string(groom_name) + R"(","actorID2Name":")" +
                                            std::string(bride_name) + "\"");
  }
  // `fields` is a run of JSON members without braces, such as "x":1. When it is empty the comma is
  // left out as well, so marrySends("marry_failed") gives
  // {"module":"marry","msg_code":"marry_failed"}, which still parses.
  CallResult marrySends(std::string_view code, std::string_view fields = {}) {
    std::string text = R"({"module":"marry","msg_code":")" + std::string(code) + "\"";
    if (!fields.empty()) text += "," + std::string(fields);
    return serverSends(text + "}");
  }
  std::string words() { return control("1039/证婚词").markup; }
  bool shown(std::string_view path) { return control(path).visible; }
  // True needs both the button and its background; hiding either one makes it false.
  bool agreeShown() { return shown("1039/同意按钮") && shown("1039/同意背景"); }
  /// The wedding window's running timers by callback name.
  std::set<std::string> weddingTimers() {
    std::set<std::string> out;
    // The host keys its timers by callback name and window id, with the period in milliseconds as
    // the value. Filtering on the window keeps the flower effect's timer, which belongs to 1045,
    // out of the ceremony's set.
    for (const auto& [key, period] : host().timers())
      if (key.second == MarryClient::kWeddingWnd) out.insert(key.first);
    return out;
  }
  /// The "marry" messages sent since a mark (a `sent().size()`).
  std::vector<SentMessage> marrySent(std::size_t since) {
    // Messages from other modules are dropped, so a test can compare the whole list. Take the mark
    // before the action, or earlier "marry" messages are counted too.
    std::vector<SentMessage> out;
    for (const std::string& text : sentSince(since)) {
      SentMessage m(text);
      if (m.module() == "marry") out.push_back(std::move(m));
    }
    return out;
  }
  /// Plays the ceremony up to its fireworks.
  void toFireworks() {
    // 4.5 s brings the second vow line, and 1.8 s after the success the ring exchange gives way to
    // the two firework timers. A failed ASSERT here leaves this helper but not the calling test,
    // since it returns void.
    ASSERT_TRUE(open(kHero, kBride).ok());
    advance(4.5);
    ASSERT_TRUE(marrySends("marry_succeed").ok());
    advance(1.8);
  }

  // ---- the flowers ----
  void bag(std::initializer_list<std::pair<host::GoodsId, std::int64_t>> flowers) {
    // The bag is replaced, not added to, so setting the same flowers twice does not double their
    // counts.
    clearBag();
    for (const auto& [goods, count] : flowers)
      addBagEntry(goods, count);
  }
  // Slots count from 1 for the tests but the box is addressed by a child index from 0, so slot(1)
  // ends in "[0]". The button over the same slot is numbered from 1, so slotButton(1) ends in
  // "花1".
  std::string slot(int n) { return "1043/flowerPanel/物品栏/[" + std::to_string(n - 1) + "]"; }
  std::string slotButton(int n) { return "1043/flowerPanel/花" + std::to_string(n); }
  /// The slots as the player sees them: "goods×count" for each shown one, "*" when lit.
  std::string slots() {
    // With three of 21211 chosen and twelve of 21215 beside them this gives "21211×3* 21215×12".
    // Hidden slots are skipped even when lit, so a test that cares about the light of a hidden
    // slot must read always_light itself.
    std::string out;
    for (int n = 1; n <= 6; ++n) {
      const sim::SimWindow& box = control(slot(n));
      // A slot is a box plus a button over it, and the two must appear and disappear together, or
      // the player could click an empty place or see a flower that can't be chosen.
      EXPECT_EQ(box.visible, control(slotButton(n)).visible) << "slot " << n << " and its button";
      if (!box.visible) continue;
      if (!out.empty()) out += " ";
      out += std::to_string(box.item_goods) + "×" + std::to_string(box.item_count) +
             (box.always_light ? "*" : "");
    }
    return out;
  }
  /// The give buttons: "1" and "10" for each enabled one.
  std::string giveButtons() {
    // The result is two marks side by side, not a number: "1-" allows one flower, "110" allows one
    // and ten, "--" allows neither.
    std::string out = control("1043/送一朵").enabled ? "1" : "-";
    return out + (control("1043/送十朵").enabled ? "10" : "-");
  }
  host::XRect panelRect() { return control("1043/flowerPanel").screen_rect(); }
  host::XRect giveRect() { return window(MarryClient::kGiveWnd).screen_rect(); }
};

// ---- the vows -----------------------------------------------------------------------------------

TEST_F(MarryTest, TheFirstLineNamesTheGroomFirstOnlyOnHisOwnClient) {
  // The name order depends on whether the hero's id equals actorID1. With it equal the groom comes
  // first; for the bride, an onlooker or a client without a hero, the bride comes first. The last
  // case has 0 on both sides and still counts as a match, so an id of 0 must not be treated as
  // absent.
  struct Case {
    const char* who;
    std::int64_t groom, bride;
    std::optional<std::int64_t> hero;  // the hero's actor id; nothing: no hero
    std::string line;
  };
  const Case cases[] = {
      {"the groom", kHero, kBride, kHero, line1("林逸", "苏晴")},
      {"the bride", kBride, kHero, kHero, line1("苏晴", "林逸")},
      {"a third player", kBride, kGuest, kHero, line1("苏晴", "林逸")},
      {"no hero", kHero, kBride, std::nullopt, line1("苏晴", "林逸")},
      {"a groom whose actor id is 0", 0, kBride, 0, line1("林逸", "苏晴")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // Every case needs a fresh runtime, otherwise the hero and the open ceremony of the previous
    // case would carry over.
    restart();
    // This tests whether the optional holds a value, not whether the value is nonzero, so the case
    // with hero id 0 takes this branch and gets a hero.
    if (c.hero)
      play(R"({"hero": {"actor_id": )" + std::to_string(*c.hero) + "}}");
    else
      play(R"({"hero": {"present": false}})");
    recordHostCalls();
    const std::size_t from = mark();
    ASSERT_TRUE(open(c.groom, c.bride).ok());
    EXPECT_TRUE(window(MarryClient::kWeddingWnd).visible);
    EXPECT_EQ(words(), c.line);
    EXPECT_EQ(control("1039/cp_actor_male").actor_id, c.groom);
    EXPECT_EQ(control("1039/cp_actor_female").actor_id, c.bride);
    EXPECT_EQ(control("1039/cp_zhenghun_npc").creature_id, 732);
    EXPECT_FALSE(agreeShown());
    // The line is emptied, then drawn step by step.
    std::vector<std::string> calls;
    // The trailing space in the prefix ends the control's path, so calls on other controls of the
    // window are not picked up.
    for (const std::string& l : lines_since(from, {"hostcall"}))
      if (l.starts_with("hostcall 1039/证婚词 ")) calls.push_back(l);
    // ASSERT stops the test here because the indexes below need three entries. The middle call is
    // the drawing of the line, whose text was already checked through words().
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "hostcall 1039/证婚词 Clear()");
    EXPECT_EQ(calls[2], "hostcall 1039/证婚词 StartStepRenderMode(4)");
  }
}

TEST_F(MarryTest, PlayersNamesCannotOpenTagsInTheVows) {
  ASSERT_TRUE(open(kHero, kBride, "林#(color,red)逸", "@goods_ingot_get@").ok());
  EXPECT_EQ(words(),
            line1(core::escape_markup("林#(color,red)逸"), core::escape_markup("@goods_ingot_get@")));
  // The comparison above would also hold if escape_markup returned its input unchanged. This check
  // rules that out: line1 itself contains no "#(color,red)", so finding it could only mean that
  // the groom's name kept a working tag.
  EXPECT_EQ(words().find("#(color,red)"), std::string::npos);
}

TEST_F(MarryTest, TheSecondLineComesAfter4500MsWithTheAgreeButtonAndNoLineFollows) {
  ASSERT_TRUE(open(kHero, kBride).ok());
  EXPECT_EQ(weddingTimers(), (std::set<std::string>{"Marry_FlushNpcTalk"}));
  // 4.4 s and then 0.1 s bracket the 4500 ms limit: nothing may show just before it, and
  // everything must be there exactly on it.
  advance(4.4);
  EXPECT_FALSE(agreeShown());
  advance(0.1);
  EXPECT_EQ(words(), "你愿意吗");
  EXPECT_TRUE(agreeShown());
  EXPECT_TRUE(weddingTimers().empty());
  // vow_line() reads 1, not 2, while the second line is on screen. The timer is gone by now, and
  // the 20 s that follow confirm that no further text is drawn.
  EXPECT_EQ(marry().vow_line(), 1);
  const std::size_t from = mark();
  advance(20);
  EXPECT_TRUE(events("html", from).empty());

  // Agreeing only tells the server; the button waits for its answer.
  const std::size_t count = sent().size();
  // The click must not hide the button, because agreeing is not the end of the ceremony: the
  // button goes when marry_succeed arrives.
  click("1039/同意按钮");
  EXPECT_EQ(marrySent(count), (std::vector<SentMessage>{msg(R"({"module":"marry","msg_code":"agree"})")}));
  EXPECT_TRUE(agreeShown());
}

// A missing id is reported as an error but the message still counts as handled, so ok() stays
// true. An id of the wrong type is treated differently and fails the message, as the last test of
// the file shows.
TEST_F(MarryTest, AnOpeningWithoutBothIdsStoresTheNamesAndOpensNothing) {
  for (const char* fields : {R"("actorID2":20002,"actorID1Name":"甲","actorID2Name":"乙")",
                             R"("actorID1":10001,"actorID1Name":"甲","actorID2Name":"乙")"}) {
    SCOPED_TRACE(fields);
    expectError("male_actorID or female_actorID is nil");
    ASSERT_TRUE(marrySends("OnOpenMarryWnd", fields).ok());
    EXPECT_FALSE(window(MarryClient::kWeddingWnd).visible);
    EXPECT_TRUE(weddingTimers().empty());
  }
  // The names are kept: the vow timer's callback, called by name, writes them.
  ASSERT_TRUE(call("Marry_FlushNpcTalk", {1039}).ok());
  EXPECT_EQ(words(), line1("甲", "乙"));
  // An absent name is the empty text.
  ASSERT_TRUE(marrySends("OnOpenMarryWnd", R"("actorID1":10001,"actorID2":20002,"actorID2Name":"乙")").ok());
  EXPECT_EQ(words(), line1("", "乙"));
}

// ---- success and failure ------------------------------------------------------------------------

TEST_F(MarryTest, SuccessExchangesTheRingsThenCongratulatesAndTheFireworksJump) {
  ASSERT_TRUE(open(kHero, kBride).ok());
  advance(4.5);
  ASSERT_TRUE(marrySends("marry_succeed").ok());
  EXPECT_TRUE(marry().ended());
  EXPECT_FALSE(agreeShown());
  EXPECT_EQ(words(), "请交换结婚戒指");
  EXPECT_TRUE(control("1039/交换戒指").playing);
  // Success starts two timers that both end at 1800 ms. One swaps the ring text for the
  // congratulation, and the other puts the two repeating firework timers in their place.
  EXPECT_EQ(weddingTimers(), (std::set<std::string>{"Marry_StartFireWorks", "Marry_NpcTalkAfterChange"}));
  advance(1.7);
  EXPECT_EQ(words(), "请交换结婚戒指");
  advance(0.1);
  EXPECT_EQ(words(), kCongratulation);
  EXPECT_FALSE(control("1039/交换戒指").playing);
  EXPECT_EQ(weddingTimers(), (std::set<std::string>{"Marry_OnFireWorks1", "Marry_OnFireWorks2"}));
  EXPECT_EQ(host().timers().at({"Marry_OnFireWorks1", 1039}), 1200);
  EXPECT_EQ(host().timers().at({"Marry_OnFireWorks2", 1039}), 900);

  // The window stands at (340, 110), 600 × 480: x is drawn from 20 to 940, then y from 20 to 590.
  recordHostCalls();
  std::size_t from = mark();
  // The queued numbers answer the next two random draws in order, x first and then y. The upper
  // bounds are the window's right and bottom edges: 340 + 600 = 940 and 110 + 480 = 590.
  host().queue_random({300, 200});
  advance(0.9);
  EXPECT_EQ(lines_since(from, {"hostcall"}),
            (std::vector<std::string>{"hostcall 1039 GetWindowXRect()", "hostcall env RandomInt(20, 940)",
                                      "hostcall env RandomInt(20, 590)",
                                      "hostcall 1039/烟花2 MoveWindowTo(300, 200)",
                                      "hostcall 1039/烟花2 PlayAni(true)"}));
  EXPECT_EQ(control("1039/烟花2").screen_rect().left, 300);
  EXPECT_EQ(control("1039/烟花2").screen_rect().top, 200);
  EXPECT_TRUE(control("1039/烟花2").playing);
  host().queue_random({940, 20});
  // The fireworks have now run 0.9 + 0.3 = 1.2 s, so the 1200 ms timer fires for the first time
  // and takes the next two queued numbers. The 900 ms timer is not due again until 1.8 s.
  advance(0.3);
  EXPECT_EQ(control("1039/烟花1").screen_rect().left, 940);
  EXPECT_EQ(control("1039/烟花1").screen_rect().top, 20);
  EXPECT_TRUE(control("1039/烟花1").playing);
  // A window so far up and left that its edges lie before 20 leaves nothing to draw.
  window(MarryClient::kWeddingWnd).rect = host::XRect{-700, -600, 600, 480};
  from = mark();
  // This reaches 1.8 s of fireworks, the second run of the 900 ms timer. The 1200 ms timer is next
  // due at 2.4 s, so just 烟花2 moves.
  advance(0.6);
  // Without this check the loop below would pass on an empty list, that is, if no firework had run
  // at all.
  EXPECT_TRUE(events("hostcall", from).size() > 0);
  for (const std::string& l : events("hostcall", from))
    EXPECT_EQ(l.find("RandomInt"), std::string::npos) << l;
  EXPECT_EQ(control("1039/烟花2").screen_rect().left, 20);
  EXPECT_EQ(control("1039/烟花2").screen_rect().top, 20);
  EXPECT_EQ(words(), kCongratulation);
}

TEST_F(MarryTest, FailureShowsTheNoticeAndLeavesTheWindowAsItWas) {
  ASSERT_TRUE(open(kHero, kBride).ok());
  advance(4.5);
  const std::size_t from = mark();
  ASSERT_TRUE(marrySends("marry_failed").ok());
  ASSERT_EQ(host().boxes().size(), 1u);
  const sim::SimBox& box = host().boxes().back();
  EXPECT_EQ(box.text, "别等了，对方把你抛弃了");
  EXPECT_EQ(box.button1, "知道了");
  EXPECT_EQ(box.button2, "");
  EXPECT_EQ(box.callback, "");
  // Failure marks the ceremony as ended without closing the window. That mark is what later lets
  // the close button hide it with no question and no refusal sent.
  EXPECT_TRUE(marry().ended());
  EXPECT_TRUE(window(MarryClient::kWeddingWnd).visible);
  EXPECT_TRUE(agreeShown());
  EXPECT_EQ(words(), "你愿意吗");
  EXPECT_TRUE(events("hide", from).empty());
}

TEST_F(MarryTest, AnEndInsideTheFirst4500MsStillBringsTheSecondLineAndTheAgreeButton) {
  for (const char* end : {"marry_succeed", "marry_failed"}) {
    SCOPED_TRACE(end);
    restart();
    ASSERT_TRUE(open(kHero, kBride).ok());
    advance(1);
    ASSERT_TRUE(marrySends(end).ok());
    // 1 s before the end message and 3.5 s after it make up the 4500 ms of the vow timer. Neither
    // outcome may stop that timer: for success the second line then arrives after the
    // congratulation, which was due at 2.8 s.
    advance(3.5);
    EXPECT_TRUE(agreeShown());
    EXPECT_TRUE(marry().ended());
  }
}

// ---- closing ------------------------------------------------------------------------------------

TEST_F(MarryTest, ClosingBeforeTheEndAsksAndThenRefuses) {
  ASSERT_TRUE(open(kHero, kBride).ok());
  const std::size_t count = sent().size();
  click("1039/关闭按钮");
  ASSERT_EQ(host().boxes().size(), 1u);
  EXPECT_EQ(host().boxes().back().text, kCloseQuestion);
  EXPECT_EQ(host().boxes().back().button1, "是的");
  EXPECT_EQ(host().boxes().back().button2, "取消");
  EXPECT_EQ(host().boxes().back().callback, "Marry_OnWndCloseCallBack");
  EXPECT_TRUE(window(MarryClient::kWeddingWnd).visible);
  answerBox(2);
  EXPECT_TRUE(window(MarryClient::kWeddingWnd).visible) << "取消 leaves everything";
  // The ceremony goes on behind the question, so cancelling has nothing to restart: the vow timer
  // was never stopped.
  EXPECT_EQ(weddingTimers(), (std::set<std::string>{"Marry_FlushNpcTalk"}));
  EXPECT_TRUE(marrySent(count).empty());

  click("1039/关闭按钮");
  answerBox(1);
  EXPECT_FALSE(window(MarryClient::kWeddingWnd).visible);
  EXPECT_TRUE(weddingTimers().empty());
  EXPECT_EQ(marrySent(count), (std::vector<SentMessage>{msg(R"({"module":"marry","msg_code":"disagree"})")}));
  // The answer of a question about a ceremony that is closed does nothing more.
  ASSERT_TRUE(call("Marry_OnWndCloseCallBack", {host::WE_AW_BTN1_CLICKED, 0, 0}).ok());
  EXPECT_EQ(marrySent(count).size(), 1u);
}

TEST_F(MarryTest, ClosingAfterTheEndHidesAtOnceAndSendsNothing) {
  struct Case {
    const char* name;
    std::function<void()> end;
    std::string words;  // what the officiant says from the close on
  };
  // The waits are chosen around the timers. 3 s after success is past the 1800 ms change and lets
  // both fireworks fire, yet stays short of the second vow line at 4500 ms; 1 s falls within the
  // ring exchange. A failed ASSERT inside one of these lambdas leaves the lambda only.
  const Case cases[] = {
      {"after failure", [this] { ASSERT_TRUE(marrySends("marry_failed").ok()); }, line1("林逸", "苏晴")},
      {"after the fireworks",
       [this] {
         ASSERT_TRUE(marrySends("marry_succeed").ok());
         advance(3);
       },
       kCongratulation},
      {"within 1800 ms of success",
       [this] {
         ASSERT_TRUE(marrySends("marry_succeed").ok());
         advance(1);
       },
       "请交换结婚戒指"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    ASSERT_TRUE(open(kHero, kBride).ok());
    c.end();
    const std::size_t count = sent().size();
    // The number of boxes is compared before and after the click, not with zero, because
    // marry_failed has already put up its own notice.
    const std::size_t boxes = host().boxes().size();
    click("1039/关闭按钮");
    EXPECT_EQ(host().boxes().size(), boxes) << "no question";
    EXPECT_FALSE(window(MarryClient::kWeddingWnd).visible);
    EXPECT_TRUE(weddingTimers().empty());
    EXPECT_TRUE(marrySent(count).empty());
    const std::size_t from = mark();
    // 5 s is longer than the 4500 ms vow timer, the 1800 ms ring change and both firework periods,
    // so a timer that survived the close would fire in this span.
    advance(5);
    EXPECT_TRUE(events("timer", from).empty()) << "no line, congratulation or fireworks afterwards";
    EXPECT_EQ(words(), c.words);
  }
}

TEST_F(MarryTest, ANewOpeningStartsOverAndTheEarlierQuestionNoLongerActs) {
  toFireworks();
  // The hero is now actorID2, so the second name is spoken first: "苏晴" and "林逸" go in, and the
  // line expected below is line1("林逸", "苏晴").
  ASSERT_TRUE(open(kBride, kHero, "苏晴", "林逸").ok());
  EXPECT_EQ(weddingTimers(), (std::set<std::string>{"Marry_FlushNpcTalk"})) << "the fireworks stop";
  EXPECT_FALSE(marry().ended());
  EXPECT_FALSE(control("1039/烟花1").playing);
  EXPECT_FALSE(control("1039/烟花2").playing);
  EXPECT_EQ(words(), line1("林逸", "苏晴"));

  // A question asked about this ceremony, answered after the next one opened, closes nothing.
  click("1039/关闭按钮");
  ASSERT_TRUE(open(kHero, kBride).ok());
  const std::size_t count = sent().size();
  // An answer belongs to the ceremony it was asked about. Acting on it here would refuse the new
  // ceremony, which the player was never asked about.
  answerBox(1);
  EXPECT_TRUE(window(MarryClient::kWeddingWnd).visible);
  EXPECT_TRUE(marrySent(count).empty());
  // A question that sees its ceremony end closes it without refusing it.
  click("1039/关闭按钮");
  ASSERT_TRUE(marrySends("marry_succeed").ok());
  // Whether a refusal is sent is decided when the answer comes, not when the question is put. The
  // ceremony has succeeded in between, so "yes" just closes the window and stops the timers.
  answerBox(1);
  EXPECT_FALSE(window(MarryClient::kWeddingWnd).visible);
  EXPECT_TRUE(weddingTimers().empty());
  EXPECT_TRUE(marrySent(count).empty());
}

// ---- the give flower window ---------------------------------------------------------------------

TEST_F(MarryTest, TheSlotsShowTheBagsFlowersAndThePanelStandsFurtherRightTheFewerThereAre) {
  struct Case {
    const char* name;
    std::vector<std::pair<host::GoodsId, std::int64_t>> bag;
    std::string slots;
    int panel_offset;  // from the window's left + 88
  };
  // The offset follows 150 - 30 × flowers: one gives 120, two give 90, six give -30 and none gives
  // 150. The first bag also shows that slots are ordered by goods id and not by bag order, and
  // that 29103 takes no slot.
  const Case cases[] = {
      {"two", {{21215, 12}, {21211, 3}, {29103, 1}}, "21211×3 21215×12", 90},
      {"all six",
       {{21210, 1}, {21211, 2}, {21212, 3}, {21213, 4}, {21214, 5}, {21215, 60}},
       "21210×1 21211×2 21212×3 21213×4 21214×5 21215×60",
       -30},
      {"one", {{21213, 10}}, "21213×10", 120},
      {"none", {{29103, 1}}, "", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearBag();
    for (const auto& [goods, count] : c.bag)
      addBagEntry(goods, count);
    // The slots are filled when the window goes from hidden to shown. Without hiding it first, the
    // next case would still show the flowers of the previous one.
    host().ShowWnd(MarryClient::kGiveWnd, 0);
    ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kBride}).ok());
    EXPECT_EQ(slots(), c.slots);
    EXPECT_EQ(panelRect().left, giveRect().left + 88 + c.panel_offset);
    EXPECT_EQ(panelRect().top, giveRect().top + 76);
    const bool none = c.slots.empty();
    EXPECT_EQ(shown("1043/没有提示"), none);
    EXPECT_EQ(shown("1043/flowerPanel"), !none);
    if (none) {
      EXPECT_EQ(giveButtons(), "--");
    }
    EXPECT_FALSE(shown("1043/花描述"));
  }
  EXPECT_EQ(
      control("1043/没有提示").markup,
      "你身上没有鲜花，可通过#(color,%%11,224,234%%)#(link,0,underlinetype=1,close=1,type=openwindow,winid="
      "1071,"
      "optype=0,txt=冰雪狂欢)#(color,restore),或#(color,%%11,224,234%%)#(link,0,underlinetype=1,close=1,"
      "type=openwindow,winid=542,optype=0,txt=商城)#(color,restore)获得。");
}

TEST_F(MarryTest, ChoosingASlotHighlightsItAndEnablesWhatItsCountAllows) {
  bag({{21211, 3}, {21215, 12}});
  ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kBride}).ok());
  click(slotButton(1));
  EXPECT_EQ(slots(), "21211×3* 21215×12");
  // Three flowers are enough for a gift of one but not for ten, while the twelve in the second
  // slot allow both.
  EXPECT_EQ(giveButtons(), "1-");
  EXPECT_EQ(marry().chosen(), 21211);
  EXPECT_TRUE(shown("1043/花描述"));
  EXPECT_EQ(control("1043/花描述").markup,
            "#(color,orange)纯洁的爱#(color,restore)：赠送给好友，增加1点好友度。");
  click(slotButton(2));
  EXPECT_EQ(slots(), "21211×3 21215×12*");
  EXPECT_EQ(giveButtons(), "110");
  EXPECT_EQ(marry().chosen(), 21215);
  EXPECT_EQ(control("1043/花描述").markup,
            "#(color,orange)甘愿做配角#(color,restore)：赠送给好友，增加1点好友度。");

  // A slot without a flower (shown here by hand) chooses none.
  control(slot(3)).visible = control(slotButton(3)).visible = true;
  click(slotButton(3));
  EXPECT_TRUE(control(slot(3)).always_light);
  EXPECT_FALSE(control(slot(2)).always_light);
  EXPECT_EQ(marry().chosen(), 0);
  EXPECT_EQ(giveButtons(), "--");
  EXPECT_FALSE(shown("1043/花描述"));

  // A flower the goods configuration lacks has an empty description.
  host().remove_goods(21211);
  click(slotButton(1));
  EXPECT_EQ(control("1043/花描述").markup, "");
  EXPECT_TRUE(shown("1043/花描述"));
}

TEST_F(MarryTest, GivingSendsTheChosenFlowerAndRefillsTheSlotsLeavingTheChoice) {
  bag({{21211, 3}, {21214, 1}, {21215, 12}});
  ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kBride}).ok());
  std::size_t count = sent().size();
  click("1043/送一朵");
  EXPECT_EQ(events("notice"), (std::vector<std::string>{"float 请先选择一种花再送"}));
  EXPECT_TRUE(marrySent(count).empty());

  click(slotButton(3));
  click("1043/送十朵");
  // The server has not answered: the bag still holds 12, and the choice stays as it was.
  bag({{21211, 3}, {21214, 1}, {21215, 12}});
  click("1043/送一朵");
  EXPECT_EQ(
      marrySent(count),
      (std::vector<SentMessage>{
          msg(R"({"module":"marry","msg_code":"give_Flower_10","flowerID":21215,"targetActorID":20002})"),
          msg(R"({"module":"marry","msg_code":"give_Flower_1","flowerID":21215,"targetActorID":20002})")}));
  EXPECT_TRUE(window(MarryClient::kGiveWnd).visible);
  EXPECT_EQ(slots(), "21211×3 21214×1 21215×12*");
  EXPECT_EQ(giveButtons(), "110");
  EXPECT_EQ(marry().chosen(), 21215);

  // The bag changed before the click: the refill shows it, the choice and the lit slot stay.
  bag({{21215, 12}});
  count = sent().size();
  click("1043/送一朵");
  EXPECT_EQ(slots(), "21215×12");
  // The choice is kept as a goods id and the light as a slot position. After the refill 21215 sits
  // in slot 1, unlit, while the light stays on slot 3, which is now hidden; slots() skips it,
  // hence the direct check.
  EXPECT_TRUE(control(slot(3)).always_light);
  EXPECT_EQ(marry().chosen(), 21215);

  // Flower 21214 closes the window once it is given.
  bag({{21211, 3}, {21214, 1}, {21215, 12}});
  // The window is still open from the gifts above, and opening it again while shown would neither
  // refill the slots nor count as a new show.
  host().ShowWnd(MarryClient::kGiveWnd, 0);
  ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kBride}).ok());
  click(slotButton(2));
  EXPECT_EQ(giveButtons(), "1-");
  count = sent().size();
  click("1043/送一朵");
  EXPECT_EQ(marrySent(count),
            (std::vector<SentMessage>{msg(
                R"({"module":"marry","msg_code":"give_Flower_1","flowerID":21214,"targetActorID":20002})")}));
  EXPECT_FALSE(window(MarryClient::kGiveWnd).visible);
}

TEST_F(MarryTest, TheReceiverComesFromEachWayOfOpeningAndNoneHidesTheWindow) {
  bag({{21210, 5}});
  struct Case {
    const char* name;
    std::function<void()> open;
    std::optional<std::int64_t> receiver;
  };
  // The receiver is an optional, so an actor id of 0 is a real receiver and must be sent as 0. The
  // last case passes the id as text, which the window event has to turn into a number.
  const Case cases[] = {
      {"by name", [this] { ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kGuest}).ok()); }, kGuest},
      {"an actor id of 0", [this] { ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {0}).ok()); }, 0},
      {"the server",
       [this] { ASSERT_TRUE(marrySends("OpenGiveFlowerWnd", R"("targetActorID":30003)").ok()); }, kGuest},
      {"window event 104301", [this] { play(R"({"event": "1043", "id": 104301, "p1": 30003})"); }, kGuest},
      {"a link's text parameter",
       [this] {
         ASSERT_TRUE(call("GiveFlowerWndEvent", {Value(), 0, 104301, "30003", 0}).ok());
       },
       kGuest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().ShowWnd(MarryClient::kGiveWnd, 0);
    c.open();
    EXPECT_TRUE(window(MarryClient::kGiveWnd).visible);
    EXPECT_EQ(marry().receiver(), c.receiver);
    EXPECT_EQ(slots(), "21210×5");
    click(slotButton(1));
    const std::size_t count = sent().size();
    click("1043/送一朵");
    ASSERT_EQ(marrySent(count).size(), 1u);
    EXPECT_EQ(marrySent(count)[0].integer("targetActorID"), *c.receiver);
  }

  // Another window event does nothing.
  play(R"({"event": "1043", "id": 104302, "p1": 40004})");
  // Event 104302 carries a usable id, 40004, so the unchanged receiver shows that the event id is
  // checked before the parameter is read.
  EXPECT_EQ(marry().receiver(), kGuest);

  // No receiver: the window hides, and a gift from a window the host shows anyway names none.
  struct None {
    const char* name;
    std::function<void()> open;
  };
  const None nones[] = {
      {"by name without an id", [this] { ASSERT_TRUE(call("OnOpenGiveFlowerWnd").ok()); }},
      {"the server without targetActorID", [this] { ASSERT_TRUE(marrySends("OpenGiveFlowerWnd").ok()); }},
      {"an event whose param1 is no number",
       [this] {
         ASSERT_TRUE(call("GiveFlowerWndEvent", {Value(), 0, 104301, "abc", 0}).ok());
       }},
  };
  for (const None& c : nones) {
    SCOPED_TRACE(c.name);
    // Each case starts from a shown window with a receiver, so both the hiding and the cleared
    // receiver are real changes.
    ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kGuest}).ok());
    c.open();
    EXPECT_FALSE(window(MarryClient::kGiveWnd).visible);
    EXPECT_EQ(marry().receiver(), std::nullopt);
  }
  // Showing the window straight from the host bypasses the opening, so there is still no receiver.
  // The message then leaves targetActorID out instead of sending 0, which would name an actual
  // actor id.
  host().ShowWnd(MarryClient::kGiveWnd, 1);
  click(slotButton(1));
  const std::size_t count = sent().size();
  click("1043/送一朵");
  EXPECT_EQ(
      marrySent(count),
      (std::vector<SentMessage>{msg(R"({"module":"marry","msg_code":"give_Flower_1","flowerID":21210})")}));
}

TEST_F(MarryTest, OpeningClearsTheChoiceAndClosingForgetsIt) {
  bag({{21210, 5}, {21212, 20}});
  recordHostCalls();
  ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kBride}).ok());
  click(slotButton(2));
  ASSERT_EQ(marry().chosen(), 21212);
  // Opening again while shown: no refill, the choice and the highlights go, tooltips off.
  const std::size_t from = mark();
  ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kGuest}).ok());
  EXPECT_EQ(marry().chosen(), 0);
  EXPECT_EQ(slots(), "21210×5 21212×20");
  EXPECT_FALSE(shown("1043/花描述"));
  int tooltips_off = 0;
  for (const std::string& l : events("hostcall", from))
    tooltips_off += l.ends_with("SetShowToolTip(false)") ? 1 : 0;
  // One call per slot, all six of them, although the bag fills just two: slots that are hidden now
  // may show a flower after a later refill.
  EXPECT_EQ(tooltips_off, 6);

  click(slotButton(1));
  click("1043/关闭按钮");
  EXPECT_FALSE(window(MarryClient::kGiveWnd).visible);
  EXPECT_EQ(marry().chosen(), 0);
  // The host shows the window again without going through the opening, which clears the choice
  // itself. The notice therefore proves that closing had already dropped it.
  host().ShowWnd(MarryClient::kGiveWnd, 1);
  click("1043/送一朵");
  EXPECT_EQ(events("notice"), (std::vector<std::string>{"float 请先选择一种花再送"}));
}

// ---- receiving, the effect, the relation window -------------------------------------------------

TEST_F(MarryTest, TheReceiveWindowTellsAGiftReceivedOrMadeAndItsButtonOpensTheGiveWindow) {
  struct Case {
    const char* fields;
    bool giver_shown;
    std::string text, button;
  };
  // Only the text "to" means a gift received; "from" and even the number 5 count as a gift made. A
  // gift made shows no count, so flowerNum may be missing there, as in the third case. For the
  // unknown flower 99999 the name is empty and the rest of the sentence stays.
  const Case cases[] = {
      {R"("actorID":20002,"actorName":"苏晴","flowerID":21210,"flowerNum":99,"fromFlag":"to")", true,
       "向你赠送了99束红玫瑰", "回赠"},
      {R"("actorID":20002,"actorName":"苏晴","flowerID":21210,"flowerNum":99,"fromFlag":"from")", false,
       "您向苏晴赠送了红玫瑰", "继续"},
      {R"("actorID":20002,"actorName":"苏晴","flowerID":21210,"fromFlag":5)", false, "您向苏晴赠送了红玫瑰",
       "继续"},
      {R"("actorID":20002,"actorName":"苏晴","flowerID":99999,"flowerNum":1,"fromFlag":"to")", true,
       "向你赠送了1束", "回赠"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ASSERT_TRUE(marrySends("showSpecialFlower", c.fields).ok());
    EXPECT_TRUE(window(MarryClient::kReceiveWnd).visible);
    EXPECT_EQ(control("1044/赠送人").text, "苏晴");
    EXPECT_EQ(shown("1044/赠送人"), c.giver_shown);
    EXPECT_EQ(control("1044/赠送说明").text, c.text);
    EXPECT_EQ(control("1044/回赠按钮").text, c.button);
    click("1044/回赠按钮");
    EXPECT_FALSE(window(MarryClient::kReceiveWnd).visible);
    EXPECT_TRUE(window(MarryClient::kGiveWnd).visible);
    // The button uses actorID in both directions: it is the giver to thank for a gift received and
    // the same receiver again for a gift made.
    EXPECT_EQ(marry().receiver(), kBride);
    host().ShowWnd(MarryClient::kGiveWnd, 0);
  }
  ASSERT_TRUE(marrySends("showSpecialFlower", cases[0].fields).ok());
  click("1044/关闭按钮");
  EXPECT_FALSE(window(MarryClient::kReceiveWnd).visible);
  EXPECT_FALSE(window(MarryClient::kGiveWnd).visible);
}

TEST_F(MarryTest, TheFlowerEffectHides8SecondsAfterItsFirstShow) {
  ASSERT_TRUE(marrySends("fullScreenEffect").ok());
  EXPECT_TRUE(window(MarryClient::kEffectWnd).visible);
  advance(5);
  ASSERT_TRUE(marrySends("fullScreenEffect").ok());  // shown already: nothing restarts
  // 5 + 2.9 = 7.9 s since the first show, so the window must still be there, and it goes 0.1 s
  // later. Had the second message restarted the timer, the window would have stayed until 13 s.
  advance(2.9);
  EXPECT_TRUE(window(MarryClient::kEffectWnd).visible);
  advance(0.1);
  EXPECT_FALSE(window(MarryClient::kEffectWnd).visible);
  EXPECT_FALSE(host().timers().contains({"EffectFlowerWndClose", 1045}));
  // Each show starts the 8 seconds afresh.
  ASSERT_TRUE(marrySends("fullScreenEffect").ok());
  advance(8);
  EXPECT_FALSE(window(MarryClient::kEffectWnd).visible);
}

TEST_F(MarryTest, UseFlowerShowsTheRelationWindowAndOtherCodesAreIgnored) {
  ASSERT_FALSE(window(MarryClient::kRelationWnd).visible);
  ASSERT_TRUE(marrySends("useFlower").ok());
  EXPECT_TRUE(window(MarryClient::kRelationWnd).visible);
  const std::size_t from = mark();
  ASSERT_TRUE(marrySends("marry_later", R"("x":1)").ok());
  // An unknown code is dropped quietly: the message counts as handled and leaves no trace event at
  // all.
  EXPECT_TRUE(events("trace", from).empty());
  // The handler is a global of its name too.
  ASSERT_TRUE(call("Marry_msg_handler", {R"({"module":"marry","msg_code":"fullScreenEffect"})"}).ok());
  EXPECT_TRUE(window(MarryClient::kEffectWnd).visible);
}

TEST_F(MarryTest, TheShowHandlersAreBoundByName) {
  // One flower in the bag makes the refill by the show handler visible; with an empty bag the
  // slots would read the same whether or not it ran.
  bag({{21212, 2}});
  const ByName cases[] = {
      {"OnGiveFlowerWndShow",
       "1043",
       host::XWIN_EVENT_SHOW,
       {},
       nullptr,
       [this] { EXPECT_EQ(slots(), "21212×2"); }},
      {"EffectFlowerWndShow",
       "1045",
       host::XWIN_EVENT_SHOW,
       {},
       nullptr,
       [this] {
         EXPECT_TRUE(host().timers().contains({"EffectFlowerWndClose", 1045}));
       }},
  };
  callEachByName(cases);
}

// The load fails at the receive flower window after it built the wedding and give flower windows
// and bound their handlers, 1043's show handler by name among them: all of it is taken back, so a
// show of 1043, a click of its slots and the server's messages reach nothing of the module.
TEST_F(MarryTest, AFailedLoadLeavesNothingOfItThatAnswers) {
  expectFailure("load Data/Scp/logic/window/marryClient: window 1044 has no ");
  expectMissing("label \"赠送人\" in 1044");
  // Window 1044 is given the layout of another window, which has no label 赠送人, so building it
  // fails after 1039 and 1043 are already in place.
  restartWithHostData(R"({"layouts": [{"file": "Data/Scp/Windows/Windows_Relation.scp", "id": 1044}]})");
  bag({{21212, 2}});
  const std::size_t from = mark();
  host().ShowWnd(1043, 1);
  click("1043/flowerPanel/花1");
  click("1043/送一朵");
  host().ShowWnd(1039, 1);
  click("1039/关闭按钮");
  // 10 s is longer than the 4.5 s vow timer and the 8 s effect timer, so any timer left behind
  // would appear in the list below.
  advance(10);
  EXPECT_EQ(lines_since(from, {"show", "hide", "click", "send", "timer", "box", "notice", "failure", "error"}),
            (std::vector<std::string>{"show 1043", "click 1043/flowerPanel/花1", "click 1043/送一朵", "show 1039",
                                      "click 1039/关闭按钮"}));
  // The slots stand as the layout gave them: empty.
  EXPECT_EQ(slots(), "0×0 0×0 0×0 0×0 0×0 0×0");
}

// ---- bad input ----------------------------------------------------------------------------------

TEST_F(MarryTest, AMessageMissingOrMistypingAFieldItReadsChangesNothing) {
  bag({{21210, 5}});
  // The state is built up first so that there is something to lose: a congratulation on screen,
  // firework timers, a receiver and a gift text. The cases share it without a restart, and the
  // clock stands still, so any difference comes from a bad message.
  toFireworks();
  ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kBride}).ok());
  ASSERT_TRUE(
      marrySends("showSpecialFlower", R"("actorID":20002,"actorName":"苏晴","flowerID":21210,"fromFlag":"x")")
          .ok());
  const std::set<std::string> timers = weddingTimers();
  const std::string shown_words = words();
  const std::string gift_text = control("1044/赠送说明").text;
  struct Case {
    const char* code;
    const char* fields;
    const char* failure;
  };
  // Numbers sent as text and fractions such as 2.5 are refused, not converted. In the third case
  // both ids are good and only a name is wrong, so every field must be read before the running
  // ceremony is touched. flowerNum is required here because fromFlag is "to".
  const Case cases[] = {
      {"OnOpenMarryWnd", R"("actorID1":"10001","actorID2":20002)", "marry/OnOpenMarryWnd: field 'actorID1'"},
      {"OnOpenMarryWnd", R"("actorID1":10001,"actorID2":2.5)", "marry/OnOpenMarryWnd: field 'actorID2'"},
      {"OnOpenMarryWnd", R"("actorID1":10001,"actorID2":20002,"actorID1Name":7)",
       "marry/OnOpenMarryWnd: field 'actorID1Name'"},
      {"OpenGiveFlowerWnd", R"("targetActorID":"20002")", "marry/OpenGiveFlowerWnd: field 'targetActorID'"},
      {"showSpecialFlower", R"("actorName":"甲","flowerID":21210,"flowerNum":1,"fromFlag":"to")",
       "marry/showSpecialFlower: field 'actorID' is missing"},
      {"showSpecialFlower", R"("actorID":1,"actorName":"甲","flowerNum":1,"fromFlag":"to")",
       "marry/showSpecialFlower: field 'flowerID' is missing"},
      {"showSpecialFlower", R"("actorID":1,"actorName":"甲","flowerID":21210,"fromFlag":"to")",
       "marry/showSpecialFlower: field 'flowerNum' is missing"},
      {"showSpecialFlower",
       R"("actorID":1,"actorName":"甲","flowerID":21210,"flowerNum":"9","fromFlag":"to")",
       "marry/showSpecialFlower: field 'flowerNum'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    expectFailure(c.failure);
    EXPECT_FALSE(marrySends(c.code, c.fields).ok());
    EXPECT_EQ(weddingTimers(), timers);
    EXPECT_EQ(words(), shown_words);
    EXPECT_TRUE(window(MarryClient::kWeddingWnd).visible);
    EXPECT_EQ(marry().receiver(), kBride);
    EXPECT_TRUE(window(MarryClient::kGiveWnd).visible);
    EXPECT_EQ(control("1044/赠送说明").text, gift_text);
    EXPECT_EQ(control("1044/赠送人").text, "苏晴");
  }
  // A host that passes no number for the actor fails that call alone.
  expectFailure("OnOpenGiveFlowerWnd: actor id");
  // Called by name, a text that is no number fails and keeps the old receiver. The same text as a
  // window event parameter counts as no receiver and hides the window instead. The next call shows
  // that the failure leaves the function usable.
  EXPECT_FALSE(call("OnOpenGiveFlowerWnd", {"abc"}).ok());
  EXPECT_EQ(marry().receiver(), kBride);
  ASSERT_TRUE(call("OnOpenGiveFlowerWnd", {kGuest}).ok());
  EXPECT_EQ(marry().receiver(), kGuest);
}

}  // namespace
}  // namespace fl::test

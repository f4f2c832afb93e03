// The ask box: one two-button question window with a do-not-ask-again tick.
#include "base/message_ask_box.h"

#include <algorithm>

#include "support/fixture.h"

namespace fl::test {
namespace {

constexpr std::string_view kAsk = "MsgAskBox.ShowAskBox";

// Questions go in through the named call and are answered by clicks on window 792, so the
// callback, the tick and the remembered answers are checked as a script and a player meet them.
class AskBoxTest : public LayerTest {
 protected:
  struct Answer {
    std::int64_t button;
    Value data;
  };

  /// A callback as a function value that records every answer it gets.
  Function recorder(std::vector<Answer>& into) {
    // The function holds a reference to the vector, not a copy. A ticked answer makes the box keep
    // the callback, so the vector has to live as long as further questions with that flag may
    // come.
    return Function([&into](Args a) {
      into.push_back({a[0].to_integer("button"), a[1]});
      return Value();
    });
  }

  CallResult ask(Value text, Value flag, Value callback, Value data) {
    return call(kAsk, {std::move(text), std::move(flag), std::move(callback), std::move(data)});
  }

  /// Ticks "do not ask again" (a click toggles it) and presses a button.
  void answer(int button, bool tick) {
    // The click toggles, so this ticks the box only from the cleared state in which a question
    // opens. After an earlier click on the tick within the same question it would clear it again.
    if (tick) click("792/询问勾");
    click(button == 1 ? "792/按钮1" : "792/按钮2");
  }
};

TEST_F(AskBoxTest, NothingHappensWithoutAQuestion) {
  std::vector<Answer> answers;
  // A nil text and an empty one both count as no question. The flag and the callback are valid
  // here, so the text alone decides.
  for (Value text : {Value(), Value("")})
    ask(text, "flag", recorder(answers), 1);
  EXPECT_EQ(host().window(792), nullptr) << "the box is built only for a question";
  EXPECT_TRUE(answers.empty());
}

TEST_F(AskBoxTest, FirstQuestionBuildsTheBoxCentredAndShowsTheQuestion) {
  ask("#(color,yellow)确定吗？#(color,restore)", "q", Value(), Value());
  sim::SimWindow& box = window(792);
  EXPECT_TRUE(box.visible);
  // On a 1280 by 720 screen the 420 by 260 box stands at x = 430 and y = 230.
  EXPECT_EQ(box.rect, (host::XRect{(1280 - 420) / 2, (720 - 260) / 2, 420, 260}));
  EXPECT_EQ(control("792/Html控件").markup, "#(color,yellow)确定吗？#(color,restore)");
  EXPECT_FALSE(control("792/询问勾").ticked);
  EXPECT_EQ(control("792/按钮1").tag1, 792);
  EXPECT_EQ(control("792/按钮2").tag1, 792);

  // Later questions reuse the window.
  click("792/按钮2");
  ask("again", "q", Value(), Value());
  const std::vector<std::string> host_lines = events("host");
  EXPECT_EQ(std::count(host_lines.begin(), host_lines.end(), "createWindow 792"), 1);
  EXPECT_EQ(control("792/Html控件").markup, "again");
}

TEST_F(AskBoxTest, AnswerWithoutTickHidesAndCallsBackEachTime) {
  std::vector<Answer> answers;
  // Both rounds use the flag "buy". The second question opens the box again only because the first
  // answer was given without the tick.
  for (int button : {1, 2}) {
    ask("买吗？", "buy", recorder(answers), "data");
    ASSERT_TRUE(askBoxShown());
    answer(button, false);
    EXPECT_FALSE(askBoxShown());
  }
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].button, 1);
  EXPECT_EQ(answers[1].button, 2);
  EXPECT_EQ(answers[1].data, Value("data"));
  // 0 stands for no remembered answer; the buttons themselves count from 1.
  EXPECT_EQ(layer().module<base::MsgAskBox>()->remembered_answer("buy"), 0);
}

TEST_F(AskBoxTest, TickedAnswerIsRememberedAndGivenAtOnceWithTheNewUserData) {
  for (int button : {1, 2}) {
    // Each round needs a fresh layer. With the answer for "peach" still remembered, the second
    // round's first question would be answered at once, through a callback whose vector died with
    // the previous round.
    restart();
    std::vector<Answer> first, second;
    ask("采摘吗？", "peach", recorder(first), "first data");
    answer(button, true);
    ASSERT_EQ(first.size(), 1u);

    const auto before = mark();
    ask("采摘吗？", "peach", recorder(second), "second data");
    EXPECT_FALSE(askBoxShown());
    // The one event is the line of the call itself, so showing a window or sending a message would
    // make the count larger.
    EXPECT_TRUE(events_since(before).size() == 1) << "no window is shown for a remembered answer";
    // The remembered callback answers, with the remembered button and this call's data.
    ASSERT_EQ(first.size(), 2u);
    // The callback passed with the second question is dropped; only its user data is used.
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(first[1].button, button);
    EXPECT_EQ(first[1].data, Value("second data"));
    EXPECT_EQ(layer().module<base::MsgAskBox>()->remembered_answer("peach"), button);
  }
}

TEST_F(AskBoxTest, CallbackByNameIsResolvedWhenAnswered) {
  std::vector<std::int64_t> got;
  // The callback is given as text and looked up among the global functions. It gets the button and
  // then the user data, so the two pushes leave 1 and 42.
  runtime().set_global_function("OnPickAnswered", [&](Args a) {
    got.push_back(a[0].to_integer("button"));
    got.push_back(a[1].to_integer("data"));
    return Value();
  });
  ask("?", "byname", "OnPickAnswered", 42);
  answer(1, false);
  EXPECT_EQ(got, (std::vector<std::int64_t>{1, 42}));

  // A name that no function has is reported as an error when the button is pressed, not when the
  // question is asked, and the box still closes.
  expectError("api_call_function fail to call NoSuchCallback");
  ask("?", "byname", "NoSuchCallback", 0);
  answer(1, false);
  EXPECT_FALSE(askBoxShown());
}

TEST_F(AskBoxTest, SecondQuestionReplacesTheOpenOne) {
  std::vector<Answer> first, second;
  ask("第一问", "one", recorder(first), 1);
  // The tick is set for the first question and must not carry over. If it did, the click in
  // answer() below would clear it, and the answer to "two" would not be remembered.
  click("792/询问勾");
  ask("第二问", "two", recorder(second), 2);

  EXPECT_EQ(control("792/Html控件").markup, "第二问");
  EXPECT_FALSE(control("792/询问勾").ticked) << "each question starts with the tick cleared";
  answer(1, true);
  // The replaced question gets no answer at all: its callback is not run and its flag stays
  // unremembered.
  EXPECT_TRUE(first.empty());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].data, Value(2));
  auto& box = *layer().module<base::MsgAskBox>();
  EXPECT_EQ(box.remembered_answer("two"), 1);
  EXPECT_EQ(box.remembered_answer("one"), 0);
}

TEST_F(AskBoxTest, QuestionWithoutFlagIsNeverRemembered) {
  std::vector<Answer> answers;
  ask("?", Value(), recorder(answers), 0);
  // The tick is set, but with a nil flag there is no key to keep the answer under, so the second
  // question opens the box and leaves the count at one.
  answer(1, true);
  ask("?", Value(), recorder(answers), 0);
  EXPECT_TRUE(askBoxShown());
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AskBoxTest, QuestionAskedFromTheCallbackDoesNotStayOnScreen) {
  std::vector<Answer> inner;
  Function inner_cb = recorder(inner);
  // The inner question opens while the outer answer is still being handled. The box is shown
  // inside the callback and hidden once the click is done, so the inner text stays in the control
  // although its callback has not run.
  Function outer([&](Args) {
    host().call(kAsk, {"追问", "inner", inner_cb, 0});
    EXPECT_TRUE(askBoxShown());
    return Value();
  });
  ask("先问", "outer", outer, 0);
  answer(1, false);
  EXPECT_FALSE(askBoxShown());
  EXPECT_EQ(control("792/Html控件").markup, "追问");
  EXPECT_TRUE(inner.empty());
}

TEST_F(AskBoxTest, AClickWithNoQuestionOpenHidesTheBox) {
  // After an answer the server's "OpenWnd" may show the box again: its buttons have nothing to
  // answer, and a click takes the box away instead of leaving it on screen.
  std::vector<Answer> answers;
  ask("?", "q", recorder(answers), 0);
  answer(1, false);
  serverSends(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":792})");
  ASSERT_TRUE(askBoxShown());
  click("792/按钮2");
  EXPECT_FALSE(askBoxShown());
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AskBoxTest, ANumberFlagAndATextFlagAreTwoFlags) {
  std::vector<Answer> answers;
  // The first two answers come from clicks, the number with button 2 and the text with button 1.
  // The last two questions are answered from memory, which gives entries 2 and 3 of the list.
  ask("?", 7, recorder(answers), "number");
  answer(2, true);
  ask("?", "7", recorder(answers), "text");
  EXPECT_TRUE(askBoxShown()) << "the text flag \"7\" has no remembered answer";
  answer(1, true);
  ask("?", 7.0, recorder(answers), "again");
  ask("?", "7", recorder(answers), "again");
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[2].button, 2);  // 7.0 is the number 7
  EXPECT_EQ(answers[3].button, 1);
}

TEST(AskBoxLayout, MissingControlFailsTheQuestionNotTheLayer) {
  // A layout without "按钮2": each question fails and says which control is missing.
  sim::SimRig rig(R"({"layouts":[{"file":"Data/Scp/Windows/Windows_Main.scp","id":792,"controls":[
      {"name":"按钮1","kind":"button"},{"name":"询问勾","kind":"checkbox"},{"name":"Html控件","kind":"html"}]}]})",
                  "");
  Layer& layer = rig.layer;
  // The second round shows that the failed build leaves nothing behind that a later question would
  // take for a finished box: it fails with the same message.
  for (int i = 0; i < 2; ++i) {
    CallResult r = layer.call("MsgAskBox.ShowAskBox", {"?", "f", Value(), Value()});
    EXPECT_EQ(r.error, "MsgAskBox: window 792 has no control 按钮2");
  }
  EXPECT_TRUE(layer.call("api_log", {"still works"}).ok());
}

}  // namespace
}  // namespace fl::test

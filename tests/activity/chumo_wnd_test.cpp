// The demon-slayer token window 993 ("slayerCall"): a change paid with a jade tablet or its quick
// payment, the token the server gives and its grade, taking the task, closing and releasing the
// tablets, the help text.
#include "activity/chumo_wnd.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ChumoWnd;

// The exact host event expected when a change finds no tablet to spend. Its last argument is the
// global the tests later call by name, so renaming that callback breaks this text as well.
constexpr std::string_view kQuickPay = R"(ShowQuickPaymentShop 21026, "chumo_quick_pay_call_back")";

// The token is pasted in unquoted, so the caller decides its JSON type: 21002 arrives as a number,
// while R"("21003")" arrives as a text and is refused. The key here is good_ID, whereas the
// request built below spells it good_id.
std::string give_good(std::string_view token) {
  return R"({"module":"slayerCall","msg_code":"give_good","good_ID":)" + std::string(token) + "}";
}
// Compared as raw text with what was sent, so the order of the keys matters as well as their
// values.
std::string change_sent(std::int64_t token) {
  return R"({"module":"slayerCall","msg_code":"change","good_id":)" + std::to_string(token) + "}";
}

class ChumoWndTest : public LayerTest {
 protected:
  // Starting from an empty bag makes every tablet count in these tests come from the test's own
  // addBagEntry calls.
  ChumoWndTest() { clearBag(); }
  ChumoWnd& module() { return *layer().module<ChumoWnd>(); }
  /// Shows the window as something outside does, by its id.
  void open() { host().ShowWnd(ChumoWnd::kWndID, 1); }
  std::string tablets_shown() { return control("993/lbl_yb_count").text; }
};

TEST_F(ChumoWndTest, WithoutATabletAChangeOffersTheQuickPaymentAndTheNextClickAsks) {
  open();
  EXPECT_EQ(tablets_shown(), "0");
  ASSERT_TRUE(serverSends(give_good("21002")).ok());  // the buttons wait for a token
  // Marks the event log after the opening, so that only what the click causes is compared.
  std::size_t from = mark();
  click("993/change");
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(events("host", from), std::vector<std::string>{std::string(kQuickPay)});

  // The player buys two; the callback shows the count and sends nothing.
  addBagEntry(ChumoWnd::yb_goods_id, 2);
  // Called by hand in place of the host, which was given this name in the payment command. Until
  // it runs, the label would still show the count read at opening.
  ASSERT_TRUE(call("chumo_quick_pay_call_back").ok());
  EXPECT_EQ(tablets_shown(), "2");
  EXPECT_TRUE(sent().empty());

  // A fresh mark leaves the earlier payment event out of the check that this click raises no host
  // event.
  from = mark();
  click("993/change");
  EXPECT_EQ(sent(), std::vector<std::string>{change_sent(21002)});
  EXPECT_TRUE(events("host", from).empty());
  // Sending the request marks none of the five list entries with a foreground image.
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(control("993/ling_list/[" + std::to_string(i) + "]").fore_img) << i;
  EXPECT_TRUE(control("993/change").enabled) << "the buttons stay enabled";
  EXPECT_TRUE(control("993/take_task").enabled);
}

TEST_F(ChumoWndTest, BeforeAnyTokenTheChangeNamesTheLayoutsToken) {
  addBagEntry(ChumoWnd::yb_goods_id, 1);
  open();
  // Goes through the global rather than a click, because the button is disabled until a token has
  // been given.
  ASSERT_TRUE(call("chumo_btn_change_clicked").ok());
  EXPECT_EQ(sent(), std::vector<std::string>{change_sent(21001)});
  // Locked tablets cannot be spent.
  clearBag();
  addBagEntry(ChumoWnd::yb_goods_id, 3).locked = true;
  // The bag now holds three tablets, all locked, so the count that matters is zero: the payment is
  // offered and the number of requests stays at the one sent above.
  const std::size_t from = mark();
  ASSERT_TRUE(call("chumo_btn_change_clicked").ok());
  EXPECT_EQ(events("host", from), std::vector<std::string>{std::string(kQuickPay)});
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(ChumoWndTest, AGivenTokenShowsWithItsGradeWhetherOrNotTheWindowIsShown) {
  ASSERT_FALSE(window(993).visible);
  EXPECT_FALSE(control("993/change").enabled);
  // Sent while the window is hidden: the token must be held or drawn at once, since the opening
  // that follows brings no second message.
  ASSERT_TRUE(serverSends(give_good("21003")).ok());
  addBagEntry(ChumoWnd::yb_goods_id, 4);
  open();
  const sim::SimWindow& myling = control("993/myling");
  EXPECT_EQ(myling.item_goods, 21003);
  EXPECT_EQ(myling.item_count, 1);
  EXPECT_TRUE(control("993/change").enabled);
  EXPECT_TRUE(control("993/take_task").enabled);
  EXPECT_EQ(control("993/lbl_ratio").text, "x 3");
  EXPECT_EQ(tablets_shown(), "4");
  click("993/change");
  EXPECT_EQ(sent(), std::vector<std::string>{change_sent(21003)});

  struct Case {
    const char* token;
    std::int64_t goods;
    const char* ratio;
  };
  // The grades run from 21001 (1) to 21005 (5); any other id here, such as 21006 just past the
  // range, shows grade 0 but is still displayed and kept. 24052.0 is accepted because its fraction
  // is zero, unlike the 21003.5 refused in a later test.
  const Case cases[] = {{"21001", 21001, "x 1"}, {"21002", 21002, "x 2"}, {"21004", 21004, "x 4"},
                        {"21005", 21005, "x 5"}, {"21006", 21006, "x 0"}, {"24052.0", 24052, "x 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    ASSERT_TRUE(serverSends(give_good(c.token)).ok());
    EXPECT_EQ(control("993/myling").item_goods, c.goods);
    EXPECT_EQ(control("993/lbl_ratio").text, c.ratio);
    // The goods id is also kept as a named property on the control, which has to follow each new
    // token along with the picture.
    EXPECT_EQ(control("993/myling").props.at("goods_id"), c.goods);
  }
}

TEST_F(ChumoWndTest, TakingTheTaskWaitsForTheReplyWhichReleasesTheTabletsAsClosingDoes) {
  // One token before the loop serves both passes, since it is what enables the take_task button.
  ASSERT_TRUE(serverSends(give_good("21004")).ok());
  for (const char* how : {"reply", "close"}) {
    SCOPED_TRACE(how);
    clearBag();
    sim::SimGoods& tablets = addBagEntry(ChumoWnd::yb_goods_id, 2);
    // The test sets the lock itself, so the release checked at the end of the pass can only come
    // from the reply or from closing.
    tablets.locked = true;
    open();
    if (std::string_view(how) == "reply") {
      const std::size_t before = sent().size();
      click("993/take_task");
      EXPECT_EQ(sentSince(before),
                std::vector<std::string>{R"({"module":"slayerCall","msg_code":"take_task"})"});
      // The click alone sends the request; the window stays and the tablets remain locked until
      // the server's answer.
      EXPECT_TRUE(window(993).visible);
      EXPECT_TRUE(tablets.locked);
      ASSERT_TRUE(serverSends(R"({"module":"slayerCall","msg_code":"take_task"})").ok());
    } else {
      click("993/close");
    }
    EXPECT_FALSE(window(993).visible);
    EXPECT_FALSE(tablets.locked);
  }
}

TEST_F(ChumoWndTest, TheHelpShowsFourNumberedPointsInTheHostsHelpWindow) {
  open();
  const std::size_t from = mark();
  click("993/help");
  const std::string text(ChumoWnd::kHelpText);
  ASSERT_EQ(events("host", from), std::vector<std::string>{"ShowHelpWnd 995, \"" + text +
                                                           "\", \"Data/UI/text1/chumolingtitle.png\""});
  std::vector<std::string> points;
  // Splits the text at each "#(br,2)". After the last separator find returns npos, and npos - at
  // is a huge length that substr cuts at the end of the text, so the last point is kept too. Four
  // points therefore mean three separators.
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find("#(br,2)", at);
    points.push_back(text.substr(at, next - at));
    if (next == std::string::npos) break;
    // Seven is the length of "#(br,2)"; a different separator needs this number changed with it.
    at = next + 7;
  }
  ASSERT_EQ(points.size(), 4u);
  // rfind with position 0 can match only at the start, so this tests a prefix: point 0 must begin
  // with "1.".
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(points[i].rfind(std::to_string(i + 1) + ".", 0), 0u) << points[i];
  EXPECT_NE(points[0].find("三次"), std::string::npos);
  EXPECT_NE(points[1].find("白（1倍），绿（2倍），蓝（3倍），紫（4倍），橙（5倍）"), std::string::npos);
  EXPECT_NE(points[3].find("玉牌"), std::string::npos);
}

TEST_F(ChumoWndTest, RepliesThatChangeNothingUnknownCodesAndBadTokens) {
  ASSERT_TRUE(serverSends(give_good("21002")).ok());
  open();
  // Both codes are recognised, so neither logs an error, yet token and window stay as they were.
  for (const char* code : {"openui", "change"}) {
    ASSERT_TRUE(serverSends(R"({"module":"slayerCall","msg_code":")" + std::string(code) + "\"}").ok());
    EXPECT_EQ(control("993/myling").item_goods, 21002) << code;
    EXPECT_TRUE(window(993).visible) << code;
  }
  // An unknown code is reported as an error line, but the message itself still counts as handled,
  // hence the ok() below.
  expectError("unknown cmd gift");
  ASSERT_TRUE(serverSends(R"({"module":"slayerCall","msg_code":"gift"})").ok());

  struct Case {
    std::string text;
    std::string failure;
  };
  // The second case carries the request's spelling good_id, which shows that key names are matched
  // by case.
  const Case cases[] = {
      {R"({"module":"slayerCall","msg_code":"give_good"})",
       "slayerCall/give_good: field 'good_ID' is missing"},
      {R"({"module":"slayerCall","msg_code":"give_good","good_id":21003})",
       "slayerCall/give_good: field 'good_ID' is missing"},
      {give_good(R"("21003")"), "slayerCall/give_good: field 'good_ID' is not an integer"},
      {give_good("21003.5"), "slayerCall/give_good: field 'good_ID' is not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expectFailure(c.failure);
    EXPECT_FALSE(serverSends(c.text).ok());
    // Token, label and grade are checked together, so a refused message cannot have updated just
    // one of them: all still belong to 21002.
    EXPECT_EQ(control("993/myling").item_goods, 21002);
    EXPECT_EQ(control("993/lbl_ratio").text, "x 2");
    EXPECT_EQ(module().grade(), 2);
  }
}

TEST_F(ChumoWndTest, ItsCallbacksAreGlobalsTheChangeButtonCallsByName) {
  // One unlocked tablet makes the change send its request instead of offering the payment, and is
  // the "1" the payment callback shows.
  addBagEntry(ChumoWnd::yb_goods_id, 1);
  // No token was given, so the change names 21001. The payment callback belongs to no button,
  // hence its empty control path.
  const ByName cases[] = {
      {"chumo_btn_change_clicked",
       "993/change",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_EQ(sent().back(), change_sent(21001)); }},
      {"chumo_quick_pay_call_back",
       "",
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_EQ(tablets_shown(), "1"); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

// The snow carnival ("SnowManAct"): panel 1070 following map 403 at every data-ready and every
// client-area change, placed in the top right corner; the server's count; the rules window 1071
// and its text; the leave request.
#include "activity/snow_man.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::SnowManAct;

// Compared as a whole text with what was sent, so the order of the fields counts as well.
const std::string kLeave = R"({"module":"SnowManAct","msg_code":"Leave"})";

// The text is put between the quotes without escaping, so it must not hold a quote or a backslash.
std::string counter(std::string_view text) {
  return R"({"module":"SnowManAct","msg_code":"counterMsg","counterMsg":")" + std::string(text) + R"("})";
}

class SnowManTest : public LayerTest {
 protected:
  sim::SimWindow& panel() { return window(1070); }
};

TEST_F(SnowManTest, ThePanelStandsInTheTopRightCornerExactlyOnMap403) {
  // The window reports a change of the client area through this name. The cases below call the
  // same name directly, in place of a real resize.
  EXPECT_EQ(panel().rect_changed_callback, "SnowManChangScene");
  struct Case {
    const char* what;
    bool hero;
    std::int64_t map;
    const char* entry;  // the host's call: a data-ready or a client-area change
    bool shown;
  };
  // The cases run in order on one panel and switch it both ways. The last one leaves the map at
  // 403 and takes the hero away: the map number alone does not bring the panel up.
  const Case cases[] = {
      {"entering 403", true, 403, "On_HeroAllDataReady", true},
      {"the client area changes on 403", true, 403, "SnowManChangScene", true},
      {"another map", true, 402, "On_HeroAllDataReady", false},
      {"the client area changes elsewhere", true, 1001, "SnowManChangScene", false},
      {"back on 403", true, 403, "SnowManChangScene", true},
      {"no hero", false, 403, "On_HeroAllDataReady", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host().set_hero_present(c.hero);
    host().hero().map_id = c.map;
    // The panel is moved to the desktop's origin before each call, so the corner position has to
    // be set by this call and cannot remain from an earlier case.
    panel().rect.left = panel().rect.top = 0;
    ASSERT_TRUE(call(c.entry).ok());
    EXPECT_EQ(panel().visible, c.shown);
    if (c.shown) {
      // The right edges together, 4 below the desktop's top.
      EXPECT_EQ(panel().screen_rect().left + panel().rect.width, 1280);
      EXPECT_EQ(panel().screen_rect().top, 4);
    }
  }
}

TEST_F(SnowManTest, TheCountKeepsTheLastTextShownOrHidden) {
  // Starts away from map 403, so the count arrives while the panel is hidden; it has to be written
  // all the same and still stand when the hero enters.
  host().hero().map_id = 1001;
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  ASSERT_TRUE(serverSends(counter("剩余小雪人：1520")).ok());
  EXPECT_FALSE(panel().visible);
  EXPECT_EQ(control("1070/剩余计数").text, "剩余小雪人：1520");
  host().hero().map_id = 403;
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  EXPECT_TRUE(panel().visible);
  EXPECT_EQ(control("1070/剩余计数").text, "剩余小雪人：1520") << "not cleared on entering";
  ASSERT_TRUE(serverSends(counter("#(color,red)雪人王")).ok());
  EXPECT_EQ(control("1070/剩余计数").text, "#(color,red)雪人王");

  // A message without its text fails and leaves the last count standing; it does not count as an
  // empty text.
  expectFailure("SnowManAct/counterMsg: field 'counterMsg' is missing");
  EXPECT_FALSE(serverSends(R"({"module":"SnowManAct","msg_code":"counterMsg"})").ok());
  EXPECT_EQ(control("1070/剩余计数").text, "#(color,red)雪人王");
  // A code the module does not know is traced, and the call still succeeds.
  expectError("unknown cmd Start");
  EXPECT_TRUE(serverSends(R"({"module":"SnowManAct","msg_code":"Start"})").ok());
}

TEST_F(SnowManTest, TheRulesOpenAndCloseWithTheirTextWrittenOnce) {
  host().hero().map_id = 403;
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  // Recording begins after the data-ready, so the list holds the calls of the two clicks and not
  // those of the entering.
  recordHostCalls();
  click("1070/规则按钮");
  EXPECT_TRUE(window(1071).visible);
  click("1071/btn_close");
  EXPECT_FALSE(window(1071).visible);
  const std::vector<std::string> calls = events("hostcall");
  for (const char* c : {"WndSystem ShowWnd(1071, 1)", "WndSystem ShowWnd(1071, 0)"})
    EXPECT_NE(std::find(calls.begin(), calls.end(), c), calls.end()) << c;

  // Opened by id from another feature's link: the same text.
  host().ShowWnd(1071, 1);
  const std::string& text = control("1071/tip1").markup;
  EXPECT_EQ(text, SnowManAct::kRules);
  const std::string sections[] = {
      "1、#(color,yellow)参加条件#(color,restore)：等级 ≥ 35#(br,1)",
      "2、#(color,yellow)活动时间#(color,restore)："
      "#(br,1)    11：00-11：20#(br,1)    14：00-14：20#(br,1)    18：00-18：20#(br,1)    "
      "22：00-22：20#(br,1)",
      "3、#(color,yellow)玩法介绍#(color,restore)：#(br,1)    ",
  };
  // Walks through the text: each section must begin exactly where the one before it ended, so
  // nothing may stand between them. What follows the last section must hold no further markup.
  std::size_t at = 0;
  for (const std::string& s : sections) {
    SCOPED_TRACE(s);
    EXPECT_EQ(text.compare(at, s.size(), s), 0);
    at += s.size();
  }
  EXPECT_EQ(text.find("#(", at), std::string::npos) << "the course is one plain paragraph";
}

TEST_F(SnowManTest, LeaveIsSentOnEveryClick) {
  host().hero().map_id = 403;
  ASSERT_TRUE(call("On_HeroAllDataReady").ok());
  // Counts from here because the data-ready above has already sent messages of its own.
  const std::size_t before = sent().size();
  click("1070/离开按钮");
  click("1070/离开按钮");
  // Two clicks give two requests: the module does not hold back the second while the first is
  // unanswered.
  EXPECT_EQ(sentSince(before), (std::vector<std::string>{kLeave, kLeave}));
  EXPECT_TRUE(panel().visible) << "the server takes the hero away; the next data-ready hides the panel";
}

}  // namespace
}  // namespace fl::test

// The level-up popup 1088: three red digit bitmaps, shown by window event 108800 for two seconds.
#include "guide/leveluptip.h"

#include "core/image_numeral.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

// The cases act on the popup only through host events, timers and client-area callbacks, and read
// the result back from the simulated windows, so nothing here depends on how the module keeps its
// state.
class LevelUpTipTest : public LayerTest {
 protected:
  // The level travels as the event's first argument. The event code is a parameter only so that a
  // case can send a neighbouring code and expect no reaction.
  void level_up(std::int64_t level, std::int64_t event = 108800) {
    host().raise_event("1088", event, level, 0);
  }
  bool popup_shown() { return window(1088).visible; }
  /// What the three bitmaps show, hundreds to units: the digit image, or "-" when hidden.
  std::vector<std::string> digits() {
    std::vector<std::string> out;
    // The order of the names fixes the order of the result, so index 2 is the units digit. A
    // hidden bitmap is reported as "-" whatever image it still holds, so an image left from an
    // earlier level does not count.
    for (const char* name : {"1088/number1", "1088/number2", "1088/number3"}) {
      const sim::SimWindow& b = control(name);
      out.push_back(b.visible ? b.bitmap : "-");
    }
    return out;
  }
};

// The levels run one after another on the same popup, so each case also checks that the digits of
// the one before are replaced or hidden: 0 after 100 must hide two bitmaps that were just showing
// zeros.
TEST_F(LevelUpTipTest, ShowsTheLastThreeDigitsWithoutLeadingZeros) {
  struct Case {
    std::int64_t level;
    std::vector<std::string> shown;
  };
  const std::string d0 = "flow_num/red2/000.png";
  // A zero counts as leading by the whole number, not by the last three digits: 1000 keeps all
  // three zeros, while 40 hides its hundreds place and 0 still shows one digit.
  const Case cases[] = {
      {5, {"-", "-", "flow_num/red2/005.png"}},
      {40, {"-", "flow_num/red2/004.png", d0}},
      {100, {"flow_num/red2/001.png", d0, d0}},
      {0, {"-", "-", d0}},
      {79, {"-", "flow_num/red2/007.png", "flow_num/red2/009.png"}},
      {1234, {"flow_num/red2/002.png", "flow_num/red2/003.png", "flow_num/red2/004.png"}},
      {1000, {d0, d0, d0}},
      // A negative level shows no digit, but the popup still opens.
      {-5, {"-", "-", "-"}},
  };
  for (const Case& c : cases) {
    level_up(c.level);
    EXPECT_EQ(digits(), c.shown) << "level " << c.level;
    EXPECT_TRUE(popup_shown()) << "level " << c.level;
  }
}

TEST_F(LevelUpTipTest, HidesAfterTwoSecondsAndASecondLevelUpStartsAgain) {
  EXPECT_FALSE(popup_shown());
  level_up(31);
  EXPECT_TRUE(popup_shown());
  // Timers are keyed by callback name and id, and the value is the interval in milliseconds. The
  // inner parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ((host().timers().at({"levelupttip_on_timer", 0})), 2000);
  advance(1.5);
  level_up(32);  // the digits change and the two seconds start anew
  EXPECT_EQ(digits()[2], "flow_num/red2/002.png");
  // This is 3.0 seconds after the first level-up but 1.5 after the second. Had the first timer
  // kept running, the popup would have gone at 2.0; it must go at 3.5.
  advance(1.5);
  EXPECT_TRUE(popup_shown());
  advance(0.5);
  EXPECT_FALSE(popup_shown());
  EXPECT_EQ(host().timers().count({"levelupttip_on_timer", 0}), 0u) << "the timer kills itself";
}

TEST_F(LevelUpTipTest, OtherEventsAndOtherTimerIdsDoNothing) {
  level_up(12, 108801);
  EXPECT_FALSE(popup_shown());
  level_up(12);
  // Id 1 under the same callback name must be ignored. Firing id 0 then closes the popup with no
  // time advanced, so the callback goes by the id and not by a clock.
  host().fire_timer("levelupttip_on_timer", 1);
  EXPECT_TRUE(popup_shown());
  host().fire_timer("levelupttip_on_timer", 0);
  EXPECT_FALSE(popup_shown());
}

TEST_F(LevelUpTipTest, StandsCentredAtTheBottomAndFollowsTheClientArea) {
  // Desktop 1280 x 720, popup 360 x 120: centred, bottom edge on the desktop's, 130 up.
  const host::XRect placed{460, 470, 360, 120};
  // Left is (1280 - 360) / 2 = 460 and top is 720 - 120 - 130 = 470.
  EXPECT_EQ(window(1088).rect, placed);
  EXPECT_EQ(window(1088).rect_changed_callback, "leveluptip_on_client_rect_change");
  // Moving the window away first makes sure the callback sets the position afresh. For the new
  // desktop that is (1024 - 360) / 2 = 332 and 768 - 120 - 130 = 518.
  window(1088).rect.left = 0;
  host().GetGameDesktop().SetWindowRect({0, 0, 1024, 768});
  ASSERT_TRUE(call("leveluptip_on_client_rect_change").ok());
  EXPECT_EQ(window(1088).rect, (host::XRect{332, 518, 360, 120}));
}

// Host and layer are put together by hand because the window has to exist before the layer starts.
TEST(LevelUpTipHostWindow, AWindowAlreadyOnTheDesktopIsTakenNotBuilt) {
  sim::SimHost host;
  host.apply_host_data(boost::json::parse(R"({"windows": [{"id": 1088, "rect": [0, 0, 300, 100], "controls": [
      {"name": "number1", "kind": "bitmap"}, {"name": "number2", "kind": "bitmap"},
      {"name": "number3", "kind": "bitmap"}]}]})")
                           .as_object());
  // The address is taken before the start, so the later comparison shows that the very same window
  // is still in use and not a new one with the same id.
  const sim::SimWindow* own = host.window(1088);
  Layer layer(host);
  host.attach(layer);
  ASSERT_TRUE(layer.start().ok());
  for (const sim::Event& e : host.transcript().events())
    EXPECT_NE(e.text, "createWindow 1088");
  host.raise_event("1088", 108800, 7, 0);
  EXPECT_EQ(host.window(1088), own);
  EXPECT_TRUE(own->visible);
  EXPECT_EQ(host.find("1088/number3")->bitmap, "flow_num/red2/007.png");
}

// The bitmap form leaves out the "Data/UI/" prefix that the image form and the markup carry. A
// digit outside 0 to 9 throws, whereas a negative number given to the markup yields an empty
// string.
TEST(ImageNumeral, DigitImagesAndMarkup) {
  using core::NumeralStyle;
  EXPECT_EQ(core::numeral_digit_bitmap(NumeralStyle::Red2, 5), "flow_num/red2/005.png");
  EXPECT_EQ(core::numeral_digit_image(NumeralStyle::Blue2, 0), "Data/UI/flow_num/blue2/000.png");
  EXPECT_THROW(core::numeral_digit_image(NumeralStyle::Golden, 10), ScriptError);
  EXPECT_THROW(core::numeral_digit_bitmap(NumeralStyle::Golden, -1), ScriptError);

  struct Case {
    NumeralStyle style;
    std::int64_t number;
    std::string markup;
  };
  const Case cases[] = {
      {NumeralStyle::Red2, 1000,
       "#(image,Data/UI/flow_num/red2/001.png)#(image,Data/UI/flow_num/red2/000.png)"
       "#(image,Data/UI/flow_num/red2/000.png)#(image,Data/UI/flow_num/red2/000.png)"},
      {NumeralStyle::Golden2, 10,
       "#(image,Data/UI/flow_num/golden2/001.png)#(image,Data/UI/flow_num/golden2/000.png)"},
      {NumeralStyle::Blue2, 0, "#(image,Data/UI/flow_num/blue2/000.png)"},
      {NumeralStyle::Golden, -3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(core::numeral_markup(c.style, c.number), c.markup) << c.number;
}

// One digit gets both spacers, two digits get space, three get space2 and four get none. A
// negative number has no digits and gets no padding either.
TEST(ImageNumeral, CentredGoldenNumbersArePaddedByTheirLength) {
  const std::string space2 = "#(image,Data/UI/flow_num/golden/space2.png)";
  const std::string space = "#(image,Data/UI/flow_num/golden/space.png)";
  auto digits = [](std::int64_t n) { return core::numeral_markup(core::NumeralStyle::Golden, n); };
  EXPECT_EQ(core::centred_golden_markup(7), space2 + space + digits(7));
  EXPECT_EQ(core::centred_golden_markup(42), space + digits(42));
  EXPECT_EQ(core::centred_golden_markup(300), space2 + digits(300));
  EXPECT_EQ(core::centred_golden_markup(1234), digits(1234));
  EXPECT_EQ(core::centred_golden_markup(-1), "");
}

}  // namespace
}  // namespace fl::test

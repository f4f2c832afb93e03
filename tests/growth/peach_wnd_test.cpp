// The peach garden: the free pick every 20 minutes up to 10 a day, the paid picks through the ask
// box, the reward window and the flashing launch icon.
#include "growth/peach_wnd.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

// Drives the garden (822), the reward window (826) and the launch icon inside window 2014 through
// clicks, window events, timer ticks and server messages. The free pick depends on two hero
// properties and the host's clock, so tests set these before the refresh or the icon's show that
// evaluates them. Paid picks pass through the ask box (792), whose answer, fresh or remembered,
// decides whether a message is sent. A reward arrives as a separate server message and fills
// window 826.
constexpr std::int64_t kDay = 1798732800;  // 2027-01-01 00:00 in the host's time zone
constexpr std::int64_t kHour = 3600;

// The transcript reports a click on this path as 822/8221/[0]/2, with the panel's step in
// brackets.
constexpr std::string_view kFreeButton = "822/8221/0/2";  // the path the peach guide highlights
constexpr std::string_view kFreeState = "822/8221/[0]/html";
constexpr std::string_view k6KButton = "822/8222/0/2";
constexpr std::string_view k9KButton = "822/8223/0/2";
constexpr std::string_view kIcon = "2014/201401/1099";
constexpr std::string_view kFlash = "2014/201401/1099/flashanim";

// Whole messages, compared as text. They differ in the type alone: 1 is the free pick, 2 and 3 are
// the paid ones.
const std::string kPick1 = R"({"module":"peach","msg_code":"peach_GetReward","type":1})";
const std::string kPick2 = R"({"module":"peach","msg_code":"peach_GetReward","type":2})";
const std::string kPick3 = R"({"module":"peach","msg_code":"peach_GetReward","type":3})";
const std::string kAsk6K = "你确定要使用#(GoldIngot,100)摘取6千年蟠桃吗？";
const std::string kAsk9K = "你确定要使用#(GoldIngot,300)摘取9千年蟠桃吗？";

class PeachWndTest : public LayerTest {
 protected:
  /// The hero's free-pick properties and the clock.
  void free_picks(std::int64_t last, std::int64_t count, std::int64_t now) {
    // Written straight into the hero, so the controls still show the old state until a test ticks,
    // advances the time or shows the icon.
    host().hero().props[host::enProp_Actor_Peach1_Last_time] = last;
    host().hero().props[host::enProp_Actor_Peach1_GetNum] = count;
    host().set_time(now);
  }
  // Calls the refresh by its timer's name with the window id, so the state can be tested without
  // showing the garden or waiting.
  void tick() { ASSERT_TRUE(call("peach_flush_time", {822}).ok()); }

  // The list is pasted in as JSON, which lets a test pass entries that are not goods pairs.
  CallResult reward(std::string_view goods_list) {
    return serverSends(
        std::string(R"({"module":"peach","msg_code":"OnShowReward","RewardDesc":"x","goodsList":)") +
        std::string(goods_list) + "}");
  }
};

// A load that fails after it built and bound the garden and the reward window takes all of it
// back: afterwards a show, a click and the time passing reach nothing of the module.
TEST_F(PeachWndTest, AFailedLoadLeavesNothingThatAnswers) {
  // Announced before the restart, since the failure happens while the module loads.
  expectFailure("load Data/Scp/logic/window/peach: window 1099 has no child 10990");
  restartWithHostData(R"({"layouts": [{"file": "Data/Scp/Windows/Windows_Goods2.scp", "id": 1099}]})");
  EXPECT_EQ(layer().module<growth::PeachWnd>(), nullptr);
  const std::size_t from = mark();
  host().ShowWnd(822, 1);
  click(kFreeButton);
  // Two seconds would cover two ticks of the 800 ms refresh, so a timer left behind would show up.
  advance(2);
  host().ShowWnd(826, 1);
  click("826/关闭");
  // The windows still show and the clicks are recorded, but there is no send, no timer line and no
  // hide after the close button: the handlers are gone.
  EXPECT_EQ(lines_since(from, {"show", "hide", "click", "send", "timer", "failure", "error"}),
            (std::vector<std::string>{"show 822", "click 822/8221/[0]/2", "show 826", "click 826/关闭"}));
}

TEST_F(PeachWndTest, LoadBuildsTheThreeWindowsHiddenWithThePreviews) {
  for (host::WindowId id : {822, 826})
    EXPECT_FALSE(window(id).visible) << id;
  EXPECT_FALSE(control(kIcon).visible);
  EXPECT_EQ(control(kFreeButton).name(), "摘取按钮");
  EXPECT_EQ(control(kFreeButton).parent()->parent()->name(), "PanelMgr3K");

  struct Box {
    const char* path;
    host::GoodsId goods;
    std::int64_t count;
  };
  // The fourth box of the free panel has no preview and must be empty, with goods 0 and count 0.
  const Box boxes[] = {
      {"822/8221/[0]/物品栏/[0]", 28036, 1},  {"822/8221/[0]/物品栏/[1]", 21053, 1},
      {"822/8221/[0]/物品栏/[2]", 21005, 1},  {"822/8221/[0]/物品栏/[3]", 0, 0},
      {"822/8222/[0]/物品栏/[0]", 28031, 20}, {"822/8222/[0]/物品栏/[1]", 28034, 1},
      {"822/8222/[0]/物品栏/[2]", 28035, 1},  {"822/8223/[0]/物品栏/[0]", 28031, 150},
      {"822/8223/[0]/物品栏/[1]", 28032, 1},  {"822/8223/[0]/物品栏/[2]", 28033, 1},
  };
  for (const Box& b : boxes) {
    EXPECT_EQ(control(b.path).item_goods, b.goods) << b.path;
    EXPECT_EQ(control(b.path).item_count, b.count) << b.path;
  }
  // Loading starts the effect of the free panel alone.
  EXPECT_TRUE(control("822/8221/[0]/效果").playing);
  EXPECT_FALSE(control("822/8222/[0]/效果").playing) << "left as the layout has it";
  // The state text stays empty after loading, because it is written by the refresh.
  EXPECT_EQ(control(kFreeState).markup, "");
}

TEST_F(PeachWndTest, FreePickStateFollowsTheDayTheCountAndTheInterval) {
  struct Case {
    const char* what;
    std::int64_t last, count, now;
    std::string markup;  // empty: available
  };
  const std::int64_t today = kDay + 10 * kHour;
  // The day is looked at before the interval: 23:55 to 00:05 is just 10 minutes, yet the pick is
  // free again. Within a day the wait is 1200 seconds less the time passed, so 30 seconds ago
  // leaves 1170, shown as 19:30. At exactly 1200 the pick is available. A stamp 30 seconds ahead
  // gives 1230, or 20:30.
  const Case cases[] = {
      {"never picked", 0, 0, today, ""},
      {"yesterday 23:55, now 00:05", kDay - 300, 3, kDay + 300, ""},
      {"ten yesterday", kDay - kHour, 10, today, ""},
      {"ten today, an hour ago", today - kHour, 10, today, "摘完"},
      {"thirty seconds ago", today - 30, 3, today, "#(color,pinzhiblue)19:30#(color,restore)"},
      {"545 seconds left", today - 655, 3, today, "#(color,pinzhiblue)09:05#(color,restore)"},
      {"600 seconds left", today - 600, 3, today, "#(color,pinzhiblue)10:00#(color,restore)"},
      {"5 seconds left", today - 1195, 3, today, "#(color,pinzhiblue)00:05#(color,restore)"},
      {"this very second", today, 3, today, "#(color,pinzhiblue)20:00#(color,restore)"},
      {"twenty minutes ago", today - 1200, 9, today, ""},
      {"thirty seconds ahead of the clock", today + 30, 3, today, "#(color,pinzhiblue)20:30#(color,restore)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    free_picks(c.last, c.count, c.now);
    tick();
    // An empty markup in the table stands for the available state, which has a text of its own.
    const bool available = c.markup.empty();
    EXPECT_EQ(control(kFreeState).markup, available ? "#(color,orange)可摘#(color,restore)" : c.markup);
    // The button can be pressed, and its animation plays, exactly when the pick is available.
    EXPECT_EQ(control(kFreeButton).enabled, available);
    EXPECT_EQ(control(kFreeButton).playing, available);
  }
  // Stamps at the ends of the range neither overflow the wait nor turn it into a pick.
  using growth::FreePick;
  using growth::PeachWnd;
  // The real difference does not fit into 64 bits here, so the wait stops at INT64_MAX. With the
  // stamps swapped, the last pick is long past and the pick is free.
  EXPECT_EQ(PeachWnd::free_pick(INT64_MAX, 0, INT64_MIN, true), (FreePick{FreePick::State::Waiting, INT64_MAX}));
  EXPECT_EQ(PeachWnd::free_pick(INT64_MIN, 0, INT64_MAX, true), (FreePick{FreePick::State::Available, 0}));
}

TEST_F(PeachWndTest, RefreshRunsExactlyWhileTheGardenIsShownAndNeedsAHero) {
  // The host keeps its timers under the function's name and its argument, which here is the window
  // id.
  const auto key = std::pair<std::string, std::int64_t>("peach_flush_time", 822);
  EXPECT_EQ(host().timers().count(key), 0u);
  free_picks(kDay + 10 * kHour - 30, 1, kDay + 10 * kHour);
  window(822).iface().SetVisible(true);
  // The interval is in milliseconds, so advance(0.8) below is exactly one tick.
  EXPECT_EQ(host().timers().at(key), 800);
  EXPECT_EQ(control(kFreeState).markup, "") << "the first refresh comes with the first tick";
  advance(0.8);
  EXPECT_EQ(control(kFreeState).markup, "#(color,pinzhiblue)19:30#(color,restore)");
  // 2.4 seconds have passed in all. The display counts whole seconds: 1200 - 32 = 1168, or 19:28.
  advance(1.6);
  EXPECT_EQ(control(kFreeState).markup, "#(color,pinzhiblue)19:28#(color,restore)");

  host().set_hero_present(false);
  // A marker text that the refresh would overwrite if it still did its work without a hero.
  control(kFreeState).markup = "kept";
  advance(0.8);
  EXPECT_EQ(control(kFreeState).markup, "kept") << "no hero: nothing changes";

  // Hiding has to remove the timer even though there is no hero at this moment.
  window(822).iface().SetVisible(false);
  EXPECT_EQ(host().timers().count(key), 0u);
}

TEST_F(PeachWndTest, FreePickSendsTypeOneAtOnce) {
  // No pick so far, so the free button is available and sends without an ask box.
  free_picks(0, 0, kDay + 10 * kHour);
  window(822).iface().SetVisible(true);
  click(kFreeButton);
  EXPECT_EQ(sent(), std::vector<std::string>{kPick1});
}

TEST_F(PeachWndTest, PaidPicksAskFirstAndSendOnlyOnTheFirstButton) {
  struct Case {
    const char* what;
    std::string_view button;  // a click, or
    std::int64_t event;       // a window event of 822
    const std::string& question;
    const std::string& pick;
  };
  // A row with an event number raises that event on window 822; a row with 0 clicks the button.
  // Both ways must lead to the same question and the same pick.
  const Case cases[] = {
      {"six-thousand-year button", k6KButton, 0, kAsk6K, kPick2},
      {"nine-thousand-year button", k9KButton, 0, kAsk9K, kPick3},
      {"event 82201", {}, 82201, kAsk6K, kPick2},
      {"event 82202", {}, 82202, kAsk9K, kPick3},
  };
  window(822).iface().SetVisible(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second button goes first to show that it sends nothing; then the same question is raised
    // again and accepted.
    for (int answer : {2, 1}) {
      const std::size_t before = sent().size();
      if (c.event)
        host().raise_event("822", c.event, 0, 0);
      else
        click(c.button);
      // Fatal, because the clicks below need the box to be there.
      ASSERT_TRUE(askBoxShown());
      EXPECT_EQ(control("792/Html控件").markup, c.question);
      click(answer == 1 ? "792/按钮1" : "792/按钮2");
      EXPECT_EQ(sentSince(before),
                answer == 1 ? std::vector<std::string>{c.pick} : std::vector<std::string>{});
    }
  }
  // Another event of the window does nothing.
  host().raise_event("822", 82203, 0, 0);
  EXPECT_FALSE(askBoxShown());
}

TEST_F(PeachWndTest, ARememberedAnswerActsWithoutAskingUnderItsOwnKeyOnly) {
  window(822).iface().SetVisible(true);
  // The second button remembered for the six-thousand-year pick: its button does nothing from then on.
  click(k6KButton);
  // The tick has to be set before the answer, as the button closes the box and what is remembered
  // is that button.
  click("792/询问勾");
  click("792/按钮2");
  click(k6KButton);
  // The event shares the remembered answer with the button, so it does not ask either.
  host().raise_event("822", 82201, 0, 0);
  EXPECT_FALSE(askBoxShown());
  EXPECT_TRUE(sent().empty());
  // The nine-thousand-year pick still asks; remembered with the first button it picks at every click.
  click(k9KButton);
  ASSERT_TRUE(askBoxShown());
  click("792/询问勾");
  click("792/按钮1");
  click(k9KButton);
  EXPECT_FALSE(askBoxShown());
  // Two picks: one from the answered box and one from the click after it, which used the
  // remembered answer.
  EXPECT_EQ(sent(), (std::vector<std::string>{kPick3, kPick3}));
}

TEST_F(PeachWndTest, AskBoxCallbacksPickOnlyForTheFirstButton) {
  struct Case {
    const char* callback;
    Value button;
    std::vector<std::string> sent;
  };
  // The callbacks run without a box. The number 1.0 counts as the first button, while nil and the
  // text "1" do not; none of these calls fails.
  const Case cases[] = {
      {"Peach_OnBtnGetReward2", 1, {kPick2}},   {"Peach_OnBtnGetReward2", 2, {}},
      {"Peach_OnBtnGetReward3", 1.0, {kPick3}}, {"Peach_OnBtnGetReward3", Value(), {}},
      {"Peach_OnBtnGetReward3", "1", {}},
  };
  for (const Case& c : cases) {
    const std::size_t before = sent().size();
    EXPECT_TRUE(call(c.callback, {c.button, 0}).ok());
    EXPECT_EQ(sentSince(before), c.sent) << c.callback << " " << to_text(c.button);
  }
}

TEST_F(PeachWndTest, RewardWindowShowsOneGoodsAloneAndTwoAsAPair) {
  struct Slot {
    bool visible;
    host::GoodsId goods;
    const char* name;
  };
  struct Case {
    const char* goods_list;
    Slot single, first, second;
  };
  const Slot hidden{false, 0, ""};
  // The number of goods picks the layout: one uses the single box, two or more use the pair, and
  // an empty list shows the window with no box. Entries after the second are ignored, even a text
  // that is no pair. Goods 99999 have no name, so the box appears with an empty caption.
  const Case cases[] = {
      {"[]", hidden, hidden, hidden},
      {"[[25705,1]]", {true, 25705, "灵宠卡·青羽"}, hidden, hidden},
      {"[[28031,20],[28034,1]]", hidden, {true, 28031, "蟠桃精华"}, {true, 28034, "六千年蟠桃"}},
      {"[[28031,20],[99999,1],[28036,1]]", hidden, {true, 28031, "蟠桃精华"}, {true, 99999, ""}},
      {"[[28031,20],[28034,1],\"not read\"]", hidden, {true, 28031, "蟠桃精华"}, {true, 28034, "六千年蟠桃"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goods_list);
    restart();
    // Black beforehand, so the white expected below must have been set by the reward.
    for (const char* box : {"826/物品2/[0]", "826/物品1/[0]", "826/物品1/[1]"})
      control(box).rb_color = host::XColor{0, 0, 0};
    ASSERT_TRUE(reward(c.goods_list).ok());
    EXPECT_TRUE(window(826).visible);
    // The window is stretched over the whole 1280 x 720 desktop.
    EXPECT_EQ(window(826).rect, (host::XRect{0, 0, 1280, 720})) << "covers the desktop";
    const std::pair<const Slot&, std::pair<const char*, const char*>> slots[] = {
        {c.single, {"826/物品2/[0]", "826/奖励物品名"}},
        {c.first, {"826/物品1/[0]", "826/奖励物品名1"}},
        {c.second, {"826/物品1/[1]", "826/奖励物品名2"}},
    };
    for (const auto& [want, paths] : slots) {
      SCOPED_TRACE(paths.first);
      EXPECT_EQ(control(paths.first).visible, want.visible);
      EXPECT_EQ(control(paths.second).visible, want.visible);
      // A hidden slot is checked for its visibility alone; what it may still hold does not matter.
      if (!want.visible) continue;
      EXPECT_EQ(control(paths.first).item_goods, want.goods);
      EXPECT_EQ(control(paths.first).rb_color, (host::XColor{255, 255, 255}));
      EXPECT_EQ(control(paths.second).text, want.name);
    }
  }
  // A later reward replaces what the window shows.
  ASSERT_TRUE(reward("[[25705,3]]").ok());
  // One goods after a pair: the pair's boxes must be hidden again, or old and new rewards would
  // show together.
  EXPECT_FALSE(control("826/物品1/[0]").visible);
  EXPECT_EQ(control("826/物品2/[0]").item_count, 3);
}

TEST_F(PeachWndTest, ABadRewardFailsThatCallAndLeavesTheWindowAsItWas) {
  ASSERT_TRUE(reward("[[25705,1]]").ok());
  // Hidden but still filled with 25705, so the loop can tell whether a bad message shows the
  // window or alters its contents.
  window(826).iface().SetVisible(false);
  struct Case {
    const char* message;
    const char* error;
  };
  // The list is missing, is a record, has a pair without a count, has an id given as text, or has
  // a second entry that is no pair. In the last case the first pair is good and still must not
  // appear, so the list has to be read completely before the window is touched.
  const Case cases[] = {
      {R"({"module":"peach","msg_code":"OnShowReward"})", "field 'goodsList' is missing"},
      {R"({"module":"peach","msg_code":"OnShowReward","goodsList":{"a":1}})", "goodsList"},
      {R"({"module":"peach","msg_code":"OnShowReward","goodsList":[[28031]]})", "goodsList[0]"},
      {R"({"module":"peach","msg_code":"OnShowReward","goodsList":[["28031",1]]})", "goodsList[0]"},
      {R"({"module":"peach","msg_code":"OnShowReward","goodsList":[[28031,1],7]})", "goodsList[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    expectFailure(c.error);
    EXPECT_FALSE(serverSends(c.message).ok());
    EXPECT_FALSE(window(826).visible);
    EXPECT_TRUE(control("826/物品2/[0]").visible);
    EXPECT_EQ(control("826/物品2/[0]").item_goods, 25705);
  }
  // Another code of the module is ignored without a trace.
  EXPECT_TRUE(serverSends(R"({"module":"peach","msg_code":"peach_GetReward"})").ok());
  EXPECT_TRUE(events("trace").empty());
}

TEST_F(PeachWndTest, ClosingTheRewardTellsWindow985) {
  ASSERT_TRUE(reward("[[25705,1]]").ok());
  // The mark leaves out host events from before the click, so the one reported to window 985 must
  // come from closing.
  const auto before = mark();
  click("826/关闭");
  EXPECT_FALSE(window(826).visible);
  EXPECT_EQ(events("host", before), std::vector<std::string>{"OnEvent 985 985003 0 0"});
}

TEST_F(PeachWndTest, LaunchIconFlashesAtItsShowWhenAFreePickWaits) {
  struct Case {
    const char* what;
    std::int64_t last, count, now;
    bool flashes;
  };
  const std::int64_t today = kDay + 10 * kHour;
  // The flash follows the same rule as the free pick: a new day, or 1200 seconds since the last
  // pick with fewer than ten today.
  const Case cases[] = {
      {"never picked", 0, 0, today, true},
      {"a new day after ten yesterday", kDay - kHour, 10, today, true},
      {"ten today", today - kHour, 10, today, false},
      {"picked a minute ago", today - 60, 4, today, false},
      {"picked twenty minutes ago", today - 1200, 4, today, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Starts as the opposite of what is expected, so the show must really switch it.
    control(kFlash).playing = !c.flashes;
    free_picks(c.last, c.count, c.now);
    host().host_window(kIcon, host::XWIN_EVENT_SHOW);
    EXPECT_EQ(control(kFlash).playing, c.flashes);
    // The clock moving on changes nothing: the flash is decided at the show only.
    host().set_time(c.now + 2 * kHour);
    EXPECT_EQ(control(kFlash).playing, c.flashes);
  }

  // Without a hero the show changes nothing.
  restart();
  host().set_hero_present(false);
  // Left playing on purpose: without a hero the show must not stop the flash either.
  control(kFlash).playing = true;
  host().host_window(kIcon, host::XWIN_EVENT_SHOW);
  EXPECT_TRUE(control(kFlash).playing);
}

TEST_F(PeachWndTest, LaunchIconClickOpensTheShopAndStopsTheFlash) {
  // Before the icon was ever shown there is no flash to stop: the click only opens the shop.
  control(kIcon).visible = true;
  control(kFlash).playing = true;
  click("2014/201401/1099/10990");
  EXPECT_TRUE(window(1032).visible);
  EXPECT_TRUE(control(kFlash).playing);

  // The shop and the icon are put back, so that the second half starts from a real show with a
  // free pick waiting.
  window(1032).iface().SetVisible(false);
  control(kIcon).visible = false;
  free_picks(0, 0, kDay + 10 * kHour);
  host().host_window(kIcon, host::XWIN_EVENT_SHOW);
  ASSERT_TRUE(control(kFlash).playing);
  click("2014/201401/1099/10990");
  EXPECT_TRUE(window(1032).visible);
  EXPECT_FALSE(control(kFlash).playing);
}

// Each handler the host calls by name is a global of that name, bound by name where a control's
// event calls it.
TEST_F(PeachWndTest, ItsHandlersAreGlobalsTheControlsCallByName) {
  // An available pick serves two rows below: the free button must be able to send, and the icon's
  // show must start the flash.
  free_picks(0, 0, kDay + 10 * kHour);
  const auto last_host = [this] { return events("host").back(); };
  // The same reward in two forms: nested lists as direct arguments for Peach_OnShowReward, and a
  // whole JSON record for the message handler.
  const Value one_pair(List{Value(List{Value(25705), Value(3)})});
  const Value reply(std::make_shared<const boost::json::value>(boost::json::parse(
      R"({"module":"peach","msg_code":"OnShowReward","RewardDesc":"x","goodsList":[[28031,20],[28034,1]]})")));
  // A row holds the global's name, the control path with its event, the arguments, a step before
  // the call and the check after it. The two rows with an empty path belong to no control and get
  // their data as arguments. The row for window 822 clears the question first, so the text it
  // finds must be new.
  const ByName cases[] = {
      {"Peach_OnBtnGetReward1", std::string(kFreeButton), host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(sent().back(), kPick1); }},
      {"Peach_OnGetReward2Ask", std::string(k6KButton), host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(control("792/Html控件").markup, kAsk6K); }},
      {"Peach_OnGetReward3Ask", std::string(k9KButton), host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(control("792/Html控件").markup, kAsk9K); }},
      {"OnPeachWndEvent", "822", host::XWIN_EVENT_ON_EVENT, {82201, 0, 0},
       [this] { control("792/Html控件").markup.clear(); },
       [this] { EXPECT_EQ(control("792/Html控件").markup, kAsk6K); }},
      {"Peach_msg_handler", "", host::XWIN_EVENT_CLICK, {reply}, {},
       [this] { EXPECT_EQ(control("826/物品1/[1]").item_goods, 28034); }},
      {"Peach_OnShowReward", "", host::XWIN_EVENT_CLICK, {"x", one_pair}, {},
       [this] { EXPECT_EQ(control("826/物品2/[0]").item_goods, 25705); }},
      {"Reward_OnClose", "826/关闭", host::XWIN_EVENT_CLICK, {}, {},
       [&] { EXPECT_EQ(last_host(), "OnEvent 985 985003 0 0"); }},
      {"SetGodsShopAnimate", std::string(kIcon), host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_TRUE(control(kFlash).playing); }},
  };
  callEachByName(cases);
  // The handler by name takes one message: anything else fails that call.
  expectFailure("peach: the message is no record (got integer)");
  // An integer is no record, so the handler fails with the announced message and does not ignore
  // it.
  call("Peach_msg_handler", {5});
}

TEST(PeachWndLayout, AGardenLayoutWithoutItsFreePickStateFailsTheModulesLoadOnly) {
  std::optional<std::string> data =
      sim::read_text_file(sim::SimHost::default_data_dir() + "/host/peach.json");
  ASSERT_TRUE(data);
  // Must match the data file to the letter, including the comma and line break before it, so that
  // cutting it out leaves valid JSON.
  const std::string html = R"(,
           {"name": "html", "kind": "html", "rect": [40, 260, 150, 30]})";
  const std::size_t at = data->find(html);
  // Stops here if the layout file was reformatted; erasing at npos would throw.
  ASSERT_NE(at, std::string::npos);
  data->erase(at, html.size());
  // A rig of its own, because the altered data has to be there when the modules load.
  sim::SimRig rig(*data, "");
  std::vector<std::string> failures;
  // Keeps the failures that mention this module's path, so the expected list does not depend on
  // the other modules.
  for (const sim::Event& e : rig.host.transcript().events())
    if (e.kind == "failure" && e.text.find("window/peach") != std::string::npos) failures.push_back(e.text);
  EXPECT_EQ(failures,
            std::vector<std::string>{
                "load Data/Scp/logic/window/peach: window 822: panel 0 of PanelMgr3K has no rich text html"});
  // The failed module is not available, while the pet catalogue, loaded beside it, still answers.
  EXPECT_EQ(rig.layer.module<growth::PeachWnd>(), nullptr);
  EXPECT_TRUE(rig.layer.call("Get_Peach_Pet", {1}).ok()) << "the catalogue still answers";
}

}  // namespace
}  // namespace fl::test

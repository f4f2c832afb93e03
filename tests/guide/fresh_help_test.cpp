// New-player guidance: guide flags, task hooks, the welcome and quick-upgrade windows, and every
// guidance chain played step by step in the simulated host from its start to its end.
#include "guide/fresh_help.h"

#include "base/frame.h"
#include "base/main_module.h"
#include "guide/fresh_help_wnd.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

// The host lines of the highlights, as the simulated host writes them.
std::string rect(std::string_view path, int n) {
  // The result is compared with the whole host line, so the spacing and the three closing zeros
  // must match exactly. A highlight with an offset needs `rect2`.
  return "API_ShowWndRect \"" + std::string(path) + "\", " + std::to_string(n) + ", 0, 0, 0";
}
// The second host argument is fixed at 100 here. The offsets come before the size, so `rect2(p, 8,
// 8, 48, 48)` is a 48 by 48 box moved by 8 each way.
std::string rect2(std::string_view path, int dx, int dy, int w, int h) {
  return "API_ShowWndRect2 \"" + std::string(path) + "\", 100, " + std::to_string(dx) + ", " +
         std::to_string(dy) + ", " + std::to_string(w) + ", " + std::to_string(h);
}
std::string goods_rect(int goods) {
  return "API_ShowGoodsRect " + std::to_string(goods) + ", 10, 10, 0, 0";
}
// These strings feed `kChainCases`, which is also initialised at run time. Within one source file
// that happens in order of definition, so they must stay above the table.
const std::string kOff = "API_RemoveScreenEffect";
// Both tracker hints point at the same control and differ only in their rectangle. The numbers are
// what tells an acceptance or completion hint from a continue hint.
const std::string kTaskHint = rect2("70/7004/70040", -8, -5, 200, 70);
const std::string kContinueHint = rect2("70/7004/70040", 0, 0, 180, 70);

class FreshHelpTest : public LayerTest {
 protected:
  // The pointer is dereferenced unchecked, so the guidance module must be loaded in the table the
  // test runs with.
  guide::FreshHelp& guide() { return *runtime().module<guide::FreshHelp>(); }
  void hero(std::string_view json) { host().apply_hero(boost::json::parse(json).as_object()); }
  void accept(std::int64_t task) { call("OnAcceptTask", {task}); }
  // Reads through the script global. An empty value means the flag was never armed, 0 means armed
  // and 1 means done.
  Value flag(std::string_view key) { return call("GetIsFreshHelpFlag", {key}).value; }

  // What the guidance did since a mark: highlights, their removal, windows shown and hidden, window
  // events and trace lines, leaving out the window the player's own show or hide step names.
  std::vector<std::string> effects_since(std::size_t from, std::string_view own = {}) {
    // Keeps events in the order they happened, so a comparison also checks that a highlight is
    // removed before the next one is placed. Host and trace lines go in as they are, while window
    // events get "show " or "hide " in front.
    std::vector<std::string> out;
    for (const sim::Event& e : events_since(from)) {
      // Only an exact path match is left out. Clicking 820/821/821001 still reports "hide 820",
      // because that is the guidance's doing and not the click's own path.
      if ((e.kind == "show" || e.kind == "hide") && e.text == own) continue;
      if (e.kind == "trace" && e.text == "GetActCfgFromServer") continue;  // the activity step of the login
      if (e.kind == "show" && e.text == "2013/201301/1047") continue;      // the money-management step's icon
      if (e.kind == "host" || e.kind == "trace") out.push_back(e.text);
      if (e.kind == "show" || e.kind == "hide") out.push_back(e.kind + " " + e.text);
    }
    return out;
  }
  // The running timers but those that tick for the life of the client, started at load (the
  // activity centre's clock and tab refreshes, the PvP launch icon's minute tick...).
  std::vector<std::pair<std::string, std::int64_t>> guidance_timers() {
    // Timers are compared by key alone, so one from the load stays excluded even if its period has
    // changed.
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const auto& [key, period] : host().timers())
      if (!load_timers_.count(key)) out.push_back(key);
    return out;
  }
  // Taken once when the fixture is built and not renewed by `restart()`. It works across restarts
  // because a reload is expected to start its lasting timers under the same keys.
  const std::map<std::pair<std::string, std::int64_t>, std::int64_t> load_timers_ = host().timers();
  // Lists the waiting steps in registration order and keeps duplicates, so two waiting
  // RemoveHelpEffect triggers show up as two entries.
  std::vector<std::string> pending_steps() {
    std::vector<std::string> out;
    for (const sim::SimTrigger& t : host().triggers())
      out.push_back(t.step);
    return out;
  }
};

// ---- the chains ---------------------------------------------------------------------------------

// One move of the player, the host or the server, and what the guidance does in answer.
struct Move {
  // Accept, LevelUp, Guide and Advance read `n`; Call, Data, Show, Hide and Click read `what`. A
  // new kind needs a case in the test's switch as well.
  enum Kind { Accept, Call, LevelUp, Data, Show, Hide, Click, Guide, Advance } kind;
  std::string what;  // path, global or host data
  std::int64_t n = 0;
  std::vector<std::string> effects;
};
Move accepted(std::int64_t task, std::vector<std::string> e = {}) {
  return {Move::Accept, "", task, std::move(e)};
}
Move called(std::string name, std::vector<std::string> e = {}) {
  return {Move::Call, std::move(name), 0, std::move(e)};
}
Move level_up(std::int64_t level, std::vector<std::string> e = {}) {
  return {Move::LevelUp, "", level, std::move(e)};
}
// Takes no effects, which makes the expectation an empty list: changing the host's data must not
// move the guidance by itself.
Move host_data(std::string json) {
  return {Move::Data, std::move(json), 0, {}};
}
Move shown(std::string path, std::vector<std::string> e = {}) {
  return {Move::Show, std::move(path), 0, std::move(e)};
}
Move hidden(std::string path, std::vector<std::string> e = {}) {
  return {Move::Hide, std::move(path), 0, std::move(e)};
}
Move clicked(std::string path, std::vector<std::string> e = {}) {
  return {Move::Click, std::move(path), 0, std::move(e)};
}
// The event is stored as a plain integer in `n` and cast back when the move is played.
Move guided(host::enFreshmanHelpEvent event, std::vector<std::string> e = {}) {
  return {Move::Guide, "", event, std::move(e)};
}
Move waited(std::int64_t ms, std::vector<std::string> e = {}) {
  return {Move::Advance, "", ms, std::move(e)};
}

// A case without a flag also skips the check that its first step stays quiet, so `first_step` may
// then be empty.
struct ChainCase {
  std::string name;
  std::string hero;  // hero state first ("" for the bundled hero)
  std::vector<Move> road;
  std::vector<std::string> pending;  // the triggers still waiting at the end
  std::string flag;                  // the chain's guide flag ("" for none): 1 at the end
  std::string first_step;            // with a flag: runs no more once it is done
};

// Each step lists everything the guidance does in answer, so an empty list is a claim too. For pet
// aptitude washing, accepting 1140 and showing 802 do nothing visible; showing 802/1091 highlights
// its first button; a click on it removes that highlight and places the next; the last click only
// removes. The strengthening case waits 499 ms and then 1 ms to pin the tooltip poll at 500 ms.
// The token case waits 5000 ms more to show that polling has stopped.
const ChainCase kChainCases[] = {
    {"pet aptitude washing",
     "",
     {accepted(1140), shown("802"), shown("802/1091", {rect("802/1091/1091001", 100)}),
      clicked("802/1091/1091001", {kOff, rect("802/1091/1091002", 100)}),
      clicked("802/1091/1091002", {kOff, rect("802/80203", 100)}), clicked("802/80203", {kOff})},
     {},
     "xisui",
     "OnPet_XiSuiGuide"},
    {"equipment strengthening (the tooltip's use button on the way)",
     "",
     {accepted(1154), shown("102"), shown("102/261", {rect("102/10210/3", 100)}), shown("77"), waited(499),
      waited(1, {rect("77/4", 100)}), clicked("77/4", {kOff}),
      guided(host::enFreshmanHelpEvent_EquipGrade_AddEquip, {rect("102/261/26103", 100)}),
      clicked("102/261/26103", {kOff, rect("102/10202", 100)}), clicked("102/10202", {kOff})},
     {},
     "qianghua",
     "OnSkill_QiangHuaGuide"},
    {"daily sign-in",
     "",
     {accepted(1159), shown("820", {"show 820/821", "OnSign_StartGuide ---- ", rect("820/821/821001", 100)}),
      clicked("820/821/821001", {"hide 820", "hide 820/821", kOff})},
     {},
     "qiandao",
     "OnSign_StartGuide"},
    {"peach garden with the free pick due (the shop main window opens on it; hiding it stops its refresh)",
     "",
     {accepted(1165), shown("1032", {"show 1032/822", rect("1032/822/8221/0/2", 100), "show 1032/问号"}),
      clicked("1032/822/8221/0/2", {kOff}), hidden("1032/822")},
     {},
     "peach",
     "OnSign_PeachGuide"},
    {"gem compose for a sword knight",
     R"({"props": {"enProp_Actor_Occupation": 4}, "bag": [{"goods": 23031, "uid": 20001}, {"goods": 23021, "uid": 20002}]})",
     {accepted(1169), shown("102"), shown("102/264", {rect("102/10201/8", 100)}),
      clicked("102/10201/8", {kOff, rect2("102/10204", 8, 8, 48, 48)}), shown("77"),
      waited(500, {rect("77/4", 100)}), clicked("77/4", {kOff}), shown("102/266"),
      guided(host::enFreshmanHelpEvent_EquipGemCompose_AddEquip, {rect("102/266/26606", 100)}),
      clicked("102/266/26606", {kOff, rect("102/266/26603", 100)}),
      clicked("102/266/26603", {kOff, rect("102/10202", 100)}), clicked("102/10202", {kOff})},
     {},
     "baoshihecheng",
     "OnWorkSkill_OnOpenGemInlayWnd"},
    {"goods compose (the tooltip never opened)",
     R"({"bag": [{"goods": 21033, "uid": 20003}]})",
     {accepted(1150), shown("102"), shown("102/286", {rect2("102/10204", 120, 64, 48, 48)}),
      guided(host::enFreshmanHelpEvent_EquipGoodsCompose_AddGoods, {rect("102/286/28611", 100)}),
      clicked("102/286/28611", {kOff, rect("102/10202", 100)}), clicked("102/10202", {kOff})},
     {"Delay_ClickTips"},
     "hecheng",
     "GoodsComposeWnd_Open"},
    {"equipment tempering",
     "",
     {accepted(1179), shown("102"), shown("102/282", {rect2("102/10210/3", 10, -10, 165, 90)}),
      guided(host::enFreshmanHelpEvent_EquipAdvance_AddEquip, {rect("102/282/28219", 100)}),
      clicked("102/282/28219", {kOff, rect("102/10202", 100)}), clicked("102/10202", {kOff})},
     {},
     "cuilian",
     "EquipAdvance_Open"},
    {"demon-slayer token",
     "",
     {accepted(1425), shown("81", {goods_rect(21003), "show 81/289"}), shown("77"),
      waited(500, {rect("77/4", 100)}), waited(5000), clicked("77/4", {kOff, rect("81/81004", 100)}),
      clicked("81/81004", {kOff})},
     {},
     "chumo",
     "OnActorMainWnd_Open"},
    {"auto-battle confirmation",
     "",
     {accepted(1423), shown("730", {rect("730/0", 100)}), clicked("730/0", {kOff})},
     {},
     "guaji",
     "Guaji_OnMsgBoxShow"},
    {"cultivation skills (the realm chain stays armed)",
     "",
     {accepted(2504), shown("95"), shown("95/97", {rect("95/97/97100/971001/0/0", 10)}),
      clicked("95/97/97100/971001/0/0", {kOff, rect("95/97/97017", 10)}), clicked("95/97/97017", {kOff})},
     {"XiuWeiJingJieWnd_OnOpen"},
     "xiuweijineng",
     "XiuWeiJiNengWnd_OnOpen"},
    {"cultivation realm (its first step goes straight on)",
     "",
     {accepted(2504), shown("95"), shown("95/98", {rect("95/98/9807", 10)}),
      clicked("95/98/9807", {kOff, rect("95/95000", 10)}), clicked("95/95000", {kOff})},
     {"XiuWeiJiNengWnd_OnOpen"},
     "xiuweijingjie",
     "XiuWeiJingJieWnd_OnOpen"},
    {"clans, armed at level 31",
     "",
     {level_up(31, {"CheckPacketEquipTip"}), shown("360", {rect("360/36000/4", 100)}),
      clicked("360/36000/4", {kOff, rect("1041/104110", 100)}), shown("1041"),
      clicked("1041/104110", {kOff})},
     {},
     "gonghui",
     "Relation_Open"},
    {"special shop page",
     "",
     {accepted(1182), shown("1032", {"show 1032/822", "show 1032/问号", "OnEvent 1032 82005 0 0", "hide 1032/822",
                                     "show 1032/1025", "hide 1032/问号"})},
     {},
     "shengong",
     "OnShenGongWnd_FirstOpen"},
    {"skill learning, again at the next show",
     "",
     {host_data(R"({"tasks": {"held": [1411]}})"), accepted(1411),
      shown("95", {rect("95/90/90029/90025/1/0", 10)}),
      clicked("95/90/90029/90025/1/0", {kOff, rect("95/90/90017", 10)}),
      clicked("95/90/90017", {kOff, rect("95/95000", 10)}), clicked("95/95000", {kOff, kContinueHint}),
      hidden("95"), shown("95", {rect("95/90/90029/90025/1/0", 10)})},
     {"RemoveHelpEffect", "RemoveHelpEffect", "LearnSkill_Guid_1"},
     "",
     ""},
    {"friends, at every show",
     "",
     {accepted(1418), shown("998", {rect("998/99806", 10)}), clicked("998/99806", {kOff}), hidden("998"),
      shown("998", {rect("998/99806", 10)})},
     {"RemoveHelpEffect"},
     "",
     ""},
    {"money tree, until its task is complete",
     "",
     {host_data(R"({"tasks": {"held": [1420]}})"), accepted(1420, {kTaskHint}),
      shown("971", {rect("971/97105", 10)}), clicked("971/97105", {kOff, rect("971/97104", 10)}),
      clicked("971/97104", {kOff, kContinueHint}), host_data(R"({"tasks": {"completed": [1420]}})"),
      hidden("971"), shown("971")},
     {"RemoveHelpEffect"},
     "",
     ""},
    {"new mail, read on the mail page",
     "",
     {called("OnGet_New_Email", {"show 81", "show 81/289", rect("81/81005/1", 15)}),
      shown("81/83", {rect("81/83/83034", 15)}), shown("1015", {kOff})},
     {},
     "",
     ""},
    {"new mail, the character window closed instead",
     "",
     {shown("1015"),
      called("OnGet_New_Email", {"show 81", "show 81/289", "hide 1015", rect("81/81005/1", 15)}),
      hidden("81", {kOff, "show 1015", "hide 81/289"})},
     {},
     "",
     ""},
    {"welcome guide of a new hero",
     R"({"level": 12, "map": 3})",
     {host_data(R"({"tasks": {"held": [1400]}})"),
      called("On_HeroLogin", {"show 1090", rect("1090/109001", 100)}),
      clicked("1090/109001", {"hide 1090", kOff, kContinueHint})},
     {"RemoveHelpEffect"},
     "",
     ""},
};

// Plays the table above. Each case is checked after every move and then once more at its end, for
// triggers, timers and the flag.
TEST_F(FreshHelpTest, EveryChainRunsStepByStepFromItsStartToItsEnd) {
  for (const ChainCase& c : kChainCases) {
    SCOPED_TRACE(c.name);
    // Flags and triggers outlast a chain, so each case starts from a fresh load. The hero state
    // follows at once, because steps such as the gem highlight read the occupation and the bag.
    restart();
    if (!c.hero.empty()) hero(c.hero);
    for (const Move& m : c.road) {
      // Marked anew for every move, so an effect that comes one step early or late fails at that
      // step and is not lost in a total.
      const std::size_t from = mark();
      switch (m.kind) {
        case Move::Accept: accept(m.n); break;
        case Move::Call: call(m.what); break;
        case Move::LevelUp:
          // The level is set before the hook is called, so the hook already sees 31 in the clan
          // case.
          setLevel(m.n);
          call("On_HeroLevelUp");
          break;
        case Move::Data: hostData(m.what); break;
        // Sends the show event straight to the given path, so a road has to list a parent and its
        // page as separate moves, as with 102 and then 102/261.
        case Move::Show: host().host_window(m.what, host::XWIN_EVENT_SHOW); break;
        case Move::Hide: host().host_window(m.what, host::XWIN_EVENT_HIDE); break;
        case Move::Click: click(m.what); break;
        case Move::Guide: host().guidance_event(static_cast<host::enFreshmanHelpEvent>(m.n)); break;
        case Move::Advance: host().advance_ms(m.n); break;
      }
      // The move's own path is passed along so that its show or hide is not counted as the
      // guidance's answer. The message joins `what` and `n`, of which most moves fill just one.
      EXPECT_EQ(effects_since(from, m.what), m.effects) << "after " << m.what << m.n;
    }
    EXPECT_EQ(pending_steps(), c.pending);
    // Chains through the tooltip start a polling timer. It has to be gone at the end, or it could
    // place a highlight after the chain is over.
    EXPECT_TRUE(guidance_timers().empty()) << "a tooltip timer still runs";
    // A finished chain leaves its flag at 1. Calling its first step by hand must then give no host
    // line and no new trigger, since the step goes by the flag and not merely by having been
    // triggered.
    if (!c.flag.empty()) {
      EXPECT_EQ(flag(c.flag), Value(1));
      const std::size_t from = mark();
      call(c.first_step);
      for (const sim::Event& e : events_since(from))
        EXPECT_NE(e.kind, "host") << "a chain runs once per arming: " << e.text;
      EXPECT_EQ(pending_steps(), c.pending);
    }
  }
}

TEST_F(FreshHelpTest, PeachWindowShownWithoutAFreePickSpendsItsTriggerAndKeepsTheFlagArmed) {
  // The shop main window opens on the garden; the free pick was made a minute ago, so the
  // garden's first refresh disables its button. Closing hides 1032 alone.
  constexpr std::int64_t kNow = 1798761600;  // 2027-01-01 08:00 in the host's time zone
  // The clock is set first because the last pick is given relative to it: 60 seconds ago, with one
  // pick made, so the next is not yet due.
  host().set_time(kNow);
  setProp(host::enProp_Actor_Peach1_Last_time, kNow - 60);
  setProp(host::enProp_Actor_Peach1_GetNum, 1);
  // Opens the window through the host's own call, so the shop picks its page itself. The chain
  // test sends bare show events instead.
  host().ShowWnd(1032, 1);
  // Gives the garden's refresh time to run. The assertion after it makes sure that the button
  // really is disabled before the guidance is tried.
  advance(0.8);
  ASSERT_FALSE(control("1032/822/8221/0/2").enabled);
  click("1032/关闭按钮");

  // Arms the flag and one show trigger on the garden. The page was left shown by the earlier
  // close, so the next opening first hides it and then shows it, and that show fires the trigger.
  accept(1165);
  std::size_t from = mark();
  host().ShowWnd(1032, 1);
  EXPECT_EQ(effects_since(from, "1032"), (std::vector<std::string>{"hide 1032/822", "show 1032/822"}))
      << "no highlight on a disabled button";
  // The step found nothing to highlight, so the flag stays armed although its trigger has been
  // used up. Accepting the task again would be needed to register another.
  EXPECT_EQ(flag("peach"), Value(0));
  EXPECT_TRUE(host().triggers().empty());

  // Due again: the next opening places nothing, the trigger is spent.
  setProp(host::enProp_Actor_Peach1_Last_time, kNow - 1300);
  advance(0.8);
  ASSERT_TRUE(control("1032/822/8221/0/2").enabled);
  click("1032/关闭按钮");
  from = mark();
  host().ShowWnd(1032, 1);
  EXPECT_EQ(effects_since(from, "1032"), (std::vector<std::string>{"hide 1032/822", "show 1032/822"}));
}

// The bag lists 23031 first and 23021 second, which puts their boxes at x 8 and x 64. Occupations
// 4 and 6 are led to the first box, 3 and 5 to the second.
TEST_F(FreshHelpTest, GemHighlightFollowsTheOccupation) {
  struct Case {
    int occupation;
    std::string highlight;
  };
  const Case cases[] = {
      {3, rect2("102/10204", 64, 8, 48, 48)},  // goods 23021
      {4, rect2("102/10204", 8, 8, 48, 48)},   // goods 23031
      {5, rect2("102/10204", 64, 8, 48, 48)},
      {6, rect2("102/10204", 8, 8, 48, 48)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.occupation);
    restart();
    hero(R"({"props": {"enProp_Actor_Occupation": )" + std::to_string(c.occupation) +
         R"(}, "bag": [{"goods": 23031, "uid": 20001}, {"goods": 23021, "uid": 20002}]})");
    const std::size_t from = mark();
    // Calls the step directly, so neither an accepted task nor an earlier click is needed to reach
    // it.
    call("OnWorkSkill_ClickGem");
    EXPECT_EQ(effects_since(from), std::vector<std::string>{c.highlight});
  }
}

TEST_F(FreshHelpTest, ABagItemNotShownSkipsItsHighlightButNotTheStepsTriggers) {
  struct Case {
    const char* name;
    const char* bag;
  };
  // Two separate lookups can fail: finding the goods in the hero's bag, and finding the box with
  // that item's uid. Uid 777 passes the first and fails the second, while the goods compose chain
  // uses 20003, which has a box.
  const Case cases[] = {
      {"the bag lacks the goods", R"({"bag": []})"},
      {"the crafting bag shows no box for it", R"({"bag": [{"goods": 21033, "uid": 777}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    hero(c.bag);
    accept(1150);
    host().host_window("102", host::XWIN_EVENT_SHOW);
    const std::size_t from = mark();
    host().host_window("102/286", host::XWIN_EVENT_SHOW);
    EXPECT_EQ(effects_since(from, "102/286"), std::vector<std::string>{});
    // Both follow-up triggers are registered although nothing was highlighted, so the player can
    // still go on with the chain from the compose window or the tooltip.
    EXPECT_EQ(pending_steps(), (std::vector<std::string>{"GoodsComposeWnd_ClickCompose", "Delay_ClickTips"}));
  }
}

// The second start at 0.3 s moves the polls to 0.8 s and 1.3 s after the first. The tooltip
// appears between them, so the first poll finds nothing and the second places the highlight.
TEST_F(FreshHelpTest, TooltipTimerPollsUntilTheTooltipShowsAndRestartsOnASecondStart) {
  call("Delay_ClickTips");
  advance(0.3);
  call("Delay_ClickTips");  // restarts: due half a second from now
  advance(0.4);
  EXPECT_EQ(host().highlight(), "");
  advance(0.1);
  EXPECT_EQ(host().highlight(), "") << "polled once without the tooltip";
  // One timer is left after two starts: the second call replaced the first timer, and a poll
  // without a tooltip keeps it running.
  EXPECT_EQ(guidance_timers().size(), 1u);
  host().host_window("77", host::XWIN_EVENT_SHOW);
  advance(0.5);
  EXPECT_EQ(host().highlight(), "77/4");
  // Finding the tooltip ends the polling and leaves a single trigger, which waits for the click on
  // the button.
  EXPECT_TRUE(guidance_timers().empty());
  ASSERT_EQ(host().triggers().size(), 1u);
  EXPECT_EQ(host().triggers()[0].group, "OnClick_Tips");
}

// ---- flags and arming ---------------------------------------------------------------------------

TEST_F(FreshHelpTest, AcceptingATaskArmsItsFlagsAndTriggers) {
  // A show trigger as "path -> step (group)".
  using Trigger = std::string;
  struct Case {
    std::int64_t task;
    std::vector<std::string> flags;
    std::vector<Trigger> triggers;
  };
  // Step and group are separate names: the peach step is registered in the sign-in step's group.
  // Task 2504 arms two flags and two triggers at once, and 1145 arms a flag alone.
  const Case cases[] = {
      {1140, {"xisui"}, {"802/1091 -> OnPet_XiSuiGuide (OnPet_XiSuiGuide)"}},
      {1154, {"qianghua"}, {"102/261 -> OnSkill_QiangHuaGuide (OnSkill_QiangHuaGuide)"}},
      {1159, {"qiandao"}, {"820/821 -> OnSign_StartGuide (OnSign_StartGuide)"}},
      {1165, {"peach"}, {"1032/822 -> OnSign_PeachGuide (OnSign_StartGuide)"}},
      {1169, {"baoshihecheng"}, {"102/264 -> OnWorkSkill_OnOpenGemInlayWnd (OnWorkSkill)"}},
      {1150, {"hecheng"}, {"102/286 -> GoodsComposeWnd_Open (GoodsComposeWnd)"}},
      {1179, {"cuilian"}, {"102/282 -> EquipAdvance_Open (EquipAdvance)"}},
      {1425, {"chumo"}, {"81 -> OnActorMainWnd_Open (OnActorMainWnd)"}},
      {1423, {"guaji"}, {"730 -> Guaji_OnMsgBoxShow (Guaji_OnMsgBoxShow)"}},
      {2504,
       {"xiuweijineng", "xiuweijingjie"},
       {"95/97 -> XiuWeiJiNengWnd_OnOpen (XiuWeiJiNengWnd)",
        "95/98 -> XiuWeiJingJieWnd_OnOpen (XiuWeiJingJieWnd)"}},
      {1182, {"shengong"}, {"1032 -> OnShenGongWnd_FirstOpen (ShenGong)"}},
      {1145, {"activity"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    restart();
    // Checked before accepting, because an absent flag and an armed one are different states.
    for (const std::string& key : c.flags)
      EXPECT_EQ(flag(key), Value()) << key << " absent before";
    accept(c.task);
    for (const std::string& key : c.flags) {
      EXPECT_EQ(flag(key), Value(0)) << key;
      // Marks the flag as done, so the second acceptance has to bring it back from 1 to 0 and not
      // just leave a 0 in place.
      call("SetIsFreshHelpFlag", {key, 1});
    }
    accept(c.task);  // armed again, also from done
    std::vector<Trigger> registered;
    for (const sim::SimTrigger& t : host().triggers()) {
      EXPECT_EQ(t.kind, host::XWIN_EVENT_SHOW);
      registered.push_back(t.path + " -> " + t.step + " (" + t.group + ")");
    }
    // Accepting twice does not merge triggers. The full list is expected twice in a row, so 2504
    // gives skills, realm, skills, realm.
    std::vector<Trigger> twice = c.triggers;
    twice.insert(twice.end(), c.triggers.begin(), c.triggers.end());
    EXPECT_EQ(registered, twice);
    for (const std::string& key : c.flags)
      EXPECT_EQ(flag(key), Value(0)) << key << " armed again";
  }
}

TEST_F(FreshHelpTest, TaskHooksBindTheShowHandlersOfTheirHostWindowsByName) {
  accept(1409);
  accept(1418);
  accept(1420);
  // The handler is bound by the name of a global and not as a function value, so these names must
  // go on matching the globals.
  EXPECT_EQ(window(95).handlers[host::XWIN_EVENT_SHOW].by_name, "LearnSkill_Start");
  EXPECT_EQ(window(998).handlers[host::XWIN_EVENT_SHOW].by_name, "AddFriend_Start");
  EXPECT_EQ(window(971).handlers[host::XWIN_EVENT_SHOW].by_name, "MoneyTree_Start");

  // Accepting the task with window 998 gone must neither fail nor create the window again.
  host().destroy(window(998));
  accept(1418);  // a host window the hook cannot find: the binding is skipped
  EXPECT_EQ(host().window(998), nullptr);
}

TEST_F(FreshHelpTest, SkillLearningNeedsItsControlShownAndAnOpenTask) {
  struct Case {
    const char* name;
    const char* tasks;
    bool hide_control;
    bool highlights;
  };
  // What counts is whether a guided task is held and not complete in the host's data, not which
  // task was accepted. In the third row 1412 is accepted but not held, and the highlight still
  // comes because 1410 is open.
  const Case cases[] = {
      {"task held", R"({"held": [1412]})", false, true},
      {"task complete", R"({"held": [1412], "completed": [1412]})", false, false},
      {"one of the others open", R"({"held": [1409, 1410], "completed": [1409]})", false, true},
      {"no task", R"({})", false, false},
      {"control hidden", R"({"held": [1412]})", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    hostData(std::string(R"({"tasks": )") + c.tasks + "}");
    // Hidden after the restart, which would otherwise load the control anew. Here the task is
    // open, so visibility alone decides.
    if (c.hide_control) control("95/90/90029").visible = false;
    accept(1412);
    host().host_window("95", host::XWIN_EVENT_SHOW);
    EXPECT_EQ(host().highlight(), c.highlights ? "95/90/90029/90025/1/0" : "");
  }
}

TEST_F(FreshHelpTest, FlagsThroughTheirGlobalsAndTheTypedApi) {
  EXPECT_EQ(flag("activity"), Value());
  // Taking succeeds only from the armed state, so an absent flag gives false just as a done one
  // does.
  EXPECT_FALSE(guide().take_armed_flag("activity"));
  accept(1145);
  EXPECT_TRUE(host().triggers().empty()) << "the activity flag arms no trigger";
  EXPECT_EQ(guide().GetIsFreshHelpFlag("activity"), guide::GuideFlag::Armed);
  // A successful take also moves the flag from armed to done. That is why the second take fails
  // and the global then reads 1.
  EXPECT_TRUE(guide().take_armed_flag("activity"));
  EXPECT_FALSE(guide().take_armed_flag("activity")) << "once per arming";
  EXPECT_EQ(flag("activity"), Value(1));
  call("SetIsFreshHelpFlag", {"activity", 0});
  EXPECT_EQ(guide().GetIsFreshHelpFlag("activity"), guide::GuideFlag::Armed);

  // Both refusals are script failures: 2 is outside the two allowed states, and 5 is not a text
  // key. The flag was set to 0 just before, so the last check shows that the refused 2 was not
  // stored.
  expectFailure("SetIsFreshHelpFlag: a guide flag is 0 (armed) or 1 (done), got 2");
  expectFailure("GetIsFreshHelpFlag: key");
  call("SetIsFreshHelpFlag", {"activity", 2});
  call("GetIsFreshHelpFlag", {5});
  EXPECT_EQ(flag("activity"), Value(0)) << "a refused value changes nothing";
}

// ---- hints --------------------------------------------------------------------------------------

TEST_F(FreshHelpTest, TrackerHintsOnAcceptanceAndCompletion) {
  enum Hook { Accept, Finish, Continue };
  struct Case {
    const char* name;
    bool gift_shown;
    Hook hook;
    std::int64_t task;
    // Passed to the completion hook alone: empty stands for no kind given, and 2 is the kill
    // objective that gets no hint.
    Value objective;
    std::vector<std::string> effects;
    std::string group;
  };
  // Acceptance and completion go by different lists: 1402 is hinted when accepted but not when
  // completed, and 1418 the other way round. The continue hint shares the completion hook's
  // trigger group, so a group does not tell which hook placed it.
  const Case cases[] = {
      {"accepted, listed", false, Accept, 1402, {}, {kTaskHint}, "OnAcceptTask"},
      {"accepted, not listed", false, Accept, 1418, {}, {}, ""},
      {"accepted while the gift window shows", true, Accept, 1402, {}, {}, ""},
      {"completed, listed", false, Finish, 1418, 1, {kTaskHint}, "OnFinishTask"},
      {"completed without an objective kind", false, Finish, 1400, {}, {kTaskHint}, "OnFinishTask"},
      {"completed kill task", false, Finish, 1418, 2, {}, ""},
      {"completed, not listed", false, Finish, 1402, 1, {}, ""},
      {"completed while the gift window shows", true, Finish, 1418, 1, {}, ""},
      {"tracker hint asked for", false, Continue, 0, {}, {kContinueHint}, "OnFinishTask"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // Setting the field directly makes the window count as shown without producing a show event
    // that would end up among the effects.
    if (c.gift_shown) window(491).visible = true;
    const std::size_t from = mark();
    switch (c.hook) {
      case Accept: accept(c.task); break;
      case Finish: call("OnFinishTask", {c.task, c.objective}); break;
      case Continue: call("OnContinueTask"); break;
    }
    EXPECT_EQ(effects_since(from), c.effects);
    // A placed hint brings exactly one trigger, which clears it at the next mouse release
    // anywhere. Where no hint is placed, no trigger may be left behind.
    ASSERT_EQ(host().triggers().size(), c.group.empty() ? 0u : 1u);
    if (c.group.empty()) continue;
    EXPECT_EQ(host().triggers()[0].step, "RemoveHelpEffect");
    EXPECT_EQ(host().triggers()[0].kind, host::enFreshmanHelpEvent_GlobalMouseUp);
    EXPECT_EQ(host().triggers()[0].group, c.group);
  }
}

// Accepting 1420 normally gives the tracker hint, as the money tree chain shows. With window 491
// up that hint is missing, yet the show handler of 971 is still bound and highlights its button.
TEST_F(FreshHelpTest, AnAcceptedTaskArmsItsChainEvenWhenTheGiftWindowHidesTheHint) {
  window(491).visible = true;
  hostData(R"({"tasks": {"held": [1420]}})");
  const std::size_t from = mark();
  accept(1420);
  host().host_window("971", host::XWIN_EVENT_SHOW);
  EXPECT_EQ(effects_since(from, "971"), std::vector<std::string>{rect("971/97105", 10)});
}

TEST_F(FreshHelpTest, FinishDialogueHintNeedsBothItsButtonsShown) {
  struct Case {
    std::int64_t task;
    bool other_shown;
    bool hint;
  };
  // Tasks 1405, 0 and 1423 get the hint while 1424 does not, even with both buttons shown. The
  // last row repeats 1405 with the second button hidden.
  const Case cases[] = {
      {1405, true, true}, {0, true, true}, {1423, true, true}, {1424, true, false}, {1405, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    restart();
    host().host_window("460", host::XWIN_EVENT_SHOW);
    // The highlight goes on 4600602, but its neighbour 4600604 has to be visible too. Showing the
    // window first lets this line have the last word on that button.
    control("460/46006/4600604").visible = c.other_shown;
    const std::size_t from = mark();
    call("FreshmanHelpFinishTask", {c.task});
    EXPECT_EQ(effects_since(from),
              c.hint ? std::vector<std::string>{rect("460/46006/4600602", 100)} : std::vector<std::string>{});
    if (c.hint) {
      EXPECT_EQ(host().triggers().at(0).group, "FreshmanHelpFinishTask");
    }
  }
}

TEST_F(FreshHelpTest, FunctionOpenHintWhileAGuidedTaskIsHeld) {
  const std::size_t from = mark();
  // The first call, with no guided task held, registers nothing, so the single trigger counted
  // below belongs to the second call.
  call("OnClickNewFunctionGuid");
  EXPECT_EQ(effects_since(from), std::vector<std::string>{});
  hostData(R"({"tasks": {"held": [1421, 1418]}})");
  call("OnClickNewFunctionGuid");
  EXPECT_EQ(effects_since(from), std::vector<std::string>{rect("1089/108904", 100)});
  ASSERT_EQ(host().triggers().size(), 1u) << "one hint, however many tasks are held";
  EXPECT_EQ(host().triggers()[0].group, "OnClickNewFunctionGuid");
}

// ---- login and level-up -------------------------------------------------------------------------

TEST_F(FreshHelpTest, WelcomeGuideOnlyOnTheFirstMapBelowLevel20) {
  struct Case {
    const char* name;
    int map, level;
    bool task;
    std::vector<std::string> effects;
  };
  // Map and level are checked before the task. On map 3 below level 20 without task 1400, the
  // tracker hint takes the place of the window; on another map or from level 20 on, nothing
  // happens at all.
  const Case cases[] = {
      {"new hero with task 1400", 3, 12, true, {"show 1090", rect("1090/109001", 100)}},
      {"another map", 4, 12, true, {}},
      {"level 20", 3, 20, true, {}},
      {"task 1400 not held", 3, 19, false, {kContinueHint}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Login and accepting task 1400 must lead to the same result, so each row is played both ways,
    // each time from a fresh load.
    for (bool by_task : {false, true}) {
      restart();
      hero(R"({"map": )" + std::to_string(c.map) + R"(, "level": )" + std::to_string(c.level) + "}");
      if (c.task) hostData(R"({"tasks": {"held": [1400]}})");
      const std::size_t from = mark();
      // Both sides of the conditional have to be void, hence the cast on the login.
      by_task ? accept(1400) : (void)login();
      EXPECT_EQ(effects_since(from), c.effects) << (by_task ? "accepting task 1400" : "login");
    }
  }
}

// The order of the two triggers is fixed here on purpose. In the welcome chain the same click
// first removes the highlight and then places the tracker hint, so the new hint is not wiped by
// the clearing.
TEST_F(FreshHelpTest, WelcomeWindowCoversTheDesktopAndRegistersItsClickBeforeItsClearing) {
  hero(R"({"map": 3, "level": 1})");
  hostData(R"({"tasks": {"held": [1400]}})");
  login();
  EXPECT_EQ(window(1090).rect, (host::XRect{0, 0, 1280, 720}));
  ASSERT_EQ(host().triggers().size(), 2u);
  EXPECT_EQ(host().triggers()[0].step, "OnContinueTask");
  EXPECT_EQ(host().triggers()[0].group, "");
  EXPECT_EQ(host().triggers()[1].step, "RemoveHelpEffect");
  EXPECT_EQ(host().triggers()[1].group, "Welcome");
}

TEST_F(FreshHelpTest, SignInIconFlashesUnlessSignedInTodayAndOneClickStopsIt) {
  sim::SimWindow& flash = control("2013/201301/819/flashanim");
  // Equal to the clock's start, so it falls on the current day. The later value is 86400 less,
  // exactly one day earlier.
  hero(R"({"props": {"enProp_Actor_Sign_Last_time": 1798718400}})");  // the clock's start
  login();
  EXPECT_FALSE(flash.playing) << "signed in today";

  hero(R"({"props": {"enProp_Actor_Sign_Last_time": 1798632000}})");  // the day before
  login();
  EXPECT_TRUE(flash.playing);
  // Logging in again while the icon flashes must not add a second click handler, hence the count
  // of one below.
  login();
  EXPECT_EQ(control("2013/201301/819/81900").handlers[host::XWIN_EVENT_CLICK].values.size(), 1u)
      << "the stopper is bound once";
  click("2013/201301/819/81900");
  EXPECT_FALSE(flash.playing);
}

// The guidance alone: without the gifts feature nothing publishes the gift window.
constexpr core::ModuleRow kGuideHost[] = {
    {"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>}};
// Only the frame and the guidance are loaded, and the empty third list of the table adds no
// sub-modules.
constexpr core::ModuleRow kGuideLoad[] = {
    {"Data/Scp/logic/frame", &core::load_module_class<base::Frame>},
    {"Data/Scp/logic/FreshHelp", &core::load_module_class<guide::FreshHelp>},
};
constexpr core::ModuleTable kGuideOnly{kGuideHost, kGuideLoad, {}};

// The gifts feature's own window 491 shows; the window's refresh is the gifts feature's test.
TEST_F(FreshHelpTest, NewHandGiftTipGoesByTheLowestGiftHeld) {
  struct Case {
    const char* name;
    int level;
    const char* bag;
    bool shown;
    bool highlight_removed;
  };
  // The lowest gift held decides, whatever the bag order: 29001 is listed second in the first row
  // and still opens the window at level 20. In the second row the lowest gift is for level 40, so
  // at 35 no window shows, but the old highlight is removed all the same. With no gift, even the
  // highlight stays.
  const Case cases[] = {
      {"level 20 with gifts 10 and 20", 20, R"([{"goods": 29002}, {"goods": 29001}])", true, true},
      {"level 35 with gift 40 only", 35, R"([{"goods": 29004}])", false, true},
      {"no gift held", 35, R"([])", false, false},
  };
  // Runs every row with and without the gift window. Without it nothing can be shown, but the
  // highlight must be removed in the same cases.
  for (bool published : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (published ? "" : ", gift window not published"));
      if (published)
        restart();
      else
        restart(&kGuideOnly);
      hero(std::string(R"({"bag": )") + c.bag + "}");
      // Placed beforehand so that there is a highlight whose removal, or survival, can be
      // observed.
      host().API_ShowWndRect("70/7004/70040", 100, 0, 0, 0);
      setLevel(c.level);
      call("OnLevelUp_FreshmanGiftTip");
      const sim::SimWindow* gift = host().window(491);
      EXPECT_EQ(gift != nullptr, published);
      // The pointer is null when the window is not published, so it is tested before the field is
      // read.
      EXPECT_EQ(gift && gift->visible, c.shown && published);
      EXPECT_EQ(host().highlight().empty(), c.highlight_removed);
    }
  }
}

TEST_F(FreshHelpTest, HooksThatReadTheHeroDoNothingWithoutOne) {
  host().set_hero_present(false);
  // Task 1400 is held, so the missing hero is the one thing that keeps the welcome guide from
  // acting.
  hostData(R"({"tasks": {"held": [1400]}})");
  host().API_ShowWndRect("70/7004/70040", 100, 0, 0, 0);
  // Taken after the highlight is placed, so that its own host line is not counted. Any removal by
  // a hook would still be seen.
  const std::size_t from = mark();
  for (const char* hook : {"On_ShowSystemWndGuide", "On_ShowSignAnimate", "OnLevelUp_FreshmanGiftTip"})
    call(hook);
  call("OnWorkSkill_ShowItemRect", {23031});
  call("api_packet_add_goods", {20046});
  EXPECT_EQ(effects_since(from), std::vector<std::string>{});
  EXPECT_FALSE(control("2013/201301/819/flashanim").playing);
}

// ---- the quick-upgrade guide --------------------------------------------------------------------

TEST_F(FreshHelpTest, DoubleClickOnTheGuideItemOpensTheQuickUpgradeGuide) {
  hero(R"({"bag": [{"goods": 20046, "uid": 4001}, {"goods": 21003, "uid": 4002}]})");
  struct Case {
    Value uid;
    bool consumed;
  };
  // The return value tells whether the guidance used the item. 4002 is another item and 999 is not
  // in the bag, so both give false; the uid 4001 is accepted as text or as a number.
  const Case cases[] = {
      {Value(4002), false}, {Value(999), false}, {Value("4001"), true}, {Value(4001), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(to_text(c.uid));
    // Hidden again before every row, otherwise a window left open by one row would count for the
    // next.
    window(1024).visible = false;
    EXPECT_EQ(call("api_packet_add_goods", {c.uid}).value, Value(c.consumed));
    EXPECT_EQ(window(1024).visible, c.consumed);
  }
  // Opened from the item, the window has an empty title and the built-in help text. Through the
  // global further down it takes both texts from its arguments, with the colour markup passed on
  // as it is.
  EXPECT_EQ(control("1024/标题").markup, "");
  EXPECT_EQ(control("1024/内容").markup, guide::FreshHelpWnd::kQuickUpgradeHelp);

  click("1024/关闭");
  EXPECT_FALSE(window(1024).visible);
  call("OnShowQuick_UpGrade_Wnd", {"#(color,red)标题#(color,restore)", "内容"});
  EXPECT_EQ(control("1024/标题").markup, "#(color,red)标题#(color,restore)");
  EXPECT_EQ(control("1024/内容").markup, "内容");
  host().host_window("1024", host::XWIN_EVENT_DEACTIVATE);
  EXPECT_FALSE(window(1024).visible) << "hidden when it loses the focus";
}

TEST_F(FreshHelpTest, QuickUpgradeHelpTextHasItsSixHeadingsAndFourLinks) {
  const std::string_view text = guide::FreshHelpWnd::kQuickUpgradeHelp;
  // Moves past each heading found, so the next search starts behind it and the headings must come
  // in this order.
  std::size_t at = 0;
  for (std::string_view heading :
       {"一、  经验获取:", "二、传说装备:", "三、游戏币:", "四、\t伙伴装备和技能书：",
        "五、免费商城道具:", "六、\t宝石、强化石、神工套装:"}) {
    const std::string orange = "#(color,orange)" + std::string(heading) + "#(color,restore)";
    const std::size_t found = text.find(orange, at);
    ASSERT_NE(found, std::string_view::npos) << heading;
    // The first heading has no section before it and is let off. The others need a double break
    // directly in front; 7 is the length of "#(br,2)".
    EXPECT_TRUE(at == 0 || text.substr(found - 7, 7) == "#(br,2)") << "sections apart: " << heading;
    at = found + orange.size();
    EXPECT_EQ(text.substr(at, 7), "#(br,1)") << heading;
  }
  // Links are searched for from the start of the text, so their order is not checked. The closing
  // bracket is part of each pattern, so a longer link text would not match.
  for (std::string_view link : {"winid=866,underlinetype=1,close=0,txt=活动界面)",
                                "winid=501,underlinetype=1,close=0,txt=“荣誉商店”)",
                                "winid=866,underlinetype=1,close=0,txt=“试练谷”)",
                                "winid=866,underlinetype=1,close=0,txt=“魔族来袭”、“黄粱梦”、“世界BOSS”)"})
    EXPECT_NE(text.find("#(link,type=openwindow," + std::string(link)), std::string_view::npos) << link;
}

// The window is made visible by hand, so the click is tested without the login conditions that
// normally open it.
TEST_F(FreshHelpTest, WindowsAreBuiltHiddenAndTheWelcomeButtonHidesItsWindow) {
  EXPECT_FALSE(window(1090).visible);
  EXPECT_FALSE(window(1024).visible);
  window(1090).visible = true;
  click("1090/开始探索按钮");
  EXPECT_FALSE(window(1090).visible);
}

}  // namespace
}  // namespace fl::test

// Function open: the presentation of a newly opened function and its flight into its launch icon,
// and the launch-icon visibility rules at each data-ready event.
#include "guide/openfunction.h"

#include "base/frame.h"
#include "base/main_module.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

constexpr std::string_view kPic = "1089/function_pic";
constexpr std::string_view kBackground = "1089/main_bg";
// The host line expected when the pet icon lands. Crafting's landing must produce no such line.
const std::string kTrackerHint = R"(API_ShowWndRect2 "70/7004/70040", 100, 0, 0, 180, 70)";

// The id is pasted into the JSON without escaping, so it must hold no quotes or backslashes.
std::string open_msg(std::string_view fun_id) {
  return R"({"module":"open_function","msg_code":"open","fun_id":")" + std::string(fun_id) + R"("})";
}

class OpenFunctionTest : public LayerTest {
 protected:
  // The module is looked up on each call, so no case carries a reference across restart(). It must
  // be loaded, as the result is dereferenced unchecked.
  guide::OpenFunction& opener() { return *runtime().module<guide::OpenFunction>(); }
  void open(std::string_view fun_id) { serverSends(open_msg(fun_id)); }
  sim::SimWindow& set() { return control("60/600"); }
  // Only the "host" and "trace" channels are kept, so the exact list comparisons below are not
  // disturbed by other transcript events, but do fail on an extra API call or trace.
  std::vector<std::string> host_lines_since(std::size_t from) {
    return texts_of(host().transcript(), from, {"host", "trace"});
  }
};

// ---- the presentation ---------------------------------------------------------------------------

TEST_F(OpenFunctionTest, PetWaitsForTheSetToRevealItsContainerThenFliesLandsAndFlashesUntilPressed) {
  const std::size_t from = mark();
  open("Pet");
  EXPECT_TRUE(window(1089).visible);
  EXPECT_EQ(control(kPic).bitmap, "text3/icon_pet.png");
  EXPECT_EQ(opener().current(), "Pet");
  EXPECT_EQ(host_lines_since(from), std::vector<std::string>{"API_HeroStopMove"});

  // The container must start hidden, or the click would start the flight at once and the waiting
  // stage would not be reached.
  ASSERT_FALSE(control("60/600/60005").visible);
  click(kBackground);
  for (std::string_view part : {"1089/main_bg", "1089/title_bg", "1089/title_pic"})
    EXPECT_FALSE(control(part).visible) << part;
  EXPECT_TRUE(control(kPic).visible) << "the picture stays";
  EXPECT_TRUE(control("60/600/60005").visible);
  EXPECT_FALSE(control("60/600/60005/600051").visible) << "hidden before the flight";
  // This callback on the container is the only link between the end of its slide and the start of
  // the flight.
  EXPECT_EQ(control("60/600/60005").ani_end_callbacks,
            std::vector<std::string>{"openfunction_pic_delay_move"});
  EXPECT_EQ(control(kPic).move_target.x, host::kParkingPoint) << "the flight waits for the set";

  // Ending the container's slide runs the callback, which removes itself and sends the picture
  // off.
  host().complete_move("60/600/60005");
  EXPECT_TRUE(control("60/600/60005").ani_end_callbacks.empty());
  EXPECT_TRUE(control(kPic).moving);
  EXPECT_EQ(control(kPic).move_speed, 300);
  // The icon's place is read after the container has settled, since the picture has to head for
  // the final screen position.
  const host::XRect icon = control("60/600/60005/600051").screen_rect();
  EXPECT_EQ(control(kPic).move_target, (host::XPoint{icon.left, icon.top}));

  const std::size_t landing = mark();
  // The landing does the rest in one go: it closes the window, reveals the icon, starts the flash,
  // sends the function's hint and clears the current function.
  host().complete_move(kPic);
  EXPECT_FALSE(window(1089).visible);
  EXPECT_TRUE(control("60/600/60005/600051").visible);
  EXPECT_TRUE(control("60/600/60005/flashanim").playing);
  EXPECT_EQ(host_lines_since(landing), std::vector<std::string>{kTrackerHint});
  EXPECT_EQ(opener().current(), "");

  click("60/600/60005/600051");
  EXPECT_FALSE(control("60/600/60005/flashanim").playing);
}

// Either condition alone is enough to skip the wait: a container that is already visible does not
// slide in, and a set without move animation places it directly. No end callback may then be
// registered, as no slide would ever run it.
TEST_F(OpenFunctionTest, TheFlightStartsAtOnceWhenNothingHasToReflow) {
  struct Case {
    const char* name;
    bool container_shown;
    bool move_anim;
  };
  const Case cases[] = {{"container already shown", true, true},
                        {"set without move animation", false, false},
                        {"both", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    control("60/600/60002").visible = c.container_shown;
    set().move_anim = c.move_anim;
    open("WorkSkill");
    click(kBackground);
    EXPECT_TRUE(control("60/600/60002").ani_end_callbacks.empty());
    const host::XRect icon = control("60/600/60002/600021").screen_rect();
    EXPECT_EQ(control(kPic).move_target, (host::XPoint{icon.left, icon.top}));
    // The simulator throws when asked to complete a move that is not under way, which makes the
    // throw a check that nothing is sliding.
    EXPECT_THROW(host().complete_move("60/600/60002"), sim::SimError) << "the container did not slide";
    const std::size_t landing = mark();
    host().complete_move(kPic);
    EXPECT_TRUE(host_lines_since(landing).empty()) << "crafting's end call does nothing";
    EXPECT_TRUE(control("60/600/60002/flashanim").playing);
  }
}

TEST_F(OpenFunctionTest, ASecondOpeningRestoresTheFirstIconAndPresentsTheSecond) {
  open("WorkSkill");
  // This leaves the first presentation half done, with the icon hidden and a callback waiting on
  // the container. The second opening has to undo both, or the icon would stay hidden and the old
  // slide would launch the new picture.
  click(kBackground);  // crafting's icon hidden, its container re-flowing
  ASSERT_FALSE(control("60/600/60002/600021").visible);
  open("Skill");
  EXPECT_TRUE(control("60/600/60002/600021").visible);
  EXPECT_TRUE(control("60/600/60002").ani_end_callbacks.empty());
  EXPECT_EQ(control(kPic).bitmap, "text3/icon_skill.png");
  EXPECT_TRUE(control(kBackground).visible) << "shown again, waiting for a click";
  EXPECT_EQ(opener().current(), "Skill");
  EXPECT_THROW(host().complete_move(kPic), sim::SimError) << "the picture is parked, not flying";

  // The old container's re-flow ends: nothing flies for crafting any more.
  host().complete_move("60/600/60002");
  // The old slide was not cancelled, as completing it succeeds. With its callback gone, it leaves
  // the presentation of Skill alone.
  EXPECT_TRUE(window(1089).visible);
  EXPECT_EQ(opener().current(), "Skill");
}

TEST_F(OpenFunctionTest, AnUnknownIdIsOnlyTracedAndThePresentationGoesOn) {
  open("Pet");
  const std::size_t from = mark();
  open("Mount");
  // The trace is the only line, so the unknown id is turned down before the hero is stopped or the
  // current function replaced.
  EXPECT_EQ(host_lines_since(from), std::vector<std::string>{"unknown fun id Mount"});
  EXPECT_EQ(opener().current(), "Pet");
  EXPECT_EQ(control(kPic).bitmap, "text3/icon_pet.png");
}

// In both cases the click finds nothing to fly to and must close the window, or it would stay open
// with no move left to end it. Only the case without a current function leaves a trace.
TEST_F(OpenFunctionTest, AClickThatCannotStartAFlightEndsThePresentation) {
  struct Case {
    const char* name;
    std::function<void()> before_click;
    std::vector<std::string> traces;
  };
  const Case cases[] = {
      {"no function current", [this] { window(1089).iface().SetVisible(true); }, {"unknown fun id "}},
      {"the set refuses to show the container",
       [this] {
         open("Pet");
         sim::SimWindow& container = control("60/600/60005");
         // The container hides itself from within its own show handler, so it is still hidden once
         // the click has asked for it. The handler holds a reference to the simulated control,
         // which therefore has to stay in place until the click is done.
         container.iface().SetShowEventHandler2(Function([&container](const Args&) {
           container.iface().SetVisible(false);
           return Value();
         }));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.before_click();
    // The mark comes after the setup, so the host lines of open() do not count towards the
    // expected traces.
    const std::size_t from = mark();
    click(kBackground);
    EXPECT_FALSE(window(1089).visible);
    EXPECT_EQ(opener().current(), "");
    EXPECT_EQ(host_lines_since(from), c.traces);
  }
}

// The entry's windows are looked up twice, at the click and again when the slide ends, because the
// host may rebuild them in between. Either lookup can fail, and both must report the same fault
// and end the presentation.
TEST_F(OpenFunctionTest, AMissingWindowOfTheEntryIsTracedAtTheClickAndAtTheDelayedFlight) {
  const std::string fault = "function cfg error, some wnd can not be found Pet";
  expectError(fault);
  open("Pet");
  // Window 60 keeps its set but has no containers, so the click cannot find 60005.
  hostData(R"({"windows": [{"id": 60, "visible": true, "controls": [{"id": 600, "kind": "iconset"}]}]})");
  click(kBackground);
  EXPECT_FALSE(window(1089).visible);
  EXPECT_EQ(opener().current(), "");

  restart();
  expectError(fault);
  open("Pet");
  click(kBackground);
  // The set rebuilds the container without its icon while it re-flows.
  hostData(
      R"({"windows": [{"id": 60, "visible": true, "controls": [{"id": 600, "kind": "iconset", "controls": [
           {"id": 60005}]}]}]})");
  // The callback is called directly, with the container as its argument, in place of the end of a
  // slide. The cast passes the container as the base interface type.
  call("openfunction_pic_delay_move", {static_cast<host::IObject*>(&control("60/600/60005").iface())});
  EXPECT_FALSE(window(1089).visible);
  EXPECT_EQ(opener().current(), "");
  EXPECT_EQ(control(kPic).move_target.x, host::kParkingPoint) << "nothing flies";
}

TEST_F(OpenFunctionTest, EachLandingLeavesOneFlashStopperOnTheIcon) {
  for (int i = 0; i < 3; ++i) {
    open("Pet");
    click(kBackground);
    // Only the first round slides. From then on the container stays visible and the flight starts
    // at the click, so an unconditional complete_move would throw.
    if (control("60/600/60005").moving) host().complete_move("60/600/60005");
    host().complete_move(kPic);
  }
  // Each landing sets up the click handler that stops the flash. Three landings must still leave
  // one handler, not a pile that grows with every opening.
  EXPECT_EQ(control("60/600/60005/600051").handlers[host::XWIN_EVENT_CLICK].values.size(), 1u);
}

TEST_F(OpenFunctionTest, TheWindowCoversTheDesktopWithTitleAndPictureCentred) {
  hostData(R"({"desktop": {"width": 1000, "height": 600}})");
  call("openfunction_on_client_rect_change");
  EXPECT_EQ(window(1089).screen_rect(), (host::XRect{0, 0, 1000, 600}));
  struct Case {
    std::string_view path;
    host::XRect rect;
  };
  // For title_bg, left is (1000 - 480) / 2 = 260 and top is (600 - 90) / 2 - 35 = 220. For
  // title_pic, top is (600 - 60) / 2 + 55 = 325. The picture has no offset: (600 - 96) / 2 = 252.
  const Case cases[] = {
      {"1089/main_bg", {0, 0, 1000, 600}},
      {"1089/title_bg", {260, 220, 480, 90}},   // centred, 35 up
      {"1089/title_pic", {340, 325, 320, 60}},  // centred, 55 down
      {"1089/function_pic", {452, 252, 96, 96}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(control(c.path).screen_rect(), c.rect) << c.path;
}

TEST_F(OpenFunctionTest, ShowingBringsBackTheSystemBarAndPointsAtTheWindowDuringAGuidedTask) {
  // The bar is hidden first, so that its being visible afterwards can only come from the opening.
  // The launch icons the picture flies to sit in this window.
  window(60).iface().SetVisible(false);
  hostData(R"({"tasks": {"held": [1402]}})");
  const std::size_t from = mark();
  open("Actor");
  EXPECT_TRUE(window(60).visible);
  EXPECT_EQ(host_lines_since(from),
            (std::vector<std::string>{"API_HeroStopMove", R"(API_ShowWndRect "1089/108904", 100, 0, 0, 0)"}));
}

TEST_F(OpenFunctionTest, OtherCodesAreErrorsAndAMissingIdFailsTheCall) {
  // Both expectations are declared before the messages are sent. An unknown code is reported as an
  // error, while a missing field fails the whole call; neither may show the window.
  expectError("unknown cmd close");
  expectFailure("field 'fun_id' is missing");
  serverSends(R"({"module":"open_function","msg_code":"close"})");
  serverSends(R"({"module":"open_function","msg_code":"open"})");
  EXPECT_FALSE(window(1089).visible);
}

// ---- the icon rules -----------------------------------------------------------------------------

struct RuleCase {
  const char* name;
  std::int64_t level;
  std::vector<std::pair<std::string, std::int64_t>> props;
  std::vector<std::pair<std::string, bool>> shown;  // path -> visible after data-ready
};

TEST_F(OpenFunctionTest, DataReadyShowsEachRuledIconByItsPropertiesAndLevel) {
  // These icons must be visible in every case, whatever the level and properties. They are hidden
  // before each data-ready event, so the event itself has to show them.
  const std::vector<std::pair<std::string, bool>> always = {
      {"60/600/60001", true}, {"60/600/60008", true}, {"2013/201301/830", true}, {"2013/201301/1031", true}};
  // The level limit includes 100: icon 905 shows there and is hidden at 101 with the same property
  // value. At 101 the pet container stays hidden too, though its property is 1. The last case
  // shows that the test is "not 0" and not "greater than 0", since -1 opens an icon.
  const RuleCase cases[] = {
      {"nothing open",
       29,
       {},
       {{"2014/201401/905", false}, {"60/600/60005", false}, {"2013/201301/819", false}}},
      {"activity open at level 100", 100, {{"OpenFun_Activity", 1}}, {{"2014/201401/905", true}}},
      {"activity open at level 101",
       101,
       {{"OpenFun_Activity", 1}, {"OpenFun_Pet", 1}, {"OpenFun_Sign", 1}},
       {{"2014/201401/905", false}, {"60/600/60005", false}, {"2013/201301/819", false}}},
      {"any value but 0 opens",
       0,
       {{"OpenFun_Peach", -1}, {"OpenFun_Rank", 7}},
       {{"2014/201401/1099", true}, {"2013/201301/1021", true}, {"2013/201301/973", false}}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // What the host or a feature showed before does not count.
    for (const auto& [path, visible] : c.shown)
      control(path).visible = !visible;
    // Every checked icon starts in the opposite of its expected state, so a rule that fails to
    // write its icon is noticed even where the default happens to match.
    for (const auto& [path, visible] : always)
      control(path).visible = false;
    setLevel(c.level);
    for (const auto& [name, value] : c.props)
      setPropEx(name, value);
    call("On_HeroAllDataReady");
    for (const auto& [path, visible] : c.shown)
      EXPECT_EQ(control(path).visible, visible) << path;
    for (const auto& [path, visible] : always)
      EXPECT_TRUE(control(path).visible) << path;
    // Showing an icon in a set with move animation would make it slide. The icons must stand still
    // while the sets' move_anim is still on afterwards, so it may be off only during the update.
    for (std::string_view s : {"60/600", "2013/201301", "2014/201401"}) {
      EXPECT_TRUE(control(s).move_anim) << s << ": the setting is restored";
      for (std::string_view icon : {"60/600/60001", "2014/201401/905", "2013/201301/830"})
        EXPECT_FALSE(control(icon).moving) << icon << ": icons jump at data-ready";
    }
  }
}

TEST_F(OpenFunctionTest, DataReadyWithoutAHeroOrASetDoesNothing) {
  // Without a hero there is no level and there are no properties to judge by, so even an icon that
  // is otherwise shown in every case keeps its state.
  hostData(R"({"hero": {"present": false}})");
  control("60/600/60001").visible = false;
  call("On_HeroAllDataReady");
  EXPECT_FALSE(control("60/600/60001").visible);
  // The hero is back but window 60 has lost its set. One absent set must not stop the update of
  // the remaining ones.
  hostData(R"({"hero": {"present": true}, "windows": [{"id": 60, "visible": true}]})");
  call("On_HeroAllDataReady");
  EXPECT_TRUE(control("2013/201301/830").visible) << "the other sets still follow their rules";
}

// A feature that shows its own launch icon at login (the money-management plan's icon 1047, as
// its login step does) and, before the data-ready event, features that set icons of the rules.
class MoneyManageStandIn : public core::Module {
 public:
  using Module::Module;
  // Loading only registers the action. The icon set is fetched when the action runs, so it need
  // not exist at load time.
  void load() override {
    global_action("On_ShowMoneyManageIcon", [this] {
      host::CastToFlowCtrlMgr(host().g_pGlobal().GetMainUI().GetSystemIconSet(0, true))
          ->SetChildVisible(1047, true);
    });
  }
};
constexpr core::ModuleRow kOrderHost[] = {
    {"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>}};
constexpr core::ModuleRow kOrderLoad[] = {
    {"Data/Scp/logic/frame", &core::load_module_class<base::Frame>},
    {"Data/Scp/logic/window/openfunction", &core::load_module_class<guide::OpenFunction>},
    {"Data/Scp/logic/window/moneyManage", &core::load_module_class<MoneyManageStandIn>},
};
constexpr core::ModuleTable kOrderTable{kOrderHost, kOrderLoad, {}};

// The order matters: login shows 1047, the test then sets 905 and 830 against their rules, and the
// data-ready event comes last. The ruled icons must end as the rules say, and 1047 as its feature
// left it.
TEST_F(OpenFunctionTest, TheRulesOverrideWhatFeaturesSetAndLeaveOtherIconsToTheirFeatures) {
  restart(&kOrderTable);
  login();
  ASSERT_TRUE(control("2013/201301/1047").visible) << "login step 6 shows the money-management icon";
  // Set 0 holds the icons under 2013/201301 and set 1 those under 2014/201401.
  host::IFlowCtrlMgr* set0 = host::CastToFlowCtrlMgr(host().GetSystemIconSet(0, true));
  host::IFlowCtrlMgr* set1 = host::CastToFlowCtrlMgr(host().GetSystemIconSet(1, true));
  set1->SetChildVisible(905, true);  // the activity centre shows its own icon
  // The first-recharge feature builds its icon into set 0 (it is not in this table) and hides it.
  ASSERT_NE(host().createWindow("Data/Scp/Windows/Windows_ActivityGift.scp", 830, false, set0), nullptr);
  set0->SetChildVisible(830, false);
  call("On_HeroAllDataReady");
  EXPECT_FALSE(control("2014/201401/905").visible) << "OpenFun_Activity is 0";
  EXPECT_TRUE(control("2013/201301/830").visible);
  EXPECT_TRUE(control("2013/201301/1047").visible) << "not an icon of the rules";
}

}  // namespace
}  // namespace fl::test

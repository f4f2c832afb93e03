// The entry module: the module table and its load order, and the hero callbacks.
#include <string>
#include <vector>

#include "base/main_module.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

// Checks the hero callbacks and the module loading that puts them in place. The callback tests
// define recording globals under the step names, trigger a login, level-up or goods use, and
// compare the recorded names with the expected order. The loading tests restart the layer with
// small module tables whose loaders write trace lines, so the trace shows the load order. In both
// halves a missing step or a null loader is tolerated, while a fault is reported and ends only the
// work it occurred in.
class HeroCallbackTest : public LayerTest {
 protected:
  /// Defines a global that appends its name to `calls` each time it runs.
  void define_recording(std::string_view name) {
    // The lambda keeps its own string, because the view's text may be gone by the time the global
    // runs. It also holds this, so it must not be called after the fixture is destroyed.
    runtime().set_global_function(name, [this, n = std::string(name)](Args) {
      calls.push_back(n);
      return Value();
    });
  }

  // Shared by every recording global of one test and appended to until the test clears it.
  std::vector<std::string> calls;
};

// The order matters: tests compare the whole list with the calls seen, and the fault test takes
// its first four entries.
const std::vector<std::string> kAllSteps = {
    "On_ShowSystemWndGuide",  "On_ShowSignAnimate",     "api_clear_wash_history", "DealClanWhenLogin",
    "api_reset_citydefender", "On_ShowMoneyManageIcon", "GetActCfgFromServer",
};

TEST_F(HeroCallbackTest, LoginRunsItsStepsInOrder) {
  // Defined in reverse, so the order seen is the login's own.
  for (auto it = kAllSteps.rbegin(); it != kAllSteps.rend(); ++it)
    define_recording(*it);
  EXPECT_TRUE(login().ok());
  EXPECT_EQ(calls, kAllSteps);

  // A second entry into the game runs them again.
  EXPECT_TRUE(login().ok());
  // The list was not cleared between the logins, so seven steps run twice give 14 entries.
  EXPECT_EQ(calls.size(), 2 * kAllSteps.size());
}

TEST_F(HeroCallbackTest, LoginSkipsStepsNoModuleDefines) {
  EXPECT_TRUE(login().ok()) << "no step is defined by the modules built so far";
  define_recording("On_ShowSignAnimate");
  define_recording("GetActCfgFromServer");
  runtime().set_global("DealClanWhenLogin", 5);  // a global that is not a function is skipped too
  EXPECT_TRUE(login().ok());
  // The skipped steps in between do not stop the later one from running.
  EXPECT_EQ(calls, (std::vector<std::string>{"On_ShowSignAnimate", "GetActCfgFromServer"}));
}

TEST_F(HeroCallbackTest, FaultingStepEndsThatLoginOnlyAndIsReported) {
  for (const std::string& step : kAllSteps)
    define_recording(step);
  bool fault = true;
  // Replaces the recorder set just above. It records its name before throwing, so the faulting
  // step itself is the fourth of the four expected calls.
  runtime().set_global_function("DealClanWhenLogin", [&](Args) -> Value {
    calls.push_back("DealClanWhenLogin");
    if (fault) throw ScriptError("clan data missing");
    return Value();
  });

  expectFailure("On_HeroLogin: clan data missing");
  EXPECT_FALSE(login().ok());
  EXPECT_EQ(calls, (std::vector<std::string>(kAllSteps.begin(), kAllSteps.begin() + 4)))
      << "the steps before the fault stay done; the rest do not run";

  // The global captured this flag by reference, so clearing it lets the step succeed without
  // defining it again.
  fault = false;
  calls.clear();
  EXPECT_TRUE(login().ok());
  EXPECT_EQ(calls, kAllSteps);
}

TEST_F(HeroCallbackTest, LevelUpOffersEquipmentExceptAtTenthLevelsAndArmsTheClanGuideAt31) {
  define_recording("OnLevelUp_FreshmanGiftTip");
  define_recording("OnGongHuiOpen_SetFlag");
  struct Case {
    std::int64_t level;
    bool offer;
    bool clan_guide;
  };
  // Level 30 divides by ten, so there is no offer; 31 gives both the offer and the guide. Level 41
  // gets only the offer, which shows that the guide is tied to 31 and not to every level ending in
  // 1.
  const Case cases[] = {{30, false, false}, {31, true, true},  {32, true, false},
                        {10, false, false}, {41, true, false}, {1, true, false}};
  for (const Case& c : cases) {
    calls.clear();
    // The host's counter keeps running across the cases, so each case compares the difference.
    const int offers = host().host_calls("CheckPacketEquipTip");
    setLevel(c.level);
    EXPECT_TRUE(call("On_HeroLevelUp").ok());
    EXPECT_EQ(host().host_calls("CheckPacketEquipTip") - offers, c.offer ? 1 : 0) << "level " << c.level;
    std::vector<std::string> expected{"OnLevelUp_FreshmanGiftTip"};
    if (c.clan_guide) expected.push_back("OnGongHuiOpen_SetFlag");
    EXPECT_EQ(calls, expected) << "level " << c.level;
  }
}

TEST_F(HeroCallbackTest, LevelUpStepsInOrder) {
  // The reminder comes before the equipment offer, which comes before the clan guide.
  std::vector<std::string> seen;
  auto record = [&](std::string what) {
    // Storing the offer count as each step runs places the offer between them: 0 at the reminder,
    // 1 at the clan guide.
    seen.push_back(what + " offers=" + std::to_string(host().host_calls("CheckPacketEquipTip")));
    return Value();
  };
  runtime().set_global_function("OnLevelUp_FreshmanGiftTip", [&](Args) { return record("reminder"); });
  runtime().set_global_function("OnGongHuiOpen_SetFlag", [&](Args) { return record("clan"); });
  setLevel(31);
  call("On_HeroLevelUp");
  EXPECT_EQ(seen, (std::vector<std::string>{"reminder offers=0", "clan offers=1"}));

  // Without the steps defined the offer is still made.
  restart();
  // The restart also begins a new call count, so the single offer below gives 1, not 2.
  setLevel(31);
  EXPECT_TRUE(call("On_HeroLevelUp").ok());
  EXPECT_EQ(host().host_calls("CheckPacketEquipTip"), 1);
}

TEST_F(HeroCallbackTest, UseGoodsStartsTheTempVipStepOnlyFor29103) {
  const auto before = mark();
  EXPECT_TRUE(call("On_HeroUseGoods", {29103}).ok()) << "nothing happens while no module defines the step";
  EXPECT_TRUE(call("On_HeroUseGoods", {29104}).ok());
  EXPECT_TRUE(call("On_HeroLogout").ok());
  EXPECT_TRUE(call("On_HeroAddExp").ok());
  // The calls themselves are recorded as events, so anything of another kind would be a side
  // effect.
  for (const auto& e : events_since(before))
    EXPECT_EQ(e.kind, "call") << e.text;

  define_recording("On_HeroUseGoods_TempVip");
  for (Value goods : {Value(29103), Value(29103.0), Value(29104), Value(0), Value(-29103)})
    EXPECT_TRUE(call("On_HeroUseGoods", {goods}).ok());
  // Five calls leave two entries: the integer 29103 and the double 29103.0 match, while 29104, 0
  // and -29103 do not.
  EXPECT_EQ(calls, (std::vector<std::string>{"On_HeroUseGoods_TempVip", "On_HeroUseGoods_TempVip"}));

  // The step's result is ignored.
  runtime().set_global_function("On_HeroUseGoods_TempVip", [](Args) { return Value(true); });
  EXPECT_TRUE(call("On_HeroUseGoods", {29103}).value.is_nil());
}

TEST_F(HeroCallbackTest, UseGoodsWithoutAGoodsIdFails) {
  expectFailure("On_HeroUseGoods: goods id is not an integer (got nil)");
  // Text is not converted, even when its digits spell the matching id.
  expectFailure("On_HeroUseGoods: goods id is not an integer (got text)");
  EXPECT_FALSE(call("On_HeroUseGoods").ok());
  EXPECT_FALSE(call("On_HeroUseGoods", {"29103"}).ok());
}

// ---- the module table and loading --------------------------------------------------------------

TEST(ModuleTable, HoldsTheHostLoadedModulesAndThe47InTheirOrder) {
  const core::ModuleTable& table = core::default_module_table();
  ASSERT_EQ(table.host_loaded.size(), 2u);
  EXPECT_EQ(table.host_loaded[0].path, "Data/Scp/logic/Main");
  EXPECT_EQ(table.host_loaded[1].path, "Data/Scp/logic/misc_cfg");

  ASSERT_EQ(table.load_order.size(), 47u);
  EXPECT_EQ(table.load_order[0].path, "Data/Scp/logic/common_function");
  EXPECT_EQ(table.load_order[1].path, "Data/Scp/logic/frame");
  EXPECT_EQ(table.load_order[15].path, "Data/Scp/logic/window/clan/clanClient");
  EXPECT_EQ(table.load_order[33].path, "Data/Scp/Common/Achievement_Cfg");
  EXPECT_EQ(table.load_order[41].path, "Data/Scp/logic/window/MainUI/MessageAskBox");
  EXPECT_EQ(table.load_order[46].path, "Data/Scp/logic/window/petparadiseShop");

  std::vector<std::string_view> paths;
  for (const auto* rows : {&table.host_loaded, &table.load_order, &table.sub_modules})
    for (const core::ModuleRow& row : *rows)
      paths.push_back(row.path);
  std::sort(paths.begin(), paths.end());
  // Sorting brings equal paths together, so comparing neighbours finds a duplicate even when it
  // stands in two different lists.
  EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end()) << "a path stands twice";
}

class DefaultLoadTest : public LayerTest {};

TEST_F(DefaultLoadTest, StartLoadsEveryPathAndTheHeroCallbacks) {
  const core::ModuleTable& table = core::default_module_table();
  for (const auto* rows : {&table.host_loaded, &table.load_order})
    for (const core::ModuleRow& row : *rows)
      EXPECT_TRUE(runtime().is_loaded(row.path)) << row.path;
  for (const char* name : {"On_HeroLogin", "On_HeroLevelUp", "On_HeroLogout", "On_HeroAddExp",
                           "On_HeroUseGoods", "api_log", "api_dispatch_script_msg", "MsgAskBox.ShowAskBox"})
    EXPECT_TRUE(layer().has_global(name)) << name;
  EXPECT_TRUE(events("failure").empty());
}

// Test modules that say in the trace when their load-time work runs.
void trace_load(core::Runtime& rt, std::string_view name) {
  rt.host().API_Trace(std::string("load ") + std::string(name));
}

// Main runs the load order as part of its own load, so Cfg, the next host row, comes after all of
// those modules.
constexpr core::ModuleRow kOrderHost[] = {
    {"Main", &core::load_module_class<base::MainModule>},
    {"Cfg", [](core::Runtime& rt) { trace_load(rt, "Cfg"); }},
};
// NotBuilt has no loader but still counts as loaded. The second A row must never run, because its
// path is already loaded by then.
constexpr core::ModuleRow kOrderLoad[] = {
    {"A",
     [](core::Runtime& rt) {
       trace_load(rt, "A");
       // Main defines its hero callbacks after every load: this definition does not stay.
       rt.set_global_function("On_HeroLogout", [](Args) { return Value("A's logout"); });
     }},
    {"Hub",
     [](core::Runtime& rt) {
       trace_load(rt, "Hub");
       rt.load_module("Hub/one");
       rt.load_module("Hub/two");
       rt.load_module("A");        // loaded already: nothing
       rt.load_module("Hub/one");  // nothing
       rt.host().API_Trace("Hub done");
     }},
    {"NotBuilt", nullptr},
    {"C",
     [](core::Runtime& rt) {
       trace_load(rt, "C");
       rt.load_module("Hub/two");  // a sub-module another hub loaded: nothing
     }},
    {"A", [](core::Runtime& rt) { trace_load(rt, "A again"); }},
};
// These run when a loader asks for them by path, so their trace lines fall inside that loader's
// own.
constexpr core::ModuleRow kOrderSub[] = {
    {"Hub/one", [](core::Runtime& rt) { trace_load(rt, "Hub/one"); }},
    {"Hub/two", [](core::Runtime& rt) { trace_load(rt, "Hub/two"); }},
};
constexpr core::ModuleTable kOrderTable{kOrderHost, kOrderLoad, kOrderSub};

class ModuleLoadTest : public LayerTest {};

TEST_F(ModuleLoadTest, ModulesLoadOnceInTableOrderWithSubModulesInTheirHubsPlace) {
  restart(&kOrderTable);
  // Hub's two sub-modules stand between its first and last lines, and neither the repeated
  // requests nor the second A row adds a line.
  EXPECT_EQ(events("trace"), (std::vector<std::string>{"load A", "load Hub", "load Hub/one", "load Hub/two",
                                                       "Hub done", "load C", "load Cfg"}));
  for (std::string_view path : {"Main", "Cfg", "A", "Hub", "Hub/one", "Hub/two", "NotBuilt", "C"})
    EXPECT_TRUE(runtime().is_loaded(path)) << path;

  // A's version would return text, so nil proves that the entry module's definition replaced it.
  EXPECT_EQ(call("On_HeroLogout").value, Value()) << "the entry module's callbacks are defined last";

  // Loading again later changes nothing.
  const auto before = mark();
  runtime().load_module("Hub");
  runtime().load_module("Hub/two");
  EXPECT_TRUE(events_since(before).empty());
}

// Hub/missing appears in none of the three lists, since this table's sub-module list is empty.
constexpr core::ModuleRow kUnknownSubLoad[] = {
    {"Hub", [](core::Runtime& rt) { rt.load_module("Hub/missing"); }},
    {"After", [](core::Runtime& rt) { trace_load(rt, "After"); }},
};
constexpr core::ModuleTable kUnknownSubTable{kOrderHost, kUnknownSubLoad, {}};

TEST_F(ModuleLoadTest, HubAskingForAPathNotInTheTableFailsItsOwnLoadOnly) {
  // Set before the restart, because the failure happens while the restart loads the modules.
  expectFailure("load Hub: no module Hub/missing");
  restart(&kUnknownSubTable);
  EXPECT_EQ(events("trace"), (std::vector<std::string>{"load After", "load Cfg"}));
  // The entry module still reaches its last step, defining the callbacks, after Hub has failed.
  EXPECT_TRUE(layer().has_global("On_HeroLogin"));
}

}  // namespace
}  // namespace fl::test

// Checks that catch the slips a new module makes: a global two modules define without saying so,
// a hook step whose module is built but that no module defines, a routed code without a sample.
#include "base/main_module.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

// Globals defined by two modules where the later definition is not declared an intended override.
std::vector<std::string> unintended_redefinitions(const core::Runtime& rt) {
  std::vector<std::string> slips;
  for (const auto& [name, defs] : rt.global_definitions()) {
    for (std::size_t i = 1; i < defs.size(); ++i) {
      const bool other_module = defs[i].module != defs[0].module;
      if (other_module && !defs[i].intended_override)
        slips.push_back(name + " (" + std::string(defs[0].module) + ", then " + std::string(defs[i].module) +
                        ")");
    }
  }
  return slips;
}

// Login and level-up steps whose owning module is built but that nothing defines.
std::vector<std::string> undefined_steps(const Layer& layer, const core::Runtime& rt) {
  std::vector<base::HookStep> steps(std::begin(base::kLoginSteps), std::end(base::kLoginSteps));
  steps.push_back(base::kLevelUpGiftTip);
  steps.push_back(base::kLevelUpClanGuide);
  std::vector<std::string> missing;
  for (const base::HookStep& step : steps)
    if (rt.has_loader(step.owner) && !layer.has_global(step.name)) missing.push_back(std::string(step.name));
  return missing;
}

using ChecksTest = LayerTest;

TEST_F(ChecksTest, NoTwoModulesDefineOneGlobalUnlessDeclared) {
  EXPECT_EQ(unintended_redefinitions(runtime()), std::vector<std::string>{});
}

TEST_F(ChecksTest, EveryHookStepOfABuiltModuleIsDefined) {
  EXPECT_EQ(undefined_steps(layer(), runtime()), std::vector<std::string>{});
}

TEST_F(ChecksTest, EveryRoutedCodeHasASampleOfThatCode) {
  core::MsgDecoder decoder;
  for (const std::string& module : runtime().message_modules()) {
    for (const std::string& code : runtime().routed_codes(module)) {
      bool sampled = false;
      for (const std::string& sample : runtime().message_samples(module)) {
        const auto d = decoder.decode(sample);
        std::string_view m, c;
        if (d.record()) core::detail::envelope(*d.record(), m, c);
        sampled = sampled || c == code;
      }
      EXPECT_TRUE(sampled) << module << " routes \"" << code << "\" without a sample of it";
    }
  }
}

// The checks themselves catch the slips, on a table made to have them.
constexpr core::ModuleRow kSlipHost[] = {
    {"Main",
     [](core::Runtime& rt) {
       for (const core::ModuleRow& row : rt.table().load_order)
         rt.load_module_reporting(row.path);
     }},
};
constexpr core::ModuleRow kSlipLoad[] = {
    {"A", [](core::Runtime& rt) { rt.set_global_function("shared", [](const Args&) { return Value(1); }); }},
    {"B", [](core::Runtime& rt) { rt.set_global_function("shared", [](const Args&) { return Value(2); }); }},
    {"C",
     [](core::Runtime& rt) {
       rt.set_global_function(
           "shared", [](const Args&) { return Value(3); }, core::Redefine::Intended);
     }},
    // Built, but publishes "On_ShowSignAnimate" misspelt.
    {"Data/Scp/logic/FreshHelp",
     [](core::Runtime& rt) {
       rt.set_global_function("On_ShowSystemWndGuide", [](const Args&) { return Value(); });
       rt.set_global_function("On_ShowSignAnimation", [](const Args&) { return Value(); });
       rt.set_global_function("OnLevelUp_FreshmanGiftTip", [](const Args&) { return Value(); });
       rt.set_global_function("OnGongHuiOpen_SetFlag", [](const Args&) { return Value(); });
     }},
};
constexpr core::ModuleTable kSlipTable{kSlipHost, kSlipLoad, {}};

TEST_F(ChecksTest, TheChecksCatchTheirSlips) {
  restart(&kSlipTable);
  EXPECT_EQ(unintended_redefinitions(runtime()), (std::vector<std::string>{"shared (A, then B)"}));
  EXPECT_EQ(undefined_steps(layer(), runtime()), (std::vector<std::string>{"On_ShowSignAnimate"}));
  EXPECT_EQ(call("shared").value, Value(3)) << "the later definition is in force";
}

}  // namespace
}  // namespace fl::test

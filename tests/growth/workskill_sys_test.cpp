// The crafting hub: its registry, sending under a sub-module's name, routing by `workskillType`,
// and the gem coexistence query.
#include "growth/workskill_sys.h"

#include "crafting_fixture.h"

namespace fl::test {
namespace {

using WorkskillSysTest = CraftingTest;

// The four samples and four routed codes are two sub-modules times two messages. The same pair of
// codes appears twice because each sub-module has its own RequestCfg and Finish, told apart by
// `workskillType`.
TEST_F(WorkskillSysTest, LoadsBothSubModulesWhoseTablesReachTheHubsSamples) {
  EXPECT_TRUE(hub().registered("ColorfulGemMake"));
  EXPECT_TRUE(hub().registered("EquipDecompose"));
  EXPECT_EQ(runtime().message_samples("WorkskillSys").size(), 4u);
  EXPECT_EQ(runtime().routed_codes("WorkskillSys"),
            (std::vector<std::string>{"RequestCfg", "Finish", "RequestCfg", "Finish"}));
}

// A table with the hub, gem making not built and a decomposition whose load fails.
class FailingDecompose : public core::Module {
 public:
  using Module::Module;
  // Throwing here ends the load before any registration, so the hub gets no record from a module
  // whose table row does have a builder.
  void load() override { throw ScriptError("window 280 could not be built"); }
};
constexpr core::ModuleRow kHubHost[] = {
    {"Main", [](core::Runtime& rt) { rt.load_module_reporting(growth::WorkskillSys::kPath); }},
};
constexpr core::ModuleRow kHubLoad[] = {
    {growth::WorkskillSys::kPath, &core::load_module_class<growth::WorkskillSys>},
};
// A null builder means the module is not built, and the test expects no complaint about it. The
// second row has a builder, so its lack of a record must be reported.
constexpr core::ModuleRow kHubParts[] = {
    {growth::WorkskillSys::kColorfulGemMakePath, nullptr},
    {growth::WorkskillSys::kEquipDecomposePath, &core::load_module_class<FailingDecompose>},
};
constexpr core::ModuleTable kHubTable{kHubHost, kHubLoad, kHubParts};

TEST_F(WorkskillSysTest, ASubModuleTheTableBuildsButThatDidNotRegisterIsSaid) {
  expectFailure("load Data/Scp/logic/window/workskill/EquipDecompose: window 280 could not be built");
  expectError(
      "Data/Scp/logic/window/workskill/EquipDecompose is built but gave the crafting hub no sub-module "
      "record");
  // The load runs inside the restart, so both expectations above have to be set before it.
  restart(&kHubTable);
  EXPECT_FALSE(hub().registered("ColorfulGemMake"));
  EXPECT_FALSE(hub().registered("EquipDecompose"));
  const auto before = mark();
  // After the failed load, the type is handled like an unknown one: one trace line and nothing
  // else.
  serverSends(R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"Finish"})");
  EXPECT_EQ(lines_since(before, {"trace"}),
            std::vector<std::string>{
                "trace WorkskillSys error.MsgHandler() unknown workskill type:EquipDecompose"});
}

// Both sub-modules hold a placed item when the decomposition's Finish arrives. The decomposition's
// slot is emptied while gem making still holds 7001, so the message was not broadcast.
TEST_F(WorkskillSysTest, AMessageReachesOnlyTheSubModuleItsTypeNames) {
  ready(growth::ColorfulGemMake::kWndID);
  serverSends(kDecomposeCfg);
  open(growth::EquipDecompose::kWndID);
  put(287, 7001);
  put(280, 7006);
  finish("EquipDecompose", "true");
  EXPECT_FALSE(decompose().placed());
  EXPECT_EQ(gem().placed(), "7001") << "the gem-making sub-module saw nothing of it";
  // With a known type and an unknown code, the complaint names the command instead of the type,
  // which shows that routing itself succeeded.
  expectError("unknown cmd Nope");
  serverSends(R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"Nope"})");
}

TEST_F(WorkskillSysTest, AMessageOfAMissingOrUnknownTypeIsDroppedWithATrace) {
  ready(growth::ColorfulGemMake::kWndID);
  put(287, 7001);
  // The traced type is the field as text: a missing one reads as empty, 5 as "5" and an array as
  // its JSON. Matching is case-sensitive, and an array holding a valid name does not count as that
  // name.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"module":"WorkskillSys","msg_code":"Finish","success":true})", ""},
      {R"({"module":"WorkskillSys","workskillType":"Smithing","msg_code":"Finish","success":true})",
       "Smithing"},
      {R"({"module":"WorkskillSys","workskillType":"colorfulgemmake","msg_code":"Finish","success":true})",
       "colorfulgemmake"},
      {R"({"module":"WorkskillSys","workskillType":5,"msg_code":"Finish","success":true})", "5"},
      {R"({"module":"WorkskillSys","workskillType":["ColorfulGemMake"],"msg_code":"Finish"})",
       R"(["ColorfulGemMake"])"},
  };
  for (const auto& [message, type] : cases) {
    const auto before = mark();
    // Dropping the message is not a script failure, so the call still succeeds. The next check
    // allows exactly one trace, with no error and no reply.
    EXPECT_TRUE(serverSends(message).ok()) << message;
    EXPECT_EQ(lines_since(before, {"trace", "error", "send"}),
              (std::vector<std::string>{
                  std::string("trace WorkskillSys error.MsgHandler() unknown workskill type:") + type}));
  }
  EXPECT_EQ(gem().placed(), "7001");
}

// "first" is replaced before any message arrives. Message one runs the second handler, which
// installs the third; message two has an empty type and finds no record, since the nameless one
// was refused; message three runs the third. Hence {"second", "third"}.
TEST_F(WorkskillSysTest, ARegistrationReplacesOneOfTheSameNameAndAMalformedOneIsRefused) {
  std::vector<std::string> seen;
  hub().AddSubMod({"ColorfulGemMake", [&](const core::Msg&) { seen.push_back("first"); }});
  hub().AddSubMod({"ColorfulGemMake", [&](const core::Msg&) {
                     // Replaced from inside its own call, it runs to its end.
                     hub().AddSubMod({"ColorfulGemMake", [&](const core::Msg&) { seen.push_back("third"); }});
                     // This line uses the closure's captured reference after its own record was
                     // replaced, so the hub has to keep a running handler alive until it returns.
                     seen.push_back("second");
                   }});
  expectError(
      R"(WorkskillSys error.AddSubMod() subMod format is wrong:{"modName":"","MsgHandler":"function"})");
  hub().AddSubMod({"", [&](const core::Msg&) { seen.push_back("nameless"); }});
  // A null handler is left out of the printed record, whereas the nameless record above prints its
  // handler as "function".
  expectError(R"(WorkskillSys error.AddSubMod() subMod format is wrong:{"modName":"EquipDecompose"})");
  hub().AddSubMod({"EquipDecompose", nullptr});
  serverSends(R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"Finish"})");
  serverSends(R"({"module":"WorkskillSys","workskillType":"","msg_code":"Finish"})");
  serverSends(R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"Finish"})");
  EXPECT_EQ(seen, (std::vector<std::string>{"second", "third"}));
  EXPECT_TRUE(hub().registered("EquipDecompose")) << "the refused record replaced nothing";
}

// The caller's "x" and "y" are overwritten by the hub's own routing fields, which come first in
// the text, while `n` passes through unchanged.
TEST_F(WorkskillSysTest, ARequestIsSentUnderItsSubModulesNameOnly) {
  hub().MsgDispatch(
      core::OutRecord{{"msg_code", "UseSkill"}, {"module", "x"}, {"workskillType", "y"}, {"n", 1}},
      "EquipDecompose");
  EXPECT_EQ(sent().back(),
            R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"UseSkill","n":1})");
  const auto count = sent().size();
  const auto before = mark();
  // The name is checked before sending: an unregistered one leaves the count of sent messages as
  // it was and gives one trace.
  hub().MsgDispatch(core::OutRecord{{"msg_code", "UseSkill"}}, "Smithing");
  EXPECT_EQ(sent().size(), count);
  EXPECT_EQ(
      lines_since(before, {"trace"}),
      std::vector<std::string>{"trace WorkskillSys error.MsgDispatch() unknown workskill type:Smithing"});
}

// The rule is not symmetric. A colourful type excludes others when its own socket holds a gem, but
// the excluded type counts even if its socket has id 0. So 12 with a gem beside an empty socket of
// type 6 is refused, while an empty socket of type 11 beside a real gem of type 5 is allowed.
TEST_F(WorkskillSysTest, GemsStandTogetherUnlessAColourfulGemExcludesAnotherSocketsType) {
  struct Case {
    const char* what;
    std::array<std::int64_t, 3> ids;
    std::array<std::int64_t, 3> types;
    bool allowed;
  };
  const Case cases[] = {
      {"three empty sockets", {0, 0, 0}, {0, 0, 0}, true},
      {"colourful 11 beside ordinary 5", {31111, 31005, 0}, {11, 5, 0}, false},
      {"colourful 13 in socket 3, ordinary 4 in socket 1", {31004, 0, 31113}, {4, 0, 13}, false},
      {"ordinary 9 in socket 1, found at socket 2's colourful 11", {31009, 31111, 0}, {9, 11, 0}, false},
      {"the three colourful types", {31111, 31112, 31113}, {11, 12, 13}, true},
      {"ordinary types alone", {31001, 31002, 31005}, {1, 2, 5}, true},
      {"colourful 12 beside an empty socket of type 6", {31112, 0, 0}, {12, 6, 0}, false},
      {"an excluded type beside an empty colourful socket", {0, 31005, 0}, {11, 5, 0}, true},
      {"colourful 12 beside ordinary 1, which 12 allows", {31112, 31001, 0}, {12, 1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = mark();
    // The three ids come before the three types, so socket 1 is described by arguments 2 and 5.
    const CallResult r = call("WorkskillSysOldGemInlayExt",
                              {"actor", c.ids[0], c.ids[1], c.ids[2], c.types[0], c.types[1], c.types[2]});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value, Value(c.allowed));
    // At most one notice per query.
    EXPECT_EQ(notices(before),
              c.allowed ? std::vector<std::string>{}
                        : std::vector<std::string>{"float 多彩宝石不与拥有相同属性的普通宝石共存"});
  }
  // Sockets are counted from one in the message: the types passed are 11, "5" and 0, and the text
  // in second place is refused without conversion.
  expectFailure("WorkskillSysOldGemInlayExt: gem type 2 is not an integer");
  EXPECT_FALSE(call("WorkskillSysOldGemInlayExt", {0, 1, 1, 0, 11, "5", 0}).ok());
}

}  // namespace
}  // namespace fl::test

// The kit feature modules are written with: route tables, control lookups, event arguments,
// timers, owned functions, and what a layer takes back from its host when it goes.
#include "core/module.h"
#include "core/popup_list.h"
#include "core/ui_kit.h"

#include <map>

#include "support/fixture.h"

namespace fl::test {
namespace {

// A module with a route table and one of each kit piece, on the bundled ask-box layout.
class Probe : public core::Module {
 public:
  using Module::Module;
  // Every handler appends one line here, so comparing the whole vector checks order and count as
  // well as content.
  std::vector<std::string> seen;
  core::TimerHook tick;
  // Empty until probe_open has run. probe_need and probe_find dereference it, so a test has to
  // call probe_open first.
  core::Ref<host::IWindow> box;

  static const core::Route<Probe> kRoutes[];

  void load() override;
  void load_rest() {
    // This only defines the timer. Nothing ticks until a test calls tick.start with an id, and
    // that id is what the callback receives.
    tick = timer("probe_on_timer", [this](std::int64_t id) { seen.push_back("tick " + std::to_string(id)); });
    global("probe_open", [this](const Args&) {
      box = create_window("Data/Scp/Windows/Windows_Main.scp", 792);
      host::IButton& ok = core::need<host::IButton>(*box, "按钮1");
      // 1 << 40 is 1099511627776, which does not fit in 32 bits, so the click line shows whether
      // the tag keeps its full width.
      ok.SetTag1(std::int64_t{1} << 40);
      on_click(ok, [this](const Event& e) { seen.push_back("click " + std::to_string(e.tag1())); });
      on_event(*box, [this](const Event& e) {
        seen.push_back("event " + std::to_string(e.event_id()) + " " + std::to_string(e.param1()) + " " +
                       std::to_string(e.param2()));
      });
    });
    global("probe_need", [this](const Args& a) { core::need<host::ILabel>(*box, a[0].to_text_strict("name")); });
    box_callback("probe_box", [this](const core::BoxAnswer& b) {
      seen.push_back(std::string(b.confirmed() ? "yes " : "no ") + std::to_string(b.wparam) + " " +
                     std::to_string(b.lparam));
    });
    // The first function takes no answer and runs on every call, before the parameters are read.
    // The second runs only when both parameters read as integers.
    box_callback(
        "probe_one_box", [this] { seen.push_back("closed"); },
        [this](const core::BoxAnswer& b) { seen.push_back("answer " + std::to_string(b.wparam)); });
    // Where need raises a fault for an absent control, find gives back an empty reference, which
    // becomes false here.
    global("probe_find", [this](const Args& a) {
      return !core::find<host::ILabel>(*box, a[0].to_text_strict("name")).empty();
    });
  }

  // Rows are read one at a time, so a fault in a later row leaves the lines of the earlier rows in
  // seen.
  void on_list(const core::Msg& msg) {
    for (const core::Msg row : core::field<core::MsgList>(msg, "list"))
      seen.push_back("row " + std::to_string(core::field<int>(row, "id")));
  }
  void on_one(const core::Msg& msg) { seen.push_back("one " + std::to_string(core::field<int>(msg, "n"))); }
};

// Each row holds the code, the member that handles it and a sample message. The runtime reports
// the samples through message_samples.
const core::Route<Probe> Probe::kRoutes[] = {
    {"list", &Probe::on_list, R"({"module":"Probe","msg_code":"list","list":[{"id":1}]})"},
    {"one", &Probe::on_one, R"({"module":"Probe","msg_code":"one","n":2})"},
};

// Defined after the table because the class declares kRoutes without a length. The array's size is
// known only from its definition onward, and handing over the whole table needs it.
void Probe::load() {
  routes("Probe", kRoutes);
  load_rest();
}

class ModuleKitTest : public LayerTest {
 protected:
  // Adding the module runs load, which binds the table with the default rule for unknown codes.
  // For any other rule the same routes are registered again under "Probe" with that rule, and the
  // test relies on the later registration being the one in force.
  Probe& probe(core::UnknownCode unknown = core::UnknownCode::error()) {
    Probe& p = runtime().add_module<Probe>();
    if (unknown.kind != core::UnknownCode::Kind::Error) runtime().reg_routes("Probe", bound(p), unknown);
    return p;
  }
  // Turns the member pointers of the static table into callables for one object. Each callable
  // copies the pointer but refers to p, so p must outlive the registered routes. Code and sample
  // are copied into strings.
  static std::vector<core::BoundRoute> bound(Probe& p) {
    std::vector<core::BoundRoute> out;
    for (const auto& r : Probe::kRoutes)
      out.push_back({std::string(r.code), [&p, h = r.handle](const core::Msg& m) { (p.*h)(m); },
                     std::string(r.sample)});
    return out;
  }
};

// A message written straight into the kept buffer reads as the JSON library writes it, and what
// that form does not cover (decimals, lists, control characters, repeated keys) still goes out as
// the library writes it.
TEST_F(ModuleKitTest, SentMessagesAreTheJsonLibrarysText) {
  // The smallest 64-bit integer is written as a subtraction because 9223372036854775808 does not
  // fit the literal's type. The long texts place a quote, a backslash or a control character after
  // eight or more plain characters, so characters needing an escape are also met late in a text.
  const std::initializer_list<core::OutField> cases[] = {
      {},
      {{"id", 0}, {"n", -9223372036854775807LL - 1}, {"max", 9223372036854775807LL}},
      {{"ok", true}, {"no", false}, {"none", Value()}},
      {{"name", "仙桃 \"a\" \\ /"}, {"", ""}},
      {{"price", 2.5}, {"id", 1}},
      {{"list", List{1, "a"}}},
      {{"line", "a\nb\t\x01"}},
      {{"long", "eight by"}, {"quote", "abcdefghij\""}, {"slash", "abcdefgh\\"}, {"utf8", "仙桃仙桃仙桃"}},
      {{"late_control", "abcdefghijklmno\x1f"}},
      {{"id", 1}, {"id", 2}},
      {{"module", "other"}, {"msg_code", "x"}},
  };
  // Index of the first message of the round. Each round sends the payload twice, once as a plain
  // list and once as an OutRecord, so with before at 0 the messages are sent()[0] and sent()[1],
  // and the next round starts at 2.
  std::size_t before = sent().size();
  for (const auto& payload : cases) {
    core::send_script_msg(host().g_pGlobal(), "peach", "Pick", payload);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back(), core::script_msg_text("peach", "Pick", core::OutRecord(payload)));
    core::send_script_msg(host().g_pGlobal(), "peach", "Pick", core::OutRecord(payload));
    EXPECT_EQ(sent().back(), sent()[before]);
    before += 2;
  }
  // The module name and the code need escaping as much as the payload does.
  core::send_script_msg(host().g_pGlobal(), "a\"b", "c\\d", {{"k", 1}});
  EXPECT_EQ(sent().back(), R"({"module":"a\"b","msg_code":"c\\d","k":1})");
}

TEST_F(ModuleKitTest, RoutesByCodeAndFaultsOnAMissingOrMistypedCode) {
  Probe& p = probe();
  serverSends(R"({"module":"Probe","msg_code":"one","n":5})");
  serverSends(R"({"module":"Probe","msg_code":"list","list":[{"id":1},{"id":2}]})");
  EXPECT_EQ(p.seen, (std::vector<std::string>{"one 5", "row 1", "row 2"}));

  expectError("unknown cmd nope");
  serverSends(R"({"module":"Probe","msg_code":"nope"})");

  // The fault is prefixed with module and code. A question mark takes the place of a code that
  // could not be read, and list positions count from zero, so list[1] is the second row.
  const std::pair<const char*, const char*> faults[] = {
      {R"({"module":"Probe"})", "Probe/?: field 'msg_code' is missing"},
      {R"({"module":"Probe","msg_code":3})", "Probe/?: field 'msg_code' is not a text (got an integer)"},
      {R"({"module":"Probe","msg_code":"list","list":[{"id":1},{}]})",
       "Probe/list: list[1]: field 'id' is missing"},
  };
  for (const auto& [text, error] : faults) {
    // The logged failure carries the name of the called global in front, while the error returned
    // to the caller does not.
    expectFailure(std::string("api_dispatch_script_msg: ") + error);
    EXPECT_EQ(serverSends(text).error, error);
  }
  EXPECT_EQ(runtime().routed_codes("Probe"), (std::vector<std::string>{"list", "one"}));
  EXPECT_EQ(runtime().message_samples("Probe").size(), 2u);
}

TEST_F(ModuleKitTest, UnknownCodesAreTracedOrIgnoredAsTheTableSays) {
  const std::pair<core::UnknownCode, std::vector<std::string>> cases[] = {
      {core::UnknownCode::ignore(), {}},
      {core::UnknownCode::info("unknown msg_code:"), {"trace unknown msg_code:nope"}},
  };
  for (const auto& [unknown, lines] : cases) {
    // Each case needs a fresh layer, because probe adds the module anew. The mark is taken after
    // that, so lines written while loading are not counted.
    restart();
    probe(unknown);
    const auto before = mark();
    serverSends(R"({"module":"Probe","msg_code":"nope"})");
    // Error lines are collected too, so the ignore case proves that the default error is gone and
    // not merely that no trace was written.
    EXPECT_EQ(lines_since(before, {"trace", "error"}), lines);
  }
}

// A module whose every message is first seen by a prelude, then routed.
class PreludeProbe : public core::Module {
 public:
  using Module::Module;
  std::vector<std::string> seen;
  static const core::Route<PreludeProbe> kRoutes[];
  void load() override;
  void on_one(const core::Msg& msg) { seen.push_back("one " + std::to_string(core::field<int>(msg, "n"))); }
};

const core::Route<PreludeProbe> PreludeProbe::kRoutes[] = {
    {"one", &PreludeProbe::on_one, R"({"module":"Prelude","msg_code":"one","n":2})"},
};

void PreludeProbe::load() {
  routes("Prelude", kRoutes, core::UnknownCode::info(),
         [this](const core::Msg& msg, std::string_view module, std::string_view code) {
           // Recorded before the refusal below, so a refused message still leaves its prelude line
           // in seen.
           seen.push_back("prelude " + std::string(module) + " " + std::string(code));
           if (msg.has("bad")) throw ScriptError("the prelude refused it");
         });
}

TEST_F(ModuleKitTest, APreludeSeesEveryMessageOfItsModuleBeforeTheRouteAndTheUnknownCodeRule) {
  PreludeProbe& p = runtime().add_module<PreludeProbe>();
  serverSends(R"({"module":"Prelude","msg_code":"one","n":5})");
  const auto before = mark();
  serverSends(R"({"module":"Prelude","msg_code":"nope"})");
  EXPECT_EQ(lines_since(before, {"trace"}), std::vector<std::string>{"trace unknown cmd nope"});
  // A code that does not read runs nothing; a prelude that faults ends the call before the route.
  expectFailure("Prelude/?: field 'msg_code' is missing");
  expectFailure("Prelude/one: the prelude refused it");
  EXPECT_FALSE(serverSends(R"({"module":"Prelude"})").ok());
  EXPECT_FALSE(serverSends(R"({"module":"Prelude","msg_code":"one","n":6,"bad":1})").ok());
  serverSends(R"({"module":"Other","msg_code":"one","n":7})");
  // The good message gives two lines. The unknown code and the refused message give a prelude line
  // each. The message without a code and the one for "Other" give none.
  EXPECT_EQ(p.seen, (std::vector<std::string>{"prelude Prelude one", "one 5", "prelude Prelude nope",
                                              "prelude Prelude one"}));
}

TEST_F(ModuleKitTest, ControlsAreFoundOrNamedInTheFault) {
  probe();
  call("probe_open");
  // The window does have a control of this name, but of another kind, so a lookup by label reports
  // it missing just like a name that does not exist.
  expectMissing("label \"Html控件\" in 792");
  expectMissing("label \"标题\" in 792");
  EXPECT_TRUE(call("probe_find", {"Html控件"}).value.is_true() == false);  // a rich text is no label
  expectFailure("probe_need: window 792 has no label 标题");
  EXPECT_EQ(call("probe_need", {"标题"}).error, "window 792 has no label 标题");
}

TEST_F(ModuleKitTest, EventArgumentsAreReadByName) {
  Probe& p = probe();
  call("probe_open");
  // probe_open makes no call to show the window, so the test marks it visible before clicking.
  window(792).visible = true;
  click("792/按钮1");
  host().OnEvent(792, 79201, 3, -4);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"click 1099511627776", "event 79201 3 -4"}));
}

// A box callback reads the box's answer and the two parameters it was opened with; a void global
// gives the host nothing back.
TEST_F(ModuleKitTest, BoxCallbacksReadTheAnswerAndTheParametersTheBoxNamed) {
  Probe& p = probe();
  // The first button counts as confirmed and the second does not, which gives the "yes" and "no"
  // lines for the same two parameters.
  for (const int answer : {host::WE_AW_BTN1_CLICKED, host::WE_AW_BTN2_CLICKED}) {
    core::confirm_box(host(), "确定吗？", "probe_box", std::int64_t{1} << 40, -3);
    answerBox(answer);
  }
  EXPECT_EQ(p.seen, (std::vector<std::string>{"yes 1099511627776 -3", "no 1099511627776 -3"}));
  // An answer that is no button number is no button; what the box named must be there.
  EXPECT_TRUE(call("probe_box", {Value(), 4, 5}).ok());
  EXPECT_EQ(p.seen.back(), "no 4 5");
  // The name appears twice: the log puts the called global in front, and the error text itself
  // already names the callback.
  expectFailure("probe_box: probe_box: wparam is not an integer (got text)");
  // The text "2" is not converted to a number, so the call faults and adds nothing to seen.
  EXPECT_FALSE(call("probe_box", {1, "2", 0}).ok());
  // A box counted open until answered is closed by every call, one whose parameters fault too.
  EXPECT_TRUE(call("probe_one_box", {1, 7, 0}).ok());
  expectFailure("probe_one_box: probe_one_box: lparam is not an integer (got nil)");
  EXPECT_FALSE(call("probe_one_box", {2, 8}).ok());
  // The last "closed" belongs to the call without an lparam: the closing function ran, then
  // reading the parameter faulted, so no answer line follows.
  EXPECT_EQ(std::vector<std::string>(p.seen.end() - 3, p.seen.end()),
            (std::vector<std::string>{"closed", "answer 7", "closed"}));
  EXPECT_TRUE(call("probe_open").value.is_nil());
}

TEST_F(ModuleKitTest, TimersAreDefinedOnceAndStartedAndStoppedById) {
  Probe& p = probe();
  // With a 500 ms period, 1.1 seconds cover the ticks at 0.5 and 1.0. After the stop, two more
  // seconds add none.
  p.tick.start(7, 500);
  advance(1.1);
  p.tick.stop(7);
  advance(2);
  EXPECT_EQ(p.seen, (std::vector<std::string>{"tick 7", "tick 7"}));
}

// A hub that hands the messages of its module "Hub" to its sub-modules' route tables by the
// field "part", and its sub-modules: one whole, one whose load fails after it bound its table.
class Hub : public core::Module {
 public:
  using Module::Module;
  // The transparent comparator lets find take the string_view read from the message without
  // building a string for the lookup.
  std::map<std::string, core::MsgHandler, std::less<>> parts;
  void load() override {
    // The handler has to be registered before the sub-modules load, since their tables can be
    // bound only to a module that already has one. A message naming an unknown part is dropped
    // without a line.
    rt().reg_module_msg_handler("Hub", [this](const core::Msg& msg) {
      auto it = parts.find(core::field<std::string_view>(msg, "part"));
      if (it != parts.end()) it->second(msg);
    });
    rt().load_module_reporting("Part");
    rt().load_module_reporting("Broken");
  }
};

class Part : public core::Module {
 public:
  using Module::Module;
  static const core::Route<Part> kRoutes[];
  std::vector<std::string> seen;
  void load() override;
  void on_cfg(const core::Msg& msg) { seen.push_back("cfg " + std::to_string(core::field<int>(msg, "n"))); }
  void on_done(const core::Msg&) { seen.push_back("done"); }
};
const core::Route<Part> Part::kRoutes[] = {
    {"cfg", &Part::on_cfg, R"({"module":"Hub","part":"a","msg_code":"cfg","n":1})"},
    {"done", &Part::on_done, R"({"module":"Hub","part":"a","msg_code":"done"})"},
};
void Part::load() {
  // This runs while Hub::load is still on the stack, so the runtime must already hand out the hub
  // before its load has finished. The key matches the "part" field in the samples above.
  rt().module<Hub>()->parts["a"] = sub_routes("Hub", kRoutes);
}

class Broken : public core::Module {
 public:
  using Module::Module;
  static const core::Route<Broken> kRoutes[];
  void load() override;
  void on_cfg(const core::Msg&) {}
};
const core::Route<Broken> Broken::kRoutes[] = {
    {"cfg", &Broken::on_cfg, R"({"module":"Hub","part":"b","msg_code":"cfg"})"},
};
void Broken::load() {
  // The table is bound before the throw so that the test can see it withdrawn again when the load
  // fails.
  rt().module<Hub>()->parts["b"] = sub_routes("Hub", kRoutes, core::UnknownCode::ignore());
  throw ScriptError("no window");
}

// Loading is a chain by name: the Main row asks for Hub, and Hub's load asks for Part and Broken,
// whose rows build the classes.
constexpr core::ModuleRow kHubHost[] = {
    {"Main", [](core::Runtime& rt) { rt.load_module_reporting("Hub"); }},
};
constexpr core::ModuleRow kHubLoad[] = {{"Hub", &core::load_module_class<Hub>}};
constexpr core::ModuleRow kHubParts[] = {
    {"Part", &core::load_module_class<Part>},
    {"Broken", &core::load_module_class<Broken>},
};
constexpr core::ModuleTable kHubTable{kHubHost, kHubLoad, kHubParts};

TEST_F(ModuleKitTest, AHubHandsMessagesToASubModulesTableWhoseSamplesAreTheHubs) {
  // Announced before the restart because Broken is loaded, and fails, during it.
  expectFailure("load Broken: no window");
  restart(&kHubTable);
  Part& part = *runtime().module<Part>();
  serverSends(R"({"module":"Hub","part":"a","msg_code":"cfg","n":7})");
  serverSends(R"({"module":"Hub","part":"a","msg_code":"done"})");
  EXPECT_EQ(part.seen, (std::vector<std::string>{"cfg 7", "done"}));
  expectError("unknown cmd nope");
  serverSends(R"({"module":"Hub","part":"a","msg_code":"nope"})");
  // A fault in a sub-module's route is the call's, named by the hub's module and the code.
  expectFailure("api_dispatch_script_msg: Hub/cfg: field 'n' is missing");
  EXPECT_EQ(serverSends(R"({"module":"Hub","part":"a","msg_code":"cfg"})").error,
            "Hub/cfg: field 'n' is missing");

  // The failed sub-module's table went with its load; the whole one's reaches the hub's samples.
  EXPECT_EQ(
      runtime().message_samples("Hub"),
      (std::vector<std::string>{std::string(Part::kRoutes[0].sample), std::string(Part::kRoutes[1].sample)}));
  // Broken had a "cfg" route as well, so this list alone would not show its table gone. The
  // samples compared above do, as Broken's sample is not among them.
  EXPECT_EQ(runtime().routed_codes("Hub"), (std::vector<std::string>{"cfg", "done"}));
}

TEST_F(ModuleKitTest, ASubModulesTableNeedsItsHubsHandler) {
  Probe& p = probe();
  // Caught by hand and not with EXPECT_THROW so that the text of the fault can be compared too.
  try {
    runtime().reg_sub_routes("Nobody", bound(p), core::UnknownCode::error());
    ADD_FAILURE() << "a table was bound for a module without a handler";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "routes handed to Nobody, which has no message handler");
  }
  // The refused table must leave no samples behind.
  EXPECT_TRUE(runtime().message_samples("Nobody").empty());
}

TEST(ModuleKitLifetime, ALayerTakesBackWhatItGaveItsHost) {
  // The host is declared outside the block so that it outlives the layer and can be inspected
  // after the layer's destructor has run.
  sim::SimHost host;
  host.transcript().set_recording(false);
  Function kept;
  {
    Layer layer(host);
    host.attach(layer);
    layer.start();
    Probe& p = layer.runtime().add_module<Probe>();
    layer.call("probe_open");
    p.tick.start(1, 1000);
    // A function made by the runtime is tied to the layer's life. It returns "ran" here, but once
    // the layer is gone the same object reports itself expired and returns nil.
    kept = layer.runtime().function([](const Args&) { return Value("ran"); });
    EXPECT_EQ(kept({}), Value("ran"));
    EXPECT_EQ(host.find("792/按钮1")->handlers[host::XWIN_EVENT_CLICK].values.size(), 1u);
  }
  // The timer is stopped, and the functions the host still holds (the click binding among them)
  // do nothing; the host drops them at its next binding there.
  EXPECT_TRUE(host.timers().empty());
  auto& clicks = host.find("792/按钮1")->handlers[host::XWIN_EVENT_CLICK].values;
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(clicks[0].expired());
  host.find("792/按钮1")->iface().SetLuaEvent2(host::XWIN_EVENT_CLICK, Function([](const Args&) {
                                                 return Value();
                                               }));
  // Still one entry: the expired binding was dropped as the new one was added. Had it been kept,
  // there would be two.
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(kept.expired());
  EXPECT_TRUE(kept({}).is_nil());
}

TEST(PopupListDescription, EntriesCountedFromOneWithOptionalColourAndQuality) {
  // The first entry sets quality to 0 and the second leaves it unset. Zero is still written as a
  // key, while an unset colour or quality leaves its key out.
  const core::PopupEntry entries[] = {{"白色", 0, host::XColor{255, 255, 255}, 0},
                                      {"全部", -1, std::nullopt, std::nullopt}};
  EXPECT_EQ(
      core::popup_list_description(40, entries),
      R"({"count":2,"line_height":40,"item_1":"白色","item_data_1":0,"item_clr_1":{"r":255,"g":255,"b":255},)"
      R"("item_quality_clr_1":0,"item_2":"全部","item_data_2":-1})");
  // An empty list still writes the count and the line height, with no item keys.
  EXPECT_EQ(core::popup_list_description(50, {}), R"({"count":0,"line_height":50})");
}

}  // namespace
}  // namespace fl::test

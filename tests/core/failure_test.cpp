// Faults end the one host call they happen in: bad texts, bad records, faulting handlers,
// listeners and module loads. The layer reports them and the next call starts afresh.
#include <string>
#include <vector>

#include "core/msg.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

class FailureTest : public LayerTest {
 protected:
  /// A handler for module "T" that counts the messages it gets.
  void count_module_t() {
    runtime().reg_module_msg_handler("T", [this](const core::Msg&) { ++handled; });
  }
  int handled = 0;
};

TEST_F(FailureTest, TextThatIsNotJsonFailsItsCallAndTheNextMessageIsDispatched) {
  count_module_t();
  const char* const bad[] = {
      "",
      "   ",
      "{",
      R"({"module":"T")",
      R"({"module":"T"} {"module":"T"})",
      R"({module:"T"})",
      R"({"module":'T'})",
      R"({"module":"T",})",
      "nul",
  };
  for (const char* text : bad) {
    expectFailure("api_dispatch_script_msg: script message is not valid JSON: ");
    CallResult r = serverSends(text);
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_TRUE(r.value.is_nil());
    EXPECT_TRUE(serverSends(R"({"module":"T","msg_code":"x"})").ok()) << "after " << text;
  }
  EXPECT_EQ(handled, static_cast<int>(std::size(bad)));
}

std::string nested(int depth) {
  // An object holding `depth - 1` nested lists: `depth` levels in all.
  std::string text = R"({"module":"T","d":)";
  text += std::string(static_cast<std::size_t>(depth - 1), '[') +
          std::string(static_cast<std::size_t>(depth - 1), ']');
  return text + "}";
}

TEST_F(FailureTest, NestingDeeperThanTheLimitIsRefused) {
  count_module_t();
  EXPECT_TRUE(serverSends(nested(core::kMaxScriptMsgDepth)).ok());
  EXPECT_EQ(handled, 1);

  expectFailure("api_dispatch_script_msg: script message is nested deeper than 64 levels");
  for (int depth : {core::kMaxScriptMsgDepth + 1, 100000}) {
    CallResult r = serverSends(nested(depth));
    EXPECT_EQ(r.error, "script message is nested deeper than 64 levels") << depth;
  }
  // The same depth as an unclosed prefix is refused too, as text that is not JSON.
  expectFailure("api_dispatch_script_msg: script message is not valid JSON: ");
  EXPECT_FALSE(serverSends(std::string(100000, '[')).ok());
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(serverSends(R"({"module":"T"})").ok());
  EXPECT_EQ(handled, 2);
}

TEST_F(FailureTest, TextOverOneMebibyteIsRefusedUnread) {
  count_module_t();
  // A valid message padded with blanks to exactly the limit is still decoded.
  std::string text = R"({"module":"T","msg_code":"x"})";
  text += std::string(core::kMaxScriptMsgBytes - text.size(), ' ');
  ASSERT_EQ(text.size(), std::size_t{1} << 20);
  EXPECT_TRUE(serverSends(text).ok());
  EXPECT_EQ(handled, 1);

  host().transcript().set_recording(false);  // keeps the transcript free of the big texts
  text += ' ';
  CallResult r = serverSends(text);
  host().transcript().set_recording(true);
  EXPECT_EQ(r.error, "script message of 1048577 bytes is over the limit of 1048576 bytes");
  EXPECT_EQ(handled, 1);
}

TEST_F(FailureTest, MissingOrMistypedFieldEndsTheHandlerWhereItIsRead) {
  std::vector<std::int64_t> bought;
  runtime().reg_module_msg_handler("Shop", [&](const core::Msg& msg) {
    host().API_Trace("before the read");
    bought.push_back(core::field<int>(msg, "goodsId"));
    host().API_Trace("after the read");
  });
  struct Case {
    const char* text;
    const char* failure;
  };
  const Case cases[] = {
      {R"({"module":"Shop","msg_code":"buy"})", "Shop/buy: field 'goodsId' is missing"},
      {R"({"module":"Shop","msg_code":"buy","goodsId":null})", "Shop/buy: field 'goodsId' is missing"},
      {R"({"module":"Shop","msg_code":"buy","goodsId":"29103"})",
       "Shop/buy: field 'goodsId' is not an integer (got a text)"},
      {R"({"module":"Shop","msg_code":"buy","goodsId":1.5})",
       "Shop/buy: field 'goodsId' is not an integer (got the number 1.5)"},
      {R"({"module":"Shop","goodsId":[]})", "Shop/?: field 'goodsId' is not an integer (got a list)"},
  };
  for (const Case& c : cases) {
    expectFailure(std::string("api_dispatch_script_msg: ") + c.failure);
    const auto before = mark();
    CallResult r = serverSends(c.text);
    EXPECT_EQ(r.error, c.failure);
    const auto after = events_since(before);
    ASSERT_EQ(after.size(), 3u) << c.text;
    EXPECT_EQ(after[1], (sim::Event{"trace", "before the read"})) << "what ran before the fault stays done";
    EXPECT_EQ(after[2].kind, "failure");
  }
  EXPECT_TRUE(bought.empty());
  EXPECT_TRUE(serverSends(R"({"module":"Shop","msg_code":"buy","goodsId":29103})").ok());
  EXPECT_EQ(bought, std::vector<std::int64_t>{29103});
}

TEST_F(FailureTest, FaultInAListenerStopsThatFiringOnly) {
  std::vector<std::string> calls;
  bool fault = true;
  auto listener = [&](std::string tag) {
    return Function([&calls, &fault, tag](Args) -> Value {
      calls.push_back(tag);
      if (tag == "b" && fault) throw ScriptError("listener b broke");
      return Value();
    });
  };
  for (const char* list : {"api_reg_hero_all_data_ready_listen", "api_reg_packet_listen"})
    for (const char* tag : {"a", "b", "c"})
      call(list, {listener(tag)});

  expectFailure("On_HeroAllDataReady: listener b broke");
  expectFailure("api_packet_add_goods: listener b broke");
  EXPECT_FALSE(call("On_HeroAllDataReady").ok());
  CallResult r = call("api_packet_add_goods", {"0x50000001"});
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.value.is_nil()) << "a failed call gives the host a neutral value";
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));

  fault = false;
  calls.clear();
  EXPECT_TRUE(call("On_HeroAllDataReady").ok());
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

// ---- a module that faults while loading ---------------------------------------------------------

// The first module registers something of every kind; the second replaces and removes some of it,
// adds its own, and then faults; the third loads after it. The first listener is published as a
// global so the second can name it.

constexpr core::ModuleRow kFaultHost[] = {
    {"Main",
     [](core::Runtime& rt) {
       for (const core::ModuleRow& row : rt.table().load_order)
         rt.load_module_reporting(row.path);
     }},
};

class Broken : public core::Module {
 public:
  explicit Broken(core::Runtime& rt) : Module(rt), rt_(rt) {}
  void load() override {
    rt_.set_global_function("shared", [](Args) { return Value("broken"); });
    rt_.set_global_function("shared", [](Args) { return Value("broken again"); });
    rt_.set_global_function("broken_own", [](Args) { return Value("broken"); });
    rt_.reg_module_msg_handler("Shared",
                               [this](const core::Msg&) { rt_.host().API_Trace("broken handler"); });
    rt_.reg_module_msg_handler("BrokenOwn", [](const core::Msg&) {});
    const Function first = *rt_.find_function("first_listener");
    rt_.remove_listener(core::ListenerList::DataReady, first);
    rt_.add_listener(core::ListenerList::DataReady,
                     make_action([this] { rt_.host().API_Trace("broken ready"); }));
    rt_.add_listener(core::ListenerList::DataReady, first);
    rt_.add_listener(core::ListenerList::SystemBar, make_action([] {}));
    throw ScriptError("layout missing");
  }

 private:
  core::Runtime& rt_;
};

constexpr core::ModuleRow kFaultLoad[] = {
    {"First",
     [](core::Runtime& rt) {
       rt.set_global_function("shared", [](Args) { return Value("first"); });
       rt.reg_module_msg_handler("Shared", [&rt](const core::Msg&) { rt.host().API_Trace("first handler"); });
       const Function first = make_action([&rt] { rt.host().API_Trace("first ready"); });
       rt.set_global("first_listener", first);
       rt.add_listener(core::ListenerList::DataReady, first);
       rt.add_listener(core::ListenerList::DataReady,
                       make_action([&rt] { rt.host().API_Trace("first ready 2"); }));
     }},
    {"Broken", &core::load_module_class<Broken>},
    {"Third",
     [](core::Runtime& rt) { rt.set_global_function("third", [](Args) { return Value("third"); }); }},
};
constexpr core::ModuleTable kFaultTable{kFaultHost, kFaultLoad, {}};

TEST_F(FailureTest, ModuleThatFaultsWhileLoadingLeavesNothingHalfDone) {
  expectFailure("load Broken: layout missing");
  restart(&kFaultTable);
  EXPECT_EQ(events("failure"), std::vector<std::string>{"load Broken: layout missing"})
      << "reported once, for that module";

  EXPECT_EQ(runtime().call_function("shared"), Value("first")) << "a replaced global is restored";
  EXPECT_FALSE(layer().has_global("broken_own"));
  EXPECT_EQ(runtime().message_modules(), std::vector<std::string>{"Shared"});
  serverSends(R"({"module":"Shared","msg_code":"x"})");
  EXPECT_EQ(runtime().listener_count(core::ListenerList::SystemBar), 0u);
  EXPECT_EQ(layer().module<Broken>(), nullptr);

  // The removed listener is back in its place, and the added ones are gone.
  runtime().fire(core::ListenerList::DataReady);
  EXPECT_EQ(events("trace"), (std::vector<std::string>{"first handler", "first ready", "first ready 2"}));

  EXPECT_EQ(runtime().call_function("third"), Value("third")) << "the modules after it still load";
  EXPECT_TRUE(runtime().is_loaded("Broken"));
  runtime().load_module("Broken");  // attempted once: not loaded again
  EXPECT_EQ(events("failure").size(), 1u);
}

// A module that builds the ask-box window, binds it every way, starts a timer, hands the host a
// function, builds the window again (which destroys the first one under its bindings) and
// binds that one too, adds its callback to a pet switch beside one the control holds already,
// then faults.
Function g_handed;
class Unbound : public core::Module {
 public:
  using Module::Module;
  void load() override {
    for (int build = 0; build < 2; ++build) {
      host::IWindow& w = create_window("Data/Scp/Windows/Windows_Main.scp", 792);
      w.SetVisible(true);
      host::IButton& ok = need<host::IButton>(w, "按钮1");
      on_click(ok, [this](const Event&) { send("Unbound", "click"); });
      bind(ok, host::XWIN_EVENT_MOUSEDOWN, "unbound_down");
      bind_rect_changed(w, "unbound_rect");
      add_ani_end(w, "unbound_moved");
    }
    const core::Ref<host::IPetSwitch> pets =
        need<host::IPetSwitch>(create_window("Data/Scp/Windows/Windows_PetMain.scp", 1091), "伙伴预览");
    pets->AddPetSwitchLuaCallback("host_own");  // a name the layer did not add through the kit
    add_pet_switch(*pets, "unbound_pet");
    global("unbound_down", [this](const Args&) { send("Unbound", "down"); });
    timer("unbound_tick", [this](std::int64_t) { send("Unbound", "tick"); }).start(1, 100);
    g_handed = function([this](const Args&) -> Value { send("Unbound", "handed"); return Value(); });
    throw ScriptError("no second thought");
  }
};
constexpr core::ModuleRow kUnboundLoad[] = {{"Unbound", &core::load_module_class<Unbound>}};
constexpr core::ModuleTable kUnboundTable{kFaultHost, kUnboundLoad, {}};

TEST_F(FailureTest, AFailedLoadTakesItsWindowsBindingsTimersAndFunctionsBack) {
  expectFailure("load Unbound: no second thought");
  restart(&kUnboundTable);
  // Only the window that stands is reached; the one it replaced is gone and left alone.
  EXPECT_EQ(events("host"), (std::vector<std::string>{"createWindow 792", "createWindow 792 (replaced)",
                                                      "createWindow 1091"}));
  sim::SimWindow& box = window(792);
  EXPECT_FALSE(box.visible);
  EXPECT_EQ(box.rect_changed_callback, "");
  EXPECT_TRUE(box.ani_end_callbacks.empty());
  sim::SimWindow& ok = control("792/按钮1");
  EXPECT_TRUE(ok.handlers[host::XWIN_EVENT_CLICK].values.empty());
  EXPECT_EQ(ok.handlers[host::XWIN_EVENT_MOUSEDOWN].by_name, "");
  EXPECT_EQ(control("1091/伙伴预览").pet_callbacks, std::vector<std::string>{"host_own"});
  EXPECT_TRUE(host().timers().empty());
  EXPECT_TRUE(g_handed.expired());
  g_handed({});
  box.visible = true;
  click("792/按钮1");
  advance(1);
  EXPECT_TRUE(sent().empty());
}

// A hub whose second sub-module faults: the sub-module that loaded completely stays, the faulting
// one and the hub itself are rolled back, and the fault is reported for the hub.
constexpr core::ModuleRow kHubLoad[] = {
    {"Hub",
     [](core::Runtime& rt) {
       rt.set_global_function("hub", [](Args) { return Value(); });
       rt.set_global_function("shared", [](Args) { return Value("hub"); });
       rt.reg_module_msg_handler("Shared", [&rt](const core::Msg&) { rt.host().API_Trace("hub handler"); });
       rt.load_module("Hub/good");
       rt.load_module("Hub/bad");
       rt.set_global_function("hub_after", [](Args) { return Value(); });
     }},
    {"After", [](core::Runtime& rt) { rt.set_global_function("after", [](Args) { return Value(); }); }},
};
constexpr core::ModuleRow kHubSub[] = {
    {"Hub/good",
     [](core::Runtime& rt) {
       rt.set_global_function("good", [](Args) { return Value(); });
       // Loaded after the hub's definitions, so these are the ones in force.
       rt.set_global_function("shared", [](Args) { return Value("good"); });
       rt.reg_module_msg_handler("Shared", [&rt](const core::Msg&) { rt.host().API_Trace("good handler"); });
     }},
    {"Hub/bad",
     [](core::Runtime& rt) {
       rt.set_global_function("bad", [](Args) { return Value(); });
       rt.reg_module_msg_handler("Bad", [](const core::Msg&) {});
       throw ScriptError("bad sub-module");
     }},
};
constexpr core::ModuleTable kHubTable{kFaultHost, kHubLoad, kHubSub};

TEST_F(FailureTest, SubModuleFaultRollsBackItAndItsHub) {
  expectFailure("load Hub: bad sub-module");
  restart(&kHubTable);
  EXPECT_TRUE(layer().has_global("good"));
  for (const char* gone : {"hub", "bad", "hub_after"})
    EXPECT_FALSE(layer().has_global(gone)) << gone;
  EXPECT_EQ(runtime().message_modules(), std::vector<std::string>{"Shared"});
  EXPECT_TRUE(layer().has_global("after"));

  // The hub's rollback does not take away what the completed sub-module defined over it.
  EXPECT_EQ(runtime().call_function("shared"), Value("good"));
  serverSends(R"({"module":"Shared","msg_code":"x"})");
  EXPECT_EQ(events("trace"), std::vector<std::string>{"good handler"});
}

// ---- calls the host gets wrong, and calls that nest ---------------------------------------------

TEST_F(FailureTest, UnknownGlobalOrBadArgumentFailsCleanly) {
  expectFailure("On_NoSuchCallback: no global function On_NoSuchCallback");
  CallResult r = layer().call("On_NoSuchCallback");
  EXPECT_EQ(r.error, "no global function On_NoSuchCallback");
  EXPECT_TRUE(r.value.is_nil());

  expectFailure("api_dispatch_script_msg: api_dispatch_script_msg: message is not a text (got integer)");
  EXPECT_FALSE(call("api_dispatch_script_msg", {5}).ok());

  expectFailure("function value: empty function value");
  EXPECT_FALSE(layer().call(Function()).ok());

  EXPECT_TRUE(call("api_log", {"still working"}).ok());
}

TEST_F(FailureTest, HandlerMayDispatchAnotherMessage) {
  std::vector<std::string> seen;
  runtime().reg_module_msg_handler("Inner", [&](const core::Msg& msg) {
    seen.push_back("inner " + core::field<std::string>(msg, "msg_code"));
  });
  runtime().reg_module_msg_handler("Outer", [&](const core::Msg& msg) {
    seen.push_back("outer " + core::field<std::string>(msg, "msg_code"));
    // Through the global as a module calls it, and straight into the runtime.
    runtime().call_function("api_dispatch_script_msg",
                            {R"({"module":"Inner","msg_code":"by name","pad":[1,2,3]})"});
    runtime().dispatch(R"({"module":"Inner","msg_code":"direct"})");
    // The outer record is still intact after the nested decodes.
    seen.push_back("outer still " + core::field<std::string>(msg, "msg_code") + " " +
                   std::to_string(core::field<int>(msg, "n")));
  });
  EXPECT_TRUE(serverSends(R"({"module":"Outer","msg_code":"first","n":7})").ok());
  EXPECT_EQ(seen, (std::vector<std::string>{"outer first", "inner by name", "inner direct",
                                            "outer still first 7"}));

  // A nested text that fails ends the outer call; the decoder is fine for the next message.
  runtime().reg_module_msg_handler("Outer", [&](const core::Msg&) { runtime().dispatch("{broken"); });
  expectFailure("api_dispatch_script_msg: Outer/x: script message is not valid JSON");
  EXPECT_FALSE(serverSends(R"({"module":"Outer","msg_code":"x"})").ok());
  seen.clear();
  EXPECT_TRUE(serverSends(R"({"module":"Inner","msg_code":"after"})").ok());
  EXPECT_EQ(seen, std::vector<std::string>{"inner after"});
}

}  // namespace
}  // namespace fl::test

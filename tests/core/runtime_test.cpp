// The runtime's registries as modules and the host reach them: the message dispatcher, the eight
// listener lists and `api_call_function`.
#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace fl::test {
namespace {

using core::kListenerLists;
using core::ListenerListInfo;

// ---- dispatcher ---------------------------------------------------------------------------------

class DispatchTest : public LayerTest {
 protected:
  /// Registers a handler for a module that records the JSON text of every record it gets.
  void record_module(std::string_view module, std::vector<std::string>& into) {
    // The handler keeps a reference to the caller's vector, so that vector must live until the
    // last message of the test has been sent. The record is turned to text inside the call, so
    // nothing of `msg` is kept after it.
    runtime().reg_module_msg_handler(module,
                                     [&into](const core::Msg& msg) { into.push_back(msg.to_json()); });
  }
};

// The sample holds an integer, a nested list, a nested record and non-ASCII text, so the exact
// text comparison also shows that field order, number form and UTF-8 come through the dispatcher
// unchanged.
TEST_F(DispatchTest, HandlerGetsTheWholeRecordOnce) {
  std::vector<std::string> got;
  record_module("Shop", got);
  const auto before = mark();
  EXPECT_TRUE(
      serverSends(R"({"module":"Shop","msg_code":"buy","goodsId":29103,"items":[1,{"n":"套装"}]})").ok());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], R"({"module":"Shop","msg_code":"buy","goodsId":29103,"items":[1,{"n":"套装"}]})");
  // The one event is the arrival of the server message itself, so a second one would mean the
  // dispatcher had written a trace or an error.
  EXPECT_EQ(events_since(before).size(), 1u) << "the dispatcher adds nothing of its own";

  // A message before login reaches its handler all the same, and the code is the handler's affair.
  serverSends(R"({"module":"Shop","msg_code":"no such code"})");
  // The count goes from 1 to 2 although no one knows this code: the dispatcher picks the handler
  // by `module` and leaves `msg_code` unchecked.
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(DispatchTest, WhatHasNoHandlerIsDroppedWithoutATrace) {
  std::vector<std::string> got;
  record_module("Shop", got);
  // Each text parses as JSON, so what is tried here is the routing alone: a top value that is not
  // a record, a missing module, a name without a handler, and a module that is not a text.
  const char* const dropped[] = {
      R"([{"module":"Shop","msg_code":"buy"}])",  // a list, even one holding a good message
      R"("Shop")",
      "42",
      "null",
      "{}",
      R"({"msg_code":"buy"})",
      R"({"module":"shop","msg_code":"buy"})",  // names are case-sensitive
      R"({"module":"Nobody","msg_code":"buy"})",
      R"({"module":null,"msg_code":"buy"})",
      R"({"module":5,"msg_code":"buy"})",
      R"({"module":["Shop"],"msg_code":"buy"})",
  };
  for (const char* text : dropped) {
    const auto before = mark();
    EXPECT_TRUE(serverSends(text).ok()) << text;
    const auto after = events_since(before);
    // This must stop the test on a mismatch, because the next line reads the first element.
    ASSERT_EQ(after.size(), 1u) << text << ": only the arrival is in the transcript";
    EXPECT_EQ(after[0].kind, "server");
  }
  // Checked after the loop, so one stray delivery or one message sent back for any of the eleven
  // texts shows here.
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(sent().empty());
}

TEST_F(DispatchTest, LaterRegistrationReplacesTheEarlierOne) {
  std::vector<std::string> first, second;
  record_module("Shop", first);
  record_module("Shop", second);
  serverSends(R"({"module":"Shop","msg_code":"buy"})");
  // One message went out after two registrations under the same name. An empty `first` with one
  // entry in `second` means the later handler took the place of the earlier instead of joining it.
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.size(), 1u);

  // A registration by name with a function value replaces a C++ one, and gets the record.
  std::vector<Value> by_name;
  // The handler stores its argument in a vector outside itself, which lets the test look at the
  // record after the dispatch has returned.
  ASSERT_TRUE(call("api_reg_module_msg_handler", {"Shop", Function([&](Args a) {
                                                    by_name.push_back(a[0]);
                                                    return Value();
                                                  })})
                  .ok());
  serverSends(R"({"module":"Shop","msg_code":"sell","n":2.5})");
  // Still 1 from the message before: the C++ handler did not also get the "sell" record.
  EXPECT_EQ(second.size(), 1u);
  ASSERT_EQ(by_name.size(), 1u);
  ASSERT_TRUE(by_name[0].is_record());
  // A fraction inside a record is written in exponent form, 2.5 as 2.5E0, while a plain value of
  // 3.5 gives "3.5" in the `api_call_function` test below.
  EXPECT_EQ(to_text(by_name[0]), R"({"module":"Shop","msg_code":"sell","n":2.5E0})");

  // The record the handler was given is its own: it outlives the call.
  serverSends(R"({"module":"Shop","msg_code":"again"})");
  EXPECT_EQ(to_text(by_name[0]), R"({"module":"Shop","msg_code":"sell","n":2.5E0})");
}

TEST_F(DispatchTest, RegistrationByNameNeedsANameAndAFunction) {
  expectFailure("api_reg_module_msg_handler: handler is not a function (got text)");
  expectFailure("api_reg_module_msg_handler: module name is not a text (got integer)");
  // Each of the two calls has one wrong argument and one good one, so each failure line belongs to
  // a single check: first the handler, then the name.
  EXPECT_FALSE(call("api_reg_module_msg_handler", {"Shop", "OnShopMsg"}).ok());
  EXPECT_FALSE(call("api_reg_module_msg_handler", {7, make_action([] {})}).ok());
  const std::vector<std::string> modules = runtime().message_modules();
  // A refused registration must leave no entry behind, not even one under the valid name "Shop" of
  // the first call.
  EXPECT_EQ(std::count(modules.begin(), modules.end(), "Shop"), 0);
}

// ---- listener lists -----------------------------------------------------------------------------

class ListenerTest : public LayerTest {
 protected:
  /// A listener that appends its tag to the calls and gives back `result`.
  Function tagged(std::string tag, Value result = Value()) {
    // Each call of `tagged` makes a function with an identity of its own, even for the same tag. A
    // test that wants to remove a listener must therefore keep the value it registered. With an
    // argument the entry reads "a(item)", without one just "a".
    return Function([this, tag = std::move(tag), result](Args a) {
      calls.push_back(a.size() > 0 ? tag + "(" + to_text(a[0]) + ")" : tag);
      return result;
    });
  }
  void reg(const ListenerListInfo& list, const Function& fn) {
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the listener unregistered.
    ASSERT_TRUE(call(list.reg, {fn}).ok()) << list.reg;
  }
  // Usable for the lists whose `unreg` name is not empty, which are the first two of the table.
  void unreg(const ListenerListInfo& list, const Function& fn) {
    ASSERT_TRUE(call(list.unreg, {fn}).ok()) << list.unreg;
  }
  /// Fires a list through its entry point, with an argument for the lists that pass one.
  Value fire(const ListenerListInfo& list) {
    CallResult r = list.passes_argument ? call(list.entry, {"item"}) : call(list.entry);
    EXPECT_TRUE(r.ok()) << list.entry << ": " << r.error;
    return r.value;
  }

  // The fixture picks lists by position, so it depends on the order that the next test pins down:
  // 0 is the hero data list, 2 the first of the two consuming bag lists.
  const ListenerListInfo& data_ready = kListenerLists[0];
  const ListenerListInfo& dbl_click = kListenerLists[2];
  std::vector<std::string> calls;
};

TEST_F(ListenerTest, TheEightListsByTheirNames) {
  struct Row {
    std::string_view reg, unreg, entry;
    bool consumable;
  };
  const Row expected[] = {
      {"api_reg_hero_all_data_ready_listen", "api_unreg_hero_all_data_ready_listen", "On_HeroAllDataReady",
       false},
      {"api_reg_system_bar_pos_listen", "api_unreg_system_bar_pos_listen", "On_SystemBarPosChange", false},
      {"api_reg_packet_listen", "", "api_packet_add_goods", true},
      {"api_reg_packet_add_listen", "", "api_packet_add_goods2", true},
      {"api_reg_packet_container_update_listen", "", "On_PacketContainerUpdate", false},
      {"api_reg_packet_container_lock_listen", "", "On_PacketContainerLock", false},
      {"api_reg_equip_container_update_listen", "", "On_EquipContainerUpdate", false},
      {"api_reg_equip_container_lock_listen", "", "On_EquipContainerLock", false},
  };
  // Stops the test before the loop if the table has grown or shrunk, since the loop indexes
  // `expected` with the table's own size.
  ASSERT_EQ(std::size(expected), kListenerLists.size());
  for (std::size_t i = 0; i < kListenerLists.size(); ++i) {
    const ListenerListInfo& list = kListenerLists[i];
    EXPECT_EQ(list.reg, expected[i].reg);
    EXPECT_EQ(list.unreg, expected[i].unreg);
    EXPECT_EQ(list.entry, expected[i].entry);
    EXPECT_EQ(list.consumable, expected[i].consumable);
    EXPECT_EQ(list.passes_argument, expected[i].consumable) << "the two bag lists pass their argument";
    EXPECT_TRUE(layer().has_global(list.reg));
    EXPECT_TRUE(layer().has_global(list.entry));
    if (!list.unreg.empty()) {
      EXPECT_TRUE(layer().has_global(list.unreg));
    }
  }
  EXPECT_FALSE(layer().has_global("api_unreg_packet_listen")) << "the bag lists have no removal";
}

TEST_F(ListenerTest, EveryListFiresInRegistrationOrderAndOnlyItsOwnListeners) {
  for (const ListenerListInfo& list : kListenerLists) {
    // A fresh layer for each list, so listeners registered in an earlier round cannot add to
    // `calls` when the other lists fire.
    restart();
    calls.clear();
    // A listener that returns true: a consuming list stops after it, the others carry on.
    reg(list, tagged("a"));
    reg(list, tagged("b", true));
    reg(list, tagged("c"));
    // The seven other lists fire first, while `calls` is still empty, so a listener that landed in
    // the wrong list is noticed before its own list fires.
    for (const ListenerListInfo& other : kListenerLists)
      if (other.entry != list.entry) fire(other);
    EXPECT_TRUE(calls.empty()) << list.reg << ": another list fired its listeners";

    const Value result = fire(list);
    if (list.consumable) {
      EXPECT_EQ(calls, (std::vector<std::string>{"a(item)", "b(item)"})) << list.entry;
      // The listener's true comes back through the entry point, which tells the caller that the
      // item was taken. "c" is missing from the calls for the same reason.
      EXPECT_EQ(result, Value(true)) << list.entry;
    } else {
      EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"})) << list.entry;
      EXPECT_TRUE(result.is_nil()) << list.entry;
    }
  }
}

TEST_F(ListenerTest, OnlyExactlyTrueConsumesTheDoubleClick) {
  EXPECT_EQ(fire(dbl_click), Value(false)) << "an empty list does not consume";
  for (const ListenerListInfo* list : {&kListenerLists[2], &kListenerLists[3]}) {
    restart();
    calls.clear();
    // The number 1, the text "true" and 1.0 are here to show that a listener's result is not
    // converted to a truth value.
    const Value not_consumed[] = {Value(false), Value(), Value(1), Value("true"), Value(1.0)};
    int n = 0;
    for (const Value& v : not_consumed)
      reg(*list, tagged(std::to_string(n++), v));
    // The answer is a plain false, not the last listener's own value, which is 1.0 here.
    EXPECT_EQ(fire(*list), Value(false)) << list->entry;
    EXPECT_EQ(calls.size(), std::size(not_consumed)) << list->entry << ": every listener was asked";
  }
}

TEST_F(ListenerTest, DuplicatesFireTwiceAndRemovalTakesOnlyTheFirstEntry) {
  for (const ListenerListInfo* list : {&kListenerLists[0], &kListenerLists[1]}) {
    restart();
    calls.clear();
    // The functions are held in variables because removal goes by identity. The copies made while
    // registering still match, so `a` can stand in the list twice and be found again.
    const Function a = tagged("a"), b = tagged("b"), c = tagged("c");
    for (const Function& fn : {a, b, a, c})
      reg(*list, fn);
    fire(*list);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "c"})) << list->entry;

    unreg(*list, a);  // the first a goes, the second stays in its place
    calls.clear();
    fire(*list);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "c"})) << list->entry;

    unreg(*list, b);            // the middle goes, the rest close up in order
    unreg(*list, tagged("a"));  // a function of the same body but another identity: nothing
    calls.clear();
    fire(*list);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"})) << list->entry;

    // The list is a, c before this and c after it. The second removal finds nothing, and the
    // helper still expects its call to succeed.
    unreg(*list, a);
    unreg(*list, a);  // no longer in the list: nothing
    calls.clear();
    fire(*list);
    EXPECT_EQ(calls, std::vector<std::string>{"c"}) << list->entry;
  }
}

TEST_F(ListenerTest, AListenerAddedWhileFiringWaitsForTheNextFiring) {
  const Function late = tagged("late");
  // Keeps the listener from adding another 64 entries when the list fires the second time, which
  // would not change that firing but would blur what is being tested.
  bool added = false;
  reg(data_ready, Function([&](Args) {
        calls.push_back("adder");
        if (!added) {
          added = true;
          // Enough registrations that the list's storage moves under the firing loop.
          for (int i = 0; i < 64; ++i)
            runtime().add_listener(core::ListenerList::DataReady, late);
        }
        return Value();
      }));
  reg(data_ready, tagged("second"));
  fire(data_ready);
  // None of the 64 new entries ran, so the firing kept to the two listeners that were registered
  // when it began.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "second"}));

  calls.clear();
  fire(data_ready);
  // 66 is the adder, "second" and the 64 copies of "late". The later additions stand behind
  // "second", as the next two checks show, and they need the size to hold before they index.
  ASSERT_EQ(calls.size(), 66u);
  EXPECT_EQ(calls[1], "second");
  EXPECT_EQ(calls[2], "late");
}

TEST_F(ListenerTest, AnEmptyFunctionIsRefusedAtRegistrationNotAtEveryFiring) {
  expectFailure("api_reg_hero_all_data_ready_listen: listener is an empty function");
  // Calls the entry by name instead of using `reg`, because that helper treats a refused
  // registration as an error of the test.
  EXPECT_FALSE(call(data_ready.reg, {Function()}).ok());
  reg(data_ready, tagged("a"));
  fire(data_ready);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

// ---- api_call_function --------------------------------------------------------------------------

class CallFunctionTest : public LayerTest {};

TEST_F(CallFunctionTest, FunctionValueGivesItsOwnResultWithTheFurtherArguments) {
  Function join([](Args a) {
    std::string out;
    for (const Value& v : a)
      out += to_text(v) + ";";
    return Value(out);
  });
  // The function value itself is not among the arguments it receives: with three further arguments
  // `join` sees three, and with none it gives back an empty text.
  EXPECT_EQ(call("api_call_function", {join, 1, "two", 3.5}).value, Value("1;two;3.5;"));
  EXPECT_EQ(call("api_call_function", {join}).value, Value(""));
  // Nothing and false must stay apart, because false is what `api_call_function` gives when it
  // finds nothing to call.
  EXPECT_EQ(runtime().call_function(Function([](Args) { return Value(); })), Value())
      << "a function's nothing is not turned into false";
}

TEST_F(CallFunctionTest, NameIsResolvedWhenCalledAndTheLaterDefinitionWins) {
  expectError("api_call_function fail to call OnLaterStep");
  // The name has no definition yet. The miss is an error line and a false, and the same call works
  // below once the name is set, so no lookup result is remembered.
  EXPECT_EQ(call("api_call_function", {"OnLaterStep"}).value, Value(false));

  runtime().set_global_function("OnLaterStep", [](Args a) { return Value("first " + to_text(a[0])); });
  EXPECT_EQ(call("api_call_function", {"OnLaterStep", 7}).value, Value("first 7"));
  runtime().set_global_function("OnLaterStep", [](Args a) { return Value("second " + to_text(a[0])); });
  EXPECT_EQ(call("api_call_function", {"OnLaterStep", 7}).value, Value("second 7"));
}

TEST_F(CallFunctionTest, DottedNameIsOnePlainKey) {
  runtime().set_global_function("Tip.Show", [](Args) { return Value("shown"); });
  EXPECT_EQ(call("api_call_function", {"Tip.Show"}).value, Value("shown"));

  // "Tip" alone is not a table to walk into, and nothing is evaluated.
  runtime().set_global_function("Tip", [](Args) { return Value("tip"); });
  expectError("api_call_function fail to call Tip.Hide");
  expectError("api_call_function fail to call Tip.Show()");
  // Both names are near misses of keys that do exist, "Tip" and "Tip.Show". A lookup that split at
  // the dot or dropped the brackets would find one of them and not give false.
  EXPECT_EQ(call("api_call_function", {"Tip.Hide"}).value, Value(false));
  EXPECT_EQ(call("api_call_function", {"Tip.Show()"}).value, Value(false));
}

TEST_F(CallFunctionTest, NothingCallableWritesOneErrorLineAndGivesFalse) {
  runtime().set_global("SomeNumber", 12);
  // Each row pairs a target with the text the error line shows for it: a name appears as it is,
  // other values in their text form, such as 2.5 for the number.
  const std::pair<Value, std::string> cases[] = {
      {Value(), "nil"},
      {Value(42), "42"},
      {Value(2.5), "2.5"},
      {Value(true), "true"},
      {Value(""), ""},
      {Value("SomeNumber"), "SomeNumber"},  // a global, but not a function
      {Value(Function()), "function"},      // an empty function value
  };
  for (const auto& [target, text] : cases) {
    expectError("api_call_function fail to call " + text);
    // Taken anew for each target, so the count below covers the lines of this one call and not
    // those of earlier rows.
    const auto before = mark();
    CallResult r = call("api_call_function", {target});
    // A target that cannot be called does not fail the call itself. The caller learns of it from
    // the false value and the error line.
    EXPECT_TRUE(r.ok()) << text;
    EXPECT_EQ(r.value, Value(false)) << text;
    int errors = 0;
    for (const auto& e : events_since(before))
      errors += e.kind == "error";
    EXPECT_EQ(errors, 1) << text;
  }
}

}  // namespace
}  // namespace fl::test

// Two layers in one process share nothing: each has its own globals, handlers, lists and modules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/message_ask_box.h"
#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/rig.h"
#include "sim/sim_host.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

/// One simulated host with its started layer.
struct Pair : sim::SimRig {
  // This body runs before the SimRig base is destroyed, so the host and its transcript are still
  // readable. A test built on Pair therefore fails if either host logged an error or a failure,
  // even when its own checks pass.
  ~Pair() {
    for (const auto& e : host.transcript().events())
      EXPECT_TRUE(e.kind != "error" && e.kind != "failure") << e.kind << ": " << e.text;
  }
};

TEST(Isolation, GlobalsHandlersAndListsBelongToOneLayer) {
  Pair one, two;
  one.layer.runtime().set_global_function("OnlyInOne", [](Args) { return Value(1); });
  EXPECT_TRUE(one.layer.has_global("OnlyInOne"));
  EXPECT_FALSE(two.layer.has_global("OnlyInOne"));

  std::vector<std::string> got_one, got_two;
  // Only the first layer handles "T" at this point. The second layer gets its handler after the
  // first message has gone out, so that message could reach got_one only by crossing between
  // layers.
  one.layer.runtime().reg_module_msg_handler("T",
                                             [&](const core::Msg& m) { got_one.push_back(m.to_json()); });
  two.host.server(R"({"module":"T","msg_code":"for two"})");
  EXPECT_TRUE(got_one.empty());
  two.layer.runtime().reg_module_msg_handler("T",
                                             [&](const core::Msg& m) { got_two.push_back(m.to_json()); });
  one.host.server(R"({"module":"T","msg_code":"for one"})");
  EXPECT_EQ(got_one.size(), 1u);
  EXPECT_TRUE(got_two.empty());

  int ready_one = 0;
  // A started layer may already have listeners of its own in this list, so the count is taken as a
  // baseline and not expected to be zero.
  const std::size_t ready_two = two.layer.runtime().listener_count(core::ListenerList::DataReady);
  one.host.call("api_reg_hero_all_data_ready_listen", {make_action([&] { ++ready_one; })});
  two.host.call("On_HeroAllDataReady");
  EXPECT_EQ(ready_one, 0);
  EXPECT_EQ(two.layer.runtime().listener_count(core::ListenerList::DataReady), ready_two);

  // Host effects land on the host of the layer that caused them.
  one.host.server(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})");
  EXPECT_TRUE(one.host.window(1028)->visible);
  EXPECT_FALSE(two.host.window(1028)->visible);
}

TEST(Isolation, RememberedAskBoxAnswerStaysInItsLayer) {
  Pair one, two;
  std::vector<std::int64_t> answers_one, answers_two;
  // The returned function keeps a reference to the vector, not a copy, so the vector must still
  // exist whenever an answer arrives.
  auto recorder = [](std::vector<std::int64_t>& into) {
    return Function([&into](Args a) {
      into.push_back(a[0].to_integer("button"));
      return Value();
    });
  };

  one.host.call("MsgAskBox.ShowAskBox", {"采摘吗？", "peach", recorder(answers_one), 0});
  // The tick comes before the button, since the answer is to be kept under the flag "peach" and
  // not just reported once.
  one.host.click("792/询问勾");
  one.host.click("792/按钮1");
  EXPECT_EQ(one.layer.module<base::MsgAskBox>()->remembered_answer("peach"), 1);

  // The other layer asks under the same flag and gets the window, not the first layer's answer.
  two.host.call("MsgAskBox.ShowAskBox", {"采摘吗？", "peach", recorder(answers_two), 0});
  EXPECT_TRUE(ask_box_shown(two.host));
  EXPECT_TRUE(answers_two.empty());
  // Zero stands for no remembered answer under that flag.
  EXPECT_EQ(two.layer.module<base::MsgAskBox>()->remembered_answer("peach"), 0);

  // While the first layer still answers at once.
  one.host.call("MsgAskBox.ShowAskBox", {"采摘吗？", "peach", recorder(answers_one), 0});
  EXPECT_FALSE(ask_box_shown(one.host));
  // The first 1 came from the click, the second from the remembered answer without a window.
  EXPECT_EQ(answers_one, (std::vector<std::int64_t>{1, 1}));
}

TEST(Isolation, OneLayerOutlivesTheOther) {
  auto first = std::make_unique<Pair>();
  {
    // The second pair registers a listener and logs in, then is destroyed at the end of this
    // block, so the calls on the first pair below run after that teardown.
    Pair second;
    second.host.call("api_reg_hero_all_data_ready_listen", {make_action([] {})});
    second.host.call("On_HeroLogin");
  }
  EXPECT_TRUE(first->host.call("On_HeroAllDataReady").ok());
  EXPECT_TRUE(first->host.server(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})").ok());
}

}  // namespace
}  // namespace fl::test

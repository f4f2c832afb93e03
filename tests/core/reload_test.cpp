// A host may destroy its layer and start a new one (a script reload) while keeping its windows.
// Nothing the host holds may call into the destroyed layer, its timers stop, and the new layer
// replaces the windows the old one built instead of piling them up.
#include <gtest/gtest.h>

#include <memory>

#include "fl/layer.h"
#include "sim/sim_host.h"

namespace fl::test {
namespace {

// Asks a question, so the ask box window 792 is built and its buttons bound.
void ask(Layer& layer, const char* text) {
  ASSERT_TRUE(layer.call("MsgAskBox.ShowAskBox", {text, "reload", "api_log", Value()}).ok());
}

TEST(Reload, ANewLayerOnTheSameHostWorksAndTheOldOneIsNeverCalled) {
  sim::SimHost host;
  for (int generation = 0; generation < 3; ++generation) {
    Layer layer(host);
    host.attach(layer);
    ASSERT_TRUE(layer.start().ok());
    ask(layer, generation == 0 ? "第一次" : "又一次");
    // One box on the desktop, bound once, by this layer.
    EXPECT_EQ(host.find("792/按钮1")->handlers[host::XWIN_EVENT_CLICK].values.size(), 1u);
    host.click("792/按钮1");  // answered by this layer's box, not a destroyed one's
  }
  std::vector<std::string> traces, failures;
  for (const auto& e : host.transcript().events()) {
    if (e.kind == "trace") traces.push_back(e.text);
    if (e.kind == "failure") failures.push_back(e.text);
  }
  EXPECT_EQ(traces, (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_TRUE(failures.empty());
}

// What a reload could leak is counted: windows, timers, handlers. A growth shows from the second
// reload on, so twenty reloads check what a thousand would.
TEST(Reload, WindowsTimersAndHandlersStayFlatOverTwentyReloads) {
  sim::SimHost host;
  host.transcript().set_recording(false);
  auto reload = [&] {
    Layer layer(host);
    host.attach(layer);
    layer.start();
    ask(layer, "?");
    host.click("792/按钮1");
  };
  reload();
  const std::size_t windows = host.window_count();
  const auto timers = host.timers().size();
  for (int i = 0; i < 20; ++i)
    reload();
  EXPECT_EQ(host.window_count(), windows);
  EXPECT_EQ(host.timers().size(), timers);
  EXPECT_EQ(host.find("792/按钮1")->handlers[host::XWIN_EVENT_CLICK].values.size(), 1u);
  // The old layer is gone before or after the new one builds: either order is sound.
  auto older = std::make_unique<Layer>(host);
  host.attach(*older);
  older->start();
  ask(*older, "?");
  Layer newer(host);
  host.attach(newer);
  newer.start();
  ask(newer, "?");  // rebuilds 792 under the older layer's feet
  older.reset();
  host.click("792/按钮1");
  EXPECT_EQ(host.window_count(), windows);
}

}  // namespace
}  // namespace fl::test

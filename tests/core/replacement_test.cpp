// Every window a built module holds is replaced under it, by the layer's own builder and by the
// host, and then every route's sample is delivered and every timer ticks: nothing reads a freed
// window (the sanitizer build runs this too), and each use of a gone window is one failure line
// that names the module and the window.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/rig.h"
#include "sim/controls.h"
#include "sim/sim_host.h"

namespace fl::test {
namespace {

// The windows standing on the desktop once the layer started and the hero logged in: the host's
// own and every one a module built there (the modules' other windows stand inside them).
std::vector<host::WindowId> top_level_windows() {
  sim::SimRig rig(false);
  rig.host.call("On_HeroLogin");
  rig.host.call("MsgAskBox.ShowAskBox", {"?", "", "", 0});  // the ask box is built at its first question
  std::set<host::WindowId> ids;
  for (const sim::SimWindow* w : rig.host.desktop().children())
    if (w->id() != 0) ids.insert(w->id());
  return {ids.begin(), ids.end()};
}

// The layer after a login, with its transcript from here on.
struct Played : sim::SimRig {
  Played() {
    host.call("On_HeroLogin");
    host.call("MsgAskBox.ShowAskBox", {"?", "", "", 0});
    host.transcript().clear();
  }
  // Every route's sample of every module with a handler, then every running timer once.
  void exercise() {
    core::Runtime& rt = layer.runtime();
    for (const std::string& module : rt.message_modules())
      for (const std::string& sample : rt.message_samples(module))
        host.server(sample);
    for (const auto& [key, period] : host.timers())
      host.fire_timer(key.first, key.second);
  }
  std::vector<std::string> failures() {
    std::vector<std::string> out;
    for (const sim::Event& e : host.transcript().events())
      if (e.kind == "failure") out.push_back(e.text);
    return out;
  }
};

// What a use of a gone window reads: "<module>: window <id> is gone".
const std::regex kGone(R"((^|: )[A-Za-z_0-9]+: window [0-9]+ is gone$)");

void expect_sound(Played& p, const std::string& what, std::size_t& gone) {
  for (const std::string& f : p.failures()) {
    if (std::regex_search(f, kGone)) {
      ++gone;
      continue;
    }
    ADD_FAILURE() << what << ": " << f;
  }
}

TEST(WindowReplacement, EveryWindowReplacedByTheBuilderLeavesOnlyGoneLines) {
  const std::vector<host::WindowId> ids = top_level_windows();
  ASSERT_GT(ids.size(), 40u);
  std::size_t gone = 0;
  for (const host::WindowId id : ids) {
    Played p;
    const CallResult built =
        p.host.call("api_create_wnd", {"{\"wndtype\": \"mainwnd\", \"id\": " + std::to_string(id) + "}"});
    ASSERT_TRUE(built.ok()) << id << ": " << built.error;
    ASSERT_NE(p.host.window(id), nullptr);
    p.exercise();
    expect_sound(p, "window " + std::to_string(id) + " built anew", gone);
  }
  EXPECT_GT(gone, 0u);
}

TEST(WindowReplacement, EveryWindowTheHostRebuildsLeavesOnlyGoneLines) {
  std::size_t gone = 0, rebuilt = 0;
  for (const host::WindowId id : top_level_windows()) {
    Played p;
    try {
      p.host.rebuild_window(std::to_string(id));
    } catch (const sim::SimError&) {
      continue;  // a window the layer's builder made from a record: the host has no recipe for it
    }
    ++rebuilt;
    p.exercise();
    expect_sound(p, "window " + std::to_string(id) + " rebuilt by the host", gone);
  }
  EXPECT_GT(rebuilt, 40u);
  EXPECT_GT(gone, 0u);
}

TEST(WindowReplacement, AModuleWhoseWindowWentFailsEachUseAndTheAskBoxIsBuiltAgain) {
  Played p;
  // The builder replaces the PvP window: the land war page inside it goes too.
  ASSERT_TRUE(p.host.call("api_create_wnd", {R"({"wndtype": "mainwnd", "id": 1028})"}).ok());
  const CallResult lands = p.host.call("pvpLaunch_onTime", {1031});
  EXPECT_TRUE(lands.ok()) << lands.error;
  // The host rebuilds icon set 0: the PvP launch icon it held is gone, and each tick says so.
  p.host.rebuild_window("2013");
  for (int tick = 0; tick < 2; ++tick)
    EXPECT_EQ(p.host.call("pvpLaunch_onTime", {1031}).error, "pvp_act_main_wnd: window 1031 is gone");
  EXPECT_EQ(p.failures().size(), 2u);
  // The ask box builds its window when it asks, so it works again after the host rebuilt it.
  ASSERT_TRUE(p.host.call("MsgAskBox.ShowAskBox", {"问题", "", "", 0}).ok());
  p.host.rebuild_window("792");
  EXPECT_FALSE(p.host.window(792)->visible);
  EXPECT_TRUE(p.host.call("MsgAskBox.ShowAskBox", {"问题", "", "", 0}).ok());
  EXPECT_TRUE(p.host.window(792)->visible);
  EXPECT_EQ(p.failures().size(), 2u);
}

}  // namespace
}  // namespace fl::test

// The example modules of the kit's documentation, compiled as they are written there: the one at
// the top of src/core/module.h and the one in CONTRIBUTING.md. A test checks that each document
// still shows exactly the code compiled here, so an example cannot drift from what compiles.
#include <fstream>
#include <sstream>

#include "core/module.h"
#include "core/ui_kit.h"
#include "support/fixture.h"

namespace fl::test {

namespace module_h_example {
// ---- the example of src/core/module.h ----
class PeachWnd : public core::Module {
 public:
  using Module::Module;
  void load() override;
  static const core::Route<PeachWnd> kRoutes[];

 private:
  void on_show_reward(const core::Msg& msg);
  core::Ref<host::IWindow> wnd_;  // a window kept past the call is kept as a handle
  core::TimerHook refresh_;
};

// The route table stands after the class, whose members it names.
const core::Route<PeachWnd> PeachWnd::kRoutes[] = {
    {"OnShowReward", &PeachWnd::on_show_reward, R"({"module":"peach","msg_code":"OnShowReward","n":1})"},
};

void PeachWnd::load() {
  wnd_ = create_window("Data/Scp/Windows/Windows_Peach.scp", 822);
  on_click(need<host::IButton>(wnd_, "采摘"), [this](const Event&) { send("peach", "GetPeach"); });
  refresh_ = timer("peach_on_timer", [this](std::int64_t) { notice("蟠桃成熟了"); });
  global("Peach_Show", [this](const Args&) { wnd_->SetVisible(true); });
  routes("peach", kRoutes);
}

void PeachWnd::on_show_reward(const core::Msg& msg) {
  refresh_.start(822, core::field<std::int64_t>(msg, "n") * 1000);
}
// ---- end ----
}  // namespace module_h_example

namespace contributing_example {
// ---- the example of CONTRIBUTING.md ----
// src/growth/peach_wnd.h
class PeachWnd : public core::Module {
 public:
  using Module::Module;
  void load() override;
  static const core::Route<PeachWnd> kRoutes[];

  /// One reward of a reply.
  struct Reward {
    std::int64_t goods = 0;
    std::int64_t count = 0;
    std::string name;
  };

 private:
  void on_show_reward(const core::Msg& msg);
  void on_pick_answer(const core::BoxAnswer& answer);
  core::Ref<host::IWindow> wnd_;
  core::TimerHook refresh_;
  std::vector<Reward> rewards_;
};

// src/growth/peach_wnd.cpp
namespace {
// "goods" must be there; "count" may be left out (1), and "name" too ("").
constexpr auto kRewardRow = core::row_reader<PeachWnd::Reward>(
    core::required("goods", &PeachWnd::Reward::goods), core::optional("count", &PeachWnd::Reward::count, 1),
    core::optional("name", &PeachWnd::Reward::name));
}  // namespace

const core::Route<PeachWnd> PeachWnd::kRoutes[] = {
    {"OnShowReward", &PeachWnd::on_show_reward,
     R"({"module":"peach","msg_code":"OnShowReward","rewards":[{"goods":20041,"count":5,"name":"仙桃"}]})"},
};

void PeachWnd::load() {
  wnd_ = create_window("Data/Scp/Windows/Windows_Peach.scp", 822);
  on_click(need<host::IButton>(wnd_, "采摘"),
           [this](const Event&) { core::confirm_box(host(), "确定摘取蟠桃吗？", "Peach_OnPickAnswer"); });
  box_callback("Peach_OnPickAnswer", [this](const core::BoxAnswer& b) { on_pick_answer(b); });
  on_show(wnd_, [this](const Event&) { refresh_.start(822, 1000); });
  refresh_ = timer("peach_on_timer", [](std::int64_t) { /* redraw the countdown */ });
  global("Peach_Show", [this](const Args&) { wnd_->SetVisible(true); });
  routes("peach", kRoutes);
}

void PeachWnd::on_show_reward(const core::Msg& msg) {
  core::read_rows(msg, "rewards", rewards_, kRewardRow);
  if (rewards_.empty()) notice("没有可领取的奖励");
}

void PeachWnd::on_pick_answer(const core::BoxAnswer& b) {
  if (b.confirmed()) send("peach", "GetPeach", {{"type", 1}});
}
// ---- end ----
}  // namespace contributing_example

namespace {

std::string text_of(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kRoot = std::string(FL_TEST_DATA_DIR) + "/../..";

// The lines between a start line and an end line (both left out), with `prefix` taken off each.
std::string block(const std::string& text, const std::string& start, const std::string& end,
                  const std::string& prefix) {
  std::istringstream in(text);
  std::string line, out;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line == start;
      continue;
    }
    if (line == end) return out;
    if (line.compare(0, prefix.size(), prefix) == 0)
      line.erase(0, prefix.size());
    else if (line == "//")
      line.clear();  // a blank line of a comment
    out += line + "\n";
  }
  return "(no block after '" + start + "')";
}

TEST(DocExamples, TheDocumentsShowTheCodeCompiledHere) {
  const std::string self = text_of(kRoot + "/tests/core/doc_examples_test.cpp");
  EXPECT_EQ(block(text_of(kRoot + "/src/core/module.h"), 
            "// The example module (tests/core/doc_examples_test.cpp compiles it as written here):", "#pragma once", "//   "),
            block(self, "// ---- the example of src/core/module.h ----", "// ---- end ----", ""));
  EXPECT_EQ(block(text_of(kRoot + "/CONTRIBUTING.md"), "```cpp", "```", ""),
            block(self, "// ---- the example of CONTRIBUTING.md ----", "// ---- end ----", ""));
}

}  // namespace
}  // namespace fl::test

// Handles on windows and controls: they know when the host destroyed their window, a use of a
// gone one fails that one call with a line naming the module and the window, and a module that
// builds its window lazily builds it again.
#include "core/module.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include "base/common_function.h"
#include "base/frame.h"
#include "base/main_module.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Main.scp";
constexpr host::WindowId kBox = 792;

// Keeps the ask-box layout's window and two of its controls, and builds the window lazily.
class Keeper : public core::Module {
 public:
  using Module::Module;
  core::Ref<host::IWindow> box;
  core::Ref<host::IButton> ok;
  core::Ref<host::IHtml> text;
  core::Ref<host::ILabel> never;
  int clicks = 0;

  void load() override {
    global_action("keeper_build", [this] { build(); });
    global_action("keeper_show", [this] { box->SetVisible(true); });
    global_action("keeper_tag", [this] { ok->SetTag1(7); });
    global_action("keeper_lazy", [this] {
      if (!box) build();
      text->ParseContext("again");
    });
    global_action("keeper_never", [this] { never->setText("x"); });
  }
  void build() {
    box = create_window(kLayout, kBox);
    ok = need<host::IButton>(box, "按钮1");
    text = need<host::IHtml>(*box, "Html控件");
    on_click(ok, [this](const Event&) { ++clicks; });
  }
};

constexpr core::ModuleRow kHost[] = {{"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>}};
constexpr core::ModuleRow kLoad[] = {
    {"Data/Scp/logic/common_function", &core::load_module_class<base::CommonFunction>},
    {"Data/Scp/logic/frame", &core::load_module_class<base::Frame>},
    {"Data/Scp/logic/window/keeper", &core::load_module_class<Keeper>},
};
constexpr core::ModuleTable kTable{kHost, kLoad, {}};

class RefTest : public LayerTest {
 protected:
  RefTest() {
    restart(&kTable);
    keeper = runtime().module<Keeper>();
    call("keeper_build");
  }
  // The host builds window 792 anew: the old one goes with its subtree.
  void replace() { host().createWindow(kLayout, kBox); }
  Keeper* keeper = nullptr;
};

TEST_F(RefTest, AHandleKnowsItsWindowItsModuleAndWhetherItStands) {
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->name(), "keeper");
  EXPECT_TRUE(keeper->box.alive());
  EXPECT_TRUE(keeper->ok);
  EXPECT_EQ(keeper->ok.window(), kBox);
  EXPECT_EQ(keeper->text.holder(), "keeper");
  EXPECT_TRUE(keeper->box.is(&window(kBox).iface()));
  // A button held as a window is the same handle.
  const core::Ref<host::IWindow> as_window = keeper->ok;
  EXPECT_TRUE(as_window.is(keeper->ok.get()));
  EXPECT_EQ(as_window.window(), kBox);
  EXPECT_TRUE(keeper->never.empty());
  EXPECT_FALSE(keeper->never);
}

TEST_F(RefTest, AReplacedWindowAndItsControlsAreGoneAndEachUseFailsOneCall) {
  replace();
  EXPECT_FALSE(keeper->box.alive());
  EXPECT_FALSE(keeper->ok.alive());  // the subtree went with the window
  EXPECT_FALSE(keeper->box.empty());
  const std::size_t from = mark();
  for (std::string_view use : {"keeper_show", "keeper_tag"}) {
    const CallResult r = call(use);
    EXPECT_EQ(r.error, "keeper: window 792 is gone") << use;
  }
  EXPECT_EQ(lines_since(from, {"failure", "error"}).size(), 2u);
  // The new window is not touched through the old handles, and the next call works.
  EXPECT_FALSE(window(kBox).visible);
  EXPECT_EQ(window(kBox).tag1, 0);
  EXPECT_TRUE(call("keeper_build").ok());
  EXPECT_TRUE(call("keeper_show").ok());
  EXPECT_TRUE(window(kBox).visible);
  expectFailure("keeper: window 792 is gone");
}

TEST_F(RefTest, AFunctionBoundOnADestroyedWindowGoesWithIt) {
  call("keeper_show");
  click("792/按钮1");
  EXPECT_EQ(keeper->clicks, 1);
  replace();
  host().ShowWnd(kBox, 1);
  click("792/按钮1");  // the new window's button: the old binding is gone
  EXPECT_EQ(keeper->clicks, 1);
}

TEST_F(RefTest, AModuleThatBuildsLazilyBuildsItsWindowAgain) {
  replace();
  EXPECT_TRUE(call("keeper_lazy").ok());
  EXPECT_TRUE(keeper->box.alive());
  EXPECT_NE(control("792/Html控件").markup.find("again"), std::string::npos);
}

TEST_F(RefTest, AHandleThatNeverGotItsControlSaysSo) {
  EXPECT_EQ(call("keeper_never").error, "the handle holds no window or control");
  expectFailure("the handle holds no window or control");
}

TEST_F(RefTest, LookupsGiveHandlesAndFailOnAGoneWindow) {
  // A lookup from a handle carries its window and module; one that finds nothing is empty.
  expectMissing("label \"no such label\" in 792");
  const core::Ref<host::ILabel> none = core::find<host::ILabel>(keeper->box, "no such label");
  EXPECT_TRUE(none.empty());
  const core::Ref<host::IHtml> html = core::find<host::IHtml>(keeper->box, "Html控件");
  EXPECT_EQ(html.window(), kBox);
  EXPECT_EQ(html.holder(), "keeper");
  replace();
  EXPECT_THROW(core::find<host::IHtml>(keeper->box, "Html控件"), ScriptError);
  EXPECT_THROW(core::need<host::IHtml>(keeper->box, "Html控件"), ScriptError);
  EXPECT_THROW(*keeper->box, ScriptError);
  keeper->box.reset();
  EXPECT_TRUE(keeper->box.empty());
}

// Every module keeps its windows and controls through handles: no raw window or control pointer
// stands as a member anywhere outside the kit and the simulated host (a local inside a function
// is fine, and is not what these patterns match).
TEST(RefCheck, NoModuleKeepsARawWindowOrControlPointer) {
  namespace fs = std::filesystem;
  const std::string kinds =
      "host::I(Window|Desktop|Button|CheckBox|Label|Edit|MoneyEdit|Html|StaticBitmap|Ani|ItemViewBox|"
      "ViewBoxMgr|ListBox|FlipPage|ScrollMgr|PanelMgr|MoneyLabel|ProgressBar|CreaturePreview|TreeCtrl|"
      "PacketView|PetSwitch|PopupList|FlowCtrlMgr)";
  // A member named with a trailing underscore, anywhere; in a header also a field of a struct, or a
  // container of raw pointers.
  const std::regex member(kinds + R"(\s*\*\s*[a-z_0-9]+_\s*(=|;|\{))");
  const std::regex field("^\\s+" + kinds + R"(\s*\*\s*\w+\s*(=\s*nullptr\s*)?;)");
  const std::regex container("<[^;()]*" + kinds + R"(\s*\*[^;()]*>\s*\w+\s*(\{\})?;)");
  const fs::path src = fs::path(FL_TEST_DATA_DIR) / ".." / ".." / "src";
  std::vector<std::string> found;
  std::size_t read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& p = entry.path();
    const std::string area = p.parent_path().filename().string();
    if (area == "core" || area == "sim" || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    const bool header = p.extension() == ".h";
    std::ifstream in(p);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (std::regex_search(line, member) ||
          (header && (std::regex_search(line, field) || std::regex_search(line, container))))
        found.push_back(area + "/" + p.filename().string() + ":" + std::to_string(n) + ": " + line);
    }
    ++read;
  }
  EXPECT_GT(read, 40u) << "the sources were not found under " << src;
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace fl::test

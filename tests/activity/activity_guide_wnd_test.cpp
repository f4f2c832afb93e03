// The game guide tab: one title per slot from the "GameGuide" table, the first chosen at every
// show, a chosen title's content with only its button pressed, and a table without entries.
#include "activity/activity_guide_wnd.h"

#include "activity_rig.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityGuideWnd;

constexpr int kSlots = 5;

std::string slot(int i) {
  return "866/874/guide_mgr/[" + std::to_string(i) + "]";
}

// A "GameGuide" table of n entries titled 攻略1, 攻略2... with the content 内容1, 内容2...
std::string guide_table(int n) {
  std::string out = "guideID,guideTitle,guideContent\n";
  for (int i = 1; i <= n; ++i)
    out += std::to_string(i) + ",攻略" + std::to_string(i) + ",内容" + std::to_string(i) + "\n";
  return out;
}

class GuideWndTest : public LayerTest {
 protected:
  ActivityGuideWnd& tab() { return *layer().module<ActivityGuideWnd>(); }
  /// Opens the centre on the game guide tab (anew when it is open).
  void open() { host().raise_event("866", 86606, 3, 0); }
  sim::SimWindow& title(int i) { return control(slot(i) + "/subtitle"); }
  std::string content() { return control("866/874/content").markup; }
  /// The slots whose button is held pressed.
  std::vector<int> pressed() {
    std::vector<int> out;
    for (int i = 0; i < kSlots; ++i)
      if (control(slot(i) + "/subtitle_btn").button_state == host::BS_DOWN) out.push_back(i);
    return out;
  }
  std::vector<bool> slots_shown() {
    std::vector<bool> out;
    for (int i = 0; i < kSlots; ++i)
      out.push_back(control(slot(i)).visible);
    return out;
  }
};

TEST_F(GuideWndTest, TheFirstShowListsTheTitlesHidesTheSpareSlotsAndChoosesTheFirst) {
  EXPECT_EQ(control("866/874").handlers[host::XWIN_EVENT_SHOW].by_name, "OnGameGuideWndShow");
  for (int i = 0; i < kSlots; ++i) {
    EXPECT_EQ(control(slot(i)).handlers[host::XWIN_EVENT_CLICK].by_name, "OnUpdateGuideContent") << i;
    EXPECT_TRUE(control(slot(i) + "/subtitle_btn").manual_restore) << i;
  }
  EXPECT_EQ(tab().gameGuideList(), nullptr) << "read at the first show";

  open();
  ASSERT_NE(tab().gameGuideList(), nullptr);
  EXPECT_EQ(tab().gameGuideList()->size(), 3u);
  EXPECT_EQ(title(0).text, "如何快速升级");
  EXPECT_EQ(title(1).text, "如何获得灵石");
  EXPECT_EQ(title(2).text, "如何提升战力");
  EXPECT_EQ(slots_shown(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(content(),
            "#(color,orange)主线任务#(color,restore)是升级最快的途径，#(br,1)每日再完成血魔洞与除魔令。");
  EXPECT_EQ(pressed(), std::vector<int>{0});
}

TEST_F(GuideWndTest, ChoosingATitleShowsItsContentWithOnlyItsButtonPressedUntilTheNextShow) {
  open();
  struct Step {
    int slot;
    const char* content;
  };
  for (const Step& s :
       {Step{2, "强化装备、培养宠物，#(br,1)并加入帮派获得加成。"},
        Step{1, "参加#(color,orange)五行阵#(color,restore)与聚灵仙阵，#(br,1)或在交易行购买。"},
        Step{2, "强化装备、培养宠物，#(br,1)并加入帮派获得加成。"}}) {
    click(slot(s.slot));
    EXPECT_EQ(content(), s.content) << s.slot;
    EXPECT_EQ(pressed(), std::vector<int>{s.slot});
  }
  // A slot without an entry, or a window that is no slot, chooses nothing.
  for (const std::string& other : {slot(3), std::string("866/874/content")}) {
    EXPECT_TRUE(
        call("OnUpdateGuideContent", {Value(static_cast<host::IObject*>(&control(other).iface()))}).ok());
    EXPECT_EQ(pressed(), std::vector<int>{2}) << other;
    EXPECT_EQ(content(), "强化装备、培养宠物，#(br,1)并加入帮派获得加成。") << other;
  }
  // Every show chooses the first title again.
  host().ShowWnd(866, 0);
  open();
  EXPECT_EQ(pressed(), std::vector<int>{0});
}

TEST_F(GuideWndTest, EntriesBeyondTheLastSlotAreNotShown) {
  restart(activity_tables({}, guide_table(7)));
  open();
  EXPECT_EQ(slots_shown(), std::vector<bool>(kSlots, true));
  EXPECT_EQ(title(4).text, "攻略5");
  click(slot(4));
  EXPECT_EQ(content(), "内容5");
  EXPECT_EQ(pressed(), std::vector<int>{4});
}

TEST_F(GuideWndTest, WithoutEntriesTheTabStaysAsTheLayoutShowsItAndTheTableIsReadOnce) {
  for (const sim::SimRig::CsvTables& tables :
       {activity_tables({}, guide_table(0)), sim::SimRig::CsvTables{activity_tables({})[0]}}) {
    restart(tables);
    const std::size_t before = mark();
    open();
    host().ShowWnd(866, 0);
    open();
    EXPECT_EQ(slots_shown(), std::vector<bool>(kSlots, true));
    EXPECT_EQ(title(0).text, "");
    EXPECT_EQ(content(), "");
    EXPECT_EQ(pressed(), std::vector<int>{});
    ASSERT_NE(tab().gameGuideList(), nullptr);
    EXPECT_TRUE(tab().gameGuideList()->empty());
    // A table that is not served is looked for at the first show only.
    int looked_for = 0;
    for (const std::string& line : lines_since(before, {"trace"}))
      looked_for += line == "trace file is nil:GameGuide";
    EXPECT_EQ(looked_for, tables.size() == 1 ? 1 : 0);
  }
}

}  // namespace
}  // namespace fl::test

// The simulated host's rulings that the layer and its tests rely on.
#include "sim/sim_host.h"

#include "sim/rig.h"

#include <gtest/gtest.h>

#include "core/runtime.h"
#include "fl/layer.h"

namespace fl::sim {
namespace {

constexpr std::string_view kData = R"({
  "clock": {"start": 1798718400, "zone_offset_hours": 8},
  "layouts": [{"file": "ui/test.scp", "id": 500, "rect": [0, 0, 200, 100], "controls": [
    {"name": "panel", "id": 7, "controls": [{"name": "ok", "kind": "button"}, {"name": "tick", "kind": "checkbox"}]},
    {"name": "row", "kind": "boxmgr", "boxes": 3},
    {"name": "list", "kind": "listbox"}
  ]}],
  "windows": [{"id": 60, "visible": true}]
})";

class SimHostTest : public ::testing::Test {
 protected:
  SimHostTest() : rig(kData, ""), host(rig.host), layer(rig.layer) {
    wnd = host.createWindow("ui/test.scp", 500);
  }

  Function counter(int& n) {
    return Function([&n](Args) {
      ++n;
      return Value();
    });
  }

  SimRig rig;
  SimHost& host;
  Layer& layer;
  host::IWindow* wnd = nullptr;
};

TEST_F(SimHostTest, ShowAndHideHandlersFireOnlyWhenTheOwnFlagChanges) {
  ASSERT_NE(wnd, nullptr);
  int shows = 0, hides = 0, child_shows = 0;
  wnd->SetShowEventHandler2(counter(shows));
  wnd->SetHideEventHandler2(counter(hides));
  host::IWindow* panel = wnd->FindWindowByID(7);
  ASSERT_NE(panel, nullptr);
  panel->SetShowEventHandler2(counter(child_shows));

  wnd->SetVisible(true);
  wnd->SetVisible(true);
  EXPECT_EQ(shows, 1) << "showing a shown window fires nothing";
  EXPECT_EQ(child_shows, 0) << "showing a parent fires nothing on its children";
  wnd->SetVisible(false);
  EXPECT_EQ(hides, 1);
  // A control shown on its own flag, under a hidden parent, is not visible by path.
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_FALSE(host.API_IsWindowVisible("500/7"));
  wnd->SetVisible(true);
  EXPECT_TRUE(host.API_IsWindowVisible("500/7"));
}

TEST_F(SimHostTest, OneHandlerByNameAndAnyNumberOfValuesInOrder) {
  std::vector<std::string> order;
  auto& rt = layer.runtime();
  rt.set_global_function("first_name", [&](Args) { return order.push_back("first"), Value(); });
  rt.set_global_function("second_name", [&](Args) { return order.push_back("second"), Value(); });
  host::IButton* ok = wnd->GetButton("ok");
  ASSERT_NE(ok, nullptr);
  ok->SetClickEventHandler2(Function([&](Args a) {
    EXPECT_EQ(a[0].if_object(), static_cast<host::IObject*>(ok));
    EXPECT_EQ(a[1], Value(static_cast<int>(host::XWIN_EVENT_CLICK)));
    return order.push_back("value 1"), Value();
  }));
  ok->SetClickEventHandler("first_name");
  ok->SetClickEventHandler("second_name");  // replaces the first
  ok->SetClickEventHandler2(Function([&](Args) { return order.push_back("value 2"), Value(); }));
  wnd->SetVisible(true);
  host.click("500/ok");
  EXPECT_EQ(order, (std::vector<std::string>{"second", "value 1", "value 2"}));
}

TEST_F(SimHostTest, ClicksOnHiddenOrDisabledControlsAreIgnored) {
  int clicks = 0;
  host::IButton* ok = wnd->GetButton("ok");
  ok->SetClickEventHandler2(counter(clicks));
  host.click("500/ok");  // the window is hidden
  wnd->SetVisible(true);
  ok->SetEnabled(false);
  host.click("500/ok");
  EXPECT_EQ(clicks, 0);
  ok->SetEnabled(true);
  host.click("500/7/ok");
  EXPECT_EQ(clicks, 1);
  EXPECT_THROW(host.click("500/nothing"), SimError);

  // A check box toggles before its handlers run.
  host::ICheckBox* tick = wnd->GetCheckBox("tick");
  bool seen = false;
  tick->SetClickEventHandler2(Function([&](Args) { return seen = tick->GetState(), Value(); }));
  host.click("500/tick");
  EXPECT_TRUE(seen);
}

TEST_F(SimHostTest, LookupsByParentPathAndKind) {
  EXPECT_EQ(host.API_GetWindowByPath("500/7/ok"), wnd->GetButton("ok"));
  EXPECT_EQ(host.API_GetWindowByPath("500/8"), nullptr);
  EXPECT_EQ(wnd->GetLabel("ok"), nullptr) << "a control of another kind is not found";
  EXPECT_EQ(host.transcript().events().back().kind, "missing");
  host::IViewBoxMgr* row = wnd->GetViewBoxMgr("row");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetSize(), 3);
  EXPECT_NE(row->GetViewBox(2), nullptr);
  EXPECT_EQ(row->GetViewBox(3), nullptr);
  EXPECT_EQ(host.createWindow("ui/none.scp", 1), nullptr);
  // Windows are found by id under a parent: the same id may stand under two parents.
  host::IWindow* under = host.createWindow("ui/test.scp", 500, false, &*host.API_GetWindowByPath("60"));
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(host.GetGameDesktop().FindWindowByID(500), wnd);
  EXPECT_EQ(host.API_GetWindowByPath("60/500"), under);
}

TEST_F(SimHostTest, TimersAreKeyedAndFireInDueOrder) {
  std::vector<std::string> fired;
  auto& rt = layer.runtime();
  rt.set_global_function("tick_a", [&](Args a) { return fired.push_back("a" + to_text(a[0])), Value(); });
  rt.set_global_function("tick_b", [&](Args a) { return fired.push_back("b" + to_text(a[0])), Value(); });
  host.setTimer("tick_a", 1, 1000);
  host.setTimer("tick_a", 2, 1500);
  host.setTimer("tick_b", 1, 700);
  host.advance_ms(500);
  host.setTimer("tick_b", 1, 700);  // restarts the running key: due at 1200 now
  host.killTimer("tick_b", 9);      // not running: nothing
  host.advance_ms(1600);            // to 2100
  EXPECT_EQ(fired, (std::vector<std::string>{"a1", "b1", "a2", "b1", "a1"}));
  host.killTimer("tick_a", 1);
  fired.clear();
  host.advance_ms(1000);  // to 3100
  EXPECT_EQ(fired, (std::vector<std::string>{"b1", "a2"}));
  EXPECT_EQ(host.timers().size(), 2u);
}

TEST_F(SimHostTest, CalendarInTheHostsTimeZone) {
  // 2026-12-31 20:00:00 at +8 hours, a Thursday.
  EXPECT_EQ(host.GetCurrentVTime(), 1798718400);
  EXPECT_EQ(host.GetDateStruct(), (host::DateStruct{2026, 12, 31, 20, 0, 0}));
  EXPECT_EQ(host.GetWeekDay(), 4);
  const std::int64_t now = host.GetCurrentVTime();
  EXPECT_TRUE(host.IsSameDay(now, now + 3 * 3600 + 59 * 60));
  EXPECT_FALSE(host.IsSameDay(now, now + 4 * 3600));
  EXPECT_EQ(host.GetDays(now, now + 4 * 3600), 1);
  EXPECT_EQ(host.GetTimeFromSTime(host.GetDateStruct()), now);
  host.advance_ms(4 * 3600 * 1000);
  EXPECT_EQ(host.GetDateStruct(), (host::DateStruct{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ(host.GetWeekDay(), 5);
  EXPECT_FALSE(host.IsToday(now));
}

TEST_F(SimHostTest, MessageBoxAnswersCallBackWithTheirParameters) {
  std::vector<Value> got;
  layer.runtime().set_global_function("OnBox", [&](Args a) {
    got.assign(a.begin(), a.end());
    return Value();
  });
  host.ShowMessageBox("确定？", "OnBox", 7, 9, "确定", "取消");
  host.answer_box(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(got, (std::vector<Value>{1, 7, 9}));
  EXPECT_THROW(host.answer_box(1), SimError) << "the box is answered";
}

TEST_F(SimHostTest, CsvTablesAndTheirCells) {
  host.add_csv("T", "id,name,list\n1,\"a, b\",3;x;5\n2,,\n");
  host::ICsvTable* t = host.GetCsvScript("T");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Bound(), 3);
  host::ICsvRow* row = t->GetRow("1");
  EXPECT_EQ(row->GetCol("name")->GetString(), "a, b");
  EXPECT_EQ(row->GetCol("list")->GetTableSize(), 3);
  EXPECT_EQ(row->GetCol("list")->GetTableValue(0), Value(3));
  EXPECT_EQ(row->GetCol("list")->GetTableValue(1), Value("x"));
  EXPECT_TRUE(row->GetCol("list")->GetTableValue(3).is_nil());
  EXPECT_EQ(row->GetCol("none"), nullptr);
  EXPECT_TRUE(t->GetRow("3")->IsInvalid());
  EXPECT_EQ(t->GetData(2)->GetCol("name")->GetInt32(), 0);
  // Only plain names are looked up as files.
  EXPECT_EQ(host.GetCsvScript("../host"), nullptr);
}

}  // namespace
}  // namespace fl::sim

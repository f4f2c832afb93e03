// The simulated host's rulings that the layer and its tests rely on.
#include "sim/sim_host.h"

#include "sim/rig.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <climits>
#include <limits>

#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/controls.h"

namespace fl::sim {
namespace {

// Host data that the whole fixture loads, so its ids and paths recur below as literals. Layout 500
// puts "ok" and "tick" inside the panel with id 7, which makes the full path of the button
// 500/7/ok although "500/ok" finds it too. "score" stands both on the page and in each panel of
// "members". Controls without a "rect" get zeros, which the describe() and rebuild checks expect.
constexpr std::string_view kData = R"({
  "clock": {"start": 1798718400, "zone_offset_hours": 8},
  "layouts": [{"file": "ui/test.scp", "id": 500, "rect": [0, 0, 200, 100], "controls": [
    {"name": "panel", "id": 7, "controls": [{"name": "ok", "kind": "button"}, {"name": "tick", "kind": "checkbox"}]},
    {"name": "row", "kind": "boxmgr", "boxes": 3},
    {"name": "list", "kind": "listbox"},
    {"name": "score", "kind": "label", "text": "page", "props": {"goods_id": 21001}},
    {"name": "members", "kind": "panelmgr", "panels": 3, "panel": [{"name": "score", "kind": "label"}]}
  ]}],
  "windows": [{"id": 60, "visible": true},
              {"id": 2013, "visible": true, "controls": [{"id": 201301, "kind": "iconset", "controls": [
                {"id": 819, "visible": false, "rect": [40, 0, 40, 40]}]}]},
              {"id": 820, "page": 821, "controls": [{"id": 821}, {"id": 822, "visible": false}]},
              {"id": 81, "name": "character"},
              {"id": 936}],
  "icon_sets": {"0": "2013/201301"}
})";

// Gives each test a fresh rig loaded with kData and one window built from layout 500. That window
// starts hidden, so a test that clicks or checks visibility has to call SetVisible(true) first.
class SimHostTest : public ::testing::Test {
 protected:
  // host and layer are only aliases into rig, so rig has to be constructed before them.
  SimHostTest() : rig(kData, ""), host(rig.host), layer(rig.layer) {
    wnd = host.createWindow("ui/test.scp", 500);
  }

  // Captures the test's own int by reference, so the handler must not fire after the test body has
  // returned. Each call makes a Function with its own identity even for the same int, and the
  // removal test depends on that.
  Function counter(int& n) {
    return Function([&n](const Args&) {
      ++n;
      return Value();
    });
  }
  /// A global function of the layer that appends its name to `order`.
  void record(std::string name, std::vector<std::string>& order) {
    // The name is copied into the closure because the parameter dies with this call, while order
    // is held by reference and has to outlive the callbacks. Handlers, timers and triggers then
    // reach the function through its global name.
    layer.runtime().set_global_function(name, [&order, name](const Args&) {
      order.push_back(name);
      return Value();
    });
  }

  // Must stay declared before the two references: members are initialised in declaration order,
  // and both are bound to parts of rig.
  SimRig rig;
  SimHost& host;
  Layer& layer;
  // Owned by the host, not by the fixture. Once a test rebuilds window 500 on the desktop this
  // pointer dangles, so later steps have to use the pointer returned by createWindow or look the
  // window up again.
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

  // The first call turns the flag from false to true and fires once. The second finds it already
  // true, so the count stays at 1.
  wnd->SetVisible(true);
  wnd->SetVisible(true);
  EXPECT_EQ(shows, 1) << "showing a shown window fires nothing";
  EXPECT_EQ(child_shows, 0) << "showing a parent fires nothing on its children";
  wnd->SetVisible(false);
  EXPECT_EQ(hides, 1);
  // A control shown on its own flag, under a hidden parent, is not visible by path.
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_FALSE(host.API_IsWindowVisible("500/7"));
  // The panel's own flag never changed. Only its parent's did, and that alone turns the answer by
  // path from false to true.
  wnd->SetVisible(true);
  EXPECT_TRUE(host.API_IsWindowVisible("500/7"));
}

// A control has a single slot for a handler given by name and a list for handlers given as values.
// The slot is called first, then the list in the order of binding.
TEST_F(SimHostTest, OneHandlerByNameAndAnyNumberOfValuesInOrder) {
  std::vector<std::string> order;
  auto& rt = layer.runtime();
  // push_back returns void, so the comma operator is used to append and still return the Value
  // that the callback signature needs. The same form is used throughout these tests.
  rt.set_global_function("first_name", [&](const Args&) { return order.push_back("first"), Value(); });
  rt.set_global_function("second_name", [&](const Args&) { return order.push_back("second"), Value(); });
  host::IButton* ok = wnd->GetButton("ok");
  ASSERT_NE(ok, nullptr);
  ok->SetClickEventHandler2(Function([&](const Args& a) {
    // A click handler receives the sender first and the event number second. The cast brings the
    // button to the IObject base, so both sides compare as the same pointer type.
    EXPECT_EQ(a[0].if_object(), static_cast<host::IObject*>(ok));
    EXPECT_EQ(a[1], Value(static_cast<int>(host::XWIN_EVENT_CLICK)));
    return order.push_back("value 1"), Value();
  }));
  // Bound after "value 1" yet called before it, because the named slot comes first whatever the
  // order of binding.
  ok->SetClickEventHandler("first_name");
  ok->SetClickEventHandler("second_name");  // replaces the first
  ok->SetClickEventHandler2(Function([&](const Args&) { return order.push_back("value 2"), Value(); }));
  wnd->SetVisible(true);
  host.click("500/ok");
  EXPECT_EQ(order, (std::vector<std::string>{"second", "value 1", "value 2"}));
}

TEST_F(SimHostTest, ClicksOnHiddenOrDisabledControlsAreIgnored) {
  int clicks = 0;
  host::IButton* ok = wnd->GetButton("ok");
  ok->SetClickEventHandler2(counter(clicks));
  // A click on a control that is hidden or disabled is dropped without an exception, so the test
  // has to read the counter to notice it.
  host.click("500/ok");  // the window is hidden
  wnd->SetVisible(true);
  ok->SetEnabled(false);
  host.click("500/ok");
  EXPECT_EQ(clicks, 0);
  ok->SetEnabled(true);
  // The same button as "500/ok": a path step may be a name searched for further down, or an exact
  // id such as 7. The count of 1 shows that neither earlier click was queued for later.
  host.click("500/7/ok");
  EXPECT_EQ(clicks, 1);
  // A path that leads nowhere throws instead of being ignored, so a misspelt path in a session
  // cannot pass for a click that had no effect.
  EXPECT_THROW(host.click("500/nothing"), SimError);

  // A check box toggles before its handlers run.
  host::ICheckBox* tick = wnd->GetCheckBox("tick");
  bool seen = false;
  tick->SetClickEventHandler2(Function([&](const Args&) { return seen = tick->GetState(), Value(); }));
  // The box starts unticked, so a handler that sees true proves the state was switched before the
  // call.
  host.click("500/tick");
  EXPECT_TRUE(seen);
}

TEST_F(SimHostTest, ATransparentButtonLetsThePointerThrough) {
  int clicks = 0, presses = 0;
  host::IButton* ok = wnd->GetButton("ok");
  ok->SetClickEventHandler2(counter(clicks));
  ok->SetLuaEvent2(host::XWIN_EVENT_MOUSEDOWN, counter(presses));
  wnd->SetVisible(true);
  // Transparency has to stop both routes to the button, the click and the raw pointer event. This
  // is why two counters are kept and their sum checked.
  ok->SetTransparentOption(host::TO_FORCE_TRANSPARENT);
  host.click("500/ok");
  host.pointer_event("500/ok", host::XWIN_EVENT_MOUSEDOWN, std::nullopt);
  EXPECT_EQ(clicks + presses, 0);
  std::vector<std::string> notes;
  for (const Event& e : host.transcript().events())
    if (e.kind == "note") notes.push_back(e.text);
  // The notes give the full path 500/7/ok although the test asked for 500/ok: the transcript names
  // the control that was found, not the text used to find it.
  EXPECT_EQ(notes, (std::vector<std::string>{"click on transparent 500/7/ok ignored",
                                             "XWIN_EVENT_MOUSEDOWN on transparent 500/7/ok ignored"}));
  ok->SetTransparentOption(host::TO_FORCE_NOT_TRANSPARENT);
  host.click("500/ok");
  EXPECT_EQ(clicks, 1);
}

TEST_F(SimHostTest, LookupsByParentPathAndKind) {
  EXPECT_EQ(host.API_GetWindowByPath("500/7/ok"), wnd->GetButton("ok"));
  EXPECT_EQ(host.API_GetWindowByPath("500/8"), nullptr);
  // "ok" exists but is a button, so the label lookup returns null and also leaves a "missing"
  // event. The session tests fail on any event of that kind, which is how a wrong lookup shows up
  // there.
  EXPECT_EQ(wnd->GetLabel("ok"), nullptr) << "a control of another kind is not found";
  EXPECT_EQ(host.transcript().events().back().kind, "missing");
  host::IViewBoxMgr* row = wnd->GetViewBoxMgr("row");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetSize(), 3);
  EXPECT_NE(row->GetViewBox(2), nullptr);
  // Boxes are numbered from zero, so a row of three answers for 0, 1 and 2, and the index equal to
  // the size gives null.
  EXPECT_EQ(row->GetViewBox(3), nullptr);
  EXPECT_EQ(host.createWindow("ui/none.scp", 1), nullptr);
  // Windows are found by id under a parent: the same id may stand under two parents.
  host::IWindow* under = host.createWindow("ui/test.scp", 500, false, &*host.API_GetWindowByPath("60"));
  ASSERT_NE(under, nullptr);
  // The new window did not replace the fixture's, since it went under window 60 and ids only have
  // to be unique among the children of one parent.
  EXPECT_EQ(host.GetGameDesktop().FindWindowByID(500), wnd);
  EXPECT_EQ(host.API_GetWindowByPath("60/500"), under);
}

TEST_F(SimHostTest, TimersAreKeyedAndFireInDueOrder) {
  std::vector<std::string> fired;
  auto& rt = layer.runtime();
  rt.set_global_function("tick_a",
                         [&](const Args& a) { return fired.push_back("a" + to_text(a[0])), Value(); });
  rt.set_global_function("tick_b",
                         [&](const Args& a) { return fired.push_back("b" + to_text(a[0])), Value(); });
  // A timer is identified by function name and number together, so tick_a runs twice side by side
  // here. The first due times are 1000 for a1, 1500 for a2 and 700 for b1.
  host.setTimer("tick_a", 1, 1000);
  host.setTimer("tick_a", 2, 1500);
  host.setTimer("tick_b", 1, 700);
  host.advance_ms(500);
  host.setTimer("tick_b", 1, 700);  // restarts the running key: due at 1200 now
  host.killTimer("tick_b", 9);      // not running: nothing
  host.advance_ms(1600);            // to 2100
  // Traced from 500 to 2100: a1 at 1000, b1 at 1200, a2 at 1500, b1 again at 1900 and a1 again at
  // 2000. Without the restart b1 would have come first, at 700. One long advance therefore has to
  // fire repeats in between, not each timer once.
  EXPECT_EQ(fired, (std::vector<std::string>{"a1", "b1", "a2", "b1", "a1"}));
  host.killTimer("tick_a", 1);
  fired.clear();
  host.advance_ms(1000);  // to 3100
  // b1 is due at 2600 and a2 at 3000, each counted from its own last firing. The next b1, at 3300,
  // lies beyond the 3100 reached here.
  EXPECT_EQ(fired, (std::vector<std::string>{"b1", "a2"}));
  // Firing does not use a timer up: a2 and b1 are still running, and only the killed a1 is gone.
  EXPECT_EQ(host.timers().size(), 2u);
}

TEST_F(SimHostTest, QuietTimersRunWithoutTimerOrHostCallLines) {
  std::vector<std::string> fired;
  layer.runtime().set_global_function("clock_tick", [&](const Args& a) {
    host.API_Trace("tick " + to_text(a[0]));
    return fired.push_back(to_text(a[0])), Value();
  });
  host.apply_host_data(boost::json::parse(R"({"quiet_timers": ["clock_tick"]})").as_object());
  host.set_record_host_calls(true);
  host.setTimer("clock_tick", 7, 1000);
  // Taken after setTimer, whose own host call line would otherwise be counted, so that only what
  // happens during the advance is compared.
  const std::size_t from = host.transcript().size();
  host.advance_ms(2000);
  EXPECT_EQ(fired, (std::vector<std::string>{"7", "7"}));
  std::vector<Event> seen(host.transcript().events().begin() + static_cast<std::ptrdiff_t>(from),
                          host.transcript().events().end());
  // Host call recording is on and the callback calls API_Trace, yet only the trace lines appear:
  // recording is held back while a quiet timer runs. The next check makes sure it is switched on
  // again afterwards.
  EXPECT_EQ(seen, (std::vector<Event>{{"trace", "tick 7"}, {"trace", "tick 7"}}))
      << "what the callback does is still seen";
  EXPECT_TRUE(host.record_host_calls());
  const std::size_t step = host.transcript().size();
  // Being quiet applies to timers that fire because time advances. Fired by hand, the same timer
  // writes its "timer" line as the first new event.
  host.fire_timer("clock_tick", 7);  // a session's own timer step is shown
  EXPECT_EQ(host.transcript().events()[step], (Event{"timer", "clock_tick(7)"}));
}

TEST_F(SimHostTest, CalendarInTheHostsTimeZone) {
  // 2026-12-31 20:00:00 at +8 hours, a Thursday.
  EXPECT_EQ(host.GetCurrentVTime(), 1798718400);
  EXPECT_EQ(host.GetDateStruct(), (host::DateStruct{2026, 12, 31, 20, 0, 0}));
  EXPECT_EQ(host.GetWeekDay(), 4);
  const std::int64_t now = host.GetCurrentVTime();
  // 20:00 plus 3:59 is 23:59 on the same day. One minute more reaches midnight, which the next
  // line already counts as another day.
  EXPECT_TRUE(host.IsSameDay(now, now + 3 * 3600 + 59 * 60));
  EXPECT_FALSE(host.IsSameDay(now, now + 4 * 3600));
  // GetDays counts midnights in the host's zone, not spans of 24 hours, so four hours from 20:00
  // make one day.
  EXPECT_EQ(host.GetDays(now, now + 4 * 3600), 1);
  EXPECT_EQ(host.GetTimeFromSTime(host.GetDateStruct()), now);
  host.advance_ms(4 * 3600 * 1000);
  EXPECT_EQ(host.GetDateStruct(), (host::DateStruct{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ(host.GetWeekDay(), 5);
  // now was read before the clock moved on four hours, so it lies in what has become yesterday.
  EXPECT_FALSE(host.IsToday(now));
}

TEST_F(SimHostTest, CalendarCallsAreCheckedAtTheEdgesOf64Bits) {
  // The error lines are read back from the transcript, so recording has to be on before the first
  // call. The index from then skips whatever was written during start-up.
  host.transcript().set_recording(true);
  const std::size_t from = host.transcript().size();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Outside the calendar: an error line and an empty answer, never an overflow.
  EXPECT_EQ(host.FormatLocalTime(kMax, "%Y"), "");
  EXPECT_EQ(host.FormatLocalTime(kMin, "%Y"), "");
  EXPECT_EQ(host.GetTimeStruct(kMax), host::TimeStruct{});
  std::vector<std::string> errors;
  for (std::size_t i = from; i < host.transcript().size(); ++i)
    if (host.transcript().events()[i].kind == "error") errors.push_back(host.transcript().events()[i].text);
  EXPECT_EQ(errors,
            (std::vector<std::string>{"FormatLocalTime: time 9223372036854775807 lies outside the calendar",
                                      "FormatLocalTime: time -9223372036854775808 lies outside the calendar",
                                      "GetTimeStruct: time 9223372036854775807 lies outside the calendar"}));
  // The edges themselves, in the host's zone (+8 hours).
  EXPECT_EQ(host.FormatLocalTime(host::kCalendarFirst, "%Y-%m-%d %H:%M:%S"), "1970-01-01 08:00:00");
  // The last allowed second is 9999-12-31 23:59:59 in UTC, and the eight-hour offset carries it
  // into a five-digit year. The limit applies to the time itself, not to the local date printed
  // from it.
  EXPECT_EQ(host.FormatLocalTime(host::kCalendarLast, "%Y-%m-%d %H:%M:%S"), "10000-01-01 07:59:59");
  // The day arithmetic answers any time.
  EXPECT_FALSE(host.IsSameDay(kMax, kMin));
  // Near the maximum, adding the zone offset of 28800 seconds directly would overflow, so these
  // answers hold only if days are worked out without that plain sum.
  EXPECT_TRUE(host.IsSameDay(kMax, kMax - 1));
  // The seconds between the two extremes do not fit in 64 bits, but the day numbers, about 107
  // trillion on either side of zero, do. Subtracting days instead of seconds keeps the result
  // positive.
  EXPECT_GT(host.GetDays(kMin, kMax), 0);
  EXPECT_FALSE(host.IsToday(kMin));
}

TEST_F(SimHostTest, MessageBoxAnswersCallBackWithTheirParameters) {
  std::vector<Value> got;
  layer.runtime().set_global_function("OnBox", [&](const Args& a) {
    got.assign(a.begin(), a.end());
    return Value();
  });
  host.ShowMessageBox("确定？", "OnBox", 7, 9, "确定", "取消");
  EXPECT_EQ(host.transcript().events().back().text, "box 1 确定？ [确定|取消] -> OnBox(answer, 7, 9)");
  // The callback gets the answer first and then the two numbers given with the box, hence 1, 7, 9.
  host.answer_box(host::WE_AW_BTN1_CLICKED);
  EXPECT_EQ(got, (std::vector<Value>{1, 7, 9}));
  // A callback name is passed but dropped because of the one-button style. The transcript says "no
  // callback", and got keeps the values from the first box.
  host.API_ShowMessageBox("领取成功", "提示", host::MB_STYLE_ONE_BUTTON, "OnBox", 1, 2);
  EXPECT_EQ(host.transcript().events().back().text, "box 2 \"提示\" style 1 领取成功 no callback");
  host.answer_box(host::WE_AW_MSGOK);
  EXPECT_EQ(got, (std::vector<Value>{1, 7, 9})) << "a one-button box calls nothing";
  EXPECT_THROW(host.answer_box(1), SimError) << "the box is answered";
}

TEST_F(SimHostTest, CsvTablesAndTheirCells) {
  // The quotes keep the comma inside one cell, and semicolons split a cell into a list. The last
  // row leaves its name and list empty.
  host.add_csv("T", "id,name,list\n1,\"a, b\",3;x;5\n2,,\n");
  host::ICsvTable* t = host.GetCsvScript("T");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Bound(), 3);
  host::ICsvRow* row = t->GetRow("1");
  EXPECT_EQ(row->GetCol("name")->GetString(), "a, b");
  EXPECT_EQ(row->GetCol("list")->GetTableSize(), 3);
  // List elements are typed one by one: "3" comes back as a number, "x" as text, and an index past
  // the end as nil.
  EXPECT_EQ(row->GetCol("list")->GetTableValue(0), Value(3));
  EXPECT_EQ(row->GetCol("list")->GetTableValue(1), Value("x"));
  EXPECT_TRUE(row->GetCol("list")->GetTableValue(3).is_nil());
  // Absence is reported in two ways. A missing column is a null pointer, whereas a missing row is
  // an object whose IsInvalid() is true, so testing a row for null does not tell whether it
  // exists.
  EXPECT_EQ(row->GetCol("none"), nullptr);
  EXPECT_TRUE(t->GetRow("3")->IsInvalid());
  EXPECT_EQ(t->GetData(2)->GetCol("name")->GetInt32(), 0);
  // Only plain names are looked up as files.
  EXPECT_EQ(host.GetCsvScript("../host"), nullptr);
}

TEST_F(SimHostTest, ReplacingAWindowDestroysItsSubtreeAndEveryHandlerOnIt) {
  host::IButton* ok = wnd->GetButton("ok");
  auto alive = std::make_shared<int>(0);
  ok->SetClickEventHandler2(Function([alive](const Args&) { return Value(); }));
  host::IWindow* under_icons = host.createWindow("ui/test.scp", 500, false, host.GetSystemIconSet(0, true));
  ASSERT_NE(under_icons, nullptr);
  host.CreatePopupListWnd(wnd);
  const std::size_t windows = host.window_count();
  // One count is the local pointer and the other is the copy inside the bound handler. A later
  // drop to 1 can only mean that the handler was destroyed.
  EXPECT_EQ(alive.use_count(), 2);

  host::IWindow* again = host.createWindow("ui/test.scp", 500);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(alive.use_count(), 1) << "the old window's handlers are freed with it";
  EXPECT_EQ(host.GetGameDesktop().FindWindowByID(500), again);
  // The rebuilt window brings as many controls as the old one had, so the total falls by exactly
  // the popup list, which no layout describes.
  EXPECT_EQ(host.window_count(), windows - 1) << "the popup list went with its parent";
  // A window built under the icon set is replaced there alone; the set itself stays.
  for (int i = 0; i < 1000; ++i)
    host.createWindow("ui/test.scp", 500, false, host.GetSystemIconSet(0, true));
  // Each round replaces the window 500 left under the icon set by the round before. Leaking one
  // subtree per round would make the count grow a thousandfold.
  EXPECT_EQ(host.window_count(), windows - 1) << "a host that rebuilds a window stays flat";
  EXPECT_NE(host.GetSystemIconSet(0, true), nullptr);
  // Panels have no name, so a path reaches them by position from zero. [2] is the last of three,
  // which shows that the subtree is complete after the last rebuild.
  EXPECT_NE(host.API_GetWindowByPath("2013/201301/500/members/[2]/score"), nullptr);
}

// Code that keeps a raw window pointer can hold the weak token beside it and check expired()
// before using the pointer. This works only if each object, controls included, has a token of its
// own that dies with it.
TEST_F(SimHostTest, ADestroyedWindowExpiresTheTokensOfItsWholeSubtree) {
  host::IButton* ok = wnd->GetButton("ok");
  const std::weak_ptr<const void> window_token = wnd->GetLifetime();
  const std::weak_ptr<const void> control_token = ok->GetLifetime();
  EXPECT_FALSE(window_token.expired());
  EXPECT_FALSE(control_token.expired());
  // One token per object, the same at every call, shared with nothing else.
  EXPECT_FALSE(window_token.owner_before(wnd->GetLifetime()) ||
               wnd->GetLifetime().owner_before(window_token));
  EXPECT_TRUE(window_token.owner_before(control_token) || control_token.owner_before(window_token));
  host::IWindow* again = host.createWindow("ui/test.scp", 500);
  EXPECT_TRUE(window_token.expired());
  EXPECT_TRUE(control_token.expired());
  EXPECT_FALSE(again->GetLifetime().expired());
  EXPECT_FALSE(again->GetButton("ok")->GetLifetime().expired());
}

TEST_F(SimHostTest, TheHostRebuildsItsOwnWindowsAndWhatItBuiltFromLayouts) {
  host.transcript().set_recording(true);
  host::IWindow* set = host.GetSystemIconSet(0, true);
  host::IWindow* inside = host.createWindow("ui/test.scp", 500, false, set);
  const std::weak_ptr<const void> set_token = set->GetLifetime();
  const std::weak_ptr<const void> inside_token = inside->GetLifetime();
  // Changed away from the host data, where 819 is hidden, so that the rebuild has something
  // visible to undo.
  host.find("2013/201301/819")->visible = true;

  host.rebuild_window("2013");
  EXPECT_TRUE(set_token.expired());
  EXPECT_TRUE(inside_token.expired()) << "what the layer built inside goes with it";
  EXPECT_EQ(host.find("2013/201301/500"), nullptr);
  // Built again as the host data first described it, and again the host's icon set 0.
  ASSERT_NE(host.find("2013/201301/819"), nullptr);
  EXPECT_FALSE(host.find("2013/201301/819")->visible);
  EXPECT_TRUE(host.window(2013)->visible);
  // Icon set 0 is given in the host data as a path, and after the rebuild it has to lead to the
  // new object. A pointer kept from before would refer to the destroyed set.
  EXPECT_EQ(host.GetSystemIconSet(0, true), &host.find("2013/201301")->iface());

  // A window built from a layout is built again from it.
  const std::weak_ptr<const void> old = wnd->GetLifetime();
  // Tag 5 is state that no layout holds. Reading 0 after the rebuild proves that the button is a
  // new one and was not carried over.
  wnd->GetButton("ok")->SetTag1(5);
  host.rebuild_window("500");
  EXPECT_TRUE(old.expired());
  ASSERT_NE(host.find("500/panel/ok"), nullptr);
  EXPECT_EQ(host.find("500/panel/ok")->tag1, 0);
  EXPECT_EQ(host.find("500/panel/ok")->rect.width, 0);
  EXPECT_EQ(host.window(500)->rect.width, 200);

  // A control is not a window the host builds on its own.
  EXPECT_THROW(host.rebuild_window("500/panel/ok"), SimError);
  EXPECT_THROW(host.rebuild_window("999"), SimError);
  std::vector<std::string> lines;
  for (const Event& e : host.transcript().events())
    if (e.kind == "host" && e.text.rfind("rebuild", 0) == 0) lines.push_back(e.text);
  // Only the two successful rebuilds are listed, so a refused request throws before it writes its
  // line. The filter accepts texts that begin with "rebuild".
  EXPECT_EQ(lines, (std::vector<std::string>{"rebuild 2013", "rebuild 500"}));
}

// Children are found by id as they come and go.
TEST_F(SimHostTest, AWindowFindsItsChildrenByIdAsTheyComeAndGo) {
  // The two layouts share one file and differ only in id, so a layout is chosen by both together.
  // The ids 5 and 3 come in falling order, which means a lookup must not rely on the layout
  // listing them sorted.
  host.apply_host_data(boost::json::parse(R"({"layouts": [{"file": "ui/ids.scp", "id": 510, "controls": [
    {"name": "a", "id": 5, "kind": "label"}, {"name": "c", "id": 3, "kind": "label"}]},
    {"file": "ui/ids.scp", "id": 511, "controls": [{"name": "d", "id": 5, "kind": "label"}]}]})").as_object());
  host::IWindow* w = host.createWindow("ui/ids.scp", 510);
  host::IWindow* other = host.createWindow("ui/ids.scp", 511);
  ASSERT_TRUE(w && other);
  host::IWindow* a = w->GetLabel("a");
  EXPECT_EQ(w->FindWindowByID(5), a);
  EXPECT_EQ(w->FindWindowByID(3), w->GetLabel("c"));
  // 4 lies between the two ids present, so a search that settled for the nearest one would be
  // caught here.
  EXPECT_EQ(w->FindWindowByID(4), nullptr);
  // A move has to update both parents: w must forget id 5, and other must give it to the arriving
  // label instead of its own "d".
  other->AddWindow(a);  // moved: found under its new parent, whose child of that id it replaces
  EXPECT_EQ(w->FindWindowByID(5), nullptr);
  EXPECT_EQ(other->FindWindowByID(5), a);
  EXPECT_EQ(host.GetGameDesktop().FindWindowByID(511), other);
  EXPECT_EQ(host.GetGameDesktop().FindWindowByID(512), nullptr);
}

TEST_F(SimHostTest, ASubPanelEventMakesTheNamedWindowAHiddenChild) {
  // Window 60 stands in for the relation window: it adopts window 500 named by param2.
  wnd->SetVisible(true);
  int events = 0;
  host.find("60")->iface().SetLuaEvent2(host::XWIN_EVENT_ON_EVENT, counter(events));
  host.OnEvent(60, host::WW_ADD_SUB_PANEL, 0, 500);
  EXPECT_EQ(host.window(500), nullptr) << "no longer on the desktop";
  // The very same object now sits under window 60. It was moved and not built again, so pointers
  // and handlers that the layer holds on it stay valid.
  ASSERT_EQ(host.find("60/500"), sim_window(wnd));
  // The window was shown before the event, so adoption itself has to hide it.
  EXPECT_FALSE(wnd->IsVisible());
  EXPECT_EQ(events, 1) << "the window's own handlers still get the event";
  host.OnEvent(60, host::WW_ADD_SUB_PANEL, 0, 999);  // no such window: nothing
  EXPECT_NE(host.find("60/500"), nullptr);
}

TEST_F(SimHostTest, AnActorSubWindowMovesIntoTheCharacterWindowAndOpensAndClosesWithIt) {
  std::vector<std::string> order;
  record("sub_shown", order);
  wnd->SetShowEventHandler("sub_shown");
  wnd->SetVisible(true);
  host.AddActorSubWnd(wnd, -1);
  EXPECT_EQ(host.window(500), nullptr) << "no longer on the desktop";
  ASSERT_EQ(host.find("81/500"), sim_window(wnd));
  EXPECT_FALSE(wnd->IsVisible()) << "hidden with the character window";
  // Removes the entry left by the first SetVisible(true), so that the next check sees only what
  // opening the character window causes.
  order.clear();
  host.ShowWnd(81, 1);
  EXPECT_TRUE(wnd->IsVisible());
  EXPECT_EQ(order, std::vector<std::string>{"sub_shown"});
  host.ShowWnd(81, 0);
  EXPECT_FALSE(wnd->IsVisible());

  // A window of the same id built anew takes the old one's place, shown at once while the
  // character window is.
  host.ShowWnd(81, 1);
  host::IWindow* again = host.createWindow("ui/test.scp", 500);
  host.AddActorSubWnd(again, -1);
  EXPECT_EQ(host.find("81/500"), sim_window(again));
  EXPECT_TRUE(again->IsVisible());
  // The second window took over the slot. If both had stayed, window 81 would have two children
  // with id 500 and a lookup by id would be ambiguous.
  EXPECT_EQ(host.find("81")->children().size(), 1u);

  // Nothing, or a window the character window stands in, is noted and changes nothing.
  host.AddActorSubWnd(nullptr, -1);
  // The desktop contains window 81, so moving it inside would close a loop of parents. The same
  // goes for window 81 itself on the next line, and both have to be refused.
  host.AddActorSubWnd(&host.desktop().iface(), -1);
  host.AddActorSubWnd(&host.find("81")->iface(), -1);
  EXPECT_EQ(host.find("81/500"), sim_window(again));
  // Two accepted calls and three refused ones make five: a call is counted even when it changes
  // nothing, and without host call recording being switched on.
  EXPECT_EQ(host.host_calls("AddActorSubWnd"), 5);
}

TEST_F(SimHostTest, AFunctionHandlerIsRemovedByIdentity) {
  int a = 0, b = 0;
  const Function first = counter(a);
  const Function twin = counter(a);  // same body, another identity
  host::IButton* ok = wnd->GetButton("ok");
  ok->SetClickEventHandler2(first);
  ok->SetClickEventHandler2(counter(b));
  ok->RemoveLuaEvent2(host::XWIN_EVENT_CLICK, twin);  // not bound: nothing
  wnd->SetVisible(true);
  host.click("500/ok");
  // The first click ran both handlers, leaving a and b at 1. After this removal only the second
  // handler runs, so a stays at 1 and b reaches 2. Removal needs the Function that was bound,
  // hence the named constant.
  ok->RemoveLuaEvent2(host::XWIN_EVENT_CLICK, first);
  host.click("500/ok");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(SimHostTest, NamesAreFoundOwnChildrenFirstThenLevelByLevel) {
  host::ILabel* score = wnd->GetLabel("score");
  ASSERT_NE(score, nullptr);
  // The search goes level by level. The page's label is one step down and those in the panels are
  // two, so the order of the controls in the layout does not decide.
  EXPECT_EQ(score->getText(), "page") << "the page's own label wins over its panels'";
  host::IPanelMgr* members = wnd->GetPanelMgr("members");
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->GetPanelCount(), 3);
  host::IWindow* second = members->GetPanelWnd(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(sim_window(second)->path(), "500/members/[1]");
  // Both sides start from panel [1]: the host resolves the whole path, and the panel looks up the
  // name among its own descendants. Each must arrive at the second panel's label, not at the
  // page's.
  EXPECT_EQ(host.find("500/members/[1]/score"), sim_window(second->GetLabel("score")));
  EXPECT_EQ(sim_window(wnd->GetViewBoxMgr("row")->GetViewBox(2))->path(), "500/row/[2]");
  EXPECT_EQ(members->GetPanelWnd(3), nullptr);
}

TEST_F(SimHostTest, TriggersFireOnceAfterTheWindowsOwnHandlers) {
  std::vector<std::string> order;
  for (const char* name : {"on_show", "on_click", "show_step", "click_step", "mouse_up_step", "late_step"})
    record(name, order);
  wnd->SetShowEventHandler("on_show");
  host.API_RegisterWinTrigger("500", host::XWIN_EVENT_SHOW, "show_step", true, "");
  wnd->SetVisible(true);
  wnd->SetVisible(false);
  wnd->SetVisible(true);
  // The second show runs the window's own handler again, but the trigger was used up by the first.
  EXPECT_EQ(order, (std::vector<std::string>{"on_show", "show_step", "on_show"})) << "one-shot";

  order.clear();
  host::IButton* ok = wnd->GetButton("ok");
  ok->SetClickEventHandler2(Function([&](const Args&) {
    order.push_back("on_click");
    // Registered while the click is handled: waits for the next event.
    host.API_RegisterEventTrigger(host::enFreshmanHelpEvent_GlobalMouseUp, "late_step", true, "");
    return Value();
  }));
  host.API_RegisterWinTrigger("500/ok", host::XWIN_EVENT_CLICK, "click_step", true, "");
  host.API_RegisterEventTrigger(host::enFreshmanHelpEvent_GlobalMouseUp, "mouse_up_step", true, "");
  // Placed in a group of its own, "NewEmail", and withdrawn by that group name before the click.
  // The trigger registered without this group has to survive, so click_step still runs and
  // show_step does not.
  host.API_RegisterWinTrigger("500/ok", host::XWIN_EVENT_CLICK, "show_step", true, "NewEmail");
  host.API_UnregisterAllWinTrigger("NewEmail");
  host.click("500/ok");
  // One click goes through three stages: the control's own handlers, the global mouse-up triggers,
  // then the window triggers for the click. late_step was added during the first stage and still
  // has to wait.
  EXPECT_EQ(order, (std::vector<std::string>{"on_click", "mouse_up_step", "click_step"}));
  ASSERT_EQ(host.triggers().size(), 1u);
  EXPECT_EQ(host.triggers()[0].step, "late_step");

  // A guidance step run by a click trigger places the next highlight and its clearing trigger;
  // that trigger waits for the next mouse-up, so the highlight outlives the click that made it.
  host.API_UnregisterAllWinTrigger("");
  order.clear();
  layer.runtime().set_global_function("next_step", [&](const Args&) {
    order.push_back("next_step");
    host.API_ShowWndRect("500/ok", 100, 0, 0, 0);
    host.API_RegisterEventTrigger(host::enFreshmanHelpEvent_GlobalMouseUp, "mouse_up_step", true, "");
    return Value();
  });
  host.API_RegisterEventTrigger(host::enFreshmanHelpEvent_GlobalMouseUp, "mouse_up_step", true, "");
  host.API_RegisterWinTrigger("500/ok", host::XWIN_EVENT_CLICK, "next_step", true, "");
  // The click handler bound earlier is still on the button, so it adds late_step once more. That
  // trigger and the one registered by next_step are the two left at the end.
  host.click("500/ok");
  EXPECT_EQ(order, (std::vector<std::string>{"on_click", "mouse_up_step", "next_step"}));
  EXPECT_EQ(host.highlight(), "500/ok");
  ASSERT_EQ(host.triggers().size(), 2u) << "the click handler's and the next step's mouse-up triggers";
}

TEST_F(SimHostTest, AnimatedMovesEndWithTheirCallbacksUnlessCancelled) {
  std::vector<std::string> order;
  record("moved", order);
  wnd->AddAniEndCallback("moved");
  wnd->AddAniEndCallback("moved");  // once per name
  wnd->MoveToWithAni(10, 20);
  wnd->MoveToWithAni(30, 40);  // the first move is cancelled without its callbacks
  host.complete_move("500");
  // Two moves were started and the name was added twice, yet there is one call: starting the
  // second move discards the first, and a repeated name is stored once.
  EXPECT_EQ(order, (std::vector<std::string>{"moved"}));
  EXPECT_EQ(wnd->GetWindowXRect(), (host::XRect{30, 40, 200, 100}));
  wnd->MoveToWithAni(5, 5);
  wnd->SetWindowRect({0, 0, 200, 100});
  EXPECT_THROW(host.complete_move("500"), SimError) << "SetWindowRect cancelled it";
  wnd->MoveToWithAni(5, 5);
  // The parking point is a special target. It stops the running move to 5,5 without starting
  // another and leaves the position as it was, so there is nothing to complete and the rectangle
  // still begins at 0,0.
  wnd->MoveToWithAni(host::kParkingPoint, host::kParkingPoint);
  EXPECT_THROW(host.complete_move("500"), SimError) << "parking stops the move and never ends";
  EXPECT_EQ(wnd->GetWindowXRect(), (host::XRect{0, 0, 200, 100}));
  wnd->RemoveAniEndCallback("moved");
  wnd->MoveToWithAni(1, 1);
  host.complete_move("500");
  // Still the single entry from the first completed move: this move did end, but its callback had
  // been removed.
  EXPECT_EQ(order.size(), 1u);
}

// `MoveWindowTo` takes the desktop point `GetWindowXRect` gives; `SetWindowRect` and
// `MoveToWithAni` stay relative to the parent.
TEST_F(SimHostTest, MoveWindowToTakesADesktopPointAndTheOtherPlacementsTheParents) {
  wnd->SetWindowRect({300, 200, 200, 100});
  host::IWindow* panel = wnd->FindWindowByID(7);
  ASSERT_NE(panel, nullptr);
  panel->SetWindowRect({10, 20, 50, 40});
  EXPECT_EQ(panel->GetWindowXRect(), (host::XRect{310, 220, 50, 40}));
  const host::XRect at = panel->GetWindowXRect();
  // The desktop point 310,225 less the parent's 300,200 gives the stored 10,25. Passing on what
  // GetWindowXRect returned is right here, but would shift the panel by its parent's position if
  // given to SetWindowRect.
  panel->MoveWindowTo(at.left, at.top + 5);
  EXPECT_EQ(panel->GetWindowXRect(), (host::XRect{310, 225, 50, 40})) << "moved 5 down, left kept";
  EXPECT_EQ(host.find("500/7")->rect, (host::XRect{10, 25, 50, 40})) << "kept relative to its parent";
  panel->MoveWindowTo(0, 0);
  EXPECT_EQ(panel->GetWindowXRect(), (host::XRect{0, 0, 50, 40})) << "a point left of and above the parent";
  wnd->MoveWindowTo(40, 50);
  EXPECT_EQ(wnd->GetWindowXRect(), (host::XRect{40, 50, 200, 100})) << "a top-level window: the same point";
  panel->MoveWindowTo(INT_MIN, INT_MAX);
  // The parent now stands at 40,50. INT_MIN less 40 cannot be held in an int, so the left edge
  // stops at INT_MIN, while INT_MAX less 50 fits and is stored exactly.
  EXPECT_EQ(host.find("500/7")->rect.left, INT_MIN) << "an offset past an int's range is as far";
  EXPECT_EQ(host.find("500/7")->rect.top, INT_MAX - 50);
  panel->SetWindowRect({10, 20, 50, 40});
  EXPECT_EQ(panel->GetWindowXRect(), (host::XRect{50, 70, 50, 40}));
  panel->MoveToWithAni(1, 2);
  host.complete_move("500/7");
  // Relative to the parent again: 40 plus 1 and 50 plus 2.
  EXPECT_EQ(panel->GetWindowXRect(), (host::XRect{41, 52, 50, 40}));
}

TEST_F(SimHostTest, AnIconSetSlidesAChildItShowsOnlyWithItsMoveAnimationOn) {
  std::vector<std::string> order;
  record("slid", order);
  host::IFlowCtrlMgr* set = host::CastToFlowCtrlMgr(host.API_GetWindowByPath("2013/201301"));
  ASSERT_NE(set, nullptr);
  host::IWindow* icon = set->FindWindowByID(819);
  icon->AddAniEndCallback("slid");
  set->SetChildVisible(819, true);
  // Succeeds only if a move is running, since complete_move throws otherwise. The call therefore
  // proves that showing the icon started a slide.
  host.complete_move("2013/201301/819");
  EXPECT_EQ(order, (std::vector<std::string>{"slid"}));
  EXPECT_EQ(icon->GetWindowXRect().left, 40) << "it slid into its own place";
  // The icon has to be hidden first, because showing one that is already shown would not test
  // whether the switch prevents the slide.
  set->SetChildVisible(819, false);
  set->EnableMoveAnim(false);
  set->SetChildVisible(819, true);
  EXPECT_TRUE(icon->IsVisible());
  EXPECT_THROW(host.complete_move("2013/201301/819"), SimError) << "there at once";
}

TEST_F(SimHostTest, AFrameOpensAndClosesItsPageWithItself) {
  std::vector<std::string> order;
  record("frame_shown", order);
  record("page_shown", order);
  record("page_hidden", order);
  host.find("820")->iface().SetShowEventHandler("frame_shown");
  host::IWindow& page = host.find("820/821")->iface();
  page.SetShowEventHandler("page_shown");
  page.SetHideEventHandler("page_hidden");
  // Handlers fire only when a flag changes, so the page is hidden first to make sure that opening
  // the frame has something to show. The clear below removes any entry this leaves.
  page.SetVisible(false);
  order.clear();
  host.ShowWnd(820, 1);
  // The frame's own handler runs before its page is shown, so a page handler can count on the
  // frame being open.
  EXPECT_EQ(order, (std::vector<std::string>{"frame_shown", "page_shown"}));
  EXPECT_FALSE(host.find("820/822")->visible) << "only its page";
  host.ShowWnd(820, 0);
  EXPECT_FALSE(page.IsVisible());
  EXPECT_EQ(order.back(), "page_hidden");
}

TEST_F(SimHostTest, TheArenaTakesInSubPagesAndOpensWithPageZero) {
  host::IHostActivityClient& activity = host.GetActivityClient();
  activity.AddArenaMainSub(wnd, 1);
  EXPECT_EQ(host.window(500), nullptr) << "no longer on the desktop";
  ASSERT_EQ(host.find("936/500"), sim_window(wnd));
  host.ShowWnd(936, 1);
  EXPECT_FALSE(wnd->IsVisible()) << "another sub-page than 0 does not open with the arena";
  // Adding the same window again only changes its page number. With the arena already open, page 0
  // must not wait for the next opening.
  activity.AddArenaMainSub(wnd, 0);
  EXPECT_TRUE(wnd->IsVisible()) << "page 0 of an open arena shows at once";
  host.ShowWnd(936, 0);
  EXPECT_FALSE(wnd->IsVisible());
  host.ShowWnd(936, 1);
  EXPECT_TRUE(wnd->IsVisible());
  activity.AddArenaMainSub(nullptr, 0);
  EXPECT_EQ(host.transcript().events().back().text,
            "AddArenaMainSub: no arena window 936, or no window with an id below it");
}

TEST_F(SimHostTest, PropertySyncsReachTheEventServersListenersUntilRemoved) {
  int syncs = 0, births = 0;
  // Kept in a variable because RemoveEventListener has to be given the same Function that was
  // registered. A second counter(syncs) would be a different one and would remove nothing.
  const Function sync = counter(syncs);
  host.onEvent(host::make_msgid(host::CIRCULTYPE_CC, host::MSG_ACTION_SYNC_PROP), sync);
  host.onAction(host::make_msgid(host::CIRCULTYPE_CSC, host::MSG_ACTION_HERO_BORN), counter(births));
  host.apply_hero(boost::json::parse(R"({"props": {"enProp_Actor_M_Gold": 5}})").as_object());
  host.RemoveEventListener(host::make_msgid(host::CIRCULTYPE_CC, host::MSG_ACTION_SYNC_PROP), sync);
  host.apply_hero(boost::json::parse(R"({"level": 30})").as_object());
  // The gold change was counted while the listener was bound, and the level change came after its
  // removal. Neither of them counts as a birth.
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(births, 0);
  host.apply_hero(boost::json::parse(R"({"present": false})").as_object());
  // The birth event comes from the change from absent to present, so the hero has to be taken away
  // first.
  host.apply_hero(boost::json::parse(R"({"present": true})").as_object());
  EXPECT_EQ(births, 1) << "the hero is created again";
}

TEST_F(SimHostTest, HostCallsAreRecordedOnlyWhenAsked) {
  const std::size_t before = host.transcript().size();
  wnd->GetButton("ok");
  EXPECT_EQ(host.transcript().size(), before);
  host.set_record_host_calls(true);
  // This is 2^53 + 1, the first whole number a double cannot hold. Seeing it unchanged in the
  // transcript shows that tags are kept and printed as 64-bit integers.
  wnd->GetButton("ok")->SetTag1(9007199254740993);
  host.AlignWindow(&host.GetGameDesktop(), wnd, host::enXUAlign_X_CENTER, host::enXUAlign_TOP_TOP, 22, 0, 78,
                   0, false);
  std::vector<std::string> calls;
  for (const Event& e : host.transcript().events())
    if (e.kind == "hostcall") calls.push_back(e.text);
  // GetGameDesktop is listed before AlignWindow because it is called to supply that call's
  // argument. The GetButton made before recording was switched on does not appear.
  EXPECT_EQ(calls,
            (std::vector<std::string>{R"(500 GetButton("ok"))", "500/7/ok SetTag1(9007199254740993)",
                                      "WndSystem GetGameDesktop()",
                                      "XWinUtil AlignWindow(desktop, 500, 1, 5, 22, 0, 78, 0, false)"}));
  // Centred plus 22: a left edge of 562 means 540 before the offset, which fits a desktop 1280
  // wide and a window of 200. The top is the desktop's 0 plus 78.
  EXPECT_EQ(wnd->GetWindowXRect(), (host::XRect{562, 78, 200, 100}));
}

TEST_F(SimHostTest, ControlKindsKeepTheirStateAndAnswerWithIt) {
  // A pet switch reports its settled pet at once; no pet reads as the none index.
  host::IPetSwitch* none = nullptr;
  EXPECT_EQ(wnd->GetPetSwitchCtrl("pets"), none);
  // Empties the list first, so that the pet pushed below is certain to have index 0 and index 1 is
  // certain to be empty.
  host.hero().pets.clear();
  auto pet = std::make_unique<SimPet>();
  pet->uid = host::UID{77};
  pet->props[host::enProp_NPC_Cur_Growth] = 4;
  host.hero().pets.push_back(std::move(pet));
  EXPECT_EQ(host.GetPetByIndex(0)->GetUID().value, 77u);
  // A pet's colour follows from its growth property, so asking with the pet and asking with the
  // bare value 4 must agree.
  EXPECT_EQ(host.GetPetColor(host.GetPetByIndex(0)), host.GetPetColor(4));
  EXPECT_EQ(host.GetPetByIndex(1), nullptr);

  // The list box's money cells and the bag's consumable counts.
  host::IListBox* list = wnd->GetListBox("list");
  list->SetColCount(2);
  // The data value is larger than 32 bits can hold, so reading it back unchanged below shows that
  // row data is kept in 64 bits. The result 0 is the index of the new row.
  EXPECT_EQ(list->AddItem("甲", 4294967396001), 0);
  list->SetItem(0, 1, "", 500, host::enMoneyType_Voucher);
  // The list has one row, so selecting index 3 leaves no selection, reported as -1, instead of
  // keeping an impossible index.
  list->SetCurSel(3);
  EXPECT_EQ(list->GetCurSel(), -1) << "no such row";
  EXPECT_EQ(list->GetItemData(0), 4294967396001);
  EXPECT_TRUE(host.find("500/list")->rows[0].cells[1].money);
  host::IItemViewBox* box = wnd->GetViewBoxMgr("row")->GetViewBox(1);
  box->SetItem(29103, 2, false);
  box->Set_RB_String("+3");
  box->SetShowForeImg(false);
  // "visible (not on screen)" combines two facts: the box's own flag is on, but window 500 was
  // never shown in this test. The zero rectangles follow from a layout that gives the row none.
  EXPECT_EQ(
      host.find("500/row/[1]")->describe(),
      "itembox visible (not on screen) rect=0,0,0,0 in_parent=0,0,0,0 goods=29103 count=2 no-fore-image "
      "corner=\"+3\"");
  EXPECT_EQ(wnd->GetLabel("score")->GetPropertyInt32("goods_id"), 21001) << "an integer the layout gives";
  // The argument is how many boxes to remove, not which one: three less two leaves one.
  wnd->GetViewBoxMgr("row")->DeleteViewBoxs(2);
  EXPECT_EQ(wnd->GetViewBoxMgr("row")->GetSize(), 1);
  SimGoods& g = host.hero().bag.add(21026, 5);
  // Set through the reference before the next add, so the reference is not used after the bag has
  // grown.
  g.destroyable = 3;
  host.hero().bag.add(21026, 2).locked = true;
  // The locked stack counts towards the total, 5 plus 2, but adds nothing to the destroyable
  // number, which stays at the 3 set on the first stack.
  EXPECT_EQ(host.hero().bag.GetNumByGoodsID(21026), 7);
  EXPECT_EQ(host.hero().bag.GetDestroyNumByGoodsID(21026), 3);

  // Answers per key with a default; time texts in the host's zone.
  host.set_answer("IsLegalString", "坏名字", false);
  EXPECT_FALSE(host.IsLegalString("坏名字"));
  EXPECT_TRUE(host.IsLegalString("好名字"));
  // The key "*" answers for whatever arguments are passed, while the name above was matched
  // exactly and other names kept the default of true.
  host.set_answer("NeedCompare", "*", false);
  EXPECT_FALSE(host.NeedCompare(1, 3, 0));
  EXPECT_EQ(host.FormatLocalTime(1798718400, "%m/%d %H:%M"), "12/31 20:00");
  EXPECT_EQ(host.GetTimeString(host.GetTimeStruct(1798718400)), "2026-12-31 20:00:00");
  for (int i = 0; i < 20; ++i) {
    // Both ends of the range are allowed. The draws are checked only against the bounds, so the
    // test does not depend on any particular sequence.
    const std::int64_t r = host.RandomInt(3, 5);
    EXPECT_TRUE(r >= 3 && r <= 5) << r;
  }
}

}  // namespace
}  // namespace fl::sim

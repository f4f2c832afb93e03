// Session replay: a session file in, the transcript out; a malformed step stops the replay.
#include "sim/session.h"

#include "sim/rig.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/runtime.h"
#include "fl/layer.h"
#include "support/temp_dir.h"
#include "support/transcript_lines.h"

namespace fl::sim {
namespace {

// An unreadable file gives an empty text, not an exception, so a caller notices a missing file
// only through what it goes on to compare or play.
std::string read(const std::string& path) {
  return read_text_file(path).value_or("");
}

using test::lines_of;
using test::readable;

// A started rig whose transcript begins with the session: what the modules did while they loaded
// (the windows they built) is not what these tests look at.
struct Played : SimRig {
  // The base constructor has already loaded the layer when this body runs, so the trim removes its
  // start-up lines and the events a test plays come first in the transcript. Tests here rely on
  // that when they look at the front event or at index 0.
  Played() { trim_startup(); }
};

TEST(SessionReplay, DemoSessionGivesTheExpectedTranscript) {
  // When a module changes what the demo shows, regenerate with: fl-sim > tests/data/demo.expected
  SimRig p;
  p.trim_startup();  // as fl-sim prints it
  play_session(p.host, read(SimHost::default_data_dir() + "/demo.session"));
  // Both sides are plain text, so any change in wording or order shows here. The session is read
  // from the simulator's default data folder, the expected transcript from the test data folder.
  EXPECT_EQ(readable(p.host.transcript()), read(FL_TEST_DATA_DIR "/demo.expected"));
}

TEST(SessionReplay, StepsOfEveryKind) {
  Played p;
  // The text opens with an empty line and a comment and has a blank line further on, none of which
  // leaves a trace. The steps run in order on one host, so the checks below see the sum of them
  // all.
  play_session(p.host, R"(
# comments and blank lines are skipped

{"hero": {"level": 40, "props": {"enProp_Sex": 1}, "bag": [{"goods": 100, "count": 3}, {"goods": 100}]}}
{"call": "api_log", "args": [12.5]}
{"call": "api_packet_add_goods", "args": [1]}
{"server": "{\"module\":\"CommonMsg\",\"msg_code\":\"OpenWnd\",\"wndID\":1028}"}
{"advance": 0.25}
{"note": "done"}
)");
  EXPECT_EQ(p.host.API_GetHeroLevel(), 40);
  EXPECT_EQ(p.host.hero().GetCrtProp(host::enProp_Sex), 1);
  // The first entry holds 3, and the second names no count and therefore counts as 1, which makes
  // 4.
  EXPECT_EQ(p.host.API_GetPacketGoodNum(100), 4);
  // The reading is a whole number of seconds, so the added 0.25 does not show in it.
  EXPECT_EQ(p.host.GetCurrentVTime(), 1798718400);  // a quarter second later
  // The hero line is the step's JSON with its spaces dropped, and the advance step adds no line of
  // its own. The single OpenWnd message leads to two shows and then two requests, one for the
  // hegemony page and one for the title gifts, in that order.
  EXPECT_EQ(lines_of(p.host.transcript()),
            (std::vector<std::string>{
                R"(hero {"level":40,"props":{"enProp_Sex":1},"bag":[{"goods":100,"count":3},{"goods":100}]})",
                "call api_log(12.5)", "trace 12.5", "call api_packet_add_goods(1)", "result false",
                R"(server {"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})", "show 1028",
                "show 1028/1080", R"(send {"module":"zhengba","msg_code":"open_mainwnd"})",
                R"(send {"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg"})", "note done"}));
}

// Each step is malformed in its own way: broken JSON, wrong types, numbers out of range,
// impossible dates, or a target of the wrong kind. What is pinned is the line the error names, a
// piece of its message, and that the replay ends there.
TEST(SessionReplay, MalformedStepStopsWithItsLineAndReason) {
  struct Case {
    const char* step;
    const char* reason;
  };
  // The reason is only a part of the message, so the wording around it may change. Among the
  // numbers, 18446744073709551615 is 2^64 - 1 and exceeds a signed 64-bit integer;
  // -9223372036854775809 is one below the lowest such integer; 9007199254740993.0 is written as a
  // fraction, so it is read as a double and reported as 9007199254740992. The year 2100 has no 29
  // February because it divides by 100 but not by 400.
  const Case cases[] = {
      {R"({"call": )", "not a JSON step"},
      {R"([1, 2])", "a step is a JSON record"},
      {R"({"jump": 1})", "unknown key \"jump\""},
      {R"({"call": "api_log", "click": "60"})", "a step does one thing"},
      {R"({"click": "60", "args": []})", "\"args\" belongs to a call step"},
      {R"({"call": 5})", "\"call\" takes a text"},
      {R"({"call": "api_log", "args": 5})", "\"args\" takes a list"},
      {R"({"advance": -1})", "\"advance\" takes 0 to ten years of seconds"},
      {R"({"advance": "soon"})", "\"advance\" takes a number of seconds"},
      {R"({"click": "999/按钮1"})", "no control at 999/按钮1"},
      {R"({"answer": 1})", "no message box is open"},
      {R"({"hero": {"props": {"enProp_Nothing": 1}}})", "unknown property enProp_Nothing"},
      {R"({"hero": {"level": "high"}})", "field 'hero.level' is not an integer (got the text \"high\")"},
      {R"({"server": 5})", "\"server\" takes a record or a text"},
      // Integers are read strictly, and the error says what it got.
      {R"({"answer": 18446744073709551615})",
       "field 'answer' is an integer beyond 64 bits (got 18446744073709551615)"},
      {R"({"answer": -9223372036854775809})",
       "field 'answer' is a number at or beyond 2^53 (got -9.2233720368547758e+18)"},
      {R"({"event": "60", "id": 9007199254740993.0})",
       "field 'id' is a number at or beyond 2^53 (got 9007199254740992)"},
      {R"({"event": "60", "id": 1.5})", "field 'id' is not an integer (got 1.5)"},
      {R"({"timer": "t", "id": "7"})", "field 'id' is not an integer (got the text \"7\")"},
      {R"({"call": "api_log", "args": [1, 18446744073709551615]})",
       "field 'args[1]' is an integer beyond 64 bits"},
      {R"({"call": "api_log", "args": [1e309]})", "field 'args[0]' is a number beyond the double range"},
      {R"({"clock": "2027-13-01"})", "\"clock\" takes a time \"YYYY-MM-DD HH:MM:SS\" (got \"2027-13-01\")"},
      // Days the calendar does not have are refused, not carried into the next month.
      {R"({"clock": "2027-02-30 08:00:00"})", "\"clock\": 2027-02 has no day 30"},
      {R"({"clock": "2027-02-29"})", "\"clock\": 2027-02 has no day 29"},
      {R"({"clock": "2100-02-29"})", "\"clock\": 2100-02 has no day 29"},
      {R"({"clock": "2027-04-31"})", "\"clock\": 2027-04 has no day 31"},
      {R"({"click": "60", "text": "x"})", "\"text\" belongs to a type step"},
      {R"({"rebuild": "60/600"})", "60/600 is not a window the host built from a layout or its data"},
      {R"({"pick": "60", "row": 0})", "60 is not a list box"},
      {R"({"type": "60"})", "60 is not an edit box"},
      {R"({"popup": 0})", "no popup list is shown"},
      {R"({"move_done": "60"})", "60 is not moving"},
      {R"({"switch": "60"})", "60 is not a pet switch control"},
      {R"({"switch": "60", "forward": 1})", "field 'forward' is not a boolean"},
      {R"({"flip": "60"})", "\"flip\" needs the page button's \"tag\""},
      {R"({"guide": "enFreshmanHelpEvent_Nothing"})", "unknown guidance event enFreshmanHelpEvent_Nothing"},
      {R"({"tooltip": "287/背包"})", "\"tooltip\" needs the bag item's \"uid\""},
      {R"({"tooltip": "60", "uid": 1})", "60 is not a packet view"},
      {R"({"press": "287/背包"})", "\"press\" needs the tooltip's \"button\", 1 to 3"},
      {R"({"press": "287/背包", "button": 4})", "field 'button'"},
      {R"({"press": "287/背包", "button": 1})", "no tooltip is open in 287/背包"},
      {R"({"press": "287/背包", "uid": 1})", "\"uid\" belongs to a tooltip step"},
      {R"({"data": {"hero": {"bag": [{"goods": 1, "colour": 2}]}}})", "unknown key 'colour' in hero.bag[0]"},
      {R"({})", "a step needs one of"},
  };
  for (const Case& c : cases) {
    // A fresh rig for each case keeps windows, hero state and transcript lines of one step from
    // reaching the next.
    Played p;
    const std::string session =
        std::string("{\"note\": \"before\"}\n\n") + c.step + "\n{\"note\": \"after\"}\n";
    try {
      play_session(p.host, session);
      // Reached only if the replay threw nothing; it records a failure naming the step and lets
      // the remaining cases run.
      ADD_FAILURE() << "played: " << c.step;
    } catch (const SessionError& e) {
      EXPECT_EQ(e.line(), 3) << c.step;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // What ran before the bad step stays done; nothing after it runs.
    ASSERT_FALSE(p.host.transcript().events().empty());
    EXPECT_EQ(p.host.transcript().events().front().text, "before");
    // The check is for the absence of the second note, not for "before" being last, because a step
    // may write its own line before it fails.
    EXPECT_NE(p.host.transcript().events().back().text, "after") << c.step;
  }
}

TEST(SessionReplay, TheHostRebuildsOneOfItsWindowsAndLeapDaysAreDays) {
  Played p;
  SimWindow* old = p.host.find("2013/201301");
  ASSERT_NE(old, nullptr);
  // A weak pointer watches the control without keeping it alive. After the rebuild the raw pointer
  // taken above must not be followed, so the test asks only the token whether the old control is
  // gone.
  const std::weak_ptr<const void> token = old->lifetime();
  play_session(p.host, "{\"rebuild\": \"2013\"}\n{\"clock\": \"2028-02-29 08:00:00\"}\n");
  EXPECT_TRUE(token.expired());
  // The same path finds a control again, so the window was destroyed and built anew, not merely
  // removed. Code that kept a control pointer across a rebuild has to look it up afresh.
  EXPECT_NE(p.host.find("2013/201301"), nullptr);
  // Filtering by the kinds host and clock leaves out whatever the layer did in reaction to the
  // rebuild. 2028 divides by 4, so its 29 February is accepted where the dates of 2027 and 2100
  // were refused.
  EXPECT_EQ(test::texts_of(p.host.transcript(), 0, {"host", "clock"}),
            (std::vector<std::string>{"rebuild 2013", "2028-02-29 08:00:00"}));
}

TEST(SessionReplay, AServerRecordReachesTheLayerAsTheTextItWas) {
  Played p;
  // The record has two spaces after a comma, a number too large for a double, and a closing brace
  // and an escaped quote inside a string. Parsing it and writing it out again would lose the
  // spacing and the number, so the text has to be cut from the line as it stands.
  play_session(p.host, "{\"server\": {\"module\": \"Probe\",  \"v\": 1e309, \"s\": \"a}\\\"b\"}}\n");
  ASSERT_FALSE(p.host.transcript().events().empty());
  EXPECT_EQ(p.host.transcript().events()[0].text, R"({"module": "Probe",  "v": 1e309, "s": "a}\"b"})");
  // The search must step over a nested list whose string contains a bracket, and accept a space
  // before the colon. The result is the bare text of the value, without the space that follows it;
  // a name that does not occur gives an empty text.
  EXPECT_EQ(raw_member(R"({"a": [1, {"b": "]"}], "server" : {"x": 2} })", "server"), R"({"x": 2})");
  EXPECT_EQ(raw_member(R"({"a": 1})", "server"), "");
}

TEST(SessionReplay, TheSimulatorPrintsHostCallsOnRequestAndRefusesAFolder) {
  const char* sim = std::getenv("FL_SIM");
  // Without the variable there is no binary to start, so the test is skipped, not failed.
  if (!sim) GTEST_SKIP() << "FL_SIM names the fl-sim binary under ctest";
  const std::string out = test::own_temp_path("fl_sim_calls.out");
  // The command goes through the shell, which does the redirection; the quotes keep a binary path
  // with spaces in one piece. The expected 0 stands for a normal exit with status 0.
  ASSERT_EQ(std::system(("\"" + std::string(sim) + "\" --host-calls >" + out).c_str()), 0);
  EXPECT_NE(
      read(out).find("hostcall core createWindow(\"Data/Scp/Windows/Windows_Main.scp\", 792, true, nil)\n"),
      std::string::npos);
  // The start-up is trimmed to what went wrong in it unless asked for, host calls and all.
  EXPECT_EQ(read(out).find("host     createWindow 542\n"), std::string::npos);
  ASSERT_EQ(std::system(("\"" + std::string(sim) + "\" --startup --host-calls >" + out).c_str()), 0);
  const std::string startup = read(out);
  const std::size_t built = startup.find("host     createWindow 542\n");
  // This must hold before the order checks mean anything: a text that was not found gives npos,
  // the largest position, and the next comparison would then pass for any host call that was
  // found.
  EXPECT_NE(built, std::string::npos);
  EXPECT_LT(
      startup.find("hostcall core createWindow(\"Data/Scp/Windows/Windows_Ibshop.scp\", 542, true, nil)\n"),
      built);
  EXPECT_NE(startup.find("hostcall 360/1040/clan_member_list SetColFormat(0, 124)\n"), std::string::npos);
  EXPECT_LT(built, startup.find("call     On_HeroLogin()")) << "the start-up comes before the session";
  const std::string err = test::own_temp_path("fl_sim_folder.err");
  const int status =
      std::system(("\"" + std::string(sim) + "\" " + SimHost::default_data_dir() + " 2>" + err).c_str());
  // system returns a wait status, not the exit code, so the macros first make sure that the
  // process ended by itself and then take the code out of it. A signal would fail here instead of
  // being read as some exit code.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(read(err).find("cannot read " + SimHost::default_data_dir()), std::string::npos) << read(err);
}

TEST(SessionReplay, HostDataIncludesOneFilePerFeature) {
  const std::string dir = test::own_temp_path("fl_sim_include");
  std::filesystem::create_directories(dir + "/host");
  // The stream is a temporary that closes at the end of the statement, so each file is complete on
  // disk before a host reads it.
  auto write = [](const std::string& path, std::string_view text) { std::ofstream(path) << text; };
  write(dir + "/host/a_clan.json",
        R"({"windows": [{"id": 1040, "controls": [{"name": "名字", "kind": "label"}]}]})");
  // This file includes extra.json from within the host folder, yet the file is written one level
  // up: include paths are resolved against the data folder given to the host, not against the
  // including file's folder.
  write(dir + "/host/b_shop.json", R"({"goods": [{"id": 7, "szName": "剑"}], "include": ["extra.json"]})");
  write(dir + "/extra.json", R"({"tasks": {"completed": [1408]}})");
  write(dir + "/host/notes.txt", "not read");
  // Naming a folder pulls in both of its JSON files and, through the second, extra.json. The
  // window, the goods and the finished task checked below come from one file each, and the text
  // file in the folder does no harm.
  SimHost host(R"({"include": ["host"]})", "", dir);
  EXPECT_NE(host.find("1040/名字"), nullptr);
  ASSERT_NE(host.getGoodsConfig(7), nullptr);
  EXPECT_TRUE(host.API_IsTaskComplete(1408));
  // The parent step in the path would lead out of the data folder, and the constructor throws
  // instead of returning a host without that data.
  EXPECT_THROW(SimHost(R"({"include": ["../etc"]})", "", dir), SimError);
  try {
    // The first include exists and the second does not. One unreadable file is enough to fail the
    // whole host, and the message gives the full path so that the culprit can be found.
    SimHost bad(R"({"include": ["host/a_clan.json", "missing.json"]})", "", dir);
    ADD_FAILURE() << "a missing include was read";
  } catch (const SimError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot read " + dir + "/missing.json"), std::string::npos)
        << e.what();
  }
}

TEST(SessionReplay, HostDataChangedMidSession) {
  Played p;
  // Four data steps are laid over a host that is already running. Each touches only its own
  // section, and the checks read the results through the same calls the layer uses.
  play_session(p.host, R"(
{"data": {"equips": [{"id": 5001, "lClass": 1, "lNotUpgrade": 1, "lNeedLevel": 40, "szName": "玄铁剑"}]}}
{"data": {"monsters": [{"id": 60, "szName": "灵狐", "nGrowthValue": 3, "nAptitude_A": 10, "nAptitude_A_Max": 20}]}}
{"data": {"clock": {"zone_offset_hours": 0}}}
{"data": {"answers": {"NeedCompare": {"5001": false}, "HasPlatformCenter": true}, "random": [9, 2]}}
)");
  ASSERT_NE(p.host.getEquipConfig(5001), nullptr);
  EXPECT_EQ(p.host.getEquipConfig(5001)->lNotUpgrade, 1);
  ASSERT_NE(p.host.getMonsterConfig(60), nullptr);
  EXPECT_EQ(p.host.getMonsterConfig(60)->nAptitude_A_Max, 20);
  // With an offset of 0 the moment reads 12:00; with the offset of 8 hours used by other data in
  // these tests it would read 20:00.
  EXPECT_EQ(p.host.FormatLocalTime(1798718400, "%Y-%m-%d %H:%M"), "2026-12-31 12:00")
      << "the zone is a setting";
  EXPECT_FALSE(p.host.NeedCompare(5001, 4, 0));
  // Only goods 5001 was given an answer, so 5002 gets the default, which is true.
  EXPECT_TRUE(p.host.NeedCompare(5002, 4, 0));
  EXPECT_TRUE(p.host.HasPlatformCenter());
  // The queue holds 9 and 2. The first call takes 9 and cuts it down to the upper bound 5, the
  // second takes 2, which is already in range. Answers are used up in order, so another random
  // call placed before these would shift both results.
  EXPECT_EQ(p.host.RandomInt(1, 5), 5) << "a queued answer is clamped to the range";
  EXPECT_EQ(p.host.RandomInt(1, 5), 2);
  // A field the monster record does not have stops the step, so a misspelt name in host data
  // cannot pass unnoticed.
  EXPECT_THROW(play_session(p.host, R"({"data": {"monsters": [{"id": 61, "nAptitude_Z": 1}]}})"),
               SessionError);
}

TEST(SessionReplay, BagEntriesCarryUidLockBindingPropertiesAndConsumableCounts) {
  Played p;
  play_session(
      p.host,
      R"({"hero": {"bag": [{"goods": 21026, "count": 5, "uid": 123, "locked": true, "bound": true, "props": {"enProp_Goods_Quality": 3, "4034": 9}}, {"goods": 21026, "count": 4, "destroyable": 1}]}})");
  host::IPacketPart& bag = *p.host.hero().GetPacketPart();
  // Both entries of the same goods count towards the total, locked or not: 5 + 4 = 9.
  EXPECT_EQ(bag.GetNumByGoodsID(21026), 9);
  // The locked entry adds 0 and the other adds its stated destroyable 1, although it holds 4
  // pieces.
  EXPECT_EQ(bag.GetDestroyNumByGoodsID(21026), 1) << "the locked entry is not consumable";
  EXPECT_EQ(bag.FindGoods(21026).value, 123u);
  host::IContainerGoods* entry = bag.GetContainerGoods2(host::UID{123});
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->IsLock());
  // The "bound" key of the step arrives as an ordinary goods property with the value 1, so layer
  // code reads it like any other. Properties can be keyed by name or by number, as 4034 shows two
  // lines down.
  EXPECT_EQ(entry->GetGoods2()->GetPropNum(host::enProp_Goods_Bind), 1);
  EXPECT_EQ(entry->GetGoods2()->GetPropNum(host::enProp_Goods_Quality), 3);
  EXPECT_EQ(entry->GetGoods2()->GetPropNum(4034), 9);
  // Both ways of reaching the goods must lead to the same object, so a change seen through one is
  // seen through the other.
  EXPECT_EQ(p.host.GetGoods(host::UID{123}), entry->GetGoods2());
  // A bad entry leaves the bag as it was.
  EXPECT_THROW(play_session(p.host, R"({"hero": {"bag": [{"goods": 1}, {"goods": "x"}]}})"), SessionError);
  // The step's first entry was valid and the second was not. The total is still 9, so the list is
  // checked as a whole before the bag is replaced.
  EXPECT_EQ(bag.GetNumByGoodsID(21026), 9);
}

}  // namespace
}  // namespace fl::sim

namespace fl::sim {
namespace {

// A layout with a control of each kind the player acts on; handlers bound by name note their
// arguments, so the transcript shows what each step delivered.
constexpr std::string_view kKitData = R"({
  "clock": {"start": 1798718400, "zone_offset_hours": 8},
  "layouts": [{"file": "ui/kit.scp", "id": 900, "rect": [100, 100, 400, 300],
    "events": {"show": "seen", "hide": "seen", "deactivate": "seen", "event": "seen"},
    "controls": [
      {"name": "确定", "kind": "button", "events": {"dblclick": "seen", "mousedown": "seen", "mouseup": "seen"}},
      {"name": "名字", "kind": "edit", "events": {"edit": "seen"}},
      {"name": "价格", "kind": "moneyedit", "events": {"edit": "seen"}},
      {"name": "勾", "kind": "checkbox", "events": {"check": "seen"}},
      {"name": "列表", "kind": "listbox"},
      {"name": "分页", "kind": "flippage", "controls": [
        {"name": "页1", "kind": "button", "tag": 11, "events": {"click": "seen"}},
        {"name": "页2", "kind": "button", "tag": 12, "events": {"click": "seen"}}]},
      {"name": "滚动", "kind": "scrollmgr", "events": {"chunk": "seen"}, "controls": [
        {"name": "成员", "kind": "panelmgr", "panels": 3, "panel": [{"name": "名字", "kind": "label"}]}]},
      {"name": "树", "kind": "tree", "events": {"tree_expand": "seen", "click": "seen"}},
      {"name": "伙伴", "kind": "petswitch"}
    ]}]
})";

// The handlers registered here capture this, so a Kit has to stay where it was built and must not
// be copied or moved. The constructor leaves the window hidden with a move under way and a popup
// open, which the steps of the tests then act on.
struct Kit : SimRig {
  Kit() : SimRig(kKitData, "") {
    auto& rt = layer.runtime();
    rt.set_global_function("seen", [this](const Args& a) {
      // (window, event kind, ...) with the window as its path and the kind by name.
      std::string text = "seen";
      // A window prints as its path, and an integer in second place as an event name: (900/勾,
      // check changed, 1) becomes "seen 900/勾 XWIN_EVENT_CHECK_CHANGED 1". A timer passes 7 in
      // first place, so it prints as a number. A popup passes its item data second, so integer
      // data would be printed as an event name; the steps pick the item whose data is the text
      // "x".
      for (std::size_t i = 0; i < a.size(); ++i) {
        auto* w = dynamic_cast<host::IWindow*>(a[i].if_object());
        const std::int64_t* n = a[i].if_integer();
        text += " " + (w ? window_text(w) : i == 1 && n ? event_name(static_cast<int>(*n)) : to_text(a[i]));
      }
      host.note(text);
      return Value();
    });
    // Reports the pointer position as the layer sees it, which proves that mouse steps move the
    // pointer. A mouseup without coordinates stays at the last 10,20, and the click moves it to
    // 30,40 although its own line prints no position.
    rt.set_global_function("where", [this](const Args&) {
      const host::XPoint p = host.GetGameDesktop().GetMouseXY();
      return Value(std::to_string(p.x) + "," + std::to_string(p.y));
    });
    // True only if the text is allowed and task 1409 is held. One data step sets both, so "好"
    // giving true shows that the task arrived, and "坏" giving false that the text was refused.
    rt.set_global_function("legal", [this](const Args& a) {
      return Value(host.IsLegalString(to_text(a[0])) && host.API_HaveTask(1409));
    });
    wnd = host.createWindow("ui/kit.scp", 900);
    host::IListBox* list = wnd->GetListBox("列表");
    list->AddItem("甲", 1);
    list->AddItem("乙", 2);
    list->SetItemTextColor(1, host::XColor{253, 0, 1});  // only a row off white prints its colour
    // Notes the row, the third argument. The transcript shows the difference between two steps:
    // pick acts as the player and runs this handler, while select changes the row without running
    // it.
    list->SetSelEventHandler2(Function([this](const Args& a) {
      host.note("selection row " + to_text(a[2]));
      return Value();
    }));
    host::ITreeCtrl* tree = wnd->GetTreeCtrl("树");
    // The first item gets number 1 and the child under it number 2. A tree step may name an item
    // by its caption or by that number, and both forms are used below.
    const host::HXTreeItem weapons = tree->AddItem(host::HXTreeRoot, "武器");
    tree->AddItem(weapons, "剑");
    host::IPopupList* popup = host.CreatePopupListWnd(&host.GetGameDesktop());
    // The keys count from 1 but the popup step counts from 0, so step 1 picks item_2 and hands its
    // data "x" to the handler.
    popup->InitPopupListEx(
        "seen", R"({"count": 2, "item_1": "踢出", "item_data_1": 7, "item_2": "任命", "item_data_2": "x"})");
    popup->SetVisible(true);
    wnd->AddAniEndCallback("seen");
    // The move does not finish by itself here. A move_done step ends it, sets the window at 40,50
    // and runs the callback added above; until then inspections still show the layout's 100,100.
    wnd->MoveToWithAni(40, 50);
    // Building the window, list, tree and popup has written lines of its own; dropping them lets a
    // test compare the whole transcript from its first step.
    host.transcript().clear();
  }
  host::IWindow* wnd = nullptr;
};

TEST(SessionReplay, PlayerAndHostStepsReachTheirHandlers) {
  Kit kit;
  // The order matters in several places. The window is shown first because it starts hidden, the
  // box is ticked twice to show that the second time runs no handler, and the inspections come
  // after the move and before the hide. The second event parameter, -9007199254740993, must come
  // through exactly, which a double could not do.
  play_session(kit.host, R"(
{"show": "900"}
{"dblclick": "900/确定", "x": 5, "y": 6}
{"mousedown": "900/确定", "x": 10, "y": 20}
{"call": "where"}
{"mouseup": "900/确定"}
{"click": "900/确定", "x": 30, "y": 40}
{"call": "where"}
{"type": "900/名字", "text": "张三"}
{"type": "900/价格", "text": "12x"}
{"check": "900/勾", "state": true}
{"check": "900/勾", "state": true}
{"pick": "900/列表", "row": 1}
{"select": "900/列表", "row": 0}
{"flip": "900/分页", "tag": 12}
{"scroll": "900/滚动", "chunk": 2}
{"event": "900", "id": 86606, "p1": 1, "p2": -9007199254740993}
{"deactivate": "900"}
{"clock": "2027-01-01 08:00:00"}
{"timer": "seen", "id": 7}
{"data": {"tasks": {"held": [1409]}, "answers": {"IsLegalString": {"坏": false}}}}
{"call": "legal", "args": ["坏"]}
{"call": "legal", "args": ["好"]}
{"popup": 1}
{"tree": "900/树", "item": "武器", "expand": true}
{"tree": "900/树", "item": 2}
{"move_done": "900"}
{"inspect": "900/滚动/成员/[1]/名字"}
{"inspect": "900/列表"}
{"inspect": "900/价格"}
{"inspect": "900/树"}
{"inspect": "900", "rect": true}
{"hide": "900"}
)");
  // The text "12x" stays in the money field while its amount is 0. A flip to tag 12 appears as a
  // click on the button with that tag, so the page's own click handler runs. Controls without a
  // rectangle take their window's corner, hence 40,50 with size 0.
  EXPECT_EQ(lines_of(kit.host.transcript()),
            (std::vector<std::string>{
                R"(show 900)",
                R"(note seen 900 XWIN_EVENT_SHOW)",
                R"(dblclick 900/确定 at 5,6)",
                R"(note seen 900/确定 XWIN_EVENT_DBCLK)",
                R"(mousedown 900/确定 at 10,20)",
                R"(note seen 900/确定 XWIN_EVENT_MOUSEDOWN)",
                R"(call where())",
                R"(result 10,20)",
                R"(mouseup 900/确定 at 10,20)",
                R"(note seen 900/确定 XWIN_EVENT_MOUSEUP)",
                R"(click 900/确定)",
                R"(call where())",
                R"(result 30,40)",
                R"(type 900/名字 "张三")",
                R"(note seen 900/名字 XWIN_EVENT_EDIT_CHANGED)",
                R"(type 900/价格 "12x")",
                R"(note seen 900/价格 XWIN_EVENT_EDIT_CHANGED)",
                R"(check 900/勾 ticked)",
                R"(note seen 900/勾 XWIN_EVENT_CHECK_CHANGED 1)",
                R"(check 900/勾 ticked)",
                R"(pick 900/列表 row 1)",
                R"(note selection row 1)",
                R"(select 900/列表 row 0)",
                R"(flip 900/分页 to tag 12)",
                R"(click 900/分页/页2)",
                R"(note seen 900/分页/页2 XWIN_EVENT_CLICK)",
                R"(scroll 900/滚动 to 2)",
                R"(note seen 900/滚动 XWIN_EVENT_CHUNK_TO 2)",
                R"(event 900 86606 (1, -9007199254740993))",
                R"(note seen 900 XWIN_EVENT_ON_EVENT 86606 1 -9007199254740993)",
                R"(deactivate 900)",
                R"(note seen 900 XWIN_EVENT_DEACTIVATE)",
                R"(clock 2027-01-01 08:00:00)",
                R"(timer seen(7))",
                R"(note seen 7)",
                R"(data {"tasks":{"held":[1409]},"answers":{"IsLegalString":{"坏":false}}})",
                R"(call legal("坏"))",
                R"(result false)",
                R"(call legal("好"))",
                R"(result true)",
                R"(popup picked 1 "任命" -> seen)",
                R"(hide popup)",
                R"(note seen 1 x)",
                R"(tree 900/树 item 1 "武器" expanded)",
                R"(note seen 900/树 XWIN_EVENT_TREE_EXPAND 1 1)",
                R"(tree 900/树 item 2 "剑" picked)",
                R"(note seen 900/树 XWIN_EVENT_CLICK 2)",
                R"(moved 900 to 40,50)",
                R"(note seen 900)",
                R"(inspect 900/滚动/成员/[1]/名字 label visible rect=40,50,0,0 in_parent=0,0,0,0 text="")",
                R"(inspect 900/列表 listbox visible rect=40,50,0,0 in_parent=0,0,0,0 cols=1 line_height=0 rows=2 sel=0 [0: 甲 #1] [1: 乙 #2 color=253,0,1] on_select=fn)",
                R"(inspect 900/价格 moneyedit visible rect=40,50,0,0 in_parent=0,0,0,0 text="12x" money=0 type=0 on_edit=seen)",
                R"(inspect 900/树 tree visible rect=40,50,0,0 in_parent=0,0,0,0 items=2 sel=2 "剑" on_click=seen on_tree_expand=seen)",
                R"(inspect 900 window visible rect=40,50,400,300 in_parent=40,50,400,300 on_deactivate=seen on_show=seen on_hide=seen on_event=seen)",
                R"(hide 900)",
                R"(note seen 900 XWIN_EVENT_HIDE)",
            }));
}

// A packet view over a bag of four, with callbacks of the test's own: the filter leaves goods 3
// out, the sorter puts goods 4 before goods 1 and answers 0 for every other pair (so goods 2 ranks
// with both: no strict weak ordering, and nothing sorts with it), goods 2 has two tooltip buttons.
constexpr std::string_view kBagData = R"({
  "layouts": [{"file": "ui/bag.scp", "id": 910, "visible": true,
    "controls": [{"name": "背包", "kind": "packetview"}]}],
  "hero": {"bag": [{"goods": 1, "uid": 11}, {"goods": 2, "uid": 12, "count": 3, "props": {"enProp_Goods_Quality": 4}},
                   {"goods": 3, "uid": 13}, {"goods": 4, "uid": 14, "locked": true}]}
})";

// Its callbacks hold this and a reference to the hero, which belongs to the host of the same rig;
// they stay usable after the constructor returns, as long as the object is neither copied nor
// moved.
struct Bag : SimRig {
  Bag() : SimRig(kBagData, "") {
    auto& rt = layer.runtime();
    host::IHero& hero = *host.getHero();
    // Turns a uid into its goods number. A uid that is not in the bag gives 0, which matches
    // neither number the sorter asks for, so such an entry ranks as equal.
    auto goods_of = [&hero](const Value& uid) {
      host::IContainerGoods* e = hero.GetPacketPart()->GetContainerGoods2(
          host::UID{static_cast<std::uint64_t>(uid.to_integer("uid"))});
      return e ? e->GetGoodsID() : 0;
    };
    view = host.createWindow("ui/bag.scp", 910)->GetPacketWnd("背包");
    view->Init(rt.function([](const Args& a) { return Value(a[1].to_integer("goods") != 3); }),
               rt.function([goods_of](const Args& a) {
                 // -1 puts the first argument ahead of the second. Entry 11 is placed, 12 compares
                 // as 0 and goes behind it, 13 has been filtered out, and 14 gets -1 against 11
                 // and moves to the front: 14, 11, 12.
                 return Value(goods_of(a[0]) == 4 && goods_of(a[1]) == 1 ? -1 : 0);
               }),
               rt.function([](const Args& a) {
                 // The position of a caption is its button number. The empty middle one leaves
                 // button 2 unused and does not renumber the third, so goods 2 offers buttons 1
                 // and 3.
                 return a[1].to_integer("goods") == 2 ? results("取出", "", "查看") : results("", "", "");
               }),
               rt.function([this](const Args& a) {
                 // For button 3 on entry 12 the note reads "pressed 3 12 2 4 0": the button, the
                 // uid, the goods number, the quality 4 from the bag data, and a last argument of
                 // 0.
                 host.note("pressed " + to_text(a[0]) + " " + to_text(a[1]) + " " + to_text(a[2]) + " " +
                           to_text(a[3]) + " " + to_text(a[4]));
                 return Value(true);
               }));
    host.transcript().clear();
  }
  host::IPacketView* view = nullptr;
};

TEST(SessionReplay, APacketViewListsTheBagThroughItsCallbacksAndTheTooltipsButtonsArePressed) {
  Bag bag;
  // The tooltip is opened anew before the second press because the first press closed it, even
  // though its button had no caption. The last step, on a hidden view, is noted and ignored, not
  // refused.
  play_session(bag.host, R"(
{"inspect": "910/背包"}
{"tooltip": "910/背包", "uid": 11}
{"tooltip": "910/背包", "uid": 12}
{"press": "910/背包", "button": 2}
{"tooltip": "910/背包", "uid": 12}
{"press": "910/背包", "button": 3}
{"hide": "910"}
{"tooltip": "910/背包", "uid": 12}
)");
  EXPECT_EQ(
      lines_of(bag.host.transcript()),
      (std::vector<std::string>{
          // In bag order, each before the first placed that the sorter puts after it.
          R"(inspect 910/背包 packetview visible rect=0,0,0,0 in_parent=0,0,0,0 items=[14:4 locked, 11:1, 12:2x3])",
          R"(tooltip 910/背包 uid 11)",
          R"(buttons none)",
          R"(tooltip 910/背包 uid 12)",
          R"(buttons 1 "取出", 3 "查看")",
          R"(press 910/背包 uid 12 button 2)",
          R"(note button 2 of the tooltip has no caption: nothing pressed)",
          R"(tooltip 910/背包 uid 12)",
          R"(buttons 1 "取出", 3 "查看")",
          R"(press 910/背包 uid 12 button 3)",
          R"(note pressed 3 12 2 4 0)",
          R"(hide 910)",
          R"(tooltip 910/背包 uid 12)",
          R"(note tooltip on hidden 910/背包 ignored)",
      }));
  // A press closes the tooltip; an item the view leaves out has none.
  EXPECT_THROW(play_session(bag.host, R"({"press": "910/背包", "button": 1})"), SessionError);
  // The view was hidden by the session above, and a tooltip on a hidden view is merely ignored. It
  // has to be visible again for the next step to reach the check that throws.
  play_session(bag.host, R"({"show": "910"})");
  try {
    play_session(bag.host, R"({"tooltip": "910/背包", "uid": 13})");
    ADD_FAILURE() << "a tooltip opened on an item the view does not list";
  } catch (const SessionError& e) {
    EXPECT_NE(std::string(e.what()).find("910/背包 lists no bag item 13"), std::string::npos) << e.what();
  }
}

TEST(SessionReplay, ThePetSwitchMovesAsThePlayerMovesIt) {
  Kit kit;
  // Two pets are the fewest that show both a step forward and the wrap at either end.
  for (std::uint64_t uid : {7001u, 7002u}) {
    kit.host.hero().pets.push_back(std::make_unique<SimPet>());
    kit.host.hero().pets.back()->uid = host::UID{uid};
  }
  // The second argument is the pet's index and the third a flag that adds "changed" to the note.
  // The expected lines have no such word, so plain switching must leave the flag unset.
  kit.layer.runtime().set_global_function("pet_seen", [&kit](const Args& a) {
    kit.host.note("pet " + to_text(a[1]) + (a[2].is_true() ? " changed" : ""));
    return Value();
  });
  kit.wnd->GetPetSwitchCtrl("伙伴")->AddPetSwitchLuaCallback("pet_seen");
  kit.host.transcript().clear();
  play_session(kit.host, R"(
{"switch": "900/伙伴"}
{"show": "900"}
{"switch": "900/伙伴"}
{"switch": "900/伙伴", "forward": true}
{"switch": "900/伙伴", "forward": true}
{"switch": "900/伙伴", "forward": false}
{"inspect": "900/伙伴"}
)");
  // The first switch is ignored while the window is hidden and does not use up a pet. After that,
  // going forward gives 0, 1 and round to 0 again, and going back from 0 gives 1. A step without
  // "forward" goes forward. The rectangle is still at 100,100 because no step finished the
  // window's move.
  EXPECT_EQ(lines_of(kit.host.transcript()),
            (std::vector<std::string>{
                "switch 900/伙伴 forward", "note switch on hidden 900/伙伴 ignored", "show 900",
                "note seen 900 XWIN_EVENT_SHOW", "switch 900/伙伴 forward", "note pet 0", "switch 900/伙伴 forward",
                "note pet 1", "switch 900/伙伴 forward", "note pet 0", "switch 900/伙伴 back", "note pet 1",
                "inspect 900/伙伴 petswitch visible rect=100,100,0,0 in_parent=0,0,0,0 pet=1"}));
}

}  // namespace
}  // namespace fl::sim

namespace fl::sim {
namespace {

// A window with the controls the observation steps look at, and host data of each new kind.
constexpr std::string_view kObservedData = R"({
  "clock": {"start": 1798718400, "zone_offset_hours": 8},
  "layouts": [{"file": "ui/observed.scp", "id": 910, "rect": [100, 100, 400, 300], "visible": true,
    "controls": [
      {"name": "禁", "kind": "button", "enabled": false, "events": {"click": "seen"}},
      {"name": "行", "kind": "boxmgr", "boxes": 3, "rect": [10, 20, 180, 60],
       "events": {"mousedown": "seen", "mouseup": "seen", "click": "seen"}},
      {"name": "列", "kind": "listbox"},
      {"name": "钱", "kind": "moneylabel"},
      {"name": "格", "kind": "itembox"}]}],
  "world_goods": [{"uid": 9001, "goods": 21030, "props": {"enProp_Goods_Quality": 3}}],
  "icons": [{"id": 7, "width": 48}, {"id": 8, "served": false}],
  "new_controls": [{"id": 77, "class": "XButton", "rect": [5, 6, 70, 20], "parent": "910"}],
  "hero": {"bag": [{"goods": 21026, "count": 2, "uid": 123}], "pets": [{"uid": 55, "monster": 60}]},
  "tasks": {"held": [1409]},
  "answers": {"NeedCompare": {"5001,4,1": false, "5002": false}}
})";

// Sets up one window and a few host answers, then offers the layer functions probe, make and lock.
// The steps can thus compare what the layer reads from the host with what an inspection prints.
struct Observed : SimRig {
  Observed() : SimRig(kObservedData, "") {
    auto& rt = layer.runtime();
    rt.set_global_function("seen", [this](const Args& a) {
      // Called without arguments or with something other than a window, the handler prints "?" and
      // goes on, so an unexpected call shows in the transcript instead of crashing the test.
      auto* w = a.size() == 0 ? nullptr : dynamic_cast<host::IWindow*>(a[0].if_object());
      host.note("seen " + (w ? window_text(w) : std::string("?")) + " " +
                (a.size() > 1 && a[1].if_integer() ? event_name(static_cast<int>(*a[1].if_integer())) : ""));
      return Value();
    });
    // What the host answers, read as the layer reads it.
    rt.set_global_function("probe", [this](const Args&) {
      host::IGoods* world = host.GetClientWorld().GetGoods(host::UID{9001});
      host::IImage* wide = host.GetResourceMgr().RequestIcon2(7);
      host::IPet* pet = host.GetPetByIndex(0);
      // The three compare digits read 010. Goods 5001 with 4 and 1 matches the full key and is
      // false, with 4 and 0 it has no answer and defaults to true, and 5002 is false for any
      // arguments because its key is the number alone. Icon 8 is marked as not served, so it
      // prints "none".
      return Value(std::string("world ") + (world ? std::to_string(world->GetGoodsID()) : "none") +
                   " quality " +
                   (world ? std::to_string(world->GetPropNum(host::enProp_Goods_Quality)) : "-") +
                   " compare " + (host.NeedCompare(5001, 4, 1) ? "1" : "0") +
                   (host.NeedCompare(5001, 4, 0) ? "1" : "0") + (host.NeedCompare(5002, 4, 1) ? "1" : "0") +
                   " icon " + (wide ? std::to_string(wide->GetWidth()) : "none") + "," +
                   (host.GetResourceMgr().RequestIcon(8) ? "served" : "none") + " pet monster " +
                   (pet ? std::to_string(pet->GetCrtProp(host::enProp_NPC_MonsterID)) : "-") + " weekday " +
                   std::to_string(host.XDate().GetWeekDay()) + " task " +
                   (host.API_HaveTask(1409) ? "held" : "not held"));
    });
    // Asks for control 77, which the host data describes under new_controls with window 910 as its
    // parent. It therefore turns up at 910/77, at 105,106: the window's 100,100 plus its own 5,6.
    rt.set_global_function("make", [this](const Args&) -> Value {
      return static_cast<host::IObject*>(host.core().newControl("XButton", 77));
    });
    // Locks the entry as layer code would, through the packet, and the host writes a line for it.
    // An inspection of the entry afterwards still prints destroyable=2 beside locked=true, since
    // the two are shown separately.
    rt.set_global_function("lock", [this](const Args&) {
      host.hero().GetPacketPart()->GetContainerGoods2(host::UID{123})->SetLock(true);
      return Value();
    });
    host::IWindow* wnd = host.createWindow("ui/observed.scp", 910);
    host::IListBox* list = wnd->GetListBox("列");
    // Column 1 is left alone on purpose of the printout: the inspection lists widths 120,0,60 and
    // aligns 1,0,0, so unset columns appear as 0 and are not skipped.
    list->SetColCount(3);
    list->SetColFormat(0, 120);
    list->SetColAlign(0, 1);
    list->SetColFormat(2, 60);
    list->SetLineHeight(24);
    wnd->GetMoneyLabel("钱")->SetShowCopper(false);
    // The box is given only the uid. When it is inspected after the lock step it prints "locked",
    // so it reads the state of the bag entry at that time.
    wnd->GetItemViewBox("格")->SetItem(host::UID{123});
    // The first two triggers share group g1 and the third is in g2, so an inspection of one group
    // can be told from one of all groups. The last waits for window 910 to be hidden, which no
    // step does, and so it stays pending.
    host.API_RegisterWinTrigger("910/禁", host::XWIN_EVENT_CLICK, "Step_A", true, "g1");
    host.API_RegisterEventTrigger(host::enFreshmanHelpEvent_GlobalMouseUp, "Step_B", true, "g1");
    host.API_RegisterWinTrigger("910", host::XWIN_EVENT_HIDE, "Step_C", true, "g2");
    host.transcript().clear();
  }
};

TEST(SessionReplay, ObservationStepsShowWhatTheHostAndTheLayerHold) {
  Observed o;
  play_session(o.host, R"(
{"stand_in": "ask_pet", "returns": 3}
{"stand_in": "echo", "returns_arg": 1}
{"stand_in": "on_ladder", "module": "LADDER"}
{"stand_in": "Step_A"}
{"stand_in": "Step_B"}
{"call": "ask_pet", "args": [1, "x"]}
{"call": "echo", "args": [1, "x"]}
{"server": {"module": "LADDER", "msg_code": "info", "n": 1}}
{"call": "make"}
{"inspect": "910/77"}
{"call": "SetIsFreshHelpFlag", "args": ["k", 1]}
{"inspect": {"guide_flag": "k"}}
{"inspect": {"guide_flag": "never"}}
{"inspect": {"triggers": "g1"}}
{"inspect": {"triggers": "*"}}
{"call": "lock"}
{"inspect": {"bag": 123}}
{"inspect": "910/格"}
{"inspect": "910/列"}
{"inspect": "910/钱"}
{"call": "probe"}
{"drop_task": 1409}
{"weekday": 3}
{"call": "probe"}
{"weekday": null}
{"click": "910/禁"}
{"host_click": "910/禁"}
{"select_boxes": "910/行", "boxes": [0, 2]}
{"call": "api_create_wnd", "args": ["{\"wndtype\":\"mainwnd\",\"id\":5001,\"erect\":[10,20,300,200],\"visible\":true,\"subwnd\":[{\"wndtype\":\"xbutton\",\"id\":3,\"name\":\"ok\",\"erect\":[5,6,80,30],\"upimg\":\"u.png\",\"downimg\":\"d.png\",\"hoverimg\":\"h.png\",\"tag1\":7,\"onclick\":\"seen\"}]}"]}
{"inspect": "5001"}
{"inspect": "5001/3"}
)");
  // The player's click on the disabled button is ignored and runs no trigger, while the host's
  // click runs the handler, then Step_B, then Step_A. The box steps that follow run no trigger
  // again. Boxes 0 and 2 each get a mousedown, mouseup and click at 110,120, the manager's corner.
  // In the created window the child's 5,6 is added to the parent's 10,20, giving 15,26.
  EXPECT_EQ(
      lines_of(o.host.transcript()),
      (std::vector<std::string>{
          R"(standin ask_pet answers 3)",
          R"(standin echo answers its argument 1)",
          R"(standin on_ladder handles the messages of LADDER)",
          R"(standin Step_A answers nothing)",
          R"(standin Step_B answers nothing)",
          R"(call ask_pet(1, "x"))",
          R"(standin ask_pet(1, "x") -> 3)",
          R"(result 3)",
          R"(call echo(1, "x"))",
          R"(standin echo(1, "x") -> "x")",
          R"(result x)",
          R"(server {"module": "LADDER", "msg_code": "info", "n": 1})",
          R"(standin on_ladder({"module":"LADDER","msg_code":"info","n":1}))",
          R"(call make())",
          R"(result window 910/77)",
          R"(inspect 910/77 button visible rect=105,106,70,20 in_parent=5,6,70,20 class=XButton tag1=0)",
          R"(call SetIsFreshHelpFlag("k", 1))",
          R"(inspect guide flag "k" 1)",
          R"(inspect guide flag "never" absent)",
          R"(inspect triggers "g1" 2 pending [910/禁 click -> Step_A] [event enFreshmanHelpEvent_GlobalMouseUp -> Step_B])",
          R"(inspect triggers of every group 3 pending ["g1" 910/禁 click -> Step_A] ["g1" event enFreshmanHelpEvent_GlobalMouseUp -> Step_B] ["g2" 910 hide -> Step_C])",
          R"(call lock())",
          R"(host SetLock uid 123, true)",
          R"(inspect bag 123 goods=21026 count=2 destroyable=2 locked=true)",
          R"(inspect 910/格 itembox visible rect=100,100,0,0 in_parent=0,0,0,0 uid=123 locked goods=21026 count=2)",
          R"(inspect 910/列 listbox visible rect=100,100,0,0 in_parent=0,0,0,0 cols=3 widths=120,0,60 aligns=1,0,0 line_height=24 rows=0 sel=-1)",
          R"(inspect 910/钱 moneylabel visible rect=100,100,0,0 in_parent=0,0,0,0 money=0 type=0 copper=false)",
          R"(call probe())",
          R"(result world 21030 quality 3 compare 010 icon 48,none pet monster 60 weekday 4 task held)",
          R"(task 1409 dropped)",
          R"(clock weekday 3)",
          R"(call probe())",
          R"(result world 21030 quality 3 compare 010 icon 48,none pet monster 60 weekday 3 task not held)",
          R"(clock weekday from the calendar)",
          R"(click 910/禁)",
          R"(note click on disabled 910/禁 ignored)",
          R"(click 910/禁 by the host (disabled))",
          R"(note seen 910/禁 XWIN_EVENT_CLICK)",
          R"(trigger Step_B)",
          R"(standin Step_B() -> nil)",
          R"(trigger Step_A)",
          R"(standin Step_A() -> nil)",
          R"(mousedown 910/行/[0] at 110,120)",
          R"(note seen 910/行/[0] XWIN_EVENT_MOUSEDOWN)",
          R"(mouseup 910/行/[0] at 110,120)",
          R"(note seen 910/行/[0] XWIN_EVENT_MOUSEUP)",
          R"(click 910/行/[0])",
          R"(note seen 910/行/[0] XWIN_EVENT_CLICK)",
          R"(mousedown 910/行/[2] at 110,120)",
          R"(note seen 910/行/[2] XWIN_EVENT_MOUSEDOWN)",
          R"(mouseup 910/行/[2] at 110,120)",
          R"(note seen 910/行/[2] XWIN_EVENT_MOUSEUP)",
          R"(click 910/行/[2])",
          R"(note seen 910/行/[2] XWIN_EVENT_CLICK)",
          R"(call api_create_wnd("{"wndtype":"mainwnd","id":5001,"erect":[10,20,300,200],"visible":true,"subwnd":[{"wndtype":"xbutton","id":3,"name":"ok","erect":[5,6,80,30],"upimg":"u.png","downimg":"d.png","hoverimg":"h.png","tag1":7,"onclick":"seen"}]}"))",
          R"(result window 5001)",
          R"(inspect 5001 window visible rect=10,20,300,200 in_parent=10,20,300,200 class=XMainWnd on_desktop props=id:5001)",
          R"(inspect 5001/3 button visible rect=15,26,80,30 in_parent=5,6,80,30 class=XButton name="ok" tag1=7 up="u.png" down="d.png" hover="h.png" props=id:3,tag1:7 on_click=seen)",
      }));
}

TEST(SessionReplay, ObservationStepsRefuseWhatTheyCannotDo) {
  // Each pair is a step and a part of the expected message. Boxes count from 0, so with three of
  // them the last is 2 and box 3 is refused; weekdays likewise end at 6. The last case gives a
  // rectangle two numbers where four are needed.
  const char* const cases[][2] = {
      {R"({"inspect": {"colour": 1}})", "\"inspect\" takes a path, or one of guide_flag, triggers, bag"},
      {R"({"inspect": {"bag": 999}})", "the bag has no entry 999"},
      {R"({"stand_in": "x", "returns": 1, "module": "M"})", "a stand-in either returns a value"},
      {R"({"weekday": 7})", "field 'weekday' is out of range 0 to 6"},
      {R"({"select_boxes": "910/行", "boxes": [3]})", "910/行 has no box 3 (3 boxes)"},
      {R"({"select_boxes": "910/列", "boxes": [0]})", "910/列 is not a goods-box manager"},
      {R"({"select_boxes": "910/行"})", "\"select_boxes\" needs \"boxes\""},
      {R"({"data": {"new_controls": [{"id": 1, "rect": [1, 2]}]}})", "is not [left, top, width, height]"},
  };
  for (const auto& [step, reason] : cases) {
    // The rig is rebuilt for each case, because a step that fails may already have changed the
    // host.
    Observed o;
    try {
      play_session(o.host, step);
      ADD_FAILURE() << "played: " << step;
    } catch (const SessionError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace fl::sim

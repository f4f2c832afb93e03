// Session replay: a session file in, the transcript out; a malformed step stops the replay.
#include "sim/session.h"

#include "sim/rig.h"

#include <gtest/gtest.h>

#include "fl/layer.h"

namespace fl::sim {
namespace {

std::string read(const std::string& path) {
  return read_text_file(path).value_or("");
}

std::string readable(const Transcript& t) {
  std::string out;
  for (const Event& e : t.events())
    out += Transcript::readable(e) + "\n";
  return out;
}

using Played = SimRig;

TEST(SessionReplay, DemoSessionGivesTheExpectedTranscript) {
  // When a module changes what the demo shows, regenerate with: fl-sim > tests/data/demo.expected
  Played p;
  play_session(p.host, read(SimHost::default_data_dir() + "/demo.session"));
  EXPECT_EQ(readable(p.host.transcript()), read(FL_TEST_DATA_DIR "/demo.expected"));
}

TEST(SessionReplay, StepsOfEveryKind) {
  Played p;
  const std::size_t start = p.host.transcript().size();  // after what the modules did at load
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
  EXPECT_EQ(p.host.API_GetPacketGoodNum(100), 4);
  EXPECT_EQ(p.host.GetCurrentVTime(), 1798718400);  // a quarter second later
  std::vector<std::string> lines;
  const auto& events = p.host.transcript().events();
  for (std::size_t i = start; i < events.size(); ++i)
    lines.push_back(events[i].kind + " " + events[i].text);
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          R"(hero {"level":40,"props":{"enProp_Sex":1},"bag":[{"goods":100,"count":3},{"goods":100}]})",
          "call api_log(12.5)", "trace 12.5", "call api_packet_add_goods(1)", "result false",
          R"(server {"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})", "show 1028", "note done"}));
}

TEST(SessionReplay, MalformedStepStopsWithItsLineAndReason) {
  struct Case {
    const char* step;
    const char* reason;
  };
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
      {R"({})", "a step needs one of"},
  };
  for (const Case& c : cases) {
    Played p;
    const std::size_t start = p.host.transcript().size();  // after what the modules did at load
    const std::string session =
        std::string("{\"note\": \"before\"}\n\n") + c.step + "\n{\"note\": \"after\"}\n";
    try {
      play_session(p.host, session);
      ADD_FAILURE() << "played: " << c.step;
    } catch (const SessionError& e) {
      EXPECT_EQ(e.line(), 3) << c.step;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // What ran before the bad step stays done; nothing after it runs.
    ASSERT_GT(p.host.transcript().size(), start);
    EXPECT_EQ(p.host.transcript().events()[start].text, "before");
    EXPECT_NE(p.host.transcript().events().back().text, "after") << c.step;
  }
}

}  // namespace
}  // namespace fl::sim

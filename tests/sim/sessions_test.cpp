// Every feature session under data/sessions plays to its end and gives its golden transcript
// (tests/data/sessions/NAME.expected), with no control or layout missing from the host data.
// When a feature changes what its session shows, regenerate with:
//   ./build/fl-sim data/sessions/NAME.session > tests/data/sessions/NAME.expected
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sim/rig.h"
#include "sim/session.h"
#include "support/transcript_lines.h"

namespace fl::sim {
namespace {

using test::readable;

TEST(FeatureSessions, EachPlaysCleanlyToItsGoldenTranscript) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(SimHost::default_data_dir()) / "sessions";
  if (!fs::exists(dir)) GTEST_SKIP() << "no feature sessions yet";
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".session") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    SimRig rig;
    ASSERT_TRUE(rig.started.ok()) << rig.started.error;
    rig.trim_startup();
    const std::optional<std::string> session = read_text_file(entry.path().string());
    ASSERT_TRUE(session);
    EXPECT_NO_THROW(play_session(rig.host, *session));
    for (const Event& e : rig.host.transcript().events()) {
      EXPECT_NE(e.kind, "missing") << e.text;
      EXPECT_NE(e.kind, "failure") << e.text;
    }
    const std::optional<std::string> expected =
        read_text_file(std::string(FL_TEST_DATA_DIR) + "/sessions/" + name + ".expected");
    ASSERT_TRUE(expected) << "no golden transcript tests/data/sessions/" << name << ".expected";
    EXPECT_EQ(readable(rig.host.transcript()), *expected);
  }
}

}  // namespace
}  // namespace fl::sim

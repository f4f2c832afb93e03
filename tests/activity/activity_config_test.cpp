// The walk-target table: asked for at login and while empty, replaced whole by each reply.
#include "activity/activity_config.h"

#include <algorithm>

#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityConfig;
using activity::WalkTarget;

// Compared with sent messages as whole text, so spacing and field order have to match too.
constexpr std::string_view kAskForTable = R"({"module":"activity_info","msg_code":"getActCfg"})";

class WalkTargetsTest : public LayerTest {
 protected:
  ActivityConfig& config() { return *layer().module<ActivityConfig>(); }
  // Lists the map ids in table order; the tests give each row its own map id, so this shows which
  // rows are held.
  std::vector<std::int64_t> maps() {
    std::vector<std::int64_t> out;
    for (const WalkTarget& t : config().act_position_table())
      out.push_back(t.nMapId);
    return out;
  }
  // The argument is raw JSON placed unquoted as the value of actCfg, so it may be any JSON value.
  // The assertion requires the call to succeed; bad lists are therefore sent without this helper.
  void reply(std::string_view targets) {
    const CallResult r =
        serverSends(std::string(R"({"module":"activity_info","msg_code":"getActCfg","actCfg":)") +
                    std::string(targets) + "}");
    ASSERT_TRUE(r.ok()) << r.error;
  }
};

TEST_F(WalkTargetsTest, LoginAsksForTheTableWhichEachReplyReplacesWhole) {
  login();
  const std::size_t asked = std::count(sent().begin(), sent().end(), kAskForTable);
  EXPECT_EQ(asked, 1u);
  const std::vector<std::string> traces = events("trace");
  EXPECT_NE(std::find(traces.begin(), traces.end(), "GetActCfgFromServer"), traces.end());

  // Two rows may share an activity when their level bands differ. The bands meet at 40, which
  // belongs to the second one.
  reply(R"([{"activity_id":7,"nLevelBegin":30,"nLevelEnd":40,"nMapId":1003,"nX":152,"nY":96},
            {"activity_id":7,"nLevelBegin":40,"nLevelEnd":60,"nMapId":1004,"nX":20,"nY":30}])");
  ASSERT_EQ(maps(), (std::vector<std::int64_t>{1003, 1004}));
  const WalkTarget& first = config().act_position_table()[0];
  EXPECT_EQ(first.activity_id, 7);
  EXPECT_EQ(first.nX, 152);
  EXPECT_EQ(first.nY, 96);

  // A filled table is given without asking again.
  const std::size_t before = sent().size();
  config().GetActivityPosCfg();
  EXPECT_EQ(sent().size(), before);

  // One row after two: a table that was appended to would hold three maps, here only the new one
  // is left.
  reply(R"([{"activity_id":9,"nLevelBegin":1,"nLevelEnd":100,"nMapId":2001,"nX":1,"nY":2}])");
  EXPECT_EQ(maps(), std::vector<std::int64_t>{2001});
}

TEST_F(WalkTargetsTest, AnEmptyTableIsAskedForAtEachLookup) {
  // The lookup does not wait for the reply. It sends the request and returns the table as it is,
  // still empty.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(config().GetActivityPosCfg().empty());
  EXPECT_EQ(sent(), (std::vector<std::string>{std::string(kAskForTable), std::string(kAskForTable)}));
  reply("[]");
  config().GetActivityPosCfg();
  EXPECT_EQ(sent().size(), 3u) << "an empty reply leaves the table empty, so it is asked for again";
}

TEST_F(WalkTargetsTest, AReplyWithoutOrWithABadListKeepsTheOldTable) {
  reply(R"([{"activity_id":7,"nLevelBegin":30,"nLevelEnd":40,"nMapId":1003,"nX":152,"nY":96}])");

  // A reply with no list at all is reported as an error, yet the call itself succeeds. A list that
  // is present but malformed fails the call, as the loop below checks.
  expectError("SetActivityPosCfg cfg is nil");
  EXPECT_TRUE(serverSends(R"({"module":"activity_info","msg_code":"getActCfg"})").ok());
  EXPECT_EQ(maps(), std::vector<std::int64_t>{1003});

  // Not a list; a good row followed by an incomplete one; and a coordinate of 4294967296, which is
  // 2 to the power 32 and does not fit 32 bits. In the second case the good row with map 5 must
  // not slip in, so the whole list has to be read before the old table is replaced.
  const char* bad[] = {
      R"("none")",
      R"([{"activity_id":8,"nLevelBegin":1,"nLevelEnd":9,"nMapId":5,"nX":1,"nY":1},{"activity_id":8}])",
      R"([{"activity_id":8,"nLevelBegin":1,"nLevelEnd":9,"nMapId":5,"nX":4294967296,"nY":1}])",
  };
  expectFailure("activity_info/getActCfg: ");
  for (const char* targets : bad) {
    EXPECT_FALSE(serverSends(std::string(R"({"module":"activity_info","msg_code":"getActCfg","actCfg":)") +
                             targets + "}")
                     .ok())
        << targets;
    EXPECT_EQ(maps(), std::vector<std::int64_t>{1003}) << targets;
  }
}

TEST(WalkTarget, ABandHoldsItsBeginAndNotItsEnd) {
  const WalkTarget band{7, 30, 40, 1003, 0, 0};
  // The band is 30 <= level < 40, so adjoining bands such as 30 to 40 and 40 to 60 never both
  // serve one level.
  for (auto [level, served] : {std::pair{29, false}, {30, true}, {39, true}, {40, false}})
    EXPECT_EQ(band.serves(level), served) << level;
}

}  // namespace
}  // namespace fl::test

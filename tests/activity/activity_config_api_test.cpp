// The activity records built from the CSV tables, their queries and the host query by level.
#include "activity/activity_config_api.h"

#include <boost/json.hpp>

#include <algorithm>

#include "activity/activity_rig.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::ActivityConfigAPI;
using activity::ActivityInfo;

// Keeps the order given and any repeats, so comparing the result checks sequence and duplicates as
// well as membership. The pointers are dereferenced unchecked and must not be null.
std::vector<std::int64_t> ids(const std::vector<const ActivityInfo*>& records) {
  std::vector<std::int64_t> out;
  for (const ActivityInfo* r : records)
    out.push_back(r->activityID);
  return out;
}

class ActivityRecordsTest : public LayerTest {
 protected:
  // Dereferences the module pointer without a check, so a layer that lacks this module crashes the
  // test here and does not report a failed expectation.
  ActivityConfigAPI& api() { return *layer().module<ActivityConfigAPI>(); }
};

TEST_F(ActivityRecordsTest, EveryValidRowIsARecordInTableOrderWithItsTextsAndRewards) {
  const std::vector<ActivityInfo>& list = api().activityList();
  // Fatal, because the lines below index the list directly, up to position 18; with fewer records
  // they would read past its end.
  ASSERT_EQ(list.size(), 19u);
  // Without an argument the query covers the records of all types. The order is that of the table
  // and not of the ids: 30 stands between 5 and 6, and 7 appears twice.
  EXPECT_EQ(ids(api().GetAllActivityInfoByActivityType()),
            (std::vector<std::int64_t>{1, 2, 5, 30, 6, 12, 16, 33, 17, 18, 7, 7, 9, 23, 24, 25, 40, 41, 42}));

  const ActivityInfo& cave = list[0];
  EXPECT_EQ(cave.activityName, "血魔洞");
  EXPECT_EQ(cave.activityLevel, (std::vector<std::int64_t>{30, 39}));
  EXPECT_EQ(cave.activityType, 1);
  EXPECT_EQ(cave.activityCount, 3);
  EXPECT_EQ(cave.activityMapICON, "map_xuemoku");
  EXPECT_EQ(cave.activityExpLevel, 4);
  EXPECT_EQ(cave.activityDesc,
            "血魔洞中魔气翻涌，#(color,orange)每日可进入3次#(color,restore)，击败洞主可获得丰厚经验。");
  EXPECT_EQ(cave.activityRewardDesc, "#(color,light_green)大量经验、强化石#(color,restore)");
  // The table row holds only reward ids; the record holds each one resolved to its icon, tooltip
  // and quality. The size is asserted first because the next lines read element 1.
  ASSERT_EQ(cave.activityReward.size(), 3u);
  EXPECT_EQ(cave.activityReward[1].rewardID, 1002);
  EXPECT_EQ(cave.activityReward[1].rewardICON, 20042);
  EXPECT_EQ(cave.activityReward[1].rewardToolTipID, 102);
  EXPECT_EQ(cave.activityReward[1].rewardQuality, 2);

  // Positions count from 0, so this is the record with id 40, the seventeenth in the list above.
  // Its empty week cell gives an empty list, not a list holding 0.
  const ActivityInfo& boss = list[16];
  EXPECT_EQ(boss.activityPlace, "昆仑山");
  EXPECT_EQ(boss.activityMonsterID, 30001);
  EXPECT_EQ(boss.activityTime, (std::vector<std::int64_t>{20, 0, 20, 30}));
  EXPECT_TRUE(boss.activityWeek.empty());
  // An activity without a description row keeps empty texts.
  EXPECT_EQ(list[18].activityID, 42);
  EXPECT_EQ(list[18].activityDesc, "");
  EXPECT_EQ(list[18].activityRewardDesc, "");
}

TEST_F(ActivityRecordsTest, TwoRowsOfOneIdAreTwoRecordsAndTheIdFindsTheFirst) {
  // Filtering by type keeps table order and both rows of id 7, which is why 7 stands first and
  // second here.
  const std::vector<const ActivityInfo*> timed = api().GetAllActivityInfoByActivityType(3);
  EXPECT_EQ(ids(timed), (std::vector<std::int64_t>{7, 7, 9, 23, 24, 25}));
  const ActivityInfo* quiz = api().GetActivityInfoByActivityID(7);
  ASSERT_NE(quiz, nullptr);
  // Compares addresses, not contents: both queries must hand out pointers to the same stored
  // record, and the lookup by id stops at the first match. The second row of id 7 is therefore
  // reached through the list queries.
  EXPECT_EQ(quiz, timed[0]);
  EXPECT_EQ(quiz->activityTime, (std::vector<std::int64_t>{12, 0, 13, 0}));
  EXPECT_EQ(timed[1]->activityWeek, (std::vector<std::int64_t>{2, 4}));
  // An unknown id gives null and an unknown type an empty list, so callers have to check the first
  // but can simply loop over the second.
  EXPECT_EQ(api().GetActivityInfoByActivityID(99), nullptr);
  EXPECT_TRUE(api().GetAllActivityInfoByActivityType(8).empty());
}

TEST_F(ActivityRecordsTest, HostQueryByLevelGivesWholeRecordsInRangeAndTracesThem) {
  // Both ends of a range count as inside it, and -1 as the maximum means no upper limit. Level 20
  // is thus served by a range that begins at 20, while at 19 no activity is left and the answer is
  // an empty list.
  struct Case {
    std::int64_t level;
    std::vector<std::int64_t> ids;
  };
  // 40 lies in (30, -1) and (20, 40), not in (41, 60) nor (30, 39).
  const Case cases[] = {
      {40, {2, 5, 6, 12, 16, 33, 17, 18, 7, 7, 23, 24, 25, 40}},
      {20, {16, 18, 7, 7}},
      {19, {}},
  };
  for (const Case& c : cases) {
    // Taken before the call so that the search below sees this call's events alone; a trace from
    // an earlier case cannot satisfy it.
    const std::size_t before = mark();
    const CallResult r = call("GetAllActivityInfoByLevel", {c.level});
    ASSERT_TRUE(r.ok()) << r.error;
    const List& list = r.value.to_list("answer");
    std::vector<std::int64_t> got;
    // Each record is written out as text and parsed again, so the ids come from the JSON the host
    // would see.
    for (const Value& record : list)
      got.push_back(boost::json::parse(to_text(record)).at("activityID").as_int64());
    EXPECT_EQ(got, c.ids) << c.level;
    const std::vector<sim::Event> after = events_since(before);
    // The complete answer is expected as a single trace event. That holds for level 19 too, where
    // the traced text is that of an empty list.
    const sim::Event dump{"trace", core::json_text(r.value)};
    EXPECT_NE(std::find(after.begin(), after.end(), dump), after.end()) << "the list is traced as JSON";
  }
  // Copied into a local, since the call's result is a temporary that is gone once this statement
  // ends.
  const List one = call("GetAllActivityInfoByLevel", {20}).value.to_list("answer");
  // An exact text comparison, so the order of the fields matters as much as their values. Empty
  // cells still appear, as [], "" or 0, and reordering or omitting a field breaks this check.
  EXPECT_EQ(
      to_text(one[0]),
      R"J({"activityID":16,"activityDay":[1],"activityTime":[],"activityName":"除魔令","activityLevel":[20,-1],)J"
      R"J("activityType":2,"activityCount":0,"activityReward":[{"rewardID":1004,"rewardICON":20044,)J"
      R"J("rewardToolTipID":104,"rewardQuality":2}],"activityMapICON":"","activityDesc":"领取除魔令，前往指定地点降妖除魔。",)J"
      R"J("activityRewardDesc":"#(color,light_green)经验、银两#(color,restore)","activityPriority":3,)J"
      R"J("activityExpLevel":3,"activityGoodsLevel":3,"activityPlace":"","activityMonsterID":0,"activityWeek":[]})J");
}

TEST_F(ActivityRecordsTest, GameGuideListsEveryValidRowAndAnUnknownIdIsTraced) {
  const std::vector<activity::GameGuideInfo> guide = api().GetGameGuideList();
  ASSERT_EQ(guide.size(), 3u);
  EXPECT_EQ(guide[0].guideID, 1);
  EXPECT_EQ(guide[0].guideTitle, "如何快速升级");
  EXPECT_EQ(guide[2].guideContent, "强化装备、培养宠物，#(br,1)并加入帮派获得加成。");

  // The expected message is announced before the call that reports it. Both lookups give an empty
  // result for an unknown id in addition to the error.
  expectError("wrong GameGuideID:99");
  EXPECT_FALSE(api().GetGameGuideByID(99));
  expectError("wrong rewardID:5");
  EXPECT_FALSE(api().GetRewardInfo(5));
}

// ---- tables and rows the bundled data does not lack -------------------------------------------

constexpr const char* kActivityHeader =
    "activityID,activityDay,activityTime,activityName,activityLevel,activityType,activityCount,"
    "activityRewardID,"
    "activityMapICON,activityPriority,activityExpLevel,activityGoodsLevel,activityPlace,activityMonsterID,"
    "activityWeek\n";

TEST(ActivityRecordsCsv, MissingTablesGiveNoRecordsEmptyTextsAndDroppedRewards) {
  {
    // With no tables at all the layer must still start; both lists are simply empty.
    CsvRig rig({});
    ASSERT_TRUE(rig.started.ok()) << rig.started.error;
    auto* api = rig.layer.module<ActivityConfigAPI>();
    ASSERT_NE(api, nullptr);
    EXPECT_TRUE(api->activityList().empty());
    EXPECT_TRUE(api->GetGameGuideList().empty());
    const std::vector<std::string> traces = rig.events("trace");
    for (const char* line : {"file is nil:Activity", "file is nil:GameGuide"})
      EXPECT_NE(std::find(traces.begin(), traces.end(), line), traces.end()) << line;
    // An absent table is reported as a trace and not as an error, unlike a reward id that cannot
    // be found, checked in the next block.
    EXPECT_TRUE(rig.events("error").empty());
  }
  {
    // "Activity" alone: no description table, no reward table.
    CsvRig rig({{"Activity",
                 std::string(kActivityHeader) + "3,1,,锁妖塔,30;-1,1,2,1001;1002,map_suoyao,1,4,3,,0,\n"}});
    auto* api = rig.layer.module<ActivityConfigAPI>();
    ASSERT_EQ(api->activityList().size(), 1u);
    // Inside a cell, semicolons separate the items: "1001;1002" names two rewards, and both are
    // dropped while the record itself stays.
    const ActivityInfo& tower = api->activityList()[0];
    EXPECT_EQ(tower.activityName, "锁妖塔");
    EXPECT_TRUE(tower.activityReward.empty());
    EXPECT_EQ(tower.activityDesc, "");
    // One error for each dropped reward, in the order of the cell. The missing description adds no
    // error.
    EXPECT_EQ(rig.events("error"), (std::vector<std::string>{"wrong rewardID:1001", "wrong rewardID:1002"}));
  }
}

TEST(ActivityRecordsCsv, ARowThatCannotBeReadIsLeftOutAndTheOthersStay) {
  CsvRig rig(
      {{"Activity", std::string(kActivityHeader) + "3,1,12;x;13;0,锁妖塔,30;-1,1,2,,map_suoyao,1,4,3,,0,\n" +
                        "4,1,,琅嬛阁,30;-1,1,2,,map_langhuan,1,4,3,,0,\n"},
       {"GameGuide", "no,guideID,guideTitle,guideContent\n1,1,标题一,内容一\n2,5,标题二,内容二\n"}});
  ASSERT_TRUE(rig.started.ok());
  auto* api = rig.layer.module<ActivityConfigAPI>();
  // Row 3 is dropped whole because of one bad time item, "x"; its other cells are readable but no
  // partial record is kept.
  ASSERT_EQ(api->activityList().size(), 1u);
  EXPECT_EQ(api->activityList()[0].activityID, 4);
  // The guide's rows are looked up again by their id: the key 5 finds no row and is left out.
  const std::vector<activity::GameGuideInfo> guide = api->GetGameGuideList();
  ASSERT_EQ(guide.size(), 1u);
  EXPECT_EQ(guide[0].guideTitle, "标题一");
  // Rows are counted from 1 without the header, but items in a cell from 0: "12;x;13;0" has its
  // bad item at [1]. The exact list also shows that the good rows report nothing.
  EXPECT_EQ(rig.events("error"),
            (std::vector<std::string>{"Activity row 1: activityTime[1] is not an integer (got text)",
                                      "wrong GameGuideID:5"}));
}

}  // namespace
}  // namespace fl::test

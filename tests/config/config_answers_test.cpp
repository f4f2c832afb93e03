// The configuration the host asks for by name: per-map rules, the frame-rate tip, the item-gain
// animation, the level-up tips help, task reward icons, download reward, group-attack skills,
// extra printable characters, and the client properties set at load.
#include <boost/json.hpp>

#include "support/fixture.h"

namespace fl::test {
namespace {

namespace json = boost::json;

using ConfigAnswersTest = LayerTest;

// Parsing the answer lets tests compare content, so key order and spacing don't matter. Number
// kinds still do: 150.0 would not equal 150.
json::value json_answer(const CallResult& r) {
  const std::string* text = r.value.if_text();
  // A throw is used because gtest's ASSERT macros can't be used in a function that returns a
  // value. A failed call also ends up here, as its value is nil.
  if (!text) throw std::runtime_error("the answer is not a JSON text: " + to_text(r.value));
  return json::parse(*text);
}

TEST_F(ConfigAnswersTest, PerMapRules) {
  struct Case {
    std::int64_t map;
    // The first four are the expected answers; trial_death_window is a side effect expected while
    // they are asked.
    bool death_prompt, relive_box, launch_icons, forced_ui, trial_death_window;
  };
  const Case cases[] = {
      {211, false, false, true, false, true},  {220, false, false, true, false, true},
      {224, false, false, false, true, false}, {226, false, false, false, true, false},
      {227, false, true, false, false, false}, {403, true, true, false, false, false},
      {405, false, false, true, false, false}, {201, false, true, true, false, false},
      {221, false, true, true, false, false},  {204, true, true, true, false, false},
      {1, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // The fixture's call count keeps growing across the loop, so each row compares against its own
    // starting count.
    const int windows_before = host().host_calls("API_ShowShiLianGuDieWnd");
    EXPECT_EQ(call("Whether_Death_Prompts", {c.map}).value, Value(c.death_prompt));
    EXPECT_EQ(call("Whether_Relive_pop", {c.map}).value, Value(c.relive_box));
    EXPECT_EQ(call("Whether_ShowIconSet", {c.map}).value, Value(c.launch_icons));
    EXPECT_EQ(call("Whether_SetUI", {c.map}).value, Value(c.forced_ui));
    // One opening is allowed across all four queries together: map 211 must add exactly 1, map 224
    // must add 0, and a second query opening it too would give 2.
    EXPECT_EQ(host().host_calls("API_ShowShiLianGuDieWnd") - windows_before, c.trial_death_window ? 1 : 0);
  }
}

TEST_F(ConfigAnswersTest, LowFrameRateTipBelowFive) {
  // The limit is strict and fractions count: 5 gives no tip, while 4.9 does, so the rate must not
  // be rounded up first.
  for (const auto& [fps, tip] :
       {std::pair{Value(5), false}, {Value(4), true}, {Value(4.9), true}, {Value(60), false}})
    EXPECT_EQ(call("Whether_Tip_FPS", {fps}).value, Value(tip)) << to_text(fps);
}

TEST_F(ConfigAnswersTest, AMapIdThatIsNotANumberFailsThatQueryOnly) {
  expectFailure("Whether_Death_Prompts: map id is not");
  // The text "224" is refused although it spells a number; ids are not converted.
  EXPECT_FALSE(call("Whether_Death_Prompts", {"224"}).ok());
  // The same id as a number answers false, not the nil of a failed call, so the earlier failure
  // left nothing behind.
  EXPECT_EQ(call("Whether_Death_Prompts", {224}).value, Value(false));
}

TEST_F(ConfigAnswersTest, ItemGainKeyframesAndSpecialGoods) {
  const json::value frames = json_answer(call("get_goods_ani_cfg", {10001, 0}));
  ASSERT_EQ(frames.as_array().size(), 49u);
  // Frames are numbered from 1 here, so frame(49) reads element 48. Passing 0 would wrap the
  // unsigned index.
  auto frame = [&](std::size_t i) { return frames.as_array()[i - 1]; };
  EXPECT_EQ(frame(1), json::parse(R"({"x":310,"y":242,"scale":150,"alpha":250})"));
  // Frames 24 and 25 pin the joint of the path: x falls by 5 a frame on average up to 24, (310 -
  // 195) / 23, then by 10 in this single step.
  EXPECT_EQ(frame(24), json::parse(R"({"x":195,"y":152,"scale":75,"alpha":125})"));
  EXPECT_EQ(frame(25), json::parse(R"({"x":185,"y":148,"scale":72,"alpha":120})"));
  EXPECT_EQ(frame(48), json::parse(R"({"x":70,"y":56,"scale":3,"alpha":5})"));
  // Scale and alpha have already settled at frame 48; only the position still moves.
  EXPECT_EQ(frame(49), json::parse(R"({"x":65,"y":50,"scale":3,"alpha":5})"));
  EXPECT_EQ(call("need_play_goods_ani_ex", {2105}).value, Value(true));
  EXPECT_EQ(call("need_play_goods_ani_ex", {2104}).value, Value(false));
}

TEST_F(ConfigAnswersTest, LevelUpTipsHelp) {
  // This must succeed before the last host event is read, or that event would be one left from
  // loading.
  ASSERT_TRUE(call("On_Show_HelpWnd").ok());
  EXPECT_EQ(events("host").back(),
            R"(API_ShowHelpTips "@activity_shengjitieshi@", "Data/UI/text1/shengjitieshi.png")");
}

TEST_F(ConfigAnswersTest, TaskRewardsDownloadRewardSkillsAndCharacterRanges) {
  const json::value rewards = json_answer(call("GetTaskRewardDisplayCfg"));
  // The size is asserted first because the indexing below is unchecked and reaches element 13.
  ASSERT_EQ(rewards.as_array().size(), 14u);
  EXPECT_EQ(rewards.as_array()[0], json::parse(R"({"rewardtype":0,"iconid":0,"tip":""})"));
  EXPECT_EQ(rewards.as_array()[2],
            json::parse(R"({"rewardtype":2,"iconid":13000,"tip":"@interact_reward_exp"})"));
  EXPECT_EQ(rewards.as_array()[11],
            json::parse(R"({"rewardtype":11,"iconid":8313,"tip":"@interact_reward_goldingot"})"));
  EXPECT_EQ(rewards.as_array()[13], json::parse(R"({"rewardtype":13,"iconid":0,"tip":""})"));

  EXPECT_EQ(json_answer(call("GetDownloadResReward")),
            json::parse(R"([{"t":1,"n":20044,"c":100},{"t":2,"n":24054,"c":3},{"t":2,"n":24052,"c":5}])"));
  // This answer is a list value rather than JSON text, so it is compared directly.
  EXPECT_EQ(call("GetGroupAttackSkillIDs").value, Value(List{6020, 4030, 5050, 3050}));
  // The first two ranges touch at 255 and 256 but are expected as separate entries; merging them
  // would fail.
  EXPECT_EQ(json_answer(call("GetExtPrintableCharRange")),
            json::parse(R"([{"from":128,"to":255},{"from":256,"to":591},{"from":768,"to":879},)"
                        R"({"from":7680,"to":7935},{"from":44032,"to":55215}])"));
}

TEST_F(ConfigAnswersTest, ClientPropertiesAreSetOnceAtLoadInOrder) {
  std::vector<std::string> set;
  // rfind with position 0 tests for a prefix, and 12 is the length of "setProperty " with its
  // blank, leaving just the arguments.
  for (const std::string& line : events("host"))
    if (line.rfind("setProperty ", 0) == 0) set.push_back(line.substr(12));
  // Comparing the whole list makes a missing, repeated, extra or reordered property fail.
  EXPECT_EQ(set, (std::vector<std::string>{R"("NoWordBreak", 0)", R"("BShowDelBtn", 1)",
                                           R"("Actor_Max_Level", 100)", R"("Actor_Levelup_Max_Level", 79)",
                                           R"("Sys_Auto_Levelup_Max_Level", 79)",
                                           R"("MaxAccountActorCreateCount", 1)", R"("ShowAuctionButton", 1)",
                                           R"("VicePetEquipCanCompose", 1)", R"("AddPetLifeGoodsID", 25114)",
                                           R"("BNotShowToolClass", 0)"}));
}

}  // namespace
}  // namespace fl::test

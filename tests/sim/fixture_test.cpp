// The fixture's own verbs: declared and undeclared lines, parsed messages, hero state, host calls.
#include "support/fixture.h"

#include <gtest/gtest-spi.h>

#include <algorithm>

namespace fl::test {
namespace {

class FixtureTest : public LayerTest {};

TEST_F(FixtureTest, AnUndeclaredMissingControlFailsTheTest) {
  window(60).iface().GetButton("无此按钮");
  // The macro passes on exactly one non-fatal failure containing this text, so the tear-down
  // called by hand must complain about this lookup and nothing else. googletest runs TearDown once
  // more after the body.
  EXPECT_NONFATAL_FAILURE(TearDown(), "undeclared missing control: button \"无此按钮\" in 60");
  expectMissing("button \"无此按钮\" in 60");  // now declared: the real tear-down passes
}

TEST_F(FixtureTest, ADeclaredMissingControlMustOccur) {
  expectMissing("label \"名字\" in 60");
  // The hand-made tear-down runs before the lookup, while the declaration is still unmet; the
  // lookup below then meets it for the real one.
  EXPECT_NONFATAL_FAILURE(TearDown(), "expected missing control did not occur: label \"名字\" in 60");
  window(60).iface().GetLabel("名字");
}

TEST_F(FixtureTest, SentMessagesCompareByFieldWhateverTheirOrder) {
  host().SendScriptMsg(R"({"module":"Clan","msg_code":"join","id":7,"tags":[1,2]})");
  host().SendScriptMsg(R"({"module":"Shop","msg_code":"buy"})");
  host().SendScriptMsg(R"({"msg_code":"leave","module":"Clan"})");
  // Two Clan messages went out, join and then leave, and the later one is returned although a Shop
  // message lies between them.
  EXPECT_EQ(lastSent("Clan"), msg(R"({"module": "Clan", "msg_code": "leave"})"));
  EXPECT_NE(lastSent("Clan"), msg(R"({"module": "Clan", "msg_code": "leave", "id": 7})"));
  const std::vector<SentMessage> all = sentMessages();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], msg(R"({"tags": [1, 2], "id": 7, "msg_code": "join", "module": "Clan"})"));
  EXPECT_EQ(all[0].integer("id"), 7);
  EXPECT_EQ(all[1].code(), "buy");
  EXPECT_THROW(lastSent("Peach"), std::runtime_error);
  EXPECT_THROW(all[0].text("id"), std::runtime_error) << "an integer is not a text";
}

TEST_F(FixtureTest, HeroVerbsSetWhatTheHostAnswers) {
  // The amount is 2^53 + 1, which a double would round to 9007199254740992, so the check further
  // down fails if the value passes through floating point.
  setProp(host::enProp_Actor_M_Gold, 9007199254740993);
  setPropEx("OpenFun_Peach", 1);
  setVip(3, 1);
  // The returned reference is the live bag entry: setting locked on it afterwards takes its 4
  // pieces out of the consumable count.
  sim::SimGoods& entry = addBagEntry(21026, 4, 555);
  entry.locked = true;
  addGoods(21026, "除魔令", 30);
  host::IHero* hero = host().getHero();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->GetCrtProp(host::enProp_Actor_M_Gold), 9007199254740993);
  EXPECT_EQ(hero->GetPropEx("OpenFun_Peach"), 1);
  EXPECT_EQ(hero->GetVipLevel(), 3);
  EXPECT_EQ(hero->GetTempVipLevel(), 1);
  EXPECT_EQ(hero->GetPacketPart()->FindGoods(21026).value, 555u);
  EXPECT_EQ(hero->GetPacketPart()->GetDestroyNumByGoodsID(21026), 0) << "locked";
  ASSERT_NE(host().getGoodsConfig(21026), nullptr);
  EXPECT_EQ(host().getGoodsConfig(21026)->lNeedLevel, 30);
}

TEST_F(FixtureTest, HostCallsAreRecordedOnRequest) {
  call("MsgAskBox.ShowAskBox", {"问？", "q", Value(), Value()});
  // The call above was made before recording began, so it leaves nothing behind. After recording
  // is switched off again, the IsVisible call must not raise the count either.
  EXPECT_TRUE(events("hostcall").empty());
  recordHostCalls();
  click("792/按钮1");
  const std::vector<std::string> calls = events("hostcall");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "792 SetVisible(false)"), calls.end());
  recordHostCalls(false);
  window(60).iface().IsVisible();
  EXPECT_EQ(events("hostcall").size(), calls.size());
}

}  // namespace
}  // namespace fl::test

// The VIP client: the requests and their stamp, the replies that fill and merge the gift list and
// set the four numbers, event 81503 to the main interface, the claims, and the replies that do not
// read. The windows' drawing is in vip_main_wnd_test.cpp.
#include "trade/vip_client.h"

#include "trade/vip_fixture.h"

namespace fl::test {
namespace {

using trade::VipClient;

TEST_F(VipTest, TheHerosCreationAndEveryShowAskForTheListEchoingTheLastStamp) {
  // Counting starts before the hero's creation, so both list requests checked at the end fall
  // within the span.
  const std::size_t from = sent().size();
  heroBorn();
  // No reply has arrived yet, so the stamp sent is 0.
  EXPECT_EQ(lastSent("ACT_VIP_GIFT"),
            msg(R"({"module":"ACT_VIP_GIFT","msg_code":"get_vipgiftlist","updatetime":0})"));
  ASSERT_TRUE(reply(ten_rows(), 3, 750, 1000, 1798720000).ok());
  open();
  EXPECT_EQ(lastSent("ACT_VIP_GIFT"),
            msg(R"({"module":"ACT_VIP_GIFT","msg_code":"get_vipgiftlist","updatetime":1798720000})"));
  // Each reply's stamp, whatever it is, goes back unchanged.
  ASSERT_TRUE(reply(states({{1, 1}}), 3, 750, 1000, -5).ok());
  // The reply above made row 1 claimable, which enables its button. The claim carries the row's id
  // together with the last stamp, here a negative one.
  click(std::string(kPage) + "[0]/领取");
  EXPECT_EQ(lastSent("ACT_VIP_GIFT"),
            msg(R"({"module":"ACT_VIP_GIFT","msg_code":"get_vipgift","updatetime":-5,"vip_level_id":1})"));
  // The warehouse request is the one message here that carries no stamp.
  client().MsgDispatchOpenWarehouse();
  EXPECT_EQ(lastSent("ACT_VIP_GIFT"), msg(R"({"module":"ACT_VIP_GIFT","msg_code":"open_warehouse"})"));
  // The claim and the warehouse request fall in the same span but have other codes, so they add 0
  // to the count.
  std::size_t requests = 0;
  for (const std::string& m : sentSince(from))
    requests += SentMessage(m).code() == "get_vipgiftlist" ? 1 : 0;
  EXPECT_EQ(requests, 2u) << "one at the hero's creation, one at the show";
}

TEST_F(VipTest, TheFirstListWithRowsIsKeptAndLaterRepliesChangeOnlyClaimStatesById) {
  // An empty list while none is held keeps none: every page stays hidden, the next is taken whole.
  ASSERT_TRUE(reply("[]").ok());
  // An empty first reply must not count as the held list. If it did, the full rows sent next would
  // be treated as a later reply and dropped as unknown ids.
  EXPECT_TRUE(client().cfg().empty());
  EXPECT_FALSE(control(std::string(kPage) + "[0]").visible);
  ASSERT_TRUE(reply(gifts({{101, 0, 1}, {102, 1, 2}, {103, 0, 3}})).ok());
  ASSERT_EQ(client().cfg().size(), 3u);
  // A copy is taken now, to compare with after replies that try to change the description.
  const std::string first_description = client().cfg()[0].description;

  struct Case {
    const char* name;
    std::string rows;
    std::vector<std::int64_t> canget;  // of the held rows, in their order
  };
  // The states build up from case to case, starting at 0, 1, 0. The first reply sets 103 to 1 and
  // both others to 2, giving 2, 2, 1 in the held order. The second touches only 101, giving 0, 2,
  // 1. In the third 102 appears twice and its first state, 0, wins, giving 0, 0, 1.
  const Case cases[] = {
      {"the same ids with new states, in another order", states({{103, 1}, {101, 2}, {102, 2}}), {2, 2, 1}},
      {"a held row the reply lacks keeps its state", states({{101, 0}}), {0, 2, 1}},
      {"the first reply row of an id counts", states({{102, 0}, {102, 1}}), {0, 0, 1}},
      {"new rows and every other field are ignored",
       R"([{"id":101,"canget":1,"viplevel":9,"description":"新","rewards":[]},{"id":104,"canget":1}])",
       {1, 0, 1}},
      {"an empty list changes nothing", "[]", {1, 0, 1}},
      {"an odd state is kept as sent", states({{103, 7}}), {1, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(reply(c.rows).ok());
    std::vector<std::int64_t> canget;
    for (const pvp::GiftRow& row : client().cfg())
      canget.push_back(row.canget);
    EXPECT_EQ(canget, c.canget);
    // Id 104 from the fourth case must not be added. That case also sends level 9, another text
    // and no rewards for id 101, so the checks below catch any field other than the claim state
    // being taken over.
    ASSERT_EQ(client().cfg().size(), 3u);
    EXPECT_EQ(client().cfg()[0].description, first_description);
    EXPECT_EQ(client().cfg()[0].viplevel, 1);
    EXPECT_EQ(client().cfg()[0].rewards.size(), 2u);
  }
}

TEST_F(VipTest, EveryReplySetsTheFourNumbersAndTellsTheMainInterfaceWhetherAGiftWaits) {
  struct Case {
    const char* name;
    std::string rows;
    std::int64_t cur;
    double left, need;
    std::int64_t temp;
    std::int64_t flag;
  };
  // The held rows carry over between cases, and the flag is 1 as soon as one of them has state 1.
  // After "claimed" the states are 0 and 2, so the flag falls to 0. In the fourth case they are 7
  // and 0, and 7 does not count as waiting.
  const Case cases[] = {
      {"the first list, one row claimable", gifts({{1, 0, 1}, {2, 1, 2}}), 2, 300.5, 1000, 0, 1},
      {"claimed", states({{2, 2}}), 3, 0, 2000, 5, 0},
      {"nothing earned", states({{1, 0}, {2, 0}}), 0, 10, 10, 0, 0},
      {"a state other than 1 waits for nothing", states({{1, 7}}), 4, 1, 2, 0, 0},
      {"claimable again", states({{1, 1}}), 4, 1, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t from = mark();
    ASSERT_TRUE(reply(c.rows, c.cur, c.left, c.need, 1798720000, c.temp).ok());
    EXPECT_EQ(client().curviplevel(), c.cur);
    EXPECT_EQ(client().nextLvLeft(), c.left);
    EXPECT_EQ(client().curNeedMoney(), c.need);
    EXPECT_EQ(client().tempviplevel(), c.temp);
    // Exactly one event is expected for each reply, also when the flag has not changed: the three
    // middle cases send 0 in a row.
    EXPECT_EQ(events("host", from),
              std::vector<std::string>{"OnEvent 55 81503 " + std::to_string(c.flag) + " 0"});
  }
  // Without rows nothing is claimable.
  restart();
  // The mark follows the restart, so events from loading the new layer are left out.
  const std::size_t from = mark();
  ASSERT_TRUE(reply("[]").ok());
  EXPECT_EQ(events("host", from), std::vector<std::string>{"OnEvent 55 81503 0 0"});
}

TEST_F(VipTest, AReplyThatDoesNotReadChangesNothing) {
  // The state to be preserved: level 3, row 1 claimable and a known stamp. The broken replies
  // below carry other values for these, so a partial update would show.
  ASSERT_TRUE(reply(gifts({{1, 1, 1}, {2, 0, 2}}), 3, 750, 1000, 1798720000).ok());
  const std::string line = control("872/当前Vip等级").markup;
  struct Case {
    std::string text;
    const char* failure;
  };
  // Both fragments are deliberately left open: each case adds its own fields and closes the
  // braces, so one field at a time can be dropped or given a wrong type.
  const std::string head = R"({"module":"ACT_VIP_GIFT","msg_code":"cb_vipgiftlist",)";
  const std::string numbers = R"("curviplevel":5,"nextlevelleft":1,"tempviplevel":0,"curNeedMoney":2)";
  // In the case that fails at gifts[2], rows 1 and 2 have already been read with state 2. Row 1
  // must still hold 1 afterwards, so nothing may be stored until the whole reply has been read.
  // Numbers sent as strings are refused, not converted.
  const Case cases[] = {
      {head + R"("giftlist":{"gifts":[],)" + numbers + "}}", "field 'updatetime' is missing"},
      {head + R"("updatetime":1})", "field 'giftlist' is missing"},
      {head + R"("updatetime":1,"giftlist":{)" + numbers + "}}", "giftlist: field 'gifts' is missing"},
      {head +
           R"("updatetime":1,"giftlist":{"gifts":[],"nextlevelleft":1,"tempviplevel":0,"curNeedMoney":2}})",
       "field 'curviplevel' is missing"},
      {head + R"("updatetime":1,"giftlist":{"gifts":[],"curviplevel":5,"tempviplevel":0,"curNeedMoney":2}})",
       "field 'nextlevelleft' is missing"},
      {head + R"("updatetime":1,"giftlist":{"gifts":[],"curviplevel":5,"nextlevelleft":1,"curNeedMoney":2}})",
       "field 'tempviplevel' is missing"},
      {head + R"("updatetime":1,"giftlist":{"gifts":[],"curviplevel":5,"nextlevelleft":1,"tempviplevel":0}})",
       "field 'curNeedMoney' is missing"},
      {head + R"("updatetime":1,"giftlist":{"gifts":[{"id":1,"canget":2},{"id":2,"canget":2},{"id":3}],)" +
           numbers + "}}",
       "ACT_VIP_GIFT/cb_vipgiftlist: giftlist/gifts[2]: field 'canget' is missing"},
      {head + R"("updatetime":1,"giftlist":{"gifts":[{"canget":2}],)" + numbers + "}}",
       "gifts[0]: field 'id' is missing"},
      {head + R"("updatetime":"1","giftlist":{"gifts":[],)" + numbers + "}}", "field 'updatetime' is not"},
      {head + R"("updatetime":1,"giftlist":{"gifts":[],"curviplevel":5,"nextlevelleft":"1","tempviplevel":0,)"
              R"("curNeedMoney":2}})",
       "field 'nextlevelleft' is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expectFailure(c.failure);
    const std::size_t from = mark();
    EXPECT_FALSE(serverSends(c.text).ok());
    EXPECT_EQ(client().curviplevel(), 3);
    // The level, the claim states, the drawn line and the event are checked separately, since each
    // could be changed by a step of its own.
    EXPECT_EQ(client().cfg()[0].canget, 1);
    EXPECT_EQ(control("872/当前Vip等级").markup, line);
    EXPECT_TRUE(events("host", from).empty()) << "no event 81503";
  }
  // The stamp stayed too.
  open();
  // Broken replies that carried the stamp 1 would show here if the stamp were stored before the
  // rest had been read.
  EXPECT_EQ(lastSent("ACT_VIP_GIFT").integer("updatetime"), 1798720000);
}

TEST_F(VipTest, TheFirstListMustCarryEachRowsLevelPrivilegesAndRewards) {
  // A quality may be left out: the goods' own frame.
  ASSERT_TRUE(
      reply(
          R"([{"id":1,"canget":0,"viplevel":1,"description":"d","rewards":[{"rewardtype":"goods","id":24052,"nums":1}]}])")
          .ok());
  // The field is optional, so a missing quality stays distinct from any number the server could
  // send.
  EXPECT_FALSE(client().cfg()[0].rewards[0].quality);
  // The restart drops the held list. The extra fields are demanded only while no list is held; a
  // later reply may carry just ids and claim states.
  restart();

  struct Case {
    std::string row;
    const char* failure;
  };
  const std::string rewards = R"("rewards":[{"rewardtype":"goods","id":24052,"nums":1}])";
  // Each row lacks exactly one field, and the message must give the path down to it, as in
  // gifts[0]/rewards[0].
  const Case cases[] = {
      {R"({"id":1,"canget":0,"description":"d",)" + rewards + "}", "gifts[0]: field 'viplevel' is missing"},
      {R"({"id":1,"canget":0,"viplevel":1,)" + rewards + "}", "gifts[0]: field 'description' is missing"},
      {R"({"id":1,"canget":0,"viplevel":1,"description":"d"})", "gifts[0]: field 'rewards' is missing"},
      {R"({"id":1,"canget":0,"viplevel":1,"description":"d","rewards":[{"rewardtype":"goods","id":1}]})",
       "gifts[0]/rewards[0]: field 'nums' is missing"},
      {R"({"id":1,"canget":0,"viplevel":1,"description":"d","rewards":[{"id":1,"nums":1}]})",
       "gifts[0]/rewards[0]: field 'rewardtype' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    expectFailure(c.failure);
    EXPECT_FALSE(reply("[" + c.row + "]").ok());
    // The following cases depend on this: had a broken list been kept, the next one would be read
    // as a later reply, and its missing fields would go unnoticed.
    EXPECT_TRUE(client().cfg().empty()) << "still none held: the next list is taken whole";
  }
  ASSERT_TRUE(reply(R"([{"id":1,"canget":0,"viplevel":1,"description":"d","rewards":{}}])").ok());
  ASSERT_EQ(client().cfg().size(), 1u);
  EXPECT_TRUE(client().cfg()[0].rewards.empty()) << "an empty record is an empty list";
}

TEST_F(VipTest, AClaimForARowThatDoesNotExistTracesAndSendsNothing) {
  ASSERT_TRUE(reply(gifts({{7, 1, 1}, {8, 1, 2}})).ok());
  // The argument is a row's place counted from 1, so with two rows 0 and 3 lie just outside on
  // either side. INT64_MAX checks that the range test holds at the end of the integer range.
  for (const std::int64_t i : {std::int64_t{0}, std::int64_t{3}, std::int64_t{-1}, INT64_MAX}) {
    const std::size_t count = sent().size();
    const std::size_t from = mark();
    client().MsgDispatchGetVipGift(i);
    EXPECT_EQ(sent().size(), count);
    EXPECT_EQ(events("trace", from),
              std::vector<std::string>{"MsgDispatchGetVipGift no row " + std::to_string(i)});
  }
  // Place 2 is the row with id 8, and the id is what goes to the server.
  client().MsgDispatchGetVipGift(2);
  EXPECT_EQ(lastSent("ACT_VIP_GIFT").integer("vip_level_id"), 8);
}

TEST_F(VipTest, OtherCodesAreIgnoredWithoutATrace) {
  const std::size_t from = mark();
  // The first two are codes the client sends itself. Coming back from the server they have no
  // handler, and that is not a failure.
  for (const char* code : {"get_vipgift", "open_warehouse", "get_gift_cfg"})
    EXPECT_TRUE(serverSends(R"({"module":"ACT_VIP_GIFT","msg_code":")" + std::string(code) + "\"}").ok());
  // The list of kinds also covers "host" and "html", so neither an event nor a redraw may follow.
  EXPECT_TRUE(lines_since(from, {"trace", "error", "host", "html"}).empty());
}

TEST_F(VipTest, TheClientLoadsItsTwoWindowsAfterItsOwnRegistrations) {
  const core::ModuleTable& table = core::default_module_table();
  // Gives the place of a path in the table, or the table's size when the path is absent.
  const auto row = [&](std::string_view path) {
    for (std::size_t i = 0; i < table.sub_modules.size(); ++i)
      if (table.sub_modules[i].path == path) return i;
    return table.sub_modules.size();
  };
  // The two comparisons work together: the second shows that the later window is in the table at
  // all, and the first puts the main window before it. Without the second, an absent window 873
  // would pass as coming last.
  EXPECT_LT(row(VipClient::kMainWndPath), row(VipClient::kAllDescWndPath));
  EXPECT_LT(row(VipClient::kAllDescWndPath), table.sub_modules.size());
  EXPECT_TRUE(runtime().is_loaded(VipClient::kMainWndPath));
  EXPECT_TRUE(runtime().is_loaded(VipClient::kAllDescWndPath));
  EXPECT_NE(runtime().module<trade::VipMainWnd>(), nullptr);
  EXPECT_NE(runtime().module<trade::VipAllDescWnd>(), nullptr);
  // Loading the windows must not show them.
  EXPECT_FALSE(window(872).visible);
  EXPECT_FALSE(window(873).visible);
}

TEST_F(VipTest, WithoutItsMainWindowTheClientStillKeepsTheStateAndTellsTheMainInterface) {
  // The failures are announced before the restart because they arise while the modules load inside
  // it.
  expectFailure("load Data/Scp/logic/window/vip/VipMainWnd: window 872 has no button 关闭按钮");
  expectMissing("button \"关闭按钮\" in 872");
  expectError("Data/Scp/logic/window/vip/VipMainWnd is built but gave the VIP client no main window");
  // Window 872 is given without any controls, so its module finds no close button and fails to
  // load.
  restartWithHostData(R"({"layouts": [{"file": "Data/Scp/Windows/Windows_VipGift.scp", "id": 872}]})");
  EXPECT_EQ(runtime().module<trade::VipMainWnd>(), nullptr);
  ASSERT_NE(runtime().module<trade::VipAllDescWnd>(), nullptr) << "the other window loads all the same";
  // The mark is taken after the load, so only the two shows and the reply fall within it.
  const std::size_t from = mark();
  host().ShowWnd(872, 1);
  ASSERT_TRUE(reply(gifts({{1, 1, 1}})).ok());
  EXPECT_EQ(client().cfg().size(), 1u);
  host().ShowWnd(873, 1);
  // The exact list proves two things: no "send" line follows the show of 872, as the handler that
  // asks for the list was never set up, and window 873 draws its text from the client's state
  // without help from the main window.
  EXPECT_EQ(lines_since(from, {"show", "send", "host", "html", "failure", "error"}),
            (std::vector<std::string>{"show 872", "host OnEvent 55 81503 1 0", "show 873",
                                      "html 873/特权 #(image,8515)#(br,1)VIP1特权#(br,1)#(br,1)"}))
      << "the bare window's show asks for nothing";
}

}  // namespace
}  // namespace fl::test

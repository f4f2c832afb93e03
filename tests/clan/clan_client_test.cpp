// The clan client: its modules and their order, the login lookups, the host's clan queries and
// the caches the replies fill.
#include "clan/clan_client.h"

#include <boost/json.hpp>

#include <algorithm>

#include "clan_fixture.h"
#include "sim/rig.h"

namespace fl::test {
namespace {

using ClanClientTest = ClanTest;

TEST_F(ClanClientTest, LoadsItsThreeModulesFirstAndTheMemberPanelRegistersTheHandler) {
  // A global name may have several definitions. The last one is checked here, and each of these
  // names must have it in the expected clan module.
  const auto& defs = runtime().global_definitions();
  EXPECT_EQ(defs.at("OnKick").back().module, "Data/Scp/logic/window/clan/clanMember");
  EXPECT_EQ(defs.at("OnViewClanInfo").back().module, "Data/Scp/logic/window/clan/clanList");
  EXPECT_EQ(defs.at("DealClanWhenLogin").back().module, "Data/Scp/logic/window/clan/clanClient");
  EXPECT_EQ(runtime().routed_codes("CLAN_MODULE").size(), 14u);
  // The windows were built in the modules' order, the panel handed to the relation window.
  std::vector<std::string> built;
  // The filter goes by the window ids, so lines of other features drop out while the event that
  // carries 1040 as its argument stays in.
  for (const std::string& line : events("host"))
    if (line.find("1040") != std::string::npos || line.find("1041") != std::string::npos ||
        line.find("1042") != std::string::npos)
      built.push_back(line);
  // The event to window 360 comes directly after the panel is created and before 1041 exists: the
  // panel is handed over at once, not after all three modules have loaded.
  EXPECT_EQ(built, (std::vector<std::string>{"createWindow 1040", "OnEvent 360 36001 0 1040",
                                             "createWindow 1041", "createWindow 1042"}));
  // After the handover the panel is a child of the relation window, so its path starts with 360.
  EXPECT_EQ(control("360/1040").parent(), &window(360));
  EXPECT_FALSE(control("360/1040").visible);
  EXPECT_FALSE(window(1041).visible);
  EXPECT_FALSE(window(1042).visible);
  // The clan guide's paths: the relation window's clan tab and a control of the clan list.
  EXPECT_NO_THROW(control("360/36000/4"));
  EXPECT_NO_THROW(control("1041/104110"));
}

TEST(ClanClientLoad, WithoutTheRelationWindowOnlyThePanelIsMissingAndTheProtocolWorks) {
  // The bundled clan layouts, without the host's relation window.
  boost::json::object data =
      boost::json::parse(sim::read_text_file(sim::SimHost::default_data_dir() + "/host/clan.json").value())
          .as_object();
  // Removing this one key takes away the relation window 360 and keeps the clan layouts, so the
  // panel has nowhere to go while windows 1041 and 1042 can still be built.
  data.erase("windows");
  sim::SimRig rig(boost::json::serialize(data), "");
  ASSERT_TRUE(rig.started.ok());
  std::vector<std::string> clan_lines;  // the other features lack their windows here
  // Failures and errors are gathered together, and exactly one line is expected: the missing
  // window is reported as an error and does not make a module fail.
  for (const auto& e : rig.host.transcript().events())
    if ((e.kind == "failure" || e.kind == "error") && e.text.find("clan") != std::string::npos)
      clan_lines.push_back(e.kind + " " + e.text);
  EXPECT_EQ(clan_lines, (std::vector<std::string>{"error clanMember: the relation window 360 is missing, so "
                                                  "the clan member panel is not built"}));
  EXPECT_EQ(rig.host.window(1040), nullptr);

  // The protocol, the caches and the lookups work without the panel.
  const auto ask = [&](std::string_view reply) { return rig.host.server(reply).ok(); };
  EXPECT_TRUE(ask(R"({"module":"CLAN_MODULE","msg_code":"updateAllClanBasicInfo",)"
                  R"("allClanBasicInfo":{"7001":{"clanName":"青云门"}}})"));
  EXPECT_EQ(rig.host.call("API_GetClanName", {7001}).value, Value("青云门"));
  // The reply fills the member cache although there is no panel to draw it. The check for page 2
  // below reads that cache.
  EXPECT_TRUE(ask(R"({"module":"CLAN_MODULE","msg_code":"clanMemberData","page":2,"pageCount":3,"list":[)"
                  R"({"actorID":10002,"actorName":"云中子","appointName":"副会长","occupation":4,"level":45,)"
                  R"("MapName":"青云山"}]})"));
  EXPECT_TRUE(ask(R"({"module":"CLAN_MODULE","msg_code":"heroAppoint","appoint":"member"})"));
  EXPECT_EQ(rig.layer.module<clan::ClanClient>()->listMemberCurrentPage(), 2);
  // The clan list fills, and founding reaches its second request.
  EXPECT_TRUE(ask(R"({"module":"CLAN_MODULE","msg_code":"clanListData","page":1,"pageCount":1,"list":[)"
                  R"({"clanID":"7001","rankNum":1,"clanName":"青云门","level":5,"prosperity":8800,)"
                  R"("activityValue":640,"memberSize":12,"actorUpperLimit":50,"clanTenet":"斩妖除魔"}]})"));
  ASSERT_NE(rig.host.find("1041/clan_list"), nullptr);
  EXPECT_EQ(rig.host.find("1041/clan_list")->rows.size(), 1u);
  // Founding takes its name and tenet from the two edit fields, so they must be filled before the
  // server sends the id. The reply with 9001 then makes the client send createClan with both texts
  // and that id.
  rig.host.ShowWnd(1042, 1);
  rig.host.type_text("1042/create_clan_name", "青云");
  rig.host.type_text("1042/create_clan_tenet", "修仙");
  EXPECT_TRUE(ask(R"({"module":"CLAN_MODULE","msg_code":"setClanID","clanID":9001})"));
  ASSERT_FALSE(rig.host.sent().empty());
  EXPECT_EQ(
      rig.host.sent().back(),
      R"({"module":"CLAN_MODULE","msg_code":"createClan","clanName":"青云","clanTenet":"修仙","clanID":9001})");
  // The panel's own handlers say why they cannot act.
  const CallResult kick = rig.host.call("OnKick", {host::WE_AW_BTN1_CLICKED, 10002, 0});
  EXPECT_NE(kick.error.find("the clan member panel is not built"), std::string::npos) << kick.error;
}

TEST(ClanClientLoad, TheMemberPanelIsBuiltNotTopLevelAndTheOthersAsTopLevelWindows) {
  // Host calls are recorded from before the start, so the building calls are seen.
  sim::SimHost host;
  // The windows are built inside start(), so recording has to be switched on before the layer
  // starts or the list below would be empty.
  host.set_record_host_calls(true);
  Layer layer(host);
  host.attach(layer);
  ASSERT_TRUE(layer.start().ok());
  std::vector<std::string> built;
  for (const auto& e : host.transcript().events())
    if (e.kind == "hostcall" &&
        e.text.rfind(R"(core createWindow("Data/Scp/Windows/Windows_ClanMember.scp")", 0) == 0)
      built.push_back(e.text);
  // The third argument is the top-level flag: false for the member panel, which goes into another
  // window, and true for the two that stand alone.
  EXPECT_EQ(built, (std::vector<std::string>{
                       R"(core createWindow("Data/Scp/Windows/Windows_ClanMember.scp", 1040, false, nil))",
                       R"(core createWindow("Data/Scp/Windows/Windows_ClanMember.scp", 1041, true, nil))",
                       R"(core createWindow("Data/Scp/Windows/Windows_ClanMember.scp", 1042, true, nil))"}));
}

TEST_F(ClanClientTest, LoginLooksUpTheClanWithoutShowingAWindow) {
  struct Case {
    const char* hero;
    std::int64_t clan;
    std::vector<std::string> sent;
  };
  // The member ids are asked for only when the hero has a clan. The other two requests go out in
  // both cases and in the same order, and the comparison of the lists checks that order too.
  const Case cases[] = {
      {"in a clan",
       kClan,
       {clan_msg("getMemberActorIDList"), clan_msg("getClanBasicInfo"), clan_msg("getAllClanListBasicInfo")}},
      {"in no clan", 0, {clan_msg("getClanBasicInfo"), clan_msg("getAllClanListBasicInfo")}},
  };
  // Windows shown, but the money-management icon that a later login step shows.
  const auto windows_shown = [this] {
    // The count covers all show events since the test began, so it means something only as a
    // comparison of before and after one login.
    return std::ranges::count_if(events("show"),
                                 [](const std::string& w) { return w != "2013/201301/1047"; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero);
    // The clan has to be set before login(), which decides from the hero's data which requests to
    // send.
    in_clan(c.clan);
    const auto from = sent_mark();
    const auto shown = windows_shown();
    login();
    EXPECT_EQ(sent_since(from), c.sent);
    EXPECT_EQ(windows_shown(), shown);
  }
}

TEST_F(ClanClientTest, WithoutAHeroTheLookupsSendNothing) {
  expectError("nil hero");
  host().set_hero_present(false);
  const auto from = sent_mark();
  login();
  EXPECT_EQ(sent_since(from), std::vector<std::string>{});
  const std::vector<std::string> traces = events("trace");
  // The login leaves one trace line and two error lines with the same text. Both counts are exact,
  // so a further lookup that reports the missing hero would be noticed here.
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "nil hero"), 1);
  EXPECT_EQ(events("error"), (std::vector<std::string>{"nil hero", "nil hero"}));
  // Without a hero the question is answered with false and does not fail.
  EXPECT_EQ(call("IsCanInviteJoinClan", {10002}).value, Value(false));
}

TEST_F(ClanClientTest, ClanNamesByIdAnswerFromTheLastReply) {
  EXPECT_EQ(call("API_GetClanName", {7001}).value, Value("")) << "before the reply";
  reply(
      "updateAllClanBasicInfo",
      R"("allClanBasicInfo":{"7001":{"clanName":"青云门"},"7002":{"level":3},"7003":null,"8":{"clanName":"天音"}})");
  struct Case {
    Value id;
    const char* name;
  };
  // The integer 7001 and the number 7001.0 find the same entry. An entry without a name, a null
  // entry, an unknown id, 0 and nil all give the empty text, so a caller cannot tell these cases
  // apart.
  const Case cases[] = {{7001, "青云门"}, {8, "天音"}, {7001.0, "青云门"}, {7002, ""}, {7003, ""},
                        {123, ""},        {0, ""},     {Value(), ""}};
  for (const Case& c : cases)
    EXPECT_EQ(call("API_GetClanName", {c.id}).value, Value(c.name)) << to_text(c.id);

  // The hero's caches go; the names stay.
  call("ClearClanClientData");
  EXPECT_EQ(call("API_GetClanName", {7001}).value, Value("青云门"));
  // A reply without the object, or with a bad entry, changes nothing.
  reply("updateAllClanBasicInfo");
  // Entry 7004 is good, yet it is not found afterwards. The reply is taken as a whole or not at
  // all, so a bad entry leaves the earlier names in place.
  expectFailure("allClanBasicInfo: field '7005' is not a record (got an integer)");
  reply("updateAllClanBasicInfo", R"("allClanBasicInfo":{"7004":{"clanName":"新"},"7005":5})");
  EXPECT_EQ(call("API_GetClanName", {7001}).value, Value("青云门"));
  EXPECT_EQ(call("API_GetClanName", {7004}).value, Value(""));
}

TEST_F(ClanClientTest, InvitingNeedsAClanAndAPlayerNotInIt) {
  in_clan(0);
  EXPECT_EQ(call("IsCanInviteJoinClan", {10002}).value, Value(false)) << "a hero in no clan";
  in_clan(kClan);
  // Until the member ids arrive nobody is known to be in the clan, so any player may be invited,
  // 10002 included. The same question gives false once the list names that player.
  EXPECT_EQ(call("IsCanInviteJoinClan", {10002}).value, Value(true)) << "before the ids arrived";
  reply("updateClanMemberActorIDList", R"("list":[10001,10002])");
  reply("updateClanMemberActorIDList");  // without a list nothing changes
  EXPECT_EQ(call("IsCanInviteJoinClan", {10002}).value, Value(false));
  EXPECT_EQ(call("IsCanInviteJoinClan", {10003}).value, Value(true));
  // The list comes back as the server sent it, the hero's own id 10001 included.
  EXPECT_EQ(call("GetClanMemberActorIDList").value, Value(List{10001, 10002}));
  // The hooks exist and do nothing.
  const auto from = mark();
  EXPECT_TRUE(call("InviteJoinClan", {1}).ok());
  EXPECT_TRUE(call("OnInviteJoinClan", {1, 2, 3}).ok());
  EXPECT_EQ(events_since(from).size(), 2u) << "only the two call lines";
}

TEST_F(ClanClientTest, MemberAndApplicantRepliesReplaceTheRowsAndKeepThePageWhenEmpty) {
  const std::string member = R"({"actorID":10002,"actorName":"云中子","appointName":"副会长","occupation":4,)"
                             R"("level":45,"lastLevelTime":1798700000,"MapName":"青云山"})";
  // This reply sets page 2, from which the first case below starts.
  reply("clanMemberData", R"("page":2,"pageCount":3,"list":[)" + member + "]");
  ASSERT_EQ(client().listMemberDataCache().size(), 1u);
  const clan::ClanMemberEntry& e = client().listMemberDataCache()[0];
  EXPECT_EQ(e.activityValue, 0) << "absent reads as 0";
  EXPECT_FALSE(e.isOnline) << "absent reads as offline";
  EXPECT_EQ(client().listMemberCurrentPage(), 2);

  struct Case {
    const char* reply;
    std::size_t rows;
    std::int64_t page;
  };
  // The cases run in order and share the client's state. The page starts at 2, stays there when
  // page 5 comes without rows, goes to 3 with the next reply and is not moved by the last two. A
  // page counts only when rows come with it, while the rows are replaced each time.
  const Case cases[] = {
      {R"("page":5,"pageCount":5,"list":[])", 0, 2},  // empty: the page stays
      {R"("page":3,"list":[)", 1, 3},                 // entries without pageCount
      {R"("pageCount":4,"list":[)", 1, 3},            // entries without page
      {R"("page":4)", 0, 3},                          // no list: empty rows
  };
  for (const Case& c : cases) {
    std::string fields = c.reply;
    // A case that ends in an open bracket gets the member row and the closing bracket added here,
    // so "page":3,"list":[ becomes a list with one row. The others are sent as they are.
    if (fields.back() == '[') fields += member + "]";
    reply("clanMemberData", fields);
    EXPECT_EQ(client().listMemberDataCache().size(), c.rows) << c.reply;
    EXPECT_EQ(client().listMemberCurrentPage(), c.page) << c.reply;
  }

  // A bad row fails the reply and changes nothing.
  reply("clanMemberData", R"("page":2,"list":[)" + member + "]");
  // Rows are counted from 0 in the message, so list[1] is the second row. The first row is valid,
  // but neither it nor page 7 is taken over.
  expectFailure("list[1]: field 'actorName' is missing");
  reply("clanMemberData", R"("page":7,"list":[)" + member + R"(,{"actorID":10003}])");
  EXPECT_EQ(client().listMemberDataCache().size(), 1u);
  EXPECT_EQ(client().listMemberCurrentPage(), 2);

  reply("clanApplyData",
        R"("page":2,"list":[{"actorID":10009,"actorName":"小白","occupation":6,"level":22}])");
  // Applicants follow the same rule as members: the empty list clears the rows, and page 3 is
  // ignored because it brings none.
  reply("clanApplyData", R"("page":3,"list":[])");
  EXPECT_TRUE(client().listApplyDataCache().empty());
  EXPECT_EQ(client().listApplyCurrentPage(), 2);

  // Clearing empties the rows and pages; the position stays.
  reply("heroAppoint", R"("appoint":"viceChairman")");
  reply("clanMemberData", R"("page":2,"list":[)" + member + "]");
  call("ClearClanClientData");
  EXPECT_TRUE(client().listMemberDataCache().empty());
  // Clearing sets the page back to 1, not to 0, since pages count from 1. The hero's position is
  // not part of what is cleared.
  EXPECT_EQ(client().listMemberCurrentPage(), 1);
  EXPECT_EQ(client().heroAppoint(), std::optional<std::string>("viceChairman"));
}

TEST_F(ClanClientTest, ListRefreshRequestsNeedAHeroInAClan) {
  for (const std::int64_t clan : {std::int64_t{0}, kClan}) {
    in_clan(clan);
    const auto from = sent_mark();
    reply("updateClanMemberListUI");
    reply("updateClanApplyListUI");
    // The server's messages carry no clan id, so the 9001 in the requests comes from the hero.
    // Both refreshes start again at page 1, and with clan 0 neither request is sent.
    const std::vector<std::string> asked{clan_msg("getClanMemberData", R"("page":1,"clanID":9001)"),
                                         clan_msg("getClanApplyData", R"("page":1,"clanID":9001)")};
    EXPECT_EQ(sent_since(from), clan == 0 ? std::vector<std::string>{} : asked);
  }
}

TEST_F(ClanClientTest, AnUnknownCodeChangesNothingAndWritesNoLine) {
  const auto from = mark();
  // An unknown code is not an error: the reply counts as handled, and neither a trace nor an error
  // line is written.
  EXPECT_TRUE(reply("noSuchCode", R"("list":[1])").ok());
  EXPECT_EQ(events_since(from).size(), 1u) << "only the server line";
}

}  // namespace
}  // namespace fl::test

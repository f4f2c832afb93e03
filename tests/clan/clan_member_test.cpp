// The clan member panel 1040 inside the relation window: members, applicants, positions and
// every action on them.
#include "clan/clan_member.h"

#include "clan_fixture.h"

namespace fl::test {
namespace {

// The panel 1040 is a child of the relation window 360, so both lists are reached through 360, and
// that window must be open for the player to see them.
constexpr std::string_view kMembers = "360/1040/clan_member_list";
constexpr std::string_view kApplicants = "360/1040/clan_apply_list";

// The hero (10001), an online vice-chairman and an offline member.
constexpr std::string_view kThreeMembers =
    R"~("page":1,"pageCount":2,"list":[)~"
    R"~({"actorID":10001,"actorName":"林惊羽","appointName":"会长","occupation":3,"level":52,"activityValue":900,"isOnline":true,"lastLevelTime":1798700000,"MapName":"河阳城"},)~"
    R"~({"actorID":10002,"actorName":"云中子#(color,red)","appointName":"副会长","occupation":4,"level":45,"activityValue":120,"isOnline":true,"MapName":"青云山"},)~"
    R"~({"actorID":10003,"actorName":"张小凡","appointName":"会员","occupation":9,"level":38,"lastLevelTime":1798700000,"MapName":"草庙村"}])~";

// The second applicant's name contains a link tag, which the refusal box must not turn into a
// working link. The page count of 4 gives the label "1/4".
constexpr std::string_view kTwoApplicants =
    R"~("page":1,"pageCount":4,"list":[{"actorID":10008,"actorName":"碧瑶","occupation":5,"level":30},)~"
    R"~({"actorID":10009,"actorName":"小白#(link,type=gotoloc,mapid=1,x=1,y=1,txt=走)","occupation":6,"level":22}])~";

// The hero has actor id 10001 in clan 9001, so row 0 of kThreeMembers is the hero's own. The tests
// on kicking and viewing oneself rest on that match.
class ClanMemberTest : public ClanTest {
 protected:
  // The player sees the panel: the relation window is open on it.
  ClanMemberTest() {
    // Clan and actor id are set before the panel is shown: showing it sends requests that carry
    // the clan id, and they are to go out with 9001.
    in_clan(kClan);
    host().hero().actor_id = kHero;
    show_panel();
  }
  void show_panel() {
    window(360).iface().SetVisible(true);
    // Only the inner panel is hidden and shown again. That is the change that runs its show
    // handler, even when the panel was already visible.
    control("360/1040").iface().SetVisible(false);
    control("360/1040").iface().SetVisible(true);
  }
  void members() { reply("clanMemberData", kThreeMembers); }
  void applicants() { reply("clanApplyData", kTwoApplicants); }
  std::string label(std::string_view name) { return control("360/1040/" + std::string(name)).text; }
  bool enabled(std::string_view name) { return control("360/1040/" + std::string(name)).enabled; }
  void pick(std::string_view list, int row) { host().pick_row(list, row, true); }
  /// Drags the applicant list from x 400 to x 400 + dx.
  void drag(int dx) {
    // Press and release at the same height and nothing between. A drag of 0 is thus a plain click,
    // which the tests use to open the applicant popup.
    host().pointer_event(kApplicants, host::XWIN_EVENT_MOUSEDOWN, host::XPoint{400, 420});
    host().pointer_event(kApplicants, host::XWIN_EVENT_MOUSEUP, host::XPoint{400 + dx, 420});
  }
  /// The entries of the popup list shown last, or none.
  std::vector<std::string> popup() {
    // Goes through the whole host log and overwrites the result at each match, so the last popup
    // remains, even one from long before the latest action. To learn whether an action opened a
    // popup, count the log lines before and after it instead.
    std::vector<std::string> out;
    for (const auto& line : events("host"))
      if (line.rfind("popup list", 0) == 0) out = {line};
    return out;
  }
};

TEST_F(ClanMemberTest, EachShowAsksForEverythingAndDrawsNothingFromTheCaches) {
  members();
  // Empties the cached members but not the rows on screen. If showing the panel drew from the
  // caches, the three rows would be gone at the check below.
  call("ClearClanClientData");
  const auto from = sent_mark();
  show_panel();
  EXPECT_EQ(control(kMembers).rows.size(), 3u) << "the rows stay as last drawn";
  // The five requests are compared in order. Only the two for pages carry the clan id, and both
  // start at page 1.
  EXPECT_EQ(sent_since(from),
            (std::vector<std::string>{clan_msg("getClanMemberData", R"("page":1,"clanID":9001)"),
                                      clan_msg("getClanApplyData", R"("page":1,"clanID":9001)"),
                                      clan_msg("getHeroAppoint"), clan_msg("getMemberActorIDList"),
                                      clan_msg("getClanBasicInfo")}));
  const sim::SimWindow& list = control(kMembers);
  EXPECT_EQ(list.col_count, 7);
  EXPECT_EQ(list.col_formats.at(4), (std::pair<int, int>{139, 1}));
  EXPECT_EQ(control(kApplicants).col_formats.at(1), (std::pair<int, int>{85, 1}));
}

TEST_F(ClanMemberTest, TheMemberPageShowsEachMemberWithTheLastTimeOnline) {
  members();
  const sim::SimWindow& list = control(kMembers);
  ASSERT_EQ(list.rows.size(), 3u);
  // The hero's entry has both isOnline and a last time, and the online mark wins. Without isOnline
  // a member counts as offline, and without activityValue the cell shows 0, as in the third row.
  EXPECT_EQ(row_text(kMembers, 0), "林惊羽 | 会长 | 魔羽 | 52 | 900 | 在线 | 河阳城");
  // The tag in this name appears as written in a list cell, unlike in a message box, where it has
  // to be broken up.
  EXPECT_EQ(row_text(kMembers, 1), "云中子#(color,red) | 副会长 | 神剑 | 45 | 120 | 在线 | 青云山");
  // 1798700000 is 2026-12-31 14:53:20 in the host's zone (UTC+8); occupation 9 has no name.
  EXPECT_EQ(row_text(kMembers, 2), "张小凡 | 会员 |  | 38 | 0 | 12/31 14:53 | 草庙村");
  // The actor id is kept as the row's data and is in no cell; kicking, appointing and viewing take
  // their target from the selected row.
  EXPECT_EQ(list.rows[2].data, 10003);
  EXPECT_EQ(list.cur_sel, 0);
  EXPECT_EQ(label("clan_memberlist_page"), "1/2");

  // Offline without a last time: an empty cell.
  reply("clanMemberData", R"("page":2,"list":[{"actorID":10004,"actorName":"田灵儿","appointName":"会员",)"
                          R"("occupation":6,"level":33,"MapName":"大竹峰"}])");
  EXPECT_EQ(row_text(kMembers, 0), "田灵儿 | 会员 | 仙乐 | 33 | 0 |  | 大竹峰");
  EXPECT_EQ(label("clan_memberlist_page"), "2/2") << "the count stays without pageCount";

  // A last time outside the host's calendar never reaches the host: the cell is empty as well.
  for (const char* time : {"9223372036854775807", "-9223372036854775808", "-1", "253402300800"}) {
    // The values are the two ends of a signed 64-bit integer, the last second before 1970 and the
    // first second of the year 10000 in UTC. Each must leave the cell empty, just like an absent
    // time, with the rest of the row drawn as usual.
    reply("clanMemberData", std::string(R"("page":2,"list":[{"actorID":10004,"actorName":"田灵儿",)") +
                                R"("appointName":"会员","occupation":6,"level":33,"lastLevelTime":)" + time +
                                R"(,"MapName":"大竹峰"}])");
    EXPECT_EQ(row_text(kMembers, 0), "田灵儿 | 会员 | 仙乐 | 33 | 0 |  | 大竹峰") << time;
  }

  // An empty page: "1/1", a trace, and the current page stays.
  reply("clanMemberData", R"("page":5,"pageCount":5,"list":[])");
  EXPECT_TRUE(list.rows.empty());
  EXPECT_EQ(label("clan_memberlist_page"), "1/1");
  // This compares the whole trace log, so it also shows that none of the filled replies before
  // left a trace.
  EXPECT_EQ(events("trace"), std::vector<std::string>{"updateMemberList not data"});
  // The page stays at 2, from the last reply that had members, and not the 5 named by the empty
  // one. The next step left or right counts from there, whatever the label "1/1" says.
  EXPECT_EQ(client().listMemberCurrentPage(), 2);
}

TEST_F(ClanMemberTest, TheApplicantPageShowsEachApplicantAndAnEmptyOneWithoutATrace) {
  applicants();
  // The cells are name, actor id, occupation and level. Here the id is visible, unlike in the
  // member list.
  EXPECT_EQ(row_text(kApplicants, 0), "碧瑶 | 10008 | 鬼影 | 30");
  EXPECT_EQ(label("clan_applylist_page"), "1/4");
  reply("clanApplyData", R"("page":2,"list":[])");
  EXPECT_TRUE(control(kApplicants).rows.empty());
  // The label is reset as a whole: neither the page 2 of this reply nor the count 4 of the one
  // before is shown.
  EXPECT_EQ(label("clan_applylist_page"), "1/1");
  EXPECT_TRUE(events("trace").empty());
}

TEST_F(ClanMemberTest, MemberPagesStepFromTheCurrentPageWithoutBounds) {
  members();
  struct Case {
    const char* button;
    const char* page;
  };
  // No reply arrives between the two clicks, so both count from page 1: left asks for 0 and right
  // for 2. The current page moves only with a reply, and page 0 goes out although no such page
  // exists on the label.
  for (const Case& c : {Case{"clan_page_left", R"("page":0,"clanID":9001)"},
                        Case{"clan_page_right", R"("page":2,"clanID":9001)"}}) {
    const auto from = sent_mark();
    click("360/1040/" + std::string(c.button));
    EXPECT_EQ(sent_since(from), std::vector<std::string>{clan_msg("getClanMemberData", c.page)}) << c.button;
  }
}

TEST_F(ClanMemberTest, TheApplicantListPagesOnFarSwipesAndOpensItsPopupOnAClick) {
  // No row is picked in this test, so the popups further down rely on the selection the reply
  // itself makes.
  applicants();
  // A release before any press does nothing.
  auto from = sent_mark();
  const auto hosted = events("host").size();
  host().pointer_event(kApplicants, host::XWIN_EVENT_MOUSEUP, host::XPoint{400, 420});
  EXPECT_EQ(sent_since(from), std::vector<std::string>{});
  EXPECT_EQ(events("host").size(), hosted);
  struct Case {
    int dx;
    std::vector<std::string> sent;
    bool popup;
  };
  // The distance falls into three bands, the same in both directions: up to 5 px is a click and
  // opens the popup, 6 to 100 px does nothing, and from 101 px on a page is asked for. All
  // requests count from page 1, as no reply comes in between.
  const Case cases[] = {
      {100, {}, false},
      {101, {clan_msg("getClanApplyData", R"("page":0,"clanID":9001)")}, false},   // right: back a page
      {-101, {clan_msg("getClanApplyData", R"("page":2,"clanID":9001)")}, false},  // left: forward
      {-100, {}, false},
      {6, {}, false},
      {-6, {}, false},
      {5, {}, true},
      {-5, {}, true},
      {0, {}, true},
  };
  for (const Case& c : cases) {
    const auto from = sent_mark();
    const auto popups = events("host").size();
    drag(c.dx);
    EXPECT_EQ(sent_since(from), c.sent) << c.dx;
    std::size_t opened = 0;
    const std::vector<std::string> lines = events("host");
    // rfind with position 0 is a test for the beginning of the line, and its result, true or
    // false, is added as 1 or 0. Other host calls in the log are thus not counted.
    for (std::size_t i = popups; i < lines.size(); ++i)
      opened += lines[i].rfind("popup list", 0) == 0;
    EXPECT_EQ(opened, c.popup ? 1u : 0u) << c.dx;
  }
  EXPECT_EQ(popup(), std::vector<std::string>{"popup list [同意入会] [拒绝入会] [清空列表]"});
  // The press is kept until the next one: a second release far to the right pages back again.
  from = sent_mark();
  // The last press was at x 400, so each release at 600 makes +200. Both ask for page 0: neither
  // the release nor the request changes the kept press or the current page.
  host().pointer_event(kApplicants, host::XWIN_EVENT_MOUSEUP, host::XPoint{600, 420});
  host().pointer_event(kApplicants, host::XWIN_EVENT_MOUSEUP, host::XPoint{600, 420});
  EXPECT_EQ(sent_since(from), (std::vector<std::string>{clan_msg("getClanApplyData", R"("page":0,"clanID":9001)"),
                                                        clan_msg("getClanApplyData", R"("page":0,"clanID":9001)")}));
  // A click with no applicant selected opens nothing.
  const auto popups = events("host").size();
  // The empty list has no selected row, so the click that opened a popup in the loop above now
  // leaves the host log as it was.
  reply("clanApplyData", R"("list":[])");
  drag(0);
  EXPECT_EQ(events("host").size(), popups);
}

TEST_F(ClanMemberTest, TheApplicantPopupAcceptsAtOnceRefusesTheBoxedApplicantAndClears) {
  applicants();
  // The popup acts on the selected applicant, so the row is picked first; the drag of 0 then opens
  // the popup, and entry 0 accepts.
  pick(kApplicants, 0);
  drag(0);
  auto from = sent_mark();
  host().pick_popup(0);
  EXPECT_EQ(sent_since(from),
            std::vector<std::string>{clan_msg("allowJoinClan", R"("clanID":9001,"actorID":10008)")})
      << "accepted without a box";

  // The refusal names the applicant (its markup broken) and acts on the one it named.
  pick(kApplicants, 1);
  drag(0);
  const auto boxes = box_mark();
  host().pick_popup(1);
  ASSERT_EQ(boxes_since(boxes).size(), 1u);
  // A zero-width space now stands between "#" and "(". The name looks the same to the player, but
  // no longer opens a tag inside the box text.
  EXPECT_EQ(boxes_since(boxes)[0],
            "您确定拒绝[小白#\u200B(link,type=gotoloc,mapid=1,x=1,y=1,txt=走)]加入公会？");
  // The box carries the actor id with it and hands it to its callback. This is what lets the
  // answer reach the right applicant after the selection has moved.
  EXPECT_EQ(host().boxes().back().wparam, 10009);
  pick(kApplicants, 0);  // the selection moves before the answer
  from = sent_mark();
  // Row 0 with 10008 is selected by now, so an answer that read the selection would refuse the
  // wrong applicant; 10009 must go out.
  answerBox(1);
  EXPECT_EQ(sent_since(from),
            std::vector<std::string>{clan_msg("refuseJoinClan", R"("clanID":9001,"actorID":10009)")});

  // Clearing asks first; the second button does nothing.
  for (const int answer : {2, 1}) {
    // The popup and its box are opened anew in each pass, since each box takes one answer. The
    // cancelling pass comes first, and the request that follows has neither a clan nor an actor
    // id.
    drag(0);
    host().pick_popup(2);
    EXPECT_EQ(host().boxes().back().text, "您确定清空申请列表？");
    from = sent_mark();
    answerBox(answer);
    EXPECT_EQ(sent_since(from), answer == 1 ? std::vector<std::string>{clan_msg("cleanApplyList")}
                                            : std::vector<std::string>{});
  }
  // An applicant the rows no longer hold gets no action.
  call("ClearClanClientData");
  // The list on screen still has its rows and its selection, but the data behind them is gone.
  // Neither accepting nor refusing may send an id that can no longer be looked up.
  from = sent_mark();
  const auto before = box_mark();
  for (const int entry : {1, 2})
    call("OnPopupClick", {entry - 1, entry});
  // The popup has three entries, with positions 0 to 2, so this choice lies past the last one and
  // must be ignored.
  call("OnPopupClick", {3, 4});
  EXPECT_EQ(sent_since(from), std::vector<std::string>{});
  EXPECT_EQ(boxes_since(before), std::vector<std::string>{});
}

TEST_F(ClanMemberTest, AKickActsOnTheMemberItsBoxNamed) {
  members();
  pick(kMembers, 2);
  click("360/1040/clan_btn_kick");
  ASSERT_EQ(host().boxes().back().text, "您确定移除[张小凡]脱离公会？");
  EXPECT_EQ(host().boxes().back().wparam, 10003);
  // A member reply while the box is open selects row 0, the hero's own.
  members();
  const auto from = sent_mark();
  // Row 0 is selected now. Read from the selection, the kick would hit the hero's own id and be
  // refused; the id stored in the box still gives 10003.
  answerBox(1);
  EXPECT_EQ(sent_since(from),
            std::vector<std::string>{clan_msg("kickActor", R"("actorID":10003,"clanID":9001)")});

  // Kicking oneself is refused; a name with markup shows as written; the second button does nothing.
  pick(kMembers, 0);
  click("360/1040/clan_btn_kick");
  auto boxes = box_mark();
  // Kicking oneself is tested only here, after the confirmation: the question box opens for the
  // own row as for any other.
  answerBox(1);
  EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"您不能在此踢自己出公会。"});
  pick(kMembers, 1);
  click("360/1040/clan_btn_kick");
  EXPECT_EQ(host().boxes().back().text, "您确定移除[云中子#\u200B(color,red)]脱离公会？");
  const auto none = sent_mark();
  answerBox(2);
  EXPECT_EQ(sent_since(none), std::vector<std::string>{});
  // No box for a selected actor the rows lack.
  call("ClearClanClientData");
  // The row is still selected on screen, but the cache behind it is empty, so there is no name to
  // put into the question and no box opens.
  boxes = box_mark();
  click("360/1040/clan_btn_kick");
  EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{});
}

TEST_F(ClanMemberTest, AppointmentsActOnTheSelectedMember) {
  members();
  pick(kMembers, 1);
  click("360/1040/clan_btn_appoint");
  EXPECT_EQ(popup(), std::vector<std::string>{"popup list [会长] [副会长] [取消职务]"});
  struct Case {
    int entry;
    const char* appoint;
  };
  // The popup's position decides the word sent to the server: 0 chairman, 1 viceChairman, 2
  // member. The target in all three is 10002, the row selected above; no confirmation box comes in
  // between.
  for (const Case& c : {Case{0, "chairman"}, Case{1, "viceChairman"}, Case{2, "member"}}) {
    click("360/1040/clan_btn_appoint");
    const auto from = sent_mark();
    host().pick_popup(c.entry);
    EXPECT_EQ(sent_since(from),
              std::vector<std::string>{clan_msg("appoint", std::string(R"("appoint":")") + c.appoint +
                                                               R"(","actorID":10002,"clanID":9001)")})
        << c.appoint;
  }
  const auto from = sent_mark();
  // The first call names a position past the three entries. The second has a valid position, but
  // its number arrives as a text, and that is not accepted as a choice.
  call("OnClanAppoint", {3, 4});
  call("OnClanAppoint", {0, "1"});
  EXPECT_EQ(sent_since(from), std::vector<std::string>{});
}

TEST_F(ClanMemberTest, ThePositionSetsKickAndAppoint) {
  struct Case {
    const char* reply;
    bool enabled;
  };
  // A "member" reply stands before each of the others, so that the buttons are disabled and
  // enabling them is a visible change. A reply without `appoint` enables them as well: only
  // "member" takes the two actions away.
  const Case cases[] = {{R"("appoint":"member")", false}, {R"("appoint":"chairman")", true},
                        {R"("appoint":"member")", false}, {R"("appoint":"viceChairman")", true},
                        {R"("appoint":"member")", false}, {"", true}};
  for (const Case& c : cases) {
    reply("heroAppoint", c.reply);
    EXPECT_EQ(enabled("clan_btn_kick"), c.enabled) << c.reply;
    EXPECT_EQ(enabled("clan_btn_appoint"), c.enabled) << c.reply;
    EXPECT_TRUE(enabled("clan_btn_viewinfo"));
    EXPECT_TRUE(enabled("clan_btn_withdraw"));
  }
}

TEST_F(ClanMemberTest, ViewingMenuAndTheViewButtonFollowTheSelection) {
  members();
  // Only a pick by the player runs the selection handler, which disables the view button on the
  // hero's own row and enables it on others.
  pick(kMembers, 0);
  EXPECT_FALSE(enabled("clan_btn_viewinfo")) << "the hero's own row";
  host().set_pointer({300, 200});
  // The menu opens 15 px to the right of the pointer at the same height: 300 + 15 = 315.
  click(kMembers);
  EXPECT_EQ(events("host").back(), "ShowCreaturePopMenu 10001, XPoint(315, 200)")
      << "the own row gets the menu too";
  pick(kMembers, 2);
  EXPECT_TRUE(enabled("clan_btn_viewinfo"));
  click("360/1040/clan_btn_viewinfo");
  EXPECT_EQ(events("host").back(), "API_ViewActorInfo 10003");
  // The own row, reached without the selection handler (a reply selects row 0).
  members();
  // The button is still enabled from row 2, because the reply moved the selection without the
  // handler. So the click handler has to test for the hero's own id again, and answers with a box
  // instead of opening the view.
  const auto boxes = box_mark();
  click("360/1040/clan_btn_viewinfo");
  EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"无需从此处查看您的个人信息。"});
}

TEST_F(ClanMemberTest, WithdrawingAsksFirst) {
  click("360/1040/clan_btn_withdraw");
  EXPECT_EQ(host().boxes().back().text, "您确定脱离公会？");
  EXPECT_EQ(host().boxes().back().callback, "OnWithdraw");
  const auto from = sent_mark();
  // The clan id in the request is the hero's own at the time of the answer; the box was opened
  // without any id of a member.
  answerBox(1);
  EXPECT_EQ(sent_since(from), std::vector<std::string>{clan_msg("withdrawFromClan", R"("clanID":9001)")});
}

TEST_F(ClanMemberTest, TheAutoAcceptBoxSendsThePlayersChangesAndShowsTheServers) {
  auto from = sent_mark();
  // Each click flips the box, so the two requests carry the new state after the click, first true,
  // then false.
  click("360/1040/clan_btn_autojoin");
  click("360/1040/clan_btn_autojoin");
  EXPECT_EQ(sent_since(from),
            (std::vector<std::string>{clan_msg("setAutoAllowJoinIn", R"("setFlag":true)"),
                                      clan_msg("setAutoAllowJoinIn", R"("setFlag":false)")}));
  struct Case {
    const char* code;
    const char* fields;
    bool ticked;
  };
  // The order matters: the fourth case has no clanBasicInfo and must keep the tick set by the
  // third. An object that is there but lacks autoAllowJoinIn clears the tick, and so does a reply
  // without setFlag.
  const Case cases[] = {{"updateAutoJoinCheckbox", R"("setFlag":true)", true},
                        {"updateAutoJoinCheckbox", "", false},
                        {"updateClanBasicInfo", R"("clanBasicInfo":{"autoAllowJoinIn":true})", true},
                        {"updateClanBasicInfo", "", true},  // without the object nothing changes
                        {"updateClanBasicInfo", R"("clanBasicInfo":{})", false}};
  // One mark covers the whole loop. Changing the tick from a reply must not run the path of a
  // player's click, or the client would echo each state to the server.
  from = sent_mark();
  for (const Case& c : cases) {
    reply(c.code, c.fields);
    EXPECT_EQ(control("360/1040/clan_btn_autojoin").ticked, c.ticked) << c.code << c.fields;
  }
  EXPECT_EQ(sent_since(from), std::vector<std::string>{}) << "the server's state is not sent back";
}

TEST_F(ClanMemberTest, WithoutAHeroNothingIsSent) {
  // Both lists are filled and have a selection before the hero is taken away, so that the calls
  // below would otherwise have a target and only the absent hero can stop them.
  members();
  applicants();
  pick(kMembers, 1);
  pick(kApplicants, 0);
  host().set_hero_present(false);
  expectError("nil hero");
  const auto from = sent_mark();
  show_panel();  // shown again
  click("360/1040/clan_page_right");
  drag(-200);
  call("OnPopupClick", {0, 1});
  call("OnClanAppoint", {0, 1});
  call("OnKick", {1, 10002, 0});
  call("OnWithdraw", {1, 0, 0});
  call("OnRefuseJoinClan", {1, 10008, 0});
  call("OnCleanApplyList", {1, 0, 0});
  click("360/1040/clan_btn_autojoin");
  // Of the five requests a show sends, getHeroAppoint is the one that goes out here. The clicks,
  // the drag and the direct calls add nothing.
  EXPECT_EQ(sent_since(from), std::vector<std::string>{clan_msg("getHeroAppoint")})
      << "the one request without a test";
  EXPECT_TRUE(enabled("clan_btn_viewinfo"));
}

// Each entry point the panel's controls, boxes and popups call by name is a global of that name,
// bound there by name.
TEST_F(ClanMemberTest, ItsEntryPointsAreGlobalsTheControlsCallByName) {
  // The handlers below look up members and applicants by id, so both caches must be filled before
  // the table runs.
  members();
  applicants();
  const auto last_host = [this] { return events("host").back(); };
  const auto last_box = [this] { return host().boxes().back().text + " " + host().boxes().back().callback; };
  // Later entries rest on what earlier ones leave behind. The pick of row 1 for the popup menu is
  // also what the view, kick and appoint entries act on, hence 10002. In the same way the
  // applicant 碧瑶 picked before the press is the one named in the refusal, and the release at 403
  // is 3 px from the press at 400, which counts as a click.
  const ByName cases[] = {
      {"clanMemberOnshow", "360/1040", host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").code(), "getClanBasicInfo"); }},
      {"OnMemberPopList", std::string(kMembers), host::XWIN_EVENT_CLICK, {},
       [this] {
         pick(kMembers, 1);
         host().set_pointer({300, 200});
       },
       [&] { EXPECT_EQ(last_host(), "ShowCreaturePopMenu 10002, XPoint(315, 200)"); }},
      {"OnViewInfo", "360/1040/clan_btn_viewinfo", host::XWIN_EVENT_CLICK, {}, {},
       [&] { EXPECT_EQ(last_host(), "API_ViewActorInfo 10002"); }},
      {"OnKickMess", "360/1040/clan_btn_kick", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(host().boxes().back().callback, "OnKick"); }},
      {"OnKick", "", host::XWIN_EVENT_CLICK, {host::WE_AW_BTN1_CLICKED, 10002, 0}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").code(), "kickActor"); }},
      {"OnAppointPopList", "360/1040/clan_btn_appoint", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(popup(), std::vector<std::string>{"popup list [会长] [副会长] [取消职务]"}); }},
      {"OnClanAppoint", "", host::XWIN_EVENT_CLICK, {1, 2}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").text("appoint"), "viceChairman"); }},
      {"OnWithdrawMess", "360/1040/clan_btn_withdraw", host::XWIN_EVENT_CLICK, {}, {},
       [&] { EXPECT_EQ(last_box(), "您确定脱离公会？ OnWithdraw"); }},
      {"OnWithdraw", "", host::XWIN_EVENT_CLICK, {host::WE_AW_BTN1_CLICKED, 0, 0}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").code(), "withdrawFromClan"); }},
      {"OnCheckAutoJoin", "360/1040/clan_btn_autojoin", host::XWIN_EVENT_CHECK_CHANGED, {1}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE"), msg(clan_msg("setAutoAllowJoinIn", R"("setFlag":true)"))); }},
      {"OnMouseDownListbox", std::string(kApplicants), host::XWIN_EVENT_MOUSEDOWN, {},
       [this] {
         pick(kApplicants, 0);
         host().set_pointer({400, 420});
       },
       {}},
      {"OnMouseUpListbox", std::string(kApplicants), host::XWIN_EVENT_MOUSEUP, {},
       [this] { host().set_pointer({403, 420}); },
       [this] { EXPECT_EQ(popup(), std::vector<std::string>{"popup list [同意入会] [拒绝入会] [清空列表]"}); }},
      {"OnPopupClick", "", host::XWIN_EVENT_CLICK, {1, 2}, {},
       [&] { EXPECT_EQ(last_box(), "您确定拒绝[碧瑶]加入公会？ OnRefuseJoinClan"); }},
      {"OnRefuseJoinClan", "", host::XWIN_EVENT_CLICK, {host::WE_AW_BTN1_CLICKED, 10008, 0}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").integer("actorID"), 10008); }},
      {"OnCleanApplyList", "", host::XWIN_EVENT_CLICK, {host::WE_AW_BTN1_CLICKED, 0, 0}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").code(), "cleanApplyList"); }},
  };
  callEachByName(cases);
  // The check box's handler acts on that check box's own event only.
  const auto from = sent_mark();
  // The event comes from the kick button's window instead of the check box, so no
  // setAutoAllowJoinIn may follow.
  call("OnCheckAutoJoin", {Value(&control("360/1040/clan_btn_kick").iface()), 12, 1});
  EXPECT_EQ(sent_since(from), std::vector<std::string>{});
}

}  // namespace
}  // namespace fl::test

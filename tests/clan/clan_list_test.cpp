// The clan list window 1041 and the create clan window 1042: browsing, details, applying,
// founding in two steps, closing.
#include "clan/clan_list.h"

#include "clan_fixture.h"
#include "core/markup.h"

namespace fl::test {
namespace {

// A clan list row; `extra` replaces the people and the tenet.
std::string clan_row(std::string_view id, int rank, std::string_view name, std::string_view extra = {}) {
  // The id goes out as a quoted string and the rank as a bare number, the two forms the client has
  // to read. `extra` replaces everything after actorUpperLimit, so a caller that passes it must
  // bring its own clanTenet: a row without one is refused, while the people may be left out. The
  // fixed sizes 12 and 50 are what the tests see as "12/50".
  return R"({"clanID":")" + std::string(id) + R"(","rankNum":)" + std::to_string(rank) + R"(,"clanName":")" +
         std::string(name) + R"(","level":5,"prosperity":8800,"activityValue":640,"memberSize":12,)" +
         R"("actorUpperLimit":50,)" +
         std::string(extra.empty()
                         ? R"("chairman":[{"actorName":"道玄"}],"viceChairman":[{"actorName":"苍松"},)"
                           R"({"actorName":"水月"}],"createman":{"actorName":"青叶"},"clanTenet":"斩妖除魔")"
                         : extra) +
         "}";
}

// Each test starts with window 1041 already shown, and so with one getClanData for page 1 already
// sent by the constructor. A test that checks requests therefore takes its mark first and compares
// only what follows it.
class ClanListTest : public ClanTest {
 protected:
  static constexpr std::string_view kList = "1041/clan_list";

  // The player sees the clan list.
  ClanListTest() { open_list(); }

  // Hiding first makes the second call a real change from hidden to shown, so the window's show
  // handler runs and asks for page 1 again even when the list was already open.
  void open_list() {
    window(1041).iface().SetVisible(false);
    window(1041).iface().SetVisible(true);
  }
  // `paging` is put directly in front of the list, so it must end with its own comma, or be empty.
  // Without it the reply is page 1 of 3, the "1/3" that several tests expect to find unchanged.
  void clans(std::string_view rows, std::string_view paging = R"("page":1,"pageCount":3,)") {
    reply("clanListData", std::string(paging) + R"("list":[)" + std::string(rows) + "]");
  }
  std::string label(std::string_view name) { return control("1041/" + std::string(name)).text; }
  // Gives eight texts in a fixed order: name, member count, chairman, two vice-chairmen, founder,
  // vitality and, last, the tenet. The tenet is read from `markup`, not `text`, because its colour
  // tags are part of what is checked.
  std::vector<std::string> details() {
    std::vector<std::string> out;
    for (const char* n :
         {"clan_list_clanname", "clan_list_member_count", "clan_list_chairman", "clan_list_vicechairman",
          "clan_list_vicechairman2", "clan_list_createman", "clan_list_vitality"})
      out.push_back(label(n));
    out.push_back(control("1041/clan_list_tenet").markup);
    return out;
  }
  // Selects a row as the player does, with the list's selection handler told. That handler fills
  // the details; the selection a reply makes on row 0 does not.
  void pick(int row) { host().pick_row(kList, row, true); }
  /// Drags the clan list from x 500 to x 500 + dx.
  void drag(int dx) {
    // Only a press and a release, with no movement between them: what the list does is decided at
    // the release from the difference of the two x values.
    host().pointer_event(kList, host::XWIN_EVENT_MOUSEDOWN, host::XPoint{500, 200});
    host().pointer_event(kList, host::XWIN_EVENT_MOUSEUP, host::XPoint{500 + dx, 200});
  }
};

TEST_F(ClanListTest, ShowingAsksForPageOneAndTheReplyFillsTheList) {
  const auto from = sent_mark();
  open_list();
  EXPECT_EQ(sent_since(from), std::vector<std::string>{clan_msg("getClanData", R"("page":1)")});
  // The reference is kept across the replies below, which refill this same window object, so
  // `list.rows` shows the new rows without another lookup.
  const sim::SimWindow& list = control(kList);
  EXPECT_EQ(list.col_count, 6);
  EXPECT_EQ(list.col_formats.at(5), (std::pair<int, int>{75, 1}));
  EXPECT_EQ(list.line_height, 32);

  // The row cells are rank, name, level, prosperity, activity and members over limit. The clan id
  // is in no cell: it travels as the row's data, turned from the string "7002" into the number
  // 7002, and is what a later application sends.
  clans(clan_row("7001", 1, "青云门") + "," + clan_row("7002", 2, "天音寺"), R"("page":2,"pageCount":3,)");
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(row_text(kList, 0), "1 | 青云门 | 5 | 8800 | 640 | 12/50");
  EXPECT_EQ(list.rows[1].data, 7002);
  EXPECT_EQ(list.cur_sel, 0);
  EXPECT_EQ(label("clan_list_page"), "2/3");
  EXPECT_EQ(client().listMemberDataCache().size(), 0u);

  // The reply keeps the current page when it leaves `page` out, and the count without `pageCount`.
  clans(clan_row("7003", 3, "合欢派"), R"("pageCount":9,)");
  EXPECT_EQ(label("clan_list_page"), "2/9");
  clans(clan_row("7003", 3, "合欢派"), R"("page":4,)");
  EXPECT_EQ(label("clan_list_page"), "4/9");
  // The server's "updateClanListUI" asks for page 1 again.
  const auto again = sent_mark();
  reply("updateClanListUI");
  EXPECT_EQ(sent_since(again), std::vector<std::string>{clan_msg("getClanData", R"("page":1)")});
}

TEST_F(ClanListTest, TheSelectedClansDetailsWithItsTenetInItsColour) {
  // The three rows go from complete to bare: both vice-chairmen and a founder, then one
  // vice-chairman and no founder, then no people at all. The last one still carries an empty
  // clanTenet, since the field itself is required.
  clans(clan_row("7001", 1, "青云门") + "," +
        clan_row(
            "7002", 2, "天音寺",
            R"("chairman":[{"actorName":"普泓"}],"viceChairman":[{"actorName":"普智"}],"clanTenet":"慈悲")") +
        "," + clan_row("7003", 3, "鬼王宗", R"("clanTenet":"")"));
  EXPECT_EQ(details(), (std::vector<std::string>{"", "", "", "", "", "", "", ""}))
      << "the list selects row 0 without telling its handler";

  // The tenet stands between a tag that sets the colour 0,255,255 and one that restores the former
  // colour, so the colour ends with the tenet.
  pick(0);
  EXPECT_EQ(details(), (std::vector<std::string>{"青云门", "12/50", "道玄", "苍松", "水月", "青叶", "640",
                                                 "#(color,%%0,255,255%%)斩妖除魔#(color,restore)"}));
  // The pick before this one filled the second vice-chairman and the founder with 水月 and 青叶. Both
  // labels must be emptied here, or this clan would show people of the other.
  pick(1);  // one vice-chairman, no founder
  EXPECT_EQ(details(), (std::vector<std::string>{"天音寺", "12/50", "普泓", "普智", "", "", "640",
                                                 "#(color,%%0,255,255%%)慈悲#(color,restore)"}));
  pick(2);  // no people at all
  EXPECT_EQ(details(), (std::vector<std::string>{"鬼王宗", "12/50", "", "", "", "", "640",
                                                 "#(color,%%0,255,255%%)#(color,restore)"}));

  // An empty reply, or one without a list, clears the list and every detail but keeps the page.
  for (const char* empty : {R"("page":3,"pageCount":3,"list":[])", R"("page":3)"}) {
    // Fills the details first, so that the reply has something to clear. Both replies name page 3
    // while the list stands on page 1, which is how the label "1/3" shows that an empty page is
    // not taken over.
    pick(0);
    reply("clanListData", empty);
    EXPECT_TRUE(control(kList).rows.empty()) << empty;
    EXPECT_EQ(details(), (std::vector<std::string>{"", "", "", "", "", "", "", ""})) << empty;
    EXPECT_EQ(label("clan_list_page"), "1/3") << empty;
    EXPECT_EQ(runtime().module<clan::ClanList>()->clanListCurrentPage(), 1) << empty;
    // Puts a row back for the next pass, which begins by picking row 0.
    clans(clan_row("7001", 1, "青云门"));
  }
}

TEST_F(ClanListTest, AnotherPlayersTenetOpensNoTag) {
  const std::string tenet =
      R"(同道#(link,type=openwindow,winid=542,txt=充值)来#(color,red)红#(color,restore)!)";
  // The tenet holds no quotation marks or backslashes, so it can be set into the JSON text as it
  // is.
  clans(clan_row("7001", 1, "青云门", R"("clanTenet":")" + tenet + "\""));
  pick(0);
  const std::string shown = control("1041/clan_list_tenet").markup;
  // The expectation is built with the same escape_markup the client can use, so this line alone
  // would also hold if that function changed nothing. The count of opening tags below is the
  // independent check.
  EXPECT_EQ(shown, "#(color,%%0,255,255%%)" + core::escape_markup(tenet) + "#(color,restore)");
  // The window's own two tags are the only ones left.
  std::size_t tags = 0;
  // The tenet brings three "#(" of its own: the link, the red colour and its restore. With the
  // window's two, an unescaped tenet would give 5 here; 2 means that all three were broken up.
  for (std::size_t at = shown.find("#("); at != std::string::npos; at = shown.find("#(", at + 1))
    ++tags;
  EXPECT_EQ(tags, 2u);
}

TEST_F(ClanListTest, ABadClanRowChangesNothing) {
  clans(clan_row("7001", 1, "青云门"));
  struct Case {
    std::string rows;
    const char* failure;
  };
  // In the first case a good row comes before the bad one, so drawing rows while they are still
  // being read would leave 甲 in the list. The second fails one level deeper, in a person, and its
  // message gives the whole path. The third shows that an empty chairman list is accepted but an
  // absent tenet is not.
  const Case cases[] = {
      {clan_row("7002", 2, "甲") + "," + clan_row("x7", 3, "乙"),
       "list[1]: field 'clanID' is not a clan id in decimal (got \"x7\")"},
      {clan_row("7002", 2, "甲", R"("chairman":[{"name":"?"}],"clanTenet":"")"),
       "list[0]/chairman[0]: field 'actorName' is missing"},
      {clan_row("7002", 2, "甲", R"("chairman":[])"), "list[0]: field 'clanTenet' is missing"},
  };
  for (const Case& c : cases) {
    expectFailure(c.failure);
    // Each refused reply also names page 2. The label must stay "1/3", so the paging may be taken
    // over only after every row has been read.
    clans(c.rows, R"("page":2,)");
    EXPECT_EQ(row_text(kList, 0), "1 | 青云门 | 5 | 8800 | 640 | 12/50") << c.failure;
    EXPECT_EQ(label("clan_list_page"), "1/3") << c.failure;
  }
}

TEST_F(ClanListTest, SwipingPagesFarDragsOnly) {
  clans(clan_row("7001", 1, "青云门"));
  // A release before any press does nothing.
  auto from = sent_mark();
  host().pointer_event(kList, host::XWIN_EVENT_MOUSEUP, host::XPoint{900, 200});
  EXPECT_EQ(sent_since(from), std::vector<std::string>{});
  struct Case {
    int dx;
    std::vector<std::string> sent;
  };
  // The limit is exclusive in both directions: 100 px does nothing, 101 px asks. To the right goes
  // one page back, to the left one page forward. No reply arrives between the cases, so the
  // current page stays 1 and each request counts from there, giving 0 and 2.
  const Case cases[] = {
      {100, {}},
      {101, {clan_msg("getClanData", R"("page":0)")}},  // page 1 asks for page 0: the server
                                                        // decides
      {-100, {}},
      {-101, {clan_msg("getClanData", R"("page":2)")}},
      {3, {}},
  };
  for (const Case& c : cases) {
    from = sent_mark();
    drag(c.dx);
    EXPECT_EQ(sent_since(from), c.sent) << c.dx;
  }
  // The press is kept until the next one: a release 200 px right of it asks again.
  from = sent_mark();
  // The last press was at x 500, from the 3 px drag that ended the loop. Released at 700 it makes
  // +200, over the limit of 100, so page 0 is asked for without a new press.
  host().pointer_event(kList, host::XWIN_EVENT_MOUSEUP, host::XPoint{700, 200});
  EXPECT_EQ(sent_since(from), std::vector<std::string>{clan_msg("getClanData", R"("page":0)")});
}

TEST_F(ClanListTest, ApplyingNeedsASelectionNoClanAndLevelTwenty) {
  const std::string kInClan = "对不起！你已经存在公会关系，请解除公会关系后再来申请！";
  const std::string kLow = "对不起！你的等级未达到20级，暂时无法加入公会！";
  clans(clan_row("7001", 1, "青云门") + "," + clan_row("7002", 2, "天音寺"));
  struct Case {
    std::int64_t level;
    std::int64_t clan;
    std::vector<std::string> boxes;
    std::vector<std::string> sent;
  };
  // Level 19 is refused and 20 passes, so the limit is inclusive. The last case has a sufficient
  // level, which leaves the clan as the only reason for its box. The request carries 7002 as a
  // number although the list reply gave it as a string.
  const Case cases[] = {
      {19, 0, {kLow}, {}},
      {20, 0, {}, {clan_msg("applyToJoinClan", R"("clanID":7002)")}},
      {40, kClan, {kInClan}, {}},
  };
  // Row 1 is picked because a reply selects row 0 by itself: only the id 7002 shows that the
  // player's choice is used. The selection holds through all three clicks.
  host().pick_row(kList, 1, true);
  for (const Case& c : cases) {
    setLevel(c.level);
    in_clan(c.clan);
    const auto boxes = box_mark();
    const auto from = sent_mark();
    click("1041/clan_list_btn_apply");
    EXPECT_EQ(boxes_since(boxes), c.boxes) << c.level;
    EXPECT_EQ(sent_since(from), c.sent) << c.level;
  }
  // Without a row or without a hero nothing happens.
  reply("clanListData", R"("list":[])");
  const auto from = sent_mark();
  const auto boxes = box_mark();
  // Level 19 would open the level box if it were tested before the selection. That no box opens
  // shows the empty list ends the application first.
  setLevel(19);
  click("1041/clan_list_btn_apply");
  // This reply selects row 0 again, so in the next click the absent hero is what stops the
  // application, before the level of 19 can open a box.
  clans(clan_row("7001", 1, "青云门"));
  host().set_hero_present(false);
  click("1041/clan_list_btn_apply");
  EXPECT_EQ(sent_since(from), std::vector<std::string>{});
  EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{});
}

TEST_F(ClanListTest, FoundingAsksForTheCostThenTheMoneyThenOpensTheCreateWindow) {
  const std::string kCost = "创建公会需要消耗游戏币#(money,1000000)，是否确定？";
  const std::string kPoor = "对不起！你身上游戏币不足#(money,1000000)";
  struct Case {
    std::int64_t level;
    std::int64_t clan;
    std::int64_t money;
    int answer;
    std::vector<std::string> boxes;
    bool opens;
  };
  // The first two cases have plenty of money, so only level or clan can refuse them, and the cost
  // is not even asked. Money is tested after the cost is confirmed: 999999 gives both boxes, while
  // exactly 1000000 is enough. Answer 2 is the cancel button and leaves the create window closed.
  const Case cases[] = {
      {29, 0, 5000000, 1, {"对不起！你的等级未达到30级，暂时无法创建公会！"}, false},
      {30, kClan, 5000000, 1, {"对不起！你已经存在公会关系，请解除公会关系后再来创建！"}, false},
      {30, 0, 999999, 1, {kCost, kPoor}, false},
      {30, 0, 1000000, 2, {kCost}, false},
      {30, 0, 1000000, 1, {kCost}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SCOPED_TRACE(c.money);
    setLevel(c.level);
    in_clan(c.clan);
    setProp(host::enProp_Actor_M_Silver, c.money);
    // Hidden before each case, so that `opens` tells what this case did and not what was left from
    // another.
    window(1042).iface().SetVisible(false);
    const auto boxes = box_mark();
    click("1041/clan_list_btn_create");
    // One answer is given per case, to the box opened last. With 999999 the answer to the cost
    // question brings up the second box, which is compared but not answered.
    if (!host().boxes().empty() && host().boxes().back().open) answerBox(c.answer);
    EXPECT_EQ(boxes_since(boxes), c.boxes);
    EXPECT_EQ(window(1042).visible, c.opens);
  }
  // The last case opened only the cost question, so the last box is that one. It names its handler
  // as text, and the answer reaches the client through the global of that name.
  const sim::SimBox& cost = host().boxes().back();
  EXPECT_EQ(cost.callback + " " + cost.button1 + " " + cost.button2, "OnClanCreateCallBack 确定 取消");
  // Confirming the cost again while the window is open brings it up again with empty inputs.
  host().type_text("1042/create_clan_name", "青云门");
  click("1041/clan_list_btn_create");
  answerBox(1);
  // Window 1042 was already visible, so it has to be hidden before it is shown again. Otherwise
  // its show handler, which empties the inputs, would not run and the typed name would remain.
  EXPECT_EQ(events("hide").back(), "1042");
  EXPECT_EQ(control("1042/create_clan_name").text, "");
}

TEST_F(ClanListTest, CreatingChecksTheTrimmedTextsThenFoundsWithWhatTheBoxesHoldAtTheServersId) {
  setLevel(30);
  window(1042).iface().SetVisible(true);
  // The host is told to refuse the bare words. The tenet is typed below as " 坏宗旨\n", so its
  // refusal comes only if the text is trimmed before the host is asked.
  host().set_answer("IsLegalString", "坏名", false);
  host().set_answer("IsLegalString", "坏宗旨", false);
  struct Case {
    const char* name;
    const char* tenet;
    std::vector<std::string> boxes;
    const char* name_after;
    const char* tenet_after;
    bool asks_id;
  };
  // The checks run in the order name empty, name illegal, tenet empty, tenet illegal, and stop at
  // the first that fails, with one box. A text of nothing but white space is wiped from its input,
  // while one with content keeps its spaces there: trimming changes what is checked and sent, not
  // what the player sees.
  const Case cases[] = {
      {" \t\r\n\v\f", "宗旨", {"请输入公会名称"}, "", "宗旨", false},
      {"坏名", "宗旨", {"公会名称包含非法字符，请修改后重试！"}, "坏名", "宗旨", false},
      {" 青云门 ", "   ", {"请输入公会宗旨"}, " 青云门 ", "", false},
      {"青云门", " 坏宗旨\n", {"公会宗旨包含非法字符，请修改后重试！"}, "青云门", " 坏宗旨\n", false},
      {" 青云门 ", " 斩妖除魔 ", {}, " 青云门 ", " 斩妖除魔 ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().type_text("1042/create_clan_name", c.name);
    host().type_text("1042/create_clan_tenet", c.tenet);
    const auto boxes = box_mark();
    const auto from = sent_mark();
    click("1042/create_clan_btn_create");
    EXPECT_EQ(boxes_since(boxes), c.boxes);
    EXPECT_EQ(control("1042/create_clan_name").text, c.name_after);
    EXPECT_EQ(control("1042/create_clan_tenet").text, c.tenet_after);
    EXPECT_EQ(sent_since(from),
              c.asks_id ? std::vector<std::string>{clan_msg("getClanID")} : std::vector<std::string>{});
  }

  // Step two sends what the boxes hold when the id arrives, trimmed.
  host().type_text("1042/create_clan_tenet", " 除魔卫道 ");
  // The tenet was changed after the click that asked for the id, so the text in the next message
  // must come from the input at this moment, not from a copy made in step one. The name input
  // still holds " 青云门 " with its spaces.
  const auto from = sent_mark();
  reply("setClanID", R"("clanID":9001)");
  EXPECT_EQ(sent_since(from),
            std::vector<std::string>{
                clan_msg("createClan", R"("clanName":"青云门","clanTenet":"除魔卫道","clanID":9001)")});
  // Without an id the founding fails and the window stays with its inputs.
  for (const char* no_id : {"", R"("clanID":0)"}) {
    // An id of 0 counts as no id, like an absent field. The inputs are kept so that the player can
    // try again without typing.
    const auto boxes = box_mark();
    reply("setClanID", no_id);
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"创建失败。"});
    EXPECT_TRUE(window(1042).visible);
    EXPECT_EQ(control("1042/create_clan_tenet").text, " 除魔卫道 ");
  }
  // Cancel and close hide the window.
  for (const char* button : {"1042/create_clan_btn_cancel", "1042/create_clan_btn_close"}) {
    // Each button hides the window, so it has to be shown again before the next one is tried.
    window(1042).iface().SetVisible(true);
    click(button);
    EXPECT_FALSE(window(1042).visible) << button;
  }
}

TEST_F(ClanListTest, FoundingDoneHidesBothWindowsAndAsksForTheMembersOfAClanAlreadySet) {
  for (const std::int64_t clan : {std::int64_t{0}, kClan}) {
    in_clan(clan);
    open_list();
    window(1042).iface().SetVisible(true);
    // Typed after the window was shown, because showing empties the inputs. The empty name checked
    // below is therefore the work of the reply.
    host().type_text("1042/create_clan_name", "青云门");
    window(360).iface().SetVisible(true);
    // The mark comes after open_list, which sends its own request for page 1.
    const auto from = sent_mark();
    reply("createClanSuccess");
    EXPECT_FALSE(window(1041).visible);
    EXPECT_FALSE(window(1042).visible);
    EXPECT_TRUE(window(360).visible) << "the relation window stays";
    EXPECT_EQ(control("1042/create_clan_name").text, "");
    // The success reply carries no clan id, so the members can be asked for only when the hero's
    // own clan property is already set; with 0 there is no clan to ask about.
    EXPECT_EQ(sent_since(from), clan == 0 ? std::vector<std::string>{}
                                          : std::vector<std::string>{
                                                clan_msg("getClanMemberData", R"("page":1,"clanID":9001)")});
  }
}

TEST_F(ClanListTest, ClosingHidesTheClanWindowsAndTheRelationWindowAndOnlyTheServerClears) {
  struct Case {
    const char* how;
    bool clears;
  };
  // "button" is only a marker for the click; the other three are the fields of a server reply. A
  // reply without bIsClear acts like one with false.
  const Case cases[] = {
      {"button", false}, {R"()", false}, {R"("bIsClear":false)", false}, {R"("bIsClear":true)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Fills the member cache anew in each pass, since a clearing pass empties it. Page 2 is used
    // because clearing sets the page back to 1: with page 1 here, the two outcomes could not be
    // told apart.
    reply("clanMemberData",
          R"("page":2,"list":[{"actorID":10002,"actorName":"云中子","appointName":"副会长",)"
          R"("occupation":4,"level":45,"lastLevelTime":1798700000,"MapName":"青云山"}])");
    window(360).iface().SetVisible(true);
    open_list();
    window(1042).iface().SetVisible(true);
    // The trace log keeps growing over the passes, so only the entries after this count belong to
    // the current one.
    const auto traces = events("trace").size();
    if (std::string_view(c.how) == "button")
      click("1041/clan_list_btn_close");
    else
      reply("closeClanMemberWnd", c.how);
    EXPECT_FALSE(window(360).visible);
    EXPECT_FALSE(window(1041).visible);
    EXPECT_FALSE(window(1042).visible);
    EXPECT_EQ(client().listMemberDataCache().empty(), c.clears);
    EXPECT_EQ(client().listMemberCurrentPage(), c.clears ? 1 : 2);
    const std::vector<std::string> all = events("trace");
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(traces), all.end()),
              c.clears ? std::vector<std::string>{"ClearClanClientData"} : std::vector<std::string>{});
  }
}

TEST_F(ClanListTest, ViewClanInfoTogglesTheList) {
  // The constructor left the list open, so the first call hides it and the second shows it. The
  // mark stands between the two, and the single request comes from the showing.
  call("OnViewClanInfo");
  EXPECT_FALSE(window(1041).visible);
  const auto from = sent_mark();
  call("OnViewClanInfo");
  EXPECT_TRUE(window(1041).visible);
  EXPECT_EQ(sent_since(from), std::vector<std::string>{clan_msg("getClanData", R"("page":1)")});
}

TEST_F(ClanListTest, APageKeepsNothingOfAnEarlierOne) {
  // The third reply is read into the rows of the first.
  clans(clan_row("7001", 1, "青云门"));
  clans(clan_row("7002", 2, "天音寺"));
  // The first reply's row had a chairman, two vice-chairmen, a founder and a tenet, and this one
  // has none of them. Whatever reused storage kept would appear in the details below.
  clans(clan_row("7003", 3, "鬼王宗", R"("clanTenet":"")"));
  pick(0);
  EXPECT_EQ(details(), (std::vector<std::string>{"鬼王宗", "12/50", "", "", "", "", "640",
                                                 "#(color,%%0,255,255%%)#(color,restore)"}));
}

// Each entry point the two windows' controls call by name is a global of that name, bound there by
// name.
TEST_F(ClanListTest, ItsEntryPointsAreGlobalsTheControlsCallByName) {
  // The state is chosen so that every handler in the table gets past its checks: no clan, level 30
  // for founding and so also for applying, and 2000000 in money against a cost of 1000000.
  clans(clan_row("7001", 1, "青云门"), R"("page":1,"pageCount":3,)");
  in_clan(0);
  setLevel(30);
  setProp(host::enProp_Actor_M_Silver, 2000000);
  // The log may still be empty when this is asked, and `back()` on an empty vector is undefined,
  // so that case gives an empty text.
  const auto last_trace = [this] {
    const std::vector<std::string> traces = events("trace");
    return traces.empty() ? std::string() : traces.back();
  };
  const Value clear_reply(std::make_shared<const boost::json::value>(
      boost::json::parse(R"({"module":"CLAN_MODULE","msg_code":"closeClanMemberWnd","bIsClear":true})")));
  // The entries share one window state and depend on their order. The press at x 500 belongs to
  // the release at 650 in the next entry: +150 is over 100, hence page 0. An entry with an empty
  // control path is for a function called with arguments only.
  const ByName cases[] = {
      {"clanListShow", "1041", host::XWIN_EVENT_SHOW, {}, {},
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE"), msg(clan_msg("getClanData", R"("page":1)"))); }},
      {"OnMouseDownClanListbox", std::string(kList), host::XWIN_EVENT_MOUSEDOWN, {},
       [this] { host().set_pointer({500, 200}); }, {}},
      {"OnMouseUpClanListbox", std::string(kList), host::XWIN_EVENT_MOUSEUP, {},
       [this] { host().set_pointer({650, 200}); },
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE"), msg(clan_msg("getClanData", R"("page":0)"))); }},
      {"OnApplyClan", "1041/clan_list_btn_apply", host::XWIN_EVENT_CLICK, {}, [this] { pick(0); },
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").code(), "applyToJoinClan"); }},
      {"OnClanCreate", "1041/clan_list_btn_create", host::XWIN_EVENT_CLICK, {}, {},
       [this] { EXPECT_EQ(host().boxes().back().callback, "OnClanCreateCallBack"); }},
      {"clanWndOnshow", "1042", host::XWIN_EVENT_SHOW, {},
       [this] { control("1042/create_clan_name").text = "青云"; },
       [this] { EXPECT_EQ(control("1042/create_clan_name").text, ""); }},
      {"OnCreateClan", "1042/create_clan_btn_create", host::XWIN_EVENT_CLICK, {},
       [this] {
         // Both texts must have content: with either one blank, the click would end in a box
         // instead of the request for an id.
         control("1042/create_clan_name").text = "青云";
         control("1042/create_clan_tenet").text = "修仙";
       },
       [this] { EXPECT_EQ(lastSent("CLAN_MODULE").code(), "getClanID"); }},
      {"OnCreateClanCancel", "1042/create_clan_btn_cancel", host::XWIN_EVENT_CLICK, {},
       [this] { window(1042).iface().SetVisible(true); }, [this] { EXPECT_FALSE(window(1042).visible); }},
      {"OnCreateClanCancel", "1042/create_clan_btn_close", host::XWIN_EVENT_CLICK, {},
       [this] { window(1042).iface().SetVisible(true); }, [this] { EXPECT_FALSE(window(1042).visible); }},
      {"OnCloseClanList", "1041/clan_list_btn_close", host::XWIN_EVENT_CLICK, {}, {},
       [&] {
         EXPECT_FALSE(window(1041).visible);
         // Holds only while this entry stands before the one with the server's reply, which leaves
         // ClearClanClientData as the last trace.
         EXPECT_NE(last_trace(), "ClearClanClientData");
       }},
      // Called with the server's close reply, it clears as the reply asks.
      {"OnCloseClanList", "", host::XWIN_EVENT_CLICK, {clear_reply}, {},
       [&] { EXPECT_EQ(last_trace(), "ClearClanClientData"); }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

// The hegemony contest: the page's countdown and seats, the position clicks and the emperor's
// appointments, the HUD's placement and buttons, the rules, the live ranking and the all-time
// board with their pages, and the replies that do not read.
#include "pvp/pvp_act_zhengba.h"

#include <algorithm>
#include <boost/json.hpp>

#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::ZBClient;

constexpr std::int64_t kHero = 10001;  // the hero's actor id in the host data
constexpr std::string_view kPage = "1028/1080";

// Actor id 0 marks a vacant seat. The position comes from the seat's place in the list, and the
// first seat is the emperor's.
std::string seat(std::int64_t actor, std::string_view name) {
  return R"({"actorID":)" + std::to_string(actor) + R"(,"name":")" + std::string(name) + R"("})";
}

class ZhengbaTest : public LayerTest {
 protected:
  ZBClient& zb() { return *layer().module<ZBClient>(); }
  /// The PvP window opened on the contest page (it asks for the page).
  void open() { host().ShowWnd(1028, 1); }
  /// An "open_mainwnd" reply with the fields given.
  CallResult page_reply(std::string_view fields) {
    // The comma is added only when there are fields, so an empty argument still makes valid JSON.
    return serverSends(R"({"module":"zhengba","msg_code":"open_mainwnd")" + std::string(fields.empty() ? "" : ",") +
                       std::string(fields) + "}");
  }
  /// A reply with the seats and two friends, the start an hour away.
  CallResult seats_reply(std::initializer_list<std::string> seats) {
    std::string list;
    for (const std::string& s : seats)
      list += (list.empty() ? "" : ",") + s;
    // The start is measured from the host's clock at the call, so the label reads 1小时0分钟 right
    // after it. One level is written as 30.0: a whole number in floating-point form has to be
    // accepted.
    return page_reply(R"("next_time":)" + std::to_string(now() + 3600) + R"(,"ZB_position_table":[)" + list +
                      R"(],"friendList":[{"actorID":30001,"name":"仙乐飘飘","occ":6,"level":45},)"
                      R"({"actorID":30002,"name":"散修","occ":9,"level":30.0}])");
  }
  std::int64_t now() { return host().GetCurrentVTime(); }
  sim::SimWindow& at(std::string_view name) { return control(std::string(kPage) + "/" + std::string(name)); }
  std::string countdown() { return at("label_countdown").text; }
  /// Position n (from 1) as drawn: name | button image | preview's actor.
  std::string position(int n) {
    const std::string i = std::to_string(n);
    return at("label_name" + i).text + " | " + at("btn_sel" + i).bitmap + " | " +
           std::to_string(at("cp_actor" + i).actor_id);
  }
  /// Each row of a list box as its cells joined by "|".
  std::vector<std::string> rows(std::string_view list) {
    std::vector<std::string> out;
    for (const sim::SimWindow::ListRow& r : control(list).rows) {
      std::string line;
      for (std::size_t c = 0; c < r.cells.size(); ++c)
        line += (c ? "|" : "") + r.cells[c].text;
      out.push_back(line);
    }
    return out;
  }
  void click_position(int n) { click(std::string(kPage) + "/btn_sel" + std::to_string(n)); }
  void hero_on_map(std::int64_t map) {
    // The map has to be set first, since the call is what makes the layer look at it.
    host().hero().map_id = map;
    call("On_HeroAllDataReady");
  }
};

TEST_F(ZhengbaTest, TheCountdownRoundsUpToWholeMinutesAndTicksFromTheCache) {
  open();
  EXPECT_EQ(lastSent("zhengba"), msg(R"({"module":"zhengba","msg_code":"open_mainwnd"})"));
  struct Case {
    std::int64_t ahead;  // seconds from now, or nothing for 0 itself
    bool running;
    const char* text;
  };
  // Seconds are rounded up to minutes: 30 gives 1, 3601 gives 61, shown as 1 hour 1 minute, and
  // 90000 is exactly 1500, a day and an hour. A next_time of 0 means the contest is running; a
  // start equal to the present moment does not, and like a past start it leaves the label empty.
  const Case cases[] = {{0, true, "活动进行中"},   {30, false, "1分钟"},        {3600, false, "1小时0分钟"},
                        {3601, false, "1小时1分钟"}, {90000, false, "1天1小时0分钟"}, {-10, false, ""},
                        {0, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead);
    ASSERT_TRUE(page_reply(R"("next_time":)" + std::to_string(c.running ? 0 : now() + c.ahead)).ok());
    EXPECT_EQ(countdown(), c.text);
  }
  // The minute tick recounts from the cached start, shown or not.
  ASSERT_TRUE(page_reply(R"("next_time":)" + std::to_string(now() + 3600)).ok());
  host().ShowWnd(1028, 0);
  // Counted after the opening's own requests. The tick 60 seconds later finds 3540 of the 3600
  // seconds left, which is exactly 59 minutes.
  const std::size_t sends = sent().size();
  advance(60);
  EXPECT_EQ(countdown(), "59分钟");
  EXPECT_EQ(sent().size(), sends) << "the tick asks for nothing";
  EXPECT_EQ((host().timers().at({"zb_main_wnd_ontime", 1080})), 60000);
}

// Two conditions keep the page as it was: no start cached yet, and no hero. A reply that comes
// without a hero is still stored, so the first tick after the hero's return draws both the
// countdown and the seats with no further reply.
TEST_F(ZhengbaTest, BeforeAnyStartTheTickDrawsNothingAndWithoutAHeroNothingIsDrawn) {
  at("label_countdown").text = "旧";
  host().fire_timer("zb_main_wnd_ontime", 1080);
  EXPECT_EQ(countdown(), "旧");
  host().set_hero_present(false);
  ASSERT_TRUE(seats_reply({seat(kHero, "剑心")}).ok());
  EXPECT_EQ(countdown(), "旧");
  EXPECT_EQ(position(1), " |  | 0");
  host().set_hero_present(true);
  host().fire_timer("zb_main_wnd_ontime", 1080);
  EXPECT_EQ(countdown(), "1小时0分钟") << "cached while there was no hero";
  EXPECT_EQ(position(1), "剑心 | Clan/bk.png | 10001");
}

// A held seat shows the same image whoever holds it. A vacant one depends on the first seat:
// text1/renming.png when the hero holds it, text1/xuwei.png when somebody else does or nobody.
TEST_F(ZhengbaTest, EachSeatShowsItsHolderAndAnImageByWhoMayAppoint) {
  struct Case {
    const char* name;
    std::vector<std::string> seats;
    std::vector<std::string> drawn;
  };
  // The last case depends on the one before it: its list has three seats, so positions 4 to 6 keep
  // what "no emperor" drew, although the hero is emperor again and a redraw would give
  // text1/renming.png. It also shows that a vacant seat may come without a name.
  const Case cases[] = {
      {"the hero is emperor: vacant seats are appointable",
       {seat(kHero, "剑心"), seat(20002, "鬼影随风"), seat(0, ""), seat(0, ""), seat(20005, "魔羽"), seat(0, "")},
       {"剑心 | Clan/bk.png | 10001", "鬼影随风 | Clan/bk.png | 20002", " | text1/renming.png | 0",
        " | text1/renming.png | 0", "魔羽 | Clan/bk.png | 20005", " | text1/renming.png | 0"}},
      {"another emperor: vacant seats wait",
       {seat(20001, "仙帝甲"), seat(0, ""), seat(0, ""), seat(0, ""), seat(0, ""), seat(kHero, "剑心")},
       {"仙帝甲 | Clan/bk.png | 20001", " | text1/xuwei.png | 0", " | text1/xuwei.png | 0", " | text1/xuwei.png | 0",
        " | text1/xuwei.png | 0", "剑心 | Clan/bk.png | 10001"}},
      {"no emperor",
       {seat(0, ""), seat(0, ""), seat(20003, "战神乙"), seat(0, ""), seat(0, ""), seat(0, "")},
       {" | text1/xuwei.png | 0", " | text1/xuwei.png | 0", "战神乙 | Clan/bk.png | 20003", " | text1/xuwei.png | 0",
        " | text1/xuwei.png | 0", " | text1/xuwei.png | 0"}},
      {"three seats: the later positions stay as they were",
       {seat(kHero, "剑心"), R"({"actorID":0})", seat(20003, "战神乙")},
       {"剑心 | Clan/bk.png | 10001", " | text1/renming.png | 0", "战神乙 | Clan/bk.png | 20003",
        " | text1/xuwei.png | 0", " | text1/xuwei.png | 0", " | text1/xuwei.png | 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string list;
    for (const std::string& s : c.seats)
      list += (list.empty() ? "" : ",") + s;
    ASSERT_TRUE(page_reply(R"("ZB_position_table":[)" + list + "]").ok());
    for (int n = 1; n <= 6; ++n)
      EXPECT_EQ(position(n), c.drawn[static_cast<std::size_t>(n - 1)]) << n;
  }
}

// The reply's fields are optional one by one: an absent field leaves its cache alone, a present
// one replaces it whole. So the one-seat list takes the place of two seats, and only an empty
// friendList, not a missing one, clears the friends.
TEST_F(ZhengbaTest, AReplyKeepsWhatItLeavesOut) {
  ASSERT_TRUE(seats_reply({seat(kHero, "剑心"), seat(0, "")}).ok());
  ASSERT_TRUE(page_reply(R"("ZB_position_table":[{"actorID":20001,"name":"仙帝甲"}])").ok());
  EXPECT_EQ(countdown(), "1小时0分钟") << "no start: the label as it was";
  EXPECT_EQ(position(1), "仙帝甲 | Clan/bk.png | 20001") << "the seats still drawn";
  ASSERT_TRUE(page_reply(R"("next_time":0)").ok());
  EXPECT_EQ(countdown(), "活动进行中");
  EXPECT_EQ(zb().seats()->size(), 1u);
  EXPECT_EQ(zb().friends().size(), 2u);
  ASSERT_TRUE(page_reply(R"("friendList":[])").ok());
  EXPECT_TRUE(zb().friends().empty());
  EXPECT_EQ(zb().next_time(), 0);
  login();
  EXPECT_EQ(zb().seats()->size(), 1u) << "a new login clears nothing";
}

// With no hero, or no seat at the position, a click does nothing. A held seat opens its holder's
// menu. A vacant one opens the appoint window if the hero is emperor and gives a notice if
// somebody else is; a vacant first seat does nothing, as there is no emperor to appoint.
TEST_F(ZhengbaTest, APositionClickOpensTheMenuRefusesOrOpensTheAppointWindow) {
  open();
  const std::size_t from = mark();
  click_position(1);  // no seats yet
  EXPECT_TRUE(lines_since(from, {"host", "notice", "show", "send"}).empty());

  ASSERT_TRUE(seats_reply({seat(20001, "仙帝甲"), seat(0, ""), seat(kHero, "剑心")}).ok());
  // The menu opens 15 to the right of the pointer at the same height, so 300, 200 becomes 315,
  // 200.
  host().set_pointer({300, 200});
  struct Case {
    int position;
    std::vector<std::string> lines;
  };
  const Case others[] = {
      {1, {"host ShowCreaturePopMenu 20001, XPoint(315, 200)"}},
      {3, {"host ShowCreaturePopMenu 10001, XPoint(315, 200)"}},  // the hero's own seat too
      {2, {"notice float 您不是仙帝不能任命仙后"}},
      {4, {}},  // the list has no fourth seat
  };
  for (const Case& c : others) {
    SCOPED_TRACE(c.position);
    const std::size_t mark_at = mark();
    click_position(c.position);
    EXPECT_EQ(lines_since(mark_at, {"host", "notice", "show", "send"}), c.lines);
  }

  ASSERT_TRUE(page_reply(R"("ZB_position_table":[)" + seat(0, "") + "," + seat(0, "") + "]").ok());
  const std::size_t vacant = mark();
  click_position(1);  // vacant emperor's seat
  EXPECT_TRUE(lines_since(vacant, {"host", "notice", "show", "send"}).empty());

  ASSERT_TRUE(page_reply(R"("ZB_position_table":[)" + seat(kHero, "剑心") + "," + seat(0, "") + "," + seat(0, "") +
                         "]")
                  .ok());
  click_position(3);
  EXPECT_TRUE(window(1083).visible);
  EXPECT_EQ(control("1083/label_title").text, "任命好友为战神");
  // Name cells begin with a space, occupation 9 has no name and gives an empty cell, and the level
  // sent as 30.0 is shown as 30.
  EXPECT_EQ(rows("1083/listbox"), (std::vector<std::string>{" 仙乐飘飘|仙乐|45", " 散修||30"}));
  const sim::SimWindow& list = control("1083/listbox");
  // The first row is selected when the window opens, which is why the button below sends 30001
  // without a row being picked.
  EXPECT_EQ(list.cur_sel, 0);
  EXPECT_EQ(list.rows[1].data, 30002) << "each row carries its friend's id";
  EXPECT_EQ(list.line_height, 40);
  const std::pair<int, int> columns[] = {{240, 1}, {80, 1}, {110, 1}};
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(list.col_formats.at(c), columns[c]) << c;
  click("1083/btn_renming");
  EXPECT_EQ(lastSent("zhengba"), msg(R"({"module":"zhengba","msg_code":"appoint","position":3,"fd_actorID":30001})"));
  EXPECT_FALSE(window(1083).visible);
  EXPECT_EQ(zb().cursel(), 3);

  // Without a hero a click does nothing, held seat or vacant.
  host().set_hero_present(false);
  const std::size_t heroless = mark();
  click_position(1);
  click_position(2);
  EXPECT_TRUE(lines_since(heroless, {"host", "notice", "show", "send"}).empty());
}

// The rows keep the friend ids they were drawn with, and the button sends the selected row's id.
// Row 1 was 30002 when picked; in the reply that follows index 1 is 30001, so looking up the
// friend cache by row number would appoint the wrong friend.
TEST_F(ZhengbaTest, TheAppointButtonSendsTheRowThePlayerSeesOrRefuses) {
  open();
  ASSERT_TRUE(seats_reply({seat(kHero, "剑心"), seat(0, "")}).ok());
  click_position(2);
  host().pick_row("1083/listbox", 1, true);
  // 1028 closed and opened again while 1083 stands open: the new friend list comes in another order.
  ASSERT_TRUE(page_reply(R"("friendList":[{"actorID":30009,"name":"新友","occ":3,"level":50},)"
                         R"({"actorID":30001,"name":"仙乐飘飘","occ":6,"level":45}])")
                  .ok());
  click("1083/btn_renming");
  EXPECT_EQ(lastSent("zhengba"), msg(R"({"module":"zhengba","msg_code":"appoint","position":2,"fd_actorID":30002})"))
      << "the friend whose row was picked, as the list shows it";

  // No row selected, then no friends at all: a notice each, nothing sent, the window stays.
  click_position(2);
  host().pick_row("1083/listbox", -1, false);
  const std::size_t sends = sent().size();
  click("1083/btn_renming");
  // The reply changes the cache alone; the position click after it refills the list box, now with
  // no rows.
  ASSERT_TRUE(page_reply(R"("friendList":[])").ok());
  click_position(2);
  EXPECT_TRUE(rows("1083/listbox").empty());
  EXPECT_EQ(control("1083/listbox").cur_sel, -1);
  // The selection is -1 here as well as in the step before, so the empty list has to be tested
  // ahead of the missing selection for its own notice to appear.
  click("1083/btn_renming");
  EXPECT_EQ(events("notice"), (std::vector<std::string>{"float 请先选中一个好友", "float 当前没有好友"}));
  EXPECT_EQ(sent().size(), sends);
  EXPECT_TRUE(window(1083).visible);
  click("1083/btn_close");
  EXPECT_FALSE(window(1083).visible);
}

TEST_F(ZhengbaTest, ThePageButtonsEnterOpenTheBoardTheTitlesAndTheRules) {
  open();
  struct Case {
    const char* button;
    std::vector<std::string> lines;
  };
  // The window's show comes before the request, because being shown is what makes it ask. The
  // title button asks for the whole table, as no titles have arrived in this test.
  const Case cases[] = {
      {"btn_qianwang", {R"(send {"module":"zhengba","msg_code":"enter"})"}},
      {"btn_zhanshenbang", {"show 1085", R"(send {"module":"zhengba","msg_code":"get_highrank"})"}},
      {"称号", {"show 1086", R"(send {"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg"})"}},
      {"btn_rule", {"show 1084"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::size_t from = mark();
    click(std::string(kPage) + "/" + c.button);
    EXPECT_EQ(lines_since(from, {"show", "send"}), c.lines);
  }
  const std::string rules = control("1084/tip1").markup;
  EXPECT_TRUE(rules.starts_with("1. ")) << rules;
  for (const char* part : {"#(br,1)2. ", "#(br,1)8. ", "天梯排行榜前300名", "20:28", "20:30", "20:50", "荣誉3000",
                           "第51-300名：荣誉1800", "翅膀"})
    EXPECT_NE(rules.find(part), std::string::npos) << part;
  click("1084/btn_close");
  EXPECT_FALSE(window(1084).visible);
}

// Each call that places the HUD reads the hero's map anew, so setting map_id alone changes nothing
// until one of them runs. A missing hero hides the HUD even though map_id still says 227.
TEST_F(ZhengbaTest, TheHudStandsTopRightOnTheContestsMapOnly) {
  EXPECT_FALSE(window(1081).visible);
  hero_on_map(227);
  EXPECT_TRUE(window(1081).visible);
  const host::XRect r = window(1081).rect;
  // Checked as left plus width, so the HUD may change its width as long as its right edge stays at
  // 1280.
  EXPECT_EQ(r.left + r.width, 1280);
  EXPECT_EQ(r.top, 4);
  hero_on_map(1001);
  EXPECT_FALSE(window(1081).visible);
  // The system bar's move and the client area's change place it too.
  host().hero().map_id = 227;
  call("On_SystemBarPosChange");
  EXPECT_TRUE(window(1081).visible);
  host().hero().map_id = 5;
  call("zb_launch_hero_all_data_ready_listen");
  EXPECT_FALSE(window(1081).visible);
  host().hero().map_id = 227;
  call("zb_launch_hero_all_data_ready_listen");
  host().set_hero_present(false);
  call("On_HeroAllDataReady");
  EXPECT_FALSE(window(1081).visible) << "no hero";
}

TEST_F(ZhengbaTest, TheHudsButtonsLeaveShowTheRankingOnTheMapAndShowTheScore) {
  hero_on_map(227);
  ASSERT_TRUE(serverSends(R"({"module":"zhengba","msg_code":"score_change","cur_score":35.0})").ok());
  EXPECT_EQ(control("1081/label_jifen").text, "积分:35");
  click("1081/btn_likai");
  EXPECT_EQ(lastSent("zhengba"), msg(R"({"module":"zhengba","msg_code":"leave"})"));
  click("1081/btn_guize");
  EXPECT_TRUE(window(1084).visible);
  click("1081/btn_paihang");
  EXPECT_TRUE(window(1082).visible);
  EXPECT_EQ(lastSent("zhengba"), msg(R"({"module":"zhengba","msg_code":"get_currank"})"));
  host().ShowWnd(1082, 0);
  // Left the map without a scene switch yet: the button hides the HUD instead.
  host().hero().map_id = 1001;
  click("1081/btn_paihang");
  EXPECT_FALSE(window(1081).visible);
  EXPECT_FALSE(window(1082).visible);
  EXPECT_EQ(control("1081/label_jifen").text, "积分:35") << "kept across contests";
}

TEST_F(ZhengbaTest, AnUnknownCodeIsTracedAsAnError) {
  expectError("unknown cmd get_reward");
  EXPECT_TRUE(serverSends(R"({"module":"zhengba","msg_code":"get_reward"})").ok());
}

TEST_F(ZhengbaTest, APageReplyThatDoesNotReadChangesNoCache) {
  ASSERT_TRUE(seats_reply({seat(kHero, "剑心"), seat(0, "")}).ok());
  const std::string before = position(1);
  struct Case {
    std::string fields;
    const char* failure;
  };
  // The first two cases put a readable next_time of 0 ahead of the bad field. Were fields stored
  // as they are read, the label would turn to 活动进行中; it stays because nothing is cached until the
  // whole reply has been read. An actor id of 1.5 is refused, although a level of 30.0 is
  // accepted.
  const Case cases[] = {
      {R"("next_time":0,"ZB_position_table":[{"actorID":1,"name":"甲"},{"name":"乙"}])",
       "zhengba/open_mainwnd: ZB_position_table[1]: field 'actorID' is missing"},
      {R"("next_time":0,"ZB_position_table":[],"friendList":[{"actorID":1,"name":"甲","occ":3}])",
       "zhengba/open_mainwnd: friendList[0]: field 'level' is missing"},
      {R"("next_time":"soon","ZB_position_table":[])", "zhengba/open_mainwnd: field 'next_time' is not a number"},
      {R"("ZB_position_table":[{"actorID":1.5,"name":"甲"}])", "ZB_position_table[0]: field 'actorID' is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    expectFailure(c.failure);
    EXPECT_FALSE(page_reply(c.fields).ok());
    EXPECT_EQ(countdown(), "1小时0分钟");
    EXPECT_EQ(position(1), before);
    EXPECT_EQ(zb().seats()->size(), 2u);
    EXPECT_EQ(zb().friends().size(), 2u);
  }
}

// ---- the rankings ---------------------------------------------------------------------------------

// A rank row of a list whose value field is `value`.
std::string rank_row(std::string_view name, int occ, std::string_view clan, std::string_view value, double v) {
  // The value is written by Boost.JSON as a double, so whole values arrive in floating-point form,
  // 120 as 1.2E2, and the list still has to show 120.
  return R"({"name":")" + std::string(name) + R"(","occ":)" + std::to_string(occ) + R"(,"chan_name":")" +
         std::string(clan) + R"(",")" + std::string(value) + R"(":)" +
         boost::json::serialize(boost::json::value(v)) + "}";
}

// Five rows for a list, the second without a clan and the third of an unknown occupation.
std::string five_rows(std::string_view value, double top) {
  // Values fall by one a row, so a top of 120 ends at 116. The rows carry no rank number; the one
  // drawn comes from their order.
  return "[" + rank_row("剑心", 4, "青云门", value, top) + "," + rank_row("鬼影随风", 5, "", value, top - 1) + "," +
         rank_row("散修", 9, "天音寺", value, top - 2) + "," + rank_row("魔羽", 3, "鬼王宗", value, top - 3) + "," +
         rank_row("仙乐", 6, "青云门", value, top - 4) + "]";
}

std::string live_reply(std::string_view self = R"({"score_no":3,"score":118,"kill_no":12,"kill_count":7,)"
                                               R"("dead_no":0,"dead_count":1,"bounty_no":-1,"bounty":0})") {
  // The dead list is empty while the own results for it are present, so page 3 has an own line but
  // no rows. The default own ranks cover one digit, two digits, zero and a negative number.
  return R"({"module":"zhengba","msg_code":"get_currank","ZB_score_rank":)" + five_rows("score", 120) +
         R"(,"ZB_kill_rank":)" + five_rows("kill_count", 20) + R"(,"ZB_dead_rank":[],"ZB_bounty_rank":)" +
         five_rows("bounty", 40.5) + R"(,"self_score":)" + std::string(self) + "}";
}

std::string high_reply(std::string_view self) {
  // The own results are pasted in as they are after the last list, so the argument must be empty
  // or begin with a comma.
  return R"({"module":"zhengba","msg_code":"get_highrank","ZB_high_score_rank":)" + five_rows("score", 980) +
         R"(,"ZB_high_kill_rank":)" + five_rows("kill_count", 60) + R"(,"ZB_high_dead_rank":)" +
         five_rows("dead_count", 31) + R"(,"ZB_high_bounty_rank":)" + five_rows("bounty", 300) +
         R"(,"ZB_first_count_rank":)" + five_rows("first_count", 9) + std::string(self) + "}";
}

std::string digits(std::initializer_list<int> ds) {
  // One image per decimal digit, from left to right: rank 12 is {1, 2}. No digits give an empty
  // string.
  std::string out;
  for (int d : ds)
    out += "#(image,Data/UI/flow_num/blue2/00" + std::to_string(d) + ".png)";
  return out;
}

class ZhengbaRankTest : public ZhengbaTest {
 protected:
  // Takes a page counted from 1, whereas the control's cur_page counts from 0: flipping to 4 reads
  // back as 3.
  void flip(host::WindowId id, std::int64_t page) { host().flip_to(std::to_string(id) + "/flip", page); }
  /// The header | own rank | own line of a window.
  std::string head(host::WindowId id) {
    const std::string w = std::to_string(id);
    // The own rank is read for 1082 alone. The fixed "-" of the other window differs from the
    // empty markup that 1082 gives when no digits are drawn.
    return control(w + "/title_3").text + " | " + (id == 1082 ? control(w + "/self_no").markup : "-") + " | " +
           control(w + "/self_info").text;
  }
};

TEST_F(ZhengbaRankTest, TheLiveRankingDrawsEveryPageWithTheOwnRankAsDigits) {
  host().ShowWnd(1082, 1);
  EXPECT_EQ(lastSent("zhengba"), msg(R"({"module":"zhengba","msg_code":"get_currank"})"));
  ASSERT_TRUE(serverSends(live_reply()).ok());
  EXPECT_EQ(head(1082), "总积分 | " + digits({3}) + " | 积分 118");
  EXPECT_EQ(rows("1082/listbox"), (std::vector<std::string>{"1|剑心|神剑|青云门|120", "2|鬼影随风|鬼影| |119",
                                                            "3|散修||天音寺|118", "4|魔羽|魔羽|鬼王宗|117",
                                                            "5|仙乐|仙乐|青云门|116"}));
  const sim::SimWindow& list = control("1082/listbox");
  const host::XColor colours[] = {{253, 0, 1}, {251, 209, 1}, {0, 255, 0}, {71, 255, 219}, {71, 255, 219}};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(list.rows[i].color, colours[i]) << i;
  EXPECT_EQ(list.cur_sel, -1) << "no row selected";
  EXPECT_EQ(list.col_count, 5);
  const std::pair<int, int> columns[] = {{120, 0}, {230, 0}, {100, 0}, {160, 0}, {120, 1}};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(list.col_formats.at(c), columns[c]) << c;
  EXPECT_EQ(list.line_height, 28);

  struct Case {
    std::int64_t page;
    std::string head;
    std::string first_row;
    std::size_t count;
  };
  const Case cases[] = {
      {2, "杀人数 | " + digits({1, 2}) + " | 杀人数 7", "1|剑心|神剑|青云门|20", 5},
      {3, "被杀次数 | " + digits({0}) + " | 死亡次数 1", "", 0},  // an empty list: header and own line still
      {4, "当前悬赏额 |  | 悬赏额 0", "1|剑心|神剑|青云门|40.5", 5},  // a negative rank draws no digits
  };
  const std::size_t sends = sent().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    flip(1082, c.page);
    EXPECT_EQ(control("1082/flip").cur_page, c.page - 1);
    EXPECT_EQ(head(1082), c.head);
    const std::vector<std::string> r = rows("1082/listbox");
    // Stops the test before r[0] could be read from a list that is too short; the condition below
    // skips page 3, whose list has no first row.
    ASSERT_EQ(r.size(), c.count);
    if (c.count) {
      EXPECT_EQ(r[0], c.first_row);
    }
  }
  EXPECT_EQ(sent().size(), sends) << "pages draw the cache";
  // A rank with a fraction is rounded down; a reply redraws the page that was current.
  flip(1082, 2);
  ASSERT_TRUE(serverSends(live_reply(R"({"score_no":1,"score":1,"kill_no":12.7,"kill_count":8,"dead_no":1,)"
                                     R"("dead_count":1,"bounty_no":1,"bounty":1})"))
                  .ok());
  EXPECT_EQ(head(1082), "杀人数 | " + digits({1, 2}) + " | 杀人数 8");
}

// The timer exists from load, shown or not, but asks only while 1082 is visible. Ten seconds shown
// make the show's own request and two ticks, 3 in all; the ten hidden seconds before and after add
// none.
TEST_F(ZhengbaRankTest, TheLiveTickAsksOnlyWhileTheWindowIsShown) {
  const auto asks = [this] {
    // Matches the whole text of the message, so a request with its keys in another order would not
    // be counted.
    return std::count(sent().begin(), sent().end(), R"({"module":"zhengba","msg_code":"get_currank"})");
  };
  EXPECT_EQ((host().timers().at({"zb_rank_wnd_ontime", 1082})), 5000);
  advance(10);
  EXPECT_EQ(asks(), 0);
  host().ShowWnd(1082, 1);
  advance(10);
  EXPECT_EQ(asks(), 3) << "the show, then two ticks";
  click("1082/btn_close");
  advance(10);
  EXPECT_EQ(asks(), 3);
}

// With nothing cached a flip still records the page and writes its header, while the own rank, own
// line and rows stay empty.
TEST_F(ZhengbaRankTest, APageBeforeTheFirstReplyShowsItsHeaderAlone) {
  host().ShowWnd(1082, 1);
  host().ShowWnd(1085, 1);
  flip(1082, 3);
  EXPECT_EQ(head(1082), "被杀次数 |  | ");
  flip(1085, 5);
  EXPECT_EQ(head(1085), "王者次数 | - | ");
  EXPECT_EQ(control("1085/flip").cur_page, 4);
  EXPECT_TRUE(rows("1085/listbox").empty());
}

TEST_F(ZhengbaRankTest, APageOutsideTheWindowsRangeDrawsNothingUntilAValidOne) {
  host().ShowWnd(1082, 1);
  ASSERT_TRUE(serverSends(live_reply()).ok());
  // Gives the fourth button the number 5, so that a flip can ask for a page beyond the live
  // window's four.
  control("1082/flip/page4").tag1 = 5;
  flip(1082, 5);
  // The page is stored although nothing is drawn for it, so the next reply has no valid page to
  // redraw. That reply is cached all the same: going back to page 1 shows its rank of 9.
  EXPECT_EQ(zb().ZBRankWnd().cur_page, 5);
  EXPECT_EQ(head(1082), "总积分 | " + digits({3}) + " | 积分 118");
  ASSERT_TRUE(serverSends(live_reply(R"({"score_no":9,"score":1,"kill_no":1,"kill_count":1,"dead_no":1,)"
                                     R"("dead_count":1,"bounty_no":1,"bounty":1})"))
                  .ok());
  EXPECT_EQ(head(1082), "总积分 | " + digits({3}) + " | 积分 118") << "the reply drew nothing";
  flip(1082, 1);
  EXPECT_EQ(head(1082), "总积分 | " + digits({9}) + " | 积分 1");
}

TEST_F(ZhengbaRankTest, TheAllTimeBoardShowsTheLastResultsAndTheHerosWins) {
  // Page 5's own line is taken from this hero property, not from the reply's self_score, which
  // carries no count of wins; hence it reads 4 both without and with own results.
  setPropEx("zb_first_count", 4);
  host().ShowWnd(1085, 1);
  EXPECT_EQ(lastSent("zhengba"), msg(R"({"module":"zhengba","msg_code":"get_highrank"})"));
  ASSERT_TRUE(serverSends(high_reply("")).ok());
  EXPECT_EQ(head(1085), "总积分 | - | ") << "no own results: an empty own line";
  EXPECT_EQ(rows("1085/listbox").size(), 5u);
  flip(1085, 5);
  EXPECT_EQ(head(1085), "王者次数 | - | 我的王者次数:4");
  EXPECT_EQ(rows("1085/listbox")[1], "2|鬼影随风|鬼影| |8");
  ASSERT_TRUE(serverSends(high_reply(R"(,"self_score":{"score":120,"kill_count":12,"dead_count":2,"bounty":40})")).ok());
  EXPECT_EQ(head(1085), "王者次数 | - | 我的王者次数:4") << "whether or not the own results came";
  const std::pair<std::int64_t, const char*> pages[] = {{1, "总积分 | - | 我上次活动时的积分 120"},
                                                        {2, "杀人数 | - | 我上次活动时的杀人数 12"},
                                                        {3, "被杀次数 | - | 我上次活动时的死亡次数 2"},
                                                        {4, "当前悬赏额 | - | 我上次活动时的悬赏额 40"}};
  for (const auto& [page, text] : pages) {
    flip(1085, page);
    EXPECT_EQ(head(1085), text) << page;
  }
  // Without a hero the board draws nothing.
  host().set_hero_present(false);
  flip(1085, 5);
  EXPECT_EQ(head(1085), "当前悬赏额 | - | 我上次活动时的悬赏额 40");
  // The flip is remembered although it was not drawn: the header is still page 4's while the
  // current page is 5.
  EXPECT_EQ(zb().ZBHighRankWnd().cur_page, 5);
  click("1085/btn_close");
  EXPECT_FALSE(window(1085).visible);
}

TEST_F(ZhengbaRankTest, ARankingReplyThatDoesNotReadChangesNothing) {
  host().ShowWnd(1082, 1);
  ASSERT_TRUE(serverSends(live_reply()).ok());
  const std::vector<std::string> before = rows("1082/listbox");
  struct Case {
    std::string reply;
    const char* failure;
  };
  // Unlike the page reply's fields, the live ranking's kill list and own results are required,
  // while the all-time board may come without self_score. Indexes in the messages count from 0:
  // ZB_score_rank[3] is the fourth row, after three that read well.
  const Case cases[] = {
      {R"({"module":"zhengba","msg_code":"get_currank","ZB_score_rank":[{"name":"甲","occ":3,"score":1},)"
       R"({"name":"乙","occ":3,"score":1},{"name":"丙","occ":3,"score":1},{"name":"丁","occ":3}]})",
       "zhengba/get_currank: ZB_score_rank[3]: field 'score' is missing"},
      {R"({"module":"zhengba","msg_code":"get_currank","ZB_score_rank":[],"ZB_dead_rank":[],"ZB_bounty_rank":[]})",
       "zhengba/get_currank: field 'ZB_kill_rank' is missing"},
      {R"({"module":"zhengba","msg_code":"get_currank","ZB_score_rank":[],"ZB_kill_rank":[],"ZB_dead_rank":[],)"
       R"("ZB_bounty_rank":[]})",
       "zhengba/get_currank: field 'self_score' is missing"},
      {live_reply(R"({"score_no":1,"score":1})"), "zhengba/get_currank: self_score: field 'kill_count' is missing"},
      {R"({"module":"zhengba","msg_code":"get_highrank","ZB_high_score_rank":[{"name":"甲","occ":"3","score":1}]})",
       "zhengba/get_highrank: ZB_high_score_rank[0]: field 'occ' is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    expectFailure(c.failure);
    EXPECT_FALSE(serverSends(c.reply).ok());
    EXPECT_EQ(rows("1082/listbox"), before);
  }
  // The loop compares page 1's rows only. This flip draws the cached kill list's page too, whose
  // own rank 12 and count 7 still come from the first reply.
  flip(1082, 2);
  EXPECT_EQ(head(1082), "杀人数 | " + digits({1, 2}) + " | 杀人数 7") << "the cache is the last good reply";
}

}  // namespace
}  // namespace fl::test

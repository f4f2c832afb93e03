// The land war rankings: the last war's window 1845 with three pages, the live window 1846 with
// two, their requests on showing, their cached lists and pages, and the ranking launch icon 1847.
#include "pvp/pvp_act_landwar_rank.h"

#include <boost/json.hpp>

#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::PvpActLandwarRank;

// Drives the rankings module through the simulated host and checks what it draws and sends. The
// order is the same throughout: showing a window sends its request, a reply fills that window's
// cache and redraws the current page, and a page flip draws from the cache without asking the
// server. Windows 1845 and 1846 share the list payload built here but keep separate caches and
// wording. Expected failures and errors are declared just before the step that raises them.
const std::string kGetRank = R"({"module":"LANDWAR_MODULE","msg_code":"getRank"})";
const std::string kGetRankRT = R"({"module":"LANDWAR_MODULE","msg_code":"getRankRT"})";

// A reply of a code with its lists and own counts written out.
std::string reply(std::string_view code, std::string_view fields) {
  // The fields are spliced in raw, so they must be written as JSON members without outer braces or
  // a leading comma; empty fields add no comma, which keeps the text valid.
  return R"({"module":"LANDWAR_MODULE","msg_code":")" + std::string(code) + R"(")" +
         (fields.empty() ? "" : ",") + std::string(fields) + "}";
}

// Eleven players (the fifth without a clan, the sixth of occupation 7), two clans by kills and
// three by lands (the second without a name), and both own counts.
std::string full_lists() {
  std::string players;
  // Occupations cycle through 3 to 6, except that index 5 gets 7, which has no name. Kills fall
  // from 20 to 10 and are written as "20.0", so the rows expecting "20" also prove that a
  // fractional number is drawn whole.
  for (int i = 0; i < 11; ++i) {
    if (i) players += ",";
    players += R"({"actorName":"剑仙)" + std::to_string(i) + R"(","occ":)" +
               std::to_string(i == 5 ? 7 : 3 + i % 4) + R"(,"clanName":")" + (i == 4 ? "" : "青云门") +
               R"(","killCount":)" + std::to_string(20 - i) + ".0}";
  }
  // The three lists hold 11, 2 and 3 entries, so a row count alone tells which page was drawn.
  // There is no own count for lands, which is why page 3 expects an empty own line.
  return R"("actorKillRank":[)" + players + R"(],)" +
         R"("clanKillRank":[{"clanName":"青云门","clanLevel":5,"killCount":30},{"clanName":"","clanLevel":2,"killCount":4}],)"
         R"("clanZLRank":[{"clanName":"青云门","clanLevel":5,"zlCount":2},{"clanName":"","clanLevel":3,"zlCount":1},)"
         R"({"clanName":"天音寺","clanLevel":4,"zlCount":1}],)"
         R"("selfRankData":{"selfKillCount":3,"selfClanKillCount":30})";
}

// The helpers take a window id because both ranking windows use the same control names; a path is
// the id followed by the control's name.
class LandwarRankTest : public LayerTest {
 protected:
  PvpActLandwarRank& rank() { return *layer().module<PvpActLandwarRank>(); }
  /// Each row of a window's list as its cells joined by "|".
  std::vector<std::string> rows(host::WindowId id) {
    std::vector<std::string> out;
    for (const sim::SimWindow::ListRow& r : control(std::to_string(id) + "/listbox").rows) {
      std::string line;
      // The separator is written even beside an empty cell, so "2||3|1" (empty name) stays
      // distinct from "2| |2|4" (name of one blank).
      for (std::size_t c = 0; c < r.cells.size(); ++c)
        line += (c ? "|" : "") + r.cells[c].text;
      out.push_back(line);
    }
    return out;
  }
  std::string self_line(host::WindowId id) { return control(std::to_string(id) + "/self_info").text; }
  /// The titles shown, by page.
  std::vector<int> titles(host::WindowId id) {
    std::vector<int> out;
    // The order matters: the index plus one is reported as the page number. A title the layout
    // lacks counts as not shown.
    const char* names[] = {"actor_kill_title", "clan_kill_title", "clan_zhanling_title"};
    for (int k = 0; k < 3; ++k)
      if (sim::SimWindow* t = host().find(std::to_string(id) + "/" + names[k]); t && t->visible)
        out.push_back(k + 1);
    return out;
  }
  void flip(host::WindowId id, std::int64_t page) { host().flip_to(std::to_string(id) + "/flip", page); }
};

TEST_F(LandwarRankTest, TheLastWarsPlayersAreDrawnInRankOrderColouredByRank) {
  host().ShowWnd(1845, 1);
  EXPECT_EQ(sent().back(), kGetRank);
  serverSends(reply("getRank", full_lists()));

  const std::vector<std::string> r = rows(1845);
  ASSERT_EQ(r.size(), 11u);
  // Cells run rank, name, occupation, clan, kills. Occupation 3 gives the first name and 6 gives
  // the one in row 4; index 4 wraps round to 3 again.
  EXPECT_EQ(r[0], "1|剑仙0|魔羽|青云门|20");
  EXPECT_EQ(r[3], "4|剑仙3|仙乐|青云门|17");
  EXPECT_EQ(r[4], "5|剑仙4|魔羽| |16") << "no clan: one blank";
  EXPECT_EQ(r[5], "6|剑仙5||青云门|15") << "occupation 7 has no name";
  const sim::SimWindow& list = control("1845/listbox");
  // The first three ranks each have a colour of their own, and the fourth and all later ones share
  // cyan.
  const host::XColor red{253, 0, 1}, gold{251, 209, 1}, green{0, 255, 0}, cyan{71, 255, 219};
  const host::XColor colours[] = {red, gold, green, cyan, cyan, cyan, cyan, cyan, cyan, cyan, cyan};
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_EQ(list.rows[i].color, colours[i]) << i;
  EXPECT_EQ(list.col_count, 5);
  const std::pair<int, int> columns[] = {{140, 1}, {220, 1}, {100, 1}, {175, 1}, {100, 1}};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(list.col_formats.at(c), columns[c]) << c;
  EXPECT_EQ(list.line_height, 28);
  EXPECT_EQ(self_line(1845), "我上一次的击杀数 3");
  EXPECT_EQ(titles(1845), std::vector<int>{1});
  // The blank is put in when the reply is stored, not when the row is drawn, so readers of the
  // cache see " " and not an empty text.
  EXPECT_EQ(rank().LandwarHeroRankWnd().cache.actorKillRank[4].clanName, " ") << "kept so in the cache";
}

TEST_F(LandwarRankTest, PageButtonsDrawTheCachedListsWithoutARequest) {
  host().ShowWnd(1845, 1);
  serverSends(reply("getRank", full_lists()));
  struct Case {
    std::int64_t page;
    std::vector<std::string> rows;
    std::string self;
  };
  // The same missing clan name comes out differently: page 2 shows one blank, page 3 an empty
  // cell.
  const Case cases[] = {
      {2, {"1|青云门|5|30", "2| |2|4"}, "我的公会上一次的击杀数 30"},
      {3, {"1|青云门|5|2", "2||3|1", "3|天音寺|4|1"}, ""},  // the lands page writes names as sent
  };
  // Counted after the window was shown, so the request made by showing is already included and any
  // further one would come from a flip.
  const std::size_t sends = sent().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    flip(1845, c.page);
    EXPECT_EQ(rows(1845), c.rows);
    EXPECT_EQ(self_line(1845), c.self);
    EXPECT_EQ(titles(1845), std::vector<int>{static_cast<int>(c.page)});
    // The flip control counts pages from 0 while the module counts from 1: page 3 is cur_page 2.
    EXPECT_EQ(control("1845/flip").cur_page, c.page - 1);
    EXPECT_EQ(control("1845/listbox").col_count, 4);
  }
  EXPECT_EQ(sent().size(), sends);

  // Reopened: a new request, and the cached lists on the last page until the reply.
  host().ShowWnd(1845, 0);
  // Hiding resets neither the cache nor the page, so the three rows of the lands page are back
  // before any reply.
  host().ShowWnd(1845, 1);
  EXPECT_EQ(sent().back(), kGetRank);
  EXPECT_EQ(rows(1845).size(), 3u);
  EXPECT_EQ(rank().LandwarHeroRankWnd().cur_page, 3);
  // A reply without the clan count: page 2 shows an empty own line.
  flip(1845, 1);
  // A good reply replaces the whole cache, not just the lists it names: the two clans drawn on
  // page 2 earlier are gone after it.
  serverSends(reply("getRank", R"("actorKillRank":[],"selfRankData":{"selfKillCount":3})"));
  EXPECT_EQ(self_line(1845), "我上一次的击杀数 3");
  flip(1845, 2);
  EXPECT_EQ(self_line(1845), "");
  EXPECT_TRUE(rows(1845).empty()) << "a missing list draws no rows";
}

TEST_F(LandwarRankTest, TheLiveRankingsOpenFromTheLaunchIconWithTheirOwnLines) {
  serverSends(R"({"module":"LANDWAR_MODULE","msg_code":"switchRankLaunch","bShowWin":true})");
  click("1847/btn_paihang");
  EXPECT_TRUE(window(1846).visible);
  EXPECT_EQ(sent().back(), kGetRankRT);
  serverSends(reply("getRankRT", full_lists()));
  EXPECT_EQ(rows(1846).size(), 11u);
  EXPECT_EQ(self_line(1846), "我当前的击杀数 3");
  flip(1846, 2);
  EXPECT_EQ(rows(1846), (std::vector<std::string>{"1|青云门|5|30", "2| |2|4"}));
  EXPECT_EQ(self_line(1846), "我的公会当前的击杀数 30");
  EXPECT_EQ(titles(1846), std::vector<int>{2});
  // The war under way has no third page: an empty list, no title, the own line left.
  rank().switch_page(rank().LandwarRankWnd(), 3);
  // Reached by calling switch_page directly instead of flipping. Only the list and the titles are
  // cleared; the own line still holds the text of page 2.
  EXPECT_TRUE(rows(1846).empty());
  EXPECT_TRUE(titles(1846).empty());
  EXPECT_EQ(self_line(1846), "我的公会当前的击杀数 30");
  // Only getRankRT was answered in this test, so rows in 1845 would mean that the live reply had
  // leaked into the other cache.
  EXPECT_TRUE(rows(1845).empty()) << "the other window's cache is its own";
  click("1846/btn_close");
  EXPECT_FALSE(window(1846).visible);
}

TEST_F(LandwarRankTest, ABadReplyLeavesTheCacheAndTheListAsTheyWere) {
  host().ShowWnd(1845, 1);
  serverSends(reply("getRank", full_lists()));
  const auto before = rows(1845);
  // The index in the message counts from 0, so [1] is the second player. The valid first player of
  // that reply must not be kept either.
  expectFailure("getRank: actorKillRank[1]: field 'killCount' is missing");
  expectFailure("getRank: clanZLRank[0]: field 'zlCount' is not a number (got a text)");
  EXPECT_FALSE(serverSends(reply("getRank", R"("actorKillRank":[{"actorName":"甲","occ":3,"killCount":1},)"
                                            R"({"actorName":"乙","occ":3}])"))
                   .ok());
  EXPECT_FALSE(
      serverSends(reply("getRank", R"("clanZLRank":[{"clanName":"甲","clanLevel":1,"zlCount":"2"}])")).ok());
  EXPECT_EQ(rows(1845), before);
  EXPECT_EQ(rank().LandwarHeroRankWnd().cache.actorKillRank.size(), 11u);
  // The refused reply carried one land entry; three rows show that the old list is still the
  // cached one.
  flip(1845, 3);
  EXPECT_EQ(rows(1845).size(), 3u);
}

TEST_F(LandwarRankTest, APageOutsideOneToThreeIsTracedAndDrawsNothing) {
  host().ShowWnd(1845, 1);
  host().ShowWnd(1846, 1);
  serverSends(reply("getRank", full_lists()));
  // The button's tag is the page number handed to the module, so retagging a button is how a page
  // outside the range gets through a normal flip.
  control("1845/flip/page_clan_zhanling").tag1 = 4;
  control("1846/flip/page_actor_kill").tag1 = 0;
  expectError("error landwar_hero_rank_wnd_update_ui page:4");
  expectError("error landwar_rank_wnd_update_ui page:0");
  flip(1845, 4);
  EXPECT_EQ(rows(1845).size(), 11u) << "nothing changed";
  flip(1846, 0);
  // The bad page is remembered although drawing it failed, so the next reply tries page 4 again
  // and traces the same error.
  const std::size_t from = mark();
  serverSends(reply("getRank", full_lists()));
  EXPECT_EQ(events_since(from).back().text, "error landwar_hero_rank_wnd_update_ui page:4")
      << "a reply redraws the page last chosen";
}

TEST_F(LandwarRankTest, AWindowWithoutTitlesTracesItAndStillDrawsItsList) {
  hostData(R"({"layouts": [{"file": "R", "id": 1845, "visible": true,
    "controls": [{"name": "flip", "kind": "flippage", "controls": [{"name": "p1", "kind": "button", "tag": 1}]},
                 {"name": "listbox", "kind": "listbox"}, {"name": "self_info", "kind": "label"},
                 {"name": "btn_close", "kind": "button"}]}]})");
  // The lookups of the titles fail one by one during the init, whereas the "title empty" error
  // below comes only when a page is drawn.
  for (const char* title : {"actor_kill_title", "clan_kill_title", "clan_zhanling_title"})
    expectMissing(std::string("control \"") + title + "\" in 1845");
  host::IWindow* w = host().core().createWindow("R", 1845);
  ASSERT_NE(w, nullptr);
  rank().LandwarHeroRankWndInit(*w);
  EXPECT_TRUE(window(1845).visible) << "the layout decides whether it starts shown";
  expectError("error LandwarHeroRankWnd.title empty");
  serverSends(reply("getRank", full_lists()));
  EXPECT_EQ(rows(1845).size(), 11u);
}

TEST_F(LandwarRankTest, TheServerSwitchesTheLaunchIconWhichStandsBelowTheDesktopsCorner) {
  EXPECT_FALSE(window(1847).visible);
  struct Case {
    const char* fields;
    bool shown;
  };
  // The order of the cases is part of the test, since each message meets the icon as the last one
  // left it: shown twice, hidden by a missing field, shown again, then hidden twice.
  const Case cases[] = {
      {R"(,"bShowWin":true)", true}, {R"(,"bShowWin":true)", true},   {"", false},
      {R"(,"bShowWin":true)", true}, {R"(,"bShowWin":false)", false}, {R"(,"bShowWin":false)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    serverSends(std::string(R"({"module":"LANDWAR_MODULE","msg_code":"switchRankLaunch")") + c.fields + "}");
    EXPECT_EQ(window(1847).visible, c.shown);
  }
  // A missing field counts as false, but one of the wrong type is refused: 1 is not taken for
  // true.
  expectFailure("switchRankLaunch: field 'bShowWin' is not a boolean (got an integer)");
  EXPECT_FALSE(serverSends(R"({"module":"LANDWAR_MODULE","msg_code":"switchRankLaunch","bShowWin":1})").ok());

  EXPECT_EQ(window(1847).rect.left, 1180) << "where the layout puts it until the client area changes";
  // The listener is called by its name, as no change of the client area is simulated here.
  call("LandwarRankLaunchClientRectChangeListen");
  EXPECT_EQ(window(1847).rect.left, 120);
  EXPECT_EQ(window(1847).rect.top, 75);
}

}  // namespace
}  // namespace fl::test

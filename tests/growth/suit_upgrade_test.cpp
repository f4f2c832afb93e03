// The equipment set bonus: the host's queries (the tier of eight worn pieces by their lowest star,
// the factor of one piece, the level limit, the preview band), the set window inside the character
// window, the tips list of the seven tiers, "强化" and the preview window.
#include "growth/suit_upgrade.h"

#include <boost/json.hpp>

#include "support/fixture.h"

namespace fl::test {
namespace {

// The set window's controls are addressed through window 81, because 289 sits inside the character
// window and is not found as a window of its own.
constexpr std::string_view kCurrent = "81/289/当前命格";
constexpr std::string_view kNoTier = "#(color,%%255,97,0%%)当前没有命格#(color,restore)";

// The animations are numbered from 1, so `i` runs from 1 to 8.
std::string effect(int i) {
  return "81/289/UI特效" + std::to_string(i);
}

/// The worn pieces as the host writes them: the count, and a star level for each piece.
std::string pieces(std::int64_t count, const std::vector<std::string>& stars) {
  // The count is written as given and never compared with the number of stars, so a case can make
  // the two disagree: pieces(8, {"5", "5"}) claims eight pieces but has no 'star_3'.
  std::string text = "{\"equip_count\": " + std::to_string(count);
  // Field names count from 1 and the positions and uids from 0. The star goes in unquoted, exactly
  // as passed, so a case can put in 5.0, null or a quoted text. With stars {"null"} the piece
  // reads "pos_1": 0, "star_1": null, "uid_1": "900".
  for (std::size_t i = 0; i < stars.size(); ++i)
    text += ", \"pos_" + std::to_string(i + 1) + "\": " + std::to_string(i) + ", \"star_" +
            std::to_string(i + 1) + "\": " + stars[i] + ", \"uid_" + std::to_string(i + 1) + "\": \"90" +
            std::to_string(i) + "\"";
  return text + "}";
}

// Turns a braced list into the vector a case row needs. The length is not checked, so the caller
// must write eight values to match a count of 8.
std::vector<std::string> eight(std::initializer_list<std::string> stars) {
  return stars;
}

// One reply of the tier query, with its four JSON fields in the order the helper tier() reads
// them.
struct Answer {
  std::int64_t status;
  std::int64_t goods;
  std::string name;
  std::string desc;
  friend bool operator==(const Answer&, const Answer&) = default;
  // GoogleTest finds this by argument-dependent lookup and uses it to print a mismatch as readable
  // text.
  friend void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.status << " " << a.goods << " " << a.name << " " << a.desc;
  }
};

// The reply for worn pieces that were read without trouble but reach no tier. It is still a full
// answer, unlike the nil that comes back when there is no hero.
const Answer kNone{0, 0, "", "无"};

class SuitUpgradeTest : public LayerTest {
 protected:
  /// The tier answer for a text of worn pieces, read back from its JSON text.
  Answer tier(const std::string& text) {
    // The query is called by its global name with the worn pieces as one JSON text, and it answers
    // with JSON text too.
    const CallResult r = call("RecalculateUpgradeFactor2", {text});
    EXPECT_TRUE(r.ok()) << r.error;
    const std::string* json = r.value.if_text();
    // The pointer is null when the answer is not a text, so this must come before the parse.
    // ADD_FAILURE is used because the ASSERT macros cannot return from a function with a result.
    // The empty Answer also differs from kNone, whose description is "无", so such a case cannot
    // pass by accident.
    if (!json) {
      ADD_FAILURE() << "no JSON text for " << text;
      return {};
    }
    const boost::json::object o = boost::json::parse(*json).as_object();
    // Exactly four fields: the reads below would not notice an extra one. A missing field or one
    // of another kind makes at() or as_int64() throw, which also fails the test.
    EXPECT_EQ(o.size(), 4u) << *json;
    return {o.at("retStatusId").as_int64(), o.at("goodsid").as_int64(), std::string(o.at("name").as_string()),
            std::string(o.at("desc").as_string())};
  }
  // Changes only the host's data. The window reads them when it is shown, so call this before
  // openCharacterWindow().
  void wearSet(std::string json) { host().hero().equipment.suit = std::move(json); }
  void openCharacterWindow() {
    // Hidden first, so that the next line is a real change from hidden to shown even when an
    // earlier case left the window open.
    host().ShowWnd(81, 0);
    host().ShowWnd(81, 1);
  }
  /// The effect animations 1 to 8 that play.
  std::vector<int> playing() {
    // Filled in ascending order, so expected lists must be ascending as well.
    std::vector<int> out;
    for (int i = 1; i <= 8; ++i)
      if (control(effect(i)).playing) out.push_back(i);
    return out;
  }
};

TEST_F(SuitUpgradeTest, TheTierIsTheHighestReachedByTheLowestStarOfExactlyEightPieces) {
  struct Case {
    const char* what;
    std::int64_t count;
    std::vector<std::string> stars;
    Answer answer;
  };
  const Answer t1{11000, 20161, "天枢", "全属性加成1%"};
  const Answer t2{11001, 20162, "天璇", "全属性加成2%"};
  const Answer t3{11002, 20163, "天玑", "全属性加成3%"};
  const Answer t4{11003, 20164, "天权", "全属性加成5%"};
  const Answer t5{11004, 20165, "玉衡", "全属性加成8%"};
  const Answer t6{11005, 20166, "开阳", "全属性加成12%"};
  const Answer t7{11006, 20167, "摇光", "全属性加成18%"};
  // The rows sit on and next to the tier limits: a lowest star of 4 is still the first tier and 5
  // the second, 14 the third and 15 the fourth, 29 the sixth and 30 the seventh. One weak piece
  // decides: seven stars of 30 or more do not lift a set whose lowest is 4. Any count other than
  // eight gives kNone, however high the stars.
  const Case cases[] = {
      {"lowest 5", 8, eight({"5", "9", "12", "30", "30", "30", "30", "30"}), t2},
      {"all at 0", 8, eight({"0", "0", "0", "0", "0", "0", "0", "0"}), t1},
      {"lowest 4", 8, eight({"30", "4", "30", "30", "30", "30", "30", "30"}), t1},
      {"lowest 14", 8, eight({"20", "20", "20", "20", "20", "20", "20", "14"}), t3},
      {"lowest 15", 8, eight({"20", "20", "15", "20", "20", "20", "20", "20"}), t4},
      {"lowest 20", 8, eight({"20", "20", "20", "20", "20", "20", "20", "20"}), t5},
      {"lowest 29", 8, eight({"29", "30", "30", "30", "30", "30", "30", "30"}), t6},
      {"all at 30 or more", 8, eight({"30", "31", "30", "45", "30", "30", "99", "30"}), t7},
      {"all past 100 count as 100", 8, eight({"150", "150", "150", "150", "150", "150", "150", "150"}), t7},
      {"whole-valued numbers", 8, eight({"5.0", "9", "12", "30", "30", "30", "30", "30.0"}), t2},
      {"a negative lowest star", 8, eight({"-1", "30", "30", "30", "30", "30", "30", "30"}), kNone},
      {"seven pieces at 30", 7, {"30", "30", "30", "30", "30", "30", "30"}, kNone},
      {"nine pieces at 30", 9, {"30", "30", "30", "30", "30", "30", "30", "30", "30"}, kNone},
      {"no piece", 0, {}, kNone},
      {"a negative count", -8, {}, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tier(pieces(c.count, c.stars)), c.answer);
  }
}

TEST_F(SuitUpgradeTest, WithoutAHeroTheTierQueryAnswersNothing) {
  host().set_hero_present(false);
  // Eight pieces at 0 would reach the first tier with a hero, so the nil can only come from the
  // hero's absence.
  const CallResult r =
      call("RecalculateUpgradeFactor2", {pieces(8, eight({"0", "0", "0", "0", "0", "0", "0", "0"}))});
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.value.is_nil());
}

TEST_F(SuitUpgradeTest, WornPiecesTheQueryCannotReadFailThatCallAndTheNextWorks) {
  struct Case {
    Value input;
    std::string failure;
  };
  // The stars are read for as many pieces as the count says, even when that count can reach no
  // tier: two pieces with a star of 5.5 fail the call instead of answering kNone. A null star
  // counts as missing. A fraction is refused, while a whole-valued number such as 5.0 is accepted
  // by the tier test above.
  const Case cases[] = {
      {8, "RecalculateUpgradeFactor2: the worn-pieces argument is not a text (got integer)"},
      {"{\"equip_count\": 8,", "RecalculateUpgradeFactor2: the worn pieces are not JSON: "},
      {"[8]", "RecalculateUpgradeFactor2: the worn pieces are not a JSON object"},
      {"{\"star_1\": 5}", "RecalculateUpgradeFactor2: field 'equip_count' is missing"},
      {"{\"equip_count\": \"8\"}", "RecalculateUpgradeFactor2: field 'equip_count' is not an integer"},
      {"{\"equip_count\": 7.5}",
       "RecalculateUpgradeFactor2: field 'equip_count' is not an integer (got the number 7.5)"},
      {pieces(8, {"5", "5"}), "RecalculateUpgradeFactor2: field 'star_3' is missing"},
      {pieces(2, {"5", "5.5"}),
       "RecalculateUpgradeFactor2: field 'star_2' is not an integer (got the number 5.5)"},
      {pieces(2, {"5", "\"9\""}), "RecalculateUpgradeFactor2: field 'star_2' is not an integer (got a text)"},
      {pieces(1, {"null"}), "RecalculateUpgradeFactor2: field 'star_1' is missing"},
  };
  for (const Case& c : cases) {
    expectFailure(c.failure);
    const CallResult r = call("RecalculateUpgradeFactor2", {c.input});
    EXPECT_FALSE(r.ok()) << c.failure;
    EXPECT_TRUE(r.value.is_nil());
  }
  // A failed call leaves nothing behind that disturbs the next one. A lowest star of 10 is where
  // the third tier begins.
  EXPECT_EQ(tier(pieces(8, eight({"10", "10", "10", "10", "10", "10", "10", "10"}))).goods, 20163);
}

TEST_F(SuitUpgradeTest, ThePieceFactorAndThePreviewBandFollowTheirTablesByStarLevel) {
  struct Factor {
    Value star;
    std::int64_t factor;
  };
  // The factor steps up at 15, 20, 25 and 30 and stays at 150 from there, up to the largest
  // integer. 14.5 gives 0, so a fraction is not rounded up to the next step.
  const Factor factors[] = {{-3, 0},   {0, 0},    {14, 0},     {14.5, 0},       {15, 10},
                            {19, 10},  {20, 30},  {24, 30},    {25, 70},        {29, 70},
                            {30, 150}, {45, 150}, {30.0, 150}, {INT64_MAX, 150}};
  for (const Factor& f : factors) {
    const CallResult r = call("RecalculateUpgradeFactor3", {f.star});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value, Value(f.factor)) << f.star.to_number("star");
  }

  struct Band {
    Value star;
    std::int64_t effect;
    std::string text;
  };
  // The upper limits 12, 17 and 22 belong to their own bands. 12.5 already falls in the second
  // band, so the star level is not cut to a whole number first. The effect ids do not rise with
  // the bands (114, 116, 117, 115 at the end), so they cannot be computed from the band's
  // position.
  const Band bands[] = {
      {-5, 1000114, "全套+12光效预览"},   {0, 1000114, "全套+12光效预览"},  {12, 1000114, "全套+12光效预览"},
      {12.5, 1000116, "全套+17光效预览"}, {13, 1000116, "全套+17光效预览"}, {17, 1000116, "全套+17光效预览"},
      {18, 1000117, "全套+22光效预览"},   {22, 1000117, "全套+22光效预览"}, {23, 1000115, "全套+27光效预览"},
      {100, 1000115, "全套+27光效预览"},
  };
  for (const Band& b : bands) {
    const CallResult r = call("CalculateUpgradePreview", {b.star});
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string link =
        "#(link,0,underlinetype=1,close=0,type=openwindow,winid=291,optype=0,txt=" + b.text + ")";
    // The answer is a list of two: the effect id, then the link markup, whose winid is the preview
    // window 291.
    EXPECT_EQ(r.value, Value(List{b.effect, link})) << b.star.to_number("star");
  }

  // Not the level 50 from which enhancing opens without the task; the two numbers are independent.
  const CallResult limit = call("suit_upgrade_actor_level_limit");
  EXPECT_EQ(limit.value, Value(40));
}

TEST_F(SuitUpgradeTest, AStarLevelThatIsNotANumberFailsEachQueryAndChangesNothing) {
  // Puts the first band's effect in place, so that the failing calls below have something they
  // could wrongly change.
  ASSERT_TRUE(call("suit_upgrade_show_preview", {12}).ok());
  for (const char* query :
       {"RecalculateUpgradeFactor3", "CalculateUpgradePreview", "suit_upgrade_show_preview"}) {
    SCOPED_TRACE(query);
    // Two failures for the two calls below: the text "12" is not converted to a number, and a call
    // with no argument sees nil.
    expectFailure(std::string(query) + ": the star level is not a number (got text)");
    expectFailure(std::string(query) + ": the star level is not a number (got nil)");
    EXPECT_FALSE(call(query, {"12"}).ok());
    EXPECT_FALSE(call(query).ok());
  }
  EXPECT_EQ(control("291/预览控件").effects, std::vector<std::int64_t>{1000114});
}

TEST_F(SuitUpgradeTest, LoadPutsTheSetWindowInTheCharacterWindowAndListsTheSevenTiers) {
  // Looked up as a window of its own, 289 must be absent; the path through 81 finds it.
  EXPECT_EQ(host().window(289), nullptr) << "not on the desktop";
  EXPECT_FALSE(control("81/289").visible);
  EXPECT_EQ(control("81/289").handlers[host::XWIN_EVENT_SHOW].by_name, "suit_upgrade_onshow");
  for (host::WindowId id : {290, 291})
    EXPECT_FALSE(window(id).visible) << id;

  const sim::SimWindow& list = control("290/listbox");
  EXPECT_EQ(list.col_count, 5);
  EXPECT_EQ(list.col_formats,
            (std::map<int, std::pair<int, int>>{{0, {120, 1}}, {1, {215, 0}}, {2, {215, 0}}}));
  EXPECT_EQ(list.line_height, 28);
  const std::vector<std::vector<std::string>> rows = {
      {"天枢", "全属性加成1%", "全身一套装备"},     {"天璇", "全属性加成2%", "全身一套装备+5"},
      {"天玑", "全属性加成3%", "全身一套装备+10"},  {"天权", "全属性加成5%", "全身一套装备+15"},
      {"玉衡", "全属性加成8%", "全身一套装备+20"},  {"开阳", "全属性加成12%", "全身一套装备+25"},
      {"摇光", "全属性加成18%", "全身一套装备+30"},
  };
  ASSERT_EQ(list.rows.size(), rows.size());
  // One index ties everything together: row r, tier r and icon box r. Row 6 is "摇光", and its box
  // holds goods 20161 + 6 = 20167.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_EQ(list.rows[r].cells.at(c).text, rows[r][c]) << r << "/" << c;
    const sim::SimWindow& box = control("81/289/命格图标管理器/[" + std::to_string(r) + "]");
    EXPECT_EQ(box.item_goods, 20161 + static_cast<std::int64_t>(r));
    EXPECT_EQ(box.item_count, 1);
  }
}

// A plain TEST with its own host, because the shortened layout has to be in place before the layer
// starts.
TEST(SuitUpgradeLayout, AnIconRowOfFewerBoxesThanTiersLeavesTheLaterTiersOutAndSaysSo) {
  // A layout with five boxes: the list holds the first five tiers only.
  sim::SimHost host;
  host.apply_host_data(boost::json::parse(R"({"layouts": [
    {"file": "Data/Scp/Windows/Windows_SuitUpgrade.scp", "id": 289, "controls": [
      {"name": "命格图标管理器", "kind": "boxmgr", "boxes": 5},
      {"name": "UI特效1", "kind": "ani"}, {"name": "UI特效2", "kind": "ani"}, {"name": "UI特效3", "kind": "ani"},
      {"name": "UI特效4", "kind": "ani"}, {"name": "UI特效5", "kind": "ani"}, {"name": "UI特效6", "kind": "ani"},
      {"name": "UI特效7", "kind": "ani"}, {"name": "UI特效8", "kind": "ani"},
      {"name": "当前命格", "kind": "html"}, {"name": "问号", "kind": "button"}, {"name": "强化", "kind": "button"}]}]})")
                           .as_object());
  // The layer is declared after the host it refers to, so it is destroyed first. The layout data
  // above must already be applied, since start() fills the list and the boxes from it.
  Layer layer(host);
  host.attach(layer);
  ASSERT_TRUE(layer.start().ok());
  std::vector<std::string> errors;
  for (const sim::Event& e : host.transcript().events())
    if (e.kind == "error") errors.push_back(e.text);
  // The start succeeds all the same, and the shortage is reported once, not once for each tier
  // left out.
  EXPECT_EQ(errors,
            std::vector<std::string>{
                "suit_upgrade: 命格图标管理器 of window 289 has 5 boxes, fewer than the seven tiers"});
  const sim::SimWindow& list = *host.find("290/listbox");
  ASSERT_EQ(list.rows.size(), 5u);
  // The last row kept is the fifth tier; "开阳" and "摇光" have no box and so no row.
  EXPECT_EQ(list.rows[4].cells.at(0).text, "玉衡");
}

TEST_F(SuitUpgradeTest, TheSetWindowShowsTheHostsCurrentTierWithItsAnimations) {
  struct Case {
    const char* set;
    std::string text;
    std::vector<int> playing;
  };
  // A tier's goods id less 20160 is the number of animations that play: 20164 plays 1 to 4. Other
  // fields are ignored and 20167.0 counts as whole. An id of 0, or 20160 just below the first
  // tier, shows the no-tier text without a failure.
  const Case cases[] = {
      {R"({"goodsid": 20164})",
       "当前命格:天权    效果:全属性加成5%    要求:全身一套装备#(image,115)",
       {1, 2, 3, 4}},
      {R"({"goodsid": 20161, "level": 3})", "当前命格:天枢    效果:全属性加成1%    要求:全身一套装备", {1}},
      {R"({"goodsid": 20167.0})",
       "当前命格:摇光    效果:全属性加成18%    要求:全身一套装备#(image,130)",
       {1, 2, 3, 4, 5, 6, 7}},
      {R"({"goodsid": 0})", std::string(kNoTier), {}},
      {R"({"goodsid": 20160})", std::string(kNoTier), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // Every animation plays before the show: the show stops the first seven and leaves the eighth.
    for (int i = 1; i <= 8; ++i)
      control(effect(i)).playing = true;
    wearSet(c.set);
    openCharacterWindow();
    EXPECT_EQ(control(kCurrent).markup, c.text);
    // Animation 8 was started by the test and must survive the show. It goes last because
    // playing() lists in ascending order.
    std::vector<int> expected = c.playing;
    expected.push_back(8);
    EXPECT_EQ(playing(), expected);
  }
}

TEST_F(SuitUpgradeTest, ACurrentSetTheWindowCannotReadEndsTheShowWithNoTier) {
  struct Case {
    const char* set;
    std::string failure;
  };
  const Case cases[] = {
      {"{}", "suit_upgrade_onshow: field 'goodsid' is missing"},
      {"not json", "suit_upgrade_onshow: the host's current set data are not JSON: "},
      {"[20164]", "suit_upgrade_onshow: the host's current set data are not a JSON object"},
      {R"({"goodsid": "20164"})", "suit_upgrade_onshow: field 'goodsid' is not an integer (got a text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // A readable set comes first, so the window shows the sixth tier with six animations. Only
    // then does the no-tier result below prove that the failed show cleared them.
    wearSet(R"({"goodsid": 20166})");
    openCharacterWindow();
    expectFailure(c.failure);
    wearSet(c.set);
    openCharacterWindow();
    EXPECT_EQ(control(kCurrent).markup, kNoTier);
    // Nothing starts the eighth animation in this test, so the list is empty here.
    EXPECT_EQ(playing(), std::vector<int>{});
  }
  // Without a hero the window shows no tier, and nothing fails.
  wearSet(R"({"goodsid": 20166})");
  // Opened once with the hero, so that there is a tier to clear when the hero is gone.
  openCharacterWindow();
  host().set_hero_present(false);
  openCharacterWindow();
  EXPECT_EQ(control(kCurrent).markup, kNoTier);
  EXPECT_EQ(playing(), std::vector<int>{});
}

TEST_F(SuitUpgradeTest, EnhancingIsRefusedOnlyBelowLevel50WithoutTheTaskAndOtherwiseOpensTheCraftingWindow) {
  struct Case {
    std::int64_t level;
    std::int64_t task;
    std::vector<std::string> lines;
  };
  const std::string refused = "notice float 不能进行强化，需要任务开启";
  const std::string opened = "host OnEvent 102 10201 1 0";
  // Refusal needs both a level below 50 and a task value of exactly 0. Level 49 with task 0 is
  // refused, 50 with 0 opens, and 10 with -1 opens because any value other than 0 counts.
  const Case cases[] = {
      {49, 0, {refused}}, {1, 0, {refused}}, {50, 0, {opened}},  {80, 0, {opened}},
      {49, 1, {opened}},  {10, 2, {opened}}, {10, -1, {opened}},
  };
  openCharacterWindow();
  for (const Case& c : cases) {
    setLevel(c.level);
    setPropEx("workskill_task_open_1", c.task);
    // Taken anew for each case, so that only the lines of this one click are compared.
    const std::size_t from = mark();
    click("81/289/强化");
    EXPECT_EQ(lines_since(from, {"notice", "host", "show"}), c.lines) << c.level << " " << c.task;
  }
  // The last case left level 10 and task -1, which opens the crafting window while there is a
  // hero.
  host().set_hero_present(false);
  const std::size_t from = mark();
  click("81/289/强化");
  EXPECT_EQ(lines_since(from, {"notice", "host", "show"}), std::vector<std::string>{}) << "no hero: nothing";
}

TEST_F(SuitUpgradeTest, TheHelpButtonTogglesTheTipsAndTheCloseButtonsHideTheirWindows) {
  openCharacterWindow();
  click("81/289/问号");
  EXPECT_TRUE(window(290).visible);
  click("81/289/问号");
  EXPECT_FALSE(window(290).visible);
  // Opens the tips again, so that the close button has a visible window to hide.
  click("81/289/问号");
  click("290/关闭按钮");
  EXPECT_FALSE(window(290).visible);
  host().ShowWnd(291, 1);
  click("291/关闭按钮");
  EXPECT_FALSE(window(291).visible);
}

TEST_F(SuitUpgradeTest, ThePreviewPutsTheHeroWithTheBandsEffectAndItsHideRemovesIt) {
  host().hero().actor_id = 10007;
  host().ShowWnd(291, 1);
  const sim::SimWindow& preview = control("291/预览控件");
  for (const auto& [star, effect] :
       std::vector<std::pair<Value, std::int64_t>>{{22, 1000117}, {23, 1000115}, {3, 1000114}}) {
    ASSERT_TRUE(call("suit_upgrade_show_preview", {star}).ok());
    EXPECT_EQ(preview.actor_id, 10007);
    // The whole list is compared, so an effect left over from the previous star level would fail
    // here.
    EXPECT_EQ(preview.effects, std::vector<std::int64_t>{effect}) << "the earlier effect removed";
  }
  EXPECT_TRUE(window(291).visible) << "the preview neither shows nor hides its window";
  host().ShowWnd(291, 0);
  EXPECT_EQ(preview.effects, std::vector<std::int64_t>{});

  // Without a hero the preview changes nothing, and its hide keeps the effects.
  host().ShowWnd(291, 1);
  // Star 13 puts effect 1000116 on the preview, the one that must still be there at the end.
  ASSERT_TRUE(call("suit_upgrade_show_preview", {13}).ok());
  host().set_hero_present(false);
  // A different actor id, so that a preview refreshed in spite of the missing hero would show 1
  // instead of 10007.
  host().hero().actor_id = 1;
  ASSERT_TRUE(call("suit_upgrade_show_preview", {23}).ok());
  EXPECT_EQ(preview.actor_id, 10007);
  host().ShowWnd(291, 0);
  EXPECT_EQ(preview.effects, std::vector<std::int64_t>{1000116});
}

TEST_F(SuitUpgradeTest, TheWindowHandlersAreGlobalsAndTheCloseOneDoesNothing) {
  wearSet(R"({"goodsid": 20162})");
  // Shared by the two lambdas of the close entry: one stores the mark and the other reads the
  // lines since it. It is captured by reference, so it must outlive the table.
  std::size_t from = 0;
  const ByName cases[] = {
      {"suit_upgrade_onshow",
       "81/289",
       host::XWIN_EVENT_SHOW,
       {},
       {},
       [&] {
         // Goods 20162 is the second tier, hence two animations.
         EXPECT_EQ(playing(), (std::vector<int>{1, 2}));
       }},
      {"suit_upgrade_btn_close",
       "",
       host::XWIN_EVENT_CLICK,
       {},
       [&] { from = mark(); },
       [&] {
         // All six kinds of line are checked, so showing, hiding, writing markup, calling the
         // host, giving a notice or sending would each be noticed.
         EXPECT_EQ(lines_since(from, {"show", "hide", "html", "host", "notice", "send"}),
                   std::vector<std::string>{});
       }},
  };
  callEachByName(cases);
}

}  // namespace
}  // namespace fl::test

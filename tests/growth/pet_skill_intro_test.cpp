// The pet skill-book intro window 1092: each page's books named from the goods configuration, the
// page kept across hide and show, and "去蟠桃园" to the shop main window.
#include "growth/pet_skill_intro.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

constexpr std::string_view kList = "1092/技能书描述页/技能描述";
constexpr std::string_view kFlip = "1092/切换页";

/// The list's markup for books given by (name, description), in order.
std::string listed(const std::vector<std::pair<std::string, std::string>>& books) {
  std::string out = "#(linespace,1)";
  for (const auto& [name, desc] : books)
    out += "#(color,%%255,255,50%%)" + name + "#(color,restore): #(color,%%255,255,255%%)" + desc +
           "#(color,restore)#(br,1)";
  return out;
}

class PetSkillIntroTest : public LayerTest {
 protected:
  /// Gives every book the same record shape: "书N" with the description "述N".
  void plainBooks() {
    for (host::GoodsId g = 25001; g <= 25042; ++g)
      host().add_goods(record(g));
  }
  static host::GoodsConfig record(host::GoodsId g) {
    host::GoodsConfig c;
    c.id = g;
    c.szName = "书" + std::to_string(g);
    c.strDescDetail = "述" + std::to_string(g);
    return c;
  }
  /// The markup of a list of the plain books with these ids.
  static std::string plainList(const std::vector<host::GoodsId>& ids) {
    std::vector<std::pair<std::string, std::string>> books;
    for (host::GoodsId g : ids)
      books.emplace_back("书" + std::to_string(g), "述" + std::to_string(g));
    return listed(books);
  }
  static std::vector<host::GoodsId> range(host::GoodsId from, host::GoodsId to) {
    std::vector<host::GoodsId> out;
    for (host::GoodsId g = from; g <= to; ++g)
      out.push_back(g);
    return out;
  }
  static std::vector<host::GoodsId> join(std::initializer_list<std::vector<host::GoodsId>> parts) {
    std::vector<host::GoodsId> out;
    for (const auto& p : parts)
      out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  std::string markup() { return control(kList).markup; }
};

TEST_F(PetSkillIntroTest, EachPageListsItsBooksInOrderAndTheGapsStandOnNeither) {
  const std::vector<host::GoodsId> page0 = join({range(25001, 25008), range(25010, 25020)});
  const std::vector<host::GoodsId> page1 = join({range(25021, 25026), {25028, 25029}, range(25031, 25042)});
  ASSERT_EQ(page0.size(), 19u);
  ASSERT_EQ(page1.size(), 20u);
  plainBooks();
  for (const auto& [page, ids] : {std::pair{0, page0}, {1, page1}}) {
    ASSERT_TRUE(call("pet_skill_intro_refresh", {page}).ok());
    EXPECT_EQ(markup(), plainList(ids)) << page;
    for (host::GoodsId gap : {25009, 25027, 25030})
      EXPECT_EQ(markup().find("书" + std::to_string(gap)), std::string::npos) << gap;
  }
}

TEST_F(PetSkillIntroTest, LoadFillsPageZeroWithTheGoodsNamesAndTheirOwnMarkup) {
  // The bundled goods configuration: a description with markup of its own keeps it.
  EXPECT_EQ(markup().rfind("#(linespace,1)#(color,%%255,255,50%%)宠物技能书·狂暴#(color,restore): ", 0), 0u);
  EXPECT_NE(
      markup().find("物理攻击时有#(color,red)25%#(color,restore)几率连续攻击两次#(color,restore)#(br,1)"),
      std::string::npos);
  EXPECT_FALSE(window(1092).visible) << "the host shows it";
  EXPECT_EQ(control(kFlip).cur_page, 0) << "the layout's page";
}

TEST_F(PetSkillIntroTest, ABookTheGoodsConfigurationLacksIsLeftOut) {
  plainBooks();
  host().remove_goods(25001);
  host().remove_goods(25015);
  host().remove_goods(25020);
  ASSERT_TRUE(call("pet_skill_intro_refresh", {0}).ok());
  EXPECT_EQ(markup(), plainList(join({range(25002, 25008), range(25010, 25014), range(25016, 25019)})));
  for (host::GoodsId g = 25021; g <= 25042; ++g)
    host().remove_goods(g);
  ASSERT_TRUE(call("pet_skill_intro_refresh", {1}).ok());
  EXPECT_EQ(markup(), "#(linespace,1)") << "no book known: the list is empty";
}

TEST_F(PetSkillIntroTest, APageButtonTurnsAndFillsAndTheWindowKeepsThePageAcrossHideAndShow) {
  plainBooks();
  ASSERT_TRUE(call("pet_skill_intro_refresh", {0}).ok());
  const std::string page1 = plainList(join({range(25021, 25026), {25028, 25029}, range(25031, 25042)}));
  host().ShowWnd(1092, 1);
  host().flip_to(kFlip, 1);
  EXPECT_EQ(control(kFlip).cur_page, 1);
  EXPECT_EQ(markup(), page1);
  click("1092/关闭按钮");
  EXPECT_FALSE(window(1092).visible);
  host().ShowWnd(1092, 1);
  EXPECT_EQ(markup(), page1) << "not rebuilt at the show";
  host().add_goods(record(25021));  // unchanged, yet not read again until a page is chosen
  host().flip_to(kFlip, 0);
  EXPECT_EQ(markup(), plainList(join({range(25001, 25008), range(25010, 25020)})));
}

TEST_F(PetSkillIntroTest, APageOtherThanZeroOrOneLeavesTheListAsItWas) {
  const std::string before = markup();
  // A page button standing for page 3: the flip control turns, the list stays.
  control("1092/切换页/第二页").tag1 = 3;
  host().ShowWnd(1092, 1);
  host().flip_to(kFlip, 3);
  EXPECT_EQ(control(kFlip).cur_page, 3);
  EXPECT_EQ(markup(), before);
  // A tag past any page turns nothing either.
  expectError("pet_skill_intro: a page button's tag -1 names no page");
  control("1092/切换页/第二页").tag1 = -1;
  host().flip_to(kFlip, -1);
  EXPECT_EQ(control(kFlip).cur_page, 1) << "the host turned it; the layer did not";
  EXPECT_EQ(markup(), before);
  // The same for the call by name, and a page that is not a number fails the call.
  for (const Value& page : {Value(2), Value(-1), Value(0.5), Value(INT64_MAX)}) {
    ASSERT_TRUE(call("pet_skill_intro_refresh", {page}).ok());
    EXPECT_EQ(markup(), before);
  }
  EXPECT_EQ(events("trace").back(), "pet_skill_intro: no page 9223372036854775807, the list stays as it was");
  expectFailure("pet_skill_intro_refresh: the page is not a number (got text)");
  expectFailure("pet_skill_intro_refresh: the page is not a number (got nil)");
  EXPECT_FALSE(call("pet_skill_intro_refresh", {"1"}).ok());
  EXPECT_FALSE(call("pet_skill_intro_refresh").ok());
  EXPECT_EQ(markup(), before);
  ASSERT_TRUE(call("pet_skill_intro_refresh", {1.0}).ok());
  EXPECT_NE(markup(), before) << "a whole-valued number is its page";
}

TEST_F(PetSkillIntroTest, ThePeachGardenButtonShowsTheShopMainWindowThenHidesTheIntro) {
  host().ShowWnd(1032, 0);
  host().ShowWnd(1092, 1);
  const std::size_t from = mark();
  click("1092/技能书描述页/去蟠桃园");
  // The shop main window opens on its first tab, the peach garden.
  EXPECT_EQ(lines_since(from, {"show", "hide"}),
            (std::vector<std::string>{"show 1032", "show 1032/822", "show 1032/问号", "hide 1092"}));
}

}  // namespace
}  // namespace fl::test

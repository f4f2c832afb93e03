// The pet catalogues and the peach draw that the host client asks for by name.
#include "growth/peach_pet.h"

#include <boost/json.hpp>

#include <map>
#include <set>

#include "support/fixture.h"

namespace fl::test {
namespace {

using growth::DrawnPet;
using growth::PeachPet;

// Calls the pet functions by their global names, as the host does, and checks both the draw and
// the tables it draws from. RandomInt is steered by queued answers, and the recorded host calls
// show the ranges it was asked for. A draw takes two numbers, first the quality by weight and then
// the pet within that quality's group. The later tests read the catalogue as JSON text and the
// refinable pets as a list of records, and the last one ties both tables together.
class PeachPetTest : public LayerTest {
 protected:
  // Recording has to be on before a draw, because random_calls() finds the calls in the recorded
  // events.
  PeachPetTest() { recordHostCalls(); }

  PeachPet& catalogue() {
    PeachPet* p = layer().module<PeachPet>();
    // Throws so that a module that failed to load gives a readable test failure and not a null
    // dereference.
    if (!p) throw std::runtime_error("Peach_Pet is not loaded");
    return *p;
  }

  /// The `RandomInt` calls since a mark, as "a, b".
  std::vector<std::string> random_calls(std::size_t since) const {
    std::vector<std::string> out;
    // The prefix has 14 characters and the closing bracket one more, hence 14 and size - 15. "env
    // RandomInt(1, 1140)" has 22 characters, and the 7 that remain are "1, 1140".
    for (const sim::Event& e : events_since(since))
      if (e.kind == "hostcall" && e.text.rfind("env RandomInt(", 0) == 0)
        out.push_back(e.text.substr(14, e.text.size() - 15));
    return out;
  }

  // A value that is no list is reported and becomes an empty list, so the caller's comparison can
  // go on.
  static List list_of(const CallResult& r) {
    EXPECT_TRUE(r.ok()) << r.error;
    const List* l = r.value.if_list();
    return l ? *l : List{};
  }
};

TEST_F(PeachPetTest, DrawTakesTheQualityThenThePetInTheFixedCallOrder) {
  struct Case {
    Value type;
    std::int64_t r;  // the first answer of RandomInt: the draw of the quality
    std::int64_t i;  // the second: the pet within the group
    std::int64_t mst;
    std::int64_t pinzhi;
    const char* calls[2];
  };
  // Type 1 weighs 545 + 445 + 150 = 1140, so r = 546 is the first of quality 1. Type 2 reaches
  // 1305 after quality 2, so 1306 opens quality 3. Type 3 reaches 1670 after quality 4, so 1671
  // opens quality 5. The second range is the size of the group drawn, such as 9, 18 or 28.
  const Case cases[] = {
      {1, 1, 1, 13400, 0, {"1, 1140", "1, 9"}},       // r = 1: the first positive weight
      {1, 545, 9, 13408, 0, {"1, 1140", "1, 9"}},     // the last r of quality 0
      {1, 546, 6, 13306, 1, {"1, 1140", "1, 18"}},    // 13305 is not in the catalogue
      {1, 1140, 28, 13227, 2, {"1, 1140", "1, 28"}},  // r = sum: the last positive weight
      {2, 1, 1, 13400, 0, {"1, 1515", "1, 9"}},
      {2, 1306, 24, 13123, 3, {"1, 1515", "1, 24"}},
      {2, 1515, 1, 13003, 4, {"1, 1515", "1, 12"}},
      {3, 1, 1, 13300, 1, {"1, 1690", "1, 18"}},  // quality 0 weighs nothing for type 3
      {3, 1670, 12, 13014, 4, {"1, 1690", "1, 12"}},
      {3, 1671, 4, 13015, 5, {"1, 1690", "1, 12"}},
      {3, 1690, 12, 13023, 5, {"1, 1690", "1, 12"}},
      {2.0, 1306, 1, 13100, 3, {"1, 1515", "1, 24"}},  // a whole-valued number is its integer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(to_text(c.type) + " r=" + std::to_string(c.r));
    // Both answers are queued before the call and are taken in this order.
    host().queue_random({c.r, c.i});
    const auto before = mark();
    const List got = list_of(call("Get_Peach_Pet", {c.type}));
    EXPECT_EQ(got, (List{c.mst, c.pinzhi}));
    EXPECT_EQ(random_calls(before), (std::vector<std::string>{c.calls[0], c.calls[1]}));
  }
}

TEST_F(PeachPetTest, EveryDrawnNumberGivesTheQualityOfItsWeight) {
  // Walking r over 1..sum must give each quality exactly as many times as its weight.
  const std::map<int, std::map<int, int>> weights = {
      {1, {{0, 545}, {1, 445}, {2, 150}}},
      {2, {{0, 545}, {1, 445}, {2, 315}, {3, 200}, {4, 10}}},
      {3, {{1, 955}, {2, 500}, {3, 150}, {4, 65}, {5, 20}}},
  };
  for (const auto& [type, expected] : weights) {
    int sum = 0;
    for (const auto& [q, w] : expected)
      sum += w;
    std::map<int, int> seen;
    for (int r = 1; r <= sum; ++r) {
      // The pet's number stays 1, which every group can serve, as the count below looks at the
      // quality alone.
      host().queue_random({r, 1});
      ++seen[catalogue().draw(type).pinzhi];
    }
    EXPECT_EQ(seen, expected) << "type " << type;
  }
}

TEST_F(PeachPetTest, ATypeWithoutARowTracesAndGivesNoPet) {
  // 0 and 4 lie just outside the types 1 to 3. 1.5 is a number, so the call does not fail, but it
  // equals no type, unlike the 2.0 that draws as 2.
  for (Value type : {Value(0), Value(4), Value(-1), Value(1.5)}) {
    const std::string text = "Get_Peach_Pet error, nChooseType=" + to_text(type);
    expectError(text);
    const auto before = mark();
    // The monster id 0 is what marks the missing pet; 0 by itself is also a real quality.
    EXPECT_EQ(list_of(call("Get_Peach_Pet", {type})), (List{0, 0}));
    EXPECT_TRUE(random_calls(before).empty()) << "nothing is drawn for " << text;
    EXPECT_EQ(events("error").back(), text);
  }
}

TEST_F(PeachPetTest, APeachTypeThatIsNotANumberFailsTheCall) {
  // The failures are announced in the order of the two calls below. The text "2" is not converted
  // to a number.
  expectFailure("Get_Peach_Pet: the peach type is not a number (got text)");
  expectFailure("Get_Peach_Pet: the peach type is not a number (got nil)");
  EXPECT_FALSE(call("Get_Peach_Pet", {"2"}).ok());
  EXPECT_FALSE(call("Get_Peach_Pet").ok());
  host().queue_random({1, 1});
  EXPECT_EQ(list_of(call("Get_Peach_Pet", {1})), (List{13400, 0})) << "the next call works";
}

TEST_F(PeachPetTest, CatalogueTextListsTheGardensPetsByQuality) {
  const CallResult r = call("GetPeachActMonsterIDs");
  ASSERT_TRUE(r.value.if_text()) << r.error;
  const boost::json::value doc = boost::json::parse(*r.value.if_text());
  const boost::json::array& groups = doc.as_array();
  struct Group {
    std::int64_t pinzhi, count, chiptype, chipcount;
  };
  // Ordered from the highest quality down, with chips from quality 3 up. The counts add up to the
  // 103 checked at the end.
  const Group expected[] = {{5, 12, 2, 1200}, {4, 12, 2, 500}, {3, 24, 1, 250},
                            {2, 28, 0, 0},    {1, 18, 0, 0},   {0, 9, 0, 0}};
  ASSERT_EQ(groups.size(), std::size(expected));
  std::size_t total = 0;
  std::set<std::int64_t> monsters, cards;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const boost::json::object& group = groups[g].as_object();
    // The exact number of keys is checked, so a field added to the groups or the pets has to be
    // added here too.
    EXPECT_EQ(group.size(), 2u);
    EXPECT_EQ(group.at("pinzhi").as_int64(), expected[g].pinzhi);
    const boost::json::array& pets = group.at("pets").as_array();
    EXPECT_EQ(static_cast<std::int64_t>(pets.size()), expected[g].count) << "quality " << expected[g].pinzhi;
    std::int64_t previous = 0;
    for (const boost::json::value& v : pets) {
      const boost::json::object& pet = v.as_object();
      EXPECT_EQ(pet.size(), 4u);
      const std::int64_t mst = pet.at("mst").as_int64();
      // Strictly greater, so a monster listed twice in one group would fail as well.
      EXPECT_GT(mst, previous) << "ascending monster ids";
      previous = mst;
      // In this catalogue the card follows from the monster: 13400 gives 25901. The missing
      // monster 13305 would have card 25806, which is why that card is looked for below.
      EXPECT_EQ(pet.at("gdsid").as_int64(), mst + 12501);
      EXPECT_EQ(pet.at("chiptype").as_int64(), expected[g].chiptype);
      EXPECT_EQ(pet.at("chipcount").as_int64(), expected[g].chipcount);
      monsters.insert(mst);
      cards.insert(pet.at("gdsid").as_int64());
      ++total;
    }
  }
  EXPECT_EQ(total, 103u);
  EXPECT_EQ(monsters.count(13305), 0u);
  EXPECT_EQ(cards.count(25806), 0u);
  EXPECT_EQ(monsters.count(13024), 0u) << "13024 and on are refinable, not drawn";
}

TEST_F(PeachPetTest, ChipGoodsAndComposePetsAreListValues) {
  EXPECT_EQ(list_of(call("GetPetChipGoodsID")), (List{25081, 25082}));
  EXPECT_EQ(list_of(call("GetComposeSpecialPetIds")), (List{12001, 12002, 12003}));
}

TEST_F(PeachPetTest, RefinableTableIsSharedAndMapsEveryCardToItsPet) {
  const CallResult a = call("GetPillMonsterCfg");
  const CallResult b = call("GetPillMonsterCfg");
  ASSERT_TRUE(a.value.if_list()) << a.error;
  // Compares the pointers and not the contents: both calls must hand out the very same list.
  EXPECT_EQ(a.value.if_list(), b.value.if_list()) << "built once, handed out shared";

  // card -> (monster, quality, chip kind), read from the value the host gets
  struct Card {
    std::int64_t mst, pinzhi, chiptype;
  };
  std::map<std::int64_t, Card> cards;
  std::vector<std::pair<std::int64_t, std::size_t>> groups;
  for (const Value& g : *a.value.if_list()) {
    const boost::json::object& group = (*g.if_record())->as_object();
    const std::int64_t pinzhi = group.at("pinzhi").as_int64();
    const boost::json::array& pets = group.at("pets").as_array();
    // The sizes are kept beside the map because the map holds one entry per card and would hide a
    // card listed twice.
    groups.emplace_back(pinzhi, pets.size());
    for (const boost::json::value& p : pets)
      cards[p.at("gdsid").as_int64()] = {p.at("mst").as_int64(), pinzhi, p.at("chiptype").as_int64()};
  }
  // Quality 5 has 18 pets against 12 in the garden and quality 3 has 33 against 24; the other
  // groups are of equal size.
  EXPECT_EQ(groups, (std::vector<std::pair<std::int64_t, std::size_t>>{
                        {5, 18}, {4, 12}, {3, 33}, {2, 28}, {1, 18}, {0, 9}}));
  struct Expect {
    std::int64_t card, mst, pinzhi, chiptype;
  };
  // The garden's offset of 12501 does not hold throughout this table: 13026 has card 25500, and
  // 13027 has 25527. A card's pet must therefore be looked up and not computed.
  const Expect expected[] = {
      {25501, 13000, 5, 2}, {25526, 13025, 5, 2}, {25500, 13026, 5, 2}, {25527, 13027, 5, 2},
      {25529, 13029, 5, 2}, {25515, 13014, 4, 2}, {25624, 13123, 3, 1}, {25415, 12915, 3, 0},
      {25423, 12923, 3, 0}, {25701, 13200, 2, 0}, {25819, 13318, 1, 0}, {25909, 13408, 0, 0},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.card);
    // Checked first because operator[] would insert an empty entry for an unknown card.
    ASSERT_EQ(cards.count(e.card), 1u);
    EXPECT_EQ(cards[e.card].mst, e.mst);
    EXPECT_EQ(cards[e.card].pinzhi, e.pinzhi);
    EXPECT_EQ(cards[e.card].chiptype, e.chiptype);
  }
  // Every peach-garden pet's card can be refined, at the quality it was drawn at.
  for (const growth::PetGroup& g : PeachPet::tbl_peach_pet())
    for (const growth::PetEntry& p : g.pets)
      EXPECT_EQ(cards[p.gdsid].pinzhi, g.pinzhi) << p.gdsid;
}

}  // namespace
}  // namespace fl::test

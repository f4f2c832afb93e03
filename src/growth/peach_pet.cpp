/*
 * Holds the pet tables and draws a random pet from them in two steps: a weighted pick of a
 * quality, then a pick by position within that quality's group. load converts the tables once into
 * host values and registers the global functions that give scripts those values and the draw. draw
 * and draw_by_value differ in how they reach a weight row and share draw_from for the rest. The
 * tables are compile-time constants with checks beside them, so an edit that breaks a checked rule
 * stops the build.
 */
#include "growth/peach_pet.h"

#include <array>
#include <optional>
#include <string>

#include "core/ui_kit.h"
#include "fl/host/host.h"

namespace fl::growth {

namespace {

// ---- tables -------------------------------------------------------------------------------------

// clang-format off
// Peach catalogue, quality 5: monsters 13000 to 13002 and 13015 to 13023.
constexpr PetEntry kPeachQ5[] = {
    {13000, 25501, 2, 1200}, {13001, 25502, 2, 1200}, {13002, 25503, 2, 1200}, {13015, 25516, 2, 1200},
    {13016, 25517, 2, 1200}, {13017, 25518, 2, 1200}, {13018, 25519, 2, 1200}, {13019, 25520, 2, 1200},
    {13020, 25521, 2, 1200}, {13021, 25522, 2, 1200}, {13022, 25523, 2, 1200}, {13023, 25524, 2, 1200},
};
// Peach catalogue, quality 4: monsters 13003 to 13014.
constexpr PetEntry kPeachQ4[] = {
    {13003, 25504, 2, 500}, {13004, 25505, 2, 500}, {13005, 25506, 2, 500}, {13006, 25507, 2, 500},
    {13007, 25508, 2, 500}, {13008, 25509, 2, 500}, {13009, 25510, 2, 500}, {13010, 25511, 2, 500},
    {13011, 25512, 2, 500}, {13012, 25513, 2, 500}, {13013, 25514, 2, 500}, {13014, 25515, 2, 500},
};
// Peach catalogue, quality 3: monsters 13100 to 13123.
constexpr PetEntry kPeachQ3[] = {
    {13100, 25601, 1, 250}, {13101, 25602, 1, 250}, {13102, 25603, 1, 250}, {13103, 25604, 1, 250},
    {13104, 25605, 1, 250}, {13105, 25606, 1, 250}, {13106, 25607, 1, 250}, {13107, 25608, 1, 250},
    {13108, 25609, 1, 250}, {13109, 25610, 1, 250}, {13110, 25611, 1, 250}, {13111, 25612, 1, 250},
    {13112, 25613, 1, 250}, {13113, 25614, 1, 250}, {13114, 25615, 1, 250}, {13115, 25616, 1, 250},
    {13116, 25617, 1, 250}, {13117, 25618, 1, 250}, {13118, 25619, 1, 250}, {13119, 25620, 1, 250},
    {13120, 25621, 1, 250}, {13121, 25622, 1, 250}, {13122, 25623, 1, 250}, {13123, 25624, 1, 250},
};
// Peach catalogue, quality 2: monsters 13200 to 13227.
constexpr PetEntry kPeachQ2[] = {
    {13200, 25701, 0, 0}, {13201, 25702, 0, 0}, {13202, 25703, 0, 0}, {13203, 25704, 0, 0},
    {13204, 25705, 0, 0}, {13205, 25706, 0, 0}, {13206, 25707, 0, 0}, {13207, 25708, 0, 0},
    {13208, 25709, 0, 0}, {13209, 25710, 0, 0}, {13210, 25711, 0, 0}, {13211, 25712, 0, 0},
    {13212, 25713, 0, 0}, {13213, 25714, 0, 0}, {13214, 25715, 0, 0}, {13215, 25716, 0, 0},
    {13216, 25717, 0, 0}, {13217, 25718, 0, 0}, {13218, 25719, 0, 0}, {13219, 25720, 0, 0},
    {13220, 25721, 0, 0}, {13221, 25722, 0, 0}, {13222, 25723, 0, 0}, {13223, 25724, 0, 0},
    {13224, 25725, 0, 0}, {13225, 25726, 0, 0}, {13226, 25727, 0, 0}, {13227, 25728, 0, 0},
};
// Peach catalogue, quality 1: monsters 13300 to 13318 without 13305.
constexpr PetEntry kPeachQ1[] = {
    {13300, 25801, 0, 0}, {13301, 25802, 0, 0}, {13302, 25803, 0, 0}, {13303, 25804, 0, 0},
    {13304, 25805, 0, 0}, {13306, 25807, 0, 0}, {13307, 25808, 0, 0}, {13308, 25809, 0, 0},
    {13309, 25810, 0, 0}, {13310, 25811, 0, 0}, {13311, 25812, 0, 0}, {13312, 25813, 0, 0},
    {13313, 25814, 0, 0}, {13314, 25815, 0, 0}, {13315, 25816, 0, 0}, {13316, 25817, 0, 0},
    {13317, 25818, 0, 0}, {13318, 25819, 0, 0},
};
// Peach catalogue, quality 0: monsters 13400 to 13408.
constexpr PetEntry kPeachQ0[] = {
    {13400, 25901, 0, 0}, {13401, 25902, 0, 0}, {13402, 25903, 0, 0}, {13403, 25904, 0, 0},
    {13404, 25905, 0, 0}, {13405, 25906, 0, 0}, {13406, 25907, 0, 0}, {13407, 25908, 0, 0},
    {13408, 25909, 0, 0},
};
// The refinable quality-5 cards after the peach catalogue's: 13024 and 13025, then 13026 with card
// 25500, then 13027 to 13029 whose cards are the monster id plus 12500.
constexpr PetEntry kPillQ5More[] = {
    {13024, 25525, 2, 1200}, {13025, 25526, 2, 1200}, {13026, 25500, 2, 1200}, {13027, 25527, 2, 1200},
    {13028, 25528, 2, 1200}, {13029, 25529, 2, 1200},
};
// The refinable quality-3 cards after the peach catalogue's: 12915 to 12923, cards the monster id
// plus 12500, without chips.
constexpr PetEntry kPillQ3More[] = {
    {12915, 25415, 0, 0}, {12916, 25416, 0, 0}, {12917, 25417, 0, 0}, {12918, 25418, 0, 0},
    {12919, 25419, 0, 0}, {12920, 25420, 0, 0}, {12921, 25421, 0, 0}, {12922, 25422, 0, 0},
    {12923, 25423, 0, 0},
};
// clang-format on

template <std::size_t A, std::size_t B>
constexpr std::array<PetEntry, A + B> joined(const PetEntry (&a)[A], const PetEntry (&b)[B]) {
  // Copies a and then b, keeping both orders, so the second table starts at index A. A std::array
  // is used because a function cannot return a built-in array.
  std::array<PetEntry, A + B> out{};
  for (std::size_t i = 0; i < A; ++i)
    out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i)
    out[A + i] = b[i];
  return out;
}

// The refinable groups of quality 5 and 3 begin with the peach catalogue's own pets.
constexpr auto kPillQ5 = joined(kPeachQ5, kPillQ5More);
constexpr auto kPillQ3 = joined(kPeachQ3, kPillQ3More);

// The draw looks qualities up in this table alone, so the additional pets of the refinable groups
// cannot be drawn.
constexpr PetGroup tbl_peach_pet[] = {
    {5, kPeachQ5}, {4, kPeachQ4}, {3, kPeachQ3}, {2, kPeachQ2}, {1, kPeachQ1}, {0, kPeachQ0},
};

constexpr PetGroup tbl_pill_pet[] = {
    {5, kPillQ5},
    {4, kPeachQ4},
    {3, kPillQ3},
    // Our choice: the groups after quality 3 are the peach catalogue's quality 2, 1 and 0, so that
    // refining recognises the cards of every pet the peach garden gives.
    {2, kPeachQ2},
    {1, kPeachQ1},
    {0, kPeachQ0},
};

// The weights are relative and need not add up to a round number. Here they sum to 1140: rolls 1
// to 545 give quality 0, 546 to 990 quality 1, and 991 to 1140 quality 2. An entry of weight 0
// covers no roll.
constexpr PeachProp kProps1[] = {{0, 545}, {1, 445}, {2, 150}, {3, 0}, {4, 0}};
// Sums to 1515, so quality 4 is hit by the last ten rolls, 1506 to 1515.
constexpr PeachProp kProps2[] = {{0, 545}, {1, 445}, {2, 315}, {3, 200}, {4, 10}};
// The only row that reaches quality 5: of 1690 rolls, 1671 to 1690 lead there. Its leading zero
// weight keeps quality 0 out.
constexpr PeachProp kProps3[] = {{0, 0}, {1, 955}, {2, 500}, {3, 150}, {4, 65}, {5, 20}};

constexpr PeachPropRow tbl_peach_prop[] = {{1, kProps1}, {2, kProps2}, {3, kProps3}};

// None of these ids appears in the two group tables; load hands them out as a list of their own
// and the draw does not use them.
constexpr int kComposeSpecialPets[] = {12001, 12002, 12003};

// What the tables promise, checked where they are written.
constexpr std::size_t pet_count(std::span<const PetGroup> groups) {
  std::size_t n = 0;
  for (const PetGroup& g : groups)
    n += g.pets.size();
  return n;
}
// Each card id must be the monster id plus 12501, as in 13000 and 25501, and monster ids must rise
// strictly within a group, which also rules out duplicates there. The additional refinable cards
// are not covered, since some of them follow another offset.
constexpr bool peach_cards_follow_monsters() {
  for (const PetGroup& g : tbl_peach_pet) {
    for (std::size_t i = 0; i < g.pets.size(); ++i) {
      if (g.pets[i].gdsid != g.pets[i].mst + 12501) return false;
      if (i > 0 && g.pets[i - 1].mst >= g.pets[i].mst) return false;
    }
  }
  return true;
}
// A positive sum is what gives draw_from a valid range from 1 to the sum. A new row made of zeros
// alone would fail here instead of at a draw.
constexpr bool every_weight_row_draws() {
  for (const PeachPropRow& row : tbl_peach_prop) {
    int sum = 0;
    for (const PeachProp& p : row.props)
      sum += p.prop;
    if (sum <= 0) return false;
  }
  return true;
}
// The groups from quality 5 down to 0 add up as 12 + 12 + 24 + 28 + 18 + 9. Adding or removing a
// peach pet means changing this number too.
static_assert(pet_count(tbl_peach_pet) == 103);
static_assert(peach_cards_follow_monsters());
static_assert(every_weight_row_draws());
// These are 12 + 6 and 24 + 9, the peach pets followed by the additional ones.
static_assert(kPillQ5.size() == 18 && kPillQ3.size() == 33);

// Null for a type without a row; draw_from turns that into an error trace rather than a fault.
const PeachPropRow* find_row(std::int64_t choose_type) noexcept {
  for (const PeachPropRow& row : tbl_peach_prop)
    if (row.chooseType == choose_type) return &row;
  return nullptr;
}

const PetGroup* find_group(int pinzhi) noexcept {
  for (const PetGroup& g : tbl_peach_pet)
    if (g.pinzhi == pinzhi) return &g;
  return nullptr;
}

// The groups as the host reads them: a list of records with `pinzhi` and `pets`, each pet a
// record of its four numbers.
Value groups_value(std::span<const PetGroup> groups) {
  // Groups and pets keep the order of the tables, and each finished pet list is moved into its
  // record instead of being copied.
  List out;
  out.reserve(groups.size());
  for (const PetGroup& g : groups) {
    List pets;
    pets.reserve(g.pets.size());
    for (const PetEntry& p : g.pets)
      pets.emplace_back(core::OutRecord{
          {"mst", p.mst}, {"gdsid", p.gdsid}, {"chiptype", p.chiptype}, {"chipcount", p.chipcount}}
                            .record());
    out.emplace_back(core::OutRecord{{"pinzhi", g.pinzhi}, {"pets", Value(std::move(pets))}}.record());
  }
  return Value(std::move(out));
}

}  // namespace

// The qualification with growth:: is needed in these accessors: inside the class the bare name
// would mean the member function itself, not the table.
std::span<const PetGroup> PeachPet::tbl_peach_pet() noexcept {
  return growth::tbl_peach_pet;
}
std::span<const PeachPropRow> PeachPet::tbl_peach_prop() noexcept {
  return growth::tbl_peach_prop;
}
std::span<const PetGroup> PeachPet::tbl_pill_pet() noexcept {
  return growth::tbl_pill_pet;
}
std::span<const int> PeachPet::compose_special_pets() noexcept {
  return kComposeSpecialPets;
}

// ---- load ---------------------------------------------------------------------------------------

void PeachPet::load() {
  // The stored values are filled before the functions that return them are registered. The peach
  // groups go out as JSON text, while the refinable groups go out as a structured value.
  peach_pet_text_ = core::json_text(groups_value(growth::tbl_peach_pet));
  pill_pet_cfg_ = groups_value(growth::tbl_pill_pet);
  compose_special_pets_ = Value(List(std::begin(kComposeSpecialPets), std::end(kComposeSpecialPets)));

  // Returns two results, the monster id and its quality. When no pet could be drawn, they are
  // those of a default DrawnPet.
  global("Get_Peach_Pet", [this](const Args& a) {
    const DrawnPet pet = draw_by_value(a[0]);
    return results(pet.mst, pet.pinzhi);
  });
  global("GetPeachActMonsterIDs", [this](const Args&) { return peach_pet_text_; });
  global("GetPetChipGoodsID", [](const Args&) { return results(kPurplePetChip, kOrangePetChip); });
  global("GetComposeSpecialPetIds", [this](const Args&) { return compose_special_pets_; });
  global("GetPillMonsterCfg", [this](const Args&) { return pill_pet_cfg_; });
}

// ---- the draw -----------------------------------------------------------------------------------

DrawnPet PeachPet::draw(std::int64_t choose_type) const {
  // The number is passed along a second time only so that the error trace can name it.
  return draw_from(find_row(choose_type), Value(choose_type));
}

// An argument that is not a number is a fault, while a number without a row, such as 9 or 2.5,
// only leaves an error trace and an empty draw.
DrawnPet PeachPet::draw_by_value(const Value& choose_type) const {
  if (!choose_type.is_number())
    throw ScriptError("Get_Peach_Pet: the peach type is not a number (got " +
                      std::string(choose_type.kind_name()) + ")");
  // A whole-valued number is that type; any other number names no row.
  const std::optional<std::int64_t> type = core::integer_arg(choose_type);
  return draw_from(type ? find_row(*type) : nullptr, choose_type);
}

// Example for type 2 with a first roll of 1000: the running sum goes 545, 990, 1305 and passes the
// roll at quality 2. A second roll of 3 among that group's 28 pets then gives the one at index 2,
// monster 13202.
DrawnPet PeachPet::draw_from(const PeachPropRow* row, const Value& choose_type) const {
  if (row) {
    std::int64_t sum = 0;
    for (const PeachProp& p : row->props)
      sum += p.prop;
    host::IEnv& env = host().env();
    const std::int64_t r = env.RandomInt(1, sum);
    // A roll of 0 would select the first entry even when its weight is 0, and one above the sum
    // would match no entry, so both are reported as faults.
    if (r < 1 || r > sum)
      throw ScriptError("Get_Peach_Pet: RandomInt(1, " + std::to_string(sum) + ") gave " + std::to_string(r));
    std::int64_t running = 0;
    for (const PeachProp& p : row->props) {
      running += p.prop;
      // The roll belongs to the first entry whose running sum reaches it, so a roll of exactly 545
      // in type 1 still gives quality 0.
      if (running < r) continue;
      // A quality the catalogue has no group for passes the draw on to the next entry.
      const PetGroup* group = find_group(p.pinzhi);
      // After such a skip the running sum already covers the roll, so the next entry is taken
      // whatever its weight. With the present tables this does not occur, because qualities 0 to 5
      // all have pets.
      if (!group || group->pets.empty()) continue;
      const auto size = static_cast<std::int64_t>(group->pets.size());
      const std::int64_t i = env.RandomInt(1, size);
      // The roll counts from 1 and is used as an index minus one, so this check keeps the access
      // inside the group.
      if (i < 1 || i > size)
        throw ScriptError("Get_Peach_Pet: RandomInt(1, " + std::to_string(size) + ") gave " +
                          std::to_string(i));
      return DrawnPet{group->pets[static_cast<std::size_t>(i - 1)].mst, p.pinzhi};
    }
  }
  // Reached when the type has no row, or when no entry from the rolled one onward had a group with
  // pets.
  trace_error("Get_Peach_Pet error, nChooseType=" + to_text(choose_type));
  return {};
}

}  // namespace fl::growth

// The module `Data/Scp/logic/Peach_Pet`: the pet catalogues of pet growth (the pets the peach
// garden gives, the pet cards that refining recognises, the two pet chips, the special compose
// pets), the draw weights of the three peach types, and the weighted draw of a pet for a peach type
// that the host client asks for by name.
#pragma once

#include <cstdint>
#include <span>

#include "core/module.h"
#include "fl/host/types.h"
#include "fl/value.h"

namespace fl::growth {

/// One pet of a catalogue: its monster id, the goods id of its card, and the pet chips carried
/// with it (kind 0 none, 1 purple, 2 orange).
struct PetEntry {
  int mst;
  int gdsid;
  int chiptype;
  int chipcount;
};

/// A catalogue group: pets of one quality (`pinzhi`, 0 to 5), in their stored order.
struct PetGroup {
  int pinzhi;
  std::span<const PetEntry> pets;
};

/// One weight of a peach type's draw.
struct PeachProp {
  int pinzhi;
  int prop;
};

/// The draw weights of one peach type (`chooseType` 1, 2 or 3), in ascending order of quality.
struct PeachPropRow {
  int chooseType;
  std::span<const PeachProp> props;
};

/// A drawn pet: its monster id and quality (0 and 0 for none).
struct DrawnPet {
  std::int64_t mst = 0;
  int pinzhi = 0;
  friend bool operator==(const DrawnPet&, const DrawnPet&) = default;
};

/// The pet catalogues and the peach draw, answered to the host by name.
class PeachPet : public core::Module {
 public:
  /// The purple and the orange pet chip.
  static constexpr host::GoodsId kPurplePetChip = 25081;
  static constexpr host::GoodsId kOrangePetChip = 25082;

  /// The peach catalogue, groups of quality 5 down to 0.
  static std::span<const PetGroup> tbl_peach_pet() noexcept;
  /// The draw weights of the peach types 1, 2 and 3.
  static std::span<const PeachPropRow> tbl_peach_prop() noexcept;
  /// The refinable pet table: every pet card that refining recognises, by quality.
  static std::span<const PetGroup> tbl_pill_pet() noexcept;
  /// The special compose pets.
  static std::span<const int> compose_special_pets() noexcept;

  using Module::Module;
  /// Builds the answers once and publishes the host's queries by name.
  void load() override;

  /// Draws a pet for a peach type with the host's random numbers: `RandomInt(1, sum of the
  /// weights)` for the quality, then `RandomInt(1, group size)` for the pet. A type without a row
  /// writes the error trace and gives 0 and 0.
  DrawnPet draw(std::int64_t choose_type) const;

 private:
  DrawnPet draw_by_value(const Value& choose_type) const;
  DrawnPet draw_from(const PeachPropRow* row, const Value& choose_type) const;

  Value peach_pet_text_;        // `GetPeachActMonsterIDs`, written once
  Value pill_pet_cfg_;          // `GetPillMonsterCfg`, built once and shared with every caller
  Value compose_special_pets_;  // `GetComposeSpecialPetIds`, likewise
};

}  // namespace fl::growth

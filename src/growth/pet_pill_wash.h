// The module `Data/Scp/logic/window/pet_pill_wash`: two pages of the host's pet window 802. The
// refining panel 1090 lists the refinable pet cards in the bag, one box per card goods id, lets
// the player pick boxes, estimates the inner pills they are worth, warns before rare pets and asks
// the server to refine them. The washing panel 1091 shows the pet its pet switch control stands on
// (name, sex, race, combat power, level, the hero's inner pills and six aptitude bars) and asks the
// server to wash its aptitudes, then to keep or revert the result; until then each bar shows how
// far the wash moved it, measured against the values before the wash that the server's reply
// carried, which the module keeps per pet in the wash history until a keep, a revert or a login.
// Both panels speak the message module "PetCultivate"; every reply's `msg` is shown first.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::growth {

/// One refinable card the bag holds: the pet's monster id, the card's goods id, how many of it can
/// be consumed, and the quality of its group in the refinable pet table.
struct PillCard {
  std::int64_t mst = 0;
  host::GoodsId goods = 0;
  std::int64_t count = 0;
  int quality = 0;
  friend bool operator==(const PillCard&, const PillCard&) = default;
};

/// What the wash history keeps of one pet's record: the sum of every value before the wash, and
/// the first value before the wash of each of the five aptitudes (0 for one the record lacks).
struct WashRecord {
  std::int64_t total = 0;
  std::array<std::int64_t, 5> before{};  ///< attack, defence, magic, resist magic, HP
  friend bool operator==(const WashRecord&, const WashRecord&) = default;
};

/// The refining and washing panels of the pet window.
class PetPillWash : public core::Module {
 public:
  /// The module's path in the module table, its message module and its layout.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/pet_pill_wash";
  static constexpr std::string_view kModule = "PetCultivate";
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_PetMain.scp";
  /// The host's pet window and pet preview window, and the two panels built in the pet window.
  static constexpr host::WindowId kPetWnd = 802;
  static constexpr host::WindowId kPreviewWnd = 1020;
  static constexpr host::WindowId kPillPanel = 1090;
  static constexpr host::WindowId kWashPanel = 1091;
  /// The window events sent to the host's windows: a pet preview, the pet class-level goods.
  static constexpr std::int64_t kPreviewEvent = 256;
  static constexpr std::int64_t kClassLevelGoodsEvent = 6809;
  /// A mouse-up is a click on a card box while the pointer moved less than this on each axis.
  static constexpr int kDragGuard = 10;
  /// The size `SetMonsterItem` draws a card's pet at.
  static constexpr int kCardPictureSize = 60;
  /// The most pets the wash history keeps: a hero has far fewer, and a record for yet another pet
  /// is traced and dropped.
  static constexpr std::size_t kMaxHistory = 64;

  using Module::Module;
  /// Builds both panels in the pet window (a fault when the pet window is missing), binds them and
  /// publishes the handlers by name.
  void load() override;
  static const core::Route<PetPillWash> kRoutes[];

  /// The inner pills a card of a quality yields; 0 for a quality outside 0 to 5.
  static std::int64_t pills_per_card(int quality) noexcept;
  /// The refinable cards of a bag in box order: the table's groups of quality 0 to 5, each card
  /// the bag holds at least one consumable of, ordered by quality, lowest first, the table's order
  /// kept among equals.
  static void cards_in(host::IPacketPart& bag, std::vector<PillCard>& out);
  /// The rare-pet warning for the names of the rare pets selected, in box order.
  static std::string rare_warning(std::span<const std::string> names);
  /// A number rounded half up to a count of decimals (0 to 15): floor(number x 10^count + 0.5)
  /// divided by 10^count, in doubles; a fault for another count or a number that is not finite.
  static double round_number(double number, std::int64_t decimals);
  /// The ratio an aptitude's colour is looked up by: the value over the average rounded to two
  /// decimals, or 0 when the average is not above 0.
  static double aptitude_ratio(double average, double value);

  /// The wash history's record of a pet by its uid text, or null for a pet without a pending wash.
  const WashRecord* wash_record(std::string_view uid) const;
  /// How many pets have a pending wash.
  std::size_t wash_history_size() const noexcept { return history_.size(); }

 private:
  // The controls of one aptitude row: its bar, its change label and its two arrows.
  struct AptRow {
    core::Ref<host::IProgressBar> bar;
    core::Ref<host::ILabel> change;
    core::Ref<host::IWindow> rise;
    core::Ref<host::IWindow> fall;
  };
  // A wash request's kind.
  enum class WashRequest { Wash, Keep, Revert };

  void build_pill_panel(host::IWindow& pet_wnd);
  void build_wash_panel(host::IWindow& pet_wnd);
  core::Ref<host::IWindow> panel_in(host::IWindow& pet_wnd, host::WindowId id);
  void publish_pill_globals();
  void publish_wash_globals();

  // ---- replies ----
  void on_inner_pill_op(const core::Msg& msg);
  void on_wash_pet(const core::Msg& msg);
  void on_wash_confirm(const core::Msg& msg);
  void show_reply_message(const core::Msg& msg) const;

  // ---- refining ----
  void refresh_pill();
  void estimate();
  void refine(bool check_rare);
  void on_box_mouse_up(const Args& args);
  host::IItemViewBox& card_box(const Args& args) const;
  void pet_preview(std::int64_t monster_id) const;
  std::int64_t yield_of(host::GoodsId goods) const noexcept;

  // ---- washing ----
  void refresh_wash();
  void clear_wash();
  void fill_row(const AptRow& row, std::int64_t value, std::int64_t average, std::int64_t limit,
                std::optional<std::int64_t> before);
  void clear_row(const AptRow& row);
  void request_wash(WashRequest kind) const;
  host::XColor aptitude_color(double average, double value) const;
  void store_record(std::string_view uid, const WashRecord& record);

  // The refining panel.
  core::Ref<host::IWindow> pill_;
  core::Ref<host::IScrollMgr> scroll_;
  core::Ref<host::IViewBoxMgr> boxes_;
  core::Ref<host::ILabel> pills_now_;
  core::Ref<host::ILabel> pills_estimate_;
  std::optional<host::XPoint> mouse_down_;  // the last mouse-down on a card box; never cleared
  std::vector<PillCard> cards_;             // the refresh's scratch, reused
  std::string estimate_text_;               // the estimate label's text, its storage reused
  // Inner pills per card by goods id, sorted by goods id (the later group's yield where a goods
  // id stands in two groups), built once at load from the constant table.
  std::vector<std::pair<host::GoodsId, std::int64_t>> yields_;

  // The washing panel.
  core::Ref<host::IWindow> wash_;
  core::Ref<host::ILabel> pet_name_;
  core::Ref<host::ILabel> race_;
  core::Ref<host::ILabel> level_;
  core::Ref<host::ILabel> wash_pills_;
  core::Ref<host::IStaticBitmap> sex_;
  core::Ref<host::IHtml> power_;
  core::Ref<host::IPetSwitch> switch_;
  core::Ref<host::ICheckBox> ingot_wash_;
  core::Ref<host::IButton> wash_button_;
  core::Ref<host::IButton> keep_button_;
  core::Ref<host::IButton> revert_button_;
  std::array<AptRow, 6> rows_;  // the total, then the five aptitudes
  std::string power_markup_;    // the combat power's image numeral, its storage reused

  // The wash history: a pet's uid text to what its last wash reply gave (at most kMaxHistory).
  std::map<std::string, WashRecord, std::less<>> history_;
};

}  // namespace fl::growth

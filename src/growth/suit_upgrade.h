// The module `Data/Scp/logic/suit_upgrade`: the equipment set bonus. With all eight equipment
// slots worn, the lowest star level of the eight pieces decides one of seven set tiers; the host
// asks for the tier, for the factor of one piece by its star level, for the hero level the bonus
// needs and for the light effect that previews a full set, and the module answers from its tables.
// It also builds the set window 289 inside the host's character window (the current tier with its
// effect animations), the tips window 290 listing every tier and the preview window 291 (the hero
// with a set's light effect). It has no message module.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::growth {

/// One set tier, in ascending order of the lowest star level it needs.
struct SuitTier {
  int id;
  std::string_view name;
  host::GoodsId goodsid;             ///< the goods whose icon the set window shows for the tier
  std::int64_t statusId;             ///< the status the tier computation hands to the host
  std::int64_t lowLimitStar;         ///< the lowest star level of the eight pieces it needs
  std::string_view desc;             ///< the effect
  std::string_view desc_condition;   ///< the requirement as the set window shows it
  std::string_view desc_condition2;  ///< the requirement as the tips list shows it
};

/// The factor of a piece from a star level on, in ascending order of star level.
struct PieceFactor {
  std::int64_t star;
  std::int64_t factor;
};

/// A band of the set effect preview: up to a star level (included), its effect and its link.
struct PreviewBand {
  double most_star;
  std::int64_t effect;
  std::string_view link;  ///< the rich-text link that opens the preview window
};

/// The answer of the tier computation.
struct SuitAnswer {
  std::int64_t retStatusId = 0;
  host::GoodsId goodsid = 0;
  std::string_view name;
  std::string_view desc = "无";
  friend bool operator==(const SuitAnswer&, const SuitAnswer&) = default;
};

/// The set bonus: the host's queries and the set, tips and preview windows.
class SuitUpgrade : public core::Module {
 public:
  static constexpr host::WindowId kSetWnd = 289;
  static constexpr host::WindowId kTipsWnd = 290;
  static constexpr host::WindowId kPreviewWnd = 291;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_SuitUpgrade.scp";
  /// The host's crafting window and the event that opens it on its enhancement page.
  static constexpr host::WindowId kCraftingWnd = 102;
  static constexpr std::int64_t kEnhanceEvent = 10201;
  /// The hero level the set bonus needs.
  static constexpr std::int64_t kActorLevelLimit = 40;
  /// A set takes the lowest star level of exactly this many worn pieces.
  static constexpr std::int64_t kSetPieces = 8;

  /// The seven tiers (`suit_upgrade_table2`), the piece factors (`upgrade_add_table`) and the
  /// preview bands, lowest first.
  static std::span<const SuitTier> suit_upgrade_table2() noexcept;
  static std::span<const PieceFactor> upgrade_add_table() noexcept;
  static std::span<const PreviewBand> preview_bands() noexcept;

  /// The answer for a count of worn pieces and their lowest star level: the highest tier reached
  /// with exactly eight pieces, else none.
  static SuitAnswer answer_for(std::int64_t equip_count, std::int64_t lowest_star) noexcept;
  /// The factor of a piece of a star level (0 below the first row).
  static std::int64_t piece_factor(double star) noexcept;
  /// The preview band of a set's lowest star level.
  static const PreviewBand& preview_band(double star) noexcept;

  using Module::Module;
  /// Builds the three windows and publishes the host's queries by name.
  void load() override;

 private:
  void build_set_window();
  void build_tips_window();
  void fill_tips();
  void build_preview_window();

  Value recalculate_factor2(const Value& pieces);
  void show_preview(const Value& star);
  void on_set_shown();
  void on_enhance() const;

  core::Ref<host::IWindow> set_;
  core::Ref<host::IHtml> current_;                // "当前命格"
  core::Ref<host::IViewBoxMgr> icons_;            // "命格图标管理器"
  std::array<core::Ref<host::IAni>, 8> effects_;  // "UI特效1" to "UI特效8"
  core::Ref<host::IWindow> tips_;
  core::Ref<host::IListBox> list_;
  core::Ref<host::IWindow> preview_wnd_;
  core::Ref<host::ICreaturePreview> preview_;  // "预览控件"
  std::string text_;                           // the set window's line, reused at each show
};

}  // namespace fl::growth

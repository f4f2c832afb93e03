// The module `Data/Scp/logic/window/workskill/ColorfulGemMake`: colourful gem making (window 287),
// a sub-module of the crafting hub. The player puts one ordinary gem from the bag into the window;
// from the server's configuration the window shows the materials making costs, with how many of
// each the bag holds, and up to five colourful gems that a gem of that level can become; the make
// button under a colourful gem asks the server to make it. The host opens the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "growth/crafting_wnd.h"

namespace fl::growth {

/// The colourful gem making window `ColorfulGemMake`.
class ColorfulGemMake : public CraftingWnd {
 public:
  static constexpr host::WindowId kWndID = 287;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_ColorfulGemMake.scp";
  /// The hint beside the placed gem while none is placed.
  static constexpr std::string_view kPrompt = "#(color,%%11,224,234%%)请放入三级以上宝石#(color,restore)";
  /// The fixed tip, three lines.
  static const std::array<std::string_view, 3> kTip;
  /// The material and colourful gem slots.
  static constexpr std::size_t kSlots = 5;

  /// One gem-making row: the level of the ordinary gems it serves, the materials making consumes
  /// besides the placed gem, and the colourful gems it can make (position i: make button i).
  struct Row {
    std::int64_t generalGemLv = 0;
    std::vector<CraftGoods> cutGoods;
    std::vector<host::GoodsId> colorfulGemId;
  };

  using CraftingWnd::CraftingWnd;
  void load() override;
  /// The message routes of "WorkskillSys" for this sub-module ("RequestCfg", "Finish").
  static const core::Route<ColorfulGemMake> kRoutes[];

  /// Whether a goods is a gem (`IsGem`): its goods record has the common class and the gem
  /// sub-class; its third sub-class then says which gem.
  bool IsGem(host::GoodsId goods, std::int64_t* third_sub_class = nullptr) const;
  /// The configuration of the latest reply, or nothing.
  const std::optional<std::vector<Row>>& cgmCfg() const noexcept { return cgmCfg_; }

 private:
  struct MaterialSlot {
    core::Ref<host::IItemViewBox> box;
    core::Ref<host::ILabel> count;
  };
  struct GemSlot {
    core::Ref<host::IItemViewBox> box;
    core::Ref<host::IButton> make;
  };

  void on_request_cfg(const core::Msg& msg);
  static void read_row(const core::Msg& r, Row& row);

  void reset_slots() override;
  bool list_item(host::GoodsId goods) override;
  std::int64_t order(host::UID first, host::UID second) override;
  std::array<std::string_view, 3> captions(host::GoodsId goods) override;
  void press(std::int64_t button, host::UID uid, host::GoodsId goods) override;
  void Make(std::int64_t slot);
  const Row* row_for(host::GoodsId gem) const;

  std::optional<std::vector<Row>> cgmCfg_;
  std::vector<Row> scratch_;                 // the next reply is read here first
  std::vector<host::GoodsId> material_ids_;  // every material of the configuration, sorted
  std::array<MaterialSlot, kSlots> materials_;
  std::array<GemSlot, kSlots> gems_;
};

}  // namespace fl::growth

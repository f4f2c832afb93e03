// The module `Data/Scp/logic/window/workskill/EquipDecompose`: equipment decomposition (window
// 280), a sub-module of the crafting hub. The player puts one piece of hero or pet equipment from
// the bag into the window; from the server's configuration for equipment of that level and quality
// the window shows the materials decomposing gives and the game money it costs, warns when the
// piece carries star levels or inlaid gems, and after a confirmation asks the server to decompose
// it. The window also shows the hero's four balances. The host opens the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "growth/crafting_wnd.h"

namespace fl::growth {

/// The equipment decomposition window `EquipDecompose`.
class EquipDecompose : public CraftingWnd {
 public:
  static constexpr host::WindowId kWndID = 280;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_EquipDecompose.scp";
  /// The hint beside the placed piece while none is placed.
  static constexpr std::string_view kPrompt =
      "#(color,%%11,224,234%%)请放入一件不需要的神工装备#(color,restore)";
  /// The globals the two boxes call back.
  static constexpr std::string_view kAskSureCb = "EquipDecomposeAskSureCb";
  static constexpr std::string_view kOnBtnStartCb = "EquipDecomposeOnBtnStartCb";
  /// The obtained-material slots.
  static constexpr std::size_t kSlots = 5;
  /// The goods properties of a piece's three inlaid gems.
  static constexpr std::array<int, 3> kGemProps = {4034, 4035, 4036};
  /// The quality that sorts first.
  static constexpr std::int64_t kTopQuality = 5;

  /// One decomposition row: the equipment level and quality it serves, the materials it gives and
  /// its costs (the first cost's `num` is the game money decomposing costs).
  struct Row {
    std::int64_t equipLevel = 0;
    std::int64_t equipQuality = 0;
    std::vector<CraftGoods> giveGoods;
    std::int64_t cost = 0;
  };

  using CraftingWnd::CraftingWnd;
  void load() override;
  /// The message routes of "WorkskillSys" for this sub-module ("RequestCfg", "Finish").
  static const core::Route<EquipDecompose> kRoutes[];

  /// The configuration of the latest reply, or nothing.
  const std::optional<std::vector<Row>>& config() const noexcept { return config_; }

 private:
  void on_request_cfg(const core::Msg& msg);
  static void read_row(const core::Msg& r, Row& row);

  void reset_slots() override;
  void shown() override { refresh_balances(); }
  bool list_item(host::GoodsId goods) override;
  std::int64_t order(host::UID first, host::UID second) override;
  std::array<std::string_view, 3> captions(host::GoodsId goods) override;
  void press(std::int64_t button, host::UID uid, host::GoodsId goods) override;

  void AskSureCb(const core::BoxAnswer& answer);
  void OnBtnStart();
  void OnBtnStartCb(const core::BoxAnswer& answer);
  void refresh_balances();
  /// The equipment record of a goods when it is hero or pet equipment, or null.
  const host::EquipConfig* equipment(host::GoodsId goods) const;
  /// An item with its equipment record and the first row serving its level and quality; the
  /// lookup stops at the first that is missing (null).
  struct Piece {
    const host::IGoods* item;
    const host::EquipConfig* record;
    const Row* row;
  };
  Piece piece(const host::IGoods* item) const;

  std::optional<std::vector<Row>> config_;
  std::vector<Row> scratch_;                 // the next reply is read here first
  std::vector<host::GoodsId> material_ids_;  // every obtained material of the configuration, sorted
  std::optional<std::string> asked_;         // the piece the latest confirmation named
  std::array<core::Ref<host::IItemViewBox>, kSlots> materials_;
  core::Ref<host::IMoneyLabel> cost_;
  std::array<core::Ref<host::IMoneyLabel>, 4> balances_;
};

}  // namespace fl::growth

// The module `Data/Scp/logic/window/auction/auction_main_wnd`: the trading house's browse window
// 591. The player picks a category in the tree, may type a keyword, a level range and choose a
// quality, finds listings, pages through them ten rows at a time and buys one for ingots after a
// confirmation. The host client shows the window by its id.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/popup_list.h"
#include "trade/auction_list_wnd.h"

namespace fl::trade {

struct AuctionTreeNode;

/// The browse window `AuctionMainWnd`.
class AuctionMainWnd : public AuctionListWnd {
 public:
  /// The browse window.
  static constexpr host::WindowId kWndID = 591;
  /// The line height of the quality popup list.
  static constexpr int kQualityLineHeight = 40;

  using AuctionListWnd::AuctionListWnd;
  void load() override;

  /// Builds the window's handlers, its tree and its money refresh (`auction_main_init`).
  void init(host::IWindow& wnd, AuctionClient& client, const AuctionTreeNode& tree);

  /// The quality chosen for searches (0 to 4), or nothing for every quality.
  std::optional<std::int64_t> cur_sel_quality() const noexcept { return cur_sel_quality_; }
  /// The entries of the quality popup list.
  const std::vector<core::PopupEntry>& quality_list() const noexcept { return quality_list_; }

 private:
  void on_action(int row) override;
  void draw_row_extra(int, const Listing&, bool) override {}
  void build_tree(const AuctionTreeNode& tree);
  void on_tree_expand(const Event& e);
  void onshow();
  void refresh_money();
  void find();
  void pop_cb(std::int64_t sel_index, const Value& user_data);
  void fixprice_cb(const core::BoxAnswer& b);

  core::Ref<host::IMoneyLabel> ctrl_gold_;
  core::Ref<host::IMoneyLabel> ctrl_goldingot_;
  core::Ref<host::IEdit> name_edit_;
  core::Ref<host::IEdit> level_lower_limit_edit_;
  core::Ref<host::IEdit> level_upper_limit_edit_;
  core::Ref<host::IButton> btn_quality_;
  core::Ref<host::ITreeCtrl> sort_tree_;
  std::optional<std::int64_t> cur_sel_quality_;
  std::vector<core::PopupEntry> quality_list_;
};

/// A level bound as the player typed it: a whole number within 64 bits, with an optional sign and
/// blanks around it, or nothing for anything else (an empty text included).
std::optional<std::int64_t> level_bound(std::string_view text) noexcept;

}  // namespace fl::trade

// The gift table protocol, as one helper a page keeps: the cached table of gift rows, the
// "get_gift_cfg" request and reply, the "get_gift" claim and the drawing of rows into the page's
// panels by claim state. A gift table is a server-held list of gifts the hero earns by reaching
// goals and then claims one by one; the server decides every claim. The reader of gift rows and
// their rewards (`read_gift_rows`) also serves the modules that send gift rows under codes of their
// own (the VIP gift list).
//
// Each member page is a module of its own that registers its message module (with its samples)
// and keeps one `GiftTable`:
//
//   GiftTable gifts_{{"ACT_ZB_TARGET_GIFT", "target_table", GiftRefresh::StatusOnly}};
//   // at load
//   gifts_.build_panels(need<host::IPanelMgr>(scroll, "礼包列表"), {"条件", "金币值", "已领图片",
//   "领取按钮"}); for (const GiftTable::Panel& p : gifts_.panels())
//     on_click(*p.claim, [this](const Event& e) { gifts_.claim(host().g_pGlobal(), e.tag1()); });
//   on_show(wnd, [this](const Event&) { gifts_.request(host().g_pGlobal()); });
//   // the "get_gift_cfg" route
//   if (gifts_.apply(msg) == GiftTable::Applied::Dropped) return;
//   const GiftTable::Drawn d = gifts_.draw("#(image,8507)", [&](const GiftRow& row, const GiftTable::Panel&
//   p) {
//     /* the member's own parts of a shown panel: a title image, goods boxes */
//   });
//   title_button.PlayAni(d.claimable > 0);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/msg.h"
#include "core/ref.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// One reward of a gift row.
struct GiftReward {
  /// The reward's kind (`rewardtype` "goods" or "money"; any other text reads as `Other`).
  enum class Type { Goods, Money, Other };
  Type rewardtype = Type::Other;
  std::int64_t id = 0;                  ///< a goods id, or the money kind (`enNumResourceType_*`, 30 honour)
  double nums = 0;                      ///< the count or amount; may carry a fraction
  std::optional<std::int64_t> quality;  ///< the goods box frame; absent or -1: the goods' own
};

/// One gift row of a table.
struct GiftRow {
  /// Claim states (`canget`): not yet earned, claimable, already claimed.
  static constexpr std::int64_t UnGet = 0;
  static constexpr std::int64_t CanGet = 1;
  static constexpr std::int64_t IsGet = 2;

  std::int64_t id = 0;                       ///< sent back as `gift_id` in a claim
  std::string description;                   ///< rich-text markup of the goal ("" when absent)
  std::int64_t canget = UnGet;               ///< the claim state, as the server sent it
  std::vector<GiftReward> rewards;           ///< in order; the first is the headline
  std::optional<std::int64_t> iconId;        ///< hegemony: the title's icon id
  std::optional<std::int64_t> recharge_val;  ///< first recharge: the amount that unlocks the row
  std::optional<std::int64_t> viplevel;      ///< VIP rows
};

/// What a member's gift rows must carry beyond a row's `id` and `canget` and a reward's
/// `rewardtype`, `id` and `nums` (every other field may be absent: "" for `description`, no
/// rewards, none for the optional numbers and for a reward's `quality`).
enum class GiftRowFields {
  Plain,        ///< the target pages: nothing more
  RechargeVal,  ///< first recharge: `recharge_val`
  Vip,          ///< VIP rows: `viplevel`, `description` and `rewards`
};
/// Reads one gift row with its rewards into `out`, setting every field (a row kept from an earlier
/// reply is filled in place, its texts' and rewards' storage reused); a fault names the row and
/// the field.
void read_gift_row(const core::Msg& row, GiftRow& out, GiftRowFields fields = GiftRowFields::Plain);
/// Reads a list of gift rows into `out` the same way, reusing the rows it holds.
void read_gift_rows(const core::MsgList& list, std::vector<GiftRow>& out,
                    GiftRowFields fields = GiftRowFields::Plain);

/// The display rules of the goods boxes in which a member shows a row's rewards; each member sets
/// those that apply to it.
struct RewardRules {
  bool after_first = false;  ///< the first entry is the headline: the boxes show the entries after it
  bool goods_only = false;   ///< only "goods" entries take a box; otherwise a "money" entry shows as its
                             ///< currency display goods
  bool hide_unfit_equipment = false;  ///< hero equipment that `NeedCompare` rejects for the hero's
                                      ///< occupation and sex takes no box
  bool own_frame = false;  ///< a quality of -1 or none shows the goods' own frame; otherwise the quality
                           ///< goes to the box as it is (-1 for none)
  bool (*never)(const GiftReward&) = nullptr;  ///< a member's own entries that never show
};

/// One reward as a goods box shows it.
struct RewardBox {
  host::GoodsId goods = 0;
  std::int64_t count = 0;               ///< the whole part of the amount
  std::optional<std::int64_t> quality;  ///< the frame; none: the goods' own
  friend bool operator==(const RewardBox&, const RewardBox&) = default;
};

/// The goods a money kind shows as in a goods box: gold coin 20040, game money 20041, experience
/// 20042, ingot 20043, bound ingot 20044, honour (30) 20045; any other kind as its own number.
host::GoodsId currency_display_goods(std::int64_t money_kind) noexcept;
/// The whole part of a reward's amount as a goods box's count, saturated at the ends of the
/// 64-bit range (0 for a NaN).
std::int64_t reward_count(double nums) noexcept;
/// Whether a goods is hero equipment (`enGoodsCategory_Equip_Actor` in its goods record) that
/// `NeedCompare` rejects for an occupation and sex. A goods without a record is no equipment.
bool unfit_equipment(host::IHost& host, host::GoodsId goods, std::int64_t occupation, std::int64_t sex);

/// The goods boxes of a row's rewards under a member's rules, in box order: an entry that is not
/// shown leaves no gap, the next shown entry takes its box.
void reward_boxes(host::IHost& host, const GiftRow& row, const RewardRules& rules,
                  std::vector<RewardBox>& out);
/// Shows rewards in goods boxes, the k-th in box k; the boxes after the last are emptied, and
/// rewards beyond the boxes are not shown.
void show_reward_boxes(std::span<const core::Ref<host::IItemViewBox>> boxes, std::span<const RewardBox> shown);

/// Shows a row's goods rewards box by box, by position (the ladder target page): box k (from 0)
/// of a goods-box manager shows entry k + 1, the entry after the headline, when that entry is a
/// "goods" entry, with the whole part of its count and its quality frame (-1 or none: the goods'
/// own); every other box is hidden, so a "money" entry leaves its box hidden and the goods after
/// it keep their own boxes.
void show_goods_by_position(host::IViewBoxMgr& boxes, const GiftRow& row);

/// A gift table: the markup shown above the list and the rows in display order.
struct GiftTableData {
  std::string description;
  std::vector<GiftRow> gifts;
};

/// How a member reads its replies.
enum class GiftRefresh {
  /// Ladder and hegemony: a request asks for claim states only once a table is cached, and a reply
  /// carrying `only_need_status` (whatever its value) patches the claim states by position.
  StatusOnly,
  /// First recharge: never asks for states only; every reply replaces the table, and a reply
  /// without the table empties the cache.
  FullEveryReply,
};

/// A member of the protocol: its message module, its table key, how it refreshes, and what its
/// table must carry beyond what every member reads (a row's `id` and `canget`, a reward's
/// `rewardtype`, `id` and `nums`):
///
///   GiftMember{.module = "ACT_FR_GIFT", .table_key = "first_recharge2_gift_table",
///              .refresh = GiftRefresh::FullEveryReply, .gifts_optional = true,
///              .needs_recharge_val = true}
struct GiftMember {
  std::string_view module;
  std::string_view table_key;
  GiftRefresh refresh = GiftRefresh::StatusOnly;
  /// A table without `gifts` holds no rows (first recharge); otherwise a missing `gifts` is a
  /// fault of the reply.
  bool gifts_optional = false;
  /// A row without `recharge_val` is a fault of the reply (first recharge); otherwise the field
  /// is optional.
  bool needs_recharge_val = false;
};

/// The page side of the gift table protocol: cache, requests, reply merging and drawing.
class GiftTable {
 public:
  /// The controls of one gift panel.
  struct Panel {
    core::Ref<host::IWindow> window;  ///< the panel
    core::Ref<host::IHtml> condition;
    core::Ref<host::IHtml> headline;
    core::Ref<host::IWindow> stamp;  ///< the claimed stamp
    core::Ref<host::IButton> claim;  ///< `Tag1` holds the panel number, from 1
  };
  /// The names of a panel's controls in the member's layout.
  struct PanelNames {
    std::string_view condition;
    std::string_view headline;
    std::string_view stamp;
    std::string_view claim;
  };
  /// What a reply did to the cache.
  enum class Applied {
    Replaced,  ///< a full table replaced the cache
    Patched,   ///< the claim states of the cached rows were patched by position
    Cleared,   ///< a full reply without a table emptied the cache (first recharge)
    Dropped,   ///< a status-only reply while no table is cached: nothing changed, draw nothing
  };
  /// The counts of a drawing, over every cached row (shown in a panel or not).
  struct Drawn {
    std::size_t rows = 0;
    std::size_t claimable = 0;  ///< rows with `canget` 1
    std::size_t claimed = 0;    ///< rows with `canget` 2
  };

  /// A helper for one member; the cache starts empty and lasts for the life of the process.
  explicit GiftTable(GiftMember member) noexcept : member_(member) {}

  /// The member this helper speaks for.
  const GiftMember& member() const noexcept { return member_; }
  /// The cached table, or null before the first table (or after a reply emptied it).
  const GiftTableData* table() const noexcept { return cached_ ? &cache_ : nullptr; }
  /// The cached row shown in a panel (number from 1), or null.
  const GiftRow* row(std::int64_t panel) const noexcept;

  /// Sends "get_gift_cfg", with `only_need_status` true when a status-only member holds a table.
  void request(host::IGlobal& global) const;
  /// Sends "get_gift" with the `id` of the cached row of a panel (number from 1); nothing is sent
  /// and false is given when there is no such row.
  bool claim(host::IGlobal& global, std::int64_t panel) const;
  /// Applies a "get_gift_cfg" reply to the cache. The reply is read whole first: one that does
  /// not read is a fault (a `ScriptError` naming the field) and changes nothing. Status-only rows
  /// beyond the cached ones are ignored.
  Applied apply(const core::Msg& reply);

  /// Finds every panel's controls (a fault naming a missing one), hides the panels and numbers
  /// the claim buttons from 1 in `Tag1`. Bind the buttons' clicks to `claim`. The panels are held
  /// as handles in the member's name: drawing into a destroyed page faults that one call.
  void build_panels(host::IPanelMgr& panels, const PanelNames& names);
  /// The panels found by `build_panels`, in order.
  std::span<const Panel> panels() const noexcept { return panels_; }

  /// Draws the cache into the panels: panel n shows row n (its goal, its headline of the first
  /// reward's whole amount followed by `headline_icon`, its claim state), panels beyond the rows
  /// are hidden, rows beyond the panels are not shown. `fill(row, panel)` then draws the member's
  /// own parts of each shown panel.
  template <class Fill>
  Drawn draw(std::string_view headline_icon, Fill&& fill) {
    const std::vector<GiftRow>* rows = cached_ ? &cache_.gifts : nullptr;
    const std::size_t count = rows ? rows->size() : 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
      if (i >= count) {
        panels_[i].window->SetVisible(false);
        continue;
      }
      draw_row(panels_[i], (*rows)[i], headline_icon);
      fill((*rows)[i], panels_[i]);
    }
    return counts();
  }
  /// Draws the cache without member parts.
  Drawn draw(std::string_view headline_icon) {
    return draw(headline_icon, [](const GiftRow&, const Panel&) {});
  }
  /// The counts of the cached rows.
  Drawn counts() const noexcept;

  /// The headline of a row: the whole part of the first reward's amount, then the icon markup;
  /// empty for a row without rewards.
  static void headline_text(const GiftRow& row, std::string_view icon, std::string& out);
  /// Shows a panel's stamp and claim button by a claim state; other states leave them as they are.
  static void draw_claim_state(const Panel& panel, std::int64_t canget);

 private:
  void draw_row(const Panel& panel, const GiftRow& row, std::string_view headline_icon);
  void read_table(const core::Msg& table, GiftTableData& into) const;

  GiftMember member_;
  GiftTableData cache_;
  bool cached_ = false;
  // Read into before they apply; kept so their buffers serve the next reply.
  GiftTableData next_;
  std::vector<std::int64_t> states_;
  std::string text_;
  std::vector<Panel> panels_;
};

}  // namespace fl::pvp

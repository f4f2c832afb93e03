// The reward preview list and the box that shows one: the reward preview box (790) and the
// drop-preview box (1027) both show a caption, a row of goods boxes and the description of the
// goods box selected, from a list the server sends, the host hands in or the dungeon drop table
// holds.
//
// Each box module derives from `RewardPreviewModule`, which builds the box and publishes its
// callbacks under the module's names, and fills the box it keeps:
//
//   host::IWindow& wnd = build_box(kLayout, 790, kNames);  // at load
//   read_reward_preview(host(), "RewardAndDropBox", cxt, box_.next());
//   box_.open(true);                                        // the list read replaces the one shown
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "core/msg.h"
#include "core/runtime.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::activity {

/// One reward of a preview list: a reward triple (goods id, count, quality frame) and its text.
struct RewardPreviewEntry {
  host::GoodsId goods = 0;
  std::int64_t count = 0;
  std::int64_t quality = -1;  ///< -1: the goods' own frame
  std::string desc;           ///< markup shown while selected; empty: the goods' own description
};

/// A reward preview list: a caption and its rewards in order, one goods box each.
struct RewardPreviewList {
  std::string name;
  std::vector<RewardPreviewEntry> rewards;
};

/// Reads a reward preview list record into `out`, reusing its storage: `name` absent reads as
/// the empty caption and `rewards` absent (or `{}`) as no rewards. An entry that is not a record,
/// whose `vb` is not exactly three whole numbers or whose `desc` is present but not text is left
/// out with an error trace "<who>: reward entry left out: <what is wrong>", and the entries after
/// it move up. A `name` or `rewards` of the wrong type is a `FieldError`.
void read_reward_preview(host::IHost& host, std::string_view who, const core::Msg& list,
                         RewardPreviewList& out);

/// A preview box: its window, its goods boxes in order, the description and the caption, and the
/// list it holds (none, or a list that may be empty).
class RewardPreviewBox {
 public:
  explicit RewardPreviewBox(host::IHost& host) noexcept : host_(host) {}

  /// Finds the box's controls in its window (`物品栏`, `描述`, `内容`) and binds `mousedown`, a
  /// global by name, to the mouse-down of each goods box. The controls are held as handles in the
  /// name of the module that owns the box (`holder`).
  void build(core::Runtime& rt, host::IWindow& wnd, std::string_view mousedown, std::string_view holder);

  /// The list to be shown at the next `open(true)`, to fill first (its storage is reused).
  RewardPreviewList& next() noexcept { return next_; }
  /// Replaces the list held with `next()` (or with none), refreshes the box and shows it.
  void open(bool with_list);
  /// Holds an empty list without drawing it (the drop-preview box's start).
  void hold_empty() noexcept;
  /// Empties every goods box, the description and the caption, then draws the list held and
  /// selects the first goods box.
  void refresh();
  /// Highlights the pressed goods box and shows its entry's description; the other goods boxes
  /// that stand for an entry lose their highlight. Nothing happens while no list is held.
  void select(const host::IWindow& pressed);
  /// Hides the box.
  void hide();

  /// The box's window, or null before it is built.
  const core::Ref<host::IWindow>& window() const noexcept { return wnd_; }
  /// The goods-box manager, or null before the box is built.
  const core::Ref<host::IViewBoxMgr>& vbmgr() const noexcept { return vbmgr_; }
  /// The list held, or null for none.
  const RewardPreviewList* shown() const noexcept { return held_ ? &list_ : nullptr; }

 private:
  // The number of entries that have a goods box.
  std::size_t drawn() const noexcept;

  host::IHost& host_;
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IViewBoxMgr> vbmgr_;
  core::Ref<host::IHtml> desc_;
  core::Ref<host::ILabel> caption_;
  std::vector<core::Ref<host::IItemViewBox>> boxes_;
  bool held_ = false;
  RewardPreviewList list_;
  RewardPreviewList next_;  // read here, then swapped in: a list that fails to read changes nothing
};

/// The names a preview box's module publishes, and binds by name on the box's window.
struct RewardPreviewNames {
  std::string_view who;         ///< the module's name, in its trace lines
  std::string_view open;        ///< the entry point that opens the box with a list or nothing
  std::string_view deactivate;  ///< focus lost: hides the box
  std::string_view close;       ///< a click on `关闭按钮`: hides the box
  std::string_view mousedown;   ///< a goods box pressed (given the goods box): selects it
};

/// A module that shows a preview box: builds the box's window and publishes its callbacks.
class RewardPreviewModule : public core::Module {
 public:
  explicit RewardPreviewModule(core::Runtime& rt) : Module(rt), box_(rt.host()) {}

 protected:
  /// Builds the box's window from its layout, binds its focus loss, close button and goods boxes
  /// by name and publishes those callbacks and the entry point.
  host::IWindow& build_box(std::string_view layout, host::WindowId id, const RewardPreviewNames& names);

  RewardPreviewBox box_;
};

/// Opens a box with what a host entry point was handed: a reward preview list record, or nothing
/// for the empty box. Anything else is a fault naming the entry and the kind it got, and the box
/// keeps what it showed.
void open_with_value(core::Runtime& rt, RewardPreviewBox& box, std::string_view entry, std::string_view who,
                     const Value& given);

}  // namespace fl::activity

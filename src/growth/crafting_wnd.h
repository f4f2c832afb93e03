// The crafting window pattern both crafting sub-modules of the hub `WorkskillSys` follow: a
// window built once and opened by the host, the host's packet view of the hero's bag driven by four
// callbacks (filter, sorter, tooltip captions, tooltip click), one bag item placed into the window
// and locked in the bag while it lies there, the working area cleared on show, on hide and on a
// successful result, and the configuration asked for at every creation of the hero.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"
#include "growth/workskill_sys.h"

namespace fl::growth {

/// A goods and a count of a configuration row (a material consumed or given).
struct CraftGoods {
  host::GoodsId goodsId = 0;
  std::int64_t num = 0;
};

/// Reads a row's list of {`goodsId`, `num`} records into `out`, reusing its storage; an absent
/// list, or one sent as `{}`, is empty.
void read_craft_goods(const core::Msg& row, std::string_view name, std::vector<CraftGoods>& out);
/// A bag item's uid as the packet view hands it over: an integer (the id's 64 bits) or its decimal
/// text; a fault naming `what` for anything else.
host::UID packet_uid(const Value& value, std::string_view what);

/// The part both crafting windows share.
class CraftingWnd : public core::Module {
 public:
  using Module::Module;

  /// Whether the first configuration reply has arrived (`initOk`).
  bool init_ok() const noexcept { return initOk_; }
  /// The uid string of the item placed in the window, or nothing.
  const std::optional<std::string>& placed() const noexcept { return placed_; }
  /// Empties the working area (`ClearLeft`): unlocks the placed item if the bag still holds it,
  /// forgets it, empties its goods box, sets the hint to the prompt and resets the slots.
  void ClearLeft();

 protected:
  /// What a crafting window names of its own.
  struct Names {
    std::string_view layout;      ///< its layout file
    host::WindowId id;            ///< its window id
    std::string_view placed_box;  ///< the goods box of the placed item
    std::string_view hint;        ///< the rich text beside it
    std::string_view prompt;      ///< the hint's markup while nothing is placed
  };

  /// Builds the window and binds the pattern's handlers: the close button hides it, its show
  /// handler hides it again while no configuration reply has come and empties the working area,
  /// and so does its hide handler.
  void build(const Names& names);
  /// Hands the sub-module's route table handler to the hub and listens for the creation of the
  /// hero, which initialises the packet view and asks for the configuration. Last in a load: the
  /// hub and the host keep what they are given.
  void join_hub(core::MsgHandler handler);
  /// Places a bag item into the window (once the sub-module's own checks passed): the working area
  /// is emptied first, so an item placed before is unlocked; the item is shown by its uid, locked
  /// in the bag, and the hint is emptied.
  void place(host::UID uid);
  /// Takes a "RequestCfg" reply's configuration list (`list`) into `config`, and the goods ids of
  /// every row's `materials` into `ids` (sorted), and marks the first reply. The rows are read
  /// whole into `scratch` first (each by `read`, which sets every field), so a bad row fails the
  /// call and changes nothing. A reply without the list leaves no configuration; `{}` is an empty
  /// list.
  template <class Row, class Read>
  void take_config(const core::Msg& msg, std::string_view list, std::optional<std::vector<Row>>& config,
                   std::vector<Row>& scratch, std::vector<CraftGoods> Row::*materials,
                   std::vector<host::GoodsId>& ids, Read&& read) {
    if (core::field_kind(msg, list) == core::MsgKind::Absent) {
      config.reset();
      ids.clear();
    } else {
      core::read_rows(msg, list, scratch, read);
      std::vector<host::GoodsId> taken;
      for (const Row& row : scratch)
        for (const CraftGoods& m : row.*materials)
          taken.push_back(m.goodsId);
      std::sort(taken.begin(), taken.end());
      taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
      if (!config) config.emplace();
      std::swap(*config, scratch);
      ids = std::move(taken);
    }
    initOk_ = true;
  }
  /// Sends a request of this sub-module through the hub.
  void dispatch(const core::OutRecord& record) const { hub_->MsgDispatch(record, name()); }
  /// "Finish": a success empties the working area; anything else changes nothing.
  void on_finish(const core::Msg& msg);

  /// The sub-module's own slots back to their empty look.
  virtual void reset_slots() = 0;
  /// What the show handler does after the pattern's steps.
  virtual void shown() {}
  /// The packet view's callbacks: whether an item is listed, whether the first goes before the
  /// second (negative), the three tooltip captions, and a tooltip button pressed.
  virtual bool list_item(host::GoodsId goods) = 0;
  virtual std::int64_t order(host::UID first, host::UID second) = 0;
  virtual std::array<std::string_view, 3> captions(host::GoodsId goods) = 0;
  virtual void press(std::int64_t button, host::UID uid, host::GoodsId goods) = 0;

  /// The hero's bag, or null.
  host::IPacketPart* bag() const;
  /// The goods object of an item of the client world, or null when it no longer exists.
  host::IGoods* world_goods(host::UID uid) const;
  /// The goods object of the placed item, or null (nothing placed, or gone).
  host::IGoods* placed_goods() const;
  /// How many of a goods the bag holds that can be consumed (0 without a hero).
  std::int64_t bag_count(host::GoodsId goods) const;

  core::Ref<host::IWindow> wnd_;

 private:
  bool initOk_ = false;
  std::optional<std::string> placed_;  // the uid string of the placed item
  std::string_view prompt_;
  WorkskillSys* hub_ = nullptr;
  core::Ref<host::IItemViewBox> placed_box_;
  core::Ref<host::IHtml> hint_;
  core::Ref<host::IPacketView> packet_;
  std::array<Function, 4> packet_callbacks_;  // filter, sorter, tooltip captions, tooltip click
};

}  // namespace fl::growth

// The module `Data/Scp/Common/auction_cfg`: the trading house's category tree, whose indexes a
// search sends to name a category, and the common-use goods groups the host client asks for.
// The server holds the same tree and resolves an index into its id set, so the two copies must
// stay equal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/types.h"
#include "fl/value.h"

namespace fl::trade {

/// A run of goods ids, both ends included.
struct IdRun {
  host::GoodsId first;
  host::GoodsId last;
};

/// One node of the category tree `AuctionTreeCfg`.
struct AuctionTreeNode {
  std::string_view name;                          ///< internal name
  std::int64_t index;                             ///< what a search sends; unique; the root has -1
  bool negative;                                  ///< stands for every goods not in its id set
  std::optional<host::enThing_Class> thingclass;  ///< absent: every kind of object
  std::string_view bmppath;                       ///< background image of a top-level node
  std::string_view showname;                      ///< the text shown in the tree
  std::span<const IdRun> vId;                     ///< the node's own goods ids
  std::span<const AuctionTreeNode> vItem;         ///< children, in display order
};

/// The id set of a node: its own ids joined with those of all its descendants, sorted, each
/// once. Only the node's own `negative` applies to it.
std::vector<host::GoodsId> id_set(const AuctionTreeNode& node);

/// The configuration module: publishes `get_auction_tree_cfg` and the host query
/// `get_auction_common_thing_cfg`.
class AuctionCfg : public core::Module {
 public:
  using Module::Module;
  void load() override;

  /// The root of the category tree.
  static const AuctionTreeNode& AuctionTreeCfg() noexcept;

 private:
  Value common_things_;  // built once at load; a list value is shared, not copied, when handed out
  Value tree_;           // the category tree as a record, built at the first query and then shared
};

}  // namespace fl::trade

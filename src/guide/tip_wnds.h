// The module `Data/Scp/logic/window/tip_wnds`: five help windows with fixed texts (honour, equipment
// refining, arena, ladder match, peach garden) that the host and the layouts open and that close
// themselves, and the dungeon-clearing hint the server pushes on message module "tip_wnd".
#pragma once

#include <array>
#include <string_view>

#include "core/module.h"

namespace fl::guide {

/// The five tip windows and the "tip_wnd" messages.
class TipWnds : public core::Module {
 public:
  /// One tip window: its id, its layout and the markup of its "tip1".
  struct Tip {
    host::WindowId id;
    std::string_view layout;
    std::string_view markup;
  };
  /// The tip windows in the order they are built.
  static const std::array<Tip, 5> kTips;
  /// Control names of every tip layout.
  static constexpr std::string_view kText = "tip1";
  static constexpr std::string_view kClose = "btn_close";
  /// The whole dungeon-clearing hint.
  static const std::string_view kTongguanHint;

  using core::Module::Module;
  /// Builds the five windows, fills their texts and makes each close itself.
  void load() override;

  /// The "tip_wnd" codes with a sample message each.
  static const core::Route<TipWnds> kRoutes[];

 private:
  void on_show_tongguan(const core::Msg& msg);
};

}  // namespace fl::guide

// What every trading-house window shares: its window, built once by the trading-house client,
// and the handlers it publishes by name at load, which act only on a window built whole.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "core/module.h"

namespace fl::trade {

class AuctionWnd : public core::Module {
 public:
  using Module::Module;

  /// The window; a fault before it is built whole (a handler the host calls too early, or after
  /// a build that failed part way).
  host::IWindow& this_wnd() const {
    require_built();
    return *this_wnd_;
  }

 protected:
  /// A fault before the window is built whole.
  void require_built() const {
    if (!built_) throw ScriptError("the trading-house window is not built");
  }
  /// Publishes a global without arguments that acts on the built window.
  void built_action(std::string_view name, std::function<void()> action) {
    global_action(name, [this, act = std::move(action)] {
      require_built();
      act();
    });
  }

  core::Ref<host::IWindow> this_wnd_;
  bool built_ = false;  // set by the window's init once every control is found and bound
};

}  // namespace fl::trade

// The module `Data/Scp/logic/window/gift_extend`: the gift windows. It holds three parts, each a
// module object of its own that other features reach by type (`rt().module<FRGiftClient>()`):
//   - the new-hand gift window 491 (`NewHandGiftWnd`, new_hand_gift_wnd.h): the level gifts
//     29001-29006, previewed, popped up when the next one arrives or is double-clicked, and used;
//   - the daily online gift window 817 (`DailyOnlineGiftWnd`, daily_online_gift_wnd.h): the
//     countdown and the rewards the host pushes, and the host's claim;
//   - the first-recharge gifts (`FRGiftClient`, fr_gift_client.h): launch icon 830 in system icon
//     set 0, window 831 with up to four recharge tiers, claims, and the icon's switch to the VIP
//     window once every tier is claimed.
// The module loads after the trading house and before the guidance window module, so its bag
// double-click listener stands second, and before every other module that listens to data-ready,
// so the first-recharge request is the first thing every data-ready does.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/runtime.h"

namespace fl::trade {

/// The module's path in the module table.
inline constexpr std::string_view kGiftExtendPath = "Data/Scp/logic/window/gift_extend";

/// Loads the module: the new-hand gift window, the daily online gift window, then the
/// first-recharge gifts. A fault in any of them rolls back the whole module.
void load_gift_extend(core::Runtime& rt);

/// A numbered name built in place, without allocating: a prefix and a number ("id_3"), and
/// optionally "_" and a second number ("vb_2_4"). The gift windows name their per-reward fields
/// and per-row controls this way.
class NumberedName {
 public:
  /// The prefix (at most 24 characters) and the number, then "_" and `second` when it is above 0.
  NumberedName(std::string_view prefix, std::int64_t number, std::int64_t second = 0) noexcept {
    const std::size_t n = std::min(prefix.size(), kMaxPrefix);
    std::copy_n(prefix.data(), n, text_);
    char* at = std::to_chars(text_ + n, std::end(text_), number).ptr;
    if (second > 0) {
      *at++ = '_';
      at = std::to_chars(at, std::end(text_), second).ptr;
    }
    size_ = static_cast<std::size_t>(at - text_);
  }
  operator std::string_view() const noexcept { return {text_, size_}; }

 private:
  static constexpr std::size_t kMaxPrefix = 24;
  char text_[kMaxPrefix + 2 * 20 + 1];  // two 64-bit numbers with their signs and the "_"
  std::size_t size_ = 0;
};

}  // namespace fl::trade

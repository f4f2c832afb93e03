// The popup list description every popup list of the layer is opened with, and the opening:
// `{count, line_height, item_N, item_data_N, item_clr_N?, item_quality_clr_N?}` with entries
// counted from 1, handed to a new popup list on the game desktop. The host calls the named
// callback with (selIndex from 0, userData).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fl/host/host.h"

namespace fl::core {

/// One entry of a popup list.
struct PopupEntry {
  std::string text;                     ///< `item_N`
  std::int64_t data = 0;                ///< `item_data_N`, handed back to the callback
  std::optional<host::XColor> color;    ///< `item_clr_N` {r, g, b}
  std::optional<std::int64_t> quality;  ///< `item_quality_clr_N` (an `enGoodsQuality_` value)
};

/// The description's JSON text.
std::string popup_list_description(int line_height, std::span<const PopupEntry> entries);

/// Opens a new popup list on the game desktop with a description and a callback name, and shows
/// it; a host that makes no popup list is a fault of the call.
host::IPopupList& open_popup_list(host::IHost& host, std::string_view callback_name, int line_height,
                                  std::span<const PopupEntry> entries);

}  // namespace fl::core

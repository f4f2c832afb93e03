#include "core/popup_list.h"

#include "core/msg.h"

namespace fl::core {

std::string popup_list_description(int line_height, std::span<const PopupEntry> entries) {
  OutRecord d{{"count", static_cast<std::int64_t>(entries.size())}, {"line_height", line_height}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const PopupEntry& e = entries[i];
    d.set("item_" + n, e.text);
    d.set("item_data_" + n, e.data);
    if (e.color)
      d.set("item_clr_" + n, OutRecord{{"r", e.color->r}, {"g", e.color->g}, {"b", e.color->b}}.record());
    if (e.quality) d.set("item_quality_clr_" + n, *e.quality);
  }
  return d.text();
}

host::IPopupList& open_popup_list(host::IHost& host, std::string_view callback_name, int line_height,
                                  std::span<const PopupEntry> entries) {
  host::IPopupList* list = host.WndSystem().CreatePopupListWnd(&host.WndSystem().GetGameDesktop());
  if (!list) throw ScriptError("the host made no popup list");
  list->InitPopupListEx(callback_name, popup_list_description(line_height, entries));
  list->SetVisible(true);
  return *list;
}

}  // namespace fl::core

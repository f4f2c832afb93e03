// A list field of a server reply that may come as `{}`: some servers write an empty list as an
// empty record, which the activity windows read as the empty list it stands for.
#pragma once

#include <optional>
#include <string_view>

#include "core/msg.h"

namespace fl::activity {

/// The list in a field: nothing when the field is absent (or null), an empty list for a record
/// without fields, the list itself for a list; any other value is a `FieldError` naming it.
inline std::optional<core::MsgList> optional_list(const core::Msg& msg, std::string_view name) {
  if (core::field_kind(msg, name) == core::MsgKind::Record) {
    bool any = false;
    core::for_fields(core::field<core::Msg>(msg, name), [&any](const core::MsgField&) { any = true; });
    if (any) core::field<core::MsgList>(msg, name);  // the reader's own error: "... is not a list"
    return core::MsgList(core::detail::Node{}, msg.path_ref().key(name), 0);
  }
  return core::optional_field<core::MsgList>(msg, name);
}

}  // namespace fl::activity

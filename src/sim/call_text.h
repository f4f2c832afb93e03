// The text of a host call's arguments as the host-call transcript prints them. Built only while
// host calls are recorded.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "fl/host/game.h"
#include "fl/host/window.h"
#include "fl/value.h"

namespace fl::sim {

/// The name of an event kind ("XWIN_EVENT_CLICK"), or its number.
std::string event_name(int kind);
/// A window's path as transcripts print it ("nil" for none, "desktop" for the desktop).
std::string window_text(const host::IWindow* w);

namespace detail {
// Appends to the text instead of returning a new one, as the other overloads here do. The quotes
// keep an empty text visible as "" in the transcript.
inline void arg_text(std::string& out, std::string_view s) {
  out += '"';
  out += s;
  out += '"';
}
inline void arg_text(std::string& out, const std::string& s) {
  arg_text(out, std::string_view(s));
}
// Needed beside the string_view overload: a char pointer converts to bool more readily than to a
// string_view, so a literal would otherwise print as true. The pointer must not be null.
inline void arg_text(std::string& out, const char* s) {
  arg_text(out, std::string_view(s));
}
inline void arg_text(std::string& out, bool b) {
  out += b ? "true" : "false";
}
inline void arg_text(std::string& out, host::XWinEvent e) {
  out += event_name(e);
}
// Catches the integers and enums that have no exact overload above. Characters print as their
// number too: 'A' gives 65.
template <class T>
requires(std::integral<T> || std::is_enum_v<T>) void arg_text(std::string& out, T i) {
  out += std::to_string(static_cast<std::int64_t>(i));
}
inline void arg_text(std::string& out, double d) {
  out += format_number(d);
}
inline void arg_text(std::string& out, host::XColor c) {
  out += "XColor(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
// The last two numbers are width and height, not the right and bottom edges.
inline void arg_text(std::string& out, const host::XRect& r) {
  out += "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + "}";
}
inline void arg_text(std::string& out, host::XPoint p) {
  out += "XPoint(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}
inline void arg_text(std::string& out, const host::XDrawCxt& c) {
  out += "XDrawCxt(" + format_number(c.scalex) + ", " + format_number(c.scaley) + ")";
}
inline void arg_text(std::string& out, const host::SPreView& p) {
  out += "SPreView(" + std::to_string(p.previewType) + ", " + std::to_string(p.previewID) + ", " +
         std::to_string(p.alignType) + ", " + std::to_string(p.action) + ")";
}
inline void arg_text(std::string& out, host::UID u) {
  out += "uid " + u.ToString();
}
// Takes a pointer to any window interface, const or not; a null one prints as nil.
template <class W>
requires std::derived_from<W, host::IWindow>
void arg_text(std::string& out, W* w) {
  out += window_text(w);
}
inline void arg_text(std::string& out, const host::TreeNodeItemData* d) {
  out += d ? "item \"" + d->name + "\"" : "nil";
}
inline void arg_text(std::string& out, const host::IPet* p) {
  out += p ? "pet " + p->GetUID().ToString() : "nil";
}
// Text goes through the quoted overload, so the text "12" and the number 12 stay distinguishable.
inline void arg_text(std::string& out, const Value& v) {
  if (v.is_text())
    arg_text(out, *v.if_text());
  else
    out += to_text(v);
}
inline void arg_text(std::string& out, const Function& f) {
  out += f ? "function" : "nil";
}
}  // namespace detail

/// "a, b, c" for the given arguments.
template <class... A>
std::string call_args(const A&... a) {
  // The fold below appends the arguments from left to right. Its qualified call finds just the
  // overloads declared above this point, so a new argument type needs its overload there.
  std::string out;
  bool first = true;
  ((out += first ? "" : ", ", first = false, detail::arg_text(out, a)), ...);
  return out;
}

}  // namespace fl::sim

// Small pieces feature windows share: page labels, the swipe on a list, list columns, the pointer,
// message boxes and the arguments of box and popup callbacks.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::core {

/// Two numbers with a slash between: a page label "2/5", a member count "12/50".
inline std::string slash_text(std::int64_t a, std::int64_t b) {
  std::string out(NumberText(a).view());
  out += '/';
  out += NumberText(b).view();
  return out;
}

/// The pointer's x at the last press on a list, read back at each release until the next press.
/// A release before any press gives nothing.
class Swipe {
 public:
  /// Remembers the pointer at a press, until the next press.
  void press(int x) noexcept { x_ = x; }
  /// The distance from the last press to a release (right is positive), or nothing before the
  /// first press. A release does not forget the press.
  std::optional<int> release(int x) const noexcept {
    if (!x_) return std::nullopt;
    // Wide, so two far-apart points cannot overflow; a distance past an int's range is as far.
    const long long dx = static_cast<long long>(x) - *x_;
    return static_cast<int>(std::clamp<long long>(dx, INT_MIN, INT_MAX));
  }
  /// The page a swipe turns to: far to the right goes back a page (-1), far to the left
  /// forward (1), anything shorter stays (0).
  static int page_step(int dx) noexcept { return dx > kPageSwipe ? -1 : dx < -kPageSwipe ? 1 : 0; }
  /// How far the pointer must move for a swipe to turn a page.
  static constexpr int kPageSwipe = 100;

 private:
  std::optional<int> x_;
};

/// Sets a list's columns: their widths, each with alignment 1.
inline void set_columns(host::IListBox& list, std::span<const int> widths) {
  list.SetColCount(static_cast<int>(widths.size()));
  for (std::size_t c = 0; c < widths.size(); ++c) {
    list.SetColFormat(static_cast<int>(c), widths[c]);
    list.SetColAlign(static_cast<int>(c), 1);
  }
}

/// A window's rectangle in its parent's frame, as `SetWindowRect` takes it (`GetWindowXRect`
/// answers on the desktop); a window without a parent stands on the desktop.
inline host::XRect rect_in_parent(const host::IWindow& w) {
  host::XRect r = w.GetWindowXRect();
  if (const host::IWindow* parent = w.GetParent()) {
    const host::XRect origin = parent->GetWindowXRect();
    r.left -= origin.left;
    r.top -= origin.top;
  }
  return r;
}

/// The pointer on the game desktop.
inline host::XPoint pointer(host::IHost& host) {
  return host.WndSystem().GetGameDesktop().GetMouseXY();
}

/// A player's menu (`ShowCreaturePopMenu`) opened 15 px right of the pointer, where the ranking and
/// member lists open it; a pointer at the desktop's far right edge keeps the menu at the edge
/// rather than overflowing the coordinate.
inline void player_menu_beside_pointer(host::IHost& host, std::int64_t actor) {
  constexpr int kMenuDx = 15;
  host::XPoint at = pointer(host);
  at.x = at.x > INT_MAX - kMenuDx ? INT_MAX : at.x + kMenuDx;
  host.g_pGlobal().GetMainUI().ShowCreaturePopMenu(actor, at);
}

/// A one-button box "确定" without callback.
inline void notice_box(host::IHost& host, std::string_view markup) {
  host.g_pGlobal().GetMainUI().ShowMessageBox(markup, "", 0, 0, "确定");
}

/// A two-button confirmation "确定", "取消" calling back by name with its parameters.
inline void confirm_box(host::IHost& host, std::string_view markup, std::string_view callback,
                        std::int64_t wparam = 0, std::int64_t lparam = 0) {
  host.g_pGlobal().GetMainUI().ShowMessageBox(markup, callback, wparam, lparam, "确定", "取消");
}

/// A callback argument as an integer, or nothing when it is none, not a number or not whole.
inline std::optional<std::int64_t> integer_arg(const Value& v) noexcept {
  if (const std::int64_t* i = v.if_integer()) return *i;
  double d = 0;
  std::int64_t out = 0;
  if (v.get_number(d) && exact_integer(d, out)) return out;
  return std::nullopt;
}

}  // namespace fl::core

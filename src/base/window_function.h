// The module `Data/Scp/logic/window_function`: builds windows and their controls from window
// configs (nested records) instead of layout files, for the host and any caller that describes a
// window in data. A config is read whole before anything is built, so a bad one builds nothing.
//
//   api_create_wnd({"wndtype": "mainwnd", "id": 5000, "erect": [100, 80, 400, 300],
//                   "subwnd": [{"wndtype": "xbutton", "name": "ok", "caption": "确定",
//                               "onclick": "my_ok_handler"}]})
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/module.h"

namespace fl::base {

/// The declarative window builder (`api_create_wnd`, `create_window_item`).
class WindowFunction : public core::Module {
 public:
  /// The most controls one call builds: nested panel managers multiply, and a short config must
  /// not build without end.
  static constexpr std::int64_t kMaxControls = 10000;

  using core::Module::Module;
  /// Publishes `api_create_wnd` and `create_window_item`.
  void load() override;

  /// Builds a main window from a config (a JSON record value or its text) and adds it to its
  /// desktop; null when the config is not of a "mainwnd" or has no id.
  host::IWindow* create_main(const Value& config);
  /// Builds each entry of a collection (a list, or a record keyed by child id) as a child of a
  /// window; the collection is a JSON value or its text.
  void create_items(host::IWindow& parent, const Value& collection);

  /// One entry of a window config, read whole before anything is built.
  struct Entry;

 private:
  host::IWindow* build_child(host::IWindow& parent, const Entry& entry);
  void apply(host::IWindow& w, const Entry& entry);
  host::IWindow& new_control(const Entry& entry, host::WindowId id);
  /// Traces, once per build, a key that a window's kind has no call for.
  void not_applied(std::string_view key, const Entry& entry);

  // The keys traced in the build under way, so each is traced once.
  bool caption_traced_ = false;
  bool forecolor_traced_ = false;
};

}  // namespace fl::base

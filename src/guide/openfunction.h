// The module `Data/Scp/logic/window/openfunction`: presents a function the server has just opened
// to the hero (its picture full screen under a title; a click flies the picture into the
// function's launch icon, which then flashes until it is pressed), and at every data-ready event
// shows or hides the launch icons of the three system icon sets by the hero's unlock properties
// and level.
//
// A presentation goes idle -> shown (waiting for the click) -> waiting (the icon set re-flows the
// revealed container) -> flying -> landed (idle again). The two waits come back through the host's
// named animation-end callbacks; a new "open" at any point restores the old entry's icon and
// starts again with the new one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/module.h"

namespace fl::guide {

/// The function-open presentation (window 1089, message module "open_function") and the
/// launch-icon visibility rules applied at each data-ready event.
class OpenFunction : public core::Module {
 public:
  /// One function the server may open, keyed by the `fun_id` it sends.
  struct Entry {
    std::string_view fun_id;
    std::string_view fun_name;      ///< a label of the entry; not shown
    std::string_view icon_path;     ///< the picture shown and flown
    std::string_view dest_iconset;  ///< path of the system icon set holding the icon
    host::WindowId dest_iconctn;    ///< id of the icon's container in that set
    host::WindowId dest_iconid;     ///< id of the icon inside the container
    std::string_view dest_anim;     ///< the container's flash animation ("" for none)
    bool hide_fisrt;                ///< the icon hides before the flight and shows at the landing
    std::string_view end_call;      ///< global called after the landing with the id ("" none)
  };
  /// The entries this layer knows.
  static const std::array<Entry, 7> function_cfg;

  static constexpr host::WindowId kWndID = 1089;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Main.scp";
  static constexpr host::WindowId kSystemBarID = 60;
  static constexpr int kFlightSpeed = 300;
  /// The by-name callbacks the host calls.
  static constexpr std::string_view kRectChanged = "openfunction_on_client_rect_change";
  static constexpr std::string_view kDelayMove = "openfunction_pic_delay_move";
  static constexpr std::string_view kPicMoveEnd = "openfunction_on_pic_move_end";
  static constexpr std::string_view kQuietEndCall = "on_pic_move_end_call";

  using core::Module::Module;
  /// Finds window 1089 on the desktop or builds it, and registers its handlers, the "open_function"
  /// routes, the data-ready listener and the by-name callbacks.
  void load() override;
  static const core::Route<OpenFunction> kRoutes[];

  /// Presents a function by its id (the "open" message); an unknown id is only traced.
  void open(std::string_view fun_id);
  /// The id of the function being presented ("" when none).
  std::string_view current() const noexcept { return current_ ? current_->fun_id : std::string_view(); }
  /// Shows or hides the launch icons of the rules by the hero's unlock properties and level.
  void apply_icon_rules();

 private:
  /// The windows an entry names, found anew each time they are needed.
  struct Targets {
    core::Ref<host::IFlowCtrlMgr> set;
    core::Ref<host::IWindow> container;
    core::Ref<host::IWindow> icon;
  };

  void on_open(const core::Msg& msg);
  void show_handler();
  void on_click_background();
  void pic_delay_move(host::IWindow* container);
  void on_pic_move_end();
  void layout();
  /// The entry's windows, as far as they are found.
  Targets locate(const Entry& entry);
  /// The current entry's windows; false when there is no current entry or a window is missing,
  /// which is traced and ends the presentation.
  bool current_targets(Targets& out);
  /// Hides the window and forgets the presentation.
  void end();
  /// Starts the entry's flash and binds its stopper on the icon (never twice on one window).
  void flash(std::size_t entry, host::IWindow& container, host::IWindow& icon);

  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IWindow> main_bg_;
  core::Ref<host::IWindow> title_bg_;
  core::Ref<host::IWindow> title_pic_;
  core::Ref<host::IWindow> function_pic_;
  const Entry* current_ = nullptr;
  std::array<Function, 7> stoppers_;  // one flash stopper per entry, bound by identity
};

}  // namespace fl::guide

// The kit every feature module is written with: the `Module` base with its runtime and host,
// route tables, required and optional control lookups that give handles, readers for the
// arguments of host event handlers, event bindings that the layer takes back when it goes, timers
// whose callback name is written once, globals and listeners.
//
// A window can be destroyed under the layer (the host's rule in fl/host/window.h). A module keeps
// every window and control as a `core::Ref`, never as a raw pointer member: a handle used after
// its window is gone faults that one call with "peach: window 822 is gone", and the next call
// works. A module that builds its window lazily builds it again when the handle is not `alive()`.
//
// The example module (tests/core/doc_examples_test.cpp compiles it as written here):
//   class PeachWnd : public core::Module {
//    public:
//     using Module::Module;
//     void load() override;
//     static const core::Route<PeachWnd> kRoutes[];
//
//    private:
//     void on_show_reward(const core::Msg& msg);
//     core::Ref<host::IWindow> wnd_;  // a window kept past the call is kept as a handle
//     core::TimerHook refresh_;
//   };
//
//   // The route table stands after the class, whose members it names.
//   const core::Route<PeachWnd> PeachWnd::kRoutes[] = {
//       {"OnShowReward", &PeachWnd::on_show_reward, R"({"module":"peach","msg_code":"OnShowReward","n":1})"},
//   };
//
//   void PeachWnd::load() {
//     wnd_ = create_window("Data/Scp/Windows/Windows_Peach.scp", 822);
//     on_click(need<host::IButton>(wnd_, "采摘"), [this](const Event&) { send("peach", "GetPeach"); });
//     refresh_ = timer("peach_on_timer", [this](std::int64_t) { notice("蟠桃成熟了"); });
//     global("Peach_Show", [this](const Args&) { wnd_->SetVisible(true); });
//     routes("peach", kRoutes);
//   }
//
//   void PeachWnd::on_show_reward(const core::Msg& msg) {
//     refresh_.start(822, core::field<std::int64_t>(msg, "n") * 1000);
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/msg.h"
#include "core/ref.h"
#include "core/runtime.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::core {

/// The arguments a host event handler receives, read by name: (window, event kind) for clicks,
/// shows and the like, (window, event kind, event id, param1, param2) for window events.
class Event {
 public:
  explicit Event(const Args& args) noexcept : args_(args) {}
  /// The window or control that fired; a fault when the host passed none.
  host::IWindow& window() const;
  /// The control that fired, as a button; a fault when it is not one.
  host::IButton& button() const;
  /// The first tag of the button that fired.
  std::int64_t tag1() const { return button().GetTag1(); }
  /// The event kind.
  std::int64_t kind() const { return args_[1].to_integer("event kind"); }
  /// The window event's id (`XWIN_EVENT_ON_EVENT`).
  std::int64_t event_id() const { return args_[2].to_integer("window event id"); }
  /// The window event's first parameter.
  std::int64_t param1() const { return args_[3].to_integer("window event param1"); }
  /// The window event's second parameter.
  std::int64_t param2() const { return args_[4].to_integer("window event param2"); }
  /// An argument by position (nothing past the end).
  const Value& arg(std::size_t index) const noexcept { return args_[index]; }
  /// All arguments.
  const Args& args() const noexcept { return args_; }

 private:
  const Args& args_;
};

namespace detail {
// The host's typed getter for each control kind, and the word a fault names it by.
template <class T>
struct ControlGetter;
#define FL_CONTROL_GETTER(Type, Getter, word)                                            \
  template <>                                                                            \
  struct ControlGetter<host::Type> {                                                     \
    static host::Type* get(host::IWindow& w, std::string_view n) { return w.Getter(n); } \
    static constexpr std::string_view kWord = word;                                      \
  };
FL_CONTROL_GETTER(IWindow, getWindow, "control")
FL_CONTROL_GETTER(IButton, GetButton, "button")
FL_CONTROL_GETTER(ICheckBox, GetCheckBox, "check box")
FL_CONTROL_GETTER(ILabel, GetLabel, "label")
FL_CONTROL_GETTER(IHtml, GetHtml, "rich text")
FL_CONTROL_GETTER(IStaticBitmap, GetStaticBitmap, "bitmap")
FL_CONTROL_GETTER(IAni, GetAni, "animation")
FL_CONTROL_GETTER(IItemViewBox, GetItemViewBox, "goods box")
FL_CONTROL_GETTER(IViewBoxMgr, GetViewBoxMgr, "goods-box row")
FL_CONTROL_GETTER(IListBox, GetListBox, "list box")
FL_CONTROL_GETTER(IEdit, GetEdit, "edit")
FL_CONTROL_GETTER(IMoneyEdit, GetMoneyEdit, "money edit")
FL_CONTROL_GETTER(IFlipPage, GetFlipPage, "flip page")
FL_CONTROL_GETTER(IScrollMgr, GetScrollMgr, "scroll manager")
FL_CONTROL_GETTER(IPanelMgr, GetPanelMgr, "panel manager")
FL_CONTROL_GETTER(IMoneyLabel, GetMoneyLabel, "money label")
FL_CONTROL_GETTER(IProgressBar, GetProgressBar, "progress bar")
FL_CONTROL_GETTER(ICreaturePreview, GetCreaturePreviewCtrl, "creature preview")
FL_CONTROL_GETTER(ITreeCtrl, GetTreeCtrl, "tree")
FL_CONTROL_GETTER(IPacketView, GetPacketWnd, "packet view")
FL_CONTROL_GETTER(IPetSwitch, GetPetSwitchCtrl, "pet switch")
#undef FL_CONTROL_GETTER
[[noreturn]] void no_control(host::IWindow& w, std::string_view word, std::string_view name);
}  // namespace detail

/// A control of a window by name as a handle held by `holder` (a module's name), empty when the
/// layout lacks it.
template <class T>
Ref<T> find(host::IWindow& window, std::string_view name, std::string_view holder = {}) {
  T* c = detail::ControlGetter<T>::get(window, name);
  return c ? Ref<T>(*c, detail::window_of(window), holder) : Ref<T>();
}
/// A control of a held window by name; the window's fault when it is gone.
template <class T, class U>
Ref<T> find(const Ref<U>& window, std::string_view name) {
  T* c = detail::ControlGetter<T>::get(*window, name);
  return c ? Ref<T>(*c, window.window(), window.holder()) : Ref<T>();
}

/// A control the module cannot work without, as a handle: a fault naming the window and the
/// control ("window 792 has no button 按钮1") when the layout lacks it.
template <class T>
Ref<T> need(host::IWindow& window, std::string_view name, std::string_view holder = {}) {
  if (T* c = detail::ControlGetter<T>::get(window, name)) return Ref<T>(*c, detail::window_of(window), holder);
  detail::no_control(window, detail::ControlGetter<T>::kWord, name);
}
/// A control a held window must have; the window's fault when it is gone.
template <class T, class U>
Ref<T> need(const Ref<U>& window, std::string_view name) {
  host::IWindow& w = *window;
  if (T* c = detail::ControlGetter<T>::get(w, name)) return Ref<T>(*c, window.window(), window.holder());
  detail::no_control(w, detail::ControlGetter<T>::kWord, name);
}

/// A timer whose callback is a global of one name, defined once with the callback; started and
/// stopped by id. The layer stops it when it goes.
class TimerHook {
 public:
  TimerHook() = default;
  TimerHook(Runtime& rt, std::string name) : rt_(&rt), name_(std::move(name)) {}
  /// Starts (or restarts) the timer with an id and a period in milliseconds.
  void start(std::int64_t id, std::int64_t milliseconds) const;
  /// Stops the timer with an id; nothing happens when it is not running.
  void stop(std::int64_t id) const;
  /// The callback's global name.
  const std::string& name() const noexcept { return name_; }

 private:
  Runtime* rt_ = nullptr;
  std::string name_;
};

/// What a message box's callback receives (`ShowMessageBox`, `confirm_box`): the button that
/// closed the box and the two parameters the box was opened with, so the callback acts on what the
/// box named, not on what is selected by the time it is answered.
struct BoxAnswer {
  std::int64_t button = 0;  ///< `host::WE_AW_BTN1_CLICKED` for the first button ("确定"), 0 for none
  std::int64_t wparam = 0;
  std::int64_t lparam = 0;
  /// Whether the first button closed the box.
  bool confirmed() const noexcept { return button == host::WE_AW_BTN1_CLICKED; }
};

/// A feature module. Its constructor only keeps what it is given; `load()` is its load-time work
/// (build its windows, bind their events, register its routes, listeners and globals). A module
/// whose load fails stays a live object, so host bindings it made never dangle, and everything its
/// load did through the kit is taken back: its registrations are undone, its bindings come off
/// the windows it bound, the windows it built are hidden, the timers it started stop and the
/// functions it made do nothing. So build, bind and start through the kit, never through the
/// host objects directly.
class Module {
 public:
  /// Made while its row loads: the module takes its name from that row's path.
  explicit Module(Runtime& rt) noexcept;
  virtual ~Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  /// The module's load-time work.
  virtual void load() {}

  /// The script core.
  Runtime& rt() const noexcept { return rt_; }
  /// The host client.
  host::IHost& host() const noexcept { return rt_.host(); }
  /// The module's name as its faults give it: the last part of its path in the module table
  /// ("peach" for "Data/Scp/logic/window/peach").
  std::string_view name() const noexcept { return name_; }

 protected:
  using Event = core::Event;

  /// A window or control the host handed out, as a handle the module may keep (see `core::Ref`).
  /// Every window and control a module keeps past the call that gave it is kept this way.
  template <class T>
  core::Ref<T> hold(T& object) const {
    return core::hold(object, name_);
  }
  /// The same for a pointer; an empty handle for null.
  template <class T>
  core::Ref<T> hold(T* object) const {
    return core::hold(object, name_);
  }
  /// A control the module needs, as a handle (see `core::need`): kept as a member, or used at once
  /// (`on_click(need<host::IButton>(w, "x"), ...)`, `need<host::ILabel>(w, "y")->setText(...)`).
  template <class T>
  core::Ref<T> need(host::IWindow& window, std::string_view name) const {
    return core::need<T>(window, name, name_);
  }
  template <class T, class U>
  core::Ref<T> need(const core::Ref<U>& window, std::string_view name) const {
    return core::need<T>(window, name);
  }
  /// A control the module can do without, as a handle, empty when absent (see `core::find`).
  template <class T>
  core::Ref<T> find(host::IWindow& window, std::string_view name) const {
    return core::find<T>(window, name, name_);
  }
  template <class T, class U>
  core::Ref<T> find(const core::Ref<U>& window, std::string_view name) const {
    return core::find<T>(window, name);
  }

  /// Builds a top-level window from its layout, as a handle; a fault when the host cannot build it.
  core::Ref<host::IWindow> create_window(std::string_view layout, host::WindowId id);
  /// Builds a window with the top-level flag and no parent (`createWindow(layout, id, false)`: a
  /// panel on the desktop that another window then takes in).
  core::Ref<host::IWindow> create_window(std::string_view layout, host::WindowId id, bool top_level);
  /// Builds a window as a child of a parent (`createWindow(layout, id, false, parent)`).
  core::Ref<host::IWindow> create_window(std::string_view layout, host::WindowId id, host::IWindow& parent);

  /// Registers the module's route table under its message module name. A prelude, when given,
  /// runs for every message of the module before its route (see `MsgPrelude`):
  /// `routes("FestShop", kRoutes, UnknownCode::ignore(), [this](const Msg&, std::string_view module,
  /// std::string_view code) { ... });`.
  template <class T, std::size_t N>
  void routes(std::string_view module, const Route<T> (&table)[N], UnknownCode unknown = UnknownCode::error(),
              MsgPrelude prelude = {}) {
    rt_.reg_routes(module, bind_routes(table), unknown, std::move(prelude));
  }
  /// Binds the module's route table for a hub that hands it the messages of the hub's message
  /// module by a second field (the crafting hub by `workskillType`), and gives the handler to
  /// hand to the hub: it routes by `msg_code` as `routes` does, an unknown code as `unknown`
  /// says. The table's samples and codes join the hub's module's, so the robustness test and the
  /// fuzz seeds reach the table through the hub's handler, which must be registered already.
  template <class T, std::size_t N>
  MsgHandler sub_routes(std::string_view module, const Route<T> (&table)[N],
                        UnknownCode unknown = UnknownCode::error()) {
    return rt_.reg_sub_routes(module, bind_routes(table), unknown);
  }

  /// Publishes the handler registered under a message module as a global of a name as well: the
  /// host calls it with one message (a record, or its JSON text).
  void global_msg_handler(std::string_view name, std::string_view module) {
    global(name, [&rt = rt_, m = std::string(module)](const Args& a) {
      rt.dispatch_to(m, a[0]);
    });
  }

  /// Binds a handler to an event kind of a window or control as an owned function value.
  void on(host::IWindow& window, host::XWinEvent kind, std::function<void(const Event&)> handler);
  /// A click handler.
  void on_click(host::IWindow& control, std::function<void(const Event&)> handler) {
    on(control, host::XWIN_EVENT_CLICK, std::move(handler));
  }
  /// A show handler.
  void on_show(host::IWindow& window, std::function<void(const Event&)> handler) {
    on(window, host::XWIN_EVENT_SHOW, std::move(handler));
  }
  /// A hide handler.
  void on_hide(host::IWindow& window, std::function<void(const Event&)> handler) {
    on(window, host::XWIN_EVENT_HIDE, std::move(handler));
  }
  /// A window-event handler (event id, param1, param2 through the `Event`).
  void on_event(host::IWindow& window, std::function<void(const Event&)> handler) {
    on(window, host::XWIN_EVENT_ON_EVENT, std::move(handler));
  }
  /// Binds an event kind of a window or control to a global by name (`SetLuaEvent`), for a
  /// handler the host or a layout names: `bind(panel, host::XWIN_EVENT_CLICK, "OnUpdateLandInfo");`.
  void bind(host::IWindow& window, host::XWinEvent kind, std::string_view global_name) {
    rt_.bind(window, kind, global_name);
  }
  /// Binds a global by name to a window's client-area changes (`SetClientRectChangedCallback`).
  void bind_rect_changed(host::IWindow& window, std::string_view global_name) {
    rt_.bind_rect_changed(window, global_name);
  }
  /// Adds a global by name to a window's move-end callbacks (`AddAniEndCallback`).
  void add_ani_end(host::IWindow& window, std::string_view global_name) { rt_.add_ani_end(window, global_name); }
  /// Adds a global by name to a pet switch control's callbacks (`AddPetSwitchLuaCallback`).
  void add_pet_switch(host::IPetSwitch& control, std::string_view global_name) {
    rt_.add_pet_switch(control, global_name);
  }

  /// Publishes a global function (a host entry point, or a callback the host calls by name) whose
  /// body gives a result: `global("Get_Peach_Pet", [this](const Args& a) -> Value { ... });`.
  void global(std::string_view name, Function::Body body, Redefine redefine = Redefine::No) {
    rt_.set_global_function(name, std::move(body), redefine);
  }
  /// Publishes a global function whose body gives nothing (the host gets nothing back):
  /// `global("OnKickMess", [this](const Args& a) { kick(a[0].to_integer("OnKickMess: actor")); });`.
  template <class F>
  requires std::is_void_v<std::invoke_result_t<F&, const Args&>>
  void global(std::string_view name, F body, Redefine redefine = Redefine::No) {
    rt_.set_global_function(
        name,
        [b = std::move(body)](const Args& a) {
          b(a);
          return Value();
        },
        redefine);
  }
  /// Publishes a message box's callback by name, its arguments read as a `BoxAnswer` (an answer
  /// that is no button number reads as no button; parameters that are not integers are a fault
  /// naming the callback):
  /// `box_callback("OnKick", [this](const BoxAnswer& b) { if (b.confirmed()) kick(b.wparam); });`.
  void box_callback(std::string_view name, std::function<void(const BoxAnswer&)> handler,
                    Redefine redefine = Redefine::No);
  /// The same for a box the module counts as open until it is answered (one box at a time):
  /// `closed()` runs first at every call, before the arguments are read, so a call whose
  /// parameters fault still counts the box as closed and the next one can open:
  /// `box_callback("OnBuy", [this] { box_open_ = false; }, [this](const BoxAnswer& b) { ... });`.
  void box_callback(std::string_view name, std::function<void()> closed,
                    std::function<void(const BoxAnswer&)> handler, Redefine redefine = Redefine::No);
  /// Publishes a global that takes no arguments and gives nothing:
  /// `global_action("Peach_Close", [this] { close(); });`.
  template <class F>
  requires std::is_void_v<std::invoke_result_t<F&>>
  void global_action(std::string_view name, F action, Redefine redefine = Redefine::No) {
    rt_.set_global_function(
        name,
        [a = std::move(action)](const Args&) {
          a();
          return Value();
        },
        redefine);
  }
  /// Defines a timer's callback by name once; start and stop it through the hook.
  TimerHook timer(std::string_view name, std::function<void(std::int64_t id)> callback);
  /// Appends a listener to a list.
  void listen(ListenerList list, Function::Body body) {
    rt_.add_listener(list, rt_.function(std::move(body)));
  }
  /// A function value owned by the layer (for hosts that take one: popup lists, triggers...).
  Function function(Function::Body body) const { return rt_.function(std::move(body)); }

  /// Whether a hub should call a hook a sub-module gives it (an init, a redraw): only when the
  /// table builds that module (`built`), and a built module that gave none is an error line,
  /// "<path> is built but gave the <hub> no <what>", never a silent skip.
  bool hook_wanted(std::string_view module_path, bool built, bool given, std::string_view hub,
                   std::string_view what) const {
    if (!built) return false;
    if (!given)
      trace_error(std::string(module_path) + " is built but gave the " + std::string(hub) + " no " +
                  std::string(what));
    return given;
  }

  /// A floating notice to the player (a refusal, a hint), as `API_ShowSystemMessage` shows it.
  void notice(std::string_view text) const {
    rt_.host().API_ShowSystemMessage(host::enSysMsgDisplayType_Float, text);
  }
  /// Traces an information line.
  void trace(std::string_view text) const { rt_.host().API_Trace(text); }
  /// Traces an error line.
  void trace_error(std::string_view text) const { rt_.host().API_TraceError(text); }
  /// Sends a script message of a module and code with payload fields.
  void send(std::string_view module, std::string_view msg_code,
            std::initializer_list<OutField> payload = {}) const {
    send_script_msg(rt_.host().g_pGlobal(), module, msg_code, payload);
  }
  /// Sends a script message with a payload built field by field.
  void send(std::string_view module, std::string_view msg_code, const OutRecord& payload) const {
    send_script_msg(rt_.host().g_pGlobal(), module, msg_code, payload);
  }

 private:
  // A route table's handlers bound to this module object.
  template <class T, std::size_t N>
  std::vector<BoundRoute> bind_routes(const Route<T> (&table)[N]) {
    std::vector<BoundRoute> bound;
    bound.reserve(N);
    T* self = static_cast<T*>(this);
    for (const Route<T>& r : table)
      bound.push_back(BoundRoute{std::string(r.code), [self, h = r.handle](const Msg& m) { (self->*h)(m); },
                                 std::string(r.sample)});
    return bound;
  }
  // A window the host built as a handle, or the fault naming what it could not build.
  core::Ref<host::IWindow> built_window(host::IWindow* w, std::string_view layout, host::WindowId id) const;

  Runtime& rt_;
  std::string_view name_;  // a view of the module table's path, which outlives the runtime
};

/// Loader of a module class: creates it, keeps it, runs its load-time work.
template <class T>
void load_module_class(Runtime& rt) {
  rt.add_module<T>();
}

}  // namespace fl::core

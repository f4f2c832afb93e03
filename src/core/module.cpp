/*
 * Turns host objects into handles and plain C++ handlers into script functions, with faults that
 * name what was missing. Windows are built through the runtime and wrapped with the module's name
 * as holder, so a later fault can say whose handle failed. Handlers sit in closures that read
 * their arguments at each call and give the host nothing back.
 */
#include "core/module.h"

#include "core/ui_kit.h"

namespace fl::core {

namespace detail {
// Names the window by its own id, without climbing to a parent: an object with id 0 is reported as
// "a control has no button x".
void no_control(host::IWindow& w, std::string_view word, std::string_view name) {
  const host::WindowId id = w.GetID();
  throw ScriptError((id != 0 ? "window " + std::to_string(id) : std::string("a control")) + " has no " +
                    std::string(word) + " " + std::string(name));
}
void ref_gone(std::string_view holder, host::WindowId window) {
  std::string text(holder);
  if (!text.empty()) text += ": ";
  text += window != 0 ? "window " + std::to_string(window) : std::string("a window");
  throw ScriptError(text + " is gone");
}

void ref_empty(std::string_view holder) {
  std::string text(holder);
  if (!text.empty()) text += ": ";
  throw ScriptError(text + "the handle holds no window or control");
}

// A control without an id of its own takes that of its nearest ancestor that has one: ids 0, 0 and
// 822 from the control upward give 822. The result is 0 when the whole chain has none.
host::WindowId window_of(const host::IWindow& w) {
  for (const host::IWindow* at = &w; at != nullptr; at = at->GetParent())
    if (const host::WindowId id = at->GetID(); id != 0) return id;
  return 0;
}
}  // namespace detail

namespace {
// The last part of a module path: "peach" of "Data/Scp/logic/window/peach".
std::string_view last_part(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

Module::Module(Runtime& rt) noexcept : rt_(rt), name_(last_part(rt.loading_path())) {}

host::IWindow& Event::window() const {
  host::IObject* o = args_[0].if_object();
  // The cast of a null pointer gives null, so a missing object and an object that is not a window
  // end in the same fault below.
  auto* w = dynamic_cast<host::IWindow*>(o);
  if (!w)
    throw ScriptError("the event came without its window (got " + std::string(args_[0].kind_name()) + ")");
  return *w;
}

host::IButton& Event::button() const {
  host::IWindow& w = window();
  host::IButton* b = host::CastToButton(&w);
  if (!b) throw ScriptError("the control of the event is not a button");
  return *b;
}

void TimerHook::start(std::int64_t id, std::int64_t milliseconds) const {
  // A default-made hook has no runtime; it works only after the result of `timer()` is assigned to
  // it.
  if (!rt_) throw ScriptError("start of a timer that was never defined");
  rt_->start_timer(name_, id, milliseconds);
}

void TimerHook::stop(std::int64_t id) const {
  if (!rt_) throw ScriptError("stop of a timer that was never defined");
  rt_->stop_timer(name_, id);
}

core::Ref<host::IWindow> Module::built_window(host::IWindow* w, std::string_view layout,
                                              host::WindowId id) const {
  if (!w)
    throw ScriptError("window " + std::to_string(id) + " could not be built from " + std::string(layout));
  // The handle records the id that was asked for, without reading it back from the window.
  return core::Ref<host::IWindow>(*w, id, name_);
}

core::Ref<host::IWindow> Module::create_window(std::string_view layout, host::WindowId id) {
  return built_window(rt_.create_window(layout, id), layout, id);
}

core::Ref<host::IWindow> Module::create_window(std::string_view layout, host::WindowId id, bool top_level) {
  return built_window(rt_.create_window(layout, id, nullptr, top_level), layout, id);
}

core::Ref<host::IWindow> Module::create_window(std::string_view layout, host::WindowId id,
                                               host::IWindow& parent) {
  return built_window(rt_.create_window(layout, id, &parent), layout, id);
}

void Module::on(host::IWindow& window, host::XWinEvent kind, std::function<void(const Event&)> handler) {
  // The `Event` only refers to this call's arguments, so a handler must not keep it after it
  // returns.
  rt_.bind(window, kind, rt_.function([h = std::move(handler)](const Args& a) {
    h(Event(a));
    return Value();
  }));
}

void Module::box_callback(std::string_view name, std::function<void(const BoxAnswer&)> handler,
                          Redefine redefine) {
  box_callback(name, {}, std::move(handler), redefine);
}

void Module::box_callback(std::string_view name, std::function<void()> closed,
                          std::function<void(const BoxAnswer&)> handler, Redefine redefine) {
  // The fault texts are built here and owned by the closure, because `name` is a view that may end
  // before the host calls. Arguments ("x", 5, 7) give button 0, wparam 5 and lparam 7.
  const std::string n(name);
  rt_.set_global_function(
      name,
      [c = std::move(closed), h = std::move(handler), wparam = n + ": wparam",
       lparam = n + ": lparam"](const Args& a) {
        // The host closed the box before it called: that holds whatever the call carries.
        if (c) c();
        // An answer that is no button number is no button; the parameters name what the box asked
        // about, so they must be there.
        h(BoxAnswer{integer_arg(a[0]).value_or(0), a[1].to_integer(wparam), a[2].to_integer(lparam)});
        return Value();
      },
      redefine);
}

TimerHook Module::timer(std::string_view name, std::function<void(std::int64_t id)> callback) {
  const std::string what = std::string(name) + ": timer id";
  // One callback serves every id started through the hook, and the id argument tells those timers
  // apart.
  rt_.set_global_function(name, [cb = std::move(callback), what](const Args& a) {
    cb(a[0].to_integer(what));
    return Value();
  });
  return TimerHook(rt_, std::string(name));
}

}  // namespace fl::core

// The handle through which a module keeps a window or control past the call that gave it.
//
// A host may destroy a window while the layer runs (a `createWindow` of an id that stands under
// that parent, a rebuild of one of its own windows), and its whole subtree with it. Each window
// and control hands out a liveness token (`IWindow::GetLifetime`) that expires then; a handle
// keeps the pointer, the token, the id of the window it belongs to and the name of the module
// that holds it, and checks the token before every use. Using a gone handle faults that one call
// with "peach: window 822 is gone", never undefined behaviour.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "fl/host/window.h"

namespace fl::core {

namespace detail {
/// The fault of a handle whose object is gone: "<holder>: window <id> is gone".
[[noreturn]] void ref_gone(std::string_view holder, host::WindowId window);
/// The fault of a handle that holds nothing: "the handle holds no window or control".
[[noreturn]] void ref_empty(std::string_view holder);
/// The id of the window a control belongs to: its own, else the first one above it that has one.
host::WindowId window_of(const host::IWindow& w);
}  // namespace detail

/// A window or control kept by a module: the pointer with the host's liveness token. `->`, `*`,
/// `get()` and the conversion to `T&` check the token (one load, no lock, no lookup) and fault
/// the call when the object is gone or was never held; `alive()` and `explicit operator bool`
/// ask without faulting, `empty()` tells whether the handle was ever given an object.
template <class T>
class Ref {
  static_assert(std::is_base_of_v<host::IWindow, T>, "a handle holds a window or a control");

 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}  // NOLINT: an empty handle where a pointer would be null
  /// A handle on an object the host handed out, belonging to a window, held by a module.
  Ref(T& object, host::WindowId window, std::string_view holder)
      : ptr_(&object), life_(object.GetLifetime()), window_(window), holder_(holder) {}
  /// The same handle as a base kind (a button as a window).
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) noexcept  // NOLINT: converts as the pointer does
      : ptr_(other.ptr_), life_(other.life_), window_(other.window_), holder_(other.holder_) {}
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(Ref<U>&& other) noexcept  // NOLINT: converts as the pointer does
      : ptr_(other.ptr_), life_(std::move(other.life_)), window_(other.window_), holder_(other.holder_) {}

  /// The object; a fault of the call when it is gone or was never held.
  T* operator->() const { return &object(); }
  T& operator*() const { return object(); }
  T* get() const { return &object(); }
  /// The object for a call that takes it by reference (`on_click(need<host::IButton>(w, "x"), ...)`).
  operator T&() const { return object(); }  // NOLINT: usable wherever the reference is
  /// The object for a call that takes a pointer (`AlignWindow(&desktop, wnd_, ...)`): null when the
  /// handle is empty, as the pointer was before anything was built; a fault when it is gone. Only
  /// for use within one call: keep the handle, never the pointer.
  operator T*() const {  // NOLINT: usable wherever the pointer is
    return ptr_ == nullptr ? nullptr : &object();
  }

  /// Whether the object is held and still there.
  bool alive() const noexcept { return ptr_ != nullptr && !life_.expired(); }
  explicit operator bool() const noexcept { return alive(); }
  /// Whether the handle was never given an object (or was reset).
  bool empty() const noexcept { return ptr_ == nullptr; }
  /// Whether the handle holds that very object, still alive.
  bool is(const host::IWindow* object) const noexcept {
    return object != nullptr && static_cast<const host::IWindow*>(ptr_) == object && !life_.expired();
  }
  /// The same as `is`: a handle equals the very object it holds while that object stands. The
  /// pointer is taken as it is given (const or not), so this is an exact match and no compiler
  /// weighs it against comparing the handle's own pointer.
  template <class U>
    requires std::is_base_of_v<host::IWindow, std::remove_const_t<U>>
  friend bool operator==(const Ref& ref, U* object) noexcept {
    return ref.is(object);
  }
  /// A handle is null when it is empty, as the pointer was before anything was built.
  friend bool operator==(const Ref& ref, std::nullptr_t) noexcept { return ref.empty(); }
  /// The id of the window the object belongs to (0 when none above it has one).
  host::WindowId window() const noexcept { return window_; }
  /// The module that holds it, as its fault names it.
  std::string_view holder() const noexcept { return holder_; }
  /// Drops the object: the handle is empty again.
  void reset() noexcept { *this = Ref(); }

 private:
  template <class>
  friend class Ref;

  T& object() const {
    if (ptr_ == nullptr) detail::ref_empty(holder_);
    if (life_.expired()) detail::ref_gone(holder_, window_);
    return *ptr_;
  }

  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
  host::WindowId window_ = 0;
  std::string_view holder_;
};

/// A handle on an object the host handed out, for the window it belongs to, held by `holder` (a
/// module's name; a module writes `hold(x)`, which gives its own). Empty for null.
template <class T>
Ref<T> hold(T& object, std::string_view holder = {}) {
  return Ref<T>(object, detail::window_of(object), holder);
}
template <class T>
Ref<T> hold(T* object, std::string_view holder = {}) {
  return object ? hold(*object, holder) : Ref<T>();
}

}  // namespace fl::core

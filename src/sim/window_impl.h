// The window behaviour every simulated control shares (`WindowImpl`), over the host interface of
// its kind; sim/controls.h derives one class per kind from it.
#pragma once

#include <string>
#include <string_view>

#include "sim/call_text.h"
#include "sim/windows.h"

namespace fl::sim {

// Records the enclosing host call with its arguments, building the text only when recorded.
#define FL_SIM_CALL(...) \
  if (calls_on()) log_call(__func__, ::fl::sim::call_args(__VA_ARGS__))

/// The window behaviour every control shares, over the interface of its kind.
template <class Base>
class WindowImpl : public Base, public SimWindow {
 public:
  // Base precedes SimWindow in the base list, so the interface part of *this is already
  // constructed when SimWindow receives it. The control class derived from this one is not, so a
  // virtual call made through it at that point would not reach that class's overrides.
  WindowImpl(SimHost& host, ControlKind kind, host::WindowId id, std::string name)
      : SimWindow(host, *this, kind, id, std::move(name)) {}

  // Leaves no call record, unlike the getters below. The weak_ptr lets a holder notice that the
  // window is gone without keeping it alive.
  std::weak_ptr<const void> GetLifetime() const override { return lifetime(); }
  void SetVisible(bool v) override;
  // Queries are recorded as well as changes, under the method name that __func__ supplies. Calling
  // this from simulator code therefore adds a record that reading the field directly would not.
  bool IsVisible() const override {
    FL_SIM_CALL();
    // State such as this is found in SimWindow, which does not depend on the template parameter,
    // so it needs no this-> prefix. A member inherited from Base would need one.
    return visible;
  }
  host::WindowId GetID() const override {
    FL_SIM_CALL();
    return id();
  }
  host::IWindow* GetParent() const override {
    FL_SIM_CALL();
    // A window without a parent answers null, so callers walking upwards stop there.
    return parent() ? &parent()->iface() : nullptr;
  }
  host::IDesktop* GetDesktop() override;
  host::XRect GetWindowXRect() const override {
    FL_SIM_CALL();
    // The answer comes from screen_rect(), not straight from the rect that SetWindowRect stores,
    // so the two need not be equal.
    return screen_rect();
  }
  void SetWindowRect(const host::XRect& r) override {
    FL_SIM_CALL(r);
    rect = r;
    // Placing the window directly cancels a move begun by MoveToWithAni; move_target keeps its old
    // value, so it means something only while moving is set.
    moving = false;
  }
  void MoveWindowTo(int x, int y) override {
    FL_SIM_CALL(x, y);
    move_to_desktop_point(x, y);
  }
  void SetMoveSpeed(int speed) override {
    FL_SIM_CALL(speed);
    move_speed = speed;
  }
  // Only notes the destination; rect is untouched here. Calling it with (10, 10) and then (50, 20)
  // leaves the single target (50, 20).
  void MoveToWithAni(int x, int y) override {
    FL_SIM_CALL(x, y);
    moving = true;  // a move in progress is replaced without its end callbacks
    move_target = {x, y};
  }
  void AddAniEndCallback(std::string_view name) override;
  void RemoveAniEndCallback(std::string_view name) override;
  host::IWindow* FindWindowByID(host::WindowId child) override {
    FL_SIM_CALL(child);
    SimWindow* w = child_by_id(child);
    // An unknown id gives null, checked before iface() is reached.
    return w ? &w->iface() : nullptr;
  }
  void AddWindow(host::IWindow* child) override;
  host::IWindow* getWindow(std::string_view name) override;
  host::IButton* GetButton(std::string_view name) override;
  host::ICheckBox* GetCheckBox(std::string_view name) override;
  host::ILabel* GetLabel(std::string_view name) override;
  host::IEdit* GetEdit(std::string_view name) override;
  host::IMoneyEdit* GetMoneyEdit(std::string_view name) override;
  host::IHtml* GetHtml(std::string_view name) override;
  host::IStaticBitmap* GetStaticBitmap(std::string_view name) override;
  host::IAni* GetAni(std::string_view name) override;
  host::IItemViewBox* GetItemViewBox(std::string_view name) override;
  host::IViewBoxMgr* GetViewBoxMgr(std::string_view name) override;
  host::IListBox* GetListBox(std::string_view name) override;
  host::IFlipPage* GetFlipPage(std::string_view name) override;
  host::IScrollMgr* GetScrollMgr(std::string_view name) override;
  host::IPanelMgr* GetPanelMgr(std::string_view name) override;
  host::IMoneyLabel* GetMoneyLabel(std::string_view name) override;
  host::IProgressBar* GetProgressBar(std::string_view name) override;
  host::ICreaturePreview* GetCreaturePreviewCtrl(std::string_view name) override;
  host::ITreeCtrl* GetTreeCtrl(std::string_view name) override;
  host::IPacketView* GetPacketWnd(std::string_view name) override;
  host::IPetSwitch* GetPetSwitchCtrl(std::string_view name) override;
  void SetPropertyInt32(std::string_view name, std::int64_t value) override;
  std::int64_t GetPropertyInt32(std::string_view name) const override;
  void SetWndTraits(int t, bool on) override {
    FL_SIM_CALL(t, on);
    // Changes just the bits in t and keeps the others: with traits 5, switching on 2 gives 7, and
    // switching 4 off from there gives 3.
    traits = on ? (traits | t) : (traits & ~t);
  }
  void SetEventToWindow(host::IWindow* target) override;
  void SetToolTipIndex(int index) override {
    FL_SIM_CALL(index);
    tooltip_index = index;
  }
  void SetTransparentOption(int option) override {
    FL_SIM_CALL(option);
    transparent_option = option;
  }
  void SetBitmap(std::string_view path) override {
    FL_SIM_CALL(path);
    bitmap.assign(path);  // keeps its storage: an icon is set again at every reply
  }
  void SetName(std::string_view n) override {
    FL_SIM_CALL(n);
    set_name(std::string(n));
  }
  void Set9SplitParam(int l, int t, int r, int b, bool on) override {
    FL_SIM_CALL(l, t, r, b, on);
    split[0] = l, split[1] = t, split[2] = r, split[3] = b;
  }
  void SetFont(std::string_view f) override {
    FL_SIM_CALL(f);
    font.assign(f);
  }
  void SetBackColor(int r, int g, int b) override {
    FL_SIM_CALL(r, g, b);
    // The casts are required because braces reject narrowing from int. They wrap modulo 256
    // instead of clamping, so 300 is stored as 44 and -1 as 255.
    back_color = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
  }
  void SetAlign(int a, int style) override {
    FL_SIM_CALL(a, style);
    align = a, align_style = style;
  }
  void SetMovable(bool m) override {
    FL_SIM_CALL(m);
    movable = m;
  }
  void SetTopmost(bool t) override {
    FL_SIM_CALL(t);
    topmost = t;
  }
  void SetLuaEvent(host::XWinEvent kind, std::string_view callback_name) override {
    FL_SIM_CALL(kind, callback_name);
    // There is one name per event kind, so a second call replaces the first. Functions bound
    // through SetLuaEvent2 sit in a separate list and are unaffected.
    handlers[kind].by_name.assign(callback_name);  // a list that rebinds its buttons allocates nothing
  }
  void SetLuaEvent2(host::XWinEvent kind, const Function& fn) override {
    FL_SIM_CALL(kind, fn);
    // Taken by reference so that the pruning and the append change the stored list. Both may move
    // its elements, so do not hold iterators into it across a binding.
    auto& values = handlers[kind].values;
    // Functions of a layer that is gone can never run again: a new binding drops them.
    std::erase_if(values, [](const Function& f) { return f.expired(); });
    // Appends without looking for duplicates, so binding the same function twice stores it twice.
    // With an expired A and a live B in the list, binding C leaves B, C.
    values.push_back(fn);
  }
  void RemoveLuaEvent2(host::XWinEvent kind, const Function& fn) override;
  void SetClientRectChangedCallback(std::string_view name) override {
    FL_SIM_CALL(name);
    rect_changed_callback.assign(name);
  }

 private:
  // T and kind must describe the same control, since kind goes to lookup while T decides the cast.
  template <class T>
  T* get(std::string_view name, ControlKind kind, std::string_view what) {
    SimWindow* w = lookup(name, kind, what);
    // Null covers two cases: lookup found nothing, or the window found does not implement T. The
    // dynamic_cast turns a mismatch into null instead of a wrongly typed pointer.
    return w ? dynamic_cast<T*>(&w->iface()) : nullptr;
  }
};

// One instance per control kind, compiled once next to its kind (controls.cpp, control_lists.cpp).
extern template class WindowImpl<host::IWindow>;
// These declarations stop other source files from instantiating the members that have no body in
// this header. Each needs one matching explicit instantiation where those bodies are visible, or
// linking fails; a new control kind needs both.
extern template class WindowImpl<host::IDesktop>;
extern template class WindowImpl<host::IButton>;
extern template class WindowImpl<host::ICheckBox>;
extern template class WindowImpl<host::ILabel>;
extern template class WindowImpl<host::IEdit>;
extern template class WindowImpl<host::IMoneyEdit>;
extern template class WindowImpl<host::IHtml>;
extern template class WindowImpl<host::IStaticBitmap>;
extern template class WindowImpl<host::IAni>;
extern template class WindowImpl<host::IItemViewBox>;
extern template class WindowImpl<host::IViewBoxMgr>;
extern template class WindowImpl<host::IListBox>;
extern template class WindowImpl<host::IFlipPage>;
extern template class WindowImpl<host::IScrollMgr>;
extern template class WindowImpl<host::IPanelMgr>;
extern template class WindowImpl<host::IMoneyLabel>;
extern template class WindowImpl<host::IProgressBar>;
extern template class WindowImpl<host::ICreaturePreview>;
extern template class WindowImpl<host::ITreeCtrl>;
extern template class WindowImpl<host::IPacketView>;
extern template class WindowImpl<host::IPetSwitch>;
// This kind and the next have no typed getter of their own in WindowImpl.
extern template class WindowImpl<host::IPopupList>;
extern template class WindowImpl<host::IFlowCtrlMgr>;

}  // namespace fl::sim

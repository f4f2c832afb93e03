// The members of `WindowImpl` defined outside its class. Only the files that compile its
// instances (one per control kind, next to the kind) include this.
#pragma once

#include <algorithm>

#include "sim/controls.h"
#include "sim/sim_host.h"
#include "sim/window_impl.h"

namespace fl::sim {

// Leaves the `visible` flag alone here: the change is handed to the host, which gets this window
// and the wanted state.
template <class Base>
void WindowImpl<Base>::SetVisible(bool v) {
  FL_SIM_CALL(v);
  host().set_visible(*this, v);
}

template <class Base>
host::IDesktop* WindowImpl<Base>::GetDesktop() {
  FL_SIM_CALL();
  return &host().desktop();
}

// A name already in the list is not added again, so one removal is enough however often it was
// added. New names go to the end, which keeps the order of first adding.
template <class Base>
void WindowImpl<Base>::AddAniEndCallback(std::string_view name) {
  FL_SIM_CALL(name);
  if (std::find(ani_end_callbacks.begin(), ani_end_callbacks.end(), name) == ani_end_callbacks.end())
    ani_end_callbacks.emplace_back(name);
}

template <class Base>
void WindowImpl<Base>::RemoveAniEndCallback(std::string_view name) {
  FL_SIM_CALL(name);
  std::erase(ani_end_callbacks, name);
}

// A null child, or a window that is no `SimWindow`, is passed over without an error, since
// `sim_window` gives null for both.
template <class Base>
void WindowImpl<Base>::AddWindow(host::IWindow* child) {
  FL_SIM_CALL(child);
  if (SimWindow* c = sim_window(child)) host().adopt(*this, *c);
}

// Takes a control of whatever kind, unlike the typed getters below, and searches the whole subtree
// through `find_by_name`, not just the direct children.
template <class Base>
host::IWindow* WindowImpl<Base>::getWindow(std::string_view name) {
  FL_SIM_CALL(name);
  SimWindow* w = find_by_name(name);
  if (!w) {
    host().note_missing(*this, "control", name);
    return nullptr;
  }
  return &w->iface();
}

// The typed getters: a control of that name and kind, or null (noted as missing).
#define FL_SIM_GETTER(Type, Method, kind, what)                 \
  template <class Base>                                         \
  host::Type* WindowImpl<Base>::Method(std::string_view name) { \
    FL_SIM_CALL(name);                                          \
    return get<host::Type>(name, ControlKind::kind, what);      \
  }
// The interface and the kind on a line have to belong together: the kind is what `get` is asked
// for, the interface is the type the caller receives.
FL_SIM_GETTER(IButton, GetButton, Button, "button")
FL_SIM_GETTER(ICheckBox, GetCheckBox, CheckBox, "check box")
FL_SIM_GETTER(ILabel, GetLabel, Label, "label")
FL_SIM_GETTER(IEdit, GetEdit, Edit, "edit box")
FL_SIM_GETTER(IMoneyEdit, GetMoneyEdit, MoneyEdit, "money edit box")
FL_SIM_GETTER(IHtml, GetHtml, Html, "rich text")
FL_SIM_GETTER(IStaticBitmap, GetStaticBitmap, Bitmap, "bitmap")
FL_SIM_GETTER(IAni, GetAni, Ani, "animation")
FL_SIM_GETTER(IItemViewBox, GetItemViewBox, ItemBox, "goods box")
FL_SIM_GETTER(IViewBoxMgr, GetViewBoxMgr, BoxMgr, "goods-box row")
FL_SIM_GETTER(IListBox, GetListBox, ListBox, "list box")
FL_SIM_GETTER(IFlipPage, GetFlipPage, FlipPage, "flip control")
FL_SIM_GETTER(IScrollMgr, GetScrollMgr, ScrollMgr, "scroll manager")
FL_SIM_GETTER(IMoneyLabel, GetMoneyLabel, MoneyLabel, "money label")
FL_SIM_GETTER(IProgressBar, GetProgressBar, Progress, "progress bar")
FL_SIM_GETTER(ICreaturePreview, GetCreaturePreviewCtrl, Preview, "creature preview")
FL_SIM_GETTER(ITreeCtrl, GetTreeCtrl, Tree, "tree control")
FL_SIM_GETTER(IPacketView, GetPacketWnd, PacketView, "packet view")
FL_SIM_GETTER(IPetSwitch, GetPetSwitchCtrl, PetSwitch, "pet switch")
#undef FL_SIM_GETTER

template <class Base>
host::IPanelMgr* WindowImpl<Base>::GetPanelMgr(std::string_view name) {
  FL_SIM_CALL(name);
  if (name.empty()) {
    // An empty name asks for the nearest panel manager, level by level. A search by name would
    // stop at the first control without a name, whatever its kind.
    SimWindow* w = find_by_kind(ControlKind::PanelMgr);
    if (!w) host().note_missing(*this, "panel manager", name);
    return w ? dynamic_cast<host::IPanelMgr*>(&w->iface()) : nullptr;
  }
  return get<host::IPanelMgr>(name, ControlKind::PanelMgr, "panel manager");
}

template <class Base>
void WindowImpl<Base>::SetPropertyInt32(std::string_view name, std::int64_t value) {
  FL_SIM_CALL(name, value);
  // `props` compares with `std::less<>`, so the lookup works on the view itself and a string is
  // built just for a new key.
  auto it = props.find(name);
  if (it == props.end())
    props.emplace(std::string(name), value);
  else
    it->second = value;
}

// A property that was never set reads as 0, the same as one set to 0. Values are kept in 64 bits
// despite the method's name.
template <class Base>
std::int64_t WindowImpl<Base>::GetPropertyInt32(std::string_view name) const {
  FL_SIM_CALL(name);
  auto it = props.find(name);
  return it == props.end() ? 0 : it->second;
}

// A null target, or one that is no `SimWindow`, clears the redirection.
template <class Base>
void WindowImpl<Base>::SetEventToWindow(host::IWindow* target) {
  FL_SIM_CALL(target);
  event_target = sim_window(target);
}

template <class Base>
void WindowImpl<Base>::RemoveLuaEvent2(host::XWinEvent kind, const Function& fn) {
  FL_SIM_CALL(kind, fn);
  auto it = handlers.find(kind);
  // Drops all values equal to `fn`, not just the first. The handler bound by name stays, and so
  // does the map entry even when its list becomes empty; `describe` skips such entries.
  if (it != handlers.end()) std::erase(it->second.values, fn);
}

}  // namespace fl::sim

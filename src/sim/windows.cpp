#include "sim/windows.h"

#include <algorithm>

#include "sim/sim_host.h"

namespace fl::sim {

bool control_kind_from_name(std::string_view name, ControlKind& out) noexcept {
  static constexpr std::pair<std::string_view, ControlKind> kNames[] = {
      {"window", ControlKind::Window},     {"button", ControlKind::Button},
      {"checkbox", ControlKind::CheckBox}, {"label", ControlKind::Label},
      {"html", ControlKind::Html},         {"bitmap", ControlKind::Bitmap},
      {"ani", ControlKind::Ani},           {"itembox", ControlKind::ItemBox},
      {"boxmgr", ControlKind::BoxMgr},     {"listbox", ControlKind::ListBox},
      {"iconset", ControlKind::IconSet},
  };
  for (const auto& [word, kind] : kNames) {
    if (word == name) {
      out = kind;
      return true;
    }
  }
  return false;
}

// ---- SimWindow ----------------------------------------------------------------------------------

std::string SimWindow::path() const {
  if (!parent_) return "";
  std::string own = id_ != 0 ? std::to_string(id_) : name_;
  std::string above = parent_->path();
  return above.empty() ? own : above + "/" + own;
}

bool SimWindow::shown_on_screen() const noexcept {
  for (const SimWindow* w = this; w; w = w->parent_)
    if (!w->visible) return false;
  return true;
}

SimWindow* SimWindow::child_by_id(host::WindowId id) const noexcept {
  for (SimWindow* c : children_)
    if (c->id_ == id) return c;
  return nullptr;
}

SimWindow* SimWindow::find_by_name(std::string_view name) const noexcept {
  for (SimWindow* c : children_) {
    if (c->name_ == name) return c;
    if (SimWindow* below = c->find_by_name(name)) return below;
  }
  return nullptr;
}

void SimWindow::reparent(SimWindow* parent) {
  if (parent_ == parent) return;
  for (const SimWindow* p = parent; p; p = p->parent_)
    if (p == this) return;  // a window never goes below itself
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

host::XRect SimWindow::screen_rect() const noexcept {
  host::XRect r = rect;
  for (const SimWindow* p = parent_; p; p = p->parent_) {
    r.left += p->rect.left;
    r.top += p->rect.top;
  }
  return r;
}

// ---- the shared window behaviour ----------------------------------------------------------------

template <class Base>
void WindowImpl<Base>::SetVisible(bool v) {
  host().set_visible(*this, v);
}

template <class Base>
void WindowImpl<Base>::AddWindow(host::IWindow* child) {
  if (SimWindow* c = sim_window(child)) c->reparent(this);
}

template <class Base>
host::IWindow* WindowImpl<Base>::getWindow(std::string_view name) {
  SimWindow* w = find_by_name(name);
  if (!w) {
    host().note_missing(*this, "control", name);
    return nullptr;
  }
  return &w->iface();
}

template <class Base>
template <class T>
T* WindowImpl<Base>::get(std::string_view name, std::string_view what) {
  SimWindow* w = find_by_name(name);
  T* typed = w ? dynamic_cast<T*>(&w->iface()) : nullptr;
  if (!typed) host().note_missing(*this, what, name);
  return typed;
}

// The typed getters: a control of that name and kind, or null (noted as missing).
#define FL_SIM_GETTER(Type, Method, what)                       \
  template <class Base>                                         \
  host::Type* WindowImpl<Base>::Method(std::string_view name) { \
    return get<host::Type>(name, what);                         \
  }
FL_SIM_GETTER(IButton, GetButton, "button")
FL_SIM_GETTER(ICheckBox, GetCheckBox, "check box")
FL_SIM_GETTER(ILabel, GetLabel, "label")
FL_SIM_GETTER(IHtml, GetHtml, "rich text")
FL_SIM_GETTER(IStaticBitmap, GetStaticBitmap, "bitmap")
FL_SIM_GETTER(IAni, GetAni, "animation")
FL_SIM_GETTER(IItemViewBox, GetItemViewBox, "goods box")
FL_SIM_GETTER(IViewBoxMgr, GetViewBoxMgr, "goods-box row")
FL_SIM_GETTER(IListBox, GetListBox, "list box")
#undef FL_SIM_GETTER

template <class Base>
void WindowImpl<Base>::SetPropertyInt32(std::string_view name, std::int64_t value) {
  auto it = props.find(name);
  if (it == props.end())
    props.emplace(std::string(name), value);
  else
    it->second = value;
}

template <class Base>
std::int64_t WindowImpl<Base>::GetPropertyInt32(std::string_view name) const {
  auto it = props.find(name);
  return it == props.end() ? 0 : it->second;
}

template class WindowImpl<host::IWindow>;
template class WindowImpl<host::IDesktop>;
template class WindowImpl<host::IButton>;
template class WindowImpl<host::ICheckBox>;
template class WindowImpl<host::ILabel>;
template class WindowImpl<host::IHtml>;
template class WindowImpl<host::IStaticBitmap>;
template class WindowImpl<host::IAni>;
template class WindowImpl<host::IItemViewBox>;
template class WindowImpl<host::IViewBoxMgr>;
template class WindowImpl<host::IListBox>;
template class WindowImpl<host::IFlowCtrlMgr>;

// ---- the kinds ----------------------------------------------------------------------------------

void SimHtml::ParseContext(std::string_view m) {
  markup.append(m);
  if (host().transcript().recording()) host().transcript().add("html", path() + " " + std::string(m));
}

int SimBoxMgr::GetSize() const {
  return static_cast<int>(std::count_if(children().begin(), children().end(), [](const SimWindow* c) {
    return c->kind() == ControlKind::ItemBox;
  }));
}

host::IItemViewBox* SimBoxMgr::GetViewBox(int index) {
  if (index < 0) return nullptr;
  for (SimWindow* c : children()) {
    if (c->kind() != ControlKind::ItemBox) continue;
    if (index-- == 0) return dynamic_cast<host::IItemViewBox*>(&c->iface());
  }
  return nullptr;
}

int SimListBox::AddItem(std::string_view text, std::int64_t data) {
  ListRow row;
  row.cells.assign(static_cast<std::size_t>(col_count), std::string());
  row.cells[0] = std::string(text);
  row.data = data;
  rows.push_back(std::move(row));
  return static_cast<int>(rows.size()) - 1;
}

void SimListBox::SetItem(int row, int column, std::string_view text) {
  if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0) return;
  auto& cells = rows[static_cast<std::size_t>(row)].cells;
  if (static_cast<std::size_t>(column) >= cells.size()) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = std::string(text);
}

void SimIconSet::SetChildVisible(host::WindowId child, bool v) {
  SimWindow* c = child_by_id(child);
  if (!c) {
    host().note_missing(*this, "icon", std::to_string(child));
    return;
  }
  host().set_visible(*c, v);
}

}  // namespace fl::sim

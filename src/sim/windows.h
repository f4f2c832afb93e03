// The simulated host's windows and controls: one state record per window (`SimWindow`), and one
// class per control kind that implements its host interface over that record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fl/host/window.h"

namespace fl::sim {

class SimHost;

/// The kinds of control a layout can describe.
enum class ControlKind {
  Window,
  Button,
  CheckBox,
  Label,
  Html,
  Bitmap,
  Ani,
  ItemBox,
  BoxMgr,
  ListBox,
  IconSet
};

/// The kind named in layout data ("button", "checkbox", ...), or false for an unknown word.
bool control_kind_from_name(std::string_view name, ControlKind& out) noexcept;

/// The state of one simulated window or control, whatever its kind.
class SimWindow {
 public:
  struct Handlers {
    std::string by_name;           ///< the handler bound by name (one per event kind)
    std::vector<Function> values;  ///< handlers bound as values, in binding order
  };
  struct ListRow {
    std::vector<std::string> cells;
    std::int64_t data = 0;
  };

  SimWindow(SimHost& host, host::IWindow& iface, ControlKind kind, host::WindowId id, std::string name)
      : host_(host), iface_(iface), kind_(kind), id_(id), name_(std::move(name)) {}
  virtual ~SimWindow() = default;

  SimHost& host() const noexcept { return host_; }
  host::IWindow& iface() const noexcept { return iface_; }
  ControlKind kind() const noexcept { return kind_; }
  host::WindowId id() const noexcept { return id_; }
  const std::string& name() const noexcept { return name_; }
  SimWindow* parent() const noexcept { return parent_; }
  const std::vector<SimWindow*>& children() const noexcept { return children_; }

  /// The path from the desktop: ids where a window has one, names for controls without.
  std::string path() const;
  /// This window and every window above it are shown.
  bool shown_on_screen() const noexcept;
  /// A direct child with an id, or null.
  SimWindow* child_by_id(host::WindowId id) const noexcept;
  /// A window with a name below this one, depth-first, or null.
  SimWindow* find_by_name(std::string_view name) const noexcept;
  /// Moves this window under another parent.
  void reparent(SimWindow* parent);
  /// The rectangle on the desktop.
  host::XRect screen_rect() const noexcept;

  // ---- state the tests and the session read and set ----
  bool visible = false;
  bool enabled = true;
  bool ticked = false;   // check box
  bool playing = false;  // animation
  host::XRect rect;      // relative to the parent
  std::string text;      // caption or label text
  std::string markup;    // rich text since the last Clear
  std::string bitmap;    // static bitmap path, or "icon:N"
  host::XColor color;
  std::int64_t tag1 = 0;
  std::int64_t tag2 = 0;
  host::GoodsId item_goods = 0;  // goods box
  std::int64_t item_count = 0;
  std::int64_t item_quality = -1;
  std::vector<ListRow> rows;  // list box
  int col_count = 1;
  int cur_sel = -1;
  std::map<std::string, std::int64_t, std::less<>> props;
  std::map<int, Handlers> handlers;
  std::string rect_changed_callback;

 private:
  SimHost& host_;
  host::IWindow& iface_;
  ControlKind kind_;
  host::WindowId id_;
  std::string name_;
  SimWindow* parent_ = nullptr;
  std::vector<SimWindow*> children_;
};

/// The window behaviour every control shares, over the interface of its kind.
template <class Base>
class WindowImpl : public Base, public SimWindow {
 public:
  WindowImpl(SimHost& host, ControlKind kind, host::WindowId id, std::string name)
      : SimWindow(host, *this, kind, id, std::move(name)) {}

  void SetVisible(bool v) override;
  bool IsVisible() const override { return visible; }
  host::WindowId GetID() const override { return id(); }
  host::IWindow* GetParent() const override { return parent() ? &parent()->iface() : nullptr; }
  host::XRect GetWindowXRect() const override { return screen_rect(); }
  void SetWindowRect(const host::XRect& r) override { rect = r; }
  host::IWindow* FindWindowByID(host::WindowId child) override {
    SimWindow* w = child_by_id(child);
    return w ? &w->iface() : nullptr;
  }
  void AddWindow(host::IWindow* child) override;
  host::IWindow* getWindow(std::string_view name) override;
  host::IButton* GetButton(std::string_view name) override;
  host::ICheckBox* GetCheckBox(std::string_view name) override;
  host::ILabel* GetLabel(std::string_view name) override;
  host::IHtml* GetHtml(std::string_view name) override;
  host::IStaticBitmap* GetStaticBitmap(std::string_view name) override;
  host::IAni* GetAni(std::string_view name) override;
  host::IItemViewBox* GetItemViewBox(std::string_view name) override;
  host::IViewBoxMgr* GetViewBoxMgr(std::string_view name) override;
  host::IListBox* GetListBox(std::string_view name) override;
  void SetPropertyInt32(std::string_view name, std::int64_t value) override;
  std::int64_t GetPropertyInt32(std::string_view name) const override;
  void SetLuaEvent(host::XWinEvent kind, std::string_view callback_name) override {
    handlers[kind].by_name = std::string(callback_name);
  }
  void SetLuaEvent2(host::XWinEvent kind, Function fn) override {
    handlers[kind].values.push_back(std::move(fn));
  }
  void RemoveLuaEvent2(host::XWinEvent kind, const Function& fn) override {
    auto it = handlers.find(kind);
    if (it == handlers.end()) return;
    auto& values = it->second.values;
    auto at = std::find(values.begin(), values.end(), fn);
    if (at != values.end()) values.erase(at);
  }
  void SetClientRectChangedCallback(std::string_view name) override {
    rect_changed_callback = std::string(name);
  }

 private:
  template <class T>
  T* get(std::string_view name, std::string_view what);
};

class SimPlainWindow final : public WindowImpl<host::IWindow> {
 public:
  using WindowImpl::WindowImpl;
};

class SimDesktop final : public WindowImpl<host::IDesktop> {
 public:
  using WindowImpl::WindowImpl;
};

class SimButton final : public WindowImpl<host::IButton> {
 public:
  using WindowImpl::WindowImpl;
  void SetEnabled(bool e) override { enabled = e; }
  bool IsEnabled() const override { return enabled; }
  void SetTag1(std::int64_t t) override { tag1 = t; }
  std::int64_t GetTag1() const override { return tag1; }
  void SetTag2(std::int64_t t) override { tag2 = t; }
  std::int64_t GetTag2() const override { return tag2; }
  void setText(std::string_view t) override { text = std::string(t); }
  std::string getText() const override { return text; }
};

class SimCheckBox final : public WindowImpl<host::ICheckBox> {
 public:
  using WindowImpl::WindowImpl;
  bool GetState() const override { return ticked; }
  void SetState(bool t) override { ticked = t; }
  void SetEnabled(bool e) override { enabled = e; }
};

class SimLabel final : public WindowImpl<host::ILabel> {
 public:
  using WindowImpl::WindowImpl;
  void setText(std::string_view t) override { text = std::string(t); }
  std::string getText() const override { return text; }
  void SetForeColor(host::XColor c) override { color = c; }
};

class SimHtml final : public WindowImpl<host::IHtml> {
 public:
  using WindowImpl::WindowImpl;
  void Clear() override { markup.clear(); }
  void ParseContext(std::string_view m) override;
};

class SimBitmap final : public WindowImpl<host::IStaticBitmap> {
 public:
  using WindowImpl::WindowImpl;
  void SetBitmap(std::string_view path) override { bitmap = std::string(path); }
  void SetBitmapIcon(std::int64_t icon) override { bitmap = "icon:" + std::to_string(icon); }
};

class SimAni final : public WindowImpl<host::IAni> {
 public:
  using WindowImpl::WindowImpl;
  void PlayAni(bool play) override { playing = play; }
  bool IsPlaying() const override { return playing; }
};

class SimItemBox final : public WindowImpl<host::IItemViewBox> {
 public:
  using WindowImpl::WindowImpl;
  void SetItem(host::GoodsId goods, std::int64_t count) override { SetItem(goods, count, false, -1); }
  void SetItem(host::GoodsId goods, std::int64_t count, bool, std::int64_t quality) override {
    item_goods = goods;
    item_count = count;
    item_quality = quality;
  }
  void ClearItem() override {
    item_goods = 0;
    item_count = 0;
    item_quality = -1;
  }
};

class SimBoxMgr final : public WindowImpl<host::IViewBoxMgr> {
 public:
  using WindowImpl::WindowImpl;
  int GetSize() const override;
  host::IItemViewBox* GetViewBox(int index) override;
};

class SimListBox final : public WindowImpl<host::IListBox> {
 public:
  using WindowImpl::WindowImpl;
  void SetColCount(int count) override { col_count = count < 1 ? 1 : count; }
  void RemoveAll() override {
    rows.clear();
    cur_sel = -1;
  }
  int AddItem(std::string_view text, std::int64_t data) override;
  void SetItem(int row, int column, std::string_view text) override;
  int GetCurSel() const override { return cur_sel; }
  void SetCurSel(int row) override { cur_sel = row >= 0 && row < static_cast<int>(rows.size()) ? row : -1; }
  std::int64_t GetItemData(int row) const override {
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)].data : 0;
  }
};

class SimIconSet final : public WindowImpl<host::IFlowCtrlMgr> {
 public:
  using WindowImpl::WindowImpl;
  void SetChildVisible(host::WindowId child, bool visible) override;
};

/// The simulated state behind a host window, or null for a window the simulator did not make.
inline SimWindow* sim_window(host::IWindow* w) noexcept {
  return dynamic_cast<SimWindow*>(w);
}

}  // namespace fl::sim

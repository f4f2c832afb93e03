// The simulated host's windows and controls: one state record per window (`SimWindow`), and one
// class per control kind that implements its host interface over that record. Tests and sessions
// read and set the record directly; the layer goes through the interface, whose calls are recorded
// in the transcript (kind "hostcall") while host calls are recorded. A setter whose state nothing
// here reads or prints keeps none: its call is recorded only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fl/host/game.h"
#include "fl/host/window.h"
#include "sim/call_text.h"

namespace fl::sim {

class SimHost;

/// The kinds of control a layout can describe; each has a word in the host data.
enum class ControlKind {
  Window,
  Button,
  CheckBox,
  Label,
  Edit,
  MoneyEdit,
  Html,
  Bitmap,
  Ani,
  ItemBox,
  BoxMgr,
  ListBox,
  FlipPage,
  ScrollMgr,
  PanelMgr,
  MoneyLabel,
  Progress,
  Preview,
  Tree,
  PacketView,
  PetSwitch,
  PopupList,
  IconSet,
};

/// The kind named in layout data ("button", "checkbox", ...), or false for an unknown word.
bool control_kind_from_name(std::string_view name, ControlKind& out) noexcept;
/// The data word of a kind.
std::string_view control_kind_name(ControlKind kind) noexcept;
/// The kind of a host class name given to `newControl` ("XButton", "XPanelMgr", ...).
bool control_kind_from_class(std::string_view class_name, ControlKind& out) noexcept;
/// The event kind of a word in host data, session steps and transcripts ("click", "show", ...),
/// or nothing for an unknown word.
std::optional<host::XWinEvent> event_from_word(std::string_view word) noexcept;
/// The word of an event kind ("" for a kind without one).
std::string_view event_word(host::XWinEvent kind) noexcept;

/// The state of one simulated window or control, whatever its kind.
class SimWindow {
 public:
  struct Handlers {
    std::string by_name;           ///< the handler bound by name (one per event kind)
    std::vector<Function> values;  ///< handlers bound as values, in binding order
  };
  struct Cell {
    std::string text;
    bool money = false;  ///< a money cell: `amount` of `money_type`
    std::int64_t amount = 0;
    int money_type = 0;
  };
  struct ListRow {
    std::vector<Cell> cells;
    std::int64_t data = 0;
    host::XColor color{255, 255, 255};
  };
  struct TreeItem {
    host::HXTreeItem parent = host::HXTreeRoot;
    std::string text;
    host::TreeNodeItemData data;
    std::vector<host::HXTreeItem> children;
    bool expanded = false;
  };
  struct PopupEntry {
    std::string text;
    Value data;  ///< the entry's user data, passed back when it is picked
  };

  SimWindow(SimHost& host, host::IWindow& iface, ControlKind kind, host::WindowId id, std::string name);
  virtual ~SimWindow() = default;
  SimWindow(const SimWindow&) = delete;
  SimWindow& operator=(const SimWindow&) = delete;

  SimHost& host() const noexcept { return host_; }
  host::IWindow& iface() const noexcept { return iface_; }
  ControlKind kind() const noexcept { return kind_; }
  host::WindowId id() const noexcept { return id_; }
  const std::string& name() const noexcept { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  SimWindow* parent() const noexcept { return parent_; }
  const std::vector<SimWindow*>& children() const noexcept { return children_; }
  std::uint64_t serial() const noexcept { return serial_; }

  /// The path from the desktop: ids where a window has one, names for controls without, "[n]"
  /// for the n-th panel of a panel manager or box of a goods-box manager.
  std::string path() const;
  /// This window and every window above it are shown.
  bool shown_on_screen() const noexcept;
  /// A direct child with an id, or null.
  SimWindow* child_by_id(host::WindowId id) const noexcept;
  /// A window with a name below this one: own children first, then level by level, or null.
  SimWindow* find_by_name(std::string_view name) const;
  /// The first window of a kind below this one, level by level, or null.
  SimWindow* find_by_kind(ControlKind kind) const;
  /// The n-th child (from 0) that counts as an element: panels of a panel manager, boxes of a
  /// goods-box manager, page buttons of a flip control.
  SimWindow* element(std::size_t index) const noexcept;
  /// How many children count as elements.
  std::size_t element_count() const noexcept;
  /// Whether children of this window print and address as "[n]".
  bool indexes_children() const noexcept {
    return kind_ == ControlKind::PanelMgr || kind_ == ControlKind::BoxMgr;
  }
  /// Moves this window under another parent (at the end of its children).
  void reparent(SimWindow* parent);
  /// The rectangle on the desktop.
  host::XRect screen_rect() const noexcept;
  /// The control's state as the `inspect` step prints it.
  std::string describe() const;

  // ---- state the tests and the session read and set ----
  bool visible = false;
  bool enabled = true;
  bool ticked = false;   // check box
  bool playing = false;  // animation, a button's own animation
  host::XRect rect;      // relative to the parent
  std::string text;      // caption, label or edit text
  std::string markup;    // rich text since the last Clear
  std::string bitmap;    // image path, or "icon:N"
  host::XColor color{255, 255, 255};
  std::int64_t tag1 = 0;
  std::int64_t tag2 = 0;
  std::map<std::string, std::int64_t, std::less<>> props;
  std::map<int, Handlers> handlers;
  std::string rect_changed_callback;
  int traits = 0;
  SimWindow* event_target = nullptr;  // cleared when the target is destroyed
  int tooltip_index = -1;
  int transparent_option = 0;
  std::string font;
  host::XColor back_color;
  int align = 0;
  int align_style = 0;
  bool movable = false;
  bool topmost = false;
  int split[4] = {0, 0, 0, 0};
  // animated moves
  int move_speed = 0;
  bool moving = false;
  host::XPoint move_target;
  std::vector<std::string> ani_end_callbacks;
  // animation
  std::int64_t ani_res = 0;
  // button
  std::string bitmap_up, bitmap_down, bitmap_hover;
  bool manual_restore = false;
  int button_state = host::BS_UP;
  // goods box
  host::GoodsId item_goods = 0;
  std::int64_t item_count = 0;
  std::int64_t item_quality = -1;
  bool item_flag = false;
  host::UID item_uid;
  std::int64_t item_monster = 0;
  bool always_light = false;
  host::XColor rb_color{255, 255, 255};
  std::string rb_string;
  // list box
  std::vector<ListRow> rows;
  int col_count = 1;
  std::map<int, std::pair<int, int>> col_formats;  // column -> (width, align)
  int line_height = 0;
  int cur_sel = -1;
  // flip control, scroll manager
  int cur_page = 0;
  int chunk = 0;
  // money label and money edit
  std::int64_t money = 0;
  int money_type = 0;
  bool show_copper = true;
  // progress bar
  std::int64_t range_low = 0, range_high = 100, pos = 0;
  // creature preview
  std::int64_t monster_id = 0, actor_id = 0, creature_id = 0;
  std::vector<std::int64_t> effects;
  // tree control (items from 1; 0 is the root)
  std::vector<TreeItem> tree_items;
  host::HXTreeItem tree_sel = host::HXTreeRoot;
  int item_height = 0;
  // pet switch
  std::vector<std::string> pet_callbacks;
  std::int64_t cur_pet = host::kNoPetIndex;
  // popup list
  std::string popup_callback;
  std::vector<PopupEntry> popup_entries;
  // icon set
  bool move_anim = true;
  // frame: the id of the child page it shows when it opens and hides when it closes (0 none)
  host::WindowId page = 0;
  // rich text
  int margin[2] = {0, 0};
  bool auto_wrap = false;

 protected:
  /// Whether host calls are recorded (the layer's calls on this window go to the transcript).
  bool calls_on() const noexcept { return *record_calls_; }
  /// Records one host call on this window.
  void log_call(std::string_view method, std::string args) const;
  /// Looks up a control of a kind by name for a typed getter; notes it as missing when absent.
  SimWindow* lookup(std::string_view name, ControlKind kind, std::string_view what);

 private:
  /// Whether a child of this window counts as one of its elements (see `element`).
  bool counts_as_element(const SimWindow& child) const noexcept;

  SimHost& host_;
  host::IWindow& iface_;
  ControlKind kind_;
  host::WindowId id_;
  std::string name_;
  SimWindow* parent_ = nullptr;
  std::vector<SimWindow*> children_;
  const bool* record_calls_;
  std::uint64_t serial_;
};

// Records the enclosing host call with its arguments, building the text only when recorded.
#define FL_SIM_CALL(...) \
  if (calls_on()) log_call(__func__, ::fl::sim::call_args(__VA_ARGS__))

/// The window behaviour every control shares, over the interface of its kind.
template <class Base>
class WindowImpl : public Base, public SimWindow {
 public:
  WindowImpl(SimHost& host, ControlKind kind, host::WindowId id, std::string name)
      : SimWindow(host, *this, kind, id, std::move(name)) {}

  void SetVisible(bool v) override;
  bool IsVisible() const override {
    FL_SIM_CALL();
    return visible;
  }
  host::WindowId GetID() const override {
    FL_SIM_CALL();
    return id();
  }
  host::IWindow* GetParent() const override {
    FL_SIM_CALL();
    return parent() ? &parent()->iface() : nullptr;
  }
  host::IDesktop* GetDesktop() override;
  host::XRect GetWindowXRect() const override {
    FL_SIM_CALL();
    return screen_rect();
  }
  void SetWindowRect(const host::XRect& r) override {
    FL_SIM_CALL(r);
    rect = r;
    moving = false;
  }
  void MoveWindowTo(int x, int y) override {
    FL_SIM_CALL(x, y);
    rect.left = x;
    rect.top = y;
  }
  void SetMoveSpeed(int speed) override {
    FL_SIM_CALL(speed);
    move_speed = speed;
  }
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
    bitmap = std::string(path);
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
    font = std::string(f);
  }
  void SetBackColor(int r, int g, int b) override {
    FL_SIM_CALL(r, g, b);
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
    handlers[kind].by_name = std::string(callback_name);
  }
  void SetLuaEvent2(host::XWinEvent kind, const Function& fn) override {
    FL_SIM_CALL(kind, fn);
    auto& values = handlers[kind].values;
    // Functions of a layer that is gone can never run again: a new binding drops them.
    std::erase_if(values, [](const Function& f) { return f.expired(); });
    values.push_back(fn);
  }
  void RemoveLuaEvent2(host::XWinEvent kind, const Function& fn) override;
  void SetClientRectChangedCallback(std::string_view name) override {
    FL_SIM_CALL(name);
    rect_changed_callback = std::string(name);
  }

 private:
  template <class T>
  T* get(std::string_view name, ControlKind kind, std::string_view what) {
    SimWindow* w = lookup(name, kind, what);
    return w ? dynamic_cast<T*>(&w->iface()) : nullptr;
  }
};

class SimPlainWindow final : public WindowImpl<host::IWindow> {
 public:
  using WindowImpl::WindowImpl;
};

class SimDesktop final : public WindowImpl<host::IDesktop> {
 public:
  using WindowImpl::WindowImpl;
  host::XPoint GetMouseXY() override;
};

class SimButton final : public WindowImpl<host::IButton> {
 public:
  using WindowImpl::WindowImpl;
  void SetEnabled(bool e) override {
    FL_SIM_CALL(e);
    enabled = e;
  }
  bool IsEnabled() const override {
    FL_SIM_CALL();
    return enabled;
  }
  void SetTag1(std::int64_t t) override {
    FL_SIM_CALL(t);
    tag1 = t;
  }
  std::int64_t GetTag1() const override {
    FL_SIM_CALL();
    return tag1;
  }
  void SetTag2(std::int64_t t) override {
    FL_SIM_CALL(t);
    tag2 = t;
  }
  std::int64_t GetTag2() const override {
    FL_SIM_CALL();
    return tag2;
  }
  void setText(std::string_view t) override {
    FL_SIM_CALL(t);
    text = std::string(t);
  }
  std::string getText() const override {
    FL_SIM_CALL();
    return text;
  }
  void SetForeColor(host::XColor c) override {
    FL_SIM_CALL(c);
    color = c;
  }
  void SetBitmapUp(std::string_view p) override {
    FL_SIM_CALL(p);
    bitmap_up = std::string(p);
  }
  void SetBitmapDown(std::string_view p) override {
    FL_SIM_CALL(p);
    bitmap_down = std::string(p);
  }
  void SetBitmapHover(std::string_view p) override {
    FL_SIM_CALL(p);
    bitmap_hover = std::string(p);
  }
  void SetManualRestore(bool m) override {
    FL_SIM_CALL(m);
    manual_restore = m;
  }
  void SetState(int s) override {
    FL_SIM_CALL(s);
    button_state = s;
  }
  void DownButtonState() override {
    FL_SIM_CALL();
    button_state = host::BS_DOWN;
  }
  void RestoreButtonState() override {
    FL_SIM_CALL();
    button_state = host::BS_UP;
  }
  void PlayAni(bool p) override {
    FL_SIM_CALL(p);
    playing = p;
  }
};

class SimCheckBox final : public WindowImpl<host::ICheckBox> {
 public:
  using WindowImpl::WindowImpl;
  bool GetState() const override {
    FL_SIM_CALL();
    return ticked;
  }
  void SetState(bool t) override {
    FL_SIM_CALL(t);
    ticked = t;
  }
  void SetEnabled(bool e) override {
    FL_SIM_CALL(e);
    enabled = e;
  }
};

class SimLabel final : public WindowImpl<host::ILabel> {
 public:
  using WindowImpl::WindowImpl;
  void setText(std::string_view t) override {
    FL_SIM_CALL(t);
    text = std::string(t);
  }
  std::string getText() const override {
    FL_SIM_CALL();
    return text;
  }
  void SetForeColor(host::XColor c) override {
    FL_SIM_CALL(c);
    color = c;
  }
};

class SimEdit final : public WindowImpl<host::IEdit> {
 public:
  using WindowImpl::WindowImpl;
  std::string getText() const override {
    FL_SIM_CALL();
    return text;
  }
  void setText(std::string_view t) override {
    FL_SIM_CALL(t);
    text = std::string(t);
  }
};

class SimMoneyEdit final : public WindowImpl<host::IMoneyEdit> {
 public:
  using WindowImpl::WindowImpl;
  void SetMoneyType(int t) override {
    FL_SIM_CALL(t);
    money_type = t;
  }
  void SetMoney(std::int64_t m) override {
    FL_SIM_CALL(m);
    money = m;
    text = std::to_string(m);
  }
  std::int64_t GetMoney() const override {
    FL_SIM_CALL();
    return money;
  }
};

class SimHtml final : public WindowImpl<host::IHtml> {
 public:
  using WindowImpl::WindowImpl;
  void Clear() override {
    FL_SIM_CALL();
    markup.clear();
  }
  void ParseContext(std::string_view m) override;
  void SetPlainText(std::string_view t) override;
  void SetMargin(int a, int b) override {
    FL_SIM_CALL(a, b);
    margin[0] = a, margin[1] = b;
  }
  void SetAutoWrap(bool w) override {
    FL_SIM_CALL(w);
    auto_wrap = w;
  }
  void StartStepRenderMode(int s) override { FL_SIM_CALL(s); }  // recorded only
};

class SimBitmap final : public WindowImpl<host::IStaticBitmap> {
 public:
  using WindowImpl::WindowImpl;
  void SetBitmapIcon(std::int64_t icon) override {
    FL_SIM_CALL(icon);
    bitmap = "icon:" + std::to_string(icon);
  }
  void SetBitmapIcon(std::int64_t icon, const host::XDrawCxt& scale) override {
    FL_SIM_CALL(icon, scale);
    bitmap = "icon:" + std::to_string(icon) + " x" + format_number(scale.scalex) + "," +
             format_number(scale.scaley);
  }
};

class SimAni final : public WindowImpl<host::IAni> {
 public:
  using WindowImpl::WindowImpl;
  void PlayAni(bool play) override {
    FL_SIM_CALL(play);
    playing = play;
  }
  bool IsPlaying() const override {
    FL_SIM_CALL();
    return playing;
  }
  void SetAni(std::int64_t res) override {
    FL_SIM_CALL(res);
    ani_res = res;
  }
};

class SimItemBox final : public WindowImpl<host::IItemViewBox> {
 public:
  using WindowImpl::WindowImpl;
  void SetItem(host::GoodsId goods, std::int64_t count) override {
    FL_SIM_CALL(goods, count);
    show(goods, count, false, -1);
  }
  void SetItem(host::GoodsId goods, std::int64_t count, bool flag, std::int64_t quality = -1,
               std::int64_t extra = 0) override {
    FL_SIM_CALL(goods, count, flag, quality, extra);
    show(goods, count, flag, quality);
  }
  void SetItem(host::UID uid) override;
  void SetMonsterItem(std::int64_t monster, int size) override {
    FL_SIM_CALL(monster, size);
    clear();
    item_monster = monster;
  }
  void ClearItem() override {
    FL_SIM_CALL();
    clear();
  }
  void SetShowToolTip(bool s) override { FL_SIM_CALL(s); }  // recorded only
  void SetAlwaysLight(bool l) override {
    FL_SIM_CALL(l);
    always_light = l;
  }
  bool IsAlwaysLight() const override {
    FL_SIM_CALL();
    return always_light;
  }
  void SetShowForeImg(bool s) override { FL_SIM_CALL(s); }  // recorded only
  void Set_RB_Color(host::XColor c) override {
    FL_SIM_CALL(c);
    rb_color = c;
  }
  void Set_RB_String(std::string_view t) override {
    FL_SIM_CALL(t);
    rb_string = std::string(t);
  }
  void SetForeEffect(std::int64_t e) override { FL_SIM_CALL(e); }  // recorded only
  void SetShowForeEffect(bool s) override { FL_SIM_CALL(s); }      // recorded only
  /// Empties the box (the host's own doing, not a call of the layer).
  void clear() noexcept { show(0, 0, false, -1); }

 private:
  void show(host::GoodsId goods, std::int64_t count, bool flag, std::int64_t quality) {
    item_goods = goods, item_count = count, item_flag = flag, item_quality = quality;
    item_uid = {};
    item_monster = 0;
  }
};

class SimBoxMgr final : public WindowImpl<host::IViewBoxMgr> {
 public:
  using WindowImpl::WindowImpl;
  int GetSize() const override {
    FL_SIM_CALL();
    return static_cast<int>(element_count());
  }
  host::IItemViewBox* GetViewBox(int index) override;
  void ClearViewBoxItem(int index) override;
  void AppendViewBoxs(int count) override;
  void DeleteViewBoxs(int count) override;
};

class SimListBox final : public WindowImpl<host::IListBox> {
 public:
  using WindowImpl::WindowImpl;
  void SetColCount(int count) override {
    FL_SIM_CALL(count);
    col_count = count < 1 ? 1 : count > 64 ? 64 : count;
  }
  void SetColFormat(int column, int width) override {
    FL_SIM_CALL(column, width);
    col_formats[column].first = width;
  }
  void SetColAlign(int column, int a) override {
    FL_SIM_CALL(column, a);
    col_formats[column].second = a;
  }
  void SetLineHeight(int pixels) override {
    FL_SIM_CALL(pixels);
    line_height = pixels;
  }
  void RemoveAll() override {
    FL_SIM_CALL();
    // The rows' cells are kept for the rows that follow: a list redrawn whole allocates nothing.
    for (ListRow& r : rows)
      spare_.push_back(std::move(r.cells));
    rows.clear();
    cur_sel = -1;
  }
  int AddItem(std::string_view text, std::int64_t data) override;
  void SetItem(int row, int column, std::string_view text) override;
  void SetItem(int row, int column, std::string_view text, std::int64_t amount, int money_type) override;
  int GetCurSel() const override {
    FL_SIM_CALL();
    return cur_sel;
  }
  void SetCurSel(int row) override {
    FL_SIM_CALL(row);
    select(row);
  }
  std::int64_t GetItemData(int row) const override {
    FL_SIM_CALL(row);
    return has_row(row) ? rows[static_cast<std::size_t>(row)].data : 0;
  }
  void SetItemTextColor(int row, host::XColor c) override {
    FL_SIM_CALL(row, c);
    if (has_row(row)) rows[static_cast<std::size_t>(row)].color = c;
  }
  /// Selects a row, or none for a row that does not exist.
  void select(int row) noexcept { cur_sel = has_row(row) ? row : -1; }
  bool has_row(int row) const noexcept { return row >= 0 && row < static_cast<int>(rows.size()); }

 private:
  Cell* cell(int row, int column);
  std::vector<std::vector<Cell>> spare_;
};

class SimFlipPage final : public WindowImpl<host::IFlipPage> {
 public:
  using WindowImpl::WindowImpl;
  int GetPageNum() const override {
    FL_SIM_CALL();
    return static_cast<int>(element_count());
  }
  host::IButton* GetPageBtnx(int index) override;
  void TurnPage(int index) override {
    FL_SIM_CALL(index);
    cur_page = index;
  }
  void SetVisibleNum(int count) override { FL_SIM_CALL(count); }  // recorded only
  void AddPage(host::IButton* button) override;
};

class SimScrollMgr final : public WindowImpl<host::IScrollMgr> {
 public:
  using WindowImpl::WindowImpl;
  int GetChunkNo() const override {
    FL_SIM_CALL();
    return chunk;
  }
  void SetChunkNo(int c) override {
    FL_SIM_CALL(c);
    chunk = c;
  }
};

class SimPanelMgr final : public WindowImpl<host::IPanelMgr> {
 public:
  using WindowImpl::WindowImpl;
  int GetPanelCount() const override {
    FL_SIM_CALL();
    return static_cast<int>(element_count());
  }
  host::IWindow* GetPanelWnd(int index) override {
    FL_SIM_CALL(index);
    SimWindow* w = index < 0 ? nullptr : element(static_cast<std::size_t>(index));
    return w ? &w->iface() : nullptr;
  }
  void AddPanel(host::IWindow* panel) override;
};

class SimMoneyLabel final : public WindowImpl<host::IMoneyLabel> {
 public:
  using WindowImpl::WindowImpl;
  void SetMoney(std::int64_t m) override {
    FL_SIM_CALL(m);
    money = m;
  }
  void SetMoneyType(int t) override {
    FL_SIM_CALL(t);
    money_type = t;
  }
  void SetShowCopper(bool s) override {
    FL_SIM_CALL(s);
    show_copper = s;
  }
};

class SimProgressBar final : public WindowImpl<host::IProgressBar> {
 public:
  using WindowImpl::WindowImpl;
  void SetRange(std::int64_t lo, std::int64_t hi) override {
    FL_SIM_CALL(lo, hi);
    range_low = lo, range_high = hi;
  }
  void SetPos(std::int64_t p) override {
    FL_SIM_CALL(p);
    pos = p;
  }
  void SetDigitalColor(host::XColor c) override { FL_SIM_CALL(c); }  // recorded only
};

class SimPreview final : public WindowImpl<host::ICreaturePreview> {
 public:
  using WindowImpl::WindowImpl;
  void SetMonsterID(std::int64_t id) override {
    FL_SIM_CALL(id);
    monster_id = id, actor_id = 0, creature_id = 0;
  }
  void SetActorID(std::int64_t id) override {
    FL_SIM_CALL(id);
    actor_id = id, monster_id = 0, creature_id = 0;
  }
  void SetCreatureID(std::int64_t id) override {
    FL_SIM_CALL(id);
    creature_id = id, monster_id = 0, actor_id = 0;
  }
  void RemoveAllEffect() override {
    FL_SIM_CALL();
    effects.clear();
  }
  void AddEffect(std::int64_t e) override {
    FL_SIM_CALL(e);
    effects.push_back(e);
  }
};

class SimTree final : public WindowImpl<host::ITreeCtrl> {
 public:
  using WindowImpl::WindowImpl;
  void SetItemHeight(int pixels) override {
    FL_SIM_CALL(pixels);
    item_height = pixels;
  }
  host::HXTreeItem AddItem(host::HXTreeItem parent, std::string_view text) override;
  host::TreeNodeItemData* GetTreeNodeItemData(host::HXTreeItem item) override {
    FL_SIM_CALL(item);
    TreeItem* t = tree_item(item);
    return t ? &t->data : nullptr;
  }
  int GetChildItemCount(host::HXTreeItem item) const override;
  host::HXTreeItem GetChildByIndex(host::HXTreeItem item, int index) const override;
  void SetCurSel(const host::TreeNodeItemData* record) override {
    FL_SIM_CALL(record);
    tree_sel = item_of(record);
  }
  host::TreeNodeItemData* GetCurSel() override {
    FL_SIM_CALL();
    TreeItem* t = tree_item(tree_sel);
    return t ? &t->data : nullptr;
  }
  void ExpandNode(const host::TreeNodeItemData* record, bool expand, bool flag) override {
    FL_SIM_CALL(record, expand, flag);
    if (TreeItem* t = tree_item(item_of(record))) t->expanded = expand;
  }
  /// An item by handle (the root has no record), or null.
  TreeItem* tree_item(host::HXTreeItem item);
  const TreeItem* tree_item(host::HXTreeItem item) const;
  /// The item of a data record, or the root.
  host::HXTreeItem item_of(const host::TreeNodeItemData* record) const noexcept;
  /// The first item with a text, depth-first, or the root.
  host::HXTreeItem item_by_text(std::string_view text) const;
};

class SimPacketView final : public WindowImpl<host::IPacketView> {
 public:
  using WindowImpl::WindowImpl;
  void Init(const Function& filter, const Function& sorter, const Function& tooltip_text,
            const Function& tooltip_click) override {
    FL_SIM_CALL(filter, sorter, tooltip_text, tooltip_click);  // recorded only
  }
};

class SimPetSwitch final : public WindowImpl<host::IPetSwitch> {
 public:
  using WindowImpl::WindowImpl;
  void AddPetSwitchLuaCallback(std::string_view name) override {
    FL_SIM_CALL(name);
    pet_callbacks.emplace_back(name);
  }
  void CheckCurPetIndex() override;
  void SwitchToNext(bool forward) override;
  std::int64_t GetCurPetIndex() const override {
    FL_SIM_CALL();
    return cur_pet;
  }
};

class SimPopupList final : public WindowImpl<host::IPopupList> {
 public:
  using WindowImpl::WindowImpl;
  void InitPopupListEx(std::string_view callback, std::string_view description) override;
};

class SimIconSet final : public WindowImpl<host::IFlowCtrlMgr> {
 public:
  using WindowImpl::WindowImpl;
  void SetChildVisible(host::WindowId child, bool visible) override;
  bool IsMoveAnimEnabled() const override {
    FL_SIM_CALL();
    return move_anim;
  }
  void EnableMoveAnim(bool e) override {
    FL_SIM_CALL(e);
    move_anim = e;
  }
};

/// A window's path as transcripts print it: "desktop" for the desktop, "(detached)" for a window
/// on no parent, "?" for one that has no id or name.
std::string window_text(const SimWindow& w);

/// The simulated state behind a host window, or null for a window the simulator did not make.
inline SimWindow* sim_window(host::IWindow* w) noexcept {
  return dynamic_cast<SimWindow*>(w);
}

}  // namespace fl::sim

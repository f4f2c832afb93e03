// The simulated host's windows: one state record per window or control (`SimWindow`), whatever
// its kind. Tests and sessions read and set the record directly; the layer goes through the host
// interface of the control's kind (sim/controls.h), whose calls are recorded in the transcript
// (kind "hostcall") while host calls are recorded. A setter whose state nothing here reads or
// prints keeps none: its call is recorded only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fl/host/game.h"
#include "fl/host/window.h"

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
  /// The liveness token the host hands out for this window: it expires when the window is
  /// destroyed (with its subtree, each window destroyed expires its own).
  std::weak_ptr<const void> lifetime() const noexcept { return life_; }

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
  /// Places the top-left corner at a point on the desktop (the rectangle stays parent-relative).
  void move_to_desktop_point(int x, int y) noexcept;
  /// The control's state as the `inspect` step prints it.
  std::string describe() const { return describe(true); }
  /// What the control shows, as `describe` gives it less where it stands and what is bound to it
  /// (rectangles, host class, name, integer properties, handlers).
  std::string shown_state() const { return describe(false); }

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
  std::string class_name;  // the host class a window made by `newControl` was asked for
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
  bool fore_img = true;  // the foreground image shown (`SetShowForeImg`)
  host::XColor rb_color{255, 255, 255};
  std::string rb_string;
  std::int64_t fore_effect = 0;
  bool show_fore_effect = false;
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
  std::optional<host::XColor> digital_color;  // the colour of its figures, once set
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
  std::string describe(bool placement) const;
  /// Whether a child of this window counts as one of its elements (see `element`).
  bool counts_as_element(const SimWindow& child) const noexcept;

  SimHost& host_;
  host::IWindow& iface_;
  ControlKind kind_;
  host::WindowId id_;
  std::string name_;
  SimWindow* parent_ = nullptr;
  std::vector<SimWindow*> children_;
  // The first child of each id, sorted by id and kept as children come and go: windows are found
  // by id at every show, hide and event of a window by its id.
  std::vector<std::pair<host::WindowId, SimWindow*>> child_of_id_;
  const bool* record_calls_;
  std::uint64_t serial_;
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');  // goes with the window
};

/// A window's path as transcripts print it: "desktop" for the desktop, "(detached)" for a window
/// on no parent, "?" for one that has no id or name.
std::string window_text(const SimWindow& w);

/// The simulated state behind a host window, or null for a window the simulator did not make.
inline SimWindow* sim_window(host::IWindow* w) noexcept {
  return dynamic_cast<SimWindow*>(w);
}

}  // namespace fl::sim

/*
 * Keeps the tree of simulated windows and turns their state into text. Word tables translate
 * layout, class and event words to enum values and back. `reparent` sets the links between parent
 * and child and keeps the child list and the id index in step; paths, lookups and desktop
 * positions are worked out from those links on each call. The links are plain pointers that the
 * destructor does not undo, so a window has to leave its parent before it is destroyed. `describe`
 * reads the record by kind and prints one line of state.
 */
#include "sim/windows.h"

#include <algorithm>
#include <climits>

#include "sim/controls.h"
#include "sim/sim_host.h"

namespace fl::sim {

namespace {

// The words are views of string literals, so `control_kind_name` can return one without any
// concern for its lifetime.
struct KindWord {
  std::string_view word;
  ControlKind kind;
};
// Read in both directions, so a word and a kind each stand here once. A new `ControlKind` needs a
// row, or `control_kind_name` prints it as "window".
constexpr KindWord kKindWords[] = {
    {"window", ControlKind::Window},
    {"button", ControlKind::Button},
    {"checkbox", ControlKind::CheckBox},
    {"label", ControlKind::Label},
    {"edit", ControlKind::Edit},
    {"moneyedit", ControlKind::MoneyEdit},
    {"html", ControlKind::Html},
    {"bitmap", ControlKind::Bitmap},
    {"ani", ControlKind::Ani},
    {"itembox", ControlKind::ItemBox},
    {"boxmgr", ControlKind::BoxMgr},
    {"listbox", ControlKind::ListBox},
    {"flippage", ControlKind::FlipPage},
    {"scrollmgr", ControlKind::ScrollMgr},
    {"panelmgr", ControlKind::PanelMgr},
    {"moneylabel", ControlKind::MoneyLabel},
    {"progress", ControlKind::Progress},
    {"preview", ControlKind::Preview},
    {"tree", ControlKind::Tree},
    {"packetview", ControlKind::PacketView},
    {"petswitch", ControlKind::PetSwitch},
    {"popuplist", ControlKind::PopupList},
    {"iconset", ControlKind::IconSet},
};

struct EventWord {
  std::string_view word;
  host::XWinEvent kind;
};
// Read in both directions as well. An event without a row has no word, and `describe` then prints
// its number.
constexpr EventWord kEventWords[] = {
    {"click", host::XWIN_EVENT_CLICK},
    {"dblclick", host::XWIN_EVENT_DBCLK},
    {"activate", host::XWIN_EVENT_ACTIVATE},
    {"deactivate", host::XWIN_EVENT_DEACTIVATE},
    {"show", host::XWIN_EVENT_SHOW},
    {"hide", host::XWIN_EVENT_HIDE},
    {"mousedown", host::XWIN_EVENT_MOUSEDOWN},
    {"mouseup", host::XWIN_EVENT_MOUSEUP},
    {"mousemove", host::XWIN_EVENT_MOUSEMOVE},
    {"event", host::XWIN_EVENT_ON_EVENT},
    {"chunk", host::XWIN_EVENT_CHUNK_TO},
    {"check", host::XWIN_EVENT_CHECK_CHANGED},
    {"tree_expand", host::XWIN_EVENT_TREE_EXPAND},
    {"edit", host::XWIN_EVENT_EDIT_CHANGED},
    {"select", host::XWIN_EVENT_SEL_CHANGED},
};

// Several classes share a kind, such as `XButton` and `WButton`, so this table is read in one
// direction, from class to kind.
constexpr KindWord kClassWords[] = {
    {"XMainWnd", ControlKind::Window},      {"XWindow", ControlKind::Window},
    {"CPanelWnd", ControlKind::Window},     {"XButton", ControlKind::Button},
    {"WButton", ControlKind::Button},       {"XLabel", ControlKind::Label},
    {"XEdit", ControlKind::Edit},           {"XAnimate", ControlKind::Ani},
    {"XStaticBitmap", ControlKind::Bitmap}, {"XHtmlControl", ControlKind::Html},
    {"XFlipPage", ControlKind::FlipPage},   {"WndScrollMgr", ControlKind::ScrollMgr},
    {"XPanelMgr", ControlKind::PanelMgr},   {"XItemViewBox", ControlKind::ItemBox},
};

std::string color_text(host::XColor c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The text goes in as it is: a quote mark or line break inside it is not escaped.
std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// The last two figures are a width and a height, not a right and a bottom edge.
std::string rect_text(const host::XRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

}  // namespace

// The kind a table gives a word, if it has the word.
template <class Table>
bool kind_of_word(const Table& table, std::string_view word, ControlKind& out) noexcept {
  // The first match wins. Without a match `out` keeps its old value, so callers have to look at
  // the result before they use it.
  for (const auto& [w, kind] : table) {
    if (w == word) {
      out = kind;
      return true;
    }
  }
  return false;
}

bool control_kind_from_name(std::string_view name, ControlKind& out) noexcept {
  return kind_of_word(kKindWords, name, out);
}

std::string_view control_kind_name(ControlKind kind) noexcept {
  for (const auto& [word, k] : kKindWords)
    if (k == kind) return word;
  return "window";
}

bool control_kind_from_class(std::string_view class_name, ControlKind& out) noexcept {
  return kind_of_word(kClassWords, class_name, out);
}

std::optional<host::XWinEvent> event_from_word(std::string_view word) noexcept {
  for (const auto& [w, kind] : kEventWords)
    if (w == word) return kind;
  return std::nullopt;
}

std::string_view event_word(host::XWinEvent kind) noexcept {
  for (const auto& [word, k] : kEventWords)
    if (k == kind) return word;
  return "";
}

std::string event_name(int kind) {
  // The position in this array is the event's number, so the order has to follow the enum's
  // values, with an empty slot for 0.
  static constexpr std::string_view kNames[] = {
      "",
      "XWIN_EVENT_CLICK",
      "XWIN_EVENT_DBCLK",
      "XWIN_EVENT_ACTIVATE",
      "XWIN_EVENT_DEACTIVATE",
      "XWIN_EVENT_SHOW",
      "XWIN_EVENT_HIDE",
      "XWIN_EVENT_MOUSEDOWN",
      "XWIN_EVENT_MOUSEUP",
      "XWIN_EVENT_MOUSEMOVE",
      "XWIN_EVENT_ON_EVENT",
      "XWIN_EVENT_CHUNK_TO",
      "XWIN_EVENT_CHECK_CHANGED",
      "XWIN_EVENT_TREE_EXPAND",
      "XWIN_EVENT_EDIT_CHANGED",
      "XWIN_EVENT_SEL_CHANGED",
  };
  // Zero, negative numbers and numbers past the table come out as digits: with 16 slots, 15 still
  // has a name and 16 gives "16".
  if (kind > 0 && kind < static_cast<int>(std::size(kNames))) return std::string(kNames[kind]);
  return std::to_string(kind);
}

std::string window_text(const host::IWindow* w) {
  // Null and a window of some other implementation get fixed words, since neither has a path to
  // print.
  if (!w) return "nil";
  const SimWindow* s = dynamic_cast<const SimWindow*>(w);
  return s ? window_text(*s) : "window";
}

std::string window_text(const SimWindow& w) {
  std::string p = w.path();
  if (!p.empty()) return p;
  // Reached when nothing above adds to the path either, as for a nameless window right on the
  // desktop. A nameless control in window 5 has the path "5/" and was returned above.
  if (w.parent()) return "?";  // a window without id or name
  // The desktop has no parent, just like a detached window, so its address is what tells them
  // apart.
  return &w == &w.host().desktop() ? "desktop" : "(detached)";
}

// ---- SimWindow ----------------------------------------------------------------------------------

SimWindow::SimWindow(SimHost& host, host::IWindow& iface, ControlKind kind, host::WindowId id,
                     std::string name)
    : host_(host),
      iface_(iface),
      kind_(kind),
      id_(id),
      name_(std::move(name)),
      record_calls_(&host.record_calls_flag()),
      serial_(host.next_serial()) {}

void SimWindow::log_call(std::string_view method, std::string args) const {
  // The path is worked out at the time of the call, so the record shows where the window stood
  // then, even if it moves later.
  host_.log_call(window_text(*this), method, std::move(args));
}

// Built from the bottom up by recursion. A window without a parent gives an empty string, so the
// desktop adds no part and no leading slash. The third panel of a manager named "panels" without
// an id, in window 12, gives "12/panels/[2]".
std::string SimWindow::path() const {
  if (!parent_) return "";
  std::string own;
  if (parent_->indexes_children()) {
    const auto& sib = parent_->children_;
    std::size_t n = 0;
    for (const SimWindow* c : sib) {
      if (c == this) break;
      // Only elements move the number on, so it agrees with the index `element` takes. A child of
      // a goods-box manager that is no box prints the number of the box after it.
      if (parent_->counts_as_element(*c)) ++n;
    }
    own = "[" + std::to_string(n) + "]";
  } else {
    // An id of 0 means the window has none, and the name stands in for it.
    own = id_ != 0 ? std::to_string(id_) : name_;
  }
  std::string above = parent_->path();
  return above.empty() ? own : above + "/" + own;
}

bool SimWindow::shown_on_screen() const noexcept {
  // Starts at this window and goes on to the top, so one hidden window anywhere on the way, the
  // desktop included, is enough for false.
  for (const SimWindow* w = this; w; w = w->parent_)
    if (!w->visible) return false;
  return true;
}

namespace {
using ChildIndex = std::vector<std::pair<host::WindowId, SimWindow*>>;
// Gives the first entry whose id is not below `id`, or the end. That is also the place to insert a
// new id, so callers have to compare the id before taking the entry as a match.
ChildIndex::iterator at_id(ChildIndex& index, host::WindowId id) noexcept {
  return std::lower_bound(index.begin(), index.end(), id,
                          [](const std::pair<host::WindowId, SimWindow*>& e, host::WindowId i) { return e.first < i; });
}
}  // namespace

SimWindow* SimWindow::child_by_id(host::WindowId id) const noexcept {
  // The cast lets one `at_id` serve readers and writers; nothing is changed here. Where children
  // share an id, the index holds the first of them in child order.
  auto it = at_id(const_cast<ChildIndex&>(child_of_id_), id);
  return it != child_of_id_.end() && it->first == id ? it->second : nullptr;
}

SimWindow* SimWindow::find_by_name(std::string_view name) const {
  for (SimWindow* c : children_)
    if (c->name_ == name) return c;
  // Deeper, level by level: a page's own control wins over one of the same name in its panels.
  std::vector<const SimWindow*>& level = host_.scratch();
  // The scratch vector is shared through the host. What it holds below `base` is left alone, and
  // just the part above is used as the queue.
  const std::size_t base = level.size();
  level.push_back(this);
  std::size_t begin = base;
  SimWindow* found = nullptr;
  while (!found && begin < level.size()) {
    // The end of the level is fixed before the loop, because the loop appends the next level
    // behind it.
    const std::size_t end = level.size();
    // Goes by index, since `push_back` may move the vector's storage.
    for (std::size_t i = begin; i < end && !found; ++i) {
      for (SimWindow* c : level[i]->children_) {
        // The children of `c` are tested before `c` is queued, so a queued window needs just its
        // grandchildren looked at. The first round thus tests the grandchildren of this window,
        // whose own children were tested at the top.
        for (SimWindow* g : c->children_) {
          if (g->name_ == name) {
            found = g;
            break;
          }
        }
        if (found) break;
        level.push_back(c);
      }
    }
    begin = end;
  }
  // Both outcomes have to pass here to give the scratch space back, which is why a match sets
  // `found` and leaves the loops instead of returning.
  level.resize(base);
  return found;
}

SimWindow* SimWindow::find_by_kind(ControlKind kind) const {
  // Serves as a queue that grows while it is read by index: children go to the back, so a nearer
  // level is finished before a deeper one. This window itself is not tested.
  std::vector<const SimWindow*> level{this};
  for (std::size_t i = 0; i < level.size(); ++i) {
    for (SimWindow* c : level[i]->children_) {
      if (c->kind_ == kind) return c;
      level.push_back(c);
    }
  }
  return nullptr;
}

// A panel manager counts each of its children, a goods-box manager just its boxes, a flip control
// just its buttons. The flip control's buttons still keep their id or name in paths, as
// `indexes_children` leaves it out.
bool SimWindow::counts_as_element(const SimWindow& child) const noexcept {
  return kind_ == ControlKind::PanelMgr ||
         (kind_ == ControlKind::BoxMgr && child.kind_ == ControlKind::ItemBox) ||
         (kind_ == ControlKind::FlipPage && child.kind_ == ControlKind::Button);
}

std::size_t SimWindow::element_count() const noexcept {
  return static_cast<std::size_t>(std::count_if(
      children_.begin(), children_.end(), [this](const SimWindow* c) { return counts_as_element(*c); }));
}

SimWindow* SimWindow::element(std::size_t index) const noexcept {
  // The index goes down at elements only, because `&&` skips the decrement for other children. In
  // a goods-box manager holding a label and two boxes, `element(1)` passes the label, lowers 1 to
  // 0 at the first box and returns the second. An index past the last element gives null.
  for (SimWindow* c : children_)
    if (counts_as_element(*c) && index-- == 0) return c;
  return nullptr;
}

void SimWindow::reparent(SimWindow* parent) {
  // Without this, setting the same parent again would move the window to the end of its siblings.
  if (parent_ == parent) return;
  // A loop in the tree would make `path`, `shown_on_screen` and `screen_rect` run without end, so
  // such a move is refused and the tree stays as it was.
  for (const SimWindow* p = parent; p; p = p->parent_)
    if (p == this) return;  // a window never goes below itself
  if (parent_) {
    auto& siblings = parent_->children_;
    // Has to come before the index is repaired, or the search for the next child of the same id
    // could find this window again.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    auto& index = parent_->child_of_id_;
    // The index points to the first child of an id, so there is something to repair only if that
    // was this window. With children A and B both of id 7, removing A turns the entry to B, while
    // removing B leaves it at A.
    if (auto it = at_id(index, id_); it != index.end() && it->first == id_ && it->second == this) {
      // The next child of the same id, if any, is now the first.
      auto next = std::find_if(siblings.begin(), siblings.end(), [this](const SimWindow* c) { return c->id_ == id_; });
      if (next == siblings.end())
        index.erase(it);
      else
        it->second = *next;
    }
  }
  // A null parent ends here and leaves the window detached.
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    auto& index = parent_->child_of_id_;
    // The window was added last, so an entry already there points to an earlier child and stays. A
    // new id goes in at the place `at_id` found, which keeps the index sorted for the binary
    // search.
    if (auto it = at_id(index, id_); it == index.end() || it->first != id_) index.insert(it, {id_, this});
  }
}

// Adds the left and top of each window above; width and height stay. A control at 10,5 in a window
// at 100,50, on a desktop at 0,0, comes out at 110,55.
host::XRect SimWindow::screen_rect() const noexcept {
  host::XRect r = rect;
  for (const SimWindow* p = parent_; p; p = p->parent_) {
    r.left += p->rect.left;
    r.top += p->rect.top;
  }
  return r;
}

// The reverse of `screen_rect`: the parent's desktop position is taken off the point. With the
// parent at 100,50 the point 130,60 is stored as 30,10. The size does not change.
void SimWindow::move_to_desktop_point(int x, int y) noexcept {
  const host::XRect origin = parent_ ? parent_->screen_rect() : host::XRect{};
  // Wide, so a far point cannot overflow; a point past an int's range is as far.
  auto offset = [](int point, int base) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(point) - base, INT_MIN, INT_MAX));
  };
  rect.left = offset(x, origin.left);
  rect.top = offset(y, origin.top);
}

SimWindow* SimWindow::lookup(std::string_view name, ControlKind kind, std::string_view what) {
  SimWindow* w = find_by_name(name);
  // The name decides first and the kind is checked afterwards, so a nearer control of the same
  // name but another kind hides a fitting one further down. Both cases are noted as missing.
  if (!w || w->kind_ != kind) {
    // A page button of a flip control or a box of a manager is still a button or a box.
    host_.note_missing(*this, what, name);
    return nullptr;
  }
  return w;
}

// Prints the common fields, then those of the kind, then properties and handlers. Many fields
// appear only when they differ from their default, so a missing one usually means the default.
// Without `placement` the position, class, name, properties and handlers are left out.
std::string SimWindow::describe(bool placement) const {
  std::string out = std::string(control_kind_name(kind_));
  out += visible ? " visible" : " hidden";
  // "visible" is the window's own flag; this note tells that a window above it is hidden.
  if (!shown_on_screen() && visible) out += " (not on screen)";
  if (!enabled) out += " disabled";
  auto add = [&](std::string_view key, const std::string& value) {
    out += ' ';
    out += key;
    out += '=';
    out += value;
  };
  if (placement) {
    // Where it stands: on the desktop (what GetWindowXRect answers) and in its parent.
    add("rect", rect_text(screen_rect()));
    add("in_parent", rect_text(rect));
    if (!class_name.empty()) {
      add("class", class_name);
      if (parent_ && parent_ == &host_.desktop()) out += " on_desktop";
    }
    if (id_ != 0 && !name_.empty()) add("name", quoted(name_));  // the path shows the id
  }
  // Labels and edit boxes print their text even when it is empty, so a cleared one shows as such.
  if (!text.empty() || kind_ == ControlKind::Label || kind_ == ControlKind::Edit) add("text", quoted(text));
  if (!markup.empty() || kind_ == ControlKind::Html) add("markup", quoted(markup));
  if (!bitmap.empty()) add("bitmap", quoted(bitmap));
  if (tag1 != 0 || kind_ == ControlKind::Button) add("tag1", std::to_string(tag1));
  if (tag2 != 0) add("tag2", std::to_string(tag2));
  if (color != host::XColor{255, 255, 255}) add("color", color_text(color));
  switch (kind_) {
    case ControlKind::Button:
      if (!bitmap_up.empty()) add("up", quoted(bitmap_up));
      if (!bitmap_down.empty()) add("down", quoted(bitmap_down));
      if (!bitmap_hover.empty()) add("hover", quoted(bitmap_hover));
      if (button_state != host::BS_UP) add("state", std::to_string(button_state));
      if (playing) out += " playing";
      if (transparent_option == host::TO_FORCE_TRANSPARENT) out += " transparent";
      break;
    case ControlKind::CheckBox: add("checked", ticked ? "true" : "false"); break;
    case ControlKind::Ani: add("playing", playing ? "true" : "false"); break;
    case ControlKind::ItemBox:
      if (item_uid) add("uid", item_uid.ToString());
      // The lock is read from the host's bag entry, not from the box, and just for a box with a
      // uid. An item the bag does not know prints no lock.
      if (const SimGoods* entry = item_uid ? host_.bag_entry(item_uid) : nullptr; entry && entry->locked)
        out += " locked";
      if (item_monster) add("monster", std::to_string(item_monster));
      add("goods", std::to_string(item_goods));
      add("count", std::to_string(item_count));
      // Here -1 stands for no quality, so a quality of 0 is printed.
      if (item_quality != -1) add("quality", std::to_string(item_quality));
      if (always_light) out += " lit";
      if (!fore_img) out += " no-fore-image";
      if (!rb_string.empty()) add("corner", quoted(rb_string));
      if (rb_color != host::XColor{255, 255, 255}) add("corner_color", color_text(rb_color));
      if (show_fore_effect) add("effect", std::to_string(fore_effect));
      break;
    case ControlKind::BoxMgr:
    case ControlKind::PanelMgr:
    case ControlKind::FlipPage:
      add("count", std::to_string(element_count()));
      if (kind_ == ControlKind::FlipPage) add("page", std::to_string(cur_page));
      break;
    case ControlKind::ListBox: {
      add("cols", std::to_string(col_count));
      if (!col_formats.empty()) {
        // Width and alignment of each column (0 where none was set).
        std::string widths, aligns;
        // Goes by `col_count`, so a format set for a column beyond it is not printed. Three
        // columns with only column 1 set, to width 80 and alignment 2, give widths 0,80,0 and
        // aligns 0,2,0.
        for (int c = 0; c < col_count; ++c) {
          auto f = col_formats.find(c);
          widths += (c ? "," : "") + std::to_string(f == col_formats.end() ? 0 : f->second.first);
          aligns += (c ? "," : "") + std::to_string(f == col_formats.end() ? 0 : f->second.second);
        }
        add("widths", widths);
        add("aligns", aligns);
      }
      add("line_height", std::to_string(line_height));
      add("rows", std::to_string(rows.size()));
      add("sel", std::to_string(cur_sel));
      for (std::size_t r = 0; r < rows.size(); ++r) {
        out += " [" + std::to_string(r) + ":";
        // Prints the cells the row really has, whatever `col_count` says. A row 0 with "Sword", a
        // textless money cell of 250 in type 1 and data 7 gives [0: Sword | (money 250 type 1)
        // #7].
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
          const Cell& cell = rows[r].cells[c];
          out += c == 0 ? " " : " | ";
          out += cell.text;
          if (cell.money)
            out += "(money " + std::to_string(cell.amount) + " type " + std::to_string(cell.money_type) + ")";
        }
        out += " #" + std::to_string(rows[r].data);
        if (rows[r].color != host::XColor{255, 255, 255}) out += " color=" + color_text(rows[r].color);
        out += "]";
      }
      break;
    }
    case ControlKind::ScrollMgr: add("chunk", std::to_string(chunk)); break;
    case ControlKind::MoneyLabel:
    case ControlKind::MoneyEdit:
      add("money", std::to_string(money));
      add("type", std::to_string(money_type));
      if (kind_ == ControlKind::MoneyLabel) add("copper", show_copper ? "true" : "false");
      break;
    case ControlKind::Progress:
      add("pos", std::to_string(pos));
      add("range", std::to_string(range_low) + "-" + std::to_string(range_high));
      // An optional, so a colour once set is printed even if it is white.
      if (digital_color) add("figures", color_text(*digital_color));
      break;
    case ControlKind::Preview:
      if (monster_id) add("monster", std::to_string(monster_id));
      if (actor_id) add("actor", std::to_string(actor_id));
      if (creature_id) add("creature", std::to_string(creature_id));
      if (!effects.empty()) {
        std::string list = "[";
        for (std::size_t i = 0; i < effects.size(); ++i)
          list += (i ? ", " : "") + std::to_string(effects[i]);
        add("effects", list + "]");
      }
      break;
    case ControlKind::Tree: {
      add("items", std::to_string(tree_items.size()));
      // Tree items are numbered from 1, so item n is in slot n - 1. The root (0) and a number past
      // the last item both print as "none".
      const TreeItem* sel = tree_sel > 0 && static_cast<std::size_t>(tree_sel) <= tree_items.size()
                                ? &tree_items[static_cast<std::size_t>(tree_sel) - 1]
                                : nullptr;
      add("sel", sel ? std::to_string(tree_sel) + " " + quoted(sel->text) : std::string("none"));
      break;
    }
    case ControlKind::PetSwitch:
      add("pet", cur_pet == host::kNoPetIndex ? std::string("none") : std::to_string(cur_pet));
      break;
    case ControlKind::PopupList: add("entries", std::to_string(popup_entries.size())); break;
    case ControlKind::PacketView: {
      // What the view lists now, through the layer's callbacks.
      std::string items;
      for (const SimGoods* g : host_.packet_items(*this)) {
        if (!items.empty()) items += ", ";
        // An item is its uid and goods id, with a count added unless it is 1: three of goods 501
        // end in "501x3".
        items += g->GetUID().ToString() + ":" + std::to_string(g->GetGoodsID());
        if (g->count != 1) items += "x" + std::to_string(g->count);
        if (g->locked) items += " locked";
      }
      add("items", "[" + items + "]");
      break;
    }
    // Windows, labels, edit boxes, rich text, bitmaps and icon sets have no fields beyond the
    // common ones.
    default: break;
  }
  // `shown_state` ends here; what follows is for `describe()` alone.
  if (!placement) return out;
  if (!props.empty()) {
    std::string list;
    for (const auto& [key, value] : props)
      list += (list.empty() ? "" : ",") + key + ":" + std::to_string(value);
    add("props", list);
  }
  // The handlers bound to each event: the one by name, then how many function values.
  for (const auto& [kind, bound] : handlers) {
    // Expired functions may still be in the list, so they are left out of the count.
    const auto live = std::count_if(bound.values.begin(), bound.values.end(),
                                    [](const Function& f) { return !f.expired(); });
    if (bound.by_name.empty() && live == 0) continue;
    std::string names = bound.by_name;
    // A named handler OnOk with two live functions prints "OnOk+fn*2"; a single function alone
    // prints "fn".
    if (live > 0) names += (names.empty() ? "fn" : "+fn") + (live > 1 ? "*" + std::to_string(live) : "");
    const std::string_view word = event_word(static_cast<host::XWinEvent>(kind));
    add("on_" + (word.empty() ? std::to_string(kind) : std::string(word)), names);
  }
  return out;
}

}  // namespace fl::sim

// The simulated host's windows and controls: making, adopting and destroying them, showing and
// hiding, their handlers, popup lists, alignment and the arena's sub-pages.
#include "sim/sim_host.h"

#include <algorithm>

#include <boost/json.hpp>

#include "sim/controls.h"
#include "sim/host_call.h"

namespace fl::sim {

namespace json = boost::json;

// ---- windows ------------------------------------------------------------------------------------

template <class W>
W& SimHost::make_window(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent) {
  auto owned = std::make_unique<W>(*this, kind, id, std::move(name));
  // Taken before the move below empties owned; the window itself stays at the same address.
  W& w = *owned;
  // emplace does not overwrite, so an old entry for this address would keep its old serial.
  // destroy must therefore erase a window's entry before its memory can be used again.
  live_.emplace(&w, w.serial());
  windows_.push_back(std::move(owned));
  // Done last, when the window is already owned and counted as live. A null parent leaves it
  // outside the tree until adopt places it.
  w.reparent(parent);
  return w;
}

// Maps each kind to the class that implements it. The switch has no default, so a compiler can
// warn when a new kind is not handled here.
SimWindow& SimHost::make_control(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent) {
  switch (kind) {
    case ControlKind::Window: return make_window<SimPlainWindow>(kind, id, std::move(name), parent);
    case ControlKind::Button: return make_window<SimButton>(kind, id, std::move(name), parent);
    case ControlKind::CheckBox: return make_window<SimCheckBox>(kind, id, std::move(name), parent);
    case ControlKind::Label: return make_window<SimLabel>(kind, id, std::move(name), parent);
    case ControlKind::Edit: return make_window<SimEdit>(kind, id, std::move(name), parent);
    case ControlKind::MoneyEdit: return make_window<SimMoneyEdit>(kind, id, std::move(name), parent);
    case ControlKind::Html: return make_window<SimHtml>(kind, id, std::move(name), parent);
    case ControlKind::Bitmap: return make_window<SimBitmap>(kind, id, std::move(name), parent);
    case ControlKind::Ani: return make_window<SimAni>(kind, id, std::move(name), parent);
    case ControlKind::ItemBox: return make_window<SimItemBox>(kind, id, std::move(name), parent);
    case ControlKind::BoxMgr: return make_window<SimBoxMgr>(kind, id, std::move(name), parent);
    case ControlKind::ListBox: return make_window<SimListBox>(kind, id, std::move(name), parent);
    case ControlKind::FlipPage: return make_window<SimFlipPage>(kind, id, std::move(name), parent);
    case ControlKind::ScrollMgr: return make_window<SimScrollMgr>(kind, id, std::move(name), parent);
    case ControlKind::PanelMgr: return make_window<SimPanelMgr>(kind, id, std::move(name), parent);
    case ControlKind::MoneyLabel: return make_window<SimMoneyLabel>(kind, id, std::move(name), parent);
    case ControlKind::Progress: return make_window<SimProgressBar>(kind, id, std::move(name), parent);
    case ControlKind::Preview: return make_window<SimPreview>(kind, id, std::move(name), parent);
    case ControlKind::Tree: return make_window<SimTree>(kind, id, std::move(name), parent);
    case ControlKind::PacketView: return make_window<SimPacketView>(kind, id, std::move(name), parent);
    case ControlKind::PetSwitch: return make_window<SimPetSwitch>(kind, id, std::move(name), parent);
    case ControlKind::PopupList: return make_window<SimPopupList>(kind, id, std::move(name), parent);
    case ControlKind::IconSet: return make_window<SimIconSet>(kind, id, std::move(name), parent);
  }
  // Reached only by a value outside the enumerators, which then acts as a plain window.
  return make_window<SimPlainWindow>(kind, id, std::move(name), parent);
}

// The template's body is in this source file and make_control does not use SimDesktop, so code
// elsewhere that makes the desktop needs this instantiation to link.
template SimDesktop& SimHost::make_window<SimDesktop>(ControlKind, host::WindowId, std::string, SimWindow*);

// The serial is needed because a new window can get the address of a freed one. If serial 12 is
// destroyed and serial 13 lands at the same address, asking for 12 gives false. w serves only as a
// key and is not dereferenced, so a dangling pointer may be passed.
bool SimHost::alive(const SimWindow* w, std::uint64_t serial) const noexcept {
  auto it = live_.find(w);
  return it != live_.end() && it->second == serial;
}

// Moves child under parent, where a nonzero id belongs to one child: a window already there with
// that id is destroyed, not merely detached. Id 0 means no id and replaces nothing.
void SimHost::adopt(SimWindow& parent, SimWindow& child) {
  if (child.parent() == &parent) return;
  if (child.id() != 0) {
    SimWindow* old = parent.child_by_id(child.id());
    if (old && old != &child) destroy(*old);
  }
  child.reparent(&parent);
}

// Destroys w with everything below it. The subtree is collected first, then every reference to it
// is dropped, and only then is the memory freed. Pointers to these windows held by callers dangle
// afterwards, so code that runs handlers checks alive with a saved serial.
void SimHost::destroy(SimWindow& w) {
  // The desktop is the fallback parent and the reference for alignment, so it is never destroyed.
  if (&w == desktop_) return;
  std::unordered_set<const SimWindow*> dying;
  // An explicit stack takes the place of recursion, so deep nesting does not use up the call
  // stack.
  std::vector<const SimWindow*> pending{&w};
  while (!pending.empty()) {
    const SimWindow* d = pending.back();
    pending.pop_back();
    dying.insert(d);
    for (const SimWindow* c : d->children())
      pending.push_back(c);
  }
  // Detached while both windows still exist, so the parent keeps no pointer to freed memory.
  w.reparent(nullptr);
  for (auto it = icon_sets_.begin(); it != icon_sets_.end();)
    it = dying.count(it->second) ? icon_sets_.erase(it) : std::next(it);
  std::erase_if(popups_, [&](const SimWindow* p) { return dying.count(p) != 0; });
  // A window outside the subtree may send its events to one inside it; that target would dangle.
  for (const auto& other : windows_)
    if (other->event_target && dying.count(other->event_target)) other->event_target = nullptr;
  for (const SimWindow* d : dying) {
    // Both maps are keyed by address. An entry left behind would be taken for that of a later
    // window at the same address.
    live_.erase(d);
    recipes_.erase(d);
  }
  // Must stay last: windows_ owns the objects, and the steps above still read them.
  std::erase_if(windows_, [&](const std::unique_ptr<SimWindow>& p) { return dying.count(p.get()) != 0; });
}

// All showing and hiding that should raise events goes through here. It changes the flag, writes
// the transcript, then runs handlers, triggers and the page, in that order.
void SimHost::set_visible(SimWindow& w, bool visible) {
  // Without a change there is no event. This also ends the recursion when a handler sets the state
  // the window already has.
  if (w.visible == visible) return;
  w.visible = visible;
  if (transcript_.recording()) transcript_.add(visible ? "show" : "hide", w.path());
  const host::XWinEvent kind = visible ? host::XWIN_EVENT_SHOW : host::XWIN_EVENT_HIDE;
  // The window's own handlers run first, then the triggers registered on it before this change.
  const std::uint64_t serial = w.serial();
  // With no triggers the path lookups are skipped. One that a handler registers now does not fire
  // in either branch, as its serial is not below the limit taken before the handlers run.
  if (triggers_.empty()) {
    fire(w, kind);
  } else {
    // Collected before the handlers run, because they may destroy w, and the match needs it.
    const std::vector<std::uint64_t> triggers = matching_triggers(w, kind, trigger_serial_);
    fire(w, kind);
    fire_triggers(triggers);
  }
  // A frame opens and closes its page with itself, after its own handlers and triggers.
  if (w.page == 0 || !alive(&w, serial) || w.visible != visible) return;
  // Here w is alive and still in the state asked for. Had a handler flipped it back, that nested
  // call would have dealt with the page already.
  if (SimWindow* page = w.child_by_id(w.page)) set_visible(*page, visible);
}

// Runs the window's own handlers for the event, then those of its parent if that is a box manager.
// Both get the same arguments: the window the event happened on, the kind, then the extras.
// OnEvent below passes three extras, so its handlers get five arguments.
void SimHost::fire(SimWindow& w, host::XWinEvent kind, std::initializer_list<Value> extra) {
  SimWindow* manager = w.parent() && w.parent()->kind() == ControlKind::BoxMgr ? w.parent() : nullptr;
  auto own = w.handlers.find(kind);
  const bool has_own = own != w.handlers.end();
  const bool has_manager = manager && manager->handlers.count(kind);
  // Most of the work is skipped for an event nobody listens to, before the arguments are built.
  if (!has_own && !has_manager) return;
  Args args{static_cast<host::IObject*>(&w.iface()), static_cast<int>(kind)};
  for (const Value& v : extra)
    args.push_back(v);
  // Serials are read now because after the first handler either window may be gone.
  const std::uint64_t serial = w.serial();
  const std::uint64_t manager_serial = manager ? manager->serial() : 0;
  auto run = [&](const SimWindow::Handlers& bound, const SimWindow* owner, std::uint64_t owner_serial) {
    // Copied: a handler may rebind the window's handlers, or destroy the window, while they run.
    // Into this nesting level's snapshot, whose storage serves every event at that level.
    if (firing_depth_ == firing_.size()) firing_.push_back(std::make_unique<SimWindow::Handlers>());
    // The reference stays good when a nested event makes firing_ grow, because the vector holds
    // pointers and only those move.
    SimWindow::Handlers& handlers = *firing_[firing_depth_];
    handlers.by_name.assign(bound.by_name);
    handlers.values.assign(bound.values.begin(), bound.values.end());
    // Steps the depth up for nested events and back down on every way out, including the early
    // return below and an exception. Without it a later event would use the wrong snapshot.
    struct Level {
      std::size_t& depth;
      SimWindow::Handlers& handlers;
      explicit Level(std::size_t& d, SimWindow::Handlers& h) : depth(d), handlers(h) { ++depth; }
      ~Level() {
        handlers.values.clear();  // the layer's functions are not held past the event
        --depth;
      }
    } level(firing_depth_, handlers);
    // The handler bound by name goes first, then the functions in the order they were bound.
    if (!handlers.by_name.empty()) call_layer(handlers.by_name, args);
    for (const Function& fn : handlers.values) {
      // Once a handler has destroyed the owner, its remaining handlers are not called.
      if (!alive(owner, owner_serial)) return;
      call_layer(fn, args);
    }
  };
  if (has_own) run(own->second, &w, serial);
  if (has_manager && alive(manager, manager_serial)) {
    // Looked up again, since the window's own handlers may have changed the manager's bindings and
    // has_manager may be out of date.
    auto it = manager->handlers.find(kind);
    if (it != manager->handlers.end()) run(it->second, manager, manager_serial);
  }
}

void SimHost::note_missing(const SimWindow& where, std::string_view what, std::string_view name) {
  if (transcript_.recording())
    transcript_.add("missing", std::string(what) + " \"" + std::string(name) + "\" in " + window_text(where));
}

host::IWindow* SimHost::createWindow(std::string_view layout_path, host::WindowId id) {
  return createWindow(layout_path, id, true, nullptr);
}

host::IWindow* SimHost::createWindow(std::string_view layout_path, host::WindowId id, bool top_level,
                                     host::IWindow* parent) {
  FL_HOST_CALL("core", layout_path, id, top_level, parent);
  // top_level wins over a given parent. A parent that cannot be resolved falls back to the
  // desktop, so the new window always has one.
  SimWindow* under = top_level || !parent ? desktop_ : sim_window(parent);
  if (!under) under = desktop_;
  auto it = layouts_.find(std::pair<std::string_view, host::WindowId>(layout_path, id));
  if (it == layouts_.end()) {
    if (transcript_.recording())
      transcript_.add("missing", "layout " + std::string(layout_path) + " #" + std::to_string(id));
    return nullptr;
  }
  const std::shared_ptr<const Layout> layout = it->second;  // kept: building may not change it, but be safe
  bool replaced = false;
  // Creating an id that already exists under this parent replaces the old window. It must go
  // before the new one is made, or two children would share the id.
  if (SimWindow* old = under->child_by_id(id)) {
    destroy(*old);
    replaced = true;
  }
  SimWindow& w = make_control(ControlKind::Window, id, "", under);
  apply_layout(w, *layout);
  recipes_[&w] = Recipe{layout, false};
  if (transcript_.recording())
    transcript_.add("host", "createWindow " + w.path() + (replaced ? " (replaced)" : ""));
  return &w.iface();
}

host::IWindow* SimHost::newControl(std::string_view class_name, host::WindowId id) {
  FL_HOST_CALL("core", class_name, id);
  ControlKind kind = ControlKind::Window;
  // An unknown class creates nothing and returns null; kind is used only after a successful
  // lookup.
  if (!control_kind_from_class(class_name, kind)) {
    if (transcript_.recording()) transcript_.add("missing", "control class " + std::string(class_name));
    return nullptr;
  }
  // Where it starts is the host's matter: no parent and no size unless the host data says.
  SimWindow* under = nullptr;
  host::XRect rect;
  // A record without a class name fits any class, and the search goes on after it, so a later
  // match overrides it. An exact record ends the search. With an any-class record followed by an
  // exact one, the exact one's rect and parent are used.
  for (const NewControl& n : new_controls_) {
    if (n.id != id || (!n.class_name.empty() && n.class_name != class_name)) continue;
    rect = n.rect;
    under = n.parent == "desktop" ? desktop_ : n.parent.empty() ? nullptr : find(n.parent);
    if (!under && !n.parent.empty()) note("newControl: no parent " + n.parent + " for " + std::to_string(id));
    if (!n.class_name.empty()) break;  // a record of this very class wins over one for any class
  }
  // Made without a parent and adopted at the end, so that adopt can clear away a child with the
  // same id.
  SimWindow& w = make_control(kind, id, "", nullptr);
  // Set directly and not through set_visible, so a new control raises no show event and writes no
  // "show" line.
  w.visible = true;
  w.class_name = std::string(class_name);
  w.rect = rect;
  if (under) adopt(*under, w);
  return &w.iface();
}

void SimHost::ShowWnd(host::WindowId id, int show) {
  FL_HOST_CALL("WndSystem", id, show);
  SimWindow* w = window(id);
  if (!w) {
    note("ShowWnd of unknown window " + std::to_string(id));
    return;
  }
  // Any nonzero value shows the window, negative ones included.
  set_visible(*w, show != 0);
}

void SimHost::ToggleWnd(host::WindowId id) {
  FL_HOST_CALL("WndSystem", id);
  if (SimWindow* w = window(id)) set_visible(*w, !w->visible);
}

bool SimHost::IsWindowVisible(host::WindowId id) {
  FL_HOST_CALL("WndSystem", id);
  SimWindow* w = window(id);
  // Looks only at the window's own flag, where API_IsWindowVisible asks shown_on_screen.
  return w && w->visible;
}

void SimHost::OnEvent(host::WindowId id, std::int64_t event_id, std::int64_t param1, std::int64_t param2) {
  FL_HOST_CALL("WndSystem", id, event_id, param1, param2);
  SimWindow* w = window(id);
  if (!w) return;
  if (transcript_.recording())
    transcript_.add("host", "OnEvent " + std::to_string(id) + " " + std::to_string(event_id) + " " +
                                std::to_string(param1) + " " + std::to_string(param2));
  // The relation window's rule: the top-level window named by param2 becomes its hidden sub-panel.
  if (event_id == host::WW_ADD_SUB_PANEL) {
    if (SimWindow* panel = window(param2); panel && panel != w) {
      adopt(*w, *panel);
      set_visible(*panel, false);
    }
  }
  // Fired after the panel has been moved and hidden, so handlers find it in its new place.
  fire(*w, host::XWIN_EVENT_ON_EVENT, {event_id, param1, param2});
}

host::IDesktop& SimHost::GetGameDesktop() {
  FL_HOST_CALL("WndSystem");
  return desktop();
}

host::IPopupList* SimHost::CreatePopupListWnd(host::IWindow* parent) {
  FL_HOST_CALL("WndSystem", parent);
  SimWindow* under = sim_window(parent);
  if (!under) under = desktop_;
  // One popup list per parent: the one opened before is gone once the next one opens.
  for (SimWindow* old : std::vector<SimWindow*>(popups_))
    if (old->parent() == under) destroy(*old);
  SimWindow& w = make_control(ControlKind::PopupList, 0, "popup", under);
  // destroy takes the list out of popups_ again, which is why the loop above walks a copy.
  popups_.push_back(&w);
  return dynamic_cast<host::IPopupList*>(&w.iface());
}

// Turns a record such as {"count":2,"item_1":"Buy","item_data_1":7,"item_2":"Sell"} into two
// entries, "Buy" with data 7 and "Sell" with its data left at the default. A description that is
// not a JSON object gives a note and an empty list.
std::vector<SimWindow::PopupEntry> SimHost::popup_entries(std::string_view description) {
  std::vector<SimWindow::PopupEntry> entries;
  json::error_code ec;
  // This overload reports malformed text through ec and does not throw a parse error.
  const json::value d = json::parse(description, ec);
  if (ec || !d.is_object()) {
    note("popup list description is not a JSON record");
    return entries;
  }
  const json::object& o = d.get_object();
  std::int64_t count = 0;
  // A missing or non-integer count gives no entries. The clamp turns negative counts into 0 and
  // keeps a huge one from building more than 1000 rows.
  if (const json::value* c = o.if_contains("count"); c && c->is_int64())
    count = std::clamp<std::int64_t>(c->get_int64(), 0, 1000);
  for (std::int64_t i = 1; i <= count; ++i) {
    // A row with no text or data is still added, so row numbers keep matching the item numbers,
    // which start at 1.
    SimWindow::PopupEntry e;
    if (const json::value* t = o.if_contains("item_" + std::to_string(i)); t && t->is_string())
      e.text = std::string(t->get_string());
    if (const json::value* v = o.if_contains("item_data_" + std::to_string(i))) {
      // The value keeps its JSON type. Null, arrays and objects leave the data at its default.
      if (v->is_int64())
        e.data = v->get_int64();
      else if (v->is_string())
        e.data = std::string(v->get_string());
      else if (v->is_double())
        e.data = v->get_double();
      else if (v->is_bool())
        e.data = v->get_bool();
    }
    entries.push_back(std::move(e));
  }
  if (transcript_.recording()) {
    std::string text = "popup list";
    for (const auto& e : entries)
      text += " [" + e.text + "]";
    transcript_.add("host", std::move(text));
  }
  return entries;
}

// A window pointer takes precedence; the id is used only when there is none.
SimWindow* SimHost::owner_of(host::WindowOrId w) const {
  if (w.window) return sim_window(w.window);
  return window(w.id);
}

namespace {
// Each rule moves one axis and leaves the size alone, so a horizontal and a vertical rule can be
// applied one after the other. With a reference at left 100, width 400, and a window 100 wide,
// centering gives left 250 and right alignment gives 400.
void place(host::XRect& screen, const host::XRect& ref, host::enXUAlign rule) {
  switch (rule) {
    case host::enXUAlign_X_CENTER: screen.left = ref.left + (ref.width - screen.width) / 2; break;
    case host::enXUAlign_Y_CENTER: screen.top = ref.top + (ref.height - screen.height) / 2; break;
    case host::enXUAlign_LEFT_LEFT: screen.left = ref.left; break;
    case host::enXUAlign_RIGHT_RIGHT: screen.left = ref.left + ref.width - screen.width; break;
    case host::enXUAlign_TOP_TOP: screen.top = ref.top; break;
    case host::enXUAlign_BOTTOM_BOTTOM: screen.top = ref.top + ref.height - screen.height; break;
  }
}

// A window's rect is relative to its parent, so the parent's screen position is taken off again. A
// target of 250, 80 under a parent at 200, 50 is stored as 50, 30.
void set_screen(SimWindow& w, const host::XRect& screen) {
  const host::XRect parent = w.parent() ? w.parent()->screen_rect() : host::XRect{};
  w.rect.left = screen.left - parent.left;
  w.rect.top = screen.top - parent.top;
}
}  // namespace

void SimHost::AlignWindow(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
                          host::enXUAlign vertical, int dx, int dy) {
  FL_HOST_CALL("XWinUtil", reference, window, horizontal, vertical, dx, dy);
  align(reference, window, horizontal, vertical, dx, dy);
}

void SimHost::AlignWindow(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
                          host::enXUAlign vertical, int dx, int dx2, int dy, int dy2, bool flag) {
  FL_HOST_CALL("XWinUtil", reference, window, horizontal, vertical, dx, dx2, dy, dy2, flag);
  align(reference, window, horizontal, vertical, dx, dy);
}

void SimHost::align(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
                    host::enXUAlign vertical, int dx, int dy) {
  SimWindow* w = sim_window(window);
  if (!w) return;
  const SimWindow* r = reference ? sim_window(reference) : nullptr;
  // No reference, or one that cannot be resolved, means aligning to the desktop.
  const host::XRect ref = r ? r->screen_rect() : desktop_->screen_rect();
  host::XRect screen = w->screen_rect();
  place(screen, ref, horizontal);
  place(screen, ref, vertical);
  // Offsets are added after both rules; added earlier they would be overwritten on any axis a rule
  // sets.
  screen.left += dx;
  screen.top += dy;
  set_screen(*w, screen);
}

void SimHost::AlignWindow(host::WindowOrId reference, host::WindowOrId window, int code, int offset) {
  FL_HOST_CALL("XWinUtil", reference.window ? window_text(reference.window) : std::to_string(reference.id),
               window.window ? window_text(window.window) : std::to_string(window.id), code, offset);
  SimWindow* w = owner_of(window);
  if (!w) return;
  const SimWindow* r = owner_of(reference);
  const host::XRect ref = r ? r->screen_rect() : desktop_->screen_rect();
  host::XRect screen = w->screen_rect();
  // Each code sets one axis and the offset goes along it. With a reference at left 100, width 400,
  // and offset 5, code 0 gives left 105 and code 1, which places the window beside the reference,
  // gives 505.
  switch (code) {
    case 0: screen.left = ref.left + offset; break;
    case 1: screen.left = ref.left + ref.width + offset; break;
    case 9: screen.top = ref.top + (ref.height - screen.height) / 2 + offset; break;
    // Returns before set_screen, so an unknown code leaves the window where it was.
    default: note("AlignWindow: unknown alignment code " + std::to_string(code)); return;
  }
  set_screen(*w, screen);
}

// ---- host windows taking in the layer's: the arena, the character window ------------------------

void SimHost::take_in(host::WindowId host_window, std::string_view what, host::IWindow* window, bool as_page,
                      std::string_view call) {
  SimWindow* sub = sim_window(window);
  SimWindow* frame = this->window(host_window);
  bool above = false;  // the host window itself, or a window it stands in
  // Walks up from the frame. If sub were the frame or one of its ancestors, adopting it would make
  // a loop in the window tree.
  for (const SimWindow* w = frame; w && !above; w = w->parent())
    above = w == sub;
  // The id must not be 0 because the frame remembers its page by id, and 0 there means no page.
  if (!sub || sub->id() == 0 || !frame || above) {
    note(std::string(call) + ": no " + std::string(what) + " " + std::to_string(host_window) +
         ", or no window with an id below it");
    return;
  }
  adopt(*frame, *sub);
  if (!as_page) return;
  // An earlier page with another id stays a child of the frame but no longer follows its showing
  // and hiding.
  frame->page = sub->id();
  // Brings the page into step now, since set_visible passes on only later changes of the frame.
  set_visible(*sub, frame->visible);
}

// The arena takes every sub-page in; sub-page 0 is the page it opens on.
void SimHost::AddArenaMainSub(host::IWindow* window, int page) {
  FL_HOST_SEEN("hostActivityClient", window, page);
  take_in(kArenaWnd, "arena window", window, page == 0, "AddArenaMainSub");
}

// The sub-window moves into the character window (at the end, whatever the position) and becomes
// its page; a later one takes that place.
void SimHost::AddActorSubWnd(host::IWindow* window, int position) {
  FL_HOST_SEEN("mainUI", window, position);
  take_in(kCharacterWnd, "character window", window, true, "AddActorSubWnd");
}

// ---- the main UI's and the global API's windows -------------------------------------------------

host::IWindow* SimHost::GetSystemIconSet(int which, bool flag) {
  FL_HOST_CALL("mainUI", which, flag);
  auto it = icon_sets_.find(which);
  // destroy removes the entries of dying icon sets, so a set found here still exists. An unknown
  // number gives null.
  return it == icon_sets_.end() ? nullptr : &it->second->iface();
}

bool SimHost::API_IsWindowVisible(std::string_view path) {
  FL_HOST_CALL("global", path);
  SimWindow* w = find(path);
  // A path that leads nowhere counts as not visible.
  return w && w->shown_on_screen();
}

void SimHost::API_SetWindowVisible(host::WindowId id, bool visible) {
  FL_HOST_CALL("global", id, visible);
  if (SimWindow* w = window(id)) set_visible(*w, visible);
}

host::IWindow* SimHost::API_GetWindowByPath(std::string_view path) {
  FL_HOST_CALL("global", path);
  SimWindow* w = find(path);
  return w ? &w->iface() : nullptr;
}

}  // namespace fl::sim

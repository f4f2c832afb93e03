#include "sim/sim_host.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace fl::sim {

namespace json = boost::json;

// Records the enclosing call on a host object, building the text only when recorded.
#define FL_HOST_CALL(object, ...) \
  if (record_calls_) log_call(object, __func__, call_args(__VA_ARGS__))
// A host call worth seeing: recorded as above, and always counted and written as a "host" line.
#define FL_HOST_SEEN(object, ...)    \
  FL_HOST_CALL(object, __VA_ARGS__); \
  host_call(__func__ __VA_OPT__(, ) __VA_ARGS__)

namespace {

std::string args_text(const Args& args) {
  std::string out;
  for (const Value& v : args) {
    if (!out.empty()) out += ", ";
    out += v.is_text() ? "\"" + to_text(v) + "\"" : to_text(v);
  }
  return out;
}

// A calendar number of two digits at least ("07").
std::string two_digits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// A table name becomes a file name only when it is a plain name: no folder, no climbing out.
bool plain_table_name(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

// ---- driving ------------------------------------------------------------------------------------

CallResult SimHost::call_layer(std::string_view name, const Args& args) {
  if (!layer_) {
    note("no layer attached for " + std::string(name));
    return {};
  }
  return layer_->call(name, args);
}

CallResult SimHost::call_layer(const Function& fn, const Args& args) {
  if (!layer_) {
    note("no layer attached for a handler");
    return {};
  }
  return layer_->call(fn, args);
}

void SimHost::note(std::string text) {
  transcript_.add("note", std::move(text));
}

CallResult SimHost::call(std::string_view name, const Args& args) {
  if (transcript_.recording()) transcript_.add("call", std::string(name) + "(" + args_text(args) + ")");
  CallResult r = call_layer(name, args);
  if (r.ok() && !r.value.is_nil() && transcript_.recording()) transcript_.add("result", to_text(r.value));
  return r;
}

CallResult SimHost::server(std::string_view text) {
  if (transcript_.recording()) transcript_.add("server", std::string(text));
  if (!layer_) {
    note("no layer attached for a server message");
    return {};
  }
  return layer_->dispatch_script_msg(text);
}

SimWindow& SimHost::need(std::string_view path) const {
  SimWindow* w = find(path);
  if (!w) throw SimError("no control at " + std::string(path));
  return *w;
}

bool SimHost::takes_input(SimWindow& w, std::string_view what) {
  if (!w.shown_on_screen()) {
    note(std::string(what) + " on hidden " + w.path() + " ignored");
    return false;
  }
  if (!w.enabled) {
    note(std::string(what) + " on disabled " + w.path() + " ignored");
    return false;
  }
  return true;
}

void SimHost::click(std::string_view path) {
  SimWindow& w = need(path);
  if (transcript_.recording()) transcript_.add("click", w.path());
  if (!takes_input(w, "click")) return;
  // Triggers registered from here on wait for the next event; click triggers are matched now,
  // on the window clicked, and fire after its handlers and the mouse-up triggers.
  const std::uint64_t limit = trigger_serial_;
  const std::vector<std::uint64_t> click_triggers = matching_triggers(w, host::XWIN_EVENT_CLICK, limit);
  const std::uint64_t serial = w.serial();
  if (w.kind() == ControlKind::CheckBox) w.ticked = !w.ticked;
  fire(w, host::XWIN_EVENT_CLICK);
  if (w.kind() == ControlKind::CheckBox && alive(&w, serial))
    fire(w, host::XWIN_EVENT_CHECK_CHANGED, {w.ticked ? 1 : 0});
  fire_event_triggers(host::enFreshmanHelpEvent_GlobalMouseUp, limit);
  fire_triggers(click_triggers);
}

void SimHost::pointer_event(std::string_view path, host::XWinEvent kind, std::optional<host::XPoint> at) {
  SimWindow& w = need(path);
  if (at) pointer_ = *at;
  if (transcript_.recording())
    transcript_.add(event_word(kind),
                    w.path() + " at " + std::to_string(pointer_.x) + "," + std::to_string(pointer_.y));
  if (!takes_input(w, event_name(kind))) return;
  const std::uint64_t limit = trigger_serial_;
  fire(w, kind);
  if (kind == host::XWIN_EVENT_MOUSEUP) fire_event_triggers(host::enFreshmanHelpEvent_GlobalMouseUp, limit);
}

void SimHost::type_text(std::string_view path, std::string_view text) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::Edit && w.kind() != ControlKind::MoneyEdit)
    throw SimError(w.path() + " is not an edit box");
  if (transcript_.recording()) transcript_.add("type", w.path() + " \"" + std::string(text) + "\"");
  if (!takes_input(w, "typing")) return;
  w.text = std::string(text);
  if (w.kind() == ControlKind::MoneyEdit) {
    // A money box takes digits only; anything else reads as no amount.
    std::int64_t amount = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
    w.money = ec == std::errc() && end == text.data() + text.size() && amount >= 0 ? amount : 0;
  }
  fire(w, host::XWIN_EVENT_EDIT_CHANGED);
}

void SimHost::set_check(std::string_view path, bool ticked) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::CheckBox) throw SimError(w.path() + " is not a check box");
  if (transcript_.recording()) transcript_.add("check", w.path() + (ticked ? " ticked" : " cleared"));
  if (!takes_input(w, "check")) return;
  if (w.ticked == ticked) return;
  w.ticked = ticked;
  fire(w, host::XWIN_EVENT_CHECK_CHANGED, {ticked ? 1 : 0});
}

void SimHost::pick_row(std::string_view path, int row, bool by_player) {
  SimWindow& w = need(path);
  auto* list = dynamic_cast<SimListBox*>(&w);
  if (!list) throw SimError(w.path() + " is not a list box");
  if (!list->has_row(row) && (by_player || row != -1))  // the host alone may clear the selection
    throw SimError(w.path() + " has no row " + std::to_string(row) + " (" + std::to_string(w.rows.size()) +
                   " rows)");
  if (transcript_.recording())
    transcript_.add(by_player ? "pick" : "select", w.path() + " row " + std::to_string(row));
  if (by_player && !takes_input(w, "pick")) return;
  list->select(row);
  if (by_player) fire(w, host::XWIN_EVENT_SEL_CHANGED, {row});
}

void SimHost::flip_to(std::string_view path, std::int64_t tag) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::FlipPage) throw SimError(w.path() + " is not a flip control");
  for (std::size_t i = 0; i < w.element_count(); ++i) {
    SimWindow* button = w.element(i);
    if (button->tag1 != tag) continue;
    if (transcript_.recording()) transcript_.add("flip", w.path() + " to tag " + std::to_string(tag));
    if (!takes_input(*button, "flip")) return;
    w.cur_page = static_cast<int>(i);
    click(button->path());
    return;
  }
  throw SimError(w.path() + " has no page button with tag " + std::to_string(tag));
}

void SimHost::scroll_to(std::string_view path, int chunk) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::ScrollMgr) throw SimError(w.path() + " is not a scroll manager");
  if (transcript_.recording()) transcript_.add("scroll", w.path() + " to " + std::to_string(chunk));
  w.chunk = chunk;
  fire(w, host::XWIN_EVENT_CHUNK_TO, {chunk});
}

void SimHost::host_window(std::string_view path, host::XWinEvent kind) {
  SimWindow& w = need(path);
  switch (kind) {
    case host::XWIN_EVENT_SHOW: set_visible(w, true); break;
    case host::XWIN_EVENT_HIDE: set_visible(w, false); break;
    default:
      if (transcript_.recording()) transcript_.add(event_word(kind), w.path());
      fire(w, kind);
  }
}

void SimHost::raise_event(std::string_view path, std::int64_t event_id, std::int64_t param1,
                          std::int64_t param2) {
  SimWindow& w = need(path);
  if (transcript_.recording())
    transcript_.add("event", w.path() + " " + std::to_string(event_id) + " (" + std::to_string(param1) +
                                 ", " + std::to_string(param2) + ")");
  fire(w, host::XWIN_EVENT_ON_EVENT, {event_id, param1, param2});
}

void SimHost::guidance_event(host::enFreshmanHelpEvent event) {
  if (transcript_.recording()) transcript_.add("guide", "event " + std::to_string(event));
  fire_event_triggers(event, trigger_serial_);
}

void SimHost::pick_popup(int index) {
  SimWindow* list = nullptr;
  for (auto it = popups_.rbegin(); it != popups_.rend() && !list; ++it)
    if ((*it)->shown_on_screen()) list = *it;
  if (!list) throw SimError("no popup list is shown");
  if (index < 0 || index >= static_cast<int>(list->popup_entries.size()))
    throw SimError("the popup list has no entry " + std::to_string(index) + " (" +
                   std::to_string(list->popup_entries.size()) + " entries)");
  const SimWindow::PopupEntry entry = list->popup_entries[static_cast<std::size_t>(index)];
  const std::string callback = list->popup_callback;
  if (transcript_.recording())
    transcript_.add("popup", "picked " + std::to_string(index) + " \"" + entry.text + "\" -> " + callback);
  set_visible(*list, false);
  if (!callback.empty()) call_layer(callback, {index, entry.data});
}

void SimHost::tree_item(std::string_view path, const json::value& item, std::optional<bool> expand) {
  SimWindow& w = need(path);
  auto* tree = dynamic_cast<SimTree*>(&w);
  if (!tree) throw SimError(w.path() + " is not a tree control");
  host::HXTreeItem handle = host::HXTreeRoot;
  if (item.is_string())
    handle = tree->item_by_text(item.get_string());
  else
    handle = jr::to_int(item, "item");
  SimWindow::TreeItem* t = tree->tree_item(handle);
  if (!t) throw SimError(w.path() + " has no item " + jr::got(item));
  if (transcript_.recording())
    transcript_.add("tree", w.path() + " item " + std::to_string(handle) + " \"" + t->text + "\"" +
                                (expand ? (*expand ? " expanded" : " collapsed") : " picked"));
  if (!expand) {
    tree->tree_sel = handle;
    fire(w, host::XWIN_EVENT_CLICK, {handle});
    return;
  }
  t->expanded = *expand;
  fire(w, host::XWIN_EVENT_TREE_EXPAND, {handle, *expand ? 1 : 0});
}

void SimHost::complete_move(std::string_view path) {
  SimWindow& w = need(path);
  if (!w.moving) throw SimError(w.path() + " is not moving");
  if (w.move_target.x == host::kParkingPoint && w.move_target.y == host::kParkingPoint)
    throw SimError(w.path() + " is parked: a parking move never completes");
  w.moving = false;
  w.rect.left = w.move_target.x;
  w.rect.top = w.move_target.y;
  if (transcript_.recording())
    transcript_.add(
        "moved", w.path() + " to " + std::to_string(w.move_target.x) + "," + std::to_string(w.move_target.y));
  const std::vector<std::string> callbacks = w.ani_end_callbacks;  // a callback may change them
  const std::uint64_t serial = w.serial();
  for (const std::string& name : callbacks) {
    if (!alive(&w, serial)) break;
    call_layer(name, {static_cast<host::IObject*>(&w.iface())});
  }
}

void SimHost::fire_timer(std::string_view callback, std::int64_t id) {
  if (transcript_.recording())
    transcript_.add("timer", std::string(callback) + "(" + std::to_string(id) + ")");
  call_layer(callback, {id});
}

void SimHost::advance_ms(std::int64_t ms) {
  if (ms < 0) throw SimError("the clock does not go back");
  const std::int64_t target = now_ms_ + ms;
  while (true) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due_ms > target) continue;
      if (next == timers_.end() || it->second.due_ms < next->second.due_ms ||
          (it->second.due_ms == next->second.due_ms && it->second.order < next->second.order))
        next = it;
    }
    if (next == timers_.end()) break;
    now_ms_ = std::max(now_ms_, next->second.due_ms);
    next->second.due_ms += next->second.period_ms;
    const auto key = next->first;  // the callback may kill or restart its own timer
    if (quiet_timers_.count(key.first) != 0) {
      // Whatever else the callback does (a send, a trace, a failure) is still recorded.
      struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
      } restore{record_calls_, record_calls_};
      record_calls_ = false;
      call_layer(key.first, {key.second});
    } else {
      fire_timer(key.first, key.second);
    }
  }
  now_ms_ = target;
}

void SimHost::set_time(std::int64_t seconds) {
  start_time_ = seconds - now_ms_ / 1000;
  if (transcript_.recording()) {
    const host::DateStruct d = date_of(seconds);
    transcript_.add("clock", time_text(d));
  }
}

void SimHost::answer_box(int answer) {
  auto open = std::find_if(boxes_.rbegin(), boxes_.rend(), [](const SimBox& b) { return b.open; });
  if (open == boxes_.rend()) throw SimError("no message box is open");
  open->open = false;
  const SimBox box = *open;  // the callback may open another box
  if (transcript_.recording())
    transcript_.add("answer", "box " + std::to_string(box.number) + " answered " + std::to_string(answer));
  if (!box.callback.empty()) call_layer(box.callback, {answer, box.wparam, box.lparam});
}

std::vector<SimWindow*> SimHost::bound_windows() const {
  std::vector<SimWindow*> out;
  for (const auto& w : windows_)
    for (const auto& [kind, h] : w->handlers)
      if (!h.by_name.empty() || !h.values.empty()) {
        out.push_back(w.get());
        break;
      }
  return out;
}

SimWindow* SimHost::window(host::WindowId id) const noexcept {
  return desktop_->child_by_id(id);
}

SimWindow* SimHost::find(std::string_view path) const {
  SimWindow* at = desktop_;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) {
      std::int64_t n = 0;
      const bool indexed = part.size() > 2 && part.front() == '[' && part.back() == ']';
      const std::string_view digits = indexed ? part.substr(1, part.size() - 2) : part;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      const bool number = ec == std::errc() && end == digits.data() + digits.size();
      if (indexed)
        at = number && n >= 0 ? at->element(static_cast<std::size_t>(n)) : nullptr;
      else if (number)
        at = at->child_by_id(n);
      else
        at = at->find_by_name(part);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return at == desktop_ ? nullptr : at;
}

void SimHost::inspect(std::string_view path) {
  SimWindow& w = need(path);
  if (transcript_.recording()) transcript_.add("inspect", w.path() + " " + w.describe());
}

void SimHost::add_csv(std::string_view name, std::string_view csv_text) {
  csv_[std::string(name)] = std::make_unique<CsvTable>(csv_text);
}

void SimHost::add_goods(host::GoodsConfig config) {
  goods_[config.id] = std::move(config);
}

void SimHost::set_answer(std::string_view name, std::string_view key, json::value answer) {
  answers_[std::string(name)][std::string(key)] = std::move(answer);
}

void SimHost::set_task(std::int64_t task, bool held, bool completed) {
  if (held)
    tasks_held_.insert(task);
  else
    tasks_held_.erase(task);
  if (completed)
    tasks_done_.insert(task);
  else
    tasks_done_.erase(task);
}

const json::value* SimHost::answer(std::string_view name, std::string_view key) const {
  auto it = answers_.find(name);
  if (it == answers_.end()) return nullptr;
  auto k = it->second.find(key);
  if (k == it->second.end()) k = it->second.find("*");
  return k == it->second.end() ? nullptr : &k->second;
}

std::map<std::pair<std::string, std::int64_t>, std::int64_t> SimHost::timers() const {
  std::map<std::pair<std::string, std::int64_t>, std::int64_t> out;
  for (const auto& [key, t] : timers_)
    out.emplace(key, t.period_ms);
  return out;
}

int SimHost::host_calls(std::string_view name) const {
  auto it = host_calls_.find(name);
  return it == host_calls_.end() ? 0 : it->second;
}

void SimHost::count_host_call(std::string_view name) {
  auto it = host_calls_.find(name);
  if (it == host_calls_.end())
    host_calls_.emplace(std::string(name), 1);
  else
    ++it->second;
}

void SimHost::log_call(std::string_view target, std::string_view method, std::string args) {
  std::string text(target);
  text += ' ';
  text += method;
  text += '(';
  text += args;
  text += ')';
  transcript_.add("hostcall", std::move(text));
}

// ---- windows ------------------------------------------------------------------------------------

template <class W>
W& SimHost::make_window(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent) {
  auto owned = std::make_unique<W>(*this, kind, id, std::move(name));
  W& w = *owned;
  live_.emplace(&w, w.serial());
  windows_.push_back(std::move(owned));
  w.reparent(parent);
  return w;
}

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
  return make_window<SimPlainWindow>(kind, id, std::move(name), parent);
}

template SimDesktop& SimHost::make_window<SimDesktop>(ControlKind, host::WindowId, std::string, SimWindow*);

bool SimHost::alive(const SimWindow* w, std::uint64_t serial) const noexcept {
  auto it = live_.find(w);
  return it != live_.end() && it->second == serial;
}

void SimHost::adopt(SimWindow& parent, SimWindow& child) {
  if (child.parent() == &parent) return;
  if (child.id() != 0) {
    SimWindow* old = parent.child_by_id(child.id());
    if (old && old != &child) destroy(*old);
  }
  child.reparent(&parent);
}

void SimHost::destroy(SimWindow& w) {
  if (&w == desktop_) return;
  std::unordered_set<const SimWindow*> dying;
  std::vector<const SimWindow*> pending{&w};
  while (!pending.empty()) {
    const SimWindow* d = pending.back();
    pending.pop_back();
    dying.insert(d);
    for (const SimWindow* c : d->children())
      pending.push_back(c);
  }
  w.reparent(nullptr);
  for (auto it = icon_sets_.begin(); it != icon_sets_.end();)
    it = dying.count(it->second) ? icon_sets_.erase(it) : std::next(it);
  std::erase_if(popups_, [&](const SimWindow* p) { return dying.count(p) != 0; });
  for (const auto& other : windows_)
    if (other->event_target && dying.count(other->event_target)) other->event_target = nullptr;
  for (const SimWindow* d : dying)
    live_.erase(d);
  std::erase_if(windows_, [&](const std::unique_ptr<SimWindow>& p) { return dying.count(p.get()) != 0; });
}

void SimHost::set_visible(SimWindow& w, bool visible) {
  if (w.visible == visible) return;
  w.visible = visible;
  if (transcript_.recording()) transcript_.add(visible ? "show" : "hide", w.path());
  const host::XWinEvent kind = visible ? host::XWIN_EVENT_SHOW : host::XWIN_EVENT_HIDE;
  // The window's own handlers run first, then the triggers registered on it before this change.
  const std::vector<std::uint64_t> triggers = matching_triggers(w, kind, trigger_serial_);
  const std::uint64_t serial = w.serial();
  fire(w, kind);
  fire_triggers(triggers);
  // A frame opens and closes its page with itself, after its own handlers and triggers.
  if (w.page == 0 || !alive(&w, serial) || w.visible != visible) return;
  if (SimWindow* page = w.child_by_id(w.page)) set_visible(*page, visible);
}

void SimHost::fire(SimWindow& w, host::XWinEvent kind, std::initializer_list<Value> extra) {
  SimWindow* manager = w.parent() && w.parent()->kind() == ControlKind::BoxMgr ? w.parent() : nullptr;
  auto own = w.handlers.find(kind);
  const bool has_own = own != w.handlers.end();
  const bool has_manager = manager && manager->handlers.count(kind);
  if (!has_own && !has_manager) return;
  Args args{static_cast<host::IObject*>(&w.iface()), static_cast<int>(kind)};
  for (const Value& v : extra)
    args.push_back(v);
  const std::uint64_t serial = w.serial();
  const std::uint64_t manager_serial = manager ? manager->serial() : 0;
  auto run = [&](const SimWindow::Handlers& bound, const SimWindow* owner, std::uint64_t owner_serial) {
    // Copied: a handler may rebind the window's handlers, or destroy the window, while they run.
    const SimWindow::Handlers handlers = bound;
    if (!handlers.by_name.empty()) call_layer(handlers.by_name, args);
    for (const Function& fn : handlers.values) {
      if (!alive(owner, owner_serial)) return;
      call_layer(fn, args);
    }
  };
  if (has_own) run(own->second, &w, serial);
  if (has_manager && alive(manager, manager_serial)) {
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
  if (SimWindow* old = under->child_by_id(id)) {
    destroy(*old);
    replaced = true;
  }
  SimWindow& w = make_control(ControlKind::Window, id, "", under);
  apply_layout(w, *layout);
  if (transcript_.recording())
    transcript_.add("host", "createWindow " + w.path() + (replaced ? " (replaced)" : ""));
  return &w.iface();
}

host::IWindow* SimHost::newControl(std::string_view class_name, host::WindowId id) {
  FL_HOST_CALL("core", class_name, id);
  ControlKind kind = ControlKind::Window;
  if (!control_kind_from_class(class_name, kind)) {
    if (transcript_.recording()) transcript_.add("missing", "control class " + std::string(class_name));
    return nullptr;
  }
  SimWindow& w = make_control(kind, id, "", nullptr);
  w.visible = true;
  return &w.iface();
}

void SimHost::ShowWnd(host::WindowId id, int show) {
  FL_HOST_CALL("WndSystem", id, show);
  SimWindow* w = window(id);
  if (!w) {
    note("ShowWnd of unknown window " + std::to_string(id));
    return;
  }
  set_visible(*w, show != 0);
}

void SimHost::ToggleWnd(host::WindowId id) {
  FL_HOST_CALL("WndSystem", id);
  if (SimWindow* w = window(id)) set_visible(*w, !w->visible);
}

bool SimHost::IsWindowVisible(host::WindowId id) {
  FL_HOST_CALL("WndSystem", id);
  SimWindow* w = window(id);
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
  popups_.push_back(&w);
  return dynamic_cast<host::IPopupList*>(&w.iface());
}

std::vector<SimWindow::PopupEntry> SimHost::popup_entries(std::string_view description) {
  std::vector<SimWindow::PopupEntry> entries;
  json::error_code ec;
  const json::value d = json::parse(description, ec);
  if (ec || !d.is_object()) {
    note("popup list description is not a JSON record");
    return entries;
  }
  const json::object& o = d.get_object();
  std::int64_t count = 0;
  if (const json::value* c = o.if_contains("count"); c && c->is_int64())
    count = std::clamp<std::int64_t>(c->get_int64(), 0, 1000);
  for (std::int64_t i = 1; i <= count; ++i) {
    SimWindow::PopupEntry e;
    if (const json::value* t = o.if_contains("item_" + std::to_string(i)); t && t->is_string())
      e.text = std::string(t->get_string());
    if (const json::value* v = o.if_contains("item_data_" + std::to_string(i))) {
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

SimWindow* SimHost::owner_of(host::WindowOrId w) const {
  if (w.window) return sim_window(w.window);
  return window(w.id);
}

namespace {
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
  const host::XRect ref = r ? r->screen_rect() : desktop_->screen_rect();
  host::XRect screen = w->screen_rect();
  place(screen, ref, horizontal);
  place(screen, ref, vertical);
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
  switch (code) {
    case 0: screen.left = ref.left + offset; break;
    case 1: screen.left = ref.left + ref.width + offset; break;
    case 9: screen.top = ref.top + (ref.height - screen.height) / 2 + offset; break;
    default: note("AlignWindow: unknown alignment code " + std::to_string(code)); return;
  }
  set_screen(*w, screen);
}

// ---- triggers and highlights --------------------------------------------------------------------

std::vector<std::uint64_t> SimHost::matching_triggers(const SimWindow& w, int kind,
                                                      std::uint64_t limit) const {
  std::vector<std::uint64_t> out;
  for (const SimTrigger& t : triggers_)
    if (t.on_window && t.kind == kind && t.serial < limit && find(t.path) == &w) out.push_back(t.serial);
  return out;
}

void SimHost::fire_triggers(const std::vector<std::uint64_t>& serials) {
  for (std::uint64_t serial : serials) {
    auto it = std::find_if(triggers_.begin(), triggers_.end(),
                           [&](const SimTrigger& t) { return t.serial == serial; });
    if (it == triggers_.end()) continue;  // dropped meanwhile
    const std::string step = it->step;
    triggers_.erase(it);  // one-shot: gone before its step runs
    if (transcript_.recording()) transcript_.add("trigger", step);
    call_layer(step, {});
  }
}

void SimHost::fire_event_triggers(host::enFreshmanHelpEvent event, std::uint64_t limit) {
  std::vector<std::uint64_t> serials;
  for (const SimTrigger& t : triggers_)
    if (!t.on_window && t.kind == event && t.serial < limit) serials.push_back(t.serial);
  fire_triggers(serials);
}

void SimHost::API_RegisterWinTrigger(std::string_view path, host::XWinEvent kind, std::string_view step,
                                     bool once, std::string_view group) {
  FL_HOST_CALL("global", path, kind, step, once, group);
  triggers_.push_back(
      SimTrigger{trigger_serial_++, true, std::string(path), kind, std::string(step), std::string(group)});
}

void SimHost::API_RegisterEventTrigger(host::enFreshmanHelpEvent event, std::string_view step, bool once,
                                       std::string_view group) {
  FL_HOST_CALL("global", event, step, once, group);
  triggers_.push_back(SimTrigger{trigger_serial_++, false, "", event, std::string(step), std::string(group)});
}

void SimHost::API_UnregisterAllWinTrigger(std::string_view group) {
  FL_HOST_CALL("global", group);
  std::erase_if(triggers_, [&](const SimTrigger& t) { return t.group == group; });
}

void SimHost::API_ShowWndRect(std::string_view path, int n, int a, int b, int c) {
  FL_HOST_SEEN("global", path, n, a, b, c);
  highlight_ = std::string(path);
}

void SimHost::API_ShowWndRect2(std::string_view path, int n, int dx, int dy, int w, int h) {
  FL_HOST_SEEN("global", path, n, dx, dy, w, h);
  highlight_ = std::string(path);
}

void SimHost::API_ShowGoodsRect(host::GoodsId goods, int a, int b, int c, int d) {
  FL_HOST_SEEN("global", goods, a, b, c, d);
  highlight_ = "goods " + std::to_string(goods);
}

void SimHost::API_RemoveScreenEffect() {
  FL_HOST_CALL("global");
  if (!highlight_.empty()) host_call("API_RemoveScreenEffect");
  highlight_.clear();
}

// ---- logging, notices, boxes --------------------------------------------------------------------

void SimHost::API_Trace(std::string_view text) {
  FL_HOST_CALL("global", text);
  if (transcript_.recording()) transcript_.add("trace", std::string(text));
}

void SimHost::API_TraceError(std::string_view text) {
  FL_HOST_CALL("global", text);
  if (transcript_.recording()) transcript_.add("error", std::string(text));
}

void SimHost::ReportScriptFailure(std::string_view entry, std::string_view error) {
  if (transcript_.recording()) transcript_.add("failure", std::string(entry) + ": " + std::string(error));
}

void SimHost::API_ShowSystemMessage(host::enSysMsgDisplayType type, std::string_view text) {
  FL_HOST_CALL("global", type, text);
  if (!transcript_.recording()) return;
  const char* how = type == host::enSysMsgDisplayType_Float ? "float"
                    : type == host::enSysMsgDisplayType_Pop ? "pop"
                                                            : "box";
  transcript_.add("notice", std::string(how) + " " + std::string(text));
}

void SimHost::open_box(std::string_view text, std::string_view callback, std::int64_t wparam,
                       std::int64_t lparam, std::string_view button1, std::string_view button2,
                       std::string_view title, int style) {
  SimBox& box = boxes_.emplace_back();
  box.number = static_cast<int>(boxes_.size());
  box.text = std::string(text);
  box.callback = std::string(callback);
  box.wparam = wparam;
  box.lparam = lparam;
  box.button1 = std::string(button1);
  box.button2 = std::string(button2);
  box.title = std::string(title);
  box.style = style;
  if (!transcript_.recording()) return;
  std::string line = "box " + std::to_string(box.number);
  if (!box.title.empty() || style != 0) line += " \"" + box.title + "\" style " + std::to_string(style);
  line += " " + box.text;
  std::string buttons = box.button1;
  if (!box.button2.empty()) buttons += "|" + box.button2;
  if (!buttons.empty()) line += " [" + buttons + "]";
  line += box.callback.empty() ? " no callback"
                               : " -> " + box.callback + "(answer, " + std::to_string(wparam) + ", " +
                                     std::to_string(lparam) + ")";
  transcript_.add("msgbox", std::move(line));
}

void SimHost::API_ShowMessageBox(std::string_view text, std::string_view title, int style,
                                 std::string_view callback, std::int64_t wparam, std::int64_t lparam) {
  FL_HOST_CALL("global", text, title, style, callback, wparam, lparam);
  // A one-button box of style 0x0001 has no callback.
  open_box(text, style == host::MB_STYLE_ONE_BUTTON ? std::string_view() : callback, wparam, lparam, "", "",
           title, style);
}

void SimHost::ShowMessageBox(std::string_view markup, std::string_view callback, std::int64_t wparam,
                             std::int64_t lparam, std::string_view button1, std::string_view button2) {
  FL_HOST_CALL("mainUI", markup, callback, wparam, lparam, button1, button2);
  open_box(markup, callback, wparam, lparam, button1, button2, "", 0);
}

host::IWindow* SimHost::GetSystemIconSet(int which, bool flag) {
  FL_HOST_CALL("mainUI", which, flag);
  auto it = icon_sets_.find(which);
  return it == icon_sets_.end() ? nullptr : &it->second->iface();
}

void SimHost::SelectPacketItem(host::GoodsId goods) {
  FL_HOST_SEEN("mainUI", goods);
}

void SimHost::ShowCreaturePopMenu(std::int64_t actor_id, host::XPoint point) {
  FL_HOST_SEEN("mainUI", actor_id, point);
}

void SimHost::ShowHelpWnd(host::WindowId help_window, std::string_view markup, std::string_view title_image) {
  FL_HOST_SEEN("mainUI", help_window, markup, title_image);
}

void SimHost::AddActorSubWnd(host::IWindow* window, int position) {
  FL_HOST_SEEN("mainUI", window, position);
}

// ---- global API ---------------------------------------------------------------------------------

std::int64_t SimHost::LaddersMatchMaxTimesPerDay() {
  FL_HOST_CALL("global");
  const json::value* a = answer("LaddersMatchMaxTimesPerDay", "*");
  return a ? jr::to_int(*a, "answers.LaddersMatchMaxTimesPerDay") : 5;
}

std::int64_t SimHost::API_GetHeroLevel() {
  FL_HOST_CALL("global");
  return hero_present_ ? hero_.GetCrtProp(host::enProp_Level) : 0;
}

std::int64_t SimHost::API_GetHeroMapID() {
  FL_HOST_CALL("global");
  return hero_present_ ? hero_.map_id : 0;
}

std::int64_t SimHost::API_GetPacketGoodNum(host::GoodsId goods) {
  FL_HOST_CALL("global", goods);
  return hero_present_ ? hero_.bag.GetNumByGoodsID(goods) : 0;
}

bool SimHost::API_IsWindowVisible(std::string_view path) {
  FL_HOST_CALL("global", path);
  SimWindow* w = find(path);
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

bool SimHost::API_HaveTask(std::int64_t task) {
  FL_HOST_CALL("global", task);
  return tasks_held_.count(task) != 0;
}

bool SimHost::API_IsTaskComplete(std::int64_t task) {
  FL_HOST_CALL("global", task);
  return tasks_done_.count(task) != 0;
}

std::int64_t SimHost::API_GetHeadIcon(std::int64_t head_pic) {
  FL_HOST_CALL("global", head_pic);
  const json::value* a = answer("API_GetHeadIcon", std::to_string(head_pic));
  return a ? jr::to_int(*a, "answers.API_GetHeadIcon") : head_pic;
}

void SimHost::API_ViewActorInfo(std::int64_t actor_id) {
  FL_HOST_SEEN("global", actor_id);
}

void SimHost::API_ShowHelpTips(std::string_view key, std::string_view image) {
  FL_HOST_SEEN("global", key, image);
}

void SimHost::API_ShowShiLianGuDieWnd() {
  FL_HOST_SEEN("global");
}

void SimHost::API_FlyToTask(std::int64_t task) {
  FL_HOST_SEEN("global", task);
}

void SimHost::API_ExecuteTaskAutoGo(std::int64_t task) {
  FL_HOST_SEEN("global", task);
}

void SimHost::API_MoveTo(std::int64_t map_id, host::XPoint point) {
  FL_HOST_SEEN("global", map_id, point);
}

void SimHost::API_HeroStopMove() {
  FL_HOST_SEEN("global");
}

// ---- core: hero, records, tables ----------------------------------------------------------------

host::IHero* SimHost::getHero() {
  FL_HOST_CALL("core");
  return hero_present_ ? &hero_ : nullptr;
}

const host::GoodsConfig* SimHost::getGoodsConfig(host::GoodsId goods) {
  FL_HOST_CALL("core", goods);
  auto it = goods_.find(goods);
  return it == goods_.end() ? nullptr : &it->second;
}

const host::EquipConfig* SimHost::getEquipConfig(host::GoodsId goods) {
  FL_HOST_CALL("core", goods);
  auto it = equips_.find(goods);
  return it == equips_.end() ? nullptr : &it->second;
}

const host::MonsterConfig* SimHost::getMonsterConfig(std::int64_t monster) {
  FL_HOST_CALL("core", monster);
  auto it = monsters_.find(monster);
  return it == monsters_.end() ? nullptr : &it->second;
}

host::IScriptEngine* SimHost::getScripEngine() {
  FL_HOST_CALL("core");
  return this;
}

host::UID SimHost::strToUID(std::string_view text) {
  FL_HOST_CALL("core", text);
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return host::UID{};
  return host::UID{v};
}

host::UID SimHost::getHeroUID() {
  FL_HOST_CALL("core");
  return host::UID{hero_.uid};
}

host::ICsvTable* SimHost::GetCsvScript(std::string_view table_name) {
  FL_HOST_CALL("engine", table_name);
  auto it = csv_.find(table_name);
  if (it != csv_.end()) return it->second.get();
  if (csv_dir_.empty() || !plain_table_name(table_name)) return nullptr;
  std::optional<std::string> text = read_text_file(csv_dir_ + "/" + std::string(table_name) + ".csv");
  if (!text) return nullptr;
  auto& slot = csv_[std::string(table_name)];
  slot = std::make_unique<CsvTable>(*text);
  return slot.get();
}

// With recording off (benchmarks, fuzzing) nothing is kept, so a long run does not grow.
void SimHost::SendScriptMsg(std::string_view json_text) {
  FL_HOST_CALL("g_pGlobal", json_text);
  if (!transcript_.recording()) return;
  sent_.emplace_back(json_text);
  transcript_.add("send", std::string(json_text));
}

void SimHost::setProperty(std::string_view name, std::int64_t value) {
  FL_HOST_SEEN("bcl", name, value);
  client_props_[std::string(name)] = value;
}

// ---- goods client -------------------------------------------------------------------------------

void SimHost::CheckPacketEquipTip() {
  FL_HOST_SEEN("goodsClient");
}

void SimHost::ShowQuickPaymentShop(host::GoodsId goods, std::string_view callback) {
  FL_HOST_SEEN("goodsClient", goods, callback);
}

bool SimHost::NeedCompare(host::GoodsId goods, std::int64_t occupation, std::int64_t sex) {
  FL_HOST_CALL("goodsClient", goods, occupation, sex);
  const json::value* a = answer("NeedCompare", std::to_string(goods));
  return a ? jr::to_bool(*a, "answers.NeedCompare") : true;
}

host::WindowId SimHost::ShowSelPetWnd(std::string_view callback, std::int64_t user_value, host::UID pet) {
  FL_HOST_SEEN("goodsClient", callback, user_value, pet);
  const json::value* a = answer("ShowSelPetWnd", "*");
  const host::WindowId id = a ? jr::to_int(*a, "answers.ShowSelPetWnd") : 0;
  // The picker window the host data names opens; the player's choice is a call of the callback.
  if (SimWindow* picker = id != 0 ? window(id) : nullptr) set_visible(*picker, true);
  return id;
}

void SimHost::UseGoods(host::UID item, host::UID target, host::XPoint point) {
  FL_HOST_CALL("goodsClient", item, target, point);
  host_call("UseGoods", item, target);
}

void SimHost::Recharge() {
  FL_HOST_SEEN("goodsClient");
}

void SimHost::ShowBuyConfirmDlg(host::GoodsId goods, int pay_type, std::int64_t price,
                                std::string_view callback) {
  FL_HOST_SEEN("goodsClient", goods, pay_type, price, callback);
}

void SimHost::ShowQuickPayShopDlg(host::GoodsId goods, int pay_type, std::int64_t price,
                                  std::string_view tips, bool nosell, std::string_view callback,
                                  std::int64_t param1, std::int64_t param2) {
  FL_HOST_SEEN("goodsClient", goods, pay_type, price, tips, nosell, callback, param1, param2);
}

void SimHost::ShowPreviewWnd(const host::SPreView& preview, host::IWindow* anchor) {
  FL_HOST_SEEN("goodsClient", preview, anchor);
}

// ---- other host objects -------------------------------------------------------------------------

host::IItemViewBox* SimHost::FindPacketItem(host::UID item) {
  FL_HOST_CALL("craftingSystem", item);
  // The crafting window's bag shows each held item in a box whose corner holds its uid.
  const json::value* a = answer("FindPacketItem", item.ToString());
  if (!a || !a->is_string()) return nullptr;
  SimWindow* w = find(a->get_string());
  return w ? dynamic_cast<host::IItemViewBox*>(&w->iface()) : nullptr;
}

host::IImage* SimHost::RequestIcon2(std::int64_t icon_id) {
  FL_HOST_CALL("resourceMgr", icon_id);
  const json::value* a = answer("RequestIcon2", std::to_string(icon_id));
  if (a && a->is_bool() && !a->get_bool()) return nullptr;
  return image("icon:" + std::to_string(icon_id));
}

host::IImage* SimHost::RequestUIImage(std::string_view path) {
  FL_HOST_CALL("resourceMgr", path);
  return image(path);
}

host::IImage* SimHost::RequestIcon(std::int64_t icon_id) {
  FL_HOST_CALL("resourceMgr", icon_id);
  return image("icon:" + std::to_string(icon_id));
}

SimImage* SimHost::image(std::string_view path) {
  auto& slot = images_[std::string(path)];
  if (!slot) {
    const json::value* a = answer("GetWidth", path);
    slot = std::make_unique<SimImage>(a ? jr::to_int_in(*a, "answers.GetWidth", 0, 100000) : 32);
  }
  return slot.get();
}

void SimHost::AddArenaMainSub(host::IWindow* window, int page) {
  FL_HOST_SEEN("hostActivityClient", window, page);
}

void SimHost::AddLaddersMatchChallengeTimes() {
  FL_HOST_SEEN("hostActivityClient");
}

void SimHost::GetDailyOLGift() {
  FL_HOST_SEEN("hostActivityClient");
}

std::int64_t SimHost::GetHeadPicID(std::int64_t pet_id) {
  FL_HOST_CALL("petSystem", pet_id);
  const json::value* a = answer("GetHeadPicID", std::to_string(pet_id));
  return a ? jr::to_int(*a, "answers.GetHeadPicID") : pet_id;
}

bool SimHost::IsLegalString(std::string_view text) {
  FL_HOST_CALL("filter", text);
  const json::value* a = answer("IsLegalString", text);
  return a ? jr::to_bool(*a, "answers.IsLegalString") : true;
}

std::int64_t SimHost::GetMapID() {
  FL_HOST_CALL("world");
  return hero_.map_id;
}

host::IGoods* SimHost::GetGoods(host::UID uid) {
  FL_HOST_CALL("world", uid);
  return goods_object(uid);
}

host::IGoods* SimHost::GetGoods2(host::UID uid) {
  FL_HOST_CALL("world", uid);
  return goods_object(uid);
}

host::IThing* SimHost::Find2(host::UID uid) {
  FL_HOST_CALL("world", uid);
  if (host::IGoods* goods = goods_object(uid)) return goods;
  return creature(uid);
}

host::IGoods* SimHost::goods_object(host::UID uid) const noexcept {
  SimGoods* g = hero_.bag.entry(uid);
  return g ? &g->object : nullptr;
}

host::ICreature* SimHost::GetCreature2(host::UID uid) {
  FL_HOST_CALL("world", uid);
  return creature(uid);
}

host::ICreature* SimHost::creature(host::UID uid) {
  if (hero_present_ && uid.value == hero_.uid && uid) return &hero_;
  for (const auto& p : hero_.pets)
    if (p->uid == uid && uid) return p.get();
  return nullptr;
}

void SimHost::onAction(host::MsgId msg_id, const Function& fn) {
  FL_HOST_CALL("eventServer", msg_id, fn);
  listen(msg_id, fn);
}

void SimHost::onEvent(host::MsgId msg_id, const Function& fn) {
  FL_HOST_CALL("eventServer", msg_id, fn);
  listen(msg_id, fn);
}

void SimHost::listen(host::MsgId msg_id, const Function& fn) {
  // Listeners of a destroyed layer are dropped here, as window bindings are at the next binding.
  std::erase_if(event_listeners_, [](const auto& listener) { return listener.second.expired(); });
  event_listeners_.emplace_back(msg_id, fn);
}

void SimHost::RemoveEventListener(host::MsgId msg_id, const Function& fn) {
  FL_HOST_CALL("eventServer", msg_id, fn);
  auto it = std::find_if(event_listeners_.begin(), event_listeners_.end(),
                         [&](const auto& l) { return l.first == msg_id && l.second == fn; });
  if (it != event_listeners_.end()) event_listeners_.erase(it);
}

void SimHost::notify(host::MsgId id) {
  const auto listeners = event_listeners_;  // a listener may add another
  for (const auto& [msg, fn] : listeners)
    if (msg == id) call_layer(fn, {static_cast<host::IObject*>(&hero_), id});
}

host::IPet* SimHost::GetPetByIndex(std::int64_t index) {
  FL_HOST_CALL("petutil", index);
  return index >= 0 && index < pet_count() ? hero_.pets[static_cast<std::size_t>(index)].get() : nullptr;
}

namespace {
// The growth-grade colours: white, green, blue, purple, orange, red.
constexpr host::XColor kGradeColors[] = {{255, 255, 255}, {0, 255, 0},   {0, 160, 255},
                                         {200, 0, 255},   {255, 160, 0}, {255, 0, 0}};
host::XColor color_from(const json::value& v, std::string_view what) {
  const json::array* a = v.if_array();
  if (!a || a->size() != 3)
    throw SimError("field '" + std::string(what) + "' is not [r, g, b] (got " + jr::got(v) + ")");
  auto channel = [&](std::size_t i) {
    return static_cast<std::uint8_t>(jr::to_int_in((*a)[i], what, 0, 255));
  };
  return {channel(0), channel(1), channel(2)};
}
}  // namespace

host::XColor SimHost::GetPetColor(std::int64_t grade) {
  FL_HOST_CALL("petutil", grade);
  return grade_color(grade);
}

host::XColor SimHost::GetPetColor(const host::IPet* pet) {
  FL_HOST_CALL("petutil", pet);
  return grade_color(pet ? pet->GetCrtProp(host::enProp_NPC_Cur_Growth) : 0);
}

host::XColor SimHost::grade_color(std::int64_t grade) const {
  if (const json::value* a = answer("GetPetColor", std::to_string(grade)))
    return color_from(*a, "answers.GetPetColor");
  return kGradeColors[std::clamp<std::int64_t>(grade, 0, 5)];
}

host::XColor SimHost::GetPetAptColor(double ratio) {
  FL_HOST_CALL("petutil", ratio);
  // Thresholds of ours: below 0.6 white, 0.6 green, 0.75 blue, 0.9 purple, 1 orange.
  const int grade = ratio >= 1.0 ? 4 : ratio >= 0.9 ? 3 : ratio >= 0.75 ? 2 : ratio >= 0.6 ? 1 : 0;
  return kGradeColors[grade];
}

bool SimHost::HasPlatformCenter() {
  FL_HOST_CALL("QVHelper");
  const json::value* a = answer("HasPlatformCenter", "*");
  return a ? jr::to_bool(*a, "answers.HasPlatformCenter") : false;
}

void SimHost::OpenPlatformCenter() {
  FL_HOST_SEEN("QVHelper");
}

void SimHost::queue_random(std::initializer_list<std::int64_t> values) {
  random_queue_.insert(random_queue_.end(), values.begin(), values.end());
}

std::int64_t SimHost::RandomInt(std::int64_t a, std::int64_t b) {
  FL_HOST_CALL("env", a, b);
  if (b < a) return a;
  if (!random_queue_.empty()) {
    const std::int64_t v = random_queue_.front();
    random_queue_.erase(random_queue_.begin());
    return std::clamp(v, a, b);
  }
  return std::uniform_int_distribution<std::int64_t>(a, b)(random_);
}

std::string SimHost::FormatLocalTime(std::int64_t seconds, std::string_view format) {
  FL_HOST_CALL("env", seconds, format);
  const host::DateStruct d = date_of(seconds);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    switch (format[++i]) {
      case 'Y': out += std::to_string(d.year); break;
      case 'm': out += two_digits(d.month); break;
      case 'd': out += two_digits(d.day); break;
      case 'H': out += two_digits(d.hour); break;
      case 'M': out += two_digits(d.min); break;
      case 'S': out += two_digits(d.sec); break;
      case '%': out += '%'; break;
      default: out += '%'; out += format[i];
    }
  }
  return out;
}

void SimHost::report_pet(SimWindow& control, bool data_changed) {
  const std::vector<std::string> callbacks = control.pet_callbacks;
  const std::int64_t index = control.cur_pet;
  for (const std::string& name : callbacks)
    call_layer(name, {static_cast<host::IObject*>(&control.iface()), index, data_changed});
}

// ---- clock and timers ---------------------------------------------------------------------------

std::int64_t SimHost::GetCurrentVTime() {
  FL_HOST_CALL("clock");
  return now();
}

bool SimHost::IsSameDay(std::int64_t t1, std::int64_t t2) {
  FL_HOST_CALL("clock", t1, t2);
  return day_of(t1) == day_of(t2);
}

std::int64_t SimHost::GetDays(std::int64_t earlier, std::int64_t later) {
  FL_HOST_CALL("clock", earlier, later);
  return day_of(later) - day_of(earlier);
}

bool SimHost::IsToday(std::int64_t t) {
  FL_HOST_CALL("clock", t);
  return day_of(t) == day_of(now());
}

int SimHost::GetWeekDay() {
  FL_HOST_CALL("clock");
  const std::int64_t days = day_of(now());
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

host::DateStruct SimHost::GetDateStruct() {
  FL_HOST_CALL("clock");
  return date_of(now());
}

host::TimeStruct SimHost::GetTimeStruct(std::int64_t seconds) {
  FL_HOST_CALL("XDate", seconds);
  return date_of(seconds);
}

std::string SimHost::GetTimeString(const host::TimeStruct& t) {
  FL_HOST_CALL("clock", t.year, t.month, t.day, t.hour, t.min, t.sec);
  return time_text(t);
}

std::string SimHost::time_text(const host::TimeStruct& t) {
  return std::to_string(t.year) + "-" + two_digits(t.month) + "-" + two_digits(t.day) + " " +
         two_digits(t.hour) + ":" + two_digits(t.min) + ":" + two_digits(t.sec);
}

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}
}  // namespace

host::DateStruct SimHost::date_of(std::int64_t time) const noexcept {
  const std::int64_t days = day_of(time);
  const std::int64_t secs = time + zone_offset_s_ - days * 86400;
  host::DateStruct d;
  civil_from_days(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(secs / 3600);
  d.min = static_cast<int>(secs / 60 % 60);
  d.sec = static_cast<int>(secs % 60);
  return d;
}

std::int64_t SimHost::seconds_of(const host::DateStruct& d) const noexcept {
  const unsigned month = static_cast<unsigned>(std::clamp(d.month, 1, 12));
  const unsigned day = static_cast<unsigned>(std::clamp(d.day, 1, 31));
  return days_from_civil(d.year, month, day) * 86400 + std::int64_t{d.hour} * 3600 +
         std::int64_t{d.min} * 60 + d.sec - zone_offset_s_;
}

std::int64_t SimHost::GetTimeFromSTime(const host::DateStruct& d) {
  FL_HOST_CALL("clock", d.year, d.month, d.day, d.hour, d.min, d.sec);
  return seconds_of(d);
}

void SimHost::setTimer(std::string_view callback, std::int64_t id, std::int64_t milliseconds) {
  FL_HOST_CALL("timer", callback, id, milliseconds);
  // A period below one millisecond would fire without end within one advance.
  const std::int64_t period = std::max<std::int64_t>(milliseconds, 1);
  timers_[{std::string(callback), id}] = Timer{period, now_ms_ + period, timer_order_++};
}

void SimHost::killTimer(std::string_view callback, std::int64_t id) {
  FL_HOST_CALL("timer", callback, id);
  auto it = timers_.find(std::pair<std::string_view, std::int64_t>(callback, id));
  if (it != timers_.end()) timers_.erase(it);
}

// ---- hero and bag -------------------------------------------------------------------------------

std::int64_t SimHero::GetCrtProp(host::enProp prop) const {
  auto it = props.find(prop);
  return it == props.end() ? 0 : it->second;
}

std::int64_t SimHero::GetPropEx(std::string_view name) const {
  auto it = props_ex.find(name);
  return it == props_ex.end() ? 0 : it->second;
}

std::int64_t SimPet::GetCrtProp(host::enProp prop) const {
  auto it = props.find(prop);
  return it == props.end() ? 0 : it->second;
}

std::int64_t SimGoodsObject::GetPropNum(int prop) const {
  if (prop == host::enProp_Goods_GoodsID) return goods;
  auto it = props.find(prop);
  return it == props.end() ? 0 : it->second;
}

std::int64_t SimBag::GetNumByGoodsID(host::GoodsId goods) const {
  std::int64_t n = 0;
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) n += e->count;
  return n;
}

std::int64_t SimBag::GetDestroyNumByGoodsID(host::GoodsId goods) const {
  std::int64_t n = 0;
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods && !e->locked) n += std::min(e->destroyable, e->count);
  return n;
}

void SimBag::LockGoods(host::GoodsId goods, bool locked) {
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) e->locked = locked;
}

host::UID SimBag::FindGoods(host::GoodsId goods) const {
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) return e->GetUID();
  return host::UID{};
}

SimGoods* SimBag::entry(host::UID uid) const noexcept {
  if (!uid) return nullptr;
  for (const auto& e : entries_)
    if (e->GetUID() == uid) return e.get();
  return nullptr;
}

SimGoods& SimBag::add(host::GoodsId goods, std::int64_t count, host::UID uid) {
  while (!uid || entry(uid))
    uid = host::UID{next_uid_++};
  entries_.push_back(std::make_unique<SimGoods>(uid, goods, count));
  return *entries_.back();
}

}  // namespace fl::sim

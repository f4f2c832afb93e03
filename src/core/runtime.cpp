#include "core/runtime.h"

#include "core/module.h"

#include <algorithm>
#include <optional>

namespace fl::core {

const std::array<ListenerListInfo, kListenerListCount> kListenerLists = {{
    {ListenerList::DataReady, "api_reg_hero_all_data_ready_listen", "api_unreg_hero_all_data_ready_listen",
     "On_HeroAllDataReady", false, false},
    {ListenerList::SystemBar, "api_reg_system_bar_pos_listen", "api_unreg_system_bar_pos_listen",
     "On_SystemBarPosChange", false, false},
    {ListenerList::PacketDblClick, "api_reg_packet_listen", "", "api_packet_add_goods", true, true},
    {ListenerList::PacketAdd, "api_reg_packet_add_listen", "", "api_packet_add_goods2", true, true},
    {ListenerList::PacketContainerUpdate, "api_reg_packet_container_update_listen", "",
     "On_PacketContainerUpdate", false, false},
    {ListenerList::PacketContainerLock, "api_reg_packet_container_lock_listen", "", "On_PacketContainerLock",
     false, false},
    {ListenerList::EquipContainerUpdate, "api_reg_equip_container_update_listen", "",
     "On_EquipContainerUpdate", false, false},
    {ListenerList::EquipContainerLock, "api_reg_equip_container_lock_listen", "", "On_EquipContainerLock",
     false, false},
}};

Runtime::Runtime(host::IHost& host, const ModuleTable& table) : host_(host), table_(table) {}

Runtime::~Runtime() {
  // From here on nothing the layer made may run: a host event that still reaches one of its
  // functions finds it expired. The bindings are not taken off the host's windows: a newer
  // layer may already have rebuilt (and so destroyed) them, and an expired function is dropped
  // by the host at the next binding on that window.
  alive_.reset();
  owners_.clear();
  for (const auto& [name, id] : timers_)
    host_.timer().killTimer(name, id);
  timers_.clear();
  // Modules go in reverse order of loading, so a module never outlives one it was loaded after.
  while (!modules_.empty())
    modules_.pop_back();
}

// ---- what the layer hands to its host -----------------------------------------------------------

namespace {
// A window the rollback of a load reaches, with its liveness token: a window the host destroyed
// in the meantime (a build of its id, a rebuild of its own) is left alone.
struct Reached {
  host::IWindow* window;
  std::weak_ptr<const void> life;
  explicit Reached(host::IWindow& w) : window(&w), life(w.GetLifetime()) {}
  bool stands() const noexcept { return !life.expired(); }
};
}  // namespace

host::IWindow* Runtime::create_window(std::string_view layout, host::WindowId id, host::IWindow* parent,
                                      bool top_level) {
  host::IWindow* w = parent      ? host_.core().createWindow(layout, id, false, parent)
                     : top_level ? host_.core().createWindow(layout, id)
                                 : host_.core().createWindow(layout, id, false);
  // Hidden, once the bindings made on it afterwards are taken off: nothing of it answers then.
  if (w && loading())
    record_undo([built = Reached(*w)] {
      if (built.stands()) built.window->SetVisible(false);
    });
  return w;
}

void Runtime::bind(host::IWindow& window, host::XWinEvent kind, Function fn) {
  window.SetLuaEvent2(kind, fn);
  if (loading())
    record_undo([bound = Reached(window), kind, fn] {
      if (bound.stands()) bound.window->RemoveLuaEvent2(kind, fn);
    });
}

void Runtime::bind(host::IWindow& window, host::XWinEvent kind, std::string_view global_name) {
  window.SetLuaEvent(kind, global_name);
  if (loading())
    record_undo([bound = Reached(window), kind] {
      if (bound.stands()) bound.window->SetLuaEvent(kind, {});
    });
}

void Runtime::bind_rect_changed(host::IWindow& window, std::string_view global_name) {
  window.SetClientRectChangedCallback(global_name);
  if (loading())
    record_undo([bound = Reached(window)] {
      if (bound.stands()) bound.window->SetClientRectChangedCallback({});
    });
}

void Runtime::add_ani_end(host::IWindow& window, std::string_view global_name) {
  window.AddAniEndCallback(global_name);
  if (loading())
    record_undo([bound = Reached(window), name = std::string(global_name)] {
      if (bound.stands()) bound.window->RemoveAniEndCallback(name);
    });
}

void Runtime::add_pet_switch(host::IPetSwitch& control, std::string_view global_name) {
  control.AddPetSwitchLuaCallback(global_name);
  if (loading())
    record_undo([bound = Reached(control), &control, name = std::string(global_name)] {
      if (bound.stands()) control.RemovePetSwitchLuaCallback(name);
    });
}

void Runtime::start_timer(std::string_view callback_name, std::int64_t id, std::int64_t milliseconds) {
  host_.timer().setTimer(callback_name, id, milliseconds);
  // A restart of a running timer (every level-up, every refresh) keeps its entry.
  if (timers_.find(std::pair<std::string_view, std::int64_t>(callback_name, id)) != timers_.end()) return;
  timers_.emplace(std::string(callback_name), id);
  record_undo([this, key = std::pair<std::string, std::int64_t>(callback_name, id)] {
    if (timers_.erase(key) != 0) host_.timer().killTimer(key.first, key.second);
  });
}

void Runtime::stop_timer(std::string_view callback_name, std::int64_t id) {
  host_.timer().killTimer(callback_name, id);
  auto it = timers_.find(std::pair<std::string_view, std::int64_t>(callback_name, id));
  if (it != timers_.end()) timers_.erase(it);
}

void Runtime::record_undo(std::function<void()> undo) {
  if (!loads_.empty()) loads_.back()->undo.push_back(std::move(undo));
}

// Sets a registry entry, creating or replacing it, and journals how to restore what was there.
// The undo applies only while the entry still holds this assignment's value: a sub-module that
// loaded completely after it and replaced it keeps its definition when its hub is rolled back.
template <class Map, class V>
void Runtime::journaled_assign(Map& map, std::string_view key, V value) {
  auto it = map.find(key);
  std::optional<V> previous;
  if (it == map.end())
    it = map.emplace(std::string(key), std::move(value)).first;
  else
    previous = std::exchange(it->second, std::move(value));
  if (loads_.empty()) return;
  record_undo([&map, k = std::string(key), set = it->second, previous = std::move(previous)] {
    auto at = map.find(k);
    if (at == map.end() || !(at->second == set)) return;
    if (previous)
      at->second = *previous;
    else
      map.erase(at);
  });
}

// ---- globals ------------------------------------------------------------------------------------

void Runtime::set_global(std::string_view name, Value value, Redefine redefine) {
  journaled_assign(globals_, name, std::move(value));
  auto it = definitions_.find(name);
  if (it == definitions_.end())
    it = definitions_.emplace(std::string(name), std::vector<GlobalDefinition>()).first;
  it->second.push_back(GlobalDefinition{loading_.empty() ? std::string_view() : loading_.back(),
                                        redefine == Redefine::Intended});
  record_undo([&defs = it->second] { defs.pop_back(); });
}

void Runtime::set_global_function(std::string_view name, Function::Body body, Redefine redefine) {
  set_global(name, function(std::move(body)), redefine);
}

const Value* Runtime::find_global(std::string_view name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}

const Function* Runtime::find_function(std::string_view name) const {
  const Value* v = find_global(name);
  return v ? v->if_function() : nullptr;
}

Value Runtime::call_if_defined(std::string_view name, const Args& args) {
  const Function* fn = find_function(name);
  if (!fn) return {};
  Function keep = *fn;  // the call may redefine the global it runs from
  return keep(args);
}

Value Runtime::call_function(const Value& target, const Args& args) {
  Function fn;
  if (const Function* given = target.if_function()) {
    fn = *given;
  } else if (const std::string* name = target.if_text()) {
    if (const Function* found = find_function(*name)) fn = *found;
  }
  if (!fn) {
    host_.API_TraceError("api_call_function fail to call " + to_text(target));
    return false;
  }
  return fn(args);
}

// ---- dispatch -----------------------------------------------------------------------------------

void Runtime::reg_module_msg_handler(std::string_view module, MsgHandler handler,
                                     std::vector<std::string> samples) {
  auto h = std::make_shared<Handler>();
  h->generic = std::move(handler);
  set_handler(module, HandlerEntry{std::move(h), std::move(samples), {}});
}

void Runtime::set_handler(std::string_view module, HandlerEntry entry) {
  // Only the replaced handler can be running now. The new one is made afresh for this call, so a
  // rollback that takes it out again runs after any call of it has returned.
  if (auto it = handlers_.find(module); it != handlers_.end()) retired_.push_back(it->second.handler);
  journaled_assign(handlers_, module, std::move(entry));
  index_stale_ = true;
}

namespace {
std::uint64_t name_hash(std::string_view s) noexcept {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : s)
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}
}  // namespace

void Runtime::rebuild_index() {
  std::size_t size = 16;
  while (size < handlers_.size() * 2)
    size *= 2;
  index_.assign(size, Slot{});
  for (const auto& [name, entry] : handlers_) {
    std::size_t at = name_hash(name) & (size - 1);
    while (index_[at].handler)
      at = (at + 1) & (size - 1);
    index_[at] = Slot{name, entry.handler.get()};
  }
  index_stale_ = false;
}

const Runtime::Handler* Runtime::lookup(std::string_view module) noexcept {
  if (index_stale_) {
    rebuild_index();
    last_ = Slot{};
  }
  if (last_.handler && detail::same_text(last_.name, module)) return last_.handler;
  const std::size_t mask = index_.size() - 1;
  for (std::size_t at = name_hash(module) & mask;; at = (at + 1) & mask) {
    const Slot& slot = index_[at];
    if (!slot.handler) return nullptr;
    if (detail::same_text(slot.name, module)) {
      last_ = slot;
      return slot.handler;
    }
  }
}

void Runtime::reg_routes(std::string_view module, std::vector<BoundRoute> routes, UnknownCode unknown,
                         MsgPrelude prelude) {
  std::vector<std::string> samples;
  samples.reserve(routes.size());
  for (const BoundRoute& r : routes)
    if (!r.sample.empty()) samples.push_back(r.sample);
  auto h = std::make_shared<Handler>();
  h->routes = std::move(routes);
  h->unknown = unknown;
  h->prelude = std::move(prelude);
  set_handler(module, HandlerEntry{std::move(h), std::move(samples), {}});
}

MsgHandler Runtime::reg_sub_routes(std::string_view module, std::vector<BoundRoute> routes,
                                   UnknownCode unknown) {
  auto it = handlers_.find(module);
  if (it == handlers_.end())
    throw ScriptError("routes handed to " + std::string(module) + ", which has no message handler");
  auto table = std::make_shared<Handler>();
  table->routes = std::move(routes);
  table->unknown = unknown;
  // The entry keeps its handler, so dispatch is untouched; the journal puts the entry without
  // this table back if the sub-module's load fails.
  HandlerEntry entry = it->second;
  for (const BoundRoute& r : table->routes)
    if (!r.sample.empty()) entry.samples.push_back(r.sample);
  entry.subs.push_back(table);
  journaled_assign(handlers_, module, std::move(entry));
  // A sub-module's table has no prelude of its own: the hub's handler saw the message first.
  return [this, table = std::shared_ptr<const Handler>(std::move(table))](const Msg& msg) {
    route(*table, msg, {}, {});
  };
}

void Runtime::route(const Handler& handler, const Msg& msg, std::string_view module, std::string_view code) {
  if (handler.generic) {
    handler.generic(msg);
    return;
  }
  // The envelope scan took a text code; anything else is read again for its fault.
  if (code.data() == nullptr) code = field<std::string_view>(msg, "msg_code");
  if (handler.prelude) handler.prelude(msg, module, code);
  for (const BoundRoute& r : handler.routes) {
    if (detail::same_text(r.code, code)) {
      r.handle(msg);
      return;
    }
  }
  switch (handler.unknown.kind) {
    case UnknownCode::Kind::Ignore: break;
    case UnknownCode::Kind::Info:
      host_.API_Trace(std::string(handler.unknown.prefix) + std::string(code));
      break;
    case UnknownCode::Kind::Error:
      host_.API_TraceError(std::string(handler.unknown.prefix) + std::string(code));
      break;
  }
}

void Runtime::dispatch(std::string_view text) {
  const MsgDecoder::Decoded decoded = decoder_.decode(text);
  const Msg* record = decoded.record();
  if (!record) return;
  std::string_view module, code;
  detail::envelope(*record, module, code);
  if (module.data() == nullptr) return;
  const Handler* handler = lookup(module);
  if (!handler) return;
  route_as(text, *handler, *record, module, code);
}

void Runtime::dispatch_to(std::string_view module, const Value& message) {
  std::string json;
  if (const std::string* given = message.if_text())
    json = *given;
  else if (message.is_record())
    json = json_text(message);
  else
    throw ScriptError(std::string(module) + ": the message is no record (got " +
                      std::string(message.kind_name()) + ")");
  const Handler* handler = lookup(module);
  if (!handler) throw ScriptError(std::string(module) + " has no message handler");
  const MsgDecoder::Decoded decoded = decoder_.decode(json);
  const Msg* record = decoded.record();
  if (!record) throw ScriptError(std::string(module) + ": the message is no record");
  std::string_view named, code;
  detail::envelope(*record, named, code);
  route_as(json, *handler, *record, module, code);
}

void Runtime::route_as(std::string_view text, const Handler& handler, const Msg& record, std::string_view module,
                       std::string_view code) {
  // A plain pointer is enough: a handler replaced during its own call is retired, not freed.
  const std::string_view outer = std::exchange(message_text_, text);
  try {
    route(handler, record, module, code);
  } catch (const std::exception& e) {
    message_text_ = outer;
    throw ScriptError(std::string(module) + "/" + std::string(code.data() ? code : "?") + ": " + e.what());
  }
  message_text_ = outer;
}

std::vector<std::string> Runtime::message_modules() const {
  std::vector<std::string> names;
  names.reserve(handlers_.size());
  for (const auto& [name, entry] : handlers_)
    names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Runtime::routed_codes(std::string_view module) const {
  std::vector<std::string> codes;
  auto it = handlers_.find(module);
  if (it == handlers_.end()) return codes;
  for (const BoundRoute& r : it->second.handler->routes)
    codes.push_back(r.code);
  for (const auto& table : it->second.subs)
    for (const BoundRoute& r : table->routes)
      codes.push_back(r.code);
  return codes;
}

const std::vector<std::string>& Runtime::message_samples(std::string_view module) const {
  static const std::vector<std::string> kNone;
  auto it = handlers_.find(module);
  return it == handlers_.end() ? kNone : it->second.samples;
}

// ---- listener lists -----------------------------------------------------------------------------

void Runtime::add_listener(ListenerList list, Function fn) {
  auto& entries = lists_[static_cast<int>(list)];
  entries.push_back(fn);
  record_undo([&entries, fn] {
    auto it = std::find(entries.rbegin(), entries.rend(), fn);
    if (it != entries.rend()) entries.erase(std::next(it).base());
  });
}

void Runtime::remove_listener(ListenerList list, const Function& fn) {
  auto& entries = lists_[static_cast<int>(list)];
  auto it = std::find(entries.begin(), entries.end(), fn);
  if (it == entries.end()) return;
  auto index = static_cast<std::size_t>(it - entries.begin());
  entries.erase(it);
  record_undo(
      [&entries, fn, index] { entries.insert(entries.begin() + std::min(index, entries.size()), fn); });
}

bool Runtime::fire(ListenerList list, const Args& args) {
  const auto& info = kListenerLists[static_cast<int>(list)];
  const auto& entries = lists_[static_cast<int>(list)];
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
    Function listener = entries[i];  // held: the list may change while it runs
    Value result = listener(args);
    if (info.consumable && result.is_true()) return true;
  }
  return false;
}

std::size_t Runtime::listener_count(ListenerList list) const {
  return lists_[static_cast<int>(list)].size();
}

// ---- modules ------------------------------------------------------------------------------------

const ModuleRow* Runtime::find_row(std::string_view path) const {
  for (auto rows : {table_.host_loaded, table_.load_order, table_.sub_modules}) {
    for (const ModuleRow& row : rows)
      if (row.path == path) return &row;
  }
  return nullptr;
}

bool Runtime::has_loader(std::string_view path) const {
  const ModuleRow* row = find_row(path);
  return row && row->load;
}

bool Runtime::is_loaded(std::string_view path) const {
  return loaded_.find(path) != loaded_.end();
}

void Runtime::load_module(std::string_view path) {
  const ModuleRow* row = find_row(path);
  if (!row) throw ScriptError("no module " + std::string(path));
  if (is_loaded(path)) return;
  loaded_.emplace(path);
  if (!row->load) return;

  // A module's registrations are its own unit: a sub-module that loaded completely stays even if
  // its hub fails afterwards, so each load keeps its own undo log.
  Load load;
  loads_.push_back(&load);
  loading_.push_back(row->path);
  try {
    row->load(*this);
  } catch (...) {
    loading_.pop_back();
    loads_.pop_back();
    // Taken back newest first: bindings come off before the windows they were made on are
    // hidden, so hiding one calls nothing of this module. What runs meanwhile (the hide handlers
    // of other modules) belongs to the load around this one, if any.
    for (auto it = load.undo.rbegin(); it != load.undo.rend(); ++it)
      (*it)();
    load.owner.reset();  // every function the load made does nothing from now on
    index_stale_ = true;  // the rollback may have put another handler back
    throw;
  }
  loading_.pop_back();
  loads_.pop_back();
  owners_.push_back(std::move(load.owner));
}

void Runtime::load_module_reporting(std::string_view path) {
  try {
    load_module(path);
  } catch (const std::exception& e) {
    host_.ReportScriptFailure("load " + std::string(path), e.what());
  } catch (...) {
    host_.ReportScriptFailure("load " + std::string(path), "unknown fault");
  }
}

void Runtime::adopt_module(std::unique_ptr<Module> module, std::type_index type, void* typed) {
  modules_.push_back(std::move(module));
  auto previous = by_type_.find(type);
  void* replaced = previous == by_type_.end() ? nullptr : previous->second;
  by_type_[type] = typed;
  record_undo([this, type, replaced] {
    if (replaced)
      by_type_[type] = replaced;
    else
      by_type_.erase(type);
  });
}

void* Runtime::find_module(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

}  // namespace fl::core

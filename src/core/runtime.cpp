#include "core/runtime.h"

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

// Modules go in reverse order of loading, so a module never outlives one it was loaded after.
Runtime::~Runtime() {
  while (!modules_.empty())
    modules_.pop_back();
}

void Runtime::record_undo(std::function<void()> undo) {
  if (undo_) undo_->push_back(std::move(undo));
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
  if (!undo_) return;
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

void Runtime::set_global(std::string_view name, Value value) {
  journaled_assign(globals_, name, std::move(value));
}

void Runtime::set_global_function(std::string_view name, Function::Body body) {
  set_global(name, Function(std::move(body)));
}

const Value* Runtime::find_global(std::string_view name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}

const Function* Runtime::find_function(std::string_view name) const {
  const Value* v = find_global(name);
  return v ? v->if_function() : nullptr;
}

Value Runtime::call_if_defined(std::string_view name, Args args) {
  const Function* fn = find_function(name);
  if (!fn) return {};
  Function keep = *fn;  // the call may redefine the global it runs from
  return keep(args);
}

Value Runtime::call_function(const Value& target, Args args) {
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
  journaled_assign(handlers_, module,
                   HandlerEntry{std::make_shared<const MsgHandler>(std::move(handler)), std::move(samples)});
}

void Runtime::dispatch(std::string_view text) {
  const boost::json::value decoded = decoder_.decode(text);
  const boost::json::object* record = decoded.if_object();
  if (!record) return;
  auto module_it = record->find("module");
  if (module_it == record->end() || !module_it->value().is_string()) return;
  const boost::json::string& module = module_it->value().get_string();
  auto it = handlers_.find(std::string_view(module.data(), module.size()));
  if (it == handlers_.end()) return;

  // Held for the call: a handler may register another one under its own name.
  std::shared_ptr<const MsgHandler> handler = it->second.handler;
  try {
    (*handler)(Msg(*record));
  } catch (const std::exception& e) {
    auto code_it = record->find("msg_code");
    std::string code = code_it != record->end() && code_it->value().is_string()
                           ? std::string(code_it->value().get_string())
                           : std::string("?");
    throw ScriptError(std::string(module) + "/" + code + ": " + e.what());
  }
}

std::vector<std::string> Runtime::message_modules() const {
  std::vector<std::string> names;
  names.reserve(handlers_.size());
  for (const auto& [name, entry] : handlers_)
    names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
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

bool Runtime::fire(ListenerList list, Args args) {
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
  UndoLog log;
  UndoLog* outer = std::exchange(undo_, &log);
  try {
    row->load(*this);
  } catch (...) {
    undo_ = outer;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      (*it)();
    throw;
  }
  undo_ = outer;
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

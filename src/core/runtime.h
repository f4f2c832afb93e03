// The script core's spine: the global functions by name, the message dispatcher, the eight
// listener lists and the module table with its loading. One runtime belongs to one layer.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/msg.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::core {

class Runtime;

/// A feature module. Its constructor only keeps what it is given; `load()` is its load-time work
/// (build its windows, bind their events, register its handler, listeners and globals). A module
/// whose load fails stays a live object, so host bindings it made never dangle, and everything it
/// registered is rolled back.
class Module {
 public:
  virtual ~Module() = default;
  /// The module's load-time work.
  virtual void load() {}
};

/// The loader of one module path; null for a module that is not built.
using ModuleLoader = void (*)(Runtime&);

/// One row of a module table.
struct ModuleRow {
  std::string_view path;
  ModuleLoader load = nullptr;
};

/// Which modules exist and in which order they load.
struct ModuleTable {
  std::span<const ModuleRow> host_loaded;  ///< loaded by the host itself, in this order
  std::span<const ModuleRow> load_order;   ///< what the entry module loads, in this order
  std::span<const ModuleRow> sub_modules;  ///< loaded by hub modules at their place in the order
};

/// The layer's own module table.
const ModuleTable& default_module_table();

/// Loader of a module class: creates it, keeps it, runs its load-time work.
template <class T>
void load_module_class(Runtime& rt);

/// A message handler: takes the decoded record.
using MsgHandler = std::function<void(const Msg&)>;

/// The eight listener lists for host events.
enum class ListenerList : int {
  DataReady,
  SystemBar,
  PacketDblClick,
  PacketAdd,
  PacketContainerUpdate,
  PacketContainerLock,
  EquipContainerUpdate,
  EquipContainerLock,
};
inline constexpr int kListenerListCount = 8;

/// How a list is registered to, removed from and fired.
struct ListenerListInfo {
  ListenerList list;
  std::string_view reg;    ///< the register function's name
  std::string_view unreg;  ///< the remove function's name, empty when the list has none
  std::string_view entry;  ///< the host entry point that fires it
  bool passes_argument;    ///< listeners get the entry point's one argument
  bool consumable;         ///< firing stops at the first listener that returns true
};

/// The eight lists, in the order of `ListenerList`.
extern const std::array<ListenerListInfo, kListenerListCount> kListenerLists;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

class Runtime {
 public:
  Runtime(host::IHost& host, const ModuleTable& table);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  host::IHost& host() noexcept { return host_; }
  const ModuleTable& table() const noexcept { return table_; }

  // ---- global functions by name -------------------------------------------------------------
  /// Defines or redefines a global by name; the later definition is in force.
  void set_global(std::string_view name, Value value);
  /// Defines a global function.
  void set_global_function(std::string_view name, Function::Body body);
  /// A global by name, or null.
  const Value* find_global(std::string_view name) const;
  /// The global function of that name, or null when the name is not a function.
  const Function* find_function(std::string_view name) const;
  /// Calls a global function when one of that name is defined; nothing happens otherwise.
  Value call_if_defined(std::string_view name, Args args = {});
  /// `api_call_function`: calls a function value, or a global function named by a text (dotted
  /// names are plain keys; nothing is evaluated). Anything else writes the error line
  /// "api_call_function fail to call " with the value's text and gives false.
  Value call_function(const Value& target, Args args = {});

  // ---- message dispatch ---------------------------------------------------------------------
  /// `api_reg_module_msg_handler`: makes the handler the one for a module name (a later one
  /// replaces it). `samples` are valid messages of the module, used by robustness tests and fuzz.
  void reg_module_msg_handler(std::string_view module, MsgHandler handler,
                              std::vector<std::string> samples = {});
  /// `api_dispatch_script_msg`: decodes one text and calls its module's handler. A text that is
  /// not valid JSON is a fault; a non-object, a missing `module` or an unknown one is dropped.
  void dispatch(std::string_view text);
  /// Module names with a handler, sorted.
  std::vector<std::string> message_modules() const;
  /// The sample messages a module registered with its handler.
  const std::vector<std::string>& message_samples(std::string_view module) const;

  // ---- listener lists -----------------------------------------------------------------------
  /// Appends a listener (the same function may stand in a list more than once).
  void add_listener(ListenerList list, Function fn);
  /// Takes out the first entry that is this function; the rest close up in order.
  void remove_listener(ListenerList list, const Function& fn);
  /// Fires a list. Non-consuming lists call every listener and give false; consuming lists stop at
  /// the first listener that returns exactly true and give true.
  bool fire(ListenerList list, Args args = {});
  /// The number of entries in a list.
  std::size_t listener_count(ListenerList list) const;

  // ---- modules ------------------------------------------------------------------------------
  /// Loads a module path from the table once; a path that is not built, or already loaded, loads
  /// nothing. A fault in its load rolls back what it registered and is rethrown.
  void load_module(std::string_view path);
  /// Loads a module and reports a fault to the host instead of passing it on.
  void load_module_reporting(std::string_view path);
  /// Whether a path has been loaded (or was attempted).
  bool is_loaded(std::string_view path) const;
  /// Creates a module object and runs its load-time work; used by module loaders.
  template <class T>
  T& add_module() {
    auto owned = std::make_unique<T>(*this);
    T& m = *owned;
    adopt_module(std::move(owned), typeid(T), &m);
    m.load();
    return m;
  }
  /// A loaded module by type, or null.
  template <class T>
  T* module() const {
    return static_cast<T*>(find_module(typeid(T)));
  }
  /// A loaded module by type index (pointing at that type), or null.
  void* find_module(std::type_index type) const;

 private:
  struct HandlerEntry {
    std::shared_ptr<const MsgHandler> handler;
    std::vector<std::string> samples;
    friend bool operator==(const HandlerEntry& a, const HandlerEntry& b) noexcept {
      return a.handler == b.handler;
    }
  };
  using UndoLog = std::vector<std::function<void()>>;

  void adopt_module(std::unique_ptr<Module> module, std::type_index type, void* typed);
  void record_undo(std::function<void()> undo);
  template <class Map, class V>
  void journaled_assign(Map& map, std::string_view key, V value);
  const ModuleRow* find_row(std::string_view path) const;

  host::IHost& host_;
  const ModuleTable& table_;
  std::unordered_map<std::string, Value, StringHash, std::equal_to<>> globals_;
  std::unordered_map<std::string, HandlerEntry, StringHash, std::equal_to<>> handlers_;
  std::array<std::vector<Function>, kListenerListCount> lists_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::unordered_map<std::type_index, void*> by_type_;  // points at the module's own type
  std::unordered_set<std::string, StringHash, std::equal_to<>> loaded_;
  UndoLog* undo_ = nullptr;  // set while a module loads
  MsgDecoder decoder_;
};

template <class T>
void load_module_class(Runtime& rt) {
  rt.add_module<T>();
}

}  // namespace fl::core

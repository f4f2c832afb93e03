// The script core's spine: the global functions by name, the message dispatcher with its route
// tables, the eight listener lists and the module table with its loading. One runtime belongs to
// one layer; everything a layer handed to its host (function values bound on windows, timers it
// started) is taken back when the runtime goes, so a host that reloads its layer stays sound.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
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
class Module;

/// The loader of one module path; null for a module that is not built.
using ModuleLoader = void (*)(Runtime&);

/// One row of a module table.
struct ModuleRow {
  std::string_view path;
  ModuleLoader load = nullptr;
};

/// Which modules exist and in which order they load. A table, and the paths its rows point at,
/// outlive every runtime made from it: the runtime keeps views of those paths.
struct ModuleTable {
  std::span<const ModuleRow> host_loaded;  ///< loaded by the host itself, in this order
  std::span<const ModuleRow> load_order;   ///< what the entry module loads, in this order
  std::span<const ModuleRow> sub_modules;  ///< loaded by hub modules at their place in the order
};

/// The layer's own module table. It is defined above every feature (`src/modules.cpp`), the one
/// place that knows them all, so the kit includes none of them.
const ModuleTable& default_module_table();

/// A message handler that reads the whole record itself (it switches on `msg_code`).
using MsgHandler = std::function<void(const Msg&)>;

/// What a route table does with a `msg_code` it has no route for.
struct UnknownCode {
  enum class Kind { Ignore, Info, Error };
  Kind kind = Kind::Error;
  std::string_view prefix = "unknown cmd ";  ///< the trace is this text followed by the code

  /// Ignored without a trace.
  static constexpr UnknownCode ignore() { return {Kind::Ignore, {}}; }
  /// An error line (`API_TraceError`) of the prefix and the code.
  static constexpr UnknownCode error(std::string_view prefix = "unknown cmd ") {
    return {Kind::Error, prefix};
  }
  /// An information line (`API_Trace`) of the prefix and the code.
  static constexpr UnknownCode info(std::string_view prefix = "unknown cmd ") { return {Kind::Info, prefix}; }
};

/// What a route table runs for every message of its module before the route, a code without a
/// route included (before the unknown-code rule): the message, the module name it was routed under
/// and its `msg_code`. The code is read first, so a message whose code is missing or not a text is
/// a fault of the call and runs no prelude. For a module that traces or counts every message it
/// gets, without a dispatcher of its own.
using MsgPrelude = std::function<void(const Msg& msg, std::string_view module, std::string_view code)>;

/// One route of a module's message table: a `msg_code`, the member that handles it and one valid
/// sample message of that code (the robustness test and the fuzz seeds start from it).
template <class T>
struct Route {
  std::string_view code;
  void (T::*handle)(const Msg&);
  std::string_view sample;
};

/// A route with its handler bound to its module object.
struct BoundRoute {
  std::string code;
  MsgHandler handle;
  std::string sample;
};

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

/// Who defined a global: the module loading at the time (its path in the module table; empty
/// outside a load), and whether the definition was declared as an intended override of an earlier
/// one.
struct GlobalDefinition {
  std::string_view module;
  bool intended_override = false;
};

/// Whether a definition of a global may replace one made by another module.
enum class Redefine { No, Intended };

/// Orders (name, id) keys and finds them by a borrowed name.
struct NameIdLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const noexcept {
    return std::pair<std::string_view, std::int64_t>(a.first, a.second) <
           std::pair<std::string_view, std::int64_t>(b.first, b.second);
  }
};

/// Hashes names (globals, modules) eight bytes at a time, inline: a global is looked up by name
/// at every event the host calls by name.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::uint64_t h = s.size() * 0x9E3779B97F4A7C15ull;
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    if (n) h = (h ^ detail::load_up_to_8(p, n)) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

class Runtime {
 public:
  Runtime(host::IHost& host, const ModuleTable& table);
  /// Takes back what the layer handed to its host: stops the timers it started and makes every
  /// function it made a no-op (the host drops such functions at its next binding on a window).
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  host::IHost& host() noexcept { return host_; }
  const ModuleTable& table() const noexcept { return table_; }

  // ---- functions and their lifetime ---------------------------------------------------------
  /// A function owned by this runtime: once the runtime is gone, calling it does nothing. One
  /// made while a module loads belongs to that load too, and does nothing once the load fails.
  template <class F>
  Function function(F&& body) const {
    return Function(Function::Owner(loads_.empty() ? alive_ : loads_.back()->owner), std::forward<F>(body));
  }
  /// Builds a window from a layout, null when the host cannot: on the desktop
  /// (`createWindow(layout, id)`, or `createWindow(layout, id, false)` when not `top_level`) or
  /// under a parent (`createWindow(layout, id, false, parent)`). A load that fails hides the
  /// windows it built.
  host::IWindow* create_window(std::string_view layout, host::WindowId id, host::IWindow* parent = nullptr,
                               bool top_level = true);
  /// Binds a function value (one of this runtime's) to a window event (`SetLuaEvent2`). A load
  /// that fails takes its bindings off again.
  void bind(host::IWindow& window, host::XWinEvent kind, Function fn);
  /// Binds a global by name to a window event (`SetLuaEvent`); a load that fails takes it off.
  void bind(host::IWindow& window, host::XWinEvent kind, std::string_view global_name);
  /// Binds a global by name to a window's client-area changes (`SetClientRectChangedCallback`);
  /// a load that fails takes it off.
  void bind_rect_changed(host::IWindow& window, std::string_view global_name);
  /// Adds a global by name to a window's move-end callbacks (`AddAniEndCallback`); a load that
  /// fails takes it off.
  void add_ani_end(host::IWindow& window, std::string_view global_name);
  /// Adds a global by name to a pet switch control's callbacks (`AddPetSwitchLuaCallback`); a load
  /// that fails takes it off (`RemovePetSwitchLuaCallback`).
  void add_pet_switch(host::IPetSwitch& control, std::string_view global_name);
  /// Starts a timer (`setTimer`) and remembers it, so it is stopped when the runtime goes (and
  /// when the load that started it fails).
  void start_timer(std::string_view callback_name, std::int64_t id, std::int64_t milliseconds);
  /// Stops a timer (`killTimer`).
  void stop_timer(std::string_view callback_name, std::int64_t id);

  // ---- global functions by name -------------------------------------------------------------
  /// Defines or redefines a global by name; the later definition is in force. A definition of
  /// a name another module defined is a slip unless declared `Redefine::Intended` (a test
  /// checks the definitions).
  void set_global(std::string_view name, Value value, Redefine redefine = Redefine::No);
  /// Defines a global function (owned by this runtime).
  void set_global_function(std::string_view name, Function::Body body, Redefine redefine = Redefine::No);
  /// A global by name, or null.
  const Value* find_global(std::string_view name) const;
  /// The global function of that name, or null when the name is not a function.
  const Function* find_function(std::string_view name) const;
  /// Calls a global function when one of that name is defined; nothing happens otherwise.
  Value call_if_defined(std::string_view name, const Args& args = {});
  /// `api_call_function`: calls a function value, or a global function named by a text (dotted
  /// names are plain keys; nothing is evaluated). Anything else writes the error line
  /// "api_call_function fail to call " with the value's text and gives false.
  Value call_function(const Value& target, const Args& args = {});
  /// Every definition of every global, in the order they were made.
  const std::map<std::string, std::vector<GlobalDefinition>, std::less<>>& global_definitions()
      const noexcept {
    return definitions_;
  }

  // ---- message dispatch ---------------------------------------------------------------------
  /// `api_reg_module_msg_handler`: makes the handler the one for a module name (a later one
  /// replaces it). `samples` are valid messages of the module, used by robustness tests and fuzz.
  void reg_module_msg_handler(std::string_view module, MsgHandler handler,
                              std::vector<std::string> samples = {});
  /// Registers a module's route table as its handler: messages are routed by `msg_code` (a
  /// missing or mistyped code is a fault of the call; an unknown one is handled as `unknown`
  /// says), after the prelude when one is given. Each route's sample joins the module's samples.
  void reg_routes(std::string_view module, std::vector<BoundRoute> routes, UnknownCode unknown,
                  MsgPrelude prelude = {});
  /// Binds a route table that a module's own handler hands messages to by a second field of
  /// theirs (a hub's sub-module: the crafting hub routes by `workskillType`). Gives the handler the
  /// hub calls, which routes by `msg_code` through the table as `reg_routes` does. The table's
  /// samples and codes join the module's, so the robustness test and the fuzz seeds reach it
  /// through the module's handler; a failed load of the sub-module takes them out again. A fault
  /// when the module has no handler yet: the hub registers its handler first.
  MsgHandler reg_sub_routes(std::string_view module, std::vector<BoundRoute> routes, UnknownCode unknown);
  /// `api_dispatch_script_msg`: decodes one text and calls its module's handler. A text that is
  /// not valid JSON is a fault; a non-object, a missing `module` or an unknown one is dropped.
  void dispatch(std::string_view text);
  /// Hands one message, given as a value (a record, as handlers registered by name get one, or its
  /// JSON text), to the handler of a module, whatever module the record names: a handler the host
  /// calls by name. Anything else, or a module without a handler, is a fault.
  void dispatch_to(std::string_view module, const Value& message);
  /// The text of the script message whose handler is running, as it arrived (empty outside one).
  std::string_view message_text() const noexcept { return message_text_; }
  /// Decodes a JSON text handed over by the host (a query's argument): valid while the result lives.
  MsgDecoder::Decoded decode(std::string_view text) { return decoder_.decode(text); }
  /// Module names with a handler, sorted.
  std::vector<std::string> message_modules() const;
  /// The sample messages a module registered with its handler.
  const std::vector<std::string>& message_samples(std::string_view module) const;
  /// The codes a module's route table and its sub-modules' tables route (empty for a handler
  /// without routes).
  std::vector<std::string> routed_codes(std::string_view module) const;

  // ---- listener lists -----------------------------------------------------------------------
  /// Appends a listener (the same function may stand in a list more than once).
  void add_listener(ListenerList list, Function fn);
  /// Takes out the first entry that is this function; the rest close up in order.
  void remove_listener(ListenerList list, const Function& fn);
  /// Fires a list. Non-consuming lists call every listener and give false; consuming lists stop at
  /// the first listener that returns exactly true and give true.
  bool fire(ListenerList list, const Args& args = {});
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
  /// Whether the table has a loader for a path (the module is built).
  bool has_loader(std::string_view path) const;
  /// Creates a module object and runs its load-time work; used by module loaders.
  template <class T>
  T& add_module() {
    auto owned = std::make_unique<T>(*this);
    T& m = *owned;
    adopt_module(std::move(owned), typeid(T), &m);
    m.load();
    return m;
  }
  /// The table path of the module loading now, innermost first ("" outside a load).
  std::string_view loading_path() const noexcept { return loading_.empty() ? std::string_view() : loading_.back(); }
  /// A loaded module by type, or null.
  template <class T>
  T* module() const {
    return static_cast<T*>(find_module(typeid(T)));
  }
  /// A loaded module by type index (pointing at that type), or null.
  void* find_module(std::type_index type) const;

 private:
  struct Handler {
    MsgHandler generic;              // a handler that reads msg_code itself, or
    std::vector<BoundRoute> routes;  // a route table
    UnknownCode unknown;
    MsgPrelude prelude;  // run before the route table, when set
  };
  struct HandlerEntry {
    std::shared_ptr<const Handler> handler;  // replaced ones are retired, never freed mid-call
    std::vector<std::string> samples;        // the handler's and its sub-modules' tables'
    std::vector<std::shared_ptr<const Handler>> subs;  // tables the handler hands messages to
    friend bool operator==(const HandlerEntry& a, const HandlerEntry& b) noexcept {
      return a.handler == b.handler;
    }
  };
  using UndoLog = std::vector<std::function<void()>>;
  // One load in progress: how to take back what it did, and the owner of the functions it makes.
  struct Load {
    UndoLog undo;
    std::shared_ptr<const int> owner = std::make_shared<const int>(0);
  };
  bool loading() const noexcept { return !loads_.empty(); }

  void adopt_module(std::unique_ptr<Module> module, std::type_index type, void* typed);
  void record_undo(std::function<void()> undo);
  template <class Map, class V>
  void journaled_assign(Map& map, std::string_view key, V value);
  const ModuleRow* find_row(std::string_view path) const;
  void route(const Handler& handler, const Msg& msg, std::string_view module, std::string_view code);
  // Routes a decoded record to a handler, the module and code naming the fault of the call.
  void route_as(std::string_view text, const Handler& handler, const Msg& record, std::string_view module,
                std::string_view code);
  void set_handler(std::string_view module, HandlerEntry entry);

  host::IHost& host_;
  const ModuleTable& table_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);  // owned functions live while it does
  std::unordered_map<std::string, Value, StringHash, std::equal_to<>> globals_;
  std::map<std::string, std::vector<GlobalDefinition>, std::less<>> definitions_;
  std::unordered_map<std::string, HandlerEntry, StringHash, std::equal_to<>> handlers_;
  std::array<std::vector<Function>, kListenerListCount> lists_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::unordered_map<std::type_index, void*> by_type_;  // points at the module's own type
  std::unordered_set<std::string, StringHash, std::equal_to<>> loaded_;
  std::vector<std::string_view> loading_;  // the table's paths of the modules being loaded, innermost last
  std::set<std::pair<std::string, std::int64_t>, NameIdLess> timers_;
  std::vector<Load*> loads_;  // the loads in progress, innermost last
  std::vector<std::shared_ptr<const int>> owners_;  // of the functions of completed loads
  MsgDecoder decoder_;
  std::string_view message_text_;  // the message being handled; a nested dispatch sets its own
  // The handlers by module name again, as an open-addressed table with a cheap hash: the lookup
  // of every message's module costs a few nanoseconds. Rebuilt whenever a handler changes.
  struct Slot {
    std::string_view name;  // the key held by `handlers_`
    const Handler* handler = nullptr;
  };
  std::vector<Slot> index_;
  bool index_stale_ = true;
  Slot last_;  // the module of the last message: messages of one module tend to come in runs
  void rebuild_index();
  const Handler* lookup(std::string_view module) noexcept;
  // Handlers replaced while the layer runs stay alive to its end: one may be replaced from inside
  // its own call, and dispatch holds it only by a plain pointer.
  std::vector<std::shared_ptr<const Handler>> retired_;
};

}  // namespace fl::core

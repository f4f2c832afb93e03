// The feature layer as an embedding client creates and calls it.
//
//   MyHost host;                 // implements fl::host::IHost
//   fl::Layer layer(host);
//   layer.start();               // loads every module in the fixed order
//   layer.call("On_HeroLogin");
//   layer.dispatch_script_msg(text_from_server);
//
// Every call runs to its end on the caller's thread. A fault inside a call ends that call: the
// layer reports it to the host (`ReportScriptFailure`), returns it in the result, and the next
// call starts afresh. Nothing is thrown into the host.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "fl/host/host.h"
#include "fl/value.h"

namespace fl {

namespace core {
class Runtime;
struct ModuleTable;
}  // namespace core

/// What a call into the layer gave back: its value, or the failure that ended it.
struct CallResult {
  Value value;        ///< the call's result (nothing after a failure)
  std::string error;  ///< empty on success, else the fault that ended the call
  /// True when the call ran to its end.
  bool ok() const noexcept { return error.empty(); }
};

/// One feature layer bound to one host. Layers share nothing: two in one process never meet.
/// A host may destroy its layer and start a new one on the same windows (a script reload):
/// destroy the old one first. Its timers stop, the functions it handed out do nothing from then
/// on, and the new layer's `start()` rebuilds (replaces) the windows the old one built.
class Layer {
 public:
  /// Binds a layer to its host with the layer's own module table; loads nothing yet.
  explicit Layer(host::IHost& host);
  /// Binds a layer to its host with another module table (tests, trimmed builds).
  Layer(host::IHost& host, const core::ModuleTable& table);
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  /// Loads the modules the host loads itself (the entry module, which loads all others, then the
  /// configuration module). A module that fails to load is reported and left out; the rest load.
  CallResult start();

  /// Calls a global function of the layer by name (a host callback, a query, a handler by name).
  CallResult call(std::string_view name, const Args& args = {});
  /// Calls a function value the host holds (a handler bound as a value). A function of a layer
  /// that is gone does nothing.
  CallResult call(const Function& fn, const Args& args = {});
  /// Hands one script message text from the server to its handler (`api_dispatch_script_msg`).
  CallResult dispatch_script_msg(std::string_view text);

  /// Whether a global function of that name is defined.
  bool has_global(std::string_view name) const;

  /// A loaded module by type, or null when it is not loaded.
  template <class T>
  T* module() const {
    return static_cast<T*>(find_module(typeid(T)));
  }

  /// The script core behind the layer (for modules and white-box tests).
  core::Runtime& runtime() noexcept { return *runtime_; }

 private:
  void* find_module(std::type_index type) const;
  template <class F>
  CallResult guarded(std::string_view entry, F&& body);

  host::IHost& host_;
  std::unique_ptr<core::Runtime> runtime_;
};

}  // namespace fl

#include "fl/layer.h"

#include "core/runtime.h"

namespace fl {

Layer::Layer(host::IHost& host) : Layer(host, core::default_module_table()) {}

Layer::Layer(host::IHost& host, const core::ModuleTable& table)
    : host_(host), runtime_(std::make_unique<core::Runtime>(host, table)) {}

Layer::~Layer() = default;

// The one place where faults stop: everything the layer does for the host runs inside it.
template <class F>
CallResult Layer::guarded(std::string_view entry, F&& body) {
  CallResult result;
  try {
    return CallResult{body(), {}};
  } catch (const std::exception& e) {
    result.error = *e.what() ? e.what() : "unknown fault";
  } catch (...) {
    result.error = "unknown fault";
  }
  host_.ReportScriptFailure(entry, result.error);
  return result;
}

CallResult Layer::start() {
  return guarded("start", [&] {
    for (const core::ModuleRow& row : runtime_->table().host_loaded)
      runtime_->load_module_reporting(row.path);
    return Value();
  });
}

CallResult Layer::call(std::string_view name, const Args& args) {
  return guarded(name, [&] {
    const Function* fn = runtime_->find_function(name);
    if (!fn) throw ScriptError("no global function " + std::string(name));
    Function keep = *fn;  // the call may redefine the global it runs from
    return keep(args);
  });
}

CallResult Layer::call(const Function& fn, const Args& args) {
  return guarded("function value", [&] {
    if (!fn) throw ScriptError("empty function value");
    return fn(args);
  });
}

CallResult Layer::dispatch_script_msg(std::string_view text) {
  return guarded("api_dispatch_script_msg", [&] {
    runtime_->dispatch(text);
    return Value();
  });  // the message's own cost stays close to its parse: no copy of the text, no allocation
}

bool Layer::has_global(std::string_view name) const {
  return runtime_->find_function(name) != nullptr;
}

void* Layer::find_module(std::type_index type) const {
  return runtime_->find_module(type);
}

}  // namespace fl

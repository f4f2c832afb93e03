#include "core/frame.h"

#include <algorithm>
#include <string>

namespace fl::core {

void Frame::load() {
  Runtime& rt = rt_;
  rt.set_global_function("api_dispatch_script_msg", [&rt](Args a) {
    rt.dispatch(a[0].to_text_strict("api_dispatch_script_msg: message"));
    return Value();
  });
  // Registration by name takes a function value; the handler gets the record as a JSON record.
  rt.set_global_function("api_reg_module_msg_handler", [&rt](Args a) {
    const std::string& module = a[0].to_text_strict("api_reg_module_msg_handler: module name");
    Function handler = a[1].to_function("api_reg_module_msg_handler: handler");
    rt.reg_module_msg_handler(module, [handler](const Msg& msg) { handler({Value(msg.to_record())}); });
    return Value();
  });
  rt.set_global_function("api_call_function", [&rt](Args a) { return rt.call_function(a[0], a.from(1)); });

  for (const ListenerListInfo& info : kListenerLists) {
    const ListenerList list = info.list;
    rt.set_global_function(info.reg, [&rt, list, name = info.reg](Args a) {
      rt.add_listener(list, a[0].to_function(std::string(name) + ": listener"));
      return Value();
    });
    if (!info.unreg.empty()) {
      rt.set_global_function(info.unreg, [&rt, list, name = info.unreg](Args a) {
        rt.remove_listener(list, a[0].to_function(std::string(name) + ": listener"));
        return Value();
      });
    }
    rt.set_global_function(info.entry, [&rt, list, info](Args a) -> Value {
      // Only the entry point's one argument is passed on, and only by the lists that pass one.
      bool consumed =
          rt.fire(list, info.passes_argument ? Args(a.begin(), std::min<std::size_t>(a.size(), 1)) : Args());
      if (info.consumable) return consumed;
      return Value();
    });
  }

  rt.reg_module_msg_handler("CommonMsg", [this](const Msg& msg) { on_common_msg(msg); },
                            {R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})"});
}

void Frame::on_common_msg(const Msg& msg) {
  const auto code = field<std::string_view>(msg, "msg_code");
  if (code == "OpenWnd") {
    // Hidden first, so the window's show handlers run again even when it is already shown.
    const auto id = field<std::int64_t>(msg, "wndID");
    host::IWndSystem& windows = rt_.host().WndSystem();
    windows.ShowWnd(id, 0);
    windows.ShowWnd(id, 1);
  } else {
    rt_.host().API_TraceError("unknown cmd " + std::string(code));
  }
}

}  // namespace fl::core

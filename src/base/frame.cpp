#include "base/frame.h"

#include <algorithm>
#include <string>

namespace fl::base {

const core::Route<Frame> Frame::kRoutes[] = {
    {"OpenWnd", &Frame::on_open_wnd, R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})"},
};

void Frame::load() {
  core::Runtime& rt = this->rt();
  global("api_dispatch_script_msg", [&rt](const Args& a) {
    rt.dispatch(a[0].to_text_strict("api_dispatch_script_msg: message"));
  });
  // Registration by name takes a function value; the handler gets the record as a JSON record.
  global("api_reg_module_msg_handler", [&rt](const Args& a) {
    const std::string& module = a[0].to_text_strict("api_reg_module_msg_handler: module name");
    Function handler = a[1].to_function("api_reg_module_msg_handler: handler");
    rt.reg_module_msg_handler(module, [handler](const core::Msg& msg) { handler({Value(msg.to_record())}); });
  });
  global("api_call_function", [&rt](const Args& a) { return rt.call_function(a[0], a.from(1)); });

  for (const core::ListenerListInfo& info : core::kListenerLists) {
    const core::ListenerList list = info.list;
    global(info.reg, [&rt, list, name = info.reg](const Args& a) {
      rt.add_listener(list, a[0].to_function(std::string(name) + ": listener"));
    });
    if (!info.unreg.empty()) {
      global(info.unreg, [&rt, list, name = info.unreg](const Args& a) {
        rt.remove_listener(list, a[0].to_function(std::string(name) + ": listener"));
      });
    }
    global(info.entry, [&rt, list, info](const Args& a) -> Value {
      // Only the entry point's one argument is passed on, and only by the lists that pass one.
      const bool consumed = info.passes_argument && a.size() > 0 ? rt.fire(list, Args{a[0]}) : rt.fire(list);
      if (info.consumable) return consumed;
      return Value();
    });
  }

  routes("CommonMsg", kRoutes);
}

void Frame::on_open_wnd(const core::Msg& msg) {
  // Hidden first, so the window's show handlers run again even when it is already shown.
  const auto id = core::field<std::int64_t>(msg, "wndID");
  host::IWndSystem& windows = host().WndSystem();
  windows.ShowWnd(id, 0);
  windows.ShowWnd(id, 1);
}

}  // namespace fl::base

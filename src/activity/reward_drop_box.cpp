#include "activity/reward_drop_box.h"

namespace fl::activity {

const core::Route<RewardAndDropBox> RewardAndDropBox::kRoutes[] = {
    {"show_wnd", &RewardAndDropBox::show_wnd,
     R"({"module":"RewardAndDropBox","msg_code":"show_wnd","cxt":{"name":"血魔窟",)"
     R"("rewards":[{"vb":[28017,1,3],"desc":"有概率获得50级卓越装备一件。"},{"vb":[20011,1,-1]}]}})"},
};

void RewardAndDropBox::load() {
  host::IWindow& wnd = create_window(kLayout, kWndID);
  box_.build(wnd, kMouseDown);
  wnd.SetLuaEvent(host::XWIN_EVENT_DEACTIVATE, kDeactivate);
  need<host::IButton>(wnd, "关闭按钮").SetClickEventHandler(kClose);
  global_action(kDeactivate, [this] { box_.hide(); });
  global_action(kClose, [this] { box_.hide(); });
  global(kMouseDown, [this](const Args& a) {
    box_.select(Event(a).window());
    return Value();
  });
  global(kOpen, [this](const Args& a) {
    open_with_value(rt(), box_, kOpen, module_name, a[0]);
    return Value();
  });
  routes(module_name, kRoutes);
}

void RewardAndDropBox::show_wnd(const core::Msg& msg) {
  const std::optional<core::Msg> cxt = core::optional_field<core::Msg>(msg, "cxt");
  if (!cxt) {
    box_.open(false);
    return;
  }
  read_reward_preview(host(), module_name, *cxt, box_.next());
  box_.open(true);
}

}  // namespace fl::activity

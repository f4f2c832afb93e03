/*
 * Feeds one preview box, built once at load, from either a server message or the host's entry
 * point. A message without `cxt` shows the box with no list held.
 */
#include "activity/reward_drop_box.h"

namespace fl::activity {

const core::Route<RewardAndDropBox> RewardAndDropBox::kRoutes[] = {
    {"show_wnd", &RewardAndDropBox::show_wnd,
     R"({"module":"RewardAndDropBox","msg_code":"show_wnd","cxt":{"name":"血魔窟",)"
     R"("rewards":[{"vb":[28017,1,3],"desc":"有概率获得50级卓越装备一件。"},{"vb":[20011,1,-1]}]}})"},
};

void RewardAndDropBox::load() {
  build_box(kLayout, kWndID, {module_name, kOpen, kDeactivate, kClose, kMouseDown});
  routes(module_name, kRoutes);
}

void RewardAndDropBox::show_wnd(const core::Msg& msg) {
  const std::optional<core::Msg> cxt = core::optional_field<core::Msg>(msg, "cxt");
  if (!cxt) {
    box_.open(false);
    return;
  }
  // A fault thrown while reading skips `open`, so the list on show stays.
  read_reward_preview(host(), module_name, *cxt, box_.next());
  box_.open(true);
}

}  // namespace fl::activity

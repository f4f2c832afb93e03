/*
 * Shows the possible drops of the hero's dungeon in a preview box, and an icon that opens it.
 * load() builds the box, loads the drop table and then builds the icon. The icon's visibility and
 * its click each ask get_drop_info() anew, so no row is remembered between them. A row found on a
 * click is copied into the box's next list before the box opens.
 */
#include "activity/activity_drop_box.h"

namespace fl::activity {

namespace {

// The sample the message module registers: whatever reaches it is ignored.
constexpr std::string_view kIgnoredSample = R"({"module":"ActivityDorpBox","msg_code":"show_wnd"})";

}  // namespace

void ActivityDorpBox::load() {
  host::IWindow& wnd = build_box(kLayout, kWndID, {moduleName, kOpen, kDeactivate, kClose, kMouseDown});
  box_.hold_empty();
  bind(*need<host::IButton>(wnd, "离开副本"), host::XWIN_EVENT_CLICK, kLeave);
  // Sent on every click, without a check of the map: refusing it is the server's. The box stays.
  global_action(kLeave, [this] { send(kLeaveModule, kLeaveCode); });
  rt().reg_module_msg_handler(moduleName, [](const core::Msg&) {}, {std::string(kIgnoredSample)});

  rt().load_module_reporting(DropCfg::kPath);
  build_launch();
}

void ActivityDorpBox::build_launch() {
  host::IWindow* set = host().g_pGlobal().GetMainUI().GetSystemIconSet(kIconSet, true);
  host::IWindow& icon = set ? create_window(kLayout, kLaunchID, *set) : create_window(kLayout, kLaunchID);
  bind(*need<host::IButton>(icon, "按钮"), host::XWIN_EVENT_CLICK, kLaunchClick);
  global_action(kLaunchClick, [this] { drop_launch_btn(); });
  launch_.thisWnd = hold(icon);
  // The icon is shown or hidden when the hero's data is ready, because the lookup needs the hero
  // as well as the map.
  listen(core::ListenerList::DataReady, [this](const Args&) {
    drop_launch_hero_all_data_ready_listen();
    return Value();
  });
}

// ---- the box ------------------------------------------------------------------------------------

void ActivityDorpBox::activity_drop_box_open(const DropRow& row) {
  RewardPreviewList& list = box_.next();
  list.name.assign(row.name);
  // Sizes the list to the row exactly: if it held 5 entries and the row has 3, the last two are
  // dropped.
  list.rewards.resize(row.rewards.size());
  for (std::size_t i = 0; i < row.rewards.size(); ++i) {
    const DropReward& r = row.rewards[i];
    RewardPreviewEntry& e = list.rewards[i];
    e.goods = r.goods;
    e.count = r.count;
    e.quality = r.quality;
    e.desc.assign(r.desc);
  }
  box_.open(true);
}

// ---- the launch icon ----------------------------------------------------------------------------

const DropRow* ActivityDorpBox::get_drop_info() const {
  host::IHost& h = host();
  const std::int64_t map = h.g_pGlobal().GetClientWorld().GetMapID();
  const host::IHero* hero = h.core().getHero();
  if (!hero) return nullptr;
  // Without the table loaded no map has a row.
  if (!rt().module<DropCfg>()) return nullptr;
  return DropCfg::find(DropCfg::drop_info_table, map, hero->GetPropEx(kTrialLevel));
}

void ActivityDorpBox::drop_launch_hero_all_data_ready_listen() {
  host::IWindow* icon = launch_.thisWnd;
  if (!icon) return;
  const bool shown = get_drop_info() != nullptr;
  // An icon standing in a flow container is switched through that container by its window ID, any
  // other icon directly.
  if (host::IFlowCtrlMgr* set = host::CastToFlowCtrlMgr(icon->GetParent()))
    set->SetChildVisible(icon->GetID(), shown);
  else
    icon->SetVisible(shown);
}

void ActivityDorpBox::drop_launch_btn() {
  const DropRow* row = get_drop_info();
  if (!row) {
    // The icon may still be visible after its row stopped applying. The refresh repeats the
    // lookup, finds nothing and hides it.
    drop_launch_hero_all_data_ready_listen();
    return;
  }
  activity_drop_box_open(*row);
}

}  // namespace fl::activity

/*
 * Runs one presentation at a time, with current_ pointing at its row in function_cfg and null
 * meaning idle. Opening a function sets that row and shows the window, a click reveals the target
 * container and starts the flight, and the end of the flight clears the row, flashes the icon and
 * runs the row's end call. Between these steps control returns to the host, so each one looks the
 * target windows up again instead of keeping them. Separately, a rule table decides at data-ready
 * which launch icons are visible, without touching the presentation.
 */
#include "guide/openfunction.h"

#include <optional>
#include <span>

#include "guide/fresh_help.h"

namespace fl::guide {

// ---- tables -------------------------------------------------------------------------------------

namespace {

// Used both as the destination set of the function_cfg rows and as the first path in
// system_icon_open_condition, so a change here moves the flights and the visibility rules
// together.
constexpr std::string_view kSystemBarSet = "60/600";
constexpr std::string_view kFlash = "flashanim";

}  // namespace

// A row's position is also its index in stoppers_, so that array must have as many elements as
// this one. In these rows the icon id is the container id with a 1 appended: container 60005 holds
// icon 600051.
const std::array<OpenFunction::Entry, 7> OpenFunction::function_cfg = {{
    {"Actor", "角色", "text3/icon_actor.png", kSystemBarSet, 60001, 600011, kFlash, true, "OnContinueTask"},
    {"WorkSkill", "炼器", "text3/icon_workskill.png", kSystemBarSet, 60002, 600021, kFlash, true,
     kQuietEndCall},
    {"Skill", "技能", "text3/icon_skill.png", kSystemBarSet, 60003, 600031, kFlash, true, "OnContinueTask"},
    {"Task", "任务", "text3/icon_task.png", kSystemBarSet, 60004, 600041, kFlash, true, kQuietEndCall},
    {"Pet", "伙伴", "text3/icon_pet.png", kSystemBarSet, 60005, 600051, kFlash, true, "OnContinueTask"},
    {"Arena", "竞技", "text3/icon_arena.png", kSystemBarSet, 60006, 600061, kFlash, true, kQuietEndCall},
    {"Relation", "社交", "text3/icon_relation.png", kSystemBarSet, 60007, 600071, kFlash, true,
     "OnContinueTask"},
}};

namespace {

struct LevelRange {
  std::int64_t minlv;
  std::int64_t maxlv;
};

// One launch icon's rule: shown when it names no property or any named property is not 0, and
// then hidden again outside its level range (both ends inclusive).
struct IconRule {
  // Names a direct child of the set, such as container 60002, and not the icon 600021 inside it.
  host::WindowId icon;
  std::string_view prop;  // "" for an icon that is always shown
  // Looked at only when prop is not empty and its value is not 0; nullopt then means no level
  // limit.
  std::optional<LevelRange> level;
};

struct IconSetRules {
  std::string_view path;
  std::span<const IconRule> rules;
};

constexpr LevelRange kAnyLevel{0, 100};

constexpr IconRule kSystemBarRules[] = {
    {60001, "", std::nullopt},
    {60002, "OpenFun_WorkSkill", kAnyLevel},
    {60003, "OpenFun_Skill", kAnyLevel},
    {60004, "OpenFun_Task", kAnyLevel},
    {60005, "OpenFun_Pet", kAnyLevel},
    {60006, "OpenFun_Arena", kAnyLevel},
    {60007, "OpenFun_Relation", kAnyLevel},
    {60008, "", std::nullopt},
};
constexpr IconRule kMainSet0Rules[] = {
    {819, "OpenFun_Sign", kAnyLevel},       // sign-in
    {1021, "OpenFun_Rank", kAnyLevel},      // ranking
    {830, "", std::nullopt},                // first recharge
    {1031, "", std::nullopt},               // PvP
    {973, "OpenFun_MoneyTree", kAnyLevel},  // money tree
};
constexpr IconRule kMainSet1Rules[] = {
    {905, "OpenFun_Activity", kAnyLevel},  // activity centre
    {1099, "OpenFun_Peach", kAnyLevel},    // peach garden and special shop
};

constexpr IconSetRules system_icon_open_condition[] = {
    {kSystemBarSet, kSystemBarRules},
    {"2013/201301", kMainSet0Rules},
    {"2014/201401", kMainSet1Rules},
};

// With kAnyLevel and a nonzero property, levels 0 and 100 pass and 101 does not. A property of 0
// hides the icon whatever the level.
bool icon_shown(const IconRule& rule, const host::IHero& hero, std::int64_t level) {
  if (rule.prop.empty()) return true;
  if (hero.GetPropEx(rule.prop) == 0) return false;
  return !rule.level || (level >= rule.level->minlv && level <= rule.level->maxlv);
}

// Restores an icon set's move animation however the pass over it ends.
class MoveAnimOff {
 public:
  // The old state is read in the initializer list, before the body switches the animation off;
  // reading it later would record false.
  explicit MoveAnimOff(host::IFlowCtrlMgr& set) : set_(set), was_(set.IsMoveAnimEnabled()) {
    set_.EnableMoveAnim(false);
  }
  // Puts back the recorded state instead of switching the animation on, so a set that had it off
  // keeps it off.
  ~MoveAnimOff() { set_.EnableMoveAnim(was_); }
  MoveAnimOff(const MoveAnimOff&) = delete;
  MoveAnimOff& operator=(const MoveAnimOff&) = delete;

 private:
  host::IFlowCtrlMgr& set_;
  bool was_;
};

}  // namespace

// ---- load-time work -----------------------------------------------------------------------------

const core::Route<OpenFunction> OpenFunction::kRoutes[] = {
    {"open", &OpenFunction::on_open, R"({"module":"open_function","msg_code":"open","fun_id":"Pet"})"},
};

void OpenFunction::load() {
  host::IDesktop& desktop = host().WndSystem().GetGameDesktop();
  host::IWindow* found = desktop.FindWindowByID(kWndID);
  wnd_ = found ? hold(*found) : create_window(kLayout, kWndID);
  main_bg_ = need<host::IWindow>(*wnd_, "main_bg");
  title_bg_ = need<host::IWindow>(*wnd_, "title_bg");
  title_pic_ = need<host::IWindow>(*wnd_, "title_pic");
  function_pic_ = need<host::IWindow>(*wnd_, "function_pic");

  for (std::size_t i = 0; i < function_cfg.size(); ++i) {
    // The index is captured by value because the function is called long after this loop has
    // ended.
    stoppers_[i] = function([this, i](const Args&) {
      // Found again at the click: the set may have rebuilt the container since the landing.
      const Entry& entry = function_cfg[i];
      const Targets t = locate(entry);
      if (const core::Ref<host::IAni> ani = t.container ? find<host::IAni>(*t.container, entry.dest_anim) : nullptr)
        ani->PlayAni(false);
      return Value();
    });
  }

  on_show(*wnd_, [this](const Event&) { show_handler(); });
  on_click(*main_bg_, [this](const Event&) { on_click_background(); });
  global_action(kRectChanged, [this] { layout(); });
  bind_rect_changed(*wnd_, kRectChanged);
  global(kDelayMove, [this](const Args& a) {
    // An argument that is not a window gives null here, which pic_delay_move accepts.
    pic_delay_move(dynamic_cast<host::IWindow*>(a[0].if_object()));
  });
  global_action(kPicMoveEnd, [this] { on_pic_move_end(); });
  // Registered once: the parking move never ends, so only a flight reaches it.
  add_ani_end(*function_pic_, kPicMoveEnd);
  // Does nothing, but gives the rows that name it as their end call a function to reach.
  global(kQuietEndCall, [](const Args&) {});

  routes("open_function", kRoutes);
  listen(core::ListenerList::DataReady, [this](const Args&) {
    apply_icon_rules();
    return Value();
  });
}

// ---- messages -----------------------------------------------------------------------------------

void OpenFunction::on_open(const core::Msg& msg) {
  open(core::field<std::string_view>(msg, "fun_id"));
}

void OpenFunction::open(std::string_view fun_id) {
  const Entry* entry = nullptr;
  for (const Entry& e : function_cfg)
    if (e.fun_id == fun_id) entry = &e;
  // Leaves before anything is changed, so an unknown id does not disturb a presentation in
  // progress.
  if (!entry) {
    trace("unknown fun id " + std::string(fun_id));
    return;
  }

  // Whatever was presented before is cleared: the parking move stops a flight in progress.
  function_pic_->MoveToWithAni(host::kParkingPoint, host::kParkingPoint);
  layout();
  if (current_) {
    // The old row may have been waiting for its container to re-flow, with its icon already
    // hidden. Removing the callback keeps that wait from launching the new picture, and the icon
    // is shown because its own landing will not come.
    const Targets old = locate(*current_);
    if (old.container) old.container->RemoveAniEndCallback(kDelayMove);
    if (old.icon && !old.icon->IsVisible()) old.icon->SetVisible(true);
  }

  function_pic_->SetBitmap(entry->icon_path);
  // Set before the window is shown, so code reached from the show handler already sees the new id
  // through current().
  current_ = entry;
  // A window that is already up is not shown again, so its handler is called directly; this brings
  // back the background and title that an earlier click hid.
  if (!wnd_->IsVisible())
    wnd_->SetVisible(true);
  else
    show_handler();
}

// ---- window handlers ----------------------------------------------------------------------------

void OpenFunction::show_handler() {
  host::IHost& h = host();
  h.API_HeroStopMove();
  main_bg_->SetVisible(true);
  title_bg_->SetVisible(true);
  title_pic_->SetVisible(true);
  layout();
  if (host::IWindow* bar = h.WndSystem().GetGameDesktop().FindWindowByID(kSystemBarID);
      bar && !bar->IsVisible())
    bar->SetVisible(true);
  if (FreshHelp* guide = rt().module<FreshHelp>()) guide->OnClickNewFunctionGuid();
}

void OpenFunction::on_click_background() {
  main_bg_->SetVisible(false);
  title_bg_->SetVisible(false);
  title_pic_->SetVisible(false);
  Targets t;
  if (!current_targets(t)) return;

  bool wait = false;
  // A hidden container is revealed through its set. If it stays hidden there is nowhere to fly to,
  // and the presentation ends without a flash or an end call.
  if (!t.container->IsVisible()) {
    t.set->SetChildVisible(current_->dest_iconctn, true);
    if (!t.container->IsVisible()) {
      end();
      return;
    }
    wait = true;  // the set re-flows to make room for the container
  }
  if (current_->hide_fisrt && t.icon->IsVisible()) t.icon->SetVisible(false);
  // Waits only if the set animates its moves. With the animation off, the container is already in
  // place and no animation end could be counted on to continue, so the flight starts at once.
  if (wait && t.set->IsMoveAnimEnabled())
    add_ani_end(*t.container, kDelayMove);
  else
    pic_delay_move(t.container.get());
}

void OpenFunction::pic_delay_move(host::IWindow* container) {
  // Removed before anything else, so a later re-flow of this container does not start the flight
  // again. The current container is treated the same way below when it is a different window.
  if (container) container->RemoveAniEndCallback(kDelayMove);
  Targets t;
  if (!current_targets(t)) return;
  if (!t.container.is(container)) t.container->RemoveAniEndCallback(kDelayMove);
  // The picture moves in its parent's frame; the icon's corner is known on the desktop.
  const host::XRect to = t.icon->GetWindowXRect();
  host::IWindow* parent = function_pic_->GetParent();
  const host::XRect from = parent ? parent->GetWindowXRect() : host::XRect{};
  // Subtracting the parent's corner converts the target: an icon at (500, 700) under a parent at
  // (100, 50) gives a move to (400, 650). Without a parent an empty rectangle is subtracted.
  function_pic_->SetMoveSpeed(kFlightSpeed);
  function_pic_->MoveToWithAni(to.left - from.left, to.top - from.top);
}

void OpenFunction::on_pic_move_end() {
  wnd_->SetVisible(false);
  // Cleared before the end call, so if that call opens another function, the new current_ is not
  // overwritten on return.
  const Entry* entry = std::exchange(current_, nullptr);
  if (!entry) return;
  const Targets t = locate(*entry);
  if (t.icon && !t.icon->IsVisible()) t.icon->SetVisible(true);
  // An icon is found only inside a container, so testing t.icon also covers *t.container. The
  // pointer difference is the row index, which holds because current_ points into function_cfg.
  if (t.icon && !entry->dest_anim.empty())
    flash(static_cast<std::size_t>(entry - function_cfg.data()), *t.container, *t.icon);
  if (!entry->end_call.empty()) rt().call_function(Value(entry->end_call), {entry->fun_id});
}

// ---- helpers ------------------------------------------------------------------------------------

void OpenFunction::layout() {
  host::IHost& h = host();
  host::IDesktop& desktop = h.WndSystem().GetGameDesktop();
  host::IXWinUtil& util = h.XWinUtil();
  const host::XRect screen = desktop.GetWindowXRect();
  wnd_->SetWindowRect(screen);
  main_bg_->SetWindowRect(screen);
  host::IWindow* wnd = wnd_.get();
  util.AlignWindow(&desktop, wnd, host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER);
  util.AlignWindow(wnd, main_bg_.get(), host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER);
  util.AlignWindow(wnd, title_bg_.get(), host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER, 0, -35);
  util.AlignWindow(wnd, title_pic_.get(), host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER, 0, 55);
  util.AlignWindow(wnd, function_pic_.get(), host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER);
}

// Stops at the first window that is missing and leaves the rest null, so a non-null icon proves
// that the set and the container were found too.
OpenFunction::Targets OpenFunction::locate(const Entry& entry) {
  Targets t;
  t.set = hold(host::CastToFlowCtrlMgr(host().API_GetWindowByPath(entry.dest_iconset)));
  t.container = t.set ? hold(t.set->FindWindowByID(entry.dest_iconctn)) : nullptr;
  t.icon = t.container ? hold(t.container->FindWindowByID(entry.dest_iconid)) : nullptr;
  return t;
}

bool OpenFunction::current_targets(Targets& out) {
  if (!current_) {
    trace("unknown fun id ");
    end();
    return false;
  }
  out = locate(*current_);
  if (out.icon) return true;
  trace_error("function cfg error, some wnd can not be found " + std::string(current_->fun_id));
  end();
  return false;
}

// Unlike a landing, this runs neither the flash nor the end call.
void OpenFunction::end() {
  wnd_->SetVisible(false);
  current_ = nullptr;
}

void OpenFunction::flash(std::size_t entry, host::IWindow& container, host::IWindow& icon) {
  const core::Ref<host::IAni> ani = find<host::IAni>(container, function_cfg[entry].dest_anim);
  if (!ani) return;
  ani->PlayAni(true);
  // Function values bound on a window add up: taken off first, so each landing leaves one.
  const Function& stopper = stoppers_[entry];
  // Removal needs the very value that was bound, which is why stoppers_ keeps one per row. Without
  // it, a function landing twice would leave two handlers on its icon.
  icon.RemoveLuaEvent2(host::XWIN_EVENT_CLICK, stopper);
  rt().bind(icon, host::XWIN_EVENT_CLICK, stopper);
}

void OpenFunction::apply_icon_rules() {
  host::IHost& h = host();
  const host::IHero* hero = h.core().getHero();
  // Without a hero there are no properties to judge by, so the icons stay as they are.
  if (!hero) return;
  const std::int64_t level = hero->GetCrtProp(host::enProp_Level);
  for (const IconSetRules& rules : system_icon_open_condition) {
    host::IFlowCtrlMgr* set = host::CastToFlowCtrlMgr(h.API_GetWindowByPath(rules.path));
    if (!set) continue;
    // Icons jump to their places at data-ready instead of sliding.
    const MoveAnimOff still(*set);
    for (const IconRule& rule : rules.rules)
      if (set->FindWindowByID(rule.icon)) set->SetChildVisible(rule.icon, icon_shown(rule, *hero, level));
  }
}

}  // namespace fl::guide

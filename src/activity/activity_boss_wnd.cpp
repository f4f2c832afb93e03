#include "activity/activity_boss_wnd.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "activity/activity_client.h"
#include "activity/activity_config_api.h"
#include "core/number_text.h"

namespace fl::activity {

namespace {

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnActivityBossWndShow";
constexpr std::string_view kSlotClickHandler = "OnUpdateBossInfo";

constexpr std::string_view kNoWindow = "OnUpdateBossInfo wnd null";
constexpr std::string_view kNoScrollOrDots = "OnWndChunkTo scrollmgr or pointmgr is nil";

constexpr std::int64_t kDaySeconds = 86400;

// A number of a list cell by position; a cell shorter than that reads 0.
std::int64_t nth(const std::vector<std::int64_t>& cell, std::size_t i) noexcept {
  return i < cell.size() ? cell[i] : 0;
}

// The level a boss shows: the first number of its range, nothing when the range is empty.
void show_level(host::ILabel& label, const ActivityInfo& boss) {
  if (boss.activityLevel.empty())
    label.setText({});
  else
    label.setText(core::NumberText(boss.activityLevel.front()).view());
}

}  // namespace

// The revive text "复活：" and the countdown, written in place: the redraw runs at every status
// reply and every tick, and keeps nothing.
class ActivityBossWnd::ReliveText {
 public:
  ReliveText() noexcept { append(kRelivePrefix); }
  /// Appends whole hours and whole minutes of the rest ("3小时59分钟"); hours are not capped.
  void countdown(std::int64_t seconds) noexcept {
    number(seconds / 3600);
    append("小时");
    number(seconds % 3600 / 60);
    append("分钟");
  }
  std::string_view view() const noexcept { return {text_, size_}; }

 private:
  void append(std::string_view s) noexcept {
    const std::size_t n = std::min(s.size(), sizeof text_ - size_);
    std::copy_n(s.data(), n, text_ + size_);
    size_ += n;
  }
  void number(std::int64_t n) noexcept { append(core::NumberText(n).view()); }
  char text_[80];  // the prefix, two numbers of at most 20 digits and two units
  std::size_t size_ = 0;
};

// ---- load ---------------------------------------------------------------------------------------

void ActivityBossWnd::load() {
  hub_ = rt().module<ActivityClient>();
  if (!hub_) throw ScriptError("activity_boss_wnd is loaded without the activity hub");

  global_action(kShowHandler, [this] { OnActivityBossWndShow(); });
  global(kSlotClickHandler, [this](const Args& a) {
    if (a[0].is_nil()) {
      trace_error(kNoWindow);
      return;
    }
    OnUpdateBossInfo(Event(a).window());
  });
  redraw_ = timer(kTimer, [this](std::int64_t) { OnActivityBossWndTimer(); });

  hub_->set_window_init(ActivityClient::kBossModule, [this](host::IWindow& w) { ActivityBossWndInit(w); });
  hub_->set_boss_refresh([this] { OnActivityBossWndTimer(); });
}

// The window is kept only once every control is found, so a layout that lacks one leaves a tab
// whose handlers do nothing.
void ActivityBossWnd::ActivityBossWndInit(host::IWindow& wnd) {
  thisWnd_ = nullptr;
  bind(wnd, host::XWIN_EVENT_SHOW, kShowHandler);
  collect(wnd, elite_, "eliteboss_scrollmgr", "elite_point_mgr", &ActivityBossWnd::OnEliteBossWndChunkTo);
  collect(wnd, world_, "worldboss_scrollmgr", "world_point_mgr", &ActivityBossWnd::OnWorldBossWndChunkTo);

  BossName_ = need<host::ILabel>(wnd, "boss_name");
  selectBossLevel_ = need<host::ILabel>(wnd, "select_boss_level");
  birthplace_ = need<host::ILabel>(wnd, "birthplace");
  // Never disabled here: the level range and the daily counts are not tested on this tab.
  on_click(need<host::IButton>(wnd, "transmit"), [this](const Event&) {
    if (selectBossInfo_) hub_->ActivityTransmit(selectBossInfo_->activityID);
  });
  // A click on a reward slot matches no boss: the highlights go off, the selection stays.
  rewardViewBoxList_.collect(wnd, name());
  for (host::IWindow* panel : rewardViewBoxList_.panels())
    bind(*panel, host::XWIN_EVENT_CLICK, kSlotClickHandler);
  thisWnd_ = hold(wnd);

  // Runs for the life of the client; it acts only while the tab is on screen.
  redraw_.start(kWndID, kTimerPeriodMs);
}

// A list whose scroll manager or dot manager the layout lacks stays empty, and its position
// handler says so each time it runs.
void ActivityBossWnd::collect(host::IWindow& wnd, BossList& list, std::string_view scroll,
                              std::string_view points, void (ActivityBossWnd::*chunk_to)()) {
  list.scroll = find<host::IScrollMgr>(wnd, scroll);
  list.point_mgr = find<host::IPanelMgr>(wnd, points);
  list.slots.clear();
  list.dots = PositionDots();
  if (!list.scroll.empty()) {
    on(*list.scroll, host::XWIN_EVENT_CHUNK_TO, [this, chunk_to](const Event&) { (this->*chunk_to)(); });
    host::IPanelMgr& panels = need<host::IPanelMgr>(*list.scroll, "panelMgr");
    for (int i = 0, n = panels.GetPanelCount(); i < n; ++i) {
      host::IWindow* panel = panels.GetPanelWnd(i);
      if (!panel) continue;
      panel->SetEventToWindow(list.scroll);
      bind(*panel, host::XWIN_EVENT_CLICK, kSlotClickHandler);
      list.slots.push_back(BossSlot{
          hold(*panel), need<host::ILabel>(*panel, "level"), need<host::ILabel>(*panel, "boss_status_live"),
          need<host::ILabel>(*panel, "boss_status_dead"), need<host::ILabel>(*panel, "relive"),
          need<host::ILabel>(*panel, "highlight"), need<host::ICreaturePreview>(*panel, "preview")});
    }
  }
  if (!list.point_mgr.empty()) list.dots.collect(*list.point_mgr, name());
  (this->*chunk_to)();
}

// ---- window handlers ----------------------------------------------------------------------------

void ActivityBossWnd::OnActivityBossWndShow() {
  if (thisWnd_.empty()) return;
  send(ActivityClient::kModule, "getinfo", {{"updatetime", hub_->updateTime()}});
  if (!elite_.bosses) {
    // The records never change, so both lists are settled once.
    const ActivityConfigAPI* records = hub_->records();
    world_.bosses = records ? records->by_min_level(kWorldBossType, ActivityConfigAPI::by_priority)
                            : std::vector<const ActivityInfo*>{};
    elite_.bosses = records ? records->by_min_level(kEliteBossType, ActivityConfigAPI::by_priority)
                            : std::vector<const ActivityInfo*>{};
  }
  // Setting a position raises no event: the slots are drawn at the status reply or the next tick.
  for (BossList* list : {&elite_, &world_})
    if (!list->scroll.empty()) list->scroll->SetChunkNo(0);
  // Without an elite boss nothing is selected: the details, rewards and highlights stay.
  if (!elite_.bosses->empty() && !elite_.slots.empty()) OnUpdateBossInfo(*elite_.slots.front().panelwnd);
}

void ActivityBossWnd::OnUpdateBossInfo(const host::IWindow& wnd) {
  if (thisWnd_.empty()) return;
  const ActivityInfo* chosen = nullptr;
  for (BossList* list : {&elite_, &world_}) {
    const std::size_t count = list->bosses ? list->bosses->size() : 0;
    for (std::size_t k = 0; k < list->slots.size(); ++k) {
      const BossSlot& slot = list->slots[k];
      const bool match = !chosen && k < count && slot.panelwnd == &wnd;
      if (match) chosen = (*list->bosses)[k];
      slot.highlight->SetVisible(match);
    }
  }
  // A window that holds no boss selects nothing: the selection, details and rewards stay.
  if (!chosen) return;
  selectBossInfo_ = chosen;
  BossName_->setText(chosen->activityName);
  show_level(*selectBossLevel_, *chosen);
  birthplace_->setText(chosen->activityPlace);
  rewardViewBoxList_.draw(chosen->activityReward, RewardSlots::IconForm::ByPath);
}

void ActivityBossWnd::OnActivityBossWndTimer() {
  if (thisWnd_.empty() || !host().API_IsWindowVisible(kOnScreenPath)) return;
  redraw(elite_);
  redraw(world_);
}

void ActivityBossWnd::OnEliteBossWndChunkTo() {
  chunk_to(elite_);
}

void ActivityBossWnd::OnWorldBossWndChunkTo() {
  chunk_to(world_);
}

// ---- helpers ------------------------------------------------------------------------------------

void ActivityBossWnd::chunk_to(BossList& list) {
  if (list.scroll.empty() || list.point_mgr.empty()) {
    trace_error(kNoScrollOrDots);
    return;
  }
  const int n = list.scroll->GetChunkNo();
  if (n < 0) return;
  list.dots.press(n);
  // The previews follow the position.
  redraw(list);
}

// The two slots at the list's position show their previews; a list of N bosses has N - 1
// positions, one dot each.
void ActivityBossWnd::redraw(BossList& list) {
  const std::size_t count = list.bosses ? list.bosses->size() : 0;
  const std::int64_t n = list.scroll ? list.scroll->GetChunkNo() : 0;
  const std::int64_t now = host().XDate().GetCurrentVTime();
  for (std::size_t k = 0; k < list.slots.size(); ++k) {
    const BossSlot& slot = list.slots[k];
    if (k >= count) {
      slot.panelwnd->SetVisible(false);
      continue;
    }
    const ActivityInfo& boss = *(*list.bosses)[k];
    show_level(*slot.level, boss);
    slot.preview->SetMonsterID(boss.activityMonsterID);
    const auto at = static_cast<std::int64_t>(k);
    slot.preview->SetVisible(n <= at && at <= n + 1);
    ReliveText text;
    const bool dead = count_down(boss, list.world, now, text);
    slot.statusLive->SetVisible(!dead);
    slot.statusDead->SetVisible(dead);
    slot.relive->SetVisible(dead);
    slot.panelwnd->SetVisible(true);
    slot.relive->setText(text.view());
  }
  list.dots.show_first(count > 0 ? count - 1 : 0);
}

// Whether a boss is still to revive, with the time left written after the prefix. A status that
// says alive answers alive; a countdown that has run out marks the status alive, and it stays so
// until a status reply says otherwise. An elite boss without a revive time counts as alive; a
// world boss without one is given its daily spawn time.
bool ActivityBossWnd::count_down(const ActivityInfo& boss, bool world, std::int64_t now, ReliveText& text) {
  auto& statuses = hub_->bossStatusList();
  auto it = statuses.find(boss.activityID);
  if (it != statuses.end() && it->second.islive) return false;
  if (it == statuses.end() || !it->second.nextLiveTime) {
    if (!world) return false;
    it =
        statuses.insert_or_assign(boss.activityID, ActivityClient::BossStatus{false, spawn_time(boss)}).first;
  }
  const std::int64_t left = *it->second.nextLiveTime - now;
  if (left <= 0) {
    it->second.islive = true;
    return false;
  }
  text.countdown(left);
  return true;
}

// Today at the spawn hour and minute (second 0), or tomorrow when the clock's hour and minute
// are already past them.
std::int64_t ActivityBossWnd::spawn_time(const ActivityInfo& boss) const {
  host::IXDate& clock = host().XDate();
  host::DateStruct date = clock.GetDateStruct();
  const std::int64_t hour = nth(boss.activityTime, 0), minute = nth(boss.activityTime, 1);
  const bool passed = date.hour > hour || (date.hour == hour && date.min > minute);
  date.hour = static_cast<int>(hour);
  date.min = static_cast<int>(minute);
  date.sec = 0;
  return clock.GetTimeFromSTime(date) + (passed ? kDaySeconds : 0);
}

}  // namespace fl::activity

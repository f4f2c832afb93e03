#include "activity/activity_act_wnd.h"

#include <algorithm>
#include <string>

#include "activity/activity_client.h"
#include "activity/activity_config_api.h"

namespace fl::activity {

namespace {

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnActivityWndShow";
constexpr std::string_view kItemClickHandler = "OnUpdateActInfo";
constexpr std::string_view kJoinHandler = "OnActivityJoin";

constexpr std::string_view kNoNextEvent = "UpdateNextCanJoinAct error , activityInfo is nil";
constexpr std::string_view kNoSelection = "OnActivityJoin currentIndex is nil";

// The first number of a list cell; a cell shorter than that reads 0.
std::int64_t first_of(const std::vector<std::int64_t>& cell) noexcept {
  return cell.empty() ? 0 : cell.front();
}

std::string_view icon_of(std::int64_t activity_id) noexcept {
  for (const ActivityActWnd::EventIcon& icon : ActivityActWnd::actIconMap)
    if (icon.activity_id == activity_id) return icon.image;
  return {};
}

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

void ActivityActWnd::load() {
  hub_ = rt().module<ActivityClient>();
  if (!hub_) throw ScriptError("activity_act_wnd is loaded without the activity hub");

  global_action(kShowHandler, [this] { OnActivityWndShow(); });
  global(kItemClickHandler, [this](const Args& a) {
    OnUpdateActInfo(Event(a).window());
  });
  global_action(kJoinHandler, [this] { OnActivityJoin(); });
  refresh_ = timer(kTimer, [this](std::int64_t) { OnActivityWndTimer(); });

  hub_->set_window_init(ActivityClient::kActModule, [this](host::IWindow& w) { ActivityWndInit(w); });
}

// The window is kept only once every control is found, so a layout that lacks one leaves a tab
// whose handlers do nothing.
void ActivityActWnd::ActivityWndInit(host::IWindow& wnd) {
  thisWnd_ = nullptr;
  bind(wnd, host::XWIN_EVENT_SHOW, kShowHandler);

  scrollmgr_ = need<host::IScrollMgr>(wnd, "huodong_scrollmgr");
  on(*scrollmgr_, host::XWIN_EVENT_CHUNK_TO, [this](const Event&) { OnActivityWndChunkTo(); });
  // The list's pages are the panels of "huodong_mgr"; each page holds its items in a panel
  // manager of the same name. Pages and items pass their drags on to the scroll manager.
  host::IPanelMgr& page_mgr = need<host::IPanelMgr>(*scrollmgr_, "huodong_mgr");
  pages_.clear();
  actPanelList_.clear();
  for (int p = 0, pages = page_mgr.GetPanelCount(); p < pages; ++p) {
    host::IWindow* page = page_mgr.GetPanelWnd(p);
    if (!page) continue;
    page->SetEventToWindow(scrollmgr_);
    pages_.push_back(hold(*page));
    host::IPanelMgr& items = need<host::IPanelMgr>(*page, "huodong_mgr");
    for (int i = 0, n = items.GetPanelCount(); i < n; ++i) {
      host::IWindow* item = items.GetPanelWnd(i);
      if (!item) continue;
      item->SetEventToWindow(scrollmgr_);
      bind(*item, host::XWIN_EVENT_CLICK, kItemClickHandler);
      actPanelList_.push_back(
          Slot{hold(*item), need<host::ILabel>(*item, "act_name"), need<host::ILabel>(*item, "act_status"),
               need<host::IStaticBitmap>(*item, "act_icon"), need<host::IStaticBitmap>(*item, "selected")});
    }
  }

  pointList_.collect(need<host::IPanelMgr>(wnd, "pointMgr"), name());
  OnActivityWndChunkTo();

  reward_.collect(wnd, name());
  activity_status_ = need<host::ILabel>(wnd, "activity_status");
  activity_name_ = need<host::ILabel>(wnd, "activity_name");
  time_left_ = need<host::ILabel>(wnd, "time_left");
  join_level_ = need<host::ILabel>(wnd, "join_level");
  join_time_ = need<host::IHtml>(wnd, "join_time");
  act_des_ = need<host::IHtml>(wnd, "act_des");
  transmit_ = need<host::IButton>(wnd, "transmit");
  bind(*transmit_, host::XWIN_EVENT_CLICK, kJoinHandler);
  thisWnd_ = hold(wnd);

  // Runs for the life of the client; it acts only while the tab is on screen with a selection.
  refresh_.start(kWndID, kTimerPeriodMs);
}

// ---- window handlers ----------------------------------------------------------------------------

void ActivityActWnd::OnActivityWndShow() {
  if (thisWnd_.empty()) return;
  if (!activityList_) {
    // The records never change, so the list is settled once.
    activityList_ = merged_events();
    seconds_.assign(activityList_->size(), 0);
  }
  const std::vector<TimedEvent>& events = *activityList_;
  for (std::size_t i = 0; i < actPanelList_.size(); ++i) {
    const Slot& slot = actPanelList_[i];
    if (i >= events.size()) {
      slot.panelwnd->SetVisible(false);
      continue;
    }
    const ActivityInfo& record = *events[i].info;
    slot.actName->setText(record.activityName);
    slot.actIcon->SetBitmap(icon_of(record.activityID));
    slot.actSelect->SetVisible(false);
    slot.panelwnd->SetVisible(true);
  }

  const std::size_t filled = filled_slots();
  const std::size_t pages = std::max<std::size_t>(1, (filled + eachPageCount - 1) / eachPageCount);
  for (std::size_t p = 0; p < pages_.size(); ++p)
    pages_[p]->SetVisible(p < pages);
  pointList_.show_first(pages > 1 ? pages : 0);  // one page: no dot

  // The list stays at the page where it stood.
  if (!actPanelList_.empty()) OnUpdateActInfo(*actPanelList_.front().panelwnd);
  OnActivityWndTimer();
}

// A window that is no item showing an event selects nothing: the selection and the details stay.
void ActivityActWnd::OnUpdateActInfo(const host::IWindow& wnd) {
  if (thisWnd_.empty() || !host().core().getHero() || !activityList_) return;
  const std::size_t filled = filled_slots();
  std::size_t chosen = filled;
  for (std::size_t i = 0; i < filled; ++i)
    if (actPanelList_[i].panelwnd == &wnd) chosen = i;
  if (chosen == filled) return;

  currentIndex_ = chosen;
  for (std::size_t i = 0; i < actPanelList_.size(); ++i)
    actPanelList_[i].actSelect->SetVisible(i == chosen);

  const TimedEvent& event = (*activityList_)[chosen];
  const ActivityInfo& record = *event.info;
  join_level_->setText(hub_->FormatLevel(record.activityLevel).value_or(std::string()));
  act_des_->Clear();
  act_des_->ParseContext(record.activityDesc);
  join_time_->Clear();
  join_time_->ParseContext(join_time_text(event));
  reward_.draw(record.activityReward, RewardSlots::IconForm::ById);
  // The level range and today's count decide; the time of day does not.
  transmit_->SetEnabled(hub_->IsCanJoinActivity(record));
}

void ActivityActWnd::OnActivityJoin() {
  if (!currentIndex_ || !host().API_IsWindowVisible(kOnScreenPath)) {
    trace_error(kNoSelection);
    return;
  }
  hub_->ActivityTransmit((*activityList_)[*currentIndex_].info->activityID);
}

void ActivityActWnd::OnActivityWndChunkTo() {
  if (!scrollmgr_.empty()) pointList_.press(scrollmgr_->GetChunkNo());
}

void ActivityActWnd::OnActivityWndTimer() {
  if (!currentIndex_ || !host().API_IsWindowVisible(kOnScreenPath)) return;
  const std::vector<TimedEvent>& events = *activityList_;
  // The next to start: the fewest seconds above 0, the first in list order among equals. An event
  // running now (0 seconds) never qualifies.
  std::optional<std::size_t> next;
  ActivityClient::TimeLeft next_left;
  for (std::size_t i = 0; i < events.size(); ++i) {
    ActivityClient::TimeLeft left = hub_->GetActivityTimeLeft(events[i].activityTimeList);
    seconds_[i] = left.seconds;
    if (left.seconds > 0 && (!next || left.seconds < next_left.seconds)) {
      next = i;
      next_left = std::move(left);
    }
  }
  if (!next) {
    trace_error(kNoNextEvent);
  } else {
    activity_name_->setText(events[*next].info->activityName);
    activity_status_->SetVisible(true);
    time_left_->setText(next_left.text);
  }
  for (std::size_t i = 0, filled = filled_slots(); i < filled; ++i)
    actPanelList_[i].actStatus->SetVisible(seconds_[i] == 0);
}

// ---- helpers ------------------------------------------------------------------------------------

std::vector<ActivityActWnd::TimedEvent> ActivityActWnd::merged_events() const {
  std::vector<TimedEvent> events;
  const ActivityConfigAPI* records = hub_->records();
  if (!records) return events;
  // The first row of an id stands for it; every row adds its spans, in row order.
  for (const ActivityInfo* record : records->GetAllActivityInfoByActivityType(kTimedEventType)) {
    auto it = std::find_if(events.begin(), events.end(), [id = record->activityID](const TimedEvent& e) {
      return e.info->activityID == id;
    });
    if (it == events.end()) it = events.insert(events.end(), TimedEvent{record, {}});
    it->activityTimeList.insert(it->activityTimeList.end(), record->activityTime.begin(),
                                record->activityTime.end());
  }
  std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
    if (a.info->activityPriority != b.info->activityPriority)
      return a.info->activityPriority < b.info->activityPriority;
    return first_of(a.info->activityTime) < first_of(b.info->activityTime);
  });
  return events;
}

std::size_t ActivityActWnd::filled_slots() const noexcept {
  return activityList_ ? std::min(actPanelList_.size(), activityList_->size()) : 0;
}

// The spans two to a line: the first of a pair as it is, the second after four spaces and before
// a line break; then the weekdays' text keys between parentheses, each followed by a space.
std::string ActivityActWnd::join_time_text(const TimedEvent& event) const {
  std::string out;
  if (const std::optional<std::vector<std::string>> spans = hub_->FormatTimes(event.activityTimeList)) {
    for (std::size_t k = 0; k < spans->size(); ++k) {
      if (k % 2 == 0) {
        out += (*spans)[k];
      } else {
        out += "    ";
        out += (*spans)[k];
        out += "#(br,1)";
      }
    }
  }
  const std::vector<std::int64_t>& week = event.info->activityWeek;
  if (!week.empty()) {
    out += " (";
    for (const std::string& day : ActivityClient::FormatWeek(week)) {
      out += day;
      out += ' ';
    }
    out += ')';
  }
  return out;
}

}  // namespace fl::activity

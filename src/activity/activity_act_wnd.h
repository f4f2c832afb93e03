// The module `Data/Scp/logic/window/activity/activity_act_wnd`: the timed events tab of the
// activity centre (window 879, tab 4), the record `activitywnd`. One entry per timed event with the
// time spans of all its rows merged, in pages of six with page dots; markers on the events running
// now; the event that starts next with its countdown; the level range, times, weekdays,
// description and rewards of the selected event; and joining it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activity/tab_parts.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

class ActivityClient;
struct ActivityInfo;

/// The timed events tab: its pages of events, the next event to start, the selected event, joining.
class ActivityActWnd : public core::Module {
 public:
  /// The activity type of timed events.
  static constexpr std::int64_t kTimedEventType = 3;
  /// Events on one page of the list (`eachPageCount`).
  static constexpr std::size_t eachPageCount = 6;
  /// The refresh timer: its callback, id (the tab's window) and period.
  static constexpr std::string_view kTimer = "OnActivityWndTimer";
  static constexpr host::WindowId kWndID = 879;
  static constexpr std::int64_t kTimerPeriodMs = 10000;
  /// The tab on screen: the centre's frame and the tab both shown.
  static constexpr std::string_view kOnScreenPath = "866/879";
  /// The event icons by activity id (`actIconMap`).
  struct EventIcon {
    std::int64_t activity_id;
    std::string_view image;
  };
  static constexpr std::array<EventIcon, 6> actIconMap = {{{8, "Activity/warmblood_icon.png"},
                                                           {10, "Activity/killmonster_icon.png"},
                                                           {22, "Activity/snow_icon.png"},
                                                           {23, "Activity/landwar_icon.png"},
                                                           {24, "Activity/zhengba_icon.png"},
                                                           {25, "Activity/guard_icon.png"}}};

  /// A timed event: the record of its id's first row, with the spans of all its rows in row order.
  struct TimedEvent {
    const ActivityInfo* info;
    std::vector<std::int64_t> activityTimeList;
  };

  using Module::Module;
  /// Publishes the handlers and gives the hub the tab's init.
  void load() override;

  /// The tab's init: binds the show handler, the list's position, the items and `transmit`,
  /// collects the dots, the rewards and the details, and starts the refresh timer.
  void ActivityWndInit(host::IWindow& wnd);
  /// The tab's show handler: builds the merged list on the first show, fills the pages, selects
  /// the first event and refreshes.
  void OnActivityWndShow();
  /// An item's click (`wnd` the item panel): shows the details of its event.
  void OnUpdateActInfo(const host::IWindow& wnd);
  /// `transmit`'s click: joins the selected event.
  void OnActivityJoin();
  /// The list's position changed: the dot of the current page is pressed, the others released.
  void OnActivityWndChunkTo();
  /// The refresh (every 10 s, and at the end of every show): the next event to start and the
  /// running markers, while the tab is on screen and has a selection.
  void OnActivityWndTimer();

  /// The merged events in list order, or null before the first show.
  const std::vector<TimedEvent>* activityList() const noexcept {
    return activityList_ ? &*activityList_ : nullptr;
  }
  /// The selected event's position in the list, or nothing before the first selection.
  std::optional<std::size_t> currentIndex() const noexcept { return currentIndex_; }
  /// The `join_time` text of an event: its spans two to a line, then its weekdays.
  std::string join_time_text(const TimedEvent& event) const;

 private:
  struct Slot {
    core::Ref<host::IWindow> panelwnd;
    core::Ref<host::ILabel> actName;
    core::Ref<host::ILabel> actStatus;
    core::Ref<host::IStaticBitmap> actIcon;
    core::Ref<host::IStaticBitmap> actSelect;
  };

  std::vector<TimedEvent> merged_events() const;
  std::size_t filled_slots() const noexcept;

  ActivityClient* hub_ = nullptr;
  core::Ref<host::IWindow> thisWnd_;
  core::Ref<host::IScrollMgr> scrollmgr_;
  std::vector<core::Ref<host::IWindow>> pages_;  // the page panels of the list
  std::vector<Slot> actPanelList_;
  PositionDots pointList_;
  RewardSlots reward_;
  core::Ref<host::ILabel> activity_status_;
  core::Ref<host::ILabel> activity_name_;
  core::Ref<host::ILabel> time_left_;
  core::Ref<host::ILabel> join_level_;
  core::Ref<host::IHtml> join_time_;
  core::Ref<host::IHtml> act_des_;
  core::Ref<host::IButton> transmit_;
  core::TimerHook refresh_;

  std::optional<std::vector<TimedEvent>> activityList_;  // built at the first show
  std::optional<std::size_t> currentIndex_;
  std::vector<std::int64_t> seconds_;  // each event's seconds to its next span, reused by the refresh
};

}  // namespace fl::activity

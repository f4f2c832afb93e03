// The module `Data/Scp/logic/window/activity/activity_boss_wnd`: the bosses tab of the activity
// centre (window 880, tab 5), the record `activityBosswnd`. Two scrolling lists, the elite bosses
// and the world bosses, each boss with its level, a preview and whether it is alive or when it
// revives; the selected boss's details and rewards; and travelling to it. The server tells which
// bosses are alive ("getinfo" of "activity_info", asked at every show); between two replies the tab
// counts the revive times down itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "activity/tab_parts.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

class ActivityClient;
struct ActivityInfo;

/// The bosses tab: the elite and world lists, their countdowns, the selected boss and travelling.
class ActivityBossWnd : public core::Module {
 public:
  /// The activity types of world and elite bosses.
  static constexpr std::int64_t kWorldBossType = 4;
  static constexpr std::int64_t kEliteBossType = 5;
  /// The redraw timer: its callback, id (the tab's window) and period.
  static constexpr std::string_view kTimer = "OnActivityBossWndTimer";
  static constexpr host::WindowId kWndID = 880;
  static constexpr std::int64_t kTimerPeriodMs = 10000;
  /// The tab on screen: the centre's frame and the tab both shown.
  static constexpr std::string_view kOnScreenPath = "866/880";
  /// What the revive countdown starts with.
  static constexpr std::string_view kRelivePrefix = "复活：";

  using Module::Module;
  /// Publishes the handlers and gives the hub the tab's init and its redraw after a status reply.
  void load() override;

  /// The tab's init: binds the show handler, both lists' positions and slots, the rewards and
  /// `transmit`, and starts the redraw timer.
  void ActivityBossWndInit(host::IWindow& wnd);
  /// The tab's show handler: asks for the bosses' status, builds the lists on the first show,
  /// moves both lists to their first position and selects the first elite boss.
  void OnActivityBossWndShow();
  /// A click on a boss slot (`wnd` its panel): selects its boss; every other highlight goes off.
  void OnUpdateBossInfo(const host::IWindow& wnd);
  /// The redraw (every 10 s, and after a status reply that lists a boss), while the tab is on screen.
  void OnActivityBossWndTimer();
  /// A list's position changed: its dots follow and it is redrawn.
  void OnEliteBossWndChunkTo();
  void OnWorldBossWndChunkTo();

  /// The selected boss, or null before the first selection.
  const ActivityInfo* selectBossInfo() const noexcept { return selectBossInfo_; }
  /// The sorted bosses of each list, or null before the first show.
  const std::vector<const ActivityInfo*>* eliteBossList() const noexcept { return bosses_of(elite_); }
  const std::vector<const ActivityInfo*>* worldBossList() const noexcept { return bosses_of(world_); }

 private:
  struct BossSlot {
    core::Ref<host::IWindow> panelwnd;
    core::Ref<host::ILabel> level;
    core::Ref<host::ILabel> statusLive;
    core::Ref<host::ILabel> statusDead;
    core::Ref<host::ILabel> relive;
    core::Ref<host::ILabel> highlight;
    core::Ref<host::ICreaturePreview> preview;
  };
  struct BossList {
    bool world;                  // which countdown rule it follows
    core::Ref<host::IScrollMgr> scroll;    // null when the layout lacks it
    core::Ref<host::IPanelMgr> point_mgr;  // likewise
    std::vector<BossSlot> slots;
    PositionDots dots;
    std::optional<std::vector<const ActivityInfo*>> bosses;  // built at the first show
  };
  class ReliveText;

  static const std::vector<const ActivityInfo*>* bosses_of(const BossList& list) noexcept {
    return list.bosses ? &*list.bosses : nullptr;
  }
  void collect(host::IWindow& wnd, BossList& list, std::string_view scroll, std::string_view points,
               void (ActivityBossWnd::*chunk_to)());
  void chunk_to(BossList& list);
  void redraw(BossList& list);
  bool count_down(const ActivityInfo& boss, bool world, std::int64_t now, ReliveText& text);
  std::int64_t spawn_time(const ActivityInfo& boss) const;

  ActivityClient* hub_ = nullptr;
  core::Ref<host::IWindow> thisWnd_;
  BossList elite_{false, nullptr, nullptr, {}, {}, {}};
  BossList world_{true, nullptr, nullptr, {}, {}, {}};
  RewardSlots rewardViewBoxList_;
  core::Ref<host::ILabel> BossName_;
  core::Ref<host::ILabel> selectBossLevel_;
  core::Ref<host::ILabel> birthplace_;
  core::TimerHook redraw_;
  const ActivityInfo* selectBossInfo_ = nullptr;
};

}  // namespace fl::activity

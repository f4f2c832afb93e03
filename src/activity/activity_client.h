// The module `Data/Scp/logic/window/activity/activity_client`: the hub `ActivityClient` of the
// activity centre. It loads the walk-target table and the centre's window modules, builds the
// centre's frame (window 866) and its five tab windows and hands each to its module, handles the
// message module "activity_info", and keeps the rules every tab shares: daily counts and caps, who
// may join, the time left until an activity opens, joining by teleport, on foot or by a special
// route into another feature's window, and the formatters of levels, times and weekdays.
//
// The window modules of the centre are built by later work; each gives the hub what it needs from
// it (its init, the main window's tab registration, the dungeons tab's help-finish handling, the
// bosses tab's redraw) through the `set_*` hooks at the end of its own load. The hub calls a hook
// only when the table has a loader for its module, and a built module that left its hook unset is
// an error line, never a silent skip.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "activity/activity_config.h"
#include "activity/activity_config_api.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The activity hub: the centre's windows, the "activity_info" protocol and the shared rules.
class ActivityClient : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/activity/activity_client";
  /// The message module the hub owns in both directions (the ladder page's "lmcd" goes out on it).
  static constexpr std::string_view kModule = "activity_info";
  /// The layout of the centre's windows.
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Activity.scp";
  /// The centre's frame.
  static constexpr host::WindowId kMainWnd = 866;

  /// The window modules of the centre, in the order the hub loads them.
  static constexpr std::string_view kMainWndModule = "Data/Scp/logic/window/activity/activity_main_wnd";
  static constexpr std::string_view kRiChangModule = "Data/Scp/logic/window/activity/activity_richang_wnd";
  static constexpr std::string_view kCopyModule = "Data/Scp/logic/window/activity/activity_copy_wnd";
  static constexpr std::string_view kActModule = "Data/Scp/logic/window/activity/activity_act_wnd";
  static constexpr std::string_view kBossModule = "Data/Scp/logic/window/activity/activity_boss_wnd";
  static constexpr std::string_view kGuideModule = "Data/Scp/logic/window/activity/activity_guide_wnd";

  /// The teleport charm (`chuansongfu_GoodsID`) and the demon-slayer task (`chumo_taskID`).
  static constexpr host::GoodsId chuansongfu_GoodsID = 24053;
  static constexpr std::int64_t chumo_taskID = 2001;
  /// The PvP activity window and its page event (param1 the page).
  static constexpr host::WindowId kPvpActWnd = 1028;
  static constexpr std::int64_t kPvpActPageEvent = 10280;

  /// Player-visible texts.
  static constexpr std::string_view kLevelRefusal = "您目前的等级暂不能参加该活动";
  static constexpr std::string_view kNoChumoTask = "您当前没有除魔令的任务。";
  static constexpr std::string_view kNeedVipOrCharm = "成为VIP或消耗传送符才能传送";
  static constexpr std::string_view kCharmQuestion = "本次飞行需要使用一个传送灵符，确定要飞行？";

  /// The frame picture of each reward quality 1 to 5 (`Quality`).
  static constexpr std::array<std::string_view, 5> kQuality = {
      "Common/ViewBox/pin_zhi__you_xiu.png", "Common/ViewBox/pin_zhi__jing_zhi.png",
      "Common/ViewBox/pin_zhi__zhuo_yue.png", "Common/ViewBox/pin_zhi__chuan_shuo.png",
      "Common/ViewBox/pin_zhi__shen_gong.png"};

  /// A boss's status as the server last told it (`bossStatusList`).
  struct BossStatus {
    bool islive = false;                       ///< false also when the server left it out
    std::optional<std::int64_t> nextLiveTime;  ///< absolute virtual time of the next appearance
  };
  /// Today's count of an activity and its daily cap (-1: unlimited).
  struct JoinCount {
    std::int64_t count = 0;
    std::int64_t cap = -1;
    /// Whether the count leaves room: no cap, or a count other than the cap (a count above the
    /// cap does not bar: the server decides, the client only stops at the cap itself).
    bool has_room() const noexcept { return cap == -1 || count != cap; }
    friend bool operator==(const JoinCount&, const JoinCount&) = default;
  };
  /// The time until an activity can next be joined: its text and seconds (0 while it runs).
  struct TimeLeft {
    std::string text;
    std::int64_t seconds = 0;
    friend bool operator==(const TimeLeft&, const TimeLeft&) = default;
  };

  using Module::Module;
  /// Loads the sub-modules, builds the centre's windows, registers "activity_info" and the globals.
  void load() override;
  /// The routes of "activity_info", each with a sample; any other code is ignored without a trace.
  static const core::Route<ActivityClient> kRoutes[];

  // ---- the records and the walk targets (the modules that hold them; null when not loaded) ----
  /// The activity records' module.
  ActivityConfigAPI* records() const { return rt().module<ActivityConfigAPI>(); }
  /// The walk-target table's module.
  ActivityConfig* walk_targets() const { return rt().module<ActivityConfig>(); }

  // ---- counting and rules ---------------------------------------------------------------------
  /// Today's count of a daily counter: the count property when the last-time property falls on
  /// today of virtual time, else 0; 0 without a hero.
  std::int64_t API_GetActivityAlreadyTimes(host::enProp countProp, host::enProp lasttimeProp) const;
  /// The larger of the hero's VIP and temporary VIP levels; 0 without a hero.
  int GetRealVipLevel() const;
  /// Today's count and the daily cap of an activity; (0, -1) without a hero.
  JoinCount GetActivityCanJoinCount(const ActivityInfo& record) const;
  /// Today's count and the daily cap of an activity for a hero the caller has already fetched.
  JoinCount GetActivityCanJoinCount(const host::IHero& hero, const ActivityInfo& record) const;
  /// Whether the hero's level lies in the range and today's count is not the cap.
  bool IsCanJoinActivity(const ActivityInfo& record) const;
  /// The same rule from a level and a count the caller has already read.
  static bool IsCanJoinActivity(const ActivityInfo& record, std::int64_t level,
                                const JoinCount& count) noexcept {
    return record.holds_level(level) && count.has_room();
  }
  /// The time until spans (groups of four numbers) can next be joined today or tomorrow.
  TimeLeft GetActivityTimeLeft(std::span<const std::int64_t> spans) const;

  // ---- formatters ------------------------------------------------------------------------------
  /// What a count reads for an activity without a daily cap.
  static constexpr std::string_view kUnlimited = "无限制";
  /// "3/10": today's count against a daily cap; `kUnlimited` without a cap.
  static std::string FormatCount(std::int64_t count, std::optional<std::int64_t> cap);
  /// "1小时5分钟" from seconds (negative seconds read 0); nothing gives the empty text.
  static std::string FormatTimeBySec(std::optional<std::int64_t> seconds);
  /// "≥30" or "20-39"; nothing for a range of other than two numbers ("FormatLevel error").
  std::optional<std::string> FormatLevel(std::span<const std::int64_t> range) const;
  /// "09:05-10:30"; nothing for a group of other than four numbers ("FormatTime error").
  std::optional<std::string> FormatTime(std::span<const std::int64_t> group) const;
  /// One text per complete group; nothing for fewer than four numbers ("FormatTimes error").
  std::optional<std::vector<std::string>> FormatTimes(std::span<const std::int64_t> spans) const;
  /// One text key per weekday ("@activity_week_3@").
  static std::vector<std::string> FormatWeek(std::span<const std::int64_t> weekdays);
  /// The frame picture of a reward quality; empty for 0 and anything outside 1 to 5.
  static std::string_view Quality(std::int64_t quality) noexcept;

  // ---- membership ------------------------------------------------------------------------------
  /// Whether some element of a list equals a value.
  static bool IsInTable(std::span<const std::int64_t> list, std::int64_t value) noexcept;
  /// The by-name form: nothing as the list traces "IsInTable error got t nil" and gives false.
  bool IsInTable(const Value& list, const Value& value) const;

  // ---- joining ---------------------------------------------------------------------------------
  /// Joins by teleport or by a special route; `bUseGoods`: the player agreed to spend a charm.
  void ActivityTransmit(std::optional<std::int64_t> activityID, bool bUseGoods = false);
  /// The charm question's answer (the box names the activity): the first button teleports, any other walks.
  void ActivityTransmitCallBack(const core::BoxAnswer& b);
  /// Joins on foot or by a special route; nothing without a hero.
  void ActivityWalk(std::int64_t activityID);

  // ---- the centre's windows and caches --------------------------------------------------------
  /// The centre's frame (866), or null before the hub built it.
  const core::Ref<host::IWindow>& centre() const noexcept { return windows_[0]; }
  /// The tab window of a tag (1 dungeons, 2 daily, 3 guide, 4 timed events, 5 bosses), or null.
  core::Ref<host::IWindow> tab(std::int64_t tag) const noexcept;
  /// Hides the centre (`OnActivityMainWndClose`).
  void close_centre() const;
  /// The stamp of the last "getinfo" reply (`updateTime`), sent back with the next request.
  std::int64_t updateTime() const noexcept { return updateTime_; }
  /// The most boss statuses kept while no activity table is loaded to name the known ids.
  static constexpr std::size_t kMaxBossStatuses = 256;
  /// The boss status cache by activity id (`bossStatusList`); the bosses tab also writes it.
  std::map<std::int64_t, BossStatus>& bossStatusList() noexcept { return bossStatusList_; }
  const std::map<std::int64_t, BossStatus>& bossStatusList() const noexcept { return bossStatusList_; }

  // ---- what the centre's window modules give the hub (at the end of their load) ----------------
  /// A window module's init, which takes the window the hub built for it.
  void set_window_init(std::string_view module_path, std::function<void(host::IWindow&)> init);
  /// The main window's tab registration (`ActivityMainWndSubWnd` (tag, window)).
  void set_tab_registration(std::function<void(std::int64_t tag, host::IWindow&)> add);
  /// The dungeons tab's help-finish list (`activity_list` of "setHelpFinishInfo") and its refresh
  /// after "helpfinishsuccess".
  void set_help_finish(std::function<void(const core::MsgList&)> list, std::function<void()> success);
  /// The bosses tab's redraw after a status reply that lists a boss (`OnActivityBossWndTimer`).
  void set_boss_refresh(std::function<void()> refresh);

  // ---- the message handlers ------------------------------------------------------------------
  /// "getActCfg": the walk-target table, read whole before it replaces the old one.
  void on_get_act_cfg(const core::Msg& msg);
  /// "getinfo": the boss status update.
  void UpdateInfo(const core::Msg& msg);
  /// "closewnd": hides the centre.
  void on_close_wnd(const core::Msg& msg);
  /// "setHelpFinishInfo": the dungeons tab's help-finish list.
  void SetHelpFinsh(const core::Msg& msg);
  /// "helpfinishsuccess": the dungeons tab refreshes the selected dungeon.
  void on_help_finish_success(const core::Msg& msg);

 private:
  struct CentreWindow;
  static const CentreWindow kCentreWindows[6];

  std::int64_t times_today(const host::IHero& hero, host::enProp countProp, host::enProp lasttimeProp) const;
  static int real_vip_level(const host::IHero& hero);
  bool open_arena(std::int64_t activityID);
  // The hook of the module of a centre window, or null: a module the table does not build gives
  // null silently, a built one whose hook is unset gives null with an error line.
  template <class F>
  const F* hook(std::size_t window, const F& fn, std::string_view what) const;

  std::int64_t updateTime_ = 0;
  // By activity id: only ids of the activity table (at most kMaxBossStatuses without a table).
  std::map<std::int64_t, BossStatus> bossStatusList_;
  // A boss status row of a reply, read whole before any applies.
  struct StatusRow {
    std::int64_t actid = 0;
    bool islive = false;
    std::optional<std::int64_t> nexttime;
  };
  static constexpr auto kStatusRow = core::row_reader<StatusRow>(core::required("actid", &StatusRow::actid),
                                                                  core::optional("islive", &StatusRow::islive),
                                                                  core::optional("nexttime", &StatusRow::nexttime));
  std::vector<StatusRow> status_rows_;
  std::string line_;  // a trace line as it is written, its storage kept
  std::array<core::Ref<host::IWindow>, 6> windows_;  // as kCentreWindows
  std::array<bool, 6> built_{};                                   // whether each one's module is built
  std::map<std::string, std::function<void(host::IWindow&)>, std::less<>> inits_;  // by module path
  std::function<void(std::int64_t, host::IWindow&)> add_tab_;
  std::function<void(const core::MsgList&)> help_finish_list_;
  std::function<void()> help_finish_success_;
  std::function<void()> boss_refresh_;
};

}  // namespace fl::activity

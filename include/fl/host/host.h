// The host client as the feature layer sees it: one root object that hands out the host's
// services under the names the host gives them, plus the host's global `API_*` functions.
//
// An embedding client implements these classes over its own engine and passes the root to
// `fl::Layer`. The simulated host (src/sim) implements them in memory.
//
// Rulings:
// - `createWindow` with an id that already stands under that parent replaces the old window and
//   its whole subtree (window.h); a layout that the host lacks gives null.
// - Guidance triggers (`API_RegisterWinTrigger`, `API_RegisterEventTrigger`) are one-shot: they
//   call their named global once (with no arguments) at the next matching show, click or hide of
//   the window at the path, or the next guidance event, and are then gone. A trigger registered
//   while triggers fire waits for the next event. A window's own show handlers run before its show
//   triggers. A click on a control is also a mouse-up for the guidance triggers: the control's own
//   click handlers run, then the `enFreshmanHelpEvent_GlobalMouseUp` triggers pending before the
//   click, then the click triggers pending before it. So a step's clearing trigger (a mouse-up
//   naming the step that removes the highlight) fires before the click starts the next step, and
//   the next step's highlight and its own clearing trigger wait for the next mouse-up.
// - `API_UnregisterAllWinTrigger(group)` drops the triggers of that group only.
// - A highlight (`API_ShowWndRect`, `API_ShowWndRect2`, `API_ShowGoodsRect`) replaces the one
//   shown before and names its target by path or goods id; `API_RemoveScreenEffect` removes it.
// - Timers: keyed by (callback name, id); `setTimer` on a running key restarts it; `killTimer` of
//   a key not running does nothing; the callback gets the id; due timers fire in due order as the
//   clock advances.
// - Clock: `GetDays(a, b)` counts calendar days in the host's time zone (0 on the same day, so
//   `GetDays` and `IsSameDay` agree); `GetWeekDay` numbers 0 Sunday to 6 Saturday; local-time texts
//   use the host's time zone.
// - Calendar range: the calls that turn a time into calendar fields or text (`FormatLocalTime`,
//   `GetTimeStruct`) take times from `kCalendarFirst` to `kCalendarLast` (1970-01-01 00:00:00 to
//   9999-12-31 23:59:59 UTC). A time outside is the caller's fault; the layer checks every time a
//   server sends before it hands one over (`in_calendar`), and shows none outside. The other clock
//   calls answer any 64-bit time without overflowing.
// - `API_ShowMessageBox` style 0x0080 answers `WE_AW_MSGOK` (or any other button code the player
//   gives), style 256 `WE_AW_MSGYES` or `WE_AW_MSGNO`, style 0x0001 has no callback.
// - A popup list calls its named global only when an entry is picked (closing it calls nothing);
//   it then hides. `CreatePopupListWnd` on a parent replaces that parent's earlier popup list.
// - Rich-text links are the host's to carry out; nothing the layer hands over is run as code.
// - Short-form `AlignWindow` codes (the simulated host's reading): 0 left edges together, 1 the
//   window's left edge on the reference's right edge, 9 centred vertically on the reference; the
//   offset moves along x for 0 and 1, along y for 9. The long form's four numbers are (x offset,
//   second x number, y offset, second y number); the second numbers and the flag pass through.
#pragma once

#include <cstdint>
#include <string_view>

#include "fl/host/game.h"
#include "fl/host/types.h"
#include "fl/host/window.h"
#include "fl/value.h"

namespace fl::host {

/// `core`: window building, the hero, goods records, the script engine.
class ICore {
 public:
  virtual ~ICore() = default;
  /// Builds a top-level window on the desktop from a layout file under an id.
  virtual IWindow* createWindow(std::string_view layout_path, WindowId id) = 0;
  /// Builds a window as a child of `parent` (the `false, parent` form; `false` alone: on the desktop).
  virtual IWindow* createWindow(std::string_view layout_path, WindowId id, bool top_level,
                                IWindow* parent = nullptr) = 0;
  /// A new control of a host class (`XButton`, `XLabel`, `XPanelMgr`, ...) for the builder, or null.
  virtual IWindow* newControl(std::string_view class_name, WindowId id) = 0;
  /// The local hero, or null before login.
  virtual IHero* getHero() = 0;
  /// A static goods record, or null for an unknown goods.
  virtual const GoodsConfig* getGoodsConfig(GoodsId goods) = 0;
  /// A static equipment record, or null.
  virtual const EquipConfig* getEquipConfig(GoodsId goods) = 0;
  /// A static monster record, or null.
  virtual const MonsterConfig* getMonsterConfig(std::int64_t monster_id) = 0;
  /// The engine that serves CSV tables.
  virtual IScriptEngine* getScripEngine() = 0;
  /// The decimal text of a 64-bit object id back to the id (the none id for bad text).
  virtual UID strToUID(std::string_view text) = 0;
  /// The hero's object id.
  virtual UID getHeroUID() = 0;
};

/// `g_pGlobal`: the server channel and the host's sub-objects.
class IGlobal {
 public:
  virtual ~IGlobal() = default;
  /// Sends one script message (a JSON object text) to the game server.
  virtual void SendScriptMsg(std::string_view json_text) = 0;
  /// The goods client.
  virtual IGoodsClient& GetGoodsClient() = 0;
  /// The main interface.
  virtual IMainUI& GetMainUI() = 0;
  /// The crafting system (owner ours).
  virtual IWorkSkillSystem& GetWorkSkillSystem() = 0;
  /// The resource manager.
  virtual IResourceMgr& GetResourceMgr() = 0;
  /// The host's own activity client.
  virtual IHostActivityClient& GetActivityClient() = 0;
  /// The pet system.
  virtual IPetSystem& GetPetSystem() = 0;
  /// The keyword filter.
  virtual IKeywordFilter& GetKeywordFilter() = 0;
  /// The client world.
  virtual IClientWorld& GetClientWorld() = 0;
  /// The event server.
  virtual IEventServer& GetEventServer() = 0;
};

/// `WndSystem`: windows by id.
class IWndSystem {
 public:
  virtual ~IWndSystem() = default;
  /// Shows (1) or hides (0) the window with an id; an unknown id does nothing.
  virtual void ShowWnd(WindowId id, int show) = 0;
  /// Shows a hidden window or hides a shown one.
  virtual void ToggleWnd(WindowId id) = 0;
  /// Whether the window with an id is shown.
  virtual bool IsWindowVisible(WindowId id) = 0;
  /// Sends a window event (event id, two parameters) to the window with an id.
  virtual void OnEvent(WindowId id, std::int64_t event_id, std::int64_t param1, std::int64_t param2) = 0;
  /// The game desktop.
  virtual IDesktop& GetGameDesktop() = 0;
  /// A new popup list on a parent window (replacing that parent's earlier one).
  virtual IPopupList* CreatePopupListWnd(IWindow* parent) = 0;
};

/// A window given by pointer or by id (top-level), as the short form of `AlignWindow` takes it.
struct WindowOrId {
  /// By pointer.
  WindowOrId(IWindow* w) noexcept : window(w) {}
  /// By id of a top-level window.
  WindowOrId(WindowId i) noexcept : id(i) {}
  IWindow* window = nullptr;
  WindowId id = 0;
};

/// `XWinUtil`: placing windows against one another.
class IXWinUtil {
 public:
  virtual ~IXWinUtil() = default;
  /// Places `window` against `reference` by a horizontal and a vertical rule, then offsets it.
  virtual void AlignWindow(IWindow* reference, IWindow* window, enXUAlign horizontal, enXUAlign vertical,
                           int dx = 0, int dy = 0) = 0;
  /// The long form: (x offset, second x number, y offset, second y number, flag).
  virtual void AlignWindow(IWindow* reference, IWindow* window, enXUAlign horizontal, enXUAlign vertical,
                           int dx, int dx2, int dy, int dy2, bool flag) = 0;
  /// The short form with a host alignment code (0, 1, 9) and an offset.
  virtual void AlignWindow(WindowOrId reference, WindowOrId window, int code, int offset = 0) = 0;
};

/// The first and last time the host's calendar calls take (see the header comment).
inline constexpr std::int64_t kCalendarFirst = 0;
inline constexpr std::int64_t kCalendarLast = 253402300799;
/// Whether a time lies within the host's calendar range.
inline constexpr bool in_calendar(std::int64_t t) noexcept { return t >= kCalendarFirst && t <= kCalendarLast; }

/// The virtual clock (`GetInstance` of `XDate`), in seconds.
class IXDate {
 public:
  virtual ~IXDate() = default;
  /// The current virtual time in seconds.
  virtual std::int64_t GetCurrentVTime() = 0;
  /// Whether two times fall on one calendar day.
  virtual bool IsSameDay(std::int64_t t1, std::int64_t t2) = 0;
  /// Calendar days from `earlier` to `later` (0 on the same day).
  virtual std::int64_t GetDays(std::int64_t earlier, std::int64_t later) = 0;
  /// Whether a time falls on the current day.
  virtual bool IsToday(std::int64_t t) = 0;
  /// The day of the week of the current time, 0 Sunday to 6 Saturday.
  virtual int GetWeekDay() = 0;
  /// The current date and time.
  virtual DateStruct GetDateStruct() = 0;
  /// A date and time back to seconds.
  virtual std::int64_t GetTimeFromSTime(const DateStruct& date) = 0;
  /// Absolute seconds as a time struct in the host's time zone (class-level on `XDate`).
  virtual TimeStruct GetTimeStruct(std::int64_t seconds) = 0;
  /// A time struct as display text ("2027-01-01 08:00:00").
  virtual std::string GetTimeString(const TimeStruct& time) = 0;
};

/// `timer`: repeating timers keyed by (callback name, id).
class ITimer {
 public:
  virtual ~ITimer() = default;
  /// Calls the named global with the id every period until killed; restarts a running key.
  virtual void setTimer(std::string_view callback_name, std::int64_t id, std::int64_t milliseconds) = 0;
  /// Stops a timer; a key that is not running does nothing.
  virtual void killTimer(std::string_view callback_name, std::int64_t id) = 0;
};

/// `bcl`: client settings.
class IBcl {
 public:
  virtual ~IBcl() = default;
  /// Sets one client property.
  virtual void setProperty(std::string_view name, std::int64_t value) = 0;
};

/// The host client.
class IHost {
 public:
  virtual ~IHost() = default;

  /// `core`.
  virtual ICore& core() = 0;
  /// `g_pGlobal`.
  virtual IGlobal& g_pGlobal() = 0;
  /// `WndSystem`.
  virtual IWndSystem& WndSystem() = 0;
  /// `XWinUtil`.
  virtual IXWinUtil& XWinUtil() = 0;
  /// The clock of `XDate`.
  virtual IXDate& XDate() = 0;
  /// `timer`.
  virtual ITimer& timer() = 0;
  /// `bcl`.
  virtual IBcl& bcl() = 0;
  /// `QVHelper`.
  virtual IQVHelper& QVHelper() = 0;
  /// `petutil`.
  virtual IPetUtil& petutil() = 0;
  /// `env` (owner ours): random numbers and local-time texts.
  virtual IEnv& env() = 0;
  /// The host global `LaddersMatchMaxTimesPerDay`: the daily ladder-match limit.
  virtual std::int64_t LaddersMatchMaxTimesPerDay() = 0;

  /// Writes an information line to the client log.
  virtual void API_Trace(std::string_view text) = 0;
  /// Writes an error line to the client log.
  virtual void API_TraceError(std::string_view text) = 0;
  /// Shows a system message (floating notice, pop message or one-button box).
  virtual void API_ShowSystemMessage(enSysMsgDisplayType type, std::string_view text) = 0;
  /// Opens a styled message box; on an answer calls the named global (answer, wparam, lparam).
  virtual void API_ShowMessageBox(std::string_view text, std::string_view title, int style,
                                  std::string_view callback_name = {}, std::int64_t wparam = 0,
                                  std::int64_t lparam = 0) = 0;
  /// The hero's level (0 without a hero).
  virtual std::int64_t API_GetHeroLevel() = 0;
  /// The id of the hero's map (0 without a hero).
  virtual std::int64_t API_GetHeroMapID() = 0;
  /// How many of a goods the hero's bag holds.
  virtual std::int64_t API_GetPacketGoodNum(GoodsId goods) = 0;
  /// Whether the window at a path ("1032/822") and every window above it are shown.
  virtual bool API_IsWindowVisible(std::string_view path) = 0;
  /// Shows or hides the window with an id.
  virtual void API_SetWindowVisible(WindowId id, bool visible) = 0;
  /// The window at a path, or null.
  virtual IWindow* API_GetWindowByPath(std::string_view path) = 0;

  /// Highlights the control at a path (`n` 100, or 10 and 15 with three zeros).
  virtual void API_ShowWndRect(std::string_view path, int n, int a = 0, int b = 0, int c = 0) = 0;
  /// Highlights a w x h rectangle at (dx, dy) from the control at a path.
  virtual void API_ShowWndRect2(std::string_view path, int n, int dx, int dy, int w, int h) = 0;
  /// Highlights a goods wherever the host shows it.
  virtual void API_ShowGoodsRect(GoodsId goods, int a, int b, int c, int d) = 0;
  /// Removes the highlight.
  virtual void API_RemoveScreenEffect() = 0;
  /// A one-shot trigger: calls the named global at the next show, click or hide at a path.
  virtual void API_RegisterWinTrigger(std::string_view path, XWinEvent kind, std::string_view step_name,
                                      bool once, std::string_view group = {}) = 0;
  /// A one-shot trigger: calls the named global at the next guidance event of a kind.
  virtual void API_RegisterEventTrigger(enFreshmanHelpEvent event, std::string_view step_name, bool once,
                                        std::string_view group = {}) = 0;
  /// Drops the triggers of a group.
  virtual void API_UnregisterAllWinTrigger(std::string_view group) = 0;
  /// Whether the hero holds a task.
  virtual bool API_HaveTask(std::int64_t task_id) = 0;
  /// Whether the hero has completed a task.
  virtual bool API_IsTaskComplete(std::int64_t task_id) = 0;
  /// The icon id of a head picture.
  virtual std::int64_t API_GetHeadIcon(std::int64_t head_pic) = 0;
  /// Opens another player's information window.
  virtual void API_ViewActorInfo(std::int64_t actor_id) = 0;
  /// Shows a help tip by text key with an image.
  virtual void API_ShowHelpTips(std::string_view text_key, std::string_view image_path) = 0;
  /// Opens the trial-valley death window.
  virtual void API_ShowShiLianGuDieWnd() = 0;
  /// Flies the hero to a task.
  virtual void API_FlyToTask(std::int64_t task_id) = 0;
  /// Walks the hero along a task's route.
  virtual void API_ExecuteTaskAutoGo(std::int64_t task_id) = 0;
  /// Walks the hero to a point of a map.
  virtual void API_MoveTo(std::int64_t map_id, XPoint point) = 0;
  /// Stops the hero.
  virtual void API_HeroStopMove() = 0;

  /// Receives the failure of a call into the layer (the layer caught it; the host logs it).
  virtual void ReportScriptFailure(std::string_view entry, std::string_view error) = 0;
};

}  // namespace fl::host

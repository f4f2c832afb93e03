// The host client as the feature layer sees it: one root object that hands out the host's
// services under the names the host gives them, plus the host's global `API_*` functions.
//
// An embedding client implements these classes over its own engine and passes the root to
// `fl::Layer`. The simulated host (src/sim) implements them in memory.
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
  /// Builds a window as a child of `parent` (the `false, parent` form).
  virtual IWindow* createWindow(std::string_view layout_path, WindowId id, bool top_level,
                                IWindow* parent) = 0;
  /// The local hero, or null before login.
  virtual IHero* getHero() = 0;
  /// A static goods record, or null for an unknown goods.
  virtual const GoodsConfig* getGoodsConfig(GoodsId goods) = 0;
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
};

/// `XWinUtil`: placing windows against one another.
class IXWinUtil {
 public:
  virtual ~IXWinUtil() = default;
  /// Places `window` against `reference` by a horizontal and a vertical rule, then offsets it.
  virtual void AlignWindow(IWindow* reference, IWindow* window, enXUAlign horizontal, enXUAlign vertical,
                           int dx = 0, int dy = 0) = 0;
};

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

  /// Writes an information line to the client log.
  virtual void API_Trace(std::string_view text) = 0;
  /// Writes an error line to the client log.
  virtual void API_TraceError(std::string_view text) = 0;
  /// Shows a system message (floating notice, pop message or one-button box).
  virtual void API_ShowSystemMessage(enSysMsgDisplayType type, std::string_view text) = 0;
  /// Opens a styled message box; on an answer calls the named global (answer, wparam, lparam).
  virtual void API_ShowMessageBox(std::string_view text, std::string_view title, int style,
                                  std::string_view callback_name, std::int64_t wparam,
                                  std::int64_t lparam) = 0;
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

  /// Receives the failure of a call into the layer (the layer caught it; the host logs it).
  virtual void ReportScriptFailure(std::string_view entry, std::string_view error) = 0;
};

}  // namespace fl::host

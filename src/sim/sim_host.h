// The simulated host client: an in-memory implementation of the whole host interface that tests,
// benchmarks and the fl-sim app run the layer against. Layouts, host windows, the hero, goods,
// equipment and monster records, tasks, pets and host answers come from host data (data/host.json
// and the files it includes); CSV tables from files in a folder.
//
// Its members are defined by family: sim_host.cpp (driving the host: calls, server messages, the
// player's input, windows by path), host_windows.cpp (windows and controls), host_triggers.cpp
// (guidance triggers and highlights), host_messages.cpp (traces, notices, message boxes, sent
// script messages, event listeners), host_hero.cpp (hero, bag, records, pets), host_clock.cpp
// (clock, calendar, timers, random numbers) and host_data.cpp (host data, CSV tables, answers).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/runtime.h"
#include "fl/host/host.h"
#include "fl/layer.h"
#include "sim/call_text.h"
#include "sim/csv.h"
#include "sim/hero.h"
#include "sim/sim_error.h"
#include "sim/transcript.h"
#include "sim/windows.h"

namespace boost::json {
class object;
class value;
}  // namespace boost::json

namespace fl::sim {

class SimHost;
class SimDesktop;
class SimPacketView;

namespace jr {
class Rec;
}

/// The whole content of a file, or nothing when it cannot be read (a folder cannot).
std::optional<std::string> read_text_file(const std::string& path);

/// A guidance event by its host name ("enFreshmanHelpEvent_GlobalMouseUp"), or nothing.
std::optional<host::enFreshmanHelpEvent> guide_event_from_name(std::string_view name) noexcept;
/// The host name of a guidance event, or its number.
std::string guide_event_name(int event);

/// Orders (name, id) keys, and finds them by a borrowed name (the core's).
using core::NameIdLess;

/// An image of the resource manager.
class SimImage final : public host::IImage {
 public:
  explicit SimImage(int width) : width(width) {}
  int GetWidth() const override { return width; }
  int width;
};

/// A message box the layer opened, until a test or a session answers it.
struct SimBox {
  int number = 0;
  std::string text;
  std::string callback;  // empty: no callback
  std::int64_t wparam = 0;
  std::int64_t lparam = 0;
  std::string button1;
  std::string button2;
  std::string title;  // a styled box
  int style = 0;
  bool open = true;
};

/// A guidance trigger until it fires or is dropped.
struct SimTrigger {
  std::uint64_t serial = 0;
  bool on_window = true;  // a window trigger (path, event kind) or an event trigger
  std::string path;
  int kind = 0;  // XWinEvent for window triggers, enFreshmanHelpEvent for event triggers
  std::string step;
  std::string group;
};

class SimHost final : public host::IHost,
                      public host::ICore,
                      public host::IGlobal,
                      public host::IWndSystem,
                      public host::IXWinUtil,
                      public host::IXDate,
                      public host::ITimer,
                      public host::IBcl,
                      public host::IGoodsClient,
                      public host::IMainUI,
                      public host::IScriptEngine,
                      public host::IWorkSkillSystem,
                      public host::IResourceMgr,
                      public host::IHostActivityClient,
                      public host::IPetSystem,
                      public host::IKeywordFilter,
                      public host::IClientWorld,
                      public host::IEventServer,
                      public host::IPetUtil,
                      public host::IQVHelper,
                      public host::IEnv {
 public:
  /// A host described by a host data text (JSON), with CSV tables from a folder ("" for none).
  /// Files the data includes are read from `data_dir`, by default the CSV folder's parent.
  SimHost(std::string_view host_data_json, std::string csv_dir, std::string data_dir = {});
  /// A host over the bundled data folder (data/host.json, data/csv).
  SimHost();
  ~SimHost() override;
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  /// The bundled data folder (FL_DATA_DIR in the environment overrides the built-in one).
  static std::string default_data_dir();
  /// The host's character window, a window of the host data (it holds the hero's bag as well):
  /// `AddActorSubWnd` adopts a window into it as the page it opens and closes with.
  static constexpr host::WindowId kCharacterWnd = 81;
  /// The host's arena window, a window of the host data: `AddArenaMainSub` adopts a window into it,
  /// sub-page 0 as the page it opens and closes with.
  static constexpr host::WindowId kArenaWnd = 936;

  // ---- driving the host (tests, sessions, benchmarks) ----------------------------------------
  /// Connects the layer whose globals the host calls (handlers by name, timers, box answers).
  void attach(Layer& layer) noexcept { layer_ = &layer; }
  Transcript& transcript() noexcept { return transcript_; }
  /// Records every host call the layer makes (kind "hostcall": target, method, arguments).
  void set_record_host_calls(bool on) noexcept { record_calls_ = on && transcript_.recording(); }
  bool record_host_calls() const noexcept { return record_calls_; }
  /// The host calls a global function of the layer, as its callbacks do.
  CallResult call(std::string_view name, const Args& args = {});
  /// The server delivers one script message text.
  CallResult server(std::string_view text);
  /// The player clicks the control at a path; a check box toggles first (then its click and
  /// check-changed handlers run). A click on a hidden or disabled control, or on a button set
  /// `TO_FORCE_TRANSPARENT`, is noted and does nothing. An unknown path is a `SimError`.
  void click(std::string_view path);
  /// The host clicks the control itself without looking at its visible or enabled flags (a host
  /// that does not check them): its handlers run as for a player's click.
  void host_click(std::string_view path);
  /// The player selects boxes of a goods-box manager: each box (index from 0) is tapped at its
  /// centre, a mouse down, a mouse up and a click, with the manager's handlers after the box's.
  void select_boxes(std::string_view path, const std::vector<int>& boxes);
  /// A pointer event (double click, mouse down, up, move) on the control at a path at a point.
  void pointer_event(std::string_view path, host::XWinEvent kind, std::optional<host::XPoint> at);
  /// The player types a text into an edit box (its edit-changed handlers run).
  void type_text(std::string_view path, std::string_view text);
  /// The player sets a check box without a click (its check-changed handlers get the state).
  void set_check(std::string_view path, bool ticked);
  /// The player picks a list row (selection and its handlers), or the host selects it alone.
  void pick_row(std::string_view path, int row, bool by_player);
  /// The player picks the page of a flip control whose page button has that `Tag1`.
  void flip_to(std::string_view path, std::int64_t tag);
  /// The player scrolls a scroll manager to a chunk (its chunk handlers run).
  void scroll_to(std::string_view path, int chunk);
  /// The host shows, hides, activates or deactivates a window on its own.
  void host_window(std::string_view path, host::XWinEvent kind);
  /// An event raised on a window (its window-event handlers get the id and two parameters).
  void raise_event(std::string_view path, std::int64_t event_id, std::int64_t param1, std::int64_t param2);
  /// A guidance event (its one-shot triggers fire).
  void guidance_event(host::enFreshmanHelpEvent event);
  /// The player picks a popup list entry (index from 0) of the most recent shown popup list.
  void pick_popup(int index);
  /// The player picks a tree item (selection) or expands or collapses it (its handlers run).
  void tree_item(std::string_view path, const boost::json::value& item, std::optional<bool> expand);
  /// The player opens the tooltip of a bag item that a packet view lists (by its uid): the view's
  /// caption callback gives its three buttons. A hidden view takes no input; an item the view does
  /// not list is a `SimError`.
  void open_tooltip(std::string_view path, host::UID uid);
  /// The player presses button 1 to 3 of the open tooltip of a packet view: its click callback gets
  /// (button, uid, goods id, quality, star level), and the tooltip closes. A button without a
  /// caption is noted and does nothing; no open tooltip is a `SimError`.
  void press_tooltip(std::string_view path, int button);
  /// The bag entries a packet view lists, in its order (none before `Init`): every entry its filter
  /// lets through, each placed in bag order before the first entry already placed for which its
  /// sorter answers negative. The sorter is never handed to a library sort, since it need not be a
  /// strict weak ordering.
  std::vector<const SimGoods*> packet_items(const SimWindow& view);
  /// The host rebuilds one of its windows at a path (one it built from a layout, or one of its own
  /// windows of the host data): the window and its subtree are destroyed, with what the layer
  /// built or bound in them, and it is built anew in its place as it first was. A system icon
  /// set inside it is the host's icon set again. A path the host did not build so is a `SimError`.
  void rebuild_window(std::string_view path);
  /// The player moves the pet switch control at a path to the next (true) or previous pet, as its
  /// arrows do (`SwitchToNext`): it reports the pet it moved to through its callbacks.
  void switch_pet(std::string_view path, bool forward);
  /// Completes the animated move of the window at a path (its end callbacks run).
  void complete_move(std::string_view path);
  /// Calls a timer's callback with its id, as its due time would.
  void fire_timer(std::string_view callback, std::int64_t id);
  /// The virtual clock moves on; due timers fire in order.
  void advance_ms(std::int64_t milliseconds);
  /// Sets the clock to a time (seconds) without firing timers; running timers keep their delays.
  void set_time(std::int64_t seconds);
  /// The player answers the most recent open message box with an answer code.
  void answer_box(int answer);
  /// Every script message text the layer sent, in order.
  const std::vector<std::string>& sent() const noexcept { return sent_; }
  /// Message boxes opened so far.
  const std::vector<SimBox>& boxes() const noexcept { return boxes_; }
  /// The hero (present unless `set_hero_present(false)`).
  SimHero& hero() noexcept { return hero_; }
  void set_hero_present(bool present) noexcept { hero_present_ = present; }
  /// A top-level window by id, or null.
  SimWindow* window(host::WindowId id) const noexcept;
  /// A window by path ("792/按钮1": ids, control names, "[n]" for the n-th panel or box), or null.
  SimWindow* find(std::string_view path) const;
  /// Writes an `inspect` line with the state of the control at a path.
  void inspect(std::string_view path);
  /// Writes an `inspect` line with a guide flag of the layer (`GetIsFreshHelpFlag`): its value,
  /// or absent.
  void inspect_guide_flag(std::string_view key);
  /// Writes an `inspect` line with the one-shot triggers of a group ("*": every group) waiting
  /// to fire: how many, and on what.
  void inspect_triggers(std::string_view group);
  /// Writes an `inspect` line with the bag entry of an object id: goods, count, lock.
  void inspect_bag_entry(host::UID uid);
  /// Defines a stand-in global of the layer: every call of it writes a `standin` line with its
  /// arguments and gives back `answer`, or its argument `arg` (from 0) when one is named.
  void stand_in(std::string name, Value answer, std::optional<std::size_t> arg = std::nullopt);
  /// Defines a stand-in global (answering nothing) and makes it the message handler of a module
  /// name: each message of that module reaches it as a JSON record.
  void stand_in_handler(std::string name, std::string module);
  /// The text of a value as transcripts print it: a window as "window" and its path.
  static std::string value_text(const Value& v);
  /// Sets hero state from a record: level, vip, temp_vip, actor_id, uid, map, head_pic, present,
  /// props (by enProp name), props_ex, bag (replaces the bag), pets (replaces them), suit.
  void apply_hero(const boost::json::object& hero);
  /// Applies a host data record (the keys of host.json); also mid-session.
  void apply_host_data(const boost::json::object& data);
  /// Adds a note line to the transcript.
  void note(std::string text);
  /// Serves a CSV table from text (replaces one of that name).
  void add_csv(std::string_view name, std::string_view csv_text);
  /// Adds or replaces a static goods record.
  void add_goods(host::GoodsConfig config);
  /// Removes a static goods record: the host then knows no such goods.
  void remove_goods(host::GoodsId goods) { goods_.erase(goods); }
  /// Sets a host answer for a key ("*" for every key): IsLegalString, NeedCompare, ...
  void set_answer(std::string_view name, std::string_view key, boost::json::value answer);
  /// Queues answers of `RandomInt`: each call takes the next one (clamped to its range) until
  /// the queue is empty, then the seeded generator answers again.
  void queue_random(std::initializer_list<std::int64_t> values);
  /// Marks a task held or completed.
  void set_task(std::int64_t task, bool held, bool completed);
  /// The hero drops a held task (it is no longer held; a completed one stays completed).
  void drop_task(std::int64_t task);
  /// The weekday the clock reports (0 Sunday to 6 Saturday) whatever the date, or the
  /// calendar's again with nothing.
  void set_weekday(std::optional<int> weekday);
  /// The running timers by (callback name, id) with their period in milliseconds.
  std::map<std::pair<std::string, std::int64_t>, std::int64_t> timers() const;
  /// Counts of named host calls worth seeing (CheckPacketEquipTip, Recharge, ...).
  int host_calls(std::string_view name) const;
  /// The triggers waiting to fire.
  const std::vector<SimTrigger>& triggers() const noexcept { return triggers_; }
  /// The current highlight ("" for none).
  const std::string& highlight() const noexcept { return highlight_; }
  /// How many windows the host holds (the desktop included).
  std::size_t window_count() const noexcept { return windows_.size(); }
  /// Every window and control the host holds that has a handler bound, in creation order.
  std::vector<SimWindow*> bound_windows() const;
  /// The last pointer position.
  host::XPoint pointer() const noexcept { return pointer_; }
  /// Moves the pointer (what `GetMouseXY` answers).
  void set_pointer(host::XPoint p) noexcept { pointer_ = p; }

  // ---- host::IHost --------------------------------------------------------------------------
  host::ICore& core() override { return *this; }
  host::IGlobal& g_pGlobal() override { return *this; }
  host::IWndSystem& WndSystem() override { return *this; }
  host::IXWinUtil& XWinUtil() override { return *this; }
  host::IXDate& XDate() override { return *this; }
  host::ITimer& timer() override { return *this; }
  host::IBcl& bcl() override { return *this; }
  host::IQVHelper& QVHelper() override { return *this; }
  host::IPetUtil& petutil() override { return *this; }
  host::IEnv& env() override { return *this; }
  std::int64_t LaddersMatchMaxTimesPerDay() override;
  void API_Trace(std::string_view text) override;
  void API_TraceError(std::string_view text) override;
  void API_ShowSystemMessage(host::enSysMsgDisplayType type, std::string_view text) override;
  void API_ShowMessageBox(std::string_view text, std::string_view title, int style, std::string_view callback,
                          std::int64_t wparam, std::int64_t lparam) override;
  std::int64_t API_GetHeroLevel() override;
  std::int64_t API_GetHeroMapID() override;
  std::int64_t API_GetPacketGoodNum(host::GoodsId goods) override;
  bool API_IsWindowVisible(std::string_view path) override;
  void API_SetWindowVisible(host::WindowId id, bool visible) override;
  host::IWindow* API_GetWindowByPath(std::string_view path) override;
  void API_ShowWndRect(std::string_view path, int n, int a, int b, int c) override;
  void API_ShowWndRect2(std::string_view path, int n, int dx, int dy, int w, int h) override;
  void API_ShowGoodsRect(host::GoodsId goods, int a, int b, int c, int d) override;
  void API_RemoveScreenEffect() override;
  void API_RegisterWinTrigger(std::string_view path, host::XWinEvent kind, std::string_view step, bool once,
                              std::string_view group) override;
  void API_RegisterEventTrigger(host::enFreshmanHelpEvent event, std::string_view step, bool once,
                                std::string_view group) override;
  void API_UnregisterAllWinTrigger(std::string_view group) override;
  bool API_HaveTask(std::int64_t task) override;
  bool API_IsTaskComplete(std::int64_t task) override;
  std::int64_t API_GetHeadIcon(std::int64_t head_pic) override;
  void API_ViewActorInfo(std::int64_t actor_id) override;
  void API_ShowHelpTips(std::string_view key, std::string_view image) override;
  void API_ShowShiLianGuDieWnd() override;
  void API_FlyToTask(std::int64_t task) override;
  void API_ExecuteTaskAutoGo(std::int64_t task) override;
  void API_MoveTo(std::int64_t map_id, host::XPoint point) override;
  void API_HeroStopMove() override;
  void ReportScriptFailure(std::string_view entry, std::string_view error) override;

  // ---- host::ICore --------------------------------------------------------------------------
  host::IWindow* createWindow(std::string_view layout_path, host::WindowId id) override;
  host::IWindow* createWindow(std::string_view layout_path, host::WindowId id, bool top_level,
                              host::IWindow* parent = nullptr) override;
  host::IWindow* newControl(std::string_view class_name, host::WindowId id) override;
  host::IHero* getHero() override;
  const host::GoodsConfig* getGoodsConfig(host::GoodsId goods) override;
  const host::EquipConfig* getEquipConfig(host::GoodsId goods) override;
  const host::MonsterConfig* getMonsterConfig(std::int64_t monster) override;
  host::IScriptEngine* getScripEngine() override;
  host::UID strToUID(std::string_view text) override;
  host::UID getHeroUID() override;

  // ---- host::IGlobal ------------------------------------------------------------------------
  void SendScriptMsg(std::string_view json_text) override;
  host::IGoodsClient& GetGoodsClient() override { return *this; }
  host::IMainUI& GetMainUI() override { return *this; }
  host::IWorkSkillSystem& GetWorkSkillSystem() override { return *this; }
  host::IResourceMgr& GetResourceMgr() override { return *this; }
  host::IHostActivityClient& GetActivityClient() override { return *this; }
  host::IPetSystem& GetPetSystem() override { return *this; }
  host::IKeywordFilter& GetKeywordFilter() override { return *this; }
  host::IClientWorld& GetClientWorld() override { return *this; }
  host::IEventServer& GetEventServer() override { return *this; }

  // ---- host::IWndSystem ---------------------------------------------------------------------
  void ShowWnd(host::WindowId id, int show) override;
  void ToggleWnd(host::WindowId id) override;
  bool IsWindowVisible(host::WindowId id) override;
  void OnEvent(host::WindowId id, std::int64_t event_id, std::int64_t param1, std::int64_t param2) override;
  host::IDesktop& GetGameDesktop() override;
  host::IPopupList* CreatePopupListWnd(host::IWindow* parent) override;

  // ---- host::IXWinUtil ----------------------------------------------------------------------
  void AlignWindow(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
                   host::enXUAlign vertical, int dx, int dy) override;
  void AlignWindow(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
                   host::enXUAlign vertical, int dx, int dx2, int dy, int dy2, bool flag) override;
  void AlignWindow(host::WindowOrId reference, host::WindowOrId window, int code, int offset) override;

  // ---- host::IXDate -------------------------------------------------------------------------
  std::int64_t GetCurrentVTime() override;
  bool IsSameDay(std::int64_t t1, std::int64_t t2) override;
  std::int64_t GetDays(std::int64_t earlier, std::int64_t later) override;
  bool IsToday(std::int64_t t) override;
  int GetWeekDay() override;
  host::DateStruct GetDateStruct() override;
  std::int64_t GetTimeFromSTime(const host::DateStruct& date) override;
  host::TimeStruct GetTimeStruct(std::int64_t seconds) override;
  std::string GetTimeString(const host::TimeStruct& time) override;
  /// A time as the host's calendar sees it (in the host's time zone).
  host::DateStruct date_of(std::int64_t time) const noexcept;
  /// The current time without recording a host call.
  std::int64_t now() const noexcept { return start_time_ + now_ms_ / 1000; }
  /// Seconds of a calendar time in the host's time zone.
  std::int64_t seconds_of(const host::DateStruct& date) const noexcept;

  // ---- host::ITimer -------------------------------------------------------------------------
  void setTimer(std::string_view callback, std::int64_t id, std::int64_t milliseconds) override;
  void killTimer(std::string_view callback, std::int64_t id) override;

  // ---- host::IBcl ---------------------------------------------------------------------------
  void setProperty(std::string_view name, std::int64_t value) override;

  // ---- host::IGoodsClient -------------------------------------------------------------------
  void CheckPacketEquipTip() override;
  void ShowQuickPaymentShop(host::GoodsId goods, std::string_view callback) override;
  bool NeedCompare(host::GoodsId goods, std::int64_t occupation, std::int64_t sex) override;
  host::WindowId ShowSelPetWnd(std::string_view callback, std::int64_t user_value, host::UID pet) override;
  void UseGoods(host::UID item, host::UID target, host::XPoint point) override;
  void Recharge() override;
  void ShowBuyConfirmDlg(host::GoodsId goods, int pay_type, std::int64_t price,
                         std::string_view callback) override;
  void ShowQuickPayShopDlg(host::GoodsId goods, int pay_type, std::int64_t price, std::string_view tips,
                           bool nosell, std::string_view callback, const Value& param1,
                           const Value& param2) override;
  void ShowPreviewWnd(const host::SPreView& preview, host::IWindow* anchor) override;

  // ---- host::IMainUI ------------------------------------------------------------------------
  void ShowMessageBox(std::string_view markup, std::string_view callback, std::int64_t wparam,
                      std::int64_t lparam, std::string_view button1, std::string_view button2) override;
  host::IWindow* GetSystemIconSet(int which, bool flag) override;
  void SelectPacketItem(host::GoodsId goods) override;
  void ShowCreaturePopMenu(std::int64_t actor_id, host::XPoint point) override;
  void ShowHelpWnd(host::WindowId help_window, std::string_view markup,
                   std::string_view title_image) override;
  void AddActorSubWnd(host::IWindow* window, int position) override;

  // ---- the other host objects ---------------------------------------------------------------
  host::ICsvTable* GetCsvScript(std::string_view table_name) override;
  host::IItemViewBox* FindPacketItem(host::UID item) override;
  host::IImage* RequestIcon2(std::int64_t icon_id) override;
  host::IImage* RequestUIImage(std::string_view path) override;
  host::IImage* RequestIcon(std::int64_t icon_id) override;
  void AddArenaMainSub(host::IWindow* window, int page) override;
  void AddLaddersMatchChallengeTimes() override;
  void GetDailyOLGift() override;
  std::int64_t GetHeadPicID(std::int64_t pet_id) override;
  bool IsLegalString(std::string_view text) override;
  std::int64_t GetMapID() override;
  host::IGoods* GetGoods(host::UID uid) override;
  host::IGoods* GetGoods2(host::UID uid) override;
  host::IThing* Find2(host::UID uid) override;
  host::ICreature* GetCreature2(host::UID uid) override;
  void onAction(host::MsgId msg_id, const Function& fn) override;
  void onEvent(host::MsgId msg_id, const Function& fn) override;
  void RemoveEventListener(host::MsgId msg_id, const Function& fn) override;
  host::IPet* GetPetByIndex(std::int64_t index) override;
  host::XColor GetPetColor(std::int64_t growth_grade) override;
  host::XColor GetPetColor(const host::IPet* pet) override;
  host::XColor GetPetAptColor(double ratio) override;
  bool HasPlatformCenter() override;
  void OpenPlatformCenter() override;
  std::int64_t RandomInt(std::int64_t a, std::int64_t b) override;
  std::string FormatLocalTime(std::int64_t unix_seconds, std::string_view format) override;

  // ---- for the windows ----------------------------------------------------------------------
  /// Sets a window's own visibility and fires its show or hide handlers, then triggers.
  void set_visible(SimWindow& w, bool visible);
  /// Runs a window's handlers of one kind: the one bound by name, then the values in order; for
  /// a box of a goods-box manager, then the manager's, with the box as window.
  void fire(SimWindow& w, host::XWinEvent kind, std::initializer_list<Value> extra = {});
  /// Notes a control that the layer asked for and no layout has.
  void note_missing(const SimWindow& where, std::string_view what, std::string_view name);
  /// Counts a host call worth seeing and writes it as a "host" line while recording.
  template <class... A>
  void host_call(std::string_view name, const A&... args) {
    count_host_call(name);
    if (transcript_.recording()) {
      std::string text(name);
      if constexpr (sizeof...(A) > 0) text += " " + call_args(args...);
      transcript_.add("host", std::move(text));
    }
  }
  /// Writes one host call of the layer (only while host calls are recorded).
  void log_call(std::string_view target, std::string_view method, std::string args);
  const bool& record_calls_flag() const noexcept { return record_calls_; }
  std::uint64_t next_serial() noexcept { return ++serial_; }
  /// The desktop, without recording a host call.
  SimDesktop& desktop() const noexcept { return *desktop_; }
  /// A reusable buffer for breadth-first lookups.
  std::vector<const SimWindow*>& scratch() noexcept { return scratch_; }
  /// Makes a control of a kind under a parent.
  SimWindow& make_control(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent);
  /// Moves a window under a parent; a window of the same id already there is destroyed.
  void adopt(SimWindow& parent, SimWindow& child);
  /// A host window taking in another as its sub-window (`AddActorSubWnd`, `AddArenaMainSub`): the
  /// window moves under the host window and, as its page, shows and hides with it from then on,
  /// taking its visibility at once (a later page takes that place). A window without an id, a
  /// host window that is not there, or the host window itself (or one it stands in) is refused
  /// with a note naming the call.
  void take_in(host::WindowId host_window, std::string_view what, host::IWindow* window, bool as_page,
               std::string_view call);
  /// Destroys a window and its whole subtree; nothing keeps a pointer to them afterwards.
  void destroy(SimWindow& w);
  /// Whether a window is still held (and is the same window: its serial matches).
  bool alive(const SimWindow* w, std::uint64_t serial) const noexcept;
  /// The bag entry with an object id, or null.
  const SimGoods* bag_entry(host::UID uid) const noexcept { return hero_.bag.entry(uid); }
  /// The number of the hero's pets.
  std::int64_t pet_count() const noexcept { return static_cast<std::int64_t>(hero_.pets.size()); }
  /// Calls a pet switch's callbacks (control, petIndex, dataChanged).
  void report_pet(SimWindow& control, bool data_changed);
  /// The entries of a popup list description.
  std::vector<SimWindow::PopupEntry> popup_entries(std::string_view description);

 private:
  struct Timer {
    std::int64_t period_ms;
    std::int64_t due_ms;
    std::uint64_t order;
  };
  struct Layout;
  struct Answers;
  /// An icon of the resource manager as the host data describes it.
  struct SimIcon {
    std::optional<int> width;  // the image width; the default one when none is given
    bool served = true;
  };
  /// Where a window the layer makes with `newControl` starts: a rectangle and a parent.
  struct NewControl {
    host::WindowId id = 0;
    std::string class_name;  // empty: any class
    host::XRect rect;
    std::string parent;  // a path, "desktop", or empty for none
  };
  // How the host built a window, so it can build it again: a layout, or a record of its data.
  struct Recipe {
    std::shared_ptr<const Layout> layout;
    bool host_record = false;
  };

  template <class W>
  W& make_window(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent);
  void apply_layout(SimWindow& w, const Layout& layout);
  void build_controls(SimWindow& parent, const jr::Rec& container, std::string_view key);
  void build_control(SimWindow& parent, const jr::Rec& c);
  /// Registers again the icon sets the host data named whose window was built anew.
  void find_icon_sets();
  void load_host_data_text(std::string_view text, const std::string& where, int depth);
  void include(const std::string& entry, int depth);
  // The calendar day of a time in the host's time zone, for any 64-bit time (floored; saturated
  // where the zone's offset would carry the time past 64 bits).
  std::int64_t day_of(std::int64_t time) const noexcept {
    std::int64_t local = 0;
    if (__builtin_add_overflow(time, zone_offset_s_, &local)) local = time < 0 ? INT64_MIN : INT64_MAX;
    return local / 86400 - (local % 86400 < 0 ? 1 : 0);
  }
  /// Writes an error line for a time outside the calendar a calendar call was given; true when
  /// the time is within it.
  bool calendar_time(std::string_view call, std::int64_t time);
  void open_box(std::string_view text, std::string_view callback, std::int64_t wparam, std::int64_t lparam,
                std::string_view button1, std::string_view button2, std::string_view title, int style);
  CallResult call_layer(std::string_view name, const Args& args);
  CallResult call_layer(const Function& fn, const Args& args);
  SimWindow& need(std::string_view path) const;
  bool takes_input(SimWindow& w, std::string_view what);
  std::vector<std::uint64_t> matching_triggers(const SimWindow& w, int kind, std::uint64_t limit) const;
  void fire_triggers(const std::vector<std::uint64_t>& serials);
  void fire_event_triggers(host::enFreshmanHelpEvent event, std::uint64_t limit);
  const boost::json::value* answer(std::string_view name, std::string_view key) const;
  /// The answer for exactly that key (no "*" default), or null.
  const boost::json::value* answer_exact(std::string_view name, std::string_view key) const;
  /// Calls the event server's listeners of a message id (object: the hero).
  void notify(host::MsgId id);
  void count_host_call(std::string_view name);
  SimWindow* owner_of(host::WindowOrId w) const;
  // The workers behind host calls that the host's own code needs too; they record nothing.
  void align(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
             host::enXUAlign vertical, int dx, int dy);
  SimImage* image(std::string_view path);
  SimImage* icon(std::int64_t icon_id);
  void click_control(SimWindow& w, bool checked);
  host::ICreature* creature(host::UID uid);
  static std::string time_text(const host::TimeStruct& time);
  host::IGoods* goods_object(host::UID uid) const noexcept;
  // The arguments the packet view hands its callbacks for an entry: uid, goods id, quality, star
  // level (after a button number for the click).
  static Args packet_args(const SimGoods& entry, std::optional<int> button = std::nullopt);
  SimPacketView& packet_view(std::string_view path) const;
  host::XColor grade_color(std::int64_t grade) const;
  void listen(host::MsgId msg_id, const Function& fn);

  Layer* layer_ = nullptr;
  Transcript transcript_;
  bool record_calls_ = false;
  std::uint64_t serial_ = 0;
  std::vector<std::unique_ptr<SimWindow>> windows_;  // every window, in creation order
  std::unordered_map<const SimWindow*, std::uint64_t> live_;
  std::vector<const SimWindow*> scratch_;
  // The handlers of the events being fired, one snapshot per nesting level, kept with their
  // storage so an event allocates nothing.
  std::vector<std::unique_ptr<SimWindow::Handlers>> firing_;
  std::size_t firing_depth_ = 0;
  SimDesktop* desktop_ = nullptr;
  std::map<std::pair<std::string, host::WindowId>, std::shared_ptr<const Layout>, NameIdLess> layouts_;
  std::map<int, SimWindow*> icon_sets_;
  std::map<int, std::string> icon_set_paths_;  // as the host data names them, found again after a rebuild
  std::unordered_map<const SimWindow*, Recipe> recipes_;  // the windows the host can rebuild
  std::vector<SimWindow*> popups_;  // popup lists in creation order
  SimHero hero_;
  bool hero_present_ = true;
  std::unordered_map<host::GoodsId, host::GoodsConfig> goods_;
  std::unordered_map<host::GoodsId, host::EquipConfig> equips_;
  std::unordered_map<std::int64_t, host::MonsterConfig> monsters_;
  std::unordered_map<std::uint64_t, std::unique_ptr<SimGoodsObject>> world_goods_;  // by uid
  std::map<std::int64_t, SimIcon> icons_;
  std::vector<NewControl> new_controls_;
  std::set<std::int64_t> tasks_held_, tasks_done_;
  std::unique_ptr<Answers> answers_;  // host answers by name, then by key ("*" for any key)
  std::vector<std::int64_t> random_queue_;
  // Timers whose due fires write nothing of their own (no timer line, no host-call lines): clocks
  // that tick for the life of the client would drown a transcript.
  std::set<std::string, std::less<>> quiet_timers_;
  std::mt19937_64 random_{20261231};
  std::map<std::string, std::unique_ptr<SimImage>, std::less<>> images_;
  std::string data_dir_;
  std::string csv_dir_;
  std::map<std::string, std::unique_ptr<CsvTable>, std::less<>> csv_;
  std::vector<std::string> sent_;
  std::vector<SimBox> boxes_;
  std::map<std::pair<std::string, std::int64_t>, Timer, NameIdLess> timers_;
  std::uint64_t timer_order_ = 0;
  std::vector<SimTrigger> triggers_;
  std::uint64_t trigger_serial_ = 0;
  std::string highlight_;
  std::vector<std::pair<host::MsgId, Function>> event_listeners_;
  host::XPoint pointer_;
  std::int64_t now_ms_ = 0;  // since the start time
  std::int64_t start_time_ = 0;
  std::int64_t zone_offset_s_ = 8 * 3600;
  std::optional<int> weekday_;  // set apart from the date by a session
  std::map<std::string, int, std::less<>> host_calls_;
  std::map<std::string, std::int64_t, std::less<>> client_props_;
};

}  // namespace fl::sim

// The simulated host client: an in-memory implementation of the whole host interface that tests,
// benchmarks and the fl-sim app run the layer against. Layouts, host windows, the hero and goods
// come from a data description (data/host.json); CSV tables from files in a folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/json.hpp>

#include "fl/host/host.h"
#include "fl/layer.h"
#include "sim/csv.h"
#include "sim/transcript.h"
#include "sim/windows.h"

namespace fl::sim {

/// A request of a test or a session that the simulated host cannot carry out (an unknown path,
/// no open box, bad host data). The layer never sees it.
class SimError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SimHost;

/// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> read_text_file(const std::string& path);

/// Orders (name, id) keys, and finds them by a borrowed name.
struct NameIdLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const noexcept {
    return std::pair<std::string_view, std::int64_t>(a.first, a.second) <
           std::pair<std::string_view, std::int64_t>(b.first, b.second);
  }
};

/// One entry of the hero's bag.
class SimGoods final : public host::IContainerGoods {
 public:
  SimGoods(host::UID uid, host::GoodsId goods, std::int64_t count) : uid_(uid), goods_(goods), count(count) {}
  host::GoodsId GetGoodsID() const override { return goods_; }
  host::UID GetUID() const override { return uid_; }
  bool IsLock() const override { return locked; }
  void SetLock(bool l) override { locked = l; }

 private:
  host::UID uid_;
  host::GoodsId goods_;

 public:
  std::int64_t count;
  bool locked = false;
  bool consumable = true;
};

class SimBag final : public host::IPacketPart {
 public:
  std::int64_t GetNumByGoodsID(host::GoodsId goods) const override;
  std::int64_t GetDestroyNumByGoodsID(host::GoodsId goods) const override;
  host::UID FindGoods(host::GoodsId goods) const override;
  host::IContainerGoods* GetContainerGoods2(host::UID uid) override;

  /// Puts goods into the bag as a new entry and gives it.
  SimGoods& add(host::GoodsId goods, std::int64_t count);
  /// Empties the bag.
  void clear() noexcept { entries_.clear(); }

 private:
  std::vector<std::unique_ptr<SimGoods>> entries_;
  std::uint64_t next_uid_ = 0x5000'0000'0000'0001ULL;
};

class SimHero final : public host::IHero {
 public:
  std::int64_t GetCrtProp(host::enProp prop) const override;
  std::int64_t GetPropEx(std::string_view name) const override;
  int GetVipLevel() const override { return vip; }
  int GetTempVipLevel() const override { return temp_vip; }
  std::int64_t GetActorDBID() const override { return actor_id; }
  host::IPacketPart* GetPacketPart() override { return &bag; }

  std::map<host::enProp, std::int64_t> props;
  std::map<std::string, std::int64_t, std::less<>> props_ex;
  int vip = 0;
  int temp_vip = 0;
  std::int64_t actor_id = 0;
  std::uint64_t uid = 0;
  std::int64_t map_id = 0;
  SimBag bag;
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
  int style = 0;
  bool open = true;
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
                      public host::IScriptEngine {
 public:
  /// A host described by a host data text (JSON), with CSV tables from a folder ("" for none).
  SimHost(std::string_view host_data_json, std::string csv_dir);
  /// A host over the bundled data folder (data/host.json, data/csv).
  SimHost();
  ~SimHost() override;
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  /// The bundled data folder (FL_DATA_DIR in the environment overrides the built-in one).
  static std::string default_data_dir();

  // ---- driving the host (tests, sessions, benchmarks) ----------------------------------------
  /// Connects the layer whose globals the host calls (handlers by name, timers, box answers).
  void attach(Layer& layer) noexcept { layer_ = &layer; }
  Transcript& transcript() noexcept { return transcript_; }
  /// The host calls a global function of the layer, as its callbacks do.
  CallResult call(std::string_view name, Args args = {});
  /// The server delivers one script message text.
  CallResult server(std::string_view text);
  /// The player clicks the control at a path; a check box toggles first. A click on a hidden or
  /// disabled control is noted and does nothing. An unknown path is a `SimError`.
  void click(std::string_view path);
  /// The virtual clock moves on; due timers fire in order.
  void advance_ms(std::int64_t milliseconds);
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
  /// A window by path ("792/按钮1": ids or control names), or null.
  SimWindow* find(std::string_view path) const;
  /// Sets hero state from a record: level, vip, temp_vip, actor_id, uid, map, present, props
  /// (by enProp name), props_ex, bag (a list of {goods, count, locked}; replaces the bag).
  void apply_hero(const boost::json::object& hero);
  /// Adds a note line to the transcript.
  void note(std::string text);
  /// Serves a CSV table from text (replaces one of that name).
  void add_csv(std::string_view name, std::string_view csv_text);
  /// Adds or replaces a static goods record.
  void add_goods(host::GoodsConfig config);
  /// The running timers by (callback name, id) with their period in milliseconds.
  std::map<std::pair<std::string, std::int64_t>, std::int64_t> timers() const;
  /// Counts of named host calls worth seeing (CheckPacketEquipTip, Recharge, ...).
  int host_calls(std::string_view name) const;

  // ---- host::IHost --------------------------------------------------------------------------
  host::ICore& core() override { return *this; }
  host::IGlobal& g_pGlobal() override { return *this; }
  host::IWndSystem& WndSystem() override { return *this; }
  host::IXWinUtil& XWinUtil() override { return *this; }
  host::IXDate& XDate() override { return *this; }
  host::ITimer& timer() override { return *this; }
  host::IBcl& bcl() override { return *this; }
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
  void ReportScriptFailure(std::string_view entry, std::string_view error) override;

  // ---- host::ICore --------------------------------------------------------------------------
  host::IWindow* createWindow(std::string_view layout_path, host::WindowId id) override;
  host::IWindow* createWindow(std::string_view layout_path, host::WindowId id, bool top_level,
                              host::IWindow* parent) override;
  host::IHero* getHero() override { return hero_present_ ? &hero_ : nullptr; }
  const host::GoodsConfig* getGoodsConfig(host::GoodsId goods) override;
  host::IScriptEngine* getScripEngine() override { return this; }
  host::UID strToUID(std::string_view text) override;
  host::UID getHeroUID() override { return host::UID{hero_.uid}; }

  // ---- host::IGlobal ------------------------------------------------------------------------
  void SendScriptMsg(std::string_view json_text) override;
  host::IGoodsClient& GetGoodsClient() override { return *this; }
  host::IMainUI& GetMainUI() override { return *this; }

  // ---- host::IWndSystem ---------------------------------------------------------------------
  void ShowWnd(host::WindowId id, int show) override;
  void ToggleWnd(host::WindowId id) override;
  bool IsWindowVisible(host::WindowId id) override;
  void OnEvent(host::WindowId id, std::int64_t event_id, std::int64_t param1, std::int64_t param2) override;
  host::IDesktop& GetGameDesktop() override;

  // ---- host::IXWinUtil ----------------------------------------------------------------------
  void AlignWindow(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
                   host::enXUAlign vertical, int dx, int dy) override;

  // ---- host::IXDate -------------------------------------------------------------------------
  std::int64_t GetCurrentVTime() override { return start_time_ + now_ms_ / 1000; }
  bool IsSameDay(std::int64_t t1, std::int64_t t2) override { return day_of(t1) == day_of(t2); }
  std::int64_t GetDays(std::int64_t earlier, std::int64_t later) override {
    return day_of(later) - day_of(earlier);
  }
  bool IsToday(std::int64_t t) override { return IsSameDay(t, GetCurrentVTime()); }
  int GetWeekDay() override;
  host::DateStruct GetDateStruct() override { return date_of(GetCurrentVTime()); }
  std::int64_t GetTimeFromSTime(const host::DateStruct& date) override;
  /// A time as the host's calendar sees it (in the host's time zone).
  host::DateStruct date_of(std::int64_t time) const noexcept;

  // ---- host::ITimer -------------------------------------------------------------------------
  void setTimer(std::string_view callback, std::int64_t id, std::int64_t milliseconds) override;
  void killTimer(std::string_view callback, std::int64_t id) override;

  // ---- host::IBcl ---------------------------------------------------------------------------
  void setProperty(std::string_view name, std::int64_t value) override;

  // ---- host::IGoodsClient -------------------------------------------------------------------
  void CheckPacketEquipTip() override { host_call("CheckPacketEquipTip", ""); }
  void ShowQuickPaymentShop(host::GoodsId goods, std::string_view callback) override;
  bool NeedCompare(host::GoodsId goods, std::int64_t occupation, std::int64_t sex) override;
  void Recharge() override { host_call("Recharge", ""); }

  // ---- host::IMainUI ------------------------------------------------------------------------
  void ShowMessageBox(std::string_view markup, std::string_view callback, std::int64_t wparam,
                      std::int64_t lparam, std::string_view button1, std::string_view button2) override;
  host::IWindow* GetSystemIconSet(int which, bool flag) override;

  // ---- host::IScriptEngine ------------------------------------------------------------------
  host::ICsvTable* GetCsvScript(std::string_view table_name) override;

  // ---- for the windows ----------------------------------------------------------------------
  /// Sets a window's own visibility and fires its show or hide handlers when it changes.
  void set_visible(SimWindow& w, bool visible);
  /// Runs a window's handlers of one kind: the one bound by name, then the values in order.
  void fire(SimWindow& w, host::XWinEvent kind, Args extra = {});
  /// Notes a control that the layer asked for and no layout has.
  void note_missing(const SimWindow& where, std::string_view what, std::string_view name);
  /// Notes a host call worth seeing.
  void host_call(std::string_view name, std::string text);

 private:
  struct Timer {
    std::int64_t period_ms;
    std::int64_t due_ms;
    std::uint64_t order;
  };
  struct Layout;

  template <class W>
  W& make_window(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent);
  SimWindow& make_control(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent);
  void build_controls(SimWindow& parent, const boost::json::array& controls);
  void load_host_data(std::string_view text);
  std::int64_t day_of(std::int64_t time) const noexcept {
    const std::int64_t local = time + zone_offset_s_;
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;
  }
  void open_box(std::string_view text, std::string_view callback, std::int64_t wparam, std::int64_t lparam,
                std::string_view button1, std::string_view button2, int style);
  CallResult call_layer(std::string_view name, Args args);
  CallResult call_layer(const Function& fn, Args args);

  Layer* layer_ = nullptr;
  Transcript transcript_;
  std::vector<std::unique_ptr<SimWindow>> windows_;  // every window, in creation order
  SimDesktop* desktop_ = nullptr;
  std::map<std::pair<std::string, host::WindowId>, std::shared_ptr<const Layout>, NameIdLess> layouts_;
  std::map<int, SimWindow*> icon_sets_;
  SimHero hero_;
  bool hero_present_ = true;
  std::unordered_map<host::GoodsId, host::GoodsConfig> goods_;
  std::string csv_dir_;
  std::map<std::string, std::unique_ptr<CsvTable>, std::less<>> csv_;
  std::vector<std::string> sent_;
  std::vector<SimBox> boxes_;
  std::map<std::pair<std::string, std::int64_t>, Timer, NameIdLess> timers_;
  std::uint64_t timer_order_ = 0;
  std::int64_t now_ms_ = 0;  // since the start time
  std::int64_t start_time_ = 0;
  std::int64_t zone_offset_s_ = 8 * 3600;
  std::map<std::string, int, std::less<>> host_calls_;
  std::map<std::string, std::int64_t, std::less<>> client_props_;
};

}  // namespace fl::sim

#include "activity/activity_client.h"

#include <algorithm>
#include <iterator>

#include "core/ui_kit.h"

namespace fl::activity {

namespace {

// Daily counters with a cap. VIP levels up to 5 give the base cap; each VIP level from 6 on adds
// one, up to `vip_steps` more.
struct DailyCap {
  std::int64_t id;
  host::enProp count;
  host::enProp last_time;
  std::int64_t base;
  std::int64_t vip_steps;
};
constexpr DailyCap kDailyCaps[] = {
    {6, host::enProp_Actop_JLXZ_TodayOpenWineCount, host::enProp_Actop_JLXZ_LastOpenWineTime, 12,
     4},                                                                               // wine array
    {12, host::enProp_Actor_PDream_Times, host::enProp_Actor_PDream_PrevTime, 10, 0},  // dream
    {16, host::enProp_Actor_Chumo_Accept_Times, host::enProp_Actor_Chumo_Last_Accept_Time, 5,
     5},  // demon-slayer
    {33, host::enProp_Actor_PetParadiseEnterTimes, host::enProp_Actor_PetParadiseLastTime, 2,
     0},  // pet paradise
};

// Activities joined through a page of the PvP activity window.
struct PvpPage {
  std::int64_t id;
  std::int64_t page;
};
constexpr PvpPage kPvpPages[] = {{24, 1}, {23, 2}, {25, 3}};  // hegemony, land war, city defender

constexpr std::int64_t kLadderMatch = 17;
constexpr std::int64_t kArena = 18;
constexpr std::int64_t kChumo = 16;

// A property given by name ("enProp_Level") or by number.
host::enProp property_arg(const Value& v, std::string_view what) {
  if (const std::string* name = v.if_text()) {
    if (std::optional<host::enProp> p = host::enProp_from_name(*name)) return *p;
    throw ScriptError(std::string(what) + ": no property " + *name);
  }
  const std::int64_t n = v.to_integer(what);
  if (n < 0 || n >= host::enProp_Count)
    throw ScriptError(std::string(what) + ": no property " + std::to_string(n));
  return static_cast<host::enProp>(n);
}

std::string two_digits(std::int64_t n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

// The centre's windows in the order the hub builds them, each with the module whose init takes it.
struct ActivityClient::CentreWindow {
  host::WindowId id;
  std::int64_t tag;  // the tab's tag on the frame; 0 for the frame itself
  std::string_view module;
  std::string_view init;
};
const ActivityClient::CentreWindow ActivityClient::kCentreWindows[6] = {
    {kMainWnd, 0, kMainWndModule, "ActivityMainWndInit"}, {875, 1, kCopyModule, "ActivityCopyInit"},
    {876, 2, kRiChangModule, "activityRiChangWndInit"},   {879, 4, kActModule, "ActivityWndInit"},
    {880, 5, kBossModule, "ActivityBossWndInit"},         {874, 3, kGuideModule, "GameGuideWndInit"},
};

// Positions in kCentreWindows of the modules whose hooks the protocol uses.
constexpr std::size_t kMainWndAt = 0;
constexpr std::size_t kCopyWndAt = 1;
constexpr std::size_t kBossWndAt = 4;

template <class F>
const F* ActivityClient::hook(std::size_t window, const F& fn, std::string_view what) const {
  return hook_wanted(kCentreWindows[window].module, built_[window], static_cast<bool>(fn), "activity hub",
                     what)
             ? &fn
             : nullptr;
}

const core::Route<ActivityClient> ActivityClient::kRoutes[] = {
    {"getActCfg", &ActivityClient::on_get_act_cfg,
     R"({"module":"activity_info","msg_code":"getActCfg","actCfg":[{"activity_id":7,"nLevelBegin":30,"nLevelEnd":60,"nMapId":1003,"nX":152,"nY":96}]})"},
    {"getinfo", &ActivityClient::UpdateInfo,
     R"({"module":"activity_info","msg_code":"getinfo","updateinfotime":1798720000,"infolist":[{"actid":40,"islive":false,"nexttime":1798725600}]})"},
    {"closewnd", &ActivityClient::on_close_wnd, R"({"module":"activity_info","msg_code":"closewnd"})"},
    {"setHelpFinishInfo", &ActivityClient::SetHelpFinsh,
     R"({"module":"activity_info","msg_code":"setHelpFinishInfo","activity_list":[1,2,3]})"},
    {"helpfinishsuccess", &ActivityClient::on_help_finish_success,
     R"({"module":"activity_info","msg_code":"helpfinishsuccess"})"},
};

void ActivityClient::load() {
  global("ActivityTransmit", [this](const Args& a) {
    ActivityTransmit(
        a[0].is_nil() ? std::nullopt : std::optional(a[0].to_integer("ActivityTransmit: activityID")),
        a[1].is_true());
  });
  box_callback("ActivityTransmitCallBack", [this](const core::BoxAnswer& b) { ActivityTransmitCallBack(b); });
  global("ActivityWalk", [this](const Args& a) {
    ActivityWalk(a[0].to_integer("ActivityWalk: activityID"));
  });
  global("API_GetActivityAlreadyTimes", [this](const Args& a) -> Value {
    return API_GetActivityAlreadyTimes(property_arg(a[0], "API_GetActivityAlreadyTimes: countProp"),
                                       property_arg(a[1], "API_GetActivityAlreadyTimes: lasttimeProp"));
  });
  global("GetRealVipLevel", [this](const Args&) -> Value { return GetRealVipLevel(); });
  global("IsInTable", [this](const Args& a) -> Value { return IsInTable(a[0], a[1]); });

  for (std::string_view path : {ActivityConfig::kPath, kMainWndModule, kRiChangModule, kCopyModule,
                                kActModule, kBossModule, kGuideModule})
    rt().load_module_reporting(path);
  for (std::size_t i = 0; i < std::size(kCentreWindows); ++i)
    built_[i] = rt().has_loader(kCentreWindows[i].module);

  // Built in full even when the host kept the windows of an earlier layer: building an id that
  // stands replaces the old window, so there is never a second frame and every step runs.
  static const std::function<void(host::IWindow&)> kNoInit;
  for (std::size_t i = 0; i < std::size(kCentreWindows); ++i) {
    const CentreWindow& cw = kCentreWindows[i];
    windows_[i] = create_window(kLayout, cw.id);
    host::IWindow& w = *windows_[i];
    if (cw.tag != 0)
      if (const auto* add = hook(kMainWndAt, add_tab_, "ActivityMainWndSubWnd")) (*add)(cw.tag, w);
    auto it = inits_.find(cw.module);
    if (const auto* init = hook(i, it == inits_.end() ? kNoInit : it->second, cw.init)) (*init)(w);
  }

  routes(kModule, kRoutes, core::UnknownCode::ignore());
}

// ---- the message handlers -----------------------------------------------------------------------

void ActivityClient::on_get_act_cfg(const core::Msg& msg) {
  ActivityConfig* config = walk_targets();
  if (!config) throw ScriptError("the walk-target table is not loaded");
  const std::optional<core::MsgList> list = core::optional_field<core::MsgList>(msg, "actCfg");
  if (list)
    config->SetActivityPosCfg(*list);
  else
    config->SetActivityPosCfg(std::nullopt);
}

void ActivityClient::UpdateInfo(const core::Msg& msg) {
  // The reply as it arrived; a call from inside the layer writes the record's own text.
  if (const std::string_view arrived = rt().message_text(); !arrived.empty())
    trace(arrived);
  else
    trace(msg.to_json());
  const std::int64_t stamp = core::optional_field<std::int64_t>(msg, "updateinfotime").value_or(0);
  const std::optional<core::MsgList> list = core::optional_field<core::MsgList>(msg, "infolist");
  if (!list) {
    updateTime_ = stamp;
    trace_error("UpdateInfo infolist nil");
    return;
  }
  status_rows_.resize(list->size());
  std::size_t i = 0;
  for (const core::Msg row : *list)
    kStatusRow.read(row, status_rows_[i++]);
  updateTime_ = stamp;
  // Bounded: only activities the table knows get a status (any other id the server names is
  // dropped), or, while no table is loaded, at most kMaxBossStatuses ids.
  const ActivityConfigAPI* table = records();
  std::size_t dropped = 0;
  for (const StatusRow& r : status_rows_) {
    const std::int64_t id = r.actid;
    const bool known = table ? table->GetActivityInfoByActivityID(id) != nullptr
                             : bossStatusList_.size() < kMaxBossStatuses || bossStatusList_.contains(id);
    if (!known) {
      ++dropped;
      continue;
    }
    bossStatusList_.insert_or_assign(id, BossStatus{r.islive, r.nexttime});
  }
  if (dropped != 0) {
    // Written into kept storage: a server that keeps naming unknown activities does so every reply.
    line_.assign("UpdateInfo: ");
    line_ += core::NumberText(static_cast<std::int64_t>(dropped)).view();
    line_ += " statuses of activities the table does not know dropped";
    trace_error(line_);
  }
  if (status_rows_.empty()) return;
  if (const auto* refresh = hook(kBossWndAt, boss_refresh_, "OnActivityBossWndTimer")) (*refresh)();
}

void ActivityClient::on_close_wnd(const core::Msg&) {
  close_centre();
}

void ActivityClient::SetHelpFinsh(const core::Msg& msg) {
  const core::MsgList list = core::field<core::MsgList>(msg, "activity_list");
  if (const auto* store = hook(kCopyWndAt, help_finish_list_, "help-finish list")) (*store)(list);
}

void ActivityClient::on_help_finish_success(const core::Msg&) {
  if (const auto* refresh = hook(kCopyWndAt, help_finish_success_, "help-finish refresh")) (*refresh)();
}

// ---- counting and rules -------------------------------------------------------------------------

std::int64_t ActivityClient::API_GetActivityAlreadyTimes(host::enProp countProp,
                                                         host::enProp lasttimeProp) const {
  const host::IHero* hero = host().core().getHero();
  return hero ? times_today(*hero, countProp, lasttimeProp) : 0;
}

std::int64_t ActivityClient::times_today(const host::IHero& hero, host::enProp countProp,
                                         host::enProp lasttimeProp) const {
  host::IXDate& clock = host().XDate();
  return clock.IsSameDay(clock.GetCurrentVTime(), hero.GetCrtProp(lasttimeProp)) ? hero.GetCrtProp(countProp)
                                                                                 : 0;
}

int ActivityClient::GetRealVipLevel() const {
  const host::IHero* hero = host().core().getHero();
  return hero ? real_vip_level(*hero) : 0;
}

int ActivityClient::real_vip_level(const host::IHero& hero) {
  return std::max(hero.GetVipLevel(), hero.GetTempVipLevel());
}

ActivityClient::JoinCount ActivityClient::GetActivityCanJoinCount(const ActivityInfo& record) const {
  const host::IHero* hero = host().core().getHero();
  return hero ? GetActivityCanJoinCount(*hero, record) : JoinCount{0, -1};
}

ActivityClient::JoinCount ActivityClient::GetActivityCanJoinCount(const host::IHero& hero,
                                                                  const ActivityInfo& record) const {
  for (const DailyCap& c : kDailyCaps) {
    if (c.id != record.activityID) continue;
    const std::int64_t extra = std::clamp<std::int64_t>(real_vip_level(hero) - 5, 0, c.vip_steps);
    return {times_today(hero, c.count, c.last_time), c.base + extra};
  }
  return {0, -1};
}

bool ActivityClient::IsCanJoinActivity(const ActivityInfo& record) const {
  return record.holds_level(host().API_GetHeroLevel()) && GetActivityCanJoinCount(record).has_room();
}

// The spans may come in any order (the timed-events tab merges the rows of one activity). The
// spans are taken by begin: skipping those already over, the first one left decides, so the
// countdown is to the soonest next span; when all are over, to tomorrow's earliest begin. Numbers
// that do not fill a last group leave no answer once every complete group is over.
ActivityClient::TimeLeft ActivityClient::GetActivityTimeLeft(std::span<const std::int64_t> spans) const {
  if (spans.size() < 4) {
    trace_error("GetActivityTimeLeft activityTime error");
    return {"", 0};
  }
  const host::DateStruct date = host().XDate().GetDateStruct();
  const std::int64_t now = std::int64_t{date.hour} * 3600 + std::int64_t{date.min} * 60;
  std::optional<std::int64_t> first_begin, deciding_begin;
  for (std::size_t i = 0; i + 4 <= spans.size(); i += 4) {
    const std::int64_t begin = spans[i] * 3600 + spans[i + 1] * 60;
    const std::int64_t end = spans[i + 2] * 3600 + spans[i + 3] * 60;
    if (!first_begin || begin < *first_begin) first_begin = begin;
    const bool over = now >= begin && now > end;
    if (!over && (!deciding_begin || begin < *deciding_begin)) deciding_begin = begin;
  }
  if (deciding_begin) {
    if (*deciding_begin <= now) return {"0小时0分钟", 0};
    const std::int64_t left = *deciding_begin - now;
    return {FormatTimeBySec(left), left};
  }
  if (spans.size() % 4 != 0) return {"", 0};
  const std::int64_t left = 86400 - now + *first_begin;
  return {FormatTimeBySec(left), left};
}

// ---- formatters ---------------------------------------------------------------------------------

std::string ActivityClient::FormatCount(std::int64_t count, std::optional<std::int64_t> cap) {
  return cap ? core::slash_text(count, *cap) : std::string(kUnlimited);
}

std::string ActivityClient::FormatTimeBySec(std::optional<std::int64_t> seconds) {
  if (!seconds) return {};
  const std::int64_t s = std::max<std::int64_t>(*seconds, 0);
  return std::to_string(s / 3600) + "小时" + std::to_string(s / 60 % 60) + "分钟";
}

std::optional<std::string> ActivityClient::FormatLevel(std::span<const std::int64_t> range) const {
  if (range.size() != 2) {
    trace_error("FormatLevel error");
    return std::nullopt;
  }
  if (range[1] == -1) return "≥" + std::to_string(range[0]);
  return std::to_string(range[0]) + "-" + std::to_string(range[1]);
}

std::optional<std::string> ActivityClient::FormatTime(std::span<const std::int64_t> group) const {
  if (group.size() != 4) {
    trace_error("FormatTime error");
    return std::nullopt;
  }
  return two_digits(group[0]) + ":" + two_digits(group[1]) + "-" + two_digits(group[2]) + ":" +
         two_digits(group[3]);
}

std::optional<std::vector<std::string>> ActivityClient::FormatTimes(
    std::span<const std::int64_t> spans) const {
  if (spans.size() < 4) {
    trace_error("FormatTimes error");
    return std::nullopt;
  }
  std::vector<std::string> out;
  out.reserve(spans.size() / 4);
  for (std::size_t i = 0; i + 4 <= spans.size(); i += 4)
    out.push_back(*FormatTime(spans.subspan(i, 4)));
  return out;
}

std::vector<std::string> ActivityClient::FormatWeek(std::span<const std::int64_t> weekdays) {
  std::vector<std::string> out;
  out.reserve(weekdays.size());
  for (std::int64_t day : weekdays)
    out.push_back("@activity_week_" + std::to_string(day) + "@");
  return out;
}

std::string_view ActivityClient::Quality(std::int64_t quality) noexcept {
  return quality >= 1 && quality <= 5 ? kQuality[static_cast<std::size_t>(quality - 1)] : std::string_view();
}

bool ActivityClient::IsInTable(std::span<const std::int64_t> list, std::int64_t value) noexcept {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool ActivityClient::IsInTable(const Value& list, const Value& value) const {
  if (list.is_nil()) {
    trace_error("IsInTable error got t nil");
    return false;
  }
  const List& elements = list.to_list("IsInTable: the list");
  return std::find(elements.begin(), elements.end(), value) != elements.end();
}

// ---- joining ------------------------------------------------------------------------------------

void ActivityClient::ActivityTransmit(std::optional<std::int64_t> activityID, bool bUseGoods) {
  if (!activityID) {
    trace_error("activityID nil");
    return;
  }
  const std::int64_t id = *activityID;
  if (open_arena(id)) return;
  if (id == kChumo) {
    if (!host().API_HaveTask(chumo_taskID)) {
      notice(kNoChumoTask);
      return;
    }
    host().API_FlyToTask(chumo_taskID);
    close_centre();
    return;
  }
  for (const PvpPage& p : kPvpPages) {
    if (p.id != id) continue;
    host().WndSystem().OnEvent(kPvpActWnd, kPvpActPageEvent, p.page, 0);
    return;
  }
  if (GetRealVipLevel() < 1) {
    host::IHero* hero = host().core().getHero();
    host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
    if (bag && bag->GetNumByGoodsID(chuansongfu_GoodsID) >= 1) {
      if (!bUseGoods) {
        core::confirm_box(host(), kCharmQuestion, "ActivityTransmitCallBack", id);
        return;
      }
    } else {
      notice(kNeedVipOrCharm);
      ActivityWalk(id);
      return;
    }
  }
  // The server moves the hero and takes the charm; its "closewnd" hides the centre.
  send(kModule, "transmit", {{"activity_id", id}});
}

void ActivityClient::ActivityTransmitCallBack(const core::BoxAnswer& b) {
  // The box names the activity it asked about.
  if (b.confirmed())
    ActivityTransmit(b.wparam, true);
  else
    ActivityWalk(b.wparam);
}

void ActivityClient::ActivityWalk(std::int64_t activityID) {
  if (!host().core().getHero()) return;
  if (open_arena(activityID)) return;
  if (activityID == kChumo) {
    if (!host().API_HaveTask(chumo_taskID)) {
      notice(kNoChumoTask);
      return;
    }
    if (GetRealVipLevel() >= 1)
      ActivityTransmit(kChumo);
    else
      host().API_ExecuteTaskAutoGo(chumo_taskID);
    close_centre();
    return;
  }
  // The first target of the activity whose band holds the hero's level; while the table is still
  // empty it is asked for, and the hero hears the level refusal meanwhile.
  const std::int64_t level = host().API_GetHeroLevel();
  if (ActivityConfig* config = walk_targets()) {
    for (const WalkTarget& t : config->GetActivityPosCfg()) {
      if (t.activity_id != activityID || !t.serves(level)) continue;
      host().API_MoveTo(t.nMapId, host::XPoint{t.nX, t.nY});
      close_centre();
      return;
    }
  }
  notice(kLevelRefusal);
}

// The ladder match and the arena open the arena window on their page, for a hero whose level lies
// in the record's range; without a record of the id the level refusal stands.
bool ActivityClient::open_arena(std::int64_t activityID) {
  if (activityID != kLadderMatch && activityID != kArena) return false;
  const ActivityConfigAPI* config = records();
  const ActivityInfo* record = config ? config->GetActivityInfoByActivityID(activityID) : nullptr;
  if (record && record->holds_level(host().API_GetHeroLevel()))
    host().WndSystem().OnEvent(host::WND_ARENA_MAIN, host::WE_ARENA_SEL_SUB,
                               activityID == kLadderMatch ? 0 : 1, 0);
  else
    notice(kLevelRefusal);
  return true;
}

// ---- the centre's windows and hooks -------------------------------------------------------------

core::Ref<host::IWindow> ActivityClient::tab(std::int64_t tag) const noexcept {
  if (tag == 0) return nullptr;
  for (std::size_t i = 0; i < std::size(kCentreWindows); ++i)
    if (kCentreWindows[i].tag == tag) return windows_[i];
  return nullptr;
}

void ActivityClient::close_centre() const {
  if (!windows_[0].empty()) windows_[0]->SetVisible(false);
}

void ActivityClient::set_window_init(std::string_view module_path, std::function<void(host::IWindow&)> init) {
  inits_.insert_or_assign(std::string(module_path), std::move(init));
}

void ActivityClient::set_tab_registration(std::function<void(std::int64_t, host::IWindow&)> add) {
  add_tab_ = std::move(add);
}

void ActivityClient::set_help_finish(std::function<void(const core::MsgList&)> list,
                                     std::function<void()> success) {
  help_finish_list_ = std::move(list);
  help_finish_success_ = std::move(success);
}

void ActivityClient::set_boss_refresh(std::function<void()> refresh) {
  boss_refresh_ = std::move(refresh);
}

}  // namespace fl::activity

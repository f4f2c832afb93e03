/*
 * Runs the land war page: it caches the server's land list, draws one panel per land and counts
 * the times down between lists. load publishes the by-name handlers and gives the hub the window's
 * init, which later registers the message routes and binds the widgets. A show requests the list;
 * the reply fills the spare one of two buffers and then makes it current, and the panels, details
 * and timer read the current one. A mouse-down stores the pointer's x, which the click after it
 * compares. Ranking messages are passed on to the ranking module.
 */
#include "pvp/pvp_act_landwar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/number_text.h"
#include "core/ui_kit.h"
#include "pvp/pvp_act_client.h"
#include "pvp/pvp_act_landwar_rank.h"
#include "pvp/pvp_act_landwar_tip.h"
#include "pvp/pvp_act_main_wnd.h"

namespace fl::pvp {

namespace {

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnLandwarWndShow";
constexpr std::string_view kClickHandler = "OnUpdateLandInfo";
constexpr std::string_view kMouseDownHandler = "OnSelectLandwar";
constexpr std::string_view kTeleportJson = "SendMessLandwarTelePortJson";
constexpr std::string_view kTeleportArg = "SendMessLandwarTelePortJson: the argument";

// The row of `mapsConfig` a key of the land list names, or kLandCount for none.
std::size_t land_of_key(std::string_view key) noexcept {
  // The match is on the exact text: "9" gives row 0, while "09" names no land.
  for (std::size_t i = 0; i < PvpActLandwar::kLandCount; ++i)
    if (key == PvpActLandwar::mapsConfig[i].key) return i;
  // One past the last row, so a caller has to test for it before indexing.
  return PvpActLandwar::kLandCount;
}

// A land's fields in one land list; what the record leaves out reads as the defaults of
// `LandRecord`.
using LandRecord = PvpActLandwar::LandRecord;
// bEnable is given true as its default, so a record without it reads as open. The optional fields
// stay empty when absent, which keeps "not sent" apart from 0.
constexpr auto kLandRow = core::row_reader<LandRecord>(
    core::optional("bEnable", &LandRecord::bEnable, true), core::optional("status", &LandRecord::status),
    core::optional("occupyClanID", &LandRecord::occupyClanID), core::optional("clanName", &LandRecord::clanName),
    core::optional("clanLevel", &LandRecord::clanLevel), core::optional("timeLeft", &LandRecord::timeLeft),
    core::optional("Exp", &LandRecord::Exp), core::optional("Silver", &LandRecord::Silver),
    core::optional("LinQi", &LandRecord::LinQi), core::optional("HonorValue", &LandRecord::HonorValue));

}  // namespace

// ---- the routes ---------------------------------------------------------------------------------

const core::Route<PvpActLandwar> PvpActLandwar::kRoutes[] = {
    {"updateLandInfoList", &PvpActLandwar::updateLandInfoList,
     R"({"module":"LANDWAR_MODULE","msg_code":"updateLandInfoList","landWarInfoList":{)"
     R"("9":{"bEnable":true,"status":false,"occupyClanID":7001,"clanName":"青云门","clanLevel":5,)"
     R"("timeLeft":3600,"Exp":10,"Silver":5,"LinQi":9,"HonorValue":20},"10":{"bEnable":false}}})"},
    {"closeLandWarWnd", &PvpActLandwar::closeLandWarWnd,
     R"({"module":"LANDWAR_MODULE","msg_code":"closeLandWarWnd"})"},
    {"getRank", &PvpActLandwar::getRank,
     R"({"module":"LANDWAR_MODULE","msg_code":"getRank",)"
     R"("actorKillRank":[{"actorName":"剑仙","occ":4,"clanName":"青云门","killCount":12}],)"
     R"("clanKillRank":[{"clanName":"青云门","clanLevel":5,"killCount":30}],)"
     R"("clanZLRank":[{"clanName":"青云门","clanLevel":5,"zlCount":2}],)"
     R"("selfRankData":{"selfKillCount":3,"selfClanKillCount":30}})"},
    {"getRankRT", &PvpActLandwar::getRankRT,
     R"({"module":"LANDWAR_MODULE","msg_code":"getRankRT",)"
     R"("actorKillRank":[{"actorName":"剑仙","occ":4,"clanName":"","killCount":2}],)"
     R"("clanKillRank":[{"clanName":"青云门","clanLevel":5,"killCount":6}],)"
     R"("selfRankData":{"selfKillCount":2}})"},
    {"switchRankLaunch", &PvpActLandwar::switchRankLaunch,
     R"({"module":"LANDWAR_MODULE","msg_code":"switchRankLaunch","bShowWin":true})"},
};

// ---- load ---------------------------------------------------------------------------------------

void PvpActLandwar::load() {
  // LandwarWndInit binds window events to the first three handlers by these same constants, so the
  // names published here and bound there have to agree.
  global_action(kShowHandler, [this] { OnLandwarWndShow(); });
  global(kClickHandler, [this](const Args& a) {
    OnUpdateLandInfo(Event(a).window());
  });
  global_action(kMouseDownHandler, [this] { OnSelectLandwar(); });
  global(kTeleportJson, [this](const Args& a) {
    SendMessLandwarTelePortJson(a[0].to_text_strict(kTeleportArg));
  });
  // This only sets up the hook; the first show of the page starts the ticking.
  tick_ = timer(kTimer, [this](std::int64_t) { UpdateActTimeLeft(); });
  if (PvpActClient* hub = rt().module<PvpActClient>())
    hub->set_window_init(kWndID, [this](host::IWindow& w) { LandwarWndInit(w); });
}

void PvpActLandwar::LandwarWndInit(host::IWindow& window) {
  // Message codes that are not in kRoutes are ignored.
  routes(kModule, kRoutes, core::UnknownCode::ignore());
  bind(window, host::XWIN_EVENT_SHOW, kShowHandler);

  host::IScrollMgr& scroll = need<host::IScrollMgr>(window, "landwar_landInfoScrollMgr");
  host::IPanelMgr& panels = need<host::IPanelMgr>(scroll, "landwar_landInfoPanelMgr");
  std::vector<LandPanel> list;
  list.reserve(kLandCount);
  for (int i = 0, n = panels.GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = panels.GetPanelWnd(i);
    if (!panel) continue;
    // A drag that starts on a land scrolls the list.
    panel->SetEventToWindow(&scroll);
    // The row comes from the panel's index in the manager, not from its place in the list. If
    // panel 1 were null, list entry 1 would hold row 2, which is why each LandPanel carries its
    // own row.
    const auto row = static_cast<std::size_t>(i);
    // The layout may hold more panels than there are lands; those from index 5 on are hidden and
    // get no handlers.
    if (row >= kLandCount) {
      panel->SetVisible(false);
      continue;
    }
    const LandConfig& land = mapsConfig[row];
    LandPanel p{hold(*panel),
                need<host::IButton>(*panel, "landwar_landBg"),
                need<host::IStaticBitmap>(*panel, "landwar_occupy"),
                need<host::IStaticBitmap>(*panel, "landwar_not_occupy"),
                need<host::IStaticBitmap>(*panel, "landwar_not_enable"),
                need<host::IButton>(*panel, "landwar_lightbtn"),
                need<host::IAni>(*panel, "landwar_fireAni"),
                row};
    // The highlight holds its pressed look until the selection moves on.
    p.lightbtn->SetManualRestore(true);
    need<host::ILabel>(*panel, "landwar_landName")->setText(land.name);
    need<host::IStaticBitmap>(*panel, "landwar_landIcon")->SetBitmap(land.icon);
    list.push_back(p);
    bind(*panel, host::XWIN_EVENT_CLICK, kClickHandler);
    // The mouse-down comes before the click and records where the press began, so the click
    // handler can tell a drag from a click.
    bind(*panel, host::XWIN_EVENT_MOUSEDOWN, kMouseDownHandler);
  }

  clanName_ = need<host::ILabel>(window, "landwar_clanName");
  clanLevel_ = need<host::ILabel>(window, "landwar_clanLevel");
  time_ = need<host::ILabel>(window, "landwar_time");
  landGain_ = need<host::IHtml>(window, "landwar_landGain");
  on_click(need<host::IButton>(window, "landwar_teleportBtn"), [this](const Event&) {
    // Neither the land's state nor the hero's map is checked: the server decides.
    if (selected_ < landPanelList_.size()) SendMessLandwarTelePort(selected_map());
  });
  on_click(need<host::IButton>(window, "landwar_ruleBtn"), [this](const Event&) { show_rules(); });
  on_click(need<host::IButton>(window, "landwar_heroRankBtn"), [this](const Event&) { show_rankings(); });

  // Moved in only after the widget lookups have succeeded. Until then the list is empty and the
  // teleport button's test against its size fails.
  landPanelList_ = std::move(list);
  wnd_ = hold(window);
  window.SetVisible(false);
}

// ---- the message handler ------------------------------------------------------------------------

void PvpActLandwar::updateLandInfoList(const core::Msg& msg) {
  constexpr std::string_view kList = "landWarInfoList";
  // The list is keyed by map id; a list of records (keyed by position) finds no land.
  switch (core::field_kind(msg, kList)) {
    // Without the field the previous list stays current, and neither the panels nor the selection
    // change.
    case core::MsgKind::Absent: trace(kEmptyList); return;
    // An array counts as a list with no lands: it goes through the swap below, after which
    // record_at gives null for every row.
    case core::MsgKind::List: lists_[current_ ^ 1].present.fill(false); break;
    case core::MsgKind::Record: {
      // One walk over the list; keys that name no land are never looked up, so never read.
      LandList& next = lists_[current_ ^ 1];
      // The spare buffer still carries the flags of the list before the current one, so they are
      // cleared before the walk.
      next.present.fill(false);
      core::for_fields(core::field<core::Msg>(msg, kList), [&next](const core::MsgField& f) {
        const std::size_t i = land_of_key(f.name());
        // The first of two entries for the same land wins; a repeated key is skipped unread.
        if (i == kLandCount || next.present[i]) return;
        kLandRow.read(f.as<core::Msg>(), next.lands[i]);
        // Marked only after the read has succeeded. If the read throws, current_ has not moved and
        // the page goes on with the old list.
        next.present[i] = true;
      });
      break;
    }
    default: throw ScriptError("field 'landWarInfoList' is not a record of lands");
  }
  // Flips between 0 and 1, making the freshly read buffer current and the old one the spare for
  // the next message.
  current_ ^= 1;
  has_list_ = true;

  // Only lands with a record are drawn; the panel of a land missing from this list keeps the look
  // it had.
  for (const LandPanel& p : landPanelList_)
    if (const LandRecord* land = record_at(p.row)) draw_land(p, *land);
  // The call below is not a real click. With a mouse position left over from an earlier press, the
  // drag guard could reject it.
  mouseX_.reset();
  // Each new list moves the highlight to the first panel, and the selection too if that land has a
  // record. A player who had chosen another land has to choose it again.
  if (!landPanelList_.empty()) OnUpdateLandInfo(*landPanelList_.front().panel);
}

void PvpActLandwar::closeLandWarWnd(const core::Msg&) {
  if (PvpActMainWnd* main = rt().module<PvpActMainWnd>()) main->OnPvpActMainWndClose();
}

// getRank and getRankRT share one handler in the ranking module and differ only in the window they
// pass: the hero ranking here, the other ranking window for getRankRT.
void PvpActLandwar::getRank(const core::Msg& msg) {
  if (PvpActLandwarRank* rank = rt().module<PvpActLandwarRank>())
    rank->OnGetRank(rank->LandwarHeroRankWnd(), msg);
}

void PvpActLandwar::getRankRT(const core::Msg& msg) {
  if (PvpActLandwarRank* rank = rt().module<PvpActLandwarRank>())
    rank->OnGetRank(rank->LandwarRankWnd(), msg);
}

void PvpActLandwar::switchRankLaunch(const core::Msg& msg) {
  // A missing bShowWin is passed on as an empty optional, so the ranking module can tell it from
  // an explicit false.
  const std::optional<bool> show = core::optional_field<bool>(msg, "bShowWin");
  if (PvpActLandwarRank* rank = rt().module<PvpActLandwarRank>()) rank->SetIsCanShowWin(show);
}

// ---- window handlers ----------------------------------------------------------------------------

void PvpActLandwar::OnLandwarWndShow() {
  send_traced("getLandInfoList", {});
  // Never stopped otherwise: the countdowns run on while the page is hidden.
  tick_.stop(kWndID);
  // Restarting gives a full minute from this show: if the page is shown again 40 seconds into a
  // period, the next tick comes 60 seconds later, not 20.
  tick_.start(kWndID, kTickMs);
}

void PvpActLandwar::OnSelectLandwar() {
  // Kept until the next mouse-down or land list; the click itself does not clear it.
  mouseX_ = core::pointer(host()).x;
}

// A land without a record is highlighted while the selection and the details stay those of the
// land selected before, so teleport still goes where the details say.
void PvpActLandwar::OnUpdateLandInfo(const host::IWindow& panel) {
  // No stored position means there is no press to compare with, and the click is accepted.
  if (mouseX_) {
    const std::int64_t x = core::pointer(host()).x;
    // With a press at x 100, a click at 110 still selects and one at 111 counts as a drag. The
    // subtraction is done in 64 bits so that extreme coordinates cannot overflow it.
    if (std::abs(x - std::int64_t{*mouseX_}) > kDragSlop) return;
  }
  for (std::size_t i = 0; i < landPanelList_.size(); ++i) {
    const LandPanel& p = landPanelList_[i];
    // Panels are compared by window identity. The loop visits all of them, so the highlight is
    // released everywhere except on the clicked one.
    if (!p.panel.is(&panel)) {
      p.lightbtn->RestoreButtonState();
      continue;
    }
    p.lightbtn->DownButtonState();
    if (const LandRecord* land = record_at(p.row)) {
      // selected_ is a position in landPanelList_, not a row of mapsConfig.
      selected_ = i;
      draw_details(*land);
    }
  }
}

void PvpActLandwar::UpdateActTimeLeft() {
  // The timer can tick before the first reply has arrived, when there is nothing to count down.
  if (!has_list_) return;
  for (std::size_t i = 0; i < landPanelList_.size(); ++i) {
    const LandPanel& p = landPanelList_[i];
    if (!lands().present[p.row]) continue;
    LandRecord& land = lands().lands[p.row];
    // Changes the cached record in place: 90 becomes 30, then 0, as the -30 is clamped. A time of
    // 0 stays 0, and an absent time stays absent.
    if (land.timeLeft && *land.timeLeft != 0) *land.timeLeft = std::max(*land.timeLeft - kTickSeconds, 0.0);
    // Of the details shown, only the time changes between lists, so the clan and bonus texts are
    // left alone.
    if (i == selected_) write_time(land);
    // The countdown's guess that the battle has begun; the next list corrects it.
    if (land.timeLeft) p.fireAni->PlayAni(*land.timeLeft == 0);
  }
}

// ---- requests -----------------------------------------------------------------------------------

void PvpActLandwar::SendMessLandwarTelePort(std::int64_t mapID) {
  send_traced("teleport", {{"mapID", mapID}});
}

void PvpActLandwar::SendMessLandwarTelePortJson(std::string_view text) {
  std::int64_t map = 0;
  // An object whose mapID cannot be read raises FieldError, which goes on to the caller. Its
  // clause stands first so that the ScriptError clause does not turn it into a silent return.
  try {
    const core::MsgDecoder::Decoded decoded = rt().decode(text);
    const core::Msg* request = decoded.record();
    if (!request) return;  // JSON, but not an object
    map = core::field<std::int64_t>(*request, "mapID");
  } catch (const core::FieldError&) {
    throw;
  } catch (const ScriptError&) {
    return;  // not JSON at all: ignored like any text that is not an object
  }
  // Sent outside the try block, so an error raised while sending is not mistaken for bad JSON and
  // swallowed.
  SendMessLandwarTelePort(map);
}

void PvpActLandwar::send_traced(std::string_view msg_code, const core::OutRecord& payload) {
  // The text is built once, so the trace shows exactly what is sent.
  const std::string text = core::script_msg_text(kModule, msg_code, payload);
  trace(text);
  host().g_pGlobal().SendScriptMsg(text);
}

// ---- drawing ------------------------------------------------------------------------------------

void PvpActLandwar::draw_land(const LandPanel& p, const LandRecord& land) {
  // Only a land known to be at peace shows its owner.
  const bool occupied = land.status.has_value() && !*land.status && land.occupyClanID != 0;
  // Exactly one of the three pictures is visible. An open land with status false and clan 7001
  // shows as occupied; the same land with status true or absent shows as not occupied.
  p.not_enable->SetVisible(!land.bEnable);
  p.landBg->SetState(land.bEnable ? host::BS_UP : host::BS_DISABLE);
  p.occupy->SetVisible(land.bEnable && occupied);
  p.not_occupy->SetVisible(land.bEnable && !occupied);
  // An absent status counts as no battle, so the fire is off until a list or the countdown says
  // otherwise.
  p.fireAni->PlayAni(land.status.value_or(false));
}

void PvpActLandwar::draw_details(const LandRecord& land) {
  clanName_->setText(land.clanName);
  landGain_->Clear();
  // gain_ is emptied and refilled on each call, so nothing from the land shown before remains.
  FormatGainStr(land, gain_);
  if (!gain_.empty()) landGain_->ParseContext(gain_);
  // The NumberText temporary lives until the end of this statement, so its view is valid during
  // the call but must not be kept.
  clanLevel_->setText(land.clanLevel ? core::NumberText(*land.clanLevel).view() : std::string_view());
  write_time(land);
}

void PvpActLandwar::write_time(const LandRecord& land) {
  // Tested before the time, so a closed land reads as not open even if its record carries a
  // timeLeft.
  if (!land.bEnable)
    time_->setText(kNotOpen);
  else if (land.timeLeft)
    time_->setText(FormatTimeStr(*land.timeLeft));
  else
    time_->setText({});
}

void PvpActLandwar::show_rules() {
  PvpActLandwarTip* tip = rt().module<PvpActLandwarTip>();
  // The rules module may be absent or its window not built yet; the button then does nothing.
  if (!tip || tip->thisWnd().empty()) return;
  const core::Ref<host::IWindow>& w = tip->thisWnd();
  // Shown anew even when it stands open, so it comes up as if just opened.
  if (w->IsVisible()) w->SetVisible(false);
  w->SetVisible(true);
}

void PvpActLandwar::show_rankings() {
  if (host::IWindow* w = host().WndSystem().GetGameDesktop().FindWindowByID(PvpActLandwarRank::kHeroRankID))
    w->SetVisible(true);
}

// ---- helpers ------------------------------------------------------------------------------------

void PvpActLandwar::FormatGainStr(const LandRecord& land, std::string& out) {
  out.clear();
  auto part = [&out](std::string_view label, const std::optional<double>& value) {
    // An absent bonus and a bonus of 0 both leave the part out, so a land without bonuses gives an
    // empty text.
    if (!value || *value == 0) return;
    out += label;
    // Exp 10 with HonorValue 20 gives "经验加成 +10% 荣誉加成 +20% ", each part ending in a space that
    // separates it from the next.
    out += core::NumberText(*value).view();
    out += "% ";
  };
  part("经验加成 +", land.Exp);
  part("游戏币加成 +", land.Silver);
  part("#(br,1)灵气加成 +", land.LinQi);
  part("荣誉加成 +", land.HonorValue);
}

std::string PvpActLandwar::FormatTimeStr(double seconds) {
  // Any time above 0 is rounded up, so one second left still counts as a whole minute and the
  // running text appears only at exactly 0.
  if (seconds == 0) return std::string(kRunning);
  return format_time_dd_hh_mm(minutes_rounded_up(seconds));
}

const PvpActLandwar::LandRecord* PvpActLandwar::record_at(std::size_t row) const noexcept {
  // has_list_ is tested first. The row is not range-checked, so callers must pass one below
  // kLandCount.
  return has_list_ && lands().present[row] ? &lands().lands[row] : nullptr;
}

// The pointer leads into the cache: the tick changes its timeLeft, and a later list overwrites the
// record. Look it up again instead of keeping it.
const PvpActLandwar::LandRecord* PvpActLandwar::land(std::int64_t map_id) const noexcept {
  for (std::size_t i = 0; i < kLandCount; ++i)
    if (mapsConfig[i].map_id == map_id) return record_at(i);
  return nullptr;
}

std::int64_t PvpActLandwar::selected_map() const noexcept {
  // Goes from list position to row to map id: a selected panel with row 2 gives map 11, whatever
  // its place in the list.
  return selected_ < landPanelList_.size() ? mapsConfig[landPanelList_[selected_].row].map_id : 0;
}

}  // namespace fl::pvp

/*
 * Runs two ranking windows through one set of functions working on a RankWnd record, plus a launch
 * icon that opens the live one. The hub calls the builders registered in load; each sets its
 * record's traits before the shared init finds the controls and wires their events. Showing a
 * window sends its request, and the reply goes through OnGetRank: read into the scratch lists,
 * swapped into the cache, then drawn by update_ui. Page clicks redraw from that cache without
 * asking the server again.
 */
#include "pvp/pvp_act_landwar_rank.h"

#include <algorithm>
#include <utility>

#include "clan/clan_client.h"
#include "core/number_text.h"
#include "core/ui_kit.h"
#include "pvp/pvp_act_client.h"
#include "pvp/pvp_act_landwar.h"
#include "pvp/ranking.h"

namespace fl::pvp {

namespace {

constexpr PvpActLandwarRank::RankWndTraits kHeroRankTraits{
    .request = "getRank",
    .name = "LandwarHeroRankWnd",
    .page_error = "error landwar_hero_rank_wnd_update_ui page:",
    .self_kill = "我上一次的击杀数 ",
    .clan_kill = "我的公会上一次的击杀数 ",
    .last_war = true,
};
constexpr PvpActLandwarRank::RankWndTraits kRankTraits{
    .request = "getRankRT",
    .name = "LandwarRankWnd",
    .page_error = "error landwar_rank_wnd_update_ui page:",
    .self_kill = "我当前的击杀数 ",
    .clan_kill = "我的公会当前的击杀数 ",
    .last_war = false,
};

// The title panels by page.
constexpr std::string_view kTitles[] = {"actor_kill_title", "clan_kill_title", "clan_zhanling_title"};

// Column widths: rank, name, occupation, clan, kills for players; rank, clan, level, count for clans.
constexpr int kActorColumns[] = {140, 220, 100, 175, 100};
// Each width belongs to a column index that the drawing code fills: 0 to 3 in draw_clan_rows here,
// 0 to 4 in draw_actor_rows above. Change them together.
constexpr int kClanColumns[] = {150, 338, 151, 100};

// A clan name as the kill pages show it: an empty one (or none) as one blank.
void blank_for_empty(const core::MsgField& f, std::string& out) {
  const std::string_view name = f.as<std::string_view>();
  out.assign(name.empty() ? std::string_view(" ") : name);
}

using ActorKillRow = PvpActLandwarRank::ActorKillRow;
using ClanRow = PvpActLandwarRank::ClanRow;
constexpr auto kActorRow = core::row_reader<ActorKillRow>(
    core::required("actorName", &ActorKillRow::actorName), core::required("occ", &ActorKillRow::occ),
    core::converted("clanName", &ActorKillRow::clanName, blank_for_empty, " "),
    core::required("killCount", &ActorKillRow::killCount));
// A clan of the kill list (its count `killCount`, an empty name kept as one blank) or of the
// lands list (`zlCount`, the name as sent).
constexpr auto kClanKillRow = core::row_reader<ClanRow>(
    core::converted("clanName", &ClanRow::clanName, blank_for_empty, " "),
    core::required("clanLevel", &ClanRow::clanLevel), core::required("killCount", &ClanRow::count));
constexpr auto kClanLandsRow = core::row_reader<ClanRow>(core::optional("clanName", &ClanRow::clanName),
                                                         core::required("clanLevel", &ClanRow::clanLevel),
                                                         core::required("zlCount", &ClanRow::count));

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

void PvpActLandwarRank::load() {
  global_action(kRectChanged, [this] { LandwarRankLaunchClientRectChangeListen(); });
  if (PvpActClient* hub = rt().module<PvpActClient>()) {
    hub->set_window_init(kHeroRankID, [this](host::IWindow& w) { LandwarHeroRankWndInit(w); });
    hub->set_window_init(kRankID, [this](host::IWindow& w) { LandwarRankWndInit(w); });
    hub->set_window_init(kLaunchID, [this](host::IWindow& w) { LandwarRankLaunchInit(w); });
  }
}

void PvpActLandwarRank::LandwarHeroRankWndInit(host::IWindow& window) {
  // Must be set before the shared init, which reads traits->last_war to decide how many titles to
  // look up. The traits are constants of static storage, so the pointer stays valid.
  hero_.traits = &kHeroRankTraits;
  init_rank_wnd(hero_, window);
}

void PvpActLandwarRank::LandwarRankWndInit(host::IWindow& window) {
  live_.traits = &kRankTraits;
  init_rank_wnd(live_, window);
}

// The window's visibility at the start is its layout's: the feature does not hide it.
void PvpActLandwarRank::init_rank_wnd(RankWnd& wnd, host::IWindow& window) {
  // The required controls are looked up before any handler is attached or handle stored, so a
  // lookup that throws leaves the record's handles as they were.
  host::IFlipPage& flip = need<host::IFlipPage>(window, "flip");
  host::IListBox& list = need<host::IListBox>(window, "listbox");
  host::ILabel& self = need<host::ILabel>(window, "self_info");
  host::IButton& close = need<host::IButton>(window, "btn_close");

  on_show(window, [this, &wnd](const Event&) { send(PvpActLandwar::kModule, wnd.traits->request); });
  // GetPageBtnx counts from 0 and may return null, which is skipped. The click passes on the
  // button's tag, not i, and that tag is taken as a page number counted from 1.
  for (int i = 0, n = flip.GetPageNum(); i < n; ++i)
    if (host::IButton* button = flip.GetPageBtnx(i))
      on_click(*button, [this, &wnd](const Event& e) { switch_page(wnd, e.tag1()); });
  list.SetLineHeight(kLineHeight);
  const std::size_t titles = wnd.traits->last_war ? 3 : 2;
  for (std::size_t k = 0; k < titles; ++k)
    wnd.title[k] = find<host::IWindow>(window, kTitles[k]);
  on_click(close, [w = &window](const Event&) { w->SetVisible(false); });

  // The handles are stored together because update_ui checks only listbox and then uses the flip
  // control and the own line's label unchecked.
  wnd.thisWnd = hold(window);
  wnd.ctrl_flip = hold(flip);
  wnd.listbox = hold(list);
  wnd.selfInfoLabel = hold(self);
}

void PvpActLandwarRank::LandwarRankLaunchInit(host::IWindow& window) {
  host::IButton& button = need<host::IButton>(window, "btn_paihang");
  launch_ = hold(window);
  on_click(button, [this](const Event&) {
    if (!live_.thisWnd.empty()) live_.thisWnd->SetVisible(true);
  });
  bind_rect_changed(window, kRectChanged);
  window.SetVisible(false);
}

// ---- replies and pages --------------------------------------------------------------------------

void PvpActLandwarRank::OnGetRank(RankWnd& wnd, const core::Msg& msg) {
  RankLists& next = wnd.scratch;
  core::read_rows(msg, "actorKillRank", next.actorKillRank, kActorRow);
  core::read_rows(msg, "clanKillRank", next.clanKillRank, kClanKillRow);
  core::read_rows(msg, "clanZLRank", next.clanZLRank, kClanLandsRow);
  // After a swap, scratch holds an older reply's data: when a third reply arrives, it still
  // contains the first. A reply without selfRankData must therefore reset the counts, or old ones
  // would come back on screen.
  if (const std::optional<core::Msg> self = core::optional_field<core::Msg>(msg, "selfRankData"))
    next.selfRankData = {core::optional_field<double>(*self, "selfKillCount"),
                         core::optional_field<double>(*self, "selfClanKillCount")};
  else
    next.selfRankData = {};
  // Read whole: only now does the reply replace the cache.
  std::swap(wnd.cache, wnd.scratch);
  update_ui(wnd);
}

void PvpActLandwarRank::switch_page(RankWnd& wnd, std::int64_t page) {
  // A page button whose tag names no page of the flip control turns nothing.
  if (!wnd.ctrl_flip.empty() && page >= 1 && page <= wnd.ctrl_flip->GetPageNum())
    wnd.ctrl_flip->TurnPage(static_cast<int>(page - 1));
  // The page is stored even when the control did not turn, and update_ui judges it. A tag of 4 on
  // a three-page control turns nothing, sets cur_page to 4 and ends in the page_error trace with
  // the old rows still shown.
  wnd.cur_page = page;
  update_ui(wnd);
}

void PvpActLandwarRank::update_ui(RankWnd& wnd) {
  // Has to come before any use of traits, which is null until the init ran. A reply arriving that
  // early is still kept in the cache.
  if (wnd.listbox.empty()) return;  // not built
  const std::int64_t page = wnd.cur_page;
  if (page < 1 || page > 3) {
    std::string line(wnd.traits->page_error);
    line += core::NumberText(page).view();
    trace_error(line);
    return;
  }
  host::IListBox& list = *wnd.listbox;
  list.RemoveAll();
  draw_titles(wnd, page);
  const RankLists& c = wnd.cache;
  switch (page) {
    case 1:
      core::set_columns(list, kActorColumns);
      draw_actor_rows(list, c.actorKillRank);
      write_self_line(wnd, wnd.traits->self_kill, c.selfRankData.selfKillCount);
      break;
    case 2:
      core::set_columns(list, kClanColumns);
      draw_clan_rows(list, c.clanKillRank);
      write_self_line(wnd, wnd.traits->clan_kill, c.selfRankData.selfClanKillCount);
      break;
    default:
      // The war under way has no third page: its list stays empty and its own line as it was.
      if (!wnd.traits->last_war) break;
      core::set_columns(list, kClanColumns);
      draw_clan_rows(list, c.clanZLRank);
      wnd.selfInfoLabel->setText({});
      break;
  }
}

void PvpActLandwarRank::draw_titles(const RankWnd& wnd, std::int64_t page) {
  if (std::all_of(wnd.title.begin(), wnd.title.end(), [](const core::Ref<host::IWindow>& t) { return t.empty(); })) {
    std::string line = "error ";
    line += wnd.traits->name;
    line += ".title empty";
    trace_error(line);
    return;
  }
  // The last war has three titles; the war under way one per page of its flip control.
  const std::int64_t count = wnd.traits->last_war ? 3 : wnd.ctrl_flip->GetPageNum();
  // Capped at 3, the size of the title array. With a two-page live window on page 2 the loop hides
  // title 1 and shows title 2; a page beyond the count hides them both.
  for (std::int64_t k = 1; k <= std::min<std::int64_t>(count, 3); ++k)
    if (const core::Ref<host::IWindow>& t = wnd.title[static_cast<std::size_t>(k - 1)]; !t.empty())
      t->SetVisible(k == page);
}

void PvpActLandwarRank::draw_actor_rows(host::IListBox& list, const std::vector<ActorKillRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ActorKillRow& r = rows[i];
    // The rank is the position in the reply, as nothing here sorts: index 0 is written as 1.
    // AddItem fills column 0 and returns the row that the following calls address.
    const int row = list.AddItem(core::NumberText(static_cast<std::int64_t>(i + 1)), 0);
    list.SetItem(row, 1, r.actorName);
    list.SetItem(row, 2, clan::occupation_name(r.occ));
    list.SetItem(row, 3, r.clanName);
    list.SetItem(row, 4, core::NumberText(r.killCount));
    list.SetItemTextColor(row, rank_color(i + 1));
  }
}

void PvpActLandwarRank::draw_clan_rows(host::IListBox& list, const std::vector<ClanRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ClanRow& r = rows[i];
    const int row = list.AddItem(core::NumberText(static_cast<std::int64_t>(i + 1)), 0);
    list.SetItem(row, 1, r.clanName);
    list.SetItem(row, 2, core::NumberText(r.clanLevel));
    list.SetItem(row, 3, core::NumberText(r.count));
    list.SetItemTextColor(row, rank_color(i + 1));
  }
}

void PvpActLandwarRank::write_self_line(const RankWnd& wnd, std::string_view text,
                                        const std::optional<double>& count) {
  // Tests for presence, not for value: a count of 0 is written out, while an absent one clears the
  // label so that no text of another page remains.
  if (!count) {
    wnd.selfInfoLabel->setText({});
    return;
  }
  line_.assign(text);
  line_ += core::NumberText(*count).view();
  wnd.selfInfoLabel->setText(line_);
}

// ---- the launch icon ----------------------------------------------------------------------------

void PvpActLandwarRank::SetIsCanShowWin(std::optional<bool> show) {
  // A switch that comes before the icon is built is not remembered; the init leaves the icon
  // hidden.
  if (launch_.empty()) return;
  const bool want = show.value_or(false);
  // Only a real change is passed on, so a repeated switch does not show or hide the icon again.
  if (want != launch_->IsVisible()) launch_->SetVisible(want);
}

void PvpActLandwarRank::LandwarRankLaunchClientRectChangeListen() {
  if (launch_.empty()) return;
  host().XWinUtil().AlignWindow(&host().WndSystem().GetGameDesktop(), launch_.get(), host::enXUAlign_LEFT_LEFT,
                                host::enXUAlign_TOP_TOP, kLaunchLeft, kLaunchTop);
}

}  // namespace fl::pvp

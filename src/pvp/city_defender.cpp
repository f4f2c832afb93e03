#include "pvp/city_defender.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "clan/clan_client.h"
#include "core/number_text.h"
#include "core/ui_kit.h"
#include "pvp/pvp_act_main_wnd.h"

namespace fl::pvp {

namespace {

// The list columns: rank, name, occupation, score, money; rank, name, occupation, first places.
constexpr int kScoreColumns[] = {120, 225, 136, 130, 130};
constexpr int kDefenderColumns[] = {120, 225, 185, 215};
constexpr int kLineHeight = 28;

// The launch icon's trait: it stays shown across scene switches.
constexpr int kKeepAcrossScenes = 0x1000;

constexpr std::string_view kTipArg = "CDRankTip_ShowTip: the tip id";
constexpr std::string_view kNoPvpWindow =
    "citydefender: the PvP activity window 1028 is not built, so the event page 1079 is not built";

// Hides a window and shows it again, so its show handlers run even when it was shown.
void reshow(host::IWindow& w) {
  w.SetVisible(false);
  w.SetVisible(true);
}

// An int of a wide result, clamped into range.
int clamp_int(std::int64_t v) noexcept {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// a / 2 rounded down (towards minus infinity, as a pixel offset above the panel's middle must).
std::int64_t half_down(std::int64_t a) noexcept {
  return a >= 0 ? a / 2 : -((-a + 1) / 2);
}

// The rows of the replies: every field is required.
using Score = CityDefender::ScoreRow;
using Defender = CityDefender::DefenderRow;
using SeatHolder = CityDefender::SeatRow;
using Title = CityDefender::TitleRow;
constexpr auto kScoreRow = core::row_reader<Score>(
    core::required("actorname", &Score::actorname), core::required("occupation", &Score::occupation),
    core::required("score", &Score::score), core::required("money", &Score::money));
constexpr auto kDefenderRow = core::row_reader<Defender>(core::required("actorname", &Defender::actorname),
                                                         core::required("occupation", &Defender::occupation),
                                                         core::required("cnt", &Defender::cnt));
constexpr auto kSeatRow = core::row_reader<SeatHolder>(core::required("actorname", &SeatHolder::actorname),
                                                       core::required("actorid", &SeatHolder::actorid));
constexpr auto kTitleRow = core::row_reader<Title>(core::required("title_id", &Title::title_id),
                                                   core::required("title_icon", &Title::title_icon),
                                                   core::required("no_1_count", &Title::no_1_count));

// Reads the list in a field into typed rows, at most as many as `rows` holds: the rest of the list
// is not shown, so it is not read. Gives how many were read, or nothing when the field is absent
// (an empty record is the empty list).
template <class Row, std::size_t N, class Reader>
std::optional<std::size_t> read_shown_rows(const core::Msg& msg, std::string_view name,
                                           std::array<Row, N>& rows, const Reader& reader) {
  const std::optional<core::MsgList> list = core::optional_field<core::MsgList>(msg, name);
  if (!list) return std::nullopt;
  std::size_t n = 0;
  for (const core::Msg row : *list) {
    if (n == N) break;
    reader.read(row, rows[n++]);
  }
  return n;
}

// Appends a ranking row with the cells every ranking starts with: rank, name, occupation.
int add_ranked_row(host::IListBox& list, std::size_t rank, std::string_view name, std::int64_t occupation) {
  const int row = list.AddItem(core::NumberText(static_cast<std::int64_t>(rank)), 0);
  list.SetItem(row, 1, name);
  list.SetItem(row, 2, clan::occupation_name(occupation));
  return row;
}

// Whether row i of a title list is the one to claim: reached, and the last row or the next one not
// reached, so only the highest title reached is claimable.
bool claimable(const std::vector<CityDefender::TitleRow>& list, std::size_t i,
               std::int64_t my_no1_cnt) noexcept {
  if (i >= list.size() || my_no1_cnt < list[i].no_1_count) return false;
  return i + 1 == list.size() || my_no1_cnt < list[i + 1].no_1_count;
}

}  // namespace

// Six numbered paragraphs: the waves, the boss's weakening, the boss, the boss fight and its
// points, the great drop, the statues.
const std::string_view CityDefender::kRules =
    "1、每晚#(color,yellow)22:30、22:33、22:36、22:39#(color,restore)，共四波怪物进攻主城，"
    "每波80只，击杀怪物可获得丰厚掉落。"
    "#(br,1)"
    "2、每波怪物在规定时间内被全部击杀，首领的攻击力降低10%。"
    "#(br,1)"
    "3、#(color,yellow)22:42#(color,restore)首领在主城(79,63)现身，首领血量无穷无尽。"
    "#(br,1)"
    "4、首领战持续13分钟，对首领每造成1000点伤害获得1点积分。"
    "#(br,1)"
    "5、全服玩家的积分总和达到目标时，首领将掉落大量珍贵物品。"
    "#(br,1)"
    "6、活动结束时积分排名前三的玩家将在主城竖立雕像，成为守城者。";

// ---- the routes ---------------------------------------------------------------------------------

const core::Route<CityDefender> CityDefender::kRoutes[] = {
    {"score_list", &CityDefender::score_list,
     R"({"module":"CityDefender","msg_code":"score_list","attacker_list":[)"
     R"({"actorname":"剑心","occupation":4,"score":1520,"money":3000},)"
     R"({"actorname":"鬼影随风","occupation":5,"score":980,"money":2000}],)"
     R"("max_score":100000,"cur_score":42000,"my_score":980,"my_money":2000})"},
    {"defender_list", &CityDefender::defender_list,
     R"({"module":"CityDefender","msg_code":"defender_list","no_1_list":[)"
     R"({"actorname":"剑心","occupation":4,"cnt":7}],"my_cnt":2})"},
    {"launch", &CityDefender::launch_msg, R"({"module":"CityDefender","msg_code":"launch","show":true})"},
    {"defender_info", &CityDefender::defender_info,
     R"({"module":"CityDefender","msg_code":"defender_info","attacker_list":[)"
     R"({"actorname":"剑心","actorid":4294967396001},{"actorname":"鬼影随风","actorid":4294967396002}],)"
     R"("start_time":1798727400,"end_time":1798729200})"},
    {"title_list", &CityDefender::title_list,
     R"({"module":"CityDefender","msg_code":"title_list","title_list":[)"
     R"({"title_id":501,"title_icon":9501,"no_1_count":1},{"title_id":502,"title_icon":9502,"no_1_count":5}],)"
     R"("my_no1_cnt":3,"exist_title":501})"},
    {"get_title", &CityDefender::get_title,
     R"({"module":"CityDefender","msg_code":"get_title","exist_title":502})"},
};

// ---- load ---------------------------------------------------------------------------------------

void CityDefender::load() {
  global(kSwitchPanel, [this](const Args& a) { select_tab(Event(a).tag1()); });
  global_action(kScreenChange, [this] { place_launch(); });
  global(kShowTip, [this](const Args& a) { show_tip(a[0].to_integer(kTipArg)); });
  global_action(kReset, [this] { reset(); });
  routes(kModule, kRoutes);
  build_rank();
  build_launch();
  build_activity();
  build_tip();
  build_title();
}

void CityDefender::build_rank() {
  CDRank r;
  r.wnd = create_window(kLayout, kRankID);
  r.flip = need<host::IFlipPage>(r.wnd, "flip");
  host::IButton& close = need<host::IButton>(r.wnd, "btn_close");
  r.total_score_title = need<host::ILabel>(r.wnd, "total_score_title");
  r.total_score_progress = need<host::IProgressBar>(r.wnd, "total_score_progress");
  // Both panels name their list "listbox": each is looked up inside its own panel.
  r.score_panel = need<host::IWindow>(r.wnd, "score_rank_panel");
  r.score_list = need<host::IListBox>(r.score_panel, "listbox");
  r.self_score = need<host::ILabel>(r.score_panel, "self_score_value");
  r.self_money = need<host::IMoneyLabel>(r.score_panel, "self_money_value");
  r.defender_panel = need<host::IWindow>(r.wnd, "defener_rank_panel");
  r.defender_list = need<host::IListBox>(r.defender_panel, "listbox");
  r.self_cnt = need<host::ILabel>(r.defender_panel, "self_cnt_value");

  host::IWindow& wnd = r.wnd;
  on_show(wnd, [this](const Event&) { select_tab(1); });
  on_click(close, [w = &wnd](const Event&) { w->SetVisible(false); });
  for (int i = 0, n = r.flip->GetPageNum(); i < n; ++i)
    if (host::IButton* tab = r.flip->GetPageBtnx(i)) bind(*tab, host::XWIN_EVENT_CLICK, kSwitchPanel);
  rank_ = r;
  clear_rank();
  core::set_columns(*r.score_list, kScoreColumns);
  r.score_list->SetLineHeight(kLineHeight);
  core::set_columns(*r.defender_list, kDefenderColumns);
  r.defender_list->SetLineHeight(kLineHeight);
  on_show(r.score_panel, [this](const Event&) { send(kModule, "score_list"); });
  on_show(r.defender_panel, [this](const Event&) { send(kModule, "defender_list"); });
  wnd.SetVisible(false);
}

void CityDefender::build_launch() {
  launch_.wnd = create_window(kLayout, kLaunchID);
  host::IWindow& wnd = launch_.wnd;
  host::IButton& button = need<host::IButton>(launch_.wnd, "btn_rank");
  wnd.SetWndTraits(kKeepAcrossScenes, true);
  on_show(wnd, [this](const Event&) { place_launch(); });
  bind_rect_changed(wnd, kScreenChange);
  on_click(button, [this](const Event&) { host().WndSystem().ToggleWnd(kRankID); });
  wnd.SetVisible(false);
}

// The page is built under 1028 and registered there at once: it never stands on the desktop,
// where building id 1079 would replace the ladder's target page (built there by the same id for
// the honour window to adopt), and the ladder's page can never replace it.
void CityDefender::build_activity() {
  PvpActMainWnd* main = rt().module<PvpActMainWnd>();
  if (!main || main->window().empty()) {
    trace_error(kNoPvpWindow);
    return;
  }
  CDActivity a;
  host::IWindow& parent = main->window();
  a.wnd = create_window(kLayout, kActivityID, parent);
  host::IWindow& wnd = a.wnd;
  main->PvpActMainWndSubWnd(kPage, wnd);

  static constexpr std::string_view kNames[] = {"label_name1", "label_name2", "label_name3"};
  static constexpr std::string_view kPreviews[] = {"cp_actor1", "cp_actor2", "cp_actor3"};
  static constexpr std::string_view kButtons[] = {"btn_sel1", "btn_sel2", "btn_sel3"};
  for (std::size_t i = 0; i < kSeats; ++i)
    a.seats[i] = {need<host::ILabel>(a.wnd, kNames[i]), need<host::ICreaturePreview>(a.wnd, kPreviews[i]),
                  need<host::IButton>(a.wnd, kButtons[i])};
  a.countdown = need<host::ILabel>(a.wnd, "label_countdown");
  host::IButton& rank = need<host::IButton>(a.wnd, "btn_rank");
  host::IButton& go = need<host::IButton>(a.wnd, "btn_go");
  host::IButton& rule = need<host::IButton>(a.wnd, "btn_rule");
  host::IButton& title = need<host::IButton>(a.wnd, "btn_title");
  activity_ = a;
  clear_activity();
  for (const Seat& seat : a.seats)
    on_click(seat.button, [this](const Event& e) { on_seat_click(e); });
  on_show(wnd, [this](const Event&) { send(kModule, "defender_info"); });
  on_click(rank, [this](const Event&) { host().WndSystem().ToggleWnd(kRankID); });
  on_click(go, [this](const Event&) { send(kModule, "go_act"); });
  on_click(rule, [this](const Event&) { show_tip(1); });
  on_click(title, [this](const Event&) { host().WndSystem().ToggleWnd(kTitleID); });
  wnd.SetVisible(false);
}

void CityDefender::build_tip() {
  tip_.wnd = create_window(kLayout, kTipID);
  host::IWindow& wnd = tip_.wnd;
  tip_.tip1 = need<host::IHtml>(tip_.wnd, "tip1");
  on_click(need<host::IButton>(tip_.wnd, "btn_close"), [w = &wnd](const Event&) { w->SetVisible(false); });
  wnd.SetVisible(false);
}

void CityDefender::build_title() {
  const core::Ref<host::IWindow> w = create_window(kLayout, kTitleID);
  host::IWindow& wnd = w;
  host::IButton& close = need<host::IButton>(w, "btn_close");
  const core::Ref<host::IPanelMgr> manager =
      need<host::IPanelMgr>(need<host::IScrollMgr>(w, "scrollmgr"), "panelmgr");
  std::vector<TitlePanel> panels;
  panels.reserve(static_cast<std::size_t>(std::max(manager->GetPanelCount(), 0)));
  for (int i = 0, n = manager->GetPanelCount(); i < n; ++i) {
    const core::Ref<host::IWindow> panel = hold(manager->GetPanelWnd(i));
    if (panel.empty()) continue;
    panels.push_back({panel, need<host::IStaticBitmap>(panel, "titlepic"),
                      need<host::IHtml>(panel, "condition"), need<host::IButton>(panel, "getit")});
  }
  for (const TitlePanel& p : panels) {
    p.panel->SetVisible(false);
    on_click(p.getit, [this](const Event&) { send(kModule, "get_title"); });
  }
  on_click(close, [w = &wnd](const Event&) { w->SetVisible(false); });
  on_show(wnd, [this](const Event&) { send(kModule, "title_list"); });
  title_.wnd = w;
  title_.panels = std::move(panels);
  wnd.SetVisible(false);
}

// ---- the rankings -------------------------------------------------------------------------------

void CityDefender::select_tab(std::int64_t tab) {
  const CDRank& r = rank_;
  if (r.wnd.empty()) return;
  // A tab whose number names no page of the strip turns nothing.
  if (tab >= 1 && tab <= r.flip->GetPageNum()) r.flip->TurnPage(static_cast<int>(tab - 1));
  // The panel shown is hidden first and then shown, so it asks for its list on every selection
  // (a panel keeps its flag while the window is hidden, and a show fires only when it changes).
  if (tab == 2) {
    r.score_panel->SetVisible(false);
    r.total_score_title->SetVisible(false);
    r.total_score_progress->SetVisible(false);
    reshow(*r.defender_panel);
  } else {
    r.defender_panel->SetVisible(false);
    r.total_score_title->SetVisible(true);
    r.total_score_progress->SetVisible(true);
    reshow(*r.score_panel);
  }
}

void CityDefender::clear_rank() {
  const CDRank& r = rank_;
  r.total_score_progress->SetRange(0, 0);
  r.total_score_progress->SetPos(0);
  r.self_score->setText("0");
  r.self_money->SetMoney(0);
  r.self_cnt->setText("0");
}

void CityDefender::score_list(const core::Msg& msg) {
  const CDRank& r = rank_;
  if (r.wnd.empty()) return;
  // Read whole before anything changes.
  const std::optional<std::size_t> n = read_shown_rows(msg, "attacker_list", score_rows_, kScoreRow);
  if (!n) {
    r.score_list->RemoveAll();
    return;
  }
  const std::int64_t max_score = core::field<std::int64_t>(msg, "max_score");
  const std::int64_t cur_score = core::field<std::int64_t>(msg, "cur_score");
  const double my_score = core::optional_field<double>(msg, "my_score").value_or(0);
  const std::int64_t my_money = core::optional_field<std::int64_t>(msg, "my_money").value_or(0);

  host::IListBox& list = *r.score_list;
  list.RemoveAll();
  for (std::size_t i = 0; i < *n; ++i) {
    const ScoreRow& s = score_rows_[i];
    const int row = add_ranked_row(list, i + 1, s.actorname, s.occupation);
    list.SetItem(row, 3, core::NumberText(s.score));
    list.SetItem(row, 4, {}, s.money, host::enMoneyType_Voucher);
  }
  // The bar never spans a negative range, nor stands outside it.
  const std::int64_t high = std::max<std::int64_t>(max_score, 0);
  r.total_score_progress->SetRange(0, high);
  r.total_score_progress->SetPos(std::clamp<std::int64_t>(cur_score, 0, high));
  r.self_score->setText(core::NumberText(my_score));
  r.self_money->SetMoney(my_money);
}

void CityDefender::defender_list(const core::Msg& msg) {
  const CDRank& r = rank_;
  if (r.wnd.empty()) return;
  const std::optional<std::size_t> n = read_shown_rows(msg, "no_1_list", defender_rows_, kDefenderRow);
  if (!n) {
    r.defender_list->RemoveAll();
    return;
  }
  const double my_cnt = core::optional_field<double>(msg, "my_cnt").value_or(0);

  host::IListBox& list = *r.defender_list;
  list.RemoveAll();
  for (std::size_t i = 0; i < *n; ++i) {
    const DefenderRow& d = defender_rows_[i];
    list.SetItem(add_ranked_row(list, i + 1, d.actorname, d.occupation), 3, core::NumberText(d.cnt));
  }
  r.self_cnt->setText(core::NumberText(my_cnt));
}

// ---- the launch icon ----------------------------------------------------------------------------

// Only a `show` of true shows the icon; anything else, a missing field included, hides it.
void CityDefender::launch_msg(const core::Msg& msg) {
  const bool show = core::field_kind(msg, "show") == core::MsgKind::Boolean && core::field<bool>(msg, "show");
  if (!launch_.wnd.empty()) launch_.wnd->SetVisible(show);
}

void CityDefender::place_launch() {
  if (launch_.wnd.empty()) return;
  host().XWinUtil().AlignWindow(&host().WndSystem().GetGameDesktop(), launch_.wnd, host::enXUAlign_LEFT_LEFT,
                                host::enXUAlign_TOP_TOP, kLaunchLeft, kLaunchTop);
}

// ---- the event page -----------------------------------------------------------------------------

void CityDefender::clear_activity() {
  if (activity_.wnd.empty()) return;
  for (const Seat& s : activity_.seats) {
    s.name->setText({});
    s.button->SetBitmap(kSeatEmpty);
    s.button->SetTag1(0);
    s.preview->SetActorID(0);
  }
  activity_.countdown->setText({});
}

void CityDefender::defender_info(const core::Msg& msg) {
  if (activity_.wnd.empty()) return;
  const std::optional<std::size_t> n = read_shown_rows(msg, "attacker_list", seat_rows_, kSeatRow);
  if (!n) {
    clear_activity();
    return;
  }
  const std::int64_t start = core::field<std::int64_t>(msg, "start_time");
  const std::int64_t end = core::field<std::int64_t>(msg, "end_time");

  clear_activity();
  for (std::size_t i = 0; i < *n; ++i) {
    const Seat& s = activity_.seats[i];
    const SeatRow& holder = seat_rows_[i];
    s.name->setText(holder.actorname);
    s.preview->SetActorID(holder.actorid);
    s.button->SetBitmap(kSeatHeld);
    s.button->SetTag1(holder.actorid);
  }
  activity_.countdown->setText(countdown_text(start, end, host().XDate().GetCurrentVTime()));
}

std::string CityDefender::countdown_text(std::int64_t start, std::int64_t end, std::int64_t now) {
  if (start <= now) return now < end ? std::string(kRunning) : std::string();
  // start > now, so the difference is positive and fits an unsigned 64-bit number.
  const std::uint64_t seconds = static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(now);
  return format_time_dd_hh_mm(static_cast<std::int64_t>(seconds / 60));
}

void CityDefender::on_seat_click(const Event& e) {
  const host::IButton* button = host::CastToButton(&e.window());
  if (!button) {
    trace_error(kCastFail);
    return;
  }
  const std::int64_t actor = button->GetTag1();
  if (actor == 0) return;
  core::player_menu_beside_pointer(host(), actor);
}

// ---- the rules tip ------------------------------------------------------------------------------

void CityDefender::show_tip(std::int64_t id) {
  if (tip_.wnd.empty()) return;
  tip_.tip1->Clear();
  tip_.tip1->ParseContext(id == 1 ? kRules : std::string_view());
  tip_.wnd->SetVisible(true);
}

// ---- the titles ---------------------------------------------------------------------------------

void CityDefender::title_list(const core::Msg& msg) {
  const std::optional<core::MsgList> list = core::optional_field<core::MsgList>(msg, "title_list");
  const std::int64_t my_no1_cnt = core::field<std::int64_t>(msg, "my_no1_cnt");
  const std::int64_t exist_title = core::field<std::int64_t>(msg, "exist_title");
  if (list) {
    core::read_rows(*list, title_scratch_, kTitleRow);
    std::swap(title_.title_list, title_scratch_);
  } else {
    title_.title_list.clear();
  }
  title_.has_list = list.has_value();
  title_.my_no1_cnt = my_no1_cnt;
  title_.exist_title = exist_title;
  redraw_titles();
}

void CityDefender::get_title(const core::Msg& msg) {
  title_.exist_title = core::field<std::int64_t>(msg, "exist_title");
  redraw_titles();
}

void CityDefender::hide_title_panels() {
  for (const TitlePanel& p : title_.panels)
    p.panel->SetVisible(false);
}

void CityDefender::redraw_titles() {
  hide_title_panels();
  if (!title_.has_list) return;
  const std::vector<TitleRow>& list = title_.title_list;
  const std::size_t n = std::min(list.size(), title_.panels.size());
  for (std::size_t i = 0; i < n; ++i) {
    const TitlePanel& p = title_.panels[i];
    const TitleRow& t = list[i];
    p.panel->SetVisible(true);
    draw_title_icon(p, t.title_icon);
    text_.assign("获取第一名");
    text_ += core::NumberText(t.no_1_count).view();
    text_ += "次";
    p.condition->Clear();
    p.condition->ParseContext(text_);
    const bool held = title_.exist_title == t.title_id;
    p.getit->SetEnabled(claimable(list, i, title_.my_no1_cnt) && !held);
    p.getit->setText(held ? "已领取" : "领取");
  }
}

// The icon scaled to 120 pixels wide (an icon without a width unscaled) and the picture moved to
// the middle of its panel's height, its left edge kept.
void CityDefender::draw_title_icon(const TitlePanel& p, std::int64_t icon) {
  const host::IImage* image = host().g_pGlobal().GetResourceMgr().RequestIcon2(icon);
  if (!image) {
    p.titlepic->SetBitmap({});
    return;
  }
  const int width = image->GetWidth();
  const double scale = width > 0 ? kTitleIconWidth / width : 1.0;
  p.titlepic->SetBitmapIcon(icon, host::XDrawCxt{scale, scale});
  const host::XRect panel = p.panel->GetWindowXRect();
  const host::XRect pic = p.titlepic->GetWindowXRect();
  const std::int64_t top =
      std::int64_t{panel.top} + half_down(std::int64_t{panel.height} - std::int64_t{pic.height});
  p.titlepic->MoveWindowTo(pic.left, clamp_int(top));
}

// ---- the login reset ----------------------------------------------------------------------------

void CityDefender::reset() {
  if (!rank_.wnd.empty()) {
    clear_rank();
    rank_.score_list->RemoveAll();
    rank_.defender_list->RemoveAll();
  }
  clear_activity();
  hide_title_panels();
}

}  // namespace fl::pvp

/*
 * Runs the hegemony contest's page, in-instance HUD, appoint window and rules window, and
 * exchanges "zhengba" messages with the server. Loading only publishes timers and callbacks and
 * hands the PvP hub an init hook; that hook later builds the windows, binds their controls and
 * then registers the message routes. Replies fill the cached start time, seats and friends, and
 * the page is redrawn from that cache both by a reply and by the minute tick. A click on a vacant
 * seat copies the cached friends into the appoint window, which keeps its own list of ids until it
 * is filled again.
 */
#include "pvp/pvp_act_zhengba.h"

#include <algorithm>
#include <utility>

#include "clan/clan_client.h"
#include "core/number_text.h"
#include "core/ui_kit.h"
#include "pvp/pvp_act_main_wnd.h"

namespace fl::pvp {

namespace {

constexpr std::string_view kLayout = PvpActClient::kZhengbaLayout;

// The appoint list: three columns (name, occupation, level) and tall rows.
constexpr int kRenmingColumns[] = {240, 80, 110};
constexpr int kRenmingLineHeight = 40;

// Where the HUD stands against the desktop's top right corner.
constexpr int kLaunchDx = 0;
constexpr int kLaunchDy = 4;

// The rules, one numbered item a line.
constexpr std::string_view kRules =
    "1. 参加条件：天梯排行榜前300名的玩家可以进入仙界争霸。#(br,1)"
    "2. 活动时间：20:28开放副本，此时为和平模式；20:30开始组队混战；20:50活动结束。#(br,1)"
    "3. 积分规则：击杀怪物或玩家均可获得积分，活动结束时积分越高奖励越丰厚，积分第一名成为仙帝。#(br,1)"
    "4. 悬赏额：击杀其他玩家或首领所获得的积分。#(br,1)"
    "5. 积分首领：活动开始后第1分钟和第11分钟，各出现四个悬赏额很高的首领。#(br,1)"
    "6. 仙帝：活动第一名，可在仙界争霸主界面任命好友担任各职位，被任命的好友可获得丰厚奖励。#(br,1)"
    "7. 副本内允许组队。#(br,1)"
    "8. 活动结束时按排名发放奖励：#(br,1)"
    "第1名：荣誉3000，3级宝石1个，顶级强化石5个#(br,1)"
    "（仙帝及其任命的好友另得带属性加成的翅膀）#(br,1)"
    "第2名：荣誉2650，3级宝石1个，顶级强化石5个#(br,1)"
    "第3名：荣誉2400，3级宝石1个，顶级强化石5个#(br,1)"
    "第4-6名：荣誉2250，2级宝石1个，顶级强化石4个#(br,1)"
    "第7-10名：荣誉2100，2级宝石1个，顶级强化石4个#(br,1)"
    "第11-20名：荣誉2000，2级宝石1个，顶级强化石3个#(br,1)"
    "第21-50名：荣誉1900，1级宝石1个，顶级强化石2个#(br,1)"
    "第51-300名：荣誉1800，1级宝石1个，顶级强化石1个";

// A control name with a position number after it ("label_name3").
std::string numbered(std::string_view name, std::size_t n) {
  std::string out(name);
  out += core::NumberText(static_cast<std::int64_t>(n)).view();
  return out;
}

// The holder's id must be in the row. The name is assigned in either case, so a reused Seat cannot
// keep the name of an earlier holder.
void read_seat(const core::Msg& row, ZBClient::Seat& seat) {
  seat.actorID = core::field<std::int64_t>(row, "actorID");
  // A vacant seat may come without a name.
  seat.name.assign(core::optional_field<std::string_view>(row, "name").value_or(""));
}

// Unlike a seat's name, all four fields are required here, since each is used when the appoint
// window is filled.
void read_friend(const core::Msg& row, ZBClient::Friend& f) {
  f.actorID = core::field<std::int64_t>(row, "actorID");
  f.name.assign(core::field<std::string_view>(row, "name"));
  f.occ = core::field<std::int64_t>(row, "occ");
  f.level = core::field<double>(row, "level");
}

}  // namespace

// ---- the routes ---------------------------------------------------------------------------------

const core::Route<ZBClient> ZBClient::kRoutes[] = {
    {"open_mainwnd", &ZBClient::open_mainwnd,
     R"({"module":"zhengba","msg_code":"open_mainwnd","next_time":1799154000,)"
     R"("ZB_position_table":[{"actorID":10001,"name":"剑心"},{"actorID":0,"name":""},)"
     R"({"actorID":20002,"name":"鬼影随风"}],)"
     R"("friendList":[{"actorID":30003,"name":"仙乐飘飘","occ":6,"level":45}]})"},
    {"get_currank", &ZBClient::get_currank,
     R"({"module":"zhengba","msg_code":"get_currank",)"
     R"("ZB_score_rank":[{"name":"剑心","occ":4,"chan_name":"青云门","score":120}],)"
     R"("ZB_kill_rank":[{"name":"剑心","occ":4,"chan_name":"","kill_count":12}],)"
     R"("ZB_dead_rank":[{"name":"魔羽","occ":3,"chan_name":"鬼王宗","dead_count":3}],)"
     R"("ZB_bounty_rank":[{"name":"剑心","occ":4,"chan_name":"青云门","bounty":40}],)"
     R"("self_score":{"score_no":1,"score":120,"kill_no":1,"kill_count":12,"dead_no":5,"dead_count":0,)"
     R"("bounty_no":1,"bounty":40}})"},
    {"get_highrank", &ZBClient::get_highrank,
     R"({"module":"zhengba","msg_code":"get_highrank",)"
     R"("ZB_high_score_rank":[{"name":"剑心","occ":4,"chan_name":"青云门","score":980}],)"
     R"("ZB_high_kill_rank":[{"name":"剑心","occ":4,"chan_name":"青云门","kill_count":60}],)"
     R"("ZB_high_dead_rank":[{"name":"魔羽","occ":3,"chan_name":"","dead_count":31}],)"
     R"("ZB_high_bounty_rank":[{"name":"剑心","occ":4,"chan_name":"青云门","bounty":300}],)"
     R"("ZB_first_count_rank":[{"name":"剑心","occ":4,"chan_name":"青云门","first_count":3}],)"
     R"("self_score":{"score":120,"kill_count":12,"dead_count":2,"bounty":40}})"},
    {"score_change", &ZBClient::score_change, R"({"module":"zhengba","msg_code":"score_change","cur_score":35})"},
};

// ---- load ---------------------------------------------------------------------------------------

void ZBClient::load() {
  // Both timers are only set up here. init starts the page's tick and init_rank_wnd the live
  // ranking's, once their windows exist.
  main_tick_ = timer(kMainTimer, [this](std::int64_t) { zb_main_wnd_ontime(); });
  rank_tick_ = timer(kRankTimer, [this](std::int64_t) {
    // The empty test must come first: before init there is neither a window nor traits.
    // init_rank_wnd sets traits before thisWnd, so a window that is set implies a usable request
    // name.
    if (!rank_.thisWnd.empty() && rank_.thisWnd->IsVisible()) send(kModule, rank_.traits->request);
  });
  global_action(kLaunchListen, [this] { zb_launch_hero_all_data_ready_listen(); });
  // Either module may be absent from the table; its hook is then simply not installed.
  if (PvpActClient* hub = rt().module<PvpActClient>())
    hub->set_window_init(kPageID, [this](host::IWindow& w) { init(w); });
  if (PvpActMainWnd* main = rt().module<PvpActMainWnd>())
    main->set_open_window_request([this] { send_open_window(); });
}

void ZBClient::init(host::IWindow& page) {
  page_ = hold(page);
  init_launch();
  init_rank_wnd(rank_, kLiveRank, kRankID);
  init_rank_wnd(high_, kHighRank, kHighRankID);
  init_renming();
  init_rule();

  countdown_ = need<host::ILabel>(page, "label_countdown");
  for (std::size_t i = 0; i < ZB_max_position; ++i) {
    PositionControls& p = positions_[i];
    // Control names count from 1 while positions_ counts from 0: i = 2 binds label_name3, btn_sel3
    // and cp_actor3.
    p.name = need<host::ILabel>(page, numbered("label_name", i + 1));
    p.button = need<host::IButton>(page, numbered("btn_sel", i + 1));
    p.actor = need<host::ICreaturePreview>(page, numbered("cp_actor", i + 1));
    // The handler relies on the button's Tag1 and not on i, so the tag must equal the position
    // number. on_position discards values out of range.
    on_click(p.button, [this](const Event& e) { on_position(e.tag1()); });
  }
  on_click(need<host::IButton>(page, "btn_qianwang"), [this](const Event&) {
    // No check of the client's own: the server decides who may enter.
    send(kModule, "enter");
  });
  // Showing the window is enough to load it: the show handler from init_rank_wnd sends the board's
  // request.
  on_click(need<host::IButton>(page, "btn_zhanshenbang"), [this](const Event&) { high_.thisWnd->SetVisible(true); });
  on_click(need<host::IButton>(page, "btn_rule"), [this](const Event&) { show_rule(); });
  title_button_ = need<host::IButton>(page, "称号");
  on_click(title_button_, [this](const Event&) { host().WndSystem().ShowWnd(kTargetID, 1); });

  // Routes come after the controls because the handlers use them directly; score_change, for one,
  // writes to score_ without testing it.
  routes(kModule, kRoutes);
  main_tick_.start(kPageID, kMainTickMs);
}

void ZBClient::init_launch() {
  const core::Ref<host::IWindow> w = create_window(kLayout, kLaunchID);
  score_ = need<host::ILabel>(w, "label_jifen");
  on_click(need<host::IButton>(w, "btn_likai"), [this](const Event&) {
    // The HUD goes with the next scene switch off the contest's map.
    send(kModule, "leave");
  });
  on_click(need<host::IButton>(w, "btn_paihang"), [this](const Event&) {
    // The placement call doubles as a permission test: the live ranking opens only if there is a
    // hero and he is on the contest's map.
    if (zb_launch_hero_all_data_ready_listen()) rank_.thisWnd->SetVisible(true);
  });
  on_click(need<host::IButton>(w, "btn_guize"), [this](const Event&) { show_rule(); });
  // Set before the callbacks below are bound, since the placement method takes an empty launch_ to
  // mean that the HUD is not built.
  launch_ = w;
  // Bound by name, so it depends on load having published the same name with global_action.
  bind_rect_changed(*w, kLaunchListen);
  listen(core::ListenerList::DataReady, [this](const Args&) {
    zb_launch_hero_all_data_ready_listen();
    return Value();
  });
  listen(core::ListenerList::SystemBar, [this](const Args&) {
    zb_launch_hero_all_data_ready_listen();
    return Value();
  });
}

void ZBClient::init_renming() {
  const core::Ref<host::IWindow> w = create_window(kLayout, kRenmingID);
  const core::Ref<host::IListBox> list = need<host::IListBox>(w, "listbox");
  renming_title_ = need<host::ILabel>(w, "label_title");
  on_click(need<host::IButton>(w, "btn_renming"), [this](const Event&) { on_appoint(); });
  // Closing only hides the window; cursel_ and renming_ids_ stay until fill_renming replaces them.
  on_click(need<host::IButton>(w, "btn_close"), [this](const Event&) { renming_->SetVisible(false); });
  core::set_columns(*list, kRenmingColumns);
  list->SetLineHeight(kRenmingLineHeight);
  renming_list_ = list;
  renming_ = w;
}

void ZBClient::init_rule() {
  const core::Ref<host::IWindow> w = create_window(kLayout, kRuleID);
  const core::Ref<host::IHtml> tip = need<host::IHtml>(w, "tip1");
  on_click(need<host::IButton>(w, "btn_close"), [this](const Event&) { host().WndSystem().ShowWnd(kRuleID, 0); });
  tip->Clear();
  // The rules never change, so they are parsed once here and show_rule only has to show the
  // window.
  tip->ParseContext(kRules);
  rule_ = w;
}

void ZBClient::send_open_window() {
  send(kModule, "open_mainwnd");
}

std::string_view ZBClient::get_occ_str(std::int64_t occ) noexcept {
  return clan::occupation_name(occ);
}

// ---- the page -----------------------------------------------------------------------------------

// A reply without one of its three parts keeps that cache as it was; the parts it has are read
// whole before any cache changes.
void ZBClient::open_mainwnd(const core::Msg& msg) {
  const std::optional<double> next = core::optional_field<double>(msg, "next_time");
  const bool seats = msg.has("ZB_position_table");
  // Rows go to the spare list, so a fault in a later row or in the friend list leaves seats_
  // intact.
  if (seats) core::read_rows(msg, "ZB_position_table", seats_next_, read_seat);
  const bool friends = msg.has("friendList");
  if (friends) core::read_rows(msg, "friendList", friends_next_, read_friend);
  if (next) next_time_ = *next;
  if (seats) {
    // Swapping rather than copying leaves the old list behind as the buffer for the next reply.
    std::swap(seats_, seats_next_);
    has_seats_ = true;
  }
  if (friends) std::swap(friends_, friends_next_);
  refresh_page();
}

void ZBClient::zb_main_wnd_ontime() {
  // Whether the page is shown or not: the countdown goes on from the cached start.
  if (next_time_) refresh_page();
}

void ZBClient::refresh_page() {
  if (page_.empty()) return;  // not built
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  if (next_time_) {
    // Zero means a contest is running, which differs from an unset value, where the countdown is
    // left untouched.
    if (*next_time_ == 0) {
      countdown_->setText(kRunning);
    } else {
      // Computed in double so that a start already passed gives a negative number: a start of 1000
      // and a clock of 1060 give -60.
      const double left = *next_time_ - static_cast<double>(host().XDate().GetCurrentVTime());
      // Once the start has passed the text is empty.
      format_time_dd_hh_mm(minutes_rounded_up(left), text_);
      countdown_->setText(text_);
    }
  }
  // Until a reply has brought seats, only the countdown is drawn.
  if (!has_seats_) return;
  // A shorter list leaves the later positions as they were.
  const bool emperor = hero_holds_first(*hero);
  // Bounded both ways: eight seats would draw six, and three seats draw only positions 1 to 3.
  const std::size_t count = std::min(seats_.size(), ZB_max_position);
  for (std::size_t i = 0; i < count; ++i) {
    const Seat& seat = seats_[i];
    const PositionControls& p = positions_[i];
    p.name->setText(seat.name);
    // A vacant seat is appointable only below a held first seat, so never the first.
    p.button->SetBitmap(seat.actorID != 0 ? kHeldImage : emperor ? kAppointImage : kVacantImage);
    p.actor->SetActorID(seat.actorID);
  }
}

bool ZBClient::hero_holds_first(const host::IHero& hero) const noexcept {
  // The test against 0 keeps a vacant first seat from matching a hero whose own id reads as 0.
  return has_seats_ && !seats_.empty() && seats_.front().actorID != 0 &&
         seats_.front().actorID == hero.GetActorDBID();
}

void ZBClient::on_position(std::int64_t n) {
  // n counts from 1, so 0 has to be refused before n - 1 is used as an index. The upper bound also
  // keeps n within ZB_position_name; with four cached seats, a click on position 5 does nothing.
  if (!has_seats_ || n < 1 || static_cast<std::uint64_t>(n) > std::min(seats_.size(), ZB_max_position)) return;
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  const Seat& seat = seats_[static_cast<std::size_t>(n - 1)];
  if (seat.actorID != 0) {
    // Even the hero's own seat: the menu is the host's.
    core::player_menu_beside_pointer(host(), seat.actorID);
    return;
  }
  // A vacant first seat cannot be appointed. Without this return the click would reach the notice
  // below, as nobody counts as holding a vacant first seat.
  if (n == 1) return;
  const std::string_view position = ZB_position_name[static_cast<std::size_t>(n)];
  if (!hero_holds_first(*hero)) {
    std::string text = "您不是";
    text += ZB_position_name[1];
    text += "不能任命";
    text += position;
    notice(text);
    return;
  }
  // Filled before it is shown, so the window does not appear with the previous position's title
  // and rows.
  fill_renming(n);
  renming_->SetVisible(true);
}

// ---- the appoint window -------------------------------------------------------------------------

void ZBClient::fill_renming(std::int64_t position) {
  // Remembered for on_appoint, which runs on a later click and sends this as the position.
  cursel_ = position;
  std::string title = "任命好友为";
  title += ZB_position_name[static_cast<std::size_t>(position)];
  renming_title_->setText(title);
  host::IListBox& list = *renming_list_;
  list.RemoveAll();
  // Cleared together with the rows and before the early return, so that with no friends on_appoint
  // finds it empty and says so.
  renming_ids_.clear();
  if (friends_.empty()) return;
  for (const Friend& f : friends_) {
    text_.assign(" ");
    text_ += f.name;
    // Each row carries its friend's id: the appointment sends the row the player picked.
    const int row = list.AddItem(text_, f.actorID);
    list.SetItem(row, 1, get_occ_str(f.occ));
    list.SetItem(row, 2, core::NumberText(f.level));
    // Must be pushed in the order of the rows, because on_appoint uses the selected row's index to
    // look up the id here.
    renming_ids_.push_back(f.actorID);
  }
  // The first friend starts out selected, so pressing the appoint button at once sends that one.
  list.SetCurSel(0);
}

// The rows tested and sent are those the window was filled with, not the friend list of a later
// reply, which may stand in another order.
void ZBClient::on_appoint() {
  if (renming_ids_.empty()) {
    notice("当前没有好友");
    return;
  }
  const int sel = renming_list_->GetCurSel();
  // The sign is tested before the cast, and the upper bound protects the lookup below.
  if (sel < 0 || static_cast<std::size_t>(sel) >= renming_ids_.size()) {
    notice("请先选中一个好友");
    return;
  }
  // Position is the number from 1 to 6, not the index into seats_. Filled for position 3 with
  // friend 30003 in the selected row 0, this sends position 3 and fd_actorID 30003.
  send(kModule, "appoint", {{"position", cursel_}, {"fd_actorID", renming_ids_[static_cast<std::size_t>(sel)]}});
  // The page shows the new holder with the next "open_mainwnd" reply.
  renming_->SetVisible(false);
}

// ---- the HUD and the rules ----------------------------------------------------------------------

bool ZBClient::zb_launch_hero_all_data_ready_listen() {
  if (launch_.empty()) return false;  // not built
  // The hero is tested first, so the map is not asked for when there is none.
  if (!host().core().getHero() || host().g_pGlobal().GetClientWorld().GetMapID() != mapID) {
    launch_->SetVisible(false);
    return false;
  }
  // Aligned on each call and before showing, so the HUD follows changes of the desktop and does
  // not flash up at an old place.
  host().XWinUtil().AlignWindow(&host().WndSystem().GetGameDesktop(), launch_, host::enXUAlign_RIGHT_RIGHT,
                                host::enXUAlign_TOP_TOP, kLaunchDx, kLaunchDy);
  launch_->SetVisible(true);
  return true;
}

void ZBClient::score_change(const core::Msg& msg) {
  const double score = core::field<double>(msg, "cur_score");
  // text_ is shared with the other drawing methods, so its old content must be replaced by assign
  // before anything is appended. A cur_score of 35 gives "积分:35".
  text_.assign("积分:");
  text_ += core::NumberText(score).view();
  score_->setText(text_);
}

void ZBClient::show_rule() {
  host().WndSystem().ShowWnd(kRuleID, 1);
}


}  // namespace fl::pvp

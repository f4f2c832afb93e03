/*
 * Runs three windows: a total ranking with rewards, a small launcher and a daily ranking. `load`
 * builds them and keeps handles to their controls, then registers the message routes; the server's
 * messages do the rest. Both ranking handlers read the whole message into member rows and locals
 * before they touch a control, so a message that does not read leaves the windows as they were
 * drawn. The launcher's button only sends a request, and the reply draws and shows the daily
 * ranking.
 */
#include "activity/festival_boss.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "clan/clan_client.h"
#include "core/number_text.h"
#include "core/ui_kit.h"

namespace fl::activity {

namespace {

// The day's list: rank, name, occupation, score, money.
constexpr int kDailyColumns[] = {120, 225, 136, 130, 130};

// Both are in minutes, the unit `countdown_text` takes.
constexpr std::int64_t kHour = 60;
constexpr std::int64_t kDay = 24 * 60;

// A number the windows show as a whole one (minutes, a score bar), cut toward zero; one beyond
// 64-bit integers is a fault of the message, not a number that wraps.
std::int64_t whole_part(const core::Msg& msg, std::string_view name) {
  const double v = std::trunc(core::field<double>(msg, name));
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. The
  // upper bound is exclusive because 2^63 is exact as a double but one more than the largest
  // 64-bit integer; casting such a value would be undefined.
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
    throw core::FieldError("field '" + std::string(name) + "' is beyond 64-bit integers (got " +
                           std::string(core::NumberText(v).view()) + ")");
  return static_cast<std::int64_t>(v);
}

void read_reward(const core::Msg& row, FestivalBoss::Reward& r) {
  r.goodsId = core::field<std::int64_t>(row, "goodsId");
  r.num = core::field<std::int64_t>(row, "num");
  // An absent quality stays empty rather than becoming 0, because `draw_rewards` picks a different
  // `SetItem` call for it.
  r.quality = core::optional_field<std::int64_t>(row, "quality");
}

// Sets each of the four members, an absent `occ` as 0, so a row object used again keeps nothing
// from an earlier message.
void read_total_row(const core::Msg& row, FestivalBoss::TotalRankRow& r) {
  r.name.assign(core::field<std::string_view>(row, "name"));
  r.occ = core::optional_field<std::int64_t>(row, "occ").value_or(0);
  r.score = core::field<double>(row, "score");
  core::read_rows(row, "goods", r.goods, read_reward);
}

void read_daily_row(const core::Msg& row, FestivalBoss::DailyRankRow& r) {
  r.name.assign(core::field<std::string_view>(row, "name"));
  r.occ = core::optional_field<std::int64_t>(row, "occ").value_or(0);
  r.score = core::field<double>(row, "score");
  r.money = core::field<std::int64_t>(row, "money");
}

}  // namespace

const core::Route<FestivalBoss> FestivalBoss::kRoutes[] = {
    {"OpenTotalRankWnd", &FestivalBoss::OpenTotalRankWnd,
     R"({"module":"FestivalBoss","msg_code":"OpenTotalRankWnd","lfMin":125,)"
     R"("totalRank":[{"name":"剑仙","occ":4,"score":900,"goods":[{"goodsId":21221,"num":5,"quality":3}]}],)"
     R"("selfInfo":{"score":120,"goods":[{"goodsId":21222,"num":1}]}})"},
    {"Launch", &FestivalBoss::Launch, R"({"module":"FestivalBoss","msg_code":"Launch","show":true})"},
    {"OpenDailyRankWnd", &FestivalBoss::OpenDailyRankWnd,
     R"({"module":"FestivalBoss","msg_code":"OpenDailyRankWnd","maxScore":1000,"curScore":300,)"
     R"("dailyRank":[{"name":"剑仙","occ":4,"score":300,"money":5000}],"selfInfo":{"score":20,"money":100}})"},
};

// ---- load ---------------------------------------------------------------------------------------

// The windows' visibility at load is their layout's: the feature does not hide them.
void FestivalBoss::load() {
  total_ = create_window(kLayout, kTotalRankID);
  on_click(need<host::IButton>(total_, "btn_close"), [w = total_](const Event&) { w->SetVisible(false); });
  countdown_ = need<host::ILabel>(total_, "倒计时");
  const core::Ref<host::IPanelMgr> mgr =
      need<host::IPanelMgr>(need<host::IScrollMgr>(total_, "滚动管理"), "礼包列表");
  // Gathered in a local list and moved into `panels_` only when complete, so a panel with a
  // missing control never leaves a half-filled list behind.
  std::vector<RankPanel> panels;
  for (int i = 0, n = mgr->GetPanelCount(); i < n; ++i) {
    host::IWindow* w = mgr->GetPanelWnd(i);
    // A skipped panel leaves no gap: ranks follow the position in `panels_`, so if the second of
    // three panels is null, ranks 1 and 2 go to the first and third.
    if (!w) continue;
    const core::Ref<host::IWindow> p = hold(*w);
    panels.push_back(RankPanel{p, need<host::IHtml>(p, "排名"), need<host::IHtml>(p, "角色名"),
                               need<host::IHtml>(p, "职业"), need<host::IHtml>(p, "积分"),
                               need<host::IViewBoxMgr>(p, "奖励管理器")});
  }
  panels_ = std::move(panels);
  total_self_score_ = need<host::ILabel>(total_, "self_score_value");
  total_self_rewards_ = need<host::IViewBoxMgr>(total_, "我的奖励");

  launch_ = create_window(kLayout, kLaunchID);
  const core::Ref<host::IButton> rank = need<host::IButton>(launch_, "btn_rank");
  launch_->SetWndTraits(host::kWndTraitKeepAcrossScenes, true);
  on_show(launch_, [this](const Event&) { LaunchAdjwinpos(); });
  global_action(kLaunchAdjwinpos, [this] { LaunchAdjwinpos(); });
  // The event takes its handler by global name, so the launcher is placed by the same method here
  // as on show.
  bind_rect_changed(*launch_, kLaunchAdjwinpos);
  // Only the request: window 2002 opens when the reply comes.
  on_click(rank, [this](const Event&) { send(kModule, "OpenDailyRankWnd"); });

  daily_ = create_window(kLayout, kDailyRankID);
  on_click(need<host::IButton>(daily_, "btn_close"), [w = daily_](const Event&) { w->SetVisible(false); });
  list_ = need<host::IListBox>(daily_, "listbox");
  // The five widths belong to columns 0 to 4 as `OpenDailyRankWnd` fills them; a new column needs
  // a change in both places.
  core::set_columns(*list_, kDailyColumns);
  list_->SetLineHeight(kLineHeight);
  progress_ = need<host::IProgressBar>(daily_, "total_score_progress");
  daily_self_score_ = need<host::ILabel>(daily_, "self_score_value");
  daily_self_money_ = need<host::IMoneyLabel>(daily_, "self_money_value");

  // Comes last because the handlers use the control handles without checking them, so the controls
  // must all be found before a message is routed.
  routes(kModule, kRoutes);
}

// ---- messages -----------------------------------------------------------------------------------

void FestivalBoss::OpenTotalRankWnd(const core::Msg& msg) {
  const std::int64_t minutes = whole_part(msg, "lfMin");
  core::read_rows(msg, "totalRank", total_rows_, read_total_row);
  const core::Msg self = core::field<core::Msg>(msg, "selfInfo");
  const double self_score = core::field<double>(self, "score");
  core::read_rows(self, "goods", self_rewards_, read_reward);

  countdown_text(minutes, text_);
  countdown_->setText(text_);
  // Goes over the panels, not the rows: with 10 panels, 3 rows fill the first three and hide
  // seven, while of 12 rows the last two are not shown.
  for (std::size_t k = 0; k < panels_.size(); ++k) {
    const RankPanel& p = panels_[k];
    if (k >= total_rows_.size()) {
      p.window->SetVisible(false);
      continue;
    }
    const TotalRankRow& r = total_rows_[k];
    p.window->SetVisible(true);
    // The rank is the row's place in the server's list, counted from 1; nothing is sorted here.
    write_html(*p.rank, core::NumberText(static_cast<std::int64_t>(k + 1)));
    // A player's name is shown as it is, never read as markup.
    p.name->Clear();
    p.name->SetPlainText(r.name);
    write_html(*p.occ, occ_name(r.occ));
    write_html(*p.score, core::NumberText(r.score));
    draw_rewards(*p.rewards, r.goods);
  }
  total_self_score_->setText(core::NumberText(self_score));
  draw_rewards(*total_self_rewards_, self_rewards_);
  total_->SetVisible(true);
}

void FestivalBoss::Launch(const core::Msg& msg) {
  // Only the boolean true shows it; false, absent or anything else hides it.
  const bool show = core::field_kind(msg, "show") == core::MsgKind::Boolean && core::field<bool>(msg, "show");
  host().WndSystem().ShowWnd(kLaunchID, show ? 1 : 0);
}

void FestivalBoss::OpenDailyRankWnd(const core::Msg& msg) {
  const std::int64_t max_score = whole_part(msg, "maxScore");
  const std::int64_t cur_score = whole_part(msg, "curScore");
  core::read_rows(msg, "dailyRank", daily_rows_, read_daily_row);
  const core::Msg self = core::field<core::Msg>(msg, "selfInfo");
  const double self_score = core::field<double>(self, "score");
  const std::int64_t self_money = core::field<std::int64_t>(self, "money");

  // A bar never gets a range below zero nor a position outside its range, whatever the server
  // counts: the host draws what it is given.
  const std::int64_t high = std::max<std::int64_t>(max_score, 0);
  progress_->SetRange(0, high);
  // `high` must not be negative here, since `std::clamp` is undefined when its upper bound is
  // below its lower. A count of 1200 against a maximum of 1000 gives 1000; a maximum of -5 gives
  // range 0 to 0 and position 0.
  progress_->SetPos(std::clamp<std::int64_t>(cur_score, 0, high));
  host::IListBox& list = *list_;
  list.RemoveAll();
  for (std::size_t i = 0; i < daily_rows_.size(); ++i) {
    const DailyRankRow& r = daily_rows_[i];
    // `AddItem` fills column 0 with the rank and gives the row index that the other columns are
    // set by.
    const int row = list.AddItem(core::NumberText(static_cast<std::int64_t>(i + 1)), 0);
    list.SetItem(row, 1, r.name);
    list.SetItem(row, 2, occ_name(r.occ));
    list.SetItem(row, 3, core::NumberText(r.score));
    // The text is left empty; the amount goes in as a number with its money type.
    list.SetItem(row, 4, {}, r.money, host::enMoneyType_Voucher);
  }
  daily_self_score_->setText(core::NumberText(self_score));
  daily_self_money_->SetMoney(self_money);
  daily_->SetVisible(true);
}

// ---- helpers ------------------------------------------------------------------------------------

void FestivalBoss::LaunchAdjwinpos() {
  // The method is also reachable through its global name, so it does nothing while no launcher
  // window is held.
  if (launch_.empty()) return;
  host().XWinUtil().AlignWindow(&host().WndSystem().GetGameDesktop(), launch_, host::enXUAlign_LEFT_LEFT,
                                host::enXUAlign_TOP_TOP, kLaunchLeft, kLaunchTop);
}

std::string_view FestivalBoss::occ_name(std::int64_t occ) noexcept {
  const std::string_view name = clan::occupation_name(occ);
  return name.empty() ? kUnknownOccupation : name;
}

// Replaces the content of `out`, using the two largest units below a day and three from a day up:
// 45 gives 45分钟, 125 gives 2时5分, 1500 gives 1天1时0分. A negative number takes the first branch and
// keeps its sign.
void FestivalBoss::countdown_text(std::int64_t minutes, std::string& out) {
  out.clear();
  auto number = [&out](std::int64_t n) { out.append(core::NumberText(n).view()); };
  if (minutes < kHour) {
    number(minutes);
    out.append("分钟");
  } else if (minutes < kDay) {
    number(minutes / kHour);
    out.append("时");
    number(minutes % kHour);
    out.append("分");
  } else {
    number(minutes / kDay);
    out.append("天");
    // Evaluated left to right: 1500 / 60 is 25 whole hours, and 25 % 24 leaves 1 beyond the full
    // day.
    number(minutes / kHour % 24);
    out.append("时");
    number(minutes % kHour);
    out.append("分");
  }
}

// The layout's box count is the limit: rewards past the last box are not drawn, and boxes without
// a reward are hidden. A box hidden by a shorter list is shown again when a later one reaches it.
void FestivalBoss::draw_rewards(host::IViewBoxMgr& boxes, const std::vector<Reward>& rewards) {
  for (int j = 0, n = boxes.GetSize(); j < n; ++j) {
    host::IItemViewBox* box = boxes.GetViewBox(j);
    if (!box) continue;
    const auto k = static_cast<std::size_t>(j);
    if (k >= rewards.size()) {
      box->SetVisible(false);
      continue;
    }
    const Reward& r = rewards[k];
    if (r.quality)
      box->SetItem(r.goodsId, r.num, false, *r.quality);
    else
      box->SetItem(r.goodsId, r.num);
    box->SetVisible(true);
  }
}

// The text is parsed as markup, so pass only numbers and occupation names, as the callers do; a
// player's name goes through `SetPlainText` instead.
void FestivalBoss::write_html(host::IHtml& html, std::string_view markup) {
  html.Clear();
  html.ParseContext(markup);
}

}  // namespace fl::activity

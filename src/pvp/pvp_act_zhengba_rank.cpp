// The hegemony contest's two ranking windows: the live ranking 1082 (score, kills, deaths and
// bounty of the contest under way, with the hero's own ranks) and the all-time board 1085 (the best
// results of all contests and the players who won most often).
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/image_numeral.h"
#include "core/number_text.h"
#include "pvp/pvp_act_zhengba.h"
#include "pvp/ranking.h"

namespace fl::pvp {

namespace {

constexpr ZBClient::RankPage kLivePages[] = {
    {"总积分", "ZB_score_rank", "score", "score_no", "积分 "},
    {"杀人数", "ZB_kill_rank", "kill_count", "kill_no", "杀人数 "},
    {"被杀次数", "ZB_dead_rank", "dead_count", "dead_no", "死亡次数 "},
    {"当前悬赏额", "ZB_bounty_rank", "bounty", "bounty_no", "悬赏额 "},
};
constexpr ZBClient::RankPage kHighPages[] = {
    {"总积分", "ZB_high_score_rank", "score", {}, "我上次活动时的积分 "},
    {"杀人数", "ZB_high_kill_rank", "kill_count", {}, "我上次活动时的杀人数 "},
    {"被杀次数", "ZB_high_dead_rank", "dead_count", {}, "我上次活动时的死亡次数 "},
    {"当前悬赏额", "ZB_high_bounty_rank", "bounty", {}, "我上次活动时的悬赏额 "},
    {"王者次数", "ZB_first_count_rank", "first_count", {}, "我的王者次数:"},
};
// The pages whose own line comes from `self_score`; the board's fifth reads the hero's own count.
constexpr std::size_t kSelfPages = 4;
// The hero's extended property of the contests won.
constexpr std::string_view kFirstCount = "zb_first_count";

// The list: rank, name, occupation, clan, value; all but the value aligned one way.
constexpr int kColumnWidths[] = {120, 230, 100, 160, 120};
constexpr int kColumnAligns[] = {0, 0, 0, 0, 1};
constexpr int kLineHeight = 28;

// A rank as whole digits: rounded down, and any rank beyond a 64-bit count reads as the bound.
std::int64_t whole_rank(double rank) noexcept {
  return static_cast<std::int64_t>(std::clamp(std::floor(rank), -1.0, 1e18));
}

}  // namespace

const ZBClient::RankTraits ZBClient::kLiveRank{"get_currank", true, kLivePages};
const ZBClient::RankTraits ZBClient::kHighRank{"get_highrank", false, kHighPages};

// The window's visibility at the start is its layout's: the feature does not hide it.
void ZBClient::init_rank_wnd(RankWnd& wnd, const RankTraits& traits, host::WindowId id) {
  const core::Ref<host::IWindow> w = create_window(PvpActClient::kZhengbaLayout, id);
  const core::Ref<host::IFlipPage> flip = need<host::IFlipPage>(w, "flip");
  const core::Ref<host::IListBox> list = need<host::IListBox>(w, "listbox");
  const core::Ref<host::ILabel> title = need<host::ILabel>(w, "title_3");
  const core::Ref<host::ILabel> self_info = need<host::ILabel>(w, "self_info");
  const core::Ref<host::IHtml> self_no = traits.live ? need<host::IHtml>(w, "self_no") : core::Ref<host::IHtml>();
  const core::Ref<host::IButton> close = need<host::IButton>(w, "btn_close");

  on_show(w, [this, &wnd](const Event&) { send(kModule, wnd.traits->request); });
  for (int i = 0, n = flip->GetPageNum(); i < n; ++i)
    if (host::IButton* button = flip->GetPageBtnx(i))
      on_click(*button, [this, &wnd](const Event& e) { switch_page(wnd, e.tag1()); });
  list->SetColCount(static_cast<int>(std::size(kColumnWidths)));
  for (int c = 0; c < static_cast<int>(std::size(kColumnWidths)); ++c) {
    list->SetColFormat(c, kColumnWidths[c]);
    list->SetColAlign(c, kColumnAligns[c]);
  }
  list->SetLineHeight(kLineHeight);
  on_click(close, [&wnd](const Event&) { wnd.thisWnd->SetVisible(false); });

  wnd.traits = &traits;
  wnd.thisWnd = w;
  wnd.flip = flip;
  wnd.listbox = list;
  wnd.title_3 = title;
  wnd.self_info = self_info;
  wnd.self_no = self_no;
  // From load on: the tick asks only while the window is shown.
  if (traits.live) rank_tick_.start(kRankID, kRankTickMs);
}

// ---- replies --------------------------------------------------------------------------------------

void ZBClient::OnGetCurrank(const core::Msg& msg) {
  read_rank_lists(msg, rank_);
  redraw(rank_);
}

void ZBClient::OnGetRank(const core::Msg& msg) {
  read_rank_lists(msg, high_);
  redraw(high_);
}

// Every list and the own standing are read into the scratch lists before they replace the cache,
// so a bad row changes nothing.
void ZBClient::read_rank_lists(const core::Msg& msg, RankWnd& wnd) {
  if (!wnd.traits) return;  // not built
  RankLists& next = wnd.scratch;
  const std::span<const RankPage> pages = wnd.traits->pages;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const RankPage& page = pages[k];
    // Each list must come: a reply without one is the reader's missing-field fault.
    if (!msg.has(page.list)) (void)core::field<core::MsgList>(msg, page.list);
    core::read_rows(msg, page.list, next.lists[k], [&page](const core::Msg& row, RankRow& r) {
      r.name.assign(core::field<std::string_view>(row, "name"));
      r.occ = core::field<std::int64_t>(row, "occ");
      r.chan_name.assign(core::optional_field<std::string_view>(row, "chan_name").value_or(""));
      r.value = core::field<double>(row, page.value);
    });
  }
  // The live standing always comes; the board's may not.
  const std::optional<core::Msg> self = wnd.traits->live ? core::field<core::Msg>(msg, "self_score")
                                                         : core::optional_field<core::Msg>(msg, "self_score");
  next.self.present = self.has_value();
  if (self) {
    for (std::size_t k = 0; k < kSelfPages; ++k) {
      next.self.value[k] = core::field<double>(*self, pages[k].value);
      next.self.rank[k] = wnd.traits->live ? core::field<double>(*self, pages[k].rank) : 0;
    }
  }
  std::swap(wnd.cache, wnd.scratch);
  wnd.has_reply = true;
}

// ---- pages ----------------------------------------------------------------------------------------

void ZBClient::switch_page(RankWnd& wnd, std::int64_t page) {
  // A page button whose tag names no page of the flip control turns nothing.
  if (!wnd.flip.empty() && page >= 1 && page <= wnd.flip->GetPageNum())
    wnd.flip->TurnPage(static_cast<int>(page - 1));
  wnd.cur_page = page;
  redraw(wnd);
}

// A page outside the window's pages is still made current, and draws nothing until another is
// chosen; so do the replies meanwhile.
void ZBClient::redraw(RankWnd& wnd) {
  if (wnd.listbox.empty()) return;  // not built
  const std::span<const RankPage> pages = wnd.traits->pages;
  const std::int64_t p = wnd.cur_page;
  if (p < 1 || static_cast<std::uint64_t>(p) > pages.size()) return;
  const host::IHero* hero = host().core().getHero();
  if (!wnd.traits->live && !hero) return;
  const auto k = static_cast<std::size_t>(p - 1);
  const RankPage& page = pages[k];
  wnd.title_3->setText(page.header);
  // Before the first reply a page shows its header alone.
  if (!wnd.has_reply) return;
  const RankLists& c = wnd.cache;

  if (!wnd.self_no.empty()) {
    wnd.self_no->Clear();
    text_.clear();
    core::append_numeral_markup(text_, core::NumeralStyle::Blue2, whole_rank(c.self.rank[k]));
    if (!text_.empty()) wnd.self_no->ParseContext(text_);
  }
  text_.clear();
  if (k >= kSelfPages) {
    text_ = page.line;
    text_ += core::NumberText(hero ? hero->GetPropEx(kFirstCount) : std::int64_t{0}).view();
  } else if (c.self.present) {
    text_ = page.line;
    text_ += core::NumberText(c.self.value[k]).view();
  }
  wnd.self_info->setText(text_);
  fill_list(*wnd.listbox, c.lists[k]);
}

void ZBClient::fill_list(host::IListBox& list, const std::vector<RankRow>& rows) {
  list.RemoveAll();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RankRow& r = rows[i];
    const int row = list.AddItem(core::NumberText(static_cast<std::int64_t>(i + 1)), 0);
    list.SetItem(row, 1, r.name);
    list.SetItem(row, 2, get_occ_str(r.occ));
    list.SetItem(row, 3, r.chan_name.empty() ? std::string_view(" ") : std::string_view(r.chan_name));
    list.SetItem(row, 4, core::NumberText(r.value));
    list.SetItemTextColor(row, rank_color(i + 1));
  }
}

}  // namespace fl::pvp

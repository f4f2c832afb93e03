/*
 * Fills the daily activities tab, one row for each activity, and handles the two buttons of a row.
 * The init collects the rows' controls once; each show then redraws them from a sorted activity
 * list that is built on the first show with a hero and kept. Drawing a row also stores its
 * activity ID, and both buttons read that ID when clicked, so they act on what the row was last
 * drawn with. Joining goes through the hub, while the use button looks for a token in the hero's
 * bag.
 */
#include "activity/activity_richang_wnd.h"

#include <algorithm>
#include <string>

#include "activity/activity_client.h"
#include "activity/activity_config_api.h"

namespace fl::activity {

namespace {

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnActivityRiChangShow";
constexpr std::string_view kUseHandler = "OnActivityUse";

// The level text after "推荐": white when the hero may join, red when not.
constexpr std::string_view kRecommend = "#(color,%%44,247,255%%)推荐#(color,restore)";
constexpr std::string_view kCanJoinLevel = "#(color,%%255,255,255%%)LV.";
constexpr std::string_view kCannotJoinLevel = "#(color,%%255,0,0%%)LV.";
// Ends the colour opened by either level prefix, so it is appended whichever of the two was
// chosen.
constexpr std::string_view kRestore = "#(color,restore)";

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

void ActivityRiChangWnd::load() {
  hub_ = rt().module<ActivityClient>();
  if (!hub_) throw ScriptError("activity_richang_wnd is loaded without the activity hub");

  global_action(kShowHandler, [this] { OnActivityRiChangShow(); });
  global(kUseHandler, [this](const Args& a) {
    OnActivityUse(Event(a).window());
  });

  hub_->set_window_init(ActivityClient::kRiChangModule,
                        [this](host::IWindow& w) { activityRiChangWndInit(w); });
}

void ActivityRiChangWnd::activityRiChangWndInit(host::IWindow& wnd) {
  bind(wnd, host::XWIN_EVENT_SHOW, kShowHandler);

  host::IScrollMgr& scroll = need<host::IScrollMgr>(wnd, "richang_scrollmgr");
  host::IPanelMgr& rows = need<host::IPanelMgr>(scroll, "reward_mgr");
  richangPanelList_.clear();
  richangPanelList_.reserve(static_cast<std::size_t>(std::max(rows.GetPanelCount(), 0)));
  // Missing panels are skipped, so a row's index can differ from its panel's: if panel 1 of 3 is
  // missing, panel 2 becomes row 1.
  for (int i = 0, n = rows.GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = rows.GetPanelWnd(i);
    if (!panel) continue;
    panel->SetEventToWindow(&scroll);
    richangPanelList_.push_back(
        Row{hold(*panel), need<host::ILabel>(*panel, "head_title"), need<host::IHtml>(*panel, "recommend_level"),
            stars_of(*panel, "exp_star_panelmgr"), stars_of(*panel, "goods_star_panelmgr"),
            need<host::ILabel>(*panel, "join_count"), need<host::IHtml>(*panel, "reward_des"),
            need<host::IButton>(*panel, "join"), need<host::IButton>(*panel, "btn_use"), 0});
  }
  // Rows keep their place in the vector from here on, so the join handlers may hold their index.
  for (std::size_t i = 0; i < richangPanelList_.size(); ++i) {
    Row& row = richangPanelList_[i];
    on_click(*row.join, [this, i](const Event&) {
      // A row that shows no activity is hidden; nothing is joined through it.
      if (const std::int64_t id = richangPanelList_[i].activity_id; id != 0) hub_->ActivityTransmit(id);
    });
    // Unlike the join button, this one is bound by handler name and carries no index, so
    // OnActivityUse() finds its row by comparing buttons.
    bind(*row.btn_use, host::XWIN_EVENT_CLICK, kUseHandler);
  }
}

// ---- window handlers ----------------------------------------------------------------------------

void ActivityRiChangWnd::OnActivityRiChangShow() {
  const host::IHero* hero = host().core().getHero();
  // Returns before the list is built, so a show without a hero changes nothing and the next one
  // can still build it.
  if (!hero) return;
  if (!activityList_) {
    // Without records an empty list is stored. It counts as built, so the records are not asked
    // again and every row is hidden.
    const ActivityConfigAPI* records = hub_->records();
    activityList_ = records ? records->by_min_level(kDailyType, ActivityConfigAPI::by_priority)
                            : std::vector<const ActivityInfo*>{};
  }
  const std::int64_t level = host().API_GetHeroLevel();
  // With 8 rows and 5 activities, rows 0 to 4 are drawn and rows 5 to 7 are hidden. A hidden row
  // keeps the activity ID of its last drawing, or 0 if it was never drawn.
  for (std::size_t i = 0; i < richangPanelList_.size(); ++i) {
    Row& row = richangPanelList_[i];
    if (i < activityList_->size())
      draw_row(row, *(*activityList_)[i], *hero, level);
    else
      row.panel->SetVisible(false);
  }
}

void ActivityRiChangWnd::OnActivityUse(const host::IWindow& button) {
  // Stays 0 when the button belongs to no row, which the check below turns away along with every
  // activity but the one that uses tokens.
  std::int64_t id = 0;
  for (const Row& row : richangPanelList_)
    if (row.btn_use.is(&button)) id = row.activity_id;
  if (id != chumoActivityID) {
    trace("error activityID");
    return;
  }
  if (const std::optional<host::GoodsId> token = chosen_token()) {
    // The packet window is shown before the token is selected in it.
    host().WndSystem().ShowWnd(wndid_packet, 1);
    host().g_pGlobal().GetMainUI().SelectPacketItem(*token);
  } else {
    notice(kNoToken);
  }
}

std::optional<host::GoodsId> ActivityRiChangWnd::chosen_token() const {
  host::IHero* hero = host().core().getHero();
  const host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
  if (!bag) return std::nullopt;
  // Searches from the end of the list, so the last listed token the hero holds wins: holding the
  // first and the third of three gives the third. A missing hero or bag gives no token, just as a
  // bag without one does.
  for (auto it = chumoling_goodsid.rbegin(); it != chumoling_goodsid.rend(); ++it)
    if (bag->GetNumByGoodsID(*it) >= 1) return *it;
  return std::nullopt;
}

// ---- helpers ------------------------------------------------------------------------------------

void ActivityRiChangWnd::draw_row(Row& row, const ActivityInfo& record, const host::IHero& hero,
                                  std::int64_t hero_level) {
  row.head_title->setText(record.activityName);
  show_stars(row.exp_stars, record.activityExpLevel);
  show_stars(row.goods_stars, record.activityGoodsLevel);

  // The same count serves the text and the join check below, so the two cannot disagree within one
  // drawing. A cap of -1 means there is no limit and is passed on as no value; a cap of 3 is
  // passed as 3.
  const ActivityClient::JoinCount joined = hub_->GetActivityCanJoinCount(hero, record);
  row.join_count->setText(
      ActivityClient::FormatCount(joined.count, joined.cap != -1 ? std::optional(joined.cap) : std::nullopt));
  row.reward_des->Clear();
  row.reward_des->ParseContext(record.activityRewardDesc);

  const bool can_join = ActivityClient::IsCanJoinActivity(record, hero_level, joined);
  std::string level;
  // The extra 20 characters hold the longest 64-bit number, sign included, so building the text
  // needs no second allocation.
  level.reserve(kRecommend.size() + kCannotJoinLevel.size() + kRestore.size() + 20);
  level.append(kRecommend).append(can_join ? kCanJoinLevel : kCannotJoinLevel);
  // For a minimum level of 30 the text reads 推荐LV.30, with the level in white or red. The red may
  // also come from the join count, since can_join weighs that too.
  level.append(std::to_string(record.min_level())).append(kRestore);
  row.recommend_level->Clear();
  row.recommend_level->ParseContext(level);
  row.join->SetEnabled(can_join);

  // Must be stored on every drawing, because the click handlers know the activity only by this
  // field.
  row.activity_id = record.activityID;
  if (record.activityID == chumoActivityID) {
    // The token is offered only while the hero has no demon-slayer task to fly to.
    const bool has_task = host().API_HaveTask(ActivityClient::chumo_taskID);
    row.btn_use->SetVisible(!has_task);
    row.btn_use->PlayAni(!has_task);
  } else {
    // Hides the button explicitly, since the same row may have shown it in an earlier drawing.
    row.btn_use->SetVisible(false);
  }
  // The panel is shown last, once its contents are complete; this also brings back a row hidden
  // earlier.
  row.panel->SetVisible(true);
}

std::vector<core::Ref<host::IWindow>> ActivityRiChangWnd::stars_of(host::IWindow& panel,
                                                                   std::string_view manager) const {
  host::IPanelMgr& stars = need<host::IPanelMgr>(panel, manager);
  std::vector<core::Ref<host::IWindow>> out;
  // Empty places are skipped, so the stars stay in panel order without gaps and show_stars() can
  // count by index.
  for (int k = 0, n = stars.GetPanelCount(); k < n; ++k)
    if (host::IWindow* p = stars.GetPanelWnd(k)) out.push_back(need<host::IStaticBitmap>(*p, "star"));
  return out;
}

// Shows the first n stars: for n = 3 of 5, indexes 0 to 2 are visible and 3 and 4 hidden. An n of
// 0 or less hides them all, which relies on the signed comparison, and an n above the number of
// stars shows them all.
void ActivityRiChangWnd::show_stars(const std::vector<core::Ref<host::IWindow>>& stars, std::int64_t n) {
  for (std::size_t k = 0; k < stars.size(); ++k)
    stars[k]->SetVisible(static_cast<std::int64_t>(k) < n);
}

}  // namespace fl::activity

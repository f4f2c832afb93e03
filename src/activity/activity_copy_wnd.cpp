/*
 * Drives the dungeon page: a strip of dungeon items, the details of the selected one and its enter
 * and help-finish buttons. First load registers the handlers and hooks into the hub, then
 * ActivityCopyInit collects the controls that the drawing code uses without null checks. Each show
 * with a hero present redraws the strip and selects its first item. OnUpdateCopyInfo records the
 * selection in currentSelIndex_, which both buttons read. Position i of map_list_ belongs to
 * position i of activityList_, and dungeon_at covers positions that have no dungeon.
 */
#include "activity/activity_copy_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "activity/activity_client.h"
#include "activity/activity_config_api.h"

namespace fl::activity {

namespace {

// The daily counter of each dungeon (`activityPropConfig`): its count and last-time properties.
struct DungeonCounter {
  // Matched against the activity id in entries_today; a dungeon without an entry in the table
  // counts as entered 0 times.
  std::int64_t id;
  host::enProp count;
  host::enProp last_time;
};
constexpr DungeonCounter activityPropConfig[] = {
    {1, host::enProp_Actor_XuemokuEnterTimes, host::enProp_Actor_XuemokuLastTime},   // blood-demon cave
    {2, host::enProp_Actor_FiveElementNum, host::enProp_Actor_FiveElementLastTime},  // five-element array
    {3, host::enProp_Actor_DemonCount, host::enProp_Actor_DemonLastTime},            // demon-locking tower
    {4, host::enProp_Actor_SecretsChamberCount,
     host::enProp_Actor_LastSecretsChamberTime},  // Langhuan pavilion
    {5, host::enProp_Actor_WarriorTrialEnterCount, host::enProp_Actor_WarriorTrialLastTime},  // trial valley
    {13, host::enProp_Actor_HuaguoshanEnterTimes,
     host::enProp_Actor_HuaguoshanLastTime},  // reincarnation valley
    {30, host::enProp_Actor_XuemokuHardEnterTimes,
     host::enProp_Actor_XuemokuHardLastTime},  // elite blood-demon cave
    {31, host::enProp_Actor_FiveElementHardNum,
     host::enProp_Actor_FiveElementHardLastTime},                                   // elite five-element
    {32, host::enProp_Actor_DemonHardCount, host::enProp_Actor_DemonHardLastTime},  // elite demon tower
};

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnActivityCopyShow";
constexpr std::string_view kMouseDownHandler = "OnSelectCopy";
constexpr std::string_view kItemClickHandler = "OnUpdateCopyInfo";
constexpr std::string_view kEnterHandler = "OnEnterGameCarBon";
constexpr std::string_view kHelpFinishHandler = "OnHelpFinish";

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

void ActivityCopyWnd::load() {
  // The handlers use hub_ without testing it, so the hub module has to be there before this one
  // loads; otherwise loading stops here.
  hub_ = rt().module<ActivityClient>();
  if (!hub_) throw ScriptError("activity_copy_wnd is loaded without the activity hub");

  global_action(kShowHandler, [this] { OnActivityCopyShow(); });
  global_action(kMouseDownHandler, [this] { OnSelectCopy(); });
  global(kItemClickHandler, [this](const Args& a) {
    OnUpdateCopyInfo(Event(a).window());
  });
  global_action(kEnterHandler, [this] { OnEnterGameCarBon(); });
  global_action(kHelpFinishHandler, [this] { OnHelpFinish(); });

  hub_->set_window_init(ActivityClient::kCopyModule, [this](host::IWindow& w) { ActivityCopyInit(w); });
  // Only the size of the list is kept, and OnActivityCopyShow uses it just to decide whether to
  // ask the server.
  hub_->set_help_finish([this](const core::MsgList& list) { helpfinishList_ = list.size(); },
                        [this] { on_help_finish_success(); });
}

void ActivityCopyWnd::ActivityCopyInit(host::IWindow& wnd) {
  bind(wnd, host::XWIN_EVENT_SHOW, kShowHandler);

  scroll_ = need<host::IScrollMgr>(wnd, "activity_copy_scrollmgr");
  host::IPanelMgr& maps = need<host::IPanelMgr>(*scroll_, "map_mgr");
  // Clearing first keeps a repeated init from adding to the items of an earlier window.
  map_list_.clear();
  map_list_.reserve(static_cast<std::size_t>(std::max(maps.GetPanelCount(), 0)));
  for (int i = 0, n = maps.GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = maps.GetPanelWnd(i);
    // Missing panels leave no gap: if panel 1 is absent, panel 2 becomes item 1 and shows the
    // second dungeon.
    if (!panel) continue;
    panel->SetEventToWindow(scroll_);
    map_list_.push_back(Item{
        hold(*panel), need<host::ILabel>(*panel, "game_carbon_name"), need<host::IButton>(*panel, "map_icon_bg"),
        need<host::IButton>(*panel, "map_icon"), need<host::IButton>(*panel, "n_level_activate"),
        need<host::ILabel>(*panel, "n_level"), need<host::IStaticBitmap>(*panel, "map_selected"),
        need<host::IStaticBitmap>(*panel, "exp_icon")});
    bind(*panel, host::XWIN_EVENT_CLICK, kItemClickHandler);
    // The press stores the mouse x that the click handler compares with, so the drag test needs
    // both events bound.
    bind(*panel, host::XWIN_EVENT_MOUSEDOWN, kMouseDownHandler);
  }

  reward_.collect(wnd, name());

  open_level_ = need<host::ILabel>(wnd, "open_level");
  enter_count_ = need<host::ILabel>(wnd, "enter_count");
  desc_ = need<host::IHtml>(wnd, "game_carbon_desc");
  enter_ = need<host::IButton>(wnd, "enter_game_carbon");
  helpfinish_ = need<host::IButton>(wnd, "helpfinish");
  bind(*enter_, host::XWIN_EVENT_CLICK, kEnterHandler);
  bind(*helpfinish_, host::XWIN_EVENT_CLICK, kHelpFinishHandler);
  on_click(need<host::IButton>(wnd, "preChunk"), [this](const Event&) { move_chunk(-1); });
  on_click(need<host::IButton>(wnd, "nextChunk"), [this](const Event&) { move_chunk(+1); });
}

// ---- window handlers ----------------------------------------------------------------------------

void ActivityCopyWnd::OnActivityCopyShow() {
  if (!host().core().getHero()) return;
  if (!helpfinishList_) send(ActivityClient::kModule, "getHelpFinishInfo");
  if (!activityList_) {
    // The records never change, so the strip's order is settled once.
    const ActivityConfigAPI* records = hub_->records();
    activityList_ = records ? records->by_min_level(kDungeonType) : std::vector<const ActivityInfo*>{};
  }
  const std::int64_t level = host().API_GetHeroLevel();
  // With 12 panels and 9 dungeons, panels 9 to 11 are hidden; dungeons beyond the number of panels
  // get no item.
  for (std::size_t i = 0; i < map_list_.size(); ++i) {
    if (const ActivityInfo* dungeon = dungeon_at(i))
      draw_item(map_list_[i], *dungeon, level);
    else
      map_list_[i].panel->SetVisible(false);
  }
  // Selecting the first item here is not a click. An x left from an earlier press could make it
  // look like a drag, and the details would not be drawn.
  mouseX_.reset();
  if (!map_list_.empty()) OnUpdateCopyInfo(*map_list_.front().panel);
}

void ActivityCopyWnd::OnSelectCopy() {
  mouseX_ = host().WndSystem().GetGameDesktop().GetMouseXY().x;
}

void ActivityCopyWnd::OnUpdateCopyInfo(const host::IWindow& item) {
  // A click that ends more than kDragSlop away from its press counts as dragging the strip and
  // leaves the selection alone; a distance of exactly kDragSlop still selects. Without a stored
  // press the test is skipped.
  if (mouseX_ && std::abs(host().WndSystem().GetGameDesktop().GetMouseXY().x - *mouseX_) > kDragSlop) return;
  if (!host().core().getHero()) return;
  // The loop does not stop at the match, because the mark on the item selected before must also go
  // off. If the window matches no item with a dungeon, all marks go off and currentSelIndex_ keeps
  // its value.
  for (std::size_t i = 0; i < map_list_.size(); ++i) {
    const Item& it = map_list_[i];
    const ActivityInfo* dungeon = it.panel == &item ? dungeon_at(i) : nullptr;
    if (!dungeon) {
      it.map_selected->SetVisible(false);
      continue;
    }
    draw_details(*dungeon, host().API_GetHeroLevel());
    it.map_selected->SetVisible(true);
    currentSelIndex_ = i;
  }
}

void ActivityCopyWnd::OnEnterGameCarBon() {
  // Does nothing when the selected position has no dungeon, for instance before the first show.
  if (const ActivityInfo* dungeon = dungeon_at(currentSelIndex_)) hub_->ActivityTransmit(dungeon->activityID);
}

// No confirmation and no price: the server decides and answers "helpfinishsuccess".
void ActivityCopyWnd::OnHelpFinish() {
  const ActivityInfo* dungeon = dungeon_at(currentSelIndex_);
  if (!dungeon || dungeon->activityID == kTrialValley) return;
  // The request identifies the dungeon by its name, not by its id.
  send(ActivityClient::kModule, "help_finish", {{"activityName", dungeon->activityName}});
}

void ActivityCopyWnd::on_help_finish_success() {
  // The answer can come before the page was ever shown, or when it has no items; there is nothing
  // to redraw then. Dropping the stored press lets the redraw through the drag test, so the entry
  // count is read again.
  if (!activityList_ || currentSelIndex_ >= map_list_.size()) return;
  mouseX_.reset();
  OnUpdateCopyInfo(*map_list_[currentSelIndex_].panel);
}

// ---- helpers ------------------------------------------------------------------------------------

void ActivityCopyWnd::draw_item(const Item& item, const ActivityInfo& dungeon, std::int64_t level) {
  item.map_icon->SetBitmap("Icon/" + dungeon.activityMapICON + ".png");
  item.exp_icon->SetBitmap("text3/activity_exp" + std::to_string(dungeon.activityExpLevel) + ".png");
  item.name->setText(dungeon.activityName);
  // Only the minimum greys an item out; a hero above the maximum sees it enabled.
  const bool below = level < dungeon.min_level();
  if (below) item.n_level->setText(std::to_string(dungeon.min_level()));
  // For a minimum of 40, a hero of level 35 sees the "40" label, disabled icons and no experience
  // icon; at level 40 all of this is reversed. The label's text is left alone in that case since
  // it is hidden.
  item.n_level->SetVisible(below);
  item.n_level_activate->SetVisible(below);
  item.map_icon->SetEnabled(!below);
  item.map_icon_bg->SetEnabled(!below);
  item.exp_icon->SetVisible(!below);
  item.panel->SetVisible(true);
}

void ActivityCopyWnd::draw_details(const ActivityInfo& dungeon, std::int64_t level) {
  // A level range that FormatLevel gives no text for shows as an empty label.
  open_level_->setText(hub_->FormatLevel(dungeon.activityLevel).value_or(std::string()));
  if (dungeon.activityCount != 0)  // 0: no daily limit
    enter_count_->setText(
        ActivityClient::FormatCount(entries_today(dungeon.activityID), dungeon.activityCount));
  else
    enter_count_->setText(ActivityClient::kUnlimited);
  desc_->Clear();
  desc_->ParseContext(dungeon.activityDesc);

  reward_.draw(dungeon.activityReward, RewardSlots::IconForm::ById);

  // Unlike the strip, the buttons respect both ends of the range: with a range of 20 to 40, a
  // level 50 hero sees the item enabled but cannot press enter or help-finish.
  const bool in_range = dungeon.holds_level(level);
  enter_->SetEnabled(in_range);
  helpfinish_->SetEnabled(in_range && !ActivityClient::IsInTable(cantHelpFinishActs, dungeon.activityID));
}

void ActivityCopyWnd::move_chunk(int step) {
  const int chunk = scroll_->GetChunkNo();
  // Chunks run from 0 to kLastChunk, and a step past either end is ignored: going back from chunk
  // 0 or forward from kLastChunk leaves the strip where it is.
  if (step < 0 ? chunk > 0 : chunk < kLastChunk) scroll_->SetChunkNo(chunk + step);
}

std::int64_t ActivityCopyWnd::entries_today(std::int64_t activity_id) const {
  for (const DungeonCounter& c : activityPropConfig)
    if (c.id == activity_id) return hub_->API_GetActivityAlreadyTimes(c.count, c.last_time);
  return 0;
}

const ActivityInfo* ActivityCopyWnd::dungeon_at(std::size_t position) const noexcept {
  // The list is tested before it is dereferenced, as it is unset until the first show. Callers get
  // null for that case and for a position past the end, so they need no bounds check of their own.
  return activityList_ && position < activityList_->size() ? (*activityList_)[position] : nullptr;
}

}  // namespace fl::activity

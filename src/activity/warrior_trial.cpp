/*
 * Shows the trial's best warrior, first-clear rewards and level details, all from server replies.
 * `load` registers the routes, places the launch icon and builds the main window; showing that
 * window or switching its page sends a request. A `WarriorInfo` reply goes through `read_zone`
 * into `zone_` and is drawn by `fill_zone`. A `RewardInfo` reply is read into `levels_` and
 * `current_`, swapped into `main_`, then drawn by `page_levels` and `fill_details`. These drawing
 * methods do nothing until `build_main` has filled `main_`, and `line_` is their shared scratch
 * text.
 */
#include "activity/warrior_trial.h"

#include <algorithm>
#include <utility>

#include "core/number_text.h"
#include "core/ui_kit.h"

namespace fl::activity {

namespace {

// The title of a first-clear row, around the level it rewards.
constexpr std::string_view kTitleHead = "#(font,system20)#(color,%%200,200,255%%)闯关#(color,yellow)";
// The first restore ends the yellow, the second the colour set at the start of the head. Level 5
// reads 闯关5层 with the 5 in yellow.
constexpr std::string_view kTitleTail = "#(color,restore)层#(color,restore)";
// What a detail the server left out shows.
constexpr std::string_view kNone = "无";
// Used for the record holder's name and clear time; the other details fall back to `kNone`.
constexpr std::string_view kNoneYet = "暂无";

// A field as it is shown: a text as sent, a number in its shortest decimal form.
void read_shown(const core::Msg& msg, std::string_view name, WarriorTrial::ShownText& out) {
  switch (core::field_kind(msg, name)) {
    case core::MsgKind::Absent:
      out.present = false;
      out.text.clear();
      return;
    case core::MsgKind::Number:
      out.text.assign(core::NumberText(core::field<double>(msg, name)).view());
      break;
    default:
      // A text, or the reader's error for anything else.
      out.text.assign(core::field<std::string_view>(msg, name));
      break;
  }
  // Reached only after a good read. A text sent empty still counts as present, so it shows as
  // blank and not as the fallback.
  out.present = true;
}

void reset(WarriorTrial::ShownText& t) noexcept {
  t.present = false;
  t.text.clear();
}

// The same objects are reused from reply to reply, so a field added to `CurrentLevel` has to be
// handled both here and in `read_current`. Otherwise it would show an earlier level's value.
void reset(WarriorTrial::CurrentLevel& c) noexcept {
  c.level.reset();
  for (WarriorTrial::ShownText* t : {&c.mstname, &c.mstlv, &c.lvkingname, &c.capacity, &c.rewardexp,
                                     &c.rewardhonor, &c.dropgoods, &c.firstreward})
    reset(*t);
  c.lvkingtime.reset();
}

// A field of the wrong type throws midway and leaves `c` a mix of old and new, so it must be given
// a copy that is not on show.
void read_current(const core::Msg& m, WarriorTrial::CurrentLevel& c) {
  c.level = core::optional_field<std::int64_t>(m, "level");
  read_shown(m, "mstname", c.mstname);
  read_shown(m, "mstlv", c.mstlv);
  read_shown(m, "lvkingname", c.lvkingname);
  c.lvkingtime = core::optional_field<std::int64_t>(m, "lvkingtime");
  read_shown(m, "capacity", c.capacity);
  read_shown(m, "rewardexp", c.rewardexp);
  read_shown(m, "rewardhonor", c.rewardhonor);
  read_shown(m, "dropgoods", c.dropgoods);
  read_shown(m, "firstreward", c.firstreward);
}

void show_text(host::ILabel& label, const WarriorTrial::ShownText& t, std::string_view fallback) {
  // The flag decides, not the length of the text.
  label.setText(t.present ? std::string_view(t.text) : fallback);
}

void show_markup(host::IHtml& html, const WarriorTrial::ShownText& t) {
  html.Clear();
  const std::string_view markup = t.present ? std::string_view(t.text) : kNone;
  // A text that is present but empty leaves the control cleared, without a call to the parser.
  if (!markup.empty()) html.ParseContext(markup);
}

}  // namespace

// ---- the routes ---------------------------------------------------------------------------------

const core::Route<WarriorTrial> WarriorTrial::kRoutes[] = {
    {"IsInMap", &WarriorTrial::IsInMap, R"({"module":"ShiLianGu","msg_code":"IsInMap","isinmap":true})"},
    {"WarriorInfo", &WarriorTrial::WarriorInfo,
     R"({"module":"ShiLianGu","msg_code":"WarriorInfo","data":{"max_pass_game_lv":12,)"
     R"("max_pass_actor_name":"剑仙","max_pass_actor_id":4294967396001,"first_pass_rewards":[)"
     R"({"level":5,"goods":[{"goodsid":28017,"count":2,"quality":3},{"goodsid":20011}]}]}})"},
    {"RewardInfo", &WarriorTrial::RewardInfo,
     R"({"module":"ShiLianGu","msg_code":"RewardInfo","data":{"levellist":[1,2,3],"current":{)"
     R"("level":2,"mstname":"石魔","mstlv":35,"lvkingname":"剑仙","lvkingtime":1798718400,)"
     R"("capacity":12000,"rewardexp":"5万","rewardhonor":20,"dropgoods":"#(color,yellow)强化石",)"
     R"("firstreward":"筑基丹"}}})"},
};

// ---- load ---------------------------------------------------------------------------------------

void WarriorTrial::load() {
  routes(kModule, kRoutes);
  build_launch();
  // This only asks; the icon changes when the answer reaches `IsInMap`.
  listen(core::ListenerList::DataReady, [this](const Args&) {
    send(kModule, "IsInMap");
    return Value();
  });
  // Drops what the panels held before the event, so old results are not shown as current ones.
  listen(core::ListenerList::DataReady, [this](const Args&) {
    clear_panels();
    return Value();
  });
  // Comes last because it throws when the layout lacks a control. The routes, the launch icon and
  // the listeners are set up by then, and `clear_panels` returns early while `main_` is unset.
  build_main();
}

void WarriorTrial::build_launch() {
  host::IWindow* set = host().g_pGlobal().GetMainUI().GetSystemIconSet(kIconSet, true);
  // Without an icon set the icon goes on the game desktop. The parent is searched first, so an
  // icon that already exists is used again and not doubled.
  host::IWindow& parent = set ? *set : host().WndSystem().GetGameDesktop();
  host::IWindow* icon = parent.FindWindowByID(kLaunchID);
  if (!icon) icon = set ? create_window(kLayout, kLaunchID, *set) : create_window(kLayout, kLaunchID);
  on_click(need<host::IButton>(*icon, "启动按钮"),
           [this](const Event&) { host().WndSystem().ToggleWnd(kMainID); });
  // Stored only after its button was found; until then `IsInMap` has no icon to act on.
  launch_.thisWnd = hold(icon);
}

void WarriorTrial::build_main() {
  host::IWindow* found = host().WndSystem().GetGameDesktop().FindWindowByID(kMainID);
  host::IWindow& w = found ? *found : create_window(kLayout, kMainID);
  // Everything is gathered in a local and moved to `main_` at the very end, so a missing control
  // leaves `main_` as it was.
  Main m;
  m.thisWnd = hold(w);
  m.flip = need<host::IFlipPage>(w, "切换页");
  m.zone = need<host::IWindow>(w, "勇士专区面板");
  m.clear = need<host::IWindow>(w, "通关奖励面板");

  host::IWindow& zone = *m.zone;
  m.max_level = need<host::ILabel>(zone, "最高关卡值");
  m.warrior_name = need<host::ILabel>(zone, "关卡霸主值");
  m.preview = need<host::ICreaturePreview>(zone, "角色预览");
  m.preview_btn = need<host::IButton>(zone, "角色预览按钮");
  m.vacant = need<host::IStaticBitmap>(zone, "虚位以待");
  host::IPanelMgr& rows = need<host::IPanelMgr>(need<host::IScrollMgr>(zone, "奖励滚动管理"), "列表框");
  for (int i = 0, n = rows.GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = rows.GetPanelWnd(i);
    // Skipped panels leave no gap: entry i of a reply goes to the i-th row found, whatever its
    // number in the manager.
    if (!panel) continue;
    RewardRow row{need<host::IHtml>(*panel, "说明"), need<host::IViewBoxMgr>(*panel, "物品栏"), {}};
    for (int j = 0, k = row.mgr->GetSize(); j < k; ++j)
      if (host::IItemViewBox* box = row.mgr->GetViewBox(j)) row.boxes.push_back(hold(*box));
    m.reward_rows.push_back(std::move(row));
  }

  host::IWindow& clear = *m.clear;
  host::IPanelMgr& levels = need<host::IPanelMgr>(clear, "列表框");
  for (int i = 0, n = levels.GetPanelCount(); i < n; ++i)
    if (host::IWindow* panel = levels.GetPanelWnd(i))
      m.level_btns.push_back(need<host::IButton>(*panel, "层数"));
  m.level_flip = need<host::IFlipPage>(clear, "切换按钮");
  m.mst_name = need<host::ILabel>(clear, "怪物名字值");
  m.mst_level = need<host::ILabel>(clear, "怪物等级值");
  m.king_name = need<host::ILabel>(clear, "关卡霸主值");
  m.king_time = need<host::ILabel>(clear, "通关时间值");
  m.capacity = need<host::ILabel>(clear, "能力推荐值");
  m.exp = need<host::ILabel>(clear, "经验奖励值");
  m.honor = need<host::ILabel>(clear, "荣誉奖励值");
  m.drops = need<host::IHtml>(clear, "物品掉落值");
  m.first_reward = need<host::IHtml>(clear, "首次通关奖励值");

  // Every control found: only now are the handlers bound and the window taken over.
  on_click(need<host::IButton>(w, "关闭"), [this](const Event&) { main_.thisWnd->SetVisible(false); });
  // The page comes from the button's tag, read at the click, and not from the loop index.
  for (int i = 0, n = m.flip->GetPageNum(); i < n; ++i)
    if (host::IButton* page = m.flip->GetPageBtnx(i))
      on_click(*page, [this](const Event& e) { switch_panel(e.tag1()); });
  // Showing the window starts on the zone page, and `switch_panel` sends the request there.
  // Opening the window is thus what fetches its first data.
  on_show(w, [this](const Event&) { switch_panel(kZonePage); });
  on_click(*m.preview_btn, [this](const Event& e) { on_preview_click(e); });
  // Bound once, though the buttons change their level with each page: `page_levels` rewrites the
  // tag, and the click reads whatever level the button stands for at that moment.
  for (host::IButton* b : m.level_btns)
    on_click(*b, [this](const Event& e) { send(kModule, "RewardInfo", {{"gamelevel", e.tag1()}}); });
  for (int i = 0, n = m.level_flip->GetPageNum(); i < n; ++i)
    if (host::IButton* page = m.level_flip->GetPageBtnx(i))
      on_click(*page, [this](const Event& e) {
        // Tags count pages from 1 here, the base `page_levels` clamps to. The whole level list is
        // already held, so paging sends no request.
        main_.cur_page = e.tag1();
        page_levels();
      });

  // The blank state is set through `m`, since `fill_zone` and `page_levels` work on `main_`, which
  // is replaced only below.
  for (host::ILabel* l : {m.max_level, m.warrior_name, m.mst_name, m.mst_level, m.king_name, m.king_time,
                          m.capacity, m.exp, m.honor})
    l->setText({});
  m.drops->Clear();
  m.first_reward->Clear();
  for (const RewardRow& row : m.reward_rows) {
    row.text->Clear();
    for (std::size_t j = 0; j < row.boxes.size(); ++j)
      row.mgr->ClearViewBoxItem(static_cast<int>(j));
  }
  for (host::IButton* b : m.level_btns) {
    b->SetVisible(false);
    b->setText({});
  }
  m.level_flip->SetVisible(false);
  m.preview->SetActorID(0);
  m.preview->SetVisible(false);
  // Tag 0 means no warrior, and `on_preview_click` ignores it.
  m.preview_btn->SetTag1(0);
  m.vacant->SetVisible(true);
  // This gives `main_` its window, which is what lets the drawing methods and `switch_panel` act.
  // The handlers above captured `this` and not `m`, so they see the moved controls.
  main_ = std::move(m);
}

// ---- the message handler ------------------------------------------------------------------------

void WarriorTrial::IsInMap(const core::Msg& msg) {
  // Only the boolean true says the hero is inside; anything else, or nothing, hides the icon.
  const bool inside =
      core::field_kind(msg, "isinmap") == core::MsgKind::Boolean && core::field<bool>(msg, "isinmap");
  host::IWindow* icon = launch_.thisWnd;
  if (!icon) return;
  // The icon set, not the icon, is told to show or hide its child. If the parent is no such
  // control, the visibility stays as it is.
  if (host::IFlowCtrlMgr* set = host::CastToFlowCtrlMgr(icon->GetParent()))
    set->SetChildVisible(kLaunchID, inside);
}

void WarriorTrial::WarriorInfo(const core::Msg& msg) {
  const core::Msg data = core::field<core::Msg>(msg, "data");
  // Read whole before anything is drawn, so a bad reply leaves the panel as it was.
  read_zone(data, zone_);
  fill_zone(zone_);
}

void WarriorTrial::RewardInfo(const core::Msg& msg) {
  const core::Msg data = core::field<core::Msg>(msg, "data");
  // Both parts are read into the spare members, so a fault on the way leaves the panel's own data
  // alone. After an earlier swap these hold old contents, hence the clear here and the full
  // overwrite or reset of `current_` below.
  levels_.clear();
  if (const std::optional<core::MsgList> list = core::optional_field<core::MsgList>(data, "levellist"))
    for (const std::int64_t level : list->as<std::int64_t>())
      levels_.push_back(level);
  if (const std::optional<core::Msg> current = core::optional_field<core::Msg>(data, "current"))
    read_current(*current, current_);
  else
    reset(current_);
  // Swapped, not copied: the old buffers come back as spares for the next reply.
  std::swap(main_.levellist, levels_);
  std::swap(main_.currentleveinfo, current_);
  // Needs both swaps done, because it marks the current level within the list: levels 1, 2, 3 with
  // current level 2 read 1, [2], 3.
  page_levels();
  fill_details();
}

// Writes straight into `out`, so a fault can leave it half new. That never reaches the screen, as
// `fill_zone` runs only after a complete read or after `clear_panels` has reset the zone.
void WarriorTrial::read_zone(const core::Msg& data, WarriorZone& out) const {
  read_shown(data, "max_pass_game_lv", out.max_pass_game_lv);
  out.max_pass_actor_name.assign(
      core::optional_field<std::string_view>(data, "max_pass_actor_name").value_or(std::string_view()));
  // A missing id becomes 0, which `fill_zone` shows as a vacant place.
  out.max_pass_actor_id = core::optional_field<std::int64_t>(data, "max_pass_actor_id").value_or(0);
  // Only the entries that have a row, and of each only the goods that have a box, are shown.
  const std::optional<core::MsgList> rewards = core::optional_field<core::MsgList>(data, "first_pass_rewards");
  // Five entries for three rows give 3. The entries beyond are not even read, so a fault in one of
  // them does not reject the reply.
  const std::size_t n = rewards ? std::min(rewards->size(), main_.reward_rows.size()) : 0;
  out.first_pass_rewards.resize(n);
  if (!rewards) return;
  std::size_t i = 0;
  // `n` is never above the list's size, so counting `i` is enough and the iterator needs no end
  // test.
  for (auto it = rewards->begin(); i < n; ++it, ++i) {
    const core::Msg entry = *it;
    FirstClear& f = out.first_pass_rewards[i];
    const std::optional<std::int64_t> level = core::optional_field<std::int64_t>(entry, "level");
    const std::optional<core::MsgList> goods = core::optional_field<core::MsgList>(entry, "goods");
    // An entry lacking its level or its goods keeps its position but is drawn as a blank row, so
    // later entries do not move up.
    f.complete = level && goods;
    f.level = level.value_or(0);
    const std::size_t k = f.complete ? std::min(goods->size(), main_.reward_rows[i].boxes.size()) : 0;
    f.goods.resize(k);
    // Also protects the dereference below: `goods` may hold no list when the entry is incomplete,
    // and `k` is 0 then.
    if (k == 0) continue;
    std::size_t j = 0;
    for (auto g = goods->begin(); j < k; ++g, ++j) {
      const core::Msg row = *g;
      // An entry with only `"goodsid":20011` becomes goods 20011, count 1, quality 0.
      f.goods[j] = {core::optional_field<std::int64_t>(row, "goodsid").value_or(0),
                    core::optional_field<std::int64_t>(row, "count").value_or(1),
                    core::optional_field<std::int64_t>(row, "quality").value_or(0)};
    }
  }
}

// ---- the panels ---------------------------------------------------------------------------------

void WarriorTrial::switch_panel(std::int64_t page) {
  Main& m = main_;
  // Before the build there are no controls to switch, and no request goes out either.
  if (m.thisWnd.empty()) return;
  // A page button whose tag names no page of the flip control turns nothing.
  if (page >= 0 && page < m.flip->GetPageNum()) m.flip->TurnPage(static_cast<int>(page));
  // The request goes out on every switch, whether or not the panel was shown already.
  if (page == kClearPage) {
    m.clear->SetVisible(true);
    m.zone->SetVisible(false);
    // Level 0 is sent here, where a level button sends its own level. `cur_page` is not touched,
    // so the list comes back on the page last chosen.
    send(kModule, "RewardInfo", {{"gamelevel", 0}});
  } else {
    // Any page number other than `kClearPage` ends up here, even one the flip control does not
    // have.
    m.zone->SetVisible(true);
    m.clear->SetVisible(false);
    send(kModule, "WarriorInfo");
  }
}

void WarriorTrial::fill_zone(const WarriorZone& zone) {
  Main& m = main_;
  if (m.thisWnd.empty()) return;
  m.max_level->setText(zone.max_pass_game_lv.present ? std::string_view(zone.max_pass_game_lv.text) : "0");
  m.warrior_name->setText(zone.max_pass_actor_name);
  const std::int64_t actor = zone.max_pass_actor_id;
  // One id drives four controls: 0 hides the preview and shows the vacant picture, any other id
  // does the reverse. The button's tag carries the id to `on_preview_click`.
  m.preview->SetActorID(actor);
  m.preview->SetVisible(actor != 0);
  m.preview_btn->SetTag1(actor);
  m.vacant->SetVisible(actor == 0);

  for (std::size_t i = 0; i < m.reward_rows.size(); ++i) {
    const RewardRow& row = m.reward_rows[i];
    // Each row is emptied before the test below, so rows without a complete entry do not keep an
    // earlier reply's title and goods.
    row.text->Clear();
    for (std::size_t j = 0; j < row.boxes.size(); ++j)
      row.mgr->ClearViewBoxItem(static_cast<int>(j));
    // The index test must come first; it guards the access after it.
    if (i >= zone.first_pass_rewards.size() || !zone.first_pass_rewards[i].complete) continue;
    const FirstClear& f = zone.first_pass_rewards[i];
    line_.assign(kTitleHead);
    line_ += core::NumberText(f.level).view();
    line_ += kTitleTail;
    row.text->ParseContext(line_);
    // `read_zone` has cut the goods to the boxes of this same row, which keeps `boxes[j]` in
    // range. A zone filled any other way must respect that limit.
    for (std::size_t j = 0; j < f.goods.size(); ++j) {
      const Goods& g = f.goods[j];
      row.boxes[j]->SetItem(g.goodsid, g.count, false, g.quality, 0);
    }
  }
}

void WarriorTrial::page_levels() {
  Main& m = main_;
  const std::size_t b = m.level_btns.size();
  // Without level buttons there is nothing to page.
  if (m.thisWnd.empty() || b == 0) return;
  const std::size_t n = m.levellist.size();
  // Rounds up: 23 levels on 10 buttons give (23 + 9) / 10 = 3 pages, 20 levels give 2.
  const std::size_t total = (n + b - 1) / b;
  // An empty list has 0 pages, and `std::clamp` must not get an upper bound below its lower one,
  // so it takes page 1 directly. The limit applies to this drawing only: with `cur_page` 3 and two
  // pages, page 2 is shown and `cur_page` stays 3.
  const std::int64_t page =
      n == 0 ? 1 : std::clamp<std::int64_t>(m.cur_page, 1, static_cast<std::int64_t>(total));
  // The flip control counts pages from 0, `page` from 1.
  m.level_flip->TurnPage(static_cast<int>(page - 1));
  // The cap keeps the count within an `int`.
  m.level_flip->SetVisibleNum(static_cast<int>(std::min<std::size_t>(total, 1u << 30)));
  // Page 2 with 10 buttons starts at position 10, the eleventh level.
  const std::size_t first = static_cast<std::size_t>(page - 1) * b;
  for (std::size_t i = 0; i < b; ++i) {
    host::IButton& button = *m.level_btns[i];
    const std::size_t position = first + i;
    if (position >= n) {
      button.SetVisible(false);
      button.setText({});
      // Clears the level the button carried on a fuller page.
      button.SetTag1(0);
      continue;
    }
    const std::int64_t level = m.levellist[position];
    // When the reply named no current level, the empty optional equals no number and no button
    // gets brackets.
    const bool current = m.currentleveinfo.level == level;
    line_.clear();
    if (current) line_ += '[';
    line_ += core::NumberText(level).view();
    if (current) line_ += ']';
    button.SetVisible(true);
    button.SetTag1(level);
    button.setText(line_);
  }
}

void WarriorTrial::fill_details() {
  Main& m = main_;
  if (m.thisWnd.empty()) return;
  const CurrentLevel& c = m.currentleveinfo;
  show_text(*m.mst_name, c.mstname, kNone);
  show_text(*m.mst_level, c.mstlv, kNone);
  show_text(*m.king_name, c.lvkingname, kNoneYet);
  // The presence test must come first, as the range test reads the value.
  if (c.lvkingtime && host::in_calendar(*c.lvkingtime)) {  // outside: shown as when absent
    host::IXDate& date = host().XDate();
    m.king_time->setText(date.GetTimeString(date.GetTimeStruct(*c.lvkingtime)));
  } else {
    m.king_time->setText(kNoneYet);
  }
  show_text(*m.capacity, c.capacity, kNone);
  show_text(*m.exp, c.rewardexp, kNone);
  show_text(*m.honor, c.rewardhonor, kNone);
  show_markup(*m.drops, c.dropgoods);
  show_markup(*m.first_reward, c.firstreward);
}

void WarriorTrial::clear_panels() {
  if (main_.thisWnd.empty()) return;
  // The stored data is emptied and then drawn by the same methods that draw a reply, so cleared
  // panels look like ones whose reply lacked every field. `cur_page` is kept.
  reset(zone_.max_pass_game_lv);
  zone_.max_pass_actor_name.clear();
  zone_.max_pass_actor_id = 0;
  zone_.first_pass_rewards.clear();
  fill_zone(zone_);
  main_.levellist.clear();
  reset(main_.currentleveinfo);
  page_levels();
  fill_details();
}

// ---- the first warrior --------------------------------------------------------------------------

void WarriorTrial::on_preview_click(const Event& e) {
  // The event hands over a plain window, while the tag is read from a button.
  const host::IButton* button = host::CastToButton(&e.window());
  if (!button) {
    trace_error(kCastFail);
    return;
  }
  const std::int64_t actor = button->GetTag1();
  // 0 is the tag set while there is no warrior, so there is no player to open a menu for.
  if (actor == 0) return;
  core::player_menu_beside_pointer(host(), actor);
}

}  // namespace fl::activity

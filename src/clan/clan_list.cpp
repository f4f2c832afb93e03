/*
 * Draws the server's clan list replies in a list box and sends the player's requests about the
 * chosen clan. load fetches the controls and registers the handlers that events and boxes call by
 * name. A reply replaces rows_ and the drawn list together, and each drawn row carries its clan id
 * as item data, which is how the details and an application find their clan later. Turning a page
 * only sends a request; page_ moves when a reply with rows names its page. Applying and founding
 * both pass hero_may first, and founding goes on through a confirmation box to the creation
 * window.
 */
#include "clan/clan_list.h"

#include <algorithm>
#include <charconv>

#include "clan/create_clan.h"
#include "core/markup.h"

namespace fl::clan {

namespace {

// One width for each cell updateClanList fills, from the rank in column 0 to the member count in
// column 5.
constexpr int kWidths[] = {67, 129, 49, 85, 85, 75};
constexpr int kLineHeight = 32;

// The tenet shows in the colour 0,255,255.
constexpr std::string_view kTenetColour = "#(color,%%0,255,255%%)";
constexpr std::string_view kColourRestore = "#(color,restore)";

// A row's "clanID", a decimal text.
std::int64_t clan_id(const core::MsgField& f) {
  const std::string_view text = f.as<std::string_view>();
  std::int64_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be one decimal number that fits 64 bits: "42" gives 42, while an empty
  // text, "42a" (end stops at the a) and " 42" (from_chars skips no blanks) are faults.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    f.fault("is not a clan id in decimal (got \"" + std::string(text) + "\")");
  return id;
}

// The name of the n-th entry of a list of people, or an empty text.
std::string_view name_at(const core::MsgList& people, std::size_t index) {
  // A list shorter than asked for is normal, since a clan may have one vice-chairman or none.
  if (index >= people.size()) return {};
  return core::field<std::string_view>(people.at<core::Msg>(index), "actorName");
}

// A clan, read into a row kept from an earlier reply, so every field is set.
constexpr auto kClanRow = core::row_reader<ClanListEntry>(
    core::converted("clanID", &ClanListEntry::clanID, clan_id), core::required("rankNum", &ClanListEntry::rankNum),
    core::required("clanName", &ClanListEntry::clanName), core::required("level", &ClanListEntry::level),
    core::required("prosperity", &ClanListEntry::prosperity),
    core::required("activityValue", &ClanListEntry::activityValue),
    core::required("memberSize", &ClanListEntry::memberSize),
    core::required("actorUpperLimit", &ClanListEntry::actorUpperLimit),
    core::converted(
        "chairman", &ClanListEntry::chairman,
        [](const core::MsgField& f, std::string& out) { out = name_at(f.as<core::MsgList>(), 0); }, ""),
    core::converted(
        "viceChairman",
        [](const core::MsgField& f, ClanListEntry& e) {
          // With a single vice-chairman the second name_at gives an empty text, which overwrites
          // whatever name the reused row still held.
          const auto vice = f.as<core::MsgList>();
          e.viceChairman1 = name_at(vice, 0);
          e.viceChairman2 = name_at(vice, 1);
        },
        [](ClanListEntry& e) {
          // A reused row may hold the names of another clan, so both are blanked here.
          e.viceChairman1.clear();
          e.viceChairman2.clear();
        }),
    core::converted(
        "createman", &ClanListEntry::createman,
        [](const core::MsgField& f, std::string& out) {
          // The founder comes as a single record, unlike the chairman and vice-chairmen, who come
          // as lists.
          out = core::field<std::string_view>(f.as<core::Msg>(), "actorName");
        },
        ""),
    core::required("clanTenet", &ClanListEntry::clanTenet));

std::string members_text(const ClanListEntry& e) {
  return core::slash_text(e.memberSize, e.actorUpperLimit);
}

// Whether what a close call carries asks for the clan caches to be cleared: the close button
// hands over its window, the server's close reply a record whose `bIsClear` is true.
bool asks_clear(core::Runtime& rt, const Value& given) {
  if (!given.is_record()) return false;
  // The script value goes through JSON text to become a message the field readers accept. msg
  // belongs to decoded, so decoded has to stay in scope until the flag is read.
  const auto decoded = rt.decode(core::json_text(given));
  const core::Msg* msg = decoded.record();
  return msg && core::optional_field<bool>(*msg, "bIsClear").value_or(false);
}

}  // namespace

// ---- loading --------------------------------------------------------------------------------------

void ClanList::load() {
  // Checked once here because OnCloseClanList later uses client_ without a test.
  client_ = rt().module<ClanClient>();
  if (!client_) throw ScriptError("clanList: the clan client is not loaded");
  wnd_ = create_window(kClanLayout, kWndID);
  host::IWindow& w = *wnd_;
  list_ = need<host::IListBox>(w, "clan_list");
  tenet_ = need<host::IHtml>(w, "clan_list_tenet");
  host::IButton& apply = need<host::IButton>(w, "clan_list_btn_apply");
  host::IButton& create = need<host::IButton>(w, "clan_list_btn_create");
  host::IButton& close = need<host::IButton>(w, "clan_list_btn_close");
  page_label_ = need<host::ILabel>(w, "clan_list_page");
  // The labels are matched to the fields of Details by position alone, so this order must follow
  // the declaration.
  details_ = Details{
      need<host::ILabel>(w, "clan_list_clanname"),      need<host::ILabel>(w, "clan_list_member_count"),
      need<host::ILabel>(w, "clan_list_chairman"),      need<host::ILabel>(w, "clan_list_vicechairman"),
      need<host::ILabel>(w, "clan_list_vicechairman2"), need<host::ILabel>(w, "clan_list_createman"),
      need<host::ILabel>(w, "clan_list_vitality")};

  core::set_columns(*list_, kWidths);
  list_->SetLineHeight(kLineHeight);

  // The names given to bind are the ones registered as globals further down; renaming one means
  // changing both places.
  bind(w, host::XWIN_EVENT_SHOW, "clanListShow");
  bind(*list_, host::XWIN_EVENT_MOUSEDOWN, "OnMouseDownClanListbox");
  bind(*list_, host::XWIN_EVENT_MOUSEUP, "OnMouseUpClanListbox");
  on(*list_, host::XWIN_EVENT_SEL_CHANGED, [this](const Event&) { updateClanListInfo(); });
  bind(apply, host::XWIN_EVENT_CLICK, "OnApplyClan");
  bind(create, host::XWIN_EVENT_CLICK, "OnClanCreate");
  bind(close, host::XWIN_EVENT_CLICK, "OnCloseClanList");

  global_action("clanListShow", [this] { clanListShow(); });
  global_action("OnMouseDownClanListbox", [this] { OnMouseDownClanListbox(); });
  global_action("OnMouseUpClanListbox", [this] { OnMouseUpClanListbox(); });
  global_action("OnApplyClan", [this] { OnApplyClan(); });
  global_action("OnClanCreate", [this] { OnClanCreate(); });
  // Registered with its arguments, unlike its neighbours, because the first one decides whether
  // the caches are cleared as well.
  global("OnCloseClanList", [this](const Args& a) { OnCloseClanList(asks_clear(rt(), a[0])); });
  box_callback("OnClanCreateCallBack", [this](const core::BoxAnswer& b) { OnClanCreateCallBack(b); });
  global_action("OnViewClanInfo", [this] { OnViewClanInfo(); });

  w.SetVisible(false);
}

// ---- the replies ----------------------------------------------------------------------------------

void ClanList::updateClanList(const core::Msg& msg) {
  // Both reads finish before anything is replaced, so an exception thrown by either leaves rows_,
  // the page numbers and the drawn list as they were.
  core::read_rows(msg, "list", incoming_, kClanRow);
  const PageInfo page = read_page_info(msg);
  rows_.swap(incoming_);

  list_->RemoveAll();
  clear_details();
  // An empty page clears the list and the details but keeps page_, page_count_ and the page label
  // from the last reply that had rows.
  if (rows_.empty()) return;

  if (page.page) page_ = *page.page;
  if (page.pageCount) page_count_ = *page.pageCount;
  page_label_->setText(core::slash_text(page_, page_count_));
  for (const ClanListEntry& e : rows_) {
    // The clan id travels as item data, so later lookups do not depend on a row's position in
    // rows_.
    const int row = list_->AddItem(core::NumberText(e.rankNum).view(), e.clanID);
    list_->SetItem(row, 1, e.clanName);
    list_->SetItem(row, 2, core::NumberText(e.level).view());
    list_->SetItem(row, 3, core::NumberText(e.prosperity).view());
    list_->SetItem(row, 4, core::NumberText(e.activityValue).view());
    list_->SetItem(row, 5, members_text(e));
  }
  // rows_ must already hold the new page here, because updateClanListInfo, which handles selection
  // changes, looks the selected id up in it.
  list_->SetCurSel(0);
}

void ClanList::updateClanListUI() {
  send(kClanModule, "getClanData", {{"page", 1}});
}

void ClanList::OnCloseClanList(bool clear) {
  wnd_->SetVisible(false);
  // The relation window and the creation module may each be absent; closing then simply skips
  // them.
  if (host::IWindow* relation = host().WndSystem().GetGameDesktop().FindWindowByID(kRelationWnd))
    relation->SetVisible(false);
  if (CreateClan* create = rt().module<CreateClan>()) create->hide();
  if (clear) client_->clear_on_close();
}

// ---- the window's own events ----------------------------------------------------------------------

void ClanList::clanListShow() {
  updateClanListUI();
}

void ClanList::updateClanListInfo() {
  const int sel = list_->GetCurSel();
  if (sel < 0) return;
  const std::int64_t id = list_->GetItemData(sel);
  const auto it =
      std::find_if(rows_.begin(), rows_.end(), [id](const ClanListEntry& e) { return e.clanID == id; });
  // An id that is not in the current page leaves the details as they are.
  if (it == rows_.end()) return;
  const ClanListEntry& e = *it;
  details_.name->setText(e.clanName);
  details_.members->setText(members_text(e));
  details_.chairman->setText(e.chairman);
  details_.createman->setText(e.createman);
  details_.vice1->setText(e.viceChairman1);
  details_.vice2->setText(e.viceChairman2);
  details_.activity->setText(core::NumberText(e.activityValue).view());
  // The tenet is another player's text: it shows as written, inside the window's own colour.
  std::string markup(kTenetColour);
  core::append_plain_text(markup, e.clanTenet);
  markup += kColourRestore;
  tenet_->Clear();
  tenet_->ParseContext(markup);
}

void ClanList::OnMouseDownClanListbox() {
  swipe_.press(core::pointer(host()).x);
}

void ClanList::OnMouseUpClanListbox() {
  const std::optional<int> dx = swipe_.release(core::pointer(host()).x);
  // Without a distance there was no swipe to judge, and a distance that page_step turns into 0
  // does not change the page either.
  if (!dx) return;
  if (const int step = core::Swipe::page_step(*dx)) clanListPage(step);
}

// The step counts from the page last received, not the page last asked for: on page 3, two forward
// swipes before a reply both ask for page 4.
void ClanList::clanListPage(int step) {
  send(kClanModule, "getClanData", {{"page", page_ + step}});
}

void ClanList::OnApplyClan() {
  const int sel = list_->GetCurSel();
  // 0 stands for no selection, as no clan has that id, and ends the call before any refusal box is
  // shown.
  const std::int64_t clan = sel >= 0 ? list_->GetItemData(sel) : 0;
  if (clan == 0) return;
  // The refusal text spells out the level, so it has to be changed by hand together with
  // kApplyLevel. The same holds for kCreateLevel in OnClanCreate.
  if (!hero_may("对不起！你已经存在公会关系，请解除公会关系后再来申请！", kApplyLevel,
                "对不起！你的等级未达到20级，暂时无法加入公会！"))
    return;
  send(kClanModule, "applyToJoinClan", {{"clanID", clan}});
}

void ClanList::OnClanCreate() {
  if (!hero_may("对不起！你已经存在公会关系，请解除公会关系后再来创建！", kCreateLevel,
                "对不起！你的等级未达到30级，暂时无法创建公会！"))
    return;
  core::confirm_box(host(),
                    "创建公会需要消耗游戏币#(money," + std::string(core::NumberText(CreateClanCost).view()) +
                        ")，是否确定？",
                    "OnClanCreateCallBack");
}

void ClanList::OnClanCreateCallBack(const core::BoxAnswer& b) {
  if (!b.confirmed()) return;
  // The hero is fetched again because time passes while the box is open. The silver is checked
  // only now, after the player has agreed.
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  // Exactly 1000000 is enough and 999999 is refused. Nothing is deducted here; this only decides
  // whether the creation window opens.
  if (hero->GetCrtProp(host::enProp_Actor_M_Silver) < CreateClanCost) {
    core::notice_box(host(), "对不起！你身上游戏币不足#(money," +
                                 std::string(core::NumberText(CreateClanCost).view()) + ")");
    return;
  }
  if (CreateClan* create = rt().module<CreateClan>()) create->show_on_top();
}

void ClanList::OnViewClanInfo() {
  wnd_->SetVisible(!wnd_->IsVisible());
}

// ---- helpers --------------------------------------------------------------------------------------

bool ClanList::hero_may(std::string_view in_clan, std::int64_t level, std::string_view too_low) {
  // Tests run in order and stop at the first failure, so a hero who is in a clan and also too low
  // sees only the clan refusal. A missing hero is refused without a box. The level itself passes:
  // with kApplyLevel, 20 is accepted and 19 is not.
  const host::IHero* hero = host().core().getHero();
  if (!hero) return false;
  if (hero->GetCrtProp(host::enProp_ClanID) != 0) {
    core::notice_box(host(), in_clan);
    return false;
  }
  if (hero->GetCrtProp(host::enProp_Level) < level) {
    core::notice_box(host(), too_low);
    return false;
  }
  return true;
}

void ClanList::clear_details() {
  // A label added to Details needs an entry here too, or it keeps the previous clan's text after
  // an empty reply.
  for (const core::Ref<host::ILabel>* label : {&details_.name, &details_.members, &details_.chairman,
                                               &details_.vice1, &details_.vice2, &details_.createman,
                                               &details_.activity})
    (*label)->setText("");
  tenet_->Clear();
}

}  // namespace fl::clan

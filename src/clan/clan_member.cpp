/*
 * Runs the clan member panel: it draws the member and applicant pages cached by the clan client
 * and turns clicks, popups and box answers into clan requests. The rows live in the client, while
 * the list boxes hold only texts and actor ids, so an action maps the selected id back to a cached
 * row. Removing a member, leaving, refusing an applicant and clearing the applicants each take two
 * steps, a handler that opens a box and another that acts on its answer. load registers the
 * protocol and the named handlers before it looks for the relation window, and sets wnd_ last,
 * which is what lets those handlers run.
 */
#include "clan/clan_member.h"

#include <array>

#include "core/markup.h"
#include "core/popup_list.h"

namespace fl::clan {

namespace {

// The member list has seven cells and the applicant list four; the counts must match the columns
// that updateMemberList and updateApplyList fill.
constexpr int kMemberWidths[] = {124, 70, 60, 68, 139, 115, 109};
constexpr int kApplyWidths[] = {124, 85, 72, 72};

// The position each entry of the appoint popup gives, by its user value.
constexpr std::string_view kAppointments[] = {"chairman", "viceChairman", "member"};

// A release on the applicant list this close to its press is a click.
constexpr int kClickSlack = 5;

// A confirmation naming another player, who is its wparam: the name shows as written.
void confirm_naming(host::IHost& host, std::string_view before, std::string_view name, std::string_view after,
                    std::string_view callback, std::int64_t actor) {
  std::string text(before);
  // Only the name goes through append_plain_text; the texts around it are the panel's own and may
  // carry markup.
  core::append_plain_text(text, name);
  text += after;
  // The actor id comes back as the wparam of the answer, where OnKick and OnRefuseJoinClan read
  // it.
  core::confirm_box(host, text, callback, actor);
}

}  // namespace

// ---- loading --------------------------------------------------------------------------------------

void ClanMember::load() {
  client_ = rt().module<ClanClient>();
  if (!client_) throw ScriptError("clanMember: the clan client is not loaded");
  // The protocol first: the clan list, creation and the lookups need it with or without the panel.
  client_->reg_clan_msg_handler();

  // The panel's handlers, called by name by its controls and by the boxes and popups it opens.
  auto handler = [this](std::string_view name, void (ClanMember::*handle)(const Args&)) {
    // The names are registered even when the panel is never built, so a call by name then ends in
    // a clear error instead of reaching empty control references.
    global(name, [this, handle](const Args& a) {
      if (wnd_.empty()) throw ScriptError("the clan member panel is not built");
      (this->*handle)(a);
    });
  };
  // The answers of its boxes, each naming the member or list it asked about.
  auto answer = [this](std::string_view name, void (ClanMember::*handle)(const core::BoxAnswer&)) {
    box_callback(name, [this, handle](const core::BoxAnswer& b) {
      if (!wnd_) throw ScriptError("the clan member panel is not built");
      (this->*handle)(b);
    });
  };
  // These names are used as text by the bind calls below and by the popups and boxes opened later,
  // so a renamed handler must be changed in each of those places.
  handler("clanMemberOnshow", &ClanMember::clanMemberOnshow);
  handler("OnMemberPopList", &ClanMember::OnMemberPopList);
  handler("OnMouseDownListbox", &ClanMember::OnMouseDownListbox);
  handler("OnMouseUpListbox", &ClanMember::OnMouseUpListbox);
  handler("OnViewInfo", &ClanMember::OnViewInfo);
  handler("OnKickMess", &ClanMember::OnKickMess);
  handler("OnAppointPopList", &ClanMember::OnAppointPopList);
  handler("OnWithdrawMess", &ClanMember::OnWithdrawMess);
  handler("OnCheckAutoJoin", &ClanMember::OnCheckAutoJoin);
  answer("OnKick", &ClanMember::OnKick);
  answer("OnWithdraw", &ClanMember::OnWithdraw);
  answer("OnRefuseJoinClan", &ClanMember::OnRefuseJoinClan);
  answer("OnCleanApplyList", &ClanMember::OnCleanApplyList);
  handler("OnClanAppoint", &ClanMember::OnClanAppoint);
  handler("OnPopupClick", &ClanMember::OnPopupClick);

  // The relation window takes the panel as its sub-panel: without it there is no panel, and the
  // rest of the clans still works.
  if (!host().WndSystem().GetGameDesktop().FindWindowByID(kRelationWnd)) {
    // Returning instead of throwing keeps the module loaded with wnd_ empty, and the handlers
    // above then refuse to run.
    trace_error("clanMember: the relation window 360 is missing, so the clan member panel is not built");
    return;
  }
  host::IWindow& w = create_window(kClanLayout, kWndID, false);
  // The event names the panel by its id, so the window has to be created before this call.
  host().WndSystem().OnEvent(kRelationWnd, host::WW_ADD_SUB_PANEL, 0, kWndID);

  member_list_ = need<host::IListBox>(w, "clan_member_list");
  member_page_ = need<host::ILabel>(w, "clan_memberlist_page");
  apply_list_ = need<host::IListBox>(w, "clan_apply_list");
  apply_page_ = need<host::ILabel>(w, "clan_applylist_page");
  view_ = need<host::IButton>(w, "clan_btn_viewinfo");
  kick_ = need<host::IButton>(w, "clan_btn_kick");
  appoint_ = need<host::IButton>(w, "clan_btn_appoint");
  // Controls that are only wired up here stay local; those that are read or changed after loading
  // are kept as members.
  host::IButton& withdraw = need<host::IButton>(w, "clan_btn_withdraw");
  auto_join_ = need<host::ICheckBox>(w, "clan_btn_autojoin");
  host::IButton& page_left = need<host::IButton>(w, "clan_page_left");
  host::IButton& page_right = need<host::IButton>(w, "clan_page_right");

  bind(w, host::XWIN_EVENT_SHOW, "clanMemberOnshow");
  core::set_columns(*member_list_, kMemberWidths);
  member_list_->SetLineHeight(kMemberLineHeight);
  core::set_columns(*apply_list_, kApplyWidths);
  // This event calls its method directly and so skips the wnd_ check of the named handlers. The
  // method uses only the member list and the view button, both fetched above.
  on(*member_list_, host::XWIN_EVENT_SEL_CHANGED, [this](const Event&) { OnSelListboxMember(); });
  bind(*member_list_, host::XWIN_EVENT_CLICK, "OnMemberPopList");
  bind(*apply_list_, host::XWIN_EVENT_MOUSEDOWN, "OnMouseDownListbox");
  bind(*apply_list_, host::XWIN_EVENT_MOUSEUP, "OnMouseUpListbox");
  bind(*view_, host::XWIN_EVENT_CLICK, "OnViewInfo");
  bind(*kick_, host::XWIN_EVENT_CLICK, "OnKickMess");
  bind(*appoint_, host::XWIN_EVENT_CLICK, "OnAppointPopList");
  bind(withdraw, host::XWIN_EVENT_CLICK, "OnWithdrawMess");
  bind(*auto_join_, host::XWIN_EVENT_CHECK_CHANGED, "OnCheckAutoJoin");
  // The buttons turn the member list only; the applicant list turns its pages by swiping.
  on_click(page_left, [this](const Event&) { clanmemberListPage(-1); });
  on_click(page_right, [this](const Event&) { clanmemberListPage(1); });

  w.SetVisible(false);
  // Last: the handlers act on a panel built whole.
  wnd_ = hold(w);
}

// ---- what the replies draw ------------------------------------------------------------------------

void ClanMember::updateMemberList(std::optional<std::int64_t> page_count) {
  // Draws from the client's cache, which must already hold the new page. The list and label are
  // reset first, so an empty page shows no rows and "1/1".
  member_list_->RemoveAll();
  member_page_->setText("1/1");
  const std::vector<ClanMemberEntry>& rows = client_->listMemberDataCache();
  if (rows.empty()) {
    trace("updateMemberList not data");
    return;
  }
  // A reply without a count keeps the last one: after a reply that sent 5, the label still counts
  // 5 pages.
  if (page_count) member_page_count_ = *page_count;
  member_page_->setText(core::slash_text(client_->listMemberCurrentPage(), member_page_count_));
  host::IEnv& env = host().env();
  for (const ClanMemberEntry& e : rows) {
    // The actor id is the item data, and selected_member uses it to find the row in the client's
    // cache again.
    const int row = member_list_->AddItem(e.actorName, e.actorID);
    member_list_->SetItem(row, 1, e.appointName);
    member_list_->SetItem(row, 2, occupation_name(e.occupation));
    member_list_->SetItem(row, 3, core::NumberText(e.level).view());
    member_list_->SetItem(row, 4, core::NumberText(e.activityValue).view());
    // The status cell has three cases: online, the time of lastLevelTime for an offline member, or
    // empty when that time is absent or outside the calendar range.
    if (e.isOnline)
      member_list_->SetItem(row, 5, "在线");
    else if (e.lastLevelTime && host::in_calendar(*e.lastLevelTime))  // outside: empty, as when absent
      member_list_->SetItem(row, 5, env.FormatLocalTime(*e.lastLevelTime, "%m/%d %H:%M"));
    else
      member_list_->SetItem(row, 5, "");
    member_list_->SetItem(row, 6, e.MapName);
  }
  member_list_->SetCurSel(0);
}

void ClanMember::updateApplyList(std::optional<std::int64_t> page_count) {
  apply_list_->RemoveAll();
  apply_page_->setText("1/1");
  const std::vector<ClanApplyEntry>& rows = client_->listApplyDataCache();
  if (rows.empty()) return;
  // As with the members, a missing count keeps the earlier one, and an empty page has already
  // returned with "1/1" showing.
  if (page_count) apply_page_count_ = *page_count;
  apply_page_->setText(core::slash_text(client_->listApplyCurrentPage(), apply_page_count_));
  for (const ClanApplyEntry& e : rows) {
    const int row = apply_list_->AddItem(e.actorName, e.actorID);
    // The actor id is shown as text in this cell as well as being the row's item data.
    apply_list_->SetItem(row, 1, core::NumberText(e.actorID).view());
    apply_list_->SetItem(row, 2, occupation_name(e.occupation));
    apply_list_->SetItem(row, 3, core::NumberText(e.level).view());
  }
  apply_list_->SetCurSel(0);
}

void ClanMember::updateHeroAppoint() {
  const std::optional<std::string>& appoint = client_->heroAppoint();
  // Only the exact position "member" disables the two buttons. Before the first reply there is no
  // position, and they stay enabled just as for "viceChairman".
  const bool may_act = !(appoint && *appoint == "member");
  kick_->SetEnabled(may_act);
  appoint_->SetEnabled(may_act);
}

void ClanMember::updateAutoJoinCheckbox(bool ticked) {
  // A host that reports a state set by the layer as a change must not send it back.
  setting_auto_join_ = true;
  // The destructor lowers the flag on every way out, an exception from SetState included. A flag
  // left raised would make OnCheckAutoJoin ignore the player's own ticks from then on.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{setting_auto_join_};
  auto_join_->SetState(ticked);
}

// ---- the panel's own events -----------------------------------------------------------------------

void ClanMember::clanMemberOnshow(const Args&) {
  // Each showing asks for everything again and starts both lists from page 1, whichever page was
  // viewed before.
  client_->updateClanMemberListUI();
  client_->updateClanApplyListUI();
  client_->getHeroAppoint();
  client_->sendMessGetMemberActorIDList();
  client_->GetClanBasicInfo();
}

void ClanMember::OnSelListboxMember() {
  const std::optional<std::int64_t> hero = hero_actor_id();
  if (!hero) return;
  const int sel = member_list_->GetCurSel();
  // No selection counts as actor 0, which differs from the hero's id and so leaves the view button
  // enabled.
  const std::int64_t actor = sel >= 0 ? member_list_->GetItemData(sel) : 0;
  view_->SetEnabled(actor != *hero);
}

void ClanMember::OnMemberPopList(const Args&) {
  const ClanMemberEntry* m = selected_member();
  if (!m) return;
  core::player_menu_beside_pointer(host(), m->actorID);
}

void ClanMember::OnViewInfo(const Args&) {
  const ClanMemberEntry* m = selected_member();
  const std::optional<std::int64_t> hero = hero_actor_id();
  if (!m || !hero) return;
  // Tested here as well as through the button's state, because OnSelListboxMember leaves the
  // button unchanged when there is no hero at the time of the selection.
  if (m->actorID == *hero)
    core::notice_box(host(), "无需从此处查看您的个人信息。");
  else
    host().API_ViewActorInfo(m->actorID);
}

void ClanMember::OnKickMess(const Args&) {
  const ClanMemberEntry* m = selected_member();
  if (!m) return;
  // The box carries the member it names: the selection may change before it is answered.
  confirm_naming(host(), "您确定移除[", m->actorName, "]脱离公会？", "OnKick", m->actorID);
}

void ClanMember::OnKick(const core::BoxAnswer& b) {
  if (!b.confirmed()) return;
  const std::optional<std::int64_t> hero = hero_actor_id();
  // The member comes from the box and not from the current selection, so the answer applies to the
  // name the player was shown.
  const std::int64_t actor = b.wparam;
  if (!hero || actor == 0) return;
  // The hero's own row can be picked and confirmed like any other; it is turned away only at this
  // point, and leaving goes through OnWithdraw.
  if (actor == *hero) {
    core::notice_box(host(), "您不能在此踢自己出公会。");
    return;
  }
  send_clan("kickActor", {{"actorID", actor}, {"clanID", client_->hero_clan_id().value_or(0)}});
}

void ClanMember::OnAppointPopList(const Args&) {
  // The values 1 to 3 are positions in kAppointments counted from 1, so the two lists must keep
  // the same order.
  const std::array<core::PopupEntry, 3> entries{
      {{"会长", 1, {}, {}}, {"副会长", 2, {}, {}}, {"取消职务", 3, {}, {}}}};
  core::open_popup_list(host(), "OnClanAppoint", kPopupLineHeight, entries);
}

void ClanMember::OnClanAppoint(const Args& a) {
  const std::optional<std::int64_t> choice = core::integer_arg(a[1]);
  // The range check protects the array index below: choice 2 reads kAppointments[1],
  // "viceChairman", and anything outside 1 to 3 is dropped.
  if (!choice || *choice < 1 || *choice > 3) return;
  const std::optional<std::int64_t> clan = client_->hero_clan_id();
  // The popup carries no actor, so the appointment goes to the member selected when the entry is
  // clicked.
  const ClanMemberEntry* m = selected_member();
  if (!clan || !m) return;
  send_clan("appoint", {{"appoint", kAppointments[*choice - 1]}, {"actorID", m->actorID}, {"clanID", *clan}});
}

void ClanMember::OnWithdrawMess(const Args&) {
  core::confirm_box(host(), "您确定脱离公会？", "OnWithdraw");
}

void ClanMember::OnWithdraw(const core::BoxAnswer& b) {
  if (!b.confirmed()) return;
  // The clan id is read when the box is answered, not when it was opened; without a hero nothing
  // is sent.
  if (const std::optional<std::int64_t> clan = client_->hero_clan_id())
    send_clan("withdrawFromClan", {{"clanID", *clan}});
}

void ClanMember::OnCheckAutoJoin(const Args& a) {
  // Only this check box's own event counts.
  if (setting_auto_join_ || a[0].if_object() != auto_join_) return;
  // Only the integer 1 counts as ticked; any other value, or an argument that is not an integer,
  // sends false.
  const bool flag = core::integer_arg(a[2]) == 1;
  // The clan id serves only as a test that a hero exists, and the request does not carry it.
  if (client_->hero_clan_id()) send_clan("setAutoAllowJoinIn", {{"setFlag", flag}});
}

void ClanMember::OnMouseDownListbox(const Args&) {
  apply_swipe_.press(core::pointer(host()).x);
}

void ClanMember::OnMouseUpListbox(const Args&) {
  const std::optional<int> dx = apply_swipe_.release(core::pointer(host()).x);
  if (!dx) return;
  // A page turn is tried first, then a click. With a step of 0, a release 3 to either side of the
  // press opens the popup, and one 6 away does nothing.
  if (const int step = core::Swipe::page_step(*dx))
    clanApplyListPage(step);
  else if (*dx >= -kClickSlack && *dx <= kClickSlack)
    OnApplyPopList();
}

void ClanMember::OnApplyPopList() {
  // A row must be selected even for the entry that clears the whole list.
  if (apply_list_->GetCurSel() < 0) return;
  const std::array<core::PopupEntry, 3> entries{
      {{"同意入会", 1, {}, {}}, {"拒绝入会", 2, {}, {}}, {"清空列表", 3, {}, {}}}};
  core::open_popup_list(host(), "OnPopupClick", kPopupLineHeight, entries);
}

void ClanMember::OnPopupClick(const Args& a) {
  // Accepting is sent at once, while refusing and clearing ask first. A missing or non-integer
  // choice becomes 0 and falls to the default.
  switch (core::integer_arg(a[1]).value_or(0)) {
    case 1: OnAllowJoinClan(); break;
    case 2: {
      const ClanApplyEntry* applicant = selected_applicant();
      if (!applicant) return;
      confirm_naming(host(), "您确定拒绝[", applicant->actorName, "]加入公会？", "OnRefuseJoinClan",
                     applicant->actorID);
      break;
    }
    case 3: core::confirm_box(host(), "您确定清空申请列表？", "OnCleanApplyList"); break;
    default: break;
  }
}

void ClanMember::OnAllowJoinClan() {
  // The applicant is looked up at the moment of the click; if the cached page no longer holds the
  // selected actor, nothing is sent.
  const ClanApplyEntry* applicant = selected_applicant();
  const std::optional<std::int64_t> clan = client_->hero_clan_id();
  if (!applicant || !clan) return;
  send_clan("allowJoinClan", {{"clanID", *clan}, {"actorID", applicant->actorID}});
}

void ClanMember::OnRefuseJoinClan(const core::BoxAnswer& b) {
  if (!b.confirmed()) return;
  const std::optional<std::int64_t> clan = client_->hero_clan_id();
  // The applicant's id comes from the box, so a new page arriving in the meantime does not change
  // who is refused. An id of 0 names nobody.
  if (!clan || b.wparam == 0) return;
  send_clan("refuseJoinClan", {{"clanID", *clan}, {"actorID", b.wparam}});
}

void ClanMember::OnCleanApplyList(const core::BoxAnswer& b) {
  if (!b.confirmed()) return;
  // The request has no fields; the clan id is only checked for being there.
  if (client_->hero_clan_id()) send_clan("cleanApplyList", {});
}

void ClanMember::clanmemberListPage(int step) {
  // The step is added to the client's current page: from page 3 the left button asks for page 2.
  // The panel changes no page number itself.
  if (const std::optional<std::int64_t> clan = client_->hero_clan_id())
    send_clan("getClanMemberData", {{"page", client_->listMemberCurrentPage() + step}, {"clanID", *clan}});
}

// Called by the swipe in OnMouseUpListbox, with the step counted from the client's applicant page.
void ClanMember::clanApplyListPage(int step) {
  if (const std::optional<std::int64_t> clan = client_->hero_clan_id())
    send_clan("getClanApplyData", {{"page", client_->listApplyCurrentPage() + step}, {"clanID", *clan}});
}

// ---- helpers --------------------------------------------------------------------------------------

const ClanMemberEntry* ClanMember::selected_member() const {
  const int sel = member_list_->GetCurSel();
  // Null means no selection or an actor missing from the cached page. The result points into the
  // client's cache, which the next member reply replaces, so callers use it at once and pass on
  // only the actor id.
  return sel < 0 ? nullptr : client_->member(member_list_->GetItemData(sel));
}

const ClanApplyEntry* ClanMember::selected_applicant() const {
  const int sel = apply_list_->GetCurSel();
  // The same rules hold here for the applicant cache.
  return sel < 0 ? nullptr : client_->applicant(apply_list_->GetItemData(sel));
}

std::optional<std::int64_t> ClanMember::hero_actor_id() const {
  const host::IHero* hero = host().core().getHero();
  // Without a hero there is no id, and callers stop there instead of comparing a row with a
  // made-up value.
  if (!hero) return std::nullopt;
  return hero->GetActorDBID();
}

}  // namespace fl::clan

/*
 * Turns clan messages into stored rows, ids, names and flags, and passes each change on to the
 * window modules that show it. Requests leave through send_clan and their data comes back later as
 * separate messages, dispatched by msg_code through kRoutes, so an operation that sends returns
 * before the state has changed. load() brings up the window modules and then publishes the script
 * globals, while reg_clan_msg_handler() binds the routes. Handlers that replace stored data read
 * the message first, store second and refresh the panel last, so the panel finds the new state.
 * Window modules can be absent, so each use tests the pointer first.
 */
#include "clan/clan_client.h"

#include <algorithm>

#include "clan/clan_list.h"
#include "clan/clan_member.h"
#include "clan/create_clan.h"
#include "core/ui_kit.h"

namespace fl::clan {

namespace {

// The clan client's own modules, loaded in this order before anything else of it.
constexpr std::string_view kSubModules[] = {
    "Data/Scp/logic/window/clan/clanMember",
    "Data/Scp/logic/window/clan/clanList",
    "Data/Scp/logic/window/clan/createClan",
};

// Indexed by distance from enActorOccupation_Paladin, so the order must follow the host's
// enumeration, and occupation_name() needs an entry for each value up to enActorOccupation_Tao.
constexpr std::string_view kOccupationNames[] = {"魔羽", "神剑", "鬼影", "仙乐"};

// A member row.
constexpr auto kMemberRow = core::row_reader<ClanMemberEntry>(
    core::required("actorID", &ClanMemberEntry::actorID), core::required("actorName", &ClanMemberEntry::actorName),
    core::required("appointName", &ClanMemberEntry::appointName),
    core::required("occupation", &ClanMemberEntry::occupation), core::required("level", &ClanMemberEntry::level),
    core::optional("activityValue", &ClanMemberEntry::activityValue),
    core::optional("isOnline", &ClanMemberEntry::isOnline),
    core::optional("lastLevelTime", &ClanMemberEntry::lastLevelTime),
    core::required("MapName", &ClanMemberEntry::MapName));

// Row reader handed to core::read_rows for the applicant list, as kMemberRow is for members. It
// takes all four fields with core::field, not optional_field.
void read_applicant(const core::Msg& row, ClanApplyEntry& e) {
  e.actorID = core::field<std::int64_t>(row, "actorID");
  e.actorName = core::field<std::string_view>(row, "actorName");
  e.occupation = core::field<std::int64_t>(row, "occupation");
  e.level = core::field<std::int64_t>(row, "level");
}

}  // namespace

// The range test must come before the subtraction is used as an index. A value outside the range
// gives an empty view, and the others give a view of a literal, which stays valid for the life of
// the process.
std::string_view occupation_name(std::int64_t occupation) noexcept {
  if (occupation < host::enActorOccupation_Paladin || occupation > host::enActorOccupation_Tao) return {};
  return kOccupationNames[occupation - host::enActorOccupation_Paladin];
}

// Either number may be missing and then stays empty instead of becoming 0, which lets the handlers
// keep their current page when none was sent.
PageInfo read_page_info(const core::Msg& msg) {
  return PageInfo{core::optional_field<std::int64_t>(msg, "page"),
                  core::optional_field<std::int64_t>(msg, "pageCount")};
}

// ---- the routes -----------------------------------------------------------------------------------

const core::Route<ClanClient> ClanClient::kRoutes[] = {
    {"clanMemberData", &ClanClient::on_member_data,
     R"({"module":"CLAN_MODULE","msg_code":"clanMemberData","page":1,"pageCount":2,"list":[{"actorID":10002,"actorName":"云中子","appointName":"副会长","occupation":4,"level":45,"activityValue":120,"isOnline":false,"lastLevelTime":1798700000,"MapName":"青云山"}]})"},
    {"clanApplyData", &ClanClient::on_apply_data,
     R"({"module":"CLAN_MODULE","msg_code":"clanApplyData","page":1,"pageCount":1,"list":[{"actorID":10009,"actorName":"小白","occupation":6,"level":22}]})"},
    {"clanListData", &ClanClient::on_clan_list_data,
     R"({"module":"CLAN_MODULE","msg_code":"clanListData","page":1,"pageCount":3,"list":[{"clanID":"7001","rankNum":1,"clanName":"青云门","level":5,"prosperity":8800,"activityValue":640,"memberSize":12,"actorUpperLimit":50,"chairman":[{"actorName":"道玄"}],"viceChairman":[{"actorName":"苍松"},{"actorName":"水月"}],"createman":{"actorName":"青叶"},"clanTenet":"斩妖除魔"}]})"},
    {"setClanID", &ClanClient::on_set_clan_id,
     R"({"module":"CLAN_MODULE","msg_code":"setClanID","clanID":9001})"},
    {"updateClanListUI", &ClanClient::on_update_clan_list_ui,
     R"({"module":"CLAN_MODULE","msg_code":"updateClanListUI"})"},
    {"updateClanMemberListUI", &ClanClient::on_update_member_list_ui,
     R"({"module":"CLAN_MODULE","msg_code":"updateClanMemberListUI"})"},
    {"updateClanApplyListUI", &ClanClient::on_update_apply_list_ui,
     R"({"module":"CLAN_MODULE","msg_code":"updateClanApplyListUI"})"},
    {"createClanSuccess", &ClanClient::on_create_clan_success,
     R"({"module":"CLAN_MODULE","msg_code":"createClanSuccess"})"},
    {"closeClanMemberWnd", &ClanClient::on_close_clan_member_wnd,
     R"({"module":"CLAN_MODULE","msg_code":"closeClanMemberWnd","bIsClear":true})"},
    {"heroAppoint", &ClanClient::on_hero_appoint,
     R"({"module":"CLAN_MODULE","msg_code":"heroAppoint","appoint":"chairman"})"},
    {"updateClanMemberActorIDList", &ClanClient::on_member_actor_id_list,
     R"({"module":"CLAN_MODULE","msg_code":"updateClanMemberActorIDList","list":[10001,10002]})"},
    {"updateAutoJoinCheckbox", &ClanClient::on_auto_join_checkbox,
     R"({"module":"CLAN_MODULE","msg_code":"updateAutoJoinCheckbox","setFlag":true})"},
    {"updateClanBasicInfo", &ClanClient::on_clan_basic_info,
     R"({"module":"CLAN_MODULE","msg_code":"updateClanBasicInfo","clanBasicInfo":{"autoAllowJoinIn":true}})"},
    {"updateAllClanBasicInfo", &ClanClient::on_all_clan_basic_info,
     R"({"module":"CLAN_MODULE","msg_code":"updateAllClanBasicInfo","allClanBasicInfo":{"7001":{"clanName":"青云门"}}})"},
};

// ---- loading --------------------------------------------------------------------------------------

void ClanClient::load() {
  // The windows come first; each reports its own fault and the others still load.
  for (std::string_view path : kSubModules)
    rt().load_module_reporting(path);

  // This global and the updateClanMemberListUI route end in the same method, so a script call and
  // a message cause the same request.
  global_action("updateClanMemberListUI", [this] { updateClanMemberListUI(); });
  global_action("updateClanApplyListUI", [this] { updateClanApplyListUI(); });
  global_action("getHeroAppoint", [this] { getHeroAppoint(); });
  global_action("sendMessGetMemberActorIDList", [this] { sendMessGetMemberActorIDList(); });
  global_action("GetClanBasicInfo", [this] { GetClanBasicInfo(); });
  global_action("getAllClanListBasicInfo", [this] { getAllClanListBasicInfo(); });
  global_action("DealClanWhenLogin", [this] { DealClanWhenLogin(); });
  global_action("ClearClanClientData", [this] { ClearClanClientData(); });
  // Builds a new list on each call, so a script that changes the result does not change
  // member_ids_.
  global("GetClanMemberActorIDList", [this](const Args&) {
    List ids;
    ids.reserve(member_ids_.size());
    for (const std::int64_t id : member_ids_)
      ids.emplace_back(id);
    return Value(std::move(ids));
  });
  // A nil id is answered with empty text before to_integer is reached. Zero and ids with no stored
  // name also give empty text, from the method itself.
  global("API_GetClanName", [this](const Args& a) -> Value {
    if (a[0].is_nil()) return "";
    return API_GetClanName(a[0].to_integer("API_GetClanName: clan id"));
  });
  global("IsCanInviteJoinClan", [this](const Args& a) -> Value {
    // The hero and clan tests come first: without them the actor id is never read.
    if (!hero_clan_id().value_or(0)) return false;
    // The method repeats the clan test, so its answer also holds when it is called directly and
    // not through this global.
    return IsCanInviteJoinClan(a[0].to_integer("IsCanInviteJoinClan: actor id"));
  });
  // Invitations are the host's own matter: the hooks exist and do nothing.
  global("InviteJoinClan", [](const Args&) {});
  global("OnInviteJoinClan", [](const Args&) {});
}

// A msg_code with no row in kRoutes is ignored. A new message therefore needs its own row there,
// or it is dropped here.
void ClanClient::reg_clan_msg_handler() {
  routes(kClanModule, kRoutes, core::UnknownCode::ignore());
}

// ---- the replies ----------------------------------------------------------------------------------

void ClanClient::on_member_data(const core::Msg& msg) {
  // Rows go into a second buffer and the page fields are read before the swap, so a field that
  // throws leaves members_ as it was.
  core::read_rows(msg, "list", incoming_members_, kMemberRow);
  const PageInfo page = read_page_info(msg);
  members_.swap(incoming_members_);
  // An empty reply replaces the rows but not the page number: with page 2 stored, a reply for page
  // 3 without rows empties members_ and leaves member_page_ at 2.
  if (!members_.empty() && page.page) member_page_ = *page.page;
  if (ClanMember* panel = member_panel()) panel->updateMemberList(page.pageCount);
}

// Follows the same order as on_member_data: both reads come before the swap, and the panel is
// refreshed last. An empty list leaves apply_page_ unchanged.
void ClanClient::on_apply_data(const core::Msg& msg) {
  core::read_rows(msg, "list", incoming_applicants_, read_applicant);
  const PageInfo page = read_page_info(msg);
  applicants_.swap(incoming_applicants_);
  if (!applicants_.empty() && page.page) apply_page_ = *page.page;
  if (ClanMember* panel = member_panel()) panel->updateApplyList(page.pageCount);
}

// The message is handed over whole and nothing of it is kept here. When the list module is not
// loaded, the message has no effect.
void ClanClient::on_clan_list_data(const core::Msg& msg) {
  if (ClanList* list = rt().module<ClanList>()) list->updateClanList(msg);
}

void ClanClient::on_set_clan_id(const core::Msg& msg) {
  if (CreateClan* create = rt().module<CreateClan>()) create->CreateClanByClanID(msg);
}

void ClanClient::on_update_clan_list_ui(const core::Msg&) {
  if (ClanList* list = rt().module<ClanList>()) list->updateClanListUI();
}

// Shows nothing by itself: it requests page 1 again, and the panel changes when clanMemberData
// arrives.
void ClanClient::on_update_member_list_ui(const core::Msg&) {
  updateClanMemberListUI();
}

void ClanClient::on_update_apply_list_ui(const core::Msg&) {
  updateClanApplyListUI();
}

void ClanClient::on_create_clan_success(const core::Msg&) {
  if (CreateClan* create = rt().module<CreateClan>()) create->createClanSuccess();
}

// A missing bIsClear counts as false. The list module, when loaded, is given the flag and decides
// on the clearing; without it the data is cleared here, so a close that asks for clearing still
// gets it.
void ClanClient::on_close_clan_member_wnd(const core::Msg& msg) {
  const bool clear = core::optional_field<bool>(msg, "bIsClear").value_or(false);
  if (ClanList* list = rt().module<ClanList>())
    list->OnCloseClanList(clear);
  else if (clear)
    clear_on_close();
}

// The text is copied into a string of its own before it is stored. A message without appoint
// erases the earlier value.
void ClanClient::on_hero_appoint(const core::Msg& msg) {
  std::optional<std::string> appoint;
  if (auto a = core::optional_field<std::string_view>(msg, "appoint")) appoint.emplace(*a);
  hero_appoint_ = std::move(appoint);
  if (ClanMember* panel = member_panel()) panel->updateHeroAppoint();
}

// No list field leaves the stored ids alone, while an empty list replaces them with none. The ids
// are gathered in a local vector first, so an element that fails to read does not leave a
// half-filled list.
void ClanClient::on_member_actor_id_list(const core::Msg& msg) {
  const auto list = core::optional_field<core::MsgList>(msg, "list");
  if (!list) return;
  std::vector<std::int64_t> ids;
  ids.reserve(list->size());
  for (const std::int64_t id : list->as<std::int64_t>())
    ids.push_back(id);
  member_ids_ = std::move(ids);
}

// Changes only what the panel shows; the stored auto_allow_join_in_ is set from
// updateClanBasicInfo.
void ClanClient::on_auto_join_checkbox(const core::Msg& msg) {
  const bool flag = core::optional_field<bool>(msg, "setFlag").value_or(false);
  if (ClanMember* panel = member_panel()) panel->updateAutoJoinCheckbox(flag);
}

// Without clanBasicInfo nothing changes, but a record that lacks autoAllowJoinIn stores false.
void ClanClient::on_clan_basic_info(const core::Msg& msg) {
  const auto info = core::optional_field<core::Msg>(msg, "clanBasicInfo");
  if (!info) return;
  auto_allow_join_in_ = core::optional_field<bool>(*info, "autoAllowJoinIn").value_or(false);
  if (ClanMember* panel = member_panel()) panel->updateAutoJoinCheckbox(auto_allow_join_in_);
}

// Replaces the whole table, so clans left out of the message lose their names. A clan without
// clanName gets no entry, and the swap-in at the end keeps the old table if reading throws.
void ClanClient::on_all_clan_basic_info(const core::Msg& msg) {
  const auto all = core::optional_field<core::Msg>(msg, "allClanBasicInfo");
  if (!all) return;
  decltype(clan_names_) names;
  core::for_each_field<core::Msg>(*all, [&names](std::string_view id, const core::Msg& clan) {
    if (auto name = core::optional_field<std::string_view>(clan, "clanName"))
      names.insert_or_assign(std::string(id), std::string(*name));
  });
  clan_names_ = std::move(names);
}

// ---- the operations -------------------------------------------------------------------------------

ClanMember* ClanClient::member_panel() const {
  // Without the host's relation window the panel module loads but builds no panel.
  ClanMember* panel = rt().module<ClanMember>();
  // Null covers both a module that is not loaded and one without a panel, so callers need one test
  // and still store their data.
  return panel && panel->built() ? panel : nullptr;
}

// Empty means there is no hero, and 0 is treated by the callers as a hero without a clan. Those
// that use value_or(0) handle both alike.
std::optional<std::int64_t> ClanClient::hero_clan_id() const {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return std::nullopt;
  return hero->GetCrtProp(host::enProp_ClanID);
}

// Searches only the rows of the last reply, so a member on another page is not found. The pointer
// must not be kept past the next clanMemberData or a clear.
const ClanMemberEntry* ClanClient::member(std::int64_t actor_id) const noexcept {
  auto it = std::find_if(members_.begin(), members_.end(),
                         [actor_id](const ClanMemberEntry& e) { return e.actorID == actor_id; });
  return it == members_.end() ? nullptr : &*it;
}

const ClanApplyEntry* ClanClient::applicant(std::int64_t actor_id) const noexcept {
  auto it = std::find_if(applicants_.begin(), applicants_.end(),
                         [actor_id](const ClanApplyEntry& e) { return e.actorID == actor_id; });
  return it == applicants_.end() ? nullptr : &*it;
}

// Sends nothing without a hero or a clan, and otherwise asks for page 1 whatever member_page_
// holds.
void ClanClient::updateClanMemberListUI() {
  const std::int64_t clan = hero_clan_id().value_or(0);
  if (clan != 0) send_clan("getClanMemberData", {{"page", 1}, {"clanID", clan}});
}

void ClanClient::updateClanApplyListUI() {
  const std::int64_t clan = hero_clan_id().value_or(0);
  if (clan != 0) send_clan("getClanApplyData", {{"page", 1}, {"clanID", clan}});
}

void ClanClient::getHeroAppoint() {
  send_clan("getHeroAppoint");
}

// A missing hero is traced, while a hero without a clan is passed over silently.
void ClanClient::sendMessGetMemberActorIDList() {
  const std::optional<std::int64_t> clan = hero_clan_id();
  if (!clan) {
    trace("nil hero");
    return;
  }
  if (*clan != 0) send_clan("getMemberActorIDList");
}

void ClanClient::GetClanBasicInfo() {
  if (!hero_clan_id()) {
    trace_error("nil hero");
    return;
  }
  // Reset before the request, so the earlier value is not read as current while the reply is
  // awaited.
  auto_allow_join_in_ = false;
  send_clan("getClanBasicInfo");
}

void ClanClient::getAllClanListBasicInfo() {
  if (!hero_clan_id()) {
    trace_error("nil hero");
    return;
  }
  send_clan("getAllClanListBasicInfo");
}

// Each step tests the hero itself: with no hero, three traces are written and nothing is sent. A
// hero with clan id 0 skips the first request but sends the other two.
void ClanClient::DealClanWhenLogin() {
  sendMessGetMemberActorIDList();
  GetClanBasicInfo();
  getAllClanListBasicInfo();
}

// Both pages return to 1, the first page. clan_names_ and hero_appoint_ are not touched and keep
// their values until their next message.
void ClanClient::ClearClanClientData() {
  auto_allow_join_in_ = false;
  applicants_.clear();
  members_.clear();
  member_page_ = 1;
  apply_page_ = 1;
  member_ids_.clear();
}

void ClanClient::clear_on_close() {
  trace("ClearClanClientData");
  ClearClanClientData();
}

// The table is keyed by the id as decimal text, so 7001 is looked up as "7001". The returned view
// points into clan_names_ and ends when updateAllClanBasicInfo replaces the table.
std::string_view ClanClient::API_GetClanName(std::int64_t clan_id) const {
  if (clan_id == 0) return {};
  auto it = clan_names_.find(core::NumberText(clan_id).view());
  return it == clan_names_.end() ? std::string_view() : std::string_view(it->second);
}

// With a clan and stored ids 10001 and 10002, actor 10001 gives false and 10003 gives true. While
// member_ids_ is empty, no actor is ruled out as a member.
bool ClanClient::IsCanInviteJoinClan(std::int64_t actor_id) const {
  if (hero_clan_id().value_or(0) == 0) return false;
  return std::find(member_ids_.begin(), member_ids_.end(), actor_id) == member_ids_.end();
}

}  // namespace fl::clan

// The module `Data/Scp/logic/window/clan/clanClient`: the clan protocol "CLAN_MODULE" with the
// client's caches of the hero's clan, the lookups sent at every login and the host's clan
// queries. It loads the member panel, the clan list and the clan creation windows before anything
// else; the member panel registers the protocol's handler while it loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/module.h"

namespace fl::clan {

/// The script-message module of every clan request and reply.
inline constexpr std::string_view kClanModule = "CLAN_MODULE";
/// The layout file of the three clan windows.
inline constexpr std::string_view kClanLayout = "Data/Scp/Windows/Windows_ClanMember.scp";
/// The host's relation window, which holds the member panel.
inline constexpr host::WindowId kRelationWnd = 360;

/// The display name of an occupation id (3 to 6), or an empty text for any other id.
std::string_view occupation_name(std::int64_t occupation) noexcept;

/// One member of the hero's clan, as a member page lists it.
struct ClanMemberEntry {
  std::int64_t actorID = 0;
  std::string actorName;
  std::string appointName;
  std::int64_t occupation = 0;
  std::int64_t level = 0;
  std::int64_t activityValue = 0;             ///< 0 when the server leaves it out
  bool isOnline = false;                      ///< false when the server leaves it out
  std::optional<std::int64_t> lastLevelTime;  ///< a Unix time; none when the server leaves it out
  std::string MapName;
};

/// One player who applied to join the hero's clan.
struct ClanApplyEntry {
  std::int64_t actorID = 0;
  std::string actorName;
  std::int64_t occupation = 0;
  std::int64_t level = 0;
};

/// A page number and page count of a list reply, each left out by the server or not.
struct PageInfo {
  std::optional<std::int64_t> page;
  std::optional<std::int64_t> pageCount;
};

/// Reads `page` and `pageCount` of a list reply.
PageInfo read_page_info(const core::Msg& msg);

class ClanMember;
class ClanList;
class CreateClan;

/// The clan client: caches, requests, the login lookups and the host's clan queries.
class ClanClient : public core::Module {
 public:
  using Module::Module;
  void load() override;
  static const core::Route<ClanClient> kRoutes[];

  /// Makes `clan_msg_handler` the handler of "CLAN_MODULE" (the member panel does it as it loads).
  void reg_clan_msg_handler();

  // ---- the state the windows read ----
  /// The member rows of the member page last received.
  const std::vector<ClanMemberEntry>& listMemberDataCache() const noexcept { return members_; }
  /// The applicant rows of the applicant page last received.
  const std::vector<ClanApplyEntry>& listApplyDataCache() const noexcept { return applicants_; }
  /// The current member page (1 at first).
  std::int64_t listMemberCurrentPage() const noexcept { return member_page_; }
  /// The current applicant page (1 at first).
  std::int64_t listApplyCurrentPage() const noexcept { return apply_page_; }
  /// The hero's clan position, none before the first reply.
  const std::optional<std::string>& heroAppoint() const noexcept { return hero_appoint_; }
  /// Whether applicants join the hero's clan without being accepted (own clan basic info).
  bool autoAllowJoinIn() const noexcept { return auto_allow_join_in_; }
  /// The member row of an actor, or null.
  const ClanMemberEntry* member(std::int64_t actor_id) const noexcept;
  /// The applicant row of an actor, or null.
  const ClanApplyEntry* applicant(std::int64_t actor_id) const noexcept;

  /// The hero's clan id (0 for none), or nothing without a hero.
  std::optional<std::int64_t> hero_clan_id() const;

  // ---- the operations (also published by name) ----
  /// Asks for member page 1 of a hero in a clan.
  void updateClanMemberListUI();
  /// Asks for applicant page 1 of a hero in a clan.
  void updateClanApplyListUI();
  /// Asks for the hero's clan position.
  void getHeroAppoint();
  /// Asks for the member actor ids of a hero in a clan.
  void sendMessGetMemberActorIDList();
  /// Empties the own clan basic info and asks for it again.
  void GetClanBasicInfo();
  /// Asks for every clan's basic info (their names).
  void getAllClanListBasicInfo();
  /// The three login lookups.
  void DealClanWhenLogin();
  /// Empties the hero's clan caches; the position and the clans' names stay.
  void ClearClanClientData();
  /// The name of a clan by id ("" for 0, an unknown id, or before the names arrived).
  std::string_view API_GetClanName(std::int64_t clan_id) const;
  /// Whether the hero may invite the actor into the hero's clan.
  bool IsCanInviteJoinClan(std::int64_t actor_id) const;

  /// The clearing a server's close reply asks for, with its trace line.
  void clear_on_close();

 private:
  void on_member_data(const core::Msg& msg);
  void on_apply_data(const core::Msg& msg);
  void on_clan_list_data(const core::Msg& msg);
  void on_set_clan_id(const core::Msg& msg);
  void on_update_clan_list_ui(const core::Msg& msg);
  void on_update_member_list_ui(const core::Msg& msg);
  void on_update_apply_list_ui(const core::Msg& msg);
  void on_create_clan_success(const core::Msg& msg);
  void on_close_clan_member_wnd(const core::Msg& msg);
  void on_hero_appoint(const core::Msg& msg);
  void on_member_actor_id_list(const core::Msg& msg);
  void on_auto_join_checkbox(const core::Msg& msg);
  void on_clan_basic_info(const core::Msg& msg);
  void on_all_clan_basic_info(const core::Msg& msg);

  void send_clan(std::string_view msg_code, std::initializer_list<core::OutField> payload = {}) const {
    send(kClanModule, msg_code, payload);
  }
  ClanMember* member_panel() const;

  std::vector<ClanMemberEntry> members_;
  std::vector<ClanApplyEntry> applicants_;
  // The rows before the last reply of each, reused by the next: a reply is read whole into them
  // before it takes the cache's place.
  std::vector<ClanMemberEntry> incoming_members_;
  std::vector<ClanApplyEntry> incoming_applicants_;
  std::int64_t member_page_ = 1;
  std::int64_t apply_page_ = 1;
  std::optional<std::string> hero_appoint_;
  std::vector<std::int64_t> member_ids_;  // `memberActorIDList`: every member of the hero's clan
  bool auto_allow_join_in_ = false;
  std::unordered_map<std::string, std::string, core::StringHash, std::equal_to<>> clan_names_;
};

}  // namespace fl::clan

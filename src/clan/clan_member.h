// The module `Data/Scp/logic/window/clan/clanMember`: the clan member panel 1040 inside the
// relation window 360. It pages through the hero's clan members and applicants and carries the
// actions on them: view, player menu, kick, appoint, withdraw, accept, refuse, clear the
// applicants, and automatic acceptance.
#pragma once

#include <cstdint>
#include <optional>

#include "clan/clan_client.h"
#include "core/module.h"
#include "core/ui_kit.h"

namespace fl::clan {

/// The clan member panel 1040: the hero's clan members and applicants and the actions on them.
class ClanMember : public core::Module {
 public:
  /// The panel's window id.
  static constexpr host::WindowId kWndID = 1040;
  /// The row height and popup line height of the panel.
  static constexpr int kMemberLineHeight = 32;
  static constexpr int kPopupLineHeight = 50;

  using Module::Module;
  void load() override;

  /// Draws the member rows of the clan client (reply "clanMemberData").
  void updateMemberList(std::optional<std::int64_t> page_count);
  /// Draws the applicant rows of the clan client (reply "clanApplyData").
  void updateApplyList(std::optional<std::int64_t> page_count);
  /// Enables kick and appoint unless the hero's position is "member".
  void updateHeroAppoint();
  /// Ticks or clears the auto-accept box.
  void updateAutoJoinCheckbox(bool ticked);

  /// Whether the panel is built (the host's relation window was there to take it).
  bool built() const noexcept { return wnd_ != nullptr; }
  /// The panel.
  host::IWindow& window() const { return *wnd_; }

 private:
  // The handlers by name take the arguments the host calls them with.
  void clanMemberOnshow(const Args&);
  void OnSelListboxMember();
  void OnMemberPopList(const Args&);
  void OnViewInfo(const Args&);
  void OnKickMess(const Args&);
  void OnKick(const core::BoxAnswer& b);
  void OnAppointPopList(const Args&);
  void OnClanAppoint(const Args& a);
  void OnWithdrawMess(const Args&);
  void OnWithdraw(const core::BoxAnswer& b);
  void OnCheckAutoJoin(const Args& a);
  void OnMouseDownListbox(const Args&);
  void OnMouseUpListbox(const Args&);
  void OnApplyPopList();
  void OnPopupClick(const Args& a);
  void OnAllowJoinClan();
  void OnRefuseJoinClan(const core::BoxAnswer& b);
  void OnCleanApplyList(const core::BoxAnswer& b);
  void clanmemberListPage(int step);
  void clanApplyListPage(int step);

  /// The selected member row, or null (no row selected, or an actor the rows lack).
  const ClanMemberEntry* selected_member() const;
  /// The selected applicant row, or null.
  const ClanApplyEntry* selected_applicant() const;
  /// The hero's actor id, or nothing without a hero.
  std::optional<std::int64_t> hero_actor_id() const;
  void send_clan(std::string_view msg_code, std::initializer_list<core::OutField> payload) const {
    send(kClanModule, msg_code, payload);
  }

  ClanClient* client_ = nullptr;
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IListBox> member_list_;
  core::Ref<host::ILabel> member_page_;
  core::Ref<host::IListBox> apply_list_;
  core::Ref<host::ILabel> apply_page_;
  core::Ref<host::IButton> view_;
  core::Ref<host::IButton> kick_;
  core::Ref<host::IButton> appoint_;
  core::Ref<host::ICheckBox> auto_join_;
  std::int64_t member_page_count_ = 1;  // the last page count the server sent
  std::int64_t apply_page_count_ = 1;
  core::Swipe apply_swipe_;
  bool setting_auto_join_ = false;  // the panel itself is setting the check box
};

}  // namespace fl::clan

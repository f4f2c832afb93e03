// The module `Data/Scp/logic/window/clan/clanList`: the clan list window 1041. It lists every
// clan of the server a page at a time, shows the selected clan's details, applies to join it
// and leads to founding a clan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clan/clan_client.h"
#include "core/module.h"
#include "core/ui_kit.h"

namespace fl::clan {

/// One clan of a clan list page.
struct ClanListEntry {
  std::int64_t clanID = 0;  ///< the number its decimal text names
  std::int64_t rankNum = 0;
  std::string clanName;
  std::int64_t level = 0;
  std::int64_t prosperity = 0;
  std::int64_t activityValue = 0;
  std::int64_t memberSize = 0;
  std::int64_t actorUpperLimit = 0;
  std::string chairman;       ///< the first chairman's name, or empty
  std::string viceChairman1;  ///< the first vice-chairman's name, or empty
  std::string viceChairman2;  ///< the second vice-chairman's name, or empty
  std::string createman;      ///< the founder's name, or empty
  std::string clanTenet;
};

/// The clan list window 1041: every clan a page at a time, applying, and the way to founding.
class ClanList : public core::Module {
 public:
  /// The window id.
  static constexpr host::WindowId kWndID = 1041;
  /// What founding a clan costs in game money, and the levels founding and applying need.
  static constexpr std::int64_t CreateClanCost = 1000000;
  static constexpr std::int64_t kCreateLevel = 30;
  static constexpr std::int64_t kApplyLevel = 20;

  using Module::Module;
  void load() override;

  /// Draws a clan list reply ("clanListData").
  void updateClanList(const core::Msg& msg);
  /// Asks for clan page 1.
  void updateClanListUI();
  /// Hides the clan windows and the relation window; clears the clan caches when asked to.
  void OnCloseClanList(bool clear);

  /// The current clan page.
  std::int64_t clanListCurrentPage() const noexcept { return page_; }
  /// The window.
  host::IWindow& window() const { return *wnd_; }

 private:
  struct Details {
    core::Ref<host::ILabel> name;
    core::Ref<host::ILabel> members;
    core::Ref<host::ILabel> chairman;
    core::Ref<host::ILabel> vice1;
    core::Ref<host::ILabel> vice2;
    core::Ref<host::ILabel> createman;
    core::Ref<host::ILabel> activity;
  };

  void clanListShow();
  void updateClanListInfo();
  void OnMouseDownClanListbox();
  void OnMouseUpClanListbox();
  void clanListPage(int step);
  void OnApplyClan();
  void OnClanCreate();
  void OnClanCreateCallBack(const core::BoxAnswer& b);
  void OnViewClanInfo();
  void clear_details();
  /// Whether a hero in no clan and of the level is there; shows the refusal when not.
  bool hero_may(std::string_view in_clan, std::int64_t level, std::string_view too_low);

  ClanClient* client_ = nullptr;
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IListBox> list_;
  core::Ref<host::IHtml> tenet_;
  core::Ref<host::ILabel> page_label_;
  Details details_{};
  std::vector<ClanListEntry> rows_;      // `listDataCache`: the clan rows of the page last received
  std::vector<ClanListEntry> incoming_;  // the rows before the last reply, reused by the next
  std::int64_t page_ = 1;
  std::int64_t page_count_ = 1;  // the last page count the server sent
  core::Swipe swipe_;
};

}  // namespace fl::clan

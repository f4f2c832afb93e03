// The module `Data/Scp/logic/window/pvp/pvp_act_landwar_rank`: the land war's rankings and their
// launch icon.
//
// Window 1845 shows the last war's rankings on three pages (players by kills, clans by kills,
// clans by lands taken), window 1846 the war under way on two (players and clans by kills). Each
// asks the server for its lists on every showing and draws the page last chosen; the replies reach
// it through the land war's message handler (`PvpActLandwar`), which also passes on the server's
// switch of the launch icon 1847, whose button opens window 1846.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// The land war ranking windows 1845 and 1846 and the ranking launch icon 1847.
class PvpActLandwarRank : public core::Module {
 public:
  /// The windows.
  static constexpr host::WindowId kHeroRankID = 1845;
  static constexpr host::WindowId kRankID = 1846;
  static constexpr host::WindowId kLaunchID = 1847;
  /// The launch icon's client-area callback.
  static constexpr std::string_view kRectChanged = "LandwarRankLaunchClientRectChangeListen";
  /// Where the launch icon stands from the desktop's top-left corner.
  static constexpr int kLaunchLeft = 120;
  static constexpr int kLaunchTop = 75;
  /// The list box's line height.
  static constexpr int kLineHeight = 28;

  /// A player of `actorKillRank`.
  struct ActorKillRow {
    std::string actorName;
    std::int64_t occ = 0;
    std::string clanName;  ///< an empty name is kept as one blank
    double killCount = 0;
  };
  /// A clan of `clanKillRank` (`count` is `killCount`) or of `clanZLRank` (`zlCount`).
  struct ClanRow {
    std::string clanName;  ///< in `clanKillRank` an empty name is kept as one blank
    double clanLevel = 0;
    double count = 0;
  };
  /// `selfRankData`: the hero's own counts, each absent when the server left it out.
  struct SelfRankData {
    std::optional<double> selfKillCount;
    std::optional<double> selfClanKillCount;
  };
  /// One reply's lists, in rank order.
  struct RankLists {
    std::vector<ActorKillRow> actorKillRank;
    std::vector<ClanRow> clanKillRank;
    std::vector<ClanRow> clanZLRank;
    SelfRankData selfRankData;
  };

  /// What tells the two ranking windows apart.
  struct RankWndTraits {
    std::string_view request;     ///< the request sent on each showing
    std::string_view name;        ///< the record's name, in its trace lines
    std::string_view page_error;  ///< the trace of a page outside 1 to 3, before the number
    std::string_view self_kill;   ///< the own line of page 1, before the count
    std::string_view clan_kill;   ///< the own line of page 2, before the count
    bool last_war;                ///< 1845: three pages with titles 1 to 3
  };

  /// The record of one ranking window (`LandwarHeroRankWnd`, `LandwarRankWnd`).
  struct RankWnd {
    const RankWndTraits* traits = nullptr;
    core::Ref<host::IWindow> thisWnd;
    core::Ref<host::IFlipPage> ctrl_flip;
    core::Ref<host::IListBox> listbox;
    std::array<core::Ref<host::IWindow>, 3> title;  ///< by page; empty where the layout lacks one
    core::Ref<host::ILabel> selfInfoLabel;
    std::int64_t cur_page = 1;
    RankLists cache;    ///< the last reply
    RankLists scratch;  ///< the reply being read; swapped into `cache` once it is read whole
  };

  using Module::Module;
  /// Publishes the launch icon's callback and hands the hub the inits of 1845, 1846 and 1847.
  void load() override;

  /// Builds window 1845 (the last war's rankings).
  void LandwarHeroRankWndInit(host::IWindow& window);
  /// Builds window 1846 (the rankings of the war under way).
  void LandwarRankWndInit(host::IWindow& window);
  /// Builds the launch icon 1847 and hides it.
  void LandwarRankLaunchInit(host::IWindow& window);

  /// A ranking reply ("getRank" for 1845, "getRankRT" for 1846): read whole, cached, the current
  /// page redrawn. A bad row is a fault that leaves the cache as it was.
  void OnGetRank(RankWnd& wnd, const core::Msg& msg);
  /// Turns a window to a page and redraws it from the cache.
  void switch_page(RankWnd& wnd, std::int64_t page);
  /// Shows (true) or hides (false or absent) the launch icon.
  void SetIsCanShowWin(std::optional<bool> show);
  /// Places the launch icon against the desktop's top-left corner.
  void LandwarRankLaunchClientRectChangeListen();

  /// The last war's ranking window.
  RankWnd& LandwarHeroRankWnd() noexcept { return hero_; }
  /// The ranking window of the war under way.
  RankWnd& LandwarRankWnd() noexcept { return live_; }
  /// The launch icon, or null before it is built.
  const core::Ref<host::IWindow>& launch() const noexcept { return launch_; }

 private:
  void init_rank_wnd(RankWnd& wnd, host::IWindow& window);
  void update_ui(RankWnd& wnd);
  void draw_titles(const RankWnd& wnd, std::int64_t page);
  void draw_actor_rows(host::IListBox& list, const std::vector<ActorKillRow>& rows);
  void draw_clan_rows(host::IListBox& list, const std::vector<ClanRow>& rows);
  void write_self_line(const RankWnd& wnd, std::string_view text, const std::optional<double>& count);

  RankWnd hero_;
  RankWnd live_;
  core::Ref<host::IWindow> launch_;
  std::string line_;  // the own line, kept for its capacity
};

}  // namespace fl::pvp

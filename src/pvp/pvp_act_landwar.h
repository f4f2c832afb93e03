// The module `Data/Scp/logic/window/pvp/pvp_act_landwar`: the land war page (window 1029, page 2
// of the PvP activity window 1028) and the message module "LANDWAR_MODULE".
//
// The clan land war is fought over five lands, one on each of the maps 9 to 13. The page shows
// each land's state (not open, occupied, free) with a fire while its battle runs; the selected
// land's owner clan, level, bonuses and the time until its battle; and sends the hero there. The
// server sends the lands on each showing of the page; between lists the page counts the battles'
// time down itself, a minute at a time. The same message module carries the rankings of the land
// war, which this module hands to `PvpActLandwarRank`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// The land war page: the five lands, the selected land's details, teleport, and the handler of
/// "LANDWAR_MODULE".
class PvpActLandwar : public core::Module {
 public:
  /// The message module, both ways.
  static constexpr std::string_view kModule = "LANDWAR_MODULE";
  /// The page's window.
  static constexpr host::WindowId kWndID = 1029;
  /// The minute tick that counts the battles down: its callback, id and period.
  static constexpr std::string_view kTimer = "UpdateActTimeLeft";
  static constexpr std::int64_t kTickMs = 60000;
  static constexpr double kTickSeconds = 60;
  /// A click whose pointer moved more than this far in x since the mouse-down ended a drag.
  static constexpr int kDragSlop = 10;
  /// The time text of a land whose battle runs, and of a land not open in this war.
  static constexpr std::string_view kRunning = "进行中";
  static constexpr std::string_view kNotOpen = "暂未开放";
  /// The info trace of a land list message without its list.
  static constexpr std::string_view kEmptyList = "UpdateLandInfoList empty";

  /// One row of the land configuration (`mapsConfig`).
  struct LandConfig {
    std::int64_t map_id;
    std::string_view key;  ///< the map id as the land list keys it
    std::string_view name;
    std::string_view icon;
  };
  /// The five lands, in the order of their panels.
  static constexpr LandConfig mapsConfig[] = {
      {9, "9", "落凤坡", "Icon/map9.png"},    {10, "10", "罗浮西园寺", "Icon/map10.png"},
      {11, "11", "中条山", "Icon/map11.png"}, {12, "12", "昆仑山", "Icon/map12.png"},
      {13, "13", "东海", "Icon/map13.png"},
  };
  static constexpr std::size_t kLandCount = std::size(mapsConfig);

  /// One land of the server's list. Absent fields read as: open; no battle (and no fire); no
  /// owner; empty name and level; no time (an empty time text, no countdown); no bonus.
  struct LandRecord {
    bool bEnable = true;
    std::optional<bool> status;
    double occupyClanID = 0;
    std::string clanName;
    std::optional<double> clanLevel;
    std::optional<double> timeLeft;  ///< seconds until the battle starts; counted down locally
    std::optional<double> Exp, Silver, LinQi, HonorValue;
  };

  using Module::Module;
  /// Publishes the by-name handlers and hands the hub its init of page 1029.
  void load() override;

  /// Builds the page once: registers "LANDWAR_MODULE", binds the lands and the buttons, hides it.
  void LandwarWndInit(host::IWindow& window);
  /// The page's show: asks for the land list and (re)starts the minute tick.
  void OnLandwarWndShow();
  /// A click on a land panel: selects its land and shows its details (not at the end of a drag).
  void OnUpdateLandInfo(const host::IWindow& panel);
  /// A mouse-down on a land panel: remembers the pointer's x for the drag guard.
  void OnSelectLandwar();
  /// The minute tick: counts every land's time down and redraws the selected land's time.
  void UpdateActTimeLeft();
  /// Asks the server to teleport the hero to a land's map.
  void SendMessLandwarTelePort(std::int64_t mapID);
  /// The host's teleport by a JSON text {"mapID": n}; a text that is not a JSON object is ignored.
  void SendMessLandwarTelePortJson(std::string_view text);

  /// The bonus text of a land (`FormatGainStr`), written into `out`.
  static void FormatGainStr(const LandRecord& land, std::string& out);
  /// The time text of seconds until a battle (`FormatTimeStr`): "进行中" for 0, else whole minutes
  /// rounded up as `format_time_dd_hh_mm` writes them.
  static std::string FormatTimeStr(double seconds);

  /// The cached record of a land by map id, or null (no list yet, or the list lacks it).
  const LandRecord* land(std::int64_t map_id) const noexcept;
  /// Whether a land list has arrived.
  bool has_land_list() const noexcept { return has_list_; }
  /// The map id of the selected land, the teleport target (0 when the page has no land panel).
  std::int64_t selected_map() const noexcept;

  static const core::Route<PvpActLandwar> kRoutes[];

 private:
  struct LandPanel {
    core::Ref<host::IWindow> panel;
    core::Ref<host::IButton> landBg;
    core::Ref<host::IStaticBitmap> occupy;
    core::Ref<host::IStaticBitmap> not_occupy;
    core::Ref<host::IStaticBitmap> not_enable;
    core::Ref<host::IButton> lightbtn;
    core::Ref<host::IAni> fireAni;
    std::size_t row;  ///< its row of `mapsConfig`
  };
  // The lands of one list, by row of `mapsConfig`.
  struct LandList {
    std::array<LandRecord, kLandCount> lands;
    std::array<bool, kLandCount> present{};
  };

  void updateLandInfoList(const core::Msg& msg);
  void closeLandWarWnd(const core::Msg& msg);
  void getRank(const core::Msg& msg);
  void getRankRT(const core::Msg& msg);
  void switchRankLaunch(const core::Msg& msg);

  void draw_land(const LandPanel& p, const LandRecord& land);
  void draw_details(const LandRecord& land);
  void write_time(const LandRecord& land);
  void show_rules();
  void show_rankings();
  void send_traced(std::string_view msg_code, const core::OutRecord& payload);
  // The record of a row of `mapsConfig` in the last list, or null.
  const LandRecord* record_at(std::size_t row) const noexcept;

  core::Ref<host::IWindow> wnd_;
  std::vector<LandPanel> landPanelList_;
  core::Ref<host::ILabel> clanName_;
  core::Ref<host::ILabel> clanLevel_;
  core::Ref<host::ILabel> time_;
  core::Ref<host::IHtml> landGain_;
  core::TimerHook tick_;

  // `landWarInfoList`: the last list. A new one is read into the other buffer and takes over
  // only once it is read whole, so a bad list changes nothing.
  LandList& lands() noexcept { return lists_[current_]; }
  const LandList& lands() const noexcept { return lists_[current_]; }
  std::array<LandList, 2> lists_;
  std::size_t current_ = 0;
  bool has_list_ = false;
  std::size_t selected_ = 0;  // into landPanelList_
  std::optional<int> mouseX_;
  std::string gain_;  // the bonus text, kept for its capacity
};

}  // namespace fl::pvp

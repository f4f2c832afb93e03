// The module `Data/Scp/logic/window/warrior_trial`: the trial valley ("ShiLianGu"), a tiered trial
// instance whose levels the hero clears one after another. Its launch icon (window 853, in system
// icon set 1) stands while the server says the hero is inside the valley and toggles the main
// window (852), which has two panels: the warrior zone, with the highest level anyone cleared, the
// player who holds it (the first warrior, with a 3D preview and a player menu) and the first-clear
// rewards; and the clear rewards, which page through the levels and show the details of the level
// chosen. Everything shown comes from the server; the client keeps no rule of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The trial valley: the message layer (`warrior_trial`), the launch icon
/// (`warrior_trial_launch`) and the main window (`warrior_trial_main`).
class WarriorTrial : public core::Module {
 public:
  /// The message module, both ways.
  static constexpr std::string_view kModule = "ShiLianGu";
  /// The windows and their layout.
  static constexpr host::WindowId kLaunchID = 853;
  static constexpr host::WindowId kMainID = 852;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_WarriorTrial.scp";
  /// The system icon set the launch icon stands in.
  static constexpr int kIconSet = 1;
  /// The panels of the main window by the page of `切换页`.
  static constexpr std::int64_t kZonePage = 0;
  static constexpr std::int64_t kClearPage = 1;
  /// The error trace of a first-warrior click whose control is not a button.
  static constexpr std::string_view kCastFail = "wnd cast to btn fail";

  /// A text or number of a reply as it is shown: a text as sent, a number in its shortest
  /// decimal form (12, not 12.0); absent when the server left it out.
  struct ShownText {
    bool present = false;
    std::string text;
  };
  /// One goods of a first-clear reward; what the server leaves out reads as goods 0, count 1,
  /// frame 0.
  struct Goods {
    std::int64_t goodsid = 0;
    std::int64_t count = 1;
    std::int64_t quality = 0;
  };
  /// One first-clear reward: shown only when it has both its level and its goods.
  struct FirstClear {
    bool complete = false;
    std::int64_t level = 0;
    std::vector<Goods> goods;  ///< only as many as its row has goods boxes
  };
  /// A warrior-zone record ("WarriorInfo" `data`), as far as the panel shows it.
  struct WarriorZone {
    ShownText max_pass_game_lv;
    std::string max_pass_actor_name;
    std::int64_t max_pass_actor_id = 0;          ///< 0: no first warrior
    std::vector<FirstClear> first_pass_rewards;  ///< only as many as the panel has reward rows
  };
  /// The current-level record of a clear-reward record (`currentleveinfo`).
  struct CurrentLevel {
    std::optional<std::int64_t> level;
    ShownText mstname, mstlv, lvkingname, capacity, rewardexp, rewardhonor, dropgoods, firstreward;
    std::optional<std::int64_t> lvkingtime;  ///< absolute seconds of virtual time
  };

  /// The launch icon (`warrior_trial_launch`).
  struct Launch {
    core::Ref<host::IWindow> thisWnd;  ///< window 853
  };
  /// A reward row of the warrior zone: its title and its goods boxes.
  struct RewardRow {
    core::Ref<host::IHtml> text;
    core::Ref<host::IViewBoxMgr> mgr;
    std::vector<core::Ref<host::IItemViewBox>> boxes;
  };
  /// The main window (`warrior_trial_main`).
  struct Main {
    core::Ref<host::IWindow> thisWnd;  ///< window 852
    core::Ref<host::IFlipPage> flip;   ///< `切换页`
    core::Ref<host::IWindow> zone;     ///< `勇士专区面板`
    core::Ref<host::IWindow> clear;    ///< `通关奖励面板`
    // the warrior zone
    core::Ref<host::ILabel> max_level;
    core::Ref<host::ILabel> warrior_name;
    core::Ref<host::ICreaturePreview> preview;
    core::Ref<host::IButton> preview_btn;
    core::Ref<host::IStaticBitmap> vacant;
    std::vector<RewardRow> reward_rows;
    // the clear rewards
    std::vector<core::Ref<host::IButton>> level_btns;
    core::Ref<host::IFlipPage> level_flip;  ///< `切换按钮`
    core::Ref<host::ILabel> mst_name;
    core::Ref<host::ILabel> mst_level;
    core::Ref<host::ILabel> king_name;
    core::Ref<host::ILabel> king_time;
    core::Ref<host::ILabel> capacity;
    core::Ref<host::ILabel> exp;
    core::Ref<host::ILabel> honor;
    core::Ref<host::IHtml> drops;
    core::Ref<host::IHtml> first_reward;
    // the state
    std::int64_t cur_page = 1;  ///< the level page asked for, from 1; never reset
    std::vector<std::int64_t> levellist;
    CurrentLevel currentleveinfo;
  };

  using Module::Module;
  /// Registers "ShiLianGu", builds the launch icon and its listener, the main window's listener
  /// and then the main window.
  void load() override;
  static const core::Route<WarriorTrial> kRoutes[];

  /// Turns the main window to a panel (page 1 the clear rewards, any other the warrior zone) and
  /// asks the server for that panel's data.
  void switch_panel(std::int64_t page);
  /// Pages the level buttons from `cur_page` and the level list.
  void page_levels();
  /// Empties both panels (at every data-ready); visibility and `cur_page` stay.
  void clear_panels();

  const Launch& warrior_trial_launch() const noexcept { return launch_; }
  const Main& warrior_trial_main() const noexcept { return main_; }

 private:
  void IsInMap(const core::Msg& msg);
  void WarriorInfo(const core::Msg& msg);
  void RewardInfo(const core::Msg& msg);

  void build_launch();
  void build_main();
  void read_zone(const core::Msg& data, WarriorZone& out) const;
  void fill_zone(const WarriorZone& zone);
  void fill_details();
  void on_preview_click(const Event& e);

  Launch launch_;
  Main main_;
  WarriorZone zone_;                  // the reply being drawn, kept for its storage
  std::vector<std::int64_t> levels_;  // the level list being read
  CurrentLevel current_;              // the current level being read
  std::string line_;                  // a title or a level button's text, kept for its capacity
};

}  // namespace fl::activity

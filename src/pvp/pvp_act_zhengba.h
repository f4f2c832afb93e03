// The module `Data/Scp/logic/window/pvp/pvp_act_zhengba`: the hegemony contest and the message
// module "zhengba".
//
// The contest is fought in an instance on map 227. Its winner holds position 1, the emperor
// ("仙帝"), and may appoint friends to the five lower positions. This module keeps:
// - the contest page (1080, page 1 of the PvP activity window 1028, built by the PvP hub): the six
//   position holders, the countdown to the next contest, and buttons to enter, to open the
//   all-time board, the title rewards and the rules; a minute tick recounts the countdown;
// - the appoint window (1083), in which the emperor picks a friend for a vacant position;
// - the in-instance HUD (1081), shown only on map 227, with the hero's score and buttons to leave,
//   to see the live ranking and to read the rules;
// - the rules window (1084);
// - the live ranking (1082, refreshed every 5 s while it is open) and the all-time board (1085),
//   each with its pages of lists.
// The page asks the server for its data on every show of 1028; the server decides entry, leaving
// and appointments and answers none of them with a code of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"
#include "pvp/pvp_act_client.h"

namespace fl::pvp {

/// The hegemony contest page, appoint window, HUD, rules window and rankings (`ZBClient`).
class ZBClient : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = PvpActClient::kZhengbaModule;
  /// The message module, both ways.
  static constexpr std::string_view kModule = "zhengba";
  /// The contest's instance map (`mapID`).
  static constexpr std::int64_t mapID = 227;
  /// The number of positions (`ZB_max_position`).
  static constexpr std::size_t ZB_max_position = 6;
  /// The position names by position number, 1 to 6 (`ZB_position_name`; index 0 is unused).
  static constexpr std::array<std::string_view, ZB_max_position + 1> ZB_position_name = {
      "", "仙帝", "仙后", "战神", "天王", "天尊", "法神"};

  /// The windows: the page, the HUD, the live ranking, the appoint window, the rules, the board.
  static constexpr host::WindowId kPageID = 1080;
  static constexpr host::WindowId kLaunchID = 1081;
  static constexpr host::WindowId kRankID = 1082;
  static constexpr host::WindowId kRenmingID = 1083;
  static constexpr host::WindowId kRuleID = 1084;
  static constexpr host::WindowId kHighRankID = 1085;
  /// The title rewards window, which the title rewards module builds.
  static constexpr host::WindowId kTargetID = 1086;
  /// The page's minute tick: its callback and period (its id is the page's).
  static constexpr std::string_view kMainTimer = "zb_main_wnd_ontime";
  static constexpr std::int64_t kMainTickMs = 60000;
  /// The live ranking's tick: its callback and period (its id is the window's).
  static constexpr std::string_view kRankTimer = "zb_rank_wnd_ontime";
  static constexpr std::int64_t kRankTickMs = 5000;
  /// The HUD's placement: the data-ready and system-bar listener and client-area callback.
  static constexpr std::string_view kLaunchListen = "zb_launch_hero_all_data_ready_listen";
  /// The countdown while a contest runs.
  static constexpr std::string_view kRunning = "活动进行中";
  /// The images of a position's button: vacant, vacant and appointable by the hero, held.
  static constexpr std::string_view kVacantImage = "text1/xuwei.png";
  static constexpr std::string_view kAppointImage = "text1/renming.png";
  static constexpr std::string_view kHeldImage = "Clan/bk.png";

  /// A seat (`ZB_position_table`, index = position number - 1): its holder, 0 when vacant.
  struct Seat {
    std::int64_t actorID = 0;
    std::string name;
  };
  /// A friend the emperor may appoint (`friendList`).
  struct Friend {
    std::int64_t actorID = 0;
    std::string name;
    std::int64_t occ = 0;
    double level = 0;
  };

  /// One row of a ranking list, best first; `value` is the field of its list (`score`,
  /// `kill_count`, `dead_count`, `bounty` or `first_count`).
  struct RankRow {
    std::string name;
    std::int64_t occ = 0;
    std::string chan_name;  ///< "" for none
    double value = 0;
  };
  /// The hero's own standing of a reply (`self_score`), by page 1 to 4: the values and, in the
  /// live ranking, the ranks. `present` is false when the all-time reply left it out.
  struct SelfScore {
    bool present = false;
    std::array<double, 4> value{};
    std::array<double, 4> rank{};
  };
  /// One page of a ranking window: its header, its list and value field, the own rank's field
  /// (live only) and the own line's text before the value.
  struct RankPage {
    std::string_view header;
    std::string_view list;
    std::string_view value;
    std::string_view rank;
    std::string_view line;
  };
  /// What tells the two ranking windows apart.
  struct RankTraits {
    std::string_view request;  ///< sent on each show
    bool live;                 ///< the live window: own ranks, own standing always sent
    std::span<const RankPage> pages;
  };
  /// The lists and own standing of one reply, by page.
  struct RankLists {
    std::array<std::vector<RankRow>, 5> lists;
    SelfScore self;
  };
  /// A ranking window's record (`ZBRankWnd`, `ZBHighRankWnd`).
  struct RankWnd {
    const RankTraits* traits = nullptr;
    core::Ref<host::IWindow> thisWnd;
    core::Ref<host::IFlipPage> flip;
    core::Ref<host::IListBox> listbox;
    core::Ref<host::ILabel> title_3;
    core::Ref<host::IHtml> self_no;  ///< live only
    core::Ref<host::ILabel> self_info;
    std::int64_t cur_page = 1;
    bool has_reply = false;  ///< false until the first reply
    RankLists cache;         ///< the last reply
    RankLists scratch;       ///< the reply being read; swapped into `cache` once it is read whole
  };

  using Module::Module;
  /// Publishes the by-name callbacks, hands the hub its init of the page and the PvP window its
  /// "open_mainwnd" request.
  void load() override;

  /// Builds everything from the page the hub made (`init`): the HUD, both rankings, the appoint
  /// window, the rules window, the page's buttons, the "zhengba" handler and the minute tick.
  void init(host::IWindow& page);
  /// Sends "open_mainwnd" (every show of the PvP activity window).
  void send_open_window();
  /// An occupation's name: "魔羽", "神剑", "鬼影", "仙乐" for 3 to 6, "" for anything else.
  static std::string_view get_occ_str(std::int64_t occ) noexcept;

  /// The page's minute tick: redraws the page once a countdown has arrived.
  void zb_main_wnd_ontime();
  /// Draws the countdown and the seats (nothing without a hero).
  void refresh_page();
  /// A click on the button of position n (its `Tag1`).
  void on_position(std::int64_t n);
  /// The appoint button: sends the selected friend of the rows the window shows.
  void on_appoint();
  /// Shows the HUD at the desktop's top right on map 227 and hides it anywhere else (or without a
  /// hero); whether it is shown.
  bool zb_launch_hero_all_data_ready_listen();

  /// The "get_currank" reply: read whole, cached, the current page redrawn.
  void OnGetCurrank(const core::Msg& msg);
  /// The "get_highrank" reply: read whole, cached, the current page redrawn.
  void OnGetRank(const core::Msg& msg);
  /// A ranking window's page click: turns the flip control and redraws the page.
  void switch_page(RankWnd& wnd, std::int64_t page);

  // ---- what the module holds ------------------------------------------------------------------
  /// The cached start of the next contest (`next_time`; 0 while one runs), unset before a reply.
  std::optional<double> next_time() const noexcept { return next_time_; }
  /// The cached seats, or null before a reply brought them (`ZB_position_table`).
  const std::vector<Seat>* seats() const noexcept { return has_seats_ ? &seats_ : nullptr; }
  /// The cached friends (`friendList`).
  const std::vector<Friend>& friends() const noexcept { return friends_; }
  /// The position the appoint window fills (`cursel`; 2 before the first showing).
  std::int64_t cursel() const noexcept { return cursel_; }
  /// The page's title button, whose animation the title rewards start and stop (empty before init).
  const core::Ref<host::IButton>& title_button() const noexcept { return title_button_; }
  /// The live ranking (`ZBRankWnd`) and the all-time board (`ZBHighRankWnd`).
  RankWnd& ZBRankWnd() noexcept { return rank_; }
  RankWnd& ZBHighRankWnd() noexcept { return high_; }

  static const core::Route<ZBClient> kRoutes[];
  /// The live ranking's and the all-time board's pages and requests.
  static const RankTraits kLiveRank;
  static const RankTraits kHighRank;

 private:
  struct PositionControls {
    core::Ref<host::ILabel> name;
    core::Ref<host::IButton> button;
    core::Ref<host::ICreaturePreview> actor;
  };

  void open_mainwnd(const core::Msg& msg);
  void get_currank(const core::Msg& msg) { OnGetCurrank(msg); }
  void get_highrank(const core::Msg& msg) { OnGetRank(msg); }
  void score_change(const core::Msg& msg);

  void init_launch();
  void init_rank_wnd(RankWnd& wnd, const RankTraits& traits, host::WindowId id);
  void init_renming();
  void init_rule();
  void fill_renming(std::int64_t position);
  void show_rule();
  bool hero_holds_first(const host::IHero& hero) const noexcept;
  void read_rank_lists(const core::Msg& msg, RankWnd& wnd);
  void redraw(RankWnd& wnd);
  void fill_list(host::IListBox& list, const std::vector<RankRow>& rows);

  // The page.
  core::Ref<host::IWindow> page_;
  core::Ref<host::ILabel> countdown_;
  std::array<PositionControls, ZB_max_position> positions_;
  core::Ref<host::IButton> title_button_;
  core::TimerHook main_tick_;
  std::optional<double> next_time_;
  std::vector<Seat> seats_, seats_next_;
  bool has_seats_ = false;
  std::vector<Friend> friends_, friends_next_;

  // The appoint window (`ZBRenmingWnd`): the position it fills and the friends' ids of its rows.
  core::Ref<host::IWindow> renming_;
  core::Ref<host::IListBox> renming_list_;
  core::Ref<host::ILabel> renming_title_;
  std::int64_t cursel_ = 2;
  std::vector<std::int64_t> renming_ids_;

  // The HUD (`ZBLaunch`).
  core::Ref<host::IWindow> launch_;
  core::Ref<host::ILabel> score_;

  core::Ref<host::IWindow> rule_;

  RankWnd rank_;
  RankWnd high_;
  core::TimerHook rank_tick_;
  std::string text_;  // a line being written, kept for its capacity
};

}  // namespace fl::pvp

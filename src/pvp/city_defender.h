// The module `Data/Scp/logic/window/citydefender`: the city defender ("CityDefender"), an evening
// event in which monsters attack the city in four waves and then a boss comes; players score by
// the damage they deal to the boss, and the top three by score take the three defender seats.
//
// Five windows, all built at load from one layout and hidden until shown:
//   1077 the rankings: a score tab (every attacker's score and reward money, and the total score
//        against its goal) and a defender tab (how often each player finished first);
//   1078 the rankings' launch icon, shown and hidden only by the server;
//   1079 the event page, page 3 of the PvP activity window 1028: the three seat holders, the
//        countdown to the start and a button that sends the hero to the event;
//   1076 the rules tip;
//   1075 the titles earned by finishing first often enough, of which the highest reached is
//        claimed (the server picks it).
// Every window asks the server again whenever it is shown; what it shows is only the last reply.
// Window id 1079 also names the ladder's target page: the event page is always the window this
// module built, which stands under 1028 from right after it is built, and is never looked up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "core/ref.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// The city defender: its five windows, the message handler of "CityDefender" and the login reset.
class CityDefender : public core::Module {
 public:
  /// The module's path in the module table.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/citydefender";
  /// The message module, both ways.
  static constexpr std::string_view kModule = "CityDefender";
  /// The layout of the five windows.
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_CityDefender.scp";
  /// The windows.
  static constexpr host::WindowId kRankID = 1077;
  static constexpr host::WindowId kLaunchID = 1078;
  static constexpr host::WindowId kActivityID = 1079;
  static constexpr host::WindowId kTipID = 1076;
  static constexpr host::WindowId kTitleID = 1075;
  /// The event page's page number in the PvP activity window.
  static constexpr std::int64_t kPage = 3;
  /// The globals the host calls by name.
  static constexpr std::string_view kSwitchPanel = "CDRank_fun_on_switch_panel";
  static constexpr std::string_view kScreenChange = "CDRankLaunch_on_screen_change";
  static constexpr std::string_view kShowTip = "CDRankTip_ShowTip";
  static constexpr std::string_view kReset = "api_reset_citydefender";
  /// How many entries of a ranking list are shown.
  static constexpr std::size_t kListRows = 10;
  /// The seats of the event page.
  static constexpr std::size_t kSeats = 3;
  /// Where the launch icon stands from the desktop's top-left corner.
  static constexpr int kLaunchLeft = 211;
  static constexpr int kLaunchTop = 80;
  /// The width a title icon is drawn at.
  static constexpr double kTitleIconWidth = 120;
  /// Seat images: held, empty.
  static constexpr std::string_view kSeatHeld = "Clan/bk.png";
  static constexpr std::string_view kSeatEmpty = "text1/xuwei.png";
  /// The countdown while the event runs.
  static constexpr std::string_view kRunning = "活动进行中";
  /// The error trace of a seat click whose control is not a button.
  static constexpr std::string_view kCastFail = "wnd cast to btn fail";
  /// The rules text (tip 1).
  static const std::string_view kRules;

  /// An attacker of "score_list".
  struct ScoreRow {
    std::string actorname;
    std::int64_t occupation = 0;
    double score = 0;
    std::int64_t money = 0;
  };
  /// A player of "defender_list".
  struct DefenderRow {
    std::string actorname;
    std::int64_t occupation = 0;
    double cnt = 0;  ///< number of first places
  };
  /// A seat holder of "defender_info".
  struct SeatRow {
    std::string actorname;
    std::int64_t actorid = 0;
  };
  /// A title of "title_list".
  struct TitleRow {
    std::int64_t title_id = 0;
    std::int64_t title_icon = 0;
    std::int64_t no_1_count = 0;  ///< first places required
  };

  /// The rankings window (`CDRank`).
  struct CDRank {
    core::Ref<host::IWindow> wnd;
    core::Ref<host::IFlipPage> flip;
    core::Ref<host::IWindow> total_score_title;
    core::Ref<host::IProgressBar> total_score_progress;
    core::Ref<host::IWindow> score_panel;
    core::Ref<host::IListBox> score_list;
    core::Ref<host::ILabel> self_score;
    core::Ref<host::IMoneyLabel> self_money;
    core::Ref<host::IWindow> defender_panel;
    core::Ref<host::IListBox> defender_list;
    core::Ref<host::ILabel> self_cnt;
  };
  /// The rankings' launch icon (`CDRankLaunch`).
  struct CDRankLaunch {
    core::Ref<host::IWindow> wnd;
  };
  /// One seat of the event page.
  struct Seat {
    core::Ref<host::ILabel> name;
    core::Ref<host::ICreaturePreview> preview;
    core::Ref<host::IButton> button;
  };
  /// The event page (`CDActivity`); not built when the PvP activity window is missing.
  struct CDActivity {
    core::Ref<host::IWindow> wnd;
    std::array<Seat, kSeats> seats{};
    core::Ref<host::ILabel> countdown;
  };
  /// The rules tip (`CDRankTip`).
  struct CDRankTip {
    core::Ref<host::IWindow> wnd;
    core::Ref<host::IHtml> tip1;
  };
  /// One panel of the title window.
  struct TitlePanel {
    core::Ref<host::IWindow> panel;
    core::Ref<host::IStaticBitmap> titlepic;
    core::Ref<host::IHtml> condition;
    core::Ref<host::IButton> getit;
  };
  /// The title window (`CDRankTitle`) and the last titles the server sent.
  struct CDRankTitle {
    core::Ref<host::IWindow> wnd;
    std::vector<TitlePanel> panels;
    bool has_list = false;  ///< `title_list` stored (none at load)
    std::vector<TitleRow> title_list;
    std::int64_t my_no1_cnt = 0;
    std::int64_t exist_title = 0;
  };

  using Module::Module;
  /// Publishes the globals, registers "CityDefender" and builds the five windows in order.
  void load() override;
  static const core::Route<CityDefender> kRoutes[];

  /// Selects a tab of the rankings: 2 the defenders, any other the scores; the panel shown asks
  /// for its list.
  void select_tab(std::int64_t tab);
  /// Places the launch icon against the desktop's top-left corner.
  void place_launch();
  /// Shows the rules text of a number in window 1076 (an empty text for any number but 1).
  void show_tip(std::int64_t id);
  /// The login reset: empty rankings, a cleared event page, the title panels hidden.
  void reset();

  /// The event page (its window empty when it was not built).
  const CDActivity& activity() const noexcept { return activity_; }
  /// The title window and the titles stored from the last replies.
  const CDRankTitle& title() const noexcept { return title_; }

  /// The countdown text at a time: "活动进行中" while start ≤ now < end, else the whole minutes to
  /// the start as `format_time_dd_hh_mm` writes them (empty under a minute or once begun).
  static std::string countdown_text(std::int64_t start, std::int64_t end, std::int64_t now);

 private:
  // The five windows, built in this order.
  void build_rank();
  void build_launch();
  void build_activity();
  void build_tip();
  void build_title();

  // The message handler.
  void score_list(const core::Msg& msg);
  void defender_list(const core::Msg& msg);
  void launch_msg(const core::Msg& msg);
  void defender_info(const core::Msg& msg);
  void title_list(const core::Msg& msg);
  void get_title(const core::Msg& msg);

  void clear_rank();
  void clear_activity();
  void hide_title_panels();
  void redraw_titles();
  void draw_title_icon(const TitlePanel& p, std::int64_t icon);
  void on_seat_click(const Event& e);

  CDRank rank_;
  CDRankLaunch launch_;
  CDActivity activity_;
  CDRankTip tip_;
  CDRankTitle title_;

  // Each reply is read into these before anything is drawn, so a bad reply changes nothing; they
  // keep their storage from one reply to the next.
  std::array<ScoreRow, kListRows> score_rows_;
  std::array<DefenderRow, kListRows> defender_rows_;
  std::array<SeatRow, kSeats> seat_rows_;
  std::vector<TitleRow> title_scratch_;
  std::string text_;  // a condition text, kept for its capacity
};

}  // namespace fl::pvp

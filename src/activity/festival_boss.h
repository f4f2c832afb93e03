// The module `Data/Scp/logic/window/Festival/FestivalBoss`: the festival boss rankings
// ("FestivalBoss"). The server ranks players by score, per day and in total, and drives three
// windows: the total-score rewards 2000 (a countdown, the top players with their scores and
// rewards, the hero's own), the launch icon 2001 on the desktop, which it shows and hides and whose
// button asks for the day's ranking, and the day's ranking 2002 (a score bar, the players with
// their scores and money rewards, the hero's own). Each message fills its window whole; nothing is
// kept between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The festival boss rankings: windows 2000 and 2002 and the launch icon 2001.
class FestivalBoss : public core::Module {
 public:
  /// The message module (`modName`).
  static constexpr std::string_view kModule = "FestivalBoss";
  /// The windows and their layout.
  static constexpr host::WindowId kTotalRankID = 2000;
  static constexpr host::WindowId kLaunchID = 2001;
  static constexpr host::WindowId kDailyRankID = 2002;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_FestivalBoss.scp";
  /// The launch icon's client-area callback, published for `LaunchAdjwinpos`.
  static constexpr std::string_view kLaunchAdjwinpos = "FestivalBossLaunchAdjwinpos";
  /// Where the launch icon stands from the desktop's top-left corner.
  static constexpr int kLaunchLeft = 211;
  static constexpr int kLaunchTop = 80;
  /// The day's list: its row height.
  static constexpr int kLineHeight = 28;
  /// The name shown for an occupation outside 3 to 6.
  static constexpr std::string_view kUnknownOccupation = "未知职业";

  /// One reward of a `goods` list.
  struct Reward {
    std::int64_t goodsId = 0;
    std::int64_t num = 0;
    std::optional<std::int64_t> quality;  ///< absent: the goods' own frame
  };
  /// A player of `totalRank`.
  struct TotalRankRow {
    std::string name;
    std::int64_t occ = 0;  ///< absent: 0, an unknown occupation
    double score = 0;
    std::vector<Reward> goods;
  };
  /// A player of `dailyRank`.
  struct DailyRankRow {
    std::string name;
    std::int64_t occ = 0;
    double score = 0;
    std::int64_t money = 0;
  };

  using Module::Module;
  /// `init`: builds the three windows, binds their controls and registers the handler.
  void load() override;

  static const core::Route<FestivalBoss> kRoutes[];

  /// Places the launch icon against the desktop's top-left corner (every showing, every change of
  /// the client area).
  void LaunchAdjwinpos();
  /// The occupation's name, "未知职业" for one outside 3 to 6.
  static std::string_view occ_name(std::int64_t occ) noexcept;
  /// The countdown text of a number of whole minutes: "45分钟", "2时5分", "1天1时0分".
  static void countdown_text(std::int64_t minutes, std::string& out);

 private:
  // The controls of one panel of the total ranking.
  struct RankPanel {
    core::Ref<host::IWindow> window;
    core::Ref<host::IHtml> rank;
    core::Ref<host::IHtml> name;
    core::Ref<host::IHtml> occ;
    core::Ref<host::IHtml> score;
    core::Ref<host::IViewBoxMgr> rewards;
  };

  void OpenTotalRankWnd(const core::Msg& msg);
  void Launch(const core::Msg& msg);
  void OpenDailyRankWnd(const core::Msg& msg);

  void draw_rewards(host::IViewBoxMgr& boxes, const std::vector<Reward>& rewards);
  void write_html(host::IHtml& html, std::string_view markup);

  core::Ref<host::IWindow> total_;
  core::Ref<host::ILabel> countdown_;
  std::vector<RankPanel> panels_;
  core::Ref<host::ILabel> total_self_score_;
  core::Ref<host::IViewBoxMgr> total_self_rewards_;

  core::Ref<host::IWindow> launch_;

  core::Ref<host::IWindow> daily_;
  core::Ref<host::IProgressBar> progress_;
  core::Ref<host::IListBox> list_;
  core::Ref<host::ILabel> daily_self_score_;
  core::Ref<host::IMoneyLabel> daily_self_money_;

  // The last message's rows, read whole before a window changes; their storage is reused.
  std::vector<TotalRankRow> total_rows_;
  std::vector<Reward> self_rewards_;
  std::vector<DailyRankRow> daily_rows_;
  std::string text_;  // the countdown, kept for its capacity
};

}  // namespace fl::activity

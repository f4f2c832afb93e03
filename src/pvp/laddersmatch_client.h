// The module `Data/Scp/logic/window/laddersmatch_client`: the ladder match. It holds two parts,
// each a module object of its own that other features reach by type:
//   - the ladder page (`LMClient`, window 953, sub-page 0 of the host's arena window 936) and the
//     message module "laddersmatch": the hero's rank, honour, cooldown and challenges left, the
//     day's game money, the battle report, and the opponents the server offers, with challenge,
//     view, the cooldown purchase ("lmcd" on "activity_info") and the links to the honour
//     exchange, the ladder ranking and the battle reports;
//   - the ladder target rewards (`LMTargetClient`, laddersmatch_target.h, window 1079, a member of
//     the gift table protocol "ACT_LM_TARGET_GIFT"), which the honour window builds and takes in
//     as its page 0.
//
// The ladder is a ranked one-to-one challenge: the hero challenges opponents the server offers;
// after a lost challenge a cooldown of five minutes runs, which ingots can buy away. The page
// checks neither the cooldown nor the daily limit before a challenge: the server decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "core/ui_kit.h"
#include "fl/host/host.h"

namespace fl::pvp {

/// The module's path in the module table.
inline constexpr std::string_view kLaddersMatchPath = "Data/Scp/logic/window/laddersmatch_client";

/// Loads the module: the ladder page, then the target rewards (whose page the honour window
/// builds later). A fault in either rolls back the whole module.
void load_laddersmatch_client(core::Runtime& rt);

/// Sets a control's width and keeps its left edge, top and height (the money bar, the progress
/// image).
void set_width(host::IWindow& w, int width);

/// The ladder page (`LMClient`).
class LMClient : public core::Module {
 public:
  /// The message module, both ways.
  static constexpr std::string_view kModule = "laddersmatch";
  /// The page, its layout, and the host's arena window it is sub-page 0 of.
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Arena.scp";
  static constexpr host::WindowId kWndID = 953;
  static constexpr host::WindowId kArenaID = 936;
  /// The windows the page's buttons lead to: the honour window on its page 0 (the target
  /// rewards), the host's ranking window on its ladder page, the host's battle reports.
  static constexpr host::WindowId kHonourID = 1034;
  static constexpr std::int64_t kHonourEvent = 103401;
  static constexpr host::WindowId kRankingID = 906;
  static constexpr std::int64_t kRankingEvent = 90605;
  static constexpr std::int64_t kRankingPage = 3;
  static constexpr host::WindowId kReportsID = 968;
  /// The globals the host calls by name.
  static constexpr std::string_view kTimer = "ontime_LM_cd";
  static constexpr std::string_view kReportEntry = "LM_update_report";
  static constexpr std::string_view kViewUp = "on_btn_LM_chakan";
  static constexpr std::string_view kViewDown = "on_btn_down_LM_chakan";
  static constexpr std::string_view kBuyCallback = "lm_msgcb_buyCD";
  /// The cooldown after a lost challenge, in seconds.
  static constexpr std::int64_t kCooldown = 5 * 60;
  /// The challenges left on a new day.
  static constexpr std::int64_t kNewDayChallenges = 6;
  /// While the arena is shown, the opponents are asked for again on seconds that are multiples
  /// of this.
  static constexpr std::int64_t kRefreshSeconds = 20;
  static constexpr std::int64_t kTickMs = 1000;
  /// The opponent list's chunks run from 0 to this.
  static constexpr int kLastChunk = 4;
  /// A view button's release counts only within this many pixels of its press in x.
  static constexpr int kDragSlop = 10;
  /// The full width of the game-money bar.
  static constexpr int kMoneyBarWidth = 142;
  /// The rank text of a hero without a ladder rank.
  static constexpr std::string_view kNoRank = "无名次";

  /// One opponent of a reply (`vOpponent`), in the server's order: entry n fills panel n.
  struct Opponent {
    std::string uid;           ///< the uid string, sent back as it came in a challenge
    bool has_uid = false;      ///< false: the challenge sends nothing
    std::int64_t actorID = 0;  ///< 0 (or absent): no one to view
    std::string name;
    std::int64_t headPic = 0;
    std::int64_t no = 0;  ///< the opponent's ladder rank
    std::int64_t level = 0;
  };

  using Module::Module;
  /// Builds the page (`lm_init`) and publishes the globals the host calls by name.
  void load() override;

  /// The arena window was shown: asks for the opponents and redraws the hero's part.
  void on_arena_show();
  /// Redraws the hero's portrait, rank, honour, cooldown and challenges left (nothing without a
  /// hero).
  void refresh_hero();
  /// The one-second tick (`ontime_LM_cd`): nothing while the arena is hidden; otherwise the hero's
  /// part, and "open_wnd" on seconds that are multiples of 20.
  void on_tick();
  /// The cooldown purchase of the button "秒CD": a refusal as a notice, or the price offer.
  void buy_cooldown();
  /// The battle report the host hands over as JSON text (`LM_update_report`).
  void LM_update_report(std::string_view text);

  /// The seconds of cooldown left at a virtual time: the last challenge's time + 300 - now
  /// (saturated at the ends of the 64-bit range).
  static std::int64_t cooldown_left(std::int64_t last_challenge, std::int64_t now) noexcept;
  /// The cooldown label: "MM:SS" while time is left and the cooldown runs (state 0), else "00:00".
  static void cooldown_text(std::int64_t left, std::int64_t state, std::string& out);
  /// The width of the game-money bar for two shown values (numbers or numeric texts): floor(142 x
  /// money / max), not clamped to the bar; 0 when max is 0 or either value is no number, never
  /// negative, and at most the host's widest rectangle.
  static int money_bar_width(std::string_view money, std::string_view max) noexcept;

  /// Draws the hero's ladder rank into a rich text (emptied first): "无名次" for 0, else the rank
  /// as centred golden image numerals; `buffer` holds the markup meanwhile.
  static void draw_hero_rank(host::IHtml& html, std::int64_t rank, std::string& buffer);

  /// The opponents of the last reply.
  const std::vector<Opponent>& vOpponent() const noexcept { return vOpponent_; }
  /// The page (sub-page 0 of the arena).
  const core::Ref<host::IWindow>& window() const noexcept { return wnd_; }
  /// The honour exchange button, whose animation the target rewards drive.
  const core::Ref<host::IButton>& honour_button() const noexcept { return honour_; }

  static const core::Route<LMClient> kRoutes[];

 private:
  struct Panel {
    core::Ref<host::IWindow> window;
    core::Ref<host::ILabel> name;
    core::Ref<host::IStaticBitmap> head;
    core::Ref<host::IHtml> rank;
    core::Ref<host::ILabel> level;
  };

  void cb_open_wnd(const core::Msg& msg);
  void challenge(std::int64_t panel);
  void view_down();
  void view_up(std::int64_t panel);
  void on_buy_answer(const core::BoxAnswer& answer);
  void step_chunk(int step);
  void draw_opponent(const Panel& panel, const Opponent& o);
  // The opponent shown in a panel (number from 1), or null.
  const Opponent* opponent(std::int64_t panel) const noexcept;
  // Clears a rich text and parses a markup into it.
  static void write(host::IHtml& html, std::string_view markup);

  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IWindow> arena_;
  core::Ref<host::IStaticBitmap> portrait_;
  core::Ref<host::IHtml> rank_;
  core::Ref<host::IHtml> honour_value_;
  core::Ref<host::IHtml> report_;
  core::Ref<host::IHtml> honour_rate_;
  core::Ref<host::ILabel> cooldown_;
  core::Ref<host::ILabel> challenges_left_;
  core::Ref<host::IHtml> money_;
  core::Ref<host::IStaticBitmap> money_bar_;
  core::Ref<host::IScrollMgr> scroll_;
  core::Ref<host::IButton> honour_;
  std::vector<Panel> panels_;
  core::TimerHook tick_;

  // `vOpponent`: a reply is read into the scratch side and takes over once read whole, so a bad
  // row changes nothing.
  std::vector<Opponent> vOpponent_;
  std::vector<Opponent> scratch_;
  // The reply's shown values, as they came (a number as its shortest text).
  std::string honor_desc_, money_desc_, money_max_desc_;
  core::Swipe press_;  // the pointer's x at the last press on a view button
  std::string text_;   // markup being built, kept for its capacity
};

}  // namespace fl::pvp

// The module `Data/Scp/logic/window/achievement`: the seven-day cultivation quest. A new hero has
// four rewards on each of the first seven days after the hero's creation: two for the day's five
// conditions, one for a recharge of any amount and one for an accumulated recharge. The quest
// window 1037 shows one day at a time, its conditions, its rewards and its four claim buttons; a
// reward of a past day is claimed late for 10 ingots, after the ask box. The launch icon 1038 in
// system icon set 0 opens the window and flashes when the server says so, and the window's notice
// line rotates six notices every 7 seconds while it is shown.
//
// The server keeps the conditions' state and the claims ("achievement": "OnUpdateShow") and
// decides every claim; the window decides which claim buttons it offers. The tables come from
// `AchievementCfg` (achievement_cfg.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The quest window and its launch icon (`achievement`).
class Achievement : public core::Module {
 public:
  /// The module's path in the module table, its message module and its layout.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/achievement";
  static constexpr std::string_view kModule = "achievement";
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Achievement.scp";
  /// The quest window, its launch icon, and the first-recharge window the recharge box opens.
  static constexpr host::WindowId kWndID = 1037;
  static constexpr host::WindowId kLaunchID = 1038;
  static constexpr host::WindowId kFirstRechargeWndID = 831;
  /// The notice timer: its id and period.
  static constexpr std::int64_t kNoticeTimerID = 1037;
  static constexpr std::int64_t kNoticePeriodMs = 7000;
  /// What a late claim costs, the ask box's question and its answer flag, and the recharge box.
  static constexpr std::int64_t kLateClaimPrice = 10;
  static constexpr std::string_view kLateClaimQuestion = "你确定要使用#(GoldIngot,10)领取奖励吗";
  static constexpr std::string_view kLateClaimFlag = "补领";
  static constexpr std::string_view kNoIngotsText = "您的元宝不够#(GoldIngot,10)是否充值？";
  static constexpr std::string_view kRechargeCallback = "achievement_show_recharge";
  static constexpr std::string_view kFirstRechargeButton = "首充大礼";
  static constexpr std::string_view kRechargeButton = "充值";
  /// The day backgrounds of the selected day and of the others.
  static constexpr std::string_view kSelectedDayBg = "Common/Frame/item_bg.png";
  static constexpr std::string_view kOtherDayBg = "RelationWnd/sign_daydikuang.png";
  /// The claim buttons' captions.
  static constexpr std::string_view kClaim = "领取";
  static constexpr std::string_view kClaimed = "已领";
  static constexpr std::string_view kLateClaim = "补领";

  static constexpr int kDays = 7;
  static constexpr int kKinds = 4;
  static constexpr int kConditionLines = 7;
  static constexpr int kConditionRows = 37;
  /// The most rewards a day's kind keeps from the server (a real day has three at most).
  static constexpr std::size_t kMaxRewardTriples = 16;

  /// The last quest state the server sent ("OnUpdateShow").
  struct QuestState {
    /// Entry (d-1)*4+k-1: 1 when kind k of day d has been claimed.
    std::array<std::int64_t, kDays * kKinds> IsGetReward{};
    /// Entry n-1: 1 when condition row n is done.
    std::array<std::int64_t, kConditionRows> ConditionState{};
    /// Day d-1, kind k-1: the flat triples (goods id, quality, count) for this hero, at most
    /// kMaxRewardTriples of them.
    std::array<std::array<std::vector<std::int64_t>, kKinds>, kDays> rewardList;
  };

  /// How a claim button stands for the selected day.
  enum class DayCase { Later, Today, Past };

  using Module::Module;
  /// Runs `achievement_wnd_init` and publishes the module's globals.
  void load() override;
  static const core::Route<Achievement> kRoutes[];

  /// `achievement_wnd_init`: registers the handler, builds the quest window and the launch icon and
  /// wires them. Once built, a further call does nothing.
  void achievement_wnd_init();
  /// `OnAchievementShow`: the window's show event.
  void OnAchievementShow();
  /// `OnAchievementLaunchBtnClick`: shows the window and stops the icon's flash.
  void OnAchievementLaunchBtnClick();
  /// `OnFlush_Achievement_notice`: the next notice.
  void OnFlush_Achievement_notice();
  /// `achievement_show_recharge`: the recharge box's answer (the first button opens window 831,
  /// the second the host's recharge; both hide the quest window).
  void achievement_show_recharge(const core::BoxAnswer& answer);

  /// The quest day of a moment for a creation time: calendar days from creation, plus 1.
  static std::int64_t quest_day(host::IXDate& date, std::int64_t create_time, std::int64_t now);
  /// Whether quest day `day` of a creation time falls on the day of `now`.
  static bool is_today(host::IXDate& date, std::int64_t create_time, std::int64_t day, std::int64_t now);

  /// The selected day (1 to 7).
  std::int64_t selected_day() const noexcept { return selected_day_; }
  /// The position of the next notice (1 to 6).
  std::size_t notice_position() const noexcept { return notice_position_; }
  /// The stored quest state, or null before the first "OnUpdateShow".
  const QuestState* quest_state() const noexcept { return has_state_ ? &state_ : nullptr; }
  /// Whether the claim button of a kind (1 to 4) stands for a late claim.
  bool is_late_claim(int kind) const noexcept { return late_[static_cast<std::size_t>(kind - 1)]; }

 private:
  void on_update_show(const core::Msg& msg);
  void on_launch_show(const core::Msg& msg);
  void build_window();
  void build_launch();
  void select_day(std::int64_t day);
  void draw_day_backgrounds();
  void redraw();
  void draw_rewards();
  void draw_conditions();
  void draw_buttons(const host::IHero& hero);
  void claim(int kind);
  void late_claim_answered(const Value& button, const Value& asked);
  void send_claim(std::int64_t day, std::int64_t kind) const;
  void hide_window();

  bool built_ = false;
  core::Ref<host::IWindow> wnd_;
  std::array<core::Ref<host::IWindow>, kDays> day_bgs_;
  std::array<core::Ref<host::IHtml>, kConditionLines> condition_lines_;
  std::array<core::Ref<host::IViewBoxMgr>, kKinds> reward_rows_;
  std::array<core::Ref<host::IButton>, kKinds> claim_buttons_;
  core::Ref<host::IHtml> notice_;
  core::Ref<host::IAni> launch_flash_;  // empty without icon set 0
  core::TimerHook notice_timer_;
  Function late_claim_step_;  // the ask box's callback: (button, {day, kind})

  QuestState state_;
  QuestState scratch_;  // a reply is read here whole, then swapped in
  bool has_state_ = false;
  std::int64_t selected_day_ = 1;
  std::size_t notice_position_ = 1;
  std::span<const std::string_view> notices_;
  std::array<bool, kKinds> late_{};
  std::string text_;  // a condition line being written, its storage kept between drawings
};

}  // namespace fl::trade

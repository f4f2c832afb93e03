// The module `Data/Scp/logic/window/peach`: the peach garden (window 822), where the player picks
// one of three peaches and the server answers with the reward (window 826), and the garden's
// launch icon (window 1099), which opens the shop main window and flashes while a free pick waits.
// The three-thousand-year peach is free once every 20 minutes, at most 10 times a day; the six-
// and nine-thousand-year peaches cost ingots and are asked for through the ask box first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::growth {

/// One goods of a peach's preview or of a reward: a goods id and its count.
struct PeachGoods {
  host::GoodsId goods;
  std::int64_t count;
};

/// Where the free pick stands, derived from the hero's two free-pick properties and the clock.
struct FreePick {
  enum class State { Available, Waiting, UsedUp };
  State state = State::Available;
  std::int64_t remaining = 0;  ///< seconds until the next free pick, while waiting
  friend bool operator==(const FreePick&, const FreePick&) = default;
};

/// The peach garden window, its reward window and its launch icon.
class PeachWnd : public core::Module {
 public:
  /// Windows and layouts.
  static constexpr host::WindowId kPeachWnd = 822;
  static constexpr host::WindowId kRewardWnd = 826;
  static constexpr host::WindowId kIconWnd = 1099;
  static constexpr host::WindowId kIconButton = 10990;
  static constexpr host::WindowId kShopMainWnd = 1032;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Activity.scp";
  static constexpr std::string_view kIconLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  /// The free pick: one every 1200 seconds, ten a day.
  static constexpr std::int64_t kFreeInterval = 1200;
  static constexpr std::int64_t kFreePerDay = 10;
  /// The refresh timer of the free-pick state while window 822 is shown.
  static constexpr std::int64_t kTimerId = 822;
  static constexpr std::int64_t kTimerPeriodMs = 800;

  using Module::Module;
  /// Builds the garden, the reward window and the launch icon, and publishes the handlers by name.
  void load() override;
  /// The message routes of "peach" ("OnShowReward").
  static const core::Route<PeachWnd> kRoutes[];

  /// The free-pick state for the last free pick, the count so far and the time now. The day test
  /// comes first: on a new day the pick is available whatever the count.
  static FreePick free_pick(std::int64_t last, std::int64_t count, std::int64_t now, bool same_day) noexcept;
  /// The countdown markup of a wait ("#(color,pinzhiblue)09:05#(color,restore)").
  static std::string countdown_markup(std::int64_t remaining);

  /// The garden window 822, for the shop main window 1032 that hosts it as its first tab (empty
  /// before the load has built it).
  const core::Ref<host::IWindow>& garden() const noexcept { return peach_; }

 private:
  struct Slot {
    core::Ref<host::IItemViewBox> box;
    core::Ref<host::ILabel> label;
  };

  void build_peach_window();
  void build_reward_window();
  void build_launch_icon();

  void on_show_reward(const core::Msg& msg);

  void refresh_free_pick();
  void pick(int type) const;
  void ask_paid_pick(int type);
  void paid_pick_answered(int type, const Value& button) const;
  void show_reward(std::span<const PeachGoods> goods);
  void show_reward_value(const Value& pairs);
  void on_peach_event(std::int64_t id);
  void fill_slot(const Slot& slot, const PeachGoods& goods);
  void close_reward();
  void on_icon_shown();
  void on_icon_clicked();
  FreePick current_free_pick(const host::IHero& hero) const;

  core::Ref<host::IWindow> peach_;
  core::Ref<host::IButton> free_button_;  // the three-thousand-year pick button
  core::Ref<host::IHtml> free_state_;     // "html": the free-pick state
  core::Ref<host::IWindow> reward_;
  Slot single_{};  // a reward of one goods
  Slot first_{};   // the two slots of a reward of two goods
  Slot second_{};
  core::Ref<host::IWindow> icon_;
  core::Ref<host::IAni> flash_;  // the launch icon's animation, looked up at each show of the icon
  core::TimerHook refresh_;
};

}  // namespace fl::growth

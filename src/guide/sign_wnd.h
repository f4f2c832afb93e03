// The module `Data/Scp/logic/window/sign_wnd`: the daily sign-in. Window 821, the page of the
// host's sign-in frame 820, shows the five days of a cycle with their rewards and stamps and
// claims the day's reward; the server keeps the count, decides every reward and tells the layer
// through two hero properties and the "sign" messages.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/module.h"

namespace fl::guide {

/// The sign-in window 821 inside frame 820 and its message module "sign".
class SignWnd : public core::Module {
 public:
  static constexpr host::WindowId kWndID = 821;
  static constexpr host::WindowId kFrameID = 820;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Activity.scp";
  /// The days of a cycle.
  static constexpr int kDays = 5;
  /// The by-name handlers of the window's show and of the claim button.
  static constexpr std::string_view kOnShow = "sign_OnShowWnd_request";
  static constexpr std::string_view kOnClaim = "sign_OnBtn_GetReward";

  using core::Module::Module;
  /// Builds window 821 in frame 820 (alone when the host has no frame), hides its stamps and
  /// binds its show and claim handlers and the "sign" routes.
  void load() override;
  static const core::Route<SignWnd> kRoutes[];

 private:
  /// One day's reward as the server sent it.
  struct Reward {
    host::GoodsId goods = 0;
    std::int64_t count = 0;
    bool given = false;  // false: the reply had no entry for that day
  };

  void on_show_sign_wnd(const core::Msg& msg);
  void on_sign_reward_get_ok(const core::Msg& msg);
  /// Stamp i shows exactly when day i is signed in the current cycle (`enProp_Actor_Sign_Flag`).
  void show_stamps(std::int64_t signed_days);
  const host::IHero& hero() const;

  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IButton> claim_;
  std::array<core::Ref<host::IWindow>, kDays> stamps_;
  std::array<core::Ref<host::ILabel>, kDays> labels_;
  std::array<core::Ref<host::IItemViewBox>, kDays> boxes_;
};

}  // namespace fl::guide

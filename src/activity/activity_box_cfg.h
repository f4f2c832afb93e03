// The module `Data/Scp/logic/ActivityBox`: what a reward-box goods gives the hero at the hero's
// level, and which window a goods that quick payment does not sell is offered through; the host
// asks for both by name.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/module.h"

namespace fl::activity {

/// The host-queried box rewards (`GetRewardByGoodsID`) and quick-pay windows
/// (`Goods_OpenWnd_ByGoodsID`).
class ActivityBox : public core::Module {
 public:
  /// The factor every cubic box value ends with.
  static constexpr double FactorValue = 10000;
  /// The experience pack whose value is its own base property.
  static constexpr std::int64_t kExpPackGoods = 28009;

  /// One quick-pay window row: the goods, the button text and the window it opens.
  struct OpenWnd {
    std::int64_t goodsID;
    std::string_view button;
    std::int64_t wndID;
  };
  /// Searched in this order.
  static constexpr OpenWnd goodsID_OpenWnd_Cfg[] = {
      {20003, "充值", 168},        // the host's recharge window
      {20006, "购买经验丹", 542},  // the ingot mall
      {20000, "摇钱树", 971},      // the host's money tree window
  };

  /// A box value and its kind: 1 an amount of game money, 0 an amount of experience.
  struct Reward {
    double value;
    int type;
  };

  using Module::Module;
  /// Publishes the two host queries.
  void load() override;

  /// What a goods gives at a level (the experience pack reads the hero's bag).
  Reward reward(double goods, std::int64_t level) const;

  /// The cubic box value C(L, a, b, m): hundredths of L³·a − b rounded half up, times m and the
  /// factor, in double arithmetic in exactly this order.
  static double cubic_value(std::int64_t level, double a, double b, double m);

 private:
  double exp_pack_value() const;
};

}  // namespace fl::activity

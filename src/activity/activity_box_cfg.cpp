// Built without floating-point contraction (see CMakeLists.txt): the box values must come out as
// the table's double arithmetic gives them, step by step, with no fused multiply-add.
#include "activity/activity_box_cfg.h"

#include <cmath>
#include <string>

namespace fl::activity {

double ActivityBox::cubic_value(std::int64_t level, double a, double b, double m) {
  const double l = static_cast<double>(level);
  const double cube = std::pow(l, 3.0);
  const double scaled = cube * a;
  const double shifted = scaled - b;
  const double in_hundredths = shifted * 100;
  const double half_up = in_hundredths + 0.5;
  const double floored = std::floor(half_up);
  const double rounded = floored / 100;
  const double multiplied = rounded * m;
  return multiplied * FactorValue;
}

ActivityBox::Reward ActivityBox::reward(double goods, std::int64_t level) const {
  const double l = static_cast<double>(level);
  std::int64_t id = 0;
  if (!exact_integer(goods, id)) return {0, 0};
  switch (id) {
    case 20010: return {l * 200 * 1, 1};
    case 20011: return {l * 2000 * 1, 0};
    case 20020: return {cubic_value(level, 0.000061, 0.03, 3), 1};
    case 20021: return {l * 2000 * 1.5, 0};
    case 20022: return {l * 2000 * 2, 0};
    case 20023: return {cubic_value(level, 0.000082, 0.02, 3), 1};
    case 20031: return {cubic_value(level, 0.000164, 0.21, 5), 1};
    case 20032: return {l * 2000 * 2, 0};
    case kExpPackGoods: return {exp_pack_value(), 0};
    default: return {0, 0};
  }
}

double ActivityBox::exp_pack_value() const {
  // No hero, no bag or no pack held: the pack gives nothing.
  host::IHero* hero = host().core().getHero();
  host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
  if (!bag) return 0;
  const host::UID uid = bag->FindGoods(kExpPackGoods);
  if (!uid) return 0;
  const host::IGoods* pack = host().g_pGlobal().GetClientWorld().GetGoods(uid);
  return pack ? static_cast<double>(pack->GetPropNum(host::enProp_Goods_Base1)) : 0;
}

void ActivityBox::load() {
  global("GetRewardByGoodsID", [this](const Args& a) {
    const double goods = a[0].to_number("GetRewardByGoodsID: goodsID");
    trace("goodsID " + to_text(a[0]));
    const Reward r = reward(goods, host().API_GetHeroLevel());
    return results(r.value, r.type);
  });
  global("Goods_OpenWnd_ByGoodsID", [](const Args& a) {
    // The first row of the goods answers; a goods without a row (or an argument that is not a
    // number) gets no button, no window.
    double goods = 0;
    if (a[0].get_number(goods)) {
      for (const OpenWnd& row : goodsID_OpenWnd_Cfg)
        if (static_cast<double>(row.goodsID) == goods) return results(row.button, row.wndID, 0);
    }
    return results("", 0, 0);
  });
}

}  // namespace fl::activity

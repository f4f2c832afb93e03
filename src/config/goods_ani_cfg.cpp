#include "config/goods_ani_cfg.h"

#include <algorithm>

#include "config/config_json.h"

namespace fl::config {

void GoodsAniCfg::load() {
  frames_json_ = table_json(goods_ani_cfg_table, [](const Frame& f) {
    return core::OutRecord{{"x", f.x}, {"y", f.y}, {"scale", f.scale}, {"alpha", f.alpha}};
  });

  // The actor id and task id the host passes are not needed: every gain flies the same way.
  global("get_goods_ani_cfg", [this](const Args&) -> Value { return frames_json_; });
  global("need_play_goods_ani_ex", [](const Args& a) -> Value {
    const std::int64_t goods = a[0].to_integer("need_play_goods_ani_ex: goods id");
    return std::find(std::begin(goods_ani_ex_table), std::end(goods_ani_ex_table), goods) !=
           std::end(goods_ani_ex_table);
  });
}

}  // namespace fl::config

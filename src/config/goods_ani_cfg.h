// The module `Data/Scp/logic/GoodsAniCfg`: the keyframes of the flight a gained item makes to the
// bag, and the goods that play the special gain effect, served to the host by name.
#pragma once

#include <cstdint>
#include <string>

#include "core/module.h"

namespace fl::config {

/// The item-gain flight animation the host asks for.
class GoodsAniCfg : public core::Module {
 public:
  /// One keyframe: position, scale in percent (100 natural size) and opacity 0-255.
  struct Frame {
    int x;
    int y;
    int scale;
    int alpha;
  };
  /// The keyframes in order.
  static constexpr Frame goods_ani_cfg_table[] = {
      {310, 242, 150, 250}, {305, 238, 145, 240}, {300, 236, 140, 230}, {295, 232, 135, 225},
      {290, 228, 132, 220}, {285, 224, 129, 215}, {280, 220, 126, 210}, {275, 216, 123, 205},
      {270, 212, 120, 200}, {265, 208, 117, 195}, {260, 204, 114, 190}, {255, 200, 111, 185},
      {250, 196, 108, 180}, {245, 192, 105, 175}, {240, 188, 102, 170}, {235, 184, 99, 165},
      {230, 180, 96, 160},  {225, 176, 93, 155},  {220, 172, 90, 150},  {215, 168, 87, 145},
      {210, 164, 84, 140},  {205, 160, 81, 135},  {200, 156, 78, 130},  {195, 152, 75, 125},
      {185, 148, 72, 120},  {180, 144, 69, 115},  {175, 140, 66, 110},  {170, 136, 63, 105},
      {165, 132, 60, 100},  {160, 128, 57, 95},   {155, 124, 54, 90},   {150, 120, 51, 85},
      {145, 116, 48, 80},   {140, 112, 45, 75},   {135, 108, 42, 70},   {130, 104, 39, 65},
      {125, 100, 36, 60},   {120, 96, 33, 55},    {115, 92, 30, 50},    {110, 88, 27, 45},
      {105, 84, 24, 40},    {100, 80, 21, 35},    {95, 76, 18, 30},     {90, 72, 15, 25},
      {85, 68, 12, 20},     {80, 64, 9, 15},      {75, 60, 6, 10},      {70, 56, 3, 5},
      {65, 50, 3, 5},
  };
  /// Goods whose gain plays the special effect.
  static constexpr std::int64_t goods_ani_ex_table[] = {2105};

  using core::Module::Module;
  /// Publishes `get_goods_ani_cfg` and `need_play_goods_ani_ex`.
  void load() override;

 private:
  std::string frames_json_;  // written once: the answer never changes
};

}  // namespace fl::config

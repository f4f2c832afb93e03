// The module `Data/Scp/logic/LegendWeapen`: the help the host shows for the level-up tips.
#pragma once

#include <string_view>

#include "core/module.h"

namespace fl::config {

/// The level-up tips help (`On_Show_HelpWnd`).
class LegendWeapen : public core::Module {
 public:
  /// The help's text key and picture.
  static constexpr std::string_view kHelpText = "@activity_shengjitieshi@";
  static constexpr std::string_view kHelpImage = "Data/UI/text1/shengjitieshi.png";

  using core::Module::Module;
  /// Publishes `On_Show_HelpWnd`.
  void load() override;
};

}  // namespace fl::config

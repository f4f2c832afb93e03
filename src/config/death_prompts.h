// The module `Data/Scp/logic/DeathPrompts`: the per-map rules the host asks for by name (death
// prompt, relive box, launch icons, forced interface) and the low frame-rate tip.
#pragma once

#include <cstdint>

#include "core/module.h"

namespace fl::config {

/// Per-map death, relive, launch-icon and forced-interface rules, and the frame-rate tip.
class DeathPrompts : public core::Module {
 public:
  /// Maps without a death prompt.
  static constexpr std::int64_t noPromptMaps[] = {201, 202, 203, 205, 206, 207, 208, 209, 210, 211,
                                                  212, 213, 214, 215, 216, 217, 218, 219, 220, 221,
                                                  301, 302, 222, 224, 225, 226, 227, 405};
  /// Maps without a relive box.
  static constexpr std::int64_t noPopRelive[] = {224, 225, 226, 211, 212, 213, 214,
                                                 215, 216, 217, 218, 219, 220, 405};
  /// Maps that force the joystick shown and other windows hidden (the host restores its
  /// defaults when the hero leaves the map).
  static constexpr std::int64_t mustSetUI[] = {224, 225, 226};
  /// Maps that hide the launch icons.
  static constexpr std::int64_t notShowLaunchGroupMap[] = {224, 225, 226, 227, 403};
  /// Below this many frames a second the host shows its low frame-rate tip.
  static constexpr double needTipFps = 5;
  /// The trial-valley maps, whose relive question first opens the trial-valley death window.
  static constexpr std::int64_t kTrialValleyFirst = 211;
  static constexpr std::int64_t kTrialValleyLast = 220;

  using core::Module::Module;
  /// Publishes the five host queries.
  void load() override;
};

}  // namespace fl::config

// The module `Data/Scp/logic/window/activity/activity_guide_wnd`: the game guide tab of the
// activity centre (window 874, tab 3), the object `gameGuideWnd`. A column of guide titles from the
// "GameGuide" table and a rich-text area that shows the content of the chosen title.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "activity/activity_config_api.h"
#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

class ActivityClient;

/// The game guide tab: its title slots and the chosen title's content.
class ActivityGuideWnd : public core::Module {
 public:
  using Module::Module;
  /// Publishes the handlers and gives the hub the tab's init.
  void load() override;

  /// The tab's init: binds the show handler and every title slot's click.
  void GameGuideWndInit(host::IWindow& wnd);
  /// The tab's show handler: reads the guide entries on the first show, shows one title per slot
  /// and chooses the first.
  void OnGameGuideWndShow();
  /// A title slot's click (`wnd` its panel): shows its entry's content with only its button pressed.
  void OnUpdateGuideContent(const host::IWindow& wnd);

  /// The guide entries, or null before the first show.
  const std::vector<GameGuideInfo>* gameGuideList() const noexcept {
    return gameGuideList_ ? &*gameGuideList_ : nullptr;
  }

 private:
  struct TitleSlot {
    core::Ref<host::IWindow> panel;
    core::Ref<host::ILabel> subtitle;
    core::Ref<host::IButton> subtitle_btn;
  };

  ActivityClient* hub_ = nullptr;
  std::vector<TitleSlot> subtitlewnds_;
  core::Ref<host::IHtml> html_content_;
  std::optional<std::vector<GameGuideInfo>> gameGuideList_;  // read at the first show
};

}  // namespace fl::activity

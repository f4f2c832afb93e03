/*
 * Publishes one host action that shows a fixed help text and picture.
 */
#include "config/legend_weapen.h"

namespace fl::config {

void LegendWeapen::load() {
  global_action("On_Show_HelpWnd", [this] { host().API_ShowHelpTips(kHelpText, kHelpImage); });
}

}  // namespace fl::config

#include "config/legend_weapen.h"

namespace fl::core {

void LegendWeapen::load() {
  global_action("On_Show_HelpWnd", [this] { host().API_ShowHelpTips(kHelpText, kHelpImage); });
}

}  // namespace fl::core

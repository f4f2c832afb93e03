// The activity centre's tabs as the hub's replies reach them: "helpfinishsuccess" redraws the
// selected dungeon's details and reward slots, "setHelpFinishInfo" hands the dungeons tab its list;
// each beside its bare parse and decode.
#include <boost/json.hpp>

#include <string>

#include "support.h"

namespace {

std::string help_finish_success_text() {
  return boost::json::serialize(
      boost::json::object{{"module", "activity_info"}, {"msg_code", "helpfinishsuccess"}});
}

// The help-finish list of every dungeon that can be help-finished.
std::string help_finish_list_text() {
  return boost::json::serialize(boost::json::object{
      {"module", "activity_info"}, {"msg_code", "setHelpFinishInfo"}, {"activity_list", {1, 2, 3, 4, 13}}});
}

// A logged-in hero of level 35 with the centre open on the dungeons tab and the cave selected.
void open_centre(fl::bench::Quiet& q) {
  q.login();
  q.host.hero().props[fl::host::enProp_Level] = 35;
  q.host.ShowWnd(866, 1);
}

}  // namespace

FL_MESSAGE_BENCHMARK(activity_helpfinishsuccess, help_finish_success_text, open_centre);
FL_MESSAGE_BENCHMARK(activity_setHelpFinishInfo, help_finish_list_text, open_centre);

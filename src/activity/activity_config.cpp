/*
 * Holds the walk-target table and requests it from the server. The getter sends a request when the
 * table is empty and returns the table as it stands; a later setter call replaces the rows as a
 * whole.
 */
#include "activity/activity_config.h"

#include <utility>

#include "activity/activity_client.h"

namespace fl::activity {

void ActivityConfig::load() {
  global_action("GetActCfgFromServer", [this] { GetActCfgFromServer(); });
}

const std::vector<WalkTarget>& ActivityConfig::GetActivityPosCfg() {
  if (act_position_table_.empty()) GetActCfgFromServer();
  return act_position_table_;
}

void ActivityConfig::SetActivityPosCfg(std::optional<std::vector<WalkTarget>> cfg) {
  if (!cfg) {
    trace_error("SetActivityPosCfg cfg is nil");
    return;
  }
  act_position_table_ = std::move(*cfg);
}

void ActivityConfig::GetActCfgFromServer() const {
  trace("GetActCfgFromServer");
  send(ActivityClient::kModule, "getActCfg");
}

namespace {

// Every field of a walk target must be there.
constexpr auto kTargetRow = core::row_reader<WalkTarget>(
    core::required("activity_id", &WalkTarget::activity_id), core::required("nLevelBegin", &WalkTarget::nLevelBegin),
    core::required("nLevelEnd", &WalkTarget::nLevelEnd), core::required("nMapId", &WalkTarget::nMapId),
    core::required("nX", &WalkTarget::nX), core::required("nY", &WalkTarget::nY));

}  // namespace

void ActivityConfig::SetActivityPosCfg(const core::MsgList& list) {
  // Swapping exchanges the buffers, so a reference to the table shows the new rows, while a
  // pointer to one of its old rows now points into incoming_ and lasts only until the next list is
  // read.
  core::read_rows(list, incoming_, kTargetRow);
  std::swap(act_position_table_, incoming_);
}

}  // namespace fl::activity

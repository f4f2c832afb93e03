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

std::vector<WalkTarget> ActivityConfig::read_targets(const core::MsgList& list) {
  using core::field;
  std::vector<WalkTarget> out;
  out.reserve(list.size());
  for (const core::Msg row : list)
    out.push_back(WalkTarget{field<std::int64_t>(row, "activity_id"), field<std::int64_t>(row, "nLevelBegin"),
                             field<std::int64_t>(row, "nLevelEnd"), field<std::int64_t>(row, "nMapId"),
                             field<int>(row, "nX"), field<int>(row, "nY")});
  return out;
}

}  // namespace fl::activity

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

// One walk over the row; the first field of a name counts, and every field must be there.
void read_target(const core::Msg& row, WalkTarget& t) {
  core::FieldsTaken taken;
  core::for_fields(row, [&](const core::MsgField& f) {
    if (f.is("activity_id")) {
      if (taken.first(0)) t.activity_id = f.as<std::int64_t>();
    } else if (f.is("nLevelBegin")) {
      if (taken.first(1)) t.nLevelBegin = f.as<std::int64_t>();
    } else if (f.is("nLevelEnd")) {
      if (taken.first(2)) t.nLevelEnd = f.as<std::int64_t>();
    } else if (f.is("nMapId")) {
      if (taken.first(3)) t.nMapId = f.as<std::int64_t>();
    } else if (f.is("nX")) {
      if (taken.first(4)) t.nX = f.as<int>();
    } else if (f.is("nY")) {
      if (taken.first(5)) t.nY = f.as<int>();
    }
  });
  taken.need<std::int64_t>(row, 0, "activity_id");
  taken.need<std::int64_t>(row, 1, "nLevelBegin");
  taken.need<std::int64_t>(row, 2, "nLevelEnd");
  taken.need<std::int64_t>(row, 3, "nMapId");
  taken.need<int>(row, 4, "nX");
  taken.need<int>(row, 5, "nY");
}

}  // namespace

std::vector<WalkTarget> ActivityConfig::read_targets(const core::MsgList& list) {
  std::vector<WalkTarget> out;
  out.reserve(list.size());
  for (const core::Msg row : list)
    read_target(row, out.emplace_back());
  return out;
}

}  // namespace fl::activity

/*
 * Pushes the client properties to the host, then builds the answers to four queries once and keeps
 * them in members. The published functions capture this and only hand back those members, so the
 * module must outlive them and each member is filled before its query is published.
 */
#include "config/misc_cfg.h"

#include "config/config_json.h"

namespace fl::config {

void MiscCfg::load() {
  host::IBcl& bcl = host().bcl();
  for (const Property& p : kProperties)
    bcl.setProperty(p.name, p.value);

  task_reward_json_ = table_json(TaskRewardDisplayCfg, [](const TaskRewardDisplay& r) {
    return core::OutRecord{{"rewardtype", r.rewardtype}, {"iconid", r.iconid}, {"tip", r.tip}};
  });
  download_reward_json_ = table_json(download_res_reward, [](const DownloadReward& r) {
    return core::OutRecord{{"t", r.t}, {"n", r.n}, {"c", r.c}};
  });
  char_range_json_ = table_json(ExtPrintableCharRange, [](const CharRange& r) {
    return core::OutRecord{{"from", r.from}, {"to", r.to}};
  });
  // Unlike the three tables, the skill ids are served as a list value, not as JSON text.
  List skills;
  for (const std::int64_t id : GroupAttackSkillIDs)
    skills.emplace_back(id);
  skill_ids_ = Value(std::move(skills));

  global("GetTaskRewardDisplayCfg", [this](const Args&) -> Value { return task_reward_json_; });
  global("GetDownloadResReward", [this](const Args&) -> Value { return download_reward_json_; });
  global("GetGroupAttackSkillIDs", [this](const Args&) -> Value { return skill_ids_; });
  global("GetExtPrintableCharRange", [this](const Args&) -> Value { return char_range_json_; });
}

}  // namespace fl::config

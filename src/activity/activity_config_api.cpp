/*
 * Turns CSV rows into activity records once at load and answers queries from them. After
 * publishing the level query, load runs InitActivityConfig, which has read_record build each row
 * and join in rewards and description texts from two other tables. The lookups hand out pointers
 * into activityList_, so that vector must not grow or be reordered after load. The level query
 * returns host values cached in as_values_, matched to the records by index. Guide entries are not
 * cached; each call reads them from the host's table again.
 */
#include "activity/activity_config_api.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/common_function.h"
#include "core/msg.h"
#include "fl/host/host.h"

namespace fl::activity {

namespace {

// A column a table must have: a fault naming it when the table lacks it.
host::ICsvCell& cell(host::ICsvRow& row, std::string_view column) {
  host::ICsvCell* c = row.GetCol(column);
  if (!c) throw ScriptError("no column " + std::string(column));
  return *c;
}

// A list column, element by element; an element that is not a whole number is a fault naming it.
std::vector<std::int64_t> numbers(host::ICsvRow& row, std::string_view column) {
  host::ICsvCell& c = cell(row, column);
  const int n = c.GetTableSize();
  std::vector<std::int64_t> out;
  // A negative size would turn into a huge unsigned number, so it reserves nothing; the loop then
  // does not run either, and the column gives an empty list.
  out.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (int i = 0; i < n; ++i) {
    const Value v = c.GetTableValue(i);
    // The label, for example "activityWeek[2]" for the third element, is built only when the value
    // is not already an integer, so the usual path makes no strings.
    const std::int64_t* whole = v.if_integer();
    out.push_back(whole ? *whole : v.to_integer(std::string(column) + "[" + std::to_string(i) + "]"));
  }
  return out;
}

Value list_value(const std::vector<std::int64_t>& numbers) {
  List out;
  out.reserve(numbers.size());
  for (std::int64_t n : numbers)
    out.emplace_back(n);
  return Value(std::move(out));
}

}  // namespace

bool level_range_holds(std::span<const std::int64_t> range, std::int64_t level) noexcept {
  // The size test has to come before the indexing. A range of 20 and 40 holds levels 20 and 40 but
  // not 41; 20 and -1 holds each level from 20 up; an empty range or a lone 20 holds none.
  if (range.size() != 2) return false;
  return level >= range[0] && (range[1] == -1 || level <= range[1]);
}

// An empty range holds no level here although min_level gives 0 for it, so such a record sorts as
// level 0 and is still left out of the level query.
bool ActivityInfo::holds_level(std::int64_t level) const noexcept {
  return level_range_holds(activityLevel, level);
}

void ActivityConfigAPI::load() {
  global("GetAllActivityInfoByLevel", [this](const Args& a) {
    return GetAllActivityInfoByLevel(a[0].to_integer("GetAllActivityInfoByLevel: level"));
  });
  InitActivityConfig();
}

host::ICsvTable* ActivityConfigAPI::table(std::string_view name) const {
  return base::api_getCsvTable(host(), name);
}

// A row that cannot be read (a column the table lacks, a list element that is no number) is left
// out with an error line naming it; the other rows still make their records.
void ActivityConfigAPI::InitActivityConfig() {
  // Records are appended without clearing the list first, so this expects to run once: a second
  // run would add each row again, and the growth could invalidate pointers already handed out.
  // Without the table the list stays empty and the queries find nothing.
  host::ICsvTable* csv = table("Activity");
  if (!csv) return;
  const int bound = csv->Bound();
  // Data rows start at index 1 and the bound is exclusive: a bound of 10 reads rows 1 to 9 and
  // reserves 9 places, while a bound of 0 or 1 reserves none.
  activityList_.reserve(bound > 1 ? static_cast<std::size_t>(bound - 1) : 0);
  for (int i = 1; i < bound; ++i) {
    host::ICsvRow* row = csv->GetData(i);
    if (!row || row->IsInvalid()) continue;
    try {
      // The record is added only once read_record has returned it whole, so a ScriptError leaves
      // nothing half-built in the list. Exceptions of other types are not caught here and end the
      // load.
      activityList_.push_back(read_record(*row));
    } catch (const ScriptError& e) {
      trace_error("Activity row " + std::to_string(i) + ": " + e.what());
    }
  }
}

ActivityInfo ActivityConfigAPI::read_record(host::ICsvRow& row) const {
  ActivityInfo r;
  r.activityID = cell(row, "activityID").GetInt32();
  r.activityDay = numbers(row, "activityDay");
  r.activityTime = numbers(row, "activityTime");
  r.activityName = cell(row, "activityName").GetString();
  r.activityLevel = numbers(row, "activityLevel");
  r.activityType = cell(row, "activityType").GetInt32();
  r.activityCount = cell(row, "activityCount").GetInt32();
  // The ids stay local because the record keeps the resolved rewards instead.
  const std::vector<std::int64_t> reward_ids = numbers(row, "activityRewardID");
  r.activityMapICON = cell(row, "activityMapICON").GetString();
  r.activityPriority = cell(row, "activityPriority").GetInt32();
  r.activityExpLevel = cell(row, "activityExpLevel").GetInt32();
  r.activityGoodsLevel = cell(row, "activityGoodsLevel").GetInt32();
  r.activityPlace = cell(row, "activityPlace").GetString();
  r.activityMonsterID = cell(row, "activityMonsterID").GetInt32();
  r.activityWeek = numbers(row, "activityWeek");

  r.activityReward.reserve(reward_ids.size());
  // With ids 7, 8 and 9 and no row for 8, the record gets the rewards 7 and 9. A missing column is
  // different: the fault from cell leaves read_record, and the whole activity row is skipped.
  for (std::int64_t id : reward_ids)
    if (std::optional<RewardInfo> reward = GetRewardInfo(id)) r.activityReward.push_back(*reward);

  // An activity without a description row keeps empty texts.
  host::ICsvRow* desc = base::api_getCsvRow(host(), "ActivityDesc", std::to_string(r.activityID));
  if (desc && !desc->IsInvalid()) {
    r.activityDesc = cell(*desc, "activityDesc").GetString();
    r.activityRewardDesc = cell(*desc, "activityRewardDesc").GetString();
  }
  return r;
}

const ActivityInfo* ActivityConfigAPI::GetActivityInfoByActivityID(std::int64_t id) const noexcept {
  for (const ActivityInfo& info : activityList_)
    if (info.activityID == id) return &info;
  return nullptr;
}

std::vector<const ActivityInfo*> ActivityConfigAPI::GetAllActivityInfoByActivityType(
    std::optional<std::int64_t> type) const {
  std::vector<const ActivityInfo*> out;
  for (const ActivityInfo& info : activityList_)
    if (!type || info.activityType == *type) out.push_back(&info);
  return out;
}

std::vector<const ActivityInfo*> ActivityConfigAPI::by_min_level(
    std::int64_t type, bool (*tie_break)(const ActivityInfo&, const ActivityInfo&)) const {
  std::vector<const ActivityInfo*> out = GetAllActivityInfoByActivityType(type);
  // On equal levels without a tie-break the comparison is false both ways, as a strict order
  // requires, and the stable sort then keeps table order: minimums 30, 10, 30 become 10, the first
  // 30, the second 30.
  std::stable_sort(out.begin(), out.end(), [tie_break](const ActivityInfo* a, const ActivityInfo* b) {
    const std::int64_t la = a->min_level(), lb = b->min_level();
    return la != lb ? la < lb : tie_break && tie_break(*a, *b);
  });
  return out;
}

Value ActivityConfigAPI::GetAllActivityInfoByLevel(std::int64_t level) {
  // Comparing sizes is enough to tell whether the cache is built, because the records do not
  // change after load. A record edited in place would go on being served with its old value.
  if (as_values_.size() != activityList_.size()) {
    as_values_.clear();
    as_values_.reserve(activityList_.size());
    for (const ActivityInfo& info : activityList_)
      as_values_.push_back(record_value(info));
  }
  List out;
  // Index i must mean the same record in both vectors; the level is tested on the record and the
  // ready-made value is what goes out.
  for (std::size_t i = 0; i < activityList_.size(); ++i)
    if (activityList_[i].holds_level(level)) out.push_back(as_values_[i]);
  Value list(std::move(out));
  trace(core::json_text(list));
  return list;
}

std::optional<RewardInfo> ActivityConfigAPI::GetRewardInfo(std::int64_t rewardID) const {
  host::ICsvRow* row = base::api_getCsvRow(host(), "ActivityRewardDesc", std::to_string(rewardID));
  if (!row || row->IsInvalid()) {
    trace_error("wrong rewardID:" + std::to_string(rewardID));
    return std::nullopt;
  }
  return RewardInfo{rewardID, cell(*row, "activityRewardICON").GetInt32(),
                    cell(*row, "activityToolTipID").GetInt32(),
                    cell(*row, "activityRewardQuality").GetInt32()};
}

std::optional<GameGuideInfo> ActivityConfigAPI::GetGameGuideByID(std::int64_t guideID) const {
  host::ICsvRow* row = base::api_getCsvRow(host(), "GameGuide", std::to_string(guideID));
  if (!row || row->IsInvalid()) {
    trace_error("wrong GameGuideID:" + std::to_string(guideID));
    return std::nullopt;
  }
  return GameGuideInfo{guideID, cell(*row, "guideTitle").GetString(), cell(*row, "guideContent").GetString()};
}

std::vector<GameGuideInfo> ActivityConfigAPI::GetGameGuideList() const {
  std::vector<GameGuideInfo> out;
  host::ICsvTable* csv = table("GameGuide");
  if (!csv) return out;
  const int bound = csv->Bound();
  for (int i = 1; i < bound; ++i) {
    host::ICsvRow* row = csv->GetData(i);
    if (!row || row->IsInvalid()) continue;
    // The row supplies only the id; the entry comes from a second lookup by that key. An id the
    // lookup cannot find is traced and left out. Nothing is caught here, so a missing column ends
    // the whole call instead of skipping one row.
    if (std::optional<GameGuideInfo> entry = GetGameGuideByID(cell(*row, "guideID").GetInt32()))
      out.push_back(std::move(*entry));
  }
  return out;
}

Value ActivityConfigAPI::record_value(const ActivityInfo& info) {
  // An activity without rewards passes an empty list under "activityReward".
  List rewards;
  rewards.reserve(info.activityReward.size());
  for (const RewardInfo& r : info.activityReward)
    rewards.emplace_back(core::OutRecord{
        {"rewardID", r.rewardID},
        {"rewardICON", r.rewardICON},
        {"rewardToolTipID", r.rewardToolTipID},
        {"rewardQuality",
         r.rewardQuality}}.record());
  return Value(core::OutRecord{{"activityID", info.activityID},
                               {"activityDay", list_value(info.activityDay)},
                               {"activityTime", list_value(info.activityTime)},
                               {"activityName", info.activityName},
                               {"activityLevel", list_value(info.activityLevel)},
                               {"activityType", info.activityType},
                               {"activityCount", info.activityCount},
                               {"activityReward", Value(std::move(rewards))},
                               {"activityMapICON", info.activityMapICON},
                               {"activityDesc", info.activityDesc},
                               {"activityRewardDesc", info.activityRewardDesc},
                               {"activityPriority", info.activityPriority},
                               {"activityExpLevel", info.activityExpLevel},
                               {"activityGoodsLevel", info.activityGoodsLevel},
                               {"activityPlace", info.activityPlace},
                               {"activityMonsterID", info.activityMonsterID},
                               {"activityWeek", list_value(info.activityWeek)}}
                   .record());
}

}  // namespace fl::activity

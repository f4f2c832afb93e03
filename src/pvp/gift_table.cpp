/*
 * Reads gift rows out of server replies, keeps the latest table and turns it into what panels and
 * goods boxes show. One shared set of row readers serves both a `GiftTable` and outside callers of
 * `read_gift_rows`. In `apply`, a reply is first read into `next_` or `states_` and reaches
 * `cache_` once it has read whole; `row`, `claim`, `counts` and `draw` then look at `cache_` under
 * the `cached_` flag. Panel numbers count from 1 and row indices from 0. `build_panels` has to run
 * before `draw` has anything to draw into. The reward functions hold no state: they go from a
 * `GiftRow` to boxes, either compacted (`reward_boxes`) or by fixed position
 * (`show_goods_by_position`).
 */
#include "pvp/gift_table.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "core/module.h"

namespace fl::pvp {

namespace {

constexpr std::string_view kRequestCode = "get_gift_cfg";
constexpr std::string_view kClaimCode = "get_gift";
constexpr std::string_view kStatusOnly = "only_need_status";

// An unknown kind is not a fault: it becomes `Other`, which takes no goods box, so the rest of the
// row still reads.
GiftReward::Type reward_type(const core::MsgField& f) {
  const std::string_view text = f.as<std::string_view>();
  if (text == "goods") return GiftReward::Type::Goods;
  if (text == "money") return GiftReward::Type::Money;
  return GiftReward::Type::Other;
}

constexpr auto kRewardRow = core::row_reader<GiftReward>(
    core::converted("rewardtype", &GiftReward::rewardtype, reward_type), core::required("id", &GiftReward::id),
    core::required("nums", &GiftReward::nums), core::optional("quality", &GiftReward::quality));

void read_rewards(const core::MsgField& f, GiftRow& r) {
  core::read_rows(f.as<core::MsgList>(), r.rewards, kRewardRow);
}
// Runs when a row has no `rewards`. Row objects are reused between replies, so without the clear
// such a row would keep the rewards of the row read into it before.
void no_rewards(GiftRow& r) {
  r.rewards.clear();
}

// A row filled in place, so the strings and lists of a row read before keep serving; the fields
// a member's rows must carry are required, the others optional.
template <class Description, class Rewards, class RechargeVal, class VipLevel>
constexpr auto gift_row(Description description, Rewards rewards, RechargeVal recharge_val,
                        VipLevel viplevel) {
  // `id`, `canget` and `iconId` read the same way in all three readers; the four parameters are
  // the fields whose presence rules differ.
  return core::row_reader<GiftRow>(core::required("id", &GiftRow::id),
                                   core::required("canget", &GiftRow::canget), description, rewards,
                                   core::optional("iconId", &GiftRow::iconId), recharge_val, viplevel);
}
constexpr auto kGiftRow = gift_row(core::optional("description", &GiftRow::description),
                                   core::converted("rewards", read_rewards, no_rewards),
                                   core::optional("recharge_val", &GiftRow::recharge_val),
                                   core::optional("viplevel", &GiftRow::viplevel));
constexpr auto kGiftRowWithRecharge = gift_row(core::optional("description", &GiftRow::description),
                                               core::converted("rewards", read_rewards, no_rewards),
                                               core::required("recharge_val", &GiftRow::recharge_val),
                                               core::optional("viplevel", &GiftRow::viplevel));
// Without a handler for absence, `rewards` is required here, unlike in the two readers above.
constexpr auto kVipGiftRow = gift_row(
    core::required("description", &GiftRow::description), core::converted("rewards", read_rewards),
    core::optional("recharge_val", &GiftRow::recharge_val), core::required("viplevel", &GiftRow::viplevel));

// The gifts list of a table; an absent one is empty for a member that allows it.
std::optional<core::MsgList> gifts_of(const core::Msg& table, const GiftMember& member) {
  if (member.gifts_optional) return core::optional_field<core::MsgList>(table, "gifts");
  return core::field<core::MsgList>(table, "gifts");
}

}  // namespace

// The limits lie just inside the 64-bit range (about 9.223e18), so the final cast cannot overflow,
// which would be undefined; infinities are caught by them too. The fraction is cut toward zero:
// 3.9 gives 3 and -3.9 gives -3.
std::int64_t reward_count(double nums) noexcept {
  if (std::isnan(nums)) return 0;
  if (nums >= 9.2e18) return INT64_MAX;
  if (nums <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(std::trunc(nums));
}

host::GoodsId currency_display_goods(std::int64_t money_kind) noexcept {
  switch (money_kind) {
    case host::enNumResourceType_Gold: return 20040;
    case host::enNumResourceType_Silver: return 20041;
    case host::enNumResourceType_Exp: return 20042;
    case host::enNumResourceType_GoldIngot: return 20043;
    case host::enNumResourceType_Coffer_Gold: return 20044;
    case 30: return 20045;  // honour
    default: return money_kind;
  }
}

bool unfit_equipment(host::IHost& host, host::GoodsId goods, std::int64_t occupation, std::int64_t sex) {
  const host::GoodsConfig* config = host.core().getGoodsConfig(goods);
  // The order matters: the record is checked for null before its class is read, and `NeedCompare`
  // is asked for hero equipment alone.
  return config && config->lClass == host::enGoodsCategory_Equip_Actor &&
         !host.g_pGlobal().GetGoodsClient().NeedCompare(goods, occupation, sex);
}

// With `after_first` and `goods_only`, the rewards money, goods A, money, goods B give two boxes:
// A in the first and B in the second.
void reward_boxes(host::IHost& host, const GiftRow& row, const RewardRules& rules,
                  std::vector<RewardBox>& out) {
  out.clear();
  // The fit test asks for the hero's occupation and sex once; without a hero nothing is refused.
  const host::IHero* hero = rules.hide_unfit_equipment ? host.core().getHero() : nullptr;
  // The zeros without a hero are never used, because the fit test below also requires `hero`.
  const std::int64_t occupation = hero ? hero->GetCrtProp(host::enProp_Actor_Occupation) : 0;
  const std::int64_t sex = hero ? hero->GetCrtProp(host::enProp_Sex) : 0;
  for (std::size_t i = rules.after_first ? 1 : 0; i < row.rewards.size(); ++i) {
    const GiftReward& r = row.rewards[i];
    if (rules.never && rules.never(r)) continue;
    host::GoodsId goods = 0;
    if (r.rewardtype == GiftReward::Type::Goods) {
      goods = r.id;
      if (hero && unfit_equipment(host, goods, occupation, sex)) continue;
    } else if (r.rewardtype == GiftReward::Type::Money && !rules.goods_only) {
      goods = currency_display_goods(r.id);
    } else {
      continue;
    }
    // Two spellings of "no frame" are brought to one per member. Without `own_frame` an absent
    // quality becomes -1 and is passed to the box; with it, -1 becomes none, which makes
    // `show_reward_boxes` call `SetItem` without a quality. A quality of 3 stays 3 either way.
    std::optional<std::int64_t> quality = r.quality;
    if (!rules.own_frame && !quality) quality = -1;
    if (rules.own_frame && quality == -1) quality.reset();
    out.push_back(RewardBox{goods, reward_count(r.nums), quality});
  }
}

void show_reward_boxes(std::span<const core::Ref<host::IItemViewBox>> boxes, std::span<const RewardBox> shown) {
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const core::Ref<host::IItemViewBox>& box = boxes[k];
    // A missing box still uses up its position: the reward at k is not moved on to the next box.
    if (box.empty()) continue;
    if (k >= shown.size()) {
      box->ClearItem();
    } else if (const RewardBox& b = shown[k]; b.quality) {
      box->SetItem(b.goods, b.count, false, *b.quality);
    } else {
      box->SetItem(b.goods, b.count);
    }
  }
}

void show_goods_by_position(host::IViewBoxMgr& boxes, const GiftRow& row) {
  for (int k = 0, n = boxes.GetSize(); k < n; ++k) {
    host::IItemViewBox* box = boxes.GetViewBox(k);
    if (!box) continue;
    const std::size_t entry = static_cast<std::size_t>(k) + 1;
    // The size test comes first, as it guards the index. With three rewards, boxes 0 and 1 look at
    // entries 1 and 2, and box 2 is hidden.
    if (entry >= row.rewards.size() || row.rewards[entry].rewardtype != GiftReward::Type::Goods) {
      box->SetVisible(false);
      continue;
    }
    const GiftReward& r = row.rewards[entry];
    // An earlier row may have hidden this box, so it is shown again before it is filled.
    box->SetVisible(true);
    if (r.quality && *r.quality != -1)
      box->SetItem(r.id, reward_count(r.nums), false, *r.quality);
    else
      box->SetItem(r.id, reward_count(r.nums));
  }
}

void read_gift_row(const core::Msg& row, GiftRow& out, GiftRowFields fields) {
  switch (fields) {
    case GiftRowFields::Plain: kGiftRow.read(row, out); break;
    case GiftRowFields::RechargeVal: kGiftRowWithRecharge.read(row, out); break;
    case GiftRowFields::Vip: kVipGiftRow.read(row, out); break;
  }
}

void read_gift_rows(const core::MsgList& list, std::vector<GiftRow>& out, GiftRowFields fields) {
  core::read_rows(list, out, [fields](const core::Msg& row, GiftRow& r) { read_gift_row(row, r, fields); });
}

// With three rows, panel 3 gives index 2 and panel 4 gives null. Don't keep the pointer past the
// next `apply`, which may swap the cache away from under it.
const GiftRow* GiftTable::row(std::int64_t panel) const noexcept {
  if (!cached_ || panel < 1 || static_cast<std::uint64_t>(panel) > cache_.gifts.size()) return nullptr;
  return &cache_.gifts[static_cast<std::size_t>(panel - 1)];
}

void GiftTable::request(host::IGlobal& global) const {
  if (cached_ && member_.refresh == GiftRefresh::StatusOnly)
    core::send_script_msg(global, member_.module, kRequestCode, {{kStatusOnly, true}});
  else
    core::send_script_msg(global, member_.module, kRequestCode);
}

// Sends the row's `id`, not the panel number. The cached claim state is neither consulted nor
// changed here; it changes through `apply`.
bool GiftTable::claim(host::IGlobal& global, std::int64_t panel) const {
  const GiftRow* r = row(panel);
  if (!r) return false;
  core::send_script_msg(global, member_.module, kClaimCode, {{"gift_id", r->id}});
  return true;
}

// Sets both fields on each path, since `into` still holds an older table whose text or rows would
// otherwise show through.
void GiftTable::read_table(const core::Msg& table, GiftTableData& into) const {
  into.description.assign(core::optional_field<std::string_view>(table, "description").value_or(""));
  const std::optional<core::MsgList> gifts = gifts_of(table, member_);
  if (!gifts)
    into.gifts.clear();
  else
    read_gift_rows(*gifts, into.gifts,
                   member_.needs_recharge_val ? GiftRowFields::RechargeVal : GiftRowFields::Plain);
}

GiftTable::Applied GiftTable::apply(const core::Msg& reply) {
  const bool status_only = member_.refresh == GiftRefresh::StatusOnly && reply.has(kStatusOnly);
  if (status_only) {
    // Without a cached table there are no rows to patch, so the reply is dropped before its table
    // is even looked at.
    if (!cached_) return Applied::Dropped;
    const std::optional<core::MsgList> gifts =
        gifts_of(core::field<core::Msg>(reply, member_.table_key), member_);
    // All states are collected before a row is touched: a row without `canget` faults here, with
    // the cache still unchanged.
    states_.clear();
    if (gifts)
      for (const core::Msg row : *gifts)
        states_.push_back(core::field<std::int64_t>(row, "canget"));
    // By position, as the server lists them: ids are not matched.
    const std::size_t n = std::min(states_.size(), cache_.gifts.size());
    // Three states against five cached rows patch the first three and leave the last two as they
    // were.
    for (std::size_t i = 0; i < n; ++i)
      cache_.gifts[i].canget = states_[i];
    return Applied::Patched;
  }
  std::optional<core::Msg> table;
  if (member_.refresh == GiftRefresh::FullEveryReply)
    table = core::optional_field<core::Msg>(reply, member_.table_key);
  else
    table = core::field<core::Msg>(reply, member_.table_key);
  if (!table) {
    // Just the flag is lowered; the old rows stay in `cache_`, so code reading it must test
    // `cached_` first.
    cached_ = false;
    return Applied::Cleared;
  }
  // A fault while reading leaves a half-filled `next_`, which does no harm because the next full
  // reply overwrites it. After the swap it holds the former table, whose buffers are reused.
  read_table(*table, next_);
  std::swap(cache_, next_);
  cached_ = true;
  return Applied::Replaced;
}

void GiftTable::build_panels(host::IPanelMgr& panels, const PanelNames& names) {
  // Collected locally, so a missing control faults before any window is hidden or `panels_` is
  // replaced.
  std::vector<Panel> found;
  const int count = panels.GetPanelCount();
  found.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i) {
    host::IWindow* w = panels.GetPanelWnd(i);
    if (!w) continue;
    // Held in the member's name: the page is the member's, and may be replaced under it.
    const std::string_view holder = member_.module;
    Panel p;
    p.window = core::Ref<host::IWindow>(*w, core::detail::window_of(*w), holder);
    p.condition = core::need<host::IHtml>(p.window, names.condition);
    p.headline = core::need<host::IHtml>(p.window, names.headline);
    p.stamp = core::need<host::IWindow>(p.window, names.stamp);
    p.claim = core::need<host::IButton>(p.window, names.claim);
    found.push_back(std::move(p));
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    found[i].window->SetVisible(false);
    // Numbered by place in `found`, not by `i` of the manager: a null panel leaves no gap, and the
    // tag matches the row that `draw` puts there and `row` looks up.
    found[i].claim->SetTag1(static_cast<std::int64_t>(i) + 1);
  }
  panels_ = std::move(found);
}

// A row with any other claim state counts in `rows` alone, so the other two need not add up to it.
GiftTable::Drawn GiftTable::counts() const noexcept {
  Drawn d;
  if (!cached_) return d;
  d.rows = cache_.gifts.size();
  for (const GiftRow& r : cache_.gifts) {
    if (r.canget == GiftRow::CanGet) ++d.claimable;
    if (r.canget == GiftRow::IsGet) ++d.claimed;
  }
  return d;
}

void GiftTable::headline_text(const GiftRow& row, std::string_view icon, std::string& out) {
  out.clear();
  if (row.rewards.empty()) return;
  // The whole part, written out in full however large (a double's integer digits fit in 309).
  const double whole = std::floor(row.rewards.front().nums) + 0.0;  // + 0.0 turns -0 into 0
  char digits[320];
  // Fixed notation with no decimals avoids an exponent: 1250.75 gives "1250", and 1e20 gives a 1
  // and twenty zeros. The buffer holds the longest result with its sign, so the error code needs
  // no check.
  const auto r = std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0);
  out.append(digits, r.ptr);
  out.append(icon);
}

void GiftTable::draw_claim_state(const Panel& panel, std::int64_t canget) {
  switch (canget) {
    case GiftRow::UnGet:
    case GiftRow::CanGet:
      panel.stamp->SetVisible(false);
      panel.claim->SetVisible(true);
      // An unearned gift keeps its button in view but disabled; a claimable one enables it. It is
      // set on each draw because the panel may have shown a row in the other state.
      panel.claim->SetEnabled(canget == GiftRow::CanGet);
      break;
    case GiftRow::IsGet:
      panel.stamp->SetVisible(true);
      panel.claim->SetVisible(false);
      break;
    default: break;
  }
}

void GiftTable::draw_row(const Panel& panel, const GiftRow& row, std::string_view headline_icon) {
  panel.window->SetVisible(true);
  panel.condition->Clear();
  panel.condition->ParseContext(row.description);
  headline_text(row, headline_icon, text_);
  // Cleared even when there is no new text, so a row without rewards does not keep the headline of
  // the row drawn here before.
  panel.headline->Clear();
  if (!text_.empty()) panel.headline->ParseContext(text_);
  draw_claim_state(panel, row.canget);
}

}  // namespace fl::pvp

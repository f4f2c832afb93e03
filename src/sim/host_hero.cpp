// The simulated hero, bag and records: the hero's queries, the goods, equipment and monster records,
// the goods client, the client world's things, and the pets.
#include "sim/sim_host.h"

#include <algorithm>
#include <charconv>

#include <boost/json.hpp>

#include "sim/controls.h"
#include "sim/host_call.h"
#include "sim/json_read.h"

namespace fl::sim {

namespace json = boost::json;

// ---- records and tasks given by tests and sessions ----------------------------------------------

void SimHost::add_goods(host::GoodsConfig config) {
  // A record whose id is already known replaces the old one. config.id is still intact when it is
  // used as the key, because std::move is only a cast and the contents move later, in the
  // assignment itself.
  goods_[config.id] = std::move(config);
}

// Dropping a task touches only the held set, so a task marked complete still answers true from
// API_IsTaskComplete afterwards. Dropping a task that is not held is no error; the transcript just
// says so.
void SimHost::drop_task(std::int64_t task) {
  const bool held = tasks_held_.erase(task) != 0;
  if (transcript_.recording())
    transcript_.add("task", std::to_string(task) + (held ? " dropped" : " dropped (it was not held)"));
}

void SimHost::inspect_bag_entry(host::UID uid) {
  const SimGoods* g = hero_.bag.entry(uid);
  // This check comes before the recording test, so a wrong uid fails whether or not a transcript
  // is being kept.
  if (!g) throw SimError("the bag has no entry " + uid.ToString());
  if (!transcript_.recording()) return;
  transcript_.add("inspect", "bag " + uid.ToString() + " goods=" + std::to_string(g->GetGoodsID()) +
                                 " count=" + std::to_string(g->count) +
                                 " destroyable=" + std::to_string(g->destroyable) +
                                 " locked=" + (g->locked ? "true" : "false"));
}

// The two flags go into separate sets and are independent: held=false with completed=true gives a
// task that is done but not held. Each call overwrites both states, so a caller changing one must
// pass the other as it stands.
void SimHost::set_task(std::int64_t task, bool held, bool completed) {
  if (held)
    tasks_held_.insert(task);
  else
    tasks_held_.erase(task);
  if (completed)
    tasks_done_.insert(task);
  else
    tasks_done_.erase(task);
}

// ---- the global API: hero, bag and tasks --------------------------------------------------------

std::int64_t SimHost::API_GetHeroLevel() {
  FL_HOST_CALL("global");
  // hero_ exists even while no hero is present, so hero_present_ decides whether its values may
  // show; without a hero the answer is 0.
  return hero_present_ ? hero_.GetCrtProp(host::enProp_Level) : 0;
}

std::int64_t SimHost::API_GetHeroMapID() {
  FL_HOST_CALL("global");
  return hero_present_ ? hero_.map_id : 0;
}

std::int64_t SimHost::API_GetPacketGoodNum(host::GoodsId goods) {
  FL_HOST_CALL("global", goods);
  return hero_present_ ? hero_.bag.GetNumByGoodsID(goods) : 0;
}

bool SimHost::API_HaveTask(std::int64_t task) {
  FL_HOST_CALL("global", task);
  return tasks_held_.count(task) != 0;
}

bool SimHost::API_IsTaskComplete(std::int64_t task) {
  FL_HOST_CALL("global", task);
  return tasks_done_.count(task) != 0;
}

std::int64_t SimHost::API_GetHeadIcon(std::int64_t head_pic) {
  FL_HOST_CALL("global", head_pic);
  const json::value* a = answer("API_GetHeadIcon", std::to_string(head_pic));
  // With no answer in the host data, the head picture id doubles as the icon id.
  return a ? jr::to_int(*a, "answers.API_GetHeadIcon") : head_pic;
}

// ---- core: hero and records ---------------------------------------------------------------------

host::IHero* SimHost::getHero() {
  FL_HOST_CALL("core");
  return hero_present_ ? &hero_ : nullptr;
}

// The result points into goods_ itself, so a later add_goods with the same id changes the record a
// caller is still holding. An unknown id gives null.
const host::GoodsConfig* SimHost::getGoodsConfig(host::GoodsId goods) {
  FL_HOST_CALL("core", goods);
  auto it = goods_.find(goods);
  return it == goods_.end() ? nullptr : &it->second;
}

const host::EquipConfig* SimHost::getEquipConfig(host::GoodsId goods) {
  FL_HOST_CALL("core", goods);
  auto it = equips_.find(goods);
  return it == equips_.end() ? nullptr : &it->second;
}

const host::MonsterConfig* SimHost::getMonsterConfig(std::int64_t monster) {
  FL_HOST_CALL("core", monster);
  auto it = monsters_.find(monster);
  return it == monsters_.end() ? nullptr : &it->second;
}

host::UID SimHost::strToUID(std::string_view text) {
  FL_HOST_CALL("core", text);
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be one unsigned decimal number. Empty text, a leading sign or space, a
  // value over 64 bits, and trailing characters as in "12x" all give the empty UID; the end test
  // is what catches the last case.
  if (ec != std::errc() || end != text.data() + text.size()) return host::UID{};
  return host::UID{v};
}

host::UID SimHost::getHeroUID() {
  FL_HOST_CALL("core");
  return host::UID{hero_.uid};
}

// ---- goods client -------------------------------------------------------------------------------

void SimHost::CheckPacketEquipTip() {
  FL_HOST_SEEN("goodsClient");
}

void SimHost::ShowQuickPaymentShop(host::GoodsId goods, std::string_view callback) {
  FL_HOST_SEEN("goodsClient", goods, callback);
}

bool SimHost::NeedCompare(host::GoodsId goods, std::int64_t occupation, std::int64_t sex) {
  FL_HOST_CALL("goodsClient", goods, occupation, sex);
  // Keyed by "goods,occupation,sex"; then by the goods id alone; then "*".
  const std::string id = std::to_string(goods);
  // The full key is looked up exactly so that a general "*" answer cannot win before the goods id
  // has been tried. For goods 7, occupation 2 and sex 1 the keys are "7,2,1" and then "7". With no
  // answer at all the result is true.
  const json::value* a =
      answer_exact("NeedCompare", id + "," + std::to_string(occupation) + "," + std::to_string(sex));
  if (!a) a = answer("NeedCompare", id);
  return a ? jr::to_bool(*a, "answers.NeedCompare") : true;
}

host::WindowId SimHost::ShowSelPetWnd(std::string_view callback, std::int64_t user_value, host::UID pet) {
  FL_HOST_SEEN("goodsClient", callback, user_value, pet);
  const json::value* a = answer("ShowSelPetWnd", "*");
  // An id of 0 means that no picker opens. An id that matches no window is still returned, but
  // nothing is shown.
  const host::WindowId id = a ? jr::to_int(*a, "answers.ShowSelPetWnd") : 0;
  // The picker window the host data names opens; the player's choice is a call of the callback.
  if (SimWindow* picker = id != 0 ? window(id) : nullptr) set_visible(*picker, true);
  return id;
}

void SimHost::UseGoods(host::UID item, host::UID target, host::XPoint point) {
  FL_HOST_CALL("goodsClient", item, target, point);
  host_call("UseGoods", item, target);
}

void SimHost::Recharge() {
  FL_HOST_SEEN("goodsClient");
}

void SimHost::ShowBuyConfirmDlg(host::GoodsId goods, int pay_type, std::int64_t price,
                                std::string_view callback) {
  FL_HOST_SEEN("goodsClient", goods, pay_type, price, callback);
}

void SimHost::ShowQuickPayShopDlg(host::GoodsId goods, int pay_type, std::int64_t price,
                                  std::string_view tips, bool nosell, std::string_view callback,
                                  const Value& param1, const Value& param2) {
  FL_HOST_SEEN("goodsClient", goods, pay_type, price, tips, nosell, callback, param1, param2);
}

void SimHost::ShowPreviewWnd(const host::SPreView& preview, host::IWindow* anchor) {
  FL_HOST_SEEN("goodsClient", preview, anchor);
}

// ---- the client world, the crafting bag and the pets --------------------------------------------

host::IItemViewBox* SimHost::FindPacketItem(host::UID item) {
  FL_HOST_CALL("craftingSystem", item);
  // The crafting window's bag shows each held item in a box whose corner holds its uid.
  const json::value* a = answer("FindPacketItem", item.ToString());
  // The answer is the name of a window. Null comes back when there is no answer, when it is not a
  // string, when no window has that name, or when that window is not an item box.
  if (!a || !a->is_string()) return nullptr;
  SimWindow* w = find(a->get_string());
  return w ? dynamic_cast<host::IItemViewBox*>(&w->iface()) : nullptr;
}

// The order is button (only if given), uid, goods id, quality, star level, so every later argument
// moves one place when a button is passed. Script callbacks depend on these positions. A uid above
// the signed 64-bit maximum arrives as a negative number with the same bits.
Args SimHost::packet_args(const SimGoods& entry, std::optional<int> button) {
  // A uid travels as its 64 bits in an integer, as hosts that carry ids as integers hand it over.
  Args args;
  if (button) args.push_back(*button);
  args.push_back(static_cast<std::int64_t>(entry.GetUID().value));
  args.push_back(entry.GetGoodsID());
  args.push_back(entry.object.GetPropNum(host::enProp_Goods_Quality));
  args.push_back(entry.object.GetPropNum(host::enProp_Goods_StarLevel));
  return args;
}

// Builds the list a packet view shows: the bag entries its filter accepts, in the sorter's order.
// A view of another kind, one without a filter, or an absent hero gives an empty list. The
// pointers refer to entries owned by the bag, so they last only as long as those entries stay in
// it.
std::vector<const SimGoods*> SimHost::packet_items(const SimWindow& view) {
  std::vector<const SimGoods*> items;
  const auto* packet = dynamic_cast<const SimPacketView*>(&view);
  if (!packet || !packet->filter || !hero_present_) return items;
  const Function filter = packet->filter;  // held: a callback may initialise the view again
  const Function sorter = packet->sorter;
  for (const auto& owned : hero_.bag.entries()) {
    const SimGoods& entry = *owned;
    if (!call_layer(filter, packet_args(entry)).value.is_true()) continue;
    // A stable insertion: the item goes before the first one placed that the sorter puts after it.
    auto at = items.begin();
    // With a and b already placed, a new item c is compared as sorter(c, a), then sorter(c, b). If
    // these give 1 and -1, c lands between them.
    for (; sorter && at != items.end(); ++at) {
      double order = 0;
      const Value answer = call_layer(sorter, {static_cast<std::int64_t>(entry.GetUID().value),
                                               static_cast<std::int64_t>((*at)->GetUID().value)})
                               .value;
      // Only a negative number stops the search. Zero or a result that is not a number lets the
      // item move on, which keeps equal items in bag order.
      if (answer.get_number(order) && order < 0) break;
    }
    // Without a sorter the loop never runs and at is still the beginning, so inserting there would
    // reverse the bag order.
    if (!sorter) at = items.end();
    items.insert(at, &entry);
  }
  return items;
}

std::int64_t SimHost::GetHeadPicID(std::int64_t pet_id) {
  FL_HOST_CALL("petSystem", pet_id);
  const json::value* a = answer("GetHeadPicID", std::to_string(pet_id));
  return a ? jr::to_int(*a, "answers.GetHeadPicID") : pet_id;
}

std::int64_t SimHost::GetMapID() {
  FL_HOST_CALL("world");
  // Reads the stored map id even when no hero is present, whereas API_GetHeroMapID gives 0 in that
  // case.
  return hero_.map_id;
}

host::IGoods* SimHost::GetGoods(host::UID uid) {
  FL_HOST_CALL("world", uid);
  return goods_object(uid);
}

host::IGoods* SimHost::GetGoods2(host::UID uid) {
  FL_HOST_CALL("world", uid);
  return goods_object(uid);
}

host::IThing* SimHost::Find2(host::UID uid) {
  FL_HOST_CALL("world", uid);
  // Goods are tried before creatures, so if both carried the same uid the goods would be returned.
  if (host::IGoods* goods = goods_object(uid)) return goods;
  return creature(uid);
}

// The bag is searched before the world's goods. The empty uid matches neither: entry() refuses it,
// and the world lookup is skipped for it. The result is borrowed, since the bag or world_goods_
// keeps ownership.
host::IGoods* SimHost::goods_object(host::UID uid) const noexcept {
  if (SimGoods* g = hero_.bag.entry(uid)) return &g->object;
  auto it = uid ? world_goods_.find(uid.value) : world_goods_.end();
  return it == world_goods_.end() ? nullptr : it->second.get();
}

host::ICreature* SimHost::GetCreature2(host::UID uid) {
  FL_HOST_CALL("world", uid);
  return creature(uid);
}

host::ICreature* SimHost::creature(host::UID uid) {
  // The uid must be non-empty, otherwise an empty request could match a hero or pet whose own uid
  // was never set. The hero is found only while present; the pets are searched either way.
  if (hero_present_ && uid.value == hero_.uid && uid) return &hero_;
  for (const auto& p : hero_.pets)
    if (p->uid == uid && uid) return p.get();
  return nullptr;
}

host::IPet* SimHost::GetPetByIndex(std::int64_t index) {
  FL_HOST_CALL("petutil", index);
  // Indexes start at 0. The sign is tested before the cast, because a negative index would turn
  // into a huge unsigned one.
  return index >= 0 && index < pet_count() ? hero_.pets[static_cast<std::size_t>(index)].get() : nullptr;
}

namespace {
// The growth-grade colours: white, green, blue, purple, orange, red.
constexpr host::XColor kGradeColors[] = {{255, 255, 255}, {0, 255, 0},   {0, 160, 255},
                                         {200, 0, 255},   {255, 160, 0}, {255, 0, 0}};
// Accepts only an array of exactly three integers from 0 to 255 and throws otherwise, so the
// narrowing to eight bits cannot lose anything. The what text names the offending field in the
// error.
host::XColor color_from(const json::value& v, std::string_view what) {
  const json::array* a = v.if_array();
  if (!a || a->size() != 3)
    throw SimError("field '" + std::string(what) + "' is not [r, g, b] (got " + jr::got(v) + ")");
  auto channel = [&](std::size_t i) {
    return static_cast<std::uint8_t>(jr::to_int_in((*a)[i], what, 0, 255));
  };
  return {channel(0), channel(1), channel(2)};
}
}  // namespace

host::XColor SimHost::GetPetColor(std::int64_t grade) {
  FL_HOST_CALL("petutil", grade);
  return grade_color(grade);
}

host::XColor SimHost::GetPetColor(const host::IPet* pet) {
  FL_HOST_CALL("petutil", pet);
  // A null pet is coloured as grade 0.
  return grade_color(pet ? pet->GetCrtProp(host::enProp_NPC_Cur_Growth) : 0);
}

// The host data is asked with the grade as given, so it can colour grades outside the table. Only
// the fallback clamps: -3 becomes 0, white, and 9 becomes 5, red.
host::XColor SimHost::grade_color(std::int64_t grade) const {
  if (const json::value* a = answer("GetPetColor", std::to_string(grade)))
    return color_from(*a, "answers.GetPetColor");
  return kGradeColors[std::clamp<std::int64_t>(grade, 0, 5)];
}

host::XColor SimHost::GetPetAptColor(double ratio) {
  FL_HOST_CALL("petutil", ratio);
  // Thresholds of ours: below 0.6 white, 0.6 green, 0.75 blue, 0.9 purple, 1 orange.
  const int grade = ratio >= 1.0 ? 4 : ratio >= 0.9 ? 3 : ratio >= 0.75 ? 2 : ratio >= 0.6 ? 1 : 0;
  return kGradeColors[grade];
}

void SimHost::report_pet(SimWindow& control, bool data_changed) {
  // The callback list and the pet index are copied first, since a callback may change either on
  // the control. Every callback in this round then gets the same index.
  const std::vector<std::string> callbacks = control.pet_callbacks;
  const std::int64_t index = control.cur_pet;
  for (const std::string& name : callbacks)
    call_layer(name, {static_cast<host::IObject*>(&control.iface()), index, data_changed});
}

// ---- hero and bag -------------------------------------------------------------------------------

std::int64_t SimHero::GetCrtProp(host::enProp prop) const {
  auto it = props.find(prop);
  // A property that was never set reads as 0, so callers cannot tell it from one set to 0.
  return it == props.end() ? 0 : it->second;
}

std::int64_t SimHero::GetPropEx(std::string_view name) const {
  auto it = props_ex.find(name);
  return it == props_ex.end() ? 0 : it->second;
}

std::int64_t SimPet::GetCrtProp(host::enProp prop) const {
  auto it = props.find(prop);
  return it == props.end() ? 0 : it->second;
}

std::int64_t SimGoodsObject::GetPropNum(int prop) const {
  // The goods id comes from the object's own field, so an entry for it in props would be ignored.
  if (prop == host::enProp_Goods_GoodsID) return goods;
  auto it = props.find(prop);
  return it == props.end() ? 0 : it->second;
}

// Sums the counts over all stacks of the goods, locked ones included, unlike
// GetDestroyNumByGoodsID.
std::int64_t SimBag::GetNumByGoodsID(host::GoodsId goods) const {
  std::int64_t n = 0;
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) n += e->count;
  return n;
}

// A locked stack adds nothing. The minimum keeps a stack from offering more than it holds:
// destroyable 5 with count 3 adds 3.
std::int64_t SimBag::GetDestroyNumByGoodsID(host::GoodsId goods) const {
  std::int64_t n = 0;
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods && !e->locked) n += std::min(e->destroyable, e->count);
  return n;
}

// Writes the flag on every matching stack directly instead of through SetLock, so on_set_lock is
// not called for these changes.
void SimBag::LockGoods(host::GoodsId goods, bool locked) {
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) e->locked = locked;
}

// The first match in bag order wins, locked or not; the empty UID means none was found.
host::UID SimBag::FindGoods(host::GoodsId goods) const {
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) return e->GetUID();
  return host::UID{};
}

SimGoods* SimBag::entry(host::UID uid) const noexcept {
  if (!uid) return nullptr;
  for (const auto& e : entries_)
    if (e->GetUID() == uid) return e.get();
  return nullptr;
}

SimGoods& SimBag::add(host::GoodsId goods, std::int64_t count, host::UID uid) {
  // A free uid from the caller is kept. An empty or taken one is replaced from next_uid_ until a
  // free one turns up: if 5 and 6 are in use and the counter is at 5, the entry gets 7. This keeps
  // uids unique even when callers choose some themselves.
  while (!uid || entry(uid))
    uid = host::UID{next_uid_++};
  // Each entry has its own allocation, so the returned reference and other pointers to entries
  // stay valid as the list grows.
  entries_.push_back(std::make_unique<SimGoods>(uid, goods, count));
  // The back pointer is what lets SetLock reach the bag's on_set_lock handler.
  entries_.back()->bag_ = this;
  return *entries_.back();
}

void SimGoods::SetLock(bool l) {
  // The flag is stored before the handler runs, so the handler sees the new state. It is called
  // even if the value did not change; an entry outside a bag only stores the flag.
  locked = l;
  if (bag_ && bag_->on_set_lock) bag_->on_set_lock(*this, l);
}

}  // namespace fl::sim

// The simulated host's guidance triggers and highlights.
#include "sim/sim_host.h"

#include <algorithm>

#include "sim/host_call.h"

namespace fl::sim {

namespace {

struct GuideEvent {
  std::string_view name;
  host::enFreshmanHelpEvent event;
};
// Serves both directions, name to event and event to name. An event added here becomes known to
// both lookups at once.
constexpr GuideEvent kGuideEvents[] = {
    {"enFreshmanHelpEvent_GlobalMouseUp", host::enFreshmanHelpEvent_GlobalMouseUp},
    {"enFreshmanHelpEvent_EquipAdvance_AddEquip", host::enFreshmanHelpEvent_EquipAdvance_AddEquip},
    {"enFreshmanHelpEvent_EquipGoodsCompose_AddGoods", host::enFreshmanHelpEvent_EquipGoodsCompose_AddGoods},
    {"enFreshmanHelpEvent_EquipGemCompose_AddEquip", host::enFreshmanHelpEvent_EquipGemCompose_AddEquip},
    {"enFreshmanHelpEvent_EquipGrade_AddEquip", host::enFreshmanHelpEvent_EquipGrade_AddEquip},
};

}  // namespace

// The match is exact, including case; an unknown name gives nullopt, so the caller can tell it
// from a real event.
std::optional<host::enFreshmanHelpEvent> guide_event_from_name(std::string_view name) noexcept {
  for (const GuideEvent& g : kGuideEvents)
    if (g.name == name) return g.event;
  return std::nullopt;
}

// Takes a plain int because callers pass a trigger's kind, which holds either a window event or a
// guide event. An event that is not in the table comes out as its decimal number.
std::string guide_event_name(int event) {
  for (const GuideEvent& g : kGuideEvents)
    if (g.event == event) return std::string(g.name);
  return std::to_string(event);
}

// ---- what the guidance keeps, as a session inspects it ------------------------------------------

void SimHost::inspect_guide_flag(std::string_view key) {
  // With recording off the layer is not called at all, as the result would have nowhere to go.
  if (!transcript_.recording()) return;
  std::string line = "guide flag \"" + std::string(key) + "\" ";
  // The flags live in the layer; they are read through its own accessor, as a host would.
  if (!layer_ || !layer_->runtime().find_function("GetIsFreshHelpFlag")) {
    // Covers both having no layer and having one without the accessor.
    transcript_.add("inspect", line + "unknown (no GetIsFreshHelpFlag)");
    return;
  }
  // The old value is saved, not assumed to be true, so a caller that had already switched call
  // recording off finds it still off.
  const bool was = record_calls_;
  record_calls_ = false;  // a look, not a call of the session
  const CallResult r = layer_->call("GetIsFreshHelpFlag", {std::string(key)});
  record_calls_ = was;
  transcript_.add("inspect", line + (!r.ok()            ? "unknown (" + r.error + ")"
                                     : r.value.is_nil() ? std::string("absent")
                                                        : to_text(r.value)));
}

// Pending triggers are listed in order of registration. The group "*" takes them all and puts each
// one's group in front of it; any other value must match exactly.
void SimHost::inspect_triggers(std::string_view group) {
  if (!transcript_.recording()) return;
  std::string list;
  std::size_t n = 0;
  for (const SimTrigger& t : triggers_) {
    if (group != "*" && t.group != group) continue;
    ++n;
    list += " [";
    if (group == "*") list += "\"" + t.group + "\" ";
    // on_window decides which enum the number in kind belongs to, so it must be checked before
    // kind is given a name.
    list += t.on_window ? t.path + " " + std::string(event_word(static_cast<host::XWinEvent>(t.kind)))
                        : "event " + guide_event_name(t.kind);
    list += " -> " + t.step + "]";
  }
  transcript_.add(
      "inspect", "triggers " +
                     (group == "*" ? std::string("of every group") : "\"" + std::string(group) + "\"") + " " +
                     std::to_string(n) + " pending" + list);
}

// ---- triggers and highlights --------------------------------------------------------------------

std::vector<std::uint64_t> SimHost::matching_triggers(const SimWindow& w, int kind,
                                                      std::uint64_t limit) const {
  // Serials are returned, not pointers, because firing erases entries and a step may register
  // more. The path is looked up at the time of the event, so a trigger can be registered before
  // its window exists.
  std::vector<std::uint64_t> out;
  for (const SimTrigger& t : triggers_)
    if (t.on_window && t.kind == kind && t.serial < limit && find(t.path) == &w) out.push_back(t.serial);
  return out;
}

// Each serial is looked up afresh, since an earlier step may have unregistered a group or set off
// a nested event that used up the trigger.
void SimHost::fire_triggers(const std::vector<std::uint64_t>& serials) {
  for (std::uint64_t serial : serials) {
    auto it = std::find_if(triggers_.begin(), triggers_.end(),
                           [&](const SimTrigger& t) { return t.serial == serial; });
    if (it == triggers_.end()) continue;  // dropped meanwhile
    // Copied because the erase below destroys the trigger that holds the string.
    const std::string step = it->step;
    triggers_.erase(it);  // one-shot: gone before its step runs
    if (transcript_.recording()) transcript_.add("trigger", step);
    call_layer(step, {});
  }
}

// The limit keeps out triggers registered once the event is under way. With limit 7, serials 5 and
// 6 can fire, while 7, registered by a step of 5, waits for the next event.
void SimHost::fire_event_triggers(host::enFreshmanHelpEvent event, std::uint64_t limit) {
  std::vector<std::uint64_t> serials;
  for (const SimTrigger& t : triggers_)
    if (!t.on_window && t.kind == event && t.serial < limit) serials.push_back(t.serial);
  fire_triggers(serials);
}

void SimHost::API_RegisterWinTrigger(std::string_view path, host::XWinEvent kind, std::string_view step,
                                     bool once, std::string_view group) {
  FL_HOST_CALL("global", path, kind, step, once, group);
  // trigger_serial_ is the next serial to give out and is shared by window and event triggers.
  // Passing its current value as a limit therefore means everything registered so far.
  triggers_.push_back(
      SimTrigger{trigger_serial_++, true, std::string(path), kind, std::string(step), std::string(group)});
}

void SimHost::API_RegisterEventTrigger(host::enFreshmanHelpEvent event, std::string_view step, bool once,
                                       std::string_view group) {
  FL_HOST_CALL("global", event, step, once, group);
  triggers_.push_back(SimTrigger{trigger_serial_++, false, "", event, std::string(step), std::string(group)});
}

void SimHost::API_UnregisterAllWinTrigger(std::string_view group) {
  FL_HOST_CALL("global", group);
  // Only the group is compared, so event triggers of that group go as well as window triggers.
  std::erase_if(triggers_, [&](const SimTrigger& t) { return t.group == group; });
}

void SimHost::API_ShowWndRect(std::string_view path, int n, int a, int b, int c) {
  FL_HOST_SEEN("global", path, n, a, b, c);
  // There is one highlight at a time: a new one replaces the last, and only the path is kept, not
  // the numbers.
  highlight_ = std::string(path);
}

void SimHost::API_ShowWndRect2(std::string_view path, int n, int dx, int dy, int w, int h) {
  FL_HOST_SEEN("global", path, n, dx, dy, w, h);
  highlight_ = std::string(path);
}

void SimHost::API_ShowGoodsRect(host::GoodsId goods, int a, int b, int c, int d) {
  FL_HOST_SEEN("global", goods, a, b, c, d);
  // The "goods " prefix tells an item highlight from a window path in the same string.
  highlight_ = "goods " + std::to_string(goods);
}

void SimHost::API_RemoveScreenEffect() {
  FL_HOST_CALL("global");
  // Passed to host_call only when a highlight is up, which is why the clear comes after the test.
  if (!highlight_.empty()) host_call("API_RemoveScreenEffect");
  highlight_.clear();
}

}  // namespace fl::sim

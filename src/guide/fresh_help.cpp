#include "guide/fresh_help.h"

#include <algorithm>
#include <array>
#include <span>

namespace fl::guide {

// ---- the guidance table -------------------------------------------------------------------------
//
// A chain leads the player through one feature: each step does the operations of its row in their
// order (a test stops the step there when it fails), placing a highlight, a clearing trigger that
// removes it at the next mouse-up, and a one-shot trigger that names the next step. The layer keeps
// no chain position: a step's state is its chain's guide flag and the host's pending triggers.

namespace table {

inline constexpr std::size_t kMaxOps = 6;
inline constexpr std::size_t kMaxSteps = 5;

// The step every clearing trigger names.
inline constexpr std::string_view kRemoveHelpEffect = "RemoveHelpEffect";

enum class Do : std::uint8_t {
  End,          // the row ends
  TakeFlag,     // goes on only while the chain's flag is armed, and marks it done
  IfArmed,      // goes on only while the chain's flag is armed
  IfVisible,    // goes on only while the window at `path` is shown
  IfEnabled,    // goes on only while the button at `path` is enabled
  IfTaskOpen,   // goes on only while the hero holds one of the tasks `num` that is not complete
  Trace,        // an information line, the text in `path`
  Rect,         // highlights the control at `path` (number num[0])
  Rect2,        // highlights a rectangle from the control at `path` (number, dx, dy, w, h)
  GoodsRect,    // highlights goods num[0] in the open bag
  BagItem,      // highlights goods num[0] in the crafting bag (num[1] for a sword knight or a Tao)
  Clear,        // the clearing trigger, in `group` or else the chain's clearing group
  Click,        // a one-shot trigger naming `name` on a click at `path` (empty: the highlighted path)
  Show,         // ... on the next show of the window at `path`
  Hide,         // ... on the next hide of the window at `path`
  GuideEvent,   // ... on the next guidance event num[0]
  Call,         // runs the step `name` at once
  SetVisible,   // shows (num[1] 1) or hides (0) the window num[0]
  Unhighlight,  // removes the highlight
  DropGroup,    // drops the pending window triggers of `group`
  StartTimer,   // starts the timer `name` with id num[0] and period num[1] ms
  StopTimer,    // stops the timer `name` with id num[0]
  WindowEvent,  // sends window event num[1] (num[2], num[3]) to window num[0]
};

struct Op {
  Do what = Do::End;
  std::string_view path{};
  std::string_view name{};
  std::string_view group{};
  std::array<std::int64_t, 5> num{};
};

struct Step {
  std::string_view name{};  // the global the host's triggers call
  std::array<Op, kMaxOps> ops{};
};

// How accepting a task (or a hook of its own) arms a chain: its flag goes to armed, then
enum class Arm : std::uint8_t {
  Nothing,      // nothing more (or the chain starts from a host hook)
  ShowTrigger,  // a one-shot show trigger on `path` in `group` names the first step
  ShowHandler,  // the host window `window` gets the first step as its show handler, by name
};

struct Start {
  std::array<std::int64_t, 4> tasks{};  // accepting one of them arms the chain (0: none)
  std::string_view hook{};              // the global that arms it, where it has one
  Arm arm = Arm::Nothing;
  std::string_view path{};
  std::string_view group{};
  host::WindowId window = 0;

  constexpr bool accepts(std::int64_t task) const {
    return task != 0 && std::find(tasks.begin(), tasks.end(), task) != tasks.end();
  }
};

struct Chain {
  std::string_view title{};
  std::string_view flag{};         // its guide flag, empty for a chain without one
  std::string_view clear_group{};  // the group of its clearing triggers
  Start start{};
  std::array<Step, kMaxSteps> steps{};
};

constexpr Op take_flag() {
  return {Do::TakeFlag};
}
constexpr Op if_armed() {
  return {Do::IfArmed};
}
constexpr Op if_visible(std::string_view path) {
  return {Do::IfVisible, path};
}
constexpr Op if_enabled(std::string_view path) {
  return {Do::IfEnabled, path};
}
constexpr Op if_task_open(std::int64_t a, std::int64_t b = 0, std::int64_t c = 0, std::int64_t d = 0) {
  return {Do::IfTaskOpen, {}, {}, {}, {a, b, c, d}};
}
constexpr Op trace(std::string_view text) {
  return {Do::Trace, text};
}
constexpr Op rect(std::string_view path, std::int64_t n) {
  return {Do::Rect, path, {}, {}, {n}};
}
constexpr Op rect2(std::string_view path, std::int64_t n, std::int64_t dx, std::int64_t dy, std::int64_t w,
                   std::int64_t h) {
  return {Do::Rect2, path, {}, {}, {n, dx, dy, w, h}};
}
constexpr Op goods_rect(host::GoodsId goods) {
  return {Do::GoodsRect, {}, {}, {}, {goods}};
}
constexpr Op bag_item(host::GoodsId goods, host::GoodsId for_sword_knight_or_tao = 0) {
  return {Do::BagItem, {}, {}, {}, {goods, for_sword_knight_or_tao}};
}
constexpr Op clear(std::string_view group = {}) {
  return {Do::Clear, {}, {}, group};
}
constexpr Op click(std::string_view step) {
  return {Do::Click, {}, step};
}
constexpr Op on_show(std::string_view path, std::string_view step, std::string_view group = {}) {
  return {Do::Show, path, step, group};
}
constexpr Op on_hide(std::string_view path, std::string_view step, std::string_view group = {}) {
  return {Do::Hide, path, step, group};
}
constexpr Op on_guide_event(host::enFreshmanHelpEvent event, std::string_view step) {
  return {Do::GuideEvent, {}, step, {}, {event}};
}
constexpr Op call(std::string_view step) {
  return {Do::Call, {}, step};
}
constexpr Op show_window(host::WindowId id) {
  return {Do::SetVisible, {}, {}, {}, {id, 1}};
}
constexpr Op hide_window(host::WindowId id) {
  return {Do::SetVisible, {}, {}, {}, {id, 0}};
}
constexpr Op unhighlight() {
  return {Do::Unhighlight};
}
constexpr Op drop_group(std::string_view group) {
  return {Do::DropGroup, {}, {}, group};
}
constexpr Op start_timer(std::string_view name, std::int64_t id, std::int64_t ms) {
  return {Do::StartTimer, {}, name, {}, {id, ms}};
}
constexpr Op stop_timer(std::string_view name, std::int64_t id) {
  return {Do::StopTimer, {}, name, {}, {id}};
}
constexpr Op window_event(host::WindowId window, std::int64_t event, std::int64_t p1, std::int64_t p2) {
  return {Do::WindowEvent, {}, {}, {}, {window, event, p1, p2}};
}

// Accepting the task arms the flag only.
constexpr Start on_accept(std::int64_t task) {
  return {{task}};
}
// Accepting the task arms the flag and a one-shot trigger on the next show of `path`.
constexpr Start on_accept_show(std::int64_t task, std::string_view path, std::string_view group) {
  return {{task}, {}, Arm::ShowTrigger, path, group};
}
// A hook of its own (also run on accepting `task` when it is not 0) arms flag and show trigger.
constexpr Start armed_by(std::string_view hook, std::int64_t task, std::string_view path,
                         std::string_view group) {
  return {{task}, hook, Arm::ShowTrigger, path, group};
}
// Accepting one of the tasks makes the first step the host window's show handler, for good.
constexpr Start on_accept_bind(host::WindowId window, std::array<std::int64_t, 4> tasks) {
  return {tasks, {}, Arm::ShowHandler, {}, {}, window};
}
// Started by the host (a hook of the host's) or by other steps.
constexpr Start by_host() {
  return {};
}

using host::enFreshmanHelpEvent_EquipAdvance_AddEquip;
using host::enFreshmanHelpEvent_EquipGemCompose_AddEquip;
using host::enFreshmanHelpEvent_EquipGoodsCompose_AddGoods;
using host::enFreshmanHelpEvent_EquipGrade_AddEquip;

// clang-format off
constexpr Chain kChains[] = {
    {"pet aptitude washing", "xisui", "OnPet_XiSuiGuide", on_accept_show(1140, "802/1091", "OnPet_XiSuiGuide"), {{
        {"OnPet_XiSuiGuide", {take_flag(), rect("802/1091/1091001", 100), clear(), click("OnPet_ClickQueDing")}},
        {"OnPet_ClickQueDing", {rect("802/1091/1091002", 100), clear(), click("OnPet_ClickClose")}},
        {"OnPet_ClickClose", {rect("802/80203", 100), clear()}},
    }}},
    {"equipment strengthening", "qianghua", "OnSkill_QiangHuaGuide",
     on_accept_show(1154, "102/261", "OnSkill_QiangHuaGuide"), {{
        {"OnSkill_QiangHuaGuide", {take_flag(), rect("102/10210/3", 100), clear(),
                                   on_guide_event(enFreshmanHelpEvent_EquipGrade_AddEquip, "OnSkill_ClickEquip"),
                                   on_show("77", "Delay_ClickTips")}},
        {"OnSkill_ClickEquip", {rect("102/261/26103", 100), clear(), click("OnSkill_ClickClose")}},
        {"OnSkill_ClickClose", {rect("102/10202", 100), clear()}},
    }}},
    {"daily sign-in", "qiandao", "OnSign_StartGuide", on_accept_show(1159, "820/821", "OnSign_StartGuide"), {{
        {"OnSign_StartGuide", {trace("OnSign_StartGuide ---- "), take_flag(), rect("820/821/821001", 100), clear()}},
    }}},
    // Placed only while the free pick is due; a show with the button disabled spends the trigger.
    {"peach garden free pick", "peach", "OnSign_StartGuide", on_accept_show(1165, "1032/822", "OnSign_StartGuide"), {{
        {"OnSign_PeachGuide", {if_armed(), if_enabled("1032/822/8221/0/2"), take_flag(),
                               rect("1032/822/8221/0/2", 100), clear()}},
    }}},
    {"gem compose", "baoshihecheng", "OnWorkSkill", on_accept_show(1169, "102/264", "OnWorkSkill"), {{
        {"OnWorkSkill_OnOpenGemInlayWnd", {take_flag(), rect("102/10201/8", 100), clear(),
                                           click("OnWorkSkill_ClickGem")}},
        {"OnWorkSkill_ClickGem", {bag_item(23021, 23031),
                                  on_guide_event(enFreshmanHelpEvent_EquipGemCompose_AddEquip,
                                                 "OnWorkSkill_ClickPacketItem"),
                                  on_show("77", "Delay_ClickTips")}},
        {"OnWorkSkill_ClickPacketItem", {rect("102/266/26606", 100), clear(), click("OnWorkSkill_ClickCombin")}},
        {"OnWorkSkill_ClickCombin", {rect("102/266/26603", 100), clear(), click("OnWorkSkill_Close")}},
    }}},
    {"goods compose", "hecheng", "OnWorkSkill", on_accept_show(1150, "102/286", "GoodsComposeWnd"), {{
        {"GoodsComposeWnd_Open", {take_flag(), bag_item(21033),
                                  on_guide_event(enFreshmanHelpEvent_EquipGoodsCompose_AddGoods,
                                                 "GoodsComposeWnd_ClickCompose"),
                                  on_show("77", "Delay_ClickTips")}},
        {"GoodsComposeWnd_ClickCompose", {rect("102/286/28611", 100), clear("GoodsComposeWnd"),
                                          click("OnWorkSkill_Close")}},
    }}},
    {"equipment tempering", "cuilian", "OnWorkSkill", on_accept_show(1179, "102/282", "EquipAdvance"), {{
        {"EquipAdvance_Open", {take_flag(), rect2("102/10210/3", 100, 10, -10, 165, 90), clear(),
                               on_guide_event(enFreshmanHelpEvent_EquipAdvance_AddEquip,
                                              "EquipAdvanceWnd_ClickAdvance")}},
        {"EquipAdvanceWnd_ClickAdvance", {rect("102/282/28219", 100), clear(), click("OnWorkSkill_Close")}},
    }}},
    // The end of the gem, goods compose and tempering chains.
    {"closing the crafting window", "", "OnWorkSkill", by_host(), {{
        {"OnWorkSkill_Close", {rect("102/10202", 100), clear()}},
    }}},
    // Shown by the strengthening, gem and goods compose chains when the goods tooltip opens: the
    // timer polls until the tooltip is on screen (a second start restarts it).
    {"the goods tooltip's use button", "", "OnClick_Tips", by_host(), {{
        {"Delay_ClickTips", {start_timer("OnClick_Tips", 1169, 500)}},
        {"OnClick_Tips", {if_visible("77"), rect("77/4", 100), clear(), stop_timer("OnClick_Tips", 1169)}},
    }}},
    {"demon-slayer token", "chumo", "Chumo", on_accept_show(1425, "81", "OnActorMainWnd"), {{
        {"OnActorMainWnd_Open", {take_flag(), goods_rect(21003), clear(), on_show("77", "Chumo_DelayClickTips")}},
        {"Chumo_DelayClickTips", {start_timer("Chumo_ClickUse", 1425, 500)}},
        {"Chumo_ClickUse", {rect("77/4", 100), clear(), click("ChumoWnd_Close"), stop_timer("Chumo_ClickUse", 1425)}},
        {"ChumoWnd_Close", {rect("81/81004", 100), clear()}},
    }}},
    {"auto-battle confirmation", "guaji", "Guaji_OnMsgBoxShow", on_accept_show(1423, "730", "Guaji_OnMsgBoxShow"), {{
        {"Guaji_OnMsgBoxShow", {take_flag(), rect("730/0", 100), clear()}},
    }}},
    {"cultivation skills", "xiuweijineng", "XiuWeiJiNengWnd", on_accept_show(2504, "95/97", "XiuWeiJiNengWnd"), {{
        {"XiuWeiJiNengWnd_OnOpen", {take_flag(), rect("95/97/97100/971001/0/0", 10), clear(),
                                    click("LearnXiuweiSkill_Guid_1")}},
        {"LearnXiuweiSkill_Guid_1", {rect("95/97/97017", 10), clear()}},
    }}},
    {"cultivation realm", "xiuweijingjie", "XiuWeiJiNengWnd", on_accept_show(2504, "95/98", "XiuWeiJingJieWnd"), {{
        {"XiuWeiJingJieWnd_OnOpen", {take_flag(), call("XiuWeiJingJieWnd_Click")}},
        {"XiuWeiJingJieWnd_Click", {rect("95/98/9807", 10), clear(), click("LearnXiuweiSkill_Guid_2")}},
        {"LearnXiuweiSkill_Guid_2", {rect("95/95000", 10), clear()}},
    }}},
    {"clans", "gonghui", "Relation", armed_by("OnGongHuiOpen_SetFlag", 0, "360", "Relation"), {{
        {"Relation_Open", {take_flag(), rect("360/36000/4", 100), clear(), click("Relation_ClickCreate")}},
        {"Relation_ClickCreate", {rect("1041/104110", 100), clear()}},
    }}},
    // Turns the special shop main window to its special shop page; no highlight, no clearing.
    {"special shop page", "shengong", "", armed_by("OnShenGongShop_SetFlag", 1182, "1032", "ShenGong"), {{
        {"OnShenGongWnd_FirstOpen", {take_flag(), window_event(1032, 82005, 0, 0)}},
    }}},
    // No steps here: the activity centre's show handler takes the flag and opens its guide tab.
    {"activity centre", "activity", "", on_accept(1145), {}},
    // The chains without a flag start at every show of their window for the rest of the process.
    {"skill learning", "", "LearnSkillGuid", on_accept_bind(95, {1409, 1410, 1411, 1412}), {{
        {"LearnSkill_Start", {if_visible("95/90/90029/90025/1/0"), if_task_open(1409, 1410, 1411, 1412),
                              rect("95/90/90029/90025/1/0", 10), clear(), click("LearnSkill_Guid_1")}},
        {"LearnSkill_Guid_1", {rect("95/90/90017", 10), clear(), click("LearnSkill_Guid_2")}},
        {"LearnSkill_Guid_2", {rect("95/95000", 10), clear(), click("OnContinueTask")}},
    }}},
    {"friends", "", "UseAddFriend", on_accept_bind(998, {1418}), {{
        {"AddFriend_Start", {rect("998/99806", 10), clear()}},
    }}},
    {"money tree", "", "MoneyTree", on_accept_bind(971, {1420}), {{
        {"MoneyTree_Start", {if_task_open(1420), rect("971/97105", 10), clear(), click("MoneyTree_OnClickClose")}},
        {"MoneyTree_OnClickClose", {rect("971/97104", 10), clear(), click("MoneyTree_OnFinish")}},
        {"MoneyTree_OnFinish", {call("OnContinueTask")}},
    }}},
    // No clearing triggers: the chain ends at whichever of its end events comes first, which
    // removes the highlight and drops the other pending triggers of the group.
    {"new mail", "", "", by_host(), {{
        {"OnGet_New_Email", {show_window(81), hide_window(1015), rect("81/81005/1", 15),
                             on_show("81/83", "OnActorMain_Email", "NewEmail"),
                             on_hide("81", "OnEmailWnd", "NewEmail")}},
        {"OnActorMain_Email", {rect("81/83/83034", 15), on_show("1015", "OnEmailWnd", "NewEmail"),
                               on_hide("81/83", "OnEmailWnd", "NewEmail")}},
        {"OnEmailWnd", {unhighlight(), drop_group("NewEmail"), show_window(1015)}},
    }}},
    {"the tracker hint and the clearing step", "", "OnFinishTask", by_host(), {{
        {"OnContinueTask", {rect2("70/7004/70040", 100, 0, 0, 180, 70), clear()}},
        {kRemoveHelpEffect, {unhighlight()}},
    }}},
};

// The one-step hints of the task hooks, run like chain steps (they are no globals of their own).
constexpr Chain kHints{};
constexpr Step kAcceptHint{{}, {rect2("70/7004/70040", 100, -8, -5, 200, 70), clear("OnAcceptTask")}};
constexpr Step kFinishHint{{}, {rect2("70/7004/70040", 100, -8, -5, 200, 70), clear("OnFinishTask")}};
constexpr Step kFinishTalkHint{{}, {rect("460/46006/4600602", 100), clear("FreshmanHelpFinishTask")}};
constexpr Step kFunctionOpenHint{{}, {rect("1089/108904", 100), clear("OnClickNewFunctionGuid")}};
// The welcome guide registers its click trigger before its clearing trigger.
constexpr Step kWelcomeGuide{{}, {show_window(1090), rect("1090/109001", 100), click("OnContinueTask"),
                                  clear("Welcome")}};
// clang-format on

struct Located {
  const Chain* chain = nullptr;
  const Step* step = nullptr;
};

constexpr Located locate(std::string_view name) {
  for (const Chain& c : kChains)
    for (const Step& s : c.steps)
      if (!s.name.empty() && s.name == name) return {&c, &s};
  return {};
}

constexpr const Chain* chain_armed_by(std::string_view hook) {
  for (const Chain& c : kChains)
    if (c.start.hook == hook) return &c;
  return nullptr;
}

// What a row may say: every trigger and call names a step of the table, a flag test stands in a
// chain with a flag, a clearing trigger has a group, a click on "the highlighted control" follows
// a highlight, and nothing follows the end of a row.
constexpr bool step_is_sound(const Chain& chain, const Step& step) {
  bool highlighted = false;
  bool ended = false;
  for (const Op& op : step.ops) {
    if (ended) {
      if (op.what != Do::End) return false;
      continue;
    }
    switch (op.what) {
      case Do::End: ended = true; break;
      case Do::TakeFlag:
      case Do::IfArmed:
        if (chain.flag.empty()) return false;
        break;
      case Do::Rect:
      case Do::Rect2: highlighted = true; break;
      case Do::Clear:
        if (op.group.empty() && chain.clear_group.empty()) return false;
        break;
      case Do::Click:
        if (op.path.empty() && !highlighted) return false;
        [[fallthrough]];
      case Do::Show:
      case Do::Hide:
      case Do::GuideEvent:
      case Do::Call:
        if (!locate(op.name).step) return false;
        break;
      default: break;
    }
  }
  return true;
}

constexpr bool table_is_sound() {
  for (const Chain& c : kChains) {
    bool ended = false;
    for (const Step& s : c.steps) {
      if (s.name.empty()) {
        ended = true;
        continue;
      }
      if (ended || locate(s.name).step != &s || !step_is_sound(c, s)) return false;
    }
    if (c.start.arm != Arm::Nothing && c.steps[0].name.empty()) return false;
    if (!c.start.hook.empty() && chain_armed_by(c.start.hook) != &c) return false;
  }
  for (const Step* s : {&kAcceptHint, &kFinishHint, &kFinishTalkHint, &kFunctionOpenHint, &kWelcomeGuide})
    if (!step_is_sound(kHints, *s)) return false;
  return true;
}
static_assert(table_is_sound(), "a guidance row names a step the table lacks, or breaks a row rule");

constexpr std::size_t count_steps() {
  std::size_t n = 0;
  for (const Chain& c : kChains)
    for (const Step& s : c.steps)
      n += s.name.empty() ? 0 : 1;
  return n;
}

// Every step with its chain, in table order: each becomes the global of its name.
constexpr auto kStepIndex = [] {
  std::array<Located, count_steps()> out{};
  std::size_t i = 0;
  for (const Chain& c : kChains)
    for (const Step& s : c.steps)
      if (!s.name.empty()) out[i++] = {&c, &s};
  return out;
}();

// The rows the hooks run directly; a name the table lacks does not compile.
consteval Located required_step(std::string_view name) {
  const Located at = locate(name);
  if (!at.step) throw "the guidance table has no such step";
  return at;
}
constexpr Located kContinueTask = required_step("OnContinueTask");
static_assert(locate(kRemoveHelpEffect).step, "the clearing triggers name a step the table lacks");

}  // namespace table

namespace {

// ---- the task lists and the gift levels ---------------------------------------------------------

// Tasks whose acceptance points at the task tracker.
constexpr std::int64_t FreshHelp_Accept_taskID[] = {1401, 1403, 1402, 1404, 1405, 1406, 1407, 1408, 1413,
                                                    1414, 1415, 1416, 1417, 1419, 1420, 1421, 1422};
// Tasks whose completion points at the task tracker.
constexpr std::int64_t FreshHelp_Finish_taskID[] = {1400, 1401, 1403, 1404, 1405, 1406, 1407, 1408, 1413,
                                                    1414, 1415, 1416, 1417, 1418, 1421, 1422, 1423};
// Tasks whose hand-in dialogue points at its finish button.
constexpr std::int64_t FreshHelp_FinishTalk_taskID[] = {0,    1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407,
                                                        1408, 1409, 1410, 1411, 1412, 1413, 1414, 1415, 1416,
                                                        1417, 1418, 1419, 1420, 1421, 1422, 1423};
// Tasks during which the function-open window points at its own button.
constexpr std::int64_t FunctionGuid_taskID[] = {1402, 1409, 1410, 1411, 1412, 1414, 1418, 1419, 1421};
static_assert(std::size(FreshHelp_Accept_taskID) == 17 && std::size(FreshHelp_Finish_taskID) == 17 &&
              std::size(FreshHelp_FinishTalk_taskID) == 25 && std::size(FunctionGuid_taskID) == 9);

struct NewHandGift {
  host::GoodsId goods;
  std::int64_t level;
};
// The new-hand gifts and the level each opens at, lowest first.
constexpr NewHandGift tFleshManGift[] = {{29001, 10}, {29002, 20}, {29003, 30},
                                         {29004, 40}, {29005, 50}, {29006, 60}};

constexpr std::int64_t kKillObjective = 2;  // after the kills the hero walks on by himself
constexpr std::int64_t kWelcomeTask = 1400;
constexpr std::int64_t kWelcomeMap = 3;
constexpr std::int64_t kWelcomeBelowLevel = 20;

constexpr std::string_view kGiftWindowPath = "491";
constexpr std::string_view kFinishButtonPath = "460/46006/4600602";
constexpr std::string_view kFinishOtherPath = "460/46006/4600604";
constexpr std::string_view kSignIconPath = "2013/201301/819";
constexpr std::string_view kSignIconButtonPath = "2013/201301/819/81900";
constexpr std::string_view kSignFlash = "flashanim";
constexpr std::string_view kCraftingBagPath = "102/10204";
constexpr std::string_view kCraftingClearGroup = "OnWorkSkill";

template <std::size_t N>
constexpr bool listed(const std::int64_t (&list)[N], std::int64_t task) {
  return std::find(std::begin(list), std::end(list), task) != std::end(list);
}

bool any_task_open(host::IHost& host, std::span<const std::int64_t> tasks) {
  for (std::int64_t task : tasks)
    if (task != 0 && host.API_HaveTask(task) && !host.API_IsTaskComplete(task)) return true;
  return false;
}

GuideFlag guide_flag_of(const Value& v) {
  const std::int64_t n = v.to_integer("SetIsFreshHelpFlag: flag value");
  if (n != 0 && n != 1)
    throw ScriptError("SetIsFreshHelpFlag: a guide flag is 0 (armed) or 1 (done), got " + std::to_string(n));
  return static_cast<GuideFlag>(n);
}

}  // namespace

// ---- load-time work -----------------------------------------------------------------------------

void FreshHelp::load() {
  // Two pointers a body: small enough for the function to keep without a heap block of its own.
  for (const table::Located& at : table::kStepIndex) {
    global(at.step->name, [this, &at](const Args&) {
      run(*at.chain, *at.step);
    });
  }
  for (const table::Chain& chain : table::kChains) {
    if (chain.start.hook.empty()) continue;
    global(chain.start.hook, [this, &chain](const Args&) {
      arm(chain);
    });
  }

  global("GetIsFreshHelpFlag", [this](const Args& a) -> Value {
    const std::optional<GuideFlag> f = GetIsFreshHelpFlag(a[0].to_text_strict("GetIsFreshHelpFlag: key"));
    return f ? Value(static_cast<int>(*f)) : Value();
  });
  global("SetIsFreshHelpFlag", [this](const Args& a) {
    SetIsFreshHelpFlag(a[0].to_text_strict("SetIsFreshHelpFlag: key"), guide_flag_of(a[1]));
  });
  global("OnAcceptTask", [this](const Args& a) {
    OnAcceptTask(a[0].to_integer("OnAcceptTask: task id"));
  });
  global("OnFinishTask", [this](const Args& a) {
    // The objective kind matters only as the kill kind; a host that leaves it out means another.
    OnFinishTask(a[0].to_integer("OnFinishTask: task id"),
                 a[1].is_nil() ? 0 : a[1].to_integer("OnFinishTask: objective kind"));
  });
  global("FreshmanHelpFinishTask", [this](const Args& a) {
    FreshmanHelpFinishTask(a[0].to_integer("FreshmanHelpFinishTask: task id"));
  });
  global("OnWorkSkill_ShowItemRect", [this](const Args& a) {
    OnWorkSkill_ShowItemRect(a[0].to_integer("OnWorkSkill_ShowItemRect: goods id"));
  });
  global_action("OnClickNewFunctionGuid", [this] { OnClickNewFunctionGuid(); });
  global_action("On_ShowSystemWndGuide", [this] { On_ShowSystemWndGuide(); });
  global_action("On_ShowSignAnimate", [this] { On_ShowSignAnimate(); });
  global_action("OnLevelUp_FreshmanGiftTip", [this] { OnLevelUp_FreshmanGiftTip(); });
}

// ---- guide flags --------------------------------------------------------------------------------

std::optional<GuideFlag> FreshHelp::GetIsFreshHelpFlag(std::string_view key) const {
  auto it = IsFreshHelp_.find(key);
  if (it == IsFreshHelp_.end()) return std::nullopt;
  return it->second;
}

void FreshHelp::SetIsFreshHelpFlag(std::string_view key, GuideFlag value) {
  auto it = IsFreshHelp_.find(key);
  if (it != IsFreshHelp_.end())
    it->second = value;
  else
    IsFreshHelp_.emplace(std::string(key), value);
}

bool FreshHelp::take_armed_flag(std::string_view key) {
  auto it = IsFreshHelp_.find(key);
  if (it == IsFreshHelp_.end() || it->second != GuideFlag::Armed) return false;
  it->second = GuideFlag::Done;
  return true;
}

// ---- task hooks ---------------------------------------------------------------------------------

void FreshHelp::OnAcceptTask(std::int64_t task) {
  const bool gift_shown = host().API_IsWindowVisible(kGiftWindowPath);
  if (listed(FreshHelp_Accept_taskID, task) && !gift_shown) run(table::kHints, table::kAcceptHint);
  // A new hero enters the scene before task 1400 reaches it: its acceptance greets it instead.
  if (task == kWelcomeTask) {
    On_ShowSystemWndGuide();
    return;
  }
  for (const table::Chain& chain : table::kChains)
    if (chain.start.accepts(task)) arm(chain);
}

void FreshHelp::OnFinishTask(std::int64_t task, std::int64_t objective_kind) {
  if (!listed(FreshHelp_Finish_taskID, task) || objective_kind == kKillObjective) return;
  if (host().API_IsWindowVisible(kGiftWindowPath)) return;
  run(table::kHints, table::kFinishHint);
}

void FreshHelp::FreshmanHelpFinishTask(std::int64_t task) {
  if (!listed(FreshHelp_FinishTalk_taskID, task)) return;
  if (!host().API_IsWindowVisible(kFinishButtonPath) || !host().API_IsWindowVisible(kFinishOtherPath)) return;
  run(table::kHints, table::kFinishTalkHint);
}

void FreshHelp::OnClickNewFunctionGuid() {
  for (std::int64_t task : FunctionGuid_taskID) {
    if (!host().API_HaveTask(task)) continue;
    run(table::kHints, table::kFunctionOpenHint);
    return;
  }
}

void FreshHelp::OnContinueTask() {
  run(*table::kContinueTask.chain, *table::kContinueTask.step);
}

bool FreshHelp::run_step(std::string_view name) {
  const table::Located at = table::locate(name);
  if (!at.step) return false;
  run(*at.chain, *at.step);
  return true;
}

// ---- login and level-up -------------------------------------------------------------------------

void FreshHelp::On_ShowSystemWndGuide() {
  host::IHost& h = host();
  if (!h.core().getHero()) return;
  if (h.API_GetHeroMapID() != kWelcomeMap || h.API_GetHeroLevel() >= kWelcomeBelowLevel) return;
  if (h.API_HaveTask(kWelcomeTask))
    run(table::kHints, table::kWelcomeGuide);
  else
    OnContinueTask();
}

void FreshHelp::On_ShowSignAnimate() {
  host::IHost& h = host();
  host::IHero* hero = h.core().getHero();
  if (!hero) return;
  host::IXDate& clock = h.XDate();
  if (clock.IsSameDay(hero->GetCrtProp(host::enProp_Actor_Sign_Last_time), clock.GetCurrentVTime())) return;
  host::IWindow* icon = h.API_GetWindowByPath(kSignIconPath);
  const core::Ref<host::IAni> flash = icon ? find<host::IAni>(*icon, kSignFlash) : nullptr;
  if (!flash) return;
  flash->PlayAni(true);
  // Bound once on each button: function values bound on a window add up, and each login would
  // add another; a button the host built anew has none.
  host::IButton* button = host::CastToButton(h.API_GetWindowByPath(kSignIconButtonPath));
  if (!button || flash_stopper_on_.is(button)) return;
  on_click(*button, [this](const Event&) {
    // Found again at the click: the icon may have been rebuilt since the login.
    host::IWindow* at = host().API_GetWindowByPath(kSignIconPath);
    if (const core::Ref<host::IAni> ani = at ? find<host::IAni>(*at, kSignFlash) : nullptr) ani->PlayAni(false);
  });
  flash_stopper_on_ = hold(*button);
}

void FreshHelp::OnLevelUp_FreshmanGiftTip() {
  host::IHost& h = host();
  // The lowest gift held decides, though the gift window shows the highest one held.
  for (const NewHandGift& gift : tFleshManGift) {
    if (h.API_GetPacketGoodNum(gift.goods) < 1) continue;
    if (h.API_GetHeroLevel() >= gift.level) show_new_hand_gift_window();
    h.API_RemoveScreenEffect();
    return;
  }
}

void FreshHelp::show_new_hand_gift_window() {
  // The gift window belongs to the gifts feature: nothing shows until it publishes its window.
  const Value* published = rt().find_global(kNewHandGiftWindow);
  if (!published) return;
  auto* window = dynamic_cast<host::IWindow*>(published->if_object());
  if (!window)
    throw ScriptError(std::string(kNewHandGiftWindow) + " is not a window (got " +
                      std::string(published->kind_name()) + ")");
  window->SetVisible(true);
}

// ---- steps --------------------------------------------------------------------------------------

void FreshHelp::arm(const table::Chain& chain) {
  if (!chain.flag.empty()) SetIsFreshHelpFlag(chain.flag, GuideFlag::Armed);
  const table::Start& start = chain.start;
  const std::string_view first = chain.steps[0].name;
  switch (start.arm) {
    case table::Arm::Nothing: break;
    case table::Arm::ShowTrigger:
      host().API_RegisterWinTrigger(start.path, host::XWIN_EVENT_SHOW, first, true, start.group);
      break;
    case table::Arm::ShowHandler:
      // Bound by name, so it stays bound; a window the host lacks is skipped.
      if (host::IWindow* w = host().WndSystem().GetGameDesktop().FindWindowByID(start.window))
        bind(*w, host::XWIN_EVENT_SHOW, first);
      break;
  }
}

void FreshHelp::OnWorkSkill_ShowItemRect(std::int64_t goods) {
  host::IHost& h = host();
  host::IHero* hero = h.core().getHero();
  host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
  if (!bag) return;
  const host::UID uid = bag->FindGoods(goods);
  if (!uid) return;
  host::IItemViewBox* box = h.g_pGlobal().GetWorkSkillSystem().FindPacketItem(uid);
  host::IWindow* bag_control = h.API_GetWindowByPath(kCraftingBagPath);
  if (!box || !bag_control) return;
  const host::XRect item = box->GetWindowXRect();
  const host::XRect area = bag_control->GetWindowXRect();
  h.API_ShowWndRect2(kCraftingBagPath, 100, item.left - area.left, item.top - area.top, item.width,
                     item.height);
  h.API_RegisterEventTrigger(host::enFreshmanHelpEvent_GlobalMouseUp, table::kRemoveHelpEffect, true,
                             kCraftingClearGroup);
}

void FreshHelp::run(const table::Chain& chain, const table::Step& step) {
  using table::Do;
  host::IHost& h = host();
  std::string_view highlighted;
  for (const table::Op& op : step.ops) {
    const auto& n = op.num;
    switch (op.what) {
      case Do::End: return;
      case Do::TakeFlag:
        if (!take_armed_flag(chain.flag)) return;
        break;
      case Do::IfArmed:
        if (GetIsFreshHelpFlag(chain.flag) != GuideFlag::Armed) return;
        break;
      case Do::IfVisible:
        if (!h.API_IsWindowVisible(op.path)) return;
        break;
      case Do::IfEnabled: {
        const host::IButton* button = host::CastToButton(h.API_GetWindowByPath(op.path));
        if (!button || !button->IsEnabled()) return;
        break;
      }
      case Do::IfTaskOpen:
        if (!any_task_open(h, std::span(n).first(4))) return;
        break;
      case Do::Trace: h.API_Trace(op.path); break;
      case Do::Rect:
        h.API_ShowWndRect(op.path, static_cast<int>(n[0]), 0, 0, 0);
        highlighted = op.path;
        break;
      case Do::Rect2:
        h.API_ShowWndRect2(op.path, static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                           static_cast<int>(n[3]), static_cast<int>(n[4]));
        highlighted = op.path;
        break;
      case Do::GoodsRect: h.API_ShowGoodsRect(n[0], 10, 10, 0, 0); break;
      case Do::BagItem: {
        host::IHero* hero = h.core().getHero();
        const std::int64_t occupation = hero ? hero->GetCrtProp(host::enProp_Actor_Occupation) : 0;
        const bool sword_or_tao = occupation == host::enActorOccupation_SwordKnightErrant ||
                                  occupation == host::enActorOccupation_Tao;
        OnWorkSkill_ShowItemRect(sword_or_tao && n[1] != 0 ? n[1] : n[0]);
        break;
      }
      case Do::Clear:
        h.API_RegisterEventTrigger(host::enFreshmanHelpEvent_GlobalMouseUp, table::kRemoveHelpEffect, true,
                                   op.group.empty() ? chain.clear_group : op.group);
        break;
      case Do::Click:
        h.API_RegisterWinTrigger(op.path.empty() ? highlighted : op.path, host::XWIN_EVENT_CLICK, op.name,
                                 true, op.group);
        break;
      case Do::Show: h.API_RegisterWinTrigger(op.path, host::XWIN_EVENT_SHOW, op.name, true, op.group); break;
      case Do::Hide: h.API_RegisterWinTrigger(op.path, host::XWIN_EVENT_HIDE, op.name, true, op.group); break;
      case Do::GuideEvent:
        h.API_RegisterEventTrigger(static_cast<host::enFreshmanHelpEvent>(n[0]), op.name, true, op.group);
        break;
      case Do::Call: run_step(op.name); break;
      case Do::SetVisible: h.API_SetWindowVisible(n[0], n[1] != 0); break;
      case Do::Unhighlight: h.API_RemoveScreenEffect(); break;
      case Do::DropGroup: h.API_UnregisterAllWinTrigger(op.group); break;
      case Do::StartTimer: rt().start_timer(op.name, n[0], n[1]); break;
      case Do::StopTimer: rt().stop_timer(op.name, n[0]); break;
      case Do::WindowEvent: h.WndSystem().OnEvent(n[0], n[1], n[2], n[3]); break;
    }
  }
}

}  // namespace fl::guide

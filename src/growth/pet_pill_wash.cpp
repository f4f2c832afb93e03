/*
 * Runs two panels inside window 802: one turns pet cards from the bag into inner pills, the other
 * washes a pet's aptitudes and shows how they differ from the values before the wash. Loading
 * registers the reply routes, derives the card yields from the PeachPet table, then builds the
 * panels and publishes the handlers under the names their controls are bound to. In the refining
 * panel the boxes hold the state: their properties identify the card and their highlight is the
 * selection that the estimate and the request read back. In the washing panel a reply stores the
 * old values in history_ under the pet's uid text, and the presence of that record decides between
 * the wash button and the keep and revert pair. The buttons just send requests; the panels are
 * redrawn when the replies arrive.
 */
#include "growth/pet_pill_wash.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/image_numeral.h"
#include "core/number_text.h"
#include "growth/peach_pet.h"

namespace fl::growth {

namespace {

// The bounds that the saturated arithmetic below clamps to; the upper one also caps the difference
// shown in a washing row.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// ---- the refining panel's tables ----------------------------------------------------------------

// Inner pills per card by the card's quality; qualities 4 and 5 yield the same.
constexpr std::int64_t kPillsByQuality[] = {1, 10, 30, 600, 3000, 3000};

// The foreground effect of a rare card's box by growth grade (none for the other grades).
std::int64_t rare_effect(std::int64_t grade) noexcept {
  switch (grade) {
    case host::enPetGrowth_NonSuch: return 410000;
    case host::enPetGrowth_Perfect: return 440000;
    default: return 0;
  }
}

// A threshold, not a match on the two grades of rare_effect: a higher grade without an effect
// number would still count as rare and still raise the warning in refine.
bool rare(std::int64_t grade) noexcept {
  return grade >= host::enPetGrowth_NonSuch;
}

// The handlers the panel binds by name.
constexpr std::string_view kOnPillShow = "pet_pill_wash_pill_on_show";
constexpr std::string_view kOnPillHide = "pet_pill_wash_pill_on_hide";
constexpr std::string_view kOnRefine = "pet_pill_wash_pill_on_btnpill";
constexpr std::string_view kOnWarning = "pet_pill_wash_pill_on_msgbox_pill";
constexpr std::string_view kOnBoxDown = "pet_pill_wash_pill_on_vb_mousedown";
constexpr std::string_view kOnBoxUp = "pet_pill_wash_pill_on_vb_mouseup";
constexpr std::string_view kOnBoxDouble = "pet_pill_wash_pill_on_vb_dbclk";

// The card box's properties.
constexpr std::string_view kMstProp = "mstid";
constexpr std::string_view kGoodsProp = "goodsid";
constexpr std::string_view kGrowthProp = "growth";

constexpr std::string_view kEstimateHead = "炼化后可得内丹";
constexpr std::string_view kEstimateTail = "个";
constexpr std::string_view kNoneSelected = "没有选中伙伴卷轴，炼化未进行";
constexpr std::string_view kNoCards = "没有可炼化的伙伴卷轴，炼化未进行";

constexpr host::XColor kYellow{255, 255, 0};
constexpr host::XColor kRed{255, 0, 0};
constexpr host::XColor kWhite{255, 255, 255};

// ---- the washing panel's tables -----------------------------------------------------------------

constexpr std::string_view kOnWashShow = "pet_pill_wash_wash_on_show";
constexpr std::string_view kOnWashHide = "pet_pill_wash_wash_on_hide";
constexpr std::string_view kOnSwitchPet = "pet_pill_wash_wash_on_switch_pet";
constexpr std::string_view kOnWash = "pet_pill_wash_wash_on_btnwash";
constexpr std::string_view kOnKeep = "pet_pill_wash_wash_on_btnconfirm";
constexpr std::string_view kOnRevert = "pet_pill_wash_wash_on_btnrevert";
constexpr std::string_view kOnLeft = "pet_pill_wash_wash_on_btn_left";
constexpr std::string_view kOnRight = "pet_pill_wash_wash_on_btn_right";

// An aptitude: the pet's property, the average and limit fields of its monster record, and the
// names of its row's controls.
struct Aptitude {
  host::enProp prop;
  // Pointers to members let refresh_wash read the average and the limit of each aptitude from one
  // monster record in a single loop.
  std::int64_t host::MonsterConfig::*average;
  std::int64_t host::MonsterConfig::*limit;
  std::string_view bar, change, rise, fall;
};
constexpr Aptitude kAptitudes[] = {
    {host::enProp_NPC_Aptitude_Attack, &host::MonsterConfig::nAptitude_A,
     &host::MonsterConfig::nAptitude_A_Max, "外功资质进度条", "外功资质增长值", "外功资质上升箭头",
     "外功资质下降箭头"},
    {host::enProp_NPC_Aptitude_Defence, &host::MonsterConfig::nAptitude_D,
     &host::MonsterConfig::nAptitude_D_Max, "外防资质进度条", "外防资质增长值", "外防资质上升箭头",
     "外防资质下降箭头"},
    {host::enProp_NPC_Aptitude_Magic, &host::MonsterConfig::nAptitude_M,
     &host::MonsterConfig::nAptitude_M_Max, "内法资质进度条", "内法资质增长值", "内法资质上升箭头",
     "内法资质下降箭头"},
    {host::enProp_NPC_Aptitude_ResistMagic, &host::MonsterConfig::nAptitude_RM,
     &host::MonsterConfig::nAptitude_RM_Max, "内防资质进度条", "内防资质增长值", "内防资质上升箭头",
     "内防资质下降箭头"},
    {host::enProp_NPC_Aptitude_HP, &host::MonsterConfig::nAptitude_HP, &host::MonsterConfig::nAptitude_HP_Max,
     "气血资质进度条", "气血资质增长值", "气血资质上升箭头", "气血资质下降箭头"},
};
// WashRecord::before[i] belongs to kAptitudes[i], so the two must have the same length. The order
// of the table fixes that index for on_wash_pet and refresh_wash, and, shifted by one, for rows_.
static_assert(std::size(kAptitudes) == std::tuple_size_v<decltype(WashRecord::before)>);
constexpr std::string_view kTotalRow[] = {"总资质进度条", "总资质增长值", "总资质上升箭头", "总资质下降箭头"};

// The race text keys by the pet's race (1 to 4).
constexpr std::string_view kRaceKeys[] = {"@misc_npc_race_type_demon", "@misc_npc_race_type_ghost",
                                          "@misc_npc_race_type_immortal", "@misc_npc_race_type_human"};

// Races count from 1 and the array from 0, so race 2 reads kRaceKeys[1], the ghost key. Any other
// number gives an empty text instead of reading outside the array.
std::string_view race_key(std::int64_t race) noexcept {
  return race >= 1 && race <= 4 ? kRaceKeys[race - 1] : std::string_view();
}

std::string_view sex_icon(std::int64_t sex) noexcept {
  switch (sex) {
    case host::enCreatureSex_Male: return "Pet/chong_wu~_yang.png";
    case host::enCreatureSex_Female: return "Pet/chong_wu~_yin.png";
    default: return "";
  }
}

// ---- numbers ------------------------------------------------------------------------------------

std::int64_t saturated_sum(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
  // the direction: kMax + 1 gives kMax, kMin + (-1) gives kMin.
  return b < 0 ? kMin : kMax;
}

std::int64_t saturated_product(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t out = 0;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  // An overflowing product has no zero factor, so comparing the signs is enough: equal signs clamp
  // to the top, different signs to the bottom.
  return (a < 0) == (b < 0) ? kMax : kMin;
}

// A pet's uid as the text the server writes it in: its decimal digits, as `UID::ToString` writes
// them, held inline so a refresh allocates nothing.
class UidText {
 public:
  explicit UidText(host::UID uid) noexcept {
    size_ = static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, uid.value).ptr - text_);
  }
  // The view points into this object and must not outlive it. A temporary is enough for a map
  // lookup, because it lives until the full expression ends.
  std::string_view view() const noexcept { return {text_, size_}; }

 private:
  // A 64-bit number takes at most 20 characters, so the conversion always has room. No terminator
  // is written; the length is kept in size_.
  char text_[24];
  std::size_t size_ = 0;
};

// Whether a text is a uid as `UID::ToString` writes one: the decimal digits of a 64-bit id, without
// a sign or a leading zero.
bool uid_text(std::string_view text) noexcept {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "4294967396101" passes. "12a" stops before its end, "007" fails the leading-zero test while
  // "0" passes, and a number beyond 64 bits comes back as an error. A looser test would admit keys
  // that UidText never produces, and no lookup by a pet's uid would find those records.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
         (text.front() != '0' || text.size() == 1);
}

// A wash reply's history record: the pet's uid text and its values before the wash ("data" absent
// or {} counts as no entries).
struct WashHistory {
  // The view does not own its text; store_record copies it when it becomes a key of the history.
  std::string_view uid;
  std::optional<core::MsgList> data;
};
constexpr auto kWashHistory = core::row_reader<WashHistory>(core::required("uid", &WashHistory::uid),
                                                            core::optional("data", &WashHistory::data));

// One value before the wash: a property id and its value.
struct WashEntry {
  std::int64_t propid = 0;
  std::int64_t val = 0;
};
constexpr auto kWashEntry = core::row_reader<WashEntry>(core::required("propid", &WashEntry::propid),
                                                        core::required("val", &WashEntry::val));

}  // namespace

// ---- messages -----------------------------------------------------------------------------------

// The wash sample's aptitudes: attack and HP.
static_assert(host::enProp_NPC_Aptitude_Attack == 47 && host::enProp_NPC_Aptitude_HP == 51);

const core::Route<PetPillWash> PetPillWash::kRoutes[] = {
    {"inner_pill_op", &PetPillWash::on_inner_pill_op,
     R"({"module":"PetCultivate","msg_code":"inner_pill_op","msg":"炼化成功，获得内丹1802个","msgtype":1})"},
    {"wash_pet", &PetPillWash::on_wash_pet,
     R"({"module":"PetCultivate","msg_code":"wash_pet","history":{"uid":"4294967396101","data":[)"
     R"({"propid":47,"val":1200},{"propid":51,"val":1500}]}})"},
    {"wash_confirm", &PetPillWash::on_wash_confirm,
     R"({"module":"PetCultivate","msg_code":"wash_confirm","pet_index":0,"ok":true,"msg":"保存成功"})"},
};

// ---- load ---------------------------------------------------------------------------------------

void PetPillWash::load() {
  routes(kModule, kRoutes);
  global_msg_handler("pet_pill_wash_msg_handler", kModule);

  // The yields by goods id: every entry of the groups of quality 0 to 5, a later group's holding.
  for (const PetGroup& group : PeachPet::tbl_pill_pet()) {
    const std::int64_t pills = pills_per_card(group.pinzhi);
    // A yield of 0 means the group's quality lies outside the table, so its cards get no entry and
    // yield_of answers 0 for them as well.
    if (pills == 0) continue;
    for (const PetEntry& e : group.pets) {
      auto at =
          std::find_if(yields_.begin(), yields_.end(), [&](const auto& y) { return y.first == e.gdsid; });
      if (at == yields_.end())
        yields_.emplace_back(e.gdsid, pills);
      else
        at->second = pills;
    }
  }
  // yield_of searches by halving, so the sort has to come after the last insertion. Until here the
  // list is unsorted, which is why the loop above searches it linearly.
  std::sort(yields_.begin(), yields_.end());

  host::IWindow* pet_wnd = host().WndSystem().GetGameDesktop().FindWindowByID(kPetWnd);
  if (!pet_wnd)
    throw ScriptError("pet_pill_wash: the pet window 802 is missing, so its panels cannot be built");
  build_pill_panel(*pet_wnd);
  build_wash_panel(*pet_wnd);
  publish_pill_globals();
  publish_wash_globals();
}

core::Ref<host::IWindow> PetPillWash::panel_in(host::IWindow& pet_wnd, host::WindowId id) {
  // Looked up and built only among the pet window's children: id 1090 also names the welcome
  // window on the desktop, which is not ours.
  if (host::IWindow* panel = pet_wnd.FindWindowByID(id)) return hold(*panel);
  return create_window(kLayout, id, pet_wnd);
}

void PetPillWash::build_pill_panel(host::IWindow& pet_wnd) {
  pill_ = panel_in(pet_wnd, kPillPanel);
  scroll_ = need<host::IScrollMgr>(pill_, "滚动管理");
  // The card row is looked up inside the scroll manager, which is also kept because refresh_pill
  // hands it to the boxes.
  boxes_ = need<host::IViewBoxMgr>(scroll_, "伙伴图标管理器");
  pills_now_ = need<host::ILabel>(pill_, "当前内丹数");
  pills_estimate_ = need<host::ILabel>(pill_, "可得内丹数");
  bind(*need<host::IButton>(pill_, "炼化按钮"), host::XWIN_EVENT_CLICK, kOnRefine);
  bind(*pill_, host::XWIN_EVENT_SHOW, kOnPillShow);
  bind(*pill_, host::XWIN_EVENT_HIDE, kOnPillHide);
}

void PetPillWash::build_wash_panel(host::IWindow& pet_wnd) {
  wash_ = panel_in(pet_wnd, kWashPanel);
  pet_name_ = need<host::ILabel>(wash_, "伙伴名");
  race_ = need<host::ILabel>(wash_, "种族值");
  level_ = need<host::ILabel>(wash_, "伙伴等级");
  wash_pills_ = need<host::ILabel>(wash_, "当前内丹数");
  sex_ = need<host::IStaticBitmap>(wash_, "性别");
  power_ = need<host::IHtml>(wash_, "战斗力值");
  switch_ = need<host::IPetSwitch>(wash_, "伙伴预览");
  ingot_wash_ = need<host::ICheckBox>(wash_, "至尊洗髓");
  wash_button_ = need<host::IButton>(wash_, "洗髓按钮");
  keep_button_ = need<host::IButton>(wash_, "确定按钮");
  revert_button_ = need<host::IButton>(wash_, "还原按钮");
  auto row_of = [this](std::string_view bar, std::string_view change, std::string_view rise,
                       std::string_view fall) {
    return AptRow{need<host::IProgressBar>(wash_, bar), need<host::ILabel>(wash_, change),
                  need<host::IWindow>(wash_, rise), need<host::IWindow>(wash_, fall)};
  };
  // Row 0 is the total and row i + 1 belongs to kAptitudes[i], so attack is row 1 and HP row 5.
  // refresh_wash fills the rows with the same shift.
  rows_[0] = row_of(kTotalRow[0], kTotalRow[1], kTotalRow[2], kTotalRow[3]);
  for (std::size_t i = 0; i < std::size(kAptitudes); ++i)
    rows_[i + 1] = row_of(kAptitudes[i].bar, kAptitudes[i].change, kAptitudes[i].rise, kAptitudes[i].fall);

  bind(*wash_, host::XWIN_EVENT_SHOW, kOnWashShow);
  bind(*wash_, host::XWIN_EVENT_HIDE, kOnWashHide);
  add_pet_switch(*switch_, kOnSwitchPet);
  bind(*wash_button_, host::XWIN_EVENT_CLICK, kOnWash);
  bind(*keep_button_, host::XWIN_EVENT_CLICK, kOnKeep);
  bind(*revert_button_, host::XWIN_EVENT_CLICK, kOnRevert);
  bind(*need<host::IButton>(wash_, "左箭头"), host::XWIN_EVENT_CLICK, kOnLeft);
  bind(*need<host::IButton>(wash_, "右箭头"), host::XWIN_EVENT_CLICK, kOnRight);
}

void PetPillWash::publish_pill_globals() {
  global_action(kOnPillShow, [this] { refresh_pill(); });
  // Nothing has to be undone when the panel hides, but the panel binds this name, so an empty
  // handler answers it.
  global_action(kOnPillHide, [] {});
  global_action(kOnRefine, [this] { refine(true); });
  // The yes collects the selection afresh: the warning names no card, so a change meanwhile counts.
  box_callback(kOnWarning, [this](const core::BoxAnswer& b) {
    // Passing false skips the rare check; with true the same warning would come up again after
    // each yes. Any other button ends the matter with nothing sent.
    if (b.button == host::WE_AW_MSGYES) refine(false);
  });
  // Remembers where the press began, so that on_box_mouse_up can tell a click from a drag.
  global_action(kOnBoxDown, [this] { mouse_down_ = host().WndSystem().GetGameDesktop().GetMouseXY(); });
  global(kOnBoxUp, [this](const Args& a) { on_box_mouse_up(a); });
  // The monster id comes from the property that refresh_pill wrote on the box, after card_box has
  // checked that the box belongs to the card row.
  global(kOnBoxDouble, [this](const Args& a) { pet_preview(card_box(a).GetPropertyInt32(kMstProp)); });
  global("api_pet_preview",
         [this](const Args& a) { pet_preview(a[0].to_integer("api_pet_preview: monster id")); });
  global("OnBuyPetClassLevelGoods", [this](const Args& a) {
    // Nil arguments are let through; the first other value throws before the event goes out.
    for (const Value& v : a)
      if (!v.is_nil())
        throw ScriptError("OnBuyPetClassLevelGoods takes no arguments (got " + std::string(v.kind_name()) +
                          ")");
    host().WndSystem().OnEvent(kPetWnd, kClassLevelGoodsEvent, host::INVALID_GOODS_ID, 0);
  });
}

void PetPillWash::publish_wash_globals() {
  // The show handler only has the switch check its pet index. The rows are filled by refresh_wash,
  // which is published for the switch's own event below.
  global_action(kOnWashShow, [this] { switch_->CheckCurPetIndex(); });
  global_action(kOnWashHide, [] {});
  global_action(kOnSwitchPet, [this] { refresh_wash(); });
  global_action(kOnWash, [this] { request_wash(WashRequest::Wash); });
  global_action(kOnKeep, [this] { request_wash(WashRequest::Keep); });
  global_action(kOnRevert, [this] { request_wash(WashRequest::Revert); });
  global_action(kOnLeft, [this] { switch_->SwitchToNext(true); });
  global_action(kOnRight, [this] { switch_->SwitchToNext(false); });
  // Drops the records of all pets at once. A panel already in view keeps its rows and buttons
  // until the next refresh_wash.
  global_action("api_clear_wash_history", [this] { history_.clear(); });
  global("api_round_number", [](const Args& a) {
    return Value(round_number(a[0].to_number("api_round_number: number"),
                              a[1].to_integer("api_round_number: count of decimals")));
  });
  global("api_get_pet_apt_color", [this](const Args& a) {
    const host::XColor c = aptitude_color(a[0].to_number("api_get_pet_apt_color: average"),
                                          a[1].to_number("api_get_pet_apt_color: value"));
    return results(c.r, c.g, c.b);
  });
}

// ---- replies ------------------------------------------------------------------------------------

void PetPillWash::show_reply_message(const core::Msg& msg) const {
  const std::optional<std::string_view> text = core::optional_field<std::string_view>(msg, "msg");
  // A reply may come without a text; then nothing is shown and the calling handler carries on with
  // its own work.
  if (!text || text->empty()) return;
  // A reply that names no display type is shown as a floating message.
  const int type = core::optional_field<int>(msg, "msgtype").value_or(host::enSysMsgDisplayType_Float);
  // The server names the display, so its type goes to the host as it came.
  if (type == host::enSysMsgDisplayType_MsgBox)
    host().API_ShowMessageBox(*text, "", host::MB_STYLE_ONE_BUTTON);
  else
    host().API_ShowSystemMessage(static_cast<host::enSysMsgDisplayType>(type), *text);
}

void PetPillWash::on_inner_pill_op(const core::Msg& msg) {
  show_reply_message(msg);
  // The pills and the cards left are read afresh from the hero, not from the reply. The rebuild
  // also drops the current selection.
  refresh_pill();
}

void PetPillWash::on_wash_pet(const core::Msg& msg) {
  show_reply_message(msg);
  if (const std::optional<core::Msg> history = core::optional_field<core::Msg>(msg, "history")) {
    // Read whole before anything is kept: a bad entry leaves every pet's history as it was.
    WashHistory read;
    kWashHistory.read(*history, read);
    WashRecord record;
    // Kept apart from the values, because an old value of 0 must count as seen too.
    std::array<bool, std::size(kAptitudes)> seen{};
    WashEntry entry;
    if (read.data) {
      for (const core::Msg row : *read.data) {
        kWashEntry.read(row, entry);
        // The total takes in the value of each entry, also one whose property id matches no
        // aptitude. With the sample of kRoutes, 1200 for property 47 and 1500 for 51, the total
        // becomes 2700, before[0] 1200 and before[4] 1500.
        record.total = saturated_sum(record.total, entry.val);
        for (std::size_t i = 0; i < std::size(kAptitudes); ++i) {
          if (kAptitudes[i].prop != entry.propid || seen[i]) continue;
          record.before[i] = entry.val;  // the first entry of an aptitude counts
          seen[i] = true;
        }
      }
    }
    // Stored even when the history brought no entries: the mere presence of a record makes
    // refresh_wash offer keep and revert.
    store_record(read.uid, record);
  }
  // Must follow the store, so that the rows and buttons see the new record. It redraws the pet
  // selected now, which need not be the pet the reply was about.
  refresh_wash();
}

void PetPillWash::store_record(std::string_view uid, const WashRecord& record) {
  if (!uid_text(uid)) {
    // Only the decimal text of a 64-bit id can name a pet; anything else would be kept for nothing.
    const std::string_view shown = uid.substr(0, 32);
    // The trace quotes at most 32 characters and marks a cut with dots. A valid uid has at most 20
    // digits, so the limit only shortens texts that are wrong anyway.
    trace_error("PetCultivate/wash_pet: the history's uid \"" + std::string(shown) +
                (shown.size() < uid.size() ? "...\"" : "\"") + " names no pet; the record is dropped");
    return;
  }
  // Known pets are updated before the limit is tested, so a full history still takes a newer wash
  // of a pet it already holds.
  if (auto at = history_.find(uid); at != history_.end()) {
    at->second = record;
    return;
  }
  // At the limit a new pet is turned away and no older record is evicted, so a choice that is
  // still open for another pet is not lost.
  if (history_.size() >= kMaxHistory) {
    trace_error("PetCultivate/wash_pet: the wash history holds " + std::to_string(kMaxHistory) +
                " pets; the record of pet " + std::string(uid) + " is dropped");
    return;
  }
  history_.emplace(std::string(uid), record);
}

void PetPillWash::on_wash_confirm(const core::Msg& msg) {
  show_reply_message(msg);
  const std::optional<std::int64_t> index = core::optional_field<std::int64_t>(msg, "pet_index");
  // Without an index the reply is no more than a message: no record is touched and the panel is
  // not redrawn.
  if (!index) return;
  const bool ok = core::optional_field<bool>(msg, "ok").value_or(false);
  host::IPet* pet = host().petutil().GetPetByIndex(*index);
  if (!pet) return;
  // Keep and revert both go out as wash_confirm, and success settles the wash either way, so the
  // record goes. When ok is false or absent the record stays and the choice remains open.
  if (ok) {
    if (auto at = history_.find(UidText(pet->GetUID()).view()); at != history_.end()) history_.erase(at);
  }
  refresh_wash();
}

// Gives null when the pet has no open wash. The pointer leads into history_, so it must not be
// kept across a change to the map.
const WashRecord* PetPillWash::wash_record(std::string_view uid) const {
  auto at = history_.find(uid);
  return at == history_.end() ? nullptr : &at->second;
}

// ---- refining -----------------------------------------------------------------------------------

std::int64_t PetPillWash::pills_per_card(int quality) noexcept {
  // Quality 3 gives 600; -1 or 6 gives 0, which load and yield_of treat as no yield.
  return quality >= 0 && quality < static_cast<int>(std::size(kPillsByQuality)) ? kPillsByQuality[quality]
                                                                                : 0;
}

// The list is cleared and refilled in place, so the caller's vector keeps its capacity from one
// refresh to the next.
void PetPillWash::cards_in(host::IPacketPart& bag, std::vector<PillCard>& out) {
  // Quality by quality, lowest first, each group and its entries in the table's order: a stable
  // order by quality without a sort's scratch buffer.
  out.clear();
  const std::span<const PetGroup> groups = PeachPet::tbl_pill_pet();
  for (int quality = 0; quality < static_cast<int>(std::size(kPillsByQuality)); ++quality) {
    for (const PetGroup& group : groups) {
      if (group.pinzhi != quality) continue;
      for (const PetEntry& e : group.pets) {
        const std::int64_t count = bag.GetDestroyNumByGoodsID(e.gdsid);
        // Cards the bag does not hold are left out, so the length of the list is the number of
        // boxes that refresh_pill needs.
        if (count > 0) out.push_back(PillCard{e.mst, e.gdsid, count, quality});
      }
    }
  }
}

std::int64_t PetPillWash::yield_of(host::GoodsId goods) const noexcept {
  auto at = std::lower_bound(yields_.begin(), yields_.end(), goods,
                             [](const auto& y, host::GoodsId g) { return y.first < g; });
  // The search stops at the first id not below the one asked for, so the id must still be
  // compared: with entries 10 and 30, asking for 20 lands on 30 and has to give 0.
  return at != yields_.end() && at->first == goods ? at->second : 0;
}

void PetPillWash::refresh_pill() {
  host::IHero* hero = host().core().getHero();
  // Without a hero or a bag the panel stays as it was.
  if (!hero) return;
  host::IPacketPart* bag = hero->GetPacketPart();
  if (!bag) return;
  pills_now_->setText(core::NumberText(hero->GetCrtProp(host::enProp_Actor_InnerPill)));
  cards_in(*bag, cards_);

  host::IViewBoxMgr& boxes = *boxes_;
  const int want = static_cast<int>(cards_.size());  // the table holds a few hundred cards at most
  const int have = boxes.GetSize();
  // Only the difference is added or removed: going from 5 boxes to 8 appends 3, going back deletes
  // 3. The surviving boxes are reused, so the loop below has to overwrite all that the former card
  // left on them.
  if (have < want) boxes.AppendViewBoxs(want - have);
  if (have > want) boxes.DeleteViewBoxs(have - want);
  if (!cards_.empty()) {
    // The handlers are bound on the row's manager, not box by box; card_box later settles which
    // box an event came from.
    bind(boxes, host::XWIN_EVENT_MOUSEDOWN, kOnBoxDown);
    bind(boxes, host::XWIN_EVENT_MOUSEUP, kOnBoxUp);
    bind(boxes, host::XWIN_EVENT_DBCLK, kOnBoxDouble);
  }
  host::ICore& core = host().core();
  host::IPetUtil& petutil = host().petutil();
  host::IScrollMgr& scroll = *scroll_;
  for (int i = 0; i < want; ++i) {
    host::IItemViewBox* box = boxes.GetViewBox(i);
    // The row was just sized to the list, so a gap here is a fault of the window and is raised
    // instead of leaving a card out unnoticed.
    if (!box)
      throw ScriptError("window 1090: the card row has no box " + std::to_string(i) + " for its " +
                        std::to_string(want) + " cards");
    const PillCard& card = cards_[static_cast<std::size_t>(i)];
    box->SetEventToWindow(&scroll);
    // A reused box may still be highlighted for its former card. Clearing it means that each
    // refresh starts without a selection, so the estimate at the end falls to 0.
    box->SetAlwaysLight(false);
    // Yellow is the fallback; the colour of the grade replaces it below when the monster has a
    // configuration.
    box->Set_RB_Color(kYellow);
    box->SetMonsterItem(card.mst, kCardPictureSize);
    // The box itself carries the card's identity from here on: estimate, refine and the preview
    // read these properties, not cards_.
    box->SetPropertyInt32(kMstProp, card.mst);
    box->SetPropertyInt32(kGoodsProp, card.goods);
    box->Set_RB_String(core::NumberText(card.count));
    const host::MonsterConfig* monster = core.getMonsterConfig(card.mst);
    const std::int64_t grade = monster ? monster->nGrowthValue : 0;
    if (monster) box->Set_RB_Color(petutil.GetPetColor(grade));
    // refine reads this grade for its rare check. A card without a monster configuration gets 0.
    box->SetPropertyInt32(kGrowthProp, grade);
    const bool shows_effect = monster && rare(grade);
    // Both effect calls also run for common cards, because a reused box may still show the effect
    // of a rare one.
    box->SetForeEffect(shows_effect ? rare_effect(grade) : 0);
    box->SetShowForeEffect(shows_effect);
  }
  estimate();
}

void PetPillWash::estimate() {
  host::IHero* hero = host().core().getHero();
  if (!hero) return;
  host::IPacketPart* bag = hero->GetPacketPart();
  if (!bag) return;
  host::IViewBoxMgr& boxes = *boxes_;
  std::int64_t total = 0;
  const int size = boxes.GetSize();
  for (int i = 0; i < size; ++i) {
    host::IItemViewBox* box = boxes.GetViewBox(i);
    // The highlight is the selection; no separate list is kept that could drift from what the
    // player sees.
    if (!box || !box->IsAlwaysLight()) continue;
    const host::GoodsId goods = box->GetPropertyInt32(kGoodsProp);
    const std::int64_t pills = yield_of(goods);
    if (pills == 0) continue;
    // The count is read from the bag again, not taken from the number drawn on the box, so the
    // estimate follows the bag as it is now. A negative count is treated as none.
    const std::int64_t count = std::max<std::int64_t>(bag->GetDestroyNumByGoodsID(goods), 0);
    // All held copies of a selected card count: three cards of quality 3 give 600 * 3 = 1800, and
    // two of quality 0 add 2, for 1802. Both steps saturate, so huge counts cannot wrap into a
    // negative estimate.
    total = saturated_sum(total, saturated_product(pills, count));
  }
  // The text is built in a member string, so its storage is reused across the clicks that call
  // this.
  estimate_text_.assign(kEstimateHead);
  estimate_text_ += core::NumberText(total).view();
  estimate_text_ += kEstimateTail;
  pills_estimate_->setText(estimate_text_);
}

host::IItemViewBox& PetPillWash::card_box(const Args& args) const {
  // Only a box of the panel's own row: another window's box is not a card.
  auto* box = dynamic_cast<host::IItemViewBox*>(&Event(args).window());
  host::IViewBoxMgr& boxes = *boxes_;
  // When the window is no view box the size is taken as 0 and the loop is skipped. Otherwise the
  // null pointer could match an empty place in the row and be dereferenced.
  const int size = box ? boxes.GetSize() : 0;
  for (int i = 0; i < size; ++i)
    if (boxes.GetViewBox(i) == box) return *box;
  throw ScriptError("pet_pill_wash: the window given is not a card box of window 1090");
}

void PetPillWash::on_box_mouse_up(const Args& args) {
  host::IItemViewBox& box = card_box(args);
  // With no press recorded yet there is nothing to measure, and the release counts as a click.
  if (mouse_down_) {
    const host::XPoint now = host().WndSystem().GetGameDesktop().GetMouseXY();
    // The difference is taken in 64 bits, so far-apart coordinates cannot overflow it.
    const std::int64_t dx = static_cast<std::int64_t>(now.x) - mouse_down_->x;
    const std::int64_t dy = static_cast<std::int64_t>(now.y) - mouse_down_->y;
    // Reaching kDragGuard on either axis, in either direction, makes it a drag and leaves the
    // selection alone; one less on both axes is still a click.
    if (dx >= kDragGuard || dx <= -kDragGuard || dy >= kDragGuard || dy <= -kDragGuard) return;  // a drag
  }
  // A click toggles the card, and the estimate must run afterwards because it reads the highlight
  // back.
  box.SetAlwaysLight(!box.IsAlwaysLight());
  estimate();
}

std::string PetPillWash::rare_warning(std::span<const std::string> names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += "、";
    out += "#(color,light_green)[";
    out += names[i];
    out += "]#(color,restore)";
  }
  // One name reads "[A]是比较…", two or more read "[A]、[B]都是比较…", where the extra word makes the
  // sentence speak of them all. The text needs at least one name for a subject, which refine
  // ensures.
  if (names.size() >= 2) out += "都";
  out += "是比较#(color,light_green)稀缺#(color,restore)的伙伴，是否继续？";
  return out;
}

void PetPillWash::refine(bool check_rare) {
  List goods;
  std::vector<std::string> rare_names;
  host::IViewBoxMgr& boxes = *boxes_;
  const int size = boxes.GetSize();
  for (int i = 0; i < size; ++i) {
    host::IItemViewBox* box = boxes.GetViewBox(i);
    if (!box || !box->IsAlwaysLight()) continue;
    // Only the goods ids are collected; the request carries no counts.
    goods.emplace_back(box->GetPropertyInt32(kGoodsProp));
    if (check_rare && rare(box->GetPropertyInt32(kGrowthProp))) {
      const host::MonsterConfig* monster = host().core().getMonsterConfig(box->GetPropertyInt32(kMstProp));
      // A rare card without a configuration is listed under an empty name, so it still brings up
      // the warning.
      rare_names.push_back(monster ? monster->szName : std::string());
    }
  }
  // One rare card holds back the whole request, common cards included. The list collected here is
  // dropped, and the yes in the warning calls refine(false), which gathers the selection again.
  if (!rare_names.empty()) {
    host().API_ShowMessageBox(rare_warning(rare_names), "", host::MB_STYLE_YES_NO, kOnWarning);
    return;
  }
  if (!goods.empty()) {
    send(kModule, "inner_pill_op", {{"goodsids", Value(std::move(goods))}});
    return;
  }
  // Reached only with nothing selected; the number of boxes tells a missing selection from an
  // empty row.
  notice(size > 0 ? kNoneSelected : kNoCards);
}

void PetPillWash::pet_preview(std::int64_t monster_id) const {
  host().WndSystem().OnEvent(kPreviewWnd, kPreviewEvent, monster_id, 1);
}

// ---- washing ------------------------------------------------------------------------------------

double PetPillWash::round_number(double number, std::int64_t decimals) {
  if (decimals < 0 || decimals > 15)
    throw ScriptError("api_round_number: the count of decimals must be 0 to 15 (got " +
                      std::to_string(decimals) + ")");
  if (!std::isfinite(number)) throw ScriptError("api_round_number: the number is not finite");
  double scale = 1;
  // Powers of ten up to 10^15 are exact in a double, so the repeated multiplication adds no error
  // of its own.
  for (std::int64_t i = 0; i < decimals; ++i)
    scale *= 10;
  // Halves go up, towards positive infinity: with one decimal, 1.25 becomes floor(13.0) / 10 =
  // 1.3, while -1.25 becomes floor(-12.0) / 10 = -1.2.
  const double scaled = std::floor(number * scale + 0.5);
  // A number too large for the decimals asked has no fraction left to round.
  return std::isfinite(scaled) ? scaled / scale : number;
}

double PetPillWash::aptitude_ratio(double average, double value) {
  // Written as a negation so that NaN is caught along with zero and negative averages; the
  // division below then has a positive divisor.
  if (!(average > 0)) return 0;
  // A value of 1234 against an average of 1000 gives 1.234, rounded to 1.23, so the colour is
  // chosen from a ratio with two decimals.
  return round_number(value / average, 2);
}

host::XColor PetPillWash::aptitude_color(double average, double value) const {
  return host().petutil().GetPetAptColor(aptitude_ratio(average, value));
}

void PetPillWash::request_wash(WashRequest kind) const {
  const std::int64_t index = switch_->GetCurPetIndex();
  // Without a selected pet nothing is sent. This is what lets clear_wash leave the buttons
  // visible.
  if (index == host::kNoPetIndex) return;
  switch (kind) {
    case WashRequest::Wash:
      send(kModule, "wash_pet", {{"pet_index", index}, {"use_ingot", ingot_wash_->GetState()}});
      break;
    case WashRequest::Keep:
      // Keep and revert share one message and differ only in is_confirm. Nothing changes locally
      // here; the record goes when on_wash_confirm reports success.
      send(kModule, "wash_confirm", {{"pet_index", index}, {"is_confirm", true}});
      break;
    case WashRequest::Revert:
      send(kModule, "wash_confirm", {{"pet_index", index}, {"is_confirm", false}});
      break;
  }
}

void PetPillWash::refresh_wash() {
  host::IHero* hero = host().core().getHero();
  if (!hero) return;
  host::IPetUtil& petutil = host().petutil();
  host::IPet* pet = petutil.GetPetByIndex(switch_->GetCurPetIndex());
  // An index that leads to no pet empties the panel, so the data of the previous pet does not stay
  // on view.
  if (!pet) {
    clear_wash();
    return;
  }
  pet_name_->setText(pet->GetName());
  pet_name_->SetForeColor(petutil.GetPetColor(pet));
  sex_->SetBitmap(sex_icon(pet->GetCrtProp(host::enProp_Sex)));
  race_->setText(race_key(pet->GetCrtProp(host::enProp_NPC_Cur_RaceType)));
  power_->Clear();
  // The markup is appended to a reused member string, so without this the digits of the last
  // refresh would come first.
  power_markup_.clear();
  core::append_numeral_markup(power_markup_, core::NumeralStyle::Red2,
                              pet->GetCrtProp(host::enProp_Cur_FightForceValue));
  power_->ParseContext(power_markup_);
  level_->setText(core::NumberText(pet->GetCrtProp(host::enProp_Level)));
  wash_pills_->setText(core::NumberText(hero->GetCrtProp(host::enProp_Actor_InnerPill)));

  const UidText uid(pet->GetUID());
  const host::MonsterConfig* monster =
      host().core().getMonsterConfig(pet->GetCrtProp(host::enProp_NPC_MonsterID));
  // Without a monster record there are no averages or limits to measure against, so the rows are
  // blanked. The buttons are still set below.
  if (!monster) {
    for (const AptRow& row : rows_)
      clear_row(row);
  } else {
    std::int64_t values[std::size(kAptitudes)];
    std::int64_t total = 0, averages = 0, limits = 0;
    bool all_at_limit = true;
    for (std::size_t i = 0; i < std::size(kAptitudes); ++i) {
      values[i] = pet->GetCrtProp(kAptitudes[i].prop);
      total = saturated_sum(total, values[i]);
      averages = saturated_sum(averages, monster->*kAptitudes[i].average);
      limits = saturated_sum(limits, monster->*kAptitudes[i].limit);
      // One aptitude below its limit is enough to make this false; the record is dropped only when
      // all five have reached theirs.
      all_at_limit = all_at_limit && values[i] >= monster->*kAptitudes[i].limit;
    }
    // Aptitudes that cannot rise further have nothing to keep or revert.
    if (all_at_limit) {
      if (auto at = history_.find(uid.view()); at != history_.end()) history_.erase(at);
    }
    // Looked up after the erase above, so the pointer cannot refer to a removed record and a pet
    // at its limits shows no changes.
    const WashRecord* record = wash_record(uid.view());
    fill_row(rows_[0], total, averages, limits, record ? std::optional(record->total) : std::nullopt);
    for (std::size_t i = 0; i < std::size(kAptitudes); ++i)
      fill_row(rows_[i + 1], values[i], monster->*kAptitudes[i].average, monster->*kAptitudes[i].limit,
               record ? std::optional(record->before[i]) : std::nullopt);
  }
  // Asked again here because a wash can be open for a pet without a monster record too. The wash
  // button and the pair exclude each other, so a new wash is not offered until the last one is
  // settled.
  const bool pending = wash_record(uid.view()) != nullptr;
  wash_button_->SetVisible(!pending);
  keep_button_->SetVisible(pending);
  revert_button_->SetVisible(pending);
}

void PetPillWash::fill_row(const AptRow& row, std::int64_t value, std::int64_t average, std::int64_t limit,
                           std::optional<std::int64_t> before) {
  // A bar never spans or fills a negative size.
  row.bar->SetRange(0, std::max<std::int64_t>(limit, 0));
  row.bar->SetPos(std::max<std::int64_t>(value, 0));
  // The colour compares the value with the average, while the length of the bar compares it with
  // the limit.
  row.bar->SetDigitalColor(aptitude_color(static_cast<double>(average), static_cast<double>(value)));
  // No record means there is nothing to compare with, so the number and both arrows go, including
  // those left from another pet.
  if (!before) {
    row.change->setText("");
    row.rise->SetVisible(false);
    row.fall->SetVisible(false);
    return;
  }
  // In 128 bits: a difference of two 64-bit values, shown by its size.
  const __int128 diff = static_cast<__int128>(value) - *before;
  const __int128 size = diff < 0 ? -diff : diff;
  // The difference of two 64-bit values can reach almost 2^64; a size beyond kMax is shown as
  // kMax.
  const std::int64_t shown = size > kMax ? kMax : static_cast<std::int64_t>(size);
  if (diff == 0) {
    row.change->setText("");
    row.change->SetForeColor(kWhite);
  } else {
    // The number has no sign; colour and arrow carry the direction. From 1500 down to 1420 the row
    // shows 80 in red with the fall arrow.
    row.change->setText(core::NumberText(shown));
    row.change->SetForeColor(diff > 0 ? kYellow : kRed);
  }
  row.rise->SetVisible(diff > 0);
  row.fall->SetVisible(diff < 0);
}

void PetPillWash::clear_row(const AptRow& row) {
  row.bar->SetRange(0, 0);
  row.bar->SetPos(0);
  // Ratio 0 is also what aptitude_ratio gives for an average that is not positive, so an empty row
  // takes the same colour as such a row.
  row.bar->SetDigitalColor(host().petutil().GetPetAptColor(0));
  row.change->setText("");
  row.rise->SetVisible(false);
  row.fall->SetVisible(false);
}

void PetPillWash::clear_wash() {
  // The action buttons keep their visibility: with no pet they send nothing anyway.
  for (const AptRow& row : rows_)
    clear_row(row);
  // What refresh_wash fills for a pet has to be emptied here as well; a field added there needs
  // its counterpart here, or it would keep the last pet's value.
  pet_name_->setText("");
  pet_name_->SetForeColor(kWhite);
  sex_->SetBitmap("");
  race_->setText("");
  power_->Clear();
  level_->setText("");
  wash_pills_->setText("");
}

}  // namespace fl::growth

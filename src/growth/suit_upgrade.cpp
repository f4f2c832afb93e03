/*
 * Answers the host's queries about the equipment set bonus from fixed tables and runs three
 * windows: the set window, the tips list and the light-effect preview. Load publishes the queries
 * first, then builds the windows; the set window comes before the others because the tips button
 * and the icon row live on it. The queries look up a band in a table and keep nothing between
 * calls. The set window does not reuse their answers: at each show it reads the host's current set
 * data afresh and finds the tier by its goods id.
 */
#include "growth/suit_upgrade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace fl::growth {

namespace {

// ---- tables -------------------------------------------------------------------------------------

// clang-format off
constexpr SuitTier suit_upgrade_table2[] = {
    {1, "天枢", 20161, 11000, 0,  "全属性加成1%",  "全身一套装备",                "全身一套装备"},
    {2, "天璇", 20162, 11001, 5,  "全属性加成2%",  "全身一套装备#(image,105)", "全身一套装备+5"},
    {3, "天玑", 20163, 11002, 10, "全属性加成3%",  "全身一套装备#(image,110)", "全身一套装备+10"},
    {4, "天权", 20164, 11003, 15, "全属性加成5%",  "全身一套装备#(image,115)", "全身一套装备+15"},
    {5, "玉衡", 20165, 11004, 20, "全属性加成8%",  "全身一套装备#(image,120)", "全身一套装备+20"},
    {6, "开阳", 20166, 11005, 25, "全属性加成12%", "全身一套装备#(image,125)", "全身一套装备+25"},
    {7, "摇光", 20167, 11006, 30, "全属性加成18%", "全身一套装备#(image,130)", "全身一套装备+30"},
};

// Each row holds from its star level up to the next row's, so the order must stay ascending:
// `piece_factor` stops at the first row it does not reach.
constexpr PieceFactor upgrade_add_table[] = {{15, 10}, {20, 30}, {25, 70}, {30, 150}};

// The effect ids do not rise with the bands: the highest band has 1000115.
constexpr PreviewBand kPreviewBands[] = {
    {12, 1000114, "#(link,0,underlinetype=1,close=0,type=openwindow,winid=291,optype=0,txt=全套+12光效预览)"},
    {17, 1000116, "#(link,0,underlinetype=1,close=0,type=openwindow,winid=291,optype=0,txt=全套+17光效预览)"},
    {22, 1000117, "#(link,0,underlinetype=1,close=0,type=openwindow,winid=291,optype=0,txt=全套+22光效预览)"},
    {std::numeric_limits<double>::infinity(), 1000115,
     "#(link,0,underlinetype=1,close=0,type=openwindow,winid=291,optype=0,txt=全套+27光效预览)"},
};
// clang-format on

constexpr bool ascending_tiers() {
  for (std::size_t i = 0; i < std::size(suit_upgrade_table2); ++i) {
    // Ids must run 1, 2, 3 and so on without a gap, because `on_set_shown` uses a tier's id as the
    // number of animations to play.
    if (suit_upgrade_table2[i].id != static_cast<int>(i) + 1) return false;
    // Strictly rising limits let `answer_for` stop at the first tier not reached; two equal limits
    // would make the earlier tier unreachable.
    if (i > 0 && suit_upgrade_table2[i - 1].lowLimitStar >= suit_upgrade_table2[i].lowLimitStar) return false;
  }
  return true;
}
// The count is fixed as well: the animations are indexed by tier, and `effects_` has eight
// entries, so a ninth tier would run past its end.
static_assert(std::size(suit_upgrade_table2) == 7 && ascending_tiers());

// The set window's line without a tier, and the parts of its line with one.
constexpr std::string_view kNoTier = "#(color,%%255,97,0%%)当前没有命格#(color,restore)";
// The leading spaces of the next two parts separate them on one line, as in "当前命格:天枢    效果:全属性加成1%
// 要求:全身一套装备".
constexpr std::string_view kCurrent = "当前命格:";
constexpr std::string_view kEffect = "    效果:";
constexpr std::string_view kRequirement = "    要求:";

constexpr std::string_view kEnhanceRefused = "不能进行强化，需要任务开启";
constexpr std::string_view kEnhanceTaskProp = "workskill_task_open_1";
constexpr std::int64_t kEnhanceFreeLevel = 50;

// The tips list: five columns, of which the first three are filled.
constexpr int kTipsColumns = 5;
constexpr int kTipsWidths[] = {120, 215, 215};
// Needs one entry for each width, since the loop in `build_tips_window` takes its bound from the
// widths alone.
constexpr int kTipsAligns[] = {1, 0, 0};
constexpr int kTipsLineHeight = 28;

// A star level the host passes to a query: any number; anything else fails the call.
double star_arg(const Value& v) {
  double star = 0;
  // NaN has to be refused here: every comparison with it is false, so `piece_factor` would pass
  // all its rows and answer 150. Fractions and infinities go through.
  if (!v.get_number(star) || std::isnan(star))
    throw ScriptError("the star level is not a number (got " + std::string(v.kind_name()) + ")");
  return star;
}

// A JSON text the host hands over, decoded; a text that is not JSON is a fault naming what it is.
core::MsgDecoder::Decoded decode_host_text(core::Runtime& rt, std::string_view text, std::string_view what) {
  try {
    return rt.decode(text);
  } catch (const ScriptError& e) {
    throw ScriptError(std::string(what) + " are not JSON: " + e.what());
  }
}

// Null when no tier has these goods, which includes the id 0 that a default `SuitAnswer` carries.
const SuitTier* tier_of_goods(std::int64_t goods) noexcept {
  for (const SuitTier& t : suit_upgrade_table2)
    if (t.goodsid == goods) return &t;
  return nullptr;
}

}  // namespace

std::span<const SuitTier> SuitUpgrade::suit_upgrade_table2() noexcept {
  // The `growth::` is needed: inside the member function the bare name would find the function
  // itself, not the table.
  return growth::suit_upgrade_table2;
}
std::span<const PieceFactor> SuitUpgrade::upgrade_add_table() noexcept {
  return growth::upgrade_add_table;
}
std::span<const PreviewBand> SuitUpgrade::preview_bands() noexcept {
  return kPreviewBands;
}

// ---- the computations ---------------------------------------------------------------------------

SuitAnswer SuitUpgrade::answer_for(std::int64_t equip_count, std::int64_t lowest_star) noexcept {
  SuitAnswer answer;
  // Nine pieces fail as seven do; the answer then keeps its defaults, with zero ids, an empty name
  // and the effect "无".
  if (equip_count != kSetPieces) return answer;
  // The highest tier whose lowest star level is reached; a negative lowest star reaches none.
  for (const SuitTier& t : growth::suit_upgrade_table2) {
    // With eight pieces and a lowest star of 17, the limits 0, 5, 10 and 15 are reached and 20
    // ends the loop, leaving tier 4 with status 11003 and goods 20164.
    if (lowest_star < t.lowLimitStar) break;
    answer = SuitAnswer{t.statusId, t.goodsid, t.name, t.desc};
  }
  return answer;
}

// Star 22 passes the rows 15 and 20 and stops at 25, giving 30; from 30 upwards the factor stays
// 150.
std::int64_t SuitUpgrade::piece_factor(double star) noexcept {
  std::int64_t factor = 0;
  for (const PieceFactor& row : growth::upgrade_add_table) {
    // Compared as doubles so that a fraction is not rounded up into the next row: 19.5 still gives
    // 10.
    if (star < static_cast<double>(row.star)) break;
    factor = row.factor;
  }
  return factor;
}

const PreviewBand& SuitUpgrade::preview_band(double star) noexcept {
  for (const PreviewBand& band : kPreviewBands)
    if (star <= band.most_star) return band;
  // Only NaN gets here, because the last band's limit is infinity.
  return kPreviewBands[std::size(kPreviewBands) - 1];
}

// Without a hero the host gets nil, and the argument is not even looked at.
Value SuitUpgrade::recalculate_factor2(const Value& pieces) {
  if (!host().core().getHero()) return Value();
  const std::string& text = pieces.to_text_strict("the worn-pieces argument");
  const core::MsgDecoder::Decoded decoded = decode_host_text(rt(), text, "the worn pieces");
  const core::Msg* input = decoded.record();
  if (!input) throw ScriptError("the worn pieces are not a JSON object");
  // Every piece from 1 to the count carries its star level; the lowest of them counts, from 100.
  const std::int64_t count = core::field<std::int64_t>(*input, "equip_count");
  // The start value also caps the result, so pieces all above 100 count as 100, far beyond the
  // last tier's 30. With a count of 0 it stays 100, but `answer_for` refuses that count.
  std::int64_t lowest = 100;
  std::string name = "star_";
  for (std::int64_t i = 1; i <= count; ++i) {
    // Cuts back to "star_", which is five characters; otherwise the second key would be "star_12"
    // instead of "star_2".
    name.resize(5);
    name += core::NumberText(i).view();
    lowest = std::min(lowest, core::field<std::int64_t>(*input, name));
  }
  const SuitAnswer a = answer_for(count, lowest);
  return Value(core::OutRecord{
      {"retStatusId", a.retStatusId}, {"goodsid", a.goodsid}, {"name", a.name}, {"desc", a.desc}}
                   .text());
}

// ---- load ---------------------------------------------------------------------------------------

void SuitUpgrade::load() {
  global("RecalculateUpgradeFactor2", [this](const Args& a) { return recalculate_factor2(a[0]); });
  global("RecalculateUpgradeFactor3", [](const Args& a) { return Value(piece_factor(star_arg(a[0]))); });
  global("suit_upgrade_actor_level_limit", [](const Args&) { return Value(kActorLevelLimit); });
  global("CalculateUpgradePreview", [](const Args& a) {
    const PreviewBand& band = preview_band(star_arg(a[0]));
    return results(band.effect, band.link);
  });
  global("suit_upgrade_show_preview", [this](const Args& a) { show_preview(a[0]); });
  global_action("suit_upgrade_onshow", [this] { on_set_shown(); });
  // Published for the layout; nothing binds it and it does nothing.
  global_action("suit_upgrade_btn_close", [] {});

  // `fill_tips` needs both the icon row from the set window and the list from the tips window, so
  // it runs after both builders.
  build_set_window();
  build_tips_window();
  on_click(need<host::IButton>(set_, "强化"), [this](const Event&) { on_enhance(); });
  fill_tips();
  build_preview_window();
}

void SuitUpgrade::build_set_window() {
  // The set window may stand already (a reload of the layer): it is then taken as it is.
  if (host::IWindow* found = host().WndSystem().GetGameDesktop().FindWindowByID(kSetWnd))
    set_ = hold(*found);
  else
    set_ = create_window(kLayout, kSetWnd);
  host().g_pGlobal().GetMainUI().AddActorSubWnd(set_, -1);
  bind(set_, host::XWIN_EVENT_SHOW, "suit_upgrade_onshow");
  std::string name = "UI特效";
  const std::size_t stem = name.size();
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    // The stem is measured in bytes, so the cut falls after the last whole character and removes
    // only the previous number.
    name.resize(stem);
    name += core::NumberText(static_cast<std::int64_t>(i + 1)).view();
    effects_[i] = need<host::IAni>(set_, name);
  }
  current_ = need<host::IHtml>(set_, "当前命格");
  icons_ = need<host::IViewBoxMgr>(set_, "命格图标管理器");
}

void SuitUpgrade::build_tips_window() {
  tips_ = create_window(kLayout, kTipsWnd);
  list_ = need<host::IListBox>(tips_, "listbox");
  list_->SetColCount(kTipsColumns);
  for (int c = 0; c < static_cast<int>(std::size(kTipsWidths)); ++c) {
    list_->SetColFormat(c, kTipsWidths[c]);
    list_->SetColAlign(c, kTipsAligns[c]);
  }
  list_->SetLineHeight(kTipsLineHeight);
  on_click(need<host::IButton>(tips_, "关闭按钮"),
           [this](const Event&) { host().WndSystem().ShowWnd(kTipsWnd, 0); });
  on_click(need<host::IButton>(set_, "问号"),
           [this](const Event&) { host().WndSystem().ToggleWnd(kTipsWnd); });
}

void SuitUpgrade::fill_tips() {
  // Box i (from 1) of the icon row shows tier i, and the tips list gets tier i's row with it.
  list_->RemoveAll();
  const int boxes = icons_->GetSize();
  for (int i = 0; i < boxes; ++i) {
    host::IItemViewBox* box = icons_->GetViewBox(i);
    // Cleared even when a tier follows, since a set window taken over from an earlier load may
    // still hold its icons.
    if (box) box->ClearItem();
    // Goes on instead of stopping, so that boxes past the seventh tier are emptied too.
    if (static_cast<std::size_t>(i) >= std::size(growth::suit_upgrade_table2)) continue;
    const SuitTier& t = growth::suit_upgrade_table2[i];
    if (box) box->SetItem(t.goodsid, 1);
    // The row is added even if the box is null; the list does not depend on the icon being drawn.
    const int row = list_->AddItem(t.name, 0);
    list_->SetItem(row, 1, t.desc);
    list_->SetItem(row, 2, t.desc_condition2);
  }
  // A layout with fewer boxes than tiers leaves the tiers past its last box out of the list.
  if (static_cast<std::size_t>(std::max(boxes, 0)) < std::size(growth::suit_upgrade_table2))
    trace_error("suit_upgrade: 命格图标管理器 of window 289 has " + std::to_string(boxes) +
                " boxes, fewer than the seven tiers");
}

void SuitUpgrade::build_preview_window() {
  preview_wnd_ = create_window(kLayout, kPreviewWnd);
  preview_ = need<host::ICreaturePreview>(preview_wnd_, "预览控件");
  on_hide(preview_wnd_, [this](const Event&) {
    if (host().core().getHero()) preview_->RemoveAllEffect();
  });
  on_click(need<host::IButton>(preview_wnd_, "关闭按钮"),
           [this](const Event&) { host().WndSystem().ShowWnd(kPreviewWnd, 0); });
}

// ---- the windows --------------------------------------------------------------------------------

void SuitUpgrade::show_preview(const Value& star) {
  // The star level is checked before the hero, so a bad argument fails the call even when no hero
  // exists.
  const PreviewBand& band = preview_band(star_arg(star));
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  preview_->SetActorID(hero->GetActorDBID());
  // Drops the effect of an earlier preview, so that two bands are not shown on top of each other.
  // The window itself is not opened here.
  preview_->RemoveAllEffect();
  preview_->AddEffect(band.effect);
}

void SuitUpgrade::on_set_shown() {
  current_->Clear();
  // The window is first put into its state without a tier, text and animations alike, so each
  // early exit or error below leaves no trace of the last tier shown.
  current_->ParseContext(kNoTier);
  // The seventh tier plays the first seven; the eighth animation is the layout's own.
  for (std::size_t i = 0; i < std::size(growth::suit_upgrade_table2); ++i)
    effects_[i]->PlayAni(false);
  host::IHero* hero = host().core().getHero();
  if (!hero) return;
  host::IEquipmentPart* equipment = hero->GetEquipmentPart();
  if (!equipment) throw ScriptError("the hero has no equipment part");
  const core::MsgDecoder::Decoded decoded =
      decode_host_text(rt(), equipment->GetSuitUpgradeFactorEx(), "the host's current set data");
  const core::Msg* set = decoded.record();
  if (!set) throw ScriptError("the host's current set data are not a JSON object");
  // Goods that match no tier are no error: the window just keeps the line set above.
  const SuitTier* tier = tier_of_goods(core::field<std::int64_t>(*set, "goodsid"));
  if (!tier) return;
  text_.assign(kCurrent)
      .append(tier->name)
      .append(kEffect)
      .append(tier->desc)
      .append(kRequirement)
      .append(tier->desc_condition);
  // Removes the line without a tier before the real one is written.
  current_->Clear();
  current_->ParseContext(text_);
  // Tier 3 plays the first three animations, so the lit ones add up with the tier.
  for (int i = 0; i < tier->id; ++i)
    effects_[static_cast<std::size_t>(i)]->PlayAni(true);
}

void SuitUpgrade::on_enhance() const {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  // Both conditions must hold for a refusal: with the property at 0, level 49 is refused and level
  // 50 passes, while any other property value passes at every level.
  if (hero->GetPropEx(kEnhanceTaskProp) == 0 && host().API_GetHeroLevel() < kEnhanceFreeLevel) {
    notice(kEnhanceRefused);
    return;
  }
  host().WndSystem().OnEvent(kCraftingWnd, kEnhanceEvent, 1, 0);
}

}  // namespace fl::growth

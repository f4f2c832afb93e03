/*
 * Drives the window that turns a placed gem and some materials into a colourful gem. load binds
 * the numbered controls and joins the hub; on_request_cfg then stores the server's rows, without
 * which press and Make do nothing useful. press finds the row for the chosen gem's level, places
 * the gem and fills the boxes from that row. Make starts again from the placed gem, checks the bag
 * and sends the request. Positions tie it together: entry i of a row's materials or gems belongs
 * to slot i on screen.
 */
#include "growth/colorful_gem_make.h"

#include <algorithm>
#include <string>

namespace fl::growth {

namespace {

// ---- tables -------------------------------------------------------------------------------------

constexpr std::string_view kPlacedBox = "材料宝石vb";
constexpr std::string_view kHint = "提示宝石等级";
constexpr std::string_view kTipCtrl = "提示";

// An ordinary gem is a gem whose third sub-class is at most this; only those can be placed.
constexpr std::int64_t kOrdinaryGemMax = 10;

// Colours of a material's needed count: kEnough when the bag covers it, kShort when it does not,
// kWhite after a reset.
constexpr host::XColor kEnough{14, 239, 72};
constexpr host::XColor kShort{255, 0, 0};
constexpr host::XColor kWhite{255, 255, 255};

// The gem level of a gem: the last decimal digit of its goods id.
std::int64_t gem_level(host::GoodsId gem) noexcept {
  // An id ending in 3 is level 3, the number row_for compares with generalGemLv.
  return gem % 10;
}

}  // namespace

// Each entry becomes one ParseContext call in load. Adjacent literals join, so dropping a comma
// between entries would merge two of them and leave the last one empty.
const std::array<std::string_view, 3> ColorfulGemMake::kTip = {
    "#(image,Data/UI/Common/Flip/btn_small.png)"
    "#(color,%%11,224,234%%)多彩碎片#(color,restore)#(color,%%255,241,0%%)获取#(color,restore)"
    "#(color,%%11,224,234%%):"
    "#(link,0,underlinetype=1,close=1,type=openwindow,winid=1034,optype=0,eventid=103401,param1=1,"
    "txt=荣誉商店)、"
    "#(link,0,underlinetype=1,close=0,type=openwindow,winid=1071,optype=0,txt=冰雪狂欢)"
    "#(color,restore)#(br,1)",
    "#(image,Data/UI/Common/Flip/btn_small.png)"
    "#(color,%%11,224,234%%)多彩元魂#(color,restore)#(color,%%255,241,0%%)获取#(color,restore)"
    "#(color,%%11,224,234%%):"
    "#(link,0,underlinetype=1,close=0,type=openwindow,winid=542,optype=0,txt=商城)购买"
    "#(color,restore)#(br,1)",
    "#(image,Data/UI/Common/Flip/btn_small.png)"
    "#(color,%%11,224,234%%)合成出来的多彩宝石是绑定的#(color,restore)#(br,1)",
};

// ---- messages -----------------------------------------------------------------------------------

const core::Route<ColorfulGemMake> ColorfulGemMake::kRoutes[] = {
    {"RequestCfg", &ColorfulGemMake::on_request_cfg,
     R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"RequestCfg","cgmCfg":[)"
     R"({"generalGemLv":3,"cutGoods":[{"goodsId":31101,"num":2},{"goodsId":31102,"num":1}],)"
     R"("colorfulGemId":[31111,31112]}]})"},
    {"Finish", &ColorfulGemMake::on_finish,
     R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"Finish","success":true})"},
};

// ---- load ---------------------------------------------------------------------------------------

void ColorfulGemMake::load() {
  build({kLayout, kWndID, kPlacedBox, kHint, kPrompt});
  for (std::size_t i = 0; i < kSlots; ++i) {
    // Control names count from 1 while the arrays count from 0: i = 0 looks for "材料1vb" and
    // "材料1数量".
    const std::string n = std::to_string(i + 1);
    // A slot is used only where the layout has both of its controls.
    MaterialSlot m{find<host::IItemViewBox>(wnd_, "材料" + n + "vb"),
                   find<host::ILabel>(wnd_, "材料" + n + "数量")};
    if (!m.box.empty() && !m.count.empty()) materials_[i] = std::move(m);
    GemSlot g{find<host::IItemViewBox>(wnd_, "多彩宝石vb" + n), find<host::IButton>(wnd_, "打造" + n)};
    // A skipped slot stays empty and gets no handler, which is why later code tests box before
    // using a slot.
    if (g.box.empty() || g.make.empty()) continue;
    // The layout gives each make button its slot number in Tag1.
    on(*g.make, host::XWIN_EVENT_MOUSEUP, [this](const Event& e) { Make(e.tag1()); });
    // The handler captures only this and reads its slot from the event, so moving g after binding
    // does not disturb it.
    gems_[i] = std::move(g);
  }
  const core::Ref<host::IHtml> tip = need<host::IHtml>(wnd_, kTipCtrl);
  tip->Clear();
  for (std::string_view line : kTip)
    tip->ParseContext(line);
  // Joining comes last, so the slots are filled before the hub is given the routes.
  join_hub(sub_routes(WorkskillSys::kModule, kRoutes));
}

void ColorfulGemMake::on_request_cfg(const core::Msg& msg) {
  // list_item searches material_ids_ by halving, so the ids must be sorted whenever a
  // configuration is stored.
  take_config(msg, "cgmCfg", cgmCfg_, scratch_, &Row::cutGoods, material_ids_, read_row);
}

void ColorfulGemMake::read_row(const core::Msg& r, Row& row) {
  row.generalGemLv = core::field<std::int64_t>(r, "generalGemLv");
  read_craft_goods(r, "cutGoods", row.cutGoods);
  // The gems are appended below, so a reused row would otherwise keep its earlier ones. A reply
  // without the field leaves the list empty, and Make then refuses every slot.
  row.colorfulGemId.clear();
  if (const std::optional<core::MsgList> gems = core::optional_field<core::MsgList>(r, "colorfulGemId"))
    for (const std::int64_t gem : gems->as<std::int64_t>())
      row.colorfulGemId.push_back(gem);
}

// ---- the packet view ----------------------------------------------------------------------------

bool ColorfulGemMake::IsGem(host::GoodsId goods, std::int64_t* third_sub_class) const {
  const host::GoodsConfig* c = host().core().getGoodsConfig(goods);
  // Goods without a record count as no gem. third_sub_class is written only when the answer is
  // true.
  if (!c || c->lClass != host::enGoodsCategory_Common || c->lSubClass != host::enGoodsSub_Gem) return false;
  if (third_sub_class) *third_sub_class = c->lThirdSubClass;
  return true;
}

bool ColorfulGemMake::list_item(host::GoodsId goods) {
  // Until a configuration arrives only gems are listed. Gems above kOrdinaryGemMax are listed too,
  // but captions gives them no text.
  return IsGem(goods) || (cgmCfg_ && std::binary_search(material_ids_.begin(), material_ids_.end(), goods));
}

std::int64_t ColorfulGemMake::order(host::UID first, host::UID second) {
  const host::IGoods* a = world_goods(first);
  const host::IGoods* b = world_goods(second);
  const bool first_gem = a && IsGem(a->GetGoodsID());
  const bool second_gem = b && IsGem(b->GetGoodsID());
  // A uid whose goods cannot be found counts as no gem, so a gem goes ahead of it.
  return first_gem && !second_gem ? -1 : 0;
}

std::array<std::string_view, 3> ColorfulGemMake::captions(host::GoodsId goods) {
  std::int64_t third = 0;
  // IsGem must run first, since it fills third for the comparison.
  if (IsGem(goods, &third) && third <= kOrdinaryGemMax) return {"放入", "", ""};
  return {"", "", ""};
}

void ColorfulGemMake::press(std::int64_t button, host::UID uid, host::GoodsId goods) {
  if (!cgmCfg_ || button != 1 || !IsGem(goods)) {
    trace("btnType ~= 1 or IsGem(goodsId) == false");
    return;
  }
  const Row* row = row_for(goods);
  if (!row) {
    notice("该宝石不能打造多彩宝石");
    return;
  }
  // Placed only after a row was found, so a gem that cannot be used does not displace the one
  // already there.
  place(uid);
  // Shows at most kSlots materials; Make still checks every material in the row.
  for (std::size_t i = 0; i < kSlots && i < row->cutGoods.size(); ++i) {
    const MaterialSlot& slot = materials_[i];
    if (slot.box.empty()) continue;
    const CraftGoods& m = row->cutGoods[i];
    const std::int64_t have = bag_count(m.goodsId);
    slot.box->SetItem(m.goodsId, have);
    // The box carries the amount held and the label the amount needed: holding 1 of 2 shows "2" in
    // kShort.
    slot.count->setText(std::to_string(m.num));
    slot.count->SetForeColor(have >= m.num ? kEnough : kShort);
  }
  for (std::size_t i = 0; i < kSlots && i < row->colorfulGemId.size(); ++i)
    if (!gems_[i].box.empty()) gems_[i].box->SetItem(row->colorfulGemId[i], 1);
}

// ---- the working area ---------------------------------------------------------------------------

void ColorfulGemMake::reset_slots() {
  // Testing box alone is enough, because load stores a slot only with both of its controls.
  for (const MaterialSlot& slot : materials_) {
    if (slot.box.empty()) continue;
    slot.box->ClearItem();
    slot.count->SetForeColor(kWhite);
    slot.count->setText("0");
  }
  for (const GemSlot& slot : gems_)
    if (!slot.box.empty()) slot.box->ClearItem();
}

// Checks everything afresh at the click, as the bag or the configuration may have changed since
// the gem was placed. Each failed check after the first tells the player why and sends nothing.
void ColorfulGemMake::Make(std::int64_t slot) {
  if (!cgmCfg_) return;
  if (!placed()) {
    notice("请先放入材料宝石");
    return;
  }
  // The uid can outlast its goods; the area is then cleared so the player can place another gem.
  const host::IGoods* gem = placed_goods();
  if (!gem) {
    notice("材料宝石不存在，请重新放入");
    ClearLeft();
    return;
  }
  const Row* row = row_for(gem->GetGoodsID());
  if (!row) {
    notice("材料出错");
    ClearLeft();
    return;
  }
  // Slots count from 1: with two gems in the row, 1 and 2 pass and 3 is refused. Testing for less
  // than 1 first keeps negative numbers out of the unsigned cast.
  if (slot < 1 || static_cast<std::uint64_t>(slot) > row->colorfulGemId.size()) {
    notice("没有可以打造的宝石");
    return;
  }
  // Stops at the first material that falls short, so one click names one shortage.
  for (const CraftGoods& m : row->cutGoods) {
    const std::int64_t have = bag_count(m.goodsId);
    if (have >= m.num) continue;
    std::int64_t missing = 0;
    // Needing 5 and holding 2 reports 3 missing. The difference can overflow only for a negative
    // count, and is then capped.
    if (__builtin_sub_overflow(m.num, have, &missing)) missing = INT64_MAX;
    // A material the host has no record of is named by an empty text.
    const host::GoodsConfig* c = host().core().getGoodsConfig(m.goodsId);
    notice((c ? c->szName : std::string()) + "数量不足,还缺少" + std::to_string(missing) + "个");
    return;
  }
  const host::GoodsId made = row->colorfulGemId[static_cast<std::size_t>(slot - 1)];
  // Sends just the placed gem's uid and the wanted goods id; the other materials are checked above
  // but not listed in the request.
  dispatch(core::OutRecord{
      {"msg_code", "UseSkill"},
      {"cutGoods", List{Value(core::OutRecord{{"uidStr", *placed()}}.record())}},
      {"giveGoods", List{Value(core::OutRecord{{"goodsId", made}}.record())}},
  });
}

// The first row with the gem's level wins. The pointer leads into cgmCfg_, so it must not be kept
// once a new configuration is stored.
const ColorfulGemMake::Row* ColorfulGemMake::row_for(host::GoodsId gem) const {
  if (!cgmCfg_) return nullptr;
  const std::int64_t level = gem_level(gem);
  for (const Row& row : *cgmCfg_)
    if (row.generalGemLv == level) return &row;
  return nullptr;
}

}  // namespace fl::growth

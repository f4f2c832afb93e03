/*
 * Drives equipment decomposition on top of CraftingWnd. Server rows arrive through on_request_cfg;
 * press places a piece and shows what its row gives and costs; OnBtnStart checks the piece again
 * and asks, and OnBtnStartCb sends the request. piece is the lookup shared by press and the
 * button, and it is repeated rather than remembered because the item can vanish and a new reply
 * can replace the rows. The placed item lives in the base class, while asked_ ties an open
 * confirmation to the piece it named.
 */
#include "growth/equip_decompose.h"

#include <algorithm>

#include "core/ui_kit.h"

namespace fl::growth {

namespace {

// ---- tables -------------------------------------------------------------------------------------

constexpr std::string_view kPlacedBox = "消耗装备vb";
constexpr std::string_view kHint = "消耗提示";

constexpr std::string_view kGone = "该装备不存在，请重新放入";
constexpr std::string_view kNoRow = "该装备不能分解";

// The balance labels and the hero's properties they show, in this order.
struct Balance {
  std::string_view label;
  host::enProp prop;
};
// The position here is also the index into balances_, so the two arrays must keep the same length.
constexpr std::array<Balance, 4> kBalances = {{
    {"游戏币", host::enProp_Actor_M_Silver},
    {"金币", host::enProp_Actor_M_Gold},
    {"元宝", host::enProp_Actor_M_GoldIngot},
    {"绑定元宝", host::enProp_Actor_SilverIngot},
}};

// The warning after a piece's name, by whether it has star levels and whether it holds gems.
std::string_view warning(bool star, bool gems) noexcept {
  // Callers must have at least one of the two flags set; with neither, the result would be the
  // text about gems.
  if (star && gems) return "存在星级并镶嵌着宝石，确定要放入吗?";
  return star ? "存在星级，确定要放入吗?" : "镶嵌着宝石，确定要放入吗?";
}

}  // namespace

// ---- messages -----------------------------------------------------------------------------------

const core::Route<EquipDecompose> EquipDecompose::kRoutes[] = {
    {"RequestCfg", &EquipDecompose::on_request_cfg,
     R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"RequestCfg","config":[)"
     R"({"equipLevel":40,"equipQuality":3,"giveGoods":[{"goodsId":31301,"num":3},{"goodsId":31302,"num":1}],)"
     R"("cutRes":[{"num":5000}]}]})"},
    {"Finish", &EquipDecompose::on_finish,
     R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"Finish","success":true})"},
};

// ---- load ---------------------------------------------------------------------------------------

void EquipDecompose::load() {
  // The boxes are opened with these names, so the handlers are registered under the same constants
  // that press and OnBtnStart pass.
  box_callback(kOnBtnStartCb, [this](const core::BoxAnswer& b) { OnBtnStartCb(b); });
  box_callback(kAskSureCb, [this](const core::BoxAnswer& b) { AskSureCb(b); });
  // Comes before the control lookups below, which search the wnd_ that it creates.
  build({kLayout, kWndID, kPlacedBox, kHint, kPrompt});
  // The layout numbers its slots from 1, so index 0 is "获得材料vb1". A slot may be missing from the
  // layout, which is why later uses test empty() first.
  for (std::size_t i = 0; i < kSlots; ++i)
    materials_[i] = find<host::IItemViewBox>(wnd_, "获得材料vb" + std::to_string(i + 1));
  cost_ = need<host::IMoneyLabel>(wnd_, "消耗游戏币");
  for (std::size_t i = 0; i < kBalances.size(); ++i)
    balances_[i] = need<host::IMoneyLabel>(wnd_, kBalances[i].label);
  on(need<host::IButton>(wnd_, "分解"), host::XWIN_EVENT_MOUSEUP, [this](const Event&) { OnBtnStart(); });
  join_hub(sub_routes(WorkskillSys::kModule, kRoutes));
  // Whichever object's properties changed, the balances are read afresh while the window shows.
  host().g_pGlobal().GetEventServer().onEvent(
      host::make_msgid(host::CIRCULTYPE_CC, host::MSG_ACTION_SYNC_PROP), function([this](const Args&) {
        // Changes that arrive while the window is hidden are skipped without loss, because shown()
        // reads the balances at the next opening.
        if (wnd_->IsVisible()) refresh_balances();
        return Value();
      }));
}

void EquipDecompose::on_request_cfg(const core::Msg& msg) {
  // Passing giveGoods makes take_config collect the material ids that list_item searches. A piece
  // already placed stays where it is and is matched against the new rows when the button is
  // pressed.
  take_config(msg, "config", config_, scratch_, &Row::giveGoods, material_ids_, read_row);
}

// The row may be reused storage from an earlier reply, so every field is assigned. Without the
// reset of the cost, a row lacking "cutRes" could keep an older amount.
void EquipDecompose::read_row(const core::Msg& r, Row& row) {
  row.equipLevel = core::field<std::int64_t>(r, "equipLevel");
  row.equipQuality = core::field<std::int64_t>(r, "equipQuality");
  read_craft_goods(r, "giveGoods", row.giveGoods);
  // Only the first cost is read: its amount is the game money; none costs nothing.
  row.cost = 0;
  const std::optional<core::MsgList> costs = core::optional_field<core::MsgList>(r, "cutRes");
  if (costs && !costs->empty()) row.cost = core::field<std::int64_t>(costs->at<core::Msg>(0), "num");
}

// ---- the packet view ----------------------------------------------------------------------------

const host::EquipConfig* EquipDecompose::equipment(host::GoodsId goods) const {
  const host::EquipConfig* e = host().core().getEquipConfig(goods);
  const bool equip =
      e && (e->lClass == host::enGoodsCategory_Equip_Actor || e->lClass == host::enGoodsCategory_Equip_Pet);
  return equip ? e : nullptr;
}

// Two kinds of goods pass: equipment whose lNotUpgrade is 0, and materials that some row gives.
// Equipment with another lNotUpgrade can still pass as a material. Until a configuration arrives
// only the first kind is listed. The binary search relies on take_config having sorted the ids.
bool EquipDecompose::list_item(host::GoodsId goods) {
  const host::EquipConfig* e = equipment(goods);
  if (e && e->lNotUpgrade == 0) return true;
  return config_ && std::binary_search(material_ids_.begin(), material_ids_.end(), goods);
}

// The result is -1 only when the first is equipment of quality 5 and the second is gone or of
// another quality. With qualities 5 and 3 the call gives -1, and with the arguments swapped it
// gives 0, not a positive number.
std::int64_t EquipDecompose::order(host::UID first, host::UID second) {
  // Not a strict weak ordering: a quality-5 item that is no equipment ranks with both.
  const host::IGoods* a = world_goods(first);
  if (!a || !equipment(a->GetGoodsID()) || a->GetPropNum(host::enProp_Goods_Quality) != kTopQuality) return 0;
  const host::IGoods* b = world_goods(second);
  return b && b->GetPropNum(host::enProp_Goods_Quality) == kTopQuality ? 0 : -1;
}

// Only the first of the three buttons gets a caption, in line with press, which accepts button 1
// alone.
std::array<std::string_view, 3> EquipDecompose::captions(host::GoodsId goods) {
  if (equipment(goods)) return {"放入", "", ""};
  return {"", "", ""};
}

void EquipDecompose::press(std::int64_t button, host::UID uid, host::GoodsId) {
  if (!config_ || button != 1) {
    trace("btnType ~= 1 or uninit");
    return;
  }
  const Piece p = piece(world_goods(uid));
  // Covers both an item that no longer exists and one without an equipment record. A piece placed
  // earlier is taken out as well, whereas the missing row below leaves it in place.
  if (!p.record) {
    notice(kGone);
    ClearLeft();
    return;
  }
  if (!p.row) {
    notice(kNoRow);
    return;
  }
  // The row pointer stays valid across place, which clears controls and the placed uid but does
  // not touch config_.
  const Row* row = p.row;
  const bool star = p.item->GetPropNum(host::enProp_Goods_StarLevel) > 0;
  const bool gems =
      std::any_of(kGemProps.begin(), kGemProps.end(), [&](int g) { return p.item->GetPropNum(g) > 0; });
  const std::string name = p.record->szName;
  // Must precede the filling of the slots and the cost, because it resets both.
  place(uid);
  // Stops at the shorter of the two: a row with two materials leaves slots 3 to 5 empty, and a
  // sixth material would not be shown.
  for (std::size_t i = 0; i < kSlots && i < row->giveGoods.size(); ++i)
    if (!materials_[i].empty()) materials_[i]->SetItem(row->giveGoods[i].goodsId, row->giveGoods[i].num);
  cost_->SetMoney(row->cost);
  // The piece is placed and locked while the warning shows; any answer but the first takes it out.
  if (star || gems) core::confirm_box(host(), name + std::string(warning(star, gems)), kAskSureCb);
}

// ---- the working area and the decompose button --------------------------------------------------

void EquipDecompose::reset_slots() {
  for (const core::Ref<host::IItemViewBox>& box : materials_)
    if (!box.empty()) box->ClearItem();
  cost_->SetMoney(0);
}

void EquipDecompose::AskSureCb(const core::BoxAnswer& answer) {
  // Confirming needs no step here, since press has already placed and locked the piece.
  if (!answer.confirmed()) ClearLeft();
}

void EquipDecompose::OnBtnStart() {
  if (!config_) return;
  if (!placed()) {
    notice("请先放入想要分解的装备");
    return;
  }
  // Looked up afresh, because the item or the configuration may have changed since press.
  const Piece p = piece(placed_goods());
  if (!p.row) {
    // At the button, a level and quality no row serves take the piece out too.
    notice(p.record ? kNoRow : kGone);
    ClearLeft();
    return;
  }
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  // A balance equal to the cost is enough: 5000 passes for a cost of 5000, 4999 does not. The
  // piece stays placed, so the player can try again.
  if (hero->GetCrtProp(host::enProp_Actor_M_Silver) < p.row->cost) {
    notice("游戏币不足");
    return;
  }
  // The answer acts on this piece only: one placed while the box is open is not asked about.
  asked_ = placed();
  core::confirm_box(host(), "确定要分解" + p.record->szName + "吗?", kOnBtnStartCb);
}

void EquipDecompose::OnBtnStartCb(const core::BoxAnswer& answer) {
  if (!answer.confirmed()) return;
  // Everything may have changed while the box was open. If piece A was asked about and B has since
  // been placed, the uids differ and nothing is sent.
  if (!host().core().getHero() || !wnd_->IsVisible() || !placed() || placed() != asked_) return;
  // The piece is sent as a list of one, by its uid text. The window keeps it until a "Finish"
  // reply with success clears it.
  dispatch(core::OutRecord{
      {"msg_code", "UseSkill"},
      {"cutGoods", List{Value(core::OutRecord{{"uidStr", *placed()}}.record())}},
  });
}

void EquipDecompose::refresh_balances() {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  for (std::size_t i = 0; i < kBalances.size(); ++i)
    balances_[i]->SetMoney(hero->GetCrtProp(kBalances[i].prop));
}

// The row pointer points into config_, so the result is for immediate use and must not be kept
// past the next configuration reply.
EquipDecompose::Piece EquipDecompose::piece(const host::IGoods* item) const {
  Piece p{item, item ? host().core().getEquipConfig(item->GetGoodsID()) : nullptr, nullptr};
  if (!p.record || !config_) return p;
  const std::int64_t quality = item->GetPropNum(host::enProp_Goods_Quality);
  for (const Row& row : *config_) {
    // Both values must match exactly: a row for level 40 and quality 3 does not serve a level 41
    // piece. If two rows match, the earlier one wins.
    if (row.equipLevel == p.record->lNeedLevel && row.equipQuality == quality) {
      p.row = &row;
      break;
    }
  }
  return p;
}

}  // namespace fl::growth

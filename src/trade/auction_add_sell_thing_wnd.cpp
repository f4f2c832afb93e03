#include "trade/auction_add_sell_thing_wnd.h"

#include <charconv>
#include <limits>

#include "core/ui_kit.h"
#include "trade/auction_client.h"

namespace fl::trade {

namespace {

constexpr std::string_view kPetSelCallback = "auction_add_pet_sel_cb";

// The globals the window's controls and the bag call by name.
constexpr std::string_view kOnShow = "auction_add_sell_thing_onshow";
constexpr std::string_view kOnHide = "auction_add_sell_thing_onhide";
constexpr std::string_view kOnClose = "auction_add_sell_thing_btn_close";
constexpr std::string_view kOnSlotDblClick = "auction_add_sell_vb_dclick";
constexpr std::string_view kOnPriceChange = "auction_add_sell_thing_fixprice";
constexpr std::string_view kOnPacket = "auction_add_sell_packet_click";
constexpr std::string_view kOnPet = "auction_add_sell_pet_click";
constexpr std::string_view kOnSell = "auction_add_sell_sellthing_click";
constexpr std::string_view kPacketListen = "auction_add_sell_packet_listen";

}  // namespace

std::optional<host::UID> try_uid(const Value& value) noexcept {
  if (const std::string* text = value.if_text()) {
    std::uint64_t id = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), id);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return host::UID{id};
  }
  // A host that carries ids as 64-bit integers hands the ones above 2^63 over as negative numbers.
  if (const std::optional<std::int64_t> id = core::integer_arg(value))
    return host::UID{static_cast<std::uint64_t>(*id)};
  return std::nullopt;
}

host::UID uid_from_value(const Value& value, std::string_view what) {
  if (std::optional<host::UID> uid = try_uid(value)) return *uid;
  throw ScriptError(std::string(what) + " is not a uid (got " + std::string(value.kind_name()) + " " +
                    to_text(value) + ")");
}

void AuctionAddSellThingWnd::load() {
  global(kPetSelCallback, [this](const Args& a) {
    pet_sel_cb(uid_from_value(a[0], "auction_add_pet_sel_cb: pet"));
  });
  built_action(kOnShow, [this] { onshow(); });
  built_action(kOnHide, [this] { onhide(); });
  built_action(kOnClose, [this] { this_wnd_->SetVisible(false); });
  built_action(kOnSlotDblClick, [this] { clear_vb(); });
  // The list step reads whatever price the edit holds: a change needs nothing.
  global_action(kOnPriceChange, [] {});
  built_action(kOnPacket, [this] { host().WndSystem().ToggleWnd(kPacketWndID); });
  built_action(kOnPet, [this] { pet_click(); });
  built_action(kOnSell, [this] { sellthing_click(); });
  global(kPacketListen, [this](const Args& a) { return Value(packet_listen(a[0])); });
}

void AuctionAddSellThingWnd::init(host::IWindow& wnd, AuctionClient& client) {
  this_wnd_ = hold(wnd);
  client_ = &client;
  auc_thing_vb_ = need<host::IItemViewBox>(wnd, "拍卖品vb");
  fix_price_medit_ = need<host::IMoneyEdit>(wnd, "一口价值");

  bind(wnd, host::XWIN_EVENT_SHOW, kOnShow);
  bind(wnd, host::XWIN_EVENT_HIDE, kOnHide);
  bind(*need<host::IButton>(wnd, "关闭按钮"), host::XWIN_EVENT_CLICK, kOnClose);
  bind(*auc_thing_vb_, host::XWIN_EVENT_DBCLK, kOnSlotDblClick);
  bind(*fix_price_medit_, host::XWIN_EVENT_EDIT_CHANGED, kOnPriceChange);
  bind(*need<host::IButton>(wnd, "背包"), host::XWIN_EVENT_CLICK, kOnPacket);
  bind(*need<host::IButton>(wnd, "伙伴"), host::XWIN_EVENT_CLICK, kOnPet);
  bind(*need<host::IButton>(wnd, "上架"), host::XWIN_EVENT_CLICK, kOnSell);
  on_click(need<host::IButton>(wnd, "一口价加"), [this](const Event&) {
    const std::int64_t price = fix_price_medit_->GetMoney();
    if (price < std::numeric_limits<std::int64_t>::max())
      fix_price_medit_->SetMoney(price < 0 ? 1 : price + 1);
  });
  on_click(need<host::IButton>(wnd, "一口价减"), [this](const Event&) {
    const std::int64_t price = fix_price_medit_->GetMoney();
    if (price > 1) fix_price_medit_->SetMoney(price - 1);
  });

  // The trading house loads before the other features that listen to bag double-clicks, so this
  // listener comes first: a double-click it takes reaches no other feature and not the bag.
  listen(core::ListenerList::PacketDblClick, [this](const Args& a) { return Value(packet_listen(a[0])); });
  built_ = true;
}

void AuctionAddSellThingWnd::onshow() {
  host::IXWinUtil& align = host().XWinUtil();
  host::IWindow* desktop = &host().WndSystem().GetGameDesktop();
  host::IWindow* wnd = this_wnd_.get();
  align.AlignWindow(desktop, wnd, 0, 15);
  align.AlignWindow(desktop, wnd, 9);
  set_cur_paytype(host::enMoneyType_Ingot);
  // Hidden and shown again, so the bag comes to the front beside the window.
  host::IWndSystem& windows = host().WndSystem();
  windows.ShowWnd(kPacketWndID, 0);
  windows.ShowWnd(kPacketWndID, 1);
  align.AlignWindow(wnd, kPacketWndID, 1, 15);
}

void AuctionAddSellThingWnd::onhide() {
  host().WndSystem().ShowWnd(kPacketWndID, 0);
  clear_vb();
  if (pet_wnd_) host().WndSystem().ShowWnd(*pet_wnd_, 0);
}

host::IContainerGoods* AuctionAddSellThingWnd::bag_entry(host::UID uid) {
  host::IHero* hero = host().core().getHero();
  host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
  return bag ? bag->GetContainerGoods2(uid) : nullptr;
}

bool AuctionAddSellThingWnd::check_is_monster(host::UID uid) {
  host::IThing* thing = host().g_pGlobal().GetClientWorld().Find2(uid);
  return thing && thing->GetThingClass() == host::enThing_Class_NPC;
}

void AuctionAddSellThingWnd::clear_vb() {
  if (uid_) {
    const host::UID uid = host().core().strToUID(*uid_);
    const host::IThing* thing = host().g_pGlobal().GetClientWorld().Find2(uid);
    const int thing_class = thing ? thing->GetThingClass() : 0;
    if (thing_class == host::enThing_Class_Goods) {
      if (host::IContainerGoods* entry = bag_entry(uid)) entry->SetLock(false);
    } else if (thing_class == host::enThing_Class_NPC) {
      // Opened again without a pet, which refreshes the picker's list.
      update_pet_list(std::nullopt);
    }
  }
  auc_thing_vb_->ClearItem();
  uid_.reset();
  values_.reset();
}

void AuctionAddSellThingWnd::set_cur_paytype(int money_type) {
  fix_price_medit_->SetMoneyType(money_type);
  fix_price_medit_->SetMoney(0);
}

bool AuctionAddSellThingWnd::packet_listen(const Value& uid_value) {
  // A sell window the host destroyed is not shown, so it takes nothing: the double-click goes on
  // to the other listeners instead of failing them all.
  if (built_ && !this_wnd_.alive()) return false;
  if (!this_wnd().IsVisible()) return false;
  // An argument that is no uid names no bag entry: the double-click goes on to the others.
  const std::optional<host::UID> given = try_uid(uid_value);
  const host::UID uid = given.value_or(host::UID{});
  host::IContainerGoods* entry = given ? bag_entry(uid) : nullptr;
  if (!entry) {
    trace(
        "auction_add_sell_packet_listen error cannot find pCGoods by GetPacketPart():GetContainerGoods2() :" +
        (given ? uid.ToString() : to_text(uid_value)));
    return false;
  }
  host::IGoods* goods = entry->GetGoods2();
  if (!goods) {
    trace("auction_add_sell_packet_listen error GetGoods2  :" + uid.ToString());
    return false;
  }
  // A locked entry is held by a window (this one, or another): the double-click goes on.
  if (entry->IsLock()) return false;
  if (goods->GetPropNum(host::enProp_Goods_Bind) == 1) {
    notice("只有不绑定的物品可以在交易行上架");
    return true;
  }
  clear_vb();
  auc_thing_vb_->SetItem(uid);
  entry->SetLock(true);
  uid_ = uid.ToString();
  values_ = SlotValues{goods->GetPropNum(host::enProp_Level), goods->GetPropNum(host::enProp_Goods_GoodsID),
                       goods->GetPropNum(host::enProp_Goods_Quality),
                       goods->GetPropNum(host::enProp_Goods_StarLevel)};
  client_->request_price(*uid_, values_->level, values_->id, values_->quality, values_->star_level);
  return true;
}

void AuctionAddSellThingWnd::pet_click() {
  if (pet_wnd_ && host().WndSystem().IsWindowVisible(*pet_wnd_)) {
    host().WndSystem().ShowWnd(*pet_wnd_, 0);
    return;
  }
  update_pet_list(uid_ ? std::optional<host::UID>(host().core().strToUID(*uid_)) : std::nullopt);
}

void AuctionAddSellThingWnd::update_pet_list(std::optional<host::UID> pet) {
  host::IGoodsClient& goods_client = host().g_pGlobal().GetGoodsClient();
  const host::WindowId picker = pet && check_is_monster(*pet)
                                    ? goods_client.ShowSelPetWnd(kPetSelCallback, 0, *pet)
                                    : goods_client.ShowSelPetWnd(kPetSelCallback);
  pet_wnd_ = picker;
  host().XWinUtil().AlignWindow(this_wnd_.get(), picker, 1);
  host().XWinUtil().AlignWindow(this_wnd_.get(), picker, 9);
}

void AuctionAddSellThingWnd::pet_sel_cb(host::UID pet) {
  if (!this_wnd().IsVisible()) return;
  clear_vb();
  auc_thing_vb_->SetItem(pet);
  uid_ = pet.ToString();
  update_pet_list(pet);
  // A pet in the slot is not locked; without its creature the slot holds it without values and
  // no price is asked for.
  host::ICreature* creature = host().g_pGlobal().GetClientWorld().GetCreature2(pet);
  if (!creature) return;
  values_ =
      SlotValues{creature->GetCrtProp(host::enProp_Level), creature->GetCrtProp(host::enProp_NPC_MonsterID),
                 creature->GetCrtProp(host::enProp_NPC_Cur_Growth) - 1,
                 creature->GetCrtProp(host::enProp_NPC_Cur_ClassLevel)};
  client_->request_price(*uid_, values_->level, values_->id, values_->quality, values_->star_level);
}

void AuctionAddSellThingWnd::input_reference_price(std::string_view uid, const SlotValues& values,
                                                   std::int64_t fixprice) {
  if (!this_wnd().IsVisible()) return;
  // A reply that names anything else belongs to an earlier content of the slot.
  if (!uid_ || !values_ || *uid_ != uid || *values_ != values) return;
  fix_price_medit_->SetMoney(fixprice == 0 ? 1 : fixprice);
}

void AuctionAddSellThingWnd::sellthing_click() {
  if (!host().core().getHero()) return;
  if (!uid_) {
    notice("请先放入要交易的物品");
    return;
  }
  const std::int64_t price = fix_price_medit_->GetMoney();
  if (price <= 0) {
    notice("一口价不能为空");
    return;
  }
  // No upper limit, no fee, no waiting: a second click sends a second request.
  client_->sell_thing(*uid_, host::enMoneyType_Ingot, price, price);
}

}  // namespace fl::trade

#include "trade/new_hand_gift_wnd.h"

#include <array>
#include <optional>

#include "guide/fresh_help.h"
#include "trade/auction_add_sell_thing_wnd.h"

namespace fl::trade {

namespace {

// ---- the new-hand gift table ----------------------------------------------------------------------
// The contents of each gift as (goods id, count, quality) triples; every occupation gets the same.
// 20044 and 20045 are the currency display goods of bound ingots and honour.
// clang-format off
constexpr std::int64_t kGift10[] = {
    29002, 1, -1,  21003, 5, -1,  21033, 5, -1,  24052, 6, -1,  24053, 10, -1};
constexpr std::int64_t kGift20[] = {
    29003, 1, -1,  21003, 10, -1,  21033, 10, -1,  24052, 6, -1,  24054, 1, -1,  24053, 20, -1};
constexpr std::int64_t kGift30[] = {
    29004, 1, -1,  21003, 15, -1,  21033, 15, -1,  24052, 6, -1,  24006, 8, -1,  24054, 2, -1,
    25100, 5, -1,  24053, 30, -1};
constexpr std::int64_t kGift40[] = {
    29005, 1, -1,  21003, 20, -1,  21033, 20, -1,  24052, 12, -1,  24007, 12, -1,  24054, 3, -1,
    25100, 10, -1,  20044, 200, -1,  20045, 8000, -1,  24053, 50, -1};
constexpr std::int64_t kGift50[] = {
    29006, 1, -1,  21003, 25, -1,  21033, 25, -1,  24052, 18, -1,  24007, 18, -1,  24054, 4, -1,
    25100, 15, -1,  20044, 500, -1,  20045, 18000, -1,  24053, 99, -1};
constexpr std::int64_t kGift60[] = {
    21003, 30, -1,  21033, 30, -1,  24052, 27, -1,  24008, 30, -1,  24054, 6, -1,  25100, 20, -1,
    20044, 1000, -1,  20045, 28000, -1,  24053, 198, -1};
// clang-format on

constexpr std::array<NewHandGiftContent, 4> for_every_occupation(std::span<const std::int64_t> contents) {
  return {{{host::enActorOccupation_Assassin, contents},
           {host::enActorOccupation_SwordKnightErrant, contents},
           {host::enActorOccupation_Paladin, contents},
           {host::enActorOccupation_Tao, contents}}};
}
constexpr auto kContent10 = for_every_occupation(kGift10);
constexpr auto kContent20 = for_every_occupation(kGift20);
constexpr auto kContent30 = for_every_occupation(kGift30);
constexpr auto kContent40 = for_every_occupation(kGift40);
constexpr auto kContent50 = for_every_occupation(kGift50);
constexpr auto kContent60 = for_every_occupation(kGift60);

constexpr NewHandGift kGifts[] = {
    {29001,
     "#(image,Data/UI/flow_num/golden2/001.png)#(image,Data/UI/flow_num/golden2/000.png)"
     "#(image,Data/UI/text1/jilingqu.png)",
     kContent10},
    {29002,
     "#(image,Data/UI/flow_num/golden2/002.png)#(image,Data/UI/flow_num/golden2/000.png)"
     "#(image,Data/UI/text1/jilingqu.png)",
     kContent20},
    {29003,
     "#(image,Data/UI/flow_num/golden2/003.png)#(image,Data/UI/flow_num/golden2/000.png)"
     "#(image,Data/UI/text1/jilingqu.png)",
     kContent30},
    {29004,
     "#(image,Data/UI/flow_num/golden2/004.png)#(image,Data/UI/flow_num/golden2/000.png)"
     "#(image,Data/UI/text1/jilingqu.png)",
     kContent40},
    {29005,
     "#(image,Data/UI/flow_num/golden2/005.png)#(image,Data/UI/flow_num/golden2/000.png)"
     "#(image,Data/UI/text1/jilingqu.png)",
     kContent50},
    {29006,
     "#(image,Data/UI/flow_num/golden2/006.png)#(image,Data/UI/flow_num/golden2/000.png)"
     "#(image,Data/UI/text1/jilingqu.png)",
     kContent60},
};

// The first gift, whose arrival never pops the window up, and the last, whose use closes it.
constexpr host::GoodsId kFirstGift = kGifts[0].goodsId;
constexpr host::GoodsId kLastGift = kGifts[std::size(kGifts) - 1].goodsId;

// The controls placed at their layout offsets from "背景1" on every refresh.
constexpr std::string_view kPlacedControls[] = {"背景2", "背景3",  "价值背景2", "价值背景",    "价值",
                                                "描述",  "物品栏", "关闭按钮",  "领取奖励按钮"};

const NewHandGift* gift_row(host::GoodsId goods) {
  for (const NewHandGift& g : kGifts)
    if (g.goodsId == goods) return &g;
  return nullptr;
}

}  // namespace

const std::span<const NewHandGift> NewHandGiftWnd::new_hand_gift_cfg{kGifts};

// ---- load ---------------------------------------------------------------------------------------

void NewHandGiftWnd::load() {
  // Built once: a module loads once per layer.
  host::IWindow& wnd = create_window(kLayout, kWndID);
  background_ = need<host::IWindow>(wnd, "背景");
  background1_ = need<host::IWindow>(wnd, "背景1");
  desc_ = need<host::IHtml>(wnd, "描述");
  boxes_ = need<host::IViewBoxMgr>(wnd, "物品栏");
  host::IButton& close = need<host::IButton>(wnd, "关闭按钮");
  use_ = need<host::IButton>(wnd, "领取奖励按钮");
  const host::XRect origin = background1_->GetWindowXRect();
  for (std::string_view name : kPlacedControls) {
    host::IWindow* c = wnd.getWindow(name);
    if (!c) continue;
    const host::XRect at = c->GetWindowXRect();
    placed_.push_back({hold(*c), at.left - origin.left, at.top - origin.top});
  }
  thiswnd_ = hold(wnd);

  global_action(kOnShow, [this] { update_ui(); });
  global_action(kBtnClose, [this] { thiswnd_->SetVisible(false); });
  global_action(kBtnGet, [this] { new_hand_gift_wnd_btn_get(); });
  global_action(kUpdateUi, [this] { update_ui(); });
  global(kCurGift, [this](const Args&) { return Value(get_cur_new_hand_gift_from_pack()); });
  bind(wnd, host::XWIN_EVENT_SHOW, kOnShow);
  bind(close, host::XWIN_EVENT_CLICK, kBtnClose);
  bind(*use_, host::XWIN_EVENT_CLICK, kBtnGet);
  rt().set_global(guide::kNewHandGiftWindow, Value(static_cast<host::IObject*>(&wnd)));

  // One function, published by name and appended to the bag double-click list, where it stands
  // after the trading house's sell window and before the guidance's quick-upgrade guide.
  const Function listener =
      function([this](const Args& a) { return Value(new_hand_gift_wnd_packet_listen(a[0])); });
  rt().set_global(kPacketListen, Value(listener));
  rt().add_listener(core::ListenerList::PacketDblClick, listener);
  listen(core::ListenerList::PacketAdd, [this](const Args& a) {
    item_added(a[0]);
    return Value();
  });
}

// ---- the current gift ---------------------------------------------------------------------------

host::IPacketPart* NewHandGiftWnd::bag() const {
  host::IHero* hero = host().core().getHero();
  return hero ? hero->GetPacketPart() : nullptr;
}

host::GoodsId NewHandGiftWnd::get_cur_new_hand_gift_from_pack() const {
  host::IPacketPart* packet = bag();
  if (!packet) return 0;
  for (auto it = std::rbegin(kGifts); it != std::rend(kGifts); ++it)
    if (packet->FindGoods(it->goodsId)) return it->goodsId;
  return 0;
}

// ---- the window ---------------------------------------------------------------------------------

void NewHandGiftWnd::place() {
  host::IHost& h = host();
  host::IDesktop& desktop = h.WndSystem().GetGameDesktop();
  host::IXWinUtil& util = h.XWinUtil();
  const host::XRect screen = desktop.GetWindowXRect();
  thiswnd_->SetWindowRect(screen);
  background_->SetWindowRect(screen);
  util.AlignWindow(&desktop, thiswnd_, host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER);
  util.AlignWindow(thiswnd_, background_, host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER);
  util.AlignWindow(background_, background1_, host::enXUAlign_X_CENTER, host::enXUAlign_Y_CENTER);
  for (const Placed& p : placed_)
    util.AlignWindow(background1_, p.control, host::enXUAlign_LEFT_LEFT, host::enXUAlign_TOP_TOP, p.dx, p.dy);
}

void NewHandGiftWnd::update_ui() {
  place();
  desc_->Clear();
  const int size = boxes_->GetSize();
  for (int k = 0; k < size; ++k)
    if (host::IItemViewBox* box = boxes_->GetViewBox(k)) box->ClearItem();

  const host::GoodsId current = get_cur_new_hand_gift_from_pack();
  if (current == 0) {
    thiswnd_->SetVisible(false);
    return;
  }
  host::IHost& h = host();
  const host::IHero* hero = h.core().getHero();
  const NewHandGift* row = gift_row(current);
  if (!hero || !row) return;
  desc_->ParseContext(row->desc);
  const std::int64_t occupation = hero->GetCrtProp(host::enProp_Actor_Occupation);
  const NewHandGiftContent* content = nullptr;
  for (const NewHandGiftContent& c : row->gift_content)
    if (c.occop == occupation) content = &c;
  // An occupation without contents leaves the boxes empty and the use button as it was.
  if (!content) return;

  const std::span<const std::int64_t> triples = content->goodsID;
  for (int k = 0; k < size && static_cast<std::size_t>(k + 1) * 3 <= triples.size(); ++k) {
    host::IItemViewBox* box = boxes_->GetViewBox(k);
    if (!box) continue;
    const std::size_t at = static_cast<std::size_t>(k) * 3;
    const std::int64_t quality = triples[at + 2];
    if (quality == -1)
      box->SetItem(triples[at], triples[at + 1]);
    else
      box->SetItem(triples[at], triples[at + 1], false, quality);
  }
  // The gift's own need level decides, not the level its description shows.
  const host::GoodsConfig* config = h.core().getGoodsConfig(current);
  use_->SetEnabled(config && hero->GetCrtProp(host::enProp_Level) >= config->lNeedLevel);
}

void NewHandGiftWnd::new_hand_gift_wnd_btn_get() {
  host::IHost& h = host();
  host::IPacketPart* packet = bag();
  if (!packet) return;
  const host::UID hero = h.core().getHeroUID();
  host::IGoodsClient& goods = h.g_pGlobal().GetGoodsClient();
  host::GoodsId last_used = 0;
  for (auto it = std::rbegin(kGifts); it != std::rend(kGifts); ++it) {
    const host::UID uid = packet->FindGoods(it->goodsId);
    if (!uid) continue;
    goods.UseGoods(uid, hero, host::XPoint{});
    last_used = it->goodsId;
  }
  // Otherwise the window stays: the next gift's arrival refreshes it.
  if (last_used == kLastGift) thiswnd_->SetVisible(false);
}

bool NewHandGiftWnd::new_hand_gift_wnd_packet_listen(const Value& uid_value) {
  // An argument that is no uid names no bag entry: the double-click goes on to the others.
  const std::optional<host::UID> uid = try_uid(uid_value);
  host::IPacketPart* packet = uid ? bag() : nullptr;
  host::IContainerGoods* item = packet ? packet->GetContainerGoods2(*uid) : nullptr;
  if (!item || item->IsLock()) return false;
  // A lower gift than the current one is the bag's to handle.
  const host::GoodsId goods = item->GetGoodsID();
  if (goods == 0 || goods != get_cur_new_hand_gift_from_pack()) return false;
  thiswnd_->SetVisible(true);
  return true;
}

void NewHandGiftWnd::item_added(const Value& given) {
  // The host hands over the bag item itself, or its uid; anything else names no gift.
  host::IContainerGoods* item = nullptr;
  if (host::IObject* object = given.if_object()) {
    item = dynamic_cast<host::IContainerGoods*>(object);
  } else if (const std::optional<host::UID> uid = try_uid(given)) {
    host::IPacketPart* packet = bag();
    item = packet ? packet->GetContainerGoods2(*uid) : nullptr;
  }
  if (!item) return;
  const host::GoodsId goods = item->GetGoodsID();
  if (goods == 0 || goods == kFirstGift || goods != get_cur_new_hand_gift_from_pack()) return;
  // Refreshed here, and again by the show when the window was hidden.
  update_ui();
  thiswnd_->SetVisible(true);
}

}  // namespace fl::trade

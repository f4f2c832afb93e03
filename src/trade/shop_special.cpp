#include "trade/shop_special.h"

#include <optional>

#include "core/number_text.h"
#include "growth/peach_wnd.h"
#include "trade/sky_shop.h"

namespace fl::trade {

namespace exchange = activity::exchange;

namespace {

using Offer = SpecialShop::Offer;

// What an exchange button keeps of its offer for the click.
constexpr exchange::ButtonProperty<Offer> kBuyProps[] = {{"goodsID", &Offer::goodsID}, {"price", &Offer::price}};
constexpr std::string_view kPetProp = "petID";

// The title of each tab, from 0; the help animation shows and plays on the peach garden alone.
constexpr std::string_view kTabTitles[SpecialShop::kTabCount] = {"蟠桃园", "神工商店", "逆天商店"};

// An offer as the server writes it. The pet id counts for a pet alone, so it is kept unread until
// the type is known.
struct OfferRecord {
  std::int64_t goodsID = 0;
  std::int64_t price = 0;
  std::int64_t type = 0;
  std::optional<core::MsgField> petID;
};
constexpr auto kOfferRow = core::row_reader<OfferRecord>(
    core::required("goodsID", &OfferRecord::goodsID), core::required("price", &OfferRecord::price),
    core::optional("type", &OfferRecord::type), core::optional("petID", &OfferRecord::petID));

// Reads an offer into a row kept from the list before, so every member is set; a pet without its
// pet id is the missing-field fault.
void read_offer(const core::Msg& row, Offer& o) {
  OfferRecord r;
  kOfferRow.read(row, r);
  o.goodsID = r.goodsID;
  o.price = r.price;
  o.type = r.type;
  o.petID = 0;
  if (o.type == SpecialShop::kPetType)
    o.petID = r.petID ? r.petID->as<std::int64_t>() : core::field<std::int64_t>(row, "petID");
}

}  // namespace

const core::Route<SpecialShop> SpecialShop::kRoutes[] = {
    {"OnShowWnd", &SpecialShop::OnShowWnd,
     R"({"module":"specialShop","msg_code":"OnShowWnd","goodsList":[{"goodsID":24201,"price":30,"type":1},)"
     R"({"goodsID":24202,"price":120,"type":2,"petID":13202},{"goodsID":24203,"price":5}]})"},
    {"OnBuyOK", &SpecialShop::OnBuyOK, R"({"module":"specialShop","msg_code":"OnBuyOK"})"},
};

// ---- load ---------------------------------------------------------------------------------------

void SpecialShop::load() {
  SpecialShop_Wnd_init();
  specialMainWndinit();

  global_action(kOpenRequest, [this] { Shop_SendOpenRequest(); });
  global(kBuyHandler, [this](const Args& a) { specialShop_buy_handler(Event(a).button()); });
  box_callback(kBuyGoods, [this](const core::BoxAnswer& b) { specialShop_buy_goods(b); });
  global(kPetView, [this](const Args& a) { specialShop_petView_handler(Event(a).window()); });
  global_action(kMainOnShow, [this] { specialMainWnd_OnShow(); });
  global(kMainSwitchFlip, [this](const Args& a) { specialMainWnd_OnSwitchFlip(Event(a).tag1()); });
  global_action(kMainTipsClick, [this] { host().WndSystem().ToggleWnd(kTipWndID); });
  global_action(kMainOnClose, [this] { main_->SetVisible(false); });
}

void SpecialShop::SpecialShop_Wnd_init() {
  routes(kModule, kRoutes, core::UnknownCode::ignore());
  global_msg_handler(kMsgHandler, kModule);
  shop_ = create_window(kLayout, kShopWndID);
  bind(*shop_, host::XWIN_EVENT_SHOW, kOpenRequest);
  stock_ = need<host::ILabel>(shop_, "神灵石个数");
  stock_->setText("0");
  // The panels' buttons and pictures are bound once: a panel only shows what was drawn into it.
  panels_.build(shop_, [this](const core::Ref<host::IWindow>& p) {
    Parts parts{core::need<host::ILabel>(p, "name"), core::need<host::ILabel>(p, "price"),
                core::need<host::IItemViewBox>(p, "icon"), core::need<host::IButton>(p, "兑换"),
                core::need<host::IStaticBitmap>(p, "petViewBit")};
    bind(*parts.buy, host::XWIN_EVENT_CLICK, kBuyHandler);
    bind(*parts.pet, host::XWIN_EVENT_CLICK, kPetView);
    return parts;
  });
}

void SpecialShop::specialMainWndinit() {
  main_ = create_window(kLayout, kMainWndID);
  bind(*need<host::IButton>(main_, "关闭按钮"), host::XWIN_EVENT_CLICK, kMainOnClose);
  help_ = need<host::IAni>(main_, "问号");
  bind(*help_, host::XWIN_EVENT_CLICK, kMainTipsClick);
  help_->SetVisible(false);
  help_->PlayAni(false);
  flip_ = need<host::IFlipPage>(main_, "切换页");
  for (int i = 0, n = flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* b = flip_->GetPageBtnx(i)) bind(*b, host::XWIN_EVENT_CLICK, kMainSwitchFlip);
  title_ = need<host::ILabel>(main_, "标题");
  title_->setText(kTabTitles[kPeachTab]);
  on_event(main_, [this](const Event& e) { OnSpecialShopMainWndEvent(e.event_id()); });
  bind(*main_, host::XWIN_EVENT_SHOW, kMainOnShow);
}

// ---- messages -----------------------------------------------------------------------------------

void SpecialShop::OnShowWnd(const core::Msg& msg) {
  // Read whole before any panel changes: a list that does not read (absent too) leaves them as
  // they were.
  core::read_rows(core::field<core::MsgList>(msg, "goodsList"), offers_, read_offer);
  host().XWinUtil().AlignWindow(main_, shop_, host::enXUAlign_LEFT_LEFT, host::enXUAlign_TOP_TOP, kPageLeft, 0,
                                kPageTop, 0, false);
  panels_.draw(offers_.size(), [this](std::size_t i, const Panels::Panel& p) { draw_offer(offers_[i], p.parts); });
}

void SpecialShop::OnBuyOK(const core::Msg&) {
  show_stock();
}

// A goods fills the goods box and hides the pet picture; a pet shows its head picture, which keeps
// the pet for the preview, and empties the goods box. A goods id without a record has no name.
void SpecialShop::draw_offer(const Offer& o, const Parts& p) {
  p.name->setText(exchange::goods_name(host(), o.goodsID));
  p.price->setText(core::NumberText(o.price));
  exchange::store(*p.buy, o, kBuyProps);
  if (o.type == kPetType) {
    p.pet->SetPropertyInt32(kPetProp, o.petID);
    p.pet->SetBitmapIcon(host().g_pGlobal().GetPetSystem().GetHeadPicID(o.petID));
    p.pet->SetVisible(true);
    p.icon->ClearItem();
  } else {
    p.icon->SetItem(o.goodsID, 1, false, 0);
    p.pet->SetVisible(false);
  }
}

// ---- the special shop ---------------------------------------------------------------------------

void SpecialShop::Shop_SendOpenRequest() {
  if (!host().core().getHero()) return;
  show_stock();
  send(kModule, "OnOpenRequest");
}

void SpecialShop::show_stock() {
  if (host::IHero* hero = host().core().getHero())
    stock_->setText(core::NumberText(exchange::bag_count(*hero, kSpiritStoneID)));
}

void SpecialShop::specialShop_buy_handler(const host::IButton& button) {
  const Offer o = exchange::load(button, kBuyProps);
  text_.assign("是否使用#(color,orange)");
  text_.append(core::NumberText(o.price).view());
  text_.append("个神灵之石#(color,restore)兑换");
  exchange::append_orange(text_, exchange::goods_name(host(), o.goodsID));
  exchange::ask(host(), text_, kBuyGoods, o.goodsID);
}

void SpecialShop::specialShop_buy_goods(const core::BoxAnswer& answer) {
  if (answer.confirmed()) send(kModule, "OnBuyGoods", {{"goodsID", answer.wparam}});
}

void SpecialShop::specialShop_petView_handler(const host::IWindow& picture) {
  host::IWndSystem& wnd = host().WndSystem();
  wnd.OnEvent(kPetPreviewWndID, kPetPreviewEvent, picture.GetPropertyInt32(kPetProp), 1);
  wnd.ShowWnd(kGoodsTipWndID, 0);
}

// ---- the shop main window -----------------------------------------------------------------------

void SpecialShop::specialMainWnd_OnShow() {
  adopt_pages();
  specialMainWnd_OnSwitchFlip(kPeachTab);
}

// Each page joins the main window once, at the first opening that finds it; a page not found yet
// (its module not loaded) or gone since is looked for again at the next opening. The garden comes
// from the peach module and the exchange page from its own module, never by id from the desktop.
void SpecialShop::adopt_pages() {
  if (pages_.wants(kPeachTab)) {
    const growth::PeachWnd* peach = rt().module<growth::PeachWnd>();
    if (peach && peach->garden().alive()) {
      host::IWindow& garden = *peach->garden();
      pages_.adopt(*main_, kPeachTab, garden, name());
      // The garden is placed once; the other two pages place themselves.
      host().XWinUtil().AlignWindow(main_, &garden, host::enXUAlign_LEFT_LEFT, host::enXUAlign_TOP_TOP,
                                    kPageLeft, 0, kPageTop, 0, false);
    }
  }
  if (pages_.wants(kShopTab) && shop_.alive()) pages_.adopt(*main_, kShopTab, *shop_, name());
  if (pages_.wants(kSkyShopTab)) {
    const SkyShop* sky = rt().module<SkyShop>();
    if (sky && sky->page().alive()) pages_.adopt(*main_, kSkyShopTab, *sky->page(), name());
  }
}

void SpecialShop::specialMainWnd_OnSwitchFlip(std::int64_t tab) {
  if (!pages_.select(tab, *flip_)) return;
  current_tab_ = tab;
  title_->setText(kTabTitles[tab]);
  const bool peach = tab == kPeachTab;
  help_->SetVisible(peach);
  help_->PlayAni(peach);
}

void SpecialShop::OnSpecialShopMainWndEvent(std::int64_t event_id) {
  // Shown first, so a hidden window adopts its pages and opens on tab 0; then the event's tab.
  main_->SetVisible(true);
  for (std::size_t t = 0; t < kTabCount; ++t)
    if (kTabEvents[t] == event_id) specialMainWnd_OnSwitchFlip(static_cast<std::int64_t>(t));
}

}  // namespace fl::trade

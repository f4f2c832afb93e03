#include "trade/ibshop.h"

#include <algorithm>

#include <climits>
#include <string_view>
#include <utility>

#include "core/number_text.h"
#include "core/ui_kit.h"

namespace fl::trade {

namespace {

// Where "price" and "icon_money" stand below the panel's top: lower with the struck-out old
// price above them, higher without it.
constexpr int kDiscountTop = 70;
constexpr int kDiscountIconBottom = 95;
constexpr int kPlainPriceTop = 40;
constexpr int kPlainIconTop = 55;

// Text keys of the not-enough-ingots box.
constexpr std::string_view kNoMoneyText = "@goods_ingot_nomore@";
constexpr std::string_view kNoMoneyRecharge = "@goods_ingot_get@";
constexpr std::string_view kNoMoneyCancel = "@quxiao@";

// Callbacks the host calls by name.
constexpr std::string_view kPageBtnClick = "ibshop_event_page_btn_click";
constexpr std::string_view kRechargeClick = "ibshop_event_recharge";
constexpr std::string_view kBuyClick = "ibshop_buy_handler";
constexpr std::string_view kPreviewClick = "ibshop_event_preview";
constexpr std::string_view kNoMoneyCallback = "ibshop_no_money_callback";
constexpr std::string_view kBuyConfirmCallback = "ibshop_buy_confirm_call_back";

// The window properties by which a buy or preview button names the record its panel shows.
constexpr std::string_view kPropTab = "type";
constexpr std::string_view kPropIndex = "index";

// How far below the panel's top a control's parent stands (0 when the panel is the parent).
int parent_top_in(host::IWindow& w, host::IWindow& panel) {
  const host::IWindow* parent = w.GetParent();
  return parent ? parent->GetWindowXRect().top - panel.GetWindowXRect().top : 0;
}

// Whether the player lacks the money for a price. Bound ingots may be met by either balance
// alone; the two are never added.
bool is_short(const host::IHero& hero, int pay_type, std::int64_t price) {
  const std::int64_t ingot = hero.GetCrtProp(host::enProp_Actor_M_GoldIngot);
  if (pay_type == host::enMoneyType_Ingot) return ingot < price;
  if (pay_type == host::enMoneyType_VoucherIngot)
    return hero.GetCrtProp(host::enProp_Actor_SilverIngot) < price && ingot < price;
  return false;
}

// A count from the host's dialog: a whole number of at least 1, or nothing.
std::optional<std::int64_t> buy_count(const Value& v) {
  const std::optional<std::int64_t> n = core::integer_arg(v);
  if (!n || *n < 1) return std::nullopt;
  return n;
}

// A goods record as the server writes it. The discount price and the preview's traits count only
// where the record says they apply, so they are kept unread until the rest is read.
struct GoodsRecord {
  std::int64_t goodsID = 0;
  std::int64_t number = 0;
  std::string_view name;
  std::int64_t price = 0;
  std::int64_t IsLower = 0;
  std::optional<core::MsgField> lowerPrice;
  int nPayType = 0;
  std::optional<std::int64_t> previewID;
  std::optional<core::MsgField> previewType, alignType, action;
};
constexpr auto kGoodsRow = core::row_reader<GoodsRecord>(
    core::required("goodsID", &GoodsRecord::goodsID), core::required("number", &GoodsRecord::number),
    core::required("name", &GoodsRecord::name), core::required("price", &GoodsRecord::price),
    core::optional("IsLower", &GoodsRecord::IsLower), core::optional("lowerPrice", &GoodsRecord::lowerPrice),
    core::required("nPayType", &GoodsRecord::nPayType), core::optional("previewID", &GoodsRecord::previewID),
    core::optional("previewType", &GoodsRecord::previewType),
    core::optional("alignType", &GoodsRecord::alignType), core::optional("action", &GoodsRecord::action));

// A field kept unread that the record must have after all: its value, or the missing-field fault.
std::int64_t kept_number(const core::Msg& row, const std::optional<core::MsgField>& kept, std::string_view name) {
  return kept ? kept->as<std::int64_t>() : core::field<std::int64_t>(row, name);
}

// Reads a goods record into a row kept from an earlier reply, so every field is set.
void read_goods(const core::Msg& row, IbShop::MallGoods& g) {
  GoodsRecord r;
  kGoodsRow.read(row, r);
  g.goodsID = r.goodsID;
  g.number = r.number;
  g.name = r.name;
  g.price = r.price;
  g.discounted = r.IsLower == 1;
  g.lowerPrice = g.discounted ? kept_number(row, r.lowerPrice, "lowerPrice") : 0;
  g.nPayType = r.nPayType;
  g.previewID = r.previewID;
  g.preview = host::SPreView{};
  if (g.previewID) {
    g.preview.previewID = *g.previewID;
    // Only an enabled preview reaches the host, so only then must its fields be there.
    if (*g.previewID != 0) {
      g.preview.previewType = kept_number(row, r.previewType, "previewType");
      g.preview.alignType = kept_number(row, r.alignType, "alignType");
      g.preview.action = kept_number(row, r.action, "action");
    }
  }
}

}  // namespace

const core::Route<IbShop> IbShop::kRoutes[] = {
    {"view", &IbShop::on_view,
     R"({"module":"ibshop","msg_code":"view","type":1,"goods_list":[{"goodsID":20041,"number":5,)"
     R"("name":"回城符","price":10,"IsLower":1,"lowerPrice":8,"nPayType":2,"previewID":3,)"
     R"("previewType":1,"alignType":2,"action":0}]})"},
    {"buy", &IbShop::on_buy, R"({"module":"ibshop","msg_code":"buy"})"},
    {"quickPayView", &IbShop::on_quick_pay_view,
     R"({"module":"ibshop","msg_code":"quickPayView","goodsID":21026,"nPayType":2,"price":20,)"
     R"("tips":"元宝不足","nosell":false})"},
};

// ---- load ---------------------------------------------------------------------------------------

void IbShop::load() {
  wnd_ = create_window(kLayout, kWndID);
  host::IWindow& w = *wnd_;
  ingot_ = need<host::ILabel>(w, "ingot");
  silver_ingot_ = need<host::ILabel>(w, "silver_ingot");
  flip_ = need<host::IFlipPage>(w, "flip");
  usercenter_ = need<host::IButton>(w, "usercenter");
  host::IScrollMgr& scroll = need<host::IScrollMgr>(w, "scrollmgr");
  host::IPanelMgr& panels = need<host::IPanelMgr>(scroll, "panelmgr");

  for (int i = 0, n = flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* page = flip_->GetPageBtnx(i)) {
      bind(*page, host::XWIN_EVENT_CLICK, kPageBtnClick);
      tabs_.push_back(page->GetTag1());
    }
  bind(*need<host::IButton>(w, "btn_recharge"), host::XWIN_EVENT_CLICK, kRechargeClick);
  on_click(*usercenter_, [this](const Event&) { host().QVHelper().OpenPlatformCenter(); });

  // The panels' controls are found once; their handlers and the drag passing are the same for
  // every drawing, so they are bound here rather than at each draw.
  const int count = panels.GetPanelCount();
  panels_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i) {
    host::IWindow* panel = panels.GetPanelWnd(i);
    if (!panel) continue;
    Panel p = wire_panel(*panel);
    bind(*p.buy, host::XWIN_EVENT_CLICK, kBuyClick);
    p.buy->SetEventToWindow(&scroll);
    bind(*p.preview, host::XWIN_EVENT_CLICK, kPreviewClick);
    panels_.push_back(p);
  }

  global_action("ibshop_toggle_show", [this] { toggle_show(); });
  // Bound by the layout's show event and close button, by name.
  global_action("ibshop_event_onshow", [this] { on_show_wnd(); });
  global_action("ibshop_close_window", [this] { close_window(); });
  global("ibshop_show_quick_pay_ui", [this](const Args& a) {
    show_quick_pay_ui(a);
  });
  global("send_buy_goods_request", [this](const Args& a) {
    send_buy_goods_request(a);
  });
  global(kPageBtnClick, [this](const Args& a) {
    on_page_btn_click(Event(a));
  });
  global_action(kRechargeClick, [this] { host().g_pGlobal().GetGoodsClient().Recharge(); });
  global(kBuyClick, [this](const Args& a) {
    on_buy_click(Event(a));
  });
  global(kPreviewClick, [this](const Args& a) {
    on_preview_click(Event(a));
  });
  box_callback(kNoMoneyCallback, [this](const core::BoxAnswer& b) {
    if (b.confirmed()) host().g_pGlobal().GetGoodsClient().Recharge();
  });
  // The dialog hands back the price too; it is dropped, since the server prices the purchase.
  global(kBuyConfirmCallback, [this](const Args& a) {
    send_buy_goods_request(Args{a[0], a[1], a[2]});
  });

  routes("ibshop", kRoutes);

  // Last: the host keeps this listener, so it is only handed over once nothing else can fail.
  host().g_pGlobal().GetEventServer().onEvent(
      host::make_msgid(host::CIRCULTYPE_CC, host::MSG_ACTION_SYNC_PROP), function([this](const Args& a) {
        refresh_balances(a);
        return Value();
      }));
}

IbShop::Panel IbShop::wire_panel(host::IWindow& panel) {
  Panel p{};
  p.wnd = hold(panel);
  p.name = need<host::ILabel>(panel, "name");
  p.goods = need<host::IItemViewBox>(panel, "goods");
  p.price = need<host::ILabel>(panel, "price");
  p.before_price = need<host::ILabel>(panel, "before_price");
  p.icon_money = need<host::IStaticBitmap>(panel, "icon_money");
  p.before_icon_money = need<host::IStaticBitmap>(panel, "before_icon_money");
  p.line = need<host::IWindow>(panel, "line");
  p.dazheIcon = need<host::IWindow>(panel, "dazheIcon");
  p.buy = need<host::IButton>(panel, "buy");
  p.preview = need<host::IButton>(panel, "preview");
  p.price_rect = core::rect_in_parent(*p.price);
  p.icon_rect = core::rect_in_parent(*p.icon_money);
  p.price_parent_top = parent_top_in(*p.price, panel);
  p.icon_parent_top = parent_top_in(*p.icon_money, panel);
  return p;
}

// ---- messages -----------------------------------------------------------------------------------

void IbShop::on_view(const core::Msg& msg) {
  const auto tab = core::field<std::int64_t>(msg, "type");
  // Only the mall's own tabs are cached: a list for any other type would stay for good.
  if (std::find(tabs_.begin(), tabs_.end(), tab) == tabs_.end()) {
    trace_error("ibshop view: type " + std::to_string(tab) + " is no tab of the mall, dropped");
    return;
  }
  // Read into the rows of the list the last reply replaced, reusing their room.
  core::read_rows(msg, "goods_list", incoming_, read_goods);
  // The whole reply is read: only now does it replace the tab's list. The old list is kept
  // aside for the next reply.
  std::swap(cache_[tab], incoming_);
  update_view(tab);
}

void IbShop::on_buy(const core::Msg&) {
  on_show_wnd();
  // Copied: the callback may make a request that replaces it.
  const Value callback = pay_callback_;
  if (!callback.is_nil()) rt().call_function(callback);
}

void IbShop::on_quick_pay_view(const core::Msg& msg) {
  const auto goods = core::field<std::int64_t>(msg, "goodsID");
  const auto pay_type = core::field<int>(msg, "nPayType");
  const auto price = core::field<std::int64_t>(msg, "price");
  const auto tips = core::field<std::string_view>(msg, "tips");
  const auto nosell = core::field<bool>(msg, "nosell");
  if (!host().core().getHero()) return;
  // The dialog calls back by name; a caller that gave a function value is called back by the
  // next buy reply only.
  const std::string* name = pay_callback_.if_text();
  host().g_pGlobal().GetGoodsClient().ShowQuickPayShopDlg(goods, pay_type, price, tips, nosell,
                                                          name ? std::string_view(*name) : std::string_view(),
                                                          quick_param1_, quick_param2_);
}

// ---- window handlers and entry points -----------------------------------------------------------

void IbShop::toggle_show() {
  // Every opening asks for tab 0 afresh, cached or not; the reply redraws it.
  request_view(0);
  current_tab_ = 0;
  turn_to(0);
  if (!wnd_->IsVisible()) {
    update_view(0);
    wnd_->SetVisible(true);
  }
}

void IbShop::on_show_wnd() {
  host::IHost& h = host();
  const host::IHero* hero = h.core().getHero();
  if (!hero) return;
  write_balances(*hero);
  usercenter_->SetVisible(h.QVHelper().HasPlatformCenter());
  h.XWinUtil().AlignWindow(&h.WndSystem().GetGameDesktop(), wnd_.get(), host::enXUAlign_X_CENTER,
                           host::enXUAlign_Y_CENTER, kAlignOffsetX, 0);
}

void IbShop::close_window() {
  wnd_->SetVisible(false);
  current_tab_ = 0;
  update_view(0);
  turn_to(0);
}

void IbShop::on_page_btn_click(const Event& e) {
  const std::int64_t tab = e.tag1();
  current_tab_ = tab;
  turn_to(tab);
  if (cache_.contains(tab))
    update_view(tab);
  else
    request_view(tab);
}

void IbShop::on_buy_click(const Event& e) {
  host::IHost& h = host();
  const host::IHero* hero = h.core().getHero();
  if (!hero) return;
  const MallGoods* g = goods_of(e.button());
  if (!g || !h.core().getGoodsConfig(g->goodsID)) return;
  // Taken out of the cache before the host is called: a nested call may replace the list.
  const host::GoodsId goods = g->goodsID;
  const int pay_type = g->nPayType;
  const std::int64_t price = g->effective_price();
  if (is_short(*hero, pay_type, price)) {
    h.g_pGlobal().GetMainUI().ShowMessageBox(kNoMoneyText, kNoMoneyCallback, 0, 0, kNoMoneyRecharge,
                                             kNoMoneyCancel);
    return;
  }
  h.g_pGlobal().GetGoodsClient().ShowBuyConfirmDlg(goods, pay_type, price, kBuyConfirmCallback);
}

void IbShop::on_preview_click(const Event& e) {
  host::IButton& button = e.button();
  const MallGoods* g = goods_of(button);
  if (!g) return;
  const host::SPreView preview = g->preview;
  host().g_pGlobal().GetGoodsClient().ShowPreviewWnd(preview, &button);
}

void IbShop::send_buy_goods_request(const Args& a) {
  const std::int64_t goods = a[0].to_integer("send_buy_goods_request: goods id");
  const std::int64_t pay_type = a[2].to_integer("send_buy_goods_request: pay type");
  const std::optional<std::int64_t> count = buy_count(a[1]);
  if (!count) {
    trace_error("send_buy_goods_request: the count is not a whole number of at least 1 (got " +
                to_text(a[1]) + ")");
    return;
  }
  pay_callback_ = a[3];
  send("ibshop", "buy",
       {{"type", current_tab_}, {"nPayType", pay_type}, {"goodsID", goods}, {"count", *count}});
}

void IbShop::show_quick_pay_ui(const Args& a) {
  const std::int64_t goods = a[0].to_integer("ibshop_show_quick_pay_ui: goods id");
  // The parameters are the caller's: kept as given and handed back unchanged.
  pay_callback_ = a[1];
  quick_param1_ = a[2];
  quick_param2_ = a[3];
  send("ibshop", "quickPayView", {{"goodsID", goods}});
}

void IbShop::refresh_balances(const Args& a) {
  if (!wnd_->IsVisible()) return;
  const auto* changed = dynamic_cast<const host::IEventObject*>(a[0].if_object());
  if (!changed || !changed->IsHero()) return;
  if (const host::IHero* hero = host().core().getHero()) write_balances(*hero);
}

// ---- helpers ------------------------------------------------------------------------------------

const std::vector<IbShop::MallGoods>* IbShop::cached(std::int64_t tab) const {
  auto it = cache_.find(tab);
  return it == cache_.end() ? nullptr : &it->second;
}

void IbShop::update_view(std::int64_t tab) {
  const std::vector<MallGoods>* list = cached(tab);
  if (!list) return;
  for (std::size_t k = 0; k < panels_.size(); ++k) {
    if (k < list->size())
      draw_panel(panels_[k], (*list)[k], tab, static_cast<std::int64_t>(k) + 1);
    else
      panels_[k].wnd->SetVisible(false);
  }
}

void IbShop::draw_panel(Panel& p, const MallGoods& g, std::int64_t tab, std::int64_t index) {
  p.wnd->SetVisible(true);
  p.name->setText(g.name);
  p.goods->SetItem(g.goodsID, g.number);
  p.price->setText(core::NumberText(g.effective_price()));
  p.before_price->setText(core::NumberText(g.price));
  p.buy->SetPropertyInt32(kPropTab, tab);
  p.buy->SetPropertyInt32(kPropIndex, index);

  const std::int64_t icon = g.nPayType == host::enMoneyType_Ingot ? kIngotIcon : kOtherIcon;
  p.icon_money->SetBitmapIcon(icon);
  p.before_icon_money->SetBitmapIcon(icon);

  if (!g.previewID) {
    p.preview->SetVisible(false);
  } else {
    p.preview->SetVisible(true);
    p.preview->SetEnabled(*g.previewID != 0);
    p.preview->SetPropertyInt32(kPropTab, tab);
    p.preview->SetPropertyInt32(kPropIndex, index);
  }

  p.line->SetVisible(g.discounted);
  p.before_icon_money->SetVisible(g.discounted);
  p.before_price->SetVisible(g.discounted);
  p.dazheIcon->SetVisible(g.discounted);
  const host::XRect& pr = p.price_rect;
  const host::XRect& ir = p.icon_rect;
  if (g.discounted) {
    p.price->SetWindowRect({pr.left, kDiscountTop - p.price_parent_top, pr.width, pr.height});
    p.icon_money->SetWindowRect(
        {ir.left, kDiscountTop - p.icon_parent_top, ir.width, kDiscountIconBottom - kDiscountTop});
  } else {
    p.price->SetWindowRect({pr.left, kPlainPriceTop - p.price_parent_top, pr.width, pr.height});
    p.icon_money->SetWindowRect({ir.left, kPlainIconTop - p.icon_parent_top, ir.width, ir.height});
  }
}

void IbShop::write_balances(const host::IHero& hero) {
  ingot_->setText(core::NumberText(hero.GetCrtProp(host::enProp_Actor_M_GoldIngot)));
  silver_ingot_->setText(core::NumberText(hero.GetCrtProp(host::enProp_Actor_SilverIngot)));
}

void IbShop::turn_to(std::int64_t tab) {
  // A tab is a page index of the flip control; a tag beyond any page index turns nothing.
  if (tab >= 0 && tab <= INT_MAX) flip_->TurnPage(static_cast<int>(tab));
}

void IbShop::request_view(std::int64_t tab) const {
  send("ibshop", "view", {{"type", tab}});
}

const IbShop::MallGoods* IbShop::goods_of(const host::IButton& button) const {
  const std::vector<MallGoods>* list = cached(button.GetPropertyInt32(kPropTab));
  const std::int64_t index = button.GetPropertyInt32(kPropIndex);
  if (!list || index < 1 || static_cast<std::uint64_t>(index) > list->size()) return nullptr;
  return &(*list)[static_cast<std::size_t>(index - 1)];
}

}  // namespace fl::trade

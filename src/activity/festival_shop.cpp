#include "activity/festival_shop.h"

#include <limits>

#include "core/number_text.h"

namespace fl::activity {

namespace {

using Offer = FestivalShop::Offer;
using GoodsInfo = FestivalShop::GoodsInfo;

// What a buy button keeps of its offer, and what a click takes back as the pending purchase.
constexpr exchange::ButtonProperty<Offer> kStoredProps[] = {
    {"goodsID", &Offer::goodsID},   {"goldType", &Offer::goldType}, {"goldNum", &Offer::goldNum},
    {"itemID", &Offer::itemID},     {"itemNum", &Offer::itemNum},   {"itemID1", &Offer::itemID1},
    {"itemNum1", &Offer::itemNum1},
};
constexpr exchange::ButtonProperty<GoodsInfo> kPendingProps[] = {
    {"itemID", &GoodsInfo::itemID},     {"itemNum", &GoodsInfo::itemNum}, {"itemID1", &GoodsInfo::itemID1},
    {"itemNum1", &GoodsInfo::itemNum1}, {"goldNum", &GoodsInfo::goldNum}, {"goodsID", &GoodsInfo::goodsID},
};

constexpr std::string_view kLimitPrefix = "限购：";
constexpr host::XColor kWhite{255, 255, 255};
constexpr host::XColor kRed{255, 0, 0};

// Offer numbers are 32-bit on the wire: one beyond is a fault of the list, not a number cut short.
constexpr auto wire_int = [](const core::MsgField& f) -> std::int64_t { return f.as<int>(); };
// An absent number reads 0: no price, unlimited.
constexpr auto kOfferRow = core::row_reader<Offer>(core::converted("goodsID", &Offer::goodsID, wire_int),
                                                   core::converted("goldType", &Offer::goldType, wire_int, 0),
                                                   core::converted("goldNum", &Offer::goldNum, wire_int, 0),
                                                   core::converted("itemID", &Offer::itemID, wire_int, 0),
                                                   core::converted("itemNum", &Offer::itemNum, wire_int, 0),
                                                   core::converted("itemID1", &Offer::itemID1, wire_int, 0),
                                                   core::converted("itemNum1", &Offer::itemNum1, wire_int, 0),
                                                   core::converted("buyType", &Offer::buyType, wire_int, 0),
                                                   core::converted("buyNum", &Offer::buyNum, wire_int, 0));

// The purchases a limited offer has left; a limit far below zero stays far below, never wraps.
std::int64_t purchases_left(std::int64_t limit, std::int64_t bought) noexcept {
  std::int64_t left = 0;
  if (__builtin_sub_overflow(limit, bought, &left))
    return bought > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  return left;
}

}  // namespace

const core::Route<FestivalShop> FestivalShop::kRoutes[] = {
    {"OnShowWnd", &FestivalShop::OnShowWnd,
     R"({"module":"FestShop","msg_code":"OnShowWnd","limitGoodsNum":5,"XingChenID":21221,"JingPoID":21222,)"
     R"("goodsList":[{"goodsID":24001,"goldType":2,"goldNum":100,"itemID":21221,"itemNum":5,"buyType":0},)"
     R"({"goodsID":24002,"itemID":21221,"itemNum":4,"itemID1":21222,"itemNum1":2,"buyType":1,"buyNum":2}]})"},
    {"OnBuyOK", &FestivalShop::OnBuyOK,
     R"({"module":"FestShop","msg_code":"OnBuyOK","buyType":1,"goodsID":24002,"leftNum":2})"},
};

// ---- load ---------------------------------------------------------------------------------------

void FestivalShop::load() {
  // Every message is written to the trace before it is routed, the codes the shop ignores too.
  routes(kModule, kRoutes, core::UnknownCode::ignore(),
         [this](const core::Msg&, std::string_view module, std::string_view code) {
           text_.assign("msg.msg_code ");
           text_.append(code);
           trace(text_);
           text_.assign("msg.moduleName ");
           text_.append(module);
           trace(text_);
         });

  page_ = create_window(kLayout, kPageID);
  bind(*page_, host::XWIN_EVENT_SHOW, kOpenHandler);
  xingchen_count_ = need<host::ILabel>(page_, "星尘数量");
  jingpo_count_ = need<host::ILabel>(page_, "节日精魄");
  ingot_ = need<host::IMoneyLabel>(page_, "元宝");
  bound_ingot_ = need<host::IMoneyLabel>(page_, "绑定元宝");
  panels_.build(page_, [](const core::Ref<host::IWindow>& p) {
    return Parts{core::need<host::ILabel>(p, "name"),
                 core::need<host::IButton>(p, "兑换"),
                 core::need<host::IMoneyLabel>(p, "moneyLabel"),
                 core::need<host::ILabel>(p, "limiteLabel"),
                 core::need<host::ILabel>(p, "节日道具"),
                 core::need<host::IStaticBitmap>(p, "道具图标"),
                 core::need<host::ILabel>(p, "节日道具2"),
                 core::need<host::IStaticBitmap>(p, "道具图标2"),
                 core::need<host::IItemViewBox>(p, "icon")};
  });

  main_ = create_window(kLayout, kMainWndID);
  bind(*need<host::IButton>(main_, "关闭按钮"), host::XWIN_EVENT_CLICK, kMainOnClose);
  flip_ = need<host::IFlipPage>(main_, "切换页");
  for (int i = 0, n = flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* b = flip_->GetPageBtnx(i)) bind(*b, host::XWIN_EVENT_CLICK, kMainSwitchFlip);
  need<host::ILabel>(main_, "标题")->setText(kTitle);
  bind(*main_, host::XWIN_EVENT_SHOW, kMainOnShow);

  global_action(kOpenHandler, [this] { FestShopOpen(); });
  global(kBuyHandler, [this](const Args& a) { festShop_buy_handler(Event(a).button()); });
  // Any answer closes the box, one whose parameters do not read too: the next click opens another.
  box_callback(
      kBuyGoods, [this] { msgBoxIsOpen_ = false; },
      [this](const core::BoxAnswer& b) { festShop_buy_goods(b); });
  global_action(kMainOnShow, [this] { festMainShopWnd_OnShow(); });
  global(kMainSwitchFlip, [this](const Args& a) { festMainShopWnd_SwitchFlip(Event(a).tag1()); });
  global_action(kMainOnClose, [this] { festMainShopWnd_OnClose(); });
}

// ---- messages -----------------------------------------------------------------------------------

void FestivalShop::OnShowWnd(const core::Msg& msg) {
  // Read whole before anything changes: a bad list leaves the windows, the pending purchase and
  // the goods ids as they were.
  const std::optional<std::int64_t> limit = core::optional_field<std::int64_t>(msg, "limitGoodsNum");
  const std::optional<std::int64_t> xingchen = core::optional_field<std::int64_t>(msg, "XingChenID");
  const std::optional<std::int64_t> jingpo = core::optional_field<std::int64_t>(msg, "JingPoID");
  core::read_rows(msg, "goodsList", offers_, kOfferRow);
  host::IWindow* main = host().WndSystem().GetGameDesktop().FindWindowByID(kMainWndID);
  if (!main) throw ScriptError("window 1050 is not on the game desktop");

  // A list that arrives while the shop is hidden opens it, and the page's showing asks for the
  // list once more; a shown window fires nothing, so the answer to that request does not loop.
  main->SetVisible(true);
  host().XWinUtil().AlignWindow(main, page_, host::enXUAlign_LEFT_LEFT, host::enXUAlign_TOP_TOP, kPageLeft,
                                kPageTop);
  if (limit) LimiteGoodsNum_ = *limit;
  if (xingchen) XingChenID_ = *xingchen;
  if (jingpo) JingPoID_ = *jingpo;
  festShop_updateItem();
  // A box still open then confirms with an empty `goodsInfo`: the server decides.
  catchGoods_.reset();
  not_remembered_ = 0;
  panels_.draw(offers_.size(),
               [this](std::size_t k, const Panels::Panel& p) { draw_offer(offers_[k], k, p.parts); });
  if (not_remembered_ != 0)
    trace_error("OnShowWnd: " + std::to_string(not_remembered_) + " limited offers not remembered past " +
                std::to_string(kMaxLimitedGoods));
}

void FestivalShop::OnBuyOK(const core::Msg& msg) {
  if (core::field<std::int64_t>(msg, "buyType") == 1) {
    const std::int64_t goods = core::field<std::int64_t>(msg, "goodsID");
    const std::int64_t left = core::field<std::int64_t>(msg, "leftNum");
    if (auto it = LimitGoodsPanel_.find(goods); it != LimitGoodsPanel_.end())
      if (const Panels::Panel* p = panels_.at(it->second)) write_limit(p->parts, left);
  }
  festShop_updateItem();
}

// ---- window handlers ----------------------------------------------------------------------------

void FestivalShop::FestShopOpen() {
  send(kModule, "OnOpenRequest");
}

void FestivalShop::festShop_buy_handler(const host::IButton& button) {
  // One purchase is pending at a time.
  if (msgBoxIsOpen_) return;
  const GoodsInfo info = exchange::load(button, kPendingProps);
  catchGoods_ = info;
  text_.assign("是否确定兑换");
  exchange::append_orange(text_, exchange::goods_name(host(), info.goodsID));
  // Noted before the box opens, so a host that answers at once finds it noted.
  msgBoxIsOpen_ = true;
  exchange::ask(host(), text_, kBuyGoods, info.goodsID);
}

// The purchase names the goods the box named, whatever is drawn by now.
void FestivalShop::festShop_buy_goods(const core::BoxAnswer& answer) {
  if (!answer.confirmed()) return;
  core::OutRecord info;
  if (catchGoods_) {
    for (const exchange::ButtonProperty<GoodsInfo>& p : kPendingProps)
      info.set(p.name, (*catchGoods_).*p.member);
  }
  send(kModule, "OnBuyGoods", {{"goodsID", answer.wparam}, {"goodsInfo", Value(info.record())}});
  catchGoods_.reset();
}

void FestivalShop::festMainShopWnd_OnShow() {
  if (main_.empty()) return;
  // The page joins the shop at its first showing that finds it; a page not found, or gone since,
  // is looked for again at the next one.
  if (!pages_[0].alive()) {
    pages_[0].reset();
    if (host::IWindow* page = host().WndSystem().GetGameDesktop().FindWindowByID(kPageID)) {
      main_->AddWindow(page);
      pages_[0] = hold(*page);
    }
  }
  show_page(0);
}

void FestivalShop::festMainShopWnd_SwitchFlip(std::int64_t page) {
  show_page(page);
}

void FestivalShop::festMainShopWnd_OnClose() {
  if (!main_.empty()) main_->SetVisible(false);
}

void FestivalShop::festShop_updateItem() {
  host::IHero* hero = host().core().getHero();
  if (!hero || xingchen_count_.empty()) return;
  xingchen_count_->setText(core::NumberText(exchange::bag_count(*hero, XingChenID_)));
  jingpo_count_->setText(core::NumberText(exchange::bag_count(*hero, JingPoID_)));
  ingot_->SetMoney(hero->GetCrtProp(host::enProp_Actor_M_GoldIngot));
  bound_ingot_->SetMoney(hero->GetCrtProp(host::enProp_Actor_SilverIngot));
}

// ---- helpers ------------------------------------------------------------------------------------

// The tabbed host window's page switch: the page shown is hidden and the new one shown, so a page
// shown again runs its show handler again (and asks for its list). A number without a page changes
// nothing.
void FestivalShop::show_page(std::int64_t page) {
  if (page < 0 || page >= kPageCount || pages_[page].empty() || flip_.empty()) return;
  if (shown_page_ && !pages_[*shown_page_].empty()) pages_[*shown_page_]->SetVisible(false);
  shown_page_ = page;
  pages_[page]->SetVisible(true);
  flip_->TurnPage(static_cast<int>(page));
}

// A slot's text and image are written only where the offer says so; the first slot is never
// hidden, so a slot the offer does not write keeps what an earlier offer left in it.
void FestivalShop::draw_offer(const Offer& o, std::size_t k, const Parts& p) {
  p.name->setText(exchange::goods_name(host(), o.goodsID));
  bind(*p.buy, host::XWIN_EVENT_CLICK, kBuyHandler);
  exchange::store(*p.buy, o, kStoredProps);
  p.buy->SetEnabled(true);
  if (o.itemID == XingChenID_)
    p.slot1_icon->SetBitmap(kXingChenIcon);
  else if (o.itemID == JingPoID_)
    p.slot1_icon->SetBitmap(kJingPoIcon);

  if (o.buyType == 0) {
    p.limit->SetVisible(false);
    if (o.goldNum > 0) {
      p.money->SetMoneyType(static_cast<int>(o.goldType));
      p.money->SetMoney(o.goldNum);
      p.money->SetVisible(true);
      p.slot2->SetVisible(false);
      p.slot2_icon->SetVisible(false);
      if (o.itemNum > 0)
        write_slot(*p.slot1, *p.slot1_icon, o.itemNum, kXingChenIcon);
      else if (o.itemNum1 > 0)
        // The second slot is hidden beside a currency price: an essence price alone takes the
        // first slot, as a limited offer's does.
        write_slot(*p.slot1, *p.slot1_icon, o.itemNum1, kJingPoIcon);
    } else {
      p.slot2->SetVisible(true);
      p.slot2_icon->SetVisible(true);
      p.money->SetVisible(false);
      if (o.itemNum > 0) write_slot(*p.slot1, *p.slot1_icon, o.itemNum, kXingChenIcon);
      if (o.itemNum1 > 0) write_slot(*p.slot2, *p.slot2_icon, o.itemNum1, kJingPoIcon);
    }
  } else {
    remember_limited(o.goodsID, k);
    p.money->SetVisible(false);
    p.slot2->SetVisible(false);
    p.slot2_icon->SetVisible(false);
    p.limit->SetVisible(true);
    // One price slot: the essence price shows when both are set.
    if (o.itemNum > 0) write_slot(*p.slot1, *p.slot1_icon, o.itemNum, kXingChenIcon);
    if (o.itemNum1 > 0) write_slot(*p.slot1, *p.slot1_icon, o.itemNum1, kJingPoIcon);
    write_limit(p, purchases_left(LimiteGoodsNum_, o.buyNum));
  }
  p.icon->SetItem(o.goodsID, 1, false, 0);
}

// Bounded: past kMaxLimitedGoods goods ids, a new one is counted and not remembered.
void FestivalShop::remember_limited(std::int64_t goods, std::size_t panel) {
  if (LimitGoodsPanel_.size() >= kMaxLimitedGoods && !LimitGoodsPanel_.contains(goods)) {
    ++not_remembered_;
    return;
  }
  LimitGoodsPanel_[goods] = panel;
}

void FestivalShop::write_slot(host::ILabel& label, host::IStaticBitmap& icon, std::int64_t count,
                              std::string_view image) {
  label.setText(core::NumberText(count));
  icon.SetBitmap(image);
}

// A limit the server's counts leave no purchase of disables its button; otherwise it is enabled.
void FestivalShop::write_limit(const Parts& p, std::int64_t left) {
  text_.assign(kLimitPrefix);
  if (left <= 0) {
    text_.append("0");
    p.limit->setText(text_);
    p.limit->SetForeColor(kRed);
    p.buy->SetEnabled(false);
    return;
  }
  text_.append(core::NumberText(left).view());
  p.limit->setText(text_);
  p.limit->SetForeColor(kWhite);
  p.buy->SetEnabled(true);
}

}  // namespace fl::activity

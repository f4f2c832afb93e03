#include "trade/petparadise_shop.h"

#include <algorithm>

#include "core/number_text.h"

namespace fl::trade {

namespace exchange = activity::exchange;

namespace {

using Offer = PetParadiseShop::Offer;

// What an exchange button keeps of its offer for the click.
constexpr exchange::ButtonProperty<Offer> kBuyProps[] = {{"goodsID", &Offer::goodsID}, {"price", &Offer::price}};

constexpr auto kOfferRow = core::row_reader<Offer>(
    core::required("goodsID", &Offer::goodsID), core::required("price", &Offer::price),
    core::required("number", &Offer::number), core::required("quality", &Offer::quality));

}  // namespace

const core::Route<PetParadiseShop> PetParadiseShop::kShopRoutes[] = {
    {"OnShowGoodsList", &PetParadiseShop::OnShowGoodsList,
     R"({"module":"petparadiseShop","msg_code":"OnShowGoodsList","petparadisepoints":860,"goodslist":[)"
     R"([{"goodsID":24401,"price":200,"number":1,"quality":3},{"goodsID":24402,"price":50,"number":5,"quality":1}],)"
     R"([{"goodsID":24403,"price":600,"number":1,"quality":4}]]})"},
    {"OnBuyOK", &PetParadiseShop::PetParadiseShopUpdatePointsNum,
     R"({"module":"petparadiseShop","msg_code":"OnBuyOK","petparadisepoints":660,"goodsid":24401,"price":200})"},
};
const core::Route<PetParadiseShop> PetParadiseShop::kLevelRoutes[] = {
    {"ShowLevelWnd", &PetParadiseShop::ShowLevelWnd,
     R"({"module":"petparadiselevelwnd","msg_code":"ShowLevelWnd","level":3,"currleveltimes":12})"},
};
const core::Route<PetParadiseShop> PetParadiseShop::kRuleRoutes[] = {
    {"ShowRuleWnd", &PetParadiseShop::ShowRuleWnd, R"({"module":"petparadiserulewnd","msg_code":"ShowRuleWnd"})"},
};

// ---- load ---------------------------------------------------------------------------------------

void PetParadiseShop::load() {
  PetParadiseShopInit();
  PetParadiseShopMainWndInit();
  routes(kShopModule, kShopRoutes, core::UnknownCode::ignore());
  global_msg_handler(kShopMsgHandler, kShopModule);
  PetParadiseLevelWndInit();
  PetParadiseRuleWndInit();

  global(kBuyHandler, [this](const Args& a) { PetParadiseShopBuyHandler(Event(a).button()); });
  box_callback(kConfirmBuy, [this](const core::BoxAnswer& b) { PetParadiseConfirmBuy(b); });
  global(kFlipSwitch, [this](const Args& a) { PetParadiseShopMainWndFlipSwitch(Event(a).tag1()); });
  global_action(kShopClose, [this] { PetParadiseShopClose(); });
  global_action(kLevelClose, [this] { level_wnd_->SetVisible(false); });
  global_action(kRuleClose, [this] { rule_wnd_->SetVisible(false); });
}

void PetParadiseShop::PetParadiseShopInit() {
  page_ = create_window(kLayout, kPageID);
  // The page's points label stands above the panels, whose price labels share its name.
  points_ = need<host::ILabel>(page_, "积分数量");
  points_->setText("0");
  // The panels' buttons are bound once: a panel only shows what was drawn into it.
  panels_.build(page_, [this](const core::Ref<host::IWindow>& p) {
    Parts parts{core::need<host::ILabel>(p, "name"), core::need<host::ILabel>(p, "积分数量"),
                core::need<host::IItemViewBox>(p, "icon"), core::need<host::IButton>(p, "兑换")};
    bind(*parts.buy, host::XWIN_EVENT_CLICK, kBuyHandler);
    return parts;
  });
}

void PetParadiseShop::PetParadiseShopMainWndInit() {
  shop_ = create_window(kLayout, kShopWndID);
  current_page_ = 1;
  flip_ = need<host::IFlipPage>(shop_, "切换页");
  for (int i = 0, n = flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* b = flip_->GetPageBtnx(i)) bind(*b, host::XWIN_EVENT_CLICK, kFlipSwitch);
  bind(*need<host::IButton>(shop_, "关闭按钮"), host::XWIN_EVENT_CLICK, kShopClose);
  // The offers page becomes the shop window's child, then is placed in it.
  shop_->AddWindow(page_);
  host().XWinUtil().AlignWindow(shop_, page_, host::enXUAlign_LEFT_LEFT, host::enXUAlign_TOP_TOP, kPageLeft, 0,
                                kPageTop, 0, false);
  shop_->SetVisible(false);
}

void PetParadiseShop::PetParadiseLevelWndInit() {
  level_wnd_ = create_window(kLayout, kLevelWndID);
  level_ = need<host::ILabel>(level_wnd_, "当前等级");
  level_times_ = need<host::ILabel>(level_wnd_, "当前通关");
  bind(*need<host::IButton>(level_wnd_, "关闭按钮"), host::XWIN_EVENT_CLICK, kLevelClose);
  level_wnd_->SetVisible(false);
  routes(kLevelModule, kLevelRoutes, core::UnknownCode::ignore());
  global_msg_handler(kLevelMsgHandler, kLevelModule);
}

void PetParadiseShop::PetParadiseRuleWndInit() {
  rule_wnd_ = create_window(kLayout, kRuleWndID);
  bind(*need<host::IButton>(rule_wnd_, "关闭按钮"), host::XWIN_EVENT_CLICK, kRuleClose);
  rule_wnd_->SetVisible(false);
  routes(kRuleModule, kRuleRoutes, core::UnknownCode::ignore());
  global_msg_handler(kRuleMsgHandler, kRuleModule);
}

// ---- the shop -----------------------------------------------------------------------------------

void PetParadiseShop::OnShowGoodsList(const core::Msg& msg) {
  // Read whole before anything changes: a list that does not read leaves the held list, the
  // points and the panels as they were.
  const std::int64_t points = core::field<std::int64_t>(msg, "petparadisepoints");
  list_.read(msg, "goodslist", kOfferRow);
  held_points_ = points;
  shop_->SetVisible(true);
  page_->SetVisible(true);
  points_->setText(core::NumberText(points));
  PetParadiseShopUpdateGoodsList(current_page_);
}

void PetParadiseShop::PetParadiseShopUpdateGoodsList(std::int64_t page) {
  const std::span<const Offer> offers = list_.page(page);
  drawn_page_ = page;
  panels_.draw(offers.size(), [&](std::size_t i, const Panels::Panel& p) {
    const Offer& o = offers[i];
    p.parts.name->setText(exchange::goods_name(host(), o.goodsID));
    p.parts.price->setText(core::NumberText(o.price));
    p.parts.icon->SetItem(o.goodsID, o.number, false, o.quality);
    exchange::store(*p.parts.buy, o, kBuyProps);
  });
}

void PetParadiseShop::PetParadiseShopMainWndFlipSwitch(std::int64_t page) {
  current_page_ = page;
  // A tag that names no page button turns nothing; its page draws what the list has there.
  if (page >= 1 && page <= flip_->GetPageNum()) flip_->TurnPage(static_cast<int>(page - 1));
  PetParadiseShopUpdateGoodsList(page);
}

void PetParadiseShop::PetParadiseShopBuyHandler(const host::IButton& button) {
  const Offer o = exchange::load(button, kBuyProps);
  // Written exactly so: the first two tags have a blank after their comma.
  text_.assign("是否使用#(color, orange)");
  text_.append(core::NumberText(o.price).view());
  text_.append("积分#(color, restore)兑换");
  exchange::append_orange(text_, exchange::goods_name(host(), o.goodsID));
  // The buy names the page the offer was drawn on, whatever page is current when the player
  // answers: each box opened is remembered with its page until it is answered.
  if (pending_count_ == kMaxPending) forget_pending(0);
  pending_[pending_count_++] = Pending{o.goodsID, drawn_page_};
  host().API_ShowMessageBox(text_, "", host::MB_STYLE_CONFIRM, kConfirmBuy, o.goodsID, 0);
}

void PetParadiseShop::PetParadiseConfirmBuy(const core::BoxAnswer& answer) {
  // Any answer closes its box. The box is the latest one open that names the goods; one no longer
  // remembered (opened before the last kMaxPending) buys from the page drawn now.
  std::int64_t page = drawn_page_;
  for (std::size_t k = pending_count_; k-- > 0;) {
    if (pending_[k].goods != answer.wparam) continue;
    page = pending_[k].page;
    forget_pending(k);
    break;
  }
  if (answer.button == host::WE_AW_MSGOK)
    send(kShopModule, "BuyGoods", {{"goodsid", answer.wparam}, {"pageindex", page}});
}

void PetParadiseShop::forget_pending(std::size_t k) {
  std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(k) + 1,
            pending_.begin() + static_cast<std::ptrdiff_t>(pending_count_),
            pending_.begin() + static_cast<std::ptrdiff_t>(k));
  --pending_count_;
}

void PetParadiseShop::PetParadiseShopUpdatePointsNum(const core::Msg& msg) {
  const std::int64_t points = core::field<std::int64_t>(msg, "petparadisepoints");
  const std::int64_t goods = core::field<std::int64_t>(msg, "goodsid");
  const std::int64_t price = core::field<std::int64_t>(msg, "price");
  points_->setText(core::NumberText(points));
  text_.assign("兑换");
  text_.append(exchange::goods_name(host(), goods));
  text_.append("成功，消耗宠物乐园积分");
  text_.append(core::NumberText(price).view());
  text_.append("点。");
  notice(text_);
}

void PetParadiseShop::PetParadiseShopClose() {
  shop_->SetVisible(false);
  current_page_ = 1;
  flip_->TurnPage(0);
}

// ---- the level and rule windows -----------------------------------------------------------------

void PetParadiseShop::ShowLevelWnd(const core::Msg& msg) {
  const std::int64_t level = core::field<std::int64_t>(msg, "level");
  const std::int64_t times = core::field<std::int64_t>(msg, "currleveltimes");
  level_->setText(core::NumberText(level));
  level_times_->setText(core::NumberText(times));
  level_wnd_->SetVisible(true);
}

void PetParadiseShop::ShowRuleWnd(const core::Msg&) {
  rule_wnd_->SetVisible(true);
}

}  // namespace fl::trade

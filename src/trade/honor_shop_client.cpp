#include "trade/honor_shop_client.h"

#include <string>

#include "core/number_text.h"
#include "core/ui_kit.h"
#include "pvp/gift_table.h"
#include "pvp/laddersmatch_target.h"

namespace fl::trade {

namespace exchange = activity::exchange;

namespace {

using Offer = HonorShopClient::Offer;

// What a panel's select button and goods box keep of their offer for the click.
struct Mark {
  std::int64_t goodsID = 0;
  std::int64_t goodsPrice = 0;
  std::int64_t index = 0;  // the panel position, from 1
};
constexpr exchange::ButtonProperty<Mark> kMarkProps[] = {
    {"goodsID", &Mark::goodsID}, {"goodsPrice", &Mark::goodsPrice}, {"index", &Mark::index}};

// `qualityInfo` is [frame, count]; anything but two numbers is a fault of the reply.
void read_quality(const core::MsgField& f, Offer& o) {
  const core::MsgList q = f.as<core::MsgList>();
  if (q.size() != 2) f.fault("is not two numbers (got " + std::to_string(q.size()) + " elements)");
  o.quality = q.at<std::int64_t>(0);
  o.count = q.at<std::int64_t>(1);
}
constexpr auto kOfferRow =
    core::row_reader<Offer>(core::required("goodsID", &Offer::goodsID), core::required("price", &Offer::price),
                            core::converted("qualityInfo", read_quality));

}  // namespace

const core::Route<HonorShopClient> HonorShopClient::kRoutes[] = {
    {"OnShowGoodsList", &HonorShopClient::OnShowGoodsList,
     R"({"module":"honorShop","msg_code":"OnShowGoodsList","goodsList":[)"
     R"([{"goodsID":24501,"price":300,"qualityInfo":[4,1]},{"goodsID":24502,"price":50,"qualityInfo":[2,5]}],)"
     R"([{"goodsID":24503,"price":800,"qualityInfo":[5,1]}]]})"},
    {"OnGetOK", &HonorShopClient::OnGetOK, R"({"module":"honorShop","msg_code":"OnGetOK"})"},
};

// ---- load (`honorShopMainInit`) -----------------------------------------------------------------

void HonorShopClient::load() {
  honorShopMainWnd();
  adopt_target_page();
  honorWndInit();
  honorMainWndSubWnd(kShopPage, *shop_);

  global_action(kMainOnShow, [this] { HonorMainWndFlipSwitch(kTargetPage); });
  global(kMainFlipSwitch, [this](const Args& a) { HonorMainWndFlipSwitch(Event(a).tag1()); });
  global(kShopFlipSwitch, [this](const Args& a) { OnShopFlipSwitch(Event(a).tag1()); });
  global_action(kMainClose, [this] { main_->SetVisible(false); });
  global_action(kOpenShop, [this] { honor_OnOpenHonorShop(); });
  global(kChecked, [this](const Args& a) { honorShop_checked(Event(a).window()); });
  global_action(kExchange, [this] { honor_OnClickExchange(); });
  // Each box closes at its callback before the answer is read, so a call whose parameters fault
  // still closes it and the next exchange can open a box.
  box_callback(
      kNotSuit, [this] { answering_ = close_box(Box::FitWarning); },
      [this](const core::BoxAnswer& b) { honorShop_not_suit(b); });
  box_callback(
      kBuyGoods, [this] { answering_ = close_box(Box::Confirmation); },
      [this](const core::BoxAnswer& b) { honorShop_buy_goods(b); });
  global_action(kHelp, [this] { honor_OnClickHelp(); });
}

void HonorShopClient::honorShopMainWnd() {
  main_ = create_window(kLayout, kMainWndID);
  bind(*main_, host::XWIN_EVENT_SHOW, kMainOnShow);
  main_flip_ = need<host::IFlipPage>(main_, "主切换页");
  for (int i = 0, n = main_flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* b = main_flip_->GetPageBtnx(i)) bind(*b, host::XWIN_EVENT_CLICK, kMainFlipSwitch);
  shop_page_button_ = hold(main_flip_->GetPageBtnx(static_cast<int>(kShopPage)));
  if (shop_page_button_.empty())
    throw ScriptError("window 1034: flip page 主切换页 has no second page button");
  shop_flip_ = need<host::IFlipPage>(main_, "荣誉切换页");
  for (int i = 0, n = shop_flip_->GetPageNum(); i < n; ++i)
    if (host::IButton* b = shop_flip_->GetPageBtnx(i)) bind(*b, host::XWIN_EVENT_CLICK, kShopFlipSwitch);
  bind(*need<host::IButton>(main_, "关闭按钮"), host::XWIN_EVENT_CLICK, kMainClose);
  background2_ = need<host::IStaticBitmap>(main_, "背景2");
  background3_ = need<host::IStaticBitmap>(main_, "背景3");
  honour_word_ = need<host::ILabel>(main_, "荣誉字");
  on_event(main_, [this](const Event& e) {
    if (e.event_id() == kOpenEvent) OnHonorMainWndEvent(e.event_id(), e.param1());
  });
  main_->SetVisible(false);
}

// The ladder builds its target page now, and the page it built is taken in at once from the
// ladder's module, never looked up by id: the city defender's page bears id 1079 too. Without the
// ladder there is no page 0.
void HonorShopClient::adopt_target_page() {
  pvp::LMTargetClient* target = rt().module<pvp::LMTargetClient>();
  if (!target) return;
  target->lm_target_init();
  honorMainWndSubWnd(kTargetPage, *target->window());
}

void HonorShopClient::honorWndInit() {
  routes(kModule, kRoutes, core::UnknownCode::ignore());
  global_msg_handler(kMsgHandler, kModule);
  shop_ = create_window(kLayout, kShopWndID);
  bind(*need<host::IButton>(shop_, "兑换"), host::XWIN_EVENT_CLICK, kExchange);
  bind(*need<host::IAni>(shop_, "问号"), host::XWIN_EVENT_CLICK, kHelp);
  // The shop's own balance label stands above the panels, whose price labels share its name.
  balance_ = need<host::ILabel>(shop_, "荣誉值");
  const core::Ref<host::IScrollMgr> scroll = need<host::IScrollMgr>(shop_, exchange::kScrollMgr);
  // The panels' select buttons and goods boxes are bound once: a panel only shows what was drawn
  // into it. A drag that starts on a select button scrolls the list.
  panels_.build(shop_, [this, &scroll](const core::Ref<host::IWindow>& p) {
    Parts parts{core::need<host::ILabel>(p, "name"), core::need<host::ILabel>(p, "荣誉值"),
                core::need<host::IItemViewBox>(p, "icon"), core::need<host::IWindow>(p, "选中框"),
                core::need<host::IButton>(p, "选中按钮")};
    bind(*parts.select, host::XWIN_EVENT_CLICK, kChecked);
    bind(*parts.icon, host::XWIN_EVENT_CLICK, kChecked);
    parts.select->SetEventToWindow(scroll);
    return parts;
  });
  bind(*shop_, host::XWIN_EVENT_SHOW, kOpenShop);
}

void HonorShopClient::honorMainWndSubWnd(std::int64_t page, host::IWindow& window) {
  pages_.adopt(*main_, static_cast<std::size_t>(page), window, name());
}

HonorShopClient::Wearer HonorShopClient::wearer(const host::IHero& hero) {
  return {hero.GetCrtProp(host::enProp_Actor_Occupation), hero.GetCrtProp(host::enProp_Sex)};
}

// ---- the honour window --------------------------------------------------------------------------

void HonorShopClient::HonorMainWndFlipSwitch(std::int64_t page) {
  if (!pages_.at(page)) {
    trace(kNoPageLine);
    return;
  }
  pages_.select(page, *main_flip_);
  current_page_ = page;
  const bool shop = page == kShopPage;
  shop_page_button_->SetVisible(!shop);
  shop_flip_->SetVisible(shop);
  if (shop) shop_flip_->TurnPage(0);
  background2_->SetVisible(shop);
  background3_->SetVisible(shop);
  honour_word_->SetVisible(shop);
}

void HonorShopClient::OnHonorMainWndEvent(std::int64_t event_id, std::int64_t param1) {
  if (event_id != kOpenEvent) return;
  // Shown first, so a hidden window runs its show handling and lands on page 0; then the page.
  main_->SetVisible(true);
  HonorMainWndFlipSwitch(param1);
}

void HonorShopClient::OnShopFlipSwitch(std::int64_t category) {
  honorWndFlipSwitch(category);
  // A tag that names no category button turns nothing.
  if (category >= 1 && category <= shop_flip_->GetPageNum()) shop_flip_->TurnPage(static_cast<int>(category - 1));
}

// ---- the honour shop ----------------------------------------------------------------------------

void HonorShopClient::honor_OnOpenHonorShop() {
  clear_selection();
  for (std::size_t k = 0; k < remembered_; ++k)
    panels_.panels()[k].parts.border->SetVisible(false);
  if (!host().core().getHero()) return;
  honorUpdatehonor();
  send(kModule, "GetGoodsList");
}

void HonorShopClient::OnShowGoodsList(const core::Msg& msg) {
  // Read whole before anything changes: a list that does not read leaves the held list, the
  // selection and the panels as they were.
  list_.read(msg, "goodsList", kOfferRow);
  honorWndFlipSwitch(1);
}

void HonorShopClient::OnGetOK(const core::Msg&) {
  honorUpdatehonor();
}

void HonorShopClient::honorUpdatehonor() {
  if (const host::IHero* hero = host().core().getHero())
    balance_->setText(core::NumberText(hero->GetCrtProp(host::enProp_Actor_HonorValue)));
}

void HonorShopClient::honorWndFlipSwitch(std::int64_t category) {
  drawn_page_ = category;
  // The borders this hides are the selection's only sign, so the selection goes with them.
  clear_selection();
  const std::span<const Offer> offers = list_.page(category);
  const host::IHero* hero = host().core().getHero();
  const Wearer w = hero ? wearer(*hero) : Wearer{};
  const std::size_t drawn = panels_.draw(offers.size(), [&](std::size_t i, const Panels::Panel& p) {
    draw_offer(offers[i], i, p.parts, hero ? &w : nullptr);
  });
  if (drawn > remembered_) remembered_ = drawn;
}

// Equipment the hero cannot wear is named in red; without a hero nothing is.
void HonorShopClient::draw_offer(const Offer& o, std::size_t k, const Parts& p, const Wearer* hero) {
  const bool unfit = hero && pvp::unfit_equipment(host(), o.goodsID, hero->occupation, hero->sex);
  p.name->setText(exchange::goods_name(host(), o.goodsID));
  p.name->SetForeColor(unfit ? kUnfitColor : kNameColor);
  p.price->setText(core::NumberText(o.price));
  p.icon->SetItem(o.goodsID, o.count, false, o.quality);
  p.border->SetVisible(false);
  const Mark mark{o.goodsID, o.price, static_cast<std::int64_t>(k) + 1};
  exchange::store(*p.select, mark, kMarkProps);
  exchange::store(*p.icon, mark, kMarkProps);
}

void HonorShopClient::honorShop_checked(const host::IWindow& control) {
  const Mark mark = exchange::load(control, kMarkProps);
  selection_ = Selection{mark.goodsID, mark.goodsPrice};
  for (std::size_t k = 0; k < remembered_; ++k) {
    host::IWindow& border = *panels_.panels()[k].parts.border;
    if (static_cast<std::int64_t>(k) + 1 == mark.index) {
      border.SetTransparentOption(host::TO_FORCE_TRANSPARENT);
      border.SetVisible(true);
    } else {
      border.SetVisible(false);
    }
  }
}

void HonorShopClient::clear_selection() {
  selection_ = Selection{};
}

void HonorShopClient::honor_OnClickExchange() {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  // One exchange box at a time: its answer acts on the offer it named.
  if (pending_.box != Box::None) return;
  if (selection_.goodsID == 0 || selection_.goodsPrice == 0) {
    notice(kSelectFirst);
    return;
  }
  pending_.goodsID = selection_.goodsID;
  pending_.price = selection_.goodsPrice;
  pending_.page = drawn_page_;
  pending_.name.assign(exchange::goods_name(host(), selection_.goodsID));
  const Wearer w = wearer(*hero);
  if (pvp::unfit_equipment(host(), pending_.goodsID, w.occupation, w.sex)) {
    pending_.box = Box::FitWarning;
    core::confirm_box(host(), kUnfitWarning, kNotSuit);
    return;
  }
  open_confirmation();
}

// Written exactly so: the first restore tag has a blank after its comma.
void HonorShopClient::open_confirmation() {
  pending_.box = Box::Confirmation;
  text_.assign("是否使用#(color,orange)");
  text_.append(core::NumberText(pending_.price).view());
  text_.append("荣誉值#(color, restore)兑换");
  exchange::append_orange(text_, pending_.name);
  core::confirm_box(host(), text_, kBuyGoods);
}

bool HonorShopClient::close_box(Box kind) {
  if (pending_.box != kind) return false;
  pending_.box = Box::None;
  return true;
}

void HonorShopClient::honorShop_not_suit(const core::BoxAnswer& answer) {
  if (answering_ && answer.confirmed()) open_confirmation();
}

void HonorShopClient::honorShop_buy_goods(const core::BoxAnswer& answer) {
  if (answering_ && answer.confirmed())
    send(kModule, "buyGoods", {{"goodsID", pending_.goodsID}, {"pageIndex", pending_.page}});
}

void HonorShopClient::honor_OnClickHelp() {
  host::IWindow* tip = host().WndSystem().GetGameDesktop().FindWindowByID(kTipWndID);
  if (!tip) throw ScriptError("window 109 is not on the game desktop");
  tip->SetVisible(true);
}

}  // namespace fl::trade

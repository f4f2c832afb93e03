#include "trade/sky_shop.h"

#include <optional>

#include "core/number_text.h"
#include "pvp/gift_table.h"
#include "trade/shop_special.h"

namespace fl::trade {

namespace exchange = activity::exchange;

namespace {

using Offer = SkyShop::Offer;

// What an exchange button keeps of its offer for the click.
constexpr exchange::ButtonProperty<Offer> kBuyProps[] = {
    {"goodsId", &Offer::goodsId}, {"canhunNum", &Offer::canhunNum}, {"canpoNum", &Offer::canpoNum}};

// A price entry names its goods; the count of goods other than the two fragments is not read, so
// it is kept unread until the goods is known.
struct PriceEntry {
  std::int64_t goodsId = 0;
  std::optional<core::MsgField> num;
};
constexpr auto kPriceRow = core::row_reader<PriceEntry>(core::required("goodsId", &PriceEntry::goodsId),
                                                        core::optional("num", &PriceEntry::num));

// Both prices from the entries, 0 for a fragment none names; a later entry for a fragment wins
// over an earlier one.
void read_prices(const core::MsgField& cut, Offer& o) {
  o.canhunNum = 0;
  o.canpoNum = 0;
  PriceEntry e;
  for (const core::Msg entry : cut.as<core::MsgList>()) {
    kPriceRow.read(entry, e);
    std::int64_t* price = e.goodsId == SkyShop::kCanHunID  ? &o.canhunNum
                          : e.goodsId == SkyShop::kCanPoID ? &o.canpoNum
                                                           : nullptr;
    if (price) *price = e.num ? e.num->as<std::int64_t>() : core::field<std::int64_t>(entry, "num");
  }
}
// An absent `cutGoods` prices the offer at nothing.
void no_prices(Offer& o) {
  o.canhunNum = 0;
  o.canpoNum = 0;
}
constexpr auto kOfferRow = core::row_reader<Offer>(core::required("goodsId", &Offer::goodsId),
                                                   core::converted("cutGoods", read_prices, no_prices));

}  // namespace

const core::Route<SkyShop> SkyShop::kRoutes[] = {
    {"RequestCfg", &SkyShop::RequestCfg,
     R"({"module":"SkyShop","msg_code":"RequestCfg","config":[{"goodsId":24301,"cutGoods":[)"
     R"({"goodsId":23510,"num":30},{"goodsId":23511,"num":2}]},{"goodsId":24302,"cutGoods":[]}]})"},
    {"OnBuyOK", &SkyShop::OnBuyOK, R"({"module":"SkyShop","msg_code":"OnBuyOK"})"},
};

// ---- load ---------------------------------------------------------------------------------------

void SkyShop::load() {
  routes(kModule, kRoutes, core::UnknownCode::ignore());
  page_ = create_window(kLayout, kWndID);
  // The page's own stock labels stand above the panels, whose price labels share their names.
  canhun_stock_ = need<host::ILabel>(page_, "残魂数量");
  canpo_stock_ = need<host::ILabel>(page_, "残魄数量");
  on_show(page_, [this](const Event&) { show_page(); });
  panels_.build(page_, [this](const core::Ref<host::IWindow>& p) {
    Parts parts{core::need<host::ILabel>(p, "name"), core::need<host::ILabel>(p, "残魂数量"),
                core::need<host::ILabel>(p, "残魄数量"), core::need<host::IItemViewBox>(p, "icon"),
                core::need<host::IButton>(p, "兑换")};
    on_click(parts.buy, [this](const Event& e) { OnBtnBuy(e.button()); });
    return parts;
  });
  box_callback(kBuyGoods, [this](const core::BoxAnswer& b) { BuyGoods(b); });
}

// ---- messages -----------------------------------------------------------------------------------

void SkyShop::RequestCfg(const core::Msg& msg) {
  // Read whole before any panel changes: a list that does not read (absent too) leaves them as
  // they were.
  core::read_rows(core::field<core::MsgList>(msg, "config"), offers_, kOfferRow);
  // What is listed depends on the hero as the reply arrives; without one nothing changes.
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  const std::int64_t occupation = hero->GetCrtProp(host::enProp_Actor_Occupation);
  const std::int64_t sex = hero->GetCrtProp(host::enProp_Sex);
  panels_.draw(
      offers_.size(),
      [&](std::size_t i) { return !pvp::unfit_equipment(host(), offers_[i].goodsId, occupation, sex); },
      [this](std::size_t i, const Panels::Panel& p) { draw_offer(offers_[i], p.parts); });
}

void SkyShop::OnBuyOK(const core::Msg&) {
  if (host::IHero* hero = host().core().getHero()) show_stock(*hero);
}

// Both prices and both stored prices are written for every offer, so a fragment the offer does not
// name reads 0 rather than what the panel showed before.
void SkyShop::draw_offer(const Offer& o, const Parts& p) {
  p.name->setText(exchange::goods_name(host(), o.goodsId));
  p.canhun->setText(core::NumberText(o.canhunNum));
  p.canpo->setText(core::NumberText(o.canpoNum));
  p.icon->SetItem(o.goodsId, 1, false, kQuality);
  exchange::store(*p.buy, o, kBuyProps);
}

// ---- the page -----------------------------------------------------------------------------------

void SkyShop::show_page() {
  // The page stands in the shop main window; that window is the special shop module's.
  if (const SpecialShop* shop = rt().module<SpecialShop>(); shop && shop->main_window().alive())
    host().XWinUtil().AlignWindow(shop->main_window(), page_, host::enXUAlign_LEFT_LEFT, host::enXUAlign_TOP_TOP,
                                  kPageLeft, 0, kPageTop, 0, false);
  host::IHero* hero = host().core().getHero();
  if (!hero) return;
  show_stock(*hero);
  send(kModule, "RequestCfg");
}

void SkyShop::show_stock(host::IHero& hero) {
  canhun_stock_->setText(core::NumberText(exchange::bag_count(hero, kCanHunID)));
  canpo_stock_->setText(core::NumberText(exchange::bag_count(hero, kCanPoID)));
}

void SkyShop::OnBtnBuy(const host::IButton& button) {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  const Offer o = exchange::load(button, kBuyProps);
  // Written exactly so: the two restore tags have a blank after their comma.
  text_.assign("是否使用#(color,orange)");
  text_.append(core::NumberText(o.canhunNum).view());
  text_.append("个逆天残魂#(color, restore)和#(color,red)");
  text_.append(core::NumberText(o.canpoNum).view());
  text_.append("个逆天残魄#(color, restore)兑换#(color,yellow)");
  text_.append(exchange::goods_name(host(), o.goodsId));
  text_.append("#(color,restore)");
  if (pvp::unfit_equipment(host(), o.goodsId, hero->GetCrtProp(host::enProp_Actor_Occupation),
                           hero->GetCrtProp(host::enProp_Sex)))
    text_.append(kUnfitNote);
  exchange::ask(host(), text_, kBuyGoods, o.goodsId);
}

void SkyShop::BuyGoods(const core::BoxAnswer& answer) {
  if (answer.confirmed()) send(kModule, "OnBuyGoods", {{"goodsId", answer.wparam}});
}

}  // namespace fl::trade

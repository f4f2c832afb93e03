#include "trade/vip_main_wnd.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/number_text.h"
#include "core/ui_kit.h"
#include "trade/vip_client.h"

namespace fl::trade {

namespace {

constexpr std::string_view kYellow = "#(color,%%255,241,0%%)";
constexpr std::string_view kRestore = "#(color,restore)";

// A level or an icon id moved by a step, held at the ends of the 64-bit range: the server's level
// may be anything.
std::int64_t plus(std::int64_t value, std::int64_t step) noexcept {
  if (step > 0 && value > INT64_MAX - step) return INT64_MAX;
  if (step < 0 && value < INT64_MIN - step) return INT64_MIN;
  return value + step;
}

void append_image(std::string& out, std::int64_t icon) {
  out += "#(image,";
  out += core::NumberText(icon).view();
  out += ')';
}

// What a goods box shows for a reward: goods as themselves, money as its currency display goods,
// and goods 0 with count 0 for a money kind without one or any other kind of reward.
pvp::RewardBox reward_box(const pvp::GiftReward& r) {
  host::GoodsId goods = 0;
  switch (r.rewardtype) {
    case pvp::GiftReward::Type::Goods: goods = r.id; break;
    case pvp::GiftReward::Type::Money:
      // The display table gives a kind it does not know back as itself.
      goods = pvp::currency_display_goods(r.id);
      if (goods == r.id) return {0, 0, r.quality};
      break;
    case pvp::GiftReward::Type::Other: return {0, 0, r.quality};
  }
  return {goods, pvp::reward_count(r.nums), r.quality};
}

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

void VipMainWnd::load() {
  client_ = rt().module<VipClient>();
  if (!client_) throw ScriptError("VipMainWnd: the VIP client is not loaded");
  wnd_ = create_window(VipClient::kLayout, kWndID);
  on_click(need<host::IButton>(wnd_, "关闭按钮"), [this](const Event&) { wnd_->SetVisible(false); });
  on_click(need<host::IButton>(wnd_, "充值按钮"),
           [this](const Event&) { host().g_pGlobal().GetGoodsClient().Recharge(); });
  on_click(need<host::IButton>(wnd_, "全部特权"),
           [this](const Event&) { host().WndSystem().ShowWnd(kAllDescWndID, 1); });
  on_click(need<host::IButton>(wnd_, "随身仓库"), [this](const Event&) { open_warehouse(); });
  level_ = need<host::IHtml>(wnd_, "当前Vip等级");
  hint_ = need<host::IHtml>(wnd_, "提示元宝值");
  privileges_ = need<host::IHtml>(wnd_, "当前特权");
  bar_ = need<host::IStaticBitmap>(wnd_, "进度图片");
  level_picture_ = need<host::IStaticBitmap>(wnd_, "当前VIP特权图标");
  scroll_ = need<host::IScrollMgr>(wnd_, "滚动管理");

  // Every page's boxes start empty and hidden and pass a drag on to the list; its claim button
  // starts hidden.
  const core::Ref<host::IPanelMgr> list = need<host::IPanelMgr>(scroll_, "列表框");
  for (int i = 0, n = list->GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = list->GetPanelWnd(i);
    if (!panel) continue;
    Page& page = pages_.emplace_back();
    page.panel = hold(*panel);
    page.title = need<host::ILabel>(page.panel, "标题");
    const core::Ref<host::IViewBoxMgr> boxes = need<host::IViewBoxMgr>(page.panel, "奖励管理器");
    for (int b = 0, size = boxes->GetSize(); b < size; ++b) {
      host::IItemViewBox* box = boxes->GetViewBox(b);
      if (!box) continue;
      box->ClearItem();
      box->SetVisible(false);
      box->SetEventToWindow(scroll_.get());
      page.boxes.push_back(hold(*box));
    }
    page.claim = need<host::IButton>(page.panel, "领取");
    on_click(page.claim, [this](const Event& e) { OnBtnLingqu(e.button()); });
    page.claim->SetVisible(false);
  }
  if (const core::Ref<host::IPanelMgr> points = find<host::IPanelMgr>(wnd_, "pointMgr")) {
    // The helper hides the dots it collects; here every page's dot stands.
    dots_.collect(*points, name());
    dots_.show_first(static_cast<std::size_t>(std::max(points->GetPanelCount(), 0)));
  }

  on_show(wnd_, [this](const Event&) { show_own_page(); });
  on(scroll_, host::XWIN_EVENT_CHUNK_TO, [this](const Event&) { OnChunkTo(); });
  OnChunkTo();
}

// ---- the buttons and the pages ------------------------------------------------------------------

void VipMainWnd::show_own_page() {
  client_->MsgDispatchRequestCfg();
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  // The page of the hero's own level, whatever level the server last reported.
  const int page = std::max(hero->GetVipLevel(), 1) - 1;
  scroll_->SetChunkNo(page);
  dots_.press(page);
}

void VipMainWnd::open_warehouse() {
  const host::IHero* hero = host().core().getHero();
  if (!hero) return;
  if (hero->GetVipLevel() < kWarehouseLevel) {
    notice(kWarehouseRefusal);
    return;
  }
  client_->MsgDispatchOpenWarehouse();
  wnd_->SetVisible(false);
}

void VipMainWnd::OnChunkTo() {
  // Nothing for no page (and without "pointMgr" there are no dots to press).
  dots_.press(scroll_->GetChunkNo());
}

void VipMainWnd::OnBtnLingqu(host::IButton& clicked) {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].claim.is(&clicked)) {
      client_->MsgDispatchGetVipGift(static_cast<std::int64_t>(i) + 1);
      return;
    }
}

// ---- the redraw ---------------------------------------------------------------------------------

void VipMainWnd::FlashWnd() {
  draw_level();
  draw_bar();
  draw_hint();
  draw_privileges();
  const std::span<const pvp::GiftRow> rows = client_->cfg();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (i < rows.size())
      draw_page(pages_[i], i + 1, rows[i]);
    else
      pages_[i].panel->SetVisible(false);
  }
}

void VipMainWnd::draw_level() {
  const std::int64_t level = client_->curviplevel();
  text_.assign(kYellow);
  if (level == 0) {
    text_ += "您当前不是VIP玩家";
    text_ += kRestore;
  } else {
    text_ += "您当前级别";
    text_ += kRestore;
    // The icon of the level as reported, without a limit.
    append_image(text_, plus(kLevelIconBase, level));
  }
  level_->Clear();
  level_->ParseContext(text_);
}

int VipMainWnd::bar_width(double need, double left) noexcept {
  if (!(need > 0)) return left <= 0 ? kFullBar : 0;
  std::int64_t whole_need = 0, whole_left = 0;
  if (exact_integer(need, whole_need) && exact_integer(left, whole_left)) {
    // Whole amounts, as servers send them, in whole numbers: below 2^53 each, 245 times their
    // difference fits, and 245 × 3 / 3 is 245, not 244 as a rounded quotient may give.
    const std::int64_t done = std::max<std::int64_t>(whole_need - whole_left, 0);
    const std::int64_t width = done * kFullBar / whole_need;
    return width > INT_MAX ? INT_MAX : static_cast<int>(width);
  }
  const double width = std::floor(std::max(need - left, 0.0) / need * kFullBar);
  return width >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(width);
}

void VipMainWnd::draw_bar() {
  // From the bar's left edge, where the layout put it; the right edge stays within a window's
  // reach.
  host::XRect rect = core::rect_in_parent(*bar_);
  rect.width =
      std::min(bar_width(client_->curNeedMoney(), client_->nextLvLeft()), INT_MAX - std::max(rect.left, 0));
  bar_->SetWindowRect(rect);
}

void VipMainWnd::draw_hint() {
  hint_->Clear();
  const std::int64_t level = client_->curviplevel();
  // No hint at the top level, the one of the last row.
  if (level >= 0 && static_cast<std::uint64_t>(level) == client_->cfg().size()) return;
  text_.assign(kYellow);
  text_ += "再冲";
  text_ += core::NumberText(client_->nextLvLeft()).view();
  text_ += kRestore;
  append_image(text_, kIngotIcon);
  text_ += kYellow;
  text_ += "您能晋升VIP";
  text_ += core::NumberText(plus(level, 1)).view();
  text_ += kRestore;
  hint_->ParseContext(text_);
}

void VipMainWnd::draw_privileges() {
  const std::int64_t shown = std::clamp(client_->curviplevel(), kMinShownLevel, kMaxShownLevel);
  level_picture_->SetBitmap(kVipLevelIconCfg[static_cast<std::size_t>(shown - 1)]);
  privileges_->Clear();
  const std::span<const pvp::GiftRow> rows = client_->cfg();
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const pvp::GiftRow& r) { return r.viplevel == shown; });
  if (row != rows.end()) privileges_->ParseContext(row->description);
}

void VipMainWnd::draw_page(Page& page, std::size_t number, const pvp::GiftRow& row) {
  page.panel->SetVisible(true);
  text_.assign("VIP");
  text_ += core::NumberText(static_cast<std::int64_t>(number)).view();
  text_ += "礼包";
  page.title->setText(text_);
  switch (row.canget) {
    case pvp::GiftRow::UnGet:
    case pvp::GiftRow::CanGet:
      page.claim->SetVisible(true);
      page.claim->SetEnabled(row.canget == pvp::GiftRow::CanGet);
      break;
    case pvp::GiftRow::IsGet: page.claim->SetVisible(false); break;
    default: break;  // a state the page does not know leaves the button as it was
  }
  // Every reward in its own box, in order; the boxes after the last are emptied and hidden.
  shown_.clear();
  for (const pvp::GiftReward& r : row.rewards)
    shown_.push_back(reward_box(r));
  pvp::show_reward_boxes(page.boxes, shown_);
  for (std::size_t k = 0; k < page.boxes.size(); ++k)
    page.boxes[k]->SetVisible(k < shown_.size());
}

}  // namespace fl::trade

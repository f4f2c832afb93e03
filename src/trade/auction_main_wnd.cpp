/*
 * Runs the browse window: it gathers search fields, shows the hero's money and takes a purchase
 * from click to request. `load` publishes the named handlers and fills the quality list, and
 * `init` later finds the controls, fills the category tree and binds the handlers. Showing the
 * window or pressing search only sends a query; the listings reach the rows through the shared
 * cache and redraw. A purchase passes its checks twice, once before the confirmation box opens and
 * again when it is answered, because cache and balance can change in between.
 */
#include "trade/auction_main_wnd.h"

#include <charconv>

#include "core/ui_kit.h"
#include "trade/auction_cfg.h"
#include "trade/auction_mysell_page.h"

namespace fl::trade {

namespace {

// The quality popup list: "全部" (every quality) is the last entry, not the first.
struct QualityRow {
  std::string_view text;
  // Comes back to `pop_cb` as its second argument; the first is the entry's position in the list,
  // which picks the button's text and colour.
  std::int64_t data;
  host::XColor color;
  host::enGoodsQuality quality;
};
constexpr QualityRow kQualityList[] = {
    {"白色", 0, {255, 255, 255}, host::enGoodsQuality_Common},
    {"绿色", 1, {0, 255, 0}, host::enGoodsQuality_OutStanding},
    {"蓝色", 2, {0, 252, 226}, host::enGoodsQuality_Fine},
    {"紫色", 3, {192, 87, 253}, host::enGoodsQuality_Excel},
    {"橙色", 4, {255, 97, 0}, host::enGoodsQuality_Tale},
    {"全部", -1, {255, 255, 255}, host::enGoodsQuality_Common},
};

// The values follow the field order of `ListTexts`. Here the redraw leaves the page label alone at
// its start and hides the markers, and the non-empty last name routes all row buttons through one
// global.
constexpr AuctionListWnd::ListTexts kTexts{"",
                                           "auction_main_btn_next  vUID size == 0 ",
                                           AuctionClient::kFind,
                                           false,
                                           true,
                                           "auction_main_btn_sell",
                                           "auction_main_btn_prev",
                                           "auction_main_btn_next",
                                           "auction_main_sel_panel",
                                           "auction_main_btn_fixprice"};

// The globals the window's own controls call by name.
constexpr std::string_view kOnShow = "auction_main_onshow";
constexpr std::string_view kOnFind = "auction_main_btn_find";
constexpr std::string_view kOnQuality = "auction_main_btn_quality";
constexpr std::string_view kOnTreeExpand = "auction_main_tree_expand";

// The icon lower tree items show in place of their image.
constexpr std::int64_t kTreeChildIcon = 46400;
constexpr int kTreeItemHeight = 40;

// An amount of 500 gives `#(GoldIngot,500)`, which is placed inside notice and confirmation texts.
std::string ingot_markup(std::int64_t amount) {
  return "#(GoldIngot," + std::to_string(amount) + ")";
}

// Adds the children of a node under a parent item, depth first, children in their order.
void add_items(host::ITreeCtrl& tree, host::IResourceMgr& resources, host::HXTreeItem parent,
               const AuctionTreeNode& node) {
  // True only for the outermost call: those items get their own background image and a centred
  // name, while items at any greater depth share one icon.
  const bool top_level = parent == host::HXTreeRoot;
  for (const AuctionTreeNode& child : node.vItem) {
    const host::HXTreeItem item = tree.AddItem(parent, child.name);
    // The record is filled before the next item is added: a host may move records as it grows.
    host::TreeNodeItemData* data = tree.GetTreeNodeItemData(item);
    if (!data) throw ScriptError("the tree 分类树 gave no record for its item " + std::string(child.name));
    if (top_level) {
      data->ItemBkBitmap = resources.RequestUIImage(child.bmppath);
      data->alignXStr = host::AS_CENTERX;
    } else {
      data->ItemBitmap = resources.RequestIcon(kTreeChildIcon);
    }
    data->name = std::string(child.showname);
    // `find` sends this number as the query's `index` when the item is selected.
    data->dwItemData = child.index;
    data->expandable = !child.vItem.empty();
    add_items(tree, resources, item, child);
  }
}

}  // namespace

// Reads a whole number from an edit's text, or nothing, so that the search leaves that limit out.
// " 12 " and "+12" give 12 and "-3" gives -3, while an empty text, "12a" or a number too large for
// 64 bits gives nothing.
std::optional<std::int64_t> level_bound(std::string_view text) noexcept {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  // `std::from_chars` does not accept a leading plus, so it is removed first. The check for a
  // following minus is needed because "+-3" would otherwise be read as -3.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit, so the end must be compared with the
  // end of the text to reject "12a".
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void AuctionMainWnd::load() {
  quality_list_.reserve(std::size(kQualityList));
  for (const QualityRow& q : kQualityList)
    quality_list_.push_back(core::PopupEntry{std::string(q.text), q.data, q.color, q.quality});

  publish_list_handlers(kTexts);
  built_action(kOnShow, [this] { onshow(); });
  built_action(kOnFind, [this] { find(); });
  built_action(kOnQuality,
               [this] { core::open_popup_list(host(), "auction_main_pop_cb", kQualityLineHeight, quality_list_); });
  global(kOnTreeExpand, [this](const Args& a) {
    require_built();
    on_tree_expand(Event(a));
  });
  // The position is converted strictly and the user value is passed on as it came, since `pop_cb`
  // accepts one that is no integer.
  global("auction_main_pop_cb", [this](const Args& a) {
    pop_cb(a[0].to_integer("auction_main_pop_cb: selIndex"), a[1]);
  });
  box_callback("auction_main_fixprice_cb", [this](const core::BoxAnswer& b) { fixprice_cb(b); });
}

// `build_list` has to run first, because it sets the window and the rows used further down.
void AuctionMainWnd::init(host::IWindow& wnd, AuctionClient& client, const AuctionTreeNode& tree) {
  build_list(wnd, client, client.auction_things(), "购买", kTexts);
  ctrl_gold_ = need<host::IMoneyLabel>(wnd, "游戏币");
  ctrl_goldingot_ = need<host::IMoneyLabel>(wnd, "元宝");
  name_edit_ = need<host::IEdit>(wnd, "查找输入框");
  level_lower_limit_edit_ = need<host::IEdit>(wnd, "等级下限");
  level_upper_limit_edit_ = need<host::IEdit>(wnd, "等级上限");
  btn_quality_ = need<host::IButton>(wnd, "品质2");
  host::IScrollMgr& tree_scroll = need<host::IScrollMgr>(wnd, "分类树滚动管理");
  sort_tree_ = need<host::ITreeCtrl>(need<host::IWindow>(tree_scroll, "面板框"), "分类树");

  bind(wnd, host::XWIN_EVENT_SHOW, kOnShow);
  on_click(need<host::IButton>(wnd, "出售记录"), [this](const Event&) {
    // Hidden first, so its show handler runs (and asks for the list) even when it was open.
    host().WndSystem().ShowWnd(AuctionMySellWnd::kWndID, 0);
    host().WndSystem().ShowWnd(AuctionMySellWnd::kWndID, 1);
  });
  bind(*need<host::IButton>(wnd, "查找"), host::XWIN_EVENT_CLICK, kOnFind);
  bind(*btn_quality_, host::XWIN_EVENT_CLICK, kOnQuality);
  bind(*sort_tree_, host::XWIN_EVENT_TREE_EXPAND, kOnTreeExpand);
  sort_tree_->SetEventToWindow(&tree_scroll);

  // Hides the markers from the start, since a redraw of an empty cache returns before it reaches
  // them.
  for (const Row& row : rows_)
    row.marker->SetVisible(false);
  ctrl_gold_->SetShowCopper(false);
  build_tree(tree);

  // Property changes refresh the money only while the window is visible and the changed object is
  // the hero. Changes missed while hidden are caught up by `onshow`.
  host().g_pGlobal().GetEventServer().onEvent(
      host::make_msgid(host::CIRCULTYPE_CC, host::MSG_ACTION_SYNC_PROP), function([this](const Args& a) {
        // The cast gives null for an object of another type, so `changed` is tested before it is
        // used.
        auto* changed = dynamic_cast<host::IEventObject*>(a[0].if_object());
        if (this_wnd_->IsVisible() && changed && changed->IsHero()) refresh_money();
        return Value();
      }));
  // Set last, after the lookups that can throw, so a build that fails halfway is not marked as
  // done.
  built_ = true;
}

void AuctionMainWnd::build_tree(const AuctionTreeNode& tree) {
  sort_tree_->SetItemHeight(kTreeItemHeight);
  add_items(*sort_tree_, host().g_pGlobal().GetResourceMgr(), host::HXTreeRoot, tree);
  const host::HXTreeItem first = sort_tree_->GetChildByIndex(host::HXTreeRoot, 0);
  // Selects the first top-level item, so a search has a category before the user picks one. The
  // root value stands for "no such child" and leaves an empty tree without a selection.
  if (first != host::HXTreeRoot) sort_tree_->SetCurSel(sort_tree_->GetTreeNodeItemData(first));
}

// Only a flag of 1 goes on to collapse the other branches.
void AuctionMainWnd::on_tree_expand(const Event& e) {
  if (e.arg(3).to_integer("tree expand flag") != 1) return;
  // One branch open at a time: every other top-level item collapses.
  const host::HXTreeItem expanded = e.arg(2).to_integer("tree item");
  const int count = sort_tree_->GetChildItemCount(host::HXTreeRoot);
  for (int i = 0; i < count; ++i) {
    const host::HXTreeItem item = sort_tree_->GetChildByIndex(host::HXTreeRoot, i);
    if (item == expanded || item == host::HXTreeRoot) continue;
    if (const host::TreeNodeItemData* data = sort_tree_->GetTreeNodeItemData(item))
      sort_tree_->ExpandNode(data, false, true);
  }
}

void AuctionMainWnd::onshow() {
  refresh_money();
  // The last result first; the server's page-1 push then shows the common-use listings.
  flash_auction_things(1);
  client_->find_common_use();
}

// Without a hero the labels keep the amounts they last showed.
void AuctionMainWnd::refresh_money() {
  host::IHero* hero = host().core().getHero();
  if (!hero) return;
  ctrl_gold_->SetMoney(hero->GetCrtProp(host::enProp_Actor_M_Gold));
  ctrl_goldingot_->SetMoney(hero->GetCrtProp(host::enProp_Actor_M_GoldIngot));
}

// Sends whatever the controls hold now. An empty keyword, an unreadable level or an unset quality
// stays absent from the query instead of becoming an empty text or 0. The rows are not touched
// here.
void AuctionMainWnd::find() {
  AuctionClient::FindQuery query;
  std::string keyword = name_edit_->getText();
  if (!keyword.empty()) query.strNameKeyword = std::move(keyword);
  query.nLowerLimit = level_bound(level_lower_limit_edit_->getText());
  query.nUpperLimit = level_bound(level_upper_limit_edit_->getText());
  query.quality = cur_sel_quality_;
  if (const host::TreeNodeItemData* sel = sort_tree_->GetCurSel()) query.index = sel->dwItemData;
  client_->find_by_id(query);
}

void AuctionMainWnd::pop_cb(std::int64_t sel_index, const Value& user_data) {
  // The negative case is ruled out before the cast to an unsigned index, where it would become a
  // huge number.
  const bool known = sel_index >= 0 && sel_index < static_cast<std::int64_t>(quality_list_.size());
  const core::PopupEntry* entry = known ? &quality_list_[static_cast<std::size_t>(sel_index)] : nullptr;
  if (!entry || entry->text.empty() || !entry->color) {
    trace_error("auction_main_pop_cb error.selIndex:" + std::to_string(sel_index));
    return;
  }
  require_built();
  btn_quality_->setText(entry->text);
  btn_quality_->SetForeColor(*entry->color);
  // The host hands back the entry's user value: a real quality, or -1 for every quality.
  const std::optional<std::int64_t> quality = core::integer_arg(user_data);
  // The upper end is exclusive. A value outside the range, or one that is no integer, clears the
  // filter, and the next search then sends no quality.
  if (quality && *quality >= host::enGoodsQuality_Common && *quality < host::enGoodsQuality_Max)
    cur_sel_quality_ = *quality;
  else
    cur_sel_quality_.reset();
}

// Checks a purchase against the cached listing and the hero's balance before asking for
// confirmation. Nothing is sent from here; the request leaves from `fixprice_cb`.
void AuctionMainWnd::on_action(int row) {
  host::IHero* hero = host().core().getHero();
  if (!hero || !cur_page_num()) return;
  const std::int64_t index = row_index(row);
  const Listing* listing = cache_->at(index);
  // Stops when the row's index no longer has a listing, for instance after the cache was replaced
  // by a shorter list.
  if (!listing) return;
  if (!cache_->on_sale(index)) {
    notice("该交易品已经下架");
    return;
  }
  if (listing->moneytype != host::enMoneyType_Ingot) {
    trace("auction_main_btn_fixprice moneytype error :" + std::to_string(listing->moneytype));
    return;
  }
  // A price equal to the balance passes. With 300 ingots and a price of 500 the notice names the
  // full 500, not the missing 200.
  if (listing->fixprice > hero->GetCrtProp(host::enProp_Actor_M_GoldIngot)) {
    notice("元宝不足.需要" + ingot_markup(listing->fixprice));
    return;
  }
  confirm("花" + ingot_markup(listing->fixprice) + "买下" + listing->strName, "auction_main_fixprice_cb",
          index, *listing);
}

// Acts on the answer to the box opened in `on_action`; `wparam` carries the listing index given to
// `confirm`. A missing hero or a window closed in the meantime drops the purchase.
void AuctionMainWnd::fixprice_cb(const core::BoxAnswer& b) {
  if (!b.confirmed()) return;
  const std::int64_t index = b.wparam;
  host::IHero* hero = host().core().getHero();
  if (!hero || !this_wnd().IsVisible()) return;
  // Null when the index now holds another listing than the one the box named, or when that listing
  // is not known to be on sale.
  const Listing* listing = confirmed(index);
  if (!listing) return;
  // Currency and balance are read again, since ingots may have been spent while the box was open.
  // Failing here ends the purchase without a notice.
  if (listing->moneytype != host::enMoneyType_Ingot ||
      listing->fixprice > hero->GetCrtProp(host::enProp_Actor_M_GoldIngot))
    return;
  // Only the request goes out; the listing and its flag stay as they are in the cache at this
  // point.
  client_->fix_thing(listing->uidThing, AuctionClient::kFind);
}

}  // namespace fl::trade

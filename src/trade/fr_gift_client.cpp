#include "trade/fr_gift_client.h"

#include <algorithm>
#include <optional>

#include "core/image_numeral.h"
#include "core/number_text.h"
#include "trade/gift_extend.h"

namespace fl::trade {

namespace {

// A reward entry with id 4 never takes a box, whatever its kind.
bool never_shown(const pvp::GiftReward& r) {
  return r.id == 4;
}

// Every entry from the first takes a box: money as its currency display goods (a kind without one
// as its own number), unsuitable hero equipment left out, the quality handed to the box as the
// server sent it (-1 when absent).
constexpr pvp::RewardRules kRewardRules{.hide_unfit_equipment = true, .never = never_shown};

}  // namespace

const core::Route<FRGiftClient> FRGiftClient::kRoutes[] = {
    {"get_gift_cfg", &FRGiftClient::on_get_gift_cfg,
     R"({"module":"ACT_FR_GIFT","msg_code":"get_gift_cfg","first_recharge2_gift_table":{"gifts":[)"
     R"({"id":1,"canget":1,"recharge_val":100,"rewards":[{"rewardtype":"money","id":5,"nums":100},)"
     R"({"rewardtype":"goods","id":24052,"nums":2,"quality":-1}]}]}})"},
};

// ---- load ---------------------------------------------------------------------------------------

void FRGiftClient::load() {
  build_launch();
  listen(core::ListenerList::DataReady, [this](const Args&) {
    send_request();
    return Value();
  });
  routes(kModule, kRoutes);
  build_window();
}

void FRGiftClient::build_launch() {
  // Without the icon set there is nothing to put the icon in; the window itself still works.
  host::IWindow* icons = host().g_pGlobal().GetMainUI().GetSystemIconSet(0, true);
  if (!icons) {
    trace_error("FRGiftClient.init: no system icon set 0");
    return;
  }
  host::IWindow& launch = create_window(kLayout, kLaunchID, *icons);
  host::IButton& button = need<host::IButton>(launch, "btn");
  launch_flash_ = find<host::IAni>(launch, "flashanim");
  launch_wnd_ = hold(launch);
  launch_btn_ = hold(button);
  on_click(button, [this](const Event&) { launch_click(); });
}

void FRGiftClient::build_window() {
  host::IWindow& wnd = create_window(kLayout, kWndID);
  this_wnd_ = hold(wnd);
  on_click(need<host::IButton>(wnd, "btn_close"), [this](const Event&) { show(kWndID, false); });
  for (int i = 1; i <= kGroups; ++i) {
    Group& g = groups_[static_cast<std::size_t>(i - 1)];
    g.number = i;
    g.recharge_val = find<host::IHtml>(wnd, NumberedName("recharge_val_", i));
    g.goldingot = find<host::IHtml>(wnd, NumberedName("goldingot_", i));
    g.chongzhi = find<host::IButton>(wnd, NumberedName("btn_chongzhi_", i));
    g.lingqu = find<host::IButton>(wnd, NumberedName("btn_lingqu_", i));
    if (g.chongzhi)
      on_click(*g.chongzhi, [this](const Event&) {
        host().g_pGlobal().GetGoodsClient().Recharge();
        show(kWndID, false);
      });
    if (g.lingqu) on_click(*g.lingqu, [this, i](const Event&) { send_get(i); });
  }
}

// ---- requests -----------------------------------------------------------------------------------

void FRGiftClient::send_request() {
  gifts_.request(host().g_pGlobal());
}

void FRGiftClient::send_get(std::int64_t row) {
  gifts_.claim(host().g_pGlobal(), row);
}

// ---- messages -----------------------------------------------------------------------------------

void FRGiftClient::on_get_gift_cfg(const core::Msg& msg) {
  // Read whole before anything changes; a reply without the table leaves nothing cached.
  gifts_.apply(msg);
  refresh_launch_btn();
  first_recharge_update_ui();
}

// ---- the launch icon ----------------------------------------------------------------------------

void FRGiftClient::refresh_launch_btn() {
  const pvp::GiftTable::Drawn counts = gifts_.counts();
  if (counts.rows == counts.claimed) {
    if (!launch_btn_.empty()) launch_btn_->SetBitmap(kVipIcon);
    is_vip_icon_ = true;
    show(kWndID, false);
    return;
  }
  if (!launch_btn_.empty()) launch_btn_->SetBitmap(kFirstRechargeIcon);
  is_vip_icon_ = false;
}

void FRGiftClient::launch_click() {
  send_request();
  // Before the first reply the window opens as it stands.
  show(is_vip_icon_ ? kVipWndID : kWndID, true);
  if (!launch_flash_.empty()) launch_flash_->PlayAni(false);
}

void FRGiftClient::show(host::WindowId id, bool shown) {
  host().WndSystem().ShowWnd(id, shown ? 1 : 0);
}

// ---- window 831 ---------------------------------------------------------------------------------

void FRGiftClient::first_recharge_update_ui() {
  const pvp::GiftTableData* table = gifts_.table();
  if (!table || !host().core().getHero()) return;
  // Rows beyond the groups have none to be drawn in; groups beyond the rows keep their drawing.
  const std::size_t rows = std::min(table->gifts.size(), groups_.size());
  for (std::size_t i = 0; i < rows; ++i)
    if (groups_[i].present()) draw_row(groups_[i], table->gifts[i]);
}

void FRGiftClient::draw_row(Group& g, const pvp::GiftRow& row) {
  // The amount in tens, every digit of its whole part, without a sign.
  const std::int64_t tens = row.recharge_val.value_or(0) / 10;
  text_.clear();
  core::append_numeral_markup(text_, core::NumeralStyle::Red2, tens < 0 ? -tens : tens);
  g.recharge_val->Clear();
  g.recharge_val->ParseContext(text_);

  g.goldingot->Clear();
  if (!row.rewards.empty()) {
    text_.assign("#(SilverIngot,");
    text_.append(core::NumberText(row.rewards.front().nums).view());
    text_.push_back(')');
    g.goldingot->ParseContext(text_);
  }

  switch (row.canget) {
    case pvp::GiftRow::UnGet:
      g.lingqu->SetVisible(false);
      g.chongzhi->SetVisible(true);
      break;
    case pvp::GiftRow::CanGet:
      g.lingqu->SetVisible(true);
      g.chongzhi->SetVisible(false);
      break;
    default:
      g.lingqu->SetVisible(false);
      g.chongzhi->SetVisible(false);
      break;
  }

  // Shown rewards fill the boxes from the first without gaps; the group's other boxes are
  // emptied, so a row with fewer rewards than before shows none of the old ones.
  pvp::reward_boxes(host(), row, kRewardRules, shown_);
  find_boxes(g, shown_.size());
  pvp::show_reward_boxes(g.boxes, shown_);
}

void FRGiftClient::find_boxes(Group& g, std::size_t count) {
  // Looked up once, the first time a row needs them; the first one missing ends the group.
  while (!g.boxes_end && g.boxes.size() < count) {
    const auto position = static_cast<std::int64_t>(g.boxes.size()) + 1;
    host::IItemViewBox* found =
        position <= kMaxBoxes ? find<host::IItemViewBox>(*this_wnd_, NumberedName("vb_", g.number, position))
                              : nullptr;
    if (!found) {
      g.boxes_end = true;
      return;
    }
    g.boxes.push_back(hold(*found));
  }
}

}  // namespace fl::trade

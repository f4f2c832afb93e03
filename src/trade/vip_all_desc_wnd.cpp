/*
 * Joins the client's gift rows into one markup string at each show, so a reply that arrives while
 * the window is open appears only at the next show.
 */
#include "trade/vip_all_desc_wnd.h"

#include "core/number_text.h"
#include "trade/vip_client.h"
#include "trade/vip_main_wnd.h"

namespace fl::trade {

void VipAllDescWnd::load() {
  client_ = rt().module<VipClient>();
  // rebuild() uses the pointer unchecked, so a missing client must stop the load here.
  if (!client_) throw ScriptError("VipAllDescWnd: the VIP client is not loaded");
  wnd_ = create_window(VipClient::kLayout, kWndID);
  on_click(need<host::IButton>(wnd_, "关闭按钮"), [this](const Event&) { wnd_->SetVisible(false); });
  privileges_ = need<host::IHtml>(wnd_, "特权");
  on_show(wnd_, [this](const Event&) { rebuild(); });
}

void VipAllDescWnd::rebuild() {
  // Row i under the icon of level i, whatever level the row tells of.
  text_.clear();
  std::int64_t position = 0;
  for (const pvp::GiftRow& row : client_->cfg()) {
    text_ += "#(image,";
    // Incremented before use: the first row gets kLevelIconBase + 1, the second kLevelIconBase +
    // 2.
    text_ += core::NumberText(VipMainWnd::kLevelIconBase + ++position).view();
    text_ += ")#(br,1)";
    text_ += row.description;
    text_ += "#(br,1)#(br,1)";
  }
  privileges_->Clear();
  privileges_->ParseContext(text_);
}

}  // namespace fl::trade

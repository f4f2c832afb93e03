/*
 * Gives the shop pages their shared stateless steps: listing panel windows, looking up goods names
 * and bag counts, and building and opening the purchase question.
 */
#include "activity/exchange_shop.h"

#include "core/module.h"
#include "core/ui_kit.h"

namespace fl::activity::exchange {

std::vector<core::Ref<host::IWindow>> offer_panel_windows(const core::Ref<host::IWindow>& page) {
  const core::Ref<host::IPanelMgr> mgr =
      core::need<host::IPanelMgr>(core::need<host::IScrollMgr>(page, kScrollMgr), kPanelMgr);
  std::vector<core::Ref<host::IWindow>> out;
  const int count = mgr->GetPanelCount();
  // A count of zero or less reserves nothing; cast to size_t, -1 would become an enormous size.
  out.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i)
    if (host::IWindow* w = mgr->GetPanelWnd(i)) out.push_back(core::hold(*w, page.holder()));
  return out;
}

// The view does not own its text, so a caller that keeps the name must copy it.
std::string_view goods_name(host::IHost& host, host::GoodsId goods) {
  const host::GoodsConfig* c = host.core().getGoodsConfig(goods);
  return c ? std::string_view(c->szName) : std::string_view();
}

std::int64_t bag_count(host::IHero& hero, host::GoodsId goods) {
  const host::IPacketPart* bag = hero.GetPacketPart();
  return bag ? bag->GetNumByGoodsID(goods) : 0;
}

void append_orange(std::string& question, std::string_view text) {
  question.append("#(color,orange)");
  question.append(text);
  question.append("#(color,restore)");
}

void ask(host::IHost& host, std::string_view question, std::string_view callback, std::int64_t goods_id) {
  // The goods id travels as the box's first parameter, the trailing 0 as its second.
  core::confirm_box(host, question, callback, goods_id, 0);
}

}  // namespace fl::activity::exchange

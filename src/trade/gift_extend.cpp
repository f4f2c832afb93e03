/*
 * Registers the gift windows as separate runtime modules, in a fixed order with the first-recharge
 * gifts last.
 */
#include "trade/gift_extend.h"

#include "trade/daily_online_gift_wnd.h"
#include "trade/fr_gift_client.h"
#include "trade/new_hand_gift_wnd.h"

namespace fl::trade {

void load_gift_extend(core::Runtime& rt) {
  rt.add_module<NewHandGiftWnd>();
  rt.add_module<DailyOnlineGiftWnd>();
  rt.add_module<FRGiftClient>();
}

}  // namespace fl::trade

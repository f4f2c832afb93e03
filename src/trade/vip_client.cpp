#include "trade/vip_client.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/number_text.h"
#include "trade/vip_main_wnd.h"

namespace fl::trade {

namespace {

constexpr std::string_view kRequestCode = "get_vipgiftlist";
constexpr std::string_view kClaimCode = "get_vipgift";
constexpr std::string_view kWarehouseCode = "open_warehouse";

}  // namespace

const core::Route<VipClient> VipClient::kRoutes[] = {
    {"cb_vipgiftlist", &VipClient::RequestCfg,
     R"json({"module":"ACT_VIP_GIFT","msg_code":"cb_vipgiftlist","updatetime":1798720000,"giftlist":{"gifts":[)json"
     R"json({"id":1,"viplevel":1,"canget":1,"description":"#(color,yellow)每日可领取体力#(color,restore)",)json"
     R"json("rewards":[{"rewardtype":"money","id":5,"nums":100},{"rewardtype":"goods","id":24052,"nums":2,"quality":3}]}],)json"
     R"json("curviplevel":1,"nextlevelleft":250,"tempviplevel":0,"curNeedMoney":1000}})json"},
};

// ---- load ---------------------------------------------------------------------------------------

void VipClient::load() {
  // Every other code is the server's own business.
  routes(kModule, kRoutes, core::UnknownCode::ignore());
  host().g_pGlobal().GetEventServer().onAction(
      host::make_msgid(host::CIRCULTYPE_CSC, host::MSG_ACTION_HERO_BORN), function([this](const Args&) {
        MsgDispatchRequestCfg();
        return Value();
      }));
  // The windows read the state, so they come once the client stands.
  rt().load_module_reporting(kMainWndPath);
  rt().load_module_reporting(kAllDescWndPath);
  main_wnd_ = rt().module<VipMainWnd>();
  hook_wanted(kMainWndPath, rt().has_loader(kMainWndPath), main_wnd_ != nullptr, "VIP client", "main window");
}

// ---- requests -----------------------------------------------------------------------------------

void VipClient::MsgDispatchRequestCfg() const {
  send(kModule, kRequestCode, {{"updatetime", updatetime_}});
}

void VipClient::MsgDispatchOpenWarehouse() const {
  send(kModule, kWarehouseCode);
}

void VipClient::MsgDispatchGetVipGift(std::int64_t i) const {
  if (i < 1 || static_cast<std::uint64_t>(i) > cfg_.size()) {
    std::string line("MsgDispatchGetVipGift no row ");
    line += core::NumberText(i).view();
    trace(line);
    return;
  }
  send(kModule, kClaimCode,
       {{"updatetime", updatetime_}, {"vip_level_id", cfg_[static_cast<std::size_t>(i - 1)].id}});
}

// ---- the reply ----------------------------------------------------------------------------------

void VipClient::RequestCfg(const core::Msg& msg) {
  // Read whole before anything changes: a reply that fails leaves the state, the window and the
  // main interface as they were.
  constexpr auto kClaimRow =
      core::row_reader<Claim>(core::required("id", &Claim::id), core::required("canget", &Claim::canget));
  const auto updatetime = core::field<std::int64_t>(msg, "updatetime");
  const core::Msg list = core::field<core::Msg>(msg, "giftlist");
  const core::MsgList gifts = core::field<core::MsgList>(list, "gifts");
  const auto curviplevel = core::field<std::int64_t>(list, "curviplevel");
  const auto nextlevelleft = core::field<double>(list, "nextlevelleft");
  const auto tempviplevel = core::field<std::int64_t>(list, "tempviplevel");
  const auto curNeedMoney = core::field<double>(list, "curNeedMoney");
  const bool first = cfg_.empty();
  if (first)
    pvp::read_gift_rows(gifts, scratch_, pvp::GiftRowFields::Vip);
  else
    core::read_rows(gifts, claims_, kClaimRow);

  updatetime_ = updatetime;
  if (first) {
    // The list is fixed from here on (an empty one fixes nothing: the next reply is taken whole).
    std::swap(cfg_, scratch_);
  } else {
    // Each held row takes the state of the first reply row with its id; the reply's other rows
    // and fields change nothing, and a held row the reply lacks keeps its state.
    for (pvp::GiftRow& row : cfg_) {
      const auto found =
          std::find_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.id == row.id; });
      if (found != claims_.end()) row.canget = found->canget;
    }
  }
  curviplevel_ = curviplevel;
  nextLvLeft_ = nextlevelleft;
  tempviplevel_ = tempviplevel;
  curNeedMoney_ = curNeedMoney;

  if (main_wnd_) main_wnd_->FlashWnd();
  const bool waiting = std::any_of(
      cfg_.begin(), cfg_.end(), [](const pvp::GiftRow& row) { return row.canget == pvp::GiftRow::CanGet; });
  host().WndSystem().OnEvent(kMainUIWndID, kGiftWaitingEvent, waiting ? 1 : 0, 0);
}

}  // namespace fl::trade

// PvP modules as later work builds them, reduced to what the hub and the PvP activity window see
// of them: each hands the hub its inits at the end of its load and traces what is called.
#pragma once

#include <string>

#include "base/common_function.h"
#include "base/frame.h"
#include "base/main_module.h"
#include "pvp/pvp_act_client.h"
#include "pvp/pvp_act_main_wnd.h"

namespace fl::test::pvp_fakes {

using pvp::PvpActClient;
using pvp::PvpActMainWnd;

struct Traced : core::Module {
  using Module::Module;
  // An init that traces its name and the window it got.
  std::function<void(host::IWindow&)> traced(std::string name) {
    return [this, name](host::IWindow& w) { trace(name + " " + std::to_string(w.GetID())); };
  }
};

struct Landwar : Traced {
  using Traced::Traced;
  void load() override { rt().module<PvpActClient>()->set_window_init(1029, traced("LandwarWndInit")); }
};
struct LandwarTip : Traced {
  using Traced::Traced;
  void load() override { rt().module<PvpActClient>()->set_window_init(1036, traced("LandWarTipInit")); }
};
// Built, but gives only two of its three inits.
struct LandwarRank : Traced {
  using Traced::Traced;
  void load() override {
    PvpActClient* hub = rt().module<PvpActClient>();
    hub->set_window_init(1845, traced("LandwarHeroRankWndInit"));
    hub->set_window_init(1846, traced("LandwarRankWndInit"));
  }
};
// The hegemony page: its init and its "open_mainwnd" request.
struct Zhengba : Traced {
  using Traced::Traced;
  void load() override {
    rt().module<PvpActClient>()->set_window_init(1080, traced("ZBClient.init"));
    rt().module<PvpActMainWnd>()->set_open_window_request([this] { send("zhengba", "open_mainwnd"); });
  }
};
// The hegemony titles: their init binds their refresh as a second show reaction of 1028.
struct ZhengbaTarget : Traced {
  using Traced::Traced;
  void load() override {
    rt().module<PvpActClient>()->set_target_init([this] {
      trace("ZBTargetClient.init");
      on_show(*rt().module<PvpActMainWnd>()->window(),
              [this](const Event&) { send("ACT_ZB_TARGET_GIFT", "get_gift_cfg"); });
    });
  }
};

inline constexpr core::ModuleRow kHost[] = {
    {"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>}};
inline constexpr core::ModuleRow kLoad[] = {
    {"Data/Scp/logic/common_function", &core::load_module_class<base::CommonFunction>},
    {"Data/Scp/logic/frame", &core::load_module_class<base::Frame>},
    {PvpActClient::kPath, &core::load_module_class<PvpActClient>},
};
inline constexpr core::ModuleRow kSub[] = {
    {PvpActClient::kMainWndModule, &core::load_module_class<PvpActMainWnd>},
    {PvpActClient::kLandwarModule, &core::load_module_class<Landwar>},
    {PvpActClient::kLandwarTipModule, &core::load_module_class<LandwarTip>},
    {PvpActClient::kLandwarRankModule, &core::load_module_class<LandwarRank>},
    {PvpActClient::kZhengbaModule, &core::load_module_class<Zhengba>},
    {PvpActClient::kZhengbaTargetModule, &core::load_module_class<ZhengbaTarget>},
};
/// Every PvP module built, the land war ranking short of one init.
inline constexpr core::ModuleTable kTable{kHost, kLoad, kSub};

inline constexpr std::string_view kMissingLaunchInit =
    "Data/Scp/logic/window/pvp/pvp_act_landwar_rank is built but gave the PvP hub no LandwarRankLaunchInit";

}  // namespace fl::test::pvp_fakes

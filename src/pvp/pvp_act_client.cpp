#include "pvp/pvp_act_client.h"

#include <string>

#include "pvp/pvp_act_landwar.h"
#include "pvp/pvp_act_landwar_rank.h"
#include "pvp/pvp_act_landwar_tip.h"
#include "pvp/pvp_act_main_wnd.h"

namespace fl::pvp {

const std::array<PvpActClient::BuildStep, 8> PvpActClient::kBuild = {{
    {PvpActMainWnd::kWndID, kPvpActsLayout, 0, kMainWndModule, "pvpActMainWnd"},
    {PvpActLandwar::kWndID, kPvpActsLayout, 2, kLandwarModule, "LandwarWndInit"},
    {PvpActLandwarTip::kWndID, kPvpActsLayout, 0, kLandwarTipModule, "LandWarTipInit"},
    {PvpActLandwarRank::kHeroRankID, kPvpActsLayout, 0, kLandwarRankModule, "LandwarHeroRankWndInit"},
    {PvpActLandwarRank::kRankID, kPvpActsLayout, 0, kLandwarRankModule, "LandwarRankWndInit"},
    {PvpActLandwarRank::kLaunchID, kPvpActsLayout, 0, kLandwarRankModule, "LandwarRankLaunchInit"},
    {1080, kZhengbaLayout, 1, kZhengbaModule, "init of ZBClient"},
    // The hegemony titles build their own window (1086).
    {0, {}, 0, kZhengbaTargetModule, "init of ZBTargetClient"},
}};

void PvpActClient::load() {
  for (std::string_view path : {kMainWndModule, kLandwarModule, kLandwarTipModule, kLandwarRankModule,
                                kZhengbaModule, kZhengbaTargetModule})
    rt().load_module_reporting(path);

  // A module the table does not build gets no call; one that is built but gave no init says so.
  auto wanted = [this](const BuildStep& step, bool given) {
    return hook_wanted(step.module, rt().has_loader(step.module), given, "PvP hub", step.init);
  };
  PvpActMainWnd* main = rt().module<PvpActMainWnd>();
  for (const BuildStep& step : kBuild) {
    if (step.id == 0) {
      if (wanted(step, static_cast<bool>(target_init_))) target_init_();
      continue;
    }
    // Built in full even when the host kept the windows of an earlier layer: building an id that
    // stands replaces the old window, so every step runs on the new one.
    const core::Ref<host::IWindow>& built = built_.insert_or_assign(step.id, create_window(step.layout, step.id)).first->second;
    host::IWindow& w = *built;
    if (step.page != 0 && main) main->PvpActMainWndSubWnd(step.page, w);
    auto init = inits_.find(step.id);
    if (wanted(step, init != inits_.end() && init->second)) init->second(w);
  }
}

void PvpActClient::set_window_init(host::WindowId id, std::function<void(host::IWindow&)> init) {
  inits_.insert_or_assign(id, std::move(init));
}

void PvpActClient::set_target_init(std::function<void()> init) {
  target_init_ = std::move(init);
}

core::Ref<host::IWindow> PvpActClient::built(host::WindowId id) const {
  auto it = built_.find(id);
  return it == built_.end() ? nullptr : it->second;
}

}  // namespace fl::pvp

// The PvP hub: what it builds, in which order, and which inits of the PvP modules it calls.
#include "pvp/pvp_act_client.h"

#include <algorithm>

#include "pvp/pvp_act_main_wnd.h"
#include "pvp/pvp_test_modules.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::PvpActClient;
using pvp::PvpActMainWnd;

class PvpHubTest : public LayerTest {
 protected:
  PvpActMainWnd& main() { return *layer().module<PvpActMainWnd>(); }
  std::vector<std::string> built_windows() {
    std::vector<std::string> out;
    for (const std::string& line : events("host"))
      for (const char* id : {"1028", "1029", "1031", "1036", "1845", "1846", "1847", "1080", "1081", "1082",
                             "1083", "1084", "1085", "1086"})
        if (line == std::string("createWindow ") + id ||
            (line.starts_with("createWindow") && line.ends_with(std::string("/") + id)))
          out.push_back(id);
    return out;
  }
};

// The hegemony page's init builds its HUD, rankings, appoint and rules windows; the titles' init
// builds their window last.
TEST_F(PvpHubTest, BuildsTheIconThenTheWindowsInOrderAllHiddenWithPagesTwoAndOneRegistered) {
  EXPECT_EQ(built_windows(), (std::vector<std::string>{"1031", "1028", "1029", "1036", "1845", "1846", "1847", "1080",
                                                       "1081", "1082", "1085", "1083", "1084", "1086"}));
  const std::vector<std::string> host_lines = events("host");
  EXPECT_NE(std::find(host_lines.begin(), host_lines.end(), "createWindow 2013/201301/1031"),
            host_lines.end())
      << "the icon stands in system icon set 0";
  for (host::WindowId id : {1028, 1036, 1845, 1846, 1847}) {
    EXPECT_FALSE(window(id).visible) << id;
    EXPECT_TRUE(layer().module<PvpActClient>()->built(id).is(&window(id).iface())) << id;
  }
  for (host::WindowId id : {1081, 1082, 1083, 1084, 1085, 1086})
    EXPECT_FALSE(window(id).visible) << id;
  // The pages are children of 1028, stored under their numbers; page 2 is current before any switch.
  EXPECT_TRUE(main().page(1).is(&control("1028/1080").iface()));
  EXPECT_TRUE(main().page(2).is(&control("1028/1029").iface()));
  EXPECT_TRUE(main().page(3).is(&control("1028/1079").iface())) << "the city defender's page, built after the hub";
  EXPECT_FALSE(control("1028/1080").visible);
  EXPECT_FALSE(control("1028/1029").visible);
  EXPECT_EQ(main().curPageIndex(), 2);
  EXPECT_EQ((host().timers().at({"pvpLaunch_onTime", 1031})), 60000);
}

// The hub fails at the hero-ranking window after it built and bound the PvP window and the land
// war page: its rollback takes those back too, so opening the window, a click on a land and the
// minutes passing reach nothing of the hub or of the inits it called.
TEST_F(PvpHubTest, AFailedLoadLeavesNothingOfItThatAnswers) {
  expectFailure("load Data/Scp/logic/window/pvp/pvp_act_client: window 1845 has no ");
  expectMissing("flip control \"flip\" in 1845");
  restartWithHostData(R"({"layouts": [{"file": "Data/Scp/Windows/Windows_PvpActs.scp", "id": 1845}]})");
  const std::size_t from = mark();
  host().raise_event("1028", 10280, 2, 0);  // the activity centre's join of the land war
  host().ShowWnd(1028, 1);
  const std::string land = "1028/1029/landwar_landInfoScrollMgr/landwar_landInfoPanelMgr/[0]";
  click(land);
  click("1028/1029/landwar_heroRankBtn");
  advance(61);
  EXPECT_EQ(lines_since(from, {"show", "hide", "click", "send", "timer", "failure", "error"}),
            (std::vector<std::string>{"show 1028", "click " + land, "click 1028/1029/landwar_heroRankBtn"}));
}

class PvpHubWithModulesTest : public LayerTest {
 protected:
  PvpHubWithModulesTest() {
    expectError(std::string(pvp_fakes::kMissingLaunchInit));
    restart(&pvp_fakes::kTable);
  }
};

TEST_F(PvpHubWithModulesTest, PagesAreRegisteredBeforeTheirInitsAndEveryGivenInitRunsInOrder) {
  EXPECT_EQ(events("trace"), (std::vector<std::string>{
                                 "LandwarWndInit 1029", "LandWarTipInit 1036", "LandwarHeroRankWndInit 1845",
                                 "LandwarRankWndInit 1846", "ZBClient.init 1080", "ZBTargetClient.init"}));
  // Each page's init found it already adopted by 1028.
  EXPECT_TRUE(layer().module<PvpActMainWnd>()->page(2).is(&control("1028/1029").iface()));
  EXPECT_TRUE(layer().module<PvpActMainWnd>()->page(1).is(&control("1028/1080").iface()));
}

TEST_F(PvpHubWithModulesTest, EveryShowSwitchesToPageOneThenAsksForTheContestAndTheTitles) {
  for (int round = 0; round < 2; ++round) {
    const std::size_t from = mark();
    host().ShowWnd(1028, 1);
    const std::vector<std::string> lines = lines_since(from, {"send", "show", "hide"});
    const std::vector<std::string> first{"show 1028", "show 1028/1080",
                                         R"(send {"module":"zhengba","msg_code":"open_mainwnd"})",
                                         R"(send {"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg"})"};
    std::vector<std::string> again = first;
    again.insert(again.begin() + 1, "hide 1028/1080");  // page 1 was current: hidden and shown again
    EXPECT_EQ(lines, round == 0 ? first : again) << round;
    host().ShowWnd(1028, 0);
  }
}

}  // namespace
}  // namespace fl::test

// The ladder target rewards (window 1079, part of the module `laddersmatch_client`) and the
// message module "ACT_LM_TARGET_GIFT", a member of the gift table protocol.
//
// The page lists the ladder's goals with their rewards, one panel per gift row: the goal, the
// first reward's amount with the game-money icon, the goods rewards after it box by box, and the
// claim state; above them the table's description, the claimed share as a bar and "3/8", the
// hero's ladder rank and a link to the skill window. It asks the server for the table on every
// show of the arena window 936 and of the honour window 1034 (the whole table the first time, the
// claim states after), and while a goal is claimable the ladder page's honour exchange button
// plays its animation.
//
// The honour window builds the page: its initialisation calls `lm_target_init` and then takes
// the window `window()` gives in as its page 0. The city defender's page bears id 1079 too; the
// two are separate windows, and this one is never looked up by id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"
#include "pvp/gift_table.h"

namespace fl::pvp {

class LMClient;

/// The ladder target rewards (`LMTargetClient`).
class LMTargetClient : public core::Module {
 public:
  /// The message module, both ways.
  static constexpr std::string_view kModule = "ACT_LM_TARGET_GIFT";
  /// The page and its layout.
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_LaddersmatchTarget.scp";
  static constexpr host::WindowId kWndID = 1079;
  /// The windows whose shows ask for the table: the arena and the honour window.
  static constexpr host::WindowId kArenaID = 936;
  static constexpr host::WindowId kHonourID = 1034;
  /// The headline after the first reward's amount: the game-money icon and a plus, since the
  /// goods follow.
  static constexpr std::string_view kHeadlineIcon = "#(image,8503)   +";
  /// The full width of the progress image.
  static constexpr int kProgressWidth = 245;
  /// The link to the skill window 95 (event 256, param1 1), which leaves the honour window open.
  static constexpr std::string_view kSkillLink =
      "#(link,0,underlinetype=1,close=0,type=openwindow,winid=95,optype=3,eventid=256,param1=1,"
      "txt=升级修为技能)";

  using Module::Module;
  /// Nothing at load: the honour window's initialisation builds the page.
  void load() override {}

  /// Builds and wires the page once (`lm_target_init`): its panels and claim buttons, the skill
  /// link, the requests on the shows of 936 and 1034, and the "ACT_LM_TARGET_GIFT" handler. A
  /// second call is a fault.
  void lm_target_init();
  /// Asks for the table (states only once one is cached) and redraws the hero's rank.
  void refresh();

  /// The page the honour window takes in (empty before `lm_target_init`).
  const core::Ref<host::IWindow>& window() const noexcept { return wnd_; }
  /// The gift table helper with its cache (`lm_target_table`).
  const GiftTable& gifts() const noexcept { return gifts_; }

  static const core::Route<LMTargetClient> kRoutes[];

 private:
  void get_gift_cfg(const core::Msg& msg);

  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IHtml> description_;
  core::Ref<host::IStaticBitmap> progress_;
  core::Ref<host::IHtml> progress_text_;
  core::Ref<host::IHtml> rank_;
  std::vector<core::Ref<host::IViewBoxMgr>> rewards_;  // by panel
  const LMClient* page_ = nullptr;  // the ladder page, whose honour exchange button shows a claimable goal
  GiftTable gifts_{{kModule, "lm_target_table", GiftRefresh::StatusOnly}};
  std::string text_;  // markup being built, kept for its capacity
};

}  // namespace fl::pvp

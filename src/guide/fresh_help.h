// The module `Data/Scp/logic/FreshHelp`: the new-player guidance. It keeps the guide flags, answers
// the host's task hooks with tracker hints, arms the guidance chains when the hero accepts their
// tasks, greets a new hero with the welcome guide, flashes the sign-in icon at login and shows the
// new-hand gift window on level-up. Every step of every chain is a global the host's one-shot
// triggers name; the chains themselves are one table in fresh_help.cpp.
//
// Other features use it through `rt().module<guide::FreshHelp>()`:
//   - the activity centre: `take_armed_flag("activity")` on its show (true once per arming);
//   - function open: `OnClickNewFunctionGuid()` when its window shows, `OnContinueTask()` for the
//     tracker hint (its entries also name "OnContinueTask" for `api_call_function`);
//   - anyone: `GetIsFreshHelpFlag` / `SetIsFreshHelpFlag`, `run_step(name)`.
// The same operations are globals of the same names for callers that go by name. The steps of the
// table (`RemoveHelpEffect`, `OnGet_New_Email`...) and the chains' arming hooks
// (`OnGongHuiOpen_SetFlag`...) are globals only; `run_step(name)` runs a step from here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/module.h"

namespace fl::guide {

namespace table {
struct Chain;
struct Step;
}  // namespace table

/// The state of a guide flag that was armed; a flag never armed is absent.
enum class GuideFlag : std::uint8_t { Armed = 0, Done = 1 };

/// The global under which the new-hand gift feature publishes its window 491 (a window object);
/// the level-up gift tip shows that window, and nothing while the global is not defined.
inline constexpr std::string_view kNewHandGiftWindow = "NewHandGiftWnd.thiswnd";

/// The guide flags, the task hooks and every guidance step.
class FreshHelp : public core::Module {
 public:
  using core::Module::Module;
  /// Publishes every step, hook and flag accessor as a global.
  void load() override;

  /// A guide flag's state; nothing for a flag never armed.
  std::optional<GuideFlag> GetIsFreshHelpFlag(std::string_view key) const;
  /// Stores a guide flag.
  void SetIsFreshHelpFlag(std::string_view key, GuideFlag value);
  /// When the flag is armed, marks it done and answers true: the guidance it keeps runs once.
  bool take_armed_flag(std::string_view key);

  /// The hero accepted a task: the acceptance tracker hint, then what the task arms.
  void OnAcceptTask(std::int64_t task);
  /// The hero completed a task of an objective kind (2: a kill task, which gets no hint).
  void OnFinishTask(std::int64_t task, std::int64_t objective_kind);
  /// The NPC dialogue that hands in a task opened: points at its finish button.
  void FreshmanHelpFinishTask(std::int64_t task);
  /// The function-open window showed: points at it while the hero holds a guided task.
  void OnClickNewFunctionGuid();
  /// Points at the task tracker.
  void OnContinueTask();
  /// The welcome guide of a new hero (login, and accepting task 1400).
  void On_ShowSystemWndGuide();
  /// Flashes the sign-in launch icon when the hero has not signed in today.
  void On_ShowSignAnimate();
  /// Shows the new-hand gift window when the held gift's level is reached.
  void OnLevelUp_FreshmanGiftTip();
  /// Highlights a goods in the crafting window's bag (nothing when it is not shown there).
  void OnWorkSkill_ShowItemRect(std::int64_t goods);
  /// Runs a guidance step by its name; false for a name that is no step.
  bool run_step(std::string_view name);

 private:
  void run(const table::Chain& chain, const table::Step& step);
  void arm(const table::Chain& chain);
  void show_new_hand_gift_window();

  core::Ref<host::IButton> flash_stopper_on_;  // the sign-in icon button its stopper is bound on
  std::map<std::string, GuideFlag, std::less<>> IsFreshHelp_;
};

}  // namespace fl::guide

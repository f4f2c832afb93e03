// The module `Data/Scp/logic/window/moneyManage`: the money-management plan. The plan is bought
// once for ingots and then returns a fixed amount every day for a fixed number of days; the player
// draws what has come due in the plan window 1046, which its launch icon 1047 in system icon set 0
// opens. The server sells the plan, keeps its state in two extended properties of the hero
// ("moneyManagerBuyTime", "moneyManagerGetTime") and pays the draws; the window works out what is
// due from the two properties and the clock at every drawing, tests the ingot balance before a
// purchase and sends the requests ("Recharge").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// The plan window and its launch icon (`moneyManage`).
class MoneyManage : public core::Module {
 public:
  /// The module's path in the module table, its message module and its layout.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/moneyManage";
  static constexpr std::string_view kModule = "Recharge";
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  /// The plan window and its launch icon.
  static constexpr host::WindowId kWndID = 1046;
  static constexpr host::WindowId kLaunchID = 1047;
  /// The hero's extended properties of the plan (times in seconds; 0: never).
  static constexpr std::string_view kBuyTimeProp = "moneyManagerBuyTime";
  static constexpr std::string_view kGetTimeProp = "moneyManagerGetTime";
  /// The requests the button sends.
  static constexpr std::string_view kBuyCode = "managerMoneyBuy";
  static constexpr std::string_view kGetCode = "managerMoneyGet";
  /// The money types of the money label: the plan's cost, and amounts returned.
  static constexpr int kCostMoneyType = 2;
  static constexpr int kReturnMoneyType = 3;

  /// The plan's terms; the defaults hold until the server's first "OnShowMoneyManageWnd".
  struct Terms {
    std::int64_t managerMoneyCost = 300;      ///< ingots the plan costs
    std::int64_t buyDay = 30;                 ///< days for which the plan pays
    std::int64_t getSilverIngotOneDay = 100;  ///< amount returned per day
  };

  /// Where a plan stands, from the two properties and the clock.
  struct Plan {
    enum class State { Buy, Due, Waiting };
    State state = State::Buy;
    std::int64_t drawn_days = 0;  ///< days drawn so far, not capped
    std::int64_t due_days = 0;    ///< days that can be drawn now (0 unless due)
  };

  /// The request the button sends next.
  enum class Mode { Buy, Get };

  using Module::Module;
  void load() override;
  static const core::Route<MoneyManage> kRoutes[];

  /// Works out the plan: the due test before the buy test; the purchase only while both
  /// properties are 0; a plan bought and not due is waiting.
  static Plan plan(const Terms& terms, std::int64_t buy_time, std::int64_t get_time, std::int64_t now,
                   host::IXDate& date);

  /// `OnMoneyManageGetData`: the window's show event; asks for the terms.
  void OnMoneyManageGetData();
  /// `MoneyManage_IsBuyCallBack`: the purchase confirmation's answer.
  void MoneyManage_IsBuyCallBack(const core::BoxAnswer& answer);
  /// `OnMoneyManageLaunchWndShow`: the icon's show event; flashes it while the plan is due.
  void OnMoneyManageLaunchWndShow();
  /// `On_ShowMoneyManageIcon`: the login step that shows the icon in its set.
  void On_ShowMoneyManageIcon();

  /// The terms in force.
  const Terms& terms() const noexcept { return terms_; }
  /// The request the button sends next.
  Mode mode() const noexcept { return mode_; }

 private:
  void on_show_terms(const core::Msg& msg);
  void on_update(const core::Msg& msg);
  void build_window();
  void build_launch();
  void on_button_click();
  // Draws the state from the properties and the clock; the plan drawn, or nothing without a hero.
  std::optional<Plan> draw_state();
  void draw_rules();
  void set_day_text(std::int64_t days);
  void set_caption(std::string_view caption);
  void set_money(std::int64_t amount, int type);
  void set_money(std::int64_t amount);
  void set_button(std::string_view text, bool enabled, bool flash);
  std::optional<Plan> current_plan();

  core::Ref<host::IButton> button_;
  core::Ref<host::IHtml> rules_;
  core::Ref<host::ILabel> caption_;
  core::Ref<host::ILabel> days_;
  core::Ref<host::IMoneyLabel> money_;
  core::Ref<host::IAni> launch_flash_;  // empty without icon set 0
  Terms terms_;
  Mode mode_ = Mode::Buy;
  std::string text_;  // a text being written, its storage kept between drawings
};

}  // namespace fl::trade

// The module `Data/Scp/logic/window/activityBox`: the windows the server opens at the end of a
// dungeon run. The treasure-card box (window 464, "activity_box") shows the run's experience and
// four face-down cards: the player turns one, whose goods the server picks and the box reveals after
// a short animation, and takes the experience, optionally doubled or tripled for experience scrolls
// (goods 24052) bought on the spot through the host's quick payment when the bag lacks them. The
// hard-mode summary (466, "activity_hard_leaving") and the pet-paradise results (469 success, 475
// fail, "petparadise_reward_wnd") show the experience and the goods picked up; the success form also
// offers to raise the dungeon level. Every hide of any of them tells the host's window 985. The
// server decides the goods, the experience paid and the scrolls taken.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "core/ref.h"
#include "fl/host/host.h"

namespace fl::activity {

/// The dungeon result windows: the treasure-card box and the hard-mode and pet-paradise results.
class ActivityBoxWnd : public core::Module {
 public:
  /// The layout every window of the module comes from.
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Task.scp";
  /// The message modules, one handler each.
  static constexpr std::string_view kBoxModule = "activity_box";
  static constexpr std::string_view kHardModule = "activity_hard_leaving";
  static constexpr std::string_view kPetModule = "petparadise_reward_wnd";
  /// The windows.
  static constexpr host::WindowId kBoxID = 464;
  static constexpr host::WindowId kHardID = 466;
  static constexpr host::WindowId kPetSuccessID = 469;
  static constexpr host::WindowId kPetFailID = 475;
  /// What every hide of a result window raises on the host's window 985: (985003, 1, 0).
  static constexpr host::WindowId kHideTarget = 985;
  static constexpr std::int64_t kHideEvent = 985003;
  /// The experience scrolls a multiplier costs (`juanzhouID`).
  static constexpr host::GoodsId juanzhouID = 24052;
  /// The cards of the box.
  static constexpr int kCards = 4;
  /// The reveal's one-shot timer: its id and how long the card's animation plays.
  static constexpr std::int64_t kRevealTimerID = 1;
  static constexpr std::int64_t kRevealMs = 800;

  /// A row of the multiplier table: the factor and the scrolls it needs.
  struct MultipleExp {
    std::int64_t multiple;
    std::int64_t juanzhouCount;
  };
  /// The multiplier table (`multipleExpCfg`), rows 1 to 3 for check boxes 1 to 3.
  static constexpr std::array<MultipleExp, 3> multipleExpCfg = {{{1, 0}, {2, 3}, {3, 10}}};

  /// The globals the layout's controls, the timer, the boxes and the quick payment call by name.
  static constexpr std::string_view kOnOpenNormalBox = "activityBox_OnOpenNormalBox";
  static constexpr std::string_view kOnCheckExpBox = "activityBox_OnCheckExpBox";
  static constexpr std::string_view kOnGetReward = "activityBox_OnGetReward";
  static constexpr std::string_view kCloseWnd = "activityBox_CloseWnd";
  static constexpr std::string_view kCloseCallBack = "activityBox_CloseCallBack";
  static constexpr std::string_view kFlushNormalBox = "activityBox_Flush_NormalBox";
  static constexpr std::string_view kShopCallBack = "juanzhouShopCallBack";
  static constexpr std::string_view kConfirmLevelUp = "PetParadise_ConfirmLevelUp";

  /// The close questions and the notices of the take.
  static constexpr std::string_view kAskNoCard = "您有一个普通宝箱没有打开，是否确定关闭？";
  static constexpr std::string_view kAskNoExp = "您还没有领取经验奖励，关闭将默认领取一倍奖励？";
  static constexpr std::string_view kTakenAlready = "您已领取过经验奖励。";
  static constexpr std::string_view kTooFewScrolls = "您的经验卷轴不足。";
  static constexpr std::string_view kAskLevelUp = "提升副本等级后，怪物难度将会提高，是否确定提升？";

  using Module::Module;
  /// Builds the card box, then the hard-mode summary, then the two pet-paradise windows, each with
  /// its message handler and its globals.
  void load() override;
  static const core::Route<ActivityBoxWnd> kBoxRoutes[];
  static const core::Route<ActivityBoxWnd> kHardRoutes[];
  static const core::Route<ActivityBoxWnd> kPetRoutes[];

  /// The card last clicked, 1 to 4, or 0 for none (`normalBoxIndex`).
  std::int64_t normalBoxIndex() const noexcept { return normalBoxIndex_; }
  /// Whether a card is open, or the player agreed to close without one (`openNormalBoxFlag`).
  bool openNormalBoxFlag() const noexcept { return openNormalBoxFlag_; }
  /// Whether the experience is taken, or the player agreed to close without it (`getRewardFlog`).
  bool getRewardFlog() const noexcept { return getRewardFlog_; }
  /// The experience of the last opening (`basicExp`).
  double basicExp() const noexcept { return basicExp_; }
  /// The multiplier chosen: 0 none, 1 to 3 a row of the table (`currentSelectChectBoxIndex`).
  int currentSelectChectBoxIndex() const noexcept { return currentSelectChectBoxIndex_; }

 private:
  // One card of the box: its button, animation, opened image and goods box.
  struct Card {
    core::Ref<host::IButton> button;
    core::Ref<host::IAni> ani;
    core::Ref<host::IStaticBitmap> opened;
    core::Ref<host::IItemViewBox> goods;
  };
  // The card box's window and controls.
  struct Box {
    core::Ref<host::IWindow> wnd;
    std::array<Card, kCards> cards;
    core::Ref<host::ILabel> exp;
    core::Ref<host::IStaticBitmap> icon;
    std::array<core::Ref<host::ICheckBox>, 3> checks;
    core::Ref<host::IHtml> juanzhou;
    core::Ref<host::IItemViewBox> scrolls;
    core::Ref<host::ILabel> extra;
  };
  // A result window: its goods boxes and its labels (the pet-paradise ones only there).
  struct Results {
    core::Ref<host::IWindow> wnd;
    std::vector<core::Ref<host::IItemViewBox>> boxes;
    core::Ref<host::ILabel> exp;
    core::Ref<host::ILabel> points;
    core::Ref<host::ILabel> level;
  };
  // A goods entry of `pickItemList`.
  struct Picked {
    host::GoodsId goods;
    std::int64_t count;
  };

  // The card box.
  void build_box();
  void ShowActivityBoxWnd(const core::Msg& msg);
  void OnShowNormalReward(const core::Msg& msg);
  void OnGetRewardSuccess(const core::Msg& msg);
  void open_card(const Event& e);
  void flush_card();
  void check_changed(const Event& e);
  void choose(int k, bool ticked);
  void refresh_scrolls();
  void get_reward();
  void close_box();
  void close_answered(const core::BoxAnswer& a);
  void buy_scrolls();
  std::optional<std::int64_t> scrolls_held() const;
  void set_cards_transparent(bool transparent);

  // The result windows.
  Results build_results(host::WindowId id, bool pet);
  void ShowActivityHardLeavingWnd(const core::Msg& msg);
  void ShowPetParadiseSuccessRewardWnd(const core::Msg& msg);
  void ShowPetParadiseFailRewardWnd(const core::Msg& msg);
  void show_pet(const core::Msg& msg, Results& shown);
  void read_picked(const core::Msg& msg, std::string_view module, std::size_t limit);
  void fill_goods(Results& r) const;
  void close_pet();
  void ask_level_up();

  void raise_hidden() const;

  Box box_;
  Results hard_;
  Results pet_success_;
  Results pet_fail_;
  core::TimerHook flush_;

  std::int64_t normalBoxIndex_ = 0;
  bool openNormalBoxFlag_ = false;
  bool getRewardFlog_ = false;
  double basicExp_ = 0;
  int currentSelectChectBoxIndex_ = 1;
  bool setting_checks_ = false;  // the box sets its check boxes itself: their events are its own

  std::vector<Picked> picked_;  // the goods of the message being shown, kept for its storage
  std::string line_;            // a label's or the scroll text's markup, kept for its capacity
};

}  // namespace fl::activity

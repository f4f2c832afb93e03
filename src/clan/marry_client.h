// The module `Data/Scp/logic/window/marryClient`: the client side of a wedding between two players
// and of giving flowers ("marry"). The server runs both: it opens the wedding window, decides
// whether the wedding succeeds, carries out every gift and tells the clients what happened. The
// module stages the ceremony in the wedding window 1039 on its timers (the officiant's vows, the
// agree button, the ring exchange and the fireworks), sends the hero's agreement, refusal and
// gifts, and shows the flowers of the bag in the give flower window 1043, a gift made or received
// in window 1044 and the full-screen flower effect 1045.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::clan::marry {

/// The wedding ceremony and the flower windows (`marryClient`).
class MarryClient : public core::Module {
 public:
  /// The module's path in the module table, its message module and its layout.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/marryClient";
  static constexpr std::string_view kModule = "marry";
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Relation.scp";
  /// The four windows: the wedding, give flower, receive flower and flower effect windows.
  static constexpr host::WindowId kWeddingWnd = 1039;
  static constexpr host::WindowId kGiveWnd = 1043;
  static constexpr host::WindowId kReceiveWnd = 1044;
  static constexpr host::WindowId kEffectWnd = 1045;
  /// The host's relation window that "useFlower" shows.
  static constexpr host::WindowId kRelationWnd = 360;
  /// The window event of window 1043 that opens it toward the actor in param1.
  static constexpr std::int64_t kOpenGiveEvent = 104301;
  /// The officiant's creature.
  static constexpr std::int64_t kOfficiant = 732;
  /// The flowers, in slot order, and the one whose gift closes the give flower window.
  static constexpr std::array<host::GoodsId, 6> flowersIDs = {21210, 21211, 21212, 21213, 21214, 21215};
  static constexpr host::GoodsId kClosingFlower = 21214;
  /// The timers' periods in milliseconds.
  static constexpr std::int64_t kVowPeriod = 4500;
  static constexpr std::int64_t kRingPeriod = 1800;
  static constexpr std::int64_t kFireworks1Period = 1200;
  static constexpr std::int64_t kFireworks2Period = 900;
  static constexpr std::int64_t kEffectPeriod = 8000;
  /// The fireworks land at least this far from the desktop's top-left corner.
  static constexpr std::int64_t kFireworksMin = 20;

  /// One slot of the give flower window: its flower and the bag's count of it at the last fill
  /// (0: the slot holds no flower).
  struct Slot {
    host::GoodsId goods = 0;
    std::int64_t count = 0;
  };

  using Module::Module;
  void load() override;
  static const core::Route<MarryClient> kRoutes[];

  /// `OnOpenGiveFlowerWnd`: opens the give flower window toward an actor; none hides it.
  void OnOpenGiveFlowerWnd(std::optional<std::int64_t> actor);
  /// `GiveFlowerWndEvent`: a window event of 1043 (window, event, event id, param1, param2).
  void GiveFlowerWndEvent(const Args& a);
  /// `OnGiveFlowerWndShow`: fills the slots from the bag.
  void OnGiveFlowerWndShow();
  /// `Marry_OnWndCloseCallBack`: the closing question's answer (a box callback).
  void Marry_OnWndCloseCallBack(const core::BoxAnswer& answer);

  /// The vow line that comes next (1 or 2).
  int vow_line() const noexcept { return vow_line_; }
  /// Whether the ceremony has ended, by success or failure.
  bool ended() const noexcept { return agree_flag_; }
  /// The receiver of the hero's gifts, or nothing.
  std::optional<std::int64_t> receiver() const noexcept { return receiver_; }
  /// The chosen flower (0: none).
  host::GoodsId chosen() const noexcept { return chosen_; }
  /// The slots, from the first.
  const std::array<Slot, 6>& slots() const noexcept { return slots_; }

 private:
  // The server's messages.
  void on_open_marry(const core::Msg& msg);
  void on_succeed(const core::Msg& msg);
  void on_failed(const core::Msg& msg);
  void on_full_screen_effect(const core::Msg& msg);
  void on_open_give(const core::Msg& msg);
  void on_special_flower(const core::Msg& msg);
  void on_use_flower(const core::Msg& msg);

  void build_wedding();
  void build_give();
  void build_receive();
  void build_effect();

  // The ceremony.
  void show_vow_line();
  void show_words(std::string_view markup, bool stepped);
  void on_close_wedding();
  void close_wedding();
  void stop_success_timers();
  void fireworks(host::IAni& ani);
  std::int64_t draw(std::int64_t high) const;

  // The flowers.
  void choose(std::int64_t slot);
  void give(std::string_view msg_code);
  void show_slot(std::size_t index, bool shown);
  std::int64_t bag_count(host::GoodsId goods) const;
  std::string_view goods_name(host::GoodsId goods) const;

  // The wedding window.
  core::Ref<host::IWindow> wedding_;
  core::Ref<host::ICreaturePreview> groom_preview_;
  core::Ref<host::ICreaturePreview> bride_preview_;
  core::Ref<host::ICreaturePreview> officiant_preview_;
  core::Ref<host::IHtml> words_;
  core::Ref<host::IStaticBitmap> agree_back_;
  core::Ref<host::IButton> agree_;
  core::Ref<host::IAni> rings_;
  core::Ref<host::IAni> fireworks1_;
  core::Ref<host::IAni> fireworks2_;
  core::TimerHook flush_npc_talk_;
  core::TimerHook npc_talk_after_change_;
  core::TimerHook start_fireworks_;
  core::TimerHook on_fireworks1_;
  core::TimerHook on_fireworks2_;

  // The give flower window.
  core::Ref<host::IWindow> give_;
  core::Ref<host::IWindow> panel_;
  core::Ref<host::IButton> give1_;
  core::Ref<host::IButton> give10_;
  core::Ref<host::IHtml> hint_;
  core::Ref<host::IHtml> description_;
  std::array<core::Ref<host::IItemViewBox>, 6> boxes_;
  std::array<core::Ref<host::IButton>, 6> slot_buttons_;

  // The receive flower window and the flower effect.
  core::Ref<host::IWindow> receive_;
  core::Ref<host::ILabel> giver_;
  core::Ref<host::ILabel> gift_text_;
  core::Ref<host::IButton> give_back_;
  core::Ref<host::IWindow> effect_;
  core::TimerHook effect_close_;

  // The ceremony: the two players as the last "OnOpenMarryWnd" named them.
  std::optional<std::int64_t> actorID1_;
  std::optional<std::int64_t> actorID2_;
  std::string actorID1Name_;
  std::string actorID2Name_;
  int vow_line_ = 1;
  bool agree_flag_ = false;
  // Each opening and each closing starts a new ceremony; the closing question acts only on the
  // ceremony it was asked about.
  std::uint64_t ceremony_ = 0;
  std::optional<std::uint64_t> asked_to_close_;

  // The gifts.
  std::optional<std::int64_t> receiver_ = 0;
  host::GoodsId chosen_ = 0;
  std::array<Slot, 6> slots_{};
  std::optional<std::int64_t> giver_id_;
  bool gift_to_hero_ = false;  // the direction of the last gift shown: received, or made

  std::string text_;  // a text being written, its storage kept between uses
};

}  // namespace fl::clan::marry

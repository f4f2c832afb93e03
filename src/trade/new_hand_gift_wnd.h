// The new-hand gift window 491 of the gift module (gift_extend.h): the level gifts 29001 to 29006,
// one per level step from 10 to 60, each but the last holding the gift of the next step. The
// window previews the highest gift the bag holds for the hero's occupation and opens it with its
// use button once the hero has the gift's need level. A double-click on that gift in the bag
// shows the window instead of using the goods, and the arrival of the next gift pops it up.
//
// Published for the host and the guidance (whose level-up tip shows `NewHandGiftWnd.thiswnd`):
//   NewHandGiftWnd.thiswnd                          window 491, as a window value
//   NewHandGiftWnd.update_ui                        the refresh (also the window's show reaction)
//   NewHandGiftWnd.get_cur_new_hand_gift_from_pack  the current gift's goods id, or 0
//   new_hand_gift_wnd_onshow, new_hand_gift_wnd_btn_close, new_hand_gift_wnd_btn_get
//                                                   the window's handlers, bound by name
//   new_hand_gift_wnd_packet_listen (uid)           the bag double-click listener (true: consumed)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

/// One occupation's contents of a new-hand gift: a flat list of (goods id, count, quality)
/// triples in box order; quality -1 is the goods' own frame.
struct NewHandGiftContent {
  std::int64_t occop;
  std::span<const std::int64_t> goodsID;
};

/// One row of the new-hand gift table.
struct NewHandGift {
  host::GoodsId goodsId;
  std::string_view desc;  ///< markup: the gift's level as image numerals, then the "at level" image
  std::span<const NewHandGiftContent> gift_content;
};

/// The new-hand gift window (`NewHandGiftWnd`).
class NewHandGiftWnd : public core::Module {
 public:
  /// The window and its layout.
  static constexpr host::WindowId kWndID = 491;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Goods2.scp";
  /// The handlers the host calls by name.
  static constexpr std::string_view kOnShow = "new_hand_gift_wnd_onshow";
  static constexpr std::string_view kBtnClose = "new_hand_gift_wnd_btn_close";
  static constexpr std::string_view kBtnGet = "new_hand_gift_wnd_btn_get";
  static constexpr std::string_view kPacketListen = "new_hand_gift_wnd_packet_listen";
  static constexpr std::string_view kUpdateUi = "NewHandGiftWnd.update_ui";
  static constexpr std::string_view kCurGift = "NewHandGiftWnd.get_cur_new_hand_gift_from_pack";

  /// The six level gifts in level order (`new_hand_gift_cfg`), which is the order the bag is
  /// scanned in, backwards.
  static const std::span<const NewHandGift> new_hand_gift_cfg;

  using Module::Module;
  /// Builds window 491, publishes its globals and appends the two bag listeners.
  void load() override;

  /// The goods id of the current gift: the highest gift the bag holds; 0 without a hero or a gift.
  host::GoodsId get_cur_new_hand_gift_from_pack() const;
  /// The refresh: places the window over the desktop and draws the current gift's description,
  /// contents and use button; hides the window when the bag holds no gift.
  void update_ui();
  /// The use button: uses every held gift, highest first; hides the window when the only gift
  /// used was the last one.
  void new_hand_gift_wnd_btn_get();
  /// The bag double-click listener: a double-click on the current gift (not locked) shows the
  /// window and is consumed.
  bool new_hand_gift_wnd_packet_listen(const Value& uid);
  /// The item-added listener: the arrival of the current gift, other than the first, refreshes and
  /// shows the window.
  void item_added(const Value& item);

  /// Window 491 (`thiswnd`), or null before the module has loaded.
  host::IWindow* thiswnd() const noexcept { return thiswnd_; }

 private:
  // A control placed at a fixed offset from "背景1", measured from the layout at load.
  struct Placed {
    core::Ref<host::IWindow> control;
    int dx, dy;
  };
  void place();
  host::IPacketPart* bag() const;

  core::Ref<host::IWindow> thiswnd_;
  core::Ref<host::IWindow> background_;   // "背景", over the whole desktop
  core::Ref<host::IWindow> background1_;  // "背景1", centred in it
  std::vector<Placed> placed_;
  core::Ref<host::IHtml> desc_;
  core::Ref<host::IViewBoxMgr> boxes_;
  core::Ref<host::IButton> use_;
};

}  // namespace fl::trade

// The module `Data/Scp/logic/window/auction/auction_add_sell_thing_wnd`: the trading house's sell
// window 596. The player puts one unbound goods into its slot by double-clicking it in the bag, or
// a pet through the host's pet picker; the window asks the server for a reference price, fills it
// in as the buyout price, and lists the thing for that many ingots. A goods in the slot is locked
// in the bag until it leaves the slot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trade/auction_wnd.h"

namespace fl::trade {

class AuctionClient;

/// The sell window `AuctionAddSellThingWnd`.
class AuctionAddSellThingWnd : public AuctionWnd {
 public:
  /// The sell window.
  static constexpr host::WindowId kWndID = 596;
  /// The host's bag window.
  static constexpr host::WindowId kPacketWndID = 68;

  /// What identifies the thing in the slot, read when it was put in.
  struct SlotValues {
    std::int64_t level = 0;
    std::int64_t id = 0;  ///< goods id, or a pet's monster id
    std::int64_t quality = 0;
    std::int64_t star_level = 0;
    friend bool operator==(const SlotValues&, const SlotValues&) = default;
  };

  using AuctionWnd::AuctionWnd;
  void load() override;

  /// Builds the window's handlers and registers the bag double-click listener
  /// (`auction_add_sell_thing_init`).
  void init(host::IWindow& wnd, AuctionClient& client);

  /// Empties the slot; a goods leaving it is unlocked in the bag (`clear_vb`).
  void clear_vb();
  /// Sets the currency of the price and resets the price to 0 (`set_cur_paytype`).
  void set_cur_paytype(int money_type);
  /// Applies a reference price from the server when it names what the slot holds
  /// (`input_reference_price`).
  void input_reference_price(std::string_view uid, const SlotValues& values, std::int64_t fixprice);

  /// The uid string of the thing in the slot, or nothing.
  const std::optional<std::string>& slot_uid() const noexcept { return uid_; }
  /// The values of the thing in the slot, or nothing (a pet the client world does not hold).
  const std::optional<SlotValues>& slot_values() const noexcept { return values_; }

 private:
  bool packet_listen(const Value& uid);
  void pet_click();
  void update_pet_list(std::optional<host::UID> pet);
  void pet_sel_cb(host::UID pet);
  void sellthing_click();
  void onshow();
  void onhide();
  host::IContainerGoods* bag_entry(host::UID uid);
  bool check_is_monster(host::UID uid);

  core::Ref<host::IItemViewBox> auc_thing_vb_;
  core::Ref<host::IMoneyEdit> fix_price_medit_;
  AuctionClient* client_ = nullptr;
  std::optional<std::string> uid_;
  std::optional<SlotValues> values_;
  std::optional<host::WindowId> pet_wnd_;  // the pet picker last opened
};

/// A UID the host hands over: an integer (the id's 64 bits) or its decimal text; nothing otherwise.
std::optional<host::UID> try_uid(const Value& value) noexcept;
/// The same, a fault naming `what` for anything else.
host::UID uid_from_value(const Value& value, std::string_view what);

}  // namespace fl::trade

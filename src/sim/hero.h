// The simulated hero and what hangs on it: the bag and its goods objects, the pets and the
// equipment, as the host interface shows them to the layer. The simulated host holds one hero,
// which host data and session steps set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fl/host/game.h"

namespace fl::sim {

/// The goods object of a bag entry: its goods id and properties.
class SimGoodsObject final : public host::IGoods {
 public:
  bool IsHero() const override { return false; }
  int GetThingClass() const override { return host::enThing_Class_Goods; }
  std::int64_t GetPropNum(int prop) const override;
  host::GoodsId GetGoodsID() const override { return goods; }

  host::GoodsId goods = 0;
  std::map<int, std::int64_t> props;  ///< by enProp number or plain number (4034-4036)
};

class SimBag;

/// One entry of the hero's bag.
class SimGoods final : public host::IContainerGoods {
 public:
  SimGoods(host::UID uid, host::GoodsId goods, std::int64_t count)
      : uid_(uid), count(count), destroyable(count) {
    object.goods = goods;
  }
  host::GoodsId GetGoodsID() const override { return object.goods; }
  host::UID GetUID() const override { return uid_; }
  bool IsLock() const override { return locked; }
  void SetLock(bool l) override;
  host::IGoods* GetGoods2() override { return &object; }

 private:
  friend class SimBag;
  host::UID uid_;
  SimBag* bag_ = nullptr;  // the bag that holds it, told of a lock the layer sets

 public:
  std::int64_t count;
  std::int64_t destroyable;  ///< how many of `count` can be consumed
  bool locked = false;
  SimGoodsObject object;
};

class SimBag final : public host::IPacketPart {
 public:
  std::int64_t GetNumByGoodsID(host::GoodsId goods) const override;
  std::int64_t GetDestroyNumByGoodsID(host::GoodsId goods) const override;
  void LockGoods(host::GoodsId goods, bool locked) override;
  host::UID FindGoods(host::GoodsId goods) const override;
  host::IContainerGoods* GetContainerGoods2(host::UID uid) override { return entry(uid); }

  /// Puts goods into the bag as a new entry (with a given uid, or the next free one) and gives it.
  SimGoods& add(host::GoodsId goods, std::int64_t count, host::UID uid = {});
  /// The entry with an object id, or null.
  SimGoods* entry(host::UID uid) const noexcept;
  const std::vector<std::unique_ptr<SimGoods>>& entries() const noexcept { return entries_; }
  /// Empties the bag.
  void clear() noexcept { entries_.clear(); }
  /// Takes the entries of another bag, uids and all, in place of its own; the uids it gives new
  /// entries go on from its own count, as after `clear`.
  void replace(SimBag&& other) noexcept {
    entries_ = std::move(other.entries_);
    other.entries_.clear();
    for (const auto& e : entries_)
      e->bag_ = this;
  }
  /// Called when the layer locks or unlocks an entry (`SetLock`), after the change.
  std::function<void(const SimGoods&, bool)> on_set_lock;

 private:
  std::vector<std::unique_ptr<SimGoods>> entries_;
  std::uint64_t next_uid_ = 0x5000'0000'0000'0001ULL;
};

class SimPet final : public host::IPet {
 public:
  bool IsHero() const override { return false; }
  int GetThingClass() const override { return host::enThing_Class_NPC; }
  std::int64_t GetCrtProp(host::enProp prop) const override;
  std::string GetName() const override { return name; }
  host::UID GetUID() const override { return uid; }

  host::UID uid;
  std::string name;
  std::map<host::enProp, std::int64_t> props;
};

class SimEquipment final : public host::IEquipmentPart {
 public:
  std::string GetSuitUpgradeFactorEx() const override { return suit; }
  std::string suit = R"({"goodsid":0})";  // no set tier worn until the host data says otherwise
};

class SimHero final : public host::IHero {
 public:
  bool IsHero() const override { return true; }
  int GetThingClass() const override { return 0; }
  std::int64_t GetCrtProp(host::enProp prop) const override;
  std::int64_t GetPropEx(std::string_view name) const override;
  int GetVipLevel() const override { return vip; }
  int GetTempVipLevel() const override { return temp_vip; }
  std::int64_t GetActorDBID() const override { return actor_id; }
  std::int64_t GetHeadPicResID() const override { return head_pic; }
  host::IPacketPart* GetPacketPart() override { return &bag; }
  host::IEquipmentPart* GetEquipmentPart() override { return &equipment; }

  std::map<host::enProp, std::int64_t> props;
  std::map<std::string, std::int64_t, std::less<>> props_ex;
  int vip = 0;
  int temp_vip = 0;
  std::int64_t actor_id = 0;
  std::int64_t head_pic = 0;
  std::uint64_t uid = 0;
  std::int64_t map_id = 0;
  SimBag bag;
  SimEquipment equipment;
  std::vector<std::unique_ptr<SimPet>> pets;
};

}  // namespace fl::sim

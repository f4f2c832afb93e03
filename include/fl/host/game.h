// Game state the host client exposes: the hero, pets and the bag, goods, equipment and monster
// records, the client world, the goods client, the main interface with its message boxes and icon
// sets, the host's sub-systems (resources, crafting, pets, keyword filter, activities, events) and
// the CSV tables.
//
// Rulings:
// - `FindGoods` answers the none id (0, whose `ToString` is "0") for a goods the bag lacks.
// - `GetPropEx` answers 0 for a name never set; `GetCrtProp` answers 0 for a property never set.
// - `ShowMessageBox` calls its named global (answer, wparam, lparam) once, when the player answers;
//   a box without a callback name calls nothing; a box is never closed without an answer.
// - The goods client's dialogs (`ShowQuickPaymentShop`, `ShowBuyConfirmDlg`, `ShowSelPetWnd`, ...)
//   call their named global only when the player completes them; closing one calls nothing.
//   `ShowQuickPaymentShop` calls its global with no arguments.
// - One object, two ways in: `GetMainUI` bare and of `g_pGlobal`; `GetGoods` and `GetGoods2` of
//   the client world are one lookup; the two `SetForeColor` and `GetPetColor` forms are overloads.
// - Event-server listeners (`onAction`, `onEvent`) are function values called (object, msgId) at
//   each hero creation or property sync, in registration order.
// - `GetPetColor` and `GetPetAptColor` thresholds are the host's; `GetSystemIconSet`'s flag passes
//   through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fl/host/types.h"
#include "fl/host/window.h"
#include "fl/value.h"

namespace fl::host {

/// A static goods record of the host's goods configuration.
struct GoodsConfig {
  GoodsId id = 0;
  std::string szName;           ///< display name
  std::int64_t lNeedLevel = 0;  ///< level needed to use it
  std::string strDescDetail;    ///< description markup
  std::int64_t lClass = 0;
  std::int64_t lSubClass = 0;
  std::int64_t lThirdSubClass = 0;
};

/// A static equipment record.
struct EquipConfig {
  GoodsId id = 0;
  std::int64_t lClass = 0;
  std::int64_t lNotUpgrade = 0;  ///< 1: cannot be upgraded
  std::int64_t lNeedLevel = 0;
  std::string szName;
};

/// A static monster record (pets are monsters too).
struct MonsterConfig {
  std::int64_t id = 0;
  std::int64_t nGrowthValue = 0;
  std::string szName;
  std::int64_t nAptitude_A = 0;
  std::int64_t nAptitude_A_Max = 0;
  std::int64_t nAptitude_D = 0;
  std::int64_t nAptitude_D_Max = 0;
  std::int64_t nAptitude_M = 0;
  std::int64_t nAptitude_M_Max = 0;
  std::int64_t nAptitude_RM = 0;
  std::int64_t nAptitude_RM_Max = 0;
  std::int64_t nAptitude_HP = 0;
  std::int64_t nAptitude_HP_Max = 0;
};

/// An object the event server reports (object, msgId).
class IEventObject : public IObject {
 public:
  /// Whether the object is the local hero.
  virtual bool IsHero() const = 0;
};

/// A thing of the client world.
class IThing : public IEventObject {
 public:
  /// The class of the thing (`enThing_Class_*`).
  virtual int GetThingClass() const = 0;
};

/// A creature of the client world: the hero, a pet, another actor.
class ICreature : public IThing {
 public:
  /// A numbered property (0 when unset).
  virtual std::int64_t GetCrtProp(enProp prop) const = 0;
};

/// A goods object (a bag item's goods, a goods of the world).
class IGoods : public IThing {
 public:
  /// A goods property (`enProp_Goods_*`, `enProp_Level`, or a plain number such as 4034-4036).
  virtual std::int64_t GetPropNum(int prop) const = 0;
  /// The goods id.
  virtual GoodsId GetGoodsID() const = 0;
};

/// One entry of the hero's bag (also what item-added listeners receive).
class IContainerGoods : public IObject {
 public:
  /// The goods id of the entry.
  virtual GoodsId GetGoodsID() const = 0;
  /// The entry's object id.
  virtual UID GetUID() const = 0;
  /// Whether the entry is locked (held by a window).
  virtual bool IsLock() const = 0;
  /// Locks or unlocks the entry.
  virtual void SetLock(bool locked) = 0;
  /// The entry's goods object.
  virtual IGoods* GetGoods2() = 0;
};

/// The hero's bag.
class IPacketPart : public IObject {
 public:
  /// How many of a goods the bag holds.
  virtual std::int64_t GetNumByGoodsID(GoodsId goods) const = 0;
  /// How many of a goods the bag holds that can be consumed.
  virtual std::int64_t GetDestroyNumByGoodsID(GoodsId goods) const = 0;
  /// Locks or unlocks every entry of a goods.
  virtual void LockGoods(GoodsId goods, bool locked) = 0;
  /// The id of the first entry holding a goods, or the none id (0).
  virtual UID FindGoods(GoodsId goods) const = 0;
  /// The entry with an object id, or null.
  virtual IContainerGoods* GetContainerGoods2(UID uid) = 0;
};

/// The hero's worn equipment.
class IEquipmentPart : public IObject {
 public:
  /// The worn set data as a JSON text (with `goodsid`).
  virtual std::string GetSuitUpgradeFactorEx() const = 0;
};

/// The local hero.
class IHero : public ICreature {
 public:
  /// An extended property by name (0 when unset).
  virtual std::int64_t GetPropEx(std::string_view name) const = 0;
  /// The VIP level (0 none, 1-10).
  virtual int GetVipLevel() const = 0;
  /// The temporary VIP level (0 none).
  virtual int GetTempVipLevel() const = 0;
  /// The hero's actor id.
  virtual std::int64_t GetActorDBID() const = 0;
  /// The hero's head picture resource.
  virtual std::int64_t GetHeadPicResID() const = 0;
  /// The bag, or null.
  virtual IPacketPart* GetPacketPart() = 0;
  /// The worn equipment, or null.
  virtual IEquipmentPart* GetEquipmentPart() = 0;
};

/// One of the hero's pets.
class IPet : public ICreature {
 public:
  /// The pet's name.
  virtual std::string GetName() const = 0;
  /// The pet's object id.
  virtual UID GetUID() const = 0;
};

/// The host's goods client: equipment offers, quick payment, fit tests, recharge, dialogs.
class IGoodsClient {
 public:
  virtual ~IGoodsClient() = default;
  /// Looks in the bag for equipment better than what the hero wears and offers it.
  virtual void CheckPacketEquipTip() = 0;
  /// Opens the quick-payment dialog for one missing goods; then calls the named global.
  virtual void ShowQuickPaymentShop(GoodsId goods, std::string_view callback_name) = 0;
  /// False when that equipment does not suit the occupation and sex.
  virtual bool NeedCompare(GoodsId goods, std::int64_t occupation, std::int64_t sex) = 0;
  /// Opens the pet picker; calls the named global (petUID, userValue); answers its window id.
  virtual WindowId ShowSelPetWnd(std::string_view callback_name, std::int64_t user_value, UID pet) = 0;
  /// Opens the pet picker with no pet chosen.
  WindowId ShowSelPetWnd(std::string_view callback_name) { return ShowSelPetWnd(callback_name, 0, UID{}); }
  /// Uses a held item on a creature at a point (the empty point for none).
  virtual void UseGoods(UID item, UID target, XPoint point) = 0;
  /// Opens the recharge.
  virtual void Recharge() = 0;
  /// Opens the count-choosing dialog; calls the named global (goodsId, count, payType, price).
  virtual void ShowBuyConfirmDlg(GoodsId goods, int pay_type, std::int64_t price,
                                 std::string_view callback_name) = 0;
  /// Opens the quick-pay dialog at a server price; calls the named global (param1, param2). The
  /// two parameters are the caller's, any value (nothing included), handed back as they came.
  virtual void ShowQuickPayShopDlg(GoodsId goods, int pay_type, std::int64_t price, std::string_view tips,
                                   bool nosell, std::string_view callback_name, const Value& param1,
                                   const Value& param2) = 0;
  /// Opens the goods preview by a button.
  virtual void ShowPreviewWnd(const SPreView& preview, IWindow* anchor) = 0;
};

/// The host's main interface.
class IMainUI {
 public:
  virtual ~IMainUI() = default;
  /// Opens a message box; on an answer calls the named global (answer, wparam, lparam).
  /// An empty callback name opens a box without callback; an empty second text, one button.
  virtual void ShowMessageBox(std::string_view markup, std::string_view callback_name, std::int64_t wparam,
                              std::int64_t lparam, std::string_view button1_text,
                              std::string_view button2_text) = 0;
  /// Opens a one-button message box.
  void ShowMessageBox(std::string_view markup, std::string_view callback_name, std::int64_t wparam,
                      std::int64_t lparam, std::string_view button1_text) {
    ShowMessageBox(markup, callback_name, wparam, lparam, button1_text, std::string_view());
  }
  /// System icon set 0 ("2013/201301") or 1 ("2014/201401"), or null.
  virtual IWindow* GetSystemIconSet(int which, bool flag) = 0;
  /// Selects a goods in the open bag.
  virtual void SelectPacketItem(GoodsId goods) = 0;
  /// Opens an actor's player menu at a desktop point.
  virtual void ShowCreaturePopMenu(std::int64_t actor_id, XPoint point) = 0;
  /// Opens help window 995 (or another help window id) with markup and a title image.
  virtual void ShowHelpWnd(WindowId help_window, std::string_view markup, std::string_view title_image) = 0;
  /// Adds a window as a sub-window of the host character window.
  virtual void AddActorSubWnd(IWindow* window, int position) = 0;
};

/// The host's crafting system (owner ours).
class IWorkSkillSystem {
 public:
  virtual ~IWorkSkillSystem() = default;
  /// The goods box that crafting window 102 shows for a bag item, or null.
  virtual IItemViewBox* FindPacketItem(UID item) = 0;
};

/// The host's resource manager.
class IResourceMgr {
 public:
  virtual ~IResourceMgr() = default;
  /// An icon image, or null when the host lacks the icon.
  virtual IImage* RequestIcon2(std::int64_t icon_id) = 0;
  /// A UI image by path.
  virtual IImage* RequestUIImage(std::string_view path) = 0;
  /// An icon image by id.
  virtual IImage* RequestIcon(std::int64_t icon_id) = 0;
};

/// The host's own activity client.
class IHostActivityClient {
 public:
  virtual ~IHostActivityClient() = default;
  /// Adds a window as a sub-page of the arena window 936.
  virtual void AddArenaMainSub(IWindow* window, int page) = 0;
  /// Opens the host's add-challenges dialog of the ladder match.
  virtual void AddLaddersMatchChallengeTimes() = 0;
  /// Claims the daily online gift.
  virtual void GetDailyOLGift() = 0;
};

/// The host's pet system.
class IPetSystem {
 public:
  virtual ~IPetSystem() = default;
  /// The head picture icon of a pet (monster) id.
  virtual std::int64_t GetHeadPicID(std::int64_t pet_id) = 0;
};

/// The host's keyword filter.
class IKeywordFilter {
 public:
  virtual ~IKeywordFilter() = default;
  /// False for a text holding a forbidden word.
  virtual bool IsLegalString(std::string_view text) = 0;
};

/// The client world and its map.
class IClientWorld {
 public:
  virtual ~IClientWorld() = default;
  /// The current map id.
  virtual std::int64_t GetMapID() = 0;
  /// A goods object by object id, or null.
  virtual IGoods* GetGoods(UID uid) = 0;
  /// A goods object by object id, or null (the same lookup by another name).
  virtual IGoods* GetGoods2(UID uid) = 0;
  /// A thing by object id, or null.
  virtual IThing* Find2(UID uid) = 0;
  /// A creature by object id, or null.
  virtual ICreature* GetCreature2(UID uid) = 0;
};

/// The host's event server.
class IEventServer {
 public:
  virtual ~IEventServer() = default;
  /// Adds a listener (object, msgId) for an action message id (hero creation).
  virtual void onAction(MsgId msg_id, const Function& fn) = 0;
  /// Adds a listener (object, msgId) for an event message id (property sync of any object).
  virtual void onEvent(MsgId msg_id, const Function& fn) = 0;
  /// Removes a listener added by `onAction` or `onEvent`, by identity (a layer that goes away).
  virtual void RemoveEventListener(MsgId msg_id, const Function& fn) = 0;
};

/// `petutil`: pets by index and their colours.
class IPetUtil {
 public:
  virtual ~IPetUtil() = default;
  /// The hero's pet at an index, or null.
  virtual IPet* GetPetByIndex(std::int64_t index) = 0;
  /// The colour of a growth grade.
  virtual XColor GetPetColor(std::int64_t growth_grade) = 0;
  /// The colour of a pet's growth grade.
  virtual XColor GetPetColor(const IPet* pet) = 0;
  /// The colour of an aptitude at a ratio (rounded to two decimals, or 0).
  virtual XColor GetPetAptColor(double ratio) = 0;
};

/// `QVHelper`: the publishing platform.
class IQVHelper {
 public:
  virtual ~IQVHelper() = default;
  /// Whether the platform has a user centre.
  virtual bool HasPlatformCenter() = 0;
  /// Opens the platform's user centre.
  virtual void OpenPlatformCenter() = 0;
};

/// `env` (owner ours): host services with no host object of their own.
class IEnv {
 public:
  virtual ~IEnv() = default;
  /// A uniform integer in [a, b] (a when b < a).
  virtual std::int64_t RandomInt(std::int64_t a, std::int64_t b) = 0;
  /// A local time as text by a strftime-like format ("%m/%d %H:%M") in the host's time zone.
  virtual std::string FormatLocalTime(std::int64_t unix_seconds, std::string_view format) = 0;
};

/// One cell of a CSV row.
class ICsvCell : public IObject {
 public:
  /// The cell as text.
  virtual std::string GetString() const = 0;
  /// The cell as an integer (0 when it is not one).
  virtual std::int64_t GetInt32() const = 0;
  /// The element count of a list cell.
  virtual int GetTableSize() const = 0;
  /// An element of a list cell, from 0 (a number or a text; nothing past the end).
  virtual Value GetTableValue(int index) const = 0;
};

/// One row of a CSV table.
class ICsvRow : public IObject {
 public:
  /// True for the row a table returns for a key it does not hold.
  virtual bool IsInvalid() const = 0;
  /// The cell of a column, or null when the table has no such column.
  virtual ICsvCell* GetCol(std::string_view column) = 0;
};

/// A CSV table served by the host's script engine.
class ICsvTable : public IObject {
 public:
  /// The row for a key; an invalid row (never null) for a key without one.
  virtual ICsvRow* GetRow(std::string_view key) = 0;
  /// One past the last row number: rows are numbered 1 to Bound()-1.
  virtual int Bound() const = 0;
  /// The row with a number, or an invalid row.
  virtual ICsvRow* GetData(int row_number) = 0;
};

/// The host's script engine, which serves the CSV tables.
class IScriptEngine {
 public:
  virtual ~IScriptEngine() = default;
  /// A table by name, or null when the host serves none of that name.
  virtual ICsvTable* GetCsvScript(std::string_view table_name) = 0;
};

}  // namespace fl::host

// Game state the host client exposes: the hero and the bag, goods records, the goods client,
// the main interface with its message boxes and icon sets, and the CSV tables.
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
};

/// The hero's bag.
class IPacketPart : public IObject {
 public:
  /// How many of a goods the bag holds.
  virtual std::int64_t GetNumByGoodsID(GoodsId goods) const = 0;
  /// How many of a goods the bag holds that can be consumed.
  virtual std::int64_t GetDestroyNumByGoodsID(GoodsId goods) const = 0;
  /// The id of the first entry holding a goods, or the none id (0).
  virtual UID FindGoods(GoodsId goods) const = 0;
  /// The entry with an object id, or null.
  virtual IContainerGoods* GetContainerGoods2(UID uid) = 0;
};

/// The local hero.
class IHero : public IObject {
 public:
  /// A numbered property (0 when unset).
  virtual std::int64_t GetCrtProp(enProp prop) const = 0;
  /// An extended property by name (0 when unset).
  virtual std::int64_t GetPropEx(std::string_view name) const = 0;
  /// The VIP level (0 none, 1-10).
  virtual int GetVipLevel() const = 0;
  /// The temporary VIP level (0 none).
  virtual int GetTempVipLevel() const = 0;
  /// The hero's actor id.
  virtual std::int64_t GetActorDBID() const = 0;
  /// The bag, or null.
  virtual IPacketPart* GetPacketPart() = 0;
};

/// The host's goods client: equipment offers, quick payment, fit tests, recharge.
class IGoodsClient {
 public:
  virtual ~IGoodsClient() = default;
  /// Looks in the bag for equipment better than what the hero wears and offers it.
  virtual void CheckPacketEquipTip() = 0;
  /// Opens the quick-payment dialog for one missing goods; then calls the named global.
  virtual void ShowQuickPaymentShop(GoodsId goods, std::string_view callback_name) = 0;
  /// False when that equipment does not suit the occupation and sex.
  virtual bool NeedCompare(GoodsId goods, std::int64_t occupation, std::int64_t sex) = 0;
  /// Opens the recharge.
  virtual void Recharge() = 0;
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
  /// System icon set 0 ("2013/201301") or 1 ("2014/201401"), or null.
  virtual IWindow* GetSystemIconSet(int which, bool flag) = 0;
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

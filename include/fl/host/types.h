// Value types and constants of the host client interface. The host client defines the numbers;
// these are ours, and a host built against this header uses them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fl::host {

/// A window id: the number a window is built under and found by.
using WindowId = std::int64_t;
/// A goods id: an item's number in the host's goods configuration.
using GoodsId = std::int64_t;

/// A rectangle in pixels: left, top, width, height.
struct XRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const XRect&, const XRect&) = default;
};

/// A point in pixels.
struct XPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const XPoint&, const XPoint&) = default;
};

/// A colour, each channel 0-255.
struct XColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const XColor&, const XColor&) = default;
};

/// Scales of an icon drawn by `SetBitmapIcon`.
struct XDrawCxt {
  double scalex = 1.0;
  double scaley = 1.0;
  friend bool operator==(const XDrawCxt&, const XDrawCxt&) = default;
};

/// What a goods preview shows; the host reads it, the layer passes it through unchanged.
struct SPreView {
  std::int64_t previewType = 0;
  std::int64_t previewID = 0;
  std::int64_t alignType = 0;
  std::int64_t action = 0;
  friend bool operator==(const SPreView&, const SPreView&) = default;
};

/// A calendar date and time of the virtual clock.
struct DateStruct {
  int year = 1970;
  int month = 1;  ///< 1-12
  int day = 1;    ///< 1-31
  int hour = 0;
  int min = 0;
  int sec = 0;
  friend bool operator==(const DateStruct&, const DateStruct&) = default;
};

/// The time struct of `GetTimeStruct` of `XDate`: the same calendar fields.
using TimeStruct = DateStruct;

/// A 64-bit object id (bag items, actors, pets); carried in messages as its decimal text.
struct UID {
  std::uint64_t value = 0;
  /// The decimal text of the id ("0" for none).
  std::string ToString() const { return std::to_string(value); }
  /// True for a real id (not 0).
  explicit operator bool() const noexcept { return value != 0; }
  friend bool operator==(const UID&, const UID&) = default;
};

/// Kinds of window events a handler can be bound to.
enum XWinEvent : int {
  XWIN_EVENT_CLICK = 1,
  XWIN_EVENT_DBCLK,
  XWIN_EVENT_ACTIVATE,
  XWIN_EVENT_DEACTIVATE,
  XWIN_EVENT_SHOW,
  XWIN_EVENT_HIDE,
  XWIN_EVENT_MOUSEDOWN,
  XWIN_EVENT_MOUSEUP,
  XWIN_EVENT_MOUSEMOVE,
  XWIN_EVENT_ON_EVENT,
  XWIN_EVENT_CHUNK_TO,
  XWIN_EVENT_CHECK_CHANGED,
  XWIN_EVENT_TREE_EXPAND,
  XWIN_EVENT_EDIT_CHANGED,
  XWIN_EVENT_SEL_CHANGED,  ///< a list row picked by the player (`SetSelEventHandler2`)
};

/// Answers passed to message-box callbacks as their first argument.
enum MessageBoxAnswer : int {
  WE_AW_BTN1_CLICKED = 1,  ///< first button of `ShowMessageBox`
  WE_AW_BTN2_CLICKED = 2,  ///< second button of `ShowMessageBox`
  WE_AW_MSGOK = 3,         ///< OK of an `API_ShowMessageBox` of style 0x0080
  WE_AW_MSGYES = 4,        ///< yes of an `API_ShowMessageBox` of style 256
  WE_AW_MSGNO = 5,         ///< no of an `API_ShowMessageBox` of style 256
};

/// Styles of `API_ShowMessageBox`.
enum MessageBoxStyle : int {
  MB_STYLE_ONE_BUTTON = 0x0001,  ///< one button, no callback
  MB_STYLE_CONFIRM = 0x0080,     ///< confirmation answered with `WE_AW_MSGOK`
  MB_STYLE_YES_NO = 256,         ///< yes or no
};

/// Alignment rules of `AlignWindow`.
enum enXUAlign : int {
  enXUAlign_X_CENTER = 1,
  enXUAlign_Y_CENTER,
  enXUAlign_LEFT_LEFT,
  enXUAlign_RIGHT_RIGHT,
  enXUAlign_TOP_TOP,
  enXUAlign_BOTTOM_BOTTOM,
};

/// How a system message is shown.
enum enSysMsgDisplayType : int {
  enSysMsgDisplayType_Float = 1,   ///< floating notice (refusals)
  enSysMsgDisplayType_Pop = 2,     ///< pop message
  enSysMsgDisplayType_MsgBox = 3,  ///< one-button box
};

/// Money types of money labels and money cells.
enum enMoneyType : int {
  enMoneyType_Voucher = 1,
  enMoneyType_Ingot = 2,
  enMoneyType_VoucherIngot = 3,
};

/// Occupations (classes) of actors; per-class tables are keyed 3 to 6.
enum enActorOccupation : int {
  enActorOccupation_Paladin = 3,            ///< "魔羽"
  enActorOccupation_SwordKnightErrant = 4,  ///< "神剑"
  enActorOccupation_Assassin = 5,           ///< "鬼影"
  enActorOccupation_Tao = 6,                ///< "仙乐"
};

/// Sexes of creatures.
enum enCreatureSex : int {
  enCreatureSex_Male = 0,
  enCreatureSex_Female = 1,
};

/// Looks of a button (`SetState`).
enum ButtonState : int { BS_UP = 0, BS_DOWN = 1, BS_DISABLE = 2 };

/// Pointer transparency of a window (`SetTransparentOption`); other numbers pass through.
enum TransparentOption : int { TO_FORCE_TRANSPARENT = 1, TO_FORCE_NOT_TRANSPARENT = 2 };

/// Text and image alignment styles (`SetAlign`, tree backgrounds).
enum AlignStyle : int { AS_CENTERX = 0x01, AS_CENTERY = 0x02 };

/// Kinds of "money" rewards.
enum enNumResourceType : int {
  enNumResourceType_Gold = 1,
  enNumResourceType_Silver,
  enNumResourceType_Exp,
  enNumResourceType_GoldIngot,
  enNumResourceType_Coffer_Gold,
};

/// Goods categories (`lClass`) and sub-classes (`lSubClass`).
enum enGoodsCategory : int {
  enGoodsCategory_Common = 0,
  enGoodsCategory_Equip_Actor = 1,
  enGoodsCategory_Equip_Pet = 2,
};
/// Goods sub-classes of the common category.
enum enGoodsSub : int { enGoodsSub_Gem = 1 };

/// Goods qualities (frame colours); `enGoodsQuality_Max` is the bound past the real ones.
enum enGoodsQuality : int {
  enGoodsQuality_Common = 0,   ///< white
  enGoodsQuality_OutStanding,  ///< green
  enGoodsQuality_Fine,         ///< blue
  enGoodsQuality_Excel,        ///< purple
  enGoodsQuality_Tale,         ///< orange
  enGoodsQuality_Max,
};

/// The goods id that names no goods.
inline constexpr GoodsId INVALID_GOODS_ID = 0;

/// Growth grades of pets, rising; from `enPetGrowth_NonSuch` on a pet is rare.
enum enPetGrowth : int {
  enPetGrowth_Min = 0,
  enPetGrowth_Normal,
  enPetGrowth_Good,
  enPetGrowth_Excellent,
  enPetGrowth_NonSuch,
  enPetGrowth_Perfect,
};

/// Classes of things in the client world.
enum enThing_Class : int { enThing_Class_Goods = 1, enThing_Class_NPC = 2 };

/// An item of a tree control; `HXTreeRoot` is the invisible root.
using HXTreeItem = std::int64_t;
/// The invisible root item of every tree control.
inline constexpr HXTreeItem HXTreeRoot = 0;

/// Guidance events of `API_RegisterEventTrigger`.
enum enFreshmanHelpEvent : int {
  enFreshmanHelpEvent_GlobalMouseUp = 1,           ///< any mouse-up (a click is one too)
  enFreshmanHelpEvent_EquipAdvance_AddEquip,       ///< an item placed for tempering
  enFreshmanHelpEvent_EquipGoodsCompose_AddGoods,  ///< an item placed for composing
  enFreshmanHelpEvent_EquipGemCompose_AddEquip,    ///< an item placed for gem work
  enFreshmanHelpEvent_EquipGrade_AddEquip,         ///< an item placed for strengthening
};

/// Circulation types of event-server message ids (`make_msgid`).
enum CirculType : int { CIRCULTYPE_CSC = 1, CIRCULTYPE_CC = 2 };
/// Actions of event-server message ids (`make_msgid`).
enum MsgAction : int { MSG_ACTION_HERO_BORN = 1, MSG_ACTION_SYNC_PROP = 2 };
/// An event-server message id: a circulation type and an action (`make_msgid`).
using MsgId = std::int64_t;
/// The message id of a circulation type and an action.
constexpr MsgId make_msgid(std::int64_t circul_type, std::int64_t action) noexcept {
  return circul_type * 0x10000 + action;
}

/// Host window and event ids that carry numbers of their own.
inline constexpr WindowId WND_ARENA_MAIN = 936;          ///< the arena window
inline constexpr std::int64_t WE_ARENA_SEL_SUB = 93602;  ///< arena page: param1 0 ladder, 1 arena
inline constexpr std::int64_t WW_ADD_SUB_PANEL = 36001;  ///< sub-panel of relation window 360 (param2 its id)

/// Window traits of `SetWndTraits`.
inline constexpr int kWndTraitKeepAcrossScenes = 0x1000;

// The hero's numbered properties. One list, so the names can be read back (sessions, traces).
#define FL_ENPROP_LIST(X)                 \
  X(enProp_Level)                         \
  X(enProp_Actor_Occupation)              \
  X(enProp_Sex)                           \
  X(enProp_ClanID)                        \
  X(enProp_Actor_Create_Time)             \
  X(enProp_Actor_InnerPill)               \
  X(enProp_Actor_HonorValue)              \
  X(enProp_Actor_M_GoldIngot)             \
  X(enProp_Actor_SilverIngot)             \
  X(enProp_Actor_M_Silver)                \
  X(enProp_Actor_M_Gold)                  \
  X(enProp_Actor_Sign_Flag)               \
  X(enProp_Actor_Sign_Last_time)          \
  X(enProp_Actor_Peach1_Last_time)        \
  X(enProp_Actor_Peach1_GetNum)           \
  X(enProp_Actor_LM_No)                   \
  X(enProp_Actor_LaddersMatchEnter)       \
  X(enProp_Actor_LaddersMatchEnterLast)   \
  X(enProp_Actor_LaddersMatchTimesCurDay) \
  X(enProp_Actor_LastLaddersMatchTime)    \
  X(enProp_Actor_LMCD_Times)              \
  X(enProp_Actop_JLXZ_TodayOpenWineCount) \
  X(enProp_Actop_JLXZ_LastOpenWineTime)   \
  X(enProp_Actor_PDream_Times)            \
  X(enProp_Actor_PDream_PrevTime)         \
  X(enProp_Actor_Chumo_Accept_Times)      \
  X(enProp_Actor_Chumo_Last_Accept_Time)  \
  X(enProp_Actor_PetParadiseEnterTimes)   \
  X(enProp_Actor_PetParadiseLastTime)     \
  X(enProp_Actor_XuemokuEnterTimes)       \
  X(enProp_Actor_XuemokuLastTime)         \
  X(enProp_Actor_FiveElementNum)          \
  X(enProp_Actor_FiveElementLastTime)     \
  X(enProp_Actor_DemonCount)              \
  X(enProp_Actor_DemonLastTime)           \
  X(enProp_Actor_SecretsChamberCount)     \
  X(enProp_Actor_LastSecretsChamberTime)  \
  X(enProp_Actor_WarriorTrialEnterCount)  \
  X(enProp_Actor_WarriorTrialLastTime)    \
  X(enProp_Actor_HuaguoshanEnterTimes)    \
  X(enProp_Actor_HuaguoshanLastTime)      \
  X(enProp_Actor_XuemokuHardEnterTimes)   \
  X(enProp_Actor_XuemokuHardLastTime)     \
  X(enProp_Actor_FiveElementHardNum)      \
  X(enProp_Actor_FiveElementHardLastTime) \
  X(enProp_Actor_DemonHardCount)          \
  X(enProp_Actor_DemonHardLastTime)       \
  X(enProp_NPC_Aptitude_Attack)           \
  X(enProp_NPC_Aptitude_Defence)          \
  X(enProp_NPC_Aptitude_Magic)            \
  X(enProp_NPC_Aptitude_ResistMagic)      \
  X(enProp_NPC_Aptitude_HP)               \
  X(enProp_NPC_Cur_RaceType)              \
  X(enProp_Cur_FightForceValue)           \
  X(enProp_NPC_MonsterID)                 \
  X(enProp_NPC_Cur_Growth)                \
  X(enProp_NPC_Cur_ClassLevel)            \
  X(enProp_Goods_Base1)                   \
  X(enProp_Goods_Bind)                    \
  X(enProp_Goods_Quality)                 \
  X(enProp_Goods_StarLevel)               \
  X(enProp_Goods_GoodsID)

/// Numbered properties of the hero, pets and goods.
enum enProp : int {
#define FL_ENPROP_ENUM(name) name,
  FL_ENPROP_LIST(FL_ENPROP_ENUM)
#undef FL_ENPROP_ENUM
      enProp_Count
};

/// The name of a property ("enProp_Level"), or an empty text for a number outside the list.
std::string_view enProp_name(enProp prop) noexcept;
/// The property of that name, or nothing.
std::optional<enProp> enProp_from_name(std::string_view name) noexcept;

}  // namespace fl::host

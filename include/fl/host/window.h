// Windows and controls of the host client. The host owns every window it hands out.
//
// Window lifetime. A window or control can be destroyed while the layer runs: `createWindow` of an
// id that already stands under that parent destroys the window standing there, and a host may
// rebuild one of its own windows (a system icon set, a frame) whenever it likes. Either way the
// window goes with its whole subtree and every handler bound on them; a function value bound on a
// destroyed window goes with it and is never called again. The host does not call the layer
// about it: every window and control hands out a liveness token (`GetLifetime`), and the layer
// keeps that token beside every pointer it keeps past the call that gave it (`core::Ref`) and
// checks it before each use. A host must keep these rules for the token:
// - `GetLifetime` answers a `std::weak_ptr<const void>` that stays unexpired while the object
//   stands and expires at the latest when it is destroyed, alone or as part of a destroyed
//   subtree. It never revives: an object built later, even at the same address or under the same
//   id, has a token of its own.
// - Every call of `GetLifetime` on one object answers the same token, without allocating; the
//   layer checks a token with one load (`expired()`), with no lock and no lookup.
// - A pointer to a destroyed object is dead: the layer never calls it, and the host must not
//   hand it out again.
//
// Rulings every host must keep (the simulated host does):
// - Show and hide handlers fire when a window's own visibility flag changes, at once, before the
//   call that changed it returns, and may nest. Showing a shown window fires nothing; showing a
//   parent fires nothing on its children. `IsVisible` is the window's own flag; a check by path
//   (`API_IsWindowVisible`) needs the window and every window above it shown.
// - A window keeps one handler bound by name per event kind (a second binding by name replaces it)
//   and any number bound as function values, which run after it in the order they were bound.
//   `RemoveLuaEvent2` drops a function value by identity, and binding an empty name drops the
//   handler bound by name. A function value of a layer that is gone (`Function::expired`) does
//   nothing when called, and `SetLuaEvent2` drops the expired ones of that window and event
//   before it adds the new one, so a host that reloads its layer does not pile them up. A
//   window's own show handlers run before the show triggers registered on it.
// - Handlers bound by name are global functions of the layer, looked up when they fire.
// - Handler arguments: (window, event kind) for clicks, double clicks, mouse down, up and move,
//   show, hide, activate, deactivate and edit changes; (window, event kind, event id, param1,
//   param2) for window events (`XWIN_EVENT_ON_EVENT`); (window, event kind, state 1 ticked or 0)
//   for check changes; (window, event kind, item, flag 1 expanded or 0 collapsed) for tree
//   expansion; (window, event kind, chunk) for a scroll manager's chunk change; (list, event kind,
//   row) for a list selection. A goods-box manager's handlers get the box that fired as window.
// - Setters raise no events: `SetCurSel`, `SetChunkNo`, `SetState`, `setText` and `TurnPage` fire
//   nothing; only the player (or the host on its own) does. `CheckCurPetIndex` and `SwitchToNext`
//   report through the pet-switch callback at once.
// - A control name is found among the window's own children first, then deeper, level by level
//   (breadth-first), so a page and its panels may share label names and the page's own wins.
// - Windows are found by id under a parent (the desktop for top-level windows); one id may stand
//   under two parents. A path ("1032/822/8221/0/2") walks from the desktop through child ids and
//   control names; "[n]" is the n-th panel of a panel manager or box of a goods-box manager (from
//   0), and hosts print paths in that form. `createWindow` with an id that already stands under
//   that parent replaces the old window: it and its whole subtree, with every handler bound on
//   them, are destroyed (their liveness tokens expire), and the new one takes its place.
// - Rectangles are {left, top, width, height}; `SetWindowRect` places a window relative to its
//   parent; `MoveWindowTo` takes a point on the desktop, as `GetWindowXRect` answers, so a point
//   computed from `GetWindowXRect` rectangles goes to it as it is.
// - Animated moves: `MoveToWithAni` starts a move to a parent-relative point at the speed of
//   `SetMoveSpeed`; when it completes, the window is there and its animation-end callbacks
//   (`AddAniEndCallback`, kept by name, each name once) are called (window). A new `MoveToWithAni`
//   or a `SetWindowRect` cancels the move in progress without its end callbacks. A move to the
//   parking point (`kParkingPoint` on both axes) stops the move in progress and never completes:
//   its end callbacks are never called, and the window stays where it is until it is placed again.
//   A system icon set whose move animation is on slides a child it shows into its place: that is
//   the child's animated move, with the child's end callbacks; with the animation off the child
//   is there at once. The simulated host completes a move when a test or a session step says so
//   (`move_done`), and refuses to complete a parking move.
// - Goods boxes: quality -1 is the goods' own quality frame; the four- and five-argument
//   `SetItem`'s flag and last number pass through as given.
// - A layout may bind handlers by name and decides whether its window starts shown (hidden unless
//   it says so). Rich-text links are the host's to carry out.
// - Markup and text keys: a host keeps a zero-width space (U+200B) where it stands in a text and
//   shows it as nothing, and resolves a text key ("@goods_ingot_get@") only when the text between
//   its at signs is a key of its string table as written. The layer relies on both: inside its
//   markup it puts U+200B between the "#" and "(" of a player's text and after each of its "@",
//   so the player's text opens no tag and names no text key, and shows as written.
// - A button set `TO_FORCE_TRANSPARENT` lets the pointer through: no click or other pointer event
//   reaches it (none of its handlers fires) until it is set `TO_FORCE_NOT_TRANSPARENT`; how it is
//   drawn meanwhile is the host's. Other numbers are the host's own.
// - A getter that finds nothing returns a null pointer.
// - Tags, integer properties, list item data and box parameters are 64-bit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fl/host/types.h"
#include "fl/value.h"

namespace fl::host {

/// Base of every object the host hands to the layer; a value can carry one.
class IObject {
 public:
  virtual ~IObject() = default;
};

/// The coordinate of the parking move on both axes: `MoveToWithAni` there stops a move and never ends.
inline constexpr int kParkingPoint = 2147483647;

class IButton;
class ICheckBox;
class ILabel;
class IEdit;
class IMoneyEdit;
class IHtml;
class IStaticBitmap;
class IAni;
class IItemViewBox;
class IViewBoxMgr;
class IListBox;
class IFlipPage;
class IScrollMgr;
class IPanelMgr;
class IMoneyLabel;
class IProgressBar;
class ICreaturePreview;
class ITreeCtrl;
class IPacketView;
class IPetSwitch;
class IDesktop;

/// A window or control. Handler argument forms are in this file's header comment.
class IWindow : public IObject {
 public:
  /// The liveness token: expires when this object is destroyed, its subtree's destruction included.
  virtual std::weak_ptr<const void> GetLifetime() const = 0;
  /// Shows or hides the window; fires its show or hide handlers when its own flag changes.
  virtual void SetVisible(bool visible) = 0;
  /// The window's own visibility flag.
  virtual bool IsVisible() const = 0;
  /// The id the window was built or found under (0 for a control known only by name).
  virtual WindowId GetID() const = 0;
  /// The parent window, or null for the desktop.
  virtual IWindow* GetParent() const = 0;
  /// The desktop the window stands on.
  virtual IDesktop* GetDesktop() = 0;
  /// The window's rectangle on the desktop.
  virtual XRect GetWindowXRect() const = 0;
  /// Places the window relative to the parent's rectangle; cancels an animated move.
  virtual void SetWindowRect(const XRect& rect) = 0;
  /// Moves the window's top-left corner to a point on the desktop (as `GetWindowXRect` gives it).
  virtual void MoveWindowTo(int x, int y) = 0;
  /// Sets the speed (pixels a second) of the next animated move.
  virtual void SetMoveSpeed(int speed) = 0;
  /// Starts an animated move to a parent-relative point; its end calls the animation-end callbacks.
  virtual void MoveToWithAni(int x, int y) = 0;
  /// Adds a global function by name, called (window) when an animated move ends.
  virtual void AddAniEndCallback(std::string_view callback_name) = 0;
  /// Removes an animation-end callback by name.
  virtual void RemoveAniEndCallback(std::string_view callback_name) = 0;
  /// A direct child by id, or null.
  virtual IWindow* FindWindowByID(WindowId id) = 0;
  /// Adopts a window as a child: it then hides and moves with this one (path "this/child").
  virtual void AddWindow(IWindow* child) = 0;
  /// A control by name (own children first, then deeper level by level), or null.
  virtual IWindow* getWindow(std::string_view name) = 0;

  /// A button by name, or null.
  virtual IButton* GetButton(std::string_view name) = 0;
  /// A check box by name, or null.
  virtual ICheckBox* GetCheckBox(std::string_view name) = 0;
  /// A label by name, or null.
  virtual ILabel* GetLabel(std::string_view name) = 0;
  /// An edit box by name, or null.
  virtual IEdit* GetEdit(std::string_view name) = 0;
  /// A money edit box by name, or null.
  virtual IMoneyEdit* GetMoneyEdit(std::string_view name) = 0;
  /// A rich-text control by name, or null.
  virtual IHtml* GetHtml(std::string_view name) = 0;
  /// A static bitmap by name, or null.
  virtual IStaticBitmap* GetStaticBitmap(std::string_view name) = 0;
  /// An animation by name, or null.
  virtual IAni* GetAni(std::string_view name) = 0;
  /// A goods box by name, or null.
  virtual IItemViewBox* GetItemViewBox(std::string_view name) = 0;
  /// A goods-box manager by name, or null.
  virtual IViewBoxMgr* GetViewBoxMgr(std::string_view name) = 0;
  /// A list box by name, or null.
  virtual IListBox* GetListBox(std::string_view name) = 0;
  /// A flip control (a row of page buttons) by name, or null.
  virtual IFlipPage* GetFlipPage(std::string_view name) = 0;
  /// A scroll manager by name, or null.
  virtual IScrollMgr* GetScrollMgr(std::string_view name) = 0;
  /// A panel manager by name (the first one below for an empty name), or null.
  virtual IPanelMgr* GetPanelMgr(std::string_view name) = 0;
  /// A money label by name, or null.
  virtual IMoneyLabel* GetMoneyLabel(std::string_view name) = 0;
  /// A progress bar by name, or null.
  virtual IProgressBar* GetProgressBar(std::string_view name) = 0;
  /// A creature preview by name, or null.
  virtual ICreaturePreview* GetCreaturePreviewCtrl(std::string_view name) = 0;
  /// A tree control by name, or null.
  virtual ITreeCtrl* GetTreeCtrl(std::string_view name) = 0;
  /// A view of the hero's bag by name, or null.
  virtual IPacketView* GetPacketWnd(std::string_view name) = 0;
  /// A pet switch control by name, or null.
  virtual IPetSwitch* GetPetSwitchCtrl(std::string_view name) = 0;

  /// Keeps a named 64-bit integer on the window until it is overwritten.
  virtual void SetPropertyInt32(std::string_view name, std::int64_t value) = 0;
  /// A named integer kept on the window (0 when never set).
  virtual std::int64_t GetPropertyInt32(std::string_view name) const = 0;
  /// Sets window traits (0x1000: the window stays shown across scene switches).
  virtual void SetWndTraits(int traits, bool on) = 0;
  /// Sends the window's pointer events to another window (a scroll manager, a goods box).
  virtual void SetEventToWindow(IWindow* target) = 0;
  /// Shows the tooltip of an index on pointing; -1 removes it.
  virtual void SetToolTipIndex(int index) = 0;
  /// Sets pointer transparency (`TO_FORCE_TRANSPARENT`, `TO_FORCE_NOT_TRANSPARENT` or a number).
  virtual void SetTransparentOption(int option) = 0;

  /// Shows an image by path relative to the UI folder on any window or control; "" clears it.
  virtual void SetBitmap(std::string_view path) = 0;

  /// Names the control (the builder).
  virtual void SetName(std::string_view name) = 0;
  /// Sets nine-slice margins of the background image.
  virtual void Set9SplitParam(int left, int top, int right, int bottom, bool on) = 0;
  /// Sets the text font by name.
  virtual void SetFont(std::string_view font_name) = 0;
  /// Sets the background colour.
  virtual void SetBackColor(int r, int g, int b) = 0;
  /// Sets the alignment (a number and an `AlignStyle`).
  virtual void SetAlign(int align, int style) = 0;
  /// Lets the player drag the window or not.
  virtual void SetMovable(bool movable) = 0;
  /// Keeps the window above its siblings or not.
  virtual void SetTopmost(bool topmost) = 0;

  /// Binds the handler of an event kind to a global function by name (replaces an earlier one).
  virtual void SetLuaEvent(XWinEvent kind, std::string_view callback_name) = 0;
  /// Adds a handler of an event kind as a function value (runs after the one bound by name).
  virtual void SetLuaEvent2(XWinEvent kind, const Function& fn) = 0;
  /// Removes a handler of an event kind bound as that function value (by identity).
  virtual void RemoveLuaEvent2(XWinEvent kind, const Function& fn) = 0;
  /// Binds a global function by name, called with no arguments at each client-area change (an
  /// empty name drops it).
  virtual void SetClientRectChangedCallback(std::string_view callback_name) = 0;

  /// Binds the show handler by name.
  void SetShowEventHandler(std::string_view name) { SetLuaEvent(XWIN_EVENT_SHOW, name); }
  /// Adds a show handler as a function value.
  void SetShowEventHandler2(const Function& fn) { SetLuaEvent2(XWIN_EVENT_SHOW, fn); }
  /// Binds the hide handler by name.
  void SetHideEventHandler(std::string_view name) { SetLuaEvent(XWIN_EVENT_HIDE, name); }
  /// Adds a hide handler as a function value.
  void SetHideEventHandler2(const Function& fn) { SetLuaEvent2(XWIN_EVENT_HIDE, fn); }
  /// Binds the click handler by name.
  void SetClickEventHandler(std::string_view name) { SetLuaEvent(XWIN_EVENT_CLICK, name); }
  /// Adds a click handler as a function value.
  void SetClickEventHandler2(const Function& fn) { SetLuaEvent2(XWIN_EVENT_CLICK, fn); }
};

/// The game desktop: the root of every top-level window.
class IDesktop : public IWindow {
 public:
  /// The pointer position on the desktop (`GetMouseXY` of `XDesktop`).
  virtual XPoint GetMouseXY() = 0;
};

/// A button.
class IButton : public IWindow {
 public:
  /// Enables or disables clicks.
  virtual void SetEnabled(bool enabled) = 0;
  /// Whether clicks are enabled.
  virtual bool IsEnabled() const = 0;
  /// Keeps a 64-bit value in the first tag (page number, slot, window id, actor id).
  virtual void SetTag1(std::int64_t tag) = 0;
  /// The first tag (0 when never set).
  virtual std::int64_t GetTag1() const = 0;
  /// Keeps a 64-bit value in the second tag.
  virtual void SetTag2(std::int64_t tag) = 0;
  /// The second tag.
  virtual std::int64_t GetTag2() const = 0;
  /// Sets the caption.
  virtual void setText(std::string_view text) = 0;
  /// The caption.
  virtual std::string getText() const = 0;
  /// Sets the caption colour.
  virtual void SetForeColor(XColor color) = 0;
  /// Sets the image of the released look.
  virtual void SetBitmapUp(std::string_view path) = 0;
  /// Sets the image of the pressed look.
  virtual void SetBitmapDown(std::string_view path) = 0;
  /// Sets the image of the pointed-at look.
  virtual void SetBitmapHover(std::string_view path) = 0;
  /// Sets the button's image.
  virtual void SetBitmap(std::string_view path) = 0;
  /// Keeps the button pressed after a click until it is restored.
  virtual void SetManualRestore(bool manual) = 0;
  /// Sets the look (`BS_DOWN`, `BS_UP`, `BS_DISABLE`).
  virtual void SetState(int state) = 0;
  /// Shows the button pressed.
  virtual void DownButtonState() = 0;
  /// Shows the button released.
  virtual void RestoreButtonState() = 0;
  /// Starts or stops the button's own animation.
  virtual void PlayAni(bool play) = 0;
};

/// A check box.
class ICheckBox : public IWindow {
 public:
  /// True while ticked.
  virtual bool GetState() const = 0;
  /// Ticks or clears the box (raises no event).
  virtual void SetState(bool ticked) = 0;
  /// Enables or disables the box.
  virtual void SetEnabled(bool enabled) = 0;
};

/// A text label.
class ILabel : public IWindow {
 public:
  /// Sets the text.
  virtual void setText(std::string_view text) = 0;
  /// The text.
  virtual std::string getText() const = 0;
  /// Sets the text colour.
  virtual void SetForeColor(XColor color) = 0;
  /// Sets the text colour from its channels.
  void SetForeColor(int r, int g, int b) {
    SetForeColor(
        XColor{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
  }
};

/// An edit box the player types into; typing raises `XWIN_EVENT_EDIT_CHANGED`.
class IEdit : public IWindow {
 public:
  /// The typed text.
  virtual std::string getText() const = 0;
  /// Replaces the text (raises no event).
  virtual void setText(std::string_view text) = 0;
};

/// An edit box for an amount of money.
class IMoneyEdit : public IWindow {
 public:
  /// Sets the money type shown (`enMoneyType_*` or a host number).
  virtual void SetMoneyType(int type) = 0;
  /// Sets the amount.
  virtual void SetMoney(std::int64_t amount) = 0;
  /// The amount typed or set.
  virtual std::int64_t GetMoney() const = 0;
};

/// A rich-text control that parses `#(...)` markup; link clicks are the host's.
class IHtml : public IWindow {
 public:
  /// Empties the control.
  virtual void Clear() = 0;
  /// Appends the given markup.
  virtual void ParseContext(std::string_view markup) = 0;
  /// Sets the control's text, as every text control keeps one (parsing it is `ParseContext`).
  virtual void setText(std::string_view text) = 0;
  /// Shows a text as it is, unparsed (player names).
  virtual void SetPlainText(std::string_view text) = 0;
  /// Sets the text margins.
  virtual void SetMargin(int a, int b) = 0;
  /// Wraps long lines or not.
  virtual void SetAutoWrap(bool wrap) = 0;
  /// Renders the text step by step at a speed.
  virtual void StartStepRenderMode(int step) = 0;
};

/// A static image.
class IStaticBitmap : public IWindow {
 public:
  /// Shows an image by path relative to the UI folder; "" clears it.
  virtual void SetBitmap(std::string_view path) = 0;
  /// Shows an icon by id at its own size.
  virtual void SetBitmapIcon(std::int64_t icon_id) = 0;
  /// Shows an icon by id, scaled.
  virtual void SetBitmapIcon(std::int64_t icon_id, const XDrawCxt& scale) = 0;
};

/// An animation.
class IAni : public IWindow {
 public:
  /// Starts (true) or stops (false) the animation.
  virtual void PlayAni(bool play) = 0;
  /// Whether the animation is playing.
  virtual bool IsPlaying() const = 0;
  /// Sets the animation resource.
  virtual void SetAni(std::int64_t res_id) = 0;
};

/// A goods box: a goods id with a count and a quality frame, a bag item or a monster.
class IItemViewBox : public IWindow {
 public:
  /// Shows a goods with the goods' own quality frame.
  virtual void SetItem(GoodsId goods, std::int64_t count) = 0;
  /// Shows a goods with a frame (-1 the goods' own); `flag` and `extra` pass through as given.
  virtual void SetItem(GoodsId goods, std::int64_t count, bool flag, std::int64_t quality = -1,
                       std::int64_t extra = 0) = 0;
  /// Shows a live bag item or object.
  virtual void SetItem(UID uid) = 0;
  /// Shows a monster (a pet card) at a size.
  virtual void SetMonsterItem(std::int64_t monster_id, int size) = 0;
  /// Empties the box.
  virtual void ClearItem() = 0;
  /// Shows the goods tooltip on pointing or not.
  virtual void SetShowToolTip(bool show) = 0;
  /// Keeps the highlight frame on or off.
  virtual void SetAlwaysLight(bool light) = 0;
  /// Whether the highlight frame is kept on.
  virtual bool IsAlwaysLight() const = 0;
  /// Shows the foreground image or not.
  virtual void SetShowForeImg(bool show) = 0;
  /// Sets the corner text colour.
  virtual void Set_RB_Color(XColor color) = 0;
  /// Sets the corner text.
  virtual void Set_RB_String(std::string_view text) = 0;
  /// Sets the foreground effect.
  virtual void SetForeEffect(std::int64_t effect_id) = 0;
  /// Shows the foreground effect or not.
  virtual void SetShowForeEffect(bool show) = 0;
};

/// A row of goods boxes; its handlers fire for any of its boxes, with the box as window.
class IViewBoxMgr : public IWindow {
 public:
  /// The number of boxes.
  virtual int GetSize() const = 0;
  /// The box at an index from 0, or null.
  virtual IItemViewBox* GetViewBox(int index) = 0;
  /// Empties the box at an index from 0.
  virtual void ClearViewBoxItem(int index) = 0;
  /// Adds boxes at the end.
  virtual void AppendViewBoxs(int count) = 0;
  /// Removes boxes from the end.
  virtual void DeleteViewBoxs(int count) = 0;
};

/// A list box of text rows.
class IListBox : public IWindow {
 public:
  /// Sets the number of columns.
  virtual void SetColCount(int count) = 0;
  /// Sets a column's width (column from 0).
  virtual void SetColFormat(int column, int width) = 0;
  /// Sets a column's alignment (0 or 1, as the host defines it).
  virtual void SetColAlign(int column, int align) = 0;
  /// Sets the row height.
  virtual void SetLineHeight(int pixels) = 0;
  /// Empties the list.
  virtual void RemoveAll() = 0;
  /// Appends a row with its first cell and its 64-bit item data; returns the row from 0.
  virtual int AddItem(std::string_view text, std::int64_t item_data) = 0;
  /// Sets the text of one cell.
  virtual void SetItem(int row, int column, std::string_view text) = 0;
  /// Makes one cell a money cell: an amount with a money type icon (the text is shown before it).
  virtual void SetItem(int row, int column, std::string_view text, std::int64_t amount, int money_type) = 0;
  /// The selected row from 0, or -1.
  virtual int GetCurSel() const = 0;
  /// Selects a row (raises no event).
  virtual void SetCurSel(int row) = 0;
  /// The item data of a row (0 for a row that does not exist).
  virtual std::int64_t GetItemData(int row) const = 0;
  /// Colours a row's text.
  virtual void SetItemTextColor(int row, XColor color) = 0;
  /// Adds a selection handler as a function value, called (list, event kind, row) when the player picks.
  void SetSelEventHandler2(const Function& fn) { SetLuaEvent2(XWIN_EVENT_SEL_CHANGED, fn); }
};

/// A flip control: a row of page buttons, one page turned at a time.
class IFlipPage : public IWindow {
 public:
  /// The number of page buttons.
  virtual int GetPageNum() const = 0;
  /// The page button at an index from 0, or null.
  virtual IButton* GetPageBtnx(int index) = 0;
  /// Turns to the page at an index from 0 (raises no event).
  virtual void TurnPage(int index) = 0;
  /// Sets how many page buttons are offered.
  virtual void SetVisibleNum(int count) = 0;
  /// Adds a page button (the builder).
  virtual void AddPage(IButton* button) = 0;
};

/// A scroll manager over chunks (pages) of content.
class IScrollMgr : public IWindow {
 public:
  /// The current chunk; below 0 means none.
  virtual int GetChunkNo() const = 0;
  /// Moves to a chunk (raises no event).
  virtual void SetChunkNo(int chunk) = 0;
  using IWindow::GetPanelMgr;
  /// The first panel manager inside, or null (`GetPanelMgr` by name also works here).
  IPanelMgr* GetPanelMgr() { return GetPanelMgr(std::string_view()); }
};

/// A panel manager: a column of like panels (path "manager/[n]").
class IPanelMgr : public IWindow {
 public:
  /// The number of panels.
  virtual int GetPanelCount() const = 0;
  /// The panel at an index from 0, or null.
  virtual IWindow* GetPanelWnd(int index) = 0;
  /// Adds a panel at the end (the builder).
  virtual void AddPanel(IWindow* panel) = 0;
};

/// A label that shows an amount of money.
class IMoneyLabel : public IWindow {
 public:
  /// Sets the amount.
  virtual void SetMoney(std::int64_t amount) = 0;
  /// Sets the money type (`enMoneyType_*` or a host number).
  virtual void SetMoneyType(int type) = 0;
  /// Shows the copper digits or not.
  virtual void SetShowCopper(bool show) = 0;
};

/// A progress bar.
class IProgressBar : public IWindow {
 public:
  /// Sets the range.
  virtual void SetRange(std::int64_t low, std::int64_t high) = 0;
  /// Sets the position.
  virtual void SetPos(std::int64_t pos) = 0;
  /// Sets the colour of the figures.
  virtual void SetDigitalColor(XColor color) = 0;
};

/// A preview of a monster, an actor or a creature.
class ICreaturePreview : public IWindow {
 public:
  /// Shows a monster.
  virtual void SetMonsterID(std::int64_t monster_id) = 0;
  /// Shows an actor (0 shows none).
  virtual void SetActorID(std::int64_t actor_id) = 0;
  /// Shows a creature.
  virtual void SetCreatureID(std::int64_t creature_id) = 0;
  /// Removes every effect.
  virtual void RemoveAllEffect() = 0;
  /// Adds an effect.
  virtual void AddEffect(std::int64_t effect_id) = 0;
};

/// An image of the resource manager.
class IImage : public IObject {
 public:
  /// The width in pixels.
  virtual int GetWidth() const = 0;
};

/// The data record of a tree item; the host owns it, the layer fills it.
struct TreeNodeItemData {
  IImage* ItemBkBitmap = nullptr;  ///< background image
  int alignXStr = 0;               ///< background alignment (`AS_CENTERX`)
  IImage* ItemBitmap = nullptr;    ///< icon image
  std::string name;                ///< shown text
  std::int64_t dwItemData = 0;     ///< the layer's data
  bool expandable = false;         ///< shows the expand mark
};

/// A tree control; items are handles, `HXTreeRoot` the invisible root.
class ITreeCtrl : public IWindow {
 public:
  /// Sets the item height.
  virtual void SetItemHeight(int pixels) = 0;
  /// Adds an item with a text under a parent item; returns the new item.
  virtual HXTreeItem AddItem(HXTreeItem parent, std::string_view text) = 0;
  /// The data record of an item, or null for an unknown item.
  virtual TreeNodeItemData* GetTreeNodeItemData(HXTreeItem item) = 0;
  /// The number of children of an item.
  virtual int GetChildItemCount(HXTreeItem item) const = 0;
  /// The child of an item at an index from 0, or the root for none.
  virtual HXTreeItem GetChildByIndex(HXTreeItem item, int index) const = 0;
  /// Selects the item of a data record (raises no event).
  virtual void SetCurSel(const TreeNodeItemData* record) = 0;
  /// The data record of the selected item, or null.
  virtual TreeNodeItemData* GetCurSel() = 0;
  /// Expands (true) or collapses (false) the item of a data record; `flag` passes through.
  virtual void ExpandNode(const TreeNodeItemData* record, bool expand, bool flag) = 0;
};

/// A view of the hero's bag inside a window.
class IPacketView : public IWindow {
 public:
  /// Sets the function values: filter (uid, goodsId, quality, starLevel) -> bool; sorter (uid1,
  /// uid2) -> number; tooltip texts (same four) -> three texts; tooltip click (button, same four).
  virtual void Init(const Function& filter, const Function& sorter, const Function& tooltip_text,
                    const Function& tooltip_click) = 0;
};

/// The no-pet index of `GetCurPetIndex`.
inline constexpr std::int64_t kNoPetIndex = 4294967295LL;

/// A pet switch control that steps through the hero's pets.
class IPetSwitch : public IWindow {
 public:
  /// Adds a global function by name, called (control, petIndex, dataChanged) when it settles or
  /// moves; each name once, so a layer that loads again over the same control adds nothing.
  virtual void AddPetSwitchLuaCallback(std::string_view callback_name) = 0;
  /// Removes a callback by name; nothing happens for a name not added.
  virtual void RemovePetSwitchLuaCallback(std::string_view callback_name) = 0;
  /// Settles on the current pet and reports it through the callbacks at once.
  virtual void CheckCurPetIndex() = 0;
  /// Moves to the next (true) or previous (false) pet and reports it.
  virtual void SwitchToNext(bool forward) = 0;
  /// The current pet's index, or `kNoPetIndex`.
  virtual std::int64_t GetCurPetIndex() const = 0;
};

/// A popup list of entries; the player's pick calls the named global (selIndex from 0, userData).
class IPopupList : public IWindow {
 public:
  /// Fills the list from a JSON description {count, line_height, item_N, item_data_N, ...}.
  virtual void InitPopupListEx(std::string_view callback_name, std::string_view description_json) = 0;
};

/// A system icon set: a host row of launch icons that re-flows when one is shown or hidden.
class IFlowCtrlMgr : public IWindow {
 public:
  /// Shows or hides a child icon or container and re-flows the set.
  virtual void SetChildVisible(WindowId child, bool visible) = 0;
  /// Whether icons slide to their new places.
  virtual bool IsMoveAnimEnabled() const = 0;
  /// Lets icons slide to their new places or not.
  virtual void EnableMoveAnim(bool enable) = 0;
};

/// The window as a button, or null (`CastToButton` of `XButton`).
inline IButton* CastToButton(IWindow* window) noexcept {
  return dynamic_cast<IButton*>(window);
}
/// The window as a system icon set, or null (`CastToFlowCtrlMgr` of `XFlowCtrlMgr`).
inline IFlowCtrlMgr* CastToFlowCtrlMgr(IWindow* window) noexcept {
  return dynamic_cast<IFlowCtrlMgr*>(window);
}

}  // namespace fl::host

// Windows and controls of the host client. The host owns every window it hands out; windows are
// never destroyed while the layer runs, so the layer keeps plain pointers to them.
//
// Rulings every host must keep (the simulated host does):
// - Show and hide handlers fire when a window's own visibility flag changes, at once, before the
//   call that changed it returns, and may nest. Showing a shown window fires nothing; showing a
//   parent fires nothing on its children. `IsVisible` is the window's own flag.
// - A window keeps one handler bound by name per event kind (a second binding by name replaces it)
//   and any number bound as function values, which run after it in the order they were bound.
// - Handlers bound by name are global functions of the layer, looked up when they fire.
// - A getter that finds nothing returns a null pointer.
#pragma once

#include <cstdint>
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

class IButton;
class ICheckBox;
class ILabel;
class IHtml;
class IStaticBitmap;
class IAni;
class IItemViewBox;
class IViewBoxMgr;
class IListBox;

/// A window or control. Handlers receive (window, event kind); window-event handlers
/// (`XWIN_EVENT_ON_EVENT`) receive (window, event kind, event id, param1, param2).
class IWindow : public IObject {
 public:
  /// Shows or hides the window; fires its show or hide handlers when its own flag changes.
  virtual void SetVisible(bool visible) = 0;
  /// The window's own visibility flag.
  virtual bool IsVisible() const = 0;
  /// The id the window was built or found under (0 for a control known only by name).
  virtual WindowId GetID() const = 0;
  /// The parent window, or null for the desktop.
  virtual IWindow* GetParent() const = 0;
  /// The window's rectangle on the desktop.
  virtual XRect GetWindowXRect() const = 0;
  /// Places the window; the rectangle is relative to the parent's.
  virtual void SetWindowRect(const XRect& rect) = 0;
  /// A direct child by id, or null.
  virtual IWindow* FindWindowByID(WindowId id) = 0;
  /// Adopts a window as a child: it then hides and moves with this one (path "this/child").
  virtual void AddWindow(IWindow* child) = 0;
  /// A control by name (searched depth-first below this window), or null.
  virtual IWindow* getWindow(std::string_view name) = 0;

  /// A button by name, or null.
  virtual IButton* GetButton(std::string_view name) = 0;
  /// A check box by name, or null.
  virtual ICheckBox* GetCheckBox(std::string_view name) = 0;
  /// A label by name, or null.
  virtual ILabel* GetLabel(std::string_view name) = 0;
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

  /// Keeps a named 64-bit integer on the window until it is overwritten.
  virtual void SetPropertyInt32(std::string_view name, std::int64_t value) = 0;
  /// A named integer kept on the window (0 when never set).
  virtual std::int64_t GetPropertyInt32(std::string_view name) const = 0;

  /// Binds the handler of an event kind to a global function by name (replaces an earlier one).
  virtual void SetLuaEvent(XWinEvent kind, std::string_view callback_name) = 0;
  /// Adds a handler of an event kind as a function value (runs after the one bound by name).
  virtual void SetLuaEvent2(XWinEvent kind, Function fn) = 0;
  /// Removes a handler bound as a function value (the first binding of that very function).
  virtual void RemoveLuaEvent2(XWinEvent kind, const Function& fn) = 0;
  /// Binds a global function by name, called with no arguments at each client-area change.
  virtual void SetClientRectChangedCallback(std::string_view callback_name) = 0;

  /// Binds the show handler by name.
  void SetShowEventHandler(std::string_view name) { SetLuaEvent(XWIN_EVENT_SHOW, name); }
  /// Adds a show handler as a function value.
  void SetShowEventHandler2(Function fn) { SetLuaEvent2(XWIN_EVENT_SHOW, std::move(fn)); }
  /// Binds the hide handler by name.
  void SetHideEventHandler(std::string_view name) { SetLuaEvent(XWIN_EVENT_HIDE, name); }
  /// Adds a hide handler as a function value.
  void SetHideEventHandler2(Function fn) { SetLuaEvent2(XWIN_EVENT_HIDE, std::move(fn)); }
  /// Binds the click handler by name.
  void SetClickEventHandler(std::string_view name) { SetLuaEvent(XWIN_EVENT_CLICK, name); }
  /// Adds a click handler as a function value.
  void SetClickEventHandler2(Function fn) { SetLuaEvent2(XWIN_EVENT_CLICK, std::move(fn)); }
};

/// The game desktop: the root of every top-level window.
class IDesktop : public IWindow {};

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
};

/// A rich-text control that parses `#(...)` markup; link clicks are the host's.
class IHtml : public IWindow {
 public:
  /// Empties the control.
  virtual void Clear() = 0;
  /// Appends the given markup.
  virtual void ParseContext(std::string_view markup) = 0;
};

/// A static image.
class IStaticBitmap : public IWindow {
 public:
  /// Shows an image by path relative to the UI folder; "" clears it.
  virtual void SetBitmap(std::string_view path) = 0;
  /// Shows an icon by id.
  virtual void SetBitmapIcon(std::int64_t icon_id) = 0;
};

/// An animation.
class IAni : public IWindow {
 public:
  /// Starts (true) or stops (false) the animation.
  virtual void PlayAni(bool play) = 0;
  /// Whether the animation is playing.
  virtual bool IsPlaying() const = 0;
};

/// A goods box: a goods id with a count and a quality frame.
class IItemViewBox : public IWindow {
 public:
  /// Shows a goods with the goods' own quality frame.
  virtual void SetItem(GoodsId goods, std::int64_t count) = 0;
  /// Shows a goods with a given frame (-1 the goods' own); `flag` is passed through as given.
  virtual void SetItem(GoodsId goods, std::int64_t count, bool flag, std::int64_t quality) = 0;
  /// Empties the box.
  virtual void ClearItem() = 0;
};

/// A row of goods boxes.
class IViewBoxMgr : public IWindow {
 public:
  /// The number of boxes.
  virtual int GetSize() const = 0;
  /// The box at an index from 0, or null.
  virtual IItemViewBox* GetViewBox(int index) = 0;
};

/// A list box of text rows.
class IListBox : public IWindow {
 public:
  /// Sets the number of columns.
  virtual void SetColCount(int count) = 0;
  /// Empties the list.
  virtual void RemoveAll() = 0;
  /// Appends a row with its first cell and its 64-bit item data; returns the row from 0.
  virtual int AddItem(std::string_view text, std::int64_t item_data) = 0;
  /// Sets the text of one cell.
  virtual void SetItem(int row, int column, std::string_view text) = 0;
  /// The selected row from 0, or -1.
  virtual int GetCurSel() const = 0;
  /// Selects a row.
  virtual void SetCurSel(int row) = 0;
  /// The item data of a row (0 for a row that does not exist).
  virtual std::int64_t GetItemData(int row) const = 0;
};

/// A system icon set: a host row of launch icons that re-flows when one is shown or hidden.
class IFlowCtrlMgr : public IWindow {
 public:
  /// Shows or hides a child icon or container and re-flows the set.
  virtual void SetChildVisible(WindowId child, bool visible) = 0;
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

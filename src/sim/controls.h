// The simulated controls: one class per control kind that implements its host interface over
// the window's state record (`SimWindow`). Only the simulated host's own code makes them; tests
// reach a kind's own state through `dynamic_cast`. Every kind has a member defined in
// controls.cpp or control_lists.cpp (its destructor where nothing else is), so its virtual table
// and its members are compiled there once, not in every file that makes controls.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "sim/window_impl.h"

namespace fl::sim {

// Adds nothing to the wrapper; what IWindow asks for comes from WindowImpl. The classes below
// follow one pattern: an override passes its arguments to FL_SIM_CALL first, then reads or writes
// a field of the window's state record. A new override needs that first line too, or its call is
// missing from the transcript.
class SimPlainWindow final : public WindowImpl<host::IWindow> {
 public:
  using WindowImpl::WindowImpl;
  ~SimPlainWindow() override;
};

class SimDesktop final : public WindowImpl<host::IDesktop> {
 public:
  using WindowImpl::WindowImpl;
  // The pointer position belongs to the host, not to the desktop window.
  host::XPoint GetMouseXY() override;
};

// Setters store what they are given without checking it, and the getters return it unchanged.
class SimButton final : public WindowImpl<host::IButton> {
 public:
  using WindowImpl::WindowImpl;
  ~SimButton() override;
  // Stores the flag and leaves the button's state, text and animation as they are.
  void SetEnabled(bool e) override {
    FL_SIM_CALL(e);
    enabled = e;
  }
  bool IsEnabled() const override {
    FL_SIM_CALL();
    return enabled;
  }
  void SetTag1(std::int64_t t) override {
    FL_SIM_CALL(t);
    tag1 = t;
  }
  std::int64_t GetTag1() const override {
    FL_SIM_CALL();
    return tag1;
  }
  void SetTag2(std::int64_t t) override {
    FL_SIM_CALL(t);
    tag2 = t;
  }
  std::int64_t GetTag2() const override {
    FL_SIM_CALL();
    return tag2;
  }
  void setText(std::string_view t) override {
    FL_SIM_CALL(t);
    text.assign(t);
  }
  // Returns a copy, so a later setText does not change a text already read.
  std::string getText() const override {
    FL_SIM_CALL();
    return text;
  }
  void SetForeColor(host::XColor c) override {
    FL_SIM_CALL(c);
    color = c;
  }
  // The three bitmap paths are independent: setting one leaves the other two, and the current
  // button state, untouched.
  void SetBitmapUp(std::string_view p) override {
    FL_SIM_CALL(p);
    bitmap_up.assign(p);
  }
  void SetBitmapDown(std::string_view p) override {
    FL_SIM_CALL(p);
    bitmap_down.assign(p);
  }
  void SetBitmapHover(std::string_view p) override {
    FL_SIM_CALL(p);
    bitmap_hover.assign(p);
  }
  // Stored only; DownButtonState and RestoreButtonState below do not consult it.
  void SetManualRestore(bool m) override {
    FL_SIM_CALL(m);
    manual_restore = m;
  }
  // Accepts any number. It shares button_state with DownButtonState and RestoreButtonState, so the
  // last of the three calls wins.
  void SetState(int s) override {
    FL_SIM_CALL(s);
    button_state = s;
  }
  void DownButtonState() override {
    FL_SIM_CALL();
    button_state = host::BS_DOWN;
  }
  void RestoreButtonState() override {
    FL_SIM_CALL();
    button_state = host::BS_UP;
  }
  // Both starts and stops: ZBTargetClient passes claimable > 0, so a count of 2 sets the flag and
  // a count of 0 clears it.
  void PlayAni(bool p) override {
    FL_SIM_CALL(p);
    playing = p;
  }
};

// The tick lives in its own field, ticked, apart from the numeric button_state that SimButton
// uses.
class SimCheckBox final : public WindowImpl<host::ICheckBox> {
 public:
  using WindowImpl::WindowImpl;
  ~SimCheckBox() override;
  bool GetState() const override {
    FL_SIM_CALL();
    return ticked;
  }
  void SetState(bool t) override {
    FL_SIM_CALL(t);
    ticked = t;
  }
  // Disabling the box leaves its tick as it was.
  void SetEnabled(bool e) override {
    FL_SIM_CALL(e);
    enabled = e;
  }
};

class SimLabel final : public WindowImpl<host::ILabel> {
 public:
  using WindowImpl::WindowImpl;
  ~SimLabel() override;
  void setText(std::string_view t) override {
    FL_SIM_CALL(t);
    text.assign(t);
  }
  std::string getText() const override {
    FL_SIM_CALL();
    return text;
  }
  void SetForeColor(host::XColor c) override {
    FL_SIM_CALL(c);
    color = c;
  }
};

class SimEdit final : public WindowImpl<host::IEdit> {
 public:
  using WindowImpl::WindowImpl;
  ~SimEdit() override;
  // Reads the same field setText writes, so a caller gets back the last text stored.
  std::string getText() const override {
    FL_SIM_CALL();
    return text;
  }
  void setText(std::string_view t) override {
    FL_SIM_CALL(t);
    text.assign(t);
  }
};

class SimMoneyEdit final : public WindowImpl<host::IMoneyEdit> {
 public:
  using WindowImpl::WindowImpl;
  ~SimMoneyEdit() override;
  // Changes the type alone; the amount and its text are not converted.
  void SetMoneyType(int t) override {
    FL_SIM_CALL(t);
    money_type = t;
  }
  // Keeps the number and the shown text in step: 3000 gives the text "3000". Writing money alone
  // would leave the old text behind.
  void SetMoney(std::int64_t m) override {
    FL_SIM_CALL(m);
    money = m;
    text = std::to_string(m);
  }
  std::int64_t GetMoney() const override {
    FL_SIM_CALL();
    return money;
  }
};

// Holds two separate contents: markup, which ParseContext extends and SetPlainText replaces, and
// text, which setText writes. Neither is derived from the other.
class SimHtml final : public WindowImpl<host::IHtml> {
 public:
  using WindowImpl::WindowImpl;
  // Empties the markup only; text, margin and wrapping stay.
  void Clear() override {
    FL_SIM_CALL();
    markup.clear();
  }
  // Appends to the markup, so a redraw that skips Clear adds to what was there.
  void ParseContext(std::string_view m) override;
  void setText(std::string_view t) override {
    FL_SIM_CALL(t);
    text.assign(t);
  }
  void SetPlainText(std::string_view t) override;
  // Both values are stored in the order given.
  void SetMargin(int a, int b) override {
    FL_SIM_CALL(a, b);
    margin[0] = a, margin[1] = b;
  }
  void SetAutoWrap(bool w) override {
    FL_SIM_CALL(w);
    auto_wrap = w;
  }
  void StartStepRenderMode(int s) override { FL_SIM_CALL(s); }  // recorded only
};

class SimBitmap final : public WindowImpl<host::IStaticBitmap> {
 public:
  using WindowImpl::WindowImpl;
  ~SimBitmap() override;
  // Replaces the whole description, so a scale from an earlier call is gone.
  void SetBitmapIcon(std::int64_t icon) override {
    FL_SIM_CALL(icon);
    bitmap = "icon:" + std::to_string(icon);
  }
  // The scale becomes part of the description, so two sizes of one icon can be told apart. In
  // ZBTargetClient::draw_title an icon 240 wide gets 120 / 240 = 0.5, which gives a text of the
  // form "icon:8601 x0.5,0.5".
  void SetBitmapIcon(std::int64_t icon, const host::XDrawCxt& scale) override {
    FL_SIM_CALL(icon, scale);
    // Written into the text's own storage: a list of icons redrawn allocates nothing.
    bitmap.assign("icon:");
    bitmap += core::NumberText(icon).view();
    bitmap += " x";
    bitmap += core::NumberText(scale.scalex).view();
    bitmap += ',';
    bitmap += core::NumberText(scale.scaley).view();
  }
};

class SimAni final : public WindowImpl<host::IAni> {
 public:
  using WindowImpl::WindowImpl;
  ~SimAni() override;
  // Independent of SetAni: the flag can be set before a resource is chosen, and changing the
  // resource does not stop the playing.
  void PlayAni(bool play) override {
    FL_SIM_CALL(play);
    playing = play;
  }
  bool IsPlaying() const override {
    FL_SIM_CALL();
    return playing;
  }
  void SetAni(std::int64_t res) override {
    FL_SIM_CALL(res);
    ani_res = res;
  }
};

// Shows one content at a time: goods, a bag item or a monster. All of them pass through show,
// which wipes the previous content; the light, the effects and the corner text are separate and
// survive a change of content.
class SimItemBox final : public WindowImpl<host::IItemViewBox> {
 public:
  using WindowImpl::WindowImpl;
  // The short form is the same as passing no flag and quality -1.
  void SetItem(host::GoodsId goods, std::int64_t count) override {
    FL_SIM_CALL(goods, count);
    show(goods, count, false, -1);
  }
  // The extra value reaches the transcript but is not kept in the box.
  void SetItem(host::GoodsId goods, std::int64_t count, bool flag, std::int64_t quality = -1,
               std::int64_t extra = 0) override {
    FL_SIM_CALL(goods, count, flag, quality, extra);
    show(goods, count, flag, quality);
  }
  void SetItem(host::UID uid) override;
  // Clears first, because clearing also resets item_monster; the other order would lose the new
  // id. The size is recorded only.
  void SetMonsterItem(std::int64_t monster, int size) override {
    FL_SIM_CALL(monster, size);
    clear();
    item_monster = monster;
  }
  void ClearItem() override {
    FL_SIM_CALL();
    clear();
  }
  void SetShowToolTip(bool s) override { FL_SIM_CALL(s); }  // recorded only
  void SetAlwaysLight(bool l) override {
    FL_SIM_CALL(l);
    always_light = l;
  }
  bool IsAlwaysLight() const override {
    FL_SIM_CALL();
    return always_light;
  }
  void SetShowForeImg(bool s) override {
    FL_SIM_CALL(s);
    fore_img = s;
  }
  void Set_RB_Color(host::XColor c) override {
    FL_SIM_CALL(c);
    rb_color = c;
  }
  // Free text, not tied to the goods count: SetItem does not update it.
  void Set_RB_String(std::string_view t) override {
    FL_SIM_CALL(t);
    rb_string.assign(t);
  }
  void SetForeEffect(std::int64_t e) override {
    FL_SIM_CALL(e);
    fore_effect = e;
  }
  // Switches the effect on or off without forgetting which one SetForeEffect chose.
  void SetShowForeEffect(bool s) override {
    FL_SIM_CALL(s);
    show_fore_effect = s;
  }
  /// Empties the box (the host's own doing, not a call of the layer).
  void clear() noexcept { show(0, 0, false, -1); }

 private:
  // The one place where goods, count, flag and quality are written. It also resets the uid and the
  // monster, so a caller that wants either must store it after this returns.
  void show(host::GoodsId goods, std::int64_t count, bool flag, std::int64_t quality) {
    item_goods = goods, item_count = count, item_flag = flag, item_quality = quality;
    item_uid = {};
    item_monster = 0;
  }
};

class SimBoxMgr final : public WindowImpl<host::IViewBoxMgr> {
 public:
  using WindowImpl::WindowImpl;
  int GetSize() const override {
    FL_SIM_CALL();
    // Counts the manager's elements whatever their kind, so GetViewBox may still give null for an
    // index below this size.
    return static_cast<int>(element_count());
  }
  host::IItemViewBox* GetViewBox(int index) override;
  void ClearViewBoxItem(int index) override;
  void AppendViewBoxs(int count) override;
  void DeleteViewBoxs(int count) override;
};

class SimListBox final : public WindowImpl<host::IListBox> {
 public:
  using WindowImpl::WindowImpl;
  void SetColCount(int count) override {
    FL_SIM_CALL(count);
    // Clamped to 1 to 64: 0 becomes 1 and 100 becomes 64. The lower bound lets AddItem write cell
    // 0. Rows already in the list keep their cells.
    col_count = count < 1 ? 1 : count > 64 ? 64 : count;
  }
  void SetColFormat(int column, int width) override {
    FL_SIM_CALL(column, width);
    // Width and alignment are the two halves of one pair, so they can be set in either order
    // without overwriting each other.
    col_formats[column].first = width;
  }
  void SetColAlign(int column, int a) override {
    FL_SIM_CALL(column, a);
    col_formats[column].second = a;
  }
  void SetLineHeight(int pixels) override {
    FL_SIM_CALL(pixels);
    line_height = pixels;
  }
  void RemoveAll() override {
    FL_SIM_CALL();
    // The rows' cells are kept for the rows that follow: a list redrawn whole allocates nothing.
    for (ListRow& r : rows)
      spare_.push_back(std::move(r.cells));
    // Must come after the cells are moved out, since it destroys the rows. Columns, their formats
    // and the line height stay for the next fill.
    rows.clear();
    // The old index would otherwise point at whichever row is added there next.
    cur_sel = -1;
  }
  int AddItem(std::string_view text, std::int64_t data) override;
  void SetItem(int row, int column, std::string_view text) override;
  void SetItem(int row, int column, std::string_view text, std::int64_t amount, int money_type) override;
  int GetCurSel() const override {
    FL_SIM_CALL();
    return cur_sel;
  }
  void SetCurSel(int row) override {
    FL_SIM_CALL(row);
    // A row that does not exist clears the selection instead of keeping the old one.
    select(row);
  }
  std::int64_t GetItemData(int row) const override {
    FL_SIM_CALL(row);
    // A missing row reads as 0, the same as a row stored with data 0.
    return has_row(row) ? rows[static_cast<std::size_t>(row)].data : 0;
  }
  void SetItemTextColor(int row, host::XColor c) override {
    FL_SIM_CALL(row, c);
    // Colours the whole row, not one cell; a missing row is ignored.
    if (has_row(row)) rows[static_cast<std::size_t>(row)].color = c;
  }
  /// Selects a row, or none for a row that does not exist.
  void select(int row) noexcept { cur_sel = has_row(row) ? row : -1; }
  bool has_row(int row) const noexcept { return row >= 0 && row < static_cast<int>(rows.size()); }

 private:
  // Gives the cell to write, widening the row when needed, or null when there is none.
  Cell* cell(int row, int column);
  // Cell vectors of removed rows: RemoveAll fills it and AddItem takes from its end. They may have
  // been made for another column count and still hold old values, so AddItem resizes and empties
  // them before use.
  std::vector<std::vector<Cell>> spare_;
};

class SimFlipPage final : public WindowImpl<host::IFlipPage> {
 public:
  using WindowImpl::WindowImpl;
  int GetPageNum() const override {
    FL_SIM_CALL();
    return static_cast<int>(element_count());
  }
  host::IButton* GetPageBtnx(int index) override;
  // Stores the index unchecked and does not touch the page buttons, so the caller switches the
  // page's contents itself.
  void TurnPage(int index) override {
    FL_SIM_CALL(index);
    cur_page = index;
  }
  void SetVisibleNum(int count) override { FL_SIM_CALL(count); }  // recorded only
  void AddPage(host::IButton* button) override;
};

class SimScrollMgr final : public WindowImpl<host::IScrollMgr> {
 public:
  using WindowImpl::WindowImpl;
  ~SimScrollMgr() override;
  int GetChunkNo() const override {
    FL_SIM_CALL();
    return chunk;
  }
  // Remembers the number as given; nothing here limits it or moves the content.
  void SetChunkNo(int c) override {
    FL_SIM_CALL(c);
    chunk = c;
  }
};

class SimPanelMgr final : public WindowImpl<host::IPanelMgr> {
 public:
  using WindowImpl::WindowImpl;
  int GetPanelCount() const override {
    FL_SIM_CALL();
    return static_cast<int>(element_count());
  }
  // Returns an element of any kind as a plain window, so unlike GetPageBtnx it needs no cast. Null
  // for a negative index or a missing element.
  host::IWindow* GetPanelWnd(int index) override {
    FL_SIM_CALL(index);
    SimWindow* w = index < 0 ? nullptr : element(static_cast<std::size_t>(index));
    return w ? &w->iface() : nullptr;
  }
  void AddPanel(host::IWindow* panel) override;
};

class SimMoneyLabel final : public WindowImpl<host::IMoneyLabel> {
 public:
  using WindowImpl::WindowImpl;
  ~SimMoneyLabel() override;
  // Sets the number only; unlike SimMoneyEdit it does not write a text.
  void SetMoney(std::int64_t m) override {
    FL_SIM_CALL(m);
    money = m;
  }
  void SetMoneyType(int t) override {
    FL_SIM_CALL(t);
    money_type = t;
  }
  void SetShowCopper(bool s) override {
    FL_SIM_CALL(s);
    show_copper = s;
  }
};

class SimProgressBar final : public WindowImpl<host::IProgressBar> {
 public:
  using WindowImpl::WindowImpl;
  ~SimProgressBar() override;
  // Range and position are kept apart: a new range does not pull the position into it, and SetPos
  // does not clamp.
  void SetRange(std::int64_t lo, std::int64_t hi) override {
    FL_SIM_CALL(lo, hi);
    range_low = lo, range_high = hi;
  }
  void SetPos(std::int64_t p) override {
    FL_SIM_CALL(p);
    pos = p;
  }
  void SetDigitalColor(host::XColor c) override {
    FL_SIM_CALL(c);
    digital_color = c;
  }
};

// At most one of the three ids is set: each setter zeroes the other two, so the one that is not 0
// tells what is shown. Effects are kept apart and survive a change of creature.
class SimPreview final : public WindowImpl<host::ICreaturePreview> {
 public:
  using WindowImpl::WindowImpl;
  ~SimPreview() override;
  void SetMonsterID(std::int64_t id) override {
    FL_SIM_CALL(id);
    monster_id = id, actor_id = 0, creature_id = 0;
  }
  void SetActorID(std::int64_t id) override {
    FL_SIM_CALL(id);
    actor_id = id, monster_id = 0, creature_id = 0;
  }
  void SetCreatureID(std::int64_t id) override {
    FL_SIM_CALL(id);
    creature_id = id, monster_id = 0, actor_id = 0;
  }
  void RemoveAllEffect() override {
    FL_SIM_CALL();
    effects.clear();
  }
  // Adding the same effect twice keeps two entries, in call order, until RemoveAllEffect.
  void AddEffect(std::int64_t e) override {
    FL_SIM_CALL(e);
    effects.push_back(e);
  }
};

class SimTree final : public WindowImpl<host::ITreeCtrl> {
 public:
  using WindowImpl::WindowImpl;
  void SetItemHeight(int pixels) override {
    FL_SIM_CALL(pixels);
    item_height = pixels;
  }
  host::HXTreeItem AddItem(host::HXTreeItem parent, std::string_view text) override;
  // Hands out the tree's own record, not a copy, so what the caller writes stays in the item. The
  // same address later identifies the item in SetCurSel and ExpandNode. Null for the root or an
  // unknown handle.
  host::TreeNodeItemData* GetTreeNodeItemData(host::HXTreeItem item) override {
    FL_SIM_CALL(item);
    TreeItem* t = tree_item(item);
    return t ? &t->data : nullptr;
  }
  int GetChildItemCount(host::HXTreeItem item) const override;
  host::HXTreeItem GetChildByIndex(host::HXTreeItem item, int index) const override;
  void SetCurSel(const host::TreeNodeItemData* record) override {
    FL_SIM_CALL(record);
    // A record that is not in this tree selects the root, after which GetCurSel returns null.
    tree_sel = item_of(record);
  }
  host::TreeNodeItemData* GetCurSel() override {
    FL_SIM_CALL();
    TreeItem* t = tree_item(tree_sel);
    return t ? &t->data : nullptr;
  }
  void ExpandNode(const host::TreeNodeItemData* record, bool expand, bool flag) override {
    FL_SIM_CALL(record, expand, flag);
    // Ignored for a record that is not in the tree. The flag is recorded only, and the item's
    // children keep their own state.
    if (TreeItem* t = tree_item(item_of(record))) t->expanded = expand;
  }
  /// An item by handle (the root has no record), or null.
  TreeItem* tree_item(host::HXTreeItem item);
  const TreeItem* tree_item(host::HXTreeItem item) const;
  /// The item of a data record, or the root.
  host::HXTreeItem item_of(const host::TreeNodeItemData* record) const noexcept;
  /// The first item with a text, depth-first, or the root.
  host::HXTreeItem item_by_text(std::string_view text) const;
};

/// A view of the hero's bag. It lists the bag through the layer's callbacks when asked
/// (`SimHost::packet_items`), and the player opens an item's tooltip and presses its buttons
/// (`SimHost::open_tooltip`, `SimHost::press_tooltip`).
class SimPacketView final : public WindowImpl<host::IPacketView> {
 public:
  using WindowImpl::WindowImpl;
  ~SimPacketView() override;
  void Init(const Function& f, const Function& s, const Function& text, const Function& click) override {
    FL_SIM_CALL(f, s, text, click);
    // Replaces all four callbacks together; an empty one overwrites the earlier one as well.
    filter = f, sorter = s, tooltip_text = text, tooltip_click = click;
    // Closes an open tooltip, since it was opened under the previous callbacks.
    tooltip_uid = {};
  }
  /// The callbacks of the last `Init` (empty before it).
  Function filter, sorter, tooltip_text, tooltip_click;
  /// The item whose tooltip is open (none: the zero uid) and its three button captions.
  host::UID tooltip_uid;
  // Init leaves these as they are, so they count only while tooltip_uid names an item.
  std::array<std::string, 3> tooltip_captions;
};

class SimPetSwitch final : public WindowImpl<host::IPetSwitch> {
 public:
  using WindowImpl::WindowImpl;
  void AddPetSwitchLuaCallback(std::string_view name) override {
    FL_SIM_CALL(name);
    // A name is kept once however often it is added, so a single removal takes it off.
    if (std::find(pet_callbacks.begin(), pet_callbacks.end(), name) == pet_callbacks.end())
      pet_callbacks.emplace_back(name);
  }
  void RemovePetSwitchLuaCallback(std::string_view name) override {
    FL_SIM_CALL(name);
    // An unknown name is ignored, and the remaining callbacks keep their order.
    if (auto at = std::find(pet_callbacks.begin(), pet_callbacks.end(), name); at != pet_callbacks.end())
      pet_callbacks.erase(at);
  }
  void CheckCurPetIndex() override;
  void SwitchToNext(bool forward) override;
  /// Moves to the next (true) or previous (false) of the hero's pets, wrapping, and reports it:
  /// what `SwitchToNext` does, and what the player's arrows on the control do.
  void move(bool forward);
  // May be kNoPetIndex. The stored index is not checked against the number of pets here;
  // CheckCurPetIndex does that.
  std::int64_t GetCurPetIndex() const override {
    FL_SIM_CALL();
    return cur_pet;
  }
};

class SimPopupList final : public WindowImpl<host::IPopupList> {
 public:
  using WindowImpl::WindowImpl;
  void InitPopupListEx(std::string_view callback, std::string_view description) override;
};

class SimIconSet final : public WindowImpl<host::IFlowCtrlMgr> {
 public:
  using WindowImpl::WindowImpl;
  void SetChildVisible(host::WindowId child, bool visible) override;
  bool IsMoveAnimEnabled() const override {
    FL_SIM_CALL();
    return move_anim;
  }
  // Affects children shown from now on; a move already started is not cancelled.
  void EnableMoveAnim(bool e) override {
    FL_SIM_CALL(e);
    move_anim = e;
  }
};

}  // namespace fl::sim

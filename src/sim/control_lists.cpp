// The simulated controls that hold rows or elements: goods boxes and their rows, list boxes,
// flip controls, scroll and panel managers, trees, packet views, pet switches, popup lists and
// icon sets.
#include "sim/controls.h"

#include <algorithm>

#include "sim/window_impl_members.h"

namespace fl::sim {

// Explicit instantiations: the wrapper's members for these interfaces are compiled here, from the
// definitions in window_impl_members.h. A new interface that holds rows or elements needs its own
// line.
template class WindowImpl<host::IItemViewBox>;
template class WindowImpl<host::IViewBoxMgr>;
template class WindowImpl<host::IListBox>;
template class WindowImpl<host::IFlipPage>;
template class WindowImpl<host::IScrollMgr>;
template class WindowImpl<host::IPanelMgr>;
template class WindowImpl<host::ITreeCtrl>;
template class WindowImpl<host::IPacketView>;
template class WindowImpl<host::IPetSwitch>;
template class WindowImpl<host::IPopupList>;
template class WindowImpl<host::IFlowCtrlMgr>;

SimScrollMgr::~SimScrollMgr() = default;
SimPacketView::~SimPacketView() = default;

void SimItemBox::SetItem(host::UID uid) {
  FL_SIM_CALL(uid);
  const SimGoods* g = host().bag_entry(uid);
  // A uid the bag does not hold shows as goods 0 with count 0.
  show(g ? g->GetGoodsID() : 0, g ? g->count : 0, false, -1);
  // Must follow show, which resets item_uid. The uid is kept even when the bag has no such entry.
  item_uid = uid;
}

// Negative indices are turned away before the cast, which would make them huge. The dynamic_cast
// gives null for an element that is not a goods box.
host::IItemViewBox* SimBoxMgr::GetViewBox(int index) {
  FL_SIM_CALL(index);
  SimWindow* w = index < 0 ? nullptr : element(static_cast<std::size_t>(index));
  return w ? dynamic_cast<host::IItemViewBox*>(&w->iface()) : nullptr;
}

void SimBoxMgr::ClearViewBoxItem(int index) {
  FL_SIM_CALL(index);
  SimWindow* w = index < 0 ? nullptr : element(static_cast<std::size_t>(index));
  // Uses clear, not ClearItem, so the transcript holds one call instead of two. A null element
  // passes through the cast as null and is skipped.
  if (auto* box = dynamic_cast<SimItemBox*>(w)) box->clear();
}

void SimBoxMgr::AppendViewBoxs(int count) {
  FL_SIM_CALL(count);
  // One call adds at most 256 boxes; a zero or negative count adds none.
  for (int i = 0; i < std::min(count, 256); ++i) {
    // The suffix is the element count before this box is made: a manager with 3 elements names the
    // next one with _3.
    SimWindow& box =
        host().make_control(ControlKind::ItemBox, 0, name() + "_" + std::to_string(element_count()), this);
    box.visible = true;
  }
}

void SimBoxMgr::DeleteViewBoxs(int count) {
  FL_SIM_CALL(count);
  // Removes from the end and reads the count again on each pass, so asking for 5 of 3 boxes
  // destroys 3 and stops.
  for (int i = 0; i < count && element_count() > 0; ++i)
    host().destroy(*element(element_count() - 1));
}

int SimListBox::AddItem(std::string_view t, std::int64_t data) {
  FL_SIM_CALL(t, data);
  // A fresh row, so apart from the recycled cells nothing of an earlier row, such as its colour,
  // carries over.
  ListRow row;
  if (!spare_.empty()) {
    row.cells = std::move(spare_.back());
    spare_.pop_back();
  }
  // The kept cells are emptied in place: their texts keep their storage for what the row shows next.
  row.cells.resize(static_cast<std::size_t>(col_count));
  for (Cell& c : row.cells) {
    c.text.clear();
    c.money = false;
    c.amount = 0;
    c.money_type = 0;
  }
  // Relies on at least one column, the lower bound SetColCount keeps.
  row.cells[0].text.assign(t);
  row.data = data;
  rows.push_back(std::move(row));
  // The new row's index, from 0, which SetItem takes as its row.
  return static_cast<int>(rows.size()) - 1;
}

// Returns null for a missing row or a column outside 0 to 63. A column past the row's end widens
// that row alone: column 5 in a row of 3 cells gives it 6. The pointer holds until the row's cells
// are resized or moved.
SimWindow::Cell* SimListBox::cell(int row, int column) {
  if (!has_row(row) || column < 0 || column >= 64) return nullptr;
  auto& cells = rows[static_cast<std::size_t>(row)].cells;
  if (static_cast<std::size_t>(column) >= cells.size()) cells.resize(static_cast<std::size_t>(column) + 1);
  return &cells[static_cast<std::size_t>(column)];
}

void SimListBox::SetItem(int row, int column, std::string_view t) {
  FL_SIM_CALL(row, column, t);
  // In place: a list redrawn row by row keeps its cells' storage.
  if (Cell* c = cell(row, column)) {
    c->text.assign(t);
    // Drops the money fields, so a cell that showed an amount becomes plain text again.
    c->money = false;
    c->amount = 0;
    c->money_type = 0;
  }
}

void SimListBox::SetItem(int row, int column, std::string_view t, std::int64_t amount, int type) {
  FL_SIM_CALL(row, column, t, amount, type);
  if (Cell* c = cell(row, column)) {
    c->text.assign(t);
    c->money = true;
    c->amount = amount;
    c->money_type = type;
  }
}

// Null for a negative index, a missing element or one that is not a button.
host::IButton* SimFlipPage::GetPageBtnx(int index) {
  FL_SIM_CALL(index);
  SimWindow* w = index < 0 ? nullptr : element(static_cast<std::size_t>(index));
  return w ? dynamic_cast<host::IButton*>(&w->iface()) : nullptr;
}

void SimFlipPage::AddPage(host::IButton* button) {
  FL_SIM_CALL(button);
  // A button without a simulated window behind it is ignored.
  if (SimWindow* b = sim_window(button)) host().adopt(*this, *b);
}

void SimPanelMgr::AddPanel(host::IWindow* panel) {
  FL_SIM_CALL(panel);
  if (SimWindow* p = sim_window(panel)) host().adopt(*this, *p);
}

host::HXTreeItem SimTree::AddItem(host::HXTreeItem parent, std::string_view t) {
  FL_SIM_CALL(parent, t);
  // An unknown parent handle is replaced by the root, so the item is still added.
  if (parent != host::HXTreeRoot && !tree_item(parent)) parent = host::HXTreeRoot;
  TreeItem item;
  item.parent = parent;
  item.text = std::string(t);
  tree_items.push_back(std::move(item));
  // Handles are positions plus one: the first item gets 1 and sits at index 0.
  const auto handle = static_cast<host::HXTreeItem>(tree_items.size());
  // The parent is looked up after the push, so its pointer cannot be left stale by the list
  // growing. Items under the root go into no children list; they are found by their parent field.
  if (TreeItem* p = tree_item(parent)) p->children.push_back(handle);
  return handle;
}

SimWindow::TreeItem* SimTree::tree_item(host::HXTreeItem item) {
  // Valid handles run from 1 to the number of items; others give null.
  return item > 0 && static_cast<std::size_t>(item) <= tree_items.size()
             ? &tree_items[static_cast<std::size_t>(item) - 1]
             : nullptr;
}

const SimWindow::TreeItem* SimTree::tree_item(host::HXTreeItem item) const {
  return const_cast<SimTree*>(this)->tree_item(item);
}

int SimTree::GetChildItemCount(host::HXTreeItem item) const {
  FL_SIM_CALL(item);
  // The root has no children list, so its items are counted by scanning.
  if (item == host::HXTreeRoot)
    return static_cast<int>(std::count_if(tree_items.begin(), tree_items.end(),
                                          [](const TreeItem& t) { return t.parent == host::HXTreeRoot; }));
  const TreeItem* t = tree_item(item);
  return t ? static_cast<int>(t->children.size()) : 0;
}

host::HXTreeItem SimTree::GetChildByIndex(host::HXTreeItem item, int index) const {
  FL_SIM_CALL(item, index);
  if (index < 0) return host::HXTreeRoot;
  if (item == host::HXTreeRoot) {
    // The index drops by one at root items only, because the parent test comes first. With root
    // items at handles 1 and 3 and a child at 2, index 1 passes over 1, skips 2 and returns 3.
    for (std::size_t i = 0; i < tree_items.size(); ++i)
      if (tree_items[i].parent == host::HXTreeRoot && index-- == 0)
        return static_cast<host::HXTreeItem>(i + 1);
    return host::HXTreeRoot;
  }
  const TreeItem* t = tree_item(item);
  return t && static_cast<std::size_t>(index) < t->children.size()
             ? t->children[static_cast<std::size_t>(index)]
             : host::HXTreeRoot;
}

// Compares addresses, not contents: a copy of a record, or null, gives the root.
host::HXTreeItem SimTree::item_of(const host::TreeNodeItemData* record) const noexcept {
  for (std::size_t i = 0; i < tree_items.size(); ++i)
    if (&tree_items[i].data == record) return static_cast<host::HXTreeItem>(i + 1);
  return host::HXTreeRoot;
}

// Scans in the order the items were added and accepts a match on either the item's text or its
// record's name.
host::HXTreeItem SimTree::item_by_text(std::string_view t) const {
  for (std::size_t i = 0; i < tree_items.size(); ++i)
    if (tree_items[i].text == t || tree_items[i].data.name == t) return static_cast<host::HXTreeItem>(i + 1);
  return host::HXTreeRoot;
}

void SimPetSwitch::CheckCurPetIndex() {
  FL_SIM_CALL();
  const std::int64_t pets = host().pet_count();
  // Keeps an index that is still valid. Index 3 with 2 pets left becomes 0, and with no pets it
  // becomes kNoPetIndex. The report below follows even when nothing changed.
  if (cur_pet == host::kNoPetIndex || cur_pet >= pets) cur_pet = pets > 0 ? 0 : host::kNoPetIndex;
  host().report_pet(*this, false);
}

void SimPetSwitch::SwitchToNext(bool forward) {
  FL_SIM_CALL(forward);
  move(forward);
}

// Records no host call itself, so a move that does not come from the layer stays out of the
// transcript.
void SimPetSwitch::move(bool forward) {
  const std::int64_t pets = host().pet_count();
  if (pets <= 0) {
    cur_pet = host::kNoPetIndex;
  } else if (cur_pet == host::kNoPetIndex) {
    // With no current pet, both directions start at the first.
    cur_pet = 0;
  } else {
    // Adding pets before the second remainder keeps the result from going negative: with 3 pets,
    // back from 0 gives (-1 + 3) % 3 = 2, and forward from 2 gives 0.
    cur_pet = ((cur_pet + (forward ? 1 : -1)) % pets + pets) % pets;
  }
  host().report_pet(*this, false);
}

void SimPopupList::InitPopupListEx(std::string_view callback, std::string_view description) {
  FL_SIM_CALL(callback, description);
  popup_callback = std::string(callback);
  // The host turns the description into entries once, here; they replace those of an earlier call.
  popup_entries = host().popup_entries(description);
}

void SimIconSet::SetChildVisible(host::WindowId child, bool v) {
  FL_SIM_CALL(child, v);
  SimWindow* c = child_by_id(child);
  if (!c) {
    // An unknown child is reported to the host and nothing else changes.
    host().note_missing(*this, "icon", std::to_string(child));
    return;
  }
  // With the move animation on, a child that appears slides into its place: a move that ends
  // (with the child's animation-end callbacks) when a test or a session step completes it.
  if (v && !c->visible && move_anim) {
    // Runs before set_visible, while the old visibility can still be read: a child already shown
    // does not start a move. The target is the child's present position.
    c->moving = true;
    c->move_target = {c->rect.left, c->rect.top};
  }
  host().set_visible(*c, v);
}

}  // namespace fl::sim

/*
 * Keeps a tree of items and turns pointer input into selection, expanding, dragging and label
 * edits. Each item owns its children, and handles are plain pointers to items, so whatever holds
 * one must let go before the item is destroyed. Scrolling and hit testing work on a flat list of
 * the rows not hidden by a collapsed parent, built afresh on each call. Changes that can shorten
 * that list end by bringing the top row back into range.
 */
#include "platform/app/TreeCtrl.h"

#include "platform/os/Messages.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// A press becomes a drag once the pointer moves this far.
constexpr int DRAG_DISTANCE = 4;

} // namespace

bool CTreeCtrl::Create(CWnd* parent, int id, const RECT& rect)
{
    return CreateWnd(parent, id, "", rect, WND_VISIBLE | WND_BORDER);
}

// Null stands for the top level, here and in the other lookups.
std::vector<std::unique_ptr<TreeItem>>& CTreeCtrl::ChildrenOf(HTREEITEM parent)
{
    return parent ? parent->children : roots;
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent)
{
    auto item = std::make_unique<TreeItem>();
    item->text = text;
    item->image = image;
    item->selectedImage = selectedImage;
    item->parent = parent;
    // Taken before the move empties the pointer. The item stays at this address when the list of
    // siblings grows.
    HTREEITEM handle = item.get();
    ChildrenOf(parent).push_back(std::move(item));
    return handle;
}

// Holders anywhere below the item are cleared too, as they go with it. This walks parent links, so
// it must run before the item is destroyed.
void CTreeCtrl::ForgetItem(HTREEITEM item)
{
    for (HTREEITEM* held : {&selected, &dropTarget, &editItem, &pressedItem}) {
        if (*held && IsWithin(*held, item)) {
            *held = nullptr;
        }
    }
}

bool CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (!item) {
        return DeleteAllItems();
    }
    // The handler runs while the item and its children still exist. It is called once for the
    // whole branch, not for each child.
    OnDeleteItem(item);
    ForgetItem(item);
    auto& siblings = ChildrenOf(item->parent);
    // Erasing the owning pointer destroys the item with everything below it.
    std::erase_if(siblings, [item](const std::unique_ptr<TreeItem>& child) { return child.get() == item; });
    ScrollLines(0);
    return true;
}

bool CTreeCtrl::DeleteAllItems()
{
    OnDeleteItem(TVI_ROOT);
    selected = dropTarget = editItem = pressedItem = nullptr;
    roots.clear();
    topRow = 0;
    return true;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return roots.empty() ? nullptr : roots.front().get();
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    const auto& children = item ? item->children : roots;
    return children.empty() ? nullptr : children.front().get();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!item) {
        return nullptr;
    }
    const auto& siblings = item->parent ? item->parent->children : roots;
    for (size_t i = 0; i + 1 < siblings.size(); ++i) {
        if (siblings[i].get() == item) {
            return siblings[i + 1].get();
        }
    }
    return nullptr;
}

// An item counts as within itself.
bool CTreeCtrl::IsWithin(HTREEITEM item, HTREEITEM ancestor)
{
    for (; item; item = item->parent) {
        if (item == ancestor) {
            return true;
        }
    }
    return false;
}

void CTreeCtrl::SetItemData(HTREEITEM item, intptr_t data)
{
    if (item) {
        item->data = data;
    }
}

void CTreeCtrl::SetItemState(HTREEITEM item, unsigned state, unsigned mask)
{
    if (item) {
        // Only bits in the mask change: state 0 with mask TVIS_EXPANDED collapses an item and
        // leaves its selection and overlay bits alone.
        item->state = (item->state & ~mask) | (state & mask);
    }
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    // The old item is cleared first, so that selecting the same item again leaves it marked. Null
    // just removes the selection.
    SetItemState(selected, 0, TVIS_SELECTED);
    selected = item;
    SetItemState(selected, TVIS_SELECTED, TVIS_SELECTED);
    return true;
}

bool CTreeCtrl::SelectDropTarget(HTREEITEM item)
{
    SetItemState(dropTarget, 0, TVIS_DROPHILITED);
    dropTarget = item;
    SetItemState(dropTarget, TVIS_DROPHILITED, TVIS_DROPHILITED);
    return true;
}

bool CTreeCtrl::Expand(HTREEITEM item, bool expand)
{
    if (!item) {
        return false;
    }
    SetItemState(item, expand ? TVIS_EXPANDED : 0, TVIS_EXPANDED);
    // Collapsing can leave the top row past the new end, and scrolling by 0 only clamps it: with
    // 10 rows left and 8 visible, top row 12 becomes 2.
    ScrollLines(0);
    return true;
}

bool CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    if (!item) {
        return false;
    }
    // All parents are opened first, or the item would have no row to scroll to.
    for (HTREEITEM parent = item->parent; parent; parent = parent->parent) {
        SetItemState(parent, TVIS_EXPANDED, TVIS_EXPANDED);
    }
    std::vector<Row> rows = GetRows();
    auto found = std::find_if(rows.begin(), rows.end(), [item](const Row& row) { return row.item == item; });
    int index = static_cast<int>(found - rows.begin());
    if (index < topRow) {
        topRow = index;
    } else if (index >= topRow + GetVisibleCount()) {
        // Scrolls just far enough to make the item the last visible row: index 10 with 8 visible
        // gives top row 3, showing rows 3 to 10.
        topRow = index - GetVisibleCount() + 1;
    }
    ScrollLines(0);
    return true;
}

// A parent's row comes before its children's, each one level deeper. The children of a collapsed
// item are left out, even those that are expanded themselves.
void CTreeCtrl::AddRows(HTREEITEM item, int depth, std::vector<Row>& rows) const
{
    rows.push_back(Row{item, depth});
    if (item->state & TVIS_EXPANDED) {
        for (const auto& child : item->children) {
            AddRows(child.get(), depth + 1, rows);
        }
    }
}

std::vector<CTreeCtrl::Row> CTreeCtrl::GetRows() const
{
    std::vector<Row> rows;
    for (const auto& root : roots) {
        AddRows(root.get(), 0, rows);
    }
    return rows;
}

int CTreeCtrl::GetVisibleCount() const
{
    // A row that fits only in part is not counted. With a count of 0, EnsureVisible would scroll
    // one row past its item, hence at least 1.
    return std::max(GetClientRect().bottom / ROW_HEIGHT, 1);
}

void CTreeCtrl::ScrollLines(int lines)
{
    int rowCount = static_cast<int>(GetRows().size());
    // The furthest top row is the one that fills the view with the last rows; a tree shorter than
    // the view stays at 0.
    topRow = std::clamp(topRow + lines, 0, std::max(rowCount - GetVisibleCount(), 0));
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    std::vector<Row> rows = GetRows();
    return topRow < static_cast<int>(rows.size()) ? rows[topRow].item : nullptr;
}

HTREEITEM CTreeCtrl::GetLastVisibleItem() const
{
    std::vector<Row> rows = GetRows();
    // The tree may end before the view does: top row 0, 8 visible and 6 rows give 5. An empty tree
    // gives -1 and so null.
    int last = std::min(topRow + GetVisibleCount(), static_cast<int>(rows.size())) - 1;
    return last >= topRow ? rows[last].item : nullptr;
}

HTREEITEM CTreeCtrl::HitTest(POINT point) const
{
    RECT client = GetClientRect();
    if (point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom) {
        return nullptr;
    }
    std::vector<Row> rows = GetRows();
    // Only the height decides: any point across the row's width hits its item.
    int index = topRow + point.y / ROW_HEIGHT;
    return index < static_cast<int>(rows.size()) ? rows[index].item : nullptr;
}

bool CTreeCtrl::EditLabel(HTREEITEM item)
{
    if (!item) {
        return false;
    }
    // Item and text are set before the handler is called, so it finds the edit under way and can
    // rewrite the text.
    editItem = item;
    editText = item->text;
    OnBeginLabelEdit(item);
    return true;
}

void CTreeCtrl::EndEditLabelNow(bool cancel)
{
    HTREEITEM item = editItem;
    // Cleared first, so that a second call does nothing and an edit begun by the handler is not
    // wiped. If the item was deleted meanwhile, ForgetItem has already set this to null.
    editItem = nullptr;
    if (!item || cancel) {
        return;
    }
    // A copy, as the handler may start another edit and so overwrite editText. The label changes
    // only if the handler agrees, and a cancelled edit never asks it.
    std::string text = editText;
    if (OnEndLabelEdit(item, text)) {
        item->text = text;
    }
}

void CTreeCtrl::OnLButtonDown(unsigned, POINT point)
{
    HTREEITEM item = HitTest(point);
    pressedItem = item;
    pressedAt = point;
    if (!item) {
        return;
    }
    std::vector<Row> rows = GetRows();
    auto row = std::find_if(rows.begin(), rows.end(), [item](const Row& r) { return r.item == item; });
    int boxRight = (row->depth + 1) * INDENT;
    // Everything left of the icon counts as the box, the indent included: at depth 2 that is 3 *
    // INDENT pixels. An item without children is selected there instead.
    if (point.x < boxRight && !item->children.empty()) {
        Expand(item, !(item->state & TVIS_EXPANDED));
        // Opening or closing a branch must not turn into a drag when the pointer moves on.
        pressedItem = nullptr;
        return;
    }
    SelectItem(item);
}

void CTreeCtrl::OnLButtonUp(unsigned, POINT)
{
    pressedItem = nullptr;
}

void CTreeCtrl::OnLButtonDblClk(unsigned, POINT point)
{
    if (HTREEITEM item = HitTest(point)) {
        SelectItem(item);
        Expand(item, !(item->state & TVIS_EXPANDED));
    }
    // The parent is told even when the double click hit no item.
    NMHDR header{this, GetDlgCtrlID(), NM_DBLCLK};
    if (GetParent()) {
        GetParent()->OnNotify(GetDlgCtrlID(), &header);
    }
}

void CTreeCtrl::OnMouseMove(unsigned flags, POINT point)
{
    if (!pressedItem || !(flags & MK_LBUTTON)) {
        return;
    }
    // The two distances are added: 3 across and 1 down start a drag, 2 across and 1 down do not.
    if (std::abs(point.x - pressedAt.x) + std::abs(point.y - pressedAt.y) >= DRAG_DISTANCE) {
        HTREEITEM item = pressedItem;
        // Cleared before the handler runs, so that one press starts at most one drag.
        pressedItem = nullptr;
        OnBeginDrag(item);
    }
}

/*
 * Moves tree items by dragging, from OnBeginDrag through mouse moves and timer ticks to the button
 * release. Mouse moves record the pointer and the drop target; the timer uses that pointer to
 * scroll near the edges, where no mouse message need arrive. On release EndDrag stops the capture
 * and timer but leaves both item handles for Drop, which copies the branch to its new parent and
 * deletes the original. OnDeleteItem keeps the handles from outliving their items.
 */
#include "editor/TreeCtrlX.h"

namespace
{

// The pointer within this many pixels of the top or bottom edge scrolls the tree.
constexpr int SCROLL_BAND = 10;

// Ticks per scrolled line: 6 at the band's edge, down to every tick 100 pixels out.
int TicksPerLine(int distance)
{
    int d = distance / 20;
    return d < 6 ? 6 - d : 1;
}

} // namespace

void CTreeCtrlX::OnBeginDrag(HTREEITEM item)
{
    draggedItem = item;
    dropTarget = nullptr;
    dragging = true;
    timerTicks = 0;
    // With the capture, moves outside the window still arrive, which the faster scrolling needs.
    SetCapture();
    SetTimer(DRAG_TIMER, DRAG_TIMER_PERIOD);
}

void CTreeCtrlX::OnDeleteItem(HTREEITEM item)
{
    // TVI_ROOT stands for the whole tree; otherwise a held item goes when it lies within the
    // deleted branch.
    auto goes = [item](HTREEITEM held) { return held && (item == TVI_ROOT || IsWithin(held, item)); };
    if (dragging && goes(draggedItem))
        EndDrag();
    for (HTREEITEM* held : {&draggedItem, &dropTarget}) {
        if (goes(*held))
            *held = nullptr;
    }
}

void CTreeCtrlX::OnMouseMove(unsigned flags, POINT point)
{
    pointer = point;
    if (!dragging) {
        CTreeCtrl::OnMouseMove(flags, point);
        return;
    }
    if (HTREEITEM item = HitTest(point)) {
        dropTarget = item;
        SelectDropTarget(item);
    } else {
        dropTarget = nullptr;
        SelectDropTarget(nullptr);
    }
}

void CTreeCtrlX::OnLButtonDown(unsigned flags, POINT point)
{
    pointer = point;
    SelectDropTarget(HitTest(point));
    CTreeCtrl::OnLButtonDown(flags, point);
}

void CTreeCtrlX::OnTimer(int timerId)
{
    if (timerId != DRAG_TIMER || !dragging)
        return;
    ++timerTicks;
    RECT client = GetClientRect();
    if (pointer.y < client.top + SCROLL_BAND) {
        // With the top at 0 and the pointer at -30 the distance is 40, so the tree scrolls on
        // every 4th tick.
        if (timerTicks % TicksPerLine(client.top - pointer.y + SCROLL_BAND) == 0) {
            ScrollLines(-1);
            // Scrolling changes the item under a resting pointer, so the edge item becomes the
            // target.
            dropTarget = GetFirstVisibleItem();
            SelectDropTarget(dropTarget);
        }
    } else if (pointer.y > client.bottom - SCROLL_BAND) {
        if (timerTicks % TicksPerLine(pointer.y - (client.bottom - SCROLL_BAND)) == 0) {
            ScrollLines(1);
            dropTarget = GetLastVisibleItem();
            SelectDropTarget(dropTarget);
        }
    }
}

void CTreeCtrlX::OnLButtonUp(unsigned flags, POINT point)
{
    CTreeCtrl::OnLButtonUp(flags, point);
    if (!dragging) {
        SelectDropTarget(nullptr);
        return;
    }
    EndDrag();
    Drop();
}

void CTreeCtrlX::EndDrag()
{
    dragging = false;
    ReleaseCapture();
    SelectDropTarget(nullptr);
    KillTimer(DRAG_TIMER);
}

void CTreeCtrlX::Drop()
{
    HTREEITEM target = dropTarget;
    HTREEITEM dragged = draggedItem;
    // Cleared before DeleteItem, so that the members never hold the deleted branch.
    draggedItem = nullptr;
    dropTarget = nullptr;
    // A branch dropped into itself would have its copy deleted along with the original.
    if (!dragged || (target && IsWithin(target, dragged)))
        return;
    // Onto an object: into the object's folder.
    if (target && GetItemData(target))
        target = GetParentItem(target);
    if (target)
        Expand(target, true);
    HTREEITEM copy = CopyBranch(dragged, target);
    DeleteItem(dragged);
    SelectItem(copy);
}

HTREEITEM CTreeCtrlX::CopyBranch(HTREEITEM item, HTREEITEM parent)
{
    HTREEITEM copy = InsertItem(item->text, item->image, item->selectedImage, parent);
    SetItemData(copy, item->data);
    SetItemState(copy, item->state, TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK | TVIS_EXPANDED);
    // Reported before the children are copied, so a parent's copy is known before those of its
    // children.
    OnItemCopied(item, copy);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        CopyBranch(child, copy);
    return copy;
}

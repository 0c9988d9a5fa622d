#pragma once

#include "platform/app/TreeCtrl.h"

// A tree whose items are dragged between folders: the item under the pointer is the drop target, the tree
// scrolls while the pointer is held near its top or bottom edge, and a drop moves the item with its
// subtree.
class CTreeCtrlX : public CTreeCtrl
{
public:
    static constexpr int DRAG_TIMER = 1;
    static constexpr int DRAG_TIMER_PERIOD = 75;

    bool IsDragging() const { return dragging; }
    HTREEITEM GetDragImageItem() const override { return dragging ? draggedItem : nullptr; }

    void OnMouseMove(unsigned flags, POINT point) override;
    void OnLButtonDown(unsigned flags, POINT point) override;
    void OnLButtonUp(unsigned flags, POINT point) override;
    void OnTimer(int timerId) override;

protected:
    // Every copied item with its copy, when a drop moves a subtree.
    virtual void OnItemCopied(HTREEITEM /*oldItem*/, HTREEITEM /*newItem*/) {}
    void OnBeginDrag(HTREEITEM item) override;
    // A refill while an item is dragged ends the drag: the items it holds are gone.
    void OnDeleteItem(HTREEITEM item) override;

private:
    void EndDrag();
    void Drop();
    HTREEITEM CopyBranch(HTREEITEM item, HTREEITEM parent);

    bool dragging = false;
    HTREEITEM draggedItem = nullptr;
    HTREEITEM dropTarget = nullptr;
    int timerTicks = 0;
    POINT pointer;
};

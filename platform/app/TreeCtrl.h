#pragma once

#include "platform/app/Wnd.h"

#include <memory>
#include <string>
#include <vector>

class CImageList;

struct TreeItem;
using HTREEITEM = TreeItem*;
inline constexpr HTREEITEM TVI_ROOT = nullptr;

// Item state bits.
constexpr unsigned TVIS_SELECTED = 0x0002;
constexpr unsigned TVIS_DROPHILITED = 0x0008;
constexpr unsigned TVIS_EXPANDED = 0x0020;
constexpr unsigned TVIS_OVERLAYMASK = 0x0F00;
constexpr unsigned TVIS_STATEIMAGEMASK = 0xF000;

inline unsigned IndexToOverlayMask(int overlay)
{
    return unsigned(overlay) << 8;
}

// An item and a text for it, as a label edit reports the new label.
struct TVITEM {
    HTREEITEM item = nullptr;
    const char* text = nullptr;
};

// Notification codes a tree sends its parent.
constexpr int NM_DBLCLK = -3;

struct TreeItem {
    std::string text;
    int image = 0;
    int selectedImage = 0;
    intptr_t data = 0;
    unsigned state = 0;
    TreeItem* parent = nullptr;
    std::vector<std::unique_ptr<TreeItem>> children;
};

// A tree of items drawn in rows of a fixed height, so that hit tests, scrolling and the visible items are
// the model's own. The mouse handlers select, expand, double-click and start a drag; a derived tree
// adds behaviour through the virtual operations.
class CTreeCtrl : public CWnd
{
public:
    static constexpr int ROW_HEIGHT = 20;
    static constexpr int INDENT = 16;
    // The longest label an edit gives unless LimitEditText says otherwise: a longer text is handed to
    // OnEndLabelEdit whole, so that it can say why it refuses it, and the default refuses it.
    static constexpr int DEFAULT_EDIT_LIMIT = 259;

    bool Create(CWnd* parent, int id, const RECT& rect);
    void SetImageList(CImageList* images) { imageList = images; }
    CImageList* GetImageList() const { return imageList; }

    // Appended as the last child of the parent.
    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const { return item ? item->parent : nullptr; }
    bool ItemHasChildren(HTREEITEM item) const { return item && !item->children.empty(); }
    // Whether the item is the ancestor or the item itself.
    static bool IsWithin(HTREEITEM item, HTREEITEM ancestor);

    std::string GetItemText(HTREEITEM item) const { return item ? item->text : std::string(); }
    intptr_t GetItemData(HTREEITEM item) const { return item ? item->data : 0; }
    void SetItemData(HTREEITEM item, intptr_t data);
    unsigned GetItemState(HTREEITEM item, unsigned mask) const { return item ? item->state & mask : 0; }
    void SetItemState(HTREEITEM item, unsigned state, unsigned mask);

    HTREEITEM GetSelectedItem() const { return selected; }
    bool SelectItem(HTREEITEM item);
    // The item shown with the drop highlight; null removes it.
    bool SelectDropTarget(HTREEITEM item);
    HTREEITEM GetDropHilightItem() const { return dropTarget; }
    bool Expand(HTREEITEM item, bool expand);
    // Expands the ancestors and scrolls until the item is in view.
    bool EnsureVisible(HTREEITEM item);

    // The rows that an expanded tree shows, from the top, with their depth.
    struct Row {
        HTREEITEM item;
        int depth;
    };
    std::vector<Row> GetRows() const;
    int GetTopRow() const { return topRow; }
    int GetVisibleCount() const;
    // Scrolls by whole rows (negative: up), within the rows that exist.
    void ScrollLines(int lines);
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetLastVisibleItem() const;
    // The item at a client point, or null.
    HTREEITEM HitTest(POINT point) const;

    // Label editing: the edit holds the text until it ends with the text (accepted or refused by
    // OnEndLabelEdit) or cancelled (nothing changes).
    bool EditLabel(HTREEITEM item);
    void LimitEditText(int characters) { editLimit = characters; }
    int GetEditLimit() const { return editLimit; }
    HTREEITEM GetEditItem() const { return editItem; }
    std::string& GetEditText() { return editText; }
    void EndEditLabelNow(bool cancel);

    // The item shown at the pointer while it is dragged; none by default.
    virtual HTREEITEM GetDragImageItem() const { return nullptr; }

    void OnLButtonDown(unsigned flags, POINT point) override;
    void OnLButtonUp(unsigned flags, POINT point) override;
    void OnLButtonDblClk(unsigned flags, POINT point) override;
    void OnMouseMove(unsigned flags, POINT point) override;

protected:
    // A drag began on the item (the left button held and moved away from it).
    virtual void OnBeginDrag(HTREEITEM /*item*/) {}
    virtual void OnBeginLabelEdit(HTREEITEM /*item*/) {}
    // The edited text; false keeps the old label.
    virtual bool OnEndLabelEdit(HTREEITEM /*item*/, const std::string& text)
    {
        return static_cast<int>(text.size()) <= editLimit;
    }
    // The item with its subtree, or every item (TVI_ROOT), is about to be deleted.
    virtual void OnDeleteItem(HTREEITEM /*item*/) {}

private:
    void AddRows(HTREEITEM item, int depth, std::vector<Row>& rows) const;
    std::vector<std::unique_ptr<TreeItem>>& ChildrenOf(HTREEITEM parent);
    void ForgetItem(HTREEITEM item);

    std::vector<std::unique_ptr<TreeItem>> roots;
    HTREEITEM selected = nullptr;
    HTREEITEM dropTarget = nullptr;
    HTREEITEM editItem = nullptr;
    HTREEITEM pressedItem = nullptr;
    POINT pressedAt;
    std::string editText;
    int editLimit = DEFAULT_EDIT_LIMIT;
    int topRow = 0;
    CImageList* imageList = nullptr;
};

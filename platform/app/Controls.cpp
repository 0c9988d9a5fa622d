/*
 * Holds the state behind the standard controls: Create records the variant and picks the window
 * styles, and the setters keep values within their limits. Click and Select act for the user and
 * end in NotifyParent, while SetPos and SetCurSel change the state without telling the parent. A
 * list's selection is an index, so inserting and deleting adjust it to stay on the same item.
 */
#include "platform/app/Controls.h"

#include <algorithm>

bool CStatic::Create(CWnd* parent, int id, const std::string& text, const RECT& rect, Kind newKind)
{
    kind = newKind;
    return CreateWnd(parent, id, text, rect, WND_VISIBLE);
}

POINT GetTextExtent(const std::string& text)
{
    // The overlay's font is 7 pixels wide and 13 high.
    return POINT{7 * static_cast<int>(text.size()), 13};
}

bool CEdit::Create(CWnd* parent, int id, const RECT& rect, bool multi)
{
    multiline = multi;
    return CreateWnd(parent, id, "", rect, WND_VISIBLE | WND_BORDER);
}

bool CButton::Create(CWnd* parent, int id, const std::string& text, const RECT& rect, Kind newKind)
{
    kind = newKind;
    return CreateWnd(parent, id, text, rect, WND_VISIBLE);
}

void CButton::Click()
{
    if (!IsWindowEnabled() || kind == GROUP_BOX) {
        return;
    }
    if (kind == CHECK_BOX) {
        // Toggled before the parent is told, so its handler already reads the new state through
        // GetCheck.
        checked = !checked;
    }
    NotifyParent(BN_CLICKED);
}

bool CSliderCtrl::Create(CWnd* parent, int id, const RECT& rect)
{
    return CreateWnd(parent, id, "", rect, WND_VISIBLE);
}

void CSliderCtrl::SetRange(int newLow, int newHigh)
{
    low = newLow;
    // std::clamp needs low <= high, so a reversed range collapses onto its low end: SetRange(10,
    // 5) gives 10 to 10 and moves pos to 10.
    high = std::max(newLow, newHigh);
    pos = std::clamp(pos, low, high);
}

void CSliderCtrl::SetPos(int position)
{
    pos = std::clamp(position, low, high);
}

int CListControl::AddString(const std::string& item)
{
    if (!sorted) {
        return InsertString(GetCount(), item);
    }
    // Finds the first item greater than the new text: adding "b" to "a", "b", "c" gives index 2,
    // after the equal one. The search relies on the items already being in order.
    auto place = std::upper_bound(items.begin(), items.end(), item,
                                  [](const std::string& text, const Item& other) { return text < other.text; });
    return InsertString(static_cast<int>(place - items.begin()), item);
}

int CListControl::InsertString(int index, const std::string& item)
{
    index = std::clamp(index, 0, GetCount());
    items.insert(items.begin() + index, Item{item, 0});
    // The selected item moved down by one, so the index follows it; -1 is below any clamped index
    // and stays.
    if (selection >= index) {
        ++selection;
    }
    return index;
}

void CListControl::DeleteString(int index)
{
    if (index < 0 || index >= GetCount()) {
        return;
    }
    items.erase(items.begin() + index);
    if (selection == index) {
        selection = -1;
    } else if (selection > index) {
        --selection;
    }
}

void CListControl::ResetContent()
{
    items.clear();
    selection = -1;
}

void CListControl::SetItemData(int index, intptr_t data)
{
    if (index >= 0 && index < GetCount()) {
        items[index].data = data;
    }
}

intptr_t CListControl::GetItemData(int index) const
{
    // A caller cannot tell a bad index from an item that stores -1.
    return index >= 0 && index < GetCount() ? items[index].data : -1;
}

void CListControl::SetCurSel(int index)
{
    selection = index >= 0 && index < GetCount() ? index : -1;
    scrollRequest = selection >= 0;
}

void CListControl::Select(int index)
{
    SetCurSel(index);
    NotifyParent(CBN_SELCHANGE);
}

bool CListControl::TakeScrollRequest()
{
    bool request = scrollRequest;
    scrollRequest = false;
    return request;
}

bool CComboBox::Create(CWnd* parent, int id, const RECT& rect, bool sortedItems)
{
    sorted = sortedItems;
    return CreateWnd(parent, id, "", rect, WND_VISIBLE);
}

bool CListBox::Create(CWnd* parent, int id, const RECT& rect)
{
    return CreateWnd(parent, id, "", rect, WND_VISIBLE | WND_BORDER);
}

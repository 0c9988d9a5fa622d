#pragma once

#include "platform/app/DisplayList.h"
#include "platform/app/Wnd.h"

#include <deque>
#include <string>

// The standard controls. Each keeps its state in the model; the overlay draws it and turns the user's
// actions into the same calls a test makes (Click, Select, SetPos, SetWindowText).

class CStatic : public CWnd
{
public:
    // LABEL, CENTERED and RIGHT place their text left, centred or right.
    enum Kind { LABEL, CENTERED, WHITE_FRAME, RIGHT };
    bool Create(CWnd* parent, int id, const std::string& text, const RECT& rect, Kind kind = LABEL);
    Kind GetKind() const { return kind; }
    // A link draws its text underlined in the colour given and sees the pointer; a plain label does not.
    virtual bool GetLinkColor(uint32_t& /*rgb*/) const { return false; }
    // Shown while the pointer rests on the control; empty for none.
    virtual std::string GetTooltip() const { return std::string(); }

private:
    Kind kind = LABEL;
};

// The width and height of a text in the overlay's font.
POINT GetTextExtent(const std::string& text);

class CEdit : public CWnd
{
public:
    bool Create(CWnd* parent, int id, const RECT& rect, bool multiline = false);
    void SetReadOnly(bool on) { readOnly = on; }
    bool IsReadOnly() const { return readOnly; }
    bool IsMultiline() const { return multiline; }

private:
    bool multiline = false;
    bool readOnly = false;
};

class CButton : public CWnd
{
public:
    enum Kind { PUSH, DEFAULT_PUSH, CHECK_BOX, GROUP_BOX, OWNER_DRAW };
    bool Create(CWnd* parent, int id, const std::string& text, const RECT& rect, Kind kind = PUSH);
    Kind GetKind() const { return kind; }
    void SetCheck(bool on) { checked = on; }
    bool GetCheck() const { return checked; }
    // A check box with its text left of the box.
    void SetLeftText(bool on) { leftText = on; }
    bool HasLeftText() const { return leftText; }
    // The user's click: a check box toggles; an enabled button tells its parent (BN_CLICKED).
    void Click();
    // An owner-drawn button fills the list with its picture.
    virtual void DrawItem(DisplayList& /*list*/) {}

private:
    Kind kind = PUSH;
    bool checked = false;
    bool leftText = false;
};

class CSliderCtrl : public CWnd
{
public:
    bool Create(CWnd* parent, int id, const RECT& rect);
    void SetRange(int low, int high);
    int GetRangeMin() const { return low; }
    int GetRangeMax() const { return high; }
    void SetPos(int position);
    int GetPos() const { return pos; }

private:
    int low = 0;
    int high = 100;
    int pos = 0;
};

// The items of a drop-down list or a list box, each with a number of the caller's.
class CListControl : public CWnd
{
public:
    // The text is appended or, in a sorted control, inserted in order; its index.
    int AddString(const std::string& item);
    int InsertString(int index, const std::string& item);
    void DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items.size()); }
    const std::string& GetText(int index) const { return items[index].text; }
    void SetItemData(int index, intptr_t data);
    intptr_t GetItemData(int index) const;
    // -1 clears the selection; an index outside the list does too.
    void SetCurSel(int index);
    int GetCurSel() const { return selection; }
    // The user's choice: the selection changes and the parent hears of it.
    void Select(int index);
    // Whether the selection moved since the overlay last scrolled to it.
    bool TakeScrollRequest();

protected:
    struct Item {
        std::string text;
        intptr_t data = 0;
    };
    // A deque: the messages window drops its oldest line for every new one once it is full.
    std::deque<Item> items;
    int selection = -1;
    bool sorted = false;
    bool scrollRequest = false;
};

class CComboBox : public CListControl
{
public:
    bool Create(CWnd* parent, int id, const RECT& rect, bool sortedItems = false);
};

class CListBox : public CListControl
{
public:
    bool Create(CWnd* parent, int id, const RECT& rect);
    // Every line, for the overlay's clipped drawing.
    const std::deque<Item>& GetItems() const { return items; }
};

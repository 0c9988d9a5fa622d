/*
 * Shows the watches that Debug holds, one group at a time, as text lines in a list box. The group
 * box's item data supplies the selected group number, and UpdateWatches brings the list in line
 * with that group, either from scratch after a group change or line by line on "Update". The lock
 * state and the window's shown state live in Debug, so the handlers here pass changes on to it.
 */
#include "editor/WatchesWindow.h"

#include "editor/ToolWindowSize.h"
#include "engine/Debug.h"
#include "platform/app/Controls.h"

namespace
{

const DialogTemplate WATCHES = {"Watches",
                                350,
                                246,
                                true,
                                {{CWatchesWindow::ID_LIST, DialogControl::LIST_BOX, "", 7, 28, 336, 189},
                                 {CWatchesWindow::ID_GROUPS, DialogControl::COMBO_BOX, "", 190, 7, 153, 72},
                                 {CWatchesWindow::ID_UPDATE, DialogControl::PUSH, "Update", 7, 225, 50, 14},
                                 {CWatchesWindow::ID_LOCK, DialogControl::PUSH, "Lock", 67, 225, 50, 14},
                                 {CWatchesWindow::ID_HUD, DialogControl::CHECK_BOX, "HUD", 311, 229, 32, 10}}};

} // namespace

CWatchesWindow::CWatchesWindow() : CDialog(WATCHES) {}

CComboBox* CWatchesWindow::GetGroups() const
{
    return Item<CComboBox>(ID_GROUPS);
}

CListBox* CWatchesWindow::GetList() const
{
    return Item<CListBox>(ID_LIST);
}

CButton* CWatchesWindow::GetHud() const
{
    return Item<CButton>(ID_HUD);
}

CButton* CWatchesWindow::GetLock() const
{
    return Item<CButton>(ID_LOCK);
}

bool CWatchesWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetGroups()->ResetContent();
    GetGroups()->SetCurSel(0);
    selectedGroup = 0;
    return true;
}

// Watches are matched by the returned number, which is the index the group had when it was added.
// A name already in the box gives its old number back, so several callers can share a group.
int CWatchesWindow::AddGroup(const char* name)
{
    CComboBox* groups = GetGroups();
    for (int i = 0; i < groups->GetCount(); ++i) {
        if (groups->GetText(i) == name)
            return int(groups->GetItemData(i));
    }
    int index = groups->AddString(name);
    groups->SetItemData(index, index);
    return index;
}

void CWatchesWindow::UpdateWatches(bool rebuild)
{
    CListBox* list = GetList();
    if (rebuild)
        list->ResetContent();
    int line = 0;
    for (WatchEntry& watch : Debug::Instance()->GetWatches()) {
        if (watch.GetGroup() != selectedGroup)
            continue;
        watch.Refresh();
        // The reference keeps the returned temporary string alive until the end of this pass.
        const String& text = watch.GetText();
        // A line is replaced only when its text changed (or its watch took another's place).
        bool changed = line >= list->GetCount() || list->GetText(line) != text;
        // After a rebuild the list was emptied, so there is no old line to take out before the
        // insertion.
        if (changed && !rebuild)
            list->DeleteString(line);
        if (changed || rebuild)
            list->InsertString(line, text);
        // Runs for unchanged lines as well, so the status text gets the whole group on each
        // update.
        if (GetHud()->GetCheck())
            DebugStatus("%s\n", text.c_str());
        ++line;
    }
    // Lines of watches that were removed.
    while (list->GetCount() > line)
        list->DeleteString(list->GetCount() - 1);
}

bool CWatchesWindow::OnCommand(int commandId, int code)
{
    if (commandId == ID_LOCK && code == BN_CLICKED) {
        bool locked = Debug::Instance()->AreWatchesLocked();
        // The flag still holds the state before the click, and the caption names what the next
        // click will do: a locked list is being unlocked here, so the button now reads "Lock".
        GetLock()->SetWindowText(locked ? "Lock" : "Unlock");
        Debug::Instance()->SetWatchesLocked(!locked);
        return true;
    }
    if (commandId == ID_UPDATE && code == BN_CLICKED) {
        UpdateWatches(false);
        return true;
    }
    if (commandId == ID_GROUPS && code == CBN_SELCHANGE) {
        // The selection index is turned into the stored group number before the list is rebuilt
        // for it.
        selectedGroup = int(GetGroups()->GetItemData(GetGroups()->GetCurSel()));
        UpdateWatches(true);
        return true;
    }
    return CDialog::OnCommand(commandId, code);
}

void CWatchesWindow::OnClose()
{
    // Closing only hides the window, so its groups and selection are still there when it is shown
    // again.
    ShowWindow(false);
    Debug::Instance()->SetWatchesWindowShown(false);
}

void CWatchesWindow::OnSize(int width, int height)
{
    POINT change = TakeSizeChange(width, height, lastWidth, lastHeight);
    // Without a list there are no controls to arrange yet.
    if (!GetList())
        return;
    // The list takes up the change in both directions, the two buttons follow the bottom edge and
    // the group box follows the right edge.
    GrowBy(GetList(), change.x, change.y);
    MoveBy(GetDlgItem(ID_UPDATE), 0, change.y);
    MoveBy(GetDlgItem(ID_LOCK), 0, change.y);
    MoveBy(GetGroups(), change.x, 0);
}

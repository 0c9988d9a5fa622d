/*
 * Shows logged texts in a list box and keeps the window's lower edge on the screen. AddMessage
 * trims the text, drops old lines and selects the new one; closing just hides the window, so the
 * lines are still there when it is shown again. On a change of size the list grows with the window
 * and the Clear button moves along its lower edge.
 */
#include "editor/MessageWindow.h"

#include "editor/ToolWindowSize.h"
#include "engine/Debug.h"
#include "platform/app/Controls.h"

#include <algorithm>

namespace
{

constexpr size_t MESSAGE_LIMIT = 4095;
// Short of this the window moves up instead: a few lines and the Clear button stay.
constexpr int SHORTEST_HEIGHT = 150;

const DialogTemplate MESSAGES = {"Messages",
                                 350,
                                 246,
                                 true,
                                 {{CMessageWindow::ID_CLEAR, DialogControl::PUSH, "Clear", 7, 225, 50, 14},
                                  {CMessageWindow::ID_LIST, DialogControl::LIST_BOX, "", 7, 7, 336, 210}}};

} // namespace

CMessageWindow::CMessageWindow() : CDialog(MESSAGES) {}

CListBox* CMessageWindow::GetList() const
{
    return Item<CListBox>(ID_LIST);
}

void CMessageWindow::AddMessage(const char* text)
{
    std::string line = std::string(text).substr(0, MESSAGE_LIMIT);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    // Without its list box the window drops the text.
    CListBox* list = GetList();
    if (!list)
        return;
    // A long session drops its oldest lines rather than grow without end.
    while (list->GetCount() >= LINE_LIMIT)
        list->DeleteString(0);
    list->SetCurSel(list->AddString(line));
}

bool CMessageWindow::OnCommand(int commandId, int code)
{
    if (commandId == ID_CLEAR && code == BN_CLICKED) {
        GetList()->ResetContent();
        return true;
    }
    return CDialog::OnCommand(commandId, code);
}

void CMessageWindow::OnClose()
{
    ShowWindow(false);
    Debug::Instance()->SetMessageWindowShown(false);
}

void CMessageWindow::OnSize(int width, int height)
{
    POINT change = TakeSizeChange(width, height, lastWidth, lastHeight);
    if (!GetList())
        return;
    GrowBy(GetList(), change.x, change.y);
    MoveBy(GetDlgItem(ID_CLEAR), 0, change.y);
}

void CMessageWindow::OnWindowPosChanged(int x, int y, int width, int height)
{
    POINT screen = GetOverlaySize();
    if (screen.y <= 0 || y + height <= screen.y)
        return;
    // On a screen 600 high, a window at 400 with height 300 is cut to 200. At 500 just 100 would
    // be left, so it gets 150 and moves up to 450. Both then end at 600, where a further call
    // returns early.
    int fitting = std::max(int(screen.y) - y, std::min(height, SHORTEST_HEIGHT));
    SetWindowPos(x, std::min(y, int(screen.y) - fitting), width, fitting, WND_NOZORDER);
}

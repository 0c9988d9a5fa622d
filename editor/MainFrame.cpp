/*
 * Builds the editor's main window and turns menu choices into text commands for MainProgram, then
 * into actions of its own. OnCreate makes the render window and the control panel and adds a
 * Lightmapping menu, whose items have no case in OnCommand and reach MainProgram by their text.
 * The watches and messages windows come from DebugWindows and are just shown from here. OnDestroy
 * runs the shutdown first and then releases the added pop-ups and the control panel.
 */
#include "editor/MainFrame.h"

#include "editor/AboutDlg.h"
#include "editor/ControlPanel.h"
#include "editor/DebugWindows.h"
#include "editor/HelpDialog.h"
#include "editor/MessageWindow.h"
#include "editor/WatchesWindow.h"
#include "engine/CAmbrelApp.h"
#include "engine/Debug.h"
#include "engine/MainProgram.h"
#include "engine/RenderWindow.h"
#include "game/GameWW2.h"
#include "platform/os/Messages.h"
#include "platform/os/Window.h"

namespace
{

constexpr size_t MENU_TEXT_LIMIT = 99;

void Show(CWnd* window)
{
    if (!window)
        return;
    window->ShowWindow(true);
    window->BringWindowToTop();
}

} // namespace

// Never shown: it keeps the window positions' key open for the whole run.
CMainFrame unshownMainFrame;

CMainFrame::CMainFrame() : windowPosition("Main Frame", WINDOW_POSITIONS_KEY)
{
    menu.LoadMenu({{"&File", {{"Reset", ID_RESET}, {"E&xit", ID_EXIT}}},
                   {"Edit", {{"Objects Browser", ID_OBJECTS_BROWSER}, {"Reload Text", ID_RELOAD_TEXT}}},
                   {"Debug", {{"Control Panel", ID_CONTROL_PANEL}, {"Watches", ID_WATCHES}, {"Messages", ID_MESSAGES}}},
                   {"&Help", {{"Help Me!", ID_HELP}, {"&About Dunmarrow...", ID_ABOUT}}}});
}

// Defined here, where CControlPanel is a complete type, as the unique_ptr needs to delete it.
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate()
{
    renderWindow.Create(GetSafeHwnd());
    SetViewWindow(renderWindow.GetHwnd());
    controlPanel = std::make_unique<CControlPanel>();
    controlPanel->Create(nullptr);
    auto lightmapping = std::make_unique<CMenu>();
    // The constructor's menu has four pop-ups, so this is index 2, after Edit. The menu gets a
    // plain pointer, while addedPopups owns the pop-up. It has to be in the menu before AddMenu
    // looks for it by its text.
    menu.InsertPopup(menu.GetMenuItemCount() - 2, "Lightmapping", lightmapping.get());
    addedPopups.push_back(std::move(lightmapping));
    AddMenu("Lightmapping", "Create Lightmaps");
    AddMenu("Lightmapping", "Load Lightmaps");
    AddMenu("Lightmapping", "Save Lightmaps");
    return 0;
}

void CMainFrame::AddMenu(const char* parentText, const char* itemText)
{
    std::string wanted = std::string(parentText).substr(0, MENU_TEXT_LIMIT);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMenu::Item& item = menu.GetItem(i);
        // Both texts are cut to the limit, so a parent text longer than 99 characters can still
        // match.
        if (item.popup && item.text.substr(0, MENU_TEXT_LIMIT) == wanted) {
            // The ids run -100, -101, -102 and so on, apart from the positive ids of the fixed
            // items.
            item.popup->AppendMenu(itemText, -nextAddedCommand++);
            return;
        }
    }
    DebugError("AddMenu: parent not found <%s>", parentText);
}

void CMainFrame::UpdateMenuItems()
{
    // Only the play state keeps a browser; the menu over a suspended level would not show it.
    menu.EnableMenuItem(ID_OBJECTS_BROWSER, GameWW2::Current() != nullptr);
}

bool CMainFrame::OnCommand(int commandId, int code)
{
    std::string text;
    // The text goes out before the item's own handling, so an added item needs no case below.
    // Reset therefore sends two commands: its menu text and "reset".
    if (menu.FindText(commandId, text)) {
        text.resize(std::min(text.size(), MENU_TEXT_LIMIT));
        MainProgram::Instance()->Command(text.c_str(), nullptr, nullptr);
    }
    DebugWindows* debugWindows = DebugWindows::Instance();
    switch (commandId) {
    case ID_RESET:
        MainProgram::Instance()->Command("reset", nullptr, nullptr);
        return true;
    case ID_EXIT:
        OnClose();
        return true;
    case ID_OBJECTS_BROWSER:
        MainProgram::Instance()->Command("show objectsettings", nullptr, nullptr);
        return true;
    case ID_RELOAD_TEXT:
        MainProgram::Instance()->Command("reload text", nullptr, nullptr);
        return true;
    case ID_CONTROL_PANEL:
        Show(controlPanel.get());
        return true;
    case ID_WATCHES:
        Show(debugWindows->GetWatchesWindow());
        Debug::Instance()->SetWatchesWindowShown(true);
        return true;
    case ID_MESSAGES:
        Show(debugWindows->GetMessageWindow());
        Debug::Instance()->SetMessageWindowShown(true);
        return true;
    case ID_HELP:
        CHelpDialog().DoModal();
        return true;
    case ID_ABOUT:
        CAboutDlg().DoModal();
        return true;
    default:
        return CFrameWnd::OnCommand(commandId, code);
    }
}

// The keyboard coming back to the frame (a message box closed) goes to the game only when the game had it.
void CMainFrame::OnSetFocus()
{
    if (!OverlayHasPointer())
        FocusRenderWindow();
}

void CMainFrame::OnSize(int width, int height)
{
    // A size that comes before OnCreate has made the render window has nowhere to go and is
    // dropped.
    if (renderWindow.GetHwnd())
        SendMessage(renderWindow.GetHwnd(), WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
}

void CMainFrame::OnDestroy()
{
    ShutdownFromFrame();
    addedPopups.clear();
    if (controlPanel)
        controlPanel->DestroyWindow();
    controlPanel.reset();
}

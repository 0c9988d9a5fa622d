// The editor's side of the windowed start: it makes the frame and reads its control panel.

#include "editor/ControlPanel.h"
#include "editor/MainFrame.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/EditorHost.h"
#include "game/GameWW2.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Wnd.h"
#include "platform/os/Window.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr int64_t WORKING_MS = 1000;
constexpr double WORKING_FRAME_RATE = 30.0;
// A held game left alone shows the same picture: each frame still draws the whole level.
constexpr double RESTING_FRAME_RATE = 3.0;

bool ChooseSettingsFile(bool save, const char* initialName, const char* filter, String& path)
{
    std::string chosen = initialName;
    if (!ChooseFileDialog(save, chosen, filter))
        return false;
    path = chosen;
    return true;
}

class EditorFrameHost : public EditorHost
{
public:
    HWND CreateFrame(int width, int height) override
    {
        // On a screen no larger than the render size, the menu bar and the game's view below it fit the screen:
        // the game renders at the size left.
        RECT screen;
        if (GetClientRect(GetDesktopWindow(), screen) && screen.right > 0 && screen.bottom > MENU_STRIP_HEIGHT) {
            width = std::min(width, int(screen.right));
            height = std::min(height, int(screen.bottom) - MENU_STRIP_HEIGHT);
        }
        auto made = std::make_unique<CMainFrame>();
        if (!made->LoadFrame("Veskaline: Dunmarrow", width, height))
            return nullptr;
        // Kept to DestroyFrame or the end of the process: its window goes after the renderer has stopped.
        frame = made.release();
        // Borders and caption belong to the window manager: the client area is the render size.
        SetWindowPos(frame->GetSafeHwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(frame->GetSafeHwnd(), SW_SHOW);
        // Import and export of the browser choose their files in the framework's dialog.
        GameWW2::SetFileChooser(ChooseSettingsFile);
        return frame->GetSafeHwnd();
    }

    void DestroyFrame() override
    {
        if (!frame)
            return;
        DestroyWindow(frame->GetSafeHwnd());
        delete frame;
        frame = nullptr;
    }

    bool ReadControlPanel(float& speed, bool& paused, bool& physics, float& stepTime) override
    {
        CControlPanel* panel = frame ? frame->GetControlPanel() : nullptr;
        if (!panel)
            return false;
        speed = panel->GetSpeed();
        paused = panel->IsPaused();
        physics = panel->IsPhysicsEnabled();
        stepTime = panel->GetStepTime();
        return true;
    }

    // Held by the panel, the game is drawn 30 times a second while the developer works in the editor's
    // windows, and 3 times once they have been left alone for a second.
    double FramePeriod() override
    {
        CControlPanel* panel = frame ? frame->GetControlPanel() : nullptr;
        if (!panel || !panel->IsPaused())
            return 0.0;
        bool working = TimerClockMs() - frame->GetLastInputMs() < WORKING_MS;
        return working ? 1.0 / WORKING_FRAME_RATE : 1.0 / RESTING_FRAME_RATE;
    }

    void OnFrameStep(bool ran) override
    {
        if (!frame)
            return;
        if (CControlPanel* panel = frame->GetControlPanel())
            panel->OnFrameStep(ran);
        frame->UpdateMenuItems();
    }

    void ReleaseHold() override
    {
        if (CControlPanel* panel = frame ? frame->GetControlPanel() : nullptr)
            panel->Resume();
    }

    void OpenObjectsBrowser() override
    {
        browser = std::make_unique<CObjectSettingsDialog>();
        browser->Create(nullptr);
        browser->FillTree();
    }

    void CloseObjectsBrowser() override { browser.reset(); }

    void ShowObjectsBrowser() override
    {
        if (!browser)
            return;
        browser->ShowWindow(true);
        browser->BringWindowToTop();
        // The level stands still while the designer edits it: its end would close the browser and take
        // unsaved edits with it. Play in the control panel lets it run on purpose.
        if (CControlPanel* panel = frame ? frame->GetControlPanel() : nullptr)
            panel->Pause();
    }

    void FillObjectsBrowser() override
    {
        if (browser)
            browser->FillTree();
    }

    void SelectInObjectsBrowser(Object* object) override
    {
        if (browser)
            browser->SelectObject(object);
    }

    void CloseObjectSettings(Object* object) override
    {
        if (browser)
            browser->CloseSettings(object);
    }

    void RefreshObjectSettings(Object* object) override
    {
        if (browser)
            browser->RefreshSettings(object);
    }

private:
    CMainFrame* frame = nullptr;
    std::unique_ptr<CObjectSettingsDialog> browser;
};

EditorFrameHost host;

[[maybe_unused]] const bool attached = [] {
    SetEditorHost(&host);
    return true;
}();

} // namespace

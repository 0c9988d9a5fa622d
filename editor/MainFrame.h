#pragma once

#include "editor/WindowPosition.h"
#include "platform/app/FrameWnd.h"

#include <memory>
#include <vector>

class CControlPanel;

// The editor's main window: its menu sends every chosen item's text to the game state, then runs the
// item's own handler; its client area holds the render window; it owns the control panel.
class CMainFrame : public CFrameWnd
{
public:
    static constexpr int ID_RESET = 176;
    static constexpr int ID_EXIT = 57665;
    static constexpr int ID_OBJECTS_BROWSER = 32774;
    static constexpr int ID_RELOAD_TEXT = 186;
    static constexpr int ID_CONTROL_PANEL = 32776;
    static constexpr int ID_WATCHES = 32772;
    static constexpr int ID_MESSAGES = 32773;
    static constexpr int ID_HELP = 184;
    static constexpr int ID_ABOUT = 57664;

    CMainFrame();
    ~CMainFrame() override;

    // Appends an item to the top-level pop-up of that text; its command id is the negated next number.
    void AddMenu(const char* parentText, const char* itemText);
    CControlPanel* GetControlPanel() const { return controlPanel.get(); }
    // Between frames: items whose state is not there are greyed (the objects browser while no level plays,
    // as over the pause menu).
    void UpdateMenuItems();

    int OnCreate() override;
    bool OnCommand(int commandId, int code) override;
    void OnSetFocus() override;
    void OnSize(int width, int height) override;
    void OnDestroy() override;

private:
    WindowPosition windowPosition;
    int nextAddedCommand = 100;
    std::unique_ptr<CControlPanel> controlPanel;
    std::vector<std::unique_ptr<CMenu>> addedPopups;
};

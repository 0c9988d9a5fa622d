#pragma once

#include "platform/app/Wnd.h"
#include "platform/os/WindowTypes.h"
#include "tests/editor/RegistryHome.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

class CControlPanel;
class CCreateGameElementDialog;
class CFrameWnd;
class CObjectSettingsDialog;
class CWnd;

// The editor over a running level: the windowed start from "editor 1", driven by synthetic input only.
// Points are in the frame window's pixels, menu bar included. Inside a modal loop (a dialog, a chooser, a
// context menu) the frames are the loop's passes and the game stands still.
class EditorPlay : public testing::Test
{
protected:
    explicit EditorPlay(int level = 5) : game("WW2", DemoCopy{level}) {}

    void SetUp() override;

    void Frames(int count);
    // Frames in which the designer does nothing and no picture is judged: while the level plays past its start
    // screen, only one in a few is drawn, and small. The others run the whole update, but the overlay builds
    // its windows only in a drawn frame, so no input may be waiting for them.
    void Idle(int count);
    // From then on the level is drawn at a quarter of its size, the editor's windows at theirs, in every frame:
    // for steps that judge no picture of the level. WritePicture draws the level at its full size.
    void DrawLevelSmall(bool small);
    void Click(int x, int y, int clicks = 1);
    void Click(POINT point, int clicks = 1) { Click(point.x, point.y, clicks); }
    void RightClick(POINT point);
    // The left button held from one point to the other, in four moves.
    void Drag(POINT from, POINT to);
    void Tap(const char* key);
    // The first click activates the window (which ends any field's editing), the second starts the edit;
    // the field's text is then replaced.
    void TypeInto(POINT field, const char* text);
    // Replaces the text of the field that has the keyboard.
    void ReplaceText(const char* text);
    // The next picture with the overlay, as a PNG in the build folder.
    void WritePicture(const char* name);

    // Past the start screen, then Edit > Objects Browser.
    CObjectSettingsDialog* OpenBrowser();
    // The browser, then its Edit > Create Game Element: the dialog, or null when it is not shown.
    CCreateGameElementDialog* OpenCreateDialog();
    // A point on the row of the browser's tree that shows the text; the folder "Game Elements" is opened.
    POINT BrowserRow(const std::string& text);
    // Opens the menu of the window's menu bar (the frame's when none is given) and clicks its item, both
    // named as they are shown.
    void ChooseMenuItem(const char* menu, const char* item, const CWnd* window = nullptr);
    // Debug > Control Panel; the panel.
    CControlPanel* OpenControlPanel();

    // A point of a control in the frame's window.
    static POINT At(const CWnd* control, int dx = 5, int dy = 5);

    RegistryHome registry;
    GameHarness game;
    CFrameWnd* frame = nullptr;
    CObjectSettingsDialog* browser = nullptr;
    bool levelSmall = false;
};

// The first top-level window of the class.
template <class Window> Window* FindTopLevel()
{
    for (CWnd* window : TopLevelWindows()) {
        if (auto* found = dynamic_cast<Window*>(window))
            return found;
    }
    return nullptr;
}

// The settings dialog's control made right after the one with the text.
CWnd* ControlAfter(const CWnd& dialog, const char* text, int skip = 0);

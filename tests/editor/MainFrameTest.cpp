/*
 * Sends menu commands and button clicks to the main frame and the control panel and checks what
 * comes out. For the frame that is the list of commands caught by the recorder, the modal dialogs
 * it opens and the log windows it shows. For the panel it is the state that the game loop would
 * ask for: speed, pause, single step and physics. No message loop runs, so the tests call the
 * handlers themselves.
 */
#include "editor/MainFrame.h"
#include "editor/ControlPanel.h"
#include "editor/DebugWindows.h"
#include "editor/MessageWindow.h"
#include "editor/WatchesWindow.h"
#include "engine/Debug.h"
#include "platform/app/Controls.h"
#include "tests/editor/CommandRecorder.h"
#include "tests/editor/RegistryHome.h"
#include "tests/engine/LogTest.h"

#include <gtest/gtest.h>

namespace
{

using Names = std::vector<std::string>;

// The frame's menu without its window: the routing and the added pop-up are the menu's.
class MainFrameTest : public LogTest
{
protected:
    // The bar starts with four menus, so the count less two puts the new one at index 2, before
    // "Debug" and "&Help". The pop-up has to be in place before AddMenu, which finds its parent by
    // title. Items added this way get ids counting down from -100 in the order they are added.
    void AddLightmapping()
    {
        frame.GetFrameMenu()->InsertPopup(frame.GetFrameMenu()->GetMenuItemCount() - 2, "Lightmapping", &lightmapping);
        frame.AddMenu("Lightmapping", "Create Lightmaps");
        frame.AddMenu("Lightmapping", "Load Lightmaps");
        frame.AddMenu("Lightmapping", "Save Lightmaps");
    }

    RegistryHome registry;
    CommandRecorder recorder;
    CMainFrame frame;
    CMenu lightmapping;
};

TEST_F(MainFrameTest, EveryMenuItemSendsItsTextThenItsOwnCommand)
{
    AddLightmapping();
    const CMenu& bar = *frame.GetFrameMenu();
    Names titles;
    for (int i = 0; i < bar.GetMenuItemCount(); ++i)
        titles.push_back(bar.GetItem(i).text);
    EXPECT_EQ(titles, (Names{"&File", "Edit", "Lightmapping", "Debug", "&Help"}));

    // The frame's own items send two commands, the text and then a fixed one. An added item sends
    // only its text, and an id that no menu holds sends nothing.
    const struct {
        int id;
        Names sent;
    } cases[] = {{CMainFrame::ID_RESET, {"Reset", "reset"}},
                 {CMainFrame::ID_OBJECTS_BROWSER, {"Objects Browser", "show objectsettings"}},
                 {CMainFrame::ID_RELOAD_TEXT, {"Reload Text", "reload text"}},
                 {-100, {"Create Lightmaps"}},
                 {-102, {"Save Lightmaps"}},
                 {4711, {}}};
    for (const auto& c : cases) {
        // Emptied for each case, so the names compared belong to this one command.
        recorder.Calls().clear();
        frame.OnCommand(c.id, 0);
        EXPECT_EQ(recorder.Names(), c.sent) << c.id;
    }
}

TEST_F(MainFrameTest, HelpAndAboutOpenModallyAndTheWindowsItemsShowTheLogsWindows)
{
    Names shown;
    // The hook runs while the dialog is modal and has to end it, or the command would not return.
    SetModalDialogHook([&](CDialog& dialog) {
        shown.push_back(dialog.GetWindowText());
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.EndDialog(IDOK);
    });
    frame.OnCommand(CMainFrame::ID_HELP, 0);
    frame.OnCommand(CMainFrame::ID_ABOUT, 0);
    // The hook refers to a local list, so it must not stay installed after the test.
    SetModalDialogHook(nullptr);
    EXPECT_EQ(shown, (Names{"Help", "About Dunmarrow"}));

    frame.OnCommand(CMainFrame::ID_WATCHES, 0);
    frame.OnCommand(CMainFrame::ID_MESSAGES, 0);
    EXPECT_TRUE(Debug::Instance()->IsWatchesWindowShown());
    EXPECT_TRUE(Debug::Instance()->IsMessageWindowShown());
    EXPECT_TRUE(DebugWindows::Instance()->GetMessageWindow()->IsWindowVisible());
    // Both windows belong to a singleton that outlives this test, so they are hidden again for the
    // next one.
    DebugWindows::Instance()->GetMessageWindow()->ShowWindow(false);
    DebugWindows::Instance()->GetWatchesWindow()->ShowWindow(false);
}

TEST_F(MainFrameTest, AMissingParentPopupIsLoggedAndNothingIsAdded)
{
    frame.AddMenu("Lights", "Bake");
    EXPECT_NE(ReadLog().find("***ERROR: AddMenu: parent not found <Lights>"), std::string::npos);
    std::string text;
    // The first added item would have received id -100; finding no text under it shows that the
    // failed call left nothing behind.
    EXPECT_FALSE(frame.GetFrameMenu()->FindText(-100, text));
}

class ControlPanelTest : public testing::Test
{
protected:
    void SetUp() override { panel.Create(nullptr); }
    void Click(int id) { panel.Item<CButton>(id)->Click(); }

    RegistryHome registry;
    CControlPanel panel;
};

TEST_F(ControlPanelTest, SpeedTakesFiniteValuesFromZeroToAHundredAndKeepsTheLastGoodOne)
{
    EXPECT_EQ(panel.GetDlgItem(CControlPanel::ID_SPEED)->GetWindowText(), "1.0");
    // The order counts, since a refused text leaves the speed of the case before it. After "0.5"
    // the word "abc" still gives 0.5; after "0" the four refused texts give 0; and "100" shows
    // that the upper bound itself is allowed.
    const std::pair<const char*, float> cases[] = {{"0.5", 0.5f}, {"abc", 0.5f}, {"0", 0.0f},   {"nan", 0.0f},
                                                   {"inf", 0.0f}, {"-1", 0.0f},  {"1e9", 0.0f}, {"100", 100.0f}};
    for (auto [text, speed] : cases) {
        panel.GetDlgItem(CControlPanel::ID_SPEED)->SetWindowText(text);
        EXPECT_EQ(panel.GetSpeed(), speed) << text;
    }
}

TEST_F(ControlPanelTest, PauseEnablesStepAndEachStepRunsOneFrameThatRan)
{
    EXPECT_FALSE(panel.IsPaused());
    EXPECT_FALSE(panel.GetDlgItem(CControlPanel::ID_STEP)->IsWindowEnabled());
    EXPECT_TRUE(panel.IsPhysicsEnabled());
    Click(CControlPanel::ID_PAUSE);
    EXPECT_EQ(panel.GetDlgItem(CControlPanel::ID_PAUSE)->GetWindowText(), "Play");
    EXPECT_TRUE(panel.GetDlgItem(CControlPanel::ID_STEP)->IsWindowEnabled());
    EXPECT_TRUE(panel.IsPaused());

    // A step lifts the pause until one frame reports that it ran. A frame that was too short
    // reports false and must not use the step up, or the click would seem to do nothing.
    Click(CControlPanel::ID_STEP);
    EXPECT_FALSE(panel.IsPaused());
    panel.OnFrameStep(false);
    EXPECT_FALSE(panel.IsPaused()) << "a frame step under 5 ms leaves the step waiting";
    panel.OnFrameStep(true);
    EXPECT_TRUE(panel.IsPaused());

    Click(CControlPanel::ID_PHYSICS);
    EXPECT_FALSE(panel.IsPhysicsEnabled());
    // The second click on the same button resumes: the caption goes back to "Pause" and stepping
    // is disabled, as it makes sense only while paused.
    Click(CControlPanel::ID_PAUSE);
    EXPECT_EQ(panel.GetDlgItem(CControlPanel::ID_PAUSE)->GetWindowText(), "Pause");
    EXPECT_FALSE(panel.GetDlgItem(CControlPanel::ID_STEP)->IsWindowEnabled());
}

} // namespace

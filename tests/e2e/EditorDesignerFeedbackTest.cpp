// A level designer's report on the editor's feedback and its debug tools, replayed through the program's own
// windows with synthetic input only.
#include "editor/AboutDlg.h"
#include "editor/ControlPanel.h"
#include "editor/DebugWindows.h"
#include "editor/HelpDialog.h"
#include "editor/HyperLink.h"
#include "editor/InputDialog.h"
#include "editor/MainFrame.h"
#include "editor/MessageWindow.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/CAmbrelApp.h"
#include "engine/Cast.h"
#include "engine/Globals.h"
#include "engine/MainProgram.h"
#include "engine/MouseInput.h"
#include "engine/RenderWindow.h"
#include "game/GameWW2.h"
#include "physics/HavokEngine.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Controls.h"
#include "platform/app/ModalLoop.h"
#include "platform/app/Overlay.h"
#include "platform/os/MessageBox.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/EditorPlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

class EditorDesignerFeedbackTest : public EditorPlay
{
protected:
    explicit EditorDesignerFeedbackTest(int level = 5) : EditorPlay(level) {}

    // Past the start screen, then Debug > Control Panel.
    CControlPanel* OpenControlPanel()
    {
        game.Tap("Space");
        Idle(30);
        Tap("F10");
        Click(217, 9);
        Click(230, 26);
        return static_cast<CMainFrame*>(frame)->GetControlPanel();
    }

    // The control panel, then Debug > Messages out of its way; the game runs at 200 frames a second from then on.
    CControlPanel* ShowMessagesAtTwoHundredFramesASecond()
    {
        CControlPanel* panel = OpenControlPanel();
        EXPECT_TRUE(panel->IsWindowVisible());
        Click(217, 9);
        Click(230, 58);
        CMessageWindow* messages = DebugWindows::Instance()->GetMessageWindow();
        EXPECT_TRUE(messages->IsWindowVisible());
        messages->SetWindowPos(0, 330, 0, 0, WND_NOSIZE);
        game.SetFrameLength(0.005);
        return panel;
    }

    static GameWW2* Play() { return dynamic_cast<GameWW2*>(MainProgram::Instance()->GetCurrentState()); }

    // The browser opened and the element's row clicked (twice: its settings open); the row, or x -1.
    POINT ClickInBrowser(const char* label, int clicks = 1)
    {
        if (!OpenBrowser())
            return POINT{-1, -1};
        POINT row = BrowserRow(label);
        if (row.x >= 0)
            Click(row, clicks);
        return row;
    }

    // A press at one point, moves to the other and the release there.
    // The next picture presented, with the overlay, also written to the build folder as the name.
    struct Picture {
        int width = 0;
        std::vector<uint8_t> rgba;
        uint32_t At(int x, int y) const
        {
            if (x < 0 || y < 0 || size_t(y * width + x) * 4 >= rgba.size())
                return 0;
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    };
    Picture TakePicture(const char* name)
    {
        Picture picture;
        Overlay::CaptureNextPicture([&picture](int width, int, const std::vector<uint8_t>& rgba) {
            picture.width = width;
            picture.rgba = rgba;
        });
        Frames(2);
        EXPECT_FALSE(picture.rgba.empty());
        WritePicture(name);
        return picture;
    }

    static std::vector<std::string> MessageLines()
    {
        const CListBox* list = DebugWindows::Instance()->GetMessageWindow()->GetList();
        std::vector<std::string> lines;
        for (int i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetText(i));
        return lines;
    }
};

// Trucks drive in level 4.
class EditorDesignerFeedbackTruckTest : public EditorDesignerFeedbackTest
{
protected:
    EditorDesignerFeedbackTruckTest() : EditorDesignerFeedbackTest(4) {}
};

// The lines that begin with the text.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&text](const std::string& line) { return line.rfind(text, 0) == 0; });
    return found;
}

const char* const SKIPPED = "skipping havok simulation, carry: ";
// "Delete" is the last of the context menu's five rows (one a separator), below the pointer that opened it.
constexpr int DELETE_ROW_OFFSET = 62;

double Luminance(uint32_t rgb)
{
    auto linear = [](uint32_t channel) {
        double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b)
{
    double la = Luminance(a);
    double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Held by the control panel, the game is drawn 30 times a second while the developer works in the editor's
// windows and 3 times once they have been left alone for a second; playing, it runs at the display's rate.
TEST_F(EditorDesignerFeedbackTest, APausedGameWaitsForTheDeveloper)
{
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    EXPECT_LT(theApp.IdlePeriod(), 1.0 / 30.0) << "play runs at the display's rate";
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    ASSERT_TRUE(gamePaused);
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 30.0);
    Frames(90);
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 3.0);
    POINT step = At(panel->GetDlgItem(CControlPanel::ID_STEP));
    SyntheticMouseMove(frame->GetSafeHwnd(), step.x, step.y - MENU_STRIP_HEIGHT);
    Frames(1);
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 30.0);
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    EXPECT_FALSE(gamePaused);
    EXPECT_LT(theApp.IdlePeriod(), 1.0 / 30.0) << "play runs at the display's rate";
}

// The editor over a level's start screen: a second after the last key the screen rests at its slow rate, whatever
// the editor's windows do meanwhile; a key brings the working rate back.
TEST_F(EditorDesignerFeedbackTest, TheStartScreenUnderTheEditorRestsWithoutInput)
{
    ASSERT_TRUE(Play()->PacesFrames()) << "the start screen";
    Frames(90);
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 8.0);
    SyntheticKeyDown(game.Window(), "Left Shift");
    Frames(1);
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 30.0);
    SyntheticKeyUp(game.Window(), "Left Shift");
    Frames(90);
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 8.0);
}

// Paused in the control panel, each Step runs the game and its physics by one step of 1/60 s, also when the
// frames are far shorter than that.
TEST_F(EditorDesignerFeedbackTest, StepRunsTheGameAndItsPhysicsByOneStep)
{
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    ASSERT_TRUE(gamePaused);
    game.SetFrameLength(0.005);
    Frames(10);
    GameWW2* play = Play();
    ASSERT_NE(play, nullptr);
    HavokEngine* physics = HavokEngine::Instance();
    for (int step = 0; step < 2; ++step) {
        const float playTime = play->GetPlayTime();
        const float simulated = physics->GetSimulatedTime();
        Click(At(panel->GetDlgItem(CControlPanel::ID_STEP)));
        Frames(10);
        EXPECT_NEAR(play->GetPlayTime() - playTime, 1.0f / 60.0f, 1e-5f);
        // The carry of the frames before the pause goes with the step.
        EXPECT_GE(physics->GetSimulatedTime() - simulated, 1.0f / 60.0f - 1e-5f);
        EXPECT_LT(physics->GetSimulatedTime() - simulated, 1.0f / 40.0f);
        EXPECT_TRUE(gamePaused);
    }
}

// At 200 frames a second every other frame is too short for a physics step: the run of skipped steps is logged
// once.
TEST_F(EditorDesignerFeedbackTest, SkippedPhysicsStepsDoNotFloodTheMessages)
{
    ShowMessagesAtTwoHundredFramesASecond();
    const size_t logged = Starting(game.Directory().LogLines(), SKIPPED).size();
    const size_t listed = Starting(MessageLines(), SKIPPED).size();
    Idle(400);
    EXPECT_LE(Starting(game.Directory().LogLines(), SKIPPED).size(), logged + 1);
    EXPECT_LE(Starting(MessageLines(), SKIPPED).size(), listed + 1);
}

// A line that comes again within a second is held back and goes out with its count after that second: each step
// ends the run of skipped steps, and the paused frames after it begin a new one with the same line.
TEST_F(EditorDesignerFeedbackTest, RepeatedLinesGoOutOnceWithTheirCount)
{
    CControlPanel* panel = ShowMessagesAtTwoHundredFramesASecond();
    Idle(20);
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    ASSERT_TRUE(gamePaused);
    const size_t before = Starting(game.Directory().LogLines(), SKIPPED).size();
    for (int step = 0; step < 4; ++step)
        Click(At(panel->GetDlgItem(CControlPanel::ID_STEP)));
    // The held repeats go out once their second is over.
    Idle(250);
    const std::vector<std::string> expected = {"skipping havok simulation, carry: 0.000000",
                                               "skipping havok simulation, carry: 0.000000 (repeated 3 times)"};
    std::vector<std::string> written = Starting(game.Directory().LogLines(), SKIPPED);
    written.erase(written.begin(), written.begin() + std::ptrdiff_t(before));
    EXPECT_EQ(written, expected);
    WritePicture("editor_feedback_messages.png");
    std::vector<std::string> shown = Starting(MessageLines(), SKIPPED);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()), expected);
}

// A settings dialog over the browser's white tree shows none of it through its ground; the browser's resize
// grip resizes it without selecting the row beneath; the About box's link reads on its dark ground.
TEST_F(EditorDesignerFeedbackTest, DialogsAreOpaqueTheGripOnlyResizesAndTheLinkReads)
{
    ASSERT_GE(ClickInBrowser("Barrier_1", 2).x, 0);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    dialog->SetWindowPos(80, 100, 0, 0, WND_NOSIZE);
    Frames(3);
    RECT tree = browser->GetTree().GetWindowRect();
    POINT treeCorner = browser->ClientToScreen(POINT{tree.right, tree.bottom});
    RECT over = dialog->GetWindowRect();
    // Right of the rows, inside the tree's white.
    POINT ground{over.right - 12, over.top + 60};
    ASSERT_LT(ground.x, treeCorner.x);
    ASSERT_LT(ground.y, treeCorner.y);
    Picture picture = TakePicture("editor_feedback_opaque.png");
    EXPECT_EQ(picture.At(ground.x, ground.y), picture.At(over.left + 6, over.bottom - 8))
        << "the ground over the tree is the ground over the level";
    EXPECT_LT(Luminance(picture.At(ground.x, ground.y)), 0.05);
    dialog->ShowWindow(false);
    Frames(3);

    // Rows reach down to the grip.
    ObjectsBrowserTreeCtrl& browserTree = browser->GetTree();
    ASSERT_GT(int(browserTree.GetRows().size()) - browserTree.GetTopRow(), browserTree.GetVisibleCount());
    HTREEITEM selected = browserTree.GetSelectedItem();
    RECT before = browser->GetWindowRect();
    Drag(POINT{before.right - 3, before.bottom - 3}, POINT{before.right + 37, before.bottom + 27});
    RECT after = browser->GetWindowRect();
    EXPECT_EQ(after.right - after.left, before.right - before.left + 40);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 30);
    EXPECT_EQ(browserTree.GetSelectedItem(), selected) << "the row under the grip stays unselected";

    DriveNextModalLoop([&] {
        Frames(3);
        auto* about = FindTopLevel<CAboutDlg>();
        ASSERT_NE(about, nullptr);
        const CHyperLink& link = about->GetLink();
        RECT rect = link.GetWindowRect();
        POINT corner = At(&link, 0, 0);
        Picture shown = TakePicture("editor_feedback_about.png");
        uint32_t ground = shown.At(corner.x - 3, corner.y + 2);
        double best = 0;
        for (int y = corner.y; y < corner.y + rect.bottom - rect.top + 2; ++y) {
            for (int x = corner.x; x < corner.x + rect.right - rect.left; ++x)
                best = std::max(best, Contrast(shown.At(x, y), ground));
        }
        EXPECT_GE(best, 4.5) << "the link's colour against the box's ground";
        Tap("Escape");
    });
    Tap("F10");
    Click(262, 9);
    Click(280, 42);
    EXPECT_EQ(FindTopLevel<CAboutDlg>(), nullptr);
}

// The About box's lines show their letters whole, the descender of the "g" included; Enter closes the About box
// and the Help box, as their OK buttons do.
TEST_F(EditorDesignerFeedbackTest, TheBoxesShowWholeLettersAndEnterClosesThem)
{
    DrawLevelSmall(true);
    DriveNextModalLoop([&] {
        Frames(3);
        auto* about = FindTopLevel<CAboutDlg>();
        ASSERT_NE(about, nullptr);
        const std::vector<CWnd*>& controls = about->GetChildren();
        auto line = std::find_if(controls.begin(), controls.end(),
                                 [](CWnd* control) { return control->GetWindowText() == "The game and its editor."; });
        ASSERT_NE(line, controls.end());
        RECT rect = (*line)->GetWindowRect();
        POINT corner = At(*line, 0, 0);
        Picture shown = TakePicture("editor_feedback_about_letters.png");
        uint32_t ground = shown.At(corner.x - 3, corner.y + 2);
        int below = 0;
        for (int y = corner.y + rect.bottom - rect.top; y < corner.y + rect.bottom - rect.top + 3; ++y) {
            for (int x = corner.x; x < corner.x + rect.right - rect.left; ++x)
                below += Contrast(shown.At(x, y), ground) > 2.0;
        }
        EXPECT_GT(below, 0) << "the g's descender, below the label's own height";
        Tap("Return");
        EXPECT_TRUE(about->HasEnded());
    });
    Tap("F10");
    ChooseMenuItem("Help", "About Dunmarrow...");
    DriveNextModalLoop([&] {
        Frames(3);
        auto* help = FindTopLevel<CHelpDialog>();
        ASSERT_NE(help, nullptr);
        Tap("Return");
        EXPECT_TRUE(help->HasEnded()) << "Enter with nothing active";
        Tap("Escape");
    });
    ChooseMenuItem("Help", "Help Me!");
    DriveNextModalLoop([&] {
        Frames(3);
        auto* help = FindTopLevel<CHelpDialog>();
        ASSERT_NE(help, nullptr);
        // Into the text, which then has the keys.
        Click(At(help->GetDlgItem(CHelpDialog::ID_TEXT), 40, 40));
        Tap("Return");
        EXPECT_TRUE(help->HasEnded()) << "Enter in the text";
        Tap("Escape");
    });
    ChooseMenuItem("Help", "Help Me!");
}

// F2 on an element and an emptied name: the name is refused with a box, as a name that is not unique is, and
// the element keeps its label. The box takes the keyboard from the frame and gives it back when it closes;
// the pointer then stays with the editor's windows, the game does not take it.
TEST_F(EditorDesignerFeedbackTest, AnEmptyNameIsRefusedAndThePointerStaysWithTheEditor)
{
    POINT row = ClickInBrowser("Barrier_1");
    ASSERT_GE(row.x, 0);
    std::vector<std::string> boxes;
    HWND window = frame->GetSafeHwnd();
    SetMessageBoxHook([&boxes, window](const char*, const char* text) {
        boxes.push_back(text);
        SyntheticFocus(window, false);
        SyntheticFocus(window, true);
    });
    Tap("F2");
    ReplaceText("");
    Tap("Backspace");
    Tap("Return");
    Frames(5);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"name is empty"});
    EXPECT_NE(Cast::Instance()->Find("Game Elements|Barrier_1"), nullptr);
    ObjectsBrowserTreeCtrl& tree = browser->GetTree();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Barrier_1");
    EXPECT_NE(GetFocus(), renderWindow.GetHwnd());
    EXPECT_FALSE(MouseInput::Instance()->IsCaptured());
    // A click into the level still gives the game its pointer.
    Click(700, 300);
    EXPECT_EQ(GetFocus(), renderWindow.GetHwnd());
}

// File > Import of a file that is not there says why in a box; a delete from the context menu refills the tree
// with its open folders still open and its closed ones closed.
TEST_F(EditorDesignerFeedbackTest, AFailedImportSaysWhyAndTheTreeKeepsItsOpenFolders)
{
    POINT row = ClickInBrowser("Barrier_1");
    ASSERT_GE(row.x, 0);
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    DriveNextModalLoop([&] {
        Frames(3);
        ASSERT_NE(GetOpenCommonDialog(), nullptr);
        ReplaceText("missing.txt");
        Tap("Return");
    });
    ChooseMenuItem("File", "Import", browser);
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Import: cannot open <"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("missing.txt>: No such file or directory"), std::string::npos) << boxes[0];

    ObjectsBrowserTreeCtrl& tree = browser->GetTree();
    auto expanded = [&tree](const char* folder) {
        for (const CTreeCtrl::Row& shown : tree.GetRows()) {
            if (tree.GetItemText(shown.item) == folder)
                return tree.GetItemState(shown.item, TVIS_EXPANDED) != 0;
        }
        return false;
    };
    ASSERT_TRUE(expanded("Game Elements"));
    ASSERT_FALSE(expanded("Player Weapons"));
    DriveNextModalLoop([&] {
        Frames(3);
        Click(row.x + 30, row.y + DELETE_ROW_OFFSET);
    });
    RightClick(row);
    EXPECT_EQ(Cast::Instance()->Find("Game Elements|Barrier_1"), nullptr);
    EXPECT_TRUE(expanded("Game Elements")) << "open after the refill";
    EXPECT_FALSE(expanded("Player Weapons"));
    EXPECT_GE(BrowserRow("Wall_1").x, 0);
    WritePicture("editor_feedback_after_delete.png");
}

// A command count of 100000 and a patrol path count of -5 are refused by the truck: after Apply the fields show
// the counts it kept, and the dialog names the refused values.
TEST_F(EditorDesignerFeedbackTruckTest, RefusedValuesShowWhatTheElementKeptAndAreNamedInTheDialog)
{
    DrawLevelSmall(true);
    ASSERT_GE(ClickInBrowser("truck_convoy", 2).x, 0);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    dialog->SetWindowPos(0, 20, 0, 0, WND_NOSIZE);
    Frames(3);
    CWnd* commands = ControlAfter(*dialog, "command count");
    CWnd* points = ControlAfter(*dialog, "count");
    ASSERT_NE(commands, nullptr);
    ASSERT_NE(points, nullptr);
    const std::string keptCommands = commands->GetWindowText();
    const std::string keptPoints = points->GetWindowText();
    TypeInto(At(commands), "100000");
    TypeInto(At(points), "-5");
    Click(At(dialog->GetDlgItem(CInputDialog::ID_APPLY)));
    EXPECT_EQ(commands->GetWindowText(), keptCommands);
    EXPECT_EQ(points->GetWindowText(), keptPoints);
    EXPECT_EQ(dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(),
              "Refused, kept as shown: command count, count");
    WritePicture("editor_feedback_refused.png");

    // A value the truck takes clears the note.
    TypeInto(At(points), keptPoints.c_str());
    Tap("Return");
    EXPECT_EQ(dialog->GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(), "");
}

// A level designer's report on the editor's feedback and its debug tools, replayed through the program's own
// windows with synthetic input only.
#include "editor/ControlPanel.h"
#include "editor/DebugWindows.h"
#include "editor/MainFrame.h"
#include "editor/MessageWindow.h"
#include "engine/Globals.h"
#include "engine/MainProgram.h"
#include "game/GameWW2.h"
#include "physics/HavokEngine.h"
#include "platform/app/Controls.h"
#include "tests/e2e/EditorPlay.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class EditorDesignerFeedbackTest : public EditorPlay
{
protected:
    // Past the start screen, then Debug > Control Panel.
    CControlPanel* OpenControlPanel()
    {
        game.Tap("Space");
        Frames(30);
        Tap("F10");
        Click(217, 9);
        Click(230, 26);
        return static_cast<CMainFrame*>(frame)->GetControlPanel();
    }

    static GameWW2* Play() { return dynamic_cast<GameWW2*>(MainProgram::Instance()->GetCurrentState()); }

    static std::vector<std::string> MessageLines()
    {
        const CListBox* list = DebugWindows::Instance()->GetMessageWindow()->GetList();
        std::vector<std::string> lines;
        for (int i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetText(i));
        return lines;
    }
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

} // namespace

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
// once. A line that comes again within a second is held back and goes out with its count.
TEST_F(EditorDesignerFeedbackTest, SkippedPhysicsStepsAndRepeatedLinesDoNotFloodTheMessages)
{
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    Click(217, 9);
    Click(230, 58);
    CMessageWindow* messages = DebugWindows::Instance()->GetMessageWindow();
    ASSERT_TRUE(messages->IsWindowVisible());
    // Out of the panel's way.
    messages->SetWindowPos(0, 330, 0, 0, WND_NOSIZE);
    const size_t logged = Starting(game.Directory().LogLines(), SKIPPED).size();
    const size_t listed = Starting(MessageLines(), SKIPPED).size();
    game.SetFrameLength(0.005);
    Frames(400);
    EXPECT_LE(Starting(game.Directory().LogLines(), SKIPPED).size(), logged + 1);
    EXPECT_LE(Starting(MessageLines(), SKIPPED).size(), listed + 1);

    // Each step ends the run; the paused frames after it begin a new one with the same line.
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    ASSERT_TRUE(gamePaused);
    const size_t before = Starting(game.Directory().LogLines(), SKIPPED).size();
    for (int step = 0; step < 4; ++step)
        Click(At(panel->GetDlgItem(CControlPanel::ID_STEP)));
    Frames(200);
    Click(At(panel->GetDlgItem(CControlPanel::ID_STEP)));
    const std::vector<std::string> expected = {"skipping havok simulation, carry: 0.000000",
                                               "skipping havok simulation, carry: 0.000000 (repeated 4 times)"};
    std::vector<std::string> written = Starting(game.Directory().LogLines(), SKIPPED);
    written.erase(written.begin(), written.begin() + std::ptrdiff_t(before));
    EXPECT_EQ(written, expected);
    WritePicture("editor_feedback_messages.png");
    std::vector<std::string> shown = Starting(MessageLines(), SKIPPED);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()), expected);
}

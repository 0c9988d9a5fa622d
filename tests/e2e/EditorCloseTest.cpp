// A close of the program while one of the editor's nested loops waits (a context menu, a file dialog, a settings
// dialog's colour chooser, a modal dialog): the loop ends as cancelled, its caller goes on with the windows it
// uses, and the shutdown runs once the main loop has the close. The sanitizer build runs these.
#include "editor/HelpDialog.h"
#include "editor/InputDialog.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/MainProgram.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/ModalLoop.h"
#include "platform/os/SyntheticInput.h"
#include "tests/e2e/EditorPlay.h"

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace
{

enum class Loop { CONTEXT_MENU, FILE_DIALOG, COLOR_CHOOSER, MODAL_DIALOG };

struct CloseCase {
    const char* name;
    Loop loop;
    // 0: the window's close box.
    int signal;
};

void PrintTo(const CloseCase& closeCase, std::ostream* out)
{
    *out << closeCase.name;
}

class EditorCloseTest : public EditorPlay, public testing::WithParamInterface<CloseCase>
{
protected:
    // Opens the case's loop; the driver runs inside it.
    void OpenLoop()
    {
        switch (GetParam().loop) {
        case Loop::CONTEXT_MENU: {
            // The menu opens on the press; the window is gone before a release could come.
            POINT row = BrowserRow("Barrier_1");
            SyntheticMouseMove(frame->GetSafeHwnd(), row.x, row.y - MENU_STRIP_HEIGHT);
            Frames(2);
            SyntheticMouseButton(frame->GetSafeHwnd(), SyntheticButton::Right, true);
            Frames(2);
            break;
        }
        case Loop::FILE_DIALOG:
            Click(BrowserRow("Barrier_1"));
            ChooseMenuItem("File", "Export", browser);
            break;
        case Loop::COLOR_CHOOSER: {
            Click(BrowserRow("Ambient Light"), 2);
            ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
            CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
            dialog->SetWindowPos(420, 60, 0, 0, WND_NOSIZE);
            Frames(2);
            // The colour's group box, its three fields, then its chooser's button.
            CWnd* chooser = ControlAfter(*dialog, "Color", 3);
            ASSERT_NE(chooser, nullptr);
            Click(At(chooser));
            break;
        }
        case Loop::MODAL_DIALOG:
            ChooseMenuItem("Help", "Help Me!");
            break;
        }
    }

    bool IsLoopOpen() const
    {
        return GetParam().loop == Loop::MODAL_DIALOG ? FindTopLevel<CHelpDialog>() != nullptr
                                                     : GetOpenCommonDialog() != nullptr;
    }

    int LogCount(const std::string& line) const
    {
        std::vector<std::string> lines = game.Directory().LogLines();
        return int(std::count(lines.begin(), lines.end(), line));
    }
};

const CloseCase CASES[] = {
    {"ContextMenuTerm", Loop::CONTEXT_MENU, SIGTERM},   {"ContextMenuInt", Loop::CONTEXT_MENU, SIGINT},
    {"ContextMenuHup", Loop::CONTEXT_MENU, SIGHUP},     {"ContextMenuClose", Loop::CONTEXT_MENU, 0},
    {"FileDialogTerm", Loop::FILE_DIALOG, SIGTERM},     {"FileDialogInt", Loop::FILE_DIALOG, SIGINT},
    {"FileDialogHup", Loop::FILE_DIALOG, SIGHUP},       {"FileDialogClose", Loop::FILE_DIALOG, 0},
    {"ColorChooserTerm", Loop::COLOR_CHOOSER, SIGTERM}, {"ColorChooserInt", Loop::COLOR_CHOOSER, SIGINT},
    {"ColorChooserHup", Loop::COLOR_CHOOSER, SIGHUP},   {"ColorChooserClose", Loop::COLOR_CHOOSER, 0},
    {"ModalDialogTerm", Loop::MODAL_DIALOG, SIGTERM},   {"ModalDialogInt", Loop::MODAL_DIALOG, SIGINT},
    {"ModalDialogHup", Loop::MODAL_DIALOG, SIGHUP},     {"ModalDialogClose", Loop::MODAL_DIALOG, 0},
};

} // namespace

TEST_P(EditorCloseTest, TheLoopEndsFirstAndTheShutdownRunsAfterIt)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    bool opened = false;
    int passes = 0;
    bool stateStood = false;
    bool browserStood = false;
    DriveNextModalLoop([&] {
        Frames(3);
        opened = IsLoopOpen();
        if (GetParam().signal)
            raise(GetParam().signal);
        else
            SyntheticCloseRequest(frame->GetSafeHwnd());
        while (passes < 100 && RunModalPass())
            passes++;
        stateStood = MainProgram::Instance()->GetCurrentState() != nullptr;
        browserStood = FindTopLevel<CObjectSettingsDialog>() == browser;
    });
    OpenLoop();
    EXPECT_TRUE(opened);
    EXPECT_LT(passes, 100) << "the loop went on after the close";
    EXPECT_TRUE(stateStood) << "the shutdown ran inside the loop";
    EXPECT_TRUE(browserStood) << "the browser went while its loop waited";

    // The caller took the cancel: nothing chosen, nothing written; then the main loop shut the program down.
    EXPECT_TRUE(game.RunUntilQuit());
    EXPECT_EQ(game.QuitCode(), 123);
    EXPECT_EQ(LogCount("MainProgram::Instance()->Exit() ok"), 1);
    EXPECT_EQ(LogCount("renderWindow.Destroy() ok"), 1);
    EXPECT_FALSE(std::filesystem::exists(game.Directory().Path() / "Barrier_1.txt"));
}

INSTANTIATE_TEST_SUITE_P(Closes, EditorCloseTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

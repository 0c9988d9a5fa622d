// The editor's frame, control panel and objects browser over a running level.
#include "tests/e2e/EditorPlay.h"
#include "editor/ControlPanel.h"
#include "editor/DebugWindows.h"
#include "editor/InputDialog.h"
#include "editor/MainFrame.h"
#include "editor/MessageWindow.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/Cast.h"
#include "engine/Globals.h"
#include "engine/RenderObject.h"
#include "engine/RenderWindow.h"
#include "platform/app/FrameWnd.h"
#include "platform/os/Window.h"

#include <filesystem>

using EditorPlayTest = EditorPlay;

TEST_F(EditorPlayTest, TheFrameHoldsTheLevelBelowItsMenuAndItsMenuOpensTheMessages)
{
    RECT client;
    GetClientRect(frame->GetSafeHwnd(), client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(GetParent(renderWindow.GetHwnd()), frame->GetSafeHwnd());
    Frames(5);

    Tap("F10");
    EXPECT_EQ(GetFocus(), nullptr) << "the menu key takes the keyboard from the view";
    ChooseMenuItem("Debug", "Messages");
    CMessageWindow* messages = DebugWindows::Instance()->GetMessageWindow();
    EXPECT_TRUE(messages->IsWindowVisible());

    // The control panel opens centred: its speed field takes typed text, Pause holds the game.
    CControlPanel* panel = OpenControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    TypeInto(At(panel->GetDlgItem(CControlPanel::ID_SPEED)), "0.5");
    EXPECT_EQ(panel->GetDlgItem(CControlPanel::ID_SPEED)->GetWindowText(), "0.5");
    EXPECT_EQ(gameSpeed, 0.5f);
    Click(At(panel->GetDlgItem(CControlPanel::ID_PAUSE)));
    EXPECT_TRUE(gamePaused);
}

// Edit > Objects Browser shows the play state's browser at its stored place; a double click opens an
// element's settings, a typed x and Enter move the element, and the browser's File > Save writes the level's
// settings with the new place, keeping the old file under its dated name.
TEST_F(EditorPlayTest, TheBrowserMovesAnElementAndSavesTheLevelSettings)
{
    DrawLevelSmall(true);
    ASSERT_NE(OpenBrowser(), nullptr);
    ASSERT_TRUE(browser->IsWindowVisible());
    EXPECT_EQ(browser->GetWindowRect().left, 100);
    EXPECT_EQ(browser->GetWindowRect().top, 50);
    EXPECT_NE(browser->GetTree().GetImageList(), nullptr) << "the demo directory's icons";

    POINT item = BrowserRow("Barrier_1");
    ASSERT_GE(item.x, 0);
    Click(item, 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    EXPECT_EQ(dialog->GetWindowText(), "Barrier_1");
    dialog->SetWindowPos(420, 60, 0, 0, WND_NOSIZE);
    Frames(2);

    CWnd* x = ControlAfter(*dialog, "Start Position");
    ASSERT_NE(x, nullptr);
    TypeInto(At(x), "5");
    Tap("Return");
    auto* element = dynamic_cast<RenderObject*>(Cast::Instance()->Find("Game Elements|Barrier_1"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetPosition()->x, 5.0f);
    WritePicture("editor_over_level.png");

    ChooseMenuItem("File", "Save", browser);
    const std::filesystem::path folderPath = game.Directory().Path() / "game" / "settings" / "level05";
    std::string saved = game.Directory().ReadFile("game/settings/level05/settings.txt");
    EXPECT_NE(saved.find("\"Start Position\" 5.000000 2.7"), std::string::npos);
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath))
        backups += entry.path().filename().string().rfind("settings ", 0) == 0;
    EXPECT_EQ(backups, 1) << "the old file under its dated name";
}

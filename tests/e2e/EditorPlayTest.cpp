// The editor over a running level: the windowed start from "editor 1", driven by synthetic input only.
#include "editor/ControlPanel.h"
#include "editor/DebugWindows.h"
#include "editor/InputDialog.h"
#include "editor/MainFrame.h"
#include "editor/MessageWindow.h"
#include "editor/ObjectSettingsDialog.h"
#include "editor/WindowPosition.h"
#include "engine/Cast.h"
#include "engine/Globals.h"
#include "engine/RenderObject.h"
#include "engine/RenderWindow.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/Overlay.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/Messages.h"
#include "platform/os/Registry.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/GameHarness.h"
#include "tests/editor/RegistryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

class EditorPlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StoreBrowserPlace();
        std::ofstream(game.Directory().Path() / "data" / "config.txt", std::ios::app) << "editor 1\n";
        if (!game.Start())
            GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
        frame = CFrameWnd::GetActiveFrame();
        ASSERT_NE(frame, nullptr);
    }

    // The browser's record: x 100, y 50, width 400, height 300 and their sum.
    static void StoreBrowserPlace()
    {
        const int32_t record[5] = {100, 50, 400, 300, 850};
        HKEY key = RegistryCreateKey(WINDOW_POSITIONS_KEY);
        RegistrySetBinary(key, "Objects Browser", record, sizeof(record));
        RegistryCloseKey(key);
    }

    // Moves the pointer to a point of the frame's window (menu bar included) and clicks there.
    void Click(int x, int y, int clicks = 1)
    {
        HWND window = frame->GetSafeHwnd();
        SyntheticMouseMove(window, x, y - MENU_STRIP_HEIGHT);
        game.Frames(2);
        for (int click = 1; click <= clicks; ++click) {
            SyntheticMouseButton(window, SyntheticButton::Left, true, click);
            game.Frames(2);
            SyntheticMouseButton(window, SyntheticButton::Left, false, click);
            game.Frames(2);
        }
        game.Frames(1);
    }
    // A point of a control in the frame's window.
    static POINT At(const CWnd* control, int dx = 5, int dy = 5)
    {
        RECT rect = control->GetWindowRect();
        return control->GetParent()->ClientToScreen(POINT{rect.left + dx, rect.top + dy});
    }
    // The first click activates the window (which ends any field's editing), the second starts the edit.
    void TypeInto(int x, int y, const char* text)
    {
        Click(x, y);
        Click(x, y);
        HWND window = frame->GetSafeHwnd();
        SyntheticKeyDown(window, "Left Ctrl");
        Tap("A");
        SyntheticKeyUp(window, "Left Ctrl");
        game.Frames(1);
        SyntheticText(window, text);
        game.Frames(2);
    }
    // The next picture with the overlay, as a PNG in the build folder.
    void WritePicture(const char* name)
    {
        bool written = false;
        Overlay::CaptureNextPicture([&](int width, int height, const std::vector<uint8_t>& rgba) {
            std::unique_ptr<gfx::Image> image(gfx::Image::Create(width, height, 32));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
                    image->SetPixel(x, y, gfx::Rgba{p[0], p[1], p[2], 255});
                }
            }
            written = gfx::WritePng(*image, (std::string(BUILD_DIRECTORY "/") + name).c_str());
        });
        game.Frames(2);
        EXPECT_TRUE(written) << name;
    }
    void Tap(const char* key)
    {
        SyntheticKeyDown(frame->GetSafeHwnd(), key);
        game.Frames(1);
        SyntheticKeyUp(frame->GetSafeHwnd(), key);
        game.Frames(2);
    }

    RegistryHome registry;
    GameHarness game{"WW2", DemoCopy{5}};
    CFrameWnd* frame = nullptr;
};

} // namespace

TEST_F(EditorPlayTest, TheFrameHoldsTheLevelBelowItsMenuAndItsMenuOpensTheMessages)
{
    RECT client;
    GetClientRect(frame->GetSafeHwnd(), client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(GetParent(renderWindow.GetHwnd()), frame->GetSafeHwnd());
    game.Frames(5);

    Tap("F10");
    EXPECT_EQ(GetFocus(), nullptr) << "the menu key takes the keyboard from the view";
    Click(217, 9);
    Click(230, 58);
    CMessageWindow* messages = DebugWindows::Instance()->GetMessageWindow();
    EXPECT_TRUE(messages->IsWindowVisible());

    // The control panel opens centred: its speed field takes typed text, Pause holds the game.
    Click(217, 9);
    Click(230, 26);
    CControlPanel* panel = static_cast<CMainFrame*>(frame)->GetControlPanel();
    ASSERT_TRUE(panel->IsWindowVisible());
    POINT speedField = At(panel->GetDlgItem(CControlPanel::ID_SPEED));
    TypeInto(speedField.x, speedField.y, "0.5");
    EXPECT_EQ(panel->GetDlgItem(CControlPanel::ID_SPEED)->GetWindowText(), "0.5");
    EXPECT_EQ(gameSpeed, 0.5f);
    POINT pause = At(panel->GetDlgItem(CControlPanel::ID_PAUSE));
    Click(pause.x, pause.y);
    EXPECT_TRUE(gamePaused);
}

// The play state's browser, found among the framework's windows.
CObjectSettingsDialog* FindBrowser()
{
    for (CWnd* window : TopLevelWindows()) {
        if (auto* browser = dynamic_cast<CObjectSettingsDialog*>(window))
            return browser;
    }
    return nullptr;
}

// The settings dialog's control made right after the one with the text.
CWnd* ControlAfter(const CWnd& dialog, const char* text, int skip = 0)
{
    const std::vector<CWnd*>& controls = dialog.GetChildren();
    for (size_t i = 0; i + 1 + skip < controls.size(); ++i) {
        if (controls[i]->GetWindowText() == text)
            return controls[i + 1 + skip];
    }
    return nullptr;
}

// Edit > Objects Browser shows the play state's browser at its stored place; a double click opens an
// element's settings, a typed x and Enter move the element, and the browser's File > Save writes the level's
// settings with the new place, keeping the old file under its dated name.
TEST_F(EditorPlayTest, TheBrowserMovesAnElementAndSavesTheLevelSettings)
{
    // Past the start screen, so that the level shows under the editor's windows.
    game.Tap("Space");
    game.Frames(60);
    CObjectSettingsDialog* browser = FindBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->IsWindowVisible());
    Tap("F10");
    Click(69, 9);
    Click(90, 26);
    ASSERT_TRUE(browser->IsWindowVisible());
    EXPECT_EQ(browser->GetWindowRect().left, 100);
    EXPECT_EQ(browser->GetWindowRect().top, 50);
    EXPECT_NE(browser->GetTree().GetImageList(), nullptr) << "the demo directory's icons";

    ObjectsBrowserTreeCtrl& tree = browser->GetTree();
    auto rowOf = [&tree](const std::string& text) {
        std::vector<CTreeCtrl::Row> rows = tree.GetRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (tree.GetItemText(rows[i].item) == text)
                return int(i) - tree.GetTopRow();
        }
        return -1;
    };
    int folder = rowOf("Game Elements");
    ASSERT_GE(folder, 0);
    POINT box = At(&tree, 5, folder * CTreeCtrl::ROW_HEIGHT + 8);
    Click(box.x, box.y);
    int barrier = rowOf("Barrier_1");
    ASSERT_GE(barrier, 0);
    POINT item = At(&tree, 60, barrier * CTreeCtrl::ROW_HEIGHT + 8);
    Click(item.x, item.y, 2);
    ASSERT_EQ(browser->GetSettingsDialogs().size(), 1u);
    CInputDialog* dialog = browser->GetSettingsDialogs().front()->dialog.get();
    EXPECT_EQ(dialog->GetWindowText(), "Barrier_1");
    dialog->SetWindowPos(420, 60, 0, 0, WND_NOSIZE);
    game.Frames(2);

    CWnd* x = ControlAfter(*dialog, "Start Position");
    ASSERT_NE(x, nullptr);
    POINT field = At(x);
    TypeInto(field.x, field.y, "5");
    Tap("Return");
    auto* element = dynamic_cast<RenderObject*>(Cast::Instance()->Find("Game Elements|Barrier_1"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetPosition()->x, 5.0f);
    WritePicture("editor_over_level.png");

    POINT file = browser->ClientToScreen(POINT{12, -MENU_STRIP_HEIGHT + 9});
    Click(file.x, file.y);
    Click(file.x + 10, file.y + 33);
    const std::filesystem::path folderPath = game.Directory().Path() / "game" / "settings" / "level05";
    std::string saved = game.Directory().ReadFile("game/settings/level05/settings.txt");
    EXPECT_NE(saved.find("\"Start Position\" 5.000000 2.7"), std::string::npos);
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath))
        backups += entry.path().filename().string().rfind("settings ", 0) == 0;
    EXPECT_EQ(backups, 1) << "the old file under its dated name";
}

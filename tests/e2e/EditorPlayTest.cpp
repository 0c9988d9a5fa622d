// The editor over a running level: the windowed start from "editor 1", driven by synthetic input only.
#include "editor/ControlPanel.h"
#include "editor/DebugWindows.h"
#include "editor/MainFrame.h"
#include "editor/MessageWindow.h"
#include "engine/Globals.h"
#include "engine/RenderWindow.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/Overlay.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/Messages.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/GameHarness.h"
#include "tests/editor/RegistryHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace
{

class EditorPlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(game.Directory().Path() / "data" / "config.txt", std::ios::app) << "editor 1\n";
        if (!game.Start())
            GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
        frame = CFrameWnd::GetActiveFrame();
        ASSERT_NE(frame, nullptr);
    }

    // Moves the pointer to a point of the frame's window (menu bar included) and clicks there.
    void Click(int x, int y)
    {
        HWND window = frame->GetSafeHwnd();
        SyntheticMouseMove(window, x, y - MENU_STRIP_HEIGHT);
        game.Frames(2);
        SyntheticMouseButton(window, SyntheticButton::Left, true);
        game.Frames(2);
        SyntheticMouseButton(window, SyntheticButton::Left, false);
        game.Frames(3);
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
    RECT place = panel->GetWindowRect();
    RECT speed = panel->GetDlgItem(CControlPanel::ID_SPEED)->GetWindowRect();
    POINT origin = panel->GetClientOrigin();
    TypeInto(place.left + origin.x + speed.left + 5, place.top + origin.y + speed.top + 5, "0.5");
    EXPECT_EQ(panel->GetDlgItem(CControlPanel::ID_SPEED)->GetWindowText(), "0.5");
    EXPECT_EQ(gameSpeed, 0.5f);
    RECT pause = panel->GetDlgItem(CControlPanel::ID_PAUSE)->GetWindowRect();
    Click(place.left + origin.x + pause.left + 5, place.top + origin.y + pause.top + 5);
    EXPECT_TRUE(gamePaused);
    WritePicture("editor_over_level.png");
}

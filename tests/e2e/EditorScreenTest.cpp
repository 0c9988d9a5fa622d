// What a level designer sees of the editor on the screen: the rename field, the frame on a small screen, the
// menus over the game's own menu. Every step goes through the program's own windows with synthetic input.
#include "editor/InputDialog.h"
#include "editor/MainFrame.h"
#include "editor/ObjectSettingsDialog.h"
#include "engine/Cast.h"
#include "engine/GameState.h"
#include "engine/Globals.h"
#include "engine/MainProgram.h"
#include "engine/RenderWindow.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/Menu.h"
#include "platform/app/Overlay.h"
#include "platform/app/Wnd.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "tests/e2e/EditorPlay.h"

#include <set>
#include <string>
#include <vector>

namespace
{

using EditorScreenTest = EditorPlay;

// The editor over the game at a video mode written into its options.
class EditorVideoModePlay : public EditorPlay
{
protected:
    explicit EditorVideoModePlay(int videoMode) : videoMode(videoMode) {}

    void SetUp() override
    {
        WW2Parameters options;
        options.videoMode = videoMode;
        ASSERT_TRUE(options.Save((game.Directory().Path() / "options.txt").c_str()));
        EditorPlay::SetUp();
    }

    int videoMode;
};

// Video mode 2, 1024 x 768: the size of the offscreen driver's screen.
class EditorScreenSizeTest : public EditorVideoModePlay
{
protected:
    EditorScreenSizeTest() : EditorVideoModePlay(2) {}
};

// Video mode 0, 640 x 480: a screen smaller than the largest settings dialog.
class EditorSmallScreenTest : public EditorVideoModePlay
{
protected:
    EditorSmallScreenTest() : EditorVideoModePlay(0) {}
};

// The next picture with the overlay, as 0xRRGGBB by frame pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

} // namespace

// F2 selects the whole name, so that what is typed replaces it, on every rename in a row; the row shows the
// edit field alone, not the old label under it.
TEST_F(EditorScreenTest, F2SelectsTheWholeNameAndTypingReplacesIt)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    const std::pair<const char*, const char*> renames[] = {{"Barrier_1", "G"}, {"Wall_1", "H"}, {"G", "Gate"}};
    for (auto [from, to] : renames) {
        POINT row = BrowserRow(from);
        ASSERT_GE(row.x, 0) << from;
        Click(row);
        Tap("F2");
        SyntheticText(frame->GetSafeHwnd(), to);
        Frames(2);
        if (std::string(to) == "G") {
            Picture picture;
            Overlay::CaptureNextPicture([&picture](int width, int height, const std::vector<uint8_t>& rgba) {
                picture = Picture{width, height, rgba};
            });
            Frames(2);
            WritePicture("editor_rename_field.png");
            ASSERT_FALSE(picture.rgba.empty());
            // Right of the new name and its caret, where the old label's letters stood, the field is plain.
            std::set<uint32_t> colours;
            for (int y = row.y - 4; y <= row.y + 6; ++y) {
                for (int x = row.x + 14; x < row.x + 56; ++x)
                    colours.insert(picture.At(x, y));
            }
            EXPECT_EQ(colours.size(), 1u) << "the old label shows under the edit field";
        }
        Tap("Return");
        Frames(3);
        EXPECT_NE(Cast::Instance()->Find((std::string("Game Elements|") + to).c_str()), nullptr)
            << from << " renamed by typing " << to;
        EXPECT_EQ(Cast::Instance()->Find((std::string("Game Elements|") + from).c_str()), nullptr) << from;
    }
}

// Over the pause menu the play state's browser cannot open: its menu item is greyed, and the click on it and the
// click that closes the menu never reach the pause menu's items beneath. Back in the level it is available.
TEST_F(EditorScreenTest, OverThePauseMenuTheBrowserItemIsGreyedAndClicksStayWithTheEditor)
{
    auto browserItemEnabled = [this] {
        const CMenu* edit = frame->GetFrameMenu()->GetSubMenu(1);
        return edit && edit->GetMenuItemCount() > 0 && edit->GetItem(0).enabled;
    };
    game.Tap("Space");
    Frames(60);
    browser = FindTopLevel<CObjectSettingsDialog>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browserItemEnabled());
    game.Tap("Escape");
    Frames(30);
    GameState* menu = MainProgram::Instance()->GetCurrentState();
    ASSERT_EQ(dynamic_cast<GameWW2*>(menu), nullptr) << "the pause menu is up";
    EXPECT_FALSE(browserItemEnabled());
    Tap("F10");
    ChooseMenuItem("Edit", "Objects Browser");
    Frames(20);
    WritePicture("editor_pause_menu_browser_item.png");
    // "Leave mission" lies beneath: this click closes the editor's menu and nothing more.
    Click(520, 507);
    Frames(20);
    EXPECT_EQ(MainProgram::Instance()->GetCurrentState(), menu) << "the pause menu is still up";
    EXPECT_FALSE(browser->IsWindowVisible());

    // The first click into the game gives it the pointer back, the second chooses "Resume".
    Click(400, 245);
    Click(400, 245);
    Frames(30);
    ASSERT_NE(GameWW2::Current(), nullptr) << "back in the level";
    EXPECT_TRUE(browserItemEnabled());
}

// On a screen of the render size the frame fits the screen, its menu bar included, and the game renders below
// the bar at the size left, its HUD whole.
TEST_F(EditorScreenSizeTest, OnAScreenOfTheRenderSizeTheFrameFitsAndTheGameRendersBelowItsMenuBar)
{
    RECT screen;
    ASSERT_TRUE(GetClientRect(GetDesktopWindow(), screen));
    ASSERT_EQ(screen.right, 1024);
    ASSERT_EQ(screen.bottom, 768);
    EXPECT_EQ(GetOverlaySize().x, 1024) << "the window's width";
    EXPECT_EQ(GetOverlaySize().y, 768) << "the window's height, the menu bar's included";
    RECT view;
    ASSERT_TRUE(GetClientRect(renderWindow.GetHwnd(), view));
    EXPECT_EQ(view.right, 1024);
    EXPECT_EQ(view.bottom, 768 - MENU_STRIP_HEIGHT);
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetWidth(), 1024);
    EXPECT_EQ(camera->GetHeight(), 768 - MENU_STRIP_HEIGHT);
    EXPECT_TRUE(ContainsInOrder(game.Directory().LogLines(),
                                {"the editor's frame fits the screen: the game renders at 1024x749, not 1024x768"}));
    game.Tap("Space");
    Frames(30);
    WritePicture("editor_screen_size.png");
}

// On a small screen the Game Settings dialog fits the room below the menu bar and scrolls to its buttons, Shift
// with the wheel scrolls it sideways, and a drag moves it no higher than the menu bar, from where it is dragged
// back.
TEST_F(EditorSmallScreenTest, ADialogFitsBelowTheMenuBarScrollsToItsButtonsAndStaysInReach)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    DrawLevelSmall(true);
    const POINT screen = GetOverlaySize();
    ASSERT_EQ(screen.x, 640);
    ASSERT_EQ(screen.y, 480 + MENU_STRIP_HEIGHT);
    auto open = [this] {
        Click(BrowserRow("Game Settings"), 2);
        return browser->GetSettingsDialogs().empty() ? nullptr : browser->GetSettingsDialogs().back()->dialog.get();
    };
    CInputDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    RECT place = dialog->GetWindowRect();
    EXPECT_GE(place.top, MENU_STRIP_HEIGHT);
    EXPECT_LE(place.bottom, screen.y);
    EXPECT_LE(place.right, screen.x);
    ASSERT_GT(dialog->GetScrollMax(SB_VERT), 0);
    ASSERT_GT(dialog->GetScrollMax(SB_HORZ), 0);

    HWND window = frame->GetSafeHwnd();
    SyntheticMouseMove(window, (place.left + place.right) / 2, (place.top + place.bottom) / 2 - MENU_STRIP_HEIGHT);
    Frames(2);
    SyntheticKeyDown(window, "Left Shift");
    for (int notch = 0; notch < 200 && dialog->GetScrollPos(SB_HORZ) < dialog->GetScrollMax(SB_HORZ); ++notch) {
        SyntheticWheel(window, -1.0f);
        Frames(2);
    }
    SyntheticKeyUp(window, "Left Shift");
    Frames(2);
    EXPECT_EQ(dialog->GetScrollPos(SB_HORZ), dialog->GetScrollMax(SB_HORZ));
    EXPECT_EQ(dialog->GetScrollPos(SB_VERT), 0) << "sideways only";
    // The caption: the dialog takes the keys with no field active.
    Click(place.left + 60, place.top + 8);
    Tap("PageDown");
    WritePicture("editor_small_screen_buttons.png");
    POINT ok = At(dialog->GetDlgItem(CInputDialog::ID_OK));
    EXPECT_GT(ok.x, place.left);
    EXPECT_LT(ok.x, place.right);
    EXPECT_LT(ok.y + 14, place.bottom);
    Click(ok);
    EXPECT_FALSE(dialog->IsWindowVisible()) << "OK was reached";

    dialog = open();
    ASSERT_NE(dialog, nullptr);
    place = dialog->GetWindowRect();
    Drag(POINT{place.left + 60, place.top + 8}, POINT{place.left + 60, place.top + 8 - 300});
    EXPECT_EQ(dialog->GetWindowRect().top, MENU_STRIP_HEIGHT);
    Drag(POINT{place.left + 60, MENU_STRIP_HEIGHT + 8}, POINT{place.left + 60, MENU_STRIP_HEIGHT + 48});
    EXPECT_EQ(dialog->GetWindowRect().top, MENU_STRIP_HEIGHT + 40) << "dragged back from where it stood";
    WritePicture("editor_small_screen_dragged.png");
}

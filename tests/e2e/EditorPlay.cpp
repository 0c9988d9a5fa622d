/*
 * Drives the editor over a running level as a user would: each helper turns a point, key or menu
 * name into synthetic input and then runs frames so that the program takes it in. SetUp must come
 * first, since it starts the game and sets the frame that receives the input. OpenBrowser then
 * sets the browser that the row and dialog helpers rely on. Points count from the top of the
 * frame's window, so the menu strip's height is taken off before a pointer position is sent.
 */
#include "tests/e2e/EditorPlay.h"

#include "editor/ControlPanel.h"
#include "editor/CreateGameElementDialog.h"
#include "editor/MainFrame.h"
#include "editor/ObjectSettingsDialog.h"
#include "editor/WindowPosition.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/ModalLoop.h"
#include "platform/app/Overlay.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/Registry.h"
#include "platform/os/SyntheticInput.h"
#include "tests/BuildPaths.h"

#include <fstream>
#include <memory>
#include <vector>

namespace
{

// The browser's record: x 100, y 50, width 400, height 300 and their sum.
void StoreBrowserPlace()
{
    const int32_t record[5] = {100, 50, 400, 300, 850};
    HKEY key = RegistryCreateKey(WINDOW_POSITIONS_KEY);
    RegistrySetBinary(key, "Objects Browser", record, sizeof(record));
    RegistryCloseKey(key);
}

// The play state's browser, found among the framework's windows.
CObjectSettingsDialog* FindBrowser()
{
    for (CWnd* window : TopLevelWindows()) {
        if (auto* found = dynamic_cast<CObjectSettingsDialog*>(window))
            return found;
    }
    return nullptr;
}

// The row of the item with the text among the tree's rows, or -1.
int RowOf(const CTreeCtrl& tree, const std::string& text)
{
    // The index counts from the top of the tree, not of the scrolled view, so callers subtract
    // GetTopRow to get a place on the screen.
    std::vector<CTreeCtrl::Row> rows = tree.GetRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (tree.GetItemText(rows[i].item) == text)
            return int(i);
    }
    return -1;
}

} // namespace

void EditorPlay::SetUp()
{
    StoreBrowserPlace();
    // Appended, so the configuration's other lines stay. The temporary stream closes at the end of
    // this statement, which puts the line on disk before Start.
    std::ofstream(game.Directory().Path() / "data" / "config.txt", std::ios::app) << "editor 1\n";
    ASSERT_TRUE(game.Start());
    frame = CFrameWnd::GetActiveFrame();
    ASSERT_NE(frame, nullptr);
}

void EditorPlay::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        // Asked anew for every frame, because a frame may open or end a modal loop: Frames(2) can
        // be one game frame and one modal pass.
        if (IsInModalLoop())
            RunModalPass();
        else
            game.Frames(1);
    }
}

void EditorPlay::Idle(int count)
{
    game.RenderLevelsSmall(true);
    game.SkipPaints(GameHarness::SkippedPaints::OfSmallLevels);
    Frames(count);
    // Idle leaves levelSmall alone, so this call restores the size the test chose and ends the
    // skipping of paints.
    DrawLevelSmall(levelSmall);
}

void EditorPlay::DrawLevelSmall(bool small)
{
    levelSmall = small;
    game.RenderLevelsSmall(small);
    game.SkipPaints(GameHarness::SkippedPaints::None);
}

void EditorPlay::Click(int x, int y, int clicks)
{
    HWND window = frame->GetSafeHwnd();
    SyntheticMouseMove(window, x, y - MENU_STRIP_HEIGHT);
    Frames(2);
    // Each press carries its number in the row: two clicks send down 1, up 1, down 2, up 2, which
    // makes a double click.
    for (int click = 1; click <= clicks; ++click) {
        SyntheticMouseButton(window, SyntheticButton::Left, true, click);
        Frames(2);
        SyntheticMouseButton(window, SyntheticButton::Left, false, click);
        Frames(2);
    }
    Frames(1);
}

void EditorPlay::RightClick(POINT point)
{
    HWND window = frame->GetSafeHwnd();
    SyntheticMouseMove(window, point.x, point.y - MENU_STRIP_HEIGHT);
    Frames(2);
    SyntheticMouseButton(window, SyntheticButton::Right, true);
    Frames(2);
    SyntheticMouseButton(window, SyntheticButton::Right, false);
    Frames(2);
}

void EditorPlay::Drag(POINT from, POINT to)
{
    HWND window = frame->GetSafeHwnd();
    SyntheticMouseMove(window, from.x, from.y - MENU_STRIP_HEIGHT);
    Frames(2);
    SyntheticMouseButton(window, SyntheticButton::Left, true);
    Frames(2);
    for (int step = 1; step <= 4; ++step) {
        // Multiplied before divided, so the last step lands exactly on the target: a distance of
        // 10 gives 2, 5, 7, 10, where 10 / 4 first would end at 8.
        SyntheticMouseMove(window, from.x + (to.x - from.x) * step / 4,
                           from.y + (to.y - from.y) * step / 4 - MENU_STRIP_HEIGHT);
        Frames(2);
    }
    SyntheticMouseButton(window, SyntheticButton::Left, false);
    Frames(3);
}

void EditorPlay::Tap(const char* key)
{
    EXPECT_TRUE(SyntheticKeyDown(frame->GetSafeHwnd(), key)) << key;
    Frames(1);
    SyntheticKeyUp(frame->GetSafeHwnd(), key);
    Frames(2);
}

void EditorPlay::TypeInto(POINT field, const char* text)
{
    // Two single clicks, both numbered 1, rather than one double click.
    Click(field);
    Click(field);
    ReplaceText(text);
}

void EditorPlay::ReplaceText(const char* text)
{
    HWND window = frame->GetSafeHwnd();
    SyntheticKeyDown(window, "Left Ctrl");
    Tap("A");
    // Ctrl is held only for the A that selects the whole text, and is up again before the new text
    // arrives. Enter is left to the caller.
    SyntheticKeyUp(window, "Left Ctrl");
    Frames(1);
    SyntheticText(window, text);
    Frames(2);
}

void EditorPlay::WritePicture(const char* name)
{
    bool written = false;
    // The callback refers to locals of this method, so it has to run within the two frames below;
    // if no picture comes, written stays false and the test fails.
    Overlay::CaptureNextPicture([&](int width, int height, const std::vector<uint8_t>& rgba) {
        std::unique_ptr<gfx::Image> image(gfx::Image::Create(width, height, 32));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
                image->SetPixel(x, y, gfx::Rgba{p[0], p[1], p[2], 255});
            }
        }
        written = gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/" + name).c_str());
    });
    // Set on the game directly, not through DrawLevelSmall, so levelSmall still holds the choice
    // to return to.
    game.RenderLevelsSmall(false);
    Frames(2);
    game.RenderLevelsSmall(levelSmall);
    EXPECT_TRUE(written) << name;
}

CObjectSettingsDialog* EditorPlay::OpenBrowser()
{
    // Past the start screen, so that the level shows under the editor's windows.
    game.Tap("Space");
    Idle(60);
    browser = FindBrowser();
    if (!browser)
        return nullptr;
    EXPECT_FALSE(browser->IsWindowVisible()) << "hidden until asked for";
    // The menu key takes the keyboard from the game's view before the menu is used. A result that
    // is not null means the browser was found; whether it is visible is for the caller to check.
    Tap("F10");
    ChooseMenuItem("Edit", "Objects Browser");
    return browser;
}

CCreateGameElementDialog* EditorPlay::OpenCreateDialog()
{
    if (!OpenBrowser())
        return nullptr;
    ChooseMenuItem("Edit", "Create Game Element", browser);
    CCreateGameElementDialog* create = browser->GetCreateDialog();
    return create && create->IsWindowVisible() ? create : nullptr;
}

POINT EditorPlay::BrowserRow(const std::string& text)
{
    ObjectsBrowserTreeCtrl& tree = browser->GetTree();
    int folder = RowOf(tree, "Game Elements");
    HTREEITEM folderItem = folder >= 0 ? tree.GetRows()[folder].item : nullptr;
    // Opening the folder adds rows, so the wanted row is looked up only after this click.
    if (folderItem && !tree.GetItemState(folderItem, TVIS_EXPANDED))
        Click(At(&tree, 5, (folder - tree.GetTopRow()) * CTreeCtrl::ROW_HEIGHT + 8));
    int row = RowOf(tree, text);
    if (row < 0)
        return POINT{-1, -1};
    // The wheel brings the row into view, three rows a notch.
    for (int turns = 0; turns < 50 && row - tree.GetTopRow() >= tree.GetVisibleCount(); ++turns) {
        // With 12 rows visible, row 20 needs three notches: the top row goes 3, 6, 9, and 20 - 9
        // is below 12. The limit of 50 ends the loop if the tree does not scroll.
        POINT middle = At(&tree, 100, 100);
        SyntheticMouseMove(frame->GetSafeHwnd(), middle.x, middle.y - MENU_STRIP_HEIGHT);
        SyntheticWheel(frame->GetSafeHwnd(), -1.0f);
        Frames(2);
    }
    // The label's x grows with the depth: 44 at depth 0, 60 at depth 1.
    return At(&tree, 44 + 16 * tree.GetRows()[row].depth, (row - tree.GetTopRow()) * CTreeCtrl::ROW_HEIGHT + 8);
}

void EditorPlay::ChooseMenuItem(const char* menu, const char* item, const CWnd* window)
{
    const CWnd* bar = window ? window : frame;
    for (const char* text : {menu, item}) {
        RECT rect;
        // The item is looked for only after the click on its menu has run its frames, as it has no
        // place before the menu is open. A failed assertion leaves this method alone; the caller
        // goes on.
        ASSERT_TRUE(Overlay::FindMenuItem(bar, text, rect)) << text;
        Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
}

CControlPanel* EditorPlay::OpenControlPanel()
{
    ChooseMenuItem("Debug", "Control Panel");
    return static_cast<CMainFrame*>(frame)->GetControlPanel();
}

POINT EditorPlay::At(const CWnd* control, int dx, int dy)
{
    RECT rect = control->GetWindowRect();
    // The control's rectangle is in its parent's coordinates, so the parent converts it, and the
    // control must have one.
    return control->GetParent()->ClientToScreen(POINT{rect.left + dx, rect.top + dy});
}

CWnd* ControlAfter(const CWnd& dialog, const char* text, int skip)
{
    const std::vector<CWnd*>& controls = dialog.GetChildren();
    // Of five children with the text at index 1, skip 1 gives index 3; with the text at index 3
    // nothing is left to return and the result is null.
    for (size_t i = 0; i + 1 + skip < controls.size(); ++i) {
        if (controls[i]->GetWindowText() == text)
            return controls[i + 1 + skip];
    }
    return nullptr;
}

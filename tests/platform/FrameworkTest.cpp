/*
 * Exercises dialogs, timers, lists, menus, trees and the overlay with the test itself acting as
 * the message loop. Input is handed in by calls, queued events run when DispatchQueuedEvents is
 * called, and timers run for the time passed to RunDueTimers, so no test has to wait.
 * RecordingDialog notes the commands that reach it, which shows both whether and when they arrive.
 */
#include "platform/app/Controls.h"
#include "platform/app/Dialog.h"
#include "platform/app/Menu.h"
#include "platform/app/Overlay.h"
#include "platform/app/TreeCtrl.h"
#include "platform/os/Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The default button is 7 and not 1, so that Enter pressing the default can be told from Enter
// pressing OK.
const DialogTemplate TEST_DIALOG = {"Test",
                                    200,
                                    100,
                                    true,
                                    {{1, DialogControl::PUSH, "OK", 10, 10, 50, 14},
                                     {7, DialogControl::DEFAULT_PUSH, "Apply", 70, 10, 50, 14},
                                     {8, DialogControl::EDIT, "", 10, 40, 80, 12}}};

class RecordingDialog : public CDialog
{
public:
    RecordingDialog() : CDialog(TEST_DIALOG) {}
    bool OnCommand(int id, int code) override
    {
        // Recorded before the base class acts, since that may hide the dialog.
        commands.push_back(id);
        return CDialog::OnCommand(id, code);
    }
    void OnWindowPosChanged(int x, int y, int, int) override { moves.push_back({x, y}); }
    std::vector<int> commands;
    std::vector<POINT> moves;
};

TEST(FrameworkTest, ModelessDialogHidesOnOkAndEscapeAndEnterPressesTheDefaultButton)
{
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Template units are scaled by 1.5 across and 1.625 down: 200 becomes 300, 100 becomes 162.5
    // cut to 162, and the button at 70 starts at pixel 105.
    EXPECT_EQ(dialog.GetClientRect().right, 300);
    EXPECT_EQ(dialog.GetClientRect().bottom, 162);
    EXPECT_EQ(dialog.Item<CButton>(7)->GetWindowRect().left, 105);

    dialog.ShowWindow(true);
    dialog.PressEnter();
    EXPECT_EQ(dialog.commands, std::vector<int>{7});
    EXPECT_TRUE(dialog.IsWindowVisible());
    dialog.PressEscape();
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.ShowWindow(true);
    dialog.Item<CButton>(1)->Click();
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Escape arrives as command 2 although no control has that id.
    EXPECT_EQ(dialog.commands, (std::vector<int>{7, 2, 1}));
}

// Within a dispatch the deletion is only noted, so code further up the call chain can still use
// the window. The serial is read beforehand because the pointer must not be used after the scope
// ends; looking it up then gives null.
TEST(FrameworkTest, WindowDeletedInADispatchLivesUntilTheDispatchEnds)
{
    auto* dialog = new RecordingDialog;
    dialog->Create(nullptr);
    uint64_t serial = dialog->GetSerial();
    {
        DispatchScope scope;
        dialog->DestroyWindow();
        DeleteAfterDispatch([dialog] { delete dialog; });
        EXPECT_EQ(CWnd::FromSerial(serial), dialog);
    }
    EXPECT_EQ(CWnd::FromSerial(serial), nullptr);
}

// An event is tied to its window, and destroying the window discards it. Had the first one run, it
// would have used a dead dialog and the sum would be 11.
TEST(FrameworkTest, QueuedEventsOfADestroyedWindowAreDropped)
{
    int runs = 0;
    {
        RecordingDialog gone;
        QueueEvent(&gone, [&runs] { ++runs; });
    }
    RecordingDialog alive;
    QueueEvent(&alive, [&runs] { runs += 10; });
    DispatchQueuedEvents();
    EXPECT_EQ(runs, 10);
}

TEST(FrameworkTest, TimersTickAtTheirPeriodUntilKilled)
{
    struct Ticking : CWnd {
        void OnTimer(int id) override { ticks.push_back(id); }
        std::vector<int> ticks;
    } window;
    window.CreateWnd(nullptr, 0, "", RECT{0, 0, 10, 10}, 0);
    // Read before SetTimer, so the timer cannot be due at start + 74 even if setting it takes a
    // moment.
    int64_t start = TimerClockMs();
    window.SetTimer(1, 75);
    RunDueTimers(start + 74);
    EXPECT_TRUE(window.ticks.empty());
    RunDueTimers(start + 80);
    RunDueTimers(start + 160);
    EXPECT_EQ(window.ticks.size(), 2u);
    window.KillTimer(1);
    RunDueTimers(start + 400);
    EXPECT_EQ(window.ticks.size(), 2u);
}

TEST(FrameworkTest, ListControlsSortInsertAndClearTheirSelection)
{
    CWnd parent;
    parent.CreateWnd(nullptr, 0, "", RECT{0, 0, 100, 100}, 0);
    CComboBox sorted;
    sorted.Create(&parent, 5, RECT{0, 0, 50, 20}, true);
    for (const char* name : {"Truck", "Crate", "Tank"}) {
        // AddString returns the position after sorting, which is the index SetItemData needs.
        sorted.SetItemData(sorted.AddString(name), 1);
    }
    EXPECT_EQ(sorted.GetText(0), "Crate");
    EXPECT_EQ(sorted.GetText(2), "Truck");
    // An index past the end clears the selection. Deleting an entry above the selected one moves
    // the index down instead, so it stays on the same text.
    sorted.SetCurSel(7);
    EXPECT_EQ(sorted.GetCurSel(), -1);
    sorted.SetCurSel(1);
    sorted.DeleteString(0);
    EXPECT_EQ(sorted.GetCurSel(), 0);
    EXPECT_EQ(sorted.GetText(0), "Tank");
}

TEST(FrameworkTest, MenuFindsItemTextsAnywhereAndTakesInsertedPopups)
{
    CMenu bar;
    bar.LoadMenu({{"&File", {{"Reset", 176}, {"E&xit", 57665}}}, {"&Help", {{"Help Me!", 184}}}});
    CMenu extra;
    extra.AppendMenu("Create Lightmaps", -100);
    // The popup goes between File and Help. FindText searches inside the popups by id and returns
    // the text with its & mark.
    bar.InsertPopup(1, "Lightmapping", &extra);
    std::string text;
    EXPECT_TRUE(bar.FindText(-100, text));
    EXPECT_EQ(text, "Create Lightmaps");
    EXPECT_TRUE(bar.FindText(57665, text));
    EXPECT_EQ(text, "E&xit");
    EXPECT_FALSE(bar.FindText(999, text));
    EXPECT_EQ(bar.GetItem(1).text, "Lightmapping");
}

// Rows exist only for items whose parents are expanded: at y 25 the second row is D at first, and
// B|C once EnsureVisible has opened the folder.
TEST(FrameworkTest, TreeRowsHitTestsAndScrollingFollowTheExpandedItems)
{
    CWnd parent;
    parent.CreateWnd(nullptr, 0, "", RECT{0, 0, 200, 200}, 0);
    CTreeCtrl tree;
    tree.Create(&parent, 3, RECT{0, 0, 200, 60});
    HTREEITEM folder = tree.InsertItem("A", 0, 0);
    HTREEITEM child = tree.InsertItem("B|C", 1, 1, folder);
    HTREEITEM last = tree.InsertItem("D", 1, 1);
    EXPECT_EQ(tree.GetRows().size(), 2u);
    EXPECT_EQ(tree.HitTest(POINT{50, 25}), last);
    tree.EnsureVisible(child);
    EXPECT_EQ(tree.GetRows().size(), 3u);
    EXPECT_EQ(tree.HitTest(POINT{50, 25}), child);
    for (int i = 0; i < 3; ++i) {
        tree.InsertItem("E", 1, 1);
    }
    tree.ScrollLines(10);
    // Six rows exist and three fit the height of 60, so scrolling by 10 stops at row 3. Deleting
    // the folder takes its child along; with four rows left the top row has to drop to 1.
    EXPECT_EQ(tree.GetTopRow(), 3);
    EXPECT_EQ(tree.GetLastVisibleItem(), tree.GetRows().back().item);
    tree.DeleteItem(folder);
    EXPECT_EQ(tree.GetRootItem(), last);
    EXPECT_EQ(tree.GetTopRow(), 1);
}

// The overlay without a frame: a click drawn over a button reaches the dialog after the pass.
TEST(FrameworkTest, OverlayClickOnAButtonRunsItsCommandAfterThePass)
{
    Overlay::Start(nullptr);
    RecordingDialog dialog;
    dialog.Create(nullptr);
    dialog.SetWindowPos(40, 30, 0, 0, WND_NOSIZE);
    dialog.ShowWindow(true);
    // The button's rectangle is relative to the dialog, while the overlay takes screen positions;
    // 5 pixels inward is well within the button.
    RECT apply = dialog.Item<CButton>(7)->GetWindowRect();
    POINT at = dialog.ClientToScreen(POINT{apply.left + 5, apply.top + 5});
    // Each message gets a pass of its own, so the overlay sees the pointer arrive, press and
    // release in turn. The command must not run during a pass, while the dialog is being drawn,
    // only in the dispatch after it.
    for (UINT message : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP)}) {
        Overlay::Pointer(message, at.x, at.y);
        Overlay::BuildFrame(800, 600, 0.02f);
        EXPECT_TRUE(dialog.commands.empty());
        DispatchQueuedEvents();
    }
    Overlay::BuildFrame(800, 600, 0.02f);
    DispatchQueuedEvents();
    Overlay::Stop();
    EXPECT_EQ(dialog.commands, std::vector<int>{7});
}

} // namespace

/*
 * Drives the debug log and the watch list and checks what arrives in the editor's windows. The log
 * tests print through the global functions, then read the messages list box from the DebugWindows
 * singleton; the car test builds a Vehicle and compares the watches it registers with the groups
 * in the watches window.
 */
#include "editor/DebugWindows.h"
#include "editor/MessageWindow.h"
#include "editor/WatchesWindow.h"
#include "physics/Vehicle.h"
#include "platform/app/Controls.h"
#include "platform/os/PerformanceCounter.h"
#include "tests/engine/LogTest.h"
#include "tests/physics/PhysicsTest.h"

#include <memory>

// The log and the watches reach the editor's windows through the listener the windows attach at start-up.
using DebugWindowsTest = LogTest;
// The car's watches need a physics world.
using CarWatchesTest = PhysicsTest;

TEST_F(DebugWindowsTest, MessagesReachTheMessagesWindowWithoutTheirNewline)
{
    DebugPrint("one\n");
    DebugError("two");
    const CListBox* list = DebugWindows::Instance()->GetMessageWindow()->GetList();
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetText(0), "one");
    EXPECT_EQ(list->GetText(1), "***ERROR: two");
}

TEST_F(DebugWindowsTest, TheMessagesWindowKeepsItsNewestLines)
{
    for (int i = 0; i < CMessageWindow::LINE_LIMIT + 10; ++i)
        DebugPrint("line %d\n", i);
    const CListBox* list = DebugWindows::Instance()->GetMessageWindow()->GetList();
    ASSERT_EQ(list->GetCount(), CMessageWindow::LINE_LIMIT);
    EXPECT_EQ(list->GetText(0), "line 10");
    EXPECT_EQ(list->GetCurSel(), CMessageWindow::LINE_LIMIT - 1) << "the newest line stays selected";
}

TEST_F(DebugWindowsTest, ARepeatedLineReachesTheMessagesWindowWithItsCount)
{
    int64_t second = 0;
    QueryPerformanceFrequency(second);
    UseManualClock(0);
    DebugPrint("skipping\n");
    // A hundredth of the counter's frequency is 10 ms, so the repeat follows closely on the first
    // print, and the manual clock keeps that gap the same on a slow machine.
    AdvanceManualClock(second / 100);
    DebugPrint("skipping\n");
    DebugPrint("other\n");
    UseRealClock();
    const CListBox* list = DebugWindows::Instance()->GetMessageWindow()->GetList();
    // Three entries for three prints: the first "skipping", the summary that stands in for its
    // repeat, and "other".
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetText(1), "skipping (repeated once)");
}

TEST_F(CarWatchesTest, TheCarWatchesShowUnderTheirGroup)
{
    // Other watches may be registered already, so the car's own are those from this index on.
    size_t before = Debug::Instance()->GetWatches().size();
    auto vehicle = std::make_unique<Vehicle>();
    const std::vector<WatchEntry>& watches = Debug::Instance()->GetWatches();
    ASSERT_EQ(watches.size(), before + 13);
    const CComboBox* groups = DebugWindows::Instance()->GetWatchesWindow()->GetGroups();
    for (size_t i = before; i < watches.size(); ++i)
        EXPECT_EQ(groups->GetText(watches[i].GetGroup()), "Car") << watches[i].GetName();
}

/*
 * Checks the text of single watches, the message window's lines and the watches window fed by the
 * shared Debug object. A watch holds the address of a value, and the window's lines change when
 * the watches are refreshed, so the tests change a variable, refresh and compare. Because the
 * Debug object outlives each test, watches on test variables have to be removed before those
 * variables die.
 */
#include "editor/WatchesWindow.h"
#include "editor/MessageWindow.h"
#include "editor/WatchEntry.h"
#include "engine/Debug.h"
#include "tests/engine/LogTest.h"

#include <memory>
#include <vector>

namespace
{

using Lines = std::vector<String>;

// Owns watched values and removes its watches when it dies, as a vehicle does.
struct Car {
    Car()
    {
        Debug::Instance()->AddWatch("speed", &speed, "Car");
        Debug::Instance()->AddWatch("gear", &gear, "Car");
    }
    // Watches are removed by address: those on values inside this object's bytes go, here speed
    // and gear. Others in the same group stay, because the group name plays no part.
    ~Car() { Debug::Instance()->RemoveWatches(this, sizeof(*this)); }

    float speed = 12.5f;
    int gear = 2;
};

class WatchesTest : public LogTest
{
protected:
    // Runs while the fixture's fields still exist, so no watch is left pointing at a dead one. A
    // test need not have added all three; removing an address that is not watched does nothing
    // harmful here.
    void TearDown() override
    {
        Debug::Instance()->RemoveWatch(&fps);
        Debug::Instance()->RemoveWatch(&key);
        Debug::Instance()->RemoveWatch(&paused);
        LogTest::TearDown();
    }

    CWatchesWindow* Window() const { return Debug::Instance()->GetWatchesWindow(); }

    float fps = 60.0f;
    int key = -1;
    bool paused = false;
};

} // namespace

TEST(WatchEntry, TextIsTheNameAndTheValue)
{
    int count = -3;
    float speed = 0.5f;
    float drop = -2.0f;
    bool on = true;
    bool off = false;
    EXPECT_EQ(WatchEntry(0, "count", &count).GetText(), "count: -3");
    // Floats carry a sign even when positive and have six decimals, while a positive int would not
    // be covered by these cases.
    EXPECT_EQ(WatchEntry(0, "speed", &speed).GetText(), "speed: +0.500000");
    EXPECT_EQ(WatchEntry(0, "drop", &drop).GetText(), "drop: -2.000000");
    EXPECT_EQ(WatchEntry(0, "on", &on).GetText(), "on: true");
    EXPECT_EQ(WatchEntry(0, "off", &off).GetText(), "off: false");
    EXPECT_EQ(WatchEntry(0, "on", &on).GetType(), WatchEntry::BOOL);
}

TEST(MessageWindow, DropsOneTrailingNewlineAndSelectsTheLastLine)
{
    CMessageWindow window;
    EXPECT_EQ(window.GetSelection(), -1);
    // Two newlines at the end lose only one, and the empty message below still takes a line of its
    // own. The selection therefore ends at index 2.
    window.AddMessage("one\n\n");
    window.AddMessage("");
    window.AddMessage("three");
    EXPECT_EQ(window.GetLines(), (Lines{"one\n", "", "three"}));
    EXPECT_EQ(window.GetSelection(), 2);
    window.Clear();
    EXPECT_TRUE(window.GetLines().empty());
}

TEST_F(WatchesTest, WindowShowsTheSelectedGroupsLiveValues)
{
    Debug::Instance()->AddWatch("fps", &fps, "Statistics");
    Debug::Instance()->AddWatch("Last Key Pressed", &key, "Keyboard");
    Debug::Instance()->AddWatch("paused", &paused, "Statistics");
    // Groups appear in the order of their first watch, and the second "Statistics" watch joins the
    // existing group. Adding a known group gives back its index, here 1, without a second entry.
    EXPECT_EQ(Window()->GetGroups(), (Lines{"Statistics", "Keyboard"}));
    EXPECT_EQ(Window()->AddGroup("Keyboard"), 1);

    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Window()->GetLines(), (Lines{"fps: +60.000000", "paused: false"}));

    fps = 30.0f;
    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Window()->GetLines(), (Lines{"fps: +30.000000", "paused: false"}));

    // The first group was shown until now; selecting index 1 replaces its lines with the Keyboard
    // ones.
    Window()->SelectGroup(1);
    Window()->UpdateWatches(true);
    EXPECT_EQ(Window()->GetLines(), (Lines{"Last Key Pressed: -1"}));
}

TEST_F(WatchesTest, LockedWatchesKeepTheirLines)
{
    Debug::Instance()->AddWatch("fps", &fps, "Statistics");
    Debug::Instance()->RefreshWatches();
    Debug::Instance()->SetWatchesLocked(true);
    // The variable changes while the lock is on, but the line keeps 60 through a refresh.
    // Unlocking alone is not relied on: the new value is checked after another refresh.
    fps = 10.0f;
    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Window()->GetLines(), (Lines{"fps: +60.000000"}));

    Debug::Instance()->SetWatchesLocked(false);
    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Window()->GetLines(), (Lines{"fps: +10.000000"}));
}

TEST_F(WatchesTest, HudCopiesTheLinesIntoTheStatusText)
{
    Debug::Instance()->AddWatch("fps", &fps, "Statistics");
    Debug::Instance()->AddWatch("paused", &paused, "Statistics");
    Window()->SetHud(true);
    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Debug::Instance()->GetStatus(), "fps: +60.000000\npaused: false\n");
    // The status text belongs to the shared Debug object and would otherwise still be there for
    // the next test.
    Debug::Instance()->ClearStatus();
}

TEST_F(WatchesTest, WatchesOfAnOwnerThatDiesAreRemoved)
{
    // One watch is added before the car's and one after it, so the removal has to take two entries
    // out of the middle and keep the order of the rest.
    Debug::Instance()->AddWatch("fps", &fps, "Car");
    auto car = std::make_unique<Car>();
    Debug::Instance()->AddWatch("paused", &paused, "Car");
    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Window()->GetLines(), (Lines{"fps: +60.000000", "speed: +12.500000", "gear: 2", "paused: false"}));

    car.reset();
    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Window()->GetLines(), (Lines{"fps: +60.000000", "paused: false"}));

    Debug::Instance()->RemoveWatch(&fps);
    Debug::Instance()->RefreshWatches();
    EXPECT_EQ(Window()->GetLines(), (Lines{"paused: false"}));
    // Counts the watches of all groups, so it also fails if an earlier test left one behind.
    EXPECT_EQ(Debug::Instance()->GetWatches().size(), 1u);
}

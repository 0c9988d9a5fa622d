// The soak (scripts/soak MINUTES, never in CI): the game in this process plays the ten levels from its menu in
// a loop for the minutes of DUNMARROW_SOAK_MINUTES, and the resident memory is read once a minute, between two
// levels; the heap in use is printed after every level, so that rounds compare. DUNMARROW_SOAK_FIRST_LEVEL starts
// the loop at another level than 1, so that the end of a round and the next one's start come within minutes. After
// the first round of the ten levels every reading stays within 5 % of the first one then, and the log holds no error
// line. A level with a route is played to its win; the others by an autopilot and left by the pause menu.
#include "engine/Debug.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int LAST_LEVEL = 10;
constexpr double ALLOWED_CHANGE = 0.05;
constexpr int AUTOPILOT_SECONDS = 20;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int MENU_FRAMES = 600;

double ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = fopen("/proc/self/statm", "r")) {
        if (fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program holds of the heap, without the freed memory the allocator keeps for later.
double HeapInUseKilobytes()
{
    struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1024.0;
}

// Reads the resident memory between two levels, when the level before has been released and the next is not
// loaded yet, so that each reading sees the same state of the game; once a minute at most. The graphics
// driver keeps what it builds for each new kind of drawing (shader variants, blit programs) as long as the
// window lives, so the memory rises while the first round meets each level once; the readings are judged
// against the first one after that round (against the first of all when the soak is shorter).
class MemoryReadings
{
public:
    void BetweenLevels(int levelsPlayed)
    {
        printf("soak after %d levels: heap in use %.0f KB, resident %.1f MB\n", levelsPlayed, HeapInUseKilobytes(),
               ResidentMegabytes());
        fflush(stdout);
        if (Clock::now() < next)
            return;
        next = Clock::now() + std::chrono::minutes(1);
        double resident = ResidentMegabytes();
        if (first == 0.0)
            first = resident;
        if (afterRound == 0.0 && levelsPlayed >= LAST_LEVEL)
            afterRound = resident;
        largestSinceFirst = std::max(largestSinceFirst, std::abs(resident / first - 1.0));
        if (afterRound > 0.0)
            largestSinceRound = std::max(largestSinceRound, std::abs(resident / afterRound - 1.0));
        char change[64] = "in the first round";
        if (afterRound > 0.0)
            snprintf(change, sizeof change, "%+.1f %% against the first after a round", Percent(resident, afterRound));
        printf("soak minute %d: resident %.1f MB (%+.1f %% against the first, after level 1; %s), heap in use %.0f KB, "
               "%d levels played, %d errors\n",
               int(std::chrono::duration_cast<std::chrono::minutes>(Clock::now() - start).count()), resident,
               Percent(resident, first), change, HeapInUseKilobytes(), levelsPlayed,
               Debug::Instance()->GetErrorCount());
        fflush(stdout);
    }

    double Baseline() const { return afterRound > 0.0 ? afterRound : first; }
    double LargestChange() const { return afterRound > 0.0 ? largestSinceRound : largestSinceFirst; }

private:
    static double Percent(double value, double reference) { return (value / reference - 1.0) * 100.0; }

    Clock::time_point start = Clock::now();
    Clock::time_point next = Clock::now();
    double first = 0.0;
    double afterRound = 0.0;
    double largestSinceFirst = 0.0;
    double largestSinceRound = 0.0;
};

class Soak
{
public:
    explicit Soak(int minutes) : end(Clock::now() + std::chrono::minutes(minutes)) {}

    bool Running() const { return Clock::now() < end && !game.HasQuit(); }

    // Plays the level from its start screen; true when it was won, and the menu goes on to the next level.
    bool Play(int level)
    {
        plays++;
        if (PlayLevel(level, driver))
            return true;
        if (GameWW2* play = GameWW2::Current(); play && play->IsAtStartScreen())
            driver.Begin();
        Autopilot();
        return false;
    }

    // Frames until the play state has handed over to the menu, then a reading.
    bool LevelReleased()
    {
        if (!MenuMoves::FramesUntil(
                game, [] { return !GameWW2::Current(); }, MENU_FRAMES))
            return false;
        readings.BetweenLevels(plays);
        return true;
    }

    GameHarness game{"WW2Menu", DemoCopy{1}};
    PlayDriver driver{game};
    MemoryReadings readings;
    int plays = 0;

private:
    // A player who walks, turns and fires, until the time is up or the level ends by itself.
    void Autopilot()
    {
        RECT client;
        GetClientRect(game.Window(), client);
        game.KeyDown("Up");
        for (int second = 0; second < AUTOPILOT_SECONDS && GameWW2::Current(); second++) {
            SyntheticMouseMove(game.Window(), client.right / 2 + (second % 4 == 0 ? 120 : 0), client.bottom / 2);
            SyntheticMouseButton(game.Window(), SyntheticButton::Left, second % 2 == 0);
            game.Frames(FRAMES_PER_SECOND);
        }
        SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
        game.KeyUp("Up");
        game.Frames(1);
    }

    Clock::time_point end;
};

int SoakMinutes()
{
    const char* minutes = getenv("DUNMARROW_SOAK_MINUTES");
    return minutes ? atoi(minutes) : 1;
}

int SoakFirstLevel()
{
    const char* level = getenv("DUNMARROW_SOAK_FIRST_LEVEL");
    return level ? std::clamp(atoi(level), 1, LAST_LEVEL) : 1;
}

bool AtTheMainMenu()
{
    return MenuMoves::Page() == GameWW2Menu::PAGE_MAIN && !GameWW2::Current();
}

} // namespace

TEST(SoakTest, DISABLED_ThePlayThroughLoopsWithSteadyMemory)
{
    Soak soak(SoakMinutes());
    ASSERT_TRUE(soak.game.Start());
    ASSERT_TRUE(MenuMoves::PassTheLogos(soak.game));
    int level = SoakFirstLevel();
    ASSERT_TRUE(MenuMoves::StartMission(soak.game, level));
    while (soak.Running()) {
        bool won = soak.Play(level);
        int next = level % LAST_LEVEL + 1;
        if (GameWW2* play = GameWW2::Current(); play && !won && play->GetEndTimer() <= 0.0f) {
            ASSERT_TRUE(MenuMoves::LeaveMission(soak.game)) << "level " << level;
        }
        // A lost level goes back to the main menu by itself; a won one opens the next level's page, which starts
        // it, and the last one the victory page.
        ASSERT_TRUE(soak.LevelReleased()) << "level " << level;
        if (won && next != 1) {
            ASSERT_TRUE(MenuMoves::FramesUntil(
                soak.game, [next] { return GameWW2::Current() && GameWW2::Current()->GetLevelNumber() == next; },
                MENU_FRAMES))
                << "after level " << level;
        } else {
            if (!MenuMoves::FramesUntil(soak.game, AtTheMainMenu, MENU_FRAMES))
                soak.game.Tap("Space");
            ASSERT_TRUE(MenuMoves::FramesUntil(soak.game, AtTheMainMenu, MENU_FRAMES)) << "after level " << level;
            ASSERT_TRUE(MenuMoves::StartMission(soak.game, next)) << "level " << next;
        }
        level = next;
    }
    double largest = soak.readings.LargestChange();
    int errors = Debug::Instance()->GetErrorCount();
    printf("soak: %d levels played, resident memory within %.1f %% of %.1f MB, %d errors: %s\n", soak.plays,
           largest * 100.0, soak.readings.Baseline(), errors,
           largest <= ALLOWED_CHANGE && errors == 0 ? "pass" : "fail");
    EXPECT_LE(largest, ALLOWED_CHANGE);
    EXPECT_EQ(errors, 0);
    for (const std::string& line : soak.game.Directory().LogLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

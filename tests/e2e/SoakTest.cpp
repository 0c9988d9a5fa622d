// The soak (scripts/soak MINUTES, never in CI): the game in this process plays the ten levels from its menu in
// a loop for the minutes of DUNMARROW_SOAK_MINUTES, and the heap in use and the resident memory are read after every
// level. DUNMARROW_SOAK_FIRST_LEVEL starts the loop at another level than 1, so that the end of a round and the next
// one's start come within minutes. In every whole round from the third on, the readings stay on average within 5 %
// of the same levels' readings in the second round, and the log holds no error line. A level with a route is played
// to its win; the others by an autopilot and left by the pause menu.
#include "engine/Debug.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/SoakRounds.h"
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int LAST_LEVEL = SoakRounds::LEVELS;
constexpr double ALLOWED_CLIMB = 5.0; // percent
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

// Reads the heap in use and the resident memory between two levels, when the level before has been released and
// the next is not loaded yet, and prints them with their changes as the rounds judge them.
class MemoryReadings
{
public:
    void AfterLevel(int level, int levelsPlayed)
    {
        SoakRounds::Reading now{HeapInUseKilobytes(), ResidentMegabytes()};
        SoakRounds::Reading change;
        SoakRounds::Reading mean;
        bool roundEnded = false;
        char against[96] = "";
        if (rounds.Add(level, levelsPlayed, now, change, roundEnded, mean))
            snprintf(against, sizeof against, " (%+.1f %% and %+.1f %% against round 2)", change.heap, change.resident);
        printf("soak after %d levels, level %d of round %d: heap in use %.0f KB, resident %.1f MB%s, %d errors\n",
               levelsPlayed, level, SoakRounds::Round(levelsPlayed), now.heap, now.resident, against,
               Debug::Instance()->GetErrorCount());
        if (roundEnded)
            printf("soak round %d: heap in use %+.1f %%, resident %+.1f %% against round 2, the mean over its levels\n",
                   SoakRounds::Round(levelsPlayed), mean.heap, mean.resident);
        fflush(stdout);
    }

    SoakRounds rounds;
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
    bool LevelReleased(int level)
    {
        if (!MenuMoves::FramesUntil(
                game, [] { return !GameWW2::Current(); }, MENU_FRAMES))
            return false;
        readings.AfterLevel(level, plays);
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
        ASSERT_TRUE(soak.LevelReleased(level)) << "level " << level;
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
    double climb = soak.readings.rounds.LargestClimb();
    int judged = soak.readings.rounds.JudgedRounds();
    int errors = Debug::Instance()->GetErrorCount();
    bool steady = judged > 0 && climb <= ALLOWED_CLIMB;
    printf("soak: %d levels played, %d rounds judged, memory at most %+.1f %% against round 2, %d errors: %s\n",
           soak.plays, judged, climb, errors, steady && errors == 0 ? "pass" : "fail");
    EXPECT_GT(judged, 0) << "no third round was played whole: the soak needs more minutes";
    EXPECT_LE(climb, ALLOWED_CLIMB);
    EXPECT_EQ(errors, 0);
    for (const std::string& line : soak.game.Directory().LogLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

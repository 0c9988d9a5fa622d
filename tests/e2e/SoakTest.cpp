// The soak (scripts/soak MINUTES, never in CI): the game in this process plays the ten levels from its menu in
// a loop for the minutes of DUNMARROW_SOAK_MINUTES, and the resident memory is printed once a minute. After the
// first level has loaded, every reading stays within 5 % of the first one taken then, and the log holds no
// error line. A level with a route is played to its win; the others by an autopilot and left by the pause menu.
#include "engine/Debug.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/e2e/PlayDriver.h"

#if __has_include("tests/e2e/routes/LevelRoutes.h")
#include "tests/e2e/routes/LevelRoutes.h"
#define SOAK_PLAYS_ROUTES 1
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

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

// Reads the resident memory once a minute on a thread of its own, whatever the game is doing, and prints it.
class MemoryWatch
{
public:
    MemoryWatch() : thread([this] { Watch(); }) {}
    ~MemoryWatch() { Stop(); }

    // Takes a last reading and ends the thread.
    void Stop()
    {
        if (!thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }

    std::atomic<int> level{0}; // playing now; 0 before the first level has loaded
    std::atomic<int> plays{0};

    // After Stop: the first reading after the first level's load, and the largest change against it.
    double Baseline() const { return baseline; }
    double LargestChange() const { return largestChange; }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (int minute = 0;; minute++) {
            Read(minute);
            if (stopping || wake.wait_for(lock, std::chrono::minutes(1), [this] { return stopping; }))
                break;
        }
    }

    void Read(int minute)
    {
        double resident = ResidentMegabytes();
        char change[64] = "before the first level";
        if (level > 0 && baseline == 0.0)
            baseline = resident;
        if (baseline > 0.0) {
            double relative = resident / baseline - 1.0;
            largestChange = std::max(largestChange, std::abs(relative));
            snprintf(change, sizeof change, "%+.1f %% against the first reading in play", relative * 100.0);
        }
        printf("soak minute %d: resident %.1f MB (%s), level %d, %d levels played, %d errors\n", minute, resident,
               change, level.load(), plays.load(), Debug::Instance()->GetErrorCount());
        fflush(stdout);
    }

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    double baseline = 0.0;
    double largestChange = 0.0;
    std::thread thread;
};

class Soak
{
public:
    explicit Soak(int minutes) : end(Clock::now() + std::chrono::minutes(minutes)) {}

    bool Running() const { return Clock::now() < end && !game.HasQuit(); }

    // Plays the level from its start screen; true when it was won, and the menu goes on to the next level.
    bool Play(int level)
    {
        watch.level = level;
        watch.plays++;
#ifdef SOAK_PLAYS_ROUTES
        if (PlayLevel(level, driver))
            return true;
#endif
        if (GameWW2* play = GameWW2::Current(); play && play->IsAtStartScreen())
            driver.Begin();
        Autopilot();
        return false;
    }

    GameHarness game{"WW2Menu", DemoCopy{1}};
    PlayDriver driver{game};
    MemoryWatch watch;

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
    ASSERT_TRUE(MenuMoves::StartMission(soak.game, 1));
    for (int level = 1; soak.Running();) {
        bool won = soak.Play(level);
        int next = level % LAST_LEVEL + 1;
        if (won && next != 1) {
            // The won mission's advance starts the next level by itself.
            ASSERT_TRUE(MenuMoves::FramesUntil(
                soak.game, [next] { return GameWW2::Current() && GameWW2::Current()->GetLevelNumber() == next; },
                MENU_FRAMES))
                << "after level " << level;
        } else {
            if (GameWW2* play = GameWW2::Current(); play && !won && play->GetEndTimer() <= 0.0f) {
                ASSERT_TRUE(MenuMoves::LeaveMission(soak.game)) << "level " << level;
            }
            // A lost level goes back to the main menu by itself; the last one won shows the victory page.
            if (!MenuMoves::FramesUntil(soak.game, AtTheMainMenu, MENU_FRAMES))
                soak.game.Tap("Space");
            ASSERT_TRUE(MenuMoves::FramesUntil(soak.game, AtTheMainMenu, MENU_FRAMES)) << "after level " << level;
            ASSERT_TRUE(MenuMoves::StartMission(soak.game, next)) << "level " << next;
        }
        level = next;
    }
    soak.watch.Stop();
    double largest = soak.watch.LargestChange();
    printf("soak: %d levels played, resident memory within %.1f %% of %.1f MB, %d errors: %s\n",
           soak.watch.plays.load(), largest * 100.0, soak.watch.Baseline(), Debug::Instance()->GetErrorCount(),
           largest <= ALLOWED_CHANGE && Debug::Instance()->GetErrorCount() == 0 ? "pass" : "fail");
    EXPECT_LE(largest, ALLOWED_CHANGE);
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
    for (const std::string& line : soak.game.Directory().LogLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// A child of the running level 5 saves the game, the level settings and the options in a loop, alternating
// between two versions of each, and is killed from outside after a random delay: 50 times over, each file is
// then one of the two versions, byte for byte, and reads back through the game's own reader.
#include "engine/WW2Parameters.h"
#include "game/GameSettings.h"
#include "game/GameWW2.h"
#include "tests/e2e/PlayTest.h"
#include "tests/engine/Temporaries.h"
#include "tests/support/TestChild.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace
{

constexpr int KILLS = 50;

class KilledSaveTest : public PlayTest
{
protected:
    KilledSaveTest() : PlayTest("WW2", 5, RenderSize::Small) {}

    // Version 0 or 1 of everything the loop saves.
    static void SaveVersion(int version)
    {
        Play()->waypoint = 2 + version;
        GameSettings::Instance()->tankHitPoints[0] = 500.0f + version;
        WW2Parameters::Instance()->sfxVolume = 0.25f + 0.5f * version;
        Play()->SaveGame("Savegames\\quicksave.txt");
        Play()->SaveSettings("settings.txt");
        WW2Parameters::Instance()->Save("options.txt");
    }

    std::string Read(const char* name) const { return game.Directory().ReadFile(name); }
    static std::string VersionCase(int version) { return "version " + std::to_string(version); }
};

const char* const FILES[] = {"Savegames/quicksave.txt", "game/settings/level05/settings.txt", "options.txt"};

} // namespace

TEST_F(KilledSaveTest, EveryFileIsOneVersionOrTheOtherWholeAfterEachKill)
{
    // A child saves in the test's directory: one version, or both in turn until it is killed, telling the test when
    // its first save begins.
    if (const char* child = TestChild::Case()) {
        TestChild::Begin(game.Directory().Path());
        for (int version : {0, 1})
            if (VersionCase(version) == child) {
                SaveVersion(version);
                TestChild::Exit();
            }
        TestChild::SayReady();
        for (int version = 0;; version ^= 1)
            SaveVersion(version);
    }
    // How long one round of saves takes, then the two versions as a child that was not killed writes them: the
    // state of this process may hold what its earlier tests left.
    auto start = std::chrono::steady_clock::now();
    SaveVersion(1);
    SaveVersion(0);
    auto round = (std::chrono::steady_clock::now() - start) / 2;
    std::string versions[2][std::size(FILES)];
    for (int version : {1, 0}) {
        ASSERT_EQ(TestChild(VersionCase(version)).Wait(), 0) << version;
        for (size_t file = 0; file < std::size(FILES); file++)
            versions[version][file] = Read(FILES[file]);
    }
    for (size_t file = 0; file < std::size(FILES); file++)
        ASSERT_NE(versions[0][file], versions[1][file]) << FILES[file];

    std::mt19937 random(22);
    std::uniform_int_distribution<long> delay(0,
                                              std::chrono::duration_cast<std::chrono::microseconds>(round).count() * 3);
    int torn = 0; // kills that left a temporary file: the child was inside a replace
    for (int kill = 0; kill < KILLS; kill++) {
        for (const char* file : FILES)
            for (const std::string& left : TemporariesOf(game.Directory().Path() / file))
                std::filesystem::remove((game.Directory().Path() / file).parent_path() / left);
        TestChild child("saving until kill " + std::to_string(kill));
        ASSERT_TRUE(child.WaitUntilReady());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        child.Kill();
        int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill << ", status " << status;
        for (size_t file = 0; file < std::size(FILES); file++) {
            std::string bytes = Read(FILES[file]);
            EXPECT_TRUE(bytes == versions[0][file] || bytes == versions[1][file])
                << FILES[file] << " after kill " << kill << " is neither version (" << bytes.size() << " bytes)";
            if (!TemporariesOf(game.Directory().Path() / FILES[file]).empty())
                torn++;
        }
    }
    EXPECT_GT(torn, 0) << "no kill fell inside a save";

    // What the last kill left reads back: the options through their reader, the savegame through the level.
    WW2Parameters options;
    options.Load("options.txt");
    EXPECT_TRUE(options.sfxVolume == 0.25f || options.sfxVolume == 0.75f) << options.sfxVolume;
    Play()->waypoint = 9;
    ASSERT_TRUE(Play()->LoadGame("Savegames\\quicksave.txt"));
    EXPECT_TRUE(Play()->waypoint == 2 || Play()->waypoint == 3) << Play()->waypoint;
}

// The real program playing a level of the demo game directory, as a subprocess.
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"

#include <gtest/gtest.h>

#include <fstream>

// The log's last line of Init starts with the timer's text.
constexpr const char* INIT_ENDED = "PERFORMANCE TIMER: komplette init zeit:";

TEST(PlayStateProcess, TermAfterTheLevelLoadedShutsDownInOrderWith123)
{
    GameDirectory directory("WW2", DemoCopy{5});
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    // Both lines are awaited before the signal, so that the shutdown starts from a loaded level
    // and not from the middle of Init.
    ASSERT_TRUE(WaitForLogLine(directory, "  Player Control"));
    ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
    // Read after Wait, when the process has ended and its log is complete.
    EXPECT_TRUE(ContainsInOrder(directory.LogLines(),
                                {"MainProgram::Instance()->Exit()", "RenderWare::Instance()->Exit() ok"}));
    EXPECT_EQ(directory.ReadFile("log.txt").find("***ERROR"), std::string::npos);
}

namespace
{

// Replaces the whole config file. The temporary stream closes at the end of the statement, so the
// text is on disk before a process started afterwards reads it.
void Configure(const GameDirectory& directory, const std::string& projectPath, const std::string& level)
{
    std::ofstream(directory.Path() / "data" / "config.txt")
        << "Project WW2\r\nProjectPath " << projectPath << "\r\nlevel " << level << "\r\nfastLoading 0\r\n";
}

} // namespace

TEST(PlayStateProcess, ALevelTheGameDoesNotHavePlaysLevel5WithItsOwnDataAndAWarning)
{
    GameDirectory directory("WW2", DemoCopy{5});
    // Zero, a number too high, a negative one, no number at all, and one more than a 32-bit int
    // can hold.
    for (const char* level : {"0", "11", "-5", "abc", "2147483648"}) {
        Configure(directory, "game\\", level);
        // Without this, the autosave of the round before would satisfy the last check of this one.
        std::filesystem::remove(directory.Path() / "Savegames" / "autosave.txt");
        GameProcess game(DUNMARROW_EXECUTABLE, directory);
        ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED)) << level;
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(), 123) << level;
        std::string log = directory.ReadFile("log.txt");
        EXPECT_NE(log.find(": level 5 is played\n"), std::string::npos) << level;
        EXPECT_NE(log.find("game\\level05\\"), std::string::npos) << level;
        EXPECT_EQ(log.find("could not be loaded"), std::string::npos) << level;
        EXPECT_NE(directory.ReadFile("Savegames/autosave.txt").find("\nlevel: 5\n"), std::string::npos) << level;
    }
}

TEST(PlayStateProcess, ALevelWhoseWorldDidNotLoadKeepsTheAutosave)
{
    GameDirectory directory("WW2", DemoCopy{5});
    // Level 5 itself is valid here; it is the project path that leads to no data.
    Configure(directory, "nowhere\\", "5");
    // A text the game would not write itself, so that any overwriting shows in the final
    // comparison.
    std::ofstream(directory.Path() / "Savegames" / "autosave.txt") << "the player's autosave";
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
    int naming = 0;
    // Counts the lines that begin with the error mark and also name the world file; each match
    // adds 1. Exactly one is expected, so a repeated report fails as well as a missing one.
    for (const std::string& line : directory.LogLines())
        naming += line.rfind("***ERROR: ", 0) == 0 && line.find("level05\\objects\\level.bsp") != std::string::npos;
    EXPECT_EQ(naming, 1);
    EXPECT_NE(directory.ReadFile("log.txt").find("level 5 did not load: the autosave stays as it was"),
              std::string::npos);
    EXPECT_EQ(directory.ReadFile("Savegames/autosave.txt"), "the player's autosave");
}

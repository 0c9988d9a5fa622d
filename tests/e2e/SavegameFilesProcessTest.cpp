// The real program on files a player or another program left in its game directory: a link at the autosave's
// temporary name when a level starts, key codes outside the keys in the options.
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

// The log's last line of Init starts with the timer's text.
constexpr const char* INIT_ENDED = "PERFORMANCE TIMER: komplette init zeit:";

} // namespace

// Level 2 starts with a link from the autosave's temporary name to the first saved game: the saved game stays as
// it was, the autosave is a file of its own, and the removed link is logged.
TEST(SavegameFilesProcess, ALevelStartsAutosaveRemovesALinkAtItsTemporaryName)
{
    GameDirectory directory("WW2", DemoCopy{2});
    fs::path savegames = directory.Path() / "Savegames";
    fs::create_directories(savegames);
    std::ofstream(savegames / "savegame01.txt") << "the player's first save";
    fs::create_symlink("savegame01.txt", savegames / "autosave.txt.tmp");
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
    EXPECT_EQ(directory.ReadFile("Savegames/savegame01.txt"), "the player's first save");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(savegames / "autosave.txt")));
    EXPECT_NE(directory.ReadFile("Savegames/autosave.txt").find("\nlevel: 2\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(savegames / "autosave.txt.tmp")));
    EXPECT_NE(
        directory.ReadFile("log.txt").find(
            "FileUtil::ReplaceFile: <Savegames\\autosave.txt.tmp> was a link; it is removed, never written through"),
        std::string::npos);
}

// Each key code outside the keys is refused with a warning, like any option out of range, and the binding keeps
// its default, which the menu writes back.
TEST(SavegameFilesProcess, KeyCodesOutsideTheKeysAreRefusedAndWrittenBackAsTheDefaults)
{
    GameDirectory directory("WW2Menu", DemoCopy{1});
    std::ofstream(directory.Path() / "options.txt")
        << "\n---------- Dunmarrow ----------\n\nkey_0_0 2147483647\nkey_0_1 -2147483648\nkey_1_0 256\n"
           "key_1_1 65535\nkey_2_0 -5\n";
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLine(directory, "***WARNING: WW2Parameters: key_2_0 -5 is out of range, using 39"));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
    std::string log = directory.ReadFile("log.txt");
    for (const char* line :
         {"key_0_0 2147483647 is out of range, using 38", "key_0_1 -2147483648 is out of range, using 69",
          "key_1_0 256 is out of range, using 40", "key_1_1 65535 is out of range, using 68"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    std::string options = directory.ReadFile("options.txt");
    EXPECT_NE(options.find("\nkey_0_0 38\nkey_0_1 69\nkey_1_0 40\nkey_1_1 68\nkey_2_0 39\n"), std::string::npos)
        << options;
}

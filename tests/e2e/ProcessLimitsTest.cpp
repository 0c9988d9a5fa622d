// The real program where the process meets its limits: threads that cannot be made, the file-size limit, special
// files in the place of the files it reads, a cut archive, SIGHUP, and a shutdown that does not end.
#include "platform/os/ProcessSignals.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The level's load has ended.
const char* const LEVEL_LOADED = "PERFORMANCE TIMER: komplette init zeit:";
// The menu has loaded its pictures: its first frame follows.
const char* const MENU_READY = "Create New Texture: game\\menu\\slider2.bmp ";

bool LogLineStarts(const GameDirectory& directory, const std::string& start)
{
    for (const std::string& line : directory.LogLines())
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

// The preparation of a child that runs under a limit (soft and hard alike, in bytes).
std::function<void()> Limit(int resource, rlim_t bytes)
{
    return [resource, bytes] {
        rlimit limit{bytes, bytes};
        if (setrlimit(resource, &limit) != 0)
            _exit(96);
    };
}

} // namespace

// Under a limit on memory the mesh tree's threads cannot all be made: their work runs on the threads there are.
TEST(ProcessLimits, ALevelLoadsWhereThreadsCannotBeMade)
{
    GameDirectory directory("WW2", DemoCopy{1});
    GameProcess game(DUNMARROW_EXECUTABLE, directory, Limit(RLIMIT_AS, rlim_t(600) << 20));
    ASSERT_TRUE(WaitForLogLineStart(directory, LEVEL_LOADED)) << directory.ReadFile("stderr.txt");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123) << directory.ReadFile("stderr.txt");
}

// A log at the file-size limit stops growing with one line on standard error, and the game goes on.
TEST(ProcessLimits, TheLogStopsAtTheFileSizeLimitAndTheGameGoesOn)
{
    constexpr rlim_t LIMIT = 20 * 1024;
    GameDirectory directory("WW2", DemoCopy{1});
    GameProcess game(DUNMARROW_EXECUTABLE, directory, Limit(RLIMIT_FSIZE, LIMIT));
    auto stopped = [&] { return directory.ReadFile("stderr.txt").find("the log stops here") != std::string::npos; };
    for (auto end = std::chrono::steady_clock::now() + PROGRAM_PATIENCE; !stopped();) {
        ASSERT_LT(std::chrono::steady_clock::now(), end);
        ASSERT_EQ(game.Wait(10ms), -1) << directory.ReadFile("stderr.txt");
    }
    // The shutdown's lines are written past the limit too.
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123) << directory.ReadFile("stderr.txt");
    EXPECT_LE(fs::file_size(directory.Path() / "log.txt"), LIMIT);
    std::string stderrText = directory.ReadFile("stderr.txt");
    size_t first = stderrText.find("the log stops here");
    EXPECT_EQ(stderrText.find("the log stops here", first + 1), std::string::npos) << stderrText;
}

// A FIFO in the place of a file the start reads is refused without waiting for its other end; with the archive
// refused the start ends as without one. One in the log's first place is removed, and the log is made there.
TEST(ProcessLimits, AFifoInPlaceOfAFileIsRefusedAndTheStartGoesOn)
{
    const struct {
        const char* file;
        int status;
        const char* log;
    } cases[] = {{"options.txt", 123, "log.txt"},
                 {"data/config.txt", 3, "log.txt"},
                 {"data/data.dat", 1, "log.txt"},
                 {"source/game/log.txt", 123, "source/game/log.txt"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        GameDirectory directory("WW2Menu", DemoCopy{1});
        fs::remove(directory.Path() / test.file);
        fs::create_directories((directory.Path() / test.file).parent_path());
        ASSERT_EQ(mkfifo((directory.Path() / test.file).c_str(), 0644), 0);
        GameProcess game(DUNMARROW_EXECUTABLE, directory);
        if (test.status == 123) {
            auto ready = [&] { return directory.ReadFile(test.log).find(MENU_READY) != std::string::npos; };
            for (auto end = std::chrono::steady_clock::now() + PROGRAM_PATIENCE; !ready();) {
                ASSERT_LT(std::chrono::steady_clock::now(), end);
                ASSERT_EQ(game.Wait(10ms), -1) << directory.ReadFile("stderr.txt");
            }
            game.Signal(SIGTERM);
        }
        EXPECT_EQ(game.Wait(), test.status) << directory.ReadFile("stderr.txt");
        EXPECT_TRUE(fs::is_regular_file(directory.Path() / test.log));
        if (std::string(test.file) == "options.txt") {
            EXPECT_TRUE(LogLineStarts(directory, "***ERROR: WW2Parameters::Load: <options.txt> cannot be read"));
        }
        if (test.status == 1) {
            EXPECT_EQ(directory.LogLines().back(), "***ERROR: could not open datafile data\\data.dat");
        }
    }
}

// An archive cut short, or one without entries, is refused as a missing one is.
TEST(ProcessLimits, ACutArchiveEndsTheStartAsAMissingOneDoes)
{
    std::string empty(64, '\0');
    for (const std::string& bytes : {std::string(), std::string(10, 'x'), std::string(63, '\0'), empty}) {
        SCOPED_TRACE(bytes.size());
        GameDirectory directory("WW2", DemoCopy{1});
        fs::remove(directory.Path() / "data" / "data.dat");
        std::ofstream(directory.Path() / "data" / "data.dat", std::ios::binary) << bytes;
        GameProcess game(DUNMARROW_EXECUTABLE, directory);
        EXPECT_EQ(game.Wait(), 1);
        EXPECT_EQ(directory.LogLines().back(), "***ERROR: could not open datafile data\\data.dat");
    }
}

// A NUL byte in a line of the configuration cuts that line there and is said, naming the file and the line: the
// project path before it holds, and the level loads its world.
TEST(ProcessLimits, ANulByteInTheConfigurationIsSaidAndTheLineReadUpToIt)
{
    GameDirectory directory("WW2", DemoCopy{1, RenderSize::Small});
    std::ofstream(directory.Path() / "data" / "config.txt", std::ios::binary)
        << std::string("Project WW2\r\nProjectPath game\\") + '\0' + "junk\r\nlevel 1\r\n";
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLineStart(directory, LEVEL_LOADED)) << directory.ReadFile("stderr.txt");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
    EXPECT_TRUE(LogLineStarts(
        directory, "***ERROR: Settings::Load: line 2 of <data\\config.txt> holds a NUL byte: it is read up to it"));
    for (const std::string& line : directory.LogLines())
        EXPECT_EQ(line.find("Failed to load file"), std::string::npos) << line;
}

// A closed terminal asks the game to close as SIGTERM does: the menu writes the options on its way out.
TEST(ProcessLimits, SighupShutsDownInOrder)
{
    GameDirectory directory("WW2Menu", DemoCopy{1});
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLine(directory, MENU_READY));
    game.Signal(SIGHUP);
    ASSERT_EQ(game.Wait(), 123);
    EXPECT_TRUE(ContainsInOrder(directory.LogLines(), {"RenderWindow: Exit", "AfxPostQuitMesage ok"}));
    EXPECT_NE(directory.ReadFile("options.txt").find("sfx volume 0.500000"), std::string::npos);
}

// A close signal that comes while the level loads stops the load between its steps, and the game shuts down.
TEST(ProcessLimits, ACloseSignalDuringTheLoadStopsIt)
{
    GameDirectory directory("WW2", DemoCopy{1});
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLineStart(directory, "Starting in directory "));
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(), 123);
    EXPECT_TRUE(LogLineStarts(directory, "***WARNING: GameWW2: the game is closing, the load of level 1 stops at"));
    EXPECT_FALSE(LogLineStarts(directory, LEVEL_LOADED));
}

// A shutdown that does not end within its time after the first SIGTERM ends the process with a line and a status
// of its own, whatever holds it up (here the probe's state, whose Exit never returns).
TEST(ProcessLimits, AShutdownThatDoesNotEndIsEndedAfterItsTime)
{
    GameDirectory directory("Probe");
    std::ofstream(directory.Path() / "exit-hangs");
    GameProcess game(PROBE_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLine(directory, "ProbeState::Update first"));
    auto start = std::chrono::steady_clock::now();
    game.Signal(SIGTERM);
    // A second SIGTERM while the shutdown hangs does not end the process sooner.
    ASSERT_TRUE(WaitForLogLine(directory, "MainProgram::Instance()->Exit()"));
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(), SHUTDOWN_OVERRAN_EXIT_CODE);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(SHUTDOWN_PATIENCE_SECONDS));
    std::string line = "***ERROR: the shutdown did not end within 15 s of the close signal: the process ends";
    EXPECT_EQ(directory.LogLines().back(), line);
    EXPECT_NE(directory.ReadFile("stderr.txt").find(line), std::string::npos);
}

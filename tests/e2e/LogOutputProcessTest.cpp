// Where the real program's log and standard error go when something other than a plain file stands at the log's
// name, when the log cannot be written at all, and when standard error is a closed pipe.
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const char* const PRECIOUS = "PRECIOUS USER DATA\n";
const char* const FIRST_UPDATE = "ProbeState::Update first";

std::string Errors(const GameDirectory& directory)
{
    return directory.ReadFile("stderr.txt");
}

// Waits until standard error holds the text; false after the program's patience.
bool WaitForErrors(const GameDirectory& directory, const std::string& text)
{
    for (auto end = std::chrono::steady_clock::now() + PROGRAM_PATIENCE; std::chrono::steady_clock::now() < end;) {
        if (Errors(directory).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Whether the process holds the archive open, which it opens right after the log and its banner.
bool HoldsTheArchive(pid_t pid)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (fs::read_symlink(entry.path(), error).filename() == "data.dat")
            return true;
    return false;
}

class LogOutputProcess : public testing::Test
{
protected:
    void SetUp() override { std::ofstream(outside / "precious.txt", std::ios::binary) << PRECIOUS; }

    std::string Outside(const char* name) const { return (outside / name).string(); }

    TempDirectory temporary{"dunmarrow-outside"};
    const fs::path& outside = temporary.Path();
};

} // namespace

// Whatever stands at log.txt when the game starts that is not a plain file of one name is removed and said on
// standard error, and the log is made new in its place; a directory stays and the log stops. No file outside the
// game directory is written, made or emptied.
TEST_F(LogOutputProcess, NothingAtTheLogsNameLeadsTheLogOutOfTheGameDirectory)
{
    std::string precious = Outside("precious.txt");
    std::string dangling = Outside("made.txt");
    const struct {
        const char* name;
        std::function<void()> place; // runs in the game's directory
        const char* said;
    } cases[] = {
        {"a link to a file outside", [&] { symlink(precious.c_str(), "log.txt"); }, "was a link; it is removed"},
        {"a dangling link", [&] { symlink(dangling.c_str(), "log.txt"); }, "was a link; it is removed"},
        {"a hard link to a file outside", [&] { link(precious.c_str(), "log.txt"); }, "was a hard link; it is removed"},
        {"a FIFO", [] { mkfifo("log.txt", 0644); }, "was a FIFO; it is removed"},
        {"a directory", [] { mkdir("log.txt", 0755); }, "cannot be created (Is a directory): the log stops here"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        GameDirectory directory("Probe");
        GameProcess game(PROBE_EXECUTABLE, directory, test.place);
        bool directoryCase = std::string(test.name) == "a directory";
        if (directoryCase)
            ASSERT_TRUE(WaitForErrors(directory, test.said)) << Errors(directory);
        else
            ASSERT_TRUE(WaitForLogLine(directory, FIRST_UPDATE)) << Errors(directory);
        game.Signal(SIGTERM);
        ASSERT_EQ(game.Wait(), 123) << Errors(directory);
        EXPECT_NE(Errors(directory).find("log: <log.txt> " + std::string(test.said)), std::string::npos)
            << Errors(directory);
        EXPECT_EQ(ReadFile(precious), PRECIOUS);
        EXPECT_FALSE(fs::exists(fs::symlink_status(dangling)));
        struct stat log = {};
        ASSERT_EQ(lstat((directory.Path() / "log.txt").c_str(), &log), 0);
        if (directoryCase) {
            EXPECT_TRUE(S_ISDIR(log.st_mode));
            continue;
        }
        EXPECT_TRUE(S_ISREG(log.st_mode));
        EXPECT_EQ(log.st_nlink, 1u);
        EXPECT_EQ(directory.LogLines().back(), "AfxPostQuitMesage ok");
    }
}

// A link or a socket put at log.txt while the game runs is never written through: the log stops with a line on
// standard error that names what it found, and the game shuts down as always.
TEST_F(LogOutputProcess, ALinkOrASocketPutAtTheLogDuringTheRunStopsTheLog)
{
    const struct {
        const char* kind;
        void (*plant)(const fs::path& log, const fs::path& outside);
    } cases[] = {
        {"a link",
         [](const fs::path& log, const fs::path& outside) { fs::create_symlink(outside / "precious.txt", log); }},
        {"a socket",
         [](const fs::path& log, const fs::path&) {
             sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             ASSERT_LT(log.string().size(), sizeof(address.sun_path));
             strcpy(address.sun_path, log.c_str());
             int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
             close(listening);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        GameDirectory directory("Probe");
        GameProcess game(PROBE_EXECUTABLE, directory);
        ASSERT_TRUE(WaitForLogLine(directory, FIRST_UPDATE)) << Errors(directory);
        fs::path log = directory.Path() / "log.txt";
        fs::remove(log);
        c.plant(log, outside);
        game.Signal(SIGTERM);
        ASSERT_EQ(game.Wait(), 123) << Errors(directory);
        EXPECT_EQ(ReadFile(outside / "precious.txt"), PRECIOUS);
        EXPECT_NE(Errors(directory).find(std::string("log: <log.txt> is now ") + c.kind +
                                         ", never written through: the log stops here"),
                  std::string::npos)
            << Errors(directory);
    }
}

// Standard error a pipe that nobody reads: the first line there (the log cannot be made) is lost, and the game
// goes on to open its archive and shuts down on SIGTERM as always.
TEST_F(LogOutputProcess, AClosedPipeBehindStandardErrorLosesALineNotTheGame)
{
    GameDirectory directory("Probe");
    GameProcess game(PROBE_EXECUTABLE, directory, [] {
        mkdir("log.txt", 0755);
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], STDERR_FILENO) < 0)
            _exit(96);
        close(ends[0]);
        close(ends[1]);
    });
    for (auto end = std::chrono::steady_clock::now() + PROGRAM_PATIENCE; !HoldsTheArchive(game.Pid());) {
        ASSERT_LT(std::chrono::steady_clock::now(), end);
        ASSERT_EQ(game.Wait(10ms), -1) << "the game ended at its first line on standard error";
    }
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
}

// SIGPIPE, as a closed pipe sends it, ends nothing: the running game goes on and shuts down on SIGTERM in order.
TEST_F(LogOutputProcess, SigpipeDoesNotEndTheGame)
{
    GameDirectory directory("Probe");
    GameProcess game(PROBE_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLine(directory, FIRST_UPDATE)) << Errors(directory);
    game.Signal(SIGPIPE);
    EXPECT_EQ(game.Wait(500ms), -1);
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(), 123);
    EXPECT_EQ(directory.LogLines().back(), "AfxPostQuitMesage ok");
}

// Where the log cannot be written, its errors still reach standard error: a savegame that a read-only Savegames
// folder refuses says why there. Needs the right to mount, which a root test run has; skipped otherwise.
TEST_F(LogOutputProcess, WithoutALogAFailedSaveSaysWhyOnStandardError)
{
    GameDirectory directory("WW2", DemoCopy{1, RenderSize::Small});
    fs::path savegames = directory.Path() / "Savegames";
    if (mount("tmpfs", savegames.c_str(), "tmpfs", MS_RDONLY, "size=1m") != 0)
        GTEST_SKIP() << "no right to mount a small file system";
    GameProcess game(DUNMARROW_EXECUTABLE, directory, [] { mkdir("log.txt", 0755); });
    bool said = WaitForErrors(directory,
                              "could not create a temporary file for <Savegames\\autosave.txt>: Read-only file system");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123) << Errors(directory);
    umount2(savegames.c_str(), MNT_DETACH);
    EXPECT_TRUE(said) << Errors(directory);
    EXPECT_NE(Errors(directory).find("***ERROR: could not write the savegame <Savegames\\autosave.txt>"),
              std::string::npos)
        << Errors(directory);
}

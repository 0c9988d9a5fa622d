// The real program on file systems that refuse what the saves rely on: a preloaded shim makes flock and rename
// fail (or crawl) on the Savegames folder's files, as a network home without its lock service, a FUSE file
// system or a failing disk does. F7 goes to the program on a virtual display; those tests are skipped where
// Xvfb or xdotool is not installed.
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"
#include "tests/engine/Temporaries.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* INIT_ENDED = "PERFORMANCE TIMER: komplette init zeit:";
constexpr size_t PICTURE_SIZE = 307254;

// The program's environment in the child: the shim and its rules.
std::function<void()> WithFaults(const std::string& faults)
{
    return [faults] {
        setenv("LD_PRELOAD", FAULT_SHIM, 1);
        // A sanitizer build's runtime is preloaded after the shim: it asks to be first, which here it need not.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        setenv("DUNMARROW_FAULTS", faults.c_str(), 1);
        // The frames are drawn on the main thread, whose running time tells a frozen game.
        setenv("LP_NUM_THREADS", "0", 1);
    };
}

// A key held long enough for a frame of the program on display to see it.
void Press(const std::string& display, const char* key)
{
    std::string xdotool = "DISPLAY=" + display + " xdotool ";
    std::system((xdotool + "keydown " + key + " 2>/dev/null").c_str());
    std::this_thread::sleep_for(300ms);
    std::system((xdotool + "keyup " + key + " 2>/dev/null").c_str());
}

// Level 2 of the demo game in a directory of its own, run with the faults given, on a virtual display when the
// test presses keys.
class HostileFilesProcess : public testing::Test
{
protected:
    HostileFilesProcess() : directory("WW2", DemoCopy{2, RenderSize::Small}) {}

    fs::path Savegames() const { return directory.Path() / "Savegames"; }

    // Starts the program and waits for its level's Init to end; on a display when keys are to be pressed.
    void Start(const std::string& faults, bool onDisplay)
    {
        if (onDisplay) {
            if (!HasCommand("xdotool"))
                GTEST_SKIP() << "no xdotool to press keys with";
            display.emplace();
            if (!display->IsUp())
                GTEST_SKIP() << "no Xvfb for the game";
            DisplayEnvironment environment(display->Name());
            game.emplace(DUNMARROW_EXECUTABLE, directory, WithFaults(faults));
        } else {
            game.emplace(DUNMARROW_EXECUTABLE, directory, WithFaults(faults));
        }
        ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED));
    }

    void Stop()
    {
        game->Signal(SIGTERM);
        EXPECT_EQ(game->Wait(), 123);
    }

    // Waits until the test holds; false after the limit.
    template <typename Test> static bool WaitUntil(Test test, std::chrono::milliseconds limit = 60s)
    {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (test())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return test();
    }

    // True once the quicksave's picture is whole.
    bool HasQuicksave() const
    {
        std::error_code error;
        return fs::file_size(Savegames() / "quicksave.bmp", error) == PICTURE_SIZE;
    }

    void ExpectNoTemporaries(const char* name) const { EXPECT_TRUE(TemporariesOf(Savegames() / name).empty()) << name; }

    GameDirectory directory;
    std::optional<VirtualDisplay> display;
    std::optional<GameProcess> game;
};

// The clock ticks the program's main thread has run for.
long MainThreadTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i == 14)
            user = std::stol(field);
        if (i == 15)
            system = std::stol(field);
    }
    return user + system;
}

class LockRefusingFileSystem : public HostileFilesProcess, public testing::WithParamInterface<const char*>
{
};

} // namespace

// The level's autosave and an F7 both save whole where every lock of the Savegames folder is refused, and leave
// no temporary file behind.
TEST_P(LockRefusingFileSystem, SavesWorkAndLeaveNothingBehind)
{
    ASSERT_NO_FATAL_FAILURE(Start(std::string("flock:Savegames:") + GetParam(), true));
    Press(display->Name(), "space"); // past the start screen
    std::this_thread::sleep_for(1s);
    Press(display->Name(), "F7");
    EXPECT_TRUE(WaitUntil([this] { return HasQuicksave(); })) << directory.ReadFile("log.txt");
    Stop();
    EXPECT_NE(directory.ReadFile("Savegames/autosave.txt").find("\nlevel: 2\n"), std::string::npos);
    EXPECT_NE(directory.ReadFile("Savegames/quicksave.txt").find("\nlevel: 2\n"), std::string::npos);
    EXPECT_EQ(directory.ReadFile("Savegames/quicksave.bmp").size(), PICTURE_SIZE);
    for (const char* name : {"autosave.txt", "quicksave.txt", "quicksave.bmp"})
        ExpectNoTemporaries(name);
    std::string log = directory.ReadFile("log.txt");
    EXPECT_EQ(log.find("***ERROR"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Refusals, LockRefusingFileSystem, testing::Values("ENOLCK", "EOPNOTSUPP", "ENOSYS"));

class UnrenamedPicture : public HostileFilesProcess, public testing::WithParamInterface<const char*>
{
};

// The old quicksave is a pair; F7's picture cannot be renamed into place (EIO): the savegame renamed before it
// is put back, so the old pair stays a pair, the save is said to have failed and nothing is left behind; also
// on a file system without hard links, where the old files move aside.
TEST_P(UnrenamedPicture, AQuicksaveWhosePictureCannotBeRenamedKeepsTheOldPair)
{
    fs::create_directories(Savegames());
    std::ofstream(Savegames() / "quicksave.txt") << "the old save";
    std::ofstream(Savegames() / "quicksave.bmp") << "the old picture";
    ASSERT_NO_FATAL_FAILURE(Start(GetParam(), true));
    Press(display->Name(), "space");
    std::this_thread::sleep_for(1s);
    Press(display->Name(), "F7");
    EXPECT_TRUE(WaitUntil([this] {
        return directory.ReadFile("log.txt").find("could not write the savegame <Savegames\\quicksave.txt>") !=
               std::string::npos;
    })) << directory.ReadFile("log.txt");
    Stop();
    EXPECT_EQ(directory.ReadFile("Savegames/quicksave.txt"), "the old save");
    EXPECT_EQ(directory.ReadFile("Savegames/quicksave.bmp"), "the old picture");
    ExpectNoTemporaries("quicksave.txt");
    ExpectNoTemporaries("quicksave.bmp");
    EXPECT_NE(directory.ReadFile("log.txt").find("could not rename <Savegames\\quicksave.bmp."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Disks, UnrenamedPicture,
                         testing::Values("rename:quicksave.bmp$:EIO*1",
                                         "rename:quicksave.bmp$:EIO*1;link:Savegames:EPERM"));

// Every rename into the quicksave's place takes 8 s, as in a slow network folder: the game goes on drawing its
// frames meanwhile, and the pair is whole in the end.
TEST_F(HostileFilesProcess, ASlowQuicksaveRenameNeverStallsTheFrames)
{
    ASSERT_NO_FATAL_FAILURE(Start("rename:quicksave:delay=8000", true));
    Press(display->Name(), "space");
    std::this_thread::sleep_for(1s);
    Press(display->Name(), "F7");
    std::this_thread::sleep_for(1s);
    // The main thread draws the frames (LP_NUM_THREADS=0): a frozen one sleeps in the rename.
    long before = MainThreadTicks(game->Pid());
    std::this_thread::sleep_for(3s);
    long ran = MainThreadTicks(game->Pid()) - before;
    EXPECT_GT(ran, 30) << "the main thread ran " << ran << " ticks of 300";
    EXPECT_TRUE(WaitUntil([this] { return HasQuicksave(); }));
    Stop();
    EXPECT_NE(directory.ReadFile("Savegames/quicksave.txt").find("\nlevel: 2\n"), std::string::npos);
    ExpectNoTemporaries("quicksave.txt");
    ExpectNoTemporaries("quicksave.bmp");
}

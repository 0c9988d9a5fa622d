// The real program, run as a subprocess in a temporary game directory.
#include "tests/e2e/GameDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;

// A started program whose standard error goes to "stderr.txt" in its game directory.
class GameProcess
{
public:
    GameProcess(const char* executable, const GameDirectory& directory)
    {
        std::string errors = (directory.Path() / "stderr.txt").string();
        pid = fork();
        if (pid == 0) {
            int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || dup2(file, STDERR_FILENO) < 0 || chdir(directory.Path().c_str()) != 0)
                _exit(97);
            execl(executable, executable, static_cast<char*>(nullptr));
            _exit(98);
        }
    }

    ~GameProcess()
    {
        if (pid > 0 && status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // The exit status, or -1 when the program neither exited nor ended within the time.
    int Wait(std::chrono::milliseconds limit = 60s)
    {
        for (auto end = std::chrono::steady_clock::now() + limit; status < 0;) {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else if (std::chrono::steady_clock::now() > end)
                break;
            else
                std::this_thread::sleep_for(10ms);
        }
        return status;
    }

    void Signal(int signal) const { kill(pid, signal); }

private:
    pid_t pid = -1;
    int status = -1;
};

// Waits until the log holds the line; false after the time.
bool WaitForLogLine(const GameDirectory& directory, const std::string& line, std::chrono::milliseconds limit = 60s)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        for (const std::string& logged : directory.LogLines())
            if (logged == line)
                return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

void ExpectBanner(const GameDirectory& directory)
{
    std::string start = std::filesystem::canonical(directory.Path()).string();
    const std::vector<std::string> patterns = {
        "-{51}",
        "Veskaline: Dunmarrow",
        "-{51}",
        "Build: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}",
        "Version 1\\.01",
        "",
        "Started at: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}",
        "Windows version: [0-9a-f]+\\.[0-9a-f]{2,} build [0-9a-f]{4,}",
        "Starting in directory " + std::regex_replace(start, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") + "\\\\",
        "Vendor Name: .*",
        "CPU Model: .*",
        "  Support for MMX: (Yes|No)",
        "  Support for SSE: (Yes|No)",
        "  Support for SSE2: (Yes|No)",
        "  Support for 3DNOW: (Yes|No)",
        "  OS Support for MMX: (Yes|No)",
        "  OS Support for SSE: (Yes|No)",
        "  OS Support for SSE2: (Yes|No)",
        "  OS Support for 3DNOW: (Yes|No)",
        "",
    };
    std::vector<std::string> lines = directory.LogLines();
    ASSERT_GE(lines.size(), patterns.size());
    for (size_t i = 0; i < patterns.size(); i++)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << "line " << i << ": " << lines[i];
}

} // namespace

TEST(StartupProcess, AnUnknownProjectShowsBothBoxesAndEndsWithStatus3)
{
    GameDirectory directory("Nowhere");
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_EQ(game.Wait(), 3);
    ExpectBanner(directory);
    std::string errors = directory.ReadFile("stderr.txt");
    size_t factory = errors.find("Factory: could not create\n\"GameNowhere\"");
    size_t unknown = errors.find("MainProgram::SetGame Unknown Project <GameNowhere>");
    EXPECT_NE(factory, std::string::npos) << errors;
    EXPECT_NE(unknown, std::string::npos) << errors;
    EXPECT_LT(factory, unknown);
    EXPECT_TRUE(ContainsInOrder(directory.LogLines(), {"Factory: could not create", "\"GameNowhere\"",
                                                       "MainProgram::SetGame Unknown Project <GameNowhere>"}));
}

TEST(StartupProcess, WithoutTheArchiveTheProgramEndsWithStatus1)
{
    GameDirectory directory("WW2Menu", false);
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_EQ(game.Wait(), 1);
    ExpectBanner(directory);
    std::vector<std::string> lines = directory.LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "***ERROR: could not open datafile data\\data.dat");
}

TEST(StartupProcess, SigtermShutsDownInOrderWithExitCode123)
{
    GameDirectory directory("Probe");
    GameProcess game(PROBE_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLine(directory, "ProbeState::Update first"));
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(), 123);
    ExpectBanner(directory);
    std::vector<std::string> lines = directory.LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ProbeState::Init"), 1);
    EXPECT_TRUE(ContainsInOrder(lines, {
                                           "ProbeState::Init",
                                           "ProbeState::Update first",
                                           "RenderWindow: Exit",
                                           "MainProgram::Instance()->Exit()",
                                           "ProbeState::Exit",
                                           "MainProgram::Instance()->Exit() ok",
                                           "InputController::Instance()->Exit() ok",
                                           "renderWindow.Destroy() ",
                                           "RenderWindow Destroy",
                                           "SoundEngine::Instance()->Clear()",
                                           "SampleManager::Instance()->RemoveAllSamples()",
                                           "SoundEngine::Instance()->Exit()",
                                           "SampleManager::Instance()->Exit()",
                                           "RenderWare::Instance()->Exit()",
                                           "RenderWare exited gracefully.",
                                           "RenderWare::Instance()->Exit() ok",
                                           "renderWindow.Destroy() ok",
                                           "RenderWindow: Exit 2",
                                           "",
                                           "AfxPostQuitMesage",
                                           "AfxPostQuitMesage ok",
                                       }));
    EXPECT_EQ(lines.back(), "AfxPostQuitMesage ok");
}

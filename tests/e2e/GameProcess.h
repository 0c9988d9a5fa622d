#pragma once

#include "tests/support/GameDirectory.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// How long a wait for the program gives up after: far beyond what a start-up and a level load take, so that
// a loaded machine only makes the test slower; CTest's timeout of the test is longer still.
constexpr std::chrono::minutes PROGRAM_PATIENCE(5);

// A started program whose standard error goes to "stderr.txt" in its game directory. The log of a run before
// is removed first: its lines must not answer a wait for this run's, which would signal the program before it
// has even started. The preparation, when there is one, runs in the child just before the program starts (limits).
class GameProcess
{
public:
    GameProcess(const char* executable, const GameDirectory& directory, const std::function<void()>& prepare = {})
    {
        std::filesystem::remove(directory.Path() / "log.txt");
        std::string errors = (directory.Path() / "stderr.txt").string();
        pid = fork();
        if (pid == 0) {
            int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || dup2(file, STDERR_FILENO) < 0 || chdir(directory.Path().c_str()) != 0)
                _exit(97);
            if (prepare)
                prepare();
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
    int Wait(std::chrono::milliseconds limit = PROGRAM_PATIENCE)
    {
        for (auto end = std::chrono::steady_clock::now() + limit; status < 0;) {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else if (std::chrono::steady_clock::now() > end)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status;
    }

    // Nothing when the program did not start (a pid of -1 would signal every process of the user) or was reaped.
    void Signal(int signal) const
    {
        if (pid > 0 && status < 0)
            kill(pid, signal);
    }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int status = -1;
};

// Waits until a line of the log passes the test; false after the time.
template <typename LineTest>
bool WaitForLog(const GameDirectory& directory, LineTest test, std::chrono::milliseconds limit = PROGRAM_PATIENCE)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        for (const std::string& logged : directory.LogLines())
            if (test(logged))
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits until the log holds the line; false after the time.
inline bool WaitForLogLine(const GameDirectory& directory, const std::string& line,
                           std::chrono::milliseconds limit = PROGRAM_PATIENCE)
{
    return WaitForLog(
        directory, [&line](const std::string& logged) { return logged == line; }, limit);
}

// Waits until a line of the log starts with the text; false after the program's patience.
inline bool WaitForLogLineStart(const GameDirectory& directory, const std::string& start)
{
    return WaitForLog(directory, [&start](const std::string& logged) { return logged.rfind(start, 0) == 0; });
}

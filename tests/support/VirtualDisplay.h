#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

inline bool HasCommand(const char* command)
{
    return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

// True while the process runs (a zombie has ended).
inline bool IsLive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    return std::getline(stat, line) && line.rfind(')') != std::string::npos && line[line.rfind(')') + 2] != 'Z';
}

// True once the process has ended, false when it still runs after the limit.
inline bool EndsWithin(pid_t pid, std::chrono::milliseconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; IsLive(pid);) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// An X server of its own for the program; the tests that need one are skipped where Xvfb is not installed.
class VirtualDisplay
{
public:
    // Far beyond what a server's start and end take on a loaded machine.
    static constexpr std::chrono::minutes PATIENCE{5};

    VirtualDisplay()
    {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
            return;
        int ready[2];
        if (pipe(ready) != 0)
            return;
        // Made before the fork: the child of a threaded process calls nothing that may take a lock.
        std::string fd = std::to_string(ready[1]);
        server = fork();
        if (server == 0) {
            close(ready[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(98);
        }
        close(ready[1]);
        // The server writes the number and its line end apart, and a write to a closed pipe ends it: read on
        // to the line end.
        std::string number;
        char c = 0;
        pollfd wait = {ready[0], POLLIN, 0};
        while (poll(&wait, 1, int(std::chrono::milliseconds(PATIENCE).count())) == 1 && read(ready[0], &c, 1) == 1 &&
               c != '\n')
            number += c;
        close(ready[0]);
        if (c == '\n' && !number.empty())
            name = ":" + number;
    }

    ~VirtualDisplay()
    {
        if (server > 0) {
            kill(server, SIGTERM);
            if (!EndsWithin(server, PATIENCE))
                kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }

    bool IsUp() const { return !name.empty(); }
    const std::string& Name() const { return name; }

private:
    pid_t server = -1;
    std::string name;
};

// The environment a started program sees: a real display in place of the headless driver.
class DisplayEnvironment
{
public:
    explicit DisplayEnvironment(const std::string& display)
    {
        Keep("DISPLAY");
        Keep("SDL_VIDEODRIVER");
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
    }

    ~DisplayEnvironment()
    {
        for (const auto& [name, value] : kept)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    void Keep(const char* name)
    {
        const char* value = std::getenv(name);
        kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

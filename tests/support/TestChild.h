#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A test's child: this test program started again for the running test alone, to run one case of it. It is a
// fresh process, never a fork of this one: a fork keeps only the forking thread, and a lock that another thread
// (the sound device's, a background write's, the sanitizer's) held at that moment stays held in the child for
// ever. The child runs the test's fixture as this process did; the test asks Case() first and, in a child, calls
// Begin(), runs that case and ends with Exit(). Every wait on a child is bounded, and one that runs out fails the test,
// naming the case and what it waited for.
class TestChild
{
public:
    // Far beyond what the fixture's start and a case take on a loaded machine; CTest's timeout is longer still.
    static constexpr std::chrono::minutes PATIENCE{3};

    // The case this process runs as a child; null in the test's own process.
    static const char* Case() { return std::getenv(CASE); }

    // In the child, before its case: ends with the test's process, works on in the directory that process was in
    // when it started the child, and removes the fixture's own directory first, which a killed child would leave.
    static void Begin(const std::filesystem::path& own)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != std::atoi(std::getenv(PARENT)))
            _exit(1); // the test's process ended before the request
        std::filesystem::current_path(std::getenv(DIRECTORY));
        std::filesystem::remove_all(own);
    }

    // In the child: tells the test's process, waiting in WaitUntilReady, that the case is under way.
    static void SayReady()
    {
        char byte = 'x';
        if (const char* ready = std::getenv(READY)) {
            EXPECT_EQ(write(std::atoi(ready), &byte, 1), 1);
        }
    }

    // In the child: ends it without the fixture's tear-down, whose directory is the test's; status 1 when a check
    // failed.
    [[noreturn]] static void Exit() { _exit(testing::Test::HasFailure() ? 1 : 0); }

    explicit TestChild(std::string caseName) : caseName(std::move(caseName))
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        std::vector<std::string> arguments = {program, filter, "--gtest_brief=1"};
        int pipe[2];
        if (pipe2(pipe, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe for the child for <" << this->caseName << ">";
            return;
        }
        ready = pipe[0];
        std::vector<std::string> environment = {std::string(CASE) + "=" + this->caseName,
                                                std::string(DIRECTORY) + "=" + std::filesystem::current_path().string(),
                                                std::string(READY) + "=" + std::to_string(pipe[1]),
                                                std::string(PARENT) + "=" + std::to_string(getpid())};
        for (char** variable = environ; *variable; variable++)
            if (!IsOurs(*variable))
                environment.push_back(*variable);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // A duplicate onto itself keeps the pipe's end open across the exec.
        posix_spawn_file_actions_adddup2(&actions, pipe[1], pipe[1]);
        // A group of its own: a close signal for the test's group (timeout's SIGTERM) is the test's, not the child's.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, Pointers(arguments).data(),
                                Pointers(environment).data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        if (error != 0) {
            pid = -1;
            ADD_FAILURE() << "the child for <" << this->caseName << "> did not start: " << strerror(error);
        }
    }

    ~TestChild()
    {
        if (pid > 0 && status < 0) {
            Kill();
            Wait();
        }
        if (ready >= 0)
            close(ready);
    }

    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    // True once the child said it is ready; false (and the test failed) when it ended first or the time ran out.
    bool WaitUntilReady()
    {
        pollfd wait = {ready, POLLIN, 0};
        int polled = pid > 0 ? poll(&wait, 1, int(std::chrono::milliseconds(PATIENCE).count())) : -1;
        char byte = 0;
        if (polled == 1 && read(ready, &byte, 1) == 1)
            return true;
        ADD_FAILURE() << "the child for <" << caseName << "> "
                      << (polled == 0 ? "was not ready within the time" : "ended before it was ready");
        return false;
    }

    // The child's wait status; -1 (and the test failed) when it did not end within the time.
    int Wait()
    {
        for (auto end = std::chrono::steady_clock::now() + PATIENCE; pid > 0 && status < 0;) {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid) {
                status = raw;
            } else if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the child for <" << caseName << "> did not end within the time";
                return -1;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return status;
    }

    void Kill() const { kill(pid, SIGKILL); }

private:
    static constexpr const char* CASE = "DUNMARROW_TEST_CHILD_CASE";
    static constexpr const char* DIRECTORY = "DUNMARROW_TEST_CHILD_DIRECTORY";
    static constexpr const char* READY = "DUNMARROW_TEST_CHILD_READY";
    static constexpr const char* PARENT = "DUNMARROW_TEST_CHILD_PARENT";

    static bool IsOurs(const std::string& variable)
    {
        for (const char* name : {CASE, DIRECTORY, READY, PARENT})
            if (variable.rfind(std::string(name) + "=", 0) == 0)
                return true;
        return false;
    }

    // The null-terminated list of the strings' characters that posix_spawn takes.
    static std::vector<char*> Pointers(std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (std::string& text : strings)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    std::string caseName;
    pid_t pid = -1;
    int status = -1;
    int ready = -1;
};

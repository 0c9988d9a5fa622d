#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// A test's child: this test program started again for the running test alone, to run one case of it. It is a
// fresh process, never a fork of this one: a fork keeps only the forking thread, and a lock that another thread
// (the sound device's, a background write's, the sanitizer's) held at that moment stays held in the child for
// ever. The child runs the test's fixture as this process did; the test asks Case() first and, in a child, calls
// Begin(), runs that case and ends with Exit(). Begin() tells the test's process through the child's pipe that
// the case began: a child that never said so (its filter found no test, the test passed its case by) ran nothing,
// and fails the test whatever its status. The child gets none of the test framework's variables
// (GTEST_...): its arguments alone say what it runs, not the test's shard or its report file. Every wait on a
// child blocks until its event or the bound, and one that runs out fails the test, naming the case and what it
// waited for.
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
        Say(BEGUN);
    }

    // In the child: tells the test's process, waiting in WaitUntilReady, that the case is under way.
    static void SayReady() { Say(READY_BYTE); }

    // In the child: ends it without the fixture's tear-down, whose directory is the test's; status 1 when a check
    // failed.
    [[noreturn]] static void Exit() { _exit(testing::Test::HasFailure() ? 1 : 0); }

    explicit TestChild(std::string caseName) : caseName(std::move(caseName))
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // Started through the link, which still reaches a program that a build has replaced meanwhile.
        std::string program = "/proc/self/exe";
        std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        std::vector<std::string> arguments = {std::filesystem::read_symlink(program).string(), filter,
                                              "--gtest_brief=1"};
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
            if (!IsOurs(*variable) && std::strncmp(*variable, "GTEST_", 6) != 0)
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
            return;
        }
        // The child's end makes it readable, so that a wait blocks with its bound.
        exited = int(syscall(SYS_pidfd_open, pid, 0));
        if (exited < 0)
            ADD_FAILURE() << "no descriptor for the child for <" << this->caseName << ">: " << strerror(errno);
    }

    ~TestChild()
    {
        if (pid > 0 && !reaped) {
            Kill();
            Reap();
        }
        for (int descriptor : {ready, exited})
            if (descriptor >= 0)
                close(descriptor);
    }

    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    // True once the child said it is ready; false (and the test failed) when it ended first or the time ran out.
    bool WaitUntilReady()
    {
        int polled = pid > 0 ? Poll(ready) : -1;
        char byte = 0;
        while (polled == 1 && Read(byte) && byte == BEGUN) {
            begun = true;
            polled = Poll(ready);
        }
        if (polled == 1 && byte == READY_BYTE)
            return true;
        ADD_FAILURE() << "the child for <" << caseName << "> "
                      << (polled == 0 ? "was not ready within the time" : "ended before it was ready");
        return false;
    }

    // The child's wait status; -1 (and the test failed) when it did not end within the time, could not be waited
    // for or never began its case.
    int Wait()
    {
        if (pid <= 0 || reaped)
            return status;
        if (Poll(exited) != 1) {
            ADD_FAILURE() << "the child for <" << caseName << "> did not end within the time";
            return -1;
        }
        if (!Reap())
            ADD_FAILURE() << "the child for <" << caseName << "> could not be waited for: " << strerror(errno);
        // All it said is in the pipe now; a process it started may still hold the pipe open, so no wait for more.
        pollfd said = {ready, POLLIN, 0};
        for (char byte = 0; !begun && ready >= 0 && poll(&said, 1, 0) == 1 && Read(byte);)
            begun = byte == BEGUN;
        if (!begun) {
            ADD_FAILURE() << "the child for <" << caseName << "> ran no case (status " << status << ")";
            status = -1;
        }
        return status;
    }

    void Kill() const { Signal(SIGKILL); }
    // Nothing before a start or after the child was reaped, when its number may be another process's.
    void Signal(int signal) const
    {
        if (pid > 0 && !reaped)
            kill(pid, signal);
    }

private:
    static constexpr const char* CASE = "DUNMARROW_TEST_CHILD_CASE";
    static constexpr const char* DIRECTORY = "DUNMARROW_TEST_CHILD_DIRECTORY";
    static constexpr const char* READY = "DUNMARROW_TEST_CHILD_READY";
    static constexpr const char* PARENT = "DUNMARROW_TEST_CHILD_PARENT";
    // What the child says through its pipe: that its case began, and that it is under way.
    static constexpr char BEGUN = 'b';
    static constexpr char READY_BYTE = 'r';

    static void Say(char byte)
    {
        if (const char* ready = std::getenv(READY)) {
            ssize_t written;
            do
                written = write(std::atoi(ready), &byte, 1);
            while (written < 0 && errno == EINTR);
            EXPECT_EQ(written, 1);
        }
    }

    // One byte of what the child said; false at the end of the pipe or on an error.
    bool Read(char& byte) const
    {
        ssize_t got;
        do
            got = read(ready, &byte, 1);
        while (got < 0 && errno == EINTR);
        return got == 1;
    }

    static bool IsOurs(const std::string& variable)
    {
        for (const char* name : {CASE, DIRECTORY, READY, PARENT})
            if (variable.rfind(std::string(name) + "=", 0) == 0)
                return true;
        return false;
    }

    // 1 once the descriptor is readable, 0 when the time ran out first, -1 on an error (none for an invalid one).
    static int Poll(int descriptor)
    {
        if (descriptor < 0)
            return -1;
        auto end = std::chrono::steady_clock::now() + PATIENCE;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd wait = {descriptor, POLLIN, 0};
            int polled = poll(&wait, 1, int(std::max<long long>(left.count(), 0)));
            if (polled >= 0 || errno != EINTR)
                return polled;
        }
    }

    // Takes the ended child's status (waiting for it after a kill); false when there is none to take.
    bool Reap()
    {
        int raw = 0;
        pid_t ended;
        do
            ended = waitpid(pid, &raw, 0);
        while (ended < 0 && errno == EINTR);
        reaped = true;
        if (ended != pid)
            return false;
        status = raw;
        return true;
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
    int exited = -1;
    bool reaped = false;
    bool begun = false;
};

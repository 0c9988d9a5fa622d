// The test programs' main: a close signal from outside (a timeout's SIGTERM, a Ctrl-C) ends the program, failing
// the running case, also while a game the test started has its own close handler installed; the signals a test
// raises in the program itself still go to that game.

#include "platform/os/ProcessSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{

// The running case's name, kept where a signal handler can read it.
char runningCase[512];

class RunningCase : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo& test) override
    {
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        runningCase[0] = '\0';
        strncat(runningCase, name.c_str(), sizeof(runningCase) - 1);
    }

    void OnTestEnd(const testing::TestInfo&) override { runningCase[0] = '\0'; }
};

const char* SignalName(int signal)
{
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
}

// Says which case the signal ended, then ends the process by the signal itself once the handler returns (it is
// blocked while its handler runs), so that the caller sees how the program ended.
void EndBySignal(int signal)
{
    char line[sizeof(runningCase) + 100] = "\n[  FAILED  ] ";
    strcat(line, runningCase[0] ? runningCase : "(between the cases)");
    strcat(line, ": the test program was ended by ");
    strcat(line, SignalName(signal));
    strcat(line, "\n");
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line, strlen(line));
    std::signal(signal, SIG_DFL);
    raise(signal);
}

} // namespace

#ifdef __SANITIZE_ADDRESS__
// Under the address sanitizer no module is unloaded: the leak check at the end names a library's allocations only
// while the library is still there, and the graphics driver, loaded and unloaded with each test's renderer, would
// otherwise leave leaks of no known module that no suppression can name.
extern "C" int dlclose(void*)
{
    return 0;
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new RunningCase);
    SetOutsideCloseSignalHandler(EndBySignal);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, EndBySignal);
    return RUN_ALL_TESTS();
}

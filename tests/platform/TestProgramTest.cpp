// The test programs themselves: they end on a close signal from outside while a case runs the window system
// (whose close handler turns the program's own signals into a window's close), and a test's child runs its case
// whatever shard and report the test program was started with, and fails the test when it ran none.
#include "platform/os/OsWindow.h"
#include "tests/engine/TempDirectory.h"
#include "tests/support/TestChild.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{

class CloseSignalTest : public testing::TestWithParam<int>
{
};

TEST_P(CloseSignalTest, EndsTheTestProgramWhileTheWindowSystemRuns)
{
    if (TestChild::Case()) {
        TestChild::Begin({});
        // The child's line for the case it was ended in ("[  FAILED  ] ...") is what this test expects: kept
        // out of the test program's own output, where it would read as a failure.
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        ASSERT_TRUE(StartWindowSystem());
        TestChild::SayReady();
        // A signal the program took as a close request ends the wait early; the case then ends as passed.
        poll(nullptr, 0, 60000);
        TestChild::Exit();
    }
    TestChild child("closed from outside");
    ASSERT_TRUE(child.WaitUntilReady());
    child.Signal(GetParam());
    int status = child.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "status " << status;
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseSignalTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Int");
                         });

// The value of an environment variable, set for the scope and put back after it.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value) : name(name)
    {
        if (const char* before = std::getenv(name))
            previous = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

constexpr int CASE_RAN = 7;

// A shard that holds none of the child's one case, and a report file, given to the test program, are the
// test's: the child runs its case and writes no report.
TEST(TestChildTest, RunsItsCaseWhateverShardAndReportTheTestHas)
{
    if (TestChild::Case()) {
        TestChild::Begin({});
        _exit(CASE_RAN);
    }
    TempDirectory directory("test-child");
    std::filesystem::path report = directory.Path() / "report.xml";
    int status = -1;
    {
        ScopedVariable shards("GTEST_TOTAL_SHARDS", "3");
        ScopedVariable shard("GTEST_SHARD_INDEX", "2");
        ScopedVariable output("GTEST_OUTPUT", "xml:" + report.string());
        TestChild child("whatever the shard");
        status = child.Wait();
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == CASE_RAN) << "status " << status;
    EXPECT_FALSE(std::filesystem::exists(report));
}

// A child that ends well without beginning its case, as one whose filter found no test, fails the test; one that
// began it passes with its status.
TEST(TestChildTest, AChildThatRanNoCaseFailsTheTest)
{
    if (const char* child = TestChild::Case()) {
        if (std::string(child) == "the case") {
            TestChild::Begin({});
            TestChild::Exit();
        }
        _exit(0);
    }
    EXPECT_EQ(TestChild("the case").Wait(), 0);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(TestChild("no case").Wait(), -1), "<no case> ran no case (status 0)");
}

} // namespace

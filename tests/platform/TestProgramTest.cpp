// The test programs themselves: a test's child runs its case whatever shard and report the test program was
// started with.
#include "tests/engine/TempDirectory.h"
#include "tests/support/TestChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace
{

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

} // namespace

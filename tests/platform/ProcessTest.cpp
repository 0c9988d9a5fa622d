/*
 * Tests the current directory, process exit and web address functions against the real system. The
 * exit calls run in child processes, and the address goes to a small script that writes down what
 * it was given.
 */
#include "platform/os/Process.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/WebAddress.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{

namespace fs = std::filesystem;

TEST(CurrentDirectoryTest, SetThenGet)
{
    std::string start = GetCurrentDirectory();
    // The temporary folder may be reached through a link, so it is resolved first to match the
    // path read back.
    fs::path temporary = fs::canonical(fs::temp_directory_path());
    ASSERT_TRUE(SetCurrentDirectory(temporary.c_str()));
    EXPECT_EQ(GetCurrentDirectory(), temporary.string());
    EXPECT_FALSE(SetCurrentDirectory("/no/such/directory/here"));
    // The directory belongs to the whole process, so later tests need the old one back.
    ASSERT_TRUE(SetCurrentDirectory(start.c_str()));
}

TEST(ProcessTest, ExitCodes)
{
    EXPECT_EXIT(ExitProcess(123), testing::ExitedWithCode(123), "");
    EXPECT_EXIT(AbnormalEnd(3), testing::ExitedWithCode(3), "");
}

// The opener gets the address as its one argument, whatever characters a shell would act on.
TEST(WebAddressTest, AddressIsOneArgumentNeverAShellLine)
{
    TempDirectory temporary("web-test");
    const fs::path& folder = temporary.Path();
    ASSERT_FALSE(folder.empty());
    fs::path script = folder / "opener";
    fs::path output = folder / "arguments";
    // Written under another name and then moved, so the wait below can't find a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << output.string() << ".part'\nmv '"
                          << output.string() << ".part' '" << output.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    SetWebOpener(script.c_str());

    const char* address = "http://example.com/a b;touch pwned$(id)`x`";
    ASSERT_TRUE(OpenWebAddress(address));
    // The opener runs on its own; this waits at most 500 * 10 ms = 5 seconds.
    for (int wait = 0; wait < 500 && !fs::exists(output); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadFile(output), std::string("1|") + address);
    EXPECT_FALSE(fs::exists("pwned"));

    EXPECT_FALSE(OpenWebAddress("--help"));
    EXPECT_FALSE(OpenWebAddress(""));
    EXPECT_FALSE(OpenWebAddress("http://x/\nsecond line"));
    SetWebOpener(nullptr);
}

} // namespace

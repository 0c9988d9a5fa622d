// A message box on a display is a helper process beside the program: only its own status says it was shown and
// closed. Here the helper is a stand-in that cannot show its box, in a test child that has SIGCHLD ignored (as a
// launcher may leave it), so that the helper's status is lost: the text goes to standard error.
#include "platform/os/MessageBox.h"
#include "tests/support/TestChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The helper's place: beside the test program, where the program looks for it.
fs::path HelperPath()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / "dunmarrow-box";
}

TEST(MessageBoxTest, ABoxWhoseEndCannotBeWaitedForCountsAsNotShown)
{
    // In the test's directory, where its child works too.
    const fs::path errors = "message-box-errors.txt";
    if (TestChild::Case()) {
        TestChild::Begin({});
        unsetenv("SDL_VIDEODRIVER");
        setenv("DISPLAY", ":0", 1);
        signal(SIGCHLD, SIG_IGN);
        int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        dup2(file, STDERR_FILENO);
        ShowMessageBox("Caption", "the text");
        TestChild::Exit();
    }
    ASSERT_FALSE(fs::exists(HelperPath())) << "a helper of its own beside the test program";
    std::ofstream(HelperPath()) << "#!/bin/sh\nexit 1\n";
    fs::permissions(HelperPath(), fs::perms::owner_all);
    int status = TestChild("a box that fails").Wait();
    fs::remove(HelperPath());
    EXPECT_EQ(status, 0);
    std::ifstream file(errors);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    fs::remove(errors);
    EXPECT_NE(text.find("Caption: the text"), std::string::npos) << text;
}

} // namespace

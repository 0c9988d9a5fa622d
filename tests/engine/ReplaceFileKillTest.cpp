#include "engine/FileUtil.h"
#include "engine/WW2Parameters.h"
#include "tests/engine/FileTest.h"
#include "tests/engine/Temporaries.h"
#include "tests/support/TestChild.h"

#include <csignal>

namespace
{

using FileUtil::ReplaceMoment;

ReplaceMoment killAt = ReplaceMoment::BeforeFirstByte;

void KillAtTheMoment(const char* /*name*/, ReplaceMoment moment)
{
    if (moment == killAt)
        raise(SIGKILL);
}

// Options that differ from the defaults in one value.
WW2Parameters NewOptions()
{
    WW2Parameters options;
    options.sfxVolume = 0.25f;
    return options;
}

using ReplaceFileKillTest = FileTest;

// A process killed at any moment of a save leaves the old file whole until the rename and the new one
// whole after it. Each save removes the temporary file that the kill before it left.
TEST_F(ReplaceFileKillTest, AKilledSaveLeavesTheOldFileOrTheNewOneByteForByte)
{
    ASSERT_TRUE(WW2Parameters().Save("options.txt"));
    const std::string oldBytes = ReadLoose("options.txt");
    ASSERT_TRUE(NewOptions().Save("new.txt"));
    const std::string newBytes = ReadLoose("new.txt");
    ASSERT_NE(oldBytes, newBytes);

    struct Case {
        const char* what;
        ReplaceMoment moment;
        const std::string& left;
    };
    const Case cases[] = {
        {"before the first byte", ReplaceMoment::BeforeFirstByte, oldBytes},
        {"mid-file", ReplaceMoment::MidFile, oldBytes},
        {"before the rename", ReplaceMoment::BeforeRename, oldBytes},
        {"after the rename", ReplaceMoment::AfterRename, newBytes},
    };
    // A child saves the new options over "options.txt" in the test's directory and kills itself at the case's
    // moment of the replace.
    if (const char* child = TestChild::Case()) {
        for (const Case& test : cases)
            if (std::string(test.what) == child) {
                TestChild::Begin(directory);
                killAt = test.moment;
                FileUtil::SetReplaceHook(KillAtTheMoment);
                NewOptions().Save("options.txt");
            }
        TestChild::Exit();
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        WriteLoose("options.txt", oldBytes);
        int status = TestChild(test.what).Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        EXPECT_EQ(ReadLoose("options.txt"), test.left);
        // The killed writer's temporary file, and none of the kill before: its lock died with it.
        std::vector<std::string> left = TemporariesOf(directory / "options.txt");
        ASSERT_EQ(left.size(), test.moment == ReplaceMoment::AfterRename ? 0u : 1u);
        if (test.moment == ReplaceMoment::MidFile) {
            std::string part = ReadLoose(left.front());
            EXPECT_FALSE(part.empty());
            EXPECT_LT(part.size(), newBytes.size());
            EXPECT_EQ(newBytes.compare(0, part.size(), part), 0) << "the start of the new file";
        }
    }
}

} // namespace

#include "engine/DeferredLog.h"
#include "engine/FileUtil.h"
#include "tests/engine/FileTest.h"

#include <filesystem>
#include <thread>

namespace
{

using ReplaceGroupTest = FileTest;

} // namespace

// A background write while the main thread has a group open replaces its file at once, whatever becomes of the
// group; the group's own file waits for its commit.
TEST_F(ReplaceGroupTest, HoldsTheReplacesOfItsOwnThreadOnly)
{
    FileUtil::ReplaceGroup group;
    std::thread([] { FileUtil::WriteWholeFile("other.txt", "other", 5, DeferError); }).join();
    EXPECT_EQ(ReadLoose("other.txt"), "other");
    ASSERT_TRUE(FileUtil::WriteWholeFile("mine.txt", "mine", 4));
    EXPECT_FALSE(std::filesystem::exists(directory / "mine.txt"));
    ASSERT_TRUE(group.Commit());
    EXPECT_EQ(ReadLoose("mine.txt"), "mine");
}

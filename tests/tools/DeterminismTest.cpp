/*
 * Runs the data builder twice into two sibling folders of one temporary directory and compares the
 * results file by file. Each tree is read whole into a map keyed by the path below its own root,
 * so the same file has the same key in both.
 */
#include "tests/BuildPaths.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace
{

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).string()] = ReadFile(entry.path());
    }
    return files;
}

} // namespace

TEST(DataBuilderTest, TwoRunsWriteTheSameBytes)
{
    TempDirectory temporary("dunmarrow-builder");
    const std::filesystem::path& root = temporary.Path();
    ASSERT_FALSE(root.empty());
    std::string first = (root / "first").string();
    std::string second = (root / "second").string();
    ASSERT_EQ(system((std::string(DATABUILDER) + " " + first).c_str()), 0);
    ASSERT_EQ(system((std::string(DATABUILDER) + " " + second).c_str()), 0);
    std::map<std::string, std::string> a = ReadTree(first);
    std::map<std::string, std::string> b = ReadTree(second);
    // Two empty trees would also be equal.
    EXPECT_GT(a.size(), 10u);
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        // A plain truth check prints the file's name on a failure, not the bytes of both files.
        EXPECT_TRUE(bytes == other->second) << name;
    }
    // The loop finds files that the second run lacks; the equal count rules out extra ones.
    EXPECT_EQ(a.size(), b.size());
}

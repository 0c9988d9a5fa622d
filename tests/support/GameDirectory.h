#pragma once

#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The size the game renders at: that of the default options, which the pictures for a person to look at
// keep, or the smallest of the options' table, which a test that looks at no picture runs faster at.
enum class RenderSize { Default, Small };

// Asks for a copy of the demo game directory that the build wrote, its configuration naming the level.
struct DemoCopy {
    int level;
    RenderSize size = RenderSize::Default;
};

// A temporary game directory: a data archive of one entry written by the archive writer, or a copy of the demo
// game directory, and a configuration naming the project. Removed when destroyed.
class GameDirectory
{
public:
    explicit GameDirectory(const std::string& project, bool withArchive = true);
    GameDirectory(const std::string& project, DemoCopy demo);

    const std::filesystem::path& Path() const { return temporary.Path(); }
    // Read as the game reads a file: after the background write of it, if one is under way in this process.
    std::string ReadFile(const std::string& name) const;
    // The log's lines, without their line ends.
    std::vector<std::string> LogLines() const;

private:
    void WriteConfiguration(const std::string& project, int level);

    TempDirectory temporary{"dunmarrow-game"};
};

// Whether the wanted lines occur among the lines in this order, others possibly between them.
testing::AssertionResult ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted);

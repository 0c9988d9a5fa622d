#pragma once

#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A temporary game directory: an empty data archive written by the archive writer and a configuration
// naming the project. Removed when destroyed.
class GameDirectory
{
public:
    explicit GameDirectory(const std::string& project, bool withArchive = true);

    const std::filesystem::path& Path() const { return temporary.Path(); }
    std::string ReadFile(const std::string& name) const { return ::ReadFile(Path() / name); }
    // The log's lines, without their line ends.
    std::vector<std::string> LogLines() const;

private:
    TempDirectory temporary{"dunmarrow-game"};
};

// Whether the wanted lines occur among the lines in this order, others possibly between them.
testing::AssertionResult ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted);

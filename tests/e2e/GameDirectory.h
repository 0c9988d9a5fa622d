#pragma once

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
    ~GameDirectory();
    GameDirectory(const GameDirectory&) = delete;
    GameDirectory& operator=(const GameDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string ReadFile(const std::string& name) const;
    // The log's lines, without their line ends.
    std::vector<std::string> LogLines() const;

private:
    std::filesystem::path path;
};

// Whether the wanted lines occur among the lines in this order, others possibly between them.
testing::AssertionResult ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted);

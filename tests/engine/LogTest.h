#pragma once

#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs each test in a fresh temporary directory with a freshly started log, so nothing is written into the
// source tree.
class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previousDirectory = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
        Debug::Instance()->Init();
    }

    void TearDown() override
    {
        std::filesystem::current_path(previousDirectory);
        std::filesystem::remove_all(directory);
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string ReadLog() const { return ReadFile(directory / "log.txt"); }

    std::filesystem::path directory;

private:
    std::filesystem::path previousDirectory;
};

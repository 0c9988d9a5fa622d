#pragma once

#include "engine/Debug.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Runs each test in a fresh temporary directory with a freshly started log, so nothing is written into the
// source tree.
class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previousDirectory = std::filesystem::current_path();
        ASSERT_FALSE(directory.empty());
        std::filesystem::current_path(directory);
        Debug::Instance()->Init();
    }

    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    std::string ReadLog() const { return ReadFile(directory / "log.txt"); }

    TempDirectory temporary{"dunmarrow-test"};
    const std::filesystem::path& directory = temporary.Path();

private:
    std::filesystem::path previousDirectory;
};

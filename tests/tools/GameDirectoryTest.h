#pragma once

#include "engine/ArchiveEntry.h"
#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "tests/BuildPaths.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Runs in the game directory the build wrote, with its archive loaded and a fresh log beside the test's
// own temporary files, as the game itself would run there.
class GameDirectoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previousDirectory = std::filesystem::current_path();
        ASSERT_FALSE(scratch.empty());
        std::filesystem::current_path(GAME_DIRECTORY);
        Debug::Instance()->SetLogFile((scratch / "log.txt").c_str());
        errorsBefore = Debug::Instance()->GetErrorCount();
        warningsBefore = Debug::Instance()->GetWarningCount();
        FileSystem::Instance()->LoadDataFile("data\\data.dat");
    }

    void TearDown() override
    {
        FileSystem::Instance()->CloseDataFile();
        std::filesystem::current_path(previousDirectory);
    }

    int NewErrors() const { return Debug::Instance()->GetErrorCount() - errorsBefore; }
    int NewWarnings() const { return Debug::Instance()->GetWarningCount() - warningsBefore; }

    static std::vector<ArchiveEntry> ArchiveEntries()
    {
        std::vector<ArchiveEntry> entries;
        FILE* stream = fopen("data/data.dat", "rb");
        if (!stream)
            return entries;
        unsigned char header[ARCHIVE_HEADER_SIZE];
        ReadArchiveDirectory(stream, "data\\data.dat", header, entries);
        fclose(stream);
        return entries;
    }

    // The bytes of a file as the game reads them.
    static std::vector<char> ReadGameFile(const char* name)
    {
        std::vector<char> bytes;
        File* file = FileSystem::Instance()->OpenRead(name);
        if (!file)
            return bytes;
        bytes.resize(size_t(file->size()));
        bytes.resize(size_t(std::max(0, file->read(bytes.data(), int(bytes.size())))));
        FileSystem::Instance()->Close(file);
        return bytes;
    }

    // A level's settings as the build wrote them: the editor's Save changes the game directory's own.
    static String BuiltSettings(int level) { return FormatString("data\\built\\level%02d\\settings.txt", level); }

    TempDirectory temporary{"dunmarrow-data"};
    const std::filesystem::path& scratch = temporary.Path();

private:
    std::filesystem::path previousDirectory;
    int errorsBefore = 0;
    int warningsBefore = 0;
};

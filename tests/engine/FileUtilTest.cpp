#include "engine/FileUtil.h"
#include "tests/engine/FileTest.h"
#include "tests/engine/HugeFile.h"
#include "tests/engine/Temporaries.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace
{

using FileUtilTest = FileTest;
namespace fs = std::filesystem;

void ClearLog(const fs::path& directory)
{
    std::ofstream(directory / "log.txt", std::ios::trunc);
}

bool IsPlainFile(const fs::path& path)
{
    return fs::is_regular_file(fs::symlink_status(path));
}

} // namespace

// Whatever a killed or hostile run left at the temporary name is removed, a link and never what it leads to,
// and the new file is a plain file of its own.
TEST_F(FileUtilTest, WhatStandsAtTheTemporaryNameIsRemovedNeverWrittenThrough)
{
    struct Case {
        const char* what;
        const char* name;
        void (*plant)(const fs::path& temporary, const fs::path& victim);
        const char* line; // logged
    } cases[] = {
        {"a killed write's file", "kept.txt", [](const fs::path& t, const fs::path&) { std::ofstream(t) << "half"; },
         "<kept.txt.tmp> was a file at a temporary file's name that no writer held; it is removed"},
        {"a killed writer's numbered file", "counted.txt",
         [](const fs::path& t, const fs::path&) { std::ofstream(t.parent_path() / "counted.txt.4000000.7.tmp"); },
         "<counted.txt.4000000.7.tmp> was a file at a temporary file's name that no writer held; it is removed"},
        {"a link to another file", "save.txt", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); },
         "<save.txt.tmp> was a link; it is removed, never written through"},
        {"a link to nowhere", "loose.txt",
         [](const fs::path& t, const fs::path&) { fs::create_symlink("nowhere/x", t); }, "was a link"},
        {"a FIFO", "piped.txt", [](const fs::path& t, const fs::path&) { mkfifo(t.c_str(), 0644); }, "was a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own per case: the log holds back a line that repeats the one before.
        std::string name = c.name;
        WriteLoose(name, "old");
        WriteLoose("victim.txt", "victim");
        c.plant(directory / (name + ".tmp"), directory / "victim.txt");
        ClearLog(directory);
        ASSERT_TRUE(FileUtil::WriteWholeFile(name.c_str(), "new", 3));
        EXPECT_EQ(ReadLoose(name), "new");
        EXPECT_TRUE(IsPlainFile(directory / name));
        EXPECT_EQ(ReadLoose("victim.txt"), "victim");
        EXPECT_FALSE(fs::exists(fs::symlink_status(directory / (name + ".tmp"))));
        EXPECT_TRUE(TemporariesOf(directory / name).empty());
        EXPECT_NE(ReadLog().find(c.line), std::string::npos) << ReadLog();
    }
}

// A directory at the old temporary name is in no writer's way: the replace writes beside it and leaves it.
// Where no temporary file can be made, the replace fails and says so, and the old file stays.
TEST_F(FileUtilTest, AReplaceThatCannotMakeItsTemporaryFileKeepsTheOldFile)
{
    WriteLoose("save.txt", "old");
    fs::create_directory(directory / "save.txt.tmp");
    EXPECT_TRUE(FileUtil::WriteWholeFile("save.txt", "new", 3));
    EXPECT_EQ(ReadLoose("save.txt"), "new");
    EXPECT_TRUE(fs::is_directory(directory / "save.txt.tmp"));

    std::string name = NameWithoutRoomForATemporary(".txt");
    WriteLoose(name, "old");
    EXPECT_FALSE(FileUtil::WriteWholeFile(name.c_str(), "new", 3));
    EXPECT_EQ(ReadLoose(name), "old");
    EXPECT_NE(ReadLog().find("***ERROR: FileUtil::ReplaceFile: could not create a temporary file for <" + name +
                             ">: File name too long"),
              std::string::npos)
        << ReadLog();
}

// Two writers of one file: each writes a temporary file of its own, and the one that ends first leaves the
// other's alone, which then replaces the file in its turn.
TEST_F(FileUtilTest, AWriterNeverRemovesTheTemporaryFileOfAnotherThatIsWriting)
{
    WriteLoose("save.txt", "old");
    TemporaryFile other;
    FILE* stream = other.Create((directory / "save.txt").string());
    ASSERT_NE(stream, nullptr);
    ASSERT_GE(fputs("the other's", stream), 0);
    ASSERT_EQ(fclose(stream), 0);
    ASSERT_TRUE(FileUtil::WriteWholeFile("save.txt", "mine", 4));
    EXPECT_EQ(ReadLoose("save.txt"), "mine");
    ASSERT_TRUE(other.Commit()) << strerror(errno);
    EXPECT_EQ(ReadLoose("save.txt"), "the other's");
    EXPECT_TRUE(TemporariesOf(directory / "save.txt").empty());
}

// A savegame and its picture: when the second temporary file cannot be made, the first is not renamed either.
TEST_F(FileUtilTest, AGroupWhoseSecondFileCannotBeCreatedChangesNothing)
{
    std::string picture = NameWithoutRoomForATemporary(".bmp");
    WriteLoose("slot.txt", "old text");
    WriteLoose(picture, "old picture");
    {
        FileUtil::ReplaceGroup group;
        EXPECT_TRUE(FileUtil::WriteWholeFile("slot.txt", "new text", 8));
        EXPECT_FALSE(FileUtil::WriteWholeFile(picture.c_str(), "new picture", 11));
        EXPECT_FALSE(group.Commit());
    }
    EXPECT_EQ(ReadLoose("slot.txt"), "old text");
    EXPECT_EQ(ReadLoose(picture), "old picture");
    EXPECT_TRUE(TemporariesOf(directory / "slot.txt").empty());
}

// Lengths beyond an int and beyond 32 bits are what they are; a reader's limit refuses them with a line.
TEST_F(FileUtilTest, LengthsBeyondThirtyTwoBitsAreReadWholeAndRefusedByALimit)
{
    for (uintmax_t length : {TwoGiB, FourGiB, FourGiBAnd4KiB}) {
        SCOPED_TRACE(length);
        WriteHugeFile(directory / "huge.txt", "text", length);
        EXPECT_EQ(FileUtil::FileLength("huge.txt"), int64_t(length));
        ClearLog(directory);
        std::string bytes;
        EXPECT_EQ(FileUtil::ReadWholeFile("huge.txt", bytes, 1 << 20), FileUtil::ReadResult::TooLarge);
        EXPECT_TRUE(bytes.empty());
        std::string line = "<huge.txt> is " + std::to_string(length) + " bytes long, more than the 1048576";
        EXPECT_NE(ReadLog().find(line), std::string::npos) << ReadLog();
        fs::remove(directory / "huge.txt");
    }
}

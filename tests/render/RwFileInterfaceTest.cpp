/*
 * Checks that the kit's file calls go through the engine's file system once the interface is
 * installed. The kit keeps one table of function pointers, which installing changes in place and
 * restoring puts back. Each test calls through that table, so it takes the same path as the kit's
 * own loading and saving.
 */
#include "render/RwFileInterface.h"
#include "engine/ArchiveWriter.h"
#include "engine/FileSystem.h"
#include "platform/gfx/FileFunctions.h"
#include "tests/engine/LogTest.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

class RwFileInterfaceTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // The table is copied by value before the install. A saved pointer would show the replaced
        // functions.
        saved = *gfx::GetFileFunctions();
        InstallRwFileInterface();
    }

    void TearDown() override
    {
        RestoreRwFileInterface();
        FileSystem::Instance()->CloseDataFile();
        LogTest::TearDown();
    }

    gfx::FileFunctions* kit = gfx::GetFileFunctions();
    gfx::FileFunctions saved{};
};

TEST_F(RwFileInterfaceTest, KitReadsComeFromTheArchiveFirst)
{
    std::filesystem::create_directories("data");
    std::filesystem::create_directories("level01/objects");
    // The loose file has the same path but other contents, so the bytes read show which source
    // won.
    std::ofstream("level01/objects/level.bsp") << "loose";
    ArchiveWriter writer;
    ASSERT_TRUE(
        writer.Add("level01\\objects\\level.bsp", {'a', 'r', 'c', 'h', 'i', 'v', 'e', 'd', '!', '!', '!', '!'}));
    ASSERT_TRUE(writer.Write("data/data.dat"));
    FileSystem::Instance()->LoadDataFile("data\\data.dat");

    EXPECT_EQ(kit->exists("level01\\objects\\level.bsp"), 1);
    EXPECT_EQ(kit->exists("level01\\objects\\missing.bsp"), 0);
    EXPECT_EQ(kit->open("level01\\objects\\missing.bsp", "rb"), nullptr);
    void* handle = kit->open("level01\\objects\\level.bsp", "rb");
    ASSERT_NE(handle, nullptr);
    char buffer[16] = {};
    // The result counts bytes, not items: 3 items of 4 bytes give 12, where fread would give 3.
    EXPECT_EQ(kit->read(buffer, 4, 3, handle), 12u);
    EXPECT_EQ(std::string(buffer, 12), "archived!!!!");
    // The end is reported as soon as the last byte is read, while C's feof needs a read past it.
    EXPECT_EQ(kit->eof(handle), 1);
    EXPECT_EQ(kit->seek(handle, 2, 0), 0);
    EXPECT_EQ(kit->tell(handle), 2);
    EXPECT_EQ(kit->close(handle), 1);
}

TEST_F(RwFileInterfaceTest, TextIsWrittenUnchanged)
{
    void* handle = kit->open("out.txt", "wb");
    ASSERT_NE(handle, nullptr);
    // The percent signs must pass through as plain text; used as a format they would ask for
    // missing arguments.
    EXPECT_EQ(kit->writeText("100% %s %d\n", handle), 0);
    EXPECT_EQ(kit->write("abcd", 2, 2, handle), 4u);
    EXPECT_EQ(kit->flush(handle), 0);
    EXPECT_EQ(kit->close(handle), 1);
    EXPECT_EQ(ReadFile(directory / "out.txt"), "100% %s %d\nabcd");

    handle = kit->open("out.txt", "r");
    ASSERT_NE(handle, nullptr);
    char line[64];
    ASSERT_NE(kit->readLine(line, sizeof(line), handle), nullptr);
    EXPECT_STREQ(line, "100% %s %d\n");
    kit->close(handle);
}

TEST_F(RwFileInterfaceTest, RestoreBringsBackTheSavedTable)
{
    EXPECT_NE(kit->open, saved.open);
    RestoreRwFileInterface();
    EXPECT_EQ(std::memcmp(kit, &saved, sizeof(saved)), 0);
    // A second restore has nothing saved and leaves the table as it is.
    RestoreRwFileInterface();
    EXPECT_EQ(std::memcmp(kit, &saved, sizeof(saved)), 0);
}

} // namespace

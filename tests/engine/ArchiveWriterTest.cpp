/*
 * Packs files into an archive with ArchiveWriter, loads it through FileSystem and reads the
 * contents back. Entries are gathered first by Add, AddFile or AddFolder, which refuse what the
 * format cannot hold, and Write then produces the file in one go. The tests also check that a
 * failed write spares the old archive and that equal contents take space once.
 */
#include "engine/ArchiveWriter.h"
#include "tests/engine/FileTest.h"
#include "tests/engine/HugeFile.h"
#include "tests/engine/Temporaries.h"

namespace
{

class ArchiveWriterTest : public FileTest
{
};

TEST_F(ArchiveWriterTest, PackedFolderIsServedUnderLowerCaseBackslashNames)
{
    WriteLoose("source/Data/Config.txt", "Project WW2\r\n");
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    WriteLoose("source/menu/LevelWin.bmp", std::string("BM\0\1", 4));
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFolder("source"));
    ASSERT_TRUE(writer.Add("Extra/Empty.txt", {}));
    std::filesystem::create_directories(directory / "data");
    ASSERT_TRUE(writer.Write("data\\data.dat"));
    EXPECT_FALSE(std::filesystem::exists(directory / "data" / "data.dat.tmp"));

    FileSystem::Instance()->LoadDataFile("data\\data.dat");
    EXPECT_NE(FileSystem::Instance()->FindEntry("data\\config.txt"), nullptr);
    EXPECT_EQ(ReadThrough("Data\\Config.TXT"), "Project WW2\r\n");
    EXPECT_EQ(ReadThrough("menu\\levelwin.bmp"), std::string("BM\0\1", 4));
    EXPECT_EQ(ReadThrough("extra\\empty.txt"), "");
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}

TEST_F(ArchiveWriterTest, RefusesNamesTheArchiveCannotHold)
{
    ArchiveWriter writer;
    // A name of 103 characters is the longest accepted; 104 is refused.
    EXPECT_TRUE(writer.Add(std::string(103, 'n'), {'x'}));
    EXPECT_FALSE(writer.Add(std::string(104, 'm'), {'x'}));
    EXPECT_NE(writer.GetError().find("longer than 103 characters"), std::string::npos);
    EXPECT_FALSE(writer.Add("", {}));
    // Names are compared in lower case, so 103 times 'N' repeats the entry of 103 times 'n' added
    // above.
    EXPECT_FALSE(writer.Add(std::string(103, 'N'), {'y'}));
    EXPECT_NE(writer.GetError().find("added twice"), std::string::npos);
    EXPECT_FALSE(writer.AddFile("absent.txt", "absent.txt"));
    // The size is 4 GiB + 4096, so a length cut to 32 bits would look like a harmless 4096. The
    // memory check shows that the file is refused without its contents being read in.
    WriteHugeFile(directory / "huge.bin", "", FourGiBAnd4KiB);
    const size_t peak = PeakMemory();
    EXPECT_FALSE(writer.AddFile("huge.bin", "huge.bin"));
    EXPECT_LT(PeakMemory(), peak + HugeFileReadAllowance);
    EXPECT_NE(writer.GetError().find("<huge.bin> is 4294971392 bytes long, more than an archive holds"),
              std::string::npos);
    std::filesystem::remove(directory / "huge.bin");

    // Refused entries leave the writer usable, and the accepted one keeps its first content, "x".
    ASSERT_TRUE(writer.Write("data.dat"));
    FileSystem::Instance()->LoadDataFile("data.dat");
    EXPECT_EQ(ReadThrough(std::string(103, 'n').c_str()), "x");
}

TEST_F(ArchiveWriterTest, FailedWriteLeavesTheOldArchive)
{
    // The target name itself fits, but a longer temporary name beside it does not, so the write
    // fails before the old file is touched.
    std::string name = NameWithoutRoomForATemporary(".dat");
    WriteLoose("data/" + name, "old");
    ArchiveWriter writer;
    writer.Add("a", {'1'});
    EXPECT_FALSE(writer.Write(("data\\" + name).c_str()));
    EXPECT_EQ(ReadLoose("data/" + name), "old");
    EXPECT_NE(ReadLog().find("***ERROR: ArchiveWriter: could not write"), std::string::npos);
}

TEST_F(ArchiveWriterTest, IdenticalContentsAreStoredOnce)
{
    const std::vector<char> picture(5000, 'p');
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("level01\\texturesHigh\\stone.bmp", picture));
    ASSERT_TRUE(writer.Add("level01\\texturesLow\\stone.bmp", {'s'}));
    ASSERT_TRUE(writer.Add("level02\\texturesHigh\\stone.bmp", picture));
    ASSERT_TRUE(writer.Add("empty1.txt", {}));
    ASSERT_TRUE(writer.Add("empty2.txt", {}));
    ASSERT_TRUE(writer.Add("level02\\texturesLow\\stone.bmp", {'s'}));
    ASSERT_TRUE(writer.Write("data.dat"));
    // Six entries, but only 5000 bytes of picture and 1 byte for "s" follow them: each repeat is
    // shared, even when other entries were added in between, and empty files add no data.
    EXPECT_EQ(std::filesystem::file_size(directory / "data.dat"),
              ARCHIVE_HEADER_SIZE + 6 * ARCHIVE_ENTRY_SIZE + picture.size() + 1);

    FileSystem::Instance()->LoadDataFile("data.dat");
    const std::string pictureText(picture.begin(), picture.end());
    EXPECT_EQ(ReadThrough("level01\\textureshigh\\stone.bmp"), pictureText);
    EXPECT_EQ(ReadThrough("level02\\textureshigh\\stone.bmp"), pictureText);
    EXPECT_EQ(ReadThrough("level01\\textureslow\\stone.bmp"), "s");
    EXPECT_EQ(ReadThrough("level02\\textureslow\\stone.bmp"), "s");
    EXPECT_EQ(ReadThrough("empty2.txt"), "");
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}

} // namespace

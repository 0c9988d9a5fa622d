/*
 * Runs the shared FileSystem over files that the tests write into their own directory, and
 * compares the bytes, positions and log lines that come back. An archive's bytes come from
 * PackedArchive or RawArchive and go through LoadArchive to OpenDataFile; after that a read looks
 * in the archive first and then on the disk. FileTest::TearDown unloads the archive, so a test
 * that needs one has to load it itself. Tests of a failed start call LoadDataFile instead, which
 * ends the process where OpenDataFile logs errors and lets the run go on.
 */
#include "engine/DataFile.h"
#include "engine/FileUtil.h"
#include "platform/os/Path.h"
#include "tests/engine/FileTest.h"

#include <algorithm>

namespace
{

// The carriage returns and the backslash are compared byte for byte, so translating line ends in
// an archived file would fail the tests.
const std::string CONFIG_TEXT = "Project WW2\r\nProjectPath game\\\r\n";

class FileSystemTest : public FileTest
{
protected:
    // Writes the archive under a host path but opens it by the game's backslash name. A second
    // call within a test replaces both the file and the loaded archive.
    void LoadArchive(const std::string& bytes)
    {
        WriteLoose("data/data.dat", bytes);
        FileSystem::Instance()->OpenDataFile("data\\data.dat");
    }

    void LoadStandardArchive()
    {
        // The order matters: PackedArchive lays the data end to end, so a read that overruns
        // lines.txt lands in NEXT ENTRY. The binary entry states its length of 10 because its
        // first byte is zero and would end a C string at once.
        LoadArchive(PackedArchive({{"data\\config.txt", CONFIG_TEXT},
                                   {"lines.txt", "first\r\n\r\nlast"},
                                   {"next.txt", "NEXT ENTRY"},
                                   {"Capital.txt", "never found"},
                                   {"binary.bin", std::string("\0\1\2\3\4\5\6\7\x08\x09", 10)}}));
    }
};

TEST_F(FileSystemTest, RequestsAreLowerCasedAndStoredNamesAreNot)
{
    LoadStandardArchive();
    EXPECT_NE(FileSystem::Instance()->FindEntry("Data\\Config.TXT"), nullptr);
    EXPECT_EQ(ReadThrough("Data\\Config.TXT"), CONFIG_TEXT);
    // The request becomes capital.txt while the stored name keeps its capital, so neither spelling
    // reaches the entry. A name has to be stored in lower case to be found.
    EXPECT_EQ(FileSystem::Instance()->FindEntry("Capital.txt"), nullptr);
    EXPECT_EQ(FileSystem::Instance()->FindEntry("capital.txt"), nullptr);
    // The archive lookup does not turn a forward slash into the stored backslash.
    EXPECT_EQ(FileSystem::Instance()->FindEntry("data/config.txt"), nullptr);
}

TEST_F(FileSystemTest, TheFirstEntryOfANameIsFoundAndANewArchiveForgetsTheOldOnesNames)
{
    LoadArchive(PackedArchive({{"twice.txt", "first"}, {"other.txt", "other"}, {"twice.txt", "second"}}));
    EXPECT_EQ(ReadThrough("Twice.txt"), "first");
    EXPECT_EQ(ReadThrough("other.txt"), "other");
    LoadArchive(PackedArchive({{"next.txt", "NEXT ENTRY"}}));
    EXPECT_EQ(FileSystem::Instance()->FindEntry("twice.txt"), nullptr);
    // There is no loose other.txt either, so a name left over from the first archive would show
    // here.
    EXPECT_EQ(ReadThrough("other.txt"), "<missing>");
    EXPECT_EQ(ReadThrough("NEXT.txt"), "NEXT ENTRY");
}

TEST_F(FileSystemTest, ArchivedNameWinsOverLooseFileEvenAfterWriting)
{
    WriteLoose("data/config.txt", "loose copy");
    LoadStandardArchive();
    EXPECT_EQ(ReadThrough("data\\config.txt", "r"), CONFIG_TEXT);

    // Opening for writing passes the archive by and replaces the loose copy. Reading the same name
    // afterwards still gives the archived text, so the written text is hidden while the archive
    // holds that name.
    File* file = FileSystem::Instance()->OpenWriteText("data\\config.txt");
    ASSERT_NE(file, nullptr);
    file->printf("written %d", 1);
    FileSystem::Instance()->Close(file);
    EXPECT_EQ(ReadLoose("data/config.txt"), "written 1");
    EXPECT_EQ(ReadThrough("data\\config.txt", "r"), CONFIG_TEXT);
}

TEST_F(FileSystemTest, MissingNamesFallBackToTheDiskWithoutRegardToCase)
{
    WriteLoose("menu/levelwin.bmp", "picture");
    LoadStandardArchive();
    EXPECT_EQ(ReadThrough("menu\\LevelWin.bmp"), "picture");
    EXPECT_EQ(ReadThrough("MENU\\LEVELWIN.BMP"), "picture");
    EXPECT_EQ(ReadThrough("menu\\missing.bmp"), "<missing>");
}

TEST_F(FileSystemTest, BeforeTheArchiveIsLoadedEveryOpenGoesToTheDisk)
{
    WriteLoose("data/config.txt", "loose copy");
    EXPECT_EQ(ReadThrough("data\\config.txt"), "loose copy");
}

TEST_F(FileSystemTest, ArchivedLinesKeepTheirBytesInReadAndLoseTheirEndsInGets)
{
    LoadStandardArchive();
    // Text mode translates nothing in an archived file: the 13 stored bytes come back unchanged.
    EXPECT_EQ(ReadThrough("lines.txt", "r"), "first\r\n\r\nlast");

    File* file = FileSystem::Instance()->OpenReadText("lines.txt");
    char line[100];
    ASSERT_NE(file->gets(line, sizeof(line)), nullptr);
    EXPECT_STREQ(line, "first");
    // The empty middle line comes back as an empty string with a non-null pointer, which leaves
    // null to mean the end.
    ASSERT_NE(file->gets(line, sizeof(line)), nullptr);
    EXPECT_STREQ(line, "");
    ASSERT_NE(file->gets(line, sizeof(line)), nullptr);
    EXPECT_STREQ(line, "last");
    EXPECT_EQ(file->gets(line, sizeof(line)), nullptr);
    EXPECT_TRUE(file->eof());
    FileSystem::Instance()->Close(file);
}

TEST_F(FileSystemTest, ArchivedPositionsStayInsideTheEntry)
{
    LoadStandardArchive();
    File* file = FileSystem::Instance()->OpenRead("binary.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), 10);
    char buffer[100] = {};

    // The modes are those of fseek: 0 from the start, 1 from the current position, 2 from the end.
    // The position goes to 0, to 10, then to 10 - 10 = 0, so the read gets 10 bytes although 100
    // were asked for.
    file->seek(0, 0);
    file->seek(0, 2);
    file->seek(-10, 1);
    EXPECT_EQ(file->read(buffer, 100), 10);
    EXPECT_TRUE(file->eof());
    EXPECT_EQ(file->read(buffer, 100), 0);

    // The position is 10 - 4 = 6, so a request for 8 bytes is cut to the 4 that remain.
    file->seek(-4, 2);
    EXPECT_EQ(file->read(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string("\6\7\x08\x09", 4));

    // An unknown mode is logged and leaves the position where it was, at 3.
    file->seek(3, 0);
    file->seek(5, 3);
    EXPECT_EQ(file->tell(), 3);
    EXPECT_NE(ReadLog().find("DataFile::seek unknown mode(3)"), std::string::npos);

    // A position beyond the entry reads nothing, not a neighbour's data. Writing to an archived
    // file reports 0 bytes.
    file->seek(100, 0);
    EXPECT_EQ(file->read(buffer, 8), 0);
    EXPECT_EQ(file->write("x", 1), 0);
    EXPECT_EQ(file->printf("x"), 0);
    FileSystem::Instance()->Close(file);
}

TEST_F(FileSystemTest, SeveralArchivedFilesReadAlternately)
{
    LoadStandardArchive();
    File* lines = FileSystem::Instance()->OpenRead("lines.txt");
    File* next = FileSystem::Instance()->OpenRead("next.txt");
    char a[6] = {}, b[5] = {};
    lines->read(a, 5);
    next->read(b, 4);
    EXPECT_STREQ(a, "first");
    EXPECT_STREQ(b, "NEXT");
    // Reading goes on at offset 5 although the other file was read in between, so the two files
    // cannot share one position. Two bytes of the buffer are overwritten, hence the comparison by
    // length.
    lines->read(a, 2);
    EXPECT_EQ(std::string(a, 2), "\r\n");
    FileSystem::Instance()->Close(lines);
    FileSystem::Instance()->Close(next);
}

TEST_F(FileSystemTest, LastArchivedLineDoesNotRunIntoTheNextEntry)
{
    LoadStandardArchive();
    File* file = FileSystem::Instance()->OpenRead("lines.txt");
    // The position is 13 - 4 = 9, the start of "last", which has no line end. Looking for one past
    // the entry would give "lastNEXT ENTRY".
    file->seek(-4, 2);
    char line[100];
    ASSERT_NE(file->gets(line, sizeof(line)), nullptr);
    EXPECT_STREQ(line, "last");
    FileSystem::Instance()->Close(file);
}

TEST_F(FileSystemTest, FileLengthAndExistence)
{
    WriteLoose("loose.txt", "12345");
    LoadStandardArchive();
    EXPECT_EQ(FileUtil::FileLength("loose.txt"), 5);
    EXPECT_EQ(FileUtil::FileLength("BINARY.BIN"), 10);
    EXPECT_TRUE(FileUtil::FileExists("loose.txt"));
    EXPECT_TRUE(FileUtil::FileExists("binary.bin"));
    EXPECT_FALSE(FileUtil::FileExists("absent.txt"));
    // A missing file has length 0 just as an empty one would; FileExists and the warning tell them
    // apart.
    EXPECT_EQ(FileUtil::FileLength("absent.txt"), 0);
    EXPECT_NE(ReadLog().find("***WARNING: FileUtil::FileLength: file not found: absent.txt\n"), std::string::npos);
}

TEST_F(FileSystemTest, MissingArchiveEndsTheProcessWithStatusOne)
{
    // EXPECT_EXIT makes the call in a child process, so the exit ends that child and the test can
    // then read the log it left.
    EXPECT_EXIT(FileSystem::Instance()->LoadDataFile("data\\data.dat"), testing::ExitedWithCode(1), "");
    EXPECT_NE(ReadLog().find("***ERROR: could not open datafile data\\data.dat\n"), std::string::npos);
}

TEST_F(FileSystemTest, ArchiveThatIsAFolderCountsAsMissing)
{
    // On Linux fopen can open a folder for reading, so a successful open does not prove that there
    // is an archive.
    std::filesystem::create_directories(directory / "data" / "data.dat");
    EXPECT_EXIT(FileSystem::Instance()->LoadDataFile("data\\data.dat"), testing::ExitedWithCode(1), "");
}

// An archive cut short or without entries has nothing to play with: it ends the start as a missing one does.
TEST_F(FileSystemTest, ArchivesWithoutEntriesCountAsMissing)
{
    // In the last case the entry's data would begin exactly at the end of the file, so its 10
    // bytes lie outside, the entry is dropped and none is left.
    const std::pair<std::string, const char*> cases[] = {
        {"", "header is short"},
        {std::string(10, 'x'), "header is short"},
        {std::string(ARCHIVE_HEADER_SIZE - 1, '\0'), "header is short"},
        {RawArchive(0, {}, ""), "holds no entries"},
        {RawArchive(1, {{"past.txt", ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE, 10}}, ""), "past the end"},
    };
    for (const auto& [bytes, logged] : cases) {
        SCOPED_TRACE(bytes.size());
        WriteLoose("data/data.dat", bytes);
        // The log grows from case to case and three cases expect the same text, so the search
        // starts after what was there before.
        size_t before = ReadLog().size();
        EXPECT_EXIT(FileSystem::Instance()->LoadDataFile("data\\data.dat"), testing::ExitedWithCode(1), "");
        std::string log = ReadLog().substr(before);
        EXPECT_NE(log.find(logged), std::string::npos) << log;
        EXPECT_NE(log.find("***ERROR: could not open datafile data\\data.dat\n"), std::string::npos);
    }
}

TEST_F(FileSystemTest, DamagedArchivesAreReportedAndTheirSoundEntriesKept)
{
    std::string good = "good data";
    // The data follow two records, so the 9 bytes of good.txt end exactly at the end of the file
    // and a size of 10 is one too many.
    uint32_t dataStart = ARCHIVE_HEADER_SIZE + 2 * ARCHIVE_ENTRY_SIZE;
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
        bool goodFound;
    };
    // In the wrapping case 0xFFFFFFF0 + 0x20 gives 0x10 in 32 bits, which would seem to lie inside
    // the file. The name of 104 bytes fills its field and leaves no room for a terminator.
    const Case cases[] = {
        {"huge count", RawArchive(0xFFFFFFFF, {{"good.txt", dataStart, 9}, {"other", dataStart, 1}}, good),
         "directory of 4294967295 entries is cut", true},
        {"name without end", RawArchive(2, {{std::string(104, 'a'), dataStart, 9}, {"good.txt", dataStart, 9}}, good),
         "has a name without end", true},
        {"entry past the end", RawArchive(2, {{"past.txt", dataStart, 10}, {"good.txt", dataStart, 9}}, good),
         "entry 0 <past.txt> lies past the end", true},
        {"offset wraps", RawArchive(2, {{"wrap.txt", 0xFFFFFFF0, 0x20}, {"good.txt", dataStart, 9}}, good),
         "entry 0 <wrap.txt> lies past the end", true},
        {"short header", std::string(10, '\0'), "header is short", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        int errors = Debug::Instance()->GetErrorCount();
        LoadArchive(test.bytes);
        EXPECT_GT(Debug::Instance()->GetErrorCount(), errors);
        EXPECT_NE(ReadLog().find(test.logged), std::string::npos);
        // The archive loaded before the short header held good.txt, so "<missing>" there also
        // shows that a failed open drops the old names.
        EXPECT_EQ(ReadThrough("good.txt"), test.goodFound ? good : "<missing>");
        EXPECT_EQ(FileSystem::Instance()->FindEntry("past.txt"), nullptr);
        EXPECT_EQ(FileSystem::Instance()->FindEntry("wrap.txt"), nullptr);
    }
}

// A count far beyond the real one reads the entries' data as directory records: one line for the cut and
// one for all the records skipped, however many.
TEST_F(FileSystemTest, ADamagedCountIsReportedOnceWithTheEntriesSkipped)
{
    std::string good = "good data";
    uint32_t dataStart = ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE;
    std::string garbage(1000 * ARCHIVE_ENTRY_SIZE, 'x');
    // After the header the file has room for 1001 records: the real one and 1000 made of data,
    // with 9 bytes left over. Those data hold no zero byte, so none of the 1000 names ends.
    LoadArchive(RawArchive(0x7FFFFFFF, {{"good.txt", dataStart, 9}}, good + garbage));

    EXPECT_EQ(ReadThrough("good.txt"), good);
    std::string log = ReadLog();
    EXPECT_NE(log.find("directory of 2147483647 entries is cut to the 1001 the file holds"), std::string::npos);
    EXPECT_NE(log.find("entry 1 has a name without end, skipped; 1000 damaged entries skipped in all\n"),
              std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST_F(FileSystemTest, TruncatedAndRandomArchivesAreSurvived)
{
    std::string valid = PackedArchive({{"a.txt", "alpha\r\nbeta"}, {"b.bin", "0123456789"}, {"c", ""}});
    // The fixed seed gives the same 50 random inputs on each run. Even the longest prefix has to
    // log an error: one byte short, it leaves b.bin ending past the file.
    for (const std::string& input : DamagedInputs(valid, 7, 50, 1200)) {
        int errors = Debug::Instance()->GetErrorCount();
        LoadArchive(input);
        EXPECT_GT(Debug::Instance()->GetErrorCount(), errors) << "length " << input.size();
        for (const char* name : {"a.txt", "b.bin", "c"}) {
            File* file = FileSystem::Instance()->OpenRead(name);
            char line[8];
            // The small buffer cannot hold 0123456789 in one piece, so gets also has to get
            // through a line longer than its buffer and still reach null.
            while (file && file->gets(line, sizeof(line)))
                ;
            FileSystem::Instance()->Close(file);
        }
    }
}

TEST_F(FileSystemTest, LooseFilesFollowTheGamesPathRules)
{
    WriteLoose("Savegames/Quicksave.TXT", "line one\r\nline two\n");
    // In a loose file text mode turns the line end into a bare newline and gets keeps it, whereas
    // gets on an archived file strips it.
    File* file = FileSystem::Instance()->OpenReadText("savegames\\quicksave.txt");
    ASSERT_NE(file, nullptr);
    char line[100];
    file->gets(line, sizeof(line));
    EXPECT_STREQ(line, "line one\n");
    file->gets(line, sizeof(line));
    EXPECT_STREQ(line, "line two\n");
    FileSystem::Instance()->Close(file);

    file = FileSystem::Instance()->OpenRead("savegames\\quicksave.txt");
    file->gets(line, sizeof(line));
    EXPECT_STREQ(line, "line one\r\n");
    FileSystem::Instance()->Close(file);

    // The existing folder is found whatever its case, so the new file lands in Savegames and no
    // second folder appears.
    file = FileSystem::Instance()->OpenWrite("SAVEGAMES\\new.txt");
    ASSERT_NE(file, nullptr);
    FileSystem::Instance()->Close(file);
    EXPECT_TRUE(std::filesystem::exists(directory / "Savegames" / "new.txt"));

    EXPECT_EQ(FileSystem::Instance()->OpenRead("savegames"), nullptr);
    // Opening for writing does not create missing folders.
    EXPECT_EQ(FileSystem::Instance()->OpenWrite("nowhere\\new.txt"), nullptr);
}

TEST_F(FileSystemTest, HostPathResolvesComponentsWithoutRegardToCase)
{
    WriteLoose("Game/menu/levelwin.bmp", "x");
    std::string base = directory.string();
    EXPECT_EQ(HostPath(base + "\\game\\MENU\\LevelWin.bmp"), base + "/Game/menu/levelwin.bmp");
    // Components take their spelling from the disk as long as they exist; from "new" on, the rest
    // stays as given with its slashes turned.
    EXPECT_EQ(HostPath(base + "\\GAME\\menu\\new\\file.txt"), base + "/Game/menu/new/file.txt");
    EXPECT_EQ(HostPath(base + "\\game\\..\\Game\\menu\\"), base + "/Game/../Game/menu/");
    // A relative path is resolved against the current directory, which is the test's own here.
    EXPECT_EQ(HostPath("GAME\\Menu"), "Game/menu");
    EXPECT_EQ(HostPath("relative\\path.txt"), "relative/path.txt");
    EXPECT_TRUE(IsDirectory(HostPath("game")));
}

} // namespace

/*
 * Runs the tokenizer and the settings lookup on small texts and checks the values, lines and log
 * messages that come back. A settings test writes a config file into its own directory, has
 * SettingsManager load it, then asks for settings by name and, where wanted, by section. The
 * manager is one shared instance and its settings add up over loads, so a test that needs a fresh
 * start clears it, and the fixture clears it after each test.
 */
#include "engine/SettingsManager.h"
#include "engine/Tokenizer.h"
#include "tests/engine/FileTest.h"

namespace
{

class SettingsTest : public FileTest
{
protected:
    void TearDown() override
    {
        // The manager outlives the fixture, and an earlier file's settings win over later ones, so
        // settings left here would answer in the next test.
        SettingsManager::Instance()->Clear();
        FileTest::TearDown();
    }

    // The file is written with a forward slash and loaded with a backslash, so this also relies on
    // the engine's translation of separators. False means that the load failed.
    bool Load(const std::string& text)
    {
        WriteLoose("data/config.txt", text);
        return SettingsManager::Instance()->LoadSettings("data\\config.txt");
    }

    // The result of FindSetting is dropped: a setting that isn't found leaves the line empty, and
    // the tests compare with "" for that.
    static String Line(const char* name, const char* section)
    {
        String line;
        SettingsManager::Instance()->FindSetting(name, section, line);
        return line;
    }
};

TEST(Tokenizer, SplitsAtRunsOfDelimitersAndReadsNumbersAsScanfDoes)
{
    // Delimiters at either end and in runs make no empty tokens, so this text holds just "word"
    // and "12abc".
    Tokenizer tokens(" \tword  12abc\t", " \t");
    EXPECT_EQ(tokens.GetCount(), 2);
    EXPECT_EQ(tokens.NextString(), "word");
    EXPECT_EQ(tokens.GetRemaining(), 1);
    // A number is read from the front of its token and the rest is dropped, so "12abc" gives 12.
    // Reading past the last token gives 0 or an empty string.
    EXPECT_EQ(tokens.NextInt(), 12);
    EXPECT_EQ(tokens.NextInt(), 0);
    EXPECT_EQ(tokens.NextString(), "");

    // Each read uses up one token even when it doesn't fit the type: "-3.75" as an int is -3 and
    // "x" as a float is 0.
    Tokenizer numbers("-3.75 x 1 0 +7", " ");
    EXPECT_EQ(numbers.NextInt(), -3);
    EXPECT_EQ(numbers.NextFloat(), 0.0f);
    EXPECT_TRUE(numbers.NextBool());
    EXPECT_FALSE(numbers.NextBool());
    // Four tokens have been read, so this goes back to the first. Reading it moves to index 1, and
    // the skip of 3 then lands on index 4, "+7".
    numbers.Skip(-4);
    EXPECT_EQ(numbers.NextFloat(), -3.75f);
    numbers.Skip(3);
    EXPECT_EQ(numbers.NextInt(), 7);
    EXPECT_EQ(Tokenizer(" \t ", " \t").GetCount(), 0);
    EXPECT_EQ(Tokenizer().NextInt(), 0);
}

TEST_F(SettingsTest, NamesMatchWithoutCaseAndLinesComeWhole)
{
    // A '#' makes a comment only in the first column: " #level 6" is a setting named "#level".
    // Both kinds of line end are mixed here, and the backslash that ends a line belongs to the
    // value and doesn't join the next line to it.
    ASSERT_TRUE(Load("project  WW2\r\nProjectPath game\\\r\n#level 5\n #level 6\nlevel 1\nfastLoading 1\n"));
    EXPECT_EQ(Line("Project", nullptr), "project  WW2");
    Tokenizer tokens = SettingsManager::Instance()->GetTokens("PROJECTPATH", nullptr);
    // The tokens are those of the whole line, so the name has to be skipped to reach the value.
    tokens.Skip(1);
    EXPECT_EQ(tokens.NextString(), "game\\");
    EXPECT_EQ(SettingsManager::Instance()->GetInt("level", nullptr), 1);
    EXPECT_EQ(Line("#level", nullptr), " #level 6");
    EXPECT_TRUE(SettingsManager::Instance()->GetBool("fastLoading", nullptr));
}

TEST_F(SettingsTest, SectionsLimitALookupOnlyWhenOneIsAsked)
{
    // The last SECTION has no name. That is logged as an error, yet the load still succeeds.
    ASSERT_TRUE(Load("SECTION A\nx 1\nENDSECTION\nx 2\nsection b\ny 3\nSECTION\n"));
    // Without a section the whole file is searched in order, so the x inside section A answers
    // before the later x that stands outside.
    EXPECT_EQ(Line("x", nullptr), "x 1");
    EXPECT_EQ(Line("x", "a"), "x 1");
    EXPECT_EQ(Line("y", "B"), "y 3");
    // "x 2" comes after ENDSECTION and before section b, so it belongs to neither and a lookup in
    // B finds nothing.
    EXPECT_EQ(Line("x", "B"), "");
    EXPECT_NE(ReadLog().find("***WARNING: SettingsManager: Could not find setting <x> in section <B>\n"),
              std::string::npos);
    EXPECT_NE(ReadLog().find("***ERROR: Section defined without name\n"), std::string::npos);
}

TEST_F(SettingsTest, MissingSettingsAndValuesReadAsZero)
{
    ASSERT_TRUE(Load("fastLoading 0\nempty\n"));
    EXPECT_FALSE(SettingsManager::Instance()->GetBool("fastLoading", nullptr));
    // A setting that is there without a value reads as false and adds no warning; a missing one,
    // like level below, reads as 0 and is logged.
    int warnings = Debug::Instance()->GetWarningCount();
    EXPECT_FALSE(SettingsManager::Instance()->GetBool("empty", nullptr));
    EXPECT_EQ(Debug::Instance()->GetWarningCount(), warnings);
    EXPECT_EQ(SettingsManager::Instance()->GetInt("level", nullptr), 0);
    EXPECT_NE(ReadLog().find("***WARNING: SettingsManager: Could not find setting <level> in section <(null)>\n"),
              std::string::npos);
}

TEST_F(SettingsTest, FirstLoadedFileAnswers)
{
    WriteLoose("first.txt", "level 3\n");
    WriteLoose("second.txt", "level 4\nonly 5\n");
    ASSERT_TRUE(SettingsManager::Instance()->LoadSettings("first.txt"));
    // The second load adds to the first instead of replacing it: level stays 3 from the first
    // file, while "only" is found in the second.
    ASSERT_TRUE(SettingsManager::Instance()->LoadSettings("second.txt"));
    EXPECT_EQ(SettingsManager::Instance()->GetInt("level", nullptr), 3);
    EXPECT_EQ(SettingsManager::Instance()->GetInt("only", nullptr), 5);
    SettingsManager::Instance()->Clear();
    EXPECT_EQ(SettingsManager::Instance()->GetInt("level", nullptr), 0);
}

TEST_F(SettingsTest, ArchivedSettingsWinAndLongLinesAreReadWhole)
{
    // A comment longer than any line buffer whose tail looks like a setting.
    std::string comment = "# " + std::string(996, 'x') + "level 7";
    // The comment above is 1005 characters long with "level 7" starting at offset 998, so a reader
    // that broke the line there would answer 7.
    std::string longLine = "long " + std::string(5000, 'x') + " tail 7";
    WriteLoose("data/config.txt", "level 9\n");
    // The archive and the loose file hold the same path with different levels, 2 and 9, so the
    // answer shows which was read. The closing comment has no line end, which covers a file that
    // stops in mid-line.
    WriteLoose("data/data.dat",
               PackedArchive({{"data\\config.txt", comment + "\r\n" + longLine + "\r\nlevel 2\r\n" + comment}}));
    FileSystem::Instance()->LoadDataFile("data\\data.dat");
    ASSERT_TRUE(SettingsManager::Instance()->LoadSettings("data\\config.txt"));
    EXPECT_EQ(SettingsManager::Instance()->GetInt("level", nullptr), 2);
    EXPECT_EQ(Line("long", nullptr), longLine);
}

TEST_F(SettingsTest, UnreadableFilesAreReported)
{
    // A directory in the file's place exists but can't be opened as a file, unlike absent.txt,
    // which isn't there at all.
    std::filesystem::create_directories(directory / "data" / "config.txt");
    EXPECT_FALSE(SettingsManager::Instance()->LoadSettings("data\\config.txt"));
    EXPECT_FALSE(SettingsManager::Instance()->LoadSettings("absent.txt"));
    std::string log = ReadLog();
    EXPECT_NE(log.find("***ERROR: Settings::Load could not open file <data\\config.txt>\n"), std::string::npos);
    EXPECT_NE(log.find("***ERROR: SettingsManager::LoadSettings: could not load settings <absent.txt>\n"),
              std::string::npos);
}

TEST_F(SettingsTest, TruncatedAndRandomFilesAreSurvived)
{
    std::string valid = "# config\r\nProject WW2\r\nSECTION A\r\nlevel 1\r\nENDSECTION\r\nfastLoading 0\r\n";
    for (const std::string& input : DamagedInputs(valid, 11, 30, 3000)) {
        // Without this the settings of the inputs before would stay loaded and answer the lookups.
        SettingsManager::Instance()->Clear();
        ASSERT_TRUE(Load(input));
        int warnings = Debug::Instance()->GetWarningCount();
        SettingsManager::Instance()->GetInt("level", "A");
        SettingsManager::Instance()->GetBool("fastLoading", nullptr);
        // The valid text has no such name, so this lookup is expected to warn for each input,
        // which shows that lookups still work after damaged text.
        SettingsManager::Instance()->GetTokens("unknown name", nullptr);
        EXPECT_GT(Debug::Instance()->GetWarningCount(), warnings);
    }
}

} // namespace

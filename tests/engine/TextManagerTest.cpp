/*
 * Loads semicolon-separated text tables and checks which text each number and line index gives,
 * and what is logged when there is none. Tables are written into the test's directory and loaded
 * into the shared TextManager, where rows gather over loads until Clear. GetText logs a miss and
 * returns a marker text, while HasText asks without logging, and several tests tell the two apart
 * by reading the log.
 */
#include "engine/TextManager.h"
#include "tests/BuildPaths.h"
#include "tests/engine/FileTest.h"

namespace
{

class TextManagerTest : public FileTest
{
protected:
    void TearDown() override
    {
        // The texts live in the shared manager, so without this the next test would find them and
        // its own rows would get higher line indexes.
        TextManager::Instance()->Clear();
        FileTest::TearDown();
    }

    // Copies a fixture table to the same path whatever its name, so the load runs on the test's
    // own copy.
    bool LoadFixture(const char* name)
    {
        WriteLoose("game/text_english.csv", ReadFile(std::filesystem::path(TEST_FIXTURES) / "text" / name));
        return TextManager::Instance()->Load("game\\text_english.csv");
    }

    static String Text(int id, int line = 0) { return TextManager::Instance()->GetText(id, line); }
};

TEST_F(TextManagerTest, RowsQuotesAndColumns)
{
    ASSERT_TRUE(LoadFixture("text_english.csv"));
    EXPECT_EQ(Text(100, 0), "Hello");
    EXPECT_EQ(Text(100, 1), "World");
    EXPECT_EQ(Text(200), "quoted; with \"doubled\" quotes");
    EXPECT_EQ(Text(300), "second");
    EXPECT_EQ(Text(500), "leading blank");
    EXPECT_EQ(Text(600), "");
    EXPECT_EQ(Text(700), "an open quote ends with its row");
    EXPECT_EQ(Text(800), "after \" one");
    // The empty log shows that number 600 was found with an empty text, since a missing text would
    // have been reported. The second check below shows that the failed HasText calls log nothing.
    EXPECT_EQ(ReadLog(), "");
    EXPECT_FALSE(TextManager::Instance()->HasText(400, 0));
    EXPECT_FALSE(TextManager::Instance()->HasText(100, 2));
    EXPECT_TRUE(TextManager::Instance()->HasText(100, 1));
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(TextManagerTest, MissingTextsAreReportedAndMarked)
{
    ASSERT_TRUE(LoadFixture("text_english.csv"));
    EXPECT_EQ(Text(100, 2), "**TEXT*NOT*FOUND***");
    EXPECT_EQ(Text(999, 0), "**TEXT*NOT*FOUND***");
    EXPECT_EQ(Text(100, -3), "Hello");
    EXPECT_EQ(ReadLog(), "***ERROR: Could not find Text #100, line 2\n***ERROR: Could not find Text #999, line 0\n");

    EXPECT_TRUE(TextManager::Instance()->Clear());
    EXPECT_FALSE(TextManager::Instance()->HasText(100, 0));
    EXPECT_FALSE(TextManager::Instance()->Load("game\\absent.csv"));
    EXPECT_NE(ReadLog().find("***ERROR: could not open text file: game\\absent.csv\n"), std::string::npos);
}

TEST_F(TextManagerTest, LineFeedsAloneDoNotEndRows)
{
    ASSERT_TRUE(LoadFixture("lf_only.csv"));
    // Rows end at a carriage return. A line feed alone is dropped, so the number of the next row
    // runs into the text: "one" and "101" become "one101".
    EXPECT_EQ(Text(100), "one101");
    EXPECT_FALSE(TextManager::Instance()->HasText(101, 0));
    EXPECT_FALSE(TextManager::Instance()->HasText(100, 1));
}

TEST_F(TextManagerTest, LaterFilesAddRowsAfterEarlierOnes)
{
    ASSERT_TRUE(LoadFixture("text_english.csv"));
    WriteLoose("more.csv", "100;Again\r");
    ASSERT_TRUE(TextManager::Instance()->Load("more.csv"));
    EXPECT_EQ(Text(100, 2), "Again");
}

TEST_F(TextManagerTest, OverlongRowsAreCut)
{
    WriteLoose("long.csv", "1;" + std::string(20000, 'x') + "\r\n2;next\r\n");
    ASSERT_TRUE(TextManager::Instance()->Load("long.csv"));
    // The limit counts the whole row: of the 9999 characters kept, "1;" takes two, which leaves
    // 9997. The rest is thrown away up to the row's end, so row 2 still reads whole.
    EXPECT_EQ(Text(1).size(), 9999u - 2);
    EXPECT_EQ(Text(2), "next");
    EXPECT_NE(ReadLog().find("a line longer than 9999 characters is cut"), std::string::npos);
}

TEST_F(TextManagerTest, TablesWithoutTextsAreSaid)
{
    // The garbage is built with its length of 32 because it holds zero bytes, at which a plain C
    // string would end.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", std::string("\x7f\x01 no number here;at all\r\n\xff\xfe\0\0;;", 32)},
        {"comments only", "# 100;commented\r\n#200;out\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLoose("table.csv", c.bytes);
        // The log grows through the whole test, so the search starts here and can't find the
        // message of the case before.
        const size_t before = ReadLog().size();
        // A table without texts still counts as loaded; the log alone tells of it.
        EXPECT_TRUE(TextManager::Instance()->Load("table.csv"));
        // The same line as the case before is held back as its repeat until written out.
        Debug::Instance()->FlushRepeats();
        EXPECT_NE(ReadLog().find("***ERROR: text file table.csv holds no texts", before), std::string::npos);
    }
    // The counterpart: a single good row is enough to keep the message away.
    WriteLoose("table.csv", "100;Hello\r\n");
    const size_t before = ReadLog().size();
    EXPECT_TRUE(TextManager::Instance()->Load("table.csv"));
    EXPECT_EQ(ReadLog().find("holds no texts", before), std::string::npos);
}

TEST_F(TextManagerTest, TruncatedAndRandomTablesAreSurvived)
{
    std::string valid = ReadFile(std::filesystem::path(TEST_FIXTURES) / "text" / "text_english.csv");
    int missing = 123456;
    for (const std::string& input : DamagedInputs(valid, 9, 30, 30000)) {
        TextManager::Instance()->Clear();
        WriteLoose("table.csv", input);
        ASSERT_TRUE(TextManager::Instance()->Load("table.csv"));
        // The lookup below has to miss and log an error, so a longer log shows that the manager
        // still answers after a damaged table.
        size_t before = ReadLog().size();
        // Another number each time: a line the same as the last would be held back as a repeat.
        TextManager::Instance()->GetText(missing++, 0);
        EXPECT_GT(ReadLog().size(), before);
    }
}

} // namespace

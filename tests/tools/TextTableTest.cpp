/*
 * Loads the game's English text table and checks that each listed id has a text, that a few texts
 * read exactly as expected, and that the raw file keeps its line endings.
 */
#include "GameDirectoryTest.h"

#include "engine/TextManager.h"

#include <utility>

using TextTableTest = GameDirectoryTest;

namespace
{

// Every id the game shows: missions, cut scenes, the menu pages, key names and power-ups.
std::vector<int> UsedIds()
{
    // Both ends of a range count: {100, 106} gives seven ids and {1002, 1002} gives one. A new
    // text has to be added here to be checked.
    std::vector<std::pair<int, int>> ranges = {
        {100, 106},   {301, 320},   {802, 805},   {1002, 1002}, {1100, 1105}, {1150, 1152}, {1160, 1162},
        {1170, 1171}, {1180, 1181}, {1190, 1190}, {1300, 1300}, {1302, 1304}, {1400, 1412}, {1450, 1469},
        {1500, 1532}, {1553, 1553}, {1600, 1600}, {1700, 1707}, {1750, 1764}, {1800, 1832}, {1850, 1850},
    };
    std::vector<int> ids;
    for (auto [first, last] : ranges)
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    return ids;
}

} // namespace

TEST_F(TextTableTest, HoldsEveryTextTheGameShows)
{
    ASSERT_TRUE(TextManager::Instance()->Load("game\\text_english.csv"));
    for (int id : UsedIds())
        EXPECT_TRUE(TextManager::Instance()->HasText(id, 0)) << id;
    // The victory page starts at line 0 and the credits at line 8.
    EXPECT_TRUE(TextManager::Instance()->HasText(999, 8));
    EXPECT_EQ(TextManager::Instance()->GetText(1300, 0), "Back");
    EXPECT_EQ(TextManager::Instance()->GetText(999, 8), "<center><scale 1.2>Credits</scale>");
    // This row and the next show that quotes and a semicolon inside a text survive the reading of
    // the table.
    EXPECT_EQ(TextManager::Instance()->GetText(999, 21), "<center>\"played\" here was");
    EXPECT_EQ(TextManager::Instance()->GetText(999, 22), "<center>synthesized;");
    EXPECT_NE(TextManager::Instance()->GetText(1553, 0).find("<color"), std::string::npos);
    EXPECT_EQ(NewErrors(), 0);
    // The manager is a singleton, so its texts would otherwise stay loaded for later tests.
    TextManager::Instance()->Clear();
}

TEST_F(TextTableTest, RowsEndInCarriageReturnLineFeed)
{
    std::vector<char> bytes = ReadGameFile("game\\text_english.csv");
    ASSERT_FALSE(bytes.empty());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            // The test on i keeps a line feed in the very first byte from reading before the
            // buffer.
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
        }
    }
    // The last row must be terminated too, which the loop alone would not notice.
    EXPECT_EQ(bytes.back(), '\n');
}

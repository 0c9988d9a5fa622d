/*
 * Checks a list of named objects: the order it keeps, removal, lookup by name and printing.
 * Entries are added with a name and a dynamic flag, then examined by index, through Names or
 * through Find. The objects are locals of each test, so Cast must hold plain pointers and never
 * delete them.
 */
#include "engine/Cast.h"
#include "engine/Object.h"
#include "tests/engine/LogTest.h"

#include <vector>

namespace
{

using NameList = std::vector<std::string>;

NameList Names(const Cast& cast)
{
    NameList names;
    for (int i = 0; i < cast.GetMemberCount(); ++i)
        names.push_back(cast.GetMember(i)->GetName());
    return names;
}

} // namespace

// Removing the second of four entries closes the gap: the crate moves from index 2 to 1 and keeps
// its flag. Removing the same object again returns false and changes nothing.
TEST(Cast, KeepsTheOrderOfEntryAcrossRemovals)
{
    Object havok, fog, crate, waypoint;
    Cast cast;
    cast.Add(&havok, "Havok", false);
    cast.Add(&fog, "Fog", false);
    cast.Add(&crate, "Game Elements|crate_1", true);
    cast.Add(&waypoint, "Game Elements|waypoint_0", false);

    EXPECT_TRUE(cast.Remove(&fog));
    EXPECT_EQ(Names(cast), (NameList{"Havok", "Game Elements|crate_1", "Game Elements|waypoint_0"}));
    EXPECT_EQ(cast.GetMember(1)->GetObject(), &crate);
    EXPECT_TRUE(cast.GetMember(1)->IsDynamic());
    EXPECT_FALSE(cast.GetMember(2)->IsDynamic());

    EXPECT_FALSE(cast.Remove(&fog));
    EXPECT_EQ(cast.GetMemberCount(), 3);
}

// Entries are not unique by object. Each Remove takes the earliest entry left for that pointer, so
// "first" goes before "second" and a third call fails.
TEST(Cast, ObjectEnteredTwiceIsRemovedOneEntryPerCall)
{
    Object a, b;
    Cast cast;
    cast.Add(&a, "Game Elements|first", false);
    cast.Add(&b, "Game Elements|other", false);
    cast.Add(&a, "Game Elements|second", false);

    EXPECT_TRUE(cast.Remove(&a));
    EXPECT_EQ(Names(cast), (NameList{"Game Elements|other", "Game Elements|second"}));
    EXPECT_TRUE(cast.Remove(&a));
    EXPECT_EQ(Names(cast), (NameList{"Game Elements|other"}));
    EXPECT_FALSE(cast.Remove(&a));
}

TEST(Cast, FindTakesTheFirstEntryOfTheFullName)
{
    Object first, duplicate, weapon;
    Cast cast;
    cast.Add(&first, "Game Elements|truck_1", false);
    cast.Add(&weapon, "Player Weapons|truck_1", false);
    cast.Add(&duplicate, "Game Elements|truck_1", false);

    EXPECT_EQ(cast.Find("Game Elements|truck_1"), &first);
    EXPECT_EQ(cast.Find("Player Weapons|truck_1"), &weapon);
    // The part after the bar is not enough; the group name belongs to the key.
    EXPECT_EQ(cast.Find("truck_1"), nullptr);

    // Renaming the first entry exposes the later one with the same name, so Find must go by the
    // names as they are now.
    cast.GetMember(0)->SetName("Game Elements|truck_0");
    EXPECT_EQ(cast.Find("Game Elements|truck_1"), &duplicate);

    cast.Clear();
    EXPECT_EQ(cast.GetMemberCount(), 0);
}

using CastPrintTest = LogTest;

TEST_F(CastPrintTest, PrintLogsEveryNameInListOrder)
{
    Object a, b;
    Cast cast;
    cast.Print();
    EXPECT_EQ(ReadLog(), "Cast Members:\n");

    cast.Add(&b, "RenderWare", false);
    cast.Add(&a, "Game Elements|crate_1", false);
    cast.Print();
    // The second heading, the same line within a second, goes out with its count.
    EXPECT_EQ(ReadLog(), "Cast Members:\nCast Members: (repeated once)\n  RenderWare\n  Game Elements|crate_1\n");
}

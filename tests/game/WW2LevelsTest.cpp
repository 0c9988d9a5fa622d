/*
 * Checks which level class CreateWW2Level picks for a number: 2, 3, 5 and 7 to 10 get the class of
 * that number, while the others tried, such as 0, 11 and -1, get WW2Level5.
 */
#include "game/WW2Level.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(WW2LevelsTest, EachLevelNumberWithAClassGetsItAndEveryOtherTheStandardLevel)
{
    struct Case {
        int number;
        const char* className;
    };
    const Case cases[] = {{2, "WW2Level2"},  {3, "WW2Level3"},  {5, "WW2Level5"},   {7, "WW2Level7"},
                          {8, "WW2Level8"},  {9, "WW2Level9"},  {10, "WW2Level10"}, {0, "WW2Level5"},
                          {11, "WW2Level5"}, {12, "WW2Level5"}, {-1, "WW2Level5"}};
    for (const Case& c : cases) {
        // The caller owns the level it gets, so each round frees its own.
        std::unique_ptr<WW2Level> level(CreateWW2Level(c.number));
        ASSERT_NE(level, nullptr) << c.number;
        EXPECT_STREQ(level->GetClassName(), c.className) << c.number;
        EXPECT_EQ(level->GetPlayerControl(), nullptr) << "nothing before Load";
    }
}

} // namespace

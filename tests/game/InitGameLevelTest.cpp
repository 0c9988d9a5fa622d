/*
 * Checks how InitGameLevel turns the level number in the shared WW2Parameters into weapon flags
 * and a starting health. The call takes no arguments, so a case writes options->level, calls it
 * and reads the outcome back from the same object. Message boxes are diverted into a list, which
 * lets a rejected level be checked by its text there as well as in the log.
 */
#include "game/InitGameLevel.h"

#include "engine/WW2Parameters.h"
#include "platform/os/MessageBox.h"
#include "tests/engine/LogTest.h"

#include <string>
#include <vector>

namespace
{

class InitGameLevelTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // The hook captures this fixture, so TearDown has to clear it before the object is
        // destroyed.
        SetMessageBoxHook([this](const char*, const char* text) { boxes.push_back(text); });
    }

    void TearDown() override
    {
        SetMessageBoxHook(nullptr);
        *options = WW2Parameters();
        LogTest::TearDown();
    }

    // The available weapons as a string of 0s and 1s in weapon order.
    std::string Weapons() const
    {
        std::string flags;
        for (bool available : options->weaponAvailable)
            flags += available ? '1' : '0';
        return flags;
    }

    // This object outlives the fixture, so TearDown overwrites it with a default-constructed one
    // to keep a level or weapon from leaking into the next test.
    WW2Parameters* options = WW2Parameters::Instance();
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(InitGameLevelTest, EachLevelStartsWithTheWeaponsEarnedSoFar)
{
    // M1911A1, Nagant, Luger, M1 Garand, Gewehr 43, Model 98, MP40, PPSh-41, Tommy gun, DP-28, MG42, Limonka,
    // stick grenade, bazooka.
    const struct {
        int level;
        const char* weapons;
        float health;
    } cases[] = {
        {1, "00000000000000", 80.0f},   {2, "10010000000000", 100.0f}, {3, "10010010000000", 100.0f},
        {4, "11010011010100", 100.0f},  {5, "11010011010100", 100.0f}, {6, "11110111011100", 100.0f},
        {7, "11110111011100", 100.0f},  {8, "11110111011101", 100.0f}, {9, "11110111111111", 100.0f},
        {10, "11111111111111", 100.0f},
    };
    for (const auto& start : cases) {
        options->level = start.level;
        // Slot 6 holds 12 rounds and 3 clips before each call, so the -1 checked below can only
        // come from InitGameLevel, even at level 1 where that weapon is unavailable.
        options->weaponAmmunition[6] = 12;
        options->weaponClips[6] = 3;
        InitGameLevel();
        EXPECT_EQ(Weapons(), start.weapons) << start.level;
        EXPECT_EQ(options->startHealth, start.health) << start.level;
        EXPECT_EQ(options->weaponAmmunition[6], -1);
        EXPECT_EQ(options->weaponClips[6], -1);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(InitGameLevelTest, ALevelOutsideTheMissionsGrantsNothingAndSaysSo)
{
    for (int level : {0, 11, -1}) {
        options->level = level;
        InitGameLevel();
        EXPECT_EQ(Weapons(), "00000000000000");
        EXPECT_EQ(options->startHealth, 100.0f);
    }
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "InitGameLevel illegal level 0\n");
    EXPECT_NE(ReadLog().find("InitGameLevel illegal level 11"), std::string::npos);
}

/*
 * Checks the table of hit points, delays, damages and muzzle offsets in three ways: lookups by the
 * current difficulty, answers for indexes outside the tables, and a round trip through the
 * settings text. Most tests first fill the tables with values that reveal their own index, so that
 * a wrong element shows as a wrong number. The difficulty is kept in the shared WW2Parameters, not
 * in the settings, so it has to be set before a lookup and is put back after each test.
 */
#include "game/GameSettings.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/WW2Parameters.h"
#include "tests/engine/LogTest.h"

#include <memory>

namespace
{

class GameSettingsTest : public LogTest
{
protected:
    void TearDown() override
    {
        WW2Parameters::Instance()->difficulty = 1;
        LogTest::TearDown();
    }

    static void SetDifficulty(int difficulty) { WW2Parameters::Instance()->difficulty = difficulty; }

    std::string Write(GameSettings& settings)
    {
        File* file = FileSystem::Instance()->OpenWriteText("settings.txt");
        // The flag picks the direction: true writes and false reads, through the same Serialize
        // call.
        AsciiSerializer serializer(file, true);
        settings.Serialize(&serializer, "Game Settings");
        // Closed before the file is read back, so that the whole text has reached it.
        FileSystem::Instance()->Close(file);
        return ReadFile(directory / "settings.txt");
    }

    void Read(const std::string& text, GameSettings& settings)
    {
        std::ofstream(directory / "settings.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("settings.txt");
        AsciiSerializer serializer(file, false);
        settings.Serialize(&serializer, "Game Settings");
        FileSystem::Instance()->Close(file);
    }

    // Every value different from the defaults and from each other.
    static void Distinct(GameSettings& settings)
    {
        // Three difficulties of 40 types make 120 elements: hit points run from 100 to 219, delays
        // from 0.5 to 0.619 and damages from 1000 to 1119, so the ranges do not overlap.
        for (int i = 0; i < DIFFICULTY_COUNT * SOLDIER_TYPE_COUNT; ++i) {
            settings.soldierHitPoints[i] = 100.0f + float(i);
            settings.soldierShotDelay[i] = 0.5f + float(i) / 1000.0f;
            settings.soldierDamage[i] = 1000.0f + float(i);
        }
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            settings.tankShotDelay[d] = 7.0f + float(d);
            settings.tankHitPoints[d] = 900.0f + float(d);
        }
        for (int w = 0; w < PLAYER_WEAPON_COUNT; ++w) {
            settings.playerWeaponDamage[w] = 50.0f + float(w);
        }
        for (auto& stance : settings.muzzleOffsets.offsets) {
            for (int type = 0; type < SOLDIER_TYPE_COUNT; ++type) {
                // Only x tells the types apart; the three stances get equal offsets.
                stance[type] = Vector3(float(type), 2.0f, -1.5f);
            }
        }
    }

    static size_t Occurrences(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        // Goes on one character after each hit, so overlapping matches would count too.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(GameSettingsTest, WithoutSettingsEveryoneHasTheDefaults)
{
    GameSettings settings;
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SetDifficulty(difficulty);
        for (int type = 0; type < SOLDIER_TYPE_COUNT; ++type) {
            EXPECT_FLOAT_EQ(settings.GetSoldierHitPoints(type), 30.0f);
            EXPECT_FLOAT_EQ(settings.GetSoldierShotDelay(type), 1.0f);
            EXPECT_FLOAT_EQ(settings.GetSoldierDamage(type), 10.0f);
        }
        EXPECT_FLOAT_EQ(settings.GetTankHitPoints(), 500.0f);
        EXPECT_FLOAT_EQ(settings.GetTankShotDelay(), 4.0f);
    }
    for (float damage : settings.playerWeaponDamage) {
        EXPECT_FLOAT_EQ(damage, 10.0f);
    }
    // Type 39 is valid for the soldier tables but lies beyond the types listed with muzzle
    // offsets, and it still answers the default.
    const Vector3& offset = settings.muzzleOffsets.Get(GameSettings::MuzzleOffsets::LYING, 39);
    EXPECT_FLOAT_EQ(offset.y, 1.0f);
    EXPECT_EQ(GameSettings::Instance(), GameSettings::Instance());
}

TEST_F(GameSettingsTest, DifficultyIsTheOuterIndex)
{
    GameSettings settings;
    Distinct(settings);
    const struct {
        int difficulty;
        int type;
    } cases[] = {{0, 0}, {0, 39}, {1, 20}, {2, 35}};
    for (const auto& c : cases) {
        SetDifficulty(c.difficulty);
        // The types of one difficulty lie together: normal and type 20 give 1 * 40 + 20 = 60, so
        // 160 hit points are expected.
        int element = c.difficulty * SOLDIER_TYPE_COUNT + c.type;
        EXPECT_FLOAT_EQ(settings.GetSoldierHitPoints(c.type), 100.0f + float(element));
        EXPECT_FLOAT_EQ(settings.GetSoldierShotDelay(c.type), 0.5f + float(element) / 1000.0f);
        EXPECT_FLOAT_EQ(settings.GetSoldierDamage(c.type), 1000.0f + float(element));
        EXPECT_FLOAT_EQ(settings.GetTankShotDelay(), 7.0f + float(c.difficulty));
        EXPECT_FLOAT_EQ(settings.GetTankHitPoints(), 900.0f + float(c.difficulty));
    }
    EXPECT_FLOAT_EQ(settings.GetSoldierDamage(35), 1115.0f); // element 115 at hard
}

TEST_F(GameSettingsTest, TypesOutsideTheTablesAnswerTheDefaults)
{
    GameSettings settings;
    Distinct(settings);
    // 40 is the first type past the end. Used as a plain index it would land on type 0 of the next
    // difficulty, and -1 on the last type of the one before, so the default proves that the type
    // itself is checked.
    for (int type : {40, 43, -1}) {
        EXPECT_FLOAT_EQ(settings.GetSoldierHitPoints(type), 30.0f) << type;
        EXPECT_FLOAT_EQ(settings.GetSoldierShotDelay(type), 1.0f) << type;
        EXPECT_FLOAT_EQ(settings.GetSoldierDamage(type), 10.0f) << type;
        EXPECT_FLOAT_EQ(settings.muzzleOffsets.Get(GameSettings::MuzzleOffsets::STANDING, type).y, 1.0f);
    }
    // The stances are 0 to 2, so 3 is the first one outside.
    EXPECT_FLOAT_EQ(settings.muzzleOffsets.Get(3, 0).y, 1.0f);
    // A hand-edited difficulty is read as the nearest one, like every other use of the option.
    GameSettings fresh;
    SetDifficulty(7);
    EXPECT_FLOAT_EQ(fresh.GetSoldierHitPoints(3), 30.0f);
    EXPECT_FLOAT_EQ(fresh.GetTankHitPoints(), 500.0f);
    // 7 is held to the hardest level, 2, so type 3 is element 2 * 40 + 3 = 83.
    EXPECT_FLOAT_EQ(settings.GetSoldierHitPoints(3), 100.0f + 83.0f);
    SetDifficulty(-4);
    // -4 is held to 0, whose tank delay is 7.
    EXPECT_FLOAT_EQ(settings.GetTankShotDelay(), 7.0f);
}

TEST_F(GameSettingsTest, ListingIsWrittenAndReadBack)
{
    GameSettings written;
    Distinct(written);
    std::string text = Write(written);
    // Fixes the order and layout of the start: the muzzle offsets come first as a nested block
    // with its own type line, and numbers have six decimals.
    const std::string opening = "[GameSettings] \"Game Settings\"\n"
                                "{\n"
                                "    class type: \"class GameSettings::MuzzleOffsets\"\n"
                                "    [Muzzle Offsets] \"Muzzle Offsets\"\n"
                                "    {\n"
                                "        [soldier muzzle standing] \"\"\n"
                                "        {\n"
                                "            \"Soldat Trooper SMG\" 0.000000 2.000000 -1.500000\n";
    EXPECT_EQ(text.substr(0, opening.size()), opening);
    // Soldier and tank sections carry the difficulty as their name, while the stances and player
    // weapons have an empty one.
    for (const char* section :
         {"[soldier muzzle kneeling] \"\"", "[soldier muzzle lying] \"\"", "[soldier hitpoints] \"easy\"",
          "[soldier shotdelay] \"normal\"", "[soldier damage] \"hard\"", "[tank] \"hard\"", "[player weapons] \"\""}) {
        EXPECT_EQ(Occurrences(text, section), 1u) << section;
    }
    // Types 0 to 19 in the three stances and the nine soldier sections; the others in the nine only.
    EXPECT_EQ(Occurrences(text, "\"SS Officer Bazooka\""), 12u);
    EXPECT_EQ(Occurrences(text, "\"G1 SMG\""), 9u);
    EXPECT_EQ(Occurrences(text, "\"GI1 SMG\""), 0u);
    EXPECT_EQ(Occurrences(text, "\"Sov. Officer Bazooka\""), 9u);
    // 9 is the tank delay at hard, 7 + 2.
    EXPECT_NE(text.find("\"shotdelay\" 9.000000\n"), std::string::npos);
    // 62 is 50 + 12, the damage of player weapon 12.
    EXPECT_NE(text.find("\"Stiehlhandgranate\" 62.000000\n"), std::string::npos);

    // Starts from the defaults, so a value that was not read would differ from the written one.
    GameSettings read;
    Read(text, read);
    for (int i = 0; i < DIFFICULTY_COUNT * SOLDIER_TYPE_COUNT; ++i) {
        EXPECT_FLOAT_EQ(read.soldierHitPoints[i], written.soldierHitPoints[i]) << i;
        // The text keeps six decimals, so a delay such as 0.537 may come back very slightly
        // changed.
        EXPECT_NEAR(read.soldierShotDelay[i], written.soldierShotDelay[i], 1e-6f) << i;
        EXPECT_FLOAT_EQ(read.soldierDamage[i], written.soldierDamage[i]) << i;
    }
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        EXPECT_FLOAT_EQ(read.tankShotDelay[d], written.tankShotDelay[d]);
        EXPECT_FLOAT_EQ(read.tankHitPoints[d], written.tankHitPoints[d]);
    }
    for (int w = 0; w < PLAYER_WEAPON_COUNT; ++w) {
        EXPECT_FLOAT_EQ(read.playerWeaponDamage[w], written.playerWeaponDamage[w]);
    }
    for (int stance = 0; stance < GameSettings::MuzzleOffsets::STANCE_COUNT; ++stance) {
        // Type 19 is the last one listed under the stances, so its x of 19 must survive the round
        // trip.
        EXPECT_FLOAT_EQ(read.muzzleOffsets.offsets[stance][19].x, 19.0f);
        EXPECT_FLOAT_EQ(read.muzzleOffsets.offsets[stance][19].z, -1.5f);
        // Never listed: the default stays.
        EXPECT_FLOAT_EQ(read.muzzleOffsets.offsets[stance][20].x, 0.0f);
        EXPECT_FLOAT_EQ(read.muzzleOffsets.offsets[stance][20].y, 1.0f);
    }
}

TEST_F(GameSettingsTest, BlockLackingKeysKeepsTheirValues)
{
    GameSettings source;
    Distinct(source);
    std::string text = Write(source);
    // Replaces the whole line that holds the first occurrence of the key, including its line
    // break; an empty replacement deletes the line. A failed assertion leaves only this lambda,
    // not the test.
    auto removeLine = [&text](const std::string& key, const std::string& replacement) {
        size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        // On the first line rfind finds nothing, and adding 1 to npos wraps round to 0, the start
        // of the text.
        size_t start = text.rfind('\n', at) + 1;
        text.replace(start, text.find('\n', at) + 1 - start, replacement);
    };
    // The first "G1 SMG" and "hitpoints" are those of the easy sections.
    removeLine("\"G1 SMG\"", "        \"GI1 SMG\" 99.000000\n");
    removeLine("\"hitpoints\"", "");
    removeLine("\"MG42\"", "");

    GameSettings settings;
    Read(text, settings);
    // Type 20's key is "G1 SMG": the spelling of the rest of its group does not reach it.
    EXPECT_FLOAT_EQ(settings.soldierHitPoints[20], 30.0f);
    // The next type in the same section is still read, as 100 + 21.
    EXPECT_FLOAT_EQ(settings.soldierHitPoints[21], 121.0f);
    // Only the easy section was changed, so normal still gives element 60.
    EXPECT_FLOAT_EQ(settings.soldierHitPoints[SOLDIER_TYPE_COUNT + 20], 160.0f);
    // The easy tank section lost its hit points and keeps the default, while the delay beside them
    // is still read.
    EXPECT_FLOAT_EQ(settings.tankHitPoints[0], 500.0f);
    EXPECT_FLOAT_EQ(settings.tankShotDelay[0], 7.0f);
    EXPECT_FLOAT_EQ(settings.tankHitPoints[1], 901.0f);
    // Weapon 10 is the one listed as "MG42". Its line is gone, so the default of 10 stays, and
    // weapon 9 still reads 50 + 9.
    EXPECT_FLOAT_EQ(settings.playerWeaponDamage[10], 10.0f);
    EXPECT_FLOAT_EQ(settings.playerWeaponDamage[9], 59.0f);
    EXPECT_FLOAT_EQ(settings.muzzleOffsets.offsets[2][3].x, 3.0f);
}

TEST_F(GameSettingsTest, BlockLackingASectionReadsItsKeysFromASibling)
{
    // Settings text finds a key anywhere among the sections beside the missing one, so a generated file
    // must list every section.
    std::string text = "[GameSettings] \"Game Settings\"\n"
                       "{\n"
                       "    [soldier hitpoints] \"easy\"\n"
                       "    {\n"
                       "        \"SS Trooper MG\" 55.000000\n"
                       "    }\n"
                       "\n"
                       "}\n"
                       "\n";
    GameSettings settings;
    Read(text, settings);
    EXPECT_FLOAT_EQ(settings.soldierHitPoints[11], 55.0f);
    // The text has no section for normal, yet type 11 gets the easy value of 55 there instead of
    // its default of 30.
    EXPECT_FLOAT_EQ(settings.soldierHitPoints[SOLDIER_TYPE_COUNT + 11], 55.0f);
}

} // namespace

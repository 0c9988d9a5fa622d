/*
 * Compares level 5's player control and weapon blocks in the built settings with what the real
 * classes write, then reads the blocks into those classes. BuiltBlock cuts a block out of the
 * built file and Listing has a live object write its own. Keys strips both texts to their quoted
 * names, so a missing, extra or reordered key fails while a differing value does not.
 */
#include "LevelSceneTest.h"

#include "engine/AsciiSerializer.h"
#include "engine/Cast.h"
#include "engine/Globals.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameSettings.h"
#include "game/GunWeapon.h"
#include "render/Clump.h"

#include <sstream>

namespace
{

using PlayerSettingsTest = LevelSceneTest;

// The value names of a settings listing, in order, without section lines.
std::vector<std::string> Keys(const std::string& text)
{
    std::vector<std::string> keys;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t open = line.find('"');
        // Without an opening quote, close takes over npos, so the one test below covers both a
        // line with no quote and one whose quote is never closed.
        size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos || line.find('[') != std::string::npos ||
            line.find("class type:") != std::string::npos)
            continue;
        // With quotes at columns 2 and 8, this takes five characters from column 3, leaving both
        // quotes out.
        keys.push_back(line.substr(open + 1, close - open - 1));
    }
    return keys;
}

// The block of the Cast member in the built level 5 settings, after its section line up to its end.
std::string BuiltBlock(const std::string& castName)
{
    std::string text = ReadFile("data/built/level05/settings.txt");
    size_t start = text.find("] \"" + castName + "\"\n");
    // A failed search is handed on as npos through each step, so a missing block comes back as an
    // empty string, which the callers assert against.
    start = start == std::string::npos ? start : text.find('\n', start);
    // The brace must stand alone at the start of its line, so an indented one inside the block
    // does not end it.
    size_t end = start == std::string::npos ? start : text.find("\n}\n", start);
    return end == std::string::npos ? "" : text.substr(start, end - start);
}

// The real object's own listing.
std::string Listing(Object& object, const char* castName)
{
    File* file = FileSystem::Instance()->OpenWriteText("listing.txt");
    AsciiSerializer writer(file, true);
    writer.Value(castName, &object);
    // Closing comes before the read, so that everything written has reached the file.
    FileSystem::Instance()->Close(file);
    std::string text = ReadFile("listing.txt");
    std::filesystem::remove("listing.txt");
    return text.substr(text.find('\n', text.find('[')));
}

TEST_F(PlayerSettingsTest, ThePlayerControlAndWeaponBlocksReadIntoTheRealClassesKeyForKey)
{
    projectPath = "game\\";
    qualityName = "High";
    {
        CharacterPlayerControl control;
        std::string built = BuiltBlock("Player Control");
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(Keys(built), Keys(Listing(control, "Player Control")));
        ASSERT_TRUE(ReadSettingsBlock(5, "Player Control", control));
        // The read ends with a reset to the start.
        EXPECT_FLOAT_EQ(control.GetPosition()->z, -80.0f);
    }
    for (int index = 0; index < PLAYER_WEAPON_COUNT; index++) {
        String castName = String("Player Weapons|") + PLAYER_WEAPON_NAMES[index];
        GunWeapon weapon(new Clump, index);
        std::string built = BuiltBlock(castName.c_str());
        ASSERT_FALSE(built.empty()) << castName;
        EXPECT_EQ(Keys(built), Keys(Listing(weapon, castName.c_str()))) << castName;
        ASSERT_TRUE(ReadSettingsBlock(5, castName.c_str(), weapon));
        // The other weapons are checked by key only; this one also shows that values arrive, with
        // the magazine full at 32 of 32.
        if (index == 6) {
            EXPECT_EQ(weapon.GetAmmoPerClip(), 32);
            EXPECT_EQ(weapon.GetAmmo(), 32);
            EXPECT_TRUE(weapon.IsAutofire());
            EXPECT_FLOAT_EQ(weapon.GetFireDelay(), 0.1f);
        }
    }
    // The cast is emptied before the errors are counted, so an error logged while clearing also
    // fails the test.
    Cast::Instance()->Clear();
    EXPECT_EQ(NewErrors(), 0) << ReadFile(scratch / "log.txt");
}

} // namespace

#include "LevelSceneTest.h"

#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "engine/Vector3.h"

namespace
{

using LevelSettingsTest = LevelSceneTest;

// Reads a few values deep inside the balancing block, where a reader that strays into a sibling
// section would find the same keys with other values.
class BalanceProbe : public Object
{
public:
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("GameSettings", name);
        serializer->BeginSection("Muzzle Offsets", "Muzzle Offsets");
        serializer->BeginSection("soldier muzzle lying", "");
        serializer->Value("SS Officer Bazooka", &lyingMuzzle);
        serializer->EndSection();
        serializer->EndSection();
        serializer->BeginSection("soldier damage", "hard");
        serializer->Value("Sov. Officer Bazooka", &hardDamage);
        serializer->EndSection();
        serializer->BeginSection("player weapons", "");
        serializer->Value("Bazooka", &bazooka);
        serializer->EndSection();
        serializer->EndSection();
    }

    Vector3 lyingMuzzle;
    float hardDamage = 0.0f;
    float bazooka = 0.0f;
};

TEST_F(LevelSettingsTest, EveryLevelCarriesTheBalance)
{
    for (int level = 1; level <= 10; ++level) {
        BalanceProbe balance;
        ASSERT_TRUE(ReadSettingsBlock(level, "Game Settings", balance)) << level;
        EXPECT_GT(balance.lyingMuzzle.z, 1.0f) << level;
        EXPECT_LT(balance.lyingMuzzle.y, 0.5f) << level;
        EXPECT_FLOAT_EQ(balance.hardDamage, 64.0f) << level; // a bazooka's 40 at the hard scale of 1.6
        EXPECT_FLOAT_EQ(balance.bazooka, 200.0f) << level;
    }
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

// A block's class line comes from its object's own class name; the base class's name would mean that a
// class never named itself, and the level file could not say what the block is.
TEST_F(LevelSettingsTest, EveryBlockNamesItsClass)
{
    for (int level = 1; level <= 10; ++level) {
        String name = BuiltSettings(level);
        File* file = FileSystem::Instance()->OpenReadText(name.c_str());
        ASSERT_NE(file, nullptr) << name;
        char line[999];
        while (file->gets(line, sizeof(line))) {
            std::string text(line);
            text.erase(text.find_last_not_of("\r\n") + 1);
            EXPECT_NE(text, "class type: \"class Object\"") << name;
        }
        FileSystem::Instance()->Close(file);
    }
}

} // namespace

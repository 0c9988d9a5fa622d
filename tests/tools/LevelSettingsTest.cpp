#include "LevelSceneTest.h"

#include "engine/Object.h"
#include "engine/Serializer.h"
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

class WaypointProbe : public Object
{
public:
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("TargetArea", name);
        serializer->Value("position", &position);
        serializer->Value("count", &count);
        serializer->EndSection();
    }

    Vector3 position;
    int count = -1;
};

TEST_F(LevelSettingsTest, EveryLevelCarriesTheBalanceAndTheDemoLevelItsWaypoints)
{
    for (int level = 1; level <= 10; ++level) {
        BalanceProbe balance;
        ASSERT_TRUE(ReadSettingsBlock(level, "Game Settings", balance)) << level;
        EXPECT_GT(balance.lyingMuzzle.z, 1.0f) << level;
        EXPECT_LT(balance.lyingMuzzle.y, 0.5f) << level;
        EXPECT_FLOAT_EQ(balance.hardDamage, 56.0f) << level;
        EXPECT_FLOAT_EQ(balance.bazooka, 200.0f) << level;
    }
    WaypointProbe last;
    ASSERT_TRUE(ReadSettingsBlock(5, "Game Elements|waypoint_3", last));
    EXPECT_GT(last.position.z, 100.0f);
    EXPECT_EQ(last.count, 2);
    WaypointProbe missing;
    EXPECT_FALSE(ReadSettingsBlock(5, "Game Elements|waypoint_4", missing));
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

} // namespace

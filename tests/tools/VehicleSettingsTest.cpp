#include "LevelSceneTest.h"

#include "engine/Globals.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/KuebelwagenPlayerControl.h"
#include "game/PlayerTank.h"
#include "game/TankMachinegun.h"
#include "game/TankPlayerControl.h"
#include "physics/HavokEngine.h"
#include "physics/Vehicle.h"
#include "render/Clump.h"

#include <fstream>
#include <iterator>
#include <string>

namespace
{

void ExpectNoStrayWordIn(const std::filesystem::path& log, int errors, int warnings)
{
    std::ifstream file(log);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("not found"), std::string::npos) << text;
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, 0) << text;
}

class VehicleSettingsTest : public LevelSceneTest
{
protected:
    // The guns take their flash from the game's folders, as in play.
    void SetUp() override
    {
        LevelSceneTest::SetUp();
        projectPath = "game\\";
        qualityName = "High";
    }

    void TearDown() override
    {
        projectPath = "";
        qualityName = "";
        LevelSceneTest::TearDown();
    }

    // Neither a key the reader did not find nor an error or warning.
    void ExpectNoStrayWord() { ExpectNoStrayWordIn(scratch / "log.txt", NewErrors(), NewWarnings()); }
};

// Level 6's car and its control read their blocks into the game's own classes without a stray word.
TEST_F(VehicleSettingsTest, TheCarLevelsBlocksFitTheRealClasses)
{
    HavokEngine::Instance()->Init();
    {
        Kuebelwagen car;
        ASSERT_TRUE(ReadSettingsBlock(6, "Kuebelwagen", car));
        EXPECT_FLOAT_EQ(car.GetVehicle()->engineBP.torque, 400.0f);
        EXPECT_TRUE(car.GetVehicle()->engineBP.IsChanged()) << "the vehicle is rebuilt from what was read";

        Clump gunModel;
        KuebelwagenMachinegun gun(&gunModel);
        KuebelwagenPlayerControl control(&car, &gun);
        ASSERT_TRUE(ReadSettingsBlock(6, "Player Control", control));
        EXPECT_EQ(gun.GetAmmo(), 50);
    }
    HavokEngine::Instance()->Exit();
    ExpectNoStrayWord();
}

// Level 4's tank and its control, with the speed list of the ride.
TEST_F(VehicleSettingsTest, TheTankLevelsBlocksFitTheRealClasses)
{
    HavokEngine::Instance()->Init();
    levelPath = "game\\level04\\";
    texturePath = "texturesHigh\\";
    {
        PlayerTank tank(levelPath.c_str());
        ASSERT_TRUE(ReadSettingsBlock(4, "Tank", tank));
        TankPlayerControl control(tank.GetMachinegun(), &tank);
        EXPECT_TRUE(control.HasPath());
        ASSERT_TRUE(ReadSettingsBlock(4, "Player Control", control));
        EXPECT_EQ(control.GetSpeedListLength(), 3);
    }
    levelPath = "";
    HavokEngine::Instance()->Exit();
    ExpectNoStrayWord();
}

} // namespace

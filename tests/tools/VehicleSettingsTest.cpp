#include "LevelSceneTest.h"

#include "engine/Globals.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/KuebelwagenPlayerControl.h"
#include "physics/HavokEngine.h"
#include "physics/Vehicle.h"
#include "render/Clump.h"

#include <fstream>
#include <iterator>
#include <string>

namespace
{

using VehicleSettingsTest = LevelSceneTest;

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
    std::ifstream log(scratch / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("not found"), std::string::npos) << text;
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

} // namespace

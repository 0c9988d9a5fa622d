// Every built level from its start, through the real play state: the level loads without an error, the
// player stands on its ground, and a picture of the first view goes into build/levels for a person to judge.
#include "engine/Debug.h"
#include "engine/String.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/PlayTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

class LevelStartTest : public PlayTest, public testing::WithParamInterface<int>
{
protected:
    LevelStartTest() : PlayTest("WW2", GetParam()) {}
};

TEST_P(LevelStartTest, TheLevelLoadsAndThePlayerStandsOnItsGround)
{
    GameWW2* play = Play();
    ASSERT_TRUE(play->IsInitialised());
    EXPECT_EQ(play->GetLevelNumber(), GetParam());
    Vector3 start = *Player::Instance()->GetPosition();

    game.Tap("Space");
    game.Frames(120);
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    std::filesystem::create_directories(std::filesystem::path(BUILD_DIRECTORY) / "levels");
    String picture = FormatString("%s/levels/level%02d_start.png", BUILD_DIRECTORY, GetParam());
    EXPECT_TRUE(gfx::WritePng(*image, picture.c_str()));
    gfx::Rgba sky = image->GetPixel(image->GetWidth() / 2, 8);
    gfx::Rgba ground = image->GetPixel(image->GetWidth() / 2, image->GetHeight() - 8);
    EXPECT_NE(sky.r + sky.g + sky.b, ground.r + ground.g + ground.b) << "sky above, ground below";

    // On foot at rest on the ground it started on, neither fallen through nor stuck in the air; the tank
    // and the car levels place their player by their vehicle.
    bool onFoot = GetParam() != 4 && GetParam() != 6;
    if (onFoot) {
        EXPECT_NEAR(Player::Instance()->GetPosition()->y, start.y - 0.1f, 0.3f);
    }
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.find("could not"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelStartTest, testing::Range(1, 11),
                         [](const testing::TestParamInfo<int>& info) { return FormatString("Level%02d", info.param); });

} // namespace

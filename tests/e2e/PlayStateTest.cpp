// The play state in this process on a copy of the demo game directory, level 5, driven frame by frame.
// A stand-in menu state stands where the menu will be: it pops with a preset result when pushed, and
// starts the next level when the play state changes to it.
#include "engine/Debug.h"
#include "engine/MainProgram.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/WW2Level.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/PlayTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using PlayStateTest = PlayTest;

} // namespace

TEST_F(PlayStateTest, LevelFiveStartsAtItsStartScreenAndPlaysAfterSpace)
{
    GameWW2* play = Play();
    ASSERT_TRUE(play->IsInitialised());
    EXPECT_EQ(play->GetLevelNumber(), 5);
    EXPECT_TRUE(ContainsInOrder(game.Directory().LogLines(), {"Registered Render Objects"}));
    EXPECT_NE(game.Directory().ReadFile("Savegames/autosave.txt").find("level: 5"), std::string::npos);

    // Nothing moves before Space: the player stands where the start put it.
    Vector3 start = *Player::Instance()->GetPosition();
    game.Frames(30);
    EXPECT_EQ(Player::Instance()->GetPosition()->y, start.y);

    game.Tap("Space");
    game.Frames(120);
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/play_level05.png").c_str()));
    gfx::Rgba sky = image->GetPixel(image->GetWidth() / 2, 8);
    gfx::Rgba ground = image->GetPixel(image->GetWidth() / 2, image->GetHeight() - 8);
    EXPECT_GT(sky.b, sky.r) << "a blue sky above";
    EXPECT_NE(sky.b, ground.b) << "the ground below";
    // The player came to rest on the road at eye height.
    EXPECT_NEAR(Player::Instance()->GetPosition()->y, start.y - 0.1f, 0.3f);
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}

TEST_F(PlayStateTest, EscPausesIntoTheMenuAndResumesWhereItStood)
{
    game.Tap("Space");
    game.Frames(10);
    StandInMenu::presetResult = 0;
    int menus = StandInMenu::inits;
    game.Tap("Escape");
    EXPECT_EQ(StandInMenu::inits, menus + 1);
    game.Frames(5);
    EXPECT_EQ(MainProgram::Instance()->GetCurrentState(), Play());
    EXPECT_EQ(WW2Parameters::Instance()->pausePicture, nullptr);

    // Result 2 saves into the slot with the picture taken at the pause.
    StandInMenu::presetResult = 2;
    WW2Parameters::Instance()->savegameSlotName = "savegame01";
    game.Tap("Escape");
    game.Frames(5);
    WaitForSave(game);
    EXPECT_NE(game.Directory().ReadFile("Savegames/savegame01.txt").find("level: 5"), std::string::npos);
    EXPECT_FALSE(game.Directory().ReadFile("Savegames/savegame01.bmp").empty());
    ASSERT_FALSE(Play()->GetHud()->GetMessages().empty());
    EXPECT_EQ(Play()->GetHud()->GetMessages().back().text, "game saved");
}

TEST_F(PlayStateTest, CheatEndsTheLevelAndTheNextPlayStatePlays)
{
    game.Tap("Space");
    int menus = StandInMenu::inits;
    Type("plumbet");
    // Three seconds of play and one of fade, then the menu, which starts the level again.
    game.Frames(4 * 60 + 10);
    EXPECT_EQ(StandInMenu::inits, menus + 1) << "the ending changed to the menu";
    // The first state is gone and the next may stand at its address: it is told by its start screen and its
    // play time, which the first had left behind.
    GameWW2* second = Play();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsInitialised());
    EXPECT_TRUE(second->IsAtStartScreen());
    EXPECT_EQ(second->GetPlayTime(), 0.0f);
    EXPECT_TRUE(WW2Parameters::Instance()->missionWon == false);
    game.Tap("Space");
    game.Frames(10);
    EXPECT_GT(second->GetPlayTime(), 0.0f);
    EXPECT_LE(second->GetEndTimer(), 0.0f) << "the word does not end the next level too";
    EXPECT_NE(second->GetLevel()->GetPlayerControl(), nullptr);
}

TEST_F(PlayStateTest, QuicksaveWritesTheSavegameAndItsPicture)
{
    game.Tap("Space");
    SaveByKey(game, "F7");
    EXPECT_NE(game.Directory().ReadFile("Savegames/quicksave.txt").find("CharacterPlayerControl"), std::string::npos);
    EXPECT_FALSE(game.Directory().ReadFile("Savegames/quicksave.bmp").empty());
}

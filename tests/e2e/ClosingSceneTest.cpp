// A closing scene cannot be lost: on the easiest difficulty, chosen in the menu, Up alone walks level 8 into its
// closing scene with the soldiers behind still shooting. From the moment the scene locks the controls the player
// takes no more damage, and the mission is won when the scene ends.
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "game/Player.h"
#include "game/ProjectileManager.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/e2e/PlayDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

constexpr int LEVEL = 8;
constexpr int EASIEST = 0;
constexpr int MISSION_FAILED_TEXT = 100;

bool SceneRunning()
{
    return PlayDriver::Play() && PlayDriver::Play()->IsCutsceneRunning();
}

int BulletsInFlight()
{
    int count = 0;
    for (const Bullet& bullet : ProjectileManager::Instance()->GetBullets())
        count += bullet.lifetime > 0.0f ? 1 : 0;
    return count;
}

} // namespace

TEST(ClosingSceneTest, TheSoldiersBehindCannotLoseLevelEightsClosingScene)
{
    GameHarness game{"WW2Menu", DemoCopy{1}};
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(MenuMoves::PassTheLogos(game));
    // "New game" is the first item, and its page opens on the easiest difficulty.
    MenuMoves::PointerAway(game);
    MenuMoves::Choose(game, 1);
    ASSERT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_NEW_GAME);
    MenuMoves::Choose(game, EASIEST);
    ASSERT_TRUE(MenuMoves::WaitForTheStartScreen(game, 1));
    ASSERT_EQ(WW2Parameters::Instance()->difficulty, EASIEST);
    game.Tap("Space");
    ASSERT_TRUE(MenuMoves::LeaveMission(game));
    ASSERT_TRUE(MenuMoves::StartMission(game, LEVEL));

    PlayDriver play(game);
    play.Begin();
    ASSERT_TRUE(play.HoldUntil("Up", SceneRunning, 120.0f)) << "Up alone leads into the closing scene";
    float health = Player::Instance()->health;
    ASSERT_GT(health, 0.0f);
    int mostBullets = 0;
    std::string failed = TextManager::Instance()->GetText(MISSION_FAILED_TEXT, 0).c_str();
    bool failedShown = false;
    ASSERT_TRUE(play.RunUntil(
        [&] {
            if (!PlayDriver::Play())
                return true;
            mostBullets = std::max(mostBullets, BulletsInFlight());
            failedShown = failedShown || PlayDriver::Play()->GetStatusText().c_str() == failed;
            EXPECT_EQ(Player::Instance()->health, health) << "no damage under the scene";
            return !SceneRunning() || HasFailure();
        },
        15.0f));
    EXPECT_GT(mostBullets, 0) << "the soldiers go on shooting under the scene";
    EXPECT_TRUE(play.RunUntil(PlayDriver::Won, 5.0f)) << "won when the scene ends";
    EXPECT_FALSE(failedShown) << failed;
}

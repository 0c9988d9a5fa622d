/*
 * Measures the distance from the player's start to the sentry, both read from level 5's built
 * settings, against the sentry's shooting distance. A ray cast down through the loaded world then
 * shows that there is ground under him.
 */
#include "LevelSceneTest.h"

#include "elements/EnemySoldier.h"
#include "engine/Globals.h"
#include "game/CharacterPlayerControl.h"
#include "physics/HavokEngine.h"
#include "physics/Raycaster.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <memory>

using SoldierPlacementTest = LevelSceneTest;

// Level 5's sentry stands on the ground by the first house, beyond the reach of his gun from the player's start.
TEST_F(SoldierPlacementTest, ThePlayersStartLiesBeyondTheSentrysReach)
{
    World world;
    ASSERT_TRUE(world.LoadWorld("game\\level05\\objects\\level.bsp", "game\\level05\\texturesHigh\\"));
    RenderWare::Instance()->SetWorld(&world);
    projectPath = "game\\";
    HavokEngine::Instance()->Init();
    auto player = std::make_unique<CharacterPlayerControl>();
    ASSERT_TRUE(ReadSettingsBlock(5, "Player Control", *player));
    // This is a copy, because the control that holds the position is destroyed on the next line.
    Vector3 eye = *player->GetPosition();
    player.reset();
    auto sentry = std::make_unique<EnemySoldier>();
    ASSERT_TRUE(ReadSettingsBlock(5, "Game Elements|sentry", *sentry));
    Vector3 sentryEye = sentry->GetStartPosition() + Vector3(0.0f, 1.6f, 0.0f);
    EXPECT_GT((eye - sentry->GetStartPosition()).Length(), sentry->GetShootingDistance());
    // The ray runs from 1.6 above his start to 48.4 below it; a negative fraction fails.
    EXPECT_GE(Raycaster::Instance()->IntersectRenderWorld(sentryEye, sentryEye - Vector3(0.0f, 50.0f, 0.0f)), 0.0f)
        << "the ground below it counts";
    // The sentry goes before the physics engine shuts down, and the world is unset before the
    // local object it points to is destroyed.
    sentry.reset();
    HavokEngine::Instance()->Exit();
    RenderWare::Instance()->SetWorld(nullptr);
}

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

// The sentry's view of the player's start passes the houses and hills of level 5: from its eye to every height of
// the body standing there.
TEST_F(SoldierPlacementTest, TheSentrySeesThePlayersStart)
{
    World world;
    ASSERT_TRUE(world.LoadWorld("game\\level05\\objects\\level.bsp", "game\\level05\\texturesHigh\\"));
    RenderWare::Instance()->SetWorld(&world);
    projectPath = "game\\";
    HavokEngine::Instance()->Init();
    auto player = std::make_unique<CharacterPlayerControl>();
    ASSERT_TRUE(ReadSettingsBlock(5, "Player Control", *player));
    Vector3 eye = *player->GetPosition();
    player.reset();
    auto sentry = std::make_unique<EnemySoldier>();
    ASSERT_TRUE(ReadSettingsBlock(5, "Game Elements|sentry", *sentry));
    Vector3 sentryEye = sentry->GetStartPosition() + Vector3(0.0f, 1.6f, 0.0f);
    float distance = (eye - sentry->GetStartPosition()).Length();
    EXPECT_GT(distance, 22.0f);
    EXPECT_LT(distance, 28.0f);
    EXPECT_GE(Raycaster::Instance()->IntersectRenderWorld(sentryEye, sentryEye - Vector3(0.0f, 50.0f, 0.0f)), 0.0f)
        << "the ground below it counts";
    for (float below : {0.1f, 0.8f, 1.5f})
        EXPECT_LT(Raycaster::Instance()->IntersectRenderWorld(sentryEye, eye - Vector3(0.0f, below, 0.0f)), 0.0f)
            << below;
    sentry.reset();
    HavokEngine::Instance()->Exit();
    RenderWare::Instance()->SetWorld(nullptr);
}

/*
 * Loads, updates and draws a level in which the player drives a tank. It uses the loading helpers
 * of the standard level but replaces Load, Update and Render whole, so a step added to those does
 * not appear here. Load builds the tank before the control, which takes both the tank and its
 * machine gun. Each frame the control is updated first, and the camera and the sky dome then take
 * their places from it.
 */
#include "game/WW2Level4.h"

#include "engine/Cast.h"
#include "engine/Globals.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/LevelParts.h"
#include "game/Player.h"
#include "game/PlayerTank.h"
#include "game/ProjectileManager.h"
#include "game/TankMachinegun.h"
#include "game/TankPlayerControl.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/RenderEngine.h"
#include "render/RenderObjectsList.h"
#include "render/World.h"

using namespace LevelParts;

namespace
{

constexpr float SKY_HEIGHT = -1.0f;
constexpr int TREE_ALPHA_REFERENCE = 128;

} // namespace

WW2Level4::WW2Level4() : WW2Level5(WW2LevelVariants::LEVEL4) {}

// No player walls: layers 20 and 21 keep colliding.
bool WW2Level4::Load(GameWW2* playState)
{
    game = playState;
    bool loaded = LoadWorld();
    LoadLevelCollision();
    CreateLights();
    std::vector<Object*>& owned = game->GetLevelObjects();
    trees = LoadLevelClump(owned, "objects\\Baeume.dff");
    sky = CreateSkyDome(owned);

    tank = new PlayerTank(levelPath.c_str());
    // The play state's object list holds the tank; this class keeps a plain pointer for Render and
    // does not delete it.
    game->GetLevelObjects().push_back(tank);
    Cast::Instance()->Add(tank, "Tank", false);
    fog = CreateFog(owned, "Fog");
    CreateFreeCamera();

    playerControl = new TankPlayerControl(tank->GetMachinegun(), tank);
    Player::Instance()->SetControl(playerControl);
    playerControl->Activate();
    Cast::Instance()->Add(playerControl, "Player Control", false);
    return loaded;
}

void WW2Level4::Update(float dt)
{
    playerControl->Update(dt);
    SwitchView(game, playerControl);
    PlaceCamera(game, playerControl, dt);
    trees->Update(dt);

    SkyAngle() += LEVEL_PI * variant.skyDegreesPerSecond / 180.0f * dt;
    const Vector3* eye = playerControl->GetPosition();
    // The dome follows the eye in x and z but stays at height -1, so it does not rise or sink with
    // the tank.
    sky->SetPosition(Vector3(eye->x, SKY_HEIGHT, eye->z));
    sky->SetRotation(Quaternion(SkyAngle(), VECTOR3_Y));
    sky->Update(dt);
    // The play state moves the projectiles too: here they fly two steps a frame.
    ProjectileManager::Instance()->Update(dt);
    world->Update(dt);
    game->GetHud()->Update(dt);
}

// The tank is part of the scene: nearer parts of it hide the tank.
void WW2Level4::Render()
{
    DrawSky(world, skyLight, sky);
    RenderEngine* engine = game->GetRenderEngine();
    engine->Add(fog);
    engine->Add(world);
    engine->Render();
    LevelParts::DrawTrees(trees, TREE_ALPHA_REFERENCE);
    tank->Render();
    DrawBesideWorld(game);
    DrawHud();
}

/*
 * Lets the player ride a car with a mounted gun. Load repeats the standard level's steps one by
 * one, then creates the car and its gun before the control, which takes both. Each frame the
 * control is updated before the camera and the sky dome are placed. The car, the gun and its model
 * go into the play state's object list and are not deleted here, while the control is left to the
 * inherited Unload.
 */
#include "game/WW2Level6.h"

#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/KuebelwagenPlayerControl.h"
#include "game/LevelParts.h"
#include "game/Player.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/Lensflares.h"
#include "render/Light.h"
#include "render/RenderEngine.h"
#include "render/RenderObjectsList.h"
#include "render/World.h"

using namespace LevelParts;

namespace
{

constexpr int TREE_ALPHA_REFERENCE = 128;

// A quarter turn about the vertical axis: 90 * pi / 180 is about 1.571 radians.
Quaternion CarStartRotation()
{
    return Quaternion(90.0f * LEVEL_PI / 180.0f, VECTOR3_Y);
}

} // namespace

WW2Level6::WW2Level6() : WW2Level5(WW2LevelVariants::LEVEL6) {}

const Vector3 WW2Level6::CAR_START_POSITION(-513.4305f, 0.726f, -164.22522f);

bool WW2Level6::Load(GameWW2* playState)
{
    game = playState;
    bool loaded = LoadWorld();
    LoadLevelCollision();
    LoadPlayerCollision();
    // Level 6 has a third ambient light; under a name of its own its settings block is not read into the second.
    CreateAmbientLight(world, "Ambient Light");
    CreateAmbientLight(world, "Ambient Light2");
    CreateAmbientLight(world, "Ambient Light3");
    CreateSun(world, "Directional Light");
    skyLight = CreateAmbientLight(world, "Skydome Ambient Light");
    skyLight->Disable();
    std::vector<Object*>& owned = game->GetLevelObjects();
    trees = LoadLevelClump(owned, "objects\\Baeume.dff");
    sky = CreateSkyDome(owned);
    lensflares = CreateLensflares(owned);
    fog = CreateFog(owned, "Fog");
    CreateCar();
    CreateFreeCamera();

    KuebelwagenPlayerControl* control = new KuebelwagenPlayerControl(car, machinegun);
    playerControl = control;
    Player::Instance()->SetControl(control);
    control->Activate();
    Cast::Instance()->Add(control, "Player Control", false);
    const Vector3* eye = Player::Instance()->GetPosition();
    DebugStatus("player pos: %f %f %f\n", eye->x, eye->y, eye->z);
    return loaded;
}

// The car, then its gun on the gun model; the play state's list owns all three.
void WW2Level6::CreateCar()
{
    std::vector<Object*>& owned = game->GetLevelObjects();
    car = new Kuebelwagen;
    owned.push_back(car);
    car->Init(levelPath.c_str());
    Cast::Instance()->Add(car, "Kuebelwagen", false);
    // Comes after Init, because PlaceCarAtStart works on the chassis and silently returns when the
    // car has none.
    PlaceCarAtStart();

    Clump* gunModel = new Clump;
    gunModel->LoadClump((levelPath + "Kuebelwagen\\gun.dff").c_str(), (levelPath + texturePath).c_str());
    owned.push_back(gunModel);
    machinegun = new KuebelwagenMachinegun(gunModel);
    owned.push_back(machinegun);
}

void WW2Level6::PlaceCarAtStart()
{
    RigidBody* chassis = car->GetChassis();
    if (!chassis)
        return;
    chassis->SetPosition(CAR_START_POSITION);
    chassis->SetRotation(CarStartRotation());
    // Position and rotation alone would leave the car its old speed and spin after a restart; with
    // both velocities zero it starts at rest.
    chassis->SetAngularVelocity(VECTOR3_ZERO);
    chassis->SetLinearVelocity(VECTOR3_ZERO);
}

void WW2Level6::Restart()
{
    // The car is moved back before the control is reset, so the reset already finds it at its
    // start place.
    PlaceCarAtStart();
    if (playerControl)
        playerControl->Reset();
}

void WW2Level6::Update(float dt)
{
    SwitchView(game, playerControl);
    playerControl->Update(dt);
    PlaceCamera(game, playerControl, dt);

    SkyAngle() += LEVEL_PI * variant.skyDegreesPerSecond / 180.0f * dt;
    // The dome is centred on the car itself, where the standard level takes the control's
    // position.
    sky->SetPosition(*car->GetPosition());
    sky->SetRotation(Quaternion(SkyAngle(), VECTOR3_Y) * Quaternion(90.0f * LEVEL_PI / 180.0f, VECTOR3_X));
    trees->Update(dt);
    sky->Update(dt);
    world->Update(dt);
    game->GetHud()->Update(dt);
}

// The car is part of the scene: no depth clear before it.
void WW2Level6::Render()
{
    DrawSky(world, skyLight, sky);
    RenderEngine* engine = game->GetRenderEngine();
    engine->Add(fog);
    engine->Add(world);
    engine->Render();
    LevelParts::DrawTrees(trees, TREE_ALPHA_REFERENCE);
    DrawBesideWorld(game);
    playerControl->Render();
    lensflares->Render();
    // The cast holds because Load puts a KuebelwagenPlayerControl into playerControl. The
    // crosshair has to be set before DrawHud, which renders the HUD.
    KuebelwagenPlayerControl* control = static_cast<KuebelwagenPlayerControl*>(playerControl);
    game->GetHud()->SetCrosshairPosition(control->GetAimX(), control->GetAimY());
    DrawHud();
}

/*
 * Builds, runs and tears down the standard playable level, steered by the flags of the variant
 * record. Load makes the world first, because the lights are put into it and collision may be read
 * from it, then the scene objects and last the player control. Render goes from the sky through
 * world and effects to the player and the HUD. Ownership is split: the world, its lights, the
 * control and the mesh arrays are released in Unload, while objects in the play state's list are
 * only pointed to from here.
 */
#include "game/WW2Level5.h"

#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/MathConstants.h"
#include "engine/Serializer.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/LevelParts.h"
#include "game/Player.h"
#include "game/PlayerWeapon.h"
#include "game/Rain.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/World.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"
#include "render/Camera.h"
#include "render/CameraControl.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/Frame.h"
#include "render/LakeAction.h"
#include "render/Lensflares.h"
#include "render/Light.h"
#include "render/MeshExtraction.h"
#include "render/PrimaryCamera.h"
#include "render/RenderEngine.h"
#include "render/RenderObjectsList.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <vector>

using namespace LevelParts;

namespace
{

// The physics world keeps the body and its shape alive.
void AddToPhysics(RigidBody* body)
{
    if (!body)
        return;
    HavokEngine::Instance()->AddRigidBody(body);
    delete body;
}

} // namespace

bool WW2Level5::Load(GameWW2* playState)
{
    game = playState;
    bool loaded = LoadWorld();
    LoadLevelCollision();
    LoadPlayerCollision();
    CreateLights();
    CreateSceneObjects();
    CreatePlayerControl();
    return loaded;
}

bool WW2Level5::LoadWorld()
{
    world = new World;
    String fileName = LevelFile("objects\\level.bsp");
    world->LoadWorld(fileName.c_str(), LevelTextures().c_str());
    bool loaded = world->GetRwWorld() != nullptr;
    if (!loaded) {
        DebugError("level world <%s> could not be loaded: the level is empty\n", fileName.c_str());
        world->CreateWorld(gfx::BoundingBox{});
    }
    RenderWare::Instance()->SetWorld(world);
    return loaded;
}

void WW2Level5::LoadLevelCollision()
{
    // OwnWorldArrays hands plain arrays to the shape factory. Otherwise the mesh goes through
    // vectors, read from a second load for TemporaryWorld and from the level's own world for any
    // other value.
    if (variant.collision == WW2LevelVariant::Collision::OwnWorldArrays) {
        LoadLevelCollisionFromArrays();
        return;
    }
    // The temporary world is a second load of the same file, for its triangles only.
    World temporary;
    World* source = world;
    if (variant.collision == WW2LevelVariant::Collision::TemporaryWorld) {
        temporary.LoadWorld(LevelFile("objects\\level.bsp").c_str(), LevelTextures().c_str(), false);
        source = &temporary;
    }
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    if (GetWorldMesh(source, vertices, triangles))
        AddToPhysics(CreateMeshBody(vertices, triangles, levelMeshVertices, levelMeshIndices, "level.mopp", 0, false));
    // Only the temporary world is destroyed; when the source is the level's own world, it must
    // live on for drawing.
    if (source == &temporary)
        temporary.DestroyWorld();
}

void WW2Level5::LoadLevelCollisionFromArrays()
{
    int vertexCount = 0;
    int triangleCount = 0;
    // The call fills the two member arrays, which stay allocated until FreeMeshArrays. When it
    // returns false, no body is made.
    if (!GetWorldMeshArrays(world, vertexCount, triangleCount, levelMeshVertices, levelMeshIndices))
        return;
    AddToPhysics(CreateStaticBody(RigidBodyFactory::CreateMeshShapeFromArrays(
                                      vertexCount, triangleCount, levelMeshVertices, levelMeshIndices, "level.mopp"),
                                  0, false));
}

void WW2Level5::LoadPlayerCollision()
{
    Clump walls;
    walls.LoadClump(LevelFile("objects\\player_collision.dff").c_str(), LevelTextures().c_str());
    if (variant.collision == WW2LevelVariant::Collision::OwnWorldArrays) {
        int vertexCount = 0;
        int triangleCount = 0;
        if (GetClumpMeshArrays(&walls, vertexCount, triangleCount, playerMeshVertices, playerMeshIndices) &&
            triangleCount > 0)
            AddToPhysics(CreateStaticBody(RigidBodyFactory::CreateMeshShapeFromArrays(vertexCount, triangleCount,
                                                                                      playerMeshVertices,
                                                                                      playerMeshIndices, "player.mopp"),
                                          LAYER_LEVEL_COLLISION, true));
    } else {
        std::vector<Vector3> vertices;
        std::vector<TriangleIndices> triangles;
        if (GetClumpMesh(&walls, vertices, triangles))
            AddToPhysics(CreateMeshBody(vertices, triangles, playerMeshVertices, playerMeshIndices, "player.mopp",
                                        LAYER_LEVEL_COLLISION, true));
    }
    // With this pair of layers switched off, game elements pass through the walls that hold the
    // player back. This is done even when no wall body was added.
    if (phys::GroupFilter* filter = HavokEngine::Instance()->GetGroupFilter())
        filter->DisableCollisionsBetween(LAYER_LEVEL_COLLISION, LAYER_GAME_ELEMENTS);
}

void WW2Level5::CreateLights()
{
    CreateAmbientLight(world, "Ambient Light");
    CreateAmbientLight(world, "Ambient Light2");

    CreateSun(world, "Directional Light");

    skyLight = CreateAmbientLight(world, "Skydome Ambient Light");
    // Switched off so that it does not light the world; Render hands it to DrawSky together with
    // the dome.
    skyLight->Disable();
}

void WW2Level5::CreateSceneObjects()
{
    std::vector<Object*>& owned = game->GetLevelObjects();
    trees = LoadLevelClump(owned, "objects\\Baeume.dff");
    if (variant.lake)
        CreateLake();
    lensflares = CreateLensflares(owned);
    sky = CreateSkyDome(owned);
    fog = CreateFog(owned, "Fog");
    if (variant.rain)
        CreateRain();
    CreateFreeCamera();
}

void WW2Level5::CreateFreeCamera()
{
    if (CameraControl* freeCamera = CameraControlFactory::Instance()->Create("FreeCameraControl")) {
        game->GetCameraControls().push_back(freeCamera);
        Cast::Instance()->Add(freeCamera, "Free Camera", false);
    }
}

// The lake and its action go with the play state's level objects; the action is named for the settings.
void WW2Level5::CreateLake()
{
    std::vector<Object*>& owned = game->GetLevelObjects();
    lake = LoadLevelClump(owned, "objects\\see.dff");
    lakeAction = new LakeAction;
    lakeAction->Attach(lake);
    owned.push_back(lakeAction);
    Cast::Instance()->Add(lakeAction, "Lake", false);
}

// The rain goes with the play state's level objects; the level keeps it to move and draw it itself.
void WW2Level5::CreateRain()
{
    // The cast gives null when the factory yields nothing or another type; rain then stays null,
    // and Update and Render skip it.
    rain = dynamic_cast<Rain*>(RenderObjectFactory::Instance()->Create("Rain"));
    if (rain)
        game->GetLevelObjects().push_back(rain);
}

void WW2Level5::CreatePlayerControl()
{
    playerControl = new CharacterPlayerControl;
    Player::Instance()->SetControl(playerControl);
    Cast::Instance()->Add(playerControl, "Player Control", false);
    playerControl->Activate();
}

bool WW2Level5::Unload()
{
    FreeMeshArrays();
    // The view is released and the player's pointer cleared while the control still exists.
    // Deleting it first would leave the player pointing at freed memory.
    ReleaseView(game, playerControl);
    Player::Instance()->SetControl(nullptr);
    delete playerControl;
    playerControl = nullptr;
    // The lights go with their level; the trees, fogs, sky and flares are the play state's to delete.
    if (world) {
        // RemoveLight shortens the list, so the front is taken until none is left; a plain loop
        // over the list would be upset by the removals. The world must still exist here, so this
        // comes before DestroyWorld.
        while (!world->GetLights().empty()) {
            Light* light = world->GetLights().front();
            world->RemoveLight(light);
            delete light;
        }
    }
    RenderWare::Instance()->SetWorld(nullptr);
    if (world) {
        world->DestroyWorld();
        delete world;
        world = nullptr;
    }
    skyLight = nullptr;
    rain = nullptr;
    lake = nullptr;
    lakeAction = nullptr;
    return true;
}

void WW2Level5::FreeMeshArrays()
{
    delete[] levelMeshVertices;
    delete[] levelMeshIndices;
    delete[] playerMeshVertices;
    delete[] playerMeshIndices;
    levelMeshVertices = nullptr;
    levelMeshIndices = nullptr;
    playerMeshVertices = nullptr;
    playerMeshIndices = nullptr;
}

void WW2Level5::Restart()
{
    if (playerControl)
        playerControl->Reset();
}

void WW2Level5::Update(float dt)
{
    // Camera and dome use the control's position from before this frame's step, while the rain
    // further down follows the new one.
    PlaceCamera(game, playerControl, dt);
    SwitchView(game, playerControl);

    // Degrees per second become radians for this step: 2 degrees per second over 0.5 seconds adds
    // pi * 2 / 180 * 0.5, about 0.0175. The angle is not wrapped at a full turn.
    SkyAngle() += LEVEL_PI * variant.skyDegreesPerSecond / 180.0f * dt;
    sky->SetPosition(*playerControl->GetPosition());
    sky->SetRotation(Quaternion(SkyAngle(), VECTOR3_Y) * Quaternion(Radians(90.0f), VECTOR3_X));
    if (variant.controlFirst) {
        playerControl->Update(dt);
        trees->Update(dt);
        sky->Update(dt);
    } else {
        sky->Update(dt);
        trees->Update(dt);
        playerControl->Update(dt);
    }
    if (rain) {
        rain->SetPosition(*playerControl->GetPosition());
        rain->Update(dt);
    }
    if (lake) {
        lakeAction->Apply();
        lake->Update(dt);
    }
    world->Update(dt);
    game->GetHud()->Update(dt);
}

void WW2Level5::DrawTrees()
{
    // Render has already added the fog to the engine's pass; such a variant renders it once more
    // right before the trees.
    if (variant.secondFogPass)
        fog->Render();
    if (variant.treeAlphaReference == WW2LevelVariant::NO_ALPHA_TEST) {
        trees->Render();
        return;
    }
    // The qualifier is needed: without it the name would find this member function, which takes no
    // arguments, and the call would not compile.
    LevelParts::DrawTrees(trees, variant.treeAlphaReference);
}

void WW2Level5::Render()
{
    DrawSky(world, skyLight, sky);

    RenderEngine* engine = game->GetRenderEngine();
    engine->Add(fog);
    engine->Add(world);
    engine->Render();
    if (lake)
        lake->Render();
    DrawTrees();
    DrawBesideWorld(game);
    if (rain)
        rain->Render();

    // The player's model is drawn on a fresh depth buffer, so world geometry close to the eye
    // cannot cut into it. Whatever is drawn after this point is no longer hidden by the scene.
    ClearDepth();

    playerControl->Render();
    lensflares->Render();
    DrawHud();
}

void WW2Level5::DrawHud()
{
    HudWW2* hud = game->GetHud();
    // Without a weapon the counters keep their last values.
    if (PlayerWeapon* weapon = playerControl->GetWeapon()) {
        hud->ammoRight = weapon->GetAmmo();
        hud->ammoLeft = weapon->GetClips();
    }
    hud->Render();
}

void WW2Level5::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection(GetClassName(), name);
    playerControl->SerializeState(serializer, "PlayerControl");
    if (variant.listsWaypoint)
        serializer->Value("waypoint", &game->waypoint);
    serializer->EndSection();
}

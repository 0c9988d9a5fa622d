#include "game/WW2Level5.h"

#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/MathConstants.h"
#include "engine/Serializer.h"
#include "game/CharacterPlayerControl.h"
#include "game/ExplosionManager.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "game/PlayerWeapon.h"
#include "game/ProjectileManager.h"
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
#include "render/Lensflares.h"
#include "render/Light.h"
#include "render/MeshExtraction.h"
#include "render/PrimaryCamera.h"
#include "render/RenderEngine.h"
#include "render/RenderObjectsList.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <vector>

namespace
{

// The level's own rounding of pi, for its angles in degrees.
constexpr float LEVEL_PI = 3.1415925f;
constexpr float SKY_DEGREES_PER_SECOND = 0.3f;
constexpr float LIGHT_INTENSITY = 0.5f;
constexpr int LIGHT_FLAGS = Light::DYNAMIC_LIGHTING | Light::LIGHT_WORLD | Light::LIGHT_ATOMICS;
constexpr int TREE_ALPHA_REFERENCE = 196;
constexpr float LEVEL_FRICTION = 1.0f;

float Radians(float degrees)
{
    return degrees * LEVEL_PI / 180.0f;
}

String LevelFile(const char* name)
{
    return levelPath + name;
}

String LevelTextures()
{
    return levelPath + texturePath;
}

// A fixed body at the origin on the mesh; the physics world keeps the body and the shape alive.
void AddStaticMesh(phys::Shape* shape, int layer, bool levelCollision)
{
    if (!shape)
        return;
    RigidBody* body = RigidBodyFactory::CreateFromShape(shape, 0.0f);
    shape->RemoveReference();
    if (!body)
        return;
    body->SetFriction(LEVEL_FRICTION);
    if (layer != 0)
        body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(layer, 0));
    if (levelCollision)
        body->SetProperty(PROPERTY_LEVEL_COLLISION, 1);
    HavokEngine::Instance()->AddRigidBody(body);
    delete body;
}

} // namespace

float& WW2Level5::SkyAngle()
{
    static float angle = 0.0f;
    return angle;
}

bool WW2Level5::Load(GameWW2* playState)
{
    game = playState;
    LoadWorld();
    LoadLevelCollision();
    LoadPlayerCollision();
    CreateLights();
    CreateSceneObjects();
    CreatePlayerControl();
    return true;
}

void WW2Level5::LoadWorld()
{
    world = new World;
    String fileName = LevelFile("objects\\level.bsp");
    world->LoadWorld(fileName.c_str(), LevelTextures().c_str());
    if (!world->GetRwWorld()) {
        DebugError("level world <%s> could not be loaded: the level is empty\n", fileName.c_str());
        world->CreateWorld(gfx::BoundingBox{});
    }
    RenderWare::Instance()->SetWorld(world);
}

void WW2Level5::LoadLevelCollision()
{
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    if (!GetWorldMesh(world, vertices, triangles))
        return;
    AddStaticMesh(
        RigidBodyFactory::CreateMeshShape(vertices, triangles, levelMeshVertices, levelMeshIndices, "level.mopp"), 0,
        false);
}

void WW2Level5::LoadPlayerCollision()
{
    Clump walls;
    walls.LoadClump(LevelFile("objects\\player_collision.dff").c_str(), LevelTextures().c_str());
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    if (GetClumpMesh(&walls, vertices, triangles) && !triangles.empty())
        AddStaticMesh(RigidBodyFactory::CreateMeshShape(vertices, triangles, playerMeshVertices, playerMeshIndices,
                                                        "player.mopp"),
                      LAYER_LEVEL_COLLISION, true);
    if (phys::GroupFilter* filter = HavokEngine::Instance()->GetGroupFilter())
        filter->DisableCollisionsBetween(LAYER_LEVEL_COLLISION, LAYER_GAME_ELEMENTS);
}

void WW2Level5::CreateLights()
{
    CreateAmbientLight("Ambient Light");
    CreateAmbientLight("Ambient Light2");
    CreateSun();
    CreateSkyLight();
}

AmbientLight* WW2Level5::CreateAmbientLight(const char* name)
{
    AmbientLight* light = new AmbientLight;
    light->Create();
    light->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f), LIGHT_INTENSITY);
    light->SetFlags(LIGHT_FLAGS);
    world->AddLight(light);
    Cast::Instance()->Add(light, name, false);
    return light;
}

void WW2Level5::CreateSun()
{
    DirectionalLight* sun = new DirectionalLight;
    sun->Create();
    sun->SetFlags(LIGHT_FLAGS);
    Frame sunFrame(sun->GetFrame());
    sunFrame.Rotate(VECTOR3_X, Radians(55.0f), gfx::Combine::Postcat);
    sunFrame.Rotate(VECTOR3_Y, Radians(45.0f), gfx::Combine::Postcat);
    world->AddLight(sun);
    Cast::Instance()->Add(sun, "Directional Light", false);
}

void WW2Level5::CreateSkyLight()
{
    skyLight = CreateAmbientLight("Skydome Ambient Light");
    skyLight->Disable();
}

void WW2Level5::CreateSceneObjects()
{
    CreateTrees();
    CreateLensflares();
    CreateSky();
    CreateWorldFog();
    CreateFreeCamera();
}

void WW2Level5::CreateTrees()
{
    trees = new Clump;
    trees->LoadClump(LevelFile("objects\\Baeume.dff").c_str(), LevelTextures().c_str());
    game->GetLevelObjects().push_back(trees);
}

void WW2Level5::CreateLensflares()
{
    lensflares = new Lensflares;
    game->GetLevelObjects().push_back(lensflares);
    Cast::Instance()->Add(lensflares, "Lensflares", false);
}

void WW2Level5::CreateSky()
{
    std::vector<Object*>& owned = game->GetLevelObjects();
    Clump* skyDome = new Clump;
    skyDome->LoadClump(LevelFile("objects\\skydome.dff").c_str(), LevelTextures().c_str());
    owned.push_back(skyDome);
    sky = new RenderObjectsList;
    owned.push_back(sky);
    Fog* skyFog = new Fog;
    owned.push_back(skyFog);
    Cast::Instance()->Add(skyFog, "Skydome fog", false);
    sky->Add(skyFog);
    sky->Add(skyDome);
}

void WW2Level5::CreateWorldFog()
{
    fog = new Fog;
    game->GetLevelObjects().push_back(fog);
    Cast::Instance()->Add(fog, "Fog", false);
}

void WW2Level5::CreateFreeCamera()
{
    if (CameraControl* freeCamera = CameraControlFactory::Instance()->Create("FreeCameraControl")) {
        game->GetCameraControls().push_back(freeCamera);
        Cast::Instance()->Add(freeCamera, "Free Camera", false);
    }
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
    DeactivateView(game->activeCamera);
    Player::Instance()->SetControl(nullptr);
    delete playerControl;
    playerControl = nullptr;
    // The lights go with their level; the trees, fogs, sky and flares are the play state's to delete.
    if (world) {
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

void WW2Level5::DeactivateView(int view)
{
    std::vector<CameraControl*>& controls = game->GetCameraControls();
    if (view == 0) {
        if (playerControl)
            playerControl->Deactivate();
    } else if (view <= int(controls.size())) {
        controls[view - 1]->Deactivate();
    }
}

void WW2Level5::ActivateView(int view)
{
    std::vector<CameraControl*>& controls = game->GetCameraControls();
    if (view == 0) {
        if (playerControl)
            playerControl->Activate();
    } else if (view <= int(controls.size())) {
        controls[view - 1]->Activate();
    }
}

void WW2Level5::SwitchView()
{
    if (InputController::Instance()->GetValue("change camera") == 0.0f)
        return;
    DeactivateView(game->activeCamera);
    game->activeCamera++;
    if (game->activeCamera >= int(game->GetCameraControls().size()) + 1)
        game->activeCamera = 0;
    ActivateView(game->activeCamera);
}

void WW2Level5::PlaceCamera(float dt)
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    if (!camera || !camera->GetFrame())
        return;
    Frame cameraFrame(camera->GetFrame());
    std::vector<CameraControl*>& controls = game->GetCameraControls();
    if (game->activeCamera == 0) {
        playerControl->ApplyCamera(cameraFrame);
    } else if (game->activeCamera <= int(controls.size())) {
        CameraControl* control = controls[game->activeCamera - 1];
        control->Update(dt);
        control->Apply(cameraFrame);
    }
}

void WW2Level5::Update(float dt)
{
    PlaceCamera(dt);
    SwitchView();

    SkyAngle() += LEVEL_PI * SKY_DEGREES_PER_SECOND / 180.0f * dt;
    sky->SetPosition(*playerControl->GetPosition());
    sky->SetRotation(Quaternion(SkyAngle(), VECTOR3_Y) * Quaternion(Radians(90.0f), VECTOR3_X));
    sky->Update(dt);
    trees->Update(dt);

    playerControl->Update(dt);
    world->Update(dt);
    game->GetHud()->Update(dt);
}

void WW2Level5::DrawSky()
{
    std::vector<bool> lightStates;
    world->GetLightStates(lightStates);
    world->DisableLights();
    skyLight->SetEnabled(true);
    world->UpdateLights();

    gfx::SetRenderState(gfx::RenderState::ZWrite, false);
    gfx::SetRenderState(gfx::RenderState::ZTest, false);
    sky->Render();
    gfx::SetRenderState(gfx::RenderState::ZWrite, true);
    gfx::SetRenderState(gfx::RenderState::ZTest, true);

    world->SetLightStates(lightStates);
    world->UpdateLights();
}

void WW2Level5::DrawTrees(int alphaReference)
{
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, gfx::StateValue(gfx::Compare::GreaterEqual));
    gfx::SetRenderState(gfx::RenderState::AlphaReference, alphaReference);
    trees->Render();
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, gfx::StateValue(gfx::Compare::Always));
}

void WW2Level5::Render()
{
    DrawSky();

    RenderEngine* engine = game->GetRenderEngine();
    engine->Add(fog);
    engine->Add(world);
    engine->Render();
    fog->Render();
    DrawTrees(TREE_ALPHA_REFERENCE);
    DrawBesideWorld();

    Camera* camera = RenderWare::Instance()->GetCamera();
    camera->EndUpdate();
    RenderWare::Instance()->GetPrimaryCamera()->Clear(Color(0.0f, 0.0f, 0.0f, 1.0f), 2);
    camera->BeginUpdate();

    playerControl->Render();
    lensflares->Render();
    DrawHud();
}

void WW2Level5::DrawBesideWorld()
{
    RenderEngine* engine = game->GetRenderEngine();
    ProjectileManager::Instance()->Render(*engine);
    ExplosionManager::Instance()->Render(engine);
    engine->Render();
    for (GameElement* element : game->GetSideList())
        element->Render();
}

void WW2Level5::DrawHud()
{
    HudWW2* hud = game->GetHud();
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
    serializer->Value("waypoint", &game->waypoint);
    serializer->EndSection();
}

/*
 * Runs a level in three phases: inside a flying aircraft, a parachute descent, and the fight on
 * the ground. The flags inAirplane, groundWorldActive and onGround hold the phase, and Update
 * moves it on by the player's height through Jump, EnterGroundWorld and Land. The descent spans
 * two worlds, a sky world and a ground world, and a grey cloud layer around the camera covers the
 * change between them. Each phase has its own player control and ambience, and the bodies, fog and
 * current world follow along. Load has to come before everything else; Restart goes back to the
 * aircraft without loading again, and Unload deletes what the level itself holds.
 */
#include "game/WW2Level1.h"

#include "elements/GeParticleSystem.h"
#include "elements/PowerUp.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/Matrix3.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/LevelParts.h"
#include "game/ParachutePlayerControl.h"
#include "game/Player.h"
#include "game/PlayerWeapon.h"
#include "game/TranslucentSphere.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/World.h"
#include "platform/phys/GroupFilter.h"
#include "render/AnimatedClump.h"
#include "render/Billboard.h"
#include "render/Camera.h"
#include "render/CameraControl.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/Frame.h"
#include "render/Lensflares.h"
#include "render/Light.h"
#include "render/MeshExtraction.h"
#include "render/RenderEngine.h"
#include "render/RenderObjectsList.h"
#include "render/RenderWare.h"
#include "render/TextureManager.h"
#include "render/World.h"
#include "sound/SoundEngine.h"
#include "sound/Voice.h"

#include <algorithm>
#include <cmath>

using namespace LevelParts;

namespace
{

constexpr float AIRPLANE_SPEED = 50.0f; // along +z, units per second
// Height in the sky world at which the descent moves over to the ground world.
constexpr float GROUND_WORLD_BELOW = 1000.0f;
constexpr float LANDED_BELOW = 5.0f;
// The descent goes on from here at height 80, which is also where the cloud layer's fade in the
// ground world starts.
const Vector3 GROUND_ENTRY{-43.938168f, 80.0f, 66.642097f};
constexpr float CLOUD_HEIGHT = 1000.0f;
const Vector3 CLOUD_OFFSETS[WW2Level1::CLOUD_COUNT] = {{0.0f, 0.0f, 0.0f},
                                                       {200.0f, 70.0f, 0.0f},
                                                       {180.0f, -110.0f, -150.0f},
                                                       {-130.0f, 60.0f, 130.0f},
                                                       {150.0f, 90.0f, 70.0f}};
const float CLOUD_SIZES[WW2Level1::CLOUD_COUNT] = {300.0f, 200.0f, 350.0f, 250.0f, 320.0f};
const float CLOUD_SPIN_DEGREES[WW2Level1::CLOUD_COUNT] = {4.0f, -3.0f, -1.0f, 2.0f, 3.0f};
constexpr float SKY_DESCENT_DOME_HEIGHT = -3.0f;
constexpr float GROUND_SKY_DEGREES_PER_SECOND = -0.3f;
constexpr int TREE_ALPHA_REFERENCE = 128;
constexpr float CLOUD_LAYER_RADIUS = 10.0f;
constexpr float ARROW_AHEAD = 8.0f;
// Compared with arrowDistance, which is five times the horizontal distance: 100 means 20 units
// from the target.
constexpr float TOO_FAR = 100.0f;
// The mission fails on the sixth update in a row beyond TOO_FAR; one update within it starts the
// count again.
constexpr int TOO_FAR_UPDATES = 5;
constexpr float UNLOCK_AFTER = 5.0f;
// With the unlock at 5 seconds, the wind has its full strength 20 seconds after the jump.
constexpr float FULL_WIND_AFTER = 15.0f; // seconds past the unlock
constexpr float WIND_SPEED = 2.5f;
const char* const NAMED_ELEMENTS[] = {"airplane_smoke1", "airplane_smoke2", "Partikel_Cloud",
                                      "Partikel_Flag",   "Partikel_Flag2",  "Partikel_Flag3"};
constexpr int SMOKE_COUNT = 2; // the first named elements follow the aircraft; the others are shown in the sky

// Program-wide: the sky and the clouds go on turning from where they stood in the last play of the level.
float skyAngle = 0.0f;
float cloudAngles[WW2Level1::CLOUD_COUNT] = {};
// Only a step from a positive count to zero completes the mission, so the starting -1 cannot
// complete it in a level where no power-up was ever active.
int previousPowerUpCount = -1;

void Broadcast(const char* name, const char* data)
{
    MessageServer* server = MessageServer::Instance();
    server->Send(MessageServer::BROADCAST, server->GetMessageId(name), data);
}

// A value reaches the mark in the update that takes it from below the mark to the mark or beyond.
bool Reaches(float before, float after, float mark)
{
    // A step from 0.98 to 1.01 reaches 1; the next one starts at 1.01 and does not, so a mark
    // fires once while the clock runs on.
    return before < mark && after >= mark;
}

// The smoke goes with the aircraft for this run only: a Save writes where the settings put it.
void Follow(GameElement* element, const Vector3& at)
{
    if (auto* smoke = dynamic_cast<GeParticleSystem*>(element))
        smoke->Follow(at);
    else
        element->SetPosition(at);
}

// Null stands for an ambience that CreateAmbience could not hand over; it simply stays silent,
// here and in PlayLooped.
void StopVoice(Voice* voice)
{
    if (voice)
        voice->Stop();
}

void PlayLooped(Voice* voice)
{
    if (voice)
        voice->PlayLooped();
}

void PlayExplosion()
{
    SoundEngine::Instance()->Play3D("explosion rocket", Player::Instance()->GetPosition());
}

Voice* CreateAmbience(const char* name)
{
    SoundEngine* sound = SoundEngine::Instance();
    Voice* voice = new Voice;
    voice->SetName(name);
    voice->SetEffect(sound->FindFx(name));
    // The sound engine owns the voices it takes; one it refuses goes now.
    if (sound->AddVoice(voice))
        return voice;
    delete voice;
    return nullptr;
}

// Takes the pointers by reference and nulls them, so a second call deletes null and does nothing.
void FreeArrays(Vector3*& vertices, TriangleIndices*& indices)
{
    delete[] vertices;
    delete[] indices;
    vertices = nullptr;
    indices = nullptr;
}

void DeleteLights(World* world)
{
    if (!world)
        return;
    // The loop ends because RemoveLight shortens the list; the light has to leave the list before
    // it is deleted.
    while (!world->GetLights().empty()) {
        Light* light = world->GetLights().front();
        world->RemoveLight(light);
        delete light;
    }
}

void DeleteWorld(World*& world)
{
    if (!world)
        return;
    world->DestroyWorld();
    delete world;
    world = nullptr;
}

// A world that cannot be loaded clears loaded and stays empty.
World* LoadWorld(const char* name, bool& loaded)
{
    World* world = new World;
    String fileName = LevelFile(name);
    world->LoadWorld(fileName.c_str(), LevelTextures().c_str());
    // The caller gets a world in either case, so later code need not test for null. The flag is
    // only ever cleared, which lets one flag gather the result of several loads.
    if (!world->GetRwWorld()) {
        loaded = false;
        DebugError("level world <%s> could not be loaded: it stays empty\n", fileName.c_str());
        world->CreateWorld(gfx::BoundingBox{});
    }
    return world;
}

} // namespace

// Looks the element up in the cast under "Game Elements|" plus its name. Null when nothing is
// found or when the entry is of another type.
GameElement* WW2Level1::FindGameElement(const char* name)
{
    String castName = String("Game Elements|") + name;
    return dynamic_cast<GameElement*>(Cast::Instance()->Find(castName.c_str()));
}

// Green near the target, red from a distance of 50 on. The square keeps it green for longer: at
// 25, n is 127, red 127 x 127 / 255 = 63 and green 192.
void WW2Level1::ArrowColour(float distance, int& red, int& green)
{
    float t = std::min(distance * 0.02f, 1.0f);
    int n = int(t * 255.0f);
    red = n * n / 255;
    green = 255 - red;
}

// The order matters: the lights need the worlds, and the aircraft's body is made from the mesh of
// the interior. A world that fails to load does not stop the rest from being built; it only makes
// the result false.
bool WW2Level1::Load(GameWW2* playState)
{
    game = playState;
    time = 0.0f;
    game->clearColor = Color(86.0f / 255.0f, 100.0f / 255.0f, 119.0f / 255.0f, 1.0f);
    bool loaded = LoadWorlds();
    airplaneOffset = Vector3();
    LoadAirplane();
    // The ground world is current while the scene is built, so the sky dome light is created in
    // it; the first Update then selects the sky world.
    selectSkyWorld = true;
    SetWorld(groundWorld);
    inAirplane = true;
    onGround = false;
    groundWorldActive = false;
    flakTimer = 1.0f;
    targetPosition = airplanePosition;
    LoadBodies();
    CreateLights();
    CreateSceneObjects();
    CreateControls();
    CreateClouds();
    CreateAmbiences();
    return loaded;
}

bool WW2Level1::LoadWorlds()
{
    bool loaded = true;
    skyWorld = LoadWorld("objects\\level.bsp", loaded);
    groundWorld = LoadWorld("objects\\level_ground.bsp", loaded);
    return loaded;
}

// Interior and propeller go into the play state's list of level objects, so Unload does not delete
// them.
void WW2Level1::LoadAirplane()
{
    std::vector<Object*>& owned = game->GetLevelObjects();
    airplaneInterior = LoadLevelClump(owned, "objects\\flugzeug_innen.dff");
    airplaneInterior->SetPosition(airplanePosition);
    airplaneInterior->Update(0.0f);

    propeller = new AnimatedClump;
    propeller->LoadClump(LevelFile("objects\\flugzeug_propeller.dff").c_str(), LevelTextures().c_str());
    propeller->AddAnimation(LevelFile("objects\\flugzeug_propeller.anm").c_str());
    propeller->SetPosition(airplanePosition);
    propeller->Update(0.0f);
    owned.push_back(propeller);
}

// Builds three collision bodies: the ground, the player's walls and the aircraft. A mesh that
// cannot be read leaves its body out, which is why the users of these pointers test for null.
void WW2Level1::LoadBodies()
{
    // The ground's collision comes from a second load of its world.
    World temporary;
    temporary.LoadWorld(LevelFile("objects\\level_ground.bsp").c_str(), LevelTextures().c_str(), false);
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    if (GetWorldMesh(&temporary, vertices, triangles))
        levelBody = CreateMeshBody(vertices, triangles, levelVertices, levelIndices, "level.mopp", 0, false);
    temporary.DestroyWorld();

    // Only a source of triangles: the clump is never drawn and goes at the end of the function.
    Clump walls;
    walls.LoadClump(LevelFile("objects\\player_collision.dff").c_str(), LevelTextures().c_str());
    vertices.clear();
    triangles.clear();
    if (GetClumpMesh(&walls, vertices, triangles))
        playerBody = CreateMeshBody(vertices, triangles, playerVertices, playerIndices, "player.mopp",
                                    LAYER_LEVEL_COLLISION, true);
    // The player's walls do not collide with game elements.
    if (phys::GroupFilter* filter = HavokEngine::Instance()->GetGroupFilter())
        filter->DisableCollisionsBetween(LAYER_LEVEL_COLLISION, LAYER_GAME_ELEMENTS);

    vertices.clear();
    triangles.clear();
    if (GetClumpMesh(airplaneInterior, vertices, triangles)) {
        // Moves the mesh to the aircraft's starting place. The body stays there for good: the
        // flight is only an offset added to what is seen, so the player walks about in an aircraft
        // that stands still for the physics.
        for (Vector3& vertex : vertices)
            vertex = vertex + airplanePosition;
        airplaneBody =
            CreateMeshBody(vertices, triangles, airplaneVertices, airplaneIndices, "airplane.mopp", 0, false);
    }
    SetBodies(true);
}

void WW2Level1::CreateLights()
{
    CreateAmbientLight(skyWorld, "Ambient Light");
    CreateAmbientLight(skyWorld, "Ambient Light2");
    CreateSun(skyWorld, "Directional Light");
    CreateAmbientLight(groundWorld, "Ambient Light Ground");
    CreateAmbientLight(groundWorld, "Ambient Light Ground2");
    CreateSun(groundWorld, "Directional Light Ground");
    skyDomeLight = CreateAmbientLight(currentWorld, "Skydome Ambient Light");
    // Stays off here; Render hands it to DrawSky together with the dome.
    skyDomeLight->Disable();
}

void WW2Level1::CreateSceneObjects()
{
    std::vector<Object*>& owned = game->GetLevelObjects();
    String arrowFolder = projectPath + "misc\\" + qualityName + "\\hud\\Arrow\\";
    arrow = new Clump;
    arrow->LoadClump((arrowFolder + "pfeil.dff").c_str(), arrowFolder.c_str());
    owned.push_back(arrow);

    trees = LoadLevelClump(owned, "objects\\Baeume.dff");
    lensFlares = CreateLensflares(owned);
    sky = CreateSkyDome(owned);
    skyFog = CreateFog(owned, "Fog");
    groundFog = CreateFog(owned, "Fog Ground");
    currentFog = skyFog;

    for (const char* name : {"Free Camera", "Free Camera 2"}) {
        // A camera the factory cannot create is left out.
        if (CameraControl* freeCamera = CameraControlFactory::Instance()->Create("FreeCameraControl")) {
            game->GetCameraControls().push_back(freeCamera);
            Cast::Instance()->Add(freeCamera, name, false);
        }
    }
}

// Creates one control for each phase; Unload deletes them. The first is set directly and not
// through SwitchControl, which would deactivate a previous control where there is none yet.
void WW2Level1::CreateControls()
{
    Cast* cast = Cast::Instance();
    playerControlGround = new CharacterPlayerControl;
    cast->Add(playerControlGround, "Player Control Ground", false);
    playerControlAirplane = new CharacterPlayerControl;
    playerControlAirplane->weaponsOff = true;
    cast->Add(playerControlAirplane, "Player Control Airplane", false);
    playerControlFlight = new ParachutePlayerControl;
    cast->Add(playerControlFlight, "Player Control Flight", false);
    playerControl = playerControlAirplane;
    Player::Instance()->SetControl(playerControl);
    playerControl->Activate();
}

void WW2Level1::CreateClouds()
{
    String textureFile = LevelTextures() + "Cloud_UV.bmp";
    Texture* texture = TextureManager::Instance()->CreateTexture(textureFile.c_str(), "Cloud_UV.bmp");
    for (int i = 0; i < CLOUD_COUNT; i++) {
        Billboard* cloud = new Billboard;
        cloud->Init(texture, int(gfx::Blend::SourceAlpha), int(gfx::Blend::InverseSourceAlpha));
        // No size until PlaceClouds has given the cloud a position, in the first update spent in
        // the aircraft.
        cloud->SetSize(0.0f);
        cloud->SetDepth(false, false);
        clouds.push_back(cloud);
    }
}

void WW2Level1::CreateAmbiences()
{
    airplaneAmbience = CreateAmbience("L1 ambient airplane");
    parachuteAmbience = CreateAmbience("L1 ambient parachute");
    groundAmbience = CreateAmbience("L1 ambient ground");
    PlayLooped(airplaneAmbience);
}

// Sets currentWorld and the renderer's world together, so that what Update and Render use is also
// what the renderer holds.
void WW2Level1::SetWorld(World* world)
{
    currentWorld = world;
    RenderWare::Instance()->SetWorld(world);
}

// Leaves the physics world with the aircraft's body alone, or with the ground and the player's
// walls. All three are taken out first, so no body is added twice, whatever was in before.
void WW2Level1::SetBodies(bool airplane)
{
    HavokEngine* physics = HavokEngine::Instance();
    for (RigidBody* body : {levelBody, playerBody, airplaneBody})
        if (body)
            physics->RemoveRigidBody(body);
    if (airplane) {
        if (airplaneBody)
            physics->AddRigidBody(airplaneBody);
        return;
    }
    for (RigidBody* body : {levelBody, playerBody})
        if (body)
            physics->AddRigidBody(body);
}

// Hands the player over to another control. It works only while camera 0 is active; otherwise
// playerControl remains the old one. The old control is deactivated before the pointer changes.
void WW2Level1::SwitchControl(PlayerControl* control)
{
    if (game->activeCamera != 0)
        return;
    playerControl->Deactivate();
    playerControl = control;
    Player::Instance()->SetControl(playerControl);
    playerControl->Activate();
}

// Stops all three ambiences before it starts one, so two never play together; null leaves silence.
void WW2Level1::PlayAmbience(Voice* ambience)
{
    StopVoice(airplaneAmbience);
    StopVoice(parachuteAmbience);
    StopVoice(groundAmbience);
    PlayLooped(ambience);
}

// Places the camera, runs the script, changes the phase by height, then moves the scenery and at
// last the control. The script therefore sees the phase flags as the previous update left them,
// and the scenery stands at the position the control had when the camera was placed, unless a
// phase change moved it.
void WW2Level1::Update(float dt)
{
    if (selectSkyWorld) {
        SetWorld(skyWorld);
        selectSkyWorld = false;
    }
    // In the aircraft the control's position leaves out the flight, so the camera is moved by the
    // distance flown; without this it would stay behind at the starting place.
    if (PlaceCamera(game, playerControl, dt) && inAirplane) {
        Frame cameraFrame(RenderWare::Instance()->GetCamera()->GetFrame());
        cameraFrame.Translate(airplaneOffset, gfx::Combine::Postcat);
    }
    SwitchView(game, playerControl);
    UpdateScript(dt);

    if (inAirplane) {
        // Dropping below the aircraft's own height counts as the jump.
        if (playerControl->GetPosition()->y < airplanePosition.y)
            Jump();
        UpdateFlak(dt);
        // Follows the aircraft until the jump and then stands still: it becomes the point the
        // arrow and the distance check refer to.
        targetPosition = *playerControlAirplane->GetPosition() + airplaneOffset;
        PlaceClouds();
    } else {
        UpdateFlak(dt);
        if (!onGround) {
            // Read once, before EnterGroundWorld moves the player to height 80. A height below 5
            // is also below 1000, so the ground world is always entered before the landing.
            float height = playerControl->GetPosition()->y;
            if (!groundWorldActive && height < GROUND_WORLD_BELOW)
                EnterGroundWorld();
            if (height < LANDED_BELOW)
                Land();
        }
    }
    UpdateScenery(dt);
    UpdateNamedElements();
    playerControl->Update(dt);
    if (!groundWorldActive) {
        for (int i = 0; i < CLOUD_COUNT; i++) {
            cloudAngles[i] += dt * Radians(CLOUD_SPIN_DEGREES[i]);
            // The clouds share one texture; the added 17 per index keeps them from showing it at
            // the same angle.
            clouds[i]->SetAngle(cloudAngles[i] + 17.0f * float(i));
            clouds[i]->Update(dt);
        }
    }
    currentWorld->Update(dt);
    game->GetHud()->Update(dt);
}

// Keeps the clouds around the target while the aircraft flies; after the jump they stay where they
// are. Cloud 1, for example, hangs at 1000 + 70 = 1070. Their alpha is zero here, so they remain
// unseen until RenderDescentClouds colours them.
void WW2Level1::PlaceClouds()
{
    for (int i = 0; i < CLOUD_COUNT; i++) {
        clouds[i]->SetPosition(Vector3(targetPosition.x, CLOUD_HEIGHT, targetPosition.z) + CLOUD_OFFSETS[i]);
        clouds[i]->SetSize(CLOUD_SIZES[i]);
        clouds[i]->SetColor(Color(0.5f, 0.5f, 0.5f, 0.0f));
    }
}

void WW2Level1::Jump()
{
    inAirplane = false;
    PlayAmbience(parachuteAmbience);
    PlayExplosion();
    // The same clock now counts the descent: the script's marks for messages, unlock and wind
    // start from the jump.
    time = 0.0f;
    SetWorld(skyWorld);
    SetBodies(false);
    currentFog = skyFog;
    if (game->activeCamera != 0)
        return;
    SwitchControl(playerControlFlight);
    // The aircraft control's position leaves out the distance flown, and after the jump the camera
    // no longer gets it added, so the flight control has to start from the sum.
    targetPosition = *playerControlAirplane->GetPosition() + airplaneOffset;
    playerControlFlight->SetPosition(targetPosition);
    playerControlFlight->SetAngles(playerControlAirplane->GetAngleX(), playerControlAirplane->GetHeading());
    // UpdateScript unlocks it after UNLOCK_AFTER seconds.
    playerControlFlight->locked = true;
}

// Moves the falling player to the entry point of the other world. Once groundWorldActive is set,
// the script's clock, the wind and the arrow stop, and the aircraft no longer moves.
void WW2Level1::EnterGroundWorld()
{
    playerControl->SetPosition(GROUND_ENTRY);
    playerControlFlight->SetFallSpeedIndex(1);
    groundWorldActive = true;
    currentFog = groundFog;
    SetWorld(groundWorld);
    Broadcast("activate group", "0");
}

// The ground control takes over position and angles of the flight control before the switch, so
// the view goes on from the place of landing.
void WW2Level1::Land()
{
    playerControlGround->SetPosition(*playerControlFlight->GetPosition());
    playerControlGround->SetAngles(playerControlFlight->GetAngleX(), playerControlFlight->GetAngleY());
    SwitchControl(playerControlGround);
    onGround = true;
    PlayAmbience(groundAmbience);
    Broadcast("message", "105");
}

// Moves the dome with the player and, as long as the sky world is in use, the aircraft as well,
// also after the jump.
void WW2Level1::UpdateScenery(float dt)
{
    Vector3 at = *playerControl->GetPosition();
    if (groundWorldActive) {
        if (!onGround) {
            // Set again in every update, so the last part of the descent keeps a fixed view.
            playerControlFlight->SetAngles(Radians(70.0f), Radians(180.0f));
            playerControlFlight->locked = true;
        }
        skyAngle += Radians(GROUND_SKY_DEGREES_PER_SECOND) * dt;
        sky->SetPosition(at);
        sky->SetRotation(Quaternion(skyAngle, VECTOR3_Y) * Quaternion(Radians(90.0f), VECTOR3_X));
        trees->Update(dt);
        sky->Update(dt);
        return;
    }
    // In the descent the dome follows the player sideways but not downwards, so the fall shows
    // against it.
    if (!inAirplane)
        at.y = SKY_DESCENT_DOME_HEIGHT;
    sky->SetPosition(at);
    sky->Update(dt);
    Vector3 airplane = airplanePosition + airplaneOffset;
    airplaneInterior->SetPosition(airplane);
    propeller->SetPosition(airplane);
    // Advanced only after the aircraft is placed, because the camera was moved by the old offset
    // earlier in the same update. At 0.02 seconds a step is 1 unit, by which the interior would
    // otherwise run ahead of the view.
    airplaneOffset = airplaneOffset + Vector3(0.0f, 0.0f, AIRPLANE_SPEED * dt);
    airplaneInterior->Update(dt);
    // The propeller spins on: its time wraps within the animation.
    if (propeller->GetDuration() > 0.0f)
        propeller->SetTime(std::fmod(propeller->GetTime() + dt, propeller->GetDuration()));
    propeller->Update(dt);
}

// Finds the elements by name in every update. A missing one is noted in missingElements, so the
// warning comes once and not with every frame.
void WW2Level1::UpdateNamedElements()
{
    for (int i = 0; i < int(sizeof(NAMED_ELEMENTS) / sizeof(NAMED_ELEMENTS[0])); i++) {
        const char* name = NAMED_ELEMENTS[i];
        GameElement* element = FindGameElement(name);
        if (!element) {
            if (std::find(missingElements.begin(), missingElements.end(), name) == missingElements.end()) {
                DebugWarning("level 1: no game element <%s>\n", name);
                missingElements.push_back(name);
            }
            continue;
        }
        if (i < SMOKE_COUNT) {
            // In the ground world the smoke is left where it last was.
            if (!groundWorldActive)
                Follow(element, airplanePosition + airplaneOffset);
        } else if (groundWorldActive) {
            // Changes the visible bit alone; the other status flags stay as they are.
            element->SetStatusFlags(element->GetStatusFlags() & ~GameElement::VISIBLE);
        } else {
            element->SetStatusFlags(element->GetStatusFlags() | GameElement::VISIBLE);
        }
    }
}

// Sends the messages and decides the outcome. One clock serves two phases: it counts the time in
// the aircraft, and Jump sets it back to count the descent through the sky.
void WW2Level1::UpdateScript(float dt)
{
    float before = time;
    if (inAirplane) {
        time += dt;
        if (Reaches(before, time, 1.0f))
            Broadcast("message", "101");
        if (Reaches(before, time, 20.0f))
            Broadcast("message", "103");
        if (Reaches(before, time, 40.0f))
            Broadcast("message", "104");
        // A player still in the aircraft after 50 seconds has failed.
        if (Reaches(before, time, 50.0f))
            Broadcast("mission failed", nullptr);
        return;
    }
    if (onGround) {
        int count = CountActivePowerUps();
        if (count == 0 && previousPowerUpCount > 0) {
            Broadcast("message", "102");
            Broadcast("mission completed", nullptr);
        }
        previousPowerUpCount = count;
    }
    // In the ground world the clock stands still, so nothing below runs there.
    if (groundWorldActive)
        return;
    time += dt;
    if (Reaches(before, time, 1.0f))
        Broadcast("message", "106");
    if (Reaches(before, time, UNLOCK_AFTER))
        playerControlFlight->locked = false;
    if (time > UNLOCK_AFTER) {
        // Grows evenly from the unlock on: at 12.5 seconds it is 7.5 / 15 = 0.5, and it stays at 1
        // from 20 seconds.
        float strength = std::clamp((time - UNLOCK_AFTER) / FULL_WIND_AFTER, 0.0f, 1.0f);
        // The two parts have different periods, so the direction slowly changes during the fall.
        Vector3 wind(std::cos(0.05f * time), 0.0f, std::sin(time / 15.0f));
        playerControl->SetPosition(*playerControl->GetPosition() + wind * (dt * WIND_SPEED * strength));
    }
    // Has to come before the distance check, which uses the arrowDistance computed in it.
    PlaceArrow(dt);
    tooFarCount = arrowDistance > TOO_FAR ? tooFarCount + 1 : 0;
    if (tooFarCount > TOO_FAR_UPDATES)
        Broadcast("mission failed", nullptr);
}

// Turns the arrow by the bearing between the player and the target and measures the distance for
// the colour and the failure check. The distance is set before the camera test, so the check works
// without a camera too.
void WW2Level1::PlaceArrow(float dt)
{
    const Vector3& at = *playerControl->GetPosition();
    float dx = at.x - targetPosition.x;
    float dz = at.z - targetPosition.z;
    arrowDistance = 5.0f * std::sqrt(dx * dx + dz * dz);
    float heading = std::atan2(dx, dz) - playerControlFlight->GetAngleY();
    float right = LEVEL_PI * 90.0f / 180.0f;
    // Goes from 90 degrees at the target to 0 at a distance of 50 and beyond; 25 gives 45 degrees.
    float tilt = right - std::min(arrowDistance * 0.02f * right, right);

    Camera* camera = RenderWare::Instance()->GetCamera();
    if (!camera || !camera->GetFrame())
        return;
    const gfx::Matrix& view = camera->GetFrame()->GetWorld();
    Matrix3 orientation;
    Matrix3FromRwMatrix(orientation, view);
    Quaternion rc;
    rc.SetFromMatrix(orientation);
    Vector3 ahead(view.at.x, view.at.y, view.at.z);
    arrow->SetPosition(Vector3(view.pos.x, view.pos.y, view.pos.z) + ahead * ARROW_AHEAD);
    // The camera's rotation comes first in the product, so the arrow keeps its place in the view
    // and turns relative to it.
    arrow->SetRotation(rc * Quaternion(-right, VECTOR3_X) * Quaternion(heading, VECTOR3_Y) *
                       Quaternion(-tilt, VECTOR3_X));
    arrow->Update(dt);
}

// Draws a random number in every update and plays an explosion when it is below a limit, so the
// rate depends on updates and not on seconds. In the aircraft the limit stays at 4 and the view
// shakes too. After the jump it starts at 6 and sinks to nothing within about 7 seconds.
void WW2Level1::UpdateFlak(float dt)
{
    if (inAirplane) {
        if (4.0f * flakTimer > float(RandomInt(1000))) {
            playerControlAirplane->SetShake(0.5f, 0.2f);
            PlayExplosion();
        }
        return;
    }
    if (flakTimer < 0.0f)
        return;
    if (6.0f * flakTimer > float(RandomInt(1000)))
        PlayExplosion();
    flakTimer -= dt / 7.0f;
}

// A collected or otherwise inactive power-up is not counted; the script takes the fall to zero as
// the end of the mission.
int WW2Level1::CountActivePowerUps() const
{
    int count = 0;
    for (GameElement* element : game->GetElements())
        if (auto* powerUp = dynamic_cast<PowerUp*>(element))
            count += powerUp->IsActive() ? 1 : 0;
    return count;
}

void WW2Level1::Render()
{
    // Drawn first, so that the world and everything after it covers the dome.
    DrawSky(currentWorld, skyDomeLight, sky);
    RenderEngine* engine = game->GetRenderEngine();
    engine->Add(currentFog);
    engine->Add(currentWorld);
    engine->Render();
    if (groundWorldActive)
        DrawTrees(trees, TREE_ALPHA_REFERENCE);
    DrawBesideWorld(game);

    if (onGround) {
        // Without the old depth values the control's own picture cannot be cut off by nearby
        // walls.
        ClearDepth();
        playerControl->Render();
    } else {
        airplaneInterior->Render();
        propeller->Render();
    }
    if (!inAirplane)
        lensFlares->Render();
    // Has to run before the clouds are drawn below, because it sets their opacity.
    if (!inAirplane && !onGround)
        RenderDescentClouds();
    RenderHud();
    if (!groundWorldActive)
        for (Billboard* cloud : clouds)
            cloud->Render();
    if (!inAirplane && !groundWorldActive)
        RenderArrow();
}

// Thickens the clouds as the player nears them and lays a grey sphere around the camera near the
// change of worlds. The layer is full at height 1000 in the sky world and at 80 in the ground
// world, which hides the jump from one to the other.
void WW2Level1::RenderDescentClouds()
{
    float height = playerControl->GetPosition()->y;
    float d;
    if (groundWorldActive) {
        // Full at 80, half at 55, gone at 30.
        d = (80.0f - height) * 0.02f;
    } else {
        for (Billboard* cloud : clouds) {
            // For a cloud at height 1000, the opacity is 0 from 2700 upwards, 0.35 at 2000 and 0.7
            // from 1300 downwards.
            float f = std::clamp((height - (cloud->GetPosition()->y + 300.0f)) / 1400.0f, 0.0f, 1.0f);
            cloud->SetColor(Color(0.8f, 0.8f, 0.8f, 0.7f * (1.0f - f)));
        }
        // Nothing from 1200 upwards, half at 1100, full at 1000 and below.
        d = (height - CLOUD_HEIGHT) * 0.005f;
    }
    d = std::clamp(d, 0.0f, 1.0f);
    // The exact comparison holds because clamp returns the bound itself.
    if (d == 1.0f)
        return;
    // Fog would tint the layer, and the sphere's Draw does not switch it.
    gfx::SetRenderState(gfx::RenderState::FogEnable, false);
    RenderCloudLayer(1.0f - d);
    gfx::SetRenderState(gfx::RenderState::FogEnable, true);
}

void WW2Level1::RenderCloudLayer(float opacity)
{
    // An opacity of 0.5 gives 127, so the vertex colour is 0x7F808080: a fixed grey of which only
    // the alpha changes.
    uint32_t alpha = uint32_t(std::clamp(int(opacity * 255.0f), 0, 255));
    gfx::Vertex3D* sphere = TranslucentSphere::Place(*RenderWare::Instance()->GetCameraPosition(), CLOUD_LAYER_RADIUS);
    for (int i = 0; i < TranslucentSphere::VERTEX_COUNT; i++)
        sphere[i].colour = alpha << 24 | 0x808080u;
    // No depth test: the sphere lies over everything drawn so far, however near to the camera.
    TranslucentSphere::Draw(false);
}

// Writes the colour into the model's materials each time, from the distance PlaceArrow last
// measured. Without a loaded model there is nothing to colour.
void WW2Level1::RenderArrow()
{
    int red = 0;
    int green = 0;
    ArrowColour(arrowDistance, red, green);
    gfx::Rgba colour{uint8_t(red), uint8_t(green), 0, 200};
    if (gfx::Clump* model = arrow->GetRwClump()) {
        for (gfx::Atomic* atomic : model->GetAtomics()) {
            atomic->SetMaterialEffects(true);
            for (gfx::Material* material : atomic->GetGeometry()->GetMaterials())
                material->colour = colour;
        }
    }
    arrow->Render();
}

// Shows the full display only on the ground and with a weapon in hand; otherwise just the
// messages.
void WW2Level1::RenderHud()
{
    HudWW2* hud = game->GetHud();
    PlayerWeapon* weapon = onGround ? playerControl->GetWeapon() : nullptr;
    if (!weapon) {
        hud->DrawMessages();
        return;
    }
    hud->ammoRight = weapon->GetAmmo();
    hud->ammoLeft = weapon->GetClips();
    hud->Render();
}

// Takes the level down in dependent order: the view and the player let go of the controls before
// these are deleted, and the lights go while their worlds still exist. Objects in the play state's
// list are not touched.
bool WW2Level1::Unload()
{
    FreeArrays(levelVertices, levelIndices);
    FreeArrays(playerVertices, playerIndices);
    FreeArrays(airplaneVertices, airplaneIndices);
    ReleaseView(game, playerControl);
    Player::Instance()->SetControl(nullptr);
    delete playerControlGround;
    delete playerControlFlight;
    delete playerControlAirplane;
    playerControlGround = nullptr;
    playerControlFlight = nullptr;
    playerControlAirplane = nullptr;
    playerControl = nullptr;
    // A body in the physics world lives on there until the world goes.
    for (RigidBody* body : {levelBody, playerBody, airplaneBody})
        delete body;
    levelBody = nullptr;
    playerBody = nullptr;
    airplaneBody = nullptr;
    for (Billboard* cloud : clouds)
        delete cloud;
    clouds.clear();
    DeleteLights(groundWorld);
    DeleteLights(skyWorld);
    // The renderer gives up its world before that world is deleted.
    RenderWare::Instance()->SetWorld(nullptr);
    DeleteWorld(groundWorld);
    DeleteWorld(skyWorld);
    currentWorld = nullptr;
    skyDomeLight = nullptr;
    return true;
}

// Sets the phase, the clock and the bodies back to the aircraft while everything loaded is kept,
// so it needs a level that Load has built.
void WW2Level1::Restart()
{
    playerControlGround->Reset();
    playerControlFlight->Reset();
    playerControlAirplane->Reset();
    airplaneInterior->SetPosition(airplanePosition);
    propeller->SetPosition(airplanePosition);
    airplaneOffset = Vector3();
    time = 0.0f;
    tooFarCount = 0;
    flakTimer = 1.0f;
    inAirplane = true;
    onGround = false;
    groundWorldActive = false;
    SetBodies(true);
    SetWorld(skyWorld);
    currentFog = skyFog;
    SwitchControl(playerControlAirplane);
    // Hidden again until the next update places them around the aircraft.
    for (Billboard* cloud : clouds)
        cloud->SetSize(0.0f);
}

// One function for saving and loading. Pointers are stored as indices into the local arrays, so
// the order of those arrays is part of the savegame format. When reading, the values are in place
// first and the scene is then brought into line with them.
void WW2Level1::Serialize(Serializer* serializer, const char* name)
{
    PlayerControl* controls[3] = {playerControlAirplane, playerControlGround, playerControlFlight};
    World* worlds[2] = {skyWorld, groundWorld};
    Fog* fogs[2] = {skyFog, groundFog};
    // A control not found gives 3, which the remainder turns into 0, the aircraft's.
    int controlIndex = int(std::find(controls, controls + 3, playerControl) - controls) % 3;
    int worldIndex = currentWorld == groundWorld ? 1 : 0;
    int fogIndex = currentFog == groundFog ? 1 : 0;

    serializer->BeginSection(GetClassName(), name);
    serializer->Value("playerControlIndex", &controlIndex);
    serializer->Value("worldIndex", &worldIndex);
    serializer->Value("fogIndex", &fogIndex);
    playerControlAirplane->SerializeState(serializer, "playerControlAirplane");
    playerControlGround->SerializeState(serializer, "playerControlGround");
    playerControlFlight->SerializeState(serializer, "playerControlFlight");
    serializer->Value("time", &time);
    serializer->Value("inAirplane", &inAirplane);
    serializer->Value("onGround", &onGround);
    serializer->Value("groundWorldActive", &groundWorldActive);
    serializer->Value("airplanePosition", &airplanePosition);
    serializer->Value("airplaneOffset", &airplaneOffset);
    serializer->Value("targetPosition", &targetPosition);
    serializer->Value("flakTimer", &flakTimer);
    serializer->Value("waypoint", &game->waypoint);
    if (serializer->IsReading()) {
        // Done while playerControl still points to the control in use before loading.
        if (game->activeCamera == 0)
            playerControl->Deactivate();
        // In the order of the controls array, so one index picks both the control and its
        // ambience.
        Voice* ambiences[3] = {airplaneAmbience, groundAmbience, parachuteAmbience};
        // An index outside the arrays leaves the current choice as it was; the same holds for
        // world and fog.
        if (controlIndex >= 0 && controlIndex < 3) {
            playerControl = controls[controlIndex];
            PlayAmbience(ambiences[controlIndex]);
            if (ambiences[controlIndex])
                ambiences[controlIndex]->SetVolume(1.0f);
        }
        if (worldIndex == 0 || worldIndex == 1)
            currentWorld = worlds[worldIndex];
        if (fogIndex == 0 || fogIndex == 1)
            currentFog = fogs[fogIndex];
        RenderWare::Instance()->SetWorld(currentWorld);
        // Uses the flag just read, so the bodies fit the loaded phase.
        SetBodies(inAirplane);
        if (game->activeCamera == 0) {
            Player::Instance()->SetControl(playerControl);
            playerControl->Activate();
        }
        // Otherwise the first update after a load would replace the restored world with the sky
        // world.
        selectSkyWorld = false;
    }
    serializer->EndSection();
}

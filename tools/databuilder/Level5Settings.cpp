// The blocks of the levels on foot in "settings\levelNN\settings.txt", level 5's among them: the camera's clip
// planes, the sun and the ambient lights, the haze, the free camera, the player's start and the fourteen weapons
// with their muzzles; in level 5 also a road barrier and a wall ahead of the start.
// Objects the renderer already has list themselves; for the player's control and weapons, stand-ins list
// the same values in the same layout.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/StandardLevelSettings.h"
#include "tools/databuilder/Village.h"
#include "tools/databuilder/WeaponShapes.h"

#include "elements/PowerUp.h"
#include "engine/MathConstants.h"
#include "engine/Serializer.h"
#include "game/ParachutePlayerControl.h"
#include "physics/hkCharacterController.h"
#include "render/Fog.h"
#include "render/FreeCameraControl.h"
#include "render/Light.h"
#include "render/RenderWareSettings.h"

#include <memory>

namespace
{

constexpr int LEVEL = 5;
constexpr int LIGHTS_FLAGS = Light::DYNAMIC_LIGHTING | Light::LIGHT_WORLD | Light::LIGHT_ATOMICS;
constexpr float EYE_HEIGHT = 1.7f;
// The parachute sinks through the sky in about 20 s and lands from the ground world's 80 in 5 s.
constexpr float FLIGHT_FALL_SPEED = 200.0f;
constexpr float GROUND_FALL_SPEED = 15.0f;
constexpr int SUPPLY_DROPS = 2;
constexpr int SUPPLY_KIND = 5; // a pistol: level 1 takes any weapon
const Vector3 SUPPLY_OFFSETS[SUPPLY_DROPS] = {{4.0f, 0.5f, 5.0f}, {-5.0f, 0.5f, 7.0f}};
constexpr float PROP_AHEAD = 12.0f;
constexpr float PROP_SIDE = 4.0f;

Vector3 ToVector3(const gfx::Vector& v)
{
    return {v.x, v.y, v.z};
}

// The on-foot player control's settings, with its character controller's.
class PlayerControlListing : public Object
{
public:
    PlayerControlListing() : controller(new hkCharacterController(CharacterControllerInfo())) {}
    ~PlayerControlListing() override { controller->RemoveReference(); }
    PlayerControlListing(const PlayerControlListing&) = delete;
    PlayerControlListing& operator=(const PlayerControlListing&) = delete;

    const char* GetClassName() const override { return "CharacterPlayerControl"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Character Player Control", name);
        serializer->Value("Start Position", &startPosition);
        serializer->Value("Start Rotation", &startRotation);
        serializer->Hint("angle", "");
        serializer->Value("Start angle y", &startAngleY);
        serializer->Value("Position", &startPosition);
        serializer->Value("Rotation", &startRotation);
        serializer->Value("Angle X", &angleX);
        serializer->Value("Angle Y", &startAngleY);
        serializer->Value("Move Speed", &moveSpeed);
        serializer->Value("Run Speed", &runSpeed);
        serializer->Value("Rotation Speed X", &rotationSpeedX);
        serializer->Value("Rotation Speed Y", &rotationSpeedY);
        serializer->Value("Jump Height", &jumpHeight);
        serializer->Value("Player Offset Y", &eyeOffset);
        serializer->Value("Player Size", &playerSize);
        serializer->Value("controller", controller);
        serializer->EndSection();
    }

    Vector3 startPosition;
    Quaternion startRotation;
    float startAngleY = 0.0f;
    float angleX = 0.0f;
    float moveSpeed = 8.0f;
    float runSpeed = 16.0f;
    float rotationSpeedX = 0.5f;
    float rotationSpeedY = 0.5f;
    float jumpHeight = 1.0f;
    float eyeOffset = 0.8f;
    Vector3 playerSize{0.5f, 1.6f, 0.5f};
    hkCharacterController* controller;
};

// A static prop the settings create by its class: where it stands.
class PropListing : public Object
{
public:
    PropListing(const char* className, const gfx::Vector& ground) : className(className), position(ToVector3(ground)) {}

    const char* GetClassName() const override { return className; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection(className, name);
        serializer->Value("Start Position", &position);
        serializer->Value("Start Rotation", &rotation);
        serializer->Value("Start Hit Points", &hitPoints);
        serializer->EndSection();
    }

    const char* className;
    Vector3 position;
    Quaternion rotation;
    float hitPoints = 10000.0f;
};

// A weapon in the player's hand: where it sits in the view and how it fires.
class WeaponListing : public Object
{
public:
    WeaponListing(const char* className, const Vector3& muzzle) : className(className), muzzle(muzzle) {}

    const char* GetClassName() const override { return className; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Player Weapon", name);
        serializer->Value("Offset", &offset);
        serializer->Value("time factor", &timeFactor);
        serializer->Hint("angle", "");
        serializer->Value("angle x", &angleX);
        serializer->Hint("angle", "");
        serializer->Value("angle y", &angleY);
        serializer->Hint("angle", "");
        serializer->Value("angle z", &angleZ);
        serializer->Value("move x radius", &moveXRadius);
        serializer->Value("move y radius", &moveYRadius);
        serializer->Value("Offset Muzzle", &muzzle);
        serializer->Value("Muzzle Flash Size", &flashSize);
        serializer->Value("Muzzle Flash Color", &flashColor);
        serializer->Value("Ammo per Clip", &ammoPerClip);
        serializer->Value("Num Clips", &clips);
        serializer->Value("Fire Delay", &fireDelay);
        serializer->Value("Reload Delay", &reloadDelay);
        serializer->Value("Recoil Delay", &recoilDelay);
        serializer->Value("Autofire", &autofire);
        serializer->EndSection();
    }

    const char* className;
    Vector3 offset{-0.1f, -0.2f, 0.3f};
    float timeFactor = 5.0f;
    float angleX = 0.0f;
    float angleY = PI;
    float angleZ = 5.0f * DEG_TO_RAD;
    float moveXRadius = 0.02f;
    float moveYRadius = 0.01f;
    Vector3 muzzle;
    float flashSize = 0.4f;
    Color flashColor{1.0f, 0.9f, 0.7f, 1.0f};
    int ammoPerClip = 10;
    int clips = 8;
    float fireDelay = 0.5f;
    float reloadDelay = 1.0f;
    float recoilDelay = 0.2f;
    bool autofire = false;
};

struct WeaponTuning {
    int ammoPerClip;
    int clips;
    float fireDelay;
    float reloadDelay;
    bool autofire;
};

// By weapon index, M1911A1 to Bazooka.
const WeaponTuning TUNING[WeaponShapes::COUNT] = {
    {7, 8, 0.25f, 1.2f, false}, {7, 8, 0.35f, 1.8f, false}, {8, 8, 0.25f, 1.2f, false}, {8, 8, 0.3f, 1.5f, false},
    {10, 6, 0.4f, 1.6f, false}, {5, 8, 1.1f, 2.0f, false},  {32, 6, 0.1f, 1.8f, true},  {71, 4, 0.07f, 2.2f, true},
    {50, 4, 0.09f, 2.2f, true}, {47, 4, 0.1f, 3.0f, true},  {50, 4, 0.05f, 3.5f, true}, {1, 5, 1.0f, 0.8f, false},
    {1, 5, 1.0f, 0.8f, false},  {1, 5, 2.0f, 2.5f, false},
};

constexpr float IN_HAND_YAW = 0.25f; // radians
constexpr float IN_HAND_CANT = 0.2f; // radians

std::shared_ptr<Object> Weapon(int index)
{
    // The model is turned half round before it shows, so the muzzle lies along -z in its own axes.
    gfx::Vector tip = WeaponShapes::Muzzle(index);
    const char* className = index == WeaponShapes::BAZOOKA     ? "BazookaWeapon"
                            : index >= WeaponShapes::F1LIMONKA ? "GrenadeWeapon"
                                                               : "GunWeapon";
    auto weapon = std::make_shared<WeaponListing>(className, Vector3(0.0f - tip.x, tip.y, 0.0f - tip.z));
    const WeaponTuning& tuning = TUNING[index];
    weapon->ammoPerClip = tuning.ammoPerClip;
    weapon->clips = tuning.clips;
    weapon->fireDelay = tuning.fireDelay;
    weapon->reloadDelay = tuning.reloadDelay;
    weapon->autofire = tuning.autofire;
    // Held a little farther out than the class's own place, so that more of the weapon shows.
    weapon->offset = {-0.12f, -0.18f, 0.38f};
    if (index >= WeaponShapes::M1GARAND && index <= WeaponShapes::MG42)
        weapon->offset = {-0.13f, -0.19f, 0.33f};
    if (index == WeaponShapes::BAZOOKA)
        weapon->offset = {-0.15f, -0.12f, 0.1f};
    weapon->flashSize = index >= WeaponShapes::DP28 ? 0.6f : 0.4f;
    // Turned a little towards the middle of the view and canted, so that its side shows: the magazine and grip.
    weapon->angleY = PI + IN_HAND_YAW;
    weapon->angleX = IN_HAND_CANT;
    return weapon;
}

std::shared_ptr<Object> AmbientOf(const Color& color, float intensity, bool enabled)
{
    auto light = std::make_shared<AmbientLight>();
    light->SetColor(color, intensity);
    light->SetFlags(LIGHTS_FLAGS);
    light->SetEnabled(enabled);
    return light;
}

std::shared_ptr<Object> Sun(const Lighting& lighting)
{
    auto sun = std::make_shared<DirectionalLight>();
    sun->SetColor(lighting.sun, lighting.sunIntensity);
    sun->SetFlags(LIGHTS_FLAGS);
    sun->SetOrientation(Quaternion(lighting.sunHeading * DEG_TO_RAD, VECTOR3_Y) *
                        Quaternion(lighting.sunElevation * DEG_TO_RAD, VECTOR3_X));
    return sun;
}

std::shared_ptr<Object> FogOf(bool enable, const Color& color, float distance)
{
    auto fog = std::make_shared<Fog>();
    fog->enable = enable;
    fog->type = Fog::LINEAR;
    fog->color = color;
    fog->distance = distance;
    return fog;
}

std::shared_ptr<Object> ClipPlanes(float farClip)
{
    auto clip = std::make_shared<RenderWareSettings>();
    clip->farClipLow = farClip * 5.0f / 7.0f;
    clip->farClipMedium = farClip * 6.0f / 7.0f;
    clip->farClipHigh = farClip;
    return clip;
}

} // namespace

// The afternoon sun from behind the player's start, a little from the left, in a light haze.
const Lighting SUMMER_AFTERNOON{
    Color(1.0f, 0.95f, 0.85f),  0.85f, -30.0f, 40.0f, Color(1.0f, 1.0f, 1.0f), 0.4f, Color(0.6f, 0.7f, 0.9f), 0.1f,
    Color(0.74f, 0.79f, 0.84f), 40.0f, 350.0f};

namespace
{

// The lights, the fogs and the free camera of a world, the names after the prefix ("Ambient Light" ...).
void AddWorldBlocks(LevelSettings& settings, int level, const Lighting& lighting, const char* suffix,
                    const char* fogName, const char* cameraName, const Vector3& foot)
{
    settings.Add(level, String("Ambient Light") + suffix, AmbientOf(lighting.ambient, lighting.ambientIntensity, true));
    settings.Add(level, String("Ambient Light") + suffix + "2", AmbientOf(lighting.fill, lighting.fillIntensity, true));
    settings.Add(level, String("Directional Light") + suffix, Sun(lighting));
    settings.Add(level, fogName, FogOf(true, lighting.fog, lighting.fogDistance));
    auto camera = std::make_shared<FreeCameraControl>();
    *camera->GetPosition() = foot + Vector3(0.0f, 6.0f, -10.0f);
    settings.Add(level, cameraName, camera);
}

std::shared_ptr<Object> OnFoot(const Vector3& foot)
{
    auto player = std::make_shared<PlayerControlListing>();
    player->startPosition = foot + Vector3(0.0f, EYE_HEIGHT, 0.0f);
    return player;
}

void AddWeapons(LevelSettings& settings, int level, const char* group = "Player Weapons")
{
    for (int index = 0; index < WeaponShapes::COUNT; ++index)
        settings.Add(level, String(group) + "|" + WeaponShapes::Name(index), Weapon(index));
}

} // namespace

void AddStandardLevelSettings(LevelSettings& settings, int level, const Lighting& lighting, const gfx::Vector& start)
{
    Vector3 foot = ToVector3(start);
    settings.Add(level, "RenderWare", ClipPlanes(lighting.farClip));
    settings.Add(level, "Skydome Ambient Light", AmbientOf(Color(1.0f, 1.0f, 1.0f), 1.0f, false));
    settings.Add(level, "Skydome fog", FogOf(false, lighting.fog, 0.0f));
    AddWorldBlocks(settings, level, lighting, "", "Fog", "Free Camera", foot);
    // The tank and car levels list the control of their vehicle instead.
    if (level != 4 && level != 6)
        settings.Add(level, "Player Control", OnFoot(foot));
    AddWeapons(settings, level);
}

void AddFlightSettings(LevelSettings& settings, const Lighting& sky, const Lighting& ground,
                       const gfx::Vector& cabinFloor, const gfx::Vector& landing)
{
    const int level = 1;
    settings.Add(level, "RenderWare", ClipPlanes(sky.farClip));
    settings.Add(level, "Skydome Ambient Light", AmbientOf(Color(1.0f, 1.0f, 1.0f), 1.0f, false));
    settings.Add(level, "Skydome fog", FogOf(false, sky.fog, 0.0f));
    AddWorldBlocks(settings, level, sky, "", "Fog", "Free Camera", ToVector3(cabinFloor));
    AddWorldBlocks(settings, level, ground, " Ground", "Fog Ground", "Free Camera 2", ToVector3(landing));
    settings.Add(level, "Player Control Airplane", OnFoot(ToVector3(cabinFloor)));
    settings.Add(level, "Player Control Ground", OnFoot(ToVector3(landing)));
    auto flight = std::make_shared<ParachutePlayerControl>();
    flight->SetFallSpeeds(FLIGHT_FALL_SPEED, GROUND_FALL_SPEED);
    settings.Add(level, "Player Control Flight", flight);
    // Each of the two on-foot controls carries a set of its own, the cabin's second: both tuned alike.
    AddWeapons(settings, level);
    AddWeapons(settings, level, "Player Weapons 2");
    // The supply drops a few metres from the landing point: the mission ends when the last is taken.
    for (int i = 0; i < SUPPLY_DROPS; i++) {
        auto drop = std::make_shared<PowerUp>();
        drop->SetType(SUPPLY_KIND);
        drop->SetPosition(ToVector3(landing) + SUPPLY_OFFSETS[i]);
        settings.Add(level, FormatString("Game Elements|supply_%d", i + 1), drop, true);
    }
}

void AddLevel5Settings(LevelSettings& settings)
{
    AddStandardLevelSettings(settings, LEVEL, SUMMER_AFTERNOON, Village::Start());
    // Ahead of the start on either side of the road, out of the line of sight along it.
    const gfx::Vector ground = Village::Start();
    settings.Add(
        LEVEL, "Game Elements|Barrier_1",
        std::make_shared<PropListing>("Barrier", Village::OnGround(ground.x + PROP_SIDE, ground.z + PROP_AHEAD)), true);
    settings.Add(LEVEL, "Game Elements|Wall_1",
                 std::make_shared<PropListing>("Wall", Village::OnGround(ground.x - PROP_SIDE, ground.z + PROP_AHEAD)),
                 true);
}

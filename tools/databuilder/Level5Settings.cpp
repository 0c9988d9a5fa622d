// The demo level's own blocks in "settings\level05\settings.txt": the camera's clip planes, the sun and the
// ambient lights, the haze, the free camera, the player's start, the fourteen weapons with their muzzles, and a
// road barrier and a wall ahead of the start.
// Objects the renderer already has list themselves; for the player's control and weapons, stand-ins list
// the same values in the same layout.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/Village.h"
#include "tools/databuilder/WeaponShapes.h"

#include "engine/MathConstants.h"
#include "engine/Serializer.h"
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
    if (index >= WeaponShapes::M1GARAND && index <= WeaponShapes::MG42)
        weapon->offset = {-0.12f, -0.2f, 0.25f};
    if (index == WeaponShapes::BAZOOKA)
        weapon->offset = {-0.15f, -0.12f, 0.1f};
    weapon->flashSize = index >= WeaponShapes::DP28 ? 0.6f : 0.4f;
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

// The afternoon sun from behind the player's start, a little from the left.
std::shared_ptr<Object> Sun()
{
    auto sun = std::make_shared<DirectionalLight>();
    sun->SetColor(Color(1.0f, 0.95f, 0.85f), 0.85f);
    sun->SetFlags(LIGHTS_FLAGS);
    sun->SetOrientation(Quaternion(-30.0f * DEG_TO_RAD, VECTOR3_Y) * Quaternion(40.0f * DEG_TO_RAD, VECTOR3_X));
    return sun;
}

std::shared_ptr<Object> FogOf(bool enable, float distance)
{
    auto fog = std::make_shared<Fog>();
    fog->enable = enable;
    fog->type = Fog::LINEAR;
    fog->color = Color(0.74f, 0.79f, 0.84f);
    fog->distance = distance;
    return fog;
}

std::shared_ptr<Object> ClipPlanes()
{
    auto clip = std::make_shared<RenderWareSettings>();
    clip->farClipLow = 250.0f;
    clip->farClipMedium = 300.0f;
    clip->farClipHigh = 350.0f;
    return clip;
}

} // namespace

void AddLevel5Settings(LevelSettings& settings)
{
    settings.Add(LEVEL, "RenderWare", ClipPlanes());
    settings.Add(LEVEL, "Ambient Light", AmbientOf(Color(1.0f, 1.0f, 1.0f), 0.4f, true));
    settings.Add(LEVEL, "Ambient Light2", AmbientOf(Color(0.6f, 0.7f, 0.9f), 0.1f, true));
    settings.Add(LEVEL, "Directional Light", Sun());
    settings.Add(LEVEL, "Skydome Ambient Light", AmbientOf(Color(1.0f, 1.0f, 1.0f), 1.0f, false));
    settings.Add(LEVEL, "Skydome fog", FogOf(false, 0.0f));
    settings.Add(LEVEL, "Fog", FogOf(true, 40.0f));
    auto camera = std::make_shared<FreeCameraControl>();
    Vector3 start = ToVector3(Village::Start());
    *camera->GetPosition() = start + Vector3(0.0f, 6.0f, -10.0f);
    settings.Add(LEVEL, "Free Camera", camera);
    auto player = std::make_shared<PlayerControlListing>();
    player->startPosition = start + Vector3(0.0f, EYE_HEIGHT, 0.0f);
    settings.Add(LEVEL, "Player Control", player);
    for (int index = 0; index < WeaponShapes::COUNT; ++index)
        settings.Add(LEVEL, String("Player Weapons|") + WeaponShapes::Name(index), Weapon(index));
    // Ahead of the start on either side of the road, out of the line of sight along it.
    const gfx::Vector ground = Village::Start();
    settings.Add(
        LEVEL, "Game Elements|Barrier_1",
        std::make_shared<PropListing>("Barrier", Village::OnGround(ground.x + PROP_SIDE, ground.z + PROP_AHEAD)), true);
    settings.Add(LEVEL, "Game Elements|Wall_1",
                 std::make_shared<PropListing>("Wall", Village::OnGround(ground.x - PROP_SIDE, ground.z + PROP_AHEAD)),
                 true);
}

/*
 * Shows a flame or a patch of fog on a single billboard and burns a player who comes closer to a
 * flame than its size. The constructor and every load push the fields into the billboard through
 * SetUpBillboard and SetUpAnimation, so the type has to be settled before them. Each update then
 * moves the fog or sends damage, and advances the billboard. The fog's motion goes to the
 * billboard alone, leaving the stored position and size as its fixed centre.
 */
#include "elements/Fire.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "render/AnimatedBillboard.h"
#include "render/TextureManager.h"

#include <cmath>

namespace
{

FactoryRegistrar<GameElementFactory, Fire> registrar("Fire");

// Looked up during static initialization, so the message server must be usable before main starts.
const int DAMAGE = MessageServer::Instance()->GetMessageId("damage");

const char* const BLEND_HINT = "combobox [Zero][One][Source Color][Inv. Source Color][Source Alpha][Inv. Source "
                               "Alpha][Dest Alpha][Inv. Dest Alpha][Dest Color][Inv. Dest Color][Source Alpha Sat.]";
constexpr int FIRST_BLEND = 1;
constexpr int LAST_BLEND = 11;
// The fire's sheet holds 8 rows of 4 cells; the first 20 are the animation.
constexpr int FIRE_ROWS = 8;
constexpr int FIRE_COLUMNS = 4;
constexpr int FIRE_FRAMES = 20;
constexpr float SWAY_PI = 3.1415925f;
constexpr float ANGLE = SWAY_PI * 45.0f / 180.0f;
constexpr float SWAY_ANGLE = SWAY_PI * 20.0f / 180.0f;
constexpr float BURN_PER_SECOND = 10.0f;

Texture* LoadTexture(const char* file, const char* mask)
{
    String folder = projectPath + "Misc\\" + qualityName + "\\Explosions\\";
    return TextureManager::Instance()->CreateTexture((folder + file).c_str(), (folder + mask).c_str());
}

// A blend listed outside the renderer's numbers keeps the value the fire had.
void CheckBlend(const char* key, int listed, int& blend)
{
    // Takes the number already shifted to the renderer's count from 1. An entry of 12 in the file
    // arrives as 13, is refused, and the warning prints 12 again as the file has it.
    if (listed >= FIRST_BLEND && listed <= LAST_BLEND) {
        blend = listed;
        return;
    }
    DebugWarning("Fire: \"%s\" %d is not a blend function; it stays %d\n", key, listed - 1, blend - 1);
}

} // namespace

Fire::Fire()
{
    fireTexture = LoadTexture("feuer_uv.bmp", "feuer_alpha_uv.bmp");
    fogTexture = LoadTexture("tf_uv.bmp", "tf_uv_alpha.bmp");
    // Between 1 and 2 units; for a flame this is also the burning distance.
    size = 1.0f + RandomFloat();
    billboard = new AnimatedBillboard();
    SetUpBillboard();
    SetUpAnimation();
    swayTime = RandomFloat() * 2.0f * SWAY_PI;
}

Fire::~Fire()
{
    delete billboard;
}

void Fire::SetUpBillboard()
{
    billboard->Init(type == FOG ? fogTexture : fireTexture, blendSrc, blendDest);
    billboard->SetPosition(position);
    billboard->SetSize(size);
    billboard->SetColor(color);
    billboard->SetAngle(ANGLE);
}

void Fire::SetUpAnimation()
{
    if (type == FIRE) {
        billboard->SetGrid(FIRE_ROWS, FIRE_COLUMNS);
        billboard->frameCount = FIRE_FRAMES;
        billboard->speed = animSpeed;
        billboard->loop = true;
        // A random first frame keeps neighbouring flames from flickering in step.
        billboard->SetFrame(RandomInt(FIRE_FRAMES));
    } else {
        billboard->SetGrid(1, 1);
        billboard->frameCount = 1;
        billboard->speed = 0.0f;
        billboard->loop = false;
        billboard->SetFrame(0);
    }
}

void Fire::Serialize(Serializer* serializer, const char* name)
{
    // The list counts from 0 and the blend numbers from 1: blend 5 is stored as 4, "Source Alpha".
    int listedSource = blendSrc - 1;
    int listedDestination = blendDest - 1;
    serializer->BeginSection("Fire", name);
    serializer->Hint("combobox [Fire][Fog]", "");
    serializer->Value("Type", &type);
    serializer->Value("Position", &position);
    serializer->Value("Rotation", &rotation);
    serializer->Value("Color", &color);
    serializer->Value("Size", &size);
    serializer->Value("Anim speed", &animSpeed);
    serializer->Hint(BLEND_HINT, "");
    serializer->Value("Blend Src", &listedSource);
    serializer->Hint(BLEND_HINT, "");
    serializer->Value("Blend Dest", &listedDestination);
    serializer->EndSection();
    CheckBlend("Blend Src", listedSource + 1, blendSrc);
    CheckBlend("Blend Dest", listedDestination + 1, blendDest);
    if (!serializer->IsReading())
        return;
    // Must precede the setup. An unknown type would otherwise show a single still frame, yet burn
    // the player, since Update treats all but fog as fire.
    if (type != FIRE && type != FOG)
        type = FIRE;
    SetUpBillboard();
    SetUpAnimation();
}

void Fire::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    billboard->SetPosition(newPosition);
}

void Fire::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    billboard->SetRotation(newRotation);
}

void Fire::Render()
{
    billboard->Render();
}

void Fire::Update(float dt)
{
    if (type == FOG)
        Sway(dt);
    else
        BurnPlayer(dt);
    billboard->Update(dt);
}

// The fog breathes, sways and drifts by up to a unit on each axis, out of step with other fogs.
void Fire::Sway(float dt)
{
    swayTime += dt;
    // Computed from the stored size rather than the last result, so it cannot build up: size 2
    // moves between 1.8 and 2.2. The angle likewise swings 20 degrees either side of 45.
    billboard->SetSize((1.0f + 0.1f * std::sin(0.1f * swayTime)) * size);
    billboard->SetAngle(ANGLE + std::sin(0.2f * swayTime) * SWAY_ANGLE);
    // Different rates and phases per axis keep the drift from running back and forth along one
    // line.
    Vector3 drift(std::sin(0.02f * swayTime + 12.0f), std::sin(0.015f * swayTime + 23.0f),
                  std::sin(0.031f * swayTime + 34.0f));
    billboard->SetPosition(position + drift);
}

void Fire::BurnPlayer(float dt)
{
    Player* player = Player::Instance();
    PlayerControl* control = player->GetControl();
    // Without a control there is nobody to receive the damage. A player at exactly the distance of
    // size is not burnt.
    if (!control || player->DistanceTo(position) >= size)
        return;
    // Scaled by the time step so the loss doesn't depend on frame rate: 0.02 seconds cost 0.2. The
    // receiver gets the address of a local, valid only until this method returns.
    float damage = BURN_PER_SECOND * dt;
    MessageServer::Instance()->SendTo(control, DAMAGE, &damage);
}

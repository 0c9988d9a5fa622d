/*
 * Turns held keys into pedal and steering values and mouse movement into an aim point, and keeps
 * the driver's eye on the moving car. OnInput moves the aim point and fires; Update then sets the
 * driver input, updates the car, hands the car's new pose and the aim point to the gun, and last
 * takes the eye from the chassis. The inherited position and rotation hold that eye, which the
 * camera, the hit test and the savegame share.
 */
#include "game/KuebelwagenPlayerControl.h"

#include "engine/InputController.h"
#include "engine/Serializer.h"
#include "game/EngineVoice.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/Player.h"
#include "physics/RigidBody.h"
#include "physics/Vehicle.h"
#include "platform/phys/RaycastVehicle.h"
#include "render/Camera.h"
#include "render/Frame.h"
#include "render/RenderWare.h"
#include "sound/Voice3D.h"

#include <algorithm>

namespace
{

constexpr int ENGINE_IDLE_HZ = 22500;
constexpr float ENGINE_PITCH_PER_KMH = 0.0066667f;
const Vector3 HIT_CENTRE_OFFSET(0.0f, 2.0f, 0.0f);
constexpr float HIT_HEIGHT = 5.0f;
constexpr float HIT_RADIUS = 0.8f;

float Held(const char* action)
{
    return InputController::Instance()->GetValue(action) != 0.0f ? 1.0f : 0.0f;
}

// Mouse movement per frame, whatever the frame time.
float MouseMove(const char* action, float dt)
{
    float value = InputController::Instance()->GetValue(action);
    // A zero frame time takes the raw value, which avoids the division. Otherwise a reading of 4
    // gives 4 at 0.01 seconds and 2 at 0.02.
    return dt != 0.0f ? value / dt * 0.01f : value;
}

Camera* CurrentCamera()
{
    return RenderWare::Instance()->GetCamera();
}

} // namespace

KuebelwagenPlayerControl::KuebelwagenPlayerControl(Kuebelwagen* car, KuebelwagenMachinegun* gun) : car(car), gun(gun)
{
    position = VECTOR3_ZERO;
    // The gun is the current weapon: the HUD counts its rounds.
    currentWeapon = gun;
    engineVoice = AddEngineVoice("motor kuebelwagen", VECTOR3_ZERO);
}

int KuebelwagenPlayerControl::EngineFrequency(float speedKmh)
{
    // Linear in the speed and cut to a whole number: 22500 at rest, 33750 at 75 km/h and about
    // 45000 at 150.
    return int((1.0f + speedKmh * ENGINE_PITCH_PER_KMH) * float(ENGINE_IDLE_HZ));
}

void KuebelwagenPlayerControl::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Kuebelwagen Player Control", name);
    serializer->Value("Position", &position);
    serializer->Value("Driver Offset", &driverOffset);
    serializer->Value("Machinegun", gun);
    serializer->EndSection();
}

bool KuebelwagenPlayerControl::Activate()
{
    // The aim point starts again from pixel (0, 0) on each activation; OnInput moves it on from
    // there.
    aimX = 0.0f;
    aimY = 0.0f;
    return ActivateInput();
}

bool KuebelwagenPlayerControl::Deactivate()
{
    return DeactivateInput();
}

void KuebelwagenPlayerControl::Render()
{
    gun->Render();
    car->Render();
}

bool KuebelwagenPlayerControl::OnInput(float dt)
{
    aimX += MouseMove("look x", dt);
    aimY += MouseMove("look y", dt);
    // The width and height themselves are allowed, so that the gun's offsets reach a full 0.5.
    // Without a camera the point goes unclamped until a later call finds one.
    if (Camera* camera = CurrentCamera()) {
        aimX = std::clamp(aimX, 0.0f, camera->GetWidth());
        aimY = std::clamp(aimY, 0.0f, camera->GetHeight());
    }
    // Called on every input pass while held; the gun's own timer sets the rate of fire.
    if (InputController::Instance()->GetValue("autofire") != 0.0f)
        gun->Fire(true);
    return true;
}

void KuebelwagenPlayerControl::Update(float dt)
{
    if (engineVoice) {
        if (!engineVoice->WantsToPlay())
            engineVoice->PlayLooped();
        engineVoice->SetPosition(*Player::Instance()->GetPosition());
        engineVoice->SetFrequency(EngineFrequency(car->GetVehicle()->GetSpeedKmh()));
    }
    // The gun is aimed after the car's update so that it gets the pose of this frame, and the eye
    // follows last for the same reason.
    Drive();
    car->Update(dt);
    AimGun(dt);
    FollowChassis();
}

// Right wins over left; braking and accelerating together cancel.
void KuebelwagenPlayerControl::Drive()
{
    phys::VehicleInput* input = car->GetVehicle()->GetDriverInput();
    if (!input)
        return;
    float steering = Held("car right") != 0.0f ? 1.0f : -Held("car left");
    input->steering = steering;
    // Braking is +1 and accelerating -1, so the sign is the reverse of what one might expect.
    input->pedal = Held("car brake") - Held("car accelerate");
    input->handbrake = false;
    input->reverse = false;
}

void KuebelwagenPlayerControl::AimGun(float dt)
{
    if (Camera* camera = CurrentCamera()) {
        // Guards the division; with an empty view the offsets keep their last values. At a width
        // of 800, an aim of 200 gives -0.25 and 800 gives 0.5.
        if (camera->GetWidth() > 0.0f && camera->GetHeight() > 0.0f) {
            gun->cursorOffsetX = aimX / camera->GetWidth() - 0.5f;
            gun->cursorOffsetY = aimY / camera->GetHeight() - 0.5f;
        }
    }
    gun->cursorPixelX = aimX;
    gun->cursorPixelY = aimY;
    // The pose goes in before the gun's Update, because Aim reads it there.
    gun->SetPosition(*car->GetPosition());
    gun->SetRotation(*car->GetRotation());
    gun->Update(dt);
}

void KuebelwagenPlayerControl::ApplyCamera(Frame& cameraFrame)
{
    rotation = *car->GetRotation();
    cameraFrame.SetRotation(rotation);
    // Added after the rotation, so the eye position counts in world axes and is not turned with
    // the car.
    cameraFrame.Translate(position, gfx::Combine::Postcat);
}

bool KuebelwagenPlayerControl::HitTest(const Vector3& from, const Vector3& to, RaycastResult* out)
{
    return HitTestCylinder(from, to, position + HIT_CENTRE_OFFSET, HIT_HEIGHT, HIT_RADIUS, out);
}

void KuebelwagenPlayerControl::SerializeState(Serializer* serializer, const char* name)
{
    Player* player = Player::Instance();
    // The eye is refreshed before it is written, and the chassis is placed after both position and
    // rotation have been read, since PlaceChassis needs the two together.
    if (serializer->IsWriting())
        FollowChassis();
    serializer->BeginSection("KuebelwagenPlayerControl", name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    serializer->Value("hitpoints", &player->health);
    serializer->EndSection();
    if (serializer->IsReading())
        PlaceChassis();
}

// The driver's eye where the chassis stands; a savegame takes it from there, since the autosave comes before
// the first update.
void KuebelwagenPlayerControl::FollowChassis()
{
    RigidBody* chassis = car->GetChassis();
    if (!chassis)
        return;
    rotation = chassis->GetRotation();
    position = chassis->GetPosition() + rotation.Rotate(driverOffset);
}

// The saved position is the driver's eye: the chassis goes that far below it, at rest.
void KuebelwagenPlayerControl::PlaceChassis()
{
    RigidBody* chassis = car->GetChassis();
    if (!chassis)
        return;
    // The inverse of FollowChassis: with no rotation and a driver offset of (0, 1, 0), an eye at
    // height 11 puts the chassis at 10. Both must use the same offset, or a loaded car would be
    // shifted.
    chassis->SetPosition(position - rotation.Rotate(driverOffset));
    chassis->SetRotation(rotation);
    chassis->SetAngularVelocity(VECTOR3_ZERO);
    chassis->SetLinearVelocity(VECTOR3_ZERO);
    chassis->Activate();
}

intptr_t KuebelwagenPlayerControl::OnMessage(int message, const void* data)
{
    return OnVehicleMessage(message, data);
}

/*
 * Turns the gun with the camera and the cursor and sends its bullets along the view ray. The base
 * class runs the sequence: its Update calls Aim, which places the model, the muzzle and the aim
 * direction, and its Fire calls Shoot. Aim reads the stored car pose and the cursor offsets, Shoot
 * reads the cursor pixels, so these must be written before those calls.
 */
#include "game/KuebelwagenMachinegun.h"

#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Serializer.h"
#include "game/ProjectileInfo.h"
#include "platform/gfx/Camera.h"
#include "render/Camera.h"
#include "render/RenderWare.h"

namespace
{

constexpr float DEFAULT_ROTATION_LIMIT = 0.5235988f; // 30 degrees
constexpr float SIDE_TURN = 20.0f * PI / 180.0f;     // the gun sits beside the driver
constexpr float BULLET_SPEED = 120.0f;
constexpr float BULLET_LIFETIME = 1.5f;

} // namespace

KuebelwagenMachinegun::KuebelwagenMachinegun(RenderObject* model)
    : gunModel(model), rotationLimitX(DEFAULT_ROTATION_LIMIT), rotationLimitY(DEFAULT_ROTATION_LIMIT)
{
}

void KuebelwagenMachinegun::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Tank Machinegun", name);
    serializer->Value("Offset Gun", &gunOffset);
    serializer->Value("Offset Muzzle", &muzzleOffset);
    ListFiring(serializer);
    serializer->Hint("angle", "");
    serializer->Value("Rotation Limit X", &rotationLimitX);
    serializer->Hint("angle", "");
    serializer->Value("Rotation Limit Y", &rotationLimitY);
    serializer->Value("Bullet Damage", &bulletDamage);
    serializer->EndSection();
    FillClipAfterReading(serializer);
}

void KuebelwagenMachinegun::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    gunModel->SetPosition(newPosition);
}

void KuebelwagenMachinegun::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    gunModel->SetRotation(newRotation);
}

void KuebelwagenMachinegun::SetOffsets(const Vector3& gunPivot, const Vector3& muzzle)
{
    gunOffset = gunPivot;
    muzzleOffset = muzzle;
}

void KuebelwagenMachinegun::Aim(float dt)
{
    Vector3 gunPosition = position + rotation.Rotate(gunOffset);
    // The car's rotation places the pivot, but the barrel turns from the camera's rotation. With
    // the default limits the yaw is -20 degrees at the centre, -35 at offset 0.5 and -5 at -0.5,
    // so a limit of 30 degrees is the whole sweep. Limit Y scales the yaw about y, limit X the
    // pitch about x.
    Quaternion q = CameraRotation() * Quaternion(-(rotationLimitY * cursorOffsetX) - SIDE_TURN, VECTOR3_Y) *
                   Quaternion(rotationLimitX * cursorOffsetY, VECTOR3_X);
    gunModel->SetPosition(gunPosition);
    // The half turn is for the model alone; muzzle and aim are worked out from q without it.
    gunModel->SetRotation(q * Quaternion(PI, VECTOR3_Y));
    gunModel->Update(dt);
    muzzlePosition = gunPosition + q.Rotate(muzzleOffset);
    aimDirection = q.Rotate(VECTOR3_Z);
}

void KuebelwagenMachinegun::Render()
{
    RenderFlash();
    gunModel->Render();
}

// The bullet flies from a unit in front of the eye along the view ray through the cursor, wherever the gun
// itself points.
void KuebelwagenMachinegun::Shoot()
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    gfx::Vector start;
    gfx::Vector end;
    if (!camera || !camera->GetRwCamera() ||
        !camera->GetRwCamera()->GetPixelRay(cursorPixelX, cursorPixelY, start, end))
        return;
    Vector3 from(start.x, start.y, start.z);
    Vector3 direction = Vector3(end.x, end.y, end.z) - from;
    direction.Normalize();
    ProjectileInfo shot;
    shot.viewPosition = from + direction;
    shot.viewDirection = direction;
    // The shot starts at the point before the eye, not at the muzzlePosition that Aim computed.
    shot.muzzlePosition = shot.viewPosition;
    shot.muzzleDirection = direction;
    shot.tracer = false;
    SendBullet(shot, BULLET_SPEED, BULLET_LIFETIME);
}

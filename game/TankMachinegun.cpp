/*
 * Mounts the turret and gun models on the inherited position and rotation and fires along the
 * view. Aim works outward from the hull to the turret, the gun and the muzzle, and stores the
 * muzzle's place and the aim direction; Shoot builds its bullet from what the latest Aim left
 * there.
 */
#include "game/TankMachinegun.h"

#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/Serializer.h"
#include "game/ProjectileInfo.h"
#include "render/Clump.h"
#include "render/RenderWare.h"

namespace
{

constexpr float BULLET_SPEED = 120.0f;
constexpr float BULLET_LIFETIME = 3.0f;

} // namespace

// Aim and Render use both models without a null test, so both must exist for as long as this gun
// is used.
TankMachinegun::TankMachinegun(Clump* turret, Clump* gun) : turret(turret), gun(gun) {}

void TankMachinegun::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Tank Machinegun", name);
    serializer->Value("Offset Tower", &towerOffset);
    serializer->Value("Offset Gun", &gunOffset);
    serializer->Value("Offset Muzzle", &muzzleOffset);
    ListFiring(serializer);
    serializer->Value("Bullet Damage", &bulletDamage);
    serializer->EndSection();
    FillClipAfterReading(serializer);
}

void TankMachinegun::SetOffsets(const Vector3& tower, const Vector3& gunPivot, const Vector3& muzzle)
{
    towerOffset = tower;
    gunOffset = gunPivot;
    muzzleOffset = muzzle;
}

// The models face their local -X: a quarter turn about Y brings them to the view's +Z.
void TankMachinegun::Aim(float dt)
{
    Quaternion camera = CameraRotation();
    Quaternion quarterTurn(HALF_PI, VECTOR3_Y);
    // The heading is applied within the hull's own space, so the turret leans with the hull; the
    // gun below takes the whole camera rotation instead.
    Quaternion turretRotation = rotation * Quaternion(turretAngle, VECTOR3_Y);
    Vector3 pivot = position + rotation.Rotate(towerOffset);
    turret->SetPosition(pivot);
    turret->SetRotation(turretRotation * quarterTurn);
    turret->Update(dt);
    // The offsets are rotated without the quarter turn: they are measured with +Z ahead, not along
    // the model's own axes.
    Vector3 gunPivot = pivot + turretRotation.Rotate(gunOffset);
    gun->SetPosition(gunPivot);
    gun->SetRotation(camera * quarterTurn);
    gun->Update(dt);
    muzzlePosition = gunPivot + camera.Rotate(muzzleOffset);
    aimDirection = camera.Rotate(VECTOR3_Z);
}

void TankMachinegun::Render()
{
    RenderFlash();
    turret->Render();
    gun->Render();
}

// From the muzzle, converging on the line of sight from the camera.
void TankMachinegun::Shoot()
{
    ProjectileInfo shot;
    shot.muzzlePosition = muzzlePosition;
    shot.muzzleDirection = aimDirection;
    shot.viewPosition = *RenderWare::Instance()->GetCameraPosition();
    shot.viewDirection = aimDirection;
    SendBullet(shot, BULLET_SPEED, BULLET_LIFETIME);
}

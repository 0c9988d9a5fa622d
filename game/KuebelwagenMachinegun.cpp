#include "game/KuebelwagenMachinegun.h"

#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/Serializer.h"
#include "game/MuzzleFlash.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "platform/gfx/Camera.h"
#include "render/Camera.h"
#include "render/RenderWare.h"
#include "render/TextureManager.h"
#include "sound/SoundEngine.h"

namespace
{

constexpr float DEFAULT_ROTATION_LIMIT = 0.5235988f; // 30 degrees
constexpr float SIDE_TURN = 20.0f * PI / 180.0f;     // the gun sits beside the driver
constexpr float FLASH_TIME = 0.05f;
constexpr float BULLET_SPEED = 120.0f;
constexpr float BULLET_LIFETIME = 1.5f;

Quaternion CameraRotation()
{
    Quaternion q;
    q.SetFromMatrix(*RenderWare::Instance()->GetCameraOrientation());
    return q;
}

} // namespace

KuebelwagenMachinegun::KuebelwagenMachinegun(RenderObject* model)
    : gunModel(model), rotationLimitX(DEFAULT_ROTATION_LIMIT), rotationLimitY(DEFAULT_ROTATION_LIMIT),
      flash(std::make_unique<MuzzleFlash>())
{
    String folder = projectPath + "Misc\\" + qualityName + "\\GunFire\\";
    Texture* texture = TextureManager::Instance()->CreateTexture((folder + "Gun_Fire.bmp").c_str(),
                                                                 (folder + "Gun_Fire_alpha.bmp").c_str());
    flash->Init(texture, 5, 2);
    flash->SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    flash->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    flash->SetSize(0.4f);
    flash->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    flash->SetAngle(PI / 4.0f);
}

KuebelwagenMachinegun::~KuebelwagenMachinegun() = default;

void KuebelwagenMachinegun::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Tank Machinegun", name);
    serializer->Value("Offset Gun", &gunOffset);
    serializer->Value("Offset Muzzle", &muzzleOffset);
    serializer->Value("Ammo per Clip", &ammoPerClip);
    serializer->Value("Fire Delay", &fireDelay);
    serializer->Value("Reload Delay", &reloadDelay);
    serializer->Value("Recoil Delay", &recoilDelay);
    serializer->Hint("angle", "");
    serializer->Value("Rotation Limit X", &rotationLimitX);
    serializer->Hint("angle", "");
    serializer->Value("Rotation Limit Y", &rotationLimitY);
    serializer->Value("Bullet Damage", &bulletDamage);
    serializer->EndSection();
    if (serializer->IsReading())
        ammo = ammoPerClip;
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

void KuebelwagenMachinegun::Update(float dt)
{
    CountDown(dt);
    Aim(dt);
    if (flashTime > 0.0f) {
        flashTime -= dt;
        flash->SetPosition(muzzlePosition);
        flash->Update(dt);
    }
}

void KuebelwagenMachinegun::CountDown(float dt)
{
    if (state == FIRING) {
        timer -= dt;
        if (timer <= 0.0f) {
            state = ammo != 0 ? READY : RELOADING;
            if (state == RELOADING)
                timer = reloadDelay;
        }
        recoilTimer = std::max(recoilTimer - dt, 0.0f);
    } else if (state == RELOADING) {
        float half = reloadDelay * 0.5f;
        if (half <= timer && half > timer - dt)
            SoundEngine::Instance()->Play3D("weapon reload mg42", &position);
        timer -= dt;
        if (timer <= 0.0f) {
            ammo = ammoPerClip;
            state = READY;
        }
    }
}

void KuebelwagenMachinegun::Aim(float dt)
{
    Vector3 gunPosition = position + rotation.Rotate(gunOffset);
    Quaternion q = CameraRotation() * Quaternion(-(rotationLimitY * cursorOffsetX) - SIDE_TURN, VECTOR3_Y) *
                   Quaternion(rotationLimitX * cursorOffsetY, VECTOR3_X);
    gunModel->SetPosition(gunPosition);
    gunModel->SetRotation(q * Quaternion(PI, VECTOR3_Y));
    gunModel->Update(dt);
    muzzlePosition = gunPosition + q.Rotate(muzzleOffset);
    aimDirection = q.Rotate(VECTOR3_Z);
}

void KuebelwagenMachinegun::Render()
{
    if (flashTime > 0.0f)
        flash->Render();
    gunModel->Render();
}

bool KuebelwagenMachinegun::Fire(bool /*pressed*/)
{
    if (ammo == 0 || timer > 0.0f)
        return false;
    ammo -= 1;
    timer = fireDelay;
    state = FIRING;
    SoundEngine::Instance()->Play3D("weapon shoot mg42", &position);
    ShootAlongTheCursorRay();
    flashTime = FLASH_TIME;
    recoilTimer = recoilDelay;
    return true;
}

// The bullet flies from a unit in front of the eye along the view ray through the cursor, wherever the gun
// itself points.
void KuebelwagenMachinegun::ShootAlongTheCursorRay()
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
    shot.muzzlePosition = shot.viewPosition;
    shot.muzzleDirection = direction;
    shot.converge = true;
    shot.speed = BULLET_SPEED;
    shot.lifetime = BULLET_LIFETIME;
    shot.tracer = false;
    shot.damage = bulletDamage;
    shot.shooter = Player::Instance()->GetControl();
    ProjectileManager::Instance()->AddBullet(shot);
}

bool KuebelwagenMachinegun::StartReload()
{
    if (ammo == ammoPerClip)
        return false;
    state = RELOADING;
    timer = reloadDelay;
    return true;
}

void KuebelwagenMachinegun::Refill()
{
    state = READY;
    ammo = ammoPerClip;
}

/*
 * Carries projectiles from the shooter's description to their end. Init must come before the first
 * shot, because until then the bullet pool is empty and AddBullet refuses. A bullet's lifetime
 * doubles as its pool mark: above 0 it is in flight, otherwise its record is free. Rockets and
 * grenades are owned objects that Update erases once they are spent.
 */
#include "game/ProjectileManager.h"

#include "engine/Debug.h"
#include "engine/Globals.h"
#include "game/ProjectileInfo.h"
#include "render/RenderEngine.h"
#include "render/TextureManager.h"

bool ProjectileManager::Init()
{
    TextureManager* textures = TextureManager::Instance();
    // Only loaded so that the texture manager holds it before the first hit.
    dustTexture = textures->CreateTexture((projectPath + "Explosions\\dust.bmp").c_str(), nullptr);
    String tracers = projectPath + "misc\\" + qualityName + "\\tracers\\";
    tracerTexture = textures->CreateTexture((tracers + "tracer.bmp").c_str(), (tracers + "tracer_alpha.bmp").c_str());
    // A grenade loads its model and textures when it is made: the texture manager holds them from now on.
    delete new Rocket();
    delete new Grenade(Grenade::LIMONKA);
    delete new Grenade(Grenade::STICK);
    // The pool gets its full size here and AddBullet never grows it: with 100 bullets in flight,
    // the next shot is refused.
    bullets.assign(BULLET_COUNT, Bullet());
    return true;
}

bool ProjectileManager::Exit()
{
    bullets.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory back.
    bullets.shrink_to_fit();
    rockets.clear();
    grenades.clear();
    // Only the pointers are dropped, since the texture manager holds the textures.
    dustTexture = nullptr;
    tracerTexture = nullptr;
    return true;
}

bool ProjectileManager::AddBullet(const ProjectileInfo& info)
{
    for (Bullet& bullet : bullets) {
        if (bullet.lifetime > 0.0f)
            continue;
        // A reused record still holds its last shot's values, so every field of the description is
        // written over them.
        bullet.SetJustCreated(true);
        bullet.SetPosition(info.muzzlePosition);
        bullet.SetVelocity(info.muzzleDirection * info.speed);
        bullet.lifetime = info.lifetime;
        bullet.tracer = info.tracer;
        bullet.SetViewPosition(info.viewPosition);
        // The view path gets the same speed as the bullet, so with unit directions and a speed of
        // 20 both velocities have length 20.
        bullet.SetViewVelocity(info.viewDirection * info.speed);
        bullet.converge = info.converge;
        bullet.shooter = info.shooter;
        bullet.damage = info.damage;
        return true;
    }
    DebugWarning("not enough bullet slots, creation of bullet not possible\n");
    return false;
}

bool ProjectileManager::AddRocket(const ProjectileInfo& info)
{
    auto rocket = std::make_unique<Rocket>();
    rocket->SetPosition(info.muzzlePosition);
    rocket->SetVelocity(info.muzzleDirection * info.speed);
    rocket->SetViewPosition(info.viewPosition);
    rocket->SetViewVelocity(info.viewDirection * info.speed);
    rocket->converge = info.converge;
    rocket->lifetime = info.lifetime;
    rocket->damage = info.damage;
    rocket->shooter = info.shooter;
    rockets.push_back(std::move(rocket));
    return true;
}

bool ProjectileManager::AddGrenade(const GrenadeInfo& info)
{
    auto grenade = std::make_unique<Grenade>(info.kind);
    grenade->SetPosition(info.position);
    grenade->SetRotation(info.rotation);
    grenade->SetLinearVelocity(info.direction * info.speed);
    // The spin vector (10, 0, 0) is turned by the rotation the grenade was just given, so its axis
    // follows the throw.
    grenade->SetAngularVelocity(info.rotation.Rotate(Vector3(10.0f, 0.0f, 0.0f)));
    grenade->fuse = info.fuse;
    grenade->damage = info.damage;
    grenades.push_back(std::move(grenade));
    return true;
}

void ProjectileManager::Update(float dt)
{
    // A bullet that runs out here needs no removal: its lifetime alone frees the record for the
    // next shot.
    for (Bullet& bullet : bullets) {
        if (bullet.lifetime > 0.0f)
            bullet.Update(dt);
    }
    // Spent ones go in the pass of their last update.
    for (size_t i = 0; i < rockets.size();) {
        rockets[i]->Update(dt);
        // Erasing slides the later rockets down, so the index stays put. If rocket 1 of 0 to 2 is
        // spent, the old rocket 2 becomes 1 and is updated next, not skipped.
        if (rockets[i]->lifetime <= 0.0f)
            rockets.erase(rockets.begin() + long(i));
        else
            i++;
    }
    for (size_t i = 0; i < grenades.size();) {
        grenades[i]->Update(dt);
        // A grenade leaves when it reports its explosion; its fuse is not checked here.
        if (grenades[i]->IsExploded())
            grenades.erase(grenades.begin() + long(i));
        else
            i++;
    }
}

void ProjectileManager::Render(RenderEngine& engine)
{
    // The engine receives plain addresses, so the projectiles must not be erased while its list is
    // in use.
    for (Bullet& bullet : bullets) {
        if (bullet.lifetime > 0.0f)
            engine.Add(&bullet);
    }
    for (const std::unique_ptr<Rocket>& rocket : rockets)
        engine.Add(rocket.get());
    for (const std::unique_ptr<Grenade>& grenade : grenades)
        engine.Add(grenade.get());
}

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
    bullets.assign(BULLET_COUNT, Bullet());
    return true;
}

bool ProjectileManager::Exit()
{
    bullets.clear();
    bullets.shrink_to_fit();
    dustTexture = nullptr;
    tracerTexture = nullptr;
    return true;
}

bool ProjectileManager::AddBullet(const ProjectileInfo& info)
{
    for (Bullet& bullet : bullets) {
        if (bullet.lifetime > 0.0f)
            continue;
        bullet.SetJustCreated(true);
        bullet.SetPosition(info.muzzlePosition);
        bullet.SetVelocity(info.muzzleDirection * info.speed);
        bullet.lifetime = info.lifetime;
        bullet.tracer = info.tracer;
        bullet.SetViewPosition(info.viewPosition);
        bullet.SetViewVelocity(info.viewDirection * info.speed);
        bullet.converge = info.converge;
        bullet.shooter = info.shooter;
        bullet.damage = info.damage;
        return true;
    }
    DebugWarning("not enough bullet slots, creation of bullet not possible\n");
    return false;
}

void ProjectileManager::Update(float dt)
{
    for (Bullet& bullet : bullets) {
        if (bullet.lifetime > 0.0f)
            bullet.Update(dt);
    }
}

void ProjectileManager::Render(RenderEngine& engine)
{
    for (Bullet& bullet : bullets) {
        if (bullet.lifetime > 0.0f)
            engine.Add(&bullet);
    }
}

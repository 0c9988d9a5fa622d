#pragma once

#include "engine/Singleton.h"
#include "game/Bullet.h"
#include "game/Grenade.h"
#include "game/Rocket.h"

#include <memory>
#include <vector>

class RenderEngine;
class Texture;
struct GrenadeInfo;
struct ProjectileInfo;

// Every projectile in flight: a fixed pool of bullet records that firing reuses, so a shot allocates
// nothing, and the rarer rockets and grenades one by one. Shooters hand over a description; the manager
// moves, draws and retires the projectiles.
class ProjectileManager : public Singleton<ProjectileManager>
{
public:
    static constexpr int BULLET_COUNT = 100;

    // The dust and tracer textures, the grenades' models and textures, and the pool of free records.
    // Always true.
    bool Init();
    // Empties the pool and deletes the rockets and grenades in flight. Always true.
    bool Exit();
    // The lowest free record flies the shot; false, with a warning, when every record is in flight.
    bool AddBullet(const ProjectileInfo& info);
    // The rocket's view path starts at the shot's view position. Always true.
    bool AddRocket(const ProjectileInfo& info);
    // The grenade spins about its own x axis. Always true.
    bool AddGrenade(const GrenadeInfo& info);
    void Update(float dt);
    // Hands the projectiles in flight to the engine's list.
    void Render(RenderEngine& engine);

    // Null when its picture could not be read: bullets then draw no tracer.
    Texture* GetTracerTexture() const { return tracerTexture; }
    const std::vector<Bullet>& GetBullets() const { return bullets; }
    std::vector<Bullet>& GetBullets() { return bullets; }
    const std::vector<std::unique_ptr<Rocket>>& GetRockets() const { return rockets; }
    const std::vector<std::unique_ptr<Grenade>>& GetGrenades() const { return grenades; }

private:
    std::vector<Bullet> bullets;
    std::vector<std::unique_ptr<Rocket>> rockets;
    std::vector<std::unique_ptr<Grenade>> grenades;
    Texture* dustTexture = nullptr;
    Texture* tracerTexture = nullptr;
};

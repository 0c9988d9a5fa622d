#pragma once

#include "engine/Singleton.h"
#include "game/Bullet.h"

#include <vector>

class RenderEngine;
class Texture;
struct ProjectileInfo;

// Every projectile in flight: a fixed pool of bullet records that firing reuses, so a shot allocates
// nothing. Shooters hand over a description; the manager moves, draws and retires the projectiles.
class ProjectileManager : public Singleton<ProjectileManager>
{
public:
    static constexpr int BULLET_COUNT = 100;

    // The dust and tracer textures, and the pool of free records. Always true.
    bool Init();
    // Empties the pool. Always true.
    bool Exit();
    // The lowest free record flies the shot; false, with a warning, when every record is in flight.
    bool AddBullet(const ProjectileInfo& info);
    void Update(float dt);
    // Hands the projectiles in flight to the engine's list.
    void Render(RenderEngine& engine);

    // Null when its picture could not be read: bullets then draw no tracer.
    Texture* GetTracerTexture() const { return tracerTexture; }
    const std::vector<Bullet>& GetBullets() const { return bullets; }
    std::vector<Bullet>& GetBullets() { return bullets; }

private:
    std::vector<Bullet> bullets;
    Texture* dustTexture = nullptr;
    Texture* tracerTexture = nullptr;
};

#pragma once

#include "engine/Singleton.h"
#include "engine/Vector3.h"
#include "render/AnimatedBillboard.h"

#include <memory>
#include <vector>

class MuzzleFlash;
class OrderingTable;
class RenderEngine;
class Texture;

// The sheets of the effects; MUZZLE_FIRE serves the muzzle flashes only.
enum EffectType {
    EFFECT_TANK_EXPLOSION = 0,
    EFFECT_DUST = 1,
    EFFECT_SMOKE_PUFF = 2,
    EFFECT_BLOOD = 3,
    EFFECT_GROUND_EXPLOSION = 4,
    EFFECT_FLAMES = 5,
    EFFECT_MUZZLE_FIRE = 6,
    EFFECT_TYPE_COUNT = 7
};

// One running effect. The caller of AddEffect may set the fields marked as the caller's.
struct ExplosionEffect {
    int type = 0;
    AnimatedBillboard billboard;
    Vector3 position;
    Vector3 velocity; // the caller's; smoke puffs drift by it
    float alpha = 1.0f;
    float size = 0.0f;
    float growth = 0.0f; // the caller's; size units per second, smoke puffs
    float angle = 0.0f;  // the caller's; radians, smoke puffs
    float spin = 0.0f;   // the caller's; radians per second, smoke puffs
    float delay = 0.0f;  // the caller's; seconds before the effect animates and shows
};

// Damage that an explosion keeps dealing around its centre for a while.
struct DamageArea {
    Vector3 position;
    float radius = 0.0f;
    float damagePerSecond = 0.0f;
    float timeLeft = 0.0f;
};

// The short-lived effects of combat, drawn back to front after the world, and the area effects of
// explosions: damage around a point, at once or for a while, and a blast that pushes bodies away and
// shakes the player's view. Lives between Init and Exit of a level.
class ExplosionManager : public Singleton<ExplosionManager>
{
public:
    ExplosionManager();
    ~ExplosionManager() override;
    ExplosionManager(const ExplosionManager&) = delete;
    ExplosionManager& operator=(const ExplosionManager&) = delete;

    // Loads the effect sheets; call after the physics world exists. Always true.
    bool Init();
    // Deletes every effect and damage area; the sheets stay with the texture manager. Always true.
    bool Exit();

    // A ground explosion ahead of the camera also lights the HUD's flash.
    ExplosionEffect* AddEffect(int type, const Vector3& position, float size);
    void AddDamageArea(const Vector3& position, float radius, float damagePerSecond, float duration);
    // Every element whose body lies in a box of half-size radius / 2 gets "damage" of
    // (radius - d) / radius * amount when positive; the player the same by distance.
    void ApplyDamage(const Vector3& position, float radius, float amount);
    // Pushes the movable bodies in the same box away by (radius - d) / radius * strength and shakes the
    // player's view when nearer than 10 units.
    void Blast(const Vector3& position, float radius, float strength);
    // One of the 64 flashes of the pool shows at the position for the next drawn frame; with all of them
    // taken the request is dropped.
    void AddMuzzleFlash(const Vector3& position, float size);

    void Update(float dt);
    void Render(RenderEngine* renderEngine);

    const std::vector<std::unique_ptr<ExplosionEffect>>& GetEffects() const { return effects; }
    const std::vector<DamageArea>& GetDamageAreas() const { return damageAreas; }
    const std::vector<std::unique_ptr<MuzzleFlash>>& GetMuzzleFlashes() const { return muzzleFlashes; }

private:
    void UpdateEffects(float dt);
    void UpdateMuzzleFlashes(float dt);
    void UpdateDamageAreas(float dt);

    Texture* textures[EFFECT_TYPE_COUNT] = {};
    OrderingTable* orderingTable = nullptr;
    std::vector<std::unique_ptr<ExplosionEffect>> effects;
    std::vector<DamageArea> damageAreas;
    std::vector<std::unique_ptr<MuzzleFlash>> muzzleFlashes;
    int shownFlashes = 0; // spares the walks over the pool in frames without flashes
};

// The HUD flash of a ground explosion at the offset from the camera: the cosine to the view direction,
// fading out between 20 and 40 units; 0 behind the camera, 1 at the camera itself.
float ExplosionFlashIntensity(const Vector3& offset, const Vector3& viewDirection);

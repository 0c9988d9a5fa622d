#include "game/Rocket.h"

#include "engine/MathConstants.h"
#include "engine/Random.h"
#include "engine/WW2Parameters.h"
#include "game/ExplosionManager.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "physics/Raycaster.h"
#include "sound/SoundEngine.h"

#include <algorithm>

namespace
{

// Puff spacing by detail quality 0, 1 and 2.
const float TRAIL_SPACING[] = {2.0f, 1.0f, 0.5f};
constexpr float PUFF_SIZE = 0.1f;
constexpr float PUFF_GROWTH = 4.0f;
constexpr float PUFF_DRIFT = 5.0f;
constexpr float PUFF_SPIN_DEGREES = 90.0f;
constexpr float EXPLOSION_SIZE = 3.0f;
constexpr float DAMAGE_RADIUS = 5.0f;
constexpr float DAMAGE_SECONDS = 0.5f;
constexpr float BLAST_RADIUS = 10.0f;
constexpr float BLAST_STRENGTH = 400.0f;

} // namespace

void Rocket::Update(float dt)
{
    if (lifetime <= 0.0f)
        return;
    Vector3 previous = position;
    Move(dt);
    LayTrail();
    Vector3 at;
    if (TestHit(previous, at))
        Explode(at);
    lifetime -= dt;
}

// The first update moves only a fraction of a step. The view path moves with the rocket's own velocity.
void Rocket::Move(float dt)
{
    float step = firstUpdate ? dt * (0.05f + 0.1f * RandomFloat()) : dt;
    position += velocity * step;
    viewPosition += velocity * step;
    if (firstUpdate)
        trailPoint = position;
    firstUpdate = false;
    if (converge) {
        position = position * 0.1f + viewPosition * 0.9f;
        velocity = velocity * 0.1f + viewVelocity * 0.9f;
    }
}

// Puffs go down at whole spacings from the last one; the rest waits for the next update.
void Rocket::LayTrail()
{
    Vector3 direction = position - trailPoint;
    float distance = direction.Length();
    if (distance <= 0.0f)
        return;
    direction = direction / distance;
    int quality = std::clamp(WW2Parameters::Instance()->GetQuality(), 0, 2);
    float spacing = TRAIL_SPACING[quality];
    ExplosionManager* explosions = ExplosionManager::Instance();
    for (distance -= spacing; distance >= 0.0f; distance -= spacing) {
        ExplosionEffect* puff = explosions->AddEffect(EFFECT_SMOKE_PUFF, trailPoint, PUFF_SIZE);
        puff->growth = PUFF_GROWTH;
        puff->angle = RandomFloat() * TWO_PI;
        puff->spin = RandomSigned() * PUFF_SPIN_DEGREES * DEG_TO_RAD;
        puff->velocity = direction * PUFF_DRIFT;
        trailPoint += direction * spacing;
    }
}

// The world first: a rocket touching a wall and the player in one step explodes at the wall. The world test
// passes through phantoms, so the shooter's own character never stops it; the player's control is hit only
// through its own test, and then the rocket goes off where the player is.
bool Rocket::TestHit(const Vector3& from, Vector3& at)
{
    RaycastResult worldHit;
    if (Raycaster::Instance()->CastRay(from, position, worldHit, false)) {
        at = worldHit.point;
        return true;
    }
    PlayerControl* control = Player::Instance()->GetControl();
    RaycastResult playerHit;
    if (!control || static_cast<Object*>(control) == shooter || !control->HitTest(from, position, &playerHit))
        return false;
    at = *Player::Instance()->GetPosition();
    return true;
}

void Rocket::Explode(const Vector3& at)
{
    ExplosionManager* explosions = ExplosionManager::Instance();
    explosions->AddEffect(EFFECT_TANK_EXPLOSION, at, EXPLOSION_SIZE);
    explosions->AddDamageArea(at, DAMAGE_RADIUS, damage, DAMAGE_SECONDS);
    explosions->Blast(at, BLAST_RADIUS, BLAST_STRENGTH);
    SoundEngine::Instance()->Play3D("explosion rocket", &position);
    lifetime = -1.0f;
}

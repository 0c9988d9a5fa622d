#include "game/Player.h"

#include "engine/Random.h"
#include "engine/String.h"
#include "engine/TimeInfo.h"
#include "engine/WW2Parameters.h"
#include "game/PlayerControl.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "platform/phys/Collidable.h"
#include "sound/SoundEngine.h"

namespace
{

constexpr float FULL_HEALTH = 100.0f;
constexpr float HIT_SOUND_INTERVAL = 3.0f;

// The sound engine's listener stands where the player does.
bool ListenerPosition(Vector3& position)
{
    Player* player = Player::Instance();
    if (!player->GetControl())
        return false;
    position = *player->GetPosition();
    return true;
}

} // namespace

Player::Player()
{
    SoundEngine::Instance()->SetListener(&ListenerPosition);
}

void Player::SetControl(PlayerControl* newControl)
{
    if (control)
        lastPosition = *control->GetPosition();
    control = newControl;
}

const Vector3* Player::GetPosition()
{
    if (control)
        lastPosition = *control->GetPosition();
    return &lastPosition;
}

float Player::DistanceTo(const Vector3& point)
{
    return (*GetPosition() - point).Length();
}

bool Player::AddHealth(float amount)
{
    if (health == FULL_HEALTH)
        return false;
    health += amount;
    if (health > FULL_HEALTH)
        health = FULL_HEALTH;
    return true;
}

void Player::TakeDamage(float amount)
{
    if (WW2Parameters::Instance()->missionWon || inClosingScene)
        return;
    health -= amount / damageDivisor;
    if (health < 0.0f)
        health = 0.0f;
    float now = TimeInfo::Instance()->GetTime();
    if (now > lastHitSoundTime + HIT_SOUND_INTERVAL) {
        Vector3 origin;
        SoundEngine::Instance()->Play3D(FormatString("player hit %d", RandomInt(3) + 1).c_str(), &origin);
        lastHitSoundTime = now;
    }
}

bool Player::LineOfSight(const Vector3& from, const Vector3& to)
{
    RaycastResult result;
    if (!Raycaster::Instance()->CastRay(from, to, result))
        return true;
    // The ray ends on the player's body, so it reaches the character's own phantom before anything else there.
    // Another control's phantom (one left idle by the level) hides the player like any other body.
    bool player = result.collidable->IsPhantom() && control && EntityGetOwner(result.collidable) == control;
    return player || EntityHasProperty(result.collidable, PROPERTY_PLAYER_CAR);
}

void Player::Reset()
{
    health = WW2Parameters::Instance()->startHealth;
    inClosingScene = false;
}

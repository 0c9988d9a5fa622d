#include "tests/e2e/routes/GroupFight.h"

#include "elements/EnemySoldier.h"
#include "elements/PathVehicle.h"
#include "elements/PowerUp.h"
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/String.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "game/PlayerWeapon.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "tests/e2e/PlayDriver.h"

#include <cmath>
#include <limits>

namespace GroupFight
{
namespace
{

constexpr float CLOSE_IN_SECONDS = 0.5f;
constexpr float HURT = 45.0f;
constexpr float FULL_HEALTH = 100.0f;
constexpr float KIT_REACH = 40.0f;
constexpr float OVERSHOOT = 0.2f;    // the line of sight reaches a little beyond the aim point
constexpr float DOWN_SECONDS = 0.5f; // after a kill, for the body to fall out of the way
constexpr float VEHICLE_MIDDLE = 1.5f;
constexpr int HEALTH_SMALL = 17;
constexpr int HEALTH_BIG = 18;
// By the kind of weapon they select.
const char* const WEAPON_KEYS[] = {"1", "2", "3"};
constexpr int PISTOLS = 0;
constexpr int RIFLES = 1;
constexpr int MACHINE_PISTOLS = 2;
constexpr float PICKUP_REACH = 9.0f;
constexpr float SHOT_SECONDS = 0.4f;
constexpr int MISSES_BEFORE_STEP = 2;
constexpr int STEP_FRAMES = 12;
constexpr float CLOSEST = 3.0f;
constexpr float STUCK = 0.2f;

float GroundDistance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vector3 Eye()
{
    return *PlayDriver::OnFoot()->GetPosition();
}

bool IsDown(GameElement* element)
{
    return (element->GetStatusFlags() & GameElement::DESTROYED) != 0;
}

// The middle of the box a soldier's hits land on, whatever his stance; the middle of a vehicle.
Vector3 AimPoint(GameElement* element)
{
    auto* soldier = dynamic_cast<EnemySoldier*>(element);
    if (soldier && soldier->GetBody())
        return soldier->GetBody()->GetPosition();
    return *element->GetPosition() + Vector3(0.0f, VEHICLE_MIDDLE, 0.0f);
}

// The first thing the view's line meets is the target.
bool InSight(GameElement* element)
{
    RaycastResult hit;
    Vector3 target = AimPoint(element);
    if (!Raycaster::Instance()->CastRay(Eye(), target + (target - Eye()) * OVERSHOOT, hit, false))
        return false;
    return EntityGetOwner(hit.collidable) == element;
}

GameElement* Nearest(const std::vector<GameElement*>& elements)
{
    GameElement* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameElement* element : elements) {
        float distance = GroundDistance(*element->GetPosition(), Eye());
        if (distance < best) {
            best = distance;
            nearest = element;
        }
    }
    return nearest;
}

// What is left to shoot away: a soldier's hit points, a vehicle's.
float Toughness(GameElement* element)
{
    if (auto* soldier = dynamic_cast<EnemySoldier*>(element))
        return soldier->GetHitPoints();
    if (auto* vehicle = dynamic_cast<PathVehicle*>(element))
        return vehicle->GetHitPoints();
    return 0.0f;
}

bool Alive()
{
    return PlayDriver::Play() && PlayDriver::OnFoot() && Player::Instance()->health > 0.0f;
}

bool HasRounds(PlayerWeapon* weapon)
{
    return weapon && weapon->GetAmmo() + weapon->GetClips() > 0;
}

// The key that selects the weapon's kind: pistols, rifles, machine pistols.
int KeyOf(int weapon)
{
    return weapon / 3;
}

// A rifle for a soldier, a machine pistol for a vehicle; whatever still has rounds when those are empty.
void Arm(PlayDriver& play, GameElement* enemy)
{
    bool soldier = dynamic_cast<EnemySoldier*>(enemy) != nullptr;
    const int order[] = {soldier ? RIFLES : MACHINE_PISTOLS, soldier ? MACHINE_PISTOLS : RIFLES, PISTOLS};
    CharacterPlayerControl* control = PlayDriver::OnFoot();
    for (int kind : order) {
        if (KeyOf(control->GetActiveWeapon()) == kind && HasRounds(control->GetWeapon()))
            return;
        for (int weapon = kind * 3; weapon < kind * 3 + 3; ++weapon) {
            if (control->IsWeaponAvailable(weapon) && HasRounds(control->GetWeaponAt(weapon))) {
                play.TakeWeapon(WEAPON_KEYS[kind]);
                return;
            }
        }
    }
}

bool IsKit(const PowerUp& pickUp)
{
    return pickUp.GetType() == HEALTH_SMALL || pickUp.GetType() == HEALTH_BIG;
}

} // namespace

std::vector<GameElement*> Standing(int group)
{
    std::vector<GameElement*> standing;
    for (GameElement* element : PlayDriver::Play()->GetElements())
        if (element->GetGroup() == group && !IsDown(element))
            standing.push_back(element);
    return standing;
}

bool Clear(PlayDriver& play, int group, float range, float maxSeconds)
{
    float end = PlayDriver::Play()->GetPlayTime() + maxSeconds;
    int misses = 0;
    int stalls = 0;
    while (Alive() && PlayDriver::Play()->GetPlayTime() < end) {
        GameElement* enemy = Nearest(Standing(group));
        if (!enemy)
            return true;
        PowerUp* kit = Player::Instance()->health < HURT ? NearestPickUp(KIT_REACH, true) : nullptr;
        bool ready = GroundDistance(*enemy->GetPosition(), Eye()) <= range && InSight(enemy);
        PowerUp* pickUp = ready ? nullptr : NearestPickUp(PICKUP_REACH, false);
        if (kit || pickUp) {
            play.WalkTo(*(kit ? kit : pickUp)->GetPosition(), 0.3f, CLOSE_IN_SECONDS * 4.0f);
            continue;
        }
        if (!ready) {
            Vector3 before = Eye();
            play.WalkTo(*enemy->GetPosition(), CLOSEST, CLOSE_IN_SECONDS);
            // Up against it and still no clear line: round the side.
            if (GroundDistance(before, Eye()) < STUCK) {
                ++stalls;
                play.Hold(stalls % 2 ? "Left" : "Right", STEP_FRAMES * stalls);
            }
            continue;
        }
        stalls = 0;
        Arm(play, enemy);
        // The rifle hits where the view points: the aim is set fine before each shot.
        play.AimAt(AimPoint(enemy));
        float before = Toughness(enemy);
        // A fallen player's level ends, and its enemies with it.
        play.FireAt([enemy] { return AimPoint(enemy); }, [enemy] { return !Alive() || IsDown(enemy); }, SHOT_SECONDS);
        if (!Alive())
            break;
        if (IsDown(enemy)) {
            play.Seconds(DOWN_SECONDS);
            misses = 0;
        } else if (Toughness(enemy) < before) {
            misses = 0;
        } else if (++misses >= MISSES_BEFORE_STEP) {
            // A line that keeps missing: a step aside gives another.
            play.Hold(misses / MISSES_BEFORE_STEP % 2 ? "Left" : "Right", STEP_FRAMES);
        }
    }
    return Alive() && Standing(group).empty();
}

PowerUp* NearestPickUp(float reach, bool kitsOnly)
{
    PowerUp* nearest = nullptr;
    float best = reach;
    bool hurt = Player::Instance()->health < FULL_HEALTH;
    for (GameElement* element : PlayDriver::Play()->GetSideList()) {
        auto* pickUp = dynamic_cast<PowerUp*>(element);
        if (!pickUp || !pickUp->IsActive() || (IsKit(*pickUp) ? !hurt : kitsOnly))
            continue;
        float distance = GroundDistance(*pickUp->GetPosition(), Eye());
        if (distance < best) {
            best = distance;
            nearest = pickUp;
        }
    }
    return nearest;
}

Vector3 PositionOf(const char* name)
{
    Object* object = Cast::Instance()->Find((String("Game Elements|") + name).c_str());
    auto* element = dynamic_cast<GameElement*>(object);
    return element ? *element->GetPosition() : Vector3();
}

} // namespace GroupFight

#include "tests/e2e/routes/RouteSteps.h"

#include "elements/EnemySoldier.h"
#include "engine/Cast.h"
#include "engine/String.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "physics/Raycaster.h"

#include <cmath>

namespace RouteSteps
{

namespace
{

constexpr float STRETCH_SECONDS = 0.5f;
constexpr float BURST_SECONDS = 0.25f;
constexpr float CLOSE = 12.0f;
constexpr int MOST_MISSES = 6;
constexpr float STANDING_CHEST = 1.2f;
constexpr float LOW_CHEST = 0.6f;
constexpr float WAYPOINT_WITHIN = 2.0f;
constexpr int SUBMACHINE_GUN = 6; // the first of the group

bool Standing(const EnemySoldier& soldier)
{
    return soldier.GetState() != EnemySoldier::DEAD && soldier.GetState() != EnemySoldier::EXPLODE &&
           soldier.GetHitPoints() > 0.0f;
}

Vector3 Chest(EnemySoldier& soldier)
{
    bool low = soldier.GetState() == EnemySoldier::KNEELING || soldier.GetState() == EnemySoldier::LYING;
    return *soldier.GetPosition() + Vector3(0.0f, low ? LOW_CHEST : STANDING_CHEST, 0.0f);
}

bool InClearSight(const Vector3& eye, const Vector3& point)
{
    return Raycaster::Instance()->IntersectRenderWorld(eye, point) < 0.0f;
}

} // namespace

EnemySoldier* EnemyInSight(float distance)
{
    GameWW2* play = PlayDriver::Play();
    CharacterPlayerControl* control = PlayDriver::OnFoot();
    if (!play || !control)
        return nullptr;
    Vector3 eye = *control->GetPosition();
    EnemySoldier* nearest = nullptr;
    float nearestDistance = distance;
    for (GameElement* element : play->GetElements()) {
        auto* soldier = dynamic_cast<EnemySoldier*>(element);
        if (!soldier || soldier->IsFriendly() || !soldier->IsActive() || !Standing(*soldier))
            continue;
        float d = (Chest(*soldier) - eye).Length();
        if (d < nearestDistance && InClearSight(eye, Chest(*soldier))) {
            nearest = soldier;
            nearestDistance = d;
        }
    }
    return nearest;
}

bool FightEnemiesInSight(PlayDriver& play, float distance, float maxSeconds)
{
    float left = maxSeconds;
    int misses = 0;
    while (EnemySoldier* enemy = EnemyInSight(distance)) {
        if (left <= 0.0f)
            return false;
        // When the bursts keep missing, closer first.
        if (misses >= MOST_MISSES) {
            play.WalkTo(Chest(*enemy), CLOSE, STRETCH_SECONDS);
            left -= STRETCH_SECONDS;
            misses = 0;
            continue;
        }
        // A careful aim before every short burst: at range a rough one misses.
        float hitPoints = enemy->GetHitPoints();
        play.AimAt(Chest(*enemy));
        play.FireAt([enemy] { return Chest(*enemy); }, [enemy] { return !Standing(*enemy); }, BURST_SECONDS);
        left -= BURST_SECONDS;
        misses = enemy->GetHitPoints() < hitPoints ? 0 : misses + 1;
    }
    return true;
}

bool AdvanceTo(PlayDriver& play, const Vector3& point, float within, float maxSeconds, float sight)
{
    for (float spent = 0.0f; spent < maxSeconds; spent += STRETCH_SECONDS) {
        if (!FightEnemiesInSight(play, sight, maxSeconds))
            return false;
        if (play.WalkTo(point, within, STRETCH_SECONDS))
            return true;
        if (!PlayDriver::OnFoot())
            return false;
    }
    return false;
}

GameElement* CompassTarget()
{
    GameWW2* play = PlayDriver::Play();
    if (!play || play->waypoint < 0)
        return nullptr;
    return dynamic_cast<GameElement*>(
        Cast::Instance()->Find(FormatString("Game Elements|waypoint_%d", play->waypoint).c_str()));
}

bool FollowTheCompass(PlayDriver& play, const PlayDriver::Condition& done, float maxSeconds, float sight)
{
    // Each leg walks a few stretches, then asks the compass again: it may point on meanwhile.
    const float leg = STRETCH_SECONDS * 4.0f;
    for (float spent = 0.0f; spent < maxSeconds && !done(); spent += leg) {
        GameElement* target = CompassTarget();
        if (!target)
            return play.RunUntil(done, maxSeconds - spent);
        if (!AdvanceTo(play, *target->GetPosition(), WAYPOINT_WITHIN, leg, sight) && !PlayDriver::OnFoot())
            return done();
    }
    return done();
}

void TakeTheBestGun(PlayDriver& play)
{
    if (play.TakeWeapon("3") != SUBMACHINE_GUN)
        play.TakeWeapon("2");
}

} // namespace RouteSteps

#pragma once

#include "tests/e2e/PlayDriver.h"

class EnemySoldier;
class GameElement;

// Steps the level routes share: fighting the enemy soldiers in sight, walking on between fights, and
// following the compass from waypoint to waypoint.
namespace RouteSteps
{

// How far the routes look out for enemies to fight, unless a level's own route looks farther.
constexpr float SIGHT = 30.0f;
// How far the squads that hold the goals of levels 2, 8, 9 and 10 see, and a little more.
constexpr float SQUAD_SIGHT = 42.0f;

// How a route's player fights: how far he looks out for enemies; how far his bursts go off the chest he aims
// at, across and up (0: a careful aim at the chest); whether he takes a med-kit in reach when hurt.
struct Fighter {
    float sight = SIGHT;
    float miss = 0.0f;
    bool takesKits = false;
};

// An enemy soldier that still stands, is awake and in clear sight within the distance; the nearest, or null.
EnemySoldier* EnemyInSight(float distance);
// Aims at every enemy in sight and fires until each falls; false when one still stands when the time is up.
bool FightEnemiesInSight(PlayDriver& play, const Fighter& fighter, float maxSeconds);
// Walks to the point in short stretches and fights whoever comes in sight between them.
bool AdvanceTo(PlayDriver& play, const Vector3& point, float within, float maxSeconds, const Fighter& fighter = {});
// The element the compass points to now, or null.
GameElement* CompassTarget();
// Walks from waypoint to waypoint as the compass leads, fighting on the way, until the condition holds.
bool FollowTheCompass(PlayDriver& play, const PlayDriver::Condition& done, float maxSeconds,
                      const Fighter& fighter = {});
// The best gun of the level: a submachine gun where there is one, else a rifle.
void TakeTheBestGun(PlayDriver& play);
// The way to a goal that a squad holds: the compass followed to the first waypoint, past the submachine gun
// that lies on the way, which then comes in hand, and on, fighting the squad from as far as it sees the player
// and taking the med-kit on the way when hurt, until the condition holds.
bool FightToTheHeldGoal(PlayDriver& play, const PlayDriver::Condition& done, float maxSeconds,
                        const Fighter& fighter = {SQUAD_SIGHT, 0.0f, true});

} // namespace RouteSteps

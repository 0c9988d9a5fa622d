#pragma once

#include "tests/e2e/PlayDriver.h"

class EnemySoldier;
class GameElement;

// Steps the level routes share: fighting the enemy soldiers in sight, walking on between fights, and
// following the compass from waypoint to waypoint.
namespace RouteSteps
{

// An enemy soldier that still stands, is awake and in clear sight within the distance; the nearest, or null.
EnemySoldier* EnemyInSight(float distance);
// Aims at every enemy in sight within the distance and fires until each falls; false when one still stands
// when the time is up.
bool FightEnemiesInSight(PlayDriver& play, float distance, float maxSeconds);
// How far the routes look out for enemies to fight, unless a level's own route looks farther.
constexpr float SIGHT = 30.0f;
// Walks to the point in short stretches and fights whoever comes in sight between them.
bool AdvanceTo(PlayDriver& play, const Vector3& point, float within, float maxSeconds, float sight = SIGHT);
// The element the compass points to now, or null.
GameElement* CompassTarget();
// Walks from waypoint to waypoint as the compass leads, fighting on the way, until the condition holds.
bool FollowTheCompass(PlayDriver& play, const PlayDriver::Condition& done, float maxSeconds, float sight = SIGHT);
// The best gun of the level: a submachine gun where there is one, else a rifle.
void TakeTheBestGun(PlayDriver& play);

} // namespace RouteSteps

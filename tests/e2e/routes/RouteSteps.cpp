/*
 * Takes a player on foot along the compass and through the fights on the way. FollowTheCompass
 * asks for the current waypoint and gives AdvanceTo a leg of two seconds; AdvanceTo alternates
 * fights with half-second walks, and a fight fires short bursts at whichever soldier EnemyInSight
 * returns. Soldiers go with their level when the player falls, so the fight and the walk check
 * PlayDriver::OnFoot before they go on. FightToTheHeldGoal joins two such journeys with a change
 * of gun between them.
 */
#include "tests/e2e/routes/RouteSteps.h"

#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "engine/Cast.h"
#include "engine/String.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "physics/Raycaster.h"
#include "tests/e2e/routes/GroupFight.h"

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
constexpr float HURT = 60.0f;
constexpr float KIT_REACH = 20.0f;
constexpr float KIT_SECONDS = 4.0f;
constexpr float KIT_WITHIN = 0.3f;
// Where a burst goes off the chest, across and up, in parts of the miss distance: a hand that wanders.
constexpr float WANDER[][2] = {{0.9f, 0.2f},  {-0.7f, -0.5f}, {0.3f, 0.8f},  {-1.0f, 0.1f},
                               {0.5f, -0.9f}, {-0.2f, 0.6f},  {0.8f, -0.3f}, {-0.5f, -0.1f}};

// Hit points are tested beside the state, so a soldier at zero no longer counts as a target even
// if his state is neither DEAD nor EXPLODE.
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
    // A negative result means that the ray met nothing of the rendered world between the two
    // points.
    return Raycaster::Instance()->IntersectRenderWorld(eye, point) < 0.0f;
}

// The burst's aim point off the chest, across the line from the eye and up.
Vector3 Wander(const Vector3& chest, float miss, int burst)
{
    Vector3 along = chest - *PlayDriver::OnFoot()->GetPosition();
    Vector3 across(along.z, 0.0f, -along.x);
    across.Normalize();
    // The table repeats after eight bursts. With a miss of 0.6, burst 0 goes 0.54 across and 0.12
    // up, and burst 8 does the same again.
    const float* off = WANDER[burst % int(std::size(WANDER))];
    return across * (off[0] * miss) + Vector3(0.0f, off[1] * miss, 0.0f);
}

// A hurt player walks to a med-kit in reach and back to his way.
void TakeAKitWhenHurt(PlayDriver& play)
{
    if (Player::Instance()->health >= HURT)
        return;
    PowerUp* kit = GroupFight::NearestPickUp(KIT_REACH, true);
    if (!kit)
        return;
    // A copy, taken before the walk changes his position. Neither walk's result is checked: with
    // the kit reached or not, he turns back and the route goes on.
    Vector3 way = *PlayDriver::OnFoot()->GetPosition();
    play.WalkTo(*kit->GetPosition(), KIT_WITHIN, KIT_SECONDS);
    play.WalkTo(way, WAYPOINT_WITHIN, KIT_SECONDS);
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
        // The limit shrinks to the nearest soldier found so far, so the ray is cast only for one
        // who would replace him.
        if (d < nearestDistance && InClearSight(eye, Chest(*soldier))) {
            nearest = soldier;
            nearestDistance = d;
        }
    }
    return nearest;
}

bool FightEnemiesInSight(PlayDriver& play, const Fighter& fighter, float maxSeconds)
{
    float left = maxSeconds;
    int misses = 0;
    int bursts = 0;
    while (EnemySoldier* enemy = EnemyInSight(fighter.sight)) {
        // Tested only while an enemy is in sight, so a fight whose last soldier falls as the time
        // runs out still returns true.
        if (left <= 0.0f)
            return false;
        // When the bursts keep missing, closer first.
        if (misses >= MOST_MISSES) {
            // Six misses cost 1.5 seconds and this approach another 0.5, which uses up a
            // two-second leg; the next leg then starts a new fight from nearer.
            play.WalkTo(Chest(*enemy), CLOSE, STRETCH_SECONDS);
            left -= STRETCH_SECONDS;
            misses = 0;
            continue;
        }
        // An aim before every short burst: at range a rough one misses.
        float hitPoints = enemy->GetHitPoints();
        // The offset is fixed for the whole burst, while the lambda below reads the chest anew and
        // so follows a soldier who moves or kneels.
        Vector3 off = fighter.miss > 0.0f ? Wander(Chest(*enemy), fighter.miss, bursts++) : Vector3();
        play.AimAt(Chest(*enemy) + off);
        // A fallen player's level is gone, and its soldiers with it.
        play.FireAt([enemy, off] { return Chest(*enemy) + off; },
                    [enemy] { return !PlayDriver::OnFoot() || !Standing(*enemy); }, BURST_SECONDS);
        left -= BURST_SECONDS;
        // This has to come before the hit points are read below, because the enemy pointer is no
        // longer valid once the level is gone.
        if (!PlayDriver::OnFoot())
            return false;
        // One hit anywhere in a burst starts the count again, so only misses in a row bring the
        // player closer.
        misses = enemy->GetHitPoints() < hitPoints ? 0 : misses + 1;
    }
    return true;
}

bool AdvanceTo(PlayDriver& play, const Vector3& point, float within, float maxSeconds, const Fighter& fighter)
{
    for (float spent = 0.0f; spent < maxSeconds; spent += STRETCH_SECONDS) {
        // Every fight gets the full maxSeconds for itself; the loop counts the walking stretches
        // alone.
        if (!FightEnemiesInSight(play, fighter, maxSeconds))
            return false;
        if (fighter.takesKits)
            TakeAKitWhenHurt(play);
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

bool FollowTheCompass(PlayDriver& play, const PlayDriver::Condition& done, float maxSeconds, const Fighter& fighter)
{
    // Each leg walks a few stretches, then asks the compass again: it may point on meanwhile.
    const float leg = STRETCH_SECONDS * 4.0f;
    GameWW2* level = PlayDriver::Play();
    for (float spent = 0.0f; spent < maxSeconds && !done(); spent += leg) {
        // A fallen player's level ends, and another may start.
        if (Player::Instance()->health <= 0.0f || PlayDriver::Play() != level)
            return false;
        GameElement* target = CompassTarget();
        // With no waypoint to walk to, the rest of the time goes to waiting for the condition.
        if (!target)
            return play.RunUntil(done, maxSeconds - spent);
        // False with the player still on foot means only that the leg or a fight ran out of time,
        // so the next leg carries on. Off his feet he can do no more, and the condition alone
        // decides, since the level may have ended in a win.
        if (!AdvanceTo(play, *target->GetPosition(), WAYPOINT_WITHIN, leg, fighter) && !PlayDriver::OnFoot())
            return done();
    }
    return done();
}

void TakeTheBestGun(PlayDriver& play)
{
    if (play.TakeWeapon("3") != SUBMACHINE_GUN)
        play.TakeWeapon("2");
}

bool FightToTheHeldGoal(PlayDriver& play, const PlayDriver::Condition& done, float maxSeconds, const Fighter& fighter)
{
    // The caller's condition also ends the first part, so a win before waypoint 2 is not walked
    // past.
    auto pastTheFirst = [&done] { return PlayDriver::Play()->waypoint >= 2 || done(); };
    // This part uses the default Fighter, with the shorter sight and no med-kits; the caller's
    // fighter serves only after the gun is taken. Each part has maxSeconds of its own, so 150
    // allows up to 300 for both.
    if (!FollowTheCompass(play, pastTheFirst, maxSeconds))
        return done();
    TakeTheBestGun(play);
    return FollowTheCompass(play, done, maxSeconds, fighter);
}

} // namespace RouteSteps

// Level 7, the town in the snow: the soldiers at the gate, then those of each stage up the street, and the
// goal at the street's far end once the last stage has opened it.
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/GroupFight.h"
#include "tests/e2e/routes/LevelRoutes.h"

namespace
{

constexpr int STAGE_GROUPS[] = {5, 1, 2, 3, 4};
// Beyond the wake distance of the soldiers not yet alarmed.
constexpr float RANGE = 28.0f;
constexpr float IN_SIGHT_OF_GOAL = 12.0f;
constexpr float INSIDE_GOAL = 3.5f; // of radius 5
constexpr float WALK_SECONDS = 40.0f;

} // namespace

bool PlayLevel07(PlayDriver& play)
{
    play.Begin();
    play.TakeWeapon("2");
    for (int group : STAGE_GROUPS)
        if (!GroupFight::Clear(play, group, RANGE, 90.0f))
            return false;
    Vector3 goal = GroupFight::PositionOf("waypoint_1");
    if (!play.WalkTo(goal, IN_SIGHT_OF_GOAL, WALK_SECONDS))
        return false;
    play.WritePicture("level07");
    return play.WalkTo(goal, INSIDE_GOAL, WALK_SECONDS) && play.RunUntil(PlayDriver::Won, 2.0f);
}

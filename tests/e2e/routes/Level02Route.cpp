// Level 2: through the moorland farm in the rain, as the compass leads, to the far end of its lane and out
// over the moor to the squad that holds the goal, fought from as far as it sees the player.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

#include "game/GameWW2.h"

namespace
{

constexpr float GARRISON_SIGHT = 42.0f;

} // namespace

bool PlayLevel02(PlayDriver& play)
{
    play.Begin();
    // The submachine gun lies on the way to the first waypoint; it is in hand once the compass points on.
    auto pastTheFirst = [] { return PlayDriver::Play()->waypoint >= 2 || PlayDriver::Won(); };
    if (!RouteSteps::FollowTheCompass(play, pastTheFirst, 60.0f))
        return false;
    RouteSteps::TakeTheBestGun(play);
    return RouteSteps::FollowTheCompass(play, PlayDriver::Won, 90.0f, GARRISON_SIGHT);
}

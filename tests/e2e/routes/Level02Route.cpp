// Level 2: through the moorland farm in the rain, as the compass leads, to the far end of its lane and out
// over the moor to the squad that holds the goal, fought from as far as it sees the player.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

bool PlayLevel02(PlayDriver& play)
{
    play.Begin();
    return RouteSteps::FightToTheHeldGoal(play, PlayDriver::Won, 150.0f);
}

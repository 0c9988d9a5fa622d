// Level 10: through the town at dusk, as the compass leads, up its street and out beyond it to the squad that
// holds the goal, fought from as far as it sees the player.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

bool PlayLevel10(PlayDriver& play)
{
    play.Begin();
    return RouteSteps::FightToTheHeldGoal(play, PlayDriver::Won, 150.0f);
}

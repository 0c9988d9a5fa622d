// Level 9: over the autumn hills, as the compass leads, through the hamlet in the woods and out beyond
// it to the squad that holds the goal, fought from as far as it sees the player.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

namespace
{

// Half a soldier's breadth and more: many bursts go wide.
constexpr float UNSTEADY = 0.6f;

} // namespace

bool PlayLevel09(PlayDriver& play)
{
    play.Begin();
    return RouteSteps::FightToTheHeldGoal(play, PlayDriver::Won, 150.0f);
}

bool PlayLevel09Unsteadily(PlayDriver& play)
{
    play.Begin();
    return RouteSteps::FightToTheHeldGoal(play, PlayDriver::Won, 150.0f, {RouteSteps::SQUAD_SIGHT, UNSTEADY, true});
}

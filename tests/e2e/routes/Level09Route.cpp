// Level 9: over the autumn hills, as the compass leads, through the hamlet in the woods to its far end.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

bool PlayLevel09(PlayDriver& play)
{
    play.Begin();
    return RouteSteps::FollowTheCompass(play, PlayDriver::Won, 90.0f);
}

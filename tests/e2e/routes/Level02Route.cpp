// Level 2: through the moorland farm in the rain, as the compass leads, to the far end of its lane.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

bool PlayLevel02(PlayDriver& play)
{
    play.Begin();
    return RouteSteps::FollowTheCompass(play, PlayDriver::Won, 90.0f);
}

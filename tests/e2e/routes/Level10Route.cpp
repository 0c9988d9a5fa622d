// Level 10: through the town at dusk, as the compass leads, to the far end of its street.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

bool PlayLevel10(PlayDriver& play)
{
    play.Begin();
    return RouteSteps::FollowTheCompass(play, PlayDriver::Won, 90.0f);
}

// Level 5: through the village, as the compass leads from the crossroads to the far end of the main road,
// fighting the soldiers on the way.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

bool PlayLevel05(PlayDriver& play)
{
    play.Begin();
    RouteSteps::TakeTheBestGun(play);
    return RouteSteps::FollowTheCompass(play, PlayDriver::Won, 180.0f);
}

// Level 8: up the street of the desert outpost, as the compass leads, fighting its guards, and out beyond it
// past the squad before the closing scene; the mission is won when the scene ends.
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"

#include "game/GameWW2.h"

bool PlayLevel08(PlayDriver& play)
{
    play.Begin();
    auto sceneStarted = [] { return PlayDriver::Play() && PlayDriver::Play()->IsCutsceneRunning(); };
    if (!RouteSteps::FightToTheHeldGoal(
            play, [&] { return sceneStarted() || PlayDriver::Won(); }, 150.0f))
        return false;
    return play.RunUntil(PlayDriver::Won, 15.0f);
}

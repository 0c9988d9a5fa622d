// Level 3, the lake depot: the briefing at the start, the depot in the village cleared, the second briefing
// at the road, the patrol, the gate and the shore cleared, and the third briefing at the marked position on
// the shore, whose end wins the mission.
#include "game/GameWW2.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/GroupFight.h"
#include "tests/e2e/routes/LevelRoutes.h"

namespace
{

constexpr int DEPOT = 1;
constexpr int ROAD_GROUPS[] = {2, 3, 4};
constexpr float CUTSCENE_LONGEST = 25.0f;
constexpr float AREA_REACHED = 3.5f; // well inside an area of radius 5
constexpr float WALK_SECONDS = 40.0f;
// The soldiers of the valley see no farther than 30: from beyond that they cannot answer.
constexpr float SNIPING = 31.0f;

bool InCutscene()
{
    return PlayDriver::Play()->IsCutsceneRunning();
}

int Cutscenes()
{
    return PlayDriver::Play()->GetCutsceneNumber();
}

// Waits for the briefing that is due, skips it with the space bar and waits for its end.
bool SkipCutscene(PlayDriver& play, int number)
{
    if (!play.RunUntil([number] { return Cutscenes() >= number; }, 2.0f))
        return false;
    if (InCutscene())
        play.Game().Tap("Space");
    return play.RunUntil([] { return !InCutscene(); }, CUTSCENE_LONGEST);
}

// Into the area of a briefing, then through it.
bool WalkIntoCutscene(PlayDriver& play, const char* area)
{
    int number = Cutscenes() + 1;
    Vector3 centre = GroupFight::PositionOf(area);
    play.WalkTo(centre, AREA_REACHED, WALK_SECONDS);
    return SkipCutscene(play, number);
}

} // namespace

bool PlayLevel03(PlayDriver& play)
{
    play.Begin();
    if (!SkipCutscene(play, 1))
        return false;
    play.TakeWeapon("2");
    if (!GroupFight::Clear(play, DEPOT, SNIPING, 240.0f) || !WalkIntoCutscene(play, "waypoint_4"))
        return false;
    for (int group : ROAD_GROUPS)
        if (!GroupFight::Clear(play, group, SNIPING, 90.0f))
            return false;
    // The last briefing runs to its end, which wins the mission.
    play.WalkTo(GroupFight::PositionOf("waypoint_9"), AREA_REACHED, WALK_SECONDS);
    if (!play.RunUntil([] { return Cutscenes() == 3; }, 2.0f))
        return false;
    play.Seconds(3.0f);
    play.WritePicture("level03");
    return play.RunUntil(PlayDriver::Won, 10.0f);
}

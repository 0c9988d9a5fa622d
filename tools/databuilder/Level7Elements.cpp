// Level 7's game elements in "settings\level07\settings.txt": the town's street taken stage by stage. The
// soldiers of each stage (groups 5, then 1 to 4, from the town's gate northwards) hold the gaps between the
// houses and must all fall before the level's script opens the next target: an area that tells the player
// where to go (groups 20 and 11 to 16, each disabled until its stage opens it), and at the street's far end the
// goal (group 17), where the compass points from the start. The open ground before the gate is the approach:
// the gate's squad sees the street only through its gap, and the squads further in keep still in theirs until
// the player comes close. Pick-ups lie between the stages; the briefing at the start names the goal.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/MissionElements.h"
#include "tools/databuilder/PlaceElements.h"

#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "elements/TargetArea.h"

#include <memory>

namespace
{

constexpr int LEVEL = 7;
constexpr int SMG = 0; // Soldat Trooper SMG
constexpr int MG = 1;  // Soldat Trooper MG
constexpr int HEALTH_BIG = 18;
constexpr int AMMO_GARAND = 25;
constexpr float GATE_WAKE = 20.0f;
constexpr float STREET_WAKE = 12.0f; // less than the gaps' depth from the street's middle
constexpr float TARGET_RADIUS = 5.0f;
constexpr float GOAL_Z = 60.0f;
constexpr int FIRST_TARGET_GROUP = 20;
constexpr int GOAL_GROUP = 17;
constexpr int BRIEFING_TEXT = 701;

// The stages' groups in the order the player meets them, each in the gaps after the house of that number.
const int STAGE_GROUPS[] = {5, 1, 2, 3, 4};
// The squad: one in the west gap, one in the east gap, and a machine gunner behind him; the gate's stand at
// the houses' middle line, those further in deeper in their gaps.
const float SQUAD_SIDES[] = {-1.0f, 1.0f, 1.0f};
const float SQUAD_DEPTHS[] = {0.0f, 0.0f, 3.0f};
constexpr float DEEPER = 3.0f;
const int SQUAD_TYPES[] = {SMG, SMG, MG};
const int SQUAD_STANCES[] = {EnemySoldier::STANDING, EnemySoldier::STANDING, EnemySoldier::KNEELING};

struct Target {
    int group;
    float z;
    const char* text;
};

// Each stage's target opens when the stage before it is cleared; the gate's also opens the first street's.
const Target TARGETS[] = {
    {FIRST_TARGET_GROUP, -46.0f, "The gate is ours. Clear the street house by house."},
    {11, -40.0f, "Riflemen between the first houses."},
    {12, -20.0f, "Halfway to the square. Keep moving."},
    {13, 0.0f, "The square. Watch the corners."},
    {14, 20.0f, "The last houses before the fortress."},
    {15, 42.0f, "The fortress gate is in sight."},
    {16, 50.0f, "Almost there."},
};

const float DROP_ZS[] = {-44.0f, -18.0f, 2.0f, 22.0f};

void Tell(TargetArea& area, const char* text)
{
    area.GetTriggers().push_back({TargetAreaTrigger::ENTER, "status text", text, ""});
    area.GetTriggers().push_back({TargetAreaTrigger::ENTER, "deactivate", "", "me"});
}

void AddTargets(LevelSettings& settings, const Places::Place& place)
{
    for (const Target& target : TARGETS) {
        auto area = PlaceElements::Area(place, place.town.x, place.town.z + target.z, TARGET_RADIUS);
        if (target.group == FIRST_TARGET_GROUP) {
            area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "autosave", "", ""});
            area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "activate group", "11", ""});
        }
        Tell(*area, target.text);
        PlaceElements::Add(settings, place, FormatString("target_%d", target.group), area, target.group, false);
    }
    auto goal = PlaceElements::Area(place, place.town.x, place.town.z + GOAL_Z, TARGET_RADIUS);
    goal->GetTriggers().push_back({TargetAreaTrigger::ENTER, "mission completed", "", ""});
    goal->GetTriggers().push_back({TargetAreaTrigger::ENTER, "deactivate", "", "me"});
    PlaceElements::Add(settings, place, "waypoint_1", goal, GOAL_GROUP, false);
}

void AddSquads(LevelSettings& settings, const Places::Place& place)
{
    for (int gap = 0; gap < int(std::size(STAGE_GROUPS)); ++gap) {
        int group = STAGE_GROUPS[gap];
        bool gate = gap == 0;
        for (size_t i = 0; i < std::size(SQUAD_SIDES); ++i) {
            gfx::Vector post = Places::Alley(place, gap, SQUAD_SIDES[i]);
            float depth = SQUAD_DEPTHS[i] + (gate ? 0.0f : DEEPER);
            auto soldier = PlaceElements::Soldier(place, SQUAD_TYPES[i], post.x + SQUAD_SIDES[i] * depth, post.z,
                                                  SQUAD_STANCES[i], gate ? GATE_WAKE : STREET_WAKE);
            PlaceElements::Add(settings, place, FormatString("stage%d_%d", group, int(i) + 1), soldier, group);
        }
    }
}

void AddDrops(LevelSettings& settings, const Places::Place& place)
{
    int number = 1;
    for (float z : DROP_ZS) {
        int kind = number % 2 ? AMMO_GARAND : HEALTH_BIG;
        PlaceElements::Add(settings, place, FormatString("powerup_%d", number++),
                           PlaceElements::PickUp(place, kind, place.town.x + 2.0f, place.town.z + z), 0);
    }
}

} // namespace

void AddLevel7Elements(LevelSettings& settings)
{
    const Places::Place& place = PlaceElements::PlaceOf(LEVEL);
    gfx::Vector start = Places::Start(place);
    PlaceElements::Add(settings, place, "briefing", Briefing(start, BRIEFING_TEXT), 0);
    AddSquads(settings, place);
    AddTargets(settings, place);
    AddDrops(settings, place);
}

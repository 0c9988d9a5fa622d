// Level 7's game elements in "settings\level07\settings.txt": the town's street taken stage by stage. The
// soldiers of each stage (groups 5, then 1 to 4, from the town's gate northwards) must all fall before the
// level's script opens the next target: an area that tells the player where to go (groups 20 and 11 to 16,
// each disabled until its stage opens it), and at the street's far end the goal (group 17), where the compass
// points from the start. Pick-ups lie between the stages.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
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
constexpr float WAKE = 20.0f;
constexpr float TARGET_RADIUS = 5.0f;
constexpr float GOAL_Z = 60.0f;
constexpr int FIRST_TARGET_GROUP = 20;
constexpr int GOAL_GROUP = 17;

// Group and distance along the street from the town's middle, in the order the player meets them.
struct Stage {
    int group;
    float z;
};

const Stage STAGES[] = {{5, -52.0f}, {1, -28.0f}, {2, -8.0f}, {3, 12.0f}, {4, 32.0f}};
// Across the street and a little along it, from the stage's middle.
const float SQUAD_X[] = {-4.0f, 4.0f, 0.0f};
const float SQUAD_Z[] = {0.0f, 1.0f, 4.0f};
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
    for (const Stage& stage : STAGES) {
        for (size_t i = 0; i < std::size(SQUAD_X); ++i) {
            auto soldier = PlaceElements::Soldier(place, SQUAD_TYPES[i], place.town.x + SQUAD_X[i],
                                                  place.town.z + stage.z + SQUAD_Z[i], SQUAD_STANCES[i], WAKE);
            PlaceElements::Add(settings, place, FormatString("stage%d_%d", stage.group, int(i) + 1), soldier,
                               stage.group);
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
    AddSquads(settings, place);
    AddTargets(settings, place);
    AddDrops(settings, place);
}

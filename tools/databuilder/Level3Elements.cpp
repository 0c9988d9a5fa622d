// Level 3's game elements in "settings\level03\settings.txt": the briefing at the start, the depot in the
// village (group 1: soldiers and two trucks), the patrol on the road to the lake (group 2), the guards at the
// gate (group 3) and on the shore (group 4), the second briefing before the road (group 10) and the marked
// position on the shore (group 5), the two opened by the level's script; pick-ups along the way, and the deep
// water, which fails the mission.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/PlaceElements.h"

#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "elements/TargetArea.h"
#include "elements/Truck.h"

#include <memory>

namespace
{

constexpr int LEVEL = 3;
constexpr int DEPOT = 1;
constexpr int PATROL = 2;
constexpr int GATE = 3;
constexpr int SHORE = 4;
constexpr int MARKED_POSITION = 5;
constexpr int ROAD = 10;
constexpr int SMG = 0; // Soldat Trooper SMG
constexpr int MG = 1;  // Soldat Trooper MG
constexpr int HEALTH_SMALL = 17;
constexpr int HEALTH_BIG = 18;
constexpr int AMMO_GARAND = 25;
constexpr int AMMO_MP40 = 28;
constexpr float DEPOT_WAKE = 20.0f;
constexpr float ROAD_WAKE = 22.0f;
constexpr float BRIEFING_RADIUS = 4.0f;
constexpr float DEEP_WATER_RADIUS = 45.0f;

struct Post {
    int type;
    float x; // across the street, from its centre line
    float z; // along it, from the village's middle
    int stance;
    int drop = -1; // the power-up the soldier leaves when he falls
};

// In five knots along the street, each a little out of the next one's wake distance.
const Post DEPOT_POSTS[] = {
    {SMG, -4.0f, -30.0f, EnemySoldier::STANDING},
    {MG, 5.0f, -28.0f, EnemySoldier::KNEELING},
    {SMG, -1.0f, -25.0f, EnemySoldier::STANDING, AMMO_GARAND},
    {SMG, -5.0f, -12.0f, EnemySoldier::STANDING},
    {SMG, 3.0f, -10.0f, EnemySoldier::STANDING},
    {MG, 0.0f, -7.0f, EnemySoldier::KNEELING, AMMO_GARAND},
    {SMG, -4.0f, 5.0f, EnemySoldier::STANDING},
    {SMG, 4.0f, 6.0f, EnemySoldier::STANDING},
    {MG, -1.0f, 9.0f, EnemySoldier::KNEELING},
    {SMG, 2.0f, 11.0f, EnemySoldier::STANDING, AMMO_GARAND},
    {SMG, -5.0f, 22.0f, EnemySoldier::STANDING},
    {MG, 5.0f, 23.0f, EnemySoldier::STANDING},
    {SMG, 0.0f, 26.0f, EnemySoldier::KNEELING},
    {SMG, -3.0f, 28.0f, EnemySoldier::STANDING, HEALTH_SMALL},
    {SMG, -4.0f, 39.0f, EnemySoldier::STANDING},
    {SMG, 4.0f, 40.0f, EnemySoldier::STANDING},
    {MG, 0.0f, 43.0f, EnemySoldier::KNEELING},
    {SMG, 2.0f, 45.0f, EnemySoldier::STANDING, AMMO_GARAND},
};
const Post GATE_POSTS[] = {{SMG, -5.0f, 100.0f, EnemySoldier::STANDING},
                           {MG, 5.0f, 100.0f, EnemySoldier::STANDING, AMMO_GARAND}};
const Post SHORE_POSTS[] = {{SMG, -12.0f, 114.0f, EnemySoldier::STANDING},
                            {SMG, 10.0f, 116.0f, EnemySoldier::KNEELING},
                            {MG, 0.0f, 118.0f, EnemySoldier::STANDING}};
// The patrol walks the road across the valley, west to east and back.
constexpr float PATROL_Z = 85.0f;
const float PATROL_XS[] = {-30.0f, -10.0f, 10.0f, 30.0f};
constexpr int PATROL_SIZE = 3;
constexpr float PATROL_SPACING = 3.0f;

struct Drop {
    int kind;
    float x;
    float z;
};

const Drop DROPS[] = {{AMMO_GARAND, 2.0f, -42.0f}, {HEALTH_BIG, -2.0f, -18.0f}, {AMMO_MP40, 2.0f, 0.0f},
                      {HEALTH_BIG, -2.0f, 16.0f},  {AMMO_GARAND, 2.0f, 34.0f},  {HEALTH_SMALL, -2.0f, 62.0f},
                      {AMMO_GARAND, 2.0f, 75.0f},  {HEALTH_BIG, 0.0f, 108.0f}};

class Level3Layout
{
public:
    explicit Level3Layout(LevelSettings& settings) : settings(settings), place(PlaceElements::PlaceOf(LEVEL)) {}

    void AddSoldiers(const char* prefix, const Post* posts, size_t count, int group, float wake)
    {
        for (size_t i = 0; i < count; ++i) {
            const Post& post = posts[i];
            auto soldier = PlaceElements::Soldier(place, post.type, X(post.x), Z(post.z), post.stance, wake);
            soldier->SetPowerUp(post.drop);
            Add(FormatString("%s_%d", prefix, int(i) + 1), soldier, group);
        }
    }

    // Three walking the road one behind the other.
    void AddPatrol()
    {
        for (int i = 0; i < PATROL_SIZE; ++i) {
            float behind = PATROL_SPACING * float(i);
            auto soldier = PlaceElements::Soldier(place, i == 1 ? MG : SMG, X(PATROL_XS[0] - behind), Z(PATROL_Z),
                                                  EnemySoldier::PATROL_WALK, ROAD_WAKE);
            soldier->SetPatrolEnd(EnemySoldier::PATROL_WALK);
            PatrolPath& path = soldier->GetPatrolPath();
            path.Clear();
            for (float x : PATROL_XS)
                path.AddPoint(PlaceElements::Ground(place, X(x - behind), Z(PATROL_Z)));
            soldier->Reset();
            Add(FormatString("patrol_%d", i + 1), soldier, PATROL);
        }
    }

    void AddTrucks()
    {
        Add("truck_1", PlaceElements::ParkedTruck(place, X(5.5f), Z(-16.0f)), DEPOT);
        Add("truck_2", PlaceElements::ParkedTruck(place, X(-5.5f), Z(17.0f)), DEPOT);
    }

    void AddDrops()
    {
        int number = 1;
        for (const Drop& drop : DROPS)
            Add(FormatString("powerup_%d", number++), PlaceElements::PickUp(place, drop.kind, X(drop.x), Z(drop.z)), 0);
    }

    // The three briefings, the compass's three marks (the briefings before the road and on the shore among
    // them) and the deep water.
    void AddAreas()
    {
        gfx::Vector start = Places::Start(place);
        auto briefing = PlaceElements::Area(place, start.x, start.z, BRIEFING_RADIUS);
        Cutscene(*briefing);
        Add("cutscene_1", briefing, 0);
        Add("waypoint_1", PlaceElements::Area(place, X(0.0f), Z(0.0f), 6.0f), 0);
        auto road = PlaceElements::Area(place, X(0.0f), Z(58.0f), 5.0f);
        Cutscene(*road);
        Add("waypoint_4", road, ROAD, false);
        auto shore = PlaceElements::Area(place, X(0.0f), Z(124.0f), 5.0f);
        Cutscene(*shore);
        Add("waypoint_9", shore, MARKED_POSITION, false);
        auto water = PlaceElements::Area(place, place.lake.x, place.lake.z, DEEP_WATER_RADIUS);
        water->GetTriggers().push_back({TargetAreaTrigger::ENTER, "mission failed", "", ""});
        Add("deep_water", water, 0);
    }

private:
    static void Cutscene(TargetArea& area)
    {
        area.GetTriggers().push_back({TargetAreaTrigger::ENTER, "cutscene", "", ""});
        area.GetTriggers().push_back({TargetAreaTrigger::ENTER, "deactivate", "", "me"});
    }

    float X(float across) const { return place.town.x + across; }
    float Z(float along) const { return place.town.z + along; }

    void Add(const String& name, const std::shared_ptr<GameElement>& element, int group, bool enabled = true)
    {
        PlaceElements::Add(settings, place, name, element, group, enabled);
    }

    LevelSettings& settings;
    const Places::Place& place;
};

} // namespace

void AddLevel3Elements(LevelSettings& settings)
{
    Level3Layout layout(settings);
    layout.AddAreas();
    layout.AddSoldiers("depot", DEPOT_POSTS, std::size(DEPOT_POSTS), DEPOT, DEPOT_WAKE);
    layout.AddTrucks();
    layout.AddPatrol();
    layout.AddSoldiers("gate", GATE_POSTS, std::size(GATE_POSTS), GATE, ROAD_WAKE);
    layout.AddSoldiers("shore", SHORE_POSTS, std::size(SHORE_POSTS), SHORE, ROAD_WAKE);
    layout.AddDrops();
}

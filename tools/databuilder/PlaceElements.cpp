/*
 * Creates game elements for a level and registers them with its settings. The makers take a place
 * and a position in x and z, get the height from Ground, and return a shared element that the
 * caller may still adjust. Add then sets its group and files it under the place's level. Route
 * does the same ground placement for a vehicle that the caller already owns.
 */
#include "tools/databuilder/PlaceElements.h"

#include "tools/databuilder/LevelSettings.h"

#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "elements/TargetArea.h"
#include "elements/Truck.h"
#include "engine/MathConstants.h"

namespace PlaceElements
{
namespace
{

constexpr float PICKUP_HEIGHT = 0.6f;
constexpr int TRUCK_KIND = 0; // with its canvas

} // namespace

Vector3 Ground(const Places::Place& place, float x, float z)
{
    return {x, Places::FaceHeight(place, x, z), z};
}

// An unknown level falls back to the first place, so the list must not be empty.
const Places::Place& PlaceOf(int level)
{
    for (const Places::Place& place : Places::All())
        if (place.level == level)
            return place;
    return Places::All().front();
}

std::shared_ptr<EnemySoldier> Soldier(const Places::Place& place, int type, float x, float z, int stance,
                                      float wakeDistance)
{
    auto soldier = std::make_shared<EnemySoldier>();
    soldier->SetType(type);
    soldier->LoadModel();
    soldier->SetStartState(stance);
    // Asleep until then: an awake soldier watches at once, whatever the distance to wake him.
    soldier->SetStartActive(false);
    soldier->SetActivationDistance(wakeDistance);
    soldier->SetPosition(Ground(place, x, z));
    soldier->SetRotation(Quaternion(PI, VECTOR3_Y));
    return soldier;
}

std::shared_ptr<PowerUp> PickUp(const Places::Place& place, int kind, float x, float z)
{
    auto pickUp = std::make_shared<PowerUp>();
    pickUp->SetType(kind);
    // Raised above the ground by PICKUP_HEIGHT, whatever the slope there.
    pickUp->SetPosition(Ground(place, x, z) + Vector3(0.0f, PICKUP_HEIGHT, 0.0f));
    return pickUp;
}

// The centre stays where it is put: the build has no physics ground to snap it to.
std::shared_ptr<TargetArea> Area(const Places::Place& place, float x, float z, float radius)
{
    auto area = std::make_shared<TargetArea>();
    area->SetSnapToGround(false);
    area->SetPosition(Ground(place, x, z));
    area->SetRadius(radius);
    return area;
}

// Its length along the street, its cab to the north.
std::shared_ptr<Truck> ParkedTruck(const Places::Place& place, float x, float z)
{
    auto truck = std::make_shared<Truck>();
    truck->SetType(TRUCK_KIND);
    truck->SetPosition(Ground(place, x, z));
    truck->SetRotation(Quaternion(PI * 0.5f, VECTOR3_Y));
    return truck;
}

// Heights in start and offsets are ignored. Offsets don't accumulate: from a start at x 10, z 20,
// an offset of 5, -3 gives the point 15, 17. The start becomes a path point only if a zero offset
// is passed.
void Route(PathVehicle& vehicle, const Places::Place& place, const Vector3& start,
           std::initializer_list<Vector3> offsets)
{
    vehicle.SetPosition(Ground(place, start.x, start.z));
    PatrolPath& path = vehicle.GetPatrolPath();
    for (const Vector3& offset : offsets)
        path.AddPoint(Ground(place, start.x + offset.x, start.z + offset.z));
}

void Add(LevelSettings& settings, const Places::Place& place, const String& name,
         const std::shared_ptr<GameElement>& element, int group, bool enabled)
{
    element->SetGroup(group);
    // An enabled element keeps the flags it came with.
    if (!enabled)
        element->SetFlags(GameElement::VISIBLE);
    settings.Add(place.level, String("Game Elements|") + name, element, true);
}

} // namespace PlaceElements

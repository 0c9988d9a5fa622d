#pragma once

#include "tools/databuilder/Places.h"

#include "engine/String.h"
#include "engine/Vector3.h"

#include <initializer_list>
#include <memory>

class EnemySoldier;
class GameElement;
class LevelSettings;
class PathVehicle;
class PowerUp;
class TargetArea;
class Truck;

// The game elements a level of its own places, each standing on its place's ground, in its group.
namespace PlaceElements
{

const Places::Place& PlaceOf(int level);
// The height of the land's faces there, on which the world stands things.
Vector3 Ground(const Places::Place& place, float x, float z);

// Facing south, towards the player's start, woken when the player comes within the distance.
std::shared_ptr<EnemySoldier> Soldier(const Places::Place& place, int type, float x, float z, int stance,
                                      float wakeDistance);
std::shared_ptr<PowerUp> PickUp(const Places::Place& place, int kind, float x, float z);
// A parked truck along the street.
std::shared_ptr<Truck> ParkedTruck(const Places::Place& place, float x, float z);
// The vehicle's start and the points of its route, each an offset from the start, on the place's ground.
void Route(PathVehicle& vehicle, const Places::Place& place, const Vector3& start,
           std::initializer_list<Vector3> offsets);
// An area on the ground, without triggers.
std::shared_ptr<TargetArea> Area(const Places::Place& place, float x, float z, float radius);

// "Game Elements|<name>" in the group, created by the settings reader from its class line; a disabled one
// waits for its group's activation.
void Add(LevelSettings& settings, const Places::Place& place, const String& name,
         const std::shared_ptr<GameElement>& element, int group, bool enabled = true);

} // namespace PlaceElements

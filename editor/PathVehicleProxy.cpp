/*
 * Ties path editing to a vehicle: Attach finds the vehicle and binds its patrol path, and the
 * hooks then pass start pose and moves between the base class and that vehicle. TankProxy and
 * TruckProxy are registered with the factory by name and supply just the cast.
 */
#include "editor/PathVehicleProxy.h"

#include "elements/Tank.h"
#include "elements/Truck.h"
#include "engine/Debug.h"
#include "engine/Factories.h"

namespace
{

FactoryRegistrar<EditorProxyFactory, TankProxy> tankRegistrar("TankProxy");
FactoryRegistrar<EditorProxyFactory, TruckProxy> truckRegistrar("TruckProxy");

} // namespace

bool PathVehicleProxy::Accepts(Object* object)
{
    return AsVehicle(object) != nullptr;
}

bool PathVehicleProxy::Attach(Object* object)
{
    vehicle = AsVehicle(object);
    // The vehicle must be stored before this call, because Bind reads the start pose through it.
    if (vehicle)
        Bind(&vehicle->GetPatrolPath());
    return false;
}

void PathVehicleProxy::Update(float dt)
{
    PathEditingProxy::Update(dt);
    DebugStatus("Mode: %s\n", mode == 0 ? "Move Enemy" : "Move Path Point");
}

Vector3 PathVehicleProxy::StartPosition() const
{
    // Without a vehicle the hooks give a default pose and drop moves.
    return vehicle ? vehicle->GetStartPosition() : Vector3();
}

Quaternion PathVehicleProxy::StartRotation() const
{
    return vehicle ? vehicle->GetStartRotation() : Quaternion();
}

void PathVehicleProxy::MoveElement(const Vector3& newPosition)
{
    if (vehicle)
        vehicle->SetPosition(newPosition);
}

void PathVehicleProxy::TurnElement(const Quaternion& newRotation)
{
    if (vehicle)
        vehicle->SetRotation(newRotation);
}

PathVehicle* TankProxy::AsVehicle(Object* object) const
{
    return dynamic_cast<Tank*>(object);
}

PathVehicle* TruckProxy::AsVehicle(Object* object) const
{
    return dynamic_cast<Truck*>(object);
}

#pragma once

#include "editor/PathEditingProxy.h"

class PathVehicle;

// The proxy of a computer-driven vehicle: it moves the vehicle with its route (mode 0) or one point of
// the route (mode 1). The tank and truck proxies differ only in the class they take.
class PathVehicleProxy : public PathEditingProxy
{
public:
    bool Accepts(Object* object) override;
    bool Attach(Object* object) override;
    // The path editing, then the mode in the status lines.
    void Update(float dt) override;

protected:
    // The object as the proxy's kind of vehicle, or null.
    virtual PathVehicle* AsVehicle(Object* object) const = 0;
    Vector3 StartPosition() const override;
    Quaternion StartRotation() const override;
    void MoveElement(const Vector3& newPosition) override;
    void TurnElement(const Quaternion& newRotation) override;

private:
    PathVehicle* vehicle = nullptr;
};

class TankProxy : public PathVehicleProxy
{
protected:
    PathVehicle* AsVehicle(Object* object) const override;
};

class TruckProxy : public PathVehicleProxy
{
protected:
    PathVehicle* AsVehicle(Object* object) const override;
};

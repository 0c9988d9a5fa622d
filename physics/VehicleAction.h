#pragma once

#include "platform/phys/Action.h"

namespace phys
{
class RaycastVehicle;
} // namespace phys

// Steps a kit vehicle from inside the world's step: every period-th sub-step, counting from the counter.
// The world holds the action on the chassis; releasing the action deletes the kit vehicle.
class VehicleAction : public phys::Action
{
public:
    // Takes over the kit vehicle.
    VehicleAction(phys::Body* chassis, phys::RaycastVehicle* vehicle, int counter, int period);

    void Apply(float stepLength) override;

    phys::RaycastVehicle* GetVehicle() const { return vehicle; }

private:
    ~VehicleAction() override;

    phys::RaycastVehicle* vehicle;
    int counter;
    int period;
};

/*
 * Lets the world drive a kit vehicle: each Apply advances a counter, and reaching the period
 * resets it and passes the step length on.
 */
#include "physics/VehicleAction.h"

#include "platform/phys/RaycastVehicle.h"

VehicleAction::VehicleAction(phys::Body* chassis, phys::RaycastVehicle* vehicle, int counter, int period)
    : phys::Action(chassis), vehicle(vehicle), counter(counter), period(period)
{
}

VehicleAction::~VehicleAction()
{
    delete vehicle;
}

void VehicleAction::Apply(float stepLength)
{
    ++counter;
    if (counter < period)
        return;
    counter = 0;
    vehicle->Step(stepLength);
}

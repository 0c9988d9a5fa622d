#pragma once

#include "engine/MessageListener.h"
#include "engine/RenderObject.h"
#include "platform/phys/ContactCollector.h"

#include <memory>

class AnimatedClump;
class Clump;
class GameElement;
class RigidBody;
class Vehicle;

// The open car the player drives in the car level: a ray-cast vehicle on a convex chassis, a body model and a
// steering wheel that turns with the steering input. Whatever game element the chassis touches is rammed.
class Kuebelwagen : public RenderObject, public MessageListener
{
public:
    Kuebelwagen();
    ~Kuebelwagen() override;
    Kuebelwagen(const Kuebelwagen&) = delete;
    Kuebelwagen& operator=(const Kuebelwagen&) = delete;

    // Loads the models from the level folder, builds the vehicle in the physics world and listens; once. True.
    bool Init(const char* levelFolder);
    // Undoes Init; safe to call again. True.
    bool Exit();

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "Kuebelwagen"; }
    void Render() override;
    void Update(float dt) override;
    intptr_t OnMessage(int /*message*/, const void* /*data*/) override { return 0; }

    // The vehicle is null after Exit; the chassis only exists between Init and Exit.
    Vehicle* GetVehicle() const { return vehicle.get(); }
    RigidBody* GetChassis() const { return chassis.get(); }
    AnimatedClump* GetSteeringWheel() const { return steeringWheel.get(); }
    float GetWheelTurn() const { return wheelTurn; }
    void SetSteeringWheelOffset(const Vector3& offset) { steeringWheelOffset = offset; }

private:
    void Ram();
    void RamElement(GameElement* element);
    void TurnSteeringWheel(float dt);
    void PlaceModels();

    bool wireframe = false;
    bool geometry = true;
    Vector3 chassisOffset;
    std::unique_ptr<Vehicle> vehicle;
    std::unique_ptr<Clump> collisionModel;
    std::unique_ptr<RigidBody> chassis;
    std::unique_ptr<Clump> bodyModel;
    std::unique_ptr<AnimatedClump> steeringWheel;
    Vector3 steeringWheelOffset;
    float wheelTurn = 0.0f;
    phys::ContactCollector contacts;
    bool listening = false;
};

/*
 * Drives a car by letting the physics move a chassis and then hanging two models on the result.
 * Init builds the chassis from a collision mesh, gives it to the vehicle and attaches the contact
 * collector; Exit takes these apart in the opposite direction. Each Update first spends the
 * contacts collected since the last one on ramming, then advances the vehicle, turns the steering
 * wheel and copies the chassis transform to this object. PlaceModels reads that copied transform,
 * so it has to come after the copy.
 */
#include "game/Kuebelwagen.h"

#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "game/Player.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "physics/Vehicle.h"
#include "platform/phys/RaycastVehicle.h"
#include "render/AnimatedClump.h"
#include "render/MeshExtraction.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

constexpr float CHASSIS_MASS = 1.0f;
constexpr float RAMMING_DAMAGE = 7777.0f;
// Above 1, so what is hit is sent off faster than the car moves: a chassis speed of 10 gives a
// push of 12.
constexpr float RAMMING_PUSH = 1.2f;
constexpr float VEHICLE_RAMMING_COST = 160.0f;
constexpr float SOLDIER_RAMMING_COST = 16.0f;
constexpr float WHEEL_TURN_RATE = 3.0f; // full lock per third of a second

// Exact classes: a kind derived from one of these is not rammed at its cost.
bool IsClass(GameElement* element, const char* className)
{
    return strcmp(element->GetClassName(), className) == 0;
}

// The game element that owns the body, or null: the owner property may also name a player control.
GameElement* OwnerElement(const phys::Body* body)
{
    // Ram passes null for a contact without a distinct other body, so null has to be accepted
    // here.
    if (!body || !EntityHasProperty(body, PROPERTY_OWNER))
        return nullptr;
    Object* owner = reinterpret_cast<Object*>(EntityGetProperty(body, PROPERTY_OWNER));
    return dynamic_cast<GameElement*>(owner);
}

// The clamp at 0 stops an overshoot to the other side: 0.02 with a step of 0.05 ends at 0, not at
// -0.03.
float MoveTowardsZero(float value, float step)
{
    return value > 0.0f ? std::max(value - step, 0.0f) : std::min(value + step, 0.0f);
}

} // namespace

// The vehicle exists from the start so that its settings can be listed before the car is built.
Kuebelwagen::Kuebelwagen() : vehicle(std::make_unique<Vehicle>()) {}

// Left to themselves the members would go in reverse order of declaration, the chassis before the
// vehicle that uses it; Exit enforces the right order.
Kuebelwagen::~Kuebelwagen()
{
    Exit();
}

bool Kuebelwagen::Init(const char* levelFolder)
{
    String folder = levelFolder;
    String textures = folder + texturePath;
    bodyModel = std::make_unique<Clump>();
    bodyModel->LoadClump((folder + "kuebelwagen\\car.dff").c_str(), textures.c_str());
    steeringWheel = std::make_unique<AnimatedClump>();
    steeringWheel->LoadClump((folder + "kuebelwagen\\car_steering.dff").c_str(), textures.c_str());
    steeringWheel->AddAnimation((folder + "kuebelwagen\\car_steering.anm").c_str());

    collisionModel = std::make_unique<Clump>();
    collisionModel->LoadClump((folder + "kuebelwagen\\car_collision.dff").c_str(), textures.c_str());
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    GetClumpMesh(collisionModel.get(), vertices, triangles);
    chassis.reset(RigidBodyFactory::CreateVehicleConvex(vertices, CHASSIS_MASS));
    if (chassis) {
        chassis->SetProperty(PROPERTY_PLAYER_CAR, 1);
        // Exit drops the vehicle made by the constructor, so a later Init needs a new one.
        if (!vehicle)
            vehicle = std::make_unique<Vehicle>();
        vehicle->SetChassis(chassis.get());
        vehicle->Build();
        contacts.Attach(chassis->GetEntity());
    }
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
    listening = true;
    return true;
}

bool Kuebelwagen::Exit()
{
    // The flag keeps a second Exit, such as the destructor's after an explicit call, from
    // unregistering twice.
    if (listening)
        MessageServer::Instance()->UnregisterListener(this);
    listening = false;
    // The collector is attached to the chassis entity and its contacts hold body pointers, so both
    // are let go before the chassis is destroyed.
    contacts.Detach();
    contacts.Clear();
    bodyModel.reset();
    steeringWheel.reset();
    collisionModel.reset();
    // The vehicle takes the chassis out of the world before the handle goes.
    vehicle.reset();
    chassis.reset();
    return true;
}

void Kuebelwagen::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Kuebelwagen", name);
    serializer->Value("Wireframe", &wireframe);
    serializer->Value("Gemoetry", &geometry);
    serializer->Value("Chassis Offset", &chassisOffset);
    serializer->Value("Steering Wheel Offset", &steeringWheelOffset);
    if (vehicle)
        serializer->Value("Vehicle", vehicle.get());
    serializer->EndSection();
}

void Kuebelwagen::Render()
{
    // The steering wheel is created and released together with the body model, so this one check
    // covers both.
    if (!geometry || !bodyModel)
        return;
    bodyModel->Render();
    steeringWheel->Render();
}

void Kuebelwagen::Update(float dt)
{
    // A chassis implies the rest: Init makes the models before it and builds the vehicle right
    // after it.
    if (!chassis)
        return;
    Ram();
    // Cleared only after Ram has read them; left in place, the same contacts would ram again in
    // the next frame.
    contacts.Clear();
    vehicle->Update(dt);
    vehicle->SetChanged(false);
    TurnSteeringWheel(dt);
    CopyBodyTransformToObject(chassis.get(), this);
    PlaceModels();
    bodyModel->Update(dt);
    steeringWheel->Update(dt);
}

// Every contact point counts: a collision of several points, or one lasting several steps, rams again.
void Kuebelwagen::Ram()
{
    // The chassis may be either body of a contact. If it is both or neither, other stays null and
    // nothing is rammed.
    phys::Body* self = chassis->GetEntity();
    for (const phys::ContactPoint& contact : contacts.GetContacts()) {
        phys::Body* other = nullptr;
        if (contact.bodyA == self && contact.bodyB != self)
            other = contact.bodyB;
        else if (contact.bodyB == self && contact.bodyA != self)
            other = contact.bodyA;
        if (GameElement* element = OwnerElement(other))
            RamElement(element);
    }
}

void Kuebelwagen::RamElement(GameElement* element)
{
    MessageServer* server = MessageServer::Instance();
    // Read before the damage goes out, because that blow may itself destroy the element. A truck
    // or tank thus costs the player 160 only if it was still intact when hit, while a soldier
    // costs 16 at each contact.
    bool wasDestroyed = (element->GetStatusFlags() & GameElement::DESTROYED) != 0;
    float damage = RAMMING_DAMAGE;
    element->OnMessage(server->GetMessageId("damage"), &damage);
    Vector3 push = chassis->GetLinearVelocity() * RAMMING_PUSH;
    server->SendTo(element, server->GetMessageId("set linear velocity"), &push);
    if (!wasDestroyed && (IsClass(element, "Truck") || IsClass(element, "Tank")))
        Player::Instance()->TakeDamage(VEHICLE_RAMMING_COST);
    if (IsClass(element, "EnemySoldier"))
        Player::Instance()->TakeDamage(SOLDIER_RAMMING_COST);
}

// Only the sign of the steering counts: any input to one side heads for full lock at the fixed
// rate, and no input, or no driver input object, returns the wheel to the centre. With dt 0.1 the
// step is 0.3, so going from 0 to 1 takes four updates, the last one clamped.
void Kuebelwagen::TurnSteeringWheel(float dt)
{
    phys::VehicleInput* input = vehicle->GetDriverInput();
    float steering = input ? input->steering : 0.0f;
    float step = WHEEL_TURN_RATE * dt;
    if (steering > 0.0f)
        wheelTurn = std::min(wheelTurn + step, 1.0f);
    else if (steering < 0.0f)
        wheelTurn = std::max(wheelTurn - step, -1.0f);
    else
        wheelTurn = MoveTowardsZero(wheelTurn, step);
    // Maps the turn from 1 to -1 onto animation time 0 to 1, so the centred wheel sits at 0.5.
    steeringWheel->SetTime((1.0f - wheelTurn) * 0.5f);
}

// The models are built Z up and +Y forward; the chassis is Y up and +Z forward.
void Kuebelwagen::PlaceModels()
{
    // The right-hand factor acts first: -90 degrees about X brings the model's Z up to Y but its
    // +Y to -Z, and the half turn about Y then brings that to +Z. The chassis rotation comes last.
    Quaternion modelRotation = rotation * (Quaternion(PI, VECTOR3_Y) * Quaternion(-PI / 2.0f, VECTOR3_X));
    // Offsets are in chassis axes, so they turn with the plain rotation and not with
    // modelRotation; the steering wheel's offset adds to the body's.
    Vector3 bodyPosition = position + rotation.Rotate(chassisOffset);
    bodyModel->SetPosition(bodyPosition);
    bodyModel->SetRotation(modelRotation);
    steeringWheel->SetPosition(bodyPosition + rotation.Rotate(steeringWheelOffset));
    steeringWheel->SetRotation(modelRotation);
}

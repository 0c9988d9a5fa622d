/*
 * Drives the vehicles of the KINDS table along their route. While driving, Update takes a
 * direction from Drive, eases heading and ground tilt towards their goals and moves the keyframed
 * body; then it copies the body's pose to the element and the shown model. Hits arrive through
 * OnMessage and end in TakeDamage, which blows the vehicle up at 0 hit points. From then on the
 * kind's destroyed model is shown, except for the boss car, whose debris takes over Update and
 * Render until Reset.
 */
#include "elements/Truck.h"

#include "elements/BodyState.h"
#include "elements/Debris.h"
#include "elements/PropBody.h"
#include "engine/Angles.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "engine/Tokenizer.h"
#include "game/EngineVoice.h"
#include "game/ExplosionManager.h"
#include "game/GroundTilt.h"
#include "physics/HavokEngine.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"
#include "render/MeshExtraction.h"
#include "sound/SoundEngine.h"

namespace
{

FactoryRegistrar<GameElementFactory, Truck> registrar("Truck");

const int BOSS_CAR_MESSAGE = MessageServer::Instance()->GetMessageId("boss car");

// One row per kind. destroyedModel and collisionModel are row numbers of the same table, so kinds
// can share wrecks and hulls.
struct Kind {
    const char* model;
    int destroyedModel;
    int collisionModel;
    const char* voice; // while driving, or none
    const char* explosion;
    bool standsUp; // built Z up: turned -90 degrees about X
};

// The row number is the kind, so the order must match KIND_HINT and BOSS_CAR. Kind 1, for example,
// takes its hull from row 0 and turns into row 2 when destroyed.
const Kind KINDS[Truck::KIND_COUNT] = {
    {"Truppentransporter", 2, 0, "motor truck", "truck explosion", true},
    {"Truppentransporter_ohne_Verdeck", 2, 0, "motor truck", "truck explosion", true},
    {"Truppentransporter_kaputt", 2, 2, nullptr, "truck explosion", false},
    {"kuebelwagen_kaputt", 3, 3, nullptr, "kuebelwagen explosion", false},
    {"kuebelwagen_mit_gun", 3, 4, "motor kuebelwagen", "kuebelwagen explosion", false},
    {"kuebelwagen_ohne_gun", 3, 5, "motor kuebelwagen", "kuebelwagen explosion", false},
    {"kuebelwagen_dach", 3, 6, "motor kuebelwagen", "kuebelwagen explosion", false},
    {"bossbenz", 7, 7, nullptr, "kuebelwagen explosion", false},
    {"Truppentransporter_F", 2, 8, "motor truck", "truck explosion", true},
    {"Truppentransporter_ohne_Verdeck_F", 2, 9, "motor truck", "truck explosion", true},
};
const char* const KIND_HINT = "combobox [truck normal][truck no deck][truck damaged][kuebelwagen damaged]"
                              "[kuebelwagen gun][kuebelwagen][kuebelwagen dach][boss benz][truppentransporter]"
                              "[truppentr. ohne verdeck]";
const char* const COMMAND_HINT = "combobox [wait][set speed][message]";
const Vector3 KIND_0_SHIFT(-2.0f, 0.0f, 0.0f);
const Vector3 VOICE_START(100000.0f, 100000.0f, 100000.0f);

constexpr float TRUCK_MASS = 3000.0f;
constexpr float BULLET_SHARE = 0.5f;
constexpr float DAMAGE_FACTOR = 4.0f;
constexpr float HEADING_EASING = 0.03f; // per update
constexpr float TILT_EASING = 0.04f;    // per driving update
constexpr float GROUND_SEARCH = 100.0f;
const Vector3 DESTRUCTION_IMPULSE(0.0f, 600.0f, 0.0f);

std::unique_ptr<Clump> LoadObject(const char* name)
{
    auto model = std::make_unique<Clump>();
    String folder = projectPath + "items\\";
    model->LoadClump((folder + "objects\\" + name + ".dff").c_str(), (folder + texturePath).c_str());
    return model;
}

// Guards the index into KINDS and models, neither of which checks its range.
bool IsValidKind(int kind)
{
    return kind >= 0 && kind < Truck::KIND_COUNT;
}

} // namespace

Truck::Truck() : PathVehicle(KIND_HINT, KIND_COUNT)
{
    hitPoints = START_HIT_POINTS;
    // Every truck loads all the kinds, as its wreck or hull can come from another row and SetType
    // can switch the kind later.
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        models[kind] = LoadObject(KINDS[kind].model);
    bossWreck = LoadObject("bossbenz_kaputt");
    // Needs the loaded models, whose mesh becomes the hull, and must precede Reset, which puts the
    // body into the world if it is in none.
    BuildBody();
    Reset();
    truckVoice = AddEngineVoice("motor truck", VOICE_START);
    carVoice = AddEngineVoice("motor kuebelwagen", VOICE_START);
}

// Defined here because the header only declares Clump and Debris, and unique_ptr needs the
// complete types to delete them.
Truck::~Truck() = default;

// The hull of the kind's collision model, stood up for the kinds built Z up.
void Truck::BuildBody()
{
    // Taken out of the world before the delete, so that the engine does not go on simulating a
    // freed body.
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
    const Kind& kind = KINDS[type];
    Clump* collision = models[kind.collisionModel].get();
    std::vector<Vector3> points;
    std::vector<TriangleIndices> triangles;
    GetClumpMesh(collision, points, triangles);
    // Turns Z up into Y up: the point (1, 2, 3) becomes (1, 3, -2).
    Quaternion standUp(-HALF_PI, VECTOR3_X);
    for (Vector3& point : points) {
        if (kind.standsUp)
            point = standUp.Rotate(point);
        // Tests the kind, not the hull's row: kind 1 uses the same hull without the shift.
        if (type == 0)
            point = point + KIND_0_SHIFT;
    }
    body = CreatePropBody(points, collision->GetFileName().c_str(), this, TRUCK_MASS);
    body->GetEntity()->SetKeyframed(true);
}

void Truck::SetType(int kind)
{
    if (IsValidKind(kind))
        type = kind;
}

void Truck::ListOwnSettings(Serializer* serializer)
{
    commands.resize(size_t(ListCommandCount(serializer, int(commands.size()))));
    for (size_t i = 0; i < commands.size(); ++i) {
        TruckCommand& command = commands[i];
        serializer->BeginSection("Command", FormatString("command %d ", int(i)).c_str());
        serializer->Hint(COMMAND_HINT, "");
        ListCommandKind(serializer, command.command, COMMAND_COUNT);
        serializer->Value("index", &command.index);
        // The command kind decides which values follow, so it has to be listed before them, in
        // reading and in writing.
        if (command.command == MESSAGE) {
            serializer->Value("message", &command.message);
            serializer->Value("message data", &command.messageData);
            serializer->Value("recipient", &command.recipient);
        } else {
            serializer->Value("data", &command.data);
        }
        serializer->EndSection();
    }
}

void Truck::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    models[type]->SetRotation(newRotation);
    body->GetEntity()->SetKeyframed(false);
    body->SetRotation(newRotation);
    // A keyframed body moves by its velocities, so what is left of the last driving step would
    // turn it away from the new rotation.
    body->SetLinearVelocity(VECTOR3_ZERO);
    body->SetAngularVelocity(VECTOR3_ZERO);
    body->GetEntity()->SetKeyframed(true);
    // Reset returns to this rotation, not to the one the truck had before.
    startRotation = newRotation;
}

void Truck::Reset()
{
    ResetDrive();
    hitPoints = START_HIT_POINTS;
    debris.reset();
    models[type]->SetPosition(startPosition);
    models[type]->SetRotation(startRotation);
    // BreakIntoDebris takes the body out of the world. The test puts it back after that and avoids
    // adding it a second time otherwise.
    if (body && !body->GetEntity()->GetWorld())
        HavokEngine::Instance()->AddRigidBody(body);
}

void Truck::Update(float dt)
{
    if (!IsAwake())
        return;
    if (debris) {
        debris->Update(dt);
        return;
    }
    RunVoices();
    if (isActive) {
        if (state == DRIVING) {
            Vector3 direction;
            Drive(dt, direction);
            FollowGround();
            float heading = HeadingAlong(direction);
            // The first heading is taken at once. After that each update covers 3 percent of the
            // remaining angle, whatever dt is: 2.7 degrees of a 90 degree turn.
            angleY = angleY == NO_HEADING ? heading : LerpAngle(angleY, heading, HEADING_EASING);
            // Tilt and heading are eased apart and joined only here, so neither easing disturbs
            // the other.
            MoveBodyAlongRoute(groundOrientation * Quaternion(angleY, VECTOR3_Y));
        } else if (state == WAITING) {
            Wait(dt);
        }
    }
    // Runs in every state, so a parked, waiting or destroyed truck is also drawn where its body
    // is.
    position = body->GetPosition();
    rotation = body->GetRotation();
    Clump* shown = GetShownModel();
    shown->SetPosition(position);
    shown->SetRotation(rotation);
    shown->Update(dt);
}

// Handles both voices on each call and runs one at most, so a voice left from another state or
// kind is parked. A kind without a voice, such as the boss car, drives with both parked.
void Truck::RunVoices()
{
    const char* voice = state == DRIVING ? KINDS[type].voice : nullptr;
    bool truck = voice && String(voice) == "motor truck";
    bool car = voice && !truck;
    truck ? RunVoice(truckVoice, position) : ParkVoice(truckVoice);
    car ? RunVoice(carVoice, position) : ParkVoice(carVoice);
}

// A slope along the X axis gives no tilt: the last one stays.
void Truck::FollowGround()
{
    RaycastResult ground;
    if (!Raycaster::Instance()->CastRay(position, position - VECTOR3_Y * GROUND_SEARCH, ground))
        return;
    Quaternion tilt;
    // Closes 4 percent of the remaining tilt per call: of 10 degrees, 0.4 at first and then 0.384.
    // Without ground in range the last tilt stays too.
    if (GroundTilt(ground.normal, tilt))
        Slerp(groundOrientation, TILT_EASING, groundOrientation, tilt);
}

void Truck::RunCommandsAt(int waypoint)
{
    for (const TruckCommand& command : commands) {
        // Several commands may share a waypoint and run in list order. True from RunDrivingCommand
        // means the command is dealt with; what it declines goes on to the message test.
        if (command.index != waypoint || RunDrivingCommand(command.command, waypoint, command.data))
            continue;
        if (command.command == MESSAGE)
            SendMessage(command);
    }
}

// To every listener, or to the named game elements in the order of the Cast.
void Truck::SendMessage(const TruckCommand& command)
{
    MessageServer* server = MessageServer::Instance();
    int message = server->GetMessageId(command.message.c_str());
    const void* data = command.messageData.c_str();
    if (command.recipient.empty()) {
        server->Send(MessageServer::BROADCAST, message, data);
        return;
    }
    Tokenizer tokenizer(command.recipient, ",");
    std::vector<String> names;
    // The prefix is added up front, so "gate1,gate2" is compared with the Cast as "Game
    // Elements|gate1" and "Game Elements|gate2".
    while (tokenizer.GetRemaining() > 0)
        names.push_back(String("Game Elements|") + tokenizer.NextString());
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); ++i) {
        CastMember* member = cast->GetMember(i);
        for (const String& name : names) {
            if (member->GetName() != name)
                continue;
            if (GameElement* element = dynamic_cast<GameElement*>(member->GetObject()))
                server->SendTo(element, message, data);
        }
    }
}

intptr_t Truck::OnMessage(int message, const void* data)
{
    intptr_t result = 0;
    // The base class sees a message only if TakeHit did not take it as a hit.
    if (!TakeHit(message, data, BULLET_SHARE, DAMAGE_FACTOR, result))
        PathVehicle::OnMessage(message, data);
    // Only a parked boss car reacts, so a repeated message does not reset the speed of one already
    // on its way.
    if (message == BOSS_CAR_MESSAGE && type == BOSS_CAR && state == PARKING) {
        driveSpeed = 0.0f;
        state = DRIVING;
    }
    return result;
}

// Exactly 0 destroys a truck.
void Truck::TakeDamage(float amount)
{
    // A destroyed truck ignores further damage, so the explosion and "boss car dead" come once
    // until Reset restores the hit points. From 200, four hits of 50 reach 0 and destroy it.
    if (hitPoints <= 0.0f)
        return;
    hitPoints -= amount;
    if (hitPoints > 0.0f)
        return;
    body->ApplyLinearImpulse(DESTRUCTION_IMPULSE);
    Explode();
    SoundEngine::Instance()->Play3D(KINDS[type].explosion, &position);
    if (type == BOSS_CAR)
        BreakIntoDebris();
}

void Truck::BreakIntoDebris()
{
    bossWreck->SetPosition(position);
    bossWreck->SetRotation(rotation);
    // Brings the wreck model up to date with the pose just set, without advancing time, before the
    // debris is made from it.
    bossWreck->Update(0.0f);
    // The debris gets a plain pointer. bossWreck keeps ownership and, declared before debris in
    // the class, is destroyed after it.
    debris = std::make_unique<Debris>(bossWreck.get());
    debris->SetPosition(position);
    debris->SetRotation(rotation);
    // Only removed, not deleted: the pose is still read from it after Reset, which adds it to the
    // world again.
    HavokEngine::Instance()->RemoveRigidBody(body);
    MessageServer* server = MessageServer::Instance();
    server->Send(MessageServer::BROADCAST, server->GetMessageId("boss car dead"), nullptr);
}

Clump* Truck::GetShownModel() const
{
    // A destroyed kind 4 shows model 3. The boss car's row names itself, as its debris is drawn
    // instead.
    return models[state == DESTROYED ? KINDS[type].destroyedModel : type].get();
}

void Truck::Render()
{
    if (!IsInDisplayRange(1.0f) || (statusFlags & VISIBLE) == 0)
        return;
    if (debris)
        debris->Render();
    else
        GetShownModel()->Render();
}

void Truck::SerializeOwnState(Serializer* serializer, BodyState& bodyState)
{
    serializer->Value("state", &state);
    serializer->Value("hitPoints", &hitPoints);
    SerializeDriveState(serializer);
    serializer->Value("isActive", &isActive);
    // Saved because it is eased over many updates and cannot be worked out again from the ground
    // below.
    serializer->Value("groundOrientation", &groundOrientation);
    bodyState.Serialize(serializer);
}

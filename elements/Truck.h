#pragma once

#include "elements/PathVehicle.h"
#include "engine/String.h"

#include <memory>
#include <vector>

class Clump;
class Debris;
class Voice3D;

// One of ten kinds of troop truck, field car or the boss car, driving its route and tilting with the ground;
// its waypoint commands make it wait, change speed or send a message. It burns out into a wreck; the boss car
// (kind 7) starts on "boss car" and breaks into debris, and then tells everybody "boss car dead".
class Truck : public PathVehicle
{
public:
    static constexpr int KIND_COUNT = 10;
    static constexpr int BOSS_CAR = 7;
    static constexpr float START_HIT_POINTS = 200.0f;

    enum Command { WAIT = 0, SET_SPEED = 1, MESSAGE = 2, COMMAND_COUNT };
    struct TruckCommand {
        int index = 0;
        int command = WAIT;
        float data = 0.0f;
        String message;
        String messageData;
        String recipient;
    };

    Truck();
    ~Truck() override;

    const char* GetClassName() const override { return "Truck"; }
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    void Reset() override;
    // Besides the shared ones: "bullet hit" (1 when it destroyed the truck), "damage" (1 when destroyed
    // afterwards) and "boss car".
    intptr_t OnMessage(int message, const void* data) override;

    void TakeDamage(float amount) override;
    // Kinds outside the table are refused. The body is built for the kind at the next settings read.
    void SetType(int kind);
    Debris* GetDebris() const { return debris.get(); }
    std::vector<TruckCommand>& GetCommands() { return commands; }
    // The model drawn now.
    Clump* GetShownModel() const;

private:
    void BuildBody() override;
    void RunCommandsAt(int waypoint) override;
    void SendMessage(const TruckCommand& command);
    void FollowGround();
    void RunVoices();
    void BreakIntoDebris();
    void ListOwnSettings(Serializer* serializer) override;
    void SerializeOwnState(Serializer* serializer, BodyState& bodyState) override;

    std::vector<TruckCommand> commands;
    Quaternion groundOrientation;
    std::unique_ptr<Clump> models[KIND_COUNT];
    std::unique_ptr<Clump> bossWreck;
    std::unique_ptr<Debris> debris;
    Voice3D* truckVoice = nullptr;
    Voice3D* carVoice = nullptr;
};

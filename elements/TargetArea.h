#pragma once

#include "elements/TargetAreaTrigger.h"
#include "engine/Color.h"
#include "engine/GameElement.h"

#include <vector>

// A vertical cylinder of the level's script: once a frame it compares the player's position with itself and
// sends the messages of the triggers whose type matches: Enter and Leave on the update of a crossing, Inside
// and Outside on every update while the state lasts. It shows itself only in the debug group "Target Area".
class TargetArea : public GameElement
{
public:
    static constexpr int MAX_TRIGGERS = 10000;

    TargetArea();
    ~TargetArea() override;
    TargetArea(const TargetArea&) = delete;
    TargetArea& operator=(const TargetArea&) = delete;

    const char* GetClassName() const override { return "TargetArea"; }
    // A count read below 0 or above MAX_TRIGGERS is reported and the triggers stay as they were.
    void Serialize(Serializer* serializer, const char* name) override;
    // With snap to ground the centre drops onto the first physics surface within 100 units above or below.
    void SetPosition(const Vector3& newPosition) override;
    void Render() override;
    void Update(float dt) override;
    // The status flags and whether the player was inside; reading resets first.
    void SerializeState(Serializer* serializer, const char* name) override;
    // "activate group" (the base) and "deactivate", which switches the area off. Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    std::vector<TargetAreaTrigger>& GetTriggers() { return triggers; }
    float GetRadius() const { return radius; }
    void SetRadius(float newRadius) { radius = newRadius; }
    void SetSnapToGround(bool snap) { snapToGround = snap; }
    bool IsPlayerInside() const { return isPlayerInside; }

private:
    bool PlayerInside();
    void Send(const TargetAreaTrigger& trigger);

    float radius = 5.0f;
    Color displayColor = Color(1.0f, 1.0f, 0.0f, 0.5f);
    bool snapToGround = true;
    std::vector<TargetAreaTrigger> triggers;
    bool isPlayerInside = false;
    int levelNumber = 0;
};

#pragma once

#include "engine/GameElement.h"

#include <vector>

class AnimatedClump;

// Scenery that moves by itself, such as a plane circling overhead: an animated model looping its animation at
// a fixed place, from construction on and through resets. It has no body and answers only "resetgame".
class BackgroundAnimation : public GameElement
{
public:
    BackgroundAnimation();
    ~BackgroundAnimation() override;
    BackgroundAnimation(const BackgroundAnimation&) = delete;
    BackgroundAnimation& operator=(const BackgroundAnimation&) = delete;

    const char* GetClassName() const override { return "BackgroundAnimation"; }
    // A type read outside the table is reported and the type stays.
    void Serialize(Serializer* serializer, const char* name) override;
    // Both also make the new pose the start pose.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    void Reset() override;
    // "resetgame" puts it back on its start pose; nothing else, not even "activate group". Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    int GetType() const { return type; }
    AnimatedClump* GetCurrentClump() const { return current; }

private:
    Vector3 startPosition;
    Quaternion startRotation;
    AnimatedClump* current = nullptr;
    std::vector<AnimatedClump*> clumps;
    int type = 0;
};

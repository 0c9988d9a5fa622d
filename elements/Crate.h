#pragma once

#include "elements/DestructibleProp.h"

class AnimatedClump;
class Clump;

// A crate of one of four kinds. The two wooden kinds burst when their hit points run out: an explosion,
// a heap of splinters that thins out within 0.3 s, and a body that leaves the world until the next reset.
// The metal crate stands fixed; the pallet moves but never breaks. Every kind raises dust where a bullet
// hits it. The crates share one model and one collision shape per kind and the splinter model.
class Crate : public DestructibleProp
{
public:
    static constexpr int KIND_COUNT = 4;
    static constexpr float START_HIT_POINTS = 25.0f;
    static constexpr float SPLINTER_SECONDS = 0.3f;

    Crate();
    ~Crate() override;
    Crate(const Crate&) = delete;
    Crate& operator=(const Crate&) = delete;

    const char* GetClassName() const override { return "Crate"; }
    // "Start Position", "Start Rotation" and "type"; reading makes the crate whole in the listed kind.
    void Serialize(Serializer* serializer, const char* name) override;
    // Both also make the new pose the start pose; a fixed crate already in the world stays where it is.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    // Whole again at the start pose with 25 hit points, its body back in the world; the flags stay.
    void Reset() override;
    // Reading resets first; a crate read burst stays out of the world and shows no splinters.
    void SerializeState(Serializer* serializer, const char* name) override;
    // Besides the start-pose messages, "bullet hit" and "damage". Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    // Replaces the body by one of the current kind, not yet in the world.
    void CreateBody();
    // Only the wooden kinds break, once per reset.
    void TakeDamage(float amount);

    int GetType() const { return type; }
    float GetSplinterTime() const { return splinterTime; }
    // The model drawn: the kind's shared model, the crate's own splinters, or null once they are gone.
    Clump* GetClump() const { return clump; }

private:
    bool Breaks() const;
    void DeleteSplinters();
    void RenderSplinters();

    int type = 0;
    Clump* clump = nullptr;
    AnimatedClump* splinters = nullptr; // owned; the clump while the splinters show
    float splinterTime = 0.0f;
};

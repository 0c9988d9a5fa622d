#pragma once

#include "engine/Color.h"
#include "engine/GameElement.h"

class AnimatedBillboard;
class Texture;

// One camera-facing billboard that level settings place beside the world: a burning fire that hurts the
// player standing in it (10 per second within its size), or a patch of fog that breathes, sways and
// drifts slowly. It listens to no messages.
class Fire : public GameElement
{
public:
    enum Type { FIRE = 0, FOG = 1 };

    Fire();
    ~Fire() override;
    Fire(const Fire&) = delete;
    Fire& operator=(const Fire&) = delete;

    const char* GetClassName() const override { return "Fire"; }
    // "Type", "Position", "Rotation", "Color", "Size", "Anim speed", "Blend Src", "Blend Dest"; the blends
    // are listed as combobox indexes, one below the renderer's numbers.
    void Serialize(Serializer* serializer, const char* name) override;
    // The billboard follows both.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;

    int GetType() const { return type; }
    float GetSize() const { return size; }
    int GetBlendSource() const { return blendSrc; }
    int GetBlendDestination() const { return blendDest; }
    AnimatedBillboard* GetBillboard() const { return billboard; }

private:
    void SetUpBillboard();
    void SetUpAnimation();
    void Sway(float dt);
    void BurnPlayer(float dt);

    int type = FIRE;
    Texture* fireTexture = nullptr;
    Texture* fogTexture = nullptr;
    float size = 1.0f;
    Color color = COLOR_WHITE;
    float animSpeed = 12.0f;
    int blendSrc = 5;
    int blendDest = 6;
    AnimatedBillboard* billboard = nullptr;
    float swayTime = 0.0f;
};

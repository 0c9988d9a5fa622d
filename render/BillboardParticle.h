#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "render/AnimatedBillboard.h"
#include "render/Particle.h"

// The billboard that draws a particle: the particle's factory also chooses its depth switches.
class ParticleBillboard : public AnimatedBillboard
{
public:
    void SetDepthTest(bool test, bool write)
    {
        zTest = test;
        zWrite = write;
    }
};

// A particle drawn as a camera-facing, animated billboard. It moves, turns, grows, steps through the cells
// of its texture sheet and blends from its start to its end colour over its life.
class BillboardParticle : public Particle
{
public:
    // A particle dies on reaching this frame, whatever its sheet holds.
    static constexpr float LAST_FRAME = 16.0f;

    const char* GetClassName() const override { return "BillboardParticle"; }
    // Hands the pose, size, turn, colour and cell to the billboard.
    void Update(float dt) override;
    void Render() override;

    bool Advance(float dt) override;
    // A life time that is not positive ends the particle at its first advance.
    void SetLifeTime(float lifeTime) override;
    void SetVelocity(const Vector3& newVelocity) override { velocity = newVelocity; }
    void SetAcceleration(const Vector3& newAcceleration) override { acceleration = newAcceleration; }
    void SetAngle(float newAngle) override { angle = newAngle; }
    void SetDeltaAngle(float newDeltaAngle) override { deltaAngle = newDeltaAngle; }
    void SetSize(float newSize) override { size = newSize; }
    void SetDeltaSize(float newDeltaSize) override { deltaSize = newDeltaSize; }
    void SetFrame(float newFrame) override { frame = newFrame; }
    void SetAnimSpeed(float newAnimSpeed) override { animSpeed = newAnimSpeed; }
    void SetStartColor(const Color& color) override { startColor = color; }
    void SetEndColor(const Color& color) override { endColor = color; }
    void SetAlpha(float alpha) override { currentColor.a = alpha; }
    float GetAlpha() override { return currentColor.a; }
    float GetLifeTime() override { return lifeTime; }
    float GetLifeLeft() override { return lifeLeft; }
    Vector3* GetVelocity() override { return &velocity; }

    const Color& GetColor() const { return currentColor; }
    float GetFrame() const { return frame; }
    float GetAngle() const { return angle; }
    float GetSize() const { return size; }
    ParticleBillboard& GetBillboard() { return billboard; }

private:
    float lifeTime = 0.0f;
    float lifeLeft = 0.0f;
    Vector3 velocity;
    Vector3 acceleration;
    float angle = 0.0f;
    float deltaAngle = 0.0f;
    float size = 0.0f;
    float deltaSize = 0.0f;
    float frame = 0.0f;
    float animSpeed = 0.0f;
    Color currentColor = COLOR_WHITE;
    Color startColor = COLOR_WHITE;
    Color endColor = COLOR_WHITE;
    float reciprocalLifeTime = 0.0f;
    float lifeFraction = 0.0f;
    ParticleBillboard billboard;
};

#pragma once

#include "engine/Color.h"
#include "engine/RenderObject.h"

class Vector3;

// One live particle of a ParticleSystem. Its Update refreshes whatever draws it; Advance moves it on.
class Particle : public RenderObject
{
public:
    // Moves the particle on by dt; true when it has died.
    virtual bool Advance(float dt) = 0;
    virtual void SetLifeTime(float lifeTime) = 0;
    virtual void SetVelocity(const Vector3& velocity) = 0;
    virtual void SetAcceleration(const Vector3& acceleration) = 0;
    virtual void SetAngle(float angle) = 0;
    virtual void SetDeltaAngle(float deltaAngle) = 0;
    virtual void SetSize(float size) = 0;
    virtual void SetDeltaSize(float deltaSize) = 0;
    virtual void SetFrame(float frame) = 0;
    virtual void SetAnimSpeed(float animSpeed) = 0;
    virtual void SetStartColor(const Color& color) = 0;
    virtual void SetEndColor(const Color& color) = 0;
    // The current colour's alpha, which the next Advance computes anew.
    virtual void SetAlpha(float alpha) = 0;
    virtual float GetAlpha() = 0;
    virtual float GetLifeTime() = 0;
    virtual float GetLifeLeft() = 0;
    virtual Vector3* GetVelocity() = 0;
};

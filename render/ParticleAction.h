#pragma once

#include "engine/Object.h"
#include "engine/Vector3.h"

class Particle;

// Changes a live particle every frame, after the particle's own advance. The type number names the kind in
// settings text and in the particle system's comboboxes.
class ParticleAction : public Object
{
public:
    // Always false: no action ends a particle.
    virtual bool Apply(Particle* particle, float dt) = 0;
    int GetType() const { return type; }

protected:
    explicit ParticleAction(int type) : type(type) {}

private:
    int type;
};

// Alpha 0 and 1 in turn, switching blink speed times per second of life left.
class ParticleActionBlink : public ParticleAction
{
public:
    static constexpr int TYPE = 0;

    ParticleActionBlink() : ParticleAction(TYPE) {}
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ParticleActionBlink"; }
    bool Apply(Particle* particle, float dt) override;

    float blinkSpeed = 0.0f;
};

// Scales alpha up from 0 over the first time seconds of life.
class ParticleActionFadeIn : public ParticleAction
{
public:
    static constexpr int TYPE = 1;

    ParticleActionFadeIn() : ParticleAction(TYPE) {}
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ParticleActionFadeIn"; }
    bool Apply(Particle* particle, float dt) override;

    float time = 0.0f;
};

// Scales alpha down to 0 over the last time seconds of life.
class ParticleActionFadeOut : public ParticleAction
{
public:
    static constexpr int TYPE = 2;

    ParticleActionFadeOut() : ParticleAction(TYPE) {}
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ParticleActionFadeOut"; }
    bool Apply(Particle* particle, float dt) override;

    float time = 0.0f;
};

// Blows particles above the start height along the wind.
class ParticleActionHeightWind : public ParticleAction
{
public:
    static constexpr int TYPE = 3;

    ParticleActionHeightWind() : ParticleAction(TYPE) {}
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ParticleActionHeightWind"; }
    bool Apply(Particle* particle, float dt) override;

    float startHeight = 5.0f;
    Vector3 windSpeed{5.0f, 0.0f, 0.0f};
};

constexpr int PARTICLE_ACTION_TYPE_COUNT = 4;

// A new action of the type with its defaults; an unknown type is reported and gives null.
ParticleAction* ParticleActionFactory(int type);
// "Blink", "Fade In", "Fade Out", "Height Wind"; an empty name for an unknown type.
const char* GetParticleActionName(int type);

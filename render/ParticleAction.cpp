/*
 * Implements the particle actions and looks them up by type number. The blink and the fades touch
 * only alpha, which the particle's advance has just computed afresh, so their scaling does not
 * build up from frame to frame; the wind's shifts of the position do. The fades multiply the alpha
 * they find and so combine, while a running blink overwrites it and cancels a fade applied before
 * it.
 */
#include "render/ParticleAction.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "render/Particle.h"

#include <cmath>

namespace
{

// Indexed by each class's TYPE, so the order must follow those numbers.
const char* const ACTION_NAMES[PARTICLE_ACTION_TYPE_COUNT] = {"Blink", "Fade In", "Fade Out", "Height Wind"};

} // namespace

void ParticleActionBlink::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Blink", name);
    serializer->Value("blink speed", &blinkSpeed);
    serializer->EndSection();
}

bool ParticleActionBlink::Apply(Particle* particle, float /*dt*/)
{
    if (blinkSpeed > 0.0f) {
        // Counted in floats, so that no speed from a settings file overflows an integer.
        float step = std::trunc(particle->GetLifeLeft() * blinkSpeed);
        // Even steps show the particle: at speed 4, 0.6 left gives step 2 and alpha 1, 0.3 left
        // gives step 1 and alpha 0.
        particle->SetAlpha(std::fmod(step, 2.0f) != 0.0f ? 0.0f : 1.0f);
    }
    return false;
}

void ParticleActionFadeIn::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Fade In", name);
    serializer->Value("time", &time);
    serializer->EndSection();
}

bool ParticleActionFadeIn::Apply(Particle* particle, float /*dt*/)
{
    float age = particle->GetLifeTime() - particle->GetLifeLeft();
    // With time 2, age 0.5 and alpha 0.8 this gives 0.2. A time of 0 skips the division from age 0
    // on.
    if (age < time)
        particle->SetAlpha(particle->GetAlpha() * age / time);
    return false;
}

void ParticleActionFadeOut::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Fade Out", name);
    serializer->Value("time", &time);
    serializer->EndSection();
}

bool ParticleActionFadeOut::Apply(Particle* particle, float /*dt*/)
{
    float lifeLeft = particle->GetLifeLeft();
    // Measured from the end of life, so a particle that lives shorter than time starts already
    // dimmed.
    if (lifeLeft < time)
        particle->SetAlpha(particle->GetAlpha() * lifeLeft / time);
    return false;
}

void ParticleActionHeightWind::Serialize(Serializer* serializer, const char* name)
{
    // Settings files name this section after the fade-out action.
    serializer->BeginSection("Fade Out", name);
    serializer->Value("Start height", &startHeight);
    serializer->Value("Wind speed", &windSpeed);
    serializer->EndSection();
}

bool ParticleActionHeightWind::Apply(Particle* particle, float dt)
{
    Vector3 position = *particle->GetPosition();
    // Shifts the position and leaves the velocity as it was: dt 0.1 with the default wind adds 0.5
    // to x.
    if (position.y > startHeight)
        particle->SetPosition(position + windSpeed * dt);
    return false;
}

// The caller owns the result.
ParticleAction* ParticleActionFactory(int type)
{
    switch (type) {
    case ParticleActionBlink::TYPE:
        return new ParticleActionBlink;
    case ParticleActionFadeIn::TYPE:
        return new ParticleActionFadeIn;
    case ParticleActionFadeOut::TYPE:
        return new ParticleActionFadeOut;
    case ParticleActionHeightWind::TYPE:
        return new ParticleActionHeightWind;
    default:
        DebugError("ParticleActionFactory: illegale type (%d)\n", type);
        return nullptr;
    }
}

const char* GetParticleActionName(int type)
{
    if (type < 0 || type >= PARTICLE_ACTION_TYPE_COUNT)
        return "";
    return ACTION_NAMES[type];
}

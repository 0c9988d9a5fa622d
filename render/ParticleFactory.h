#pragma once

#include "engine/Object.h"

class Particle;

// Makes and releases the particles of a ParticleSystem.
class ParticleFactory : public Object
{
public:
    virtual Particle* Create() = 0;
    // Deletes the particle; nothing for null.
    virtual void Release(Particle* particle);
};

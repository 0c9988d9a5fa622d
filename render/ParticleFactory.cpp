/*
 * By default a particle is released with delete, so Create must use new unless Release is
 * overridden too.
 */
#include "render/ParticleFactory.h"

#include "render/Particle.h"

void ParticleFactory::Release(Particle* particle)
{
    delete particle;
}

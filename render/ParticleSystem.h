#pragma once

#include "engine/Color.h"
#include "engine/RenderObject.h"
#include "engine/String.h"
#include "render/FloatEmitter.h"
#include "render/ParticleAction.h"
#include "render/VectorEmitter.h"

#include <memory>
#include <vector>

class Particle;
class ParticleFactory;

// Emits particles at a steady rate from its own position and rotation, moves them on, applies its actions
// to each live particle every frame and draws them. Every starting value of a particle comes from an
// emitter, so each can be constant or randomised. Without a factory nothing is emitted.
class ParticleSystem : public RenderObject
{
public:
    ParticleSystem() = default;
    // Releases the live particles through the factory, which must therefore outlive the system.
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ParticleSystem"; }
    // Emits what the elapsed time owes, then advances every particle, releasing the dead ones.
    void Update(float dt) override;
    // The live particles in emission order, unsorted.
    void Render() override;

    // One particle while fewer than max particles live; false when none was made.
    bool Emit();
    // Releases every live particle; particles owed by the emission rate stay owed.
    void Reset();

    // Not owned. The live particles of the previous factory are released through it first.
    void SetFactory(ParticleFactory* newFactory);

    // A negative count is reported and taken as 0.
    void SetMaxParticles(int count);
    int GetMaxParticles() const { return maxParticles; }
    // Particles per second.
    void SetEmitterSpeed(float speed) { emitterSpeed = speed; }
    float GetEmitterSpeed() const { return emitterSpeed; }
    void SetColors(const Color& start, const Color& end);
    int GetLiveCount() const { return int(particles.size()); }
    const std::vector<Particle*>& GetParticles() const { return particles; }

    GenericVectorEmitter& GetPositionEmitter() { return positionEmitter; }
    GenericVectorEmitter& GetVelocityEmitter() { return velocityEmitter; }
    GenericVectorEmitter& GetAccelerationEmitter() { return accelerationEmitter; }
    GenericFloatEmitter& GetAngleEmitter() { return angleEmitter; }
    GenericFloatEmitter& GetDeltaAngleEmitter() { return deltaAngleEmitter; }
    GenericFloatEmitter& GetSizeEmitter() { return sizeEmitter; }
    GenericFloatEmitter& GetDeltaSizeEmitter() { return deltaSizeEmitter; }
    GenericFloatEmitter& GetLifeTimeEmitter() { return lifeTimeEmitter; }

    // Takes ownership; null is ignored. Actions apply in the order they were added.
    void AddAction(ParticleAction* action);
    int GetActionCount() const { return int(actions.size()); }
    ParticleAction* GetAction(int index) const;

private:
    // Cuts the list from its end or fills it up with blink actions.
    void ResizeActions(int count);
    void SerializeActions(Serializer* serializer);
    void CreateAction(Serializer* serializer, int type);
    void DeleteAction(Serializer* serializer, int index);

    float emissionAccumulator = 0.0f;
    float emitterSpeed = 1.0f;
    int maxParticles = 10;
    Color startColor = COLOR_WHITE;
    Color endColor = COLOR_WHITE;
    GenericVectorEmitter positionEmitter;
    GenericVectorEmitter velocityEmitter;
    GenericVectorEmitter accelerationEmitter;
    GenericFloatEmitter angleEmitter;
    GenericFloatEmitter deltaAngleEmitter;
    GenericFloatEmitter sizeEmitter;
    GenericFloatEmitter deltaSizeEmitter;
    GenericFloatEmitter animSpeedEmitter;
    GenericFloatEmitter lifeTimeEmitter;
    std::vector<std::unique_ptr<ParticleAction>> actions;
    ParticleFactory* factory = nullptr;
    std::vector<Particle*> particles;
    // The editor keeps the combobox texts while the dialog shows them.
    String newActionList;
    String deleteActionList;
};

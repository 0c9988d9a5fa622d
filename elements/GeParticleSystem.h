#pragma once

#include "engine/GameElement.h"

class BillboardParticleFactory;
class ParticleSystem;
class Texture;

// A particle system of billboards that level settings place (smoke from a chimney). It shows nothing until
// its settings have loaded a particle picture; it runs only while in display range and draws only when
// visible. It lives beside the world and listens to no messages.
class GeParticleSystem : public GameElement
{
public:
    GeParticleSystem();
    ~GeParticleSystem() override;
    GeParticleSystem(const GeParticleSystem&) = delete;
    GeParticleSystem& operator=(const GeParticleSystem&) = delete;

    const char* GetClassName() const override { return "GeParticleSystem"; }
    // The element settings, "Base Position", "Base Rotation", "quality" and the particle system's listing;
    // reading places the system at the listed pose.
    void Serialize(Serializer* serializer, const char* name) override;
    // The particle system follows both; the position is also the one the settings list.
    void SetPosition(const Vector3& newPosition) override;
    // Moves the element and its system for this run only (smoke that goes with an aircraft): the settings keep
    // the position they were given.
    void Follow(const Vector3& newPosition);
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    // Every live particle goes back to the factory; the status flags stay.
    void Reset() override;

    ParticleSystem* GetSystem() const { return system; }
    Texture* GetTexture() const { return texture; }

private:
    Texture* texture = nullptr;
    BillboardParticleFactory* factory = nullptr;
    ParticleSystem* system = nullptr;
    Vector3 basePosition; // as the settings place it
    int quality = 0;      // listed and stored only
};

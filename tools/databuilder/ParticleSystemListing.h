#pragma once

#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/String.h"
#include "engine/Vector3.h"
#include "render/ParticleFactory.h"
#include "render/ParticleSystem.h"

// Lists the smoke picture as a billboard particle factory would; it makes no particles itself.
class SmokeFactoryListing : public ParticleFactory
{
public:
    static constexpr const char* PICTURE = "game\\Misc\\High\\Explosions\\rauch.bmp";
    static constexpr const char* MASK = "game\\Misc\\High\\Explosions\\rauch_alpha.bmp";

    const char* GetClassName() const override { return "BillboardParticleFactory"; }
    void Serialize(Serializer* serializer, const char* name) override;
    Particle* Create() override { return nullptr; }
};

// Lists a "GeParticleSystem" element the way the element does: a particle system of billboards drawn with
// the smoke picture, which the play state creates from its class line. It starts as a thin smoke rising
// slowly; a builder shapes `system` for other kinds.
class ParticleSystemListing : public Object
{
public:
    explicit ParticleSystemListing(const Vector3& at);
    const char* GetClassName() const override { return "GeParticleSystem"; }
    void Serialize(Serializer* serializer, const char* name) override;

    Vector3 position;
    Quaternion rotation;
    bool enabled = true;
    bool visible = true;
    int group = 0;
    int displayDistance = 0;
    int quality = 2;
    SmokeFactoryListing factory;
    ParticleSystem system;
};

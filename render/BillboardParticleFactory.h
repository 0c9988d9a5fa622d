#pragma once

#include "render/ParticleFactory.h"

class Texture;

// Makes BillboardParticles that show one texture sheet with the factory's blend and depth switches.
class BillboardParticleFactory : public ParticleFactory
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "BillboardParticleFactory"; }

    // The texture is not owned. Blends are gfx::Blend codes; the sheet holds rows times columns frames.
    // Depth test on, depth write off.
    void Init(Texture* newTexture, int newSourceBlend, int newDestinationBlend, int newRows, int newColumns);
    Particle* Create() override;

    Texture* GetTexture() const { return texture; }

private:
    // Counts below 1 from settings are reported and taken as 1.
    static void CheckCount(const char* name, int& count);

    Texture* texture = nullptr;
    int sourceBlend = 5;      // source alpha
    int destinationBlend = 6; // inverse source alpha
    bool zWrite = false;
    bool zTest = true;
    int rows = 1;
    int columns = 1;
    int framesCount = 1;
};

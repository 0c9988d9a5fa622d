#pragma once

#include "render/Action.h"

class Clump;

// Animates a water surface: moves the vertices of a clump up and down in a travelling wave and sets their
// prelit alpha from the same wave, so that crests are more opaque than troughs. The wave time and the
// water's base height are shared by every lake in the process and never reset, so that a lake looks the
// same in every level it appears in.
class LakeAction : public Action
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "LakeAction"; }

    // True for a Clump only.
    bool Accepts(Object* object) override;
    bool Attach(Object* object) override;
    // Advances the wave by a sixtieth of a second, whatever the frame time, and rewrites every vertex.
    bool Apply() override;

    Clump* GetTarget() const { return target; }
    static float GetWaveTime();
    // The y of the first vertex of the first geometry any lake animated; 0 before that.
    static float GetBaseHeight();

private:
    // The wave at a vertex, from -1 to 1.
    float Wave(float x, float z, float time) const;
    // A factor of 0 read from settings is reported, and the previous factor kept.
    static void CheckFactor(const char* name, float& factor, float previous);

    Clump* target = nullptr;
    float factorX = 0.3f;
    float factorZ = 0.15f;
    float waveHeight = 0.2f;
    float alphaMin = 120.0f;
    float alphaMax = 240.0f;
};

/*
 * Moves a clump's vertices and their alpha with one wave function. Attach keeps the clump, and
 * each Apply advances the shared time and rewrites the height and alpha in every geometry that has
 * vertices. The wave depends only on x, z and time, so the heights written earlier don't feed back
 * into it.
 */
#include "render/LakeAction.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Serializer.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Geometry.h"
#include "render/Clump.h"

#include <cmath>
#include <vector>

namespace
{

FactoryRegistrar<ActionFactory, LakeAction> registrar("LakeAction");

constexpr float WAVE_STEP = 1.0f / 60.0f;

float waveTime = 0.0f;
float baseHeight = 0.0f;
bool baseHeightTaken = false;

// Replaces the top byte and leaves the three colour bytes alone.
uint32_t WithAlpha(uint32_t argb, float alpha)
{
    // Held to a byte; a NaN from a broken wave becomes transparent rather than an undefined conversion.
    int byte = alpha >= 0.0f ? (alpha < 255.0f ? int(alpha) : 255) : 0;
    return (argb & 0x00FFFFFFu) | (uint32_t(byte) << 24);
}

} // namespace

void LakeAction::Serialize(Serializer* serializer, const char* name)
{
    // Kept because the serializer may overwrite the factors in place, and CheckFactor needs the
    // old value to fall back on.
    float previousX = factorX;
    float previousZ = factorZ;
    serializer->BeginSection("LakeAction", name);
    serializer->Value("factor x", &factorX);
    serializer->Value("factor Z", &factorZ);
    serializer->Value("waveHeight", &waveHeight);
    serializer->Value("alpha min", &alphaMin);
    serializer->Value("alpha max", &alphaMax);
    serializer->EndSection();
    CheckFactor("factor x", factorX, previousX);
    CheckFactor("factor Z", factorZ, previousZ);
}

void LakeAction::CheckFactor(const char* name, float& factor, float previous)
{
    if (factor != 0.0f)
        return;
    DebugWarning("LakeAction: \"%s\" 0 would divide by zero, %f is kept\n", name, previous);
    factor = previous;
}

bool LakeAction::Accepts(Object* object)
{
    return dynamic_cast<Clump*>(object) != nullptr;
}

bool LakeAction::Attach(Object* object)
{
    target = dynamic_cast<Clump*>(object);
    return true;
}

bool LakeAction::Apply()
{
    // Time advances before the target check, so it also runs while no clump is attached.
    waveTime += WAVE_STEP;
    if (!target)
        return true;
    std::vector<gfx::Atomic*> atomics;
    target->GetAtomics(atomics);
    for (gfx::Atomic* atomic : atomics) {
        gfx::Geometry* geometry = atomic->GetGeometry();
        if (!geometry || geometry->vertices.empty())
            continue;
        gfx::Vertex3D* vertices = geometry->Lock();
        if (!baseHeightTaken) {
            // Taken before the loop below overwrites the heights, and only once, since later
            // values would already contain a wave.
            baseHeight = vertices[0].position.y;
            baseHeightTaken = true;
        }
        for (size_t i = 0; i < geometry->vertices.size(); i++) {
            gfx::Vertex3D& vertex = vertices[i];
            float wave = Wave(vertex.position.x, vertex.position.z, waveTime);
            vertex.position.y = wave * waveHeight + baseHeight;
            // A trough (-1) gets alphaMax - alphaMin and a crest (1) gets alphaMax: 120 and 240
            // with the defaults.
            vertex.colour = WithAlpha(vertex.colour, (wave + 1.0f) * 0.5f * alphaMin + (alphaMax - alphaMin));
        }
        geometry->Unlock();
    }
    return true;
}

float LakeAction::Wave(float x, float z, float time) const
{
    // The factors stretch the wave: one period spans 2 pi times the factor, about 1.9 units in x
    // at 0.3. They are divisors, hence the check for 0 in Serialize.
    return std::sin(z / factorZ + time) * std::sin(x / factorX + time);
}

float LakeAction::GetWaveTime()
{
    return waveTime;
}

float LakeAction::GetBaseHeight()
{
    return baseHeight;
}

/*
 * Gives each suitable material of a model a frame owned here and takes it back on release or
 * destruction. The two lists run in parallel, so entry i of one belongs to entry i of the other.
 * Attaching again adds to what is held.
 */
#include "game/EnvironmentFrames.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Material.h"
#include "render/Clump.h"

EnvironmentFrames::EnvironmentFrames() = default;

EnvironmentFrames::~EnvironmentFrames()
{
    Release();
}

void EnvironmentFrames::Attach(Clump* model)
{
    std::vector<gfx::Atomic*> atomics;
    if (model)
        model->GetAtomics(atomics);
    for (gfx::Atomic* atomic : atomics) {
        if (!atomic->GetMaterialEffects() || !atomic->GetGeometry())
            continue;
        for (gfx::Material* material : atomic->GetGeometry()->GetMaterials()) {
            if (!material->GetTexture() || (int(material->GetEffect()) & int(gfx::MaterialEffect::EnvironmentMap)) == 0)
                continue;
            // The material gets a bare pointer; the frame lives on the heap, so it stays put when
            // the list grows.
            frames.push_back(std::make_unique<gfx::Frame>());
            material->SetEnvironmentFrame(frames.back().get());
            materials.push_back(material);
        }
    }
}

void EnvironmentFrames::Release()
{
    // Materials forget their frames before the frames are destroyed, or they would keep dangling
    // pointers.
    for (size_t i = 0; i < materials.size(); i++)
        if (materials[i]->GetEnvironmentFrame() == frames[i].get())
            materials[i]->SetEnvironmentFrame(nullptr);
    materials.clear();
    frames.clear();
}

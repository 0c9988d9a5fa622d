/*
 * Moves a tank's tracks by shifting the texture of one of the hull's materials. Attach gives that
 * material the address of the transform held here, SetOffset rewrites the transform, and Detach
 * takes the address back, which has to happen before this object goes.
 */
#include "game/TrackScroll.h"

#include "engine/Debug.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Material.h"
#include "render/Clump.h"

#include <vector>

TrackScroll::~TrackScroll()
{
    Detach();
}

bool TrackScroll::Attach(Clump* hull)
{
    // Releasing the old material first also leaves material null when the new hull is refused
    // below.
    Detach();
    std::vector<gfx::Material*> textured;
    if (gfx::Clump* model = hull->GetRwClump())
        for (gfx::Atomic* atomic : model->GetAtomics())
            for (gfx::Material* candidate : atomic->GetGeometry()->GetMaterials())
                if (candidate->GetTexture())
                    textured.push_back(candidate);
    // TRACK_MATERIAL counts textured materials only, in the order the atomics and their geometries
    // list them.
    if (int(textured.size()) <= TRACK_MATERIAL) {
        DebugWarning("<%s> has %d textured materials: its tracks do not move\n", hull->GetFileName().c_str(),
                     int(textured.size()));
        return false;
    }
    material = textured[TRACK_MATERIAL];
    transform = gfx::Matrix();
    material->SetUvTransform(&transform);
    return true;
}

void TrackScroll::Detach()
{
    if (material)
        material->SetUvTransform(nullptr);
    material = nullptr;
}

void TrackScroll::SetOffset(float u)
{
    transform = gfx::Matrix::Translation({u, 0.0f, 0.0f});
}

#pragma once

#include "platform/gfx/Animation.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Material.h"

#include <memory>
#include <vector>

// Scene pieces for the kit's tests.
namespace gfxtest
{

// Four vertices of a square facing the camera (normal towards -z) at depth z, half size s, centred on x.
std::vector<gfx::Vertex3D> Square(float z, float s, uint32_t prelit, float x = 0.0f);
std::vector<gfx::GeometryTriangle> SquareTriangles(uint16_t first = 0);
gfx::Material* PlainMaterial(gfx::Rgba colour = {255, 255, 255, 255});
// An atomic of the square's vertices in a plain material, placed by a frame at the point under the clump's root.
void AddSquareAtomic(gfx::Clump& clump, const gfx::Vector& at, std::vector<gfx::Vertex3D> vertices,
                     gfx::Rgba colour = {255, 255, 255, 255});

// A white bar from (0, 0, 5) up to (0, 2, 5): the lower two rows follow bone 0 at (0, 0, 5), the top
// row bone 1 one unit above it. The root frame carries the atomic, bone 0 the hierarchy.
std::unique_ptr<gfx::Clump> SkinnedBar();
// Puts a loaded bar into its bind pose, the way a model is prepared after loading.
gfx::Hierarchy* Prepare(gfx::Clump& clump);
// Bone 1 turns from straight to 90 degrees about z over one second.
gfx::Animation Bend();

constexpr int SKELETON_FLAGS =
    gfx::Hierarchy::LOCAL_SPACE | gfx::Hierarchy::UPDATE_MODELLING | gfx::Hierarchy::UPDATE_WORLD;

} // namespace gfxtest

#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/World.h"

#include <vector>

// Inside the kit: the large triangles of a sector that hide what lies behind them, found when the sector is added.
namespace gfx::SectorOccluders
{

// A large triangle and the block it lies in.
struct Candidate {
    int block;
    SectorOccluder occluder;
};

// Whether the triangle is large enough to hide what lies behind it.
bool IsLarge(const Vector& a, const Vector& b, const Vector& c);
// Pairs of triangles of one run that make a flat convex quad become one occluder, in the block of the first,
// which covers the cells along their shared edge that neither covers whole. Each triangle joins the first later
// one that fits.
std::vector<Candidate> JoinQuads(const std::vector<Vertex3D>& vertices, const std::vector<Candidate>& triangles);

} // namespace gfx::SectorOccluders

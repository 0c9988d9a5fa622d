#pragma once

#include "platform/gfx/Immediate.h"

class Vector3;

// A closed sphere of 20 meridians and 10 rings in one program-wide buffer, drawn as a translucent,
// untextured triangle list: the rain's cloud and the cloud layer of the parachute descent.
namespace TranslucentSphere
{

constexpr int VERTEX_COUNT = 200;
constexpr int INDEX_COUNT = 1200;

// Fills the buffer with the sphere's points around the centre; vertex i x 10 + j lies on meridian i
// (i x 18 degrees) and ring j (j x 20 degrees from the top). The caller colours them.
gfx::Vertex3D* Place(const Vector3& centre, float radius);
// Gouraud, source alpha over inverse source alpha, vertex alpha, no culling, no depth writing, depth
// testing as asked; every state is put back afterwards.
void Draw(bool depthTest);

} // namespace TranslucentSphere

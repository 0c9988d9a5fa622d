#pragma once

#include "platform/gfx/Matrix.h"

#include <cstdint>

namespace gfx
{

enum class Primitive { LineList = 1, TriangleList = 2 };

// A screen-space vertex: pixels from the top-left, screen z from 0 (near) to 1 (far), reciprocal w,
// colour packed as ARGB (see PackArgb) and texture coordinates.
struct Vertex2D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// A world-space vertex: nine 32-bit words.
struct Vertex3D {
    Vector position;
    Vector normal;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(Vertex2D) == 28 && sizeof(Vertex3D) == 36, "vertex layouts are fixed");

// Immediate-mode drawing with the current render states into the camera whose update is running.
// Indices are 16-bit and must stay below the vertex count. Texturing follows the texture-raster
// state; with vertex alpha off the colours' alpha counts as opaque. Fog applies to 3D only.
namespace Im2D
{

float GetNearScreenZ();
bool RenderPrimitive(Primitive primitive, const Vertex2D* vertices, int count);
bool RenderIndexedPrimitive(Primitive primitive, const Vertex2D* vertices, int count, const uint16_t* indices,
                            int indexCount);

// Test seam: sees the vertices of every 2D batch before it is drawn, while the batch's render states are set.
using Observer = void (*)(const Vertex2D* vertices, int count);
void SetObserver(Observer observer);

} // namespace Im2D

namespace Im3D
{

// Takes a copy of the vertices, placed by the matrix (none: world space) until End. The flags are
// reserved: vertices always carry position, colour and texture coordinates.
bool Transform(const Vertex3D* vertices, int count, const Matrix* matrix, int flags);
bool RenderPrimitive(Primitive primitive);
bool RenderIndexedPrimitive(Primitive primitive, const uint16_t* indices, int indexCount);
bool End();

} // namespace Im3D
} // namespace gfx

#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <vector>

namespace gfx
{

class Material;
class Stream;

// Inside the kit: the parts that world and clump chunks share. Readers check every count and index
// against what the chunk holds and log what is wrong.
namespace SceneStream
{

// Reads the texture through the image search path; a missing texture leaves the material
// untextured and sets ERROR_TEXTURES_MISSING.
Material* ReadMaterial(Stream& stream);
void WriteMaterial(Stream& stream, const Material& material);

// A vertex count (at most 65536), the vertices, a triangle count and the triangles; every vertex
// number below the vertex count and every material number below materialCount.
bool ReadMesh(Stream& stream, int materialCount, std::vector<Vertex3D>& vertices,
              std::vector<GeometryTriangle>& triangles);
void WriteMesh(Stream& stream, const std::vector<Vertex3D>& vertices, const std::vector<GeometryTriangle>& triangles);

// A count that must fit in what is left of the stream at the given bytes per element.
bool ReadCount(Stream& stream, size_t bytesEach, uint32_t& count);

} // namespace SceneStream
} // namespace gfx

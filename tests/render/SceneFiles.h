#pragma once

#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

namespace gfx
{
class Clump;
class Material;
} // namespace gfx

// Builders of small worlds and models for the renderer's tests, written through the kit.
namespace scene
{

// A square facing a camera that looks along +z, at depth z, covering x and y in [-size, size].
void AddQuad(std::vector<gfx::Vertex3D>& vertices, std::vector<gfx::GeometryTriangle>& triangles, float z, float size,
             const gfx::Rgba& prelit, int material = 0);
gfx::Material* NewMaterial(const std::string& textureName = "", const gfx::Rgba& colour = {255, 255, 255, 255});

// A world of one sector holding such a quad, drawn with a white material of the texture.
void WriteQuadWorld(const char* fileName, float z, float size, const gfx::Rgba& prelit,
                    const std::string& textureName = "");
// A model of one atomic per vertex list, each a triangle fan over its vertices, all on the root frame.
gfx::Clump* FanClump(const std::vector<std::vector<gfx::Vector>>& parts);

} // namespace scene

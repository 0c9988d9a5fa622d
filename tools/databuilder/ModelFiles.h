#pragma once

#include "engine/String.h"
#include "platform/gfx/Vector.h"

class GameDirectory;
class Mesh;

namespace gfx
{
class Animation;
class Clump;
class Geometry;
class Material;
class World;
} // namespace gfx

// Models, worlds and animations go into the archive through the graphics kit's own stream writers.
bool WriteClump(GameDirectory& directory, const String& name, const gfx::Clump& clump);
bool WriteWorld(GameDirectory& directory, const String& name, const gfx::World& world);
bool WriteAnimation(GameDirectory& directory, const String& name, const gfx::Animation& animation);

// A white, fully lit material on the texture file (none: untextured), optionally masked.
gfx::Material* TexturedMaterial(const String& texture, const String& mask = "",
                                gfx::Rgba colour = {255, 255, 255, 255});
// The same on the texture, reflecting the environment picture by the coefficient; the atomic that draws it
// needs its material effects on.
gfx::Material* ReflectingMaterial(const String& texture, const String& environment, float coefficient);
// The mesh's vertices and triangles as a geometry with the materials (taken over), ready to draw.
gfx::Geometry* GeometryOf(const Mesh& mesh, std::initializer_list<gfx::Material*> materials);
// A model of one atomic on its root frame.
gfx::Clump* SingleAtomicClump(gfx::Geometry* geometry);

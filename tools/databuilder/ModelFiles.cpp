/*
 * Connects built models to the game directory and makes the objects they consist of. The writers
 * pass AddWritten a callback that saves the object to whatever path it is given. The makers return
 * raw pointers that move upwards: materials into a geometry, the geometry into a clump, which the
 * caller then holds.
 */
#include "tools/databuilder/ModelFiles.h"

#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/World.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Mesh.h"

bool WriteClump(GameDirectory& directory, const String& name, const gfx::Clump& clump)
{
    return directory.AddWritten(name, [&clump](const char* path) { return clump.WriteFile(path); });
}

bool WriteWorld(GameDirectory& directory, const String& name, const gfx::World& world)
{
    return directory.AddWritten(name, [&world](const char* path) { return world.WriteFile(path); });
}

bool WriteAnimation(GameDirectory& directory, const String& name, const gfx::Animation& animation)
{
    return directory.AddWritten(name, [&animation](const char* path) { return animation.Write(path); });
}

gfx::Material* TexturedMaterial(const String& texture, const String& mask, gfx::Rgba colour)
{
    gfx::Material* material = new gfx::Material();
    material->colour = colour;
    material->surface = {1.0f, 0.0f, 1.0f};
    material->textureName = texture;
    material->maskName = mask;
    return material;
}

gfx::Material* ReflectingMaterial(const String& texture, const String& environment, float coefficient)
{
    // Leaves mask and colour at their defaults, so a reflecting material starts out white and
    // unmasked.
    gfx::Material* material = TexturedMaterial(texture);
    // No environment texture is passed, just the coefficient; the picture is recorded by name on
    // the next line.
    material->SetEnvironmentMap(nullptr, coefficient);
    material->environmentName = environment;
    return material;
}

// Triangles refer to materials by number, so the list must follow the numbers used while the mesh
// was built: Mesh::material 0 means the first entry. The mesh is copied and can be reused.
gfx::Geometry* GeometryOf(const Mesh& mesh, std::initializer_list<gfx::Material*> materials)
{
    gfx::Geometry* geometry = new gfx::Geometry();
    geometry->vertices = mesh.vertices;
    geometry->triangles = mesh.triangles;
    for (gfx::Material* material : materials)
        geometry->AddMaterial(material);
    // Comes after vertices, triangles and materials are all in place.
    geometry->Unlock();
    return geometry;
}

gfx::Clump* SingleAtomicClump(gfx::Geometry* geometry)
{
    gfx::Clump* clump = new gfx::Clump();
    // The frame has to be set first, since the atomic is attached to it through GetFrame.
    clump->SetFrame(new gfx::Frame());
    clump->AddAtomic(new gfx::Atomic(clump->GetFrame(), geometry));
    // Gives up the creator's reference once the atomic has the geometry; callers must not release
    // it again.
    geometry->Release();
    return clump;
}

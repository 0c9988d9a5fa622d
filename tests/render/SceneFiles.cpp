/*
 * Builds small quads, worlds and fan models for tests to draw. A quad is appended to vertex and
 * triangle lists, which WriteQuadWorld puts into one sector and saves to a file. FanClump keeps
 * its model in memory and returns it to the caller.
 */
#include "tests/render/SceneFiles.h"

#include "tests/platform/GfxSceneSupport.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/World.h"

#include <gtest/gtest.h>

namespace scene
{

void AddQuad(std::vector<gfx::Vertex3D>& vertices, std::vector<gfx::GeometryTriangle>& triangles, float z, float size,
             const gfx::Rgba& prelit, int material)
{
    // The indices start at the current vertex count, so this must run before the new vertices are
    // appended. With 4 vertices already present the new triangles start at index 4. Indices are 16
    // bits wide, which limits the list to 65536 vertices.
    std::vector<gfx::GeometryTriangle> square = gfxtest::SquareTriangles(uint16_t(vertices.size()));
    for (gfx::GeometryTriangle& t : square) {
        t.material = uint16_t(material);
        triangles.push_back(t);
    }
    for (const gfx::Vertex3D& v : gfxtest::Square(z, size, gfx::PackArgb(prelit))) {
        vertices.push_back(v);
    }
}

gfx::Material* NewMaterial(const std::string& textureName, const gfx::Rgba& colour)
{
    gfx::Material* material = new gfx::Material();
    material->colour = colour;
    material->textureName = textureName;
    return material;
}

void WriteQuadWorld(const char* fileName, float z, float size, const gfx::Rgba& prelit, const std::string& textureName)
{
    // The quad is flat, so the box gets one unit of depth on either side: z 5 and size 2 give (-2,
    // -2, 4) to (2, 2, 6).
    gfx::World world({{-size, -size, z - 1.0f}, {size, size, z + 1.0f}});
    world.AddMaterial(NewMaterial(textureName));
    gfx::WorldSector sector;
    AddQuad(sector.vertices, sector.triangles, z, size, prelit);
    ASSERT_TRUE(world.AddSector(std::move(sector)));
    ASSERT_TRUE(world.WriteFile(fileName));
}

gfx::Clump* FanClump(const std::vector<std::vector<gfx::Vector>>& parts)
{
    gfx::Clump* clump = new gfx::Clump();
    gfx::Frame* root = new gfx::Frame();
    clump->SetFrame(root);
    for (const std::vector<gfx::Vector>& points : parts) {
        gfx::Geometry* geometry = new gfx::Geometry();
        geometry->AddMaterial(NewMaterial());
        for (const gfx::Vector& p : points) {
            gfx::Vertex3D v;
            v.position = p;
            v.normal = {0.0f, 0.0f, -1.0f};
            v.colour = 0xff000000;
            geometry->vertices.push_back(v);
        }
        // Five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4); fewer than three give no triangle.
        for (size_t i = 2; i < points.size(); ++i) {
            geometry->triangles.push_back({{0, uint16_t(i - 1), uint16_t(i)}, 0});
        }
        geometry->Unlock();
        clump->AddAtomic(new gfx::Atomic(root, geometry));
        // The local reference is dropped only after the atomic has been made with the geometry.
        geometry->Release();
    }
    return clump;
}

} // namespace scene

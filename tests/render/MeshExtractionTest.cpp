/*
 * Checks how the geometry of clumps and worlds is gathered into one mesh, once as vectors and once
 * as newly allocated arrays. Parts are appended in order, and each part's indices are raised by
 * the number of vertices before it. The models are written to files and loaded back first, and the
 * failure cases pin down what the outputs hold when a part or the whole mesh is empty.
 */
#include "tests/render/RenderTestSupport.h"
#include "tests/render/SceneFiles.h"

#include "platform/gfx/Clump.h"
#include "platform/gfx/World.h"
#include "render/Clump.h"
#include "render/MeshExtraction.h"
#include "render/World.h"

#include <memory>

namespace
{

using MeshExtractionTest = RenderTest;

void ExpectTriangle(const TriangleIndices& t, int a, int b, int c)
{
    EXPECT_EQ(t.a, a);
    EXPECT_EQ(t.b, b);
    EXPECT_EQ(t.c, c);
}

TEST_F(MeshExtractionTest, AClumpGivesItsAtomicsVerticesWithOffsetTriangles)
{
    // A fan of n points has n - 2 triangles, so 4 and 3 points give 7 vertices and 2 + 1
    // triangles.
    std::unique_ptr<gfx::Clump> model(
        scene::FanClump({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}}));
    ASSERT_TRUE(model->WriteFile("parts.dff"));
    Clump clump;
    ASSERT_TRUE(clump.LoadClump("parts.dff", ""));
    // The clump is moved by 10 so that vertices taken through the frame would differ from the
    // stored ones.
    clump.SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    clump.Update(0.0f);

    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    ASSERT_TRUE(GetClumpMesh(&clump, vertices, triangles));
    ASSERT_EQ(vertices.size(), 7u);
    ASSERT_EQ(triangles.size(), 3u);
    EXPECT_EQ(vertices[4].z, 2.0f);
    EXPECT_EQ(vertices[1].x, 1.0f) << "as stored, not placed by the frame";
    ExpectTriangle(triangles[1], 0, 2, 3);
    // The second atomic's triangle 0, 1, 2 is raised by the 4 vertices of the first.
    ExpectTriangle(triangles[2], 4, 5, 6);

    int vertexCount = 0;
    int triangleCount = 0;
    Vector3* vertexArray = nullptr;
    TriangleIndices* triangleArray = nullptr;
    ASSERT_TRUE(GetClumpMeshArrays(&clump, vertexCount, triangleCount, vertexArray, triangleArray));
    EXPECT_EQ(vertexCount, 7);
    EXPECT_EQ(triangleCount, 3);
    EXPECT_EQ(vertexArray[6].y, 1.0f);
    ExpectTriangle(triangleArray[2], 4, 5, 6);
    // The arrays come from new[] and belong to the caller.
    delete[] vertexArray;
    delete[] triangleArray;
}

TEST_F(MeshExtractionTest, AnEmptyAtomicStopsTheClumpWithZeroedArrays)
{
    std::unique_ptr<gfx::Clump> model(
        scene::FanClump({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}}));
    ASSERT_TRUE(model->WriteFile("gap.dff"));
    Clump clump;
    ASSERT_TRUE(clump.LoadClump("gap.dff", ""));
    int vertexCount = 0;
    int triangleCount = 0;
    Vector3* vertices = nullptr;
    TriangleIndices* triangles = nullptr;
    EXPECT_FALSE(GetClumpMeshArrays(&clump, vertexCount, triangleCount, vertices, triangles));
    // The arrays are sized for all atomics, 3 + 0 + 3 vertices, before copying starts. Copying
    // stops at the empty one, so the last three vertices and the second triangle stay zero.
    ASSERT_EQ(vertexCount, 6);
    EXPECT_EQ(vertices[1].x, 1.0f);
    EXPECT_EQ(vertices[4].x, 0.0f) << "beyond the empty atomic nothing is copied";
    ExpectTriangle(triangles[1], 0, 0, 0);
    // The arrays are allocated even though the call failed, so they must be freed here too.
    delete[] vertices;
    delete[] triangles;

    std::vector<Vector3> vertexList;
    std::vector<TriangleIndices> triangleList;
    EXPECT_FALSE(GetClumpMesh(&clump, vertexList, triangleList));
    // The vector form grows as it goes and therefore ends after the first atomic, with no zeroed
    // tail.
    EXPECT_EQ(vertexList.size(), 3u);
}

TEST_F(MeshExtractionTest, AWorldGivesItsSectorsInOrder)
{
    gfx::World kit({{-1, -1, 0}, {1, 1, 10}});
    kit.AddMaterial(scene::NewMaterial());
    // Each sector is a quad of 4 vertices and 2 triangles, and the differing depths tell which one
    // came first.
    for (float z : {2.0f, 8.0f}) {
        gfx::WorldSector sector;
        scene::AddQuad(sector.vertices, sector.triangles, z, 1.0f, {0, 0, 0, 255});
        ASSERT_TRUE(kit.AddSector(std::move(sector)));
    }
    ASSERT_TRUE(kit.WriteFile("two.bsp"));
    World world;
    ASSERT_TRUE(world.LoadWorld("two.bsp", ""));

    int vertexCount = 0;
    int triangleCount = 0;
    Vector3* vertices = nullptr;
    TriangleIndices* triangles = nullptr;
    ASSERT_TRUE(GetWorldMeshArrays(&world, vertexCount, triangleCount, vertices, triangles));
    EXPECT_EQ(vertexCount, 8);
    EXPECT_EQ(triangleCount, 4);
    EXPECT_EQ(vertices[4].z, 8.0f);
    ExpectTriangle(triangles[2], 4, 5, 6);
    delete[] vertices;
    delete[] triangles;
}

TEST_F(MeshExtractionTest, AWorldWithoutTrianglesGivesNothing)
{
    World world;
    ASSERT_TRUE(world.CreateWorld({{-1, -1, -1}, {1, 1, 1}}));
    // Starting at 5 shows that the array form resets the counts on failure, whereas the vector
    // form below leaves its list alone.
    int vertexCount = 5;
    int triangleCount = 5;
    Vector3* vertices = nullptr;
    TriangleIndices* triangles = nullptr;
    EXPECT_FALSE(GetWorldMeshArrays(&world, vertexCount, triangleCount, vertices, triangles));
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(triangles, nullptr);
    EXPECT_EQ(vertexCount, 0);
    std::vector<Vector3> vertexList(1);
    std::vector<TriangleIndices> triangleList;
    EXPECT_FALSE(GetWorldMesh(&world, vertexList, triangleList));
    EXPECT_EQ(vertexList.size(), 1u) << "lists untouched";
    // A world that was never created or loaded is refused like one without triangles.
    World none;
    EXPECT_FALSE(GetWorldMesh(&none, vertexList, triangleList));
}

} // namespace

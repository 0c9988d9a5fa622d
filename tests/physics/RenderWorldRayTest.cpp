/*
 * Casts rays at a small level of two parallel walls, first through the render world and then
 * against physics bodies built from the same geometry. SetUp assembles the level with the gfx kit,
 * writes it to a file and loads it back, so the tests run on data that has been through the level
 * loader. RenderWare is handed a bare pointer to the fixture's world, which IntersectRenderWorld
 * depends on, so the pointer is cleared again in TearDown.
 */
#include "PhysicsTest.h"

#include "physics/Raycaster.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/World.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Shape.h"
#include "render/MeshExtraction.h"
#include "render/RenderWare.h"
#include "render/World.h"

namespace
{

// A level file of two walls across the x axis, at x = 2 and x = 6, loaded as the current render world.
class RenderWorldRayTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        gfx::World kit({{0, -5, -5}, {10, 5, 5}});
        kit.AddMaterial(new gfx::Material);
        gfx::WorldSector sector;
        for (float x : {2.0f, 6.0f}) {
            // Both walls share one vertex list, so the triangle indices start after the vertices
            // already there: at 0 for x = 2 and at 4 for x = 6.
            uint16_t first = uint16_t(sector.vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                gfx::Vertex3D vertex;
                // Bit 0 of the corner picks the sign of y and bit 1 that of z, so triangles 0-1-2
                // and 1-3-2 together cover the wall.
                vertex.position = gfx::Vector{x, corner & 1 ? 5.0f : -5.0f, corner & 2 ? 5.0f : -5.0f};
                vertex.normal = gfx::Vector{-1, 0, 0};
                sector.vertices.push_back(vertex);
            }
            sector.triangles.push_back(gfx::GeometryTriangle{{first, uint16_t(first + 1), uint16_t(first + 2)}, 0});
            sector.triangles.push_back(
                gfx::GeometryTriangle{{uint16_t(first + 1), uint16_t(first + 3), uint16_t(first + 2)}, 0});
        }
        ASSERT_TRUE(kit.AddSector(std::move(sector)));
        ASSERT_TRUE(kit.WriteFile("level.bsp"));
        ASSERT_TRUE(world.LoadWorld("level.bsp", ""));
        RenderWare::Instance()->SetWorld(&world);
    }

    void TearDown() override
    {
        RenderWare::Instance()->SetWorld(nullptr);
        PhysicsTest::TearDown();
        // The mesh shape reads these arrays in place, so they are freed only after the base
        // teardown.
        delete[] vertices;
        delete[] triangles;
    }

    World world;
    Vector3* vertices = nullptr;
    TriangleIndices* triangles = nullptr;
};

} // namespace

TEST_F(RenderWorldRayTest, LineAgainstTheRenderWorldAnswersTheFirstCrossing)
{
    Raycaster* raycaster = Raycaster::Instance();
    // The answer is the fraction of the segment at the crossing: 2 / 10 = 0.2 here and (6 - 4) /
    // (8 - 4) = 0.5 below. A segment that ends between the walls, passes beside them or finds no
    // current world gives -1.
    EXPECT_NEAR(raycaster->IntersectRenderWorld({0, 0, 0}, {10, 0, 0}), 0.2f, 1e-5f);
    EXPECT_NEAR(raycaster->IntersectRenderWorld({4, 1, 1}, {8, 1, 1}), 0.5f, 1e-5f);
    EXPECT_EQ(raycaster->IntersectRenderWorld({3, 0, 0}, {5, 0, 0}), -1.0f);
    EXPECT_EQ(raycaster->IntersectRenderWorld({0, 6, 0}, {10, 6, 0}), -1.0f);
    RenderWare::Instance()->SetWorld(nullptr);
    EXPECT_EQ(raycaster->IntersectRenderWorld({0, 0, 0}, {10, 0, 0}), -1.0f);
}

TEST_F(RenderWorldRayTest, LevelCollisionFromTheWorldGeometryIsPassedByRays)
{
    int vertexCount = 0;
    int triangleCount = 0;
    ASSERT_TRUE(GetWorldMeshArrays(&world, vertexCount, triangleCount, vertices, triangles));
    phys::Shape* shape =
        RigidBodyFactory::CreateMeshShapeFromArrays(vertexCount, triangleCount, vertices, triangles, "player.mopp");
    ASSERT_NE(shape, nullptr);
    RigidBody* walls = RigidBodyFactory::CreateFromShape(shape, 0.0f);
    shape->RemoveReference();
    walls->SetProperty(PROPERTY_LEVEL_COLLISION, 1);
    walls->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_LEVEL_COLLISION, 0));
    Add(walls);
    RigidBody* crate = Add(RigidBodyFactory::CreateBox({8, 0, 0}, {1, 1, 1}, 10.0f));

    RaycastResult result;
    // The ray passes both walls and meets the crate's near face at 8 - 0.5 = 7.5. The fraction
    // covers only the stretch after the last wall, (7.5 - 6) / (10 - 6) = 0.375, not the 0.75 of
    // the whole ray.
    ASSERT_TRUE(Raycaster::Instance()->CastRay({0, 0, 0}, {10, 0, 0}, result));
    EXPECT_EQ(result.collidable, crate->GetEntity());
    EXPECT_NEAR(result.point.x, 7.5f, 1e-3f);
    EXPECT_NEAR(result.fraction, 0.375f, 1e-4f); // from the second wall at x = 6
    EXPECT_FALSE(Raycaster::Instance()->CastRay({0, 3, 0}, {10, 3, 0}, result));
}

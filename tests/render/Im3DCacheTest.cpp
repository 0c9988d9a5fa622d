/*
 * Exercises the shared vertex and index cache through its working cycle: choose a primitive, take
 * runs of vertices and indices, fill them in, then flush to draw and empty the cache. Storage
 * growth is checked through counts and capacities, drawing through the vertex count of a frame and
 * the pixels it leaves.
 */
#include "render/Immediate3DCache.h"

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "tests/render/DrawCountTest.h"

namespace
{

class Im3DCacheTest : public DrawCountTest
{
protected:
    void TearDown() override
    {
        // The cache is one instance shared by the tests, so vertices left by a test are dropped
        // here, before the base fixture is torn down, and cannot leak into the next test.
        cache->Flush();
        DrawCountTest::TearDown();
    }

    int FlushInFrame()
    {
        return DrawFrame([&] { EXPECT_TRUE(cache->Flush()); }).vertices;
    }

    Immediate3DCache* cache = Immediate3DCache::Instance();
};

TEST_F(Im3DCacheTest, AnEmptyFlushDrawsNothing)
{
    cache->SetPrimitive(gfx::Primitive::TriangleList, false);
    EXPECT_EQ(FlushInFrame(), 0);
}

TEST_F(Im3DCacheTest, StorageGrowsOnceAndKeepsWhatWasHandedOut)
{
    cache->AddVertices(800);
    cache->AddIndices(3200);
    int vertexCapacity = cache->GetVertexCapacity();
    int indexCapacity = cache->GetIndexCapacity();
    EXPECT_GE(vertexCapacity, 800);
    EXPECT_GE(indexCapacity, 3200);
    cache->Flush();
    EXPECT_EQ(cache->GetVertexCount(), 0);
    EXPECT_EQ(cache->GetIndexCount(), 0);
    cache->AddVertices(800);
    cache->AddIndices(3200);
    // Flushing resets the counts but keeps the storage, so a repeated request of equal size fits
    // in what is there.
    EXPECT_EQ(cache->GetVertexCapacity(), vertexCapacity) << "the same request again does not grow";
    EXPECT_EQ(cache->GetIndexCapacity(), indexCapacity);
    cache->Flush();

    gfx::Vertex3D* first = cache->AddVertices(60);
    first[59].u = 7.0f;
    gfx::Vertex3D* second = cache->AddVertices(60);
    EXPECT_EQ(cache->GetVertexCount(), 120);
    // Element -1 of the second run is vertex 59 of the first, which shows that both runs lie side
    // by side in one buffer.
    EXPECT_EQ(second[-1].u, 7.0f) << "the second run follows the first";
}

TEST_F(Im3DCacheTest, FlushDrawsWhatWasHandedOutInWorldSpace)
{
    // A green triangle list 5 units ahead over the centre, and a red indexed line across the top.
    cache->SetPrimitive(gfx::Primitive::TriangleList, false);
    const Vector3 triangle[3] = {{-1.0f, -1.0f, 5.0f}, {1.0f, -1.0f, 5.0f}, {0.0f, 1.0f, 5.0f}};
    gfx::Vertex3D* vertices = cache->AddVertices(3);
    Immediate3DCache::SetVertexPositions(vertices, triangle, 3);
    Immediate3DCache::SetVertexColor(vertices, Color(0.0f, 1.0f, 0.0f, 1.0f), 3);
    EXPECT_EQ(FlushInFrame(), 3);
    EXPECT_TRUE(Near(Probe(SIZE / 2, SIZE / 2), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Probe(SIZE / 2, 4), {0, 0, 0, 255}));

    cache->SetPrimitive(gfx::Primitive::LineList, true);
    const Vector3 ends[2] = {{-3.0f, 3.0f, 5.0f}, {3.0f, 3.0f, 5.0f}};
    vertices = cache->AddVertices(2);
    Immediate3DCache::SetVertexPositions(vertices, ends, 2);
    Immediate3DCache::SetVertexColor(vertices, Color(2.0f, 0.0f, -1.0f, 1.0f), 2);
    // Red 2 becomes FF and blue -1 becomes 00; with alpha in the top byte that packs to FF FF 00
    // 00.
    EXPECT_EQ(vertices[0].colour, 0xFFFF0000u) << "channels outside 0 to 1 are clamped";
    uint16_t* indices = cache->AddIndices(2);
    indices[0] = 0;
    indices[1] = 1;
    EXPECT_EQ(FlushInFrame(), 2);
    EXPECT_EQ(cache->GetVertexCount(), 0);
    int lit = 0;
    // The line may fall on either of two neighbouring rows, so the middle column is searched
    // instead of one fixed pixel.
    for (int y = 0; y < SIZE / 2; ++y) {
        lit += Near(Probe(SIZE / 2, y), {255, 0, 0, 255}) ? 1 : 0;
    }
    EXPECT_GE(lit, 1) << "the line crosses the upper half";
}

} // namespace

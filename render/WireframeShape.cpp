/*
 * Draws any wireframe shape: the derived class supplies local points and index pairs, Render moves
 * the points into the world and passes them to the immediate cache as a line list. The static
 * helpers give ring-shaped classes a bounded longitude count and their line indices.
 */
#include "render/WireframeShape.h"

#include "engine/Serializer.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/RenderState.h"
#include "render/FrameHelpers.h"
#include "render/Immediate3DCache.h"
#include "render/RenderStateSaver.h"

#include <algorithm>

void WireframeShape::Render()
{
    int64_t count = GetVertexCount();
    // Checked before BuildLines, so an oversized shape is never built and no index is cut to 16
    // bits.
    if (count < 1 || count > MAX_VERTICES) {
        return;
    }
    BuildLines(points, indices);
    gfx::Matrix pose;
    SetFramePose(pose, position, rotation);
    for (Vector3& point : points) {
        gfx::Vector world = pose.TransformPoint({point.x, point.y, point.z});
        point.Set(world.x, world.y, world.z);
    }

    Immediate3DCache* cache = Immediate3DCache::Instance();
    cache->SetPrimitive(gfx::Primitive::LineList, true);
    gfx::Vertex3D* vertices = cache->AddVertices(int(points.size()));
    uint16_t* lineIndices = cache->AddIndices(int(indices.size()));
    std::copy(indices.begin(), indices.end(), lineIndices);
    Immediate3DCache::SetVertexPositions(vertices, points.data(), int(points.size()));
    Immediate3DCache::SetVertexColor(vertices, color, int(points.size()));

    RenderStateSaver saver;
    saver.Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Flat));
    saver.Set(gfx::RenderState::TextureRaster, gfx::StateOf(static_cast<gfx::Raster*>(nullptr)));
    // Flushed while the saver is in scope, after flat shading and no texture are set.
    cache->Flush();
}

void WireframeShape::SerializePose(Serializer* serializer)
{
    serializer->Value("Position", &position);
    serializer->Value("Orientation", &rotation);
}

int WireframeShape::Longitudes(int count)
{
    // A count of 0 becomes 1; 100000 becomes 65536, which for two points per longitude makes
    // 131072 vertices, and Render then skips the shape.
    return int(std::clamp<int64_t>(count, 1, MAX_VERTICES));
}

void WireframeShape::RingLines(int n, std::vector<uint16_t>& lineIndices)
{
    lineIndices.clear();
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring: for n = 4 and i = 3 the lines are 6-7, 6-0 and 7-1.
        int j = (i + 1) % n;
        const int pairs[6] = {2 * i, 2 * i + 1, 2 * i, 2 * j, 2 * i + 1, 2 * j + 1};
        for (int index : pairs) {
            lineIndices.push_back(uint16_t(index));
        }
    }
}

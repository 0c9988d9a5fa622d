/*
 * Gathers consecutive small screen-space draws into one vertex and index list and draws them in a
 * single batch. Hold appends a batch, first drawing what is held if the new one differs in
 * primitive or states or would not fit; DrawAll empties the list through the renderer. An empty
 * vertex list means that nothing is held.
 */
#include "platform/gfx/HeldDraws.h"

#include "platform/gfx/Camera.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/Renderer.h"

#include <utility>
#include <vector>

namespace gfx::HeldDraws
{
namespace
{

// Indices are 16-bit.
constexpr size_t MAX_VERTICES = 65536;

struct Held {
    Primitive primitive = Primitive::TriangleList;
    RenderStates states;
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
};

Held held;

int CornersOf(Primitive primitive)
{
    return primitive == Primitive::LineList ? 2 : 3;
}

bool Holdable(const Renderer::Batch& batch)
{
    if (!batch.screenSpace || batch.cacheKey || batch.ranges || batch.vertexCount <= 0 ||
        size_t(batch.vertexCount) > MAX_VERTICES || !Camera::GetCurrent() || Renderer::DrawsEverything()) {
        return false;
    }
    for (int i = 0; batch.indices && i < batch.indexCount; ++i) {
        // An index past the batch's own vertices would, once shifted, reach into those of the next
        // draw held.
        if (batch.indices[i] >= batch.vertexCount) {
            return false;
        }
    }
    return true;
}

} // namespace

bool Hold(const Renderer::Batch& batch)
{
    if (!Holdable(batch)) {
        return false;
    }
    RenderStates states = GetRenderStates();
    if (!held.vertices.empty() && (held.primitive != batch.primitive || !(held.states == states) ||
                                   held.vertices.size() + size_t(batch.vertexCount) > MAX_VERTICES)) {
        DrawAll();
    }
    Renderer::Count(batch);
    held.primitive = batch.primitive;
    held.states = states;
    const auto* vertices = static_cast<const Vertex2D*>(batch.vertices);
    // Fits in 16 bits: the batch has at least one vertex and the total is at most 65536, so at
    // most 65535 come before it. With 4 vertices held, the batch's index 2 becomes 6.
    auto first = uint16_t(held.vertices.size());
    held.vertices.insert(held.vertices.end(), vertices, vertices + batch.vertexCount);
    // Whole primitives only, as the device draws them: a corner left over must not join the next draw's.
    int corners = CornersOf(batch.primitive);
    int count = batch.indices ? batch.indexCount : batch.vertexCount;
    count -= count % corners;
    for (int i = 0; i < count; ++i) {
        held.indices.push_back(uint16_t(first + (batch.indices ? batch.indices[i] : i)));
    }
    return true;
}

void DrawAll()
{
    if (held.vertices.empty()) {
        return;
    }
    // Swapped out first, so that the draw finds nothing held; both keep their storage from frame to frame.
    static Held drawing;
    std::swap(drawing, held);
    Renderer::Batch batch;
    batch.primitive = drawing.primitive;
    batch.vertices = drawing.vertices.data();
    batch.vertexCount = int(drawing.vertices.size());
    batch.indices = drawing.indices.data();
    batch.indexCount = int(drawing.indices.size());
    batch.screenSpace = true;
    // Hold has already counted each batch as it came.
    batch.counted = true;
    ExchangeRenderStates(drawing.states);
    Renderer::Draw(batch);
    // The second exchange, with the same object, puts back the states that were current before the
    // draw.
    ExchangeRenderStates(drawing.states);
    drawing.vertices.clear();
    drawing.indices.clear();
}

void Drop()
{
    // The primitive and states may stay, since they are compared only while vertices are held.
    held.vertices.clear();
    held.indices.clear();
}

} // namespace gfx::HeldDraws

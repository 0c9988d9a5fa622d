#pragma once

namespace gfx::Renderer
{
struct Batch;
}

// Inside the kit: the device's copies of the vertices and indices drawn. Static vertices are uploaded once per
// cache key and version, with one index list per part, their attributes pointed once; the rest go up at each draw.
namespace gfx::VertexCache
{

void Create();
void Destroy();
// Binds the batch's vertices and indices for its draw, uploaded where the device lacks them.
void Bind(const Renderer::Batch& batch);
// Whether the device holds the batch's indices already, checked when they went up.
bool HoldsIndices(const Renderer::Batch& batch);
// Drops the device copy of a cache key's vertices.
void Forget(const void* cacheKey);

} // namespace gfx::VertexCache

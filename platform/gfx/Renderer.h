#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/RenderState.h"

#include <cstddef>
#include <vector>

namespace gfx
{
class Material;
class World;
} // namespace gfx

// Inside the kit: the draws of scene geometry and immediate batches into the current camera.
namespace gfx::Renderer
{

constexpr int MAX_LIGHTS = 8;

// The lights that reach a surface, summed for ambient ones.
struct LightSet {
    LightColour ambient{0.0f, 0.0f, 0.0f};
    int count = 0;
    Vector directions[MAX_LIGHTS];
    LightColour colours[MAX_LIGHTS];
};

// The lights of the world whose flags contain the flag (LIGHT_WORLD or LIGHT_ATOMICS).
LightSet CollectLights(const World* world, int flag);

// How scene geometry is shaded: texture × material colour × (prelit + lighting), translucent when
// the texture, the material or the vertices carry alpha.
struct Shading {
    const Material* material = nullptr;
    const LightSet* lights = nullptr;
    bool translucentVertices = false;
};

bool Create();
void Destroy();

using gfx::IndexRange;

struct Batch {
    Primitive primitive = Primitive::TriangleList;
    const void* vertices = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    bool screenSpace = false;         // Vertex2D when true, Vertex3D otherwise
    const Matrix* model = nullptr;    // 3D only: model to world, none for world space
    const Shading* shading = nullptr; // scene geometry; immediate drawing has none
    // Static vertices are uploaded once per key and version (the geometry or sector they belong to),
    // with one index list per part.
    const void* cacheKey = nullptr;
    int cacheVersion = 0;
    int cachePart = 0;
    // Only these parts of the indices are drawn, when given.
    const IndexRange* ranges = nullptr;
    int rangeCount = 0;
    // Scene geometry closed around its inside, the camera outside: +1 where its corners run
    // counter-clockwise seen from outside in world space, -1 clockwise. Drawn opaque, its faces turned
    // away from the camera lie behind its others and are left out. 0 draws every face.
    int closedWinding = 0;
    bool counted = false; // in the frame's metrics already, by Count
};

// Per run of a mesh, the parts of its indices to draw.
using RunRanges = std::vector<std::vector<IndexRange>>;

// Scene geometry: the runs of one mesh, each with its material from the list.
struct Mesh {
    const std::vector<Vertex3D>* vertices = nullptr;
    const std::vector<MaterialRun>* runs = nullptr;
    const std::vector<Material*>* materials = nullptr;
    const Matrix* model = nullptr;
    const LightSet* lights = nullptr;
    bool translucentVertices = false;
    const void* cacheKey = nullptr;
    int cacheVersion = 0;
    // What the placement makes of the windings of the runs closed around their insides: +1 keeps them, -1
    // mirrors them; 0 draws every face (the camera may lie inside).
    int placementWinding = 0;
    // Per run, the parts of its indices in view; without them the runs draw whole.
    const RunRanges* runRanges = nullptr;
};

bool DrawMesh(const Mesh& mesh);
// Whether any run of the mesh blends with what lies behind it, so that its place in the order shows.
bool IsTranslucent(const Mesh& mesh);
// The same for one run.
bool IsTranslucent(const Mesh& mesh, size_t run);

// Draws into the current camera; false (and a log line) without one or with bad indices.
bool Draw(const Batch& batch);
// Counts a draw in the frame's metrics where it was given, for a caller that draws it later (with the batch marked
// counted).
void Count(const Batch& batch);

// For a benchmark's floor: while on, the kit draws what it is given with none of the work it saves. No occlusion,
// every sector in view whole in its stored order, no draw held back (a backdrop drawn where it comes, each 2D draw on
// its own), every face of a closed part.
void SetDrawEverything(bool on);
bool DrawsEverything();

// Makes every draw held back (a backdrop, screen-space draws in a row). A raster's device objects come with it
// (Raster::GetTexture, Raster::GetFramebuffer) for whatever clears, reads or copies the frame or changes a
// texture; a camera's update ends with it, and a raster's resize and drop begin with it.
void FlushHeldDraws();

} // namespace gfx::Renderer

/*
 * Turns meshes and single batches into OpenGL draw calls for the current camera. DrawMesh makes
 * one batch per material run and Draw takes a finished one; both first make the draws held back,
 * then pass each batch to DrawBatch. That picks a shader variant, applies the render states and
 * uniforms, binds the vertices and issues the call. Nothing draws until Create has succeeded, and
 * every draw needs a current camera that can be bound.
 */
#include "platform/gfx/Renderer.h"

#include "platform/gfx/Backdrop.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/DrawStates.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/HeldDraws.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/ShaderVariants.h"
#include "platform/gfx/UniformCache.h"
#include "platform/gfx/VertexCache.h"
#include "platform/gfx/World.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace gfx::Renderer
{
namespace
{

// The depth's clear, 1, is kept for a backdrop, which is drawn at the far plane where the depth still holds it:
// whatever else is drawn lies nearer, even on the far plane itself.
constexpr double FARTHEST_DRAWN_DEPTH = 1.0 - 1.0 / (1 << 20);

bool created = false;
bool drawEverything = false;

// An empty index list passes. With 4 vertices, index 3 fits and index 4 does not.
bool IndicesFit(const Batch& batch)
{
    for (int i = 0; i < batch.indexCount; ++i) {
        if (batch.indices[i] >= batch.vertexCount) {
            return false;
        }
    }
    return true;
}

// Ranges win over the whole index list: ranges of 6 and 12 indices give 18 however long the list
// is.
int ElementCount(const Batch& batch)
{
    if (batch.ranges) {
        int elements = 0;
        for (int i = 0; i < batch.rangeCount; ++i) {
            elements += batch.ranges[i].count;
        }
        return elements;
    }
    return batch.indices ? batch.indexCount : batch.vertexCount;
}

// The batch of one material run of a mesh; false for a run with nothing to draw.
bool RunBatch(const Mesh& mesh, size_t i, Shading& shading, Batch& batch)
{
    const MaterialRun& run = (*mesh.runs)[i];
    if (run.material < 0 || run.material >= int(mesh.materials->size()) || run.indices.empty()) {
        return false;
    }
    // The batch only points at the shading and at the mesh's own arrays, so all of them must
    // outlive the draw.
    shading.material = (*mesh.materials)[run.material];
    shading.lights = mesh.lights;
    shading.translucentVertices = mesh.translucentVertices;
    batch.vertices = mesh.vertices->data();
    batch.vertexCount = int(mesh.vertices->size());
    batch.indices = run.indices.data();
    batch.indexCount = int(run.indices.size());
    batch.model = mesh.model;
    batch.shading = &shading;
    batch.cacheKey = mesh.cacheKey;
    batch.cacheVersion = mesh.cacheVersion;
    // All runs of a mesh share one cache key, so the run's number tells their index lists apart.
    batch.cachePart = int(i);
    if (mesh.runRanges) {
        const std::vector<IndexRange>& ranges = (*mesh.runRanges)[i];
        batch.ranges = ranges.data();
        batch.rangeCount = int(ranges.size());
    }
    return true;
}

// The parts of the bound index buffer in one call.
void DrawRanges(GLenum mode, const Batch& batch)
{
    // Kept between calls so that their memory is reused, which also means that this must not run
    // on two threads at once.
    static std::vector<GLsizei> counts;
    static std::vector<const void*> offsets;
    static std::vector<GLint> baseVertices;
    counts.clear();
    offsets.clear();
    baseVertices.clear();
    for (int i = 0; i < batch.rangeCount; ++i) {
        counts.push_back(batch.ranges[i].count);
        // With an index buffer bound, OpenGL takes the pointer as a byte offset: first index 6
        // becomes 12.
        offsets.push_back(reinterpret_cast<const void*>(sizeof(uint16_t) * size_t(batch.ranges[i].first)));
        baseVertices.push_back(batch.ranges[i].baseVertex);
    }
    glMultiDrawElementsBaseVertex(mode, counts.data(), GL_UNSIGNED_SHORT, offsets.data(), GLsizei(counts.size()),
                                  baseVertices.data());
}

// The draw call as the kit made it, for a recorder.
void Record(const Batch& batch, const Raster* raster, const float* clip)
{
    DrawRecorder::Draw draw;
    draw.batch = &batch;
    // DrawBatch fills the matrix only for 3D batches; a screen-space one would hand over
    // uninitialised floats.
    draw.modelToClip = batch.screenSpace ? nullptr : clip;
    draw.texture = DrawStates::IsTexture(raster) ? raster->GetTextureToDraw() : 0;
    draw.blended =
        batch.shading ? DrawStates::BlendsScene(*batch.shading, raster) : DrawStates::BlendsImmediate(raster);
    draw.depthTest = GetRenderState(RenderState::ZTest) != 0;
    draw.depthWrite = GetRenderState(RenderState::ZWrite) != 0;
    draw.cullMode = GetRenderState(RenderState::CullMode);
    DrawRecorder::Record(draw);
}

// Checks come before any state is touched, so a refused batch leaves the device as it was. The
// program must be in use before the uniforms that follow are set.
bool DrawBatch(const Batch& batch)
{
    Camera* camera = Camera::GetCurrent();
    if (!created || !camera || !camera->BindForDrawing()) {
        LogError("renderer: immediate draw outside a camera update");
        return false;
    }
    // The indices are scanned only when the vertex cache does not hold them already, which spares
    // static geometry the loop on each draw.
    if (batch.vertexCount <= 0 || (batch.indices && !VertexCache::HoldsIndices(batch) && !IndicesFit(batch))) {
        LogError("renderer: %d vertices with indices beyond them", batch.vertexCount);
        return false;
    }
    const Raster* raster = DrawStates::TextureOf(batch);
    Backdrop::BeforeDraw(DrawStates::OpaqueWithDepth(batch, raster));
    int features = ShaderVariants::FeaturesOf(batch, raster);
    ShaderVariants::Program* program = ShaderVariants::Select(ShaderVariants::KeyOf(batch, features));
    if (!program) {
        return false;
    }
    UniformCache::Use(*program);
    // Depth written without the test may lie behind the surfaces the camera's occlusion buffer holds.
    if (!GetRenderState(RenderState::ZTest) && GetRenderState(RenderState::ZWrite)) {
        camera->ForgetOccluders();
    }
    DrawStates::ApplyDepthAndCulling(batch, *camera);
    // Set after the usual depth state so that it wins. At depth exactly 1, less-or-equal passes
    // only where the buffer still holds its clear value, as other draws reach at most 1 -
    // 1/1048576.
    if (Backdrop::IsDrawing()) {
        glDepthFunc(GL_LEQUAL);
        glDepthRange(1.0, 1.0);
    }
    DrawStates::ApplyTexture(raster);
    DrawStates::ApplyBlending(raster);
    // Comes after the plain blending, so that scene geometry's own choice has the last word.
    if (batch.shading) {
        DrawStates::ApplySceneBlending(*batch.shading, raster);
    }
    DrawStates::ApplyShading(batch.shading, *camera, batch.model);
    if (features & ShaderVariants::FOG) {
        DrawStates::ApplyFog(*camera);
    }
    float clip[16];
    if (batch.screenSpace) {
        const float size[2] = {float(camera->GetFrameBuffer()->GetWidth()),
                               float(camera->GetFrameBuffer()->GetHeight())};
        UniformCache::SetValues(UniformCache::Locations().targetSize, UniformCache::VECTOR2, size, 1);
    } else {
        DrawStates::ApplyProjection(*camera, batch.model, clip);
    }
    VertexCache::Bind(batch);
    GLenum mode = batch.primitive == Primitive::LineList ? GL_LINES : GL_TRIANGLES;
    if (batch.ranges) {
        DrawRanges(mode, batch);
    } else if (batch.indices) {
        // The null pointer is offset 0 into the index buffer bound with the vertices.
        glDrawElements(mode, batch.indexCount, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(mode, 0, batch.vertexCount);
    }
    glBindVertexArray(0);
    if (Backdrop::IsDrawing()) {
        glDepthRange(0.0, FARTHEST_DRAWN_DEPTH);
    }
    if (DrawRecorder::IsRecording()) {
        Record(batch, raster, clip);
    }
    // A batch drawn late was counted when it was given; counting it again would double its
    // triangles.
    if (!batch.counted) {
        Count(batch);
    }
    return true;
}

// A run's closed parts with the faces turned away from the camera left out, then its open parts whole, each one
// range of the run's closed-first indices, which the device keeps as a part of their own after the runs'.
bool DrawClosedAndOpenParts(const MaterialRun& run, size_t runCount, int placementWinding, Batch& batch)
{
    // With 48 indices of which 36 are closed, the closed range is {0, 36} and the open one {36,
    // 12}.
    const IndexRange closed{0, run.closedCount};
    const IndexRange open{run.closedCount, int(run.closedFirst.size()) - run.closedCount};
    batch.indices = run.closedFirst.data();
    batch.indexCount = int(run.closedFirst.size());
    // Run 1 of a mesh with 4 runs uses part 5 here, clear of parts 0 to 3 that hold the runs in
    // their plain order.
    batch.cachePart += int(runCount);
    batch.ranges = &closed;
    batch.rangeCount = 1;
    // A clockwise run (-1) under a mirroring placement (-1) gives +1, counter-clockwise in world
    // space.
    batch.closedWinding = run.winding * placementWinding;
    bool drawn = DrawBatch(batch);
    if (open.count > 0) {
        batch.ranges = &open;
        // Open parts can be seen from both sides, so the winding is cleared to draw all their
        // faces.
        batch.closedWinding = 0;
        drawn = DrawBatch(batch) && drawn;
    }
    return drawn;
}

} // namespace

// A light counts when it shares any bit with the flag. Ambient colours are summed without a clamp,
// so two of 0.7 give 1.4; every other type takes a slot with its direction, and those past
// MAX_LIGHTS are dropped. No world gives black ambient and no directions.
LightSet CollectLights(const World* world, int flag)
{
    LightSet set;
    if (!world) {
        return set;
    }
    for (const Light* light : world->GetLights()) {
        if (!(light->GetFlags() & flag)) {
            continue;
        }
        const LightColour& colour = light->GetColour();
        if (light->GetType() == LightType::Ambient) {
            set.ambient = {set.ambient.red + colour.red, set.ambient.green + colour.green,
                           set.ambient.blue + colour.blue};
        } else if (set.count < MAX_LIGHTS) {
            set.directions[set.count] = light->GetDirection();
            set.colours[set.count] = colour;
            ++set.count;
        }
    }
    return set;
}

bool Create()
{
    if (created) {
        return true;
    }
    // The plainest variant is built at once, so that a device that cannot run the program fails here.
    created = true;
    if (!ShaderVariants::Select(0)) {
        // The vertex cache and draw states have not been created yet at this point, so their
        // Destroy must cope with that.
        Destroy();
        return false;
    }
    VertexCache::Create();
    DrawStates::Create();
    // Flat shading takes each triangle's first vertex, as the screen-space primitives expect.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glDepthRange(0.0, FARTHEST_DRAWN_DEPTH);
    return true;
}

// Draws still held back are dropped, not made. Afterwards DrawBatch refuses everything until
// Create runs again.
void Destroy()
{
    HeldDraws::Drop();
    Backdrop::Drop();
    VertexCache::Destroy();
    DrawStates::Destroy();
    ShaderVariants::Destroy();
    UniformCache::Forget();
    created = false;
}

void SetDrawEverything(bool on)
{
    drawEverything = on;
}

bool DrawsEverything()
{
    return drawEverything;
}

// Returns false if any run failed, but still tries the rest. A mesh taken as a backdrop counts as
// drawn, though its draw comes later.
bool DrawMesh(const Mesh& mesh)
{
    HeldDraws::DrawAll();
    if (!drawEverything && Backdrop::Hold(mesh)) {
        return true;
    }
    // A zero here makes the product below zero for each run, so none is split and every face is
    // drawn.
    int placementWinding = drawEverything ? 0 : mesh.placementWinding;
    bool drawn = true;
    for (size_t i = 0; i < mesh.runs->size(); ++i) {
        Shading shading;
        Batch batch;
        // An empty range list may have a null data pointer, which DrawBatch would take for no
        // ranges and draw the run whole, so such a run is skipped. RunBatch is asked first.
        if (!RunBatch(mesh, i, shading, batch) || (mesh.runRanges && (*mesh.runRanges)[i].empty())) {
            continue;
        }
        const MaterialRun& run = (*mesh.runs)[i];
        // Runs cut down to ranges in view are not split, since the split puts its own ranges in
        // the batch.
        if (!batch.ranges && run.winding * placementWinding != 0 &&
            DrawStates::HidesOwnBackFaces(batch, DrawStates::TextureOf(batch))) {
            drawn = DrawClosedAndOpenParts(run, mesh.runs->size(), placementWinding, batch) && drawn;
        } else {
            // The draw stands left of the &&, so an earlier failure cannot skip it.
            drawn = DrawBatch(batch) && drawn;
        }
        ++Engine::Counters().materialChanges;
    }
    return drawn;
}

bool IsTranslucent(const Mesh& mesh)
{
    for (size_t i = 0; i < mesh.runs->size(); ++i) {
        if (IsTranslucent(mesh, i)) {
            return true;
        }
    }
    return false;
}

// A run with nothing to draw is not translucent. The batch is built only to find its texture and
// is never drawn.
bool IsTranslucent(const Mesh& mesh, size_t run)
{
    Shading shading;
    Batch batch;
    return RunBatch(mesh, run, shading, batch) && DrawStates::BlendsScene(shading, DrawStates::TextureOf(batch));
}

bool Draw(const Batch& batch)
{
    HeldDraws::DrawAll();
    return DrawBatch(batch);
}

// Vertices are added in full even when only ranges are drawn. Triangles count only for triangle
// lists: 36 indices add 12, while lines add none.
void Count(const Batch& batch)
{
    Metrics& counters = Engine::Counters();
    int elements = ElementCount(batch);
    counters.vertices += batch.vertexCount;
    if (batch.primitive == Primitive::TriangleList) {
        counters.triangles += elements / 3;
        counters.processedTriangles += elements / 3;
    }
}

void FlushHeldDraws()
{
    // DrawMesh makes the held draws before it offers a mesh as a backdrop, so those still held
    // here were given after it and must come second.
    Backdrop::DrawAll();
    HeldDraws::DrawAll();
}

} // namespace gfx::Renderer

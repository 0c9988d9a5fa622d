/*
 * Keeps copies of backdrop draws in a list and replays them later through the renderer.
 * DepthCleared opens the window in which Hold accepts a mesh, and the first other draw closes it.
 * DrawAll replays the list in the order held, with the drawing flag set so that the replayed draws
 * are neither held again nor trigger another replay.
 */
#include "platform/gfx/Backdrop.h"

#include "platform/gfx/Camera.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/Renderer.h"

#include <utility>
#include <vector>

namespace gfx::Backdrop
{
namespace
{

struct Held {
    Renderer::Mesh mesh;
    Renderer::LightSet lights;
    Matrix model;
    Renderer::RunRanges runRanges; // a world's, worked out for this frame only
    RenderStates states;
};

std::vector<Held> held;
// Only backdrops have been drawn into this camera's depth since its clear.
const Camera* clearedCamera = nullptr;
bool drawing = false;

} // namespace

void DepthCleared(const Camera& camera)
{
    clearedCamera = &camera;
}

bool Hold(const Renderer::Mesh& mesh)
{
    Camera* camera = Camera::GetCurrent();
    if (drawing || !camera || camera != clearedCamera || GetRenderState(RenderState::ZTest) ||
        GetRenderState(RenderState::ZWrite)) {
        return false;
    }
    Held backdrop;
    backdrop.mesh = mesh;
    // These structures may be gone by the time of the replay, so their contents are copied. The
    // mesh keeps its old pointers for now, only to tell which were set.
    if (mesh.lights) {
        backdrop.lights = *mesh.lights;
    }
    if (mesh.model) {
        backdrop.model = *mesh.model;
    }
    if (mesh.runRanges) {
        backdrop.runRanges = *mesh.runRanges;
    }
    backdrop.states = GetRenderStates();
    held.push_back(std::move(backdrop));
    return true;
}

void BeforeDraw(bool opaqueWithDepth)
{
    if (drawing) {
        return;
    }
    // Whatever is drawn now lies over a backdrop that comes later.
    clearedCamera = nullptr;
    if (!opaqueWithDepth) {
        DrawAll();
    }
}

void DrawAll()
{
    if (held.empty() || drawing) {
        return;
    }
    clearedCamera = nullptr;
    // The list is emptied before anything is drawn, so each backdrop is replayed once.
    std::vector<Held> backdrops;
    backdrops.swap(held);
    drawing = true;
    for (Held& backdrop : backdrops) {
        Renderer::Mesh& mesh = backdrop.mesh;
        // The pointers are set here and not in Hold, because moving a Held into or within the
        // vector changes the addresses of its members.
        mesh.lights = mesh.lights ? &backdrop.lights : nullptr;
        mesh.model = mesh.model ? &backdrop.model : nullptr;
        mesh.runRanges = mesh.runRanges ? &backdrop.runRanges : nullptr;
        ExchangeRenderStates(backdrop.states);
        Renderer::DrawMesh(mesh);
        // The second exchange puts back the states that the first one swapped out.
        ExchangeRenderStates(backdrop.states);
    }
    drawing = false;
}

void Drop()
{
    held.clear();
    clearedCamera = nullptr;
}

bool IsDrawing()
{
    return drawing;
}

} // namespace gfx::Backdrop

#include "platform/gfx/Atomic.h"

#include "platform/gfx/Camera.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Skin.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace gfx
{
namespace
{

// Reused by every skinned draw, so that posing allocates only when a model outgrows them.
std::vector<Matrix> bones;
std::vector<Vertex3D> posed;
// Each pose is a version of the posed vertices: they go to the device once for all the runs of its atomic.
int posedVersion = 0;

// Poses the vertices on the CPU into posed: each is the weighted sum of its bones' placements in world space.
// Gives what the bones make of the windings: +1 where all keep them, -1 where all mirror them, 0 otherwise.
int PoseVertices(const Geometry& geometry, const Skin& skin, const Hierarchy& hierarchy)
{
    bones.resize(skin.GetBoneCount());
    int handedness = 0;
    for (int b = 0; b < skin.GetBoneCount(); ++b) {
        bones[b] = b < hierarchy.GetNodeCount() ? skin.skinToBone[b] * hierarchy.GetBoneWorld(b) : Matrix();
        int bone = bones[b].Handedness();
        handedness = b == 0 || bone == handedness ? bone : 0;
    }
    posed.assign(geometry.vertices.begin(), geometry.vertices.end());
    for (size_t i = 0; i < posed.size() && i < skin.vertexWeights.size(); ++i) {
        const SkinWeights& w = skin.vertexWeights[i];
        Vector position;
        Vector normal;
        for (int k = 0; k < 4; ++k) {
            if (w.weights[k] == 0.0f || w.bones[k] >= bones.size()) {
                continue;
            }
            position = position + bones[w.bones[k]].TransformPoint(geometry.vertices[i].position) * w.weights[k];
            normal = normal + bones[w.bones[k]].TransformVector(geometry.vertices[i].normal) * w.weights[k];
        }
        posed[i].position = position;
        posed[i].normal = Normalize(normal);
    }
    return handedness;
}

// The world sphere grown with the frame's scale: a frame may scale what it places, the sphere grows with its
// longest axis.
Sphere ReachOf(const Atomic& atomic)
{
    Sphere sphere = atomic.GetWorldBoundingSphere();
    if (atomic.GetFrame()) {
        const Matrix& m = atomic.GetFrame()->GetWorld();
        sphere.radius *= std::max({Length(m.right), Length(m.up), Length(m.at), 1.0f});
    }
    return sphere;
}

} // namespace

Atomic::Atomic(Frame* frame, Geometry* geometry) : frame(frame), geometry(geometry)
{
    if (geometry) {
        geometry->AddRef();
    }
}

Atomic::~Atomic()
{
    if (geometry) {
        geometry->Release();
    }
}

Sphere Atomic::GetWorldBoundingSphere() const
{
    if (!geometry) {
        return {};
    }
    Sphere sphere = geometry->GetBoundingSphere();
    if (frame) {
        sphere.centre = frame->GetWorld().TransformPoint(sphere.centre);
    }
    if (geometry->GetSkin()) {
        sphere.radius *= 2.0f;
    }
    return sphere;
}

bool Atomic::IsHidden(const Camera& camera) const
{
    Sphere sphere = ReachOf(*this);
    Vector extent{sphere.radius, sphere.radius, sphere.radius};
    return camera.IsHidden(sphere.centre - extent, sphere.centre + extent);
}

bool Atomic::ReachesNearPlane(const Camera& camera) const
{
    Sphere sphere = ReachOf(*this);
    // The near plane's corners lie farthest from the eye.
    float nearClip = camera.GetDrawNearClip();
    float corner = nearClip * std::sqrt(1.0f + camera.GetViewWindowX() * camera.GetViewWindowX() +
                                        camera.GetViewWindowY() * camera.GetViewWindowY());
    Vector eye = camera.GetFrame() ? camera.GetFrame()->GetWorld().pos : Vector();
    return Length(sphere.centre - eye) <= sphere.radius + corner;
}

bool Atomic::Render() const
{
    Camera* camera = Camera::GetCurrent();
    if (!camera) {
        LogError("atomic: drawn outside a camera update");
        return false;
    }
    if (!geometry || geometry->vertices.empty()) {
        return true;
    }
    if (IsHidden(*camera)) {
        return true;
    }
    Renderer::LightSet lights = Renderer::CollectLights(camera->GetWorld(), LIGHT_ATOMICS);
    Renderer::Mesh mesh;
    mesh.runs = &geometry->GetRuns();
    mesh.materials = &geometry->GetMaterials();
    mesh.lights = &lights;
    mesh.translucentVertices = geometry->HasTranslucentVertices();
    Matrix model = frame ? frame->GetWorld() : Matrix();
    const Skin* skin = geometry->GetSkin();
    int placementWinding = 0;
    if (skin && skinHierarchy) {
        placementWinding = PoseVertices(*geometry, *skin, *skinHierarchy);
        posedVersion = (posedVersion + 1) & INT_MAX;
        mesh.vertices = &posed;
        mesh.cacheKey = &posed;
        mesh.cacheVersion = posedVersion;
    } else {
        placementWinding = model.Handedness();
        mesh.vertices = &geometry->vertices;
        mesh.model = &model;
        mesh.cacheKey = geometry;
        mesh.cacheVersion = geometry->GetVersion();
    }
    mesh.placementWinding = ReachesNearPlane(*camera) ? 0 : placementWinding;
    return Renderer::DrawMesh(mesh);
}

} // namespace gfx

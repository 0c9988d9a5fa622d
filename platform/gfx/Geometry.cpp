#include "platform/gfx/Geometry.h"

#include "platform/gfx/Material.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Skin.h"

#include <algorithm>

namespace gfx
{

Geometry::~Geometry()
{
    Renderer::Forget(this);
    for (Material* material : materials) {
        delete material;
    }
    delete skin;
}

void Geometry::Release()
{
    if (--references == 0) {
        delete this;
    }
}

void Geometry::Unlock()
{
    boundingSphere = BoundingSphereOf(vertices);
    translucentVertices = HasTranslucency(vertices);
    runs = RunsOf(triangles);
    ++version;
}

Material* Geometry::GetMaterial(int index) const
{
    return index >= 0 && index < GetMaterialCount() ? materials[index] : nullptr;
}

void Geometry::SetSkin(Skin* newSkin)
{
    delete skin;
    skin = newSkin;
}

Sphere BoundingSphereOf(const std::vector<Vertex3D>& vertices)
{
    Sphere sphere;
    if (vertices.empty()) {
        return sphere;
    }
    Vector low = vertices[0].position;
    Vector high = low;
    for (const Vertex3D& v : vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
    }
    sphere.centre = (low + high) * 0.5f;
    for (const Vertex3D& v : vertices) {
        sphere.radius = std::max(sphere.radius, Length(v.position - sphere.centre));
    }
    return sphere;
}

std::vector<MaterialRun> RunsOf(const std::vector<GeometryTriangle>& triangles)
{
    std::vector<MaterialRun> runs;
    for (const GeometryTriangle& triangle : triangles) {
        auto run = std::find_if(runs.begin(), runs.end(),
                                [&](const MaterialRun& r) { return r.material == triangle.material; });
        if (run == runs.end()) {
            runs.push_back({triangle.material, {}});
            run = runs.end() - 1;
        }
        run->indices.insert(run->indices.end(), triangle.vertex, triangle.vertex + 3);
    }
    return runs;
}

bool HasTranslucency(const std::vector<Vertex3D>& vertices)
{
    for (const Vertex3D& v : vertices) {
        if ((v.colour >> 24) != 255) {
            return true;
        }
    }
    return false;
}

} // namespace gfx

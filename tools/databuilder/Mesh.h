#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Matrix.h"

#include <cstdint>
#include <vector>

// Where a face's texture lies: the corners of its rectangle in texture coordinates.
struct UvRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

// Vertices and triangles being assembled from simple solids. Every face gets its own vertices, so
// that flat faces keep flat normals; the material and prelit colour in effect apply to what is added.
class Mesh
{
public:
    // A quad from corner a along the edges ab and ad; its normal is ab x ad, and ab runs along u.
    void Quad(const gfx::Vector& a, const gfx::Vector& ab, const gfx::Vector& ad, const UvRect& uv = {});
    // A quad through four corners in order, the texture's bottom edge from the first to the second.
    void Corners(const gfx::Vector& a, const gfx::Vector& b, const gfx::Vector& c, const gfx::Vector& d,
                 const UvRect& uv = {});
    void Triangle(const gfx::Vector& a, const gfx::Vector& b, const gfx::Vector& c, const UvRect& uv = {});
    // An axis-aligned box, its faces outward; each face maps the whole rectangle, or, with a texel
    // density, as many repeats as its size holds.
    void Box(const gfx::Vector& minimum, const gfx::Vector& maximum, const UvRect& uv = {},
             float repeatsPerUnit = 0.0f);
    // A cylinder from base to top, its sides outward, closed at both ends.
    void Cylinder(const gfx::Vector& base, const gfx::Vector& top, float radius, int sides, const UvRect& uv = {});
    // Appends another mesh placed by the matrix (normals turned with it).
    void Append(const Mesh& other, const gfx::Matrix& placement);

    // Every vertex from the first up to now; for skin weights and prelighting of parts.
    int GetVertexCount() const { return int(vertices.size()); }

    // Shared by everything added next.
    uint16_t material = 0;
    uint32_t prelit = 0xff000000;

    std::vector<gfx::Vertex3D> vertices;
    std::vector<gfx::GeometryTriangle> triangles;

private:
    uint16_t AddVertex(const gfx::Vector& position, const gfx::Vector& normal, float u, float v);
};

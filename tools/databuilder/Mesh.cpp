/*
 * Assembles vertices and indexed triangles from simple shapes. Box goes through Quad and Quad
 * through Corners, while Triangle and Cylinder add their vertices directly; all of them end in
 * AddVertex. The current material and prelit colour are stamped on whatever is added, so set them
 * before adding a shape; changing them later leaves existing faces alone. Append instead keeps the
 * colours and materials of the mesh it copies. Indices have 16 bits, so one mesh can address at
 * most 65536 vertices.
 */
#include "tools/databuilder/Mesh.h"

#include <cmath>

namespace
{

constexpr float TWO_PI_F = 6.2831853f;

} // namespace

uint16_t Mesh::AddVertex(const gfx::Vector& position, const gfx::Vector& normal, float u, float v)
{
    gfx::Vertex3D vertex;
    vertex.position = position;
    vertex.normal = normal;
    vertex.colour = prelit;
    vertex.u = u;
    vertex.v = v;
    vertices.push_back(vertex);
    // The new vertex's index; callers adding several in a row count on from the first one.
    return uint16_t(vertices.size() - 1);
}

void Mesh::Quad(const gfx::Vector& a, const gfx::Vector& ab, const gfx::Vector& ad, const UvRect& uv)
{
    Corners(a, a + ab, a + ab + ad, a + ad, uv);
}

void Mesh::Corners(const gfx::Vector& a, const gfx::Vector& b, const gfx::Vector& c, const gfx::Vector& d,
                   const UvRect& uv)
{
    // Taken from the edges at a alone, so if the four corners don't lie in one plane, the whole
    // face still gets the normal of corner a.
    gfx::Vector normal = gfx::Normalize(gfx::Cross(b - a, d - a));
    uint16_t first = AddVertex(a, normal, uv.u0, uv.v1);
    AddVertex(b, normal, uv.u1, uv.v1);
    AddVertex(c, normal, uv.u1, uv.v0);
    AddVertex(d, normal, uv.u0, uv.v0);
    // The quad is split along the diagonal from a to c, and both halves keep the corner order.
    triangles.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, material});
    triangles.push_back({{first, uint16_t(first + 2), uint16_t(first + 3)}, material});
}

void Mesh::Triangle(const gfx::Vector& a, const gfx::Vector& b, const gfx::Vector& c, const UvRect& uv)
{
    gfx::Vector normal = gfx::Normalize(gfx::Cross(b - a, c - a));
    uint16_t first = AddVertex(a, normal, uv.u0, uv.v1);
    AddVertex(b, normal, uv.u1, uv.v1);
    // The third corner sits at the middle of the texture's upper edge, so a gable shows an
    // undistorted triangle cut from the picture.
    AddVertex(c, normal, (uv.u0 + uv.u1) * 0.5f, uv.v0);
    triangles.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, material});
}

// Each face is given as a corner and two edges whose cross product points out of the box. This
// holds only while maximum is greater than minimum on all three axes.
void Mesh::Box(const gfx::Vector& minimum, const gfx::Vector& maximum, const UvRect& uv, float repeatsPerUnit)
{
    gfx::Vector size = maximum - minimum;
    auto face = [&](const gfx::Vector& a, const gfx::Vector& ab, const gfx::Vector& ad) {
        UvRect faceUv = uv;
        if (repeatsPerUnit > 0.0f) {
            // The corner at u0, v1 stays fixed and repeats grow from there. With 0.5 repeats per
            // unit and the default rectangle, a face 10 long and 4 high gets u1 = 5 and v0 = -1.
            faceUv.u1 = uv.u0 + gfx::Length(ab) * repeatsPerUnit;
            faceUv.v0 = uv.v1 - gfx::Length(ad) * repeatsPerUnit;
        }
        Quad(a, ab, ad, faceUv);
    };
    gfx::Vector x{size.x, 0.0f, 0.0f};
    gfx::Vector y{0.0f, size.y, 0.0f};
    gfx::Vector z{0.0f, 0.0f, size.z};
    face(minimum + x, x * -1.0f, y);     // -z
    face(minimum + z, x, y);             // +z
    face(minimum, z, y);                 // -x
    face(minimum + x + z, z * -1.0f, y); // +x
    face(minimum + y + z, x, z * -1.0f); // +y
    face(minimum, x, z);                 // -y
}

void Mesh::Cylinder(const gfx::Vector& base, const gfx::Vector& top, float radius, int sides, const UvRect& uv)
{
    gfx::Vector axis = gfx::Normalize(top - base);
    // The helper must not be nearly parallel to the axis, or the cross product below would shrink
    // towards zero and give no usable direction. Upright cylinders therefore use x in place of y.
    gfx::Vector helper = std::fabs(axis.y) < 0.9f ? gfx::Vector{0.0f, 1.0f, 0.0f} : gfx::Vector{1.0f, 0.0f, 0.0f};
    gfx::Vector side = gfx::Normalize(gfx::Cross(helper, axis));
    gfx::Vector other = gfx::Cross(axis, side);
    // Unit vector pointing from the axis to rim position i; side and other are perpendicular to
    // the axis and to each other.
    auto around = [&](int i) {
        float angle = TWO_PI_F * float(i) / float(sides);
        return side * std::cos(angle) + other * std::sin(angle);
    };
    uint16_t baseCentre = AddVertex(base, axis * -1.0f, (uv.u0 + uv.u1) * 0.5f, (uv.v0 + uv.v1) * 0.5f);
    uint16_t topCentre = AddVertex(top, axis, (uv.u0 + uv.u1) * 0.5f, (uv.v0 + uv.v1) * 0.5f);
    for (int i = 0; i < sides; ++i) {
        gfx::Vector n0 = around(i);
        gfx::Vector n1 = around(i + 1);
        float u0 = uv.u0 + (uv.u1 - uv.u0) * float(i) / float(sides);
        float u1 = uv.u0 + (uv.u1 - uv.u0) * float(i + 1) / float(sides);
        // Side vertices carry radial normals, and neighbouring facets agree on them at their
        // shared edge, so the side shades as round. In all a cylinder takes 2 + 8 * sides
        // vertices: 98 for 12 sides.
        uint16_t a = AddVertex(base + n0 * radius, n0, u0, uv.v1);
        uint16_t b = AddVertex(base + n1 * radius, n1, u1, uv.v1);
        uint16_t c = AddVertex(top + n1 * radius, n1, u1, uv.v0);
        uint16_t d = AddVertex(top + n0 * radius, n0, u0, uv.v0);
        triangles.push_back({{a, c, b}, material});
        triangles.push_back({{a, d, c}, material});
        // The rim is added again for the caps, because a vertex holds one normal and the caps need
        // the axis direction.
        uint16_t capBase0 = AddVertex(base + n0 * radius, axis * -1.0f, u0, uv.v1);
        uint16_t capBase1 = AddVertex(base + n1 * radius, axis * -1.0f, u1, uv.v1);
        uint16_t capTop0 = AddVertex(top + n0 * radius, axis, u0, uv.v0);
        uint16_t capTop1 = AddVertex(top + n1 * radius, axis, u1, uv.v0);
        triangles.push_back({{baseCentre, capBase0, capBase1}, material});
        triangles.push_back({{topCentre, capTop1, capTop0}, material});
    }
}

// The other mesh must not be this one, since its vertices are read while this list grows.
void Mesh::Append(const Mesh& other, const gfx::Matrix& placement)
{
    // Taken before any vertex is added: it is the offset for the copied indices. With 100 vertices
    // present, triangle 0, 1, 2 becomes 100, 101, 102.
    uint16_t first = uint16_t(vertices.size());
    for (gfx::Vertex3D vertex : other.vertices) {
        vertex.position = placement.TransformPoint(vertex.position);
        // Normalizing restores unit length if the placement also scales evenly.
        vertex.normal = gfx::Normalize(placement.TransformVector(vertex.normal));
        vertices.push_back(vertex);
    }
    for (gfx::GeometryTriangle triangle : other.triangles) {
        for (uint16_t& index : triangle.vertex)
            index = uint16_t(index + first);
        triangles.push_back(triangle);
    }
}

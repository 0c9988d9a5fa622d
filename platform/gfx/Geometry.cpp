/*
 * Derives what drawing needs from a mesh's vertices and triangles: a bounding sphere, a
 * translucency flag and one index list per material. Unlock rebuilds all of it, so edits do not
 * show in those results until it runs. On the first Unlock each run also passes through
 * FindClosedParts, which matches opposite edges, groups triangles with union-find and uses signed
 * volumes to tell closed surfaces from the rest. The geometry counts its references and deletes
 * its materials and skin when the last one goes.
 */
#include "platform/gfx/Geometry.h"

#include "platform/gfx/Material.h"
#include "platform/gfx/Skin.h"
#include "platform/gfx/VertexCache.h"

#include <algorithm>
#include <cmath>

namespace gfx
{

Geometry::~Geometry()
{
    VertexCache::Forget(this);
    for (Material* material : materials) {
        delete material;
    }
    delete skin;
}

void Geometry::Release()
{
    // The count starts at 1 for the creator, whose own Release balances the construction.
    if (--references == 0) {
        delete this;
    }
}

void Geometry::Unlock()
{
    boundingSphere = BoundingSphereOf(vertices);
    translucentVertices = HasTranslucency(vertices);
    // These are fresh runs with winding 0 and no closed parts, so a later Unlock drops what the
    // first one found.
    runs = RunsOf(triangles);
    // Vertices edited after loading may turn a surface inside out: only the loaded shape is trusted.
    if (version == 0) {
        for (MaterialRun& run : runs) {
            FindClosedParts(vertices, run);
        }
    }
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
    // The centre is the middle of the bounding box, so the sphere holds every vertex but need not
    // be the smallest that does.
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
        // Runs come in the order in which their materials first appear: triangles of materials 2,
        // 0, 2 give a run for 2 with six indices, then one for 0 with three.
        auto run = std::find_if(runs.begin(), runs.end(),
                                [&](const MaterialRun& r) { return r.material == triangle.material; });
        if (run == runs.end()) {
            runs.emplace_back();
            runs.back().material = triangle.material;
            // Growing the vector may move its elements, so the iterator is taken anew.
            run = runs.end() - 1;
        }
        run->indices.insert(run->indices.end(), triangle.vertex, triangle.vertex + 3);
    }
    return runs;
}

namespace
{

// Relative to the sum of the absolute volumes of a part's triangles, so the test does not depend
// on the mesh's scale.
constexpr double FLAT_VOLUME = 1e-4;

// A triangle's side from one corner to the next, by the corners' positions, since a surface's vertices are
// split where its texture coordinates or normals jump.
struct Edge {
    Vector from;
    Vector to;
    int triangle = 0;
};

bool Before(const Vector& a, const Vector& b)
{
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
}

bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Same(const Vector& a, const Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool EdgeBefore(const Edge& a, const Edge& b)
{
    // The triangle is left out, so the same side in two triangles compares equal and shows up as a
    // duplicate.
    return !Same(a.from, b.from) ? Before(a.from, b.from) : Before(a.to, b.to);
}

int RootOf(std::vector<int>& parents, int triangle)
{
    while (parents[triangle] != triangle) {
        // Pointing each visited entry at its grandparent shortens the path for later look-ups.
        parents[triangle] = parents[parents[triangle]];
        triangle = parents[triangle];
    }
    return triangle;
}

} // namespace

void FindClosedParts(const std::vector<Vertex3D>& vertices, MaterialRun& run)
{
    // Cleared before any check, so that every early return leaves the run without closed parts.
    run.closedParts.clear();
    run.openParts.clear();
    run.winding = 0;
    run.closedFirst.clear();
    run.closedCount = 0;
    const std::vector<uint16_t>& indices = run.indices;
    int count = int(indices.size() / 3);
    // Sorting needs positions that compare.
    for (uint16_t index : indices) {
        if (index >= vertices.size() || !IsFinite(vertices[index].position)) {
            return;
        }
    }
    std::vector<Edge> edges;
    for (int t = 0; t < count; ++t) {
        for (int k = 0; k < 3; ++k) {
            edges.push_back(
                {vertices[indices[3 * t + k]].position, vertices[indices[3 * t + (k + 1) % 3]].position, t});
        }
    }
    std::sort(edges.begin(), edges.end(), EdgeBefore);
    // Triangles meeting at an edge join one part; a part with an edge that meets no other exactly once is open.
    std::vector<int> parents(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) {
        parents[size_t(t)] = t;
    }
    std::vector<bool> edgeOpen(size_t(count), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& edge = edges[i];
        bool unique =
            (i == 0 || EdgeBefore(edges[i - 1], edge)) && (i + 1 == edges.size() || EdgeBefore(edge, edges[i + 1]));
        // Looks for the same side run the other way: a side from A to B needs exactly one from B
        // to A. Neighbours that are turned alike run their shared side in opposite directions.
        auto [first, last] = std::equal_range(edges.begin(), edges.end(), Edge{edge.to, edge.from, 0}, EdgeBefore);
        if (!unique || Same(edge.from, edge.to) || last - first != 1) {
            edgeOpen[size_t(edge.triangle)] = true;
        } else {
            parents[size_t(RootOf(parents, edge.triangle))] = RootOf(parents, first->triangle);
        }
    }
    // Six times each part's volume, measured from one of its corners: positive where the corners run
    // counter-clockwise seen from outside. A flat part encloses nothing, whatever its rounding gives.
    std::vector<bool> partOpen(size_t(count), false);
    std::vector<double> volumes(size_t(count), 0.0);
    std::vector<double> sizes(size_t(count), 0.0);
    for (int t = 0; t < count; ++t) {
        int root = RootOf(parents, t);
        const Vector& origin = vertices[indices[3 * root]].position;
        Vector a = vertices[indices[3 * t]].position - origin;
        Vector b = vertices[indices[3 * t + 1]].position - origin;
        Vector c = vertices[indices[3 * t + 2]].position - origin;
        double volume = double(Dot(a, Cross(b, c)));
        volumes[size_t(root)] += volume;
        sizes[size_t(root)] += std::abs(volume);
        // One open edge opens the whole part. This has to wait for the loop above to finish
        // joining, because roots change until then.
        partOpen[size_t(root)] = partOpen[size_t(root)] || edgeOpen[size_t(t)];
    }
    std::vector<bool> closed(size_t(count), false);
    for (int t = 0; t < count; ++t) {
        int root = RootOf(parents, t);
        double volume = volumes[size_t(root)];
        double flat = FLAT_VOLUME * sizes[size_t(root)];
        int sign = partOpen[size_t(root)] ? 0 : volume > flat ? 1 : volume < -flat ? -1 : 0;
        // The first closed part in triangle order sets the winding. Triangles passed before it had
        // sign 0, so none of them was judged against a winding not yet known; parts turned the
        // other way count as open.
        if (run.winding == 0) {
            run.winding = sign;
        }
        closed[size_t(t)] = sign != 0 && sign == run.winding;
    }
    if (run.winding == 0) {
        return;
    }
    for (int t = 0; t < count; ++t) {
        std::vector<IndexRange>& parts = closed[size_t(t)] ? run.closedParts : run.openParts;
        // Neighbouring triangles of a kind share a range. With triangles 0, 1 and 3 closed and 2
        // open, the closed ranges are {0, 6} and {9, 3} and the open one is {6, 3}; closedFirst
        // then takes indices 0-5, 9-11 and 6-8, and closedCount is 9.
        if (!parts.empty() && parts.back().first + parts.back().count == 3 * t) {
            parts.back().count += 3;
        } else {
            parts.push_back({3 * t, 3});
        }
    }
    for (const std::vector<IndexRange>* parts : {&run.closedParts, &run.openParts}) {
        for (const IndexRange& part : *parts) {
            run.closedFirst.insert(run.closedFirst.end(), indices.begin() + part.first,
                                   indices.begin() + part.first + part.count);
        }
    }
    for (const IndexRange& part : run.closedParts) {
        run.closedCount += part.count;
    }
}

bool HasTranslucency(const std::vector<Vertex3D>& vertices)
{
    for (const Vertex3D& v : vertices) {
        // Alpha is the top byte of the colour, and 255 is opaque.
        if ((v.colour >> 24) != 255) {
            return true;
        }
    }
    return false;
}

} // namespace gfx

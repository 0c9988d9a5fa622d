#include "platform/gfx/SectorOccluders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace gfx::SectorOccluders
{
namespace
{

// Triangles at least this large (in square units) may hide what lies behind them: few enough to draw on the
// CPU each frame, large enough to cover whole cells of the occlusion buffer.
constexpr float OCCLUDER_AREA = 8.0f;

float AreaOf(const Vector& a, const Vector& b, const Vector& c)
{
    return 0.5f * Length(Cross(b - a, c - a));
}

bool SamePosition(const Vector& a, const Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The quad p, u, q, v of the triangles p, u, v and q, v, u (either order round each), when they share the edge
// u v, lie in one plane and make a convex quad: its diagonals cross.
bool JoinsIntoQuad(const std::vector<Vertex3D>& vertices, const SectorOccluder& first, const SectorOccluder& second,
                   SectorOccluder& quad)
{
    auto at = [&](const SectorOccluder& o, int k) { return vertices[o.vertex[k]].position; };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The edge from corner i to i + 1 of the first is the edge from j + 1 to j of the second.
            const Vector u = at(first, i);
            const Vector v = at(first, (i + 1) % 3);
            if (!SamePosition(u, at(second, (j + 1) % 3)) || !SamePosition(v, at(second, j))) {
                continue;
            }
            const Vector p = at(first, (i + 2) % 3);
            const Vector q = at(second, (j + 2) % 3);
            Vector normal = Normalize(Cross(v - u, p - u));
            float size = Length(v - u);
            if (std::fabs(Dot(normal, q - u)) > 1e-5f * size) {
                return false;
            }
            bool crossing = Dot(Cross(v - u, p - u), normal) > 0.0f && Dot(Cross(v - u, q - u), normal) < 0.0f &&
                            Dot(Cross(q - p, u - p), normal) * Dot(Cross(q - p, v - p), normal) < 0.0f;
            if (!crossing) {
                return false;
            }
            quad = {
                first.run,
                4,
                {first.vertex[(i + 2) % 3], first.vertex[i], second.vertex[(j + 2) % 3], first.vertex[(i + 1) % 3]}};
            return true;
        }
    }
    return false;
}

// A corner position as bits, minus zero as zero, so that positions equal as floats share a key.
std::array<uint32_t, 3> KeyOf(const Vector& p)
{
    std::array<uint32_t, 3> key;
    const float coordinates[3] = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    std::memcpy(key.data(), coordinates, sizeof coordinates);
    return key;
}

// For each vertex, a number its position shares with every vertex at the same position; the count of numbers.
uint32_t NumberPositions(const std::vector<Vertex3D>& vertices, std::vector<uint32_t>& ids)
{
    std::vector<std::pair<std::array<uint32_t, 3>, uint32_t>> keyed;
    keyed.reserve(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v) {
        keyed.push_back({KeyOf(vertices[v].position), uint32_t(v)});
    }
    std::sort(keyed.begin(), keyed.end());
    ids.assign(vertices.size(), 0);
    uint32_t id = 0;
    for (size_t k = 0; k < keyed.size(); ++k) {
        if (k > 0 && keyed[k].first != keyed[k - 1].first) {
            ++id;
        }
        ids[keyed[k].second] = id;
    }
    return keyed.empty() ? 0 : id + 1;
}

// The directed edges of triangles, from corner k to corner k + 1, by the position numbers of their corners.
class EdgeTable
{
public:
    EdgeTable(const std::vector<Vertex3D>& vertices, const std::vector<Candidate>& triangles)
    {
        uint32_t positions = NumberPositions(vertices, ids);
        // Counted out by the position each edge starts at, in triangle order within each.
        starts.assign(positions + 1, 0);
        for (const Candidate& t : triangles) {
            for (int k = 0; k < 3; ++k) {
                ++starts[ids[t.occluder.vertex[k]] + 1];
            }
        }
        for (uint32_t p = 0; p < positions; ++p) {
            starts[p + 1] += starts[p];
        }
        edges.resize(triangles.size() * 3);
        std::vector<uint32_t> filled(starts.begin(), starts.end() - 1);
        for (size_t t = 0; t < triangles.size(); ++t) {
            const SectorOccluder& o = triangles[t].occluder;
            for (int k = 0; k < 3; ++k) {
                edges[filled[ids[o.vertex[k]]]++] = {ids[o.vertex[(k + 1) % 3]], uint32_t(t)};
            }
        }
    }

    // The triangles after the given one that run along one of its edges the other way, in order: only they can
    // join it.
    void NeighboursAfter(const SectorOccluder& triangle, size_t index, std::vector<uint32_t>& found) const
    {
        found.clear();
        for (int k = 0; k < 3; ++k) {
            uint32_t from = ids[triangle.vertex[(k + 1) % 3]];
            uint32_t to = ids[triangle.vertex[k]];
            for (uint32_t e = starts[from]; e < starts[from + 1]; ++e) {
                if (edges[e].to == to && edges[e].triangle > index) {
                    found.push_back(edges[e].triangle);
                }
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }

private:
    struct Edge {
        uint32_t to;
        uint32_t triangle;
    };

    std::vector<uint32_t> ids;
    std::vector<Edge> edges;
    // Where the edges from each position begin, and after the last, where they end.
    std::vector<uint32_t> starts;
};

} // namespace

bool IsLarge(const Vector& a, const Vector& b, const Vector& c)
{
    return AreaOf(a, b, c) >= OCCLUDER_AREA;
}

std::vector<Candidate> JoinQuads(const std::vector<Vertex3D>& vertices, const std::vector<Candidate>& triangles)
{
    const EdgeTable edges(vertices, triangles);
    std::vector<uint32_t> neighbours;
    std::vector<Candidate> joined;
    std::vector<bool> used(triangles.size(), false);
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (used[i]) {
            continue;
        }
        Candidate candidate = triangles[i];
        edges.NeighboursAfter(triangles[i].occluder, i, neighbours);
        for (uint32_t j : neighbours) {
            if (!used[j] && triangles[j].occluder.run == candidate.occluder.run &&
                JoinsIntoQuad(vertices, triangles[i].occluder, triangles[j].occluder, candidate.occluder)) {
                used[j] = true;
                break;
            }
        }
        joined.push_back(candidate);
    }
    return joined;
}

} // namespace gfx::SectorOccluders

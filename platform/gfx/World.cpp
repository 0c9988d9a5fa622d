/*
 * Holds a world of triangle sectors with their materials, and links to the cameras and lights
 * placed in it. AddSector checks a sector and, in a drawn world, orders its triangles by material
 * run and ground block and appends them to one joined mesh. Render drops sectors and blocks out of
 * view or hidden, then draws the joined mesh or sector by sector, depending on translucency.
 * IntersectLine works on the plain triangles, so it also serves worlds that are not drawn.
 * Materials go in before the sectors that refer to them. The world deletes its materials but only
 * unlinks cameras and lights.
 */
#include "platform/gfx/World.h"

#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/OcclusionBuffer.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/SceneStream.h"
#include "platform/gfx/SectorOccluders.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/VertexCache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace gfx
{
namespace
{

// Of the largest coordinate of a line test, far above the rounding of its exact test.
constexpr float LINE_TEST_MARGIN = 1e-4f;

// Only ever grows the box, so a caller has to start it from a real point.
void Include(BoundingBox& box, const Vector& p)
{
    box.minimum = {std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y), std::min(box.minimum.z, p.z)};
    box.maximum = {std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y), std::max(box.maximum.z, p.z)};
}

BoundingBox BoxOf(const std::vector<Vertex3D>& vertices)
{
    BoundingBox box;
    if (vertices.empty()) {
        return box;
    }
    // Starting from the first vertex keeps the origin out of the box when no vertex lies there.
    box.minimum = box.maximum = vertices[0].position;
    for (const Vertex3D& v : vertices) {
        Include(box, v.position);
    }
    return box;
}

// Whether the segment from + t (to - from), t in [0, 1], passes through the box.
bool SegmentMeetsBox(const Vector& from, const Vector& to, const BoundingBox& box)
{
    // The interval from low to high is the part of the segment inside the slabs tested so far; the
    // segment misses once it is empty. For x running from 0 to 10 against a box from 2 to 4, the x
    // axis leaves 0.2 to 0.4.
    float low = 0.0f;
    float high = 1.0f;
    const float starts[3] = {from.x, from.y, from.z};
    const float ends[3] = {to.x, to.y, to.z};
    const float minima[3] = {box.minimum.x, box.minimum.y, box.minimum.z};
    const float maxima[3] = {box.maximum.x, box.maximum.y, box.maximum.z};
    for (int axis = 0; axis < 3; ++axis) {
        float d = ends[axis] - starts[axis];
        // Parallel to this axis's planes there is nothing to divide by: the start lies between
        // them or the segment misses.
        if (std::fabs(d) < 1e-12f) {
            if (starts[axis] < minima[axis] || starts[axis] > maxima[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (minima[axis] - starts[axis]) / d;
        float t1 = (maxima[axis] - starts[axis]) / d;
        // A segment running towards lower coordinates meets the maximum plane first, so the
        // smaller of the two is the entry.
        low = std::max(low, std::min(t0, t1));
        high = std::min(high, std::max(t0, t1));
        if (low > high) {
            return false;
        }
    }
    return true;
}

// Where along the segment it crosses the triangle (either side), or a negative value.
float SegmentMeetsTriangle(const Vector& from, const Vector& direction, const Vector& a, const Vector& b,
                           const Vector& c)
{
    // The Möller-Trumbore test: u and v are the weights of b and c at the crossing, t its place
    // along the segment. Only the size of the determinant is tested, not its sign, which is what
    // lets both sides count.
    Vector edge1 = b - a;
    Vector edge2 = c - a;
    Vector p = Cross(direction, edge2);
    float determinant = Dot(edge1, p);
    // Near zero the segment runs parallel to the triangle's plane, or the triangle has no area.
    if (std::fabs(determinant) < 1e-12f) {
        return -1.0f;
    }
    float inverse = 1.0f / determinant;
    Vector s = from - a;
    float u = Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return -1.0f;
    }
    Vector q = Cross(s, edge1);
    float v = Dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return -1.0f;
    }
    float t = Dot(edge2, q) * inverse;
    // The direction spans the whole segment, so t is a fraction: 0.25 is a quarter of the way, and
    // beyond 1 lies past the end.
    return t >= 0.0f && t <= 1.0f ? t : -1.0f;
}

// Whether the triangle lies wholly beyond the box on one axis, by more than the margin. A line test skips such
// triangles before the exact test: the margin keeps every crossing that rounding lets the exact test find.
bool TriangleBeyondBox(const Vector& a, const Vector& b, const Vector& c, const BoundingBox& box, float margin)
{
    // All three corners must lie beyond the same side. With a box from 0 to 10 and a margin of
    // 0.1, corners at 10.2, 11 and 12 are beyond; one at 10.05 keeps the triangle.
    auto beyond = [margin](float p, float q, float r, float lowest, float highest) {
        return (p < lowest - margin && q < lowest - margin && r < lowest - margin) ||
               (p > highest + margin && q > highest + margin && r > highest + margin);
    };
    return beyond(a.x, b.x, c.x, box.minimum.x, box.maximum.x) || beyond(a.y, b.y, c.y, box.minimum.y, box.maximum.y) ||
           beyond(a.z, b.z, c.z, box.minimum.z, box.maximum.z);
}

// From the point to the nearest point of the box; 0 inside it.
float DistanceSquared(const Vector& point, const BoundingBox& box)
{
    Vector nearest = {std::clamp(point.x, box.minimum.x, box.maximum.x),
                      std::clamp(point.y, box.minimum.y, box.maximum.y),
                      std::clamp(point.z, box.minimum.z, box.maximum.z)};
    Vector d = point - nearest;
    return Dot(d, d);
}

// Blocks a side of a sector's ground plan.
constexpr int BLOCKS_PER_SIDE = 4;

// Rows run along z and columns along x; height plays no part. In a box from 0 to 100 on both axes,
// x = 30 gives column 1 and z = 80 gives row 3, so the block is 3 * 4 + 1 = 13.
int BlockOf(const BoundingBox& box, const Vector& point)
{
    // A position that is not a number goes to the first block.
    auto cell = [](float at, float low, float high) {
        float size = high - low;
        float scaled = size > 0.0f ? (at - low) / size * float(BLOCKS_PER_SIDE) : 0.0f;
        // Negated on purpose: NaN fails this comparison and so returns 0, where a plain test for
        // below zero would let it reach the conversion to int.
        if (!(scaled >= 0.0f)) {
            return 0;
        }
        // A point on the far edge scales to exactly 4 and belongs to cell 3.
        return scaled >= float(BLOCKS_PER_SIDE) ? BLOCKS_PER_SIDE - 1 : int(scaled);
    };
    return cell(point.z, box.minimum.z, box.maximum.z) * BLOCKS_PER_SIDE + cell(point.x, box.minimum.x, box.maximum.x);
}

// Stores each run's triangles block by block, each block after the one before it, bounds the blocks and
// keeps their large triangles as occluders.
void PartitionIntoBlocks(WorldSector& sector)
{
    const int blockCount = BLOCKS_PER_SIDE * BLOCKS_PER_SIDE;
    std::vector<BoundingBox> bounds(blockCount);
    std::vector<bool> used(blockCount, false);
    std::vector<SectorOccluders::Candidate> occluders;
    sector.blockStarts.clear();
    for (size_t r = 0; r < sector.runs.size(); ++r) {
        MaterialRun& run = sector.runs[r];
        std::vector<std::vector<uint16_t>> byBlock(blockCount);
        for (size_t i = 0; i + 2 < run.indices.size(); i += 3) {
            const Vector* corners[3];
            for (int k = 0; k < 3; ++k) {
                corners[k] = &sector.vertices[run.indices[i + k]].position;
            }
            // The centroid picks one block, so each triangle is stored and drawn once even where
            // it reaches into a neighbour. The bounds therefore grow from the corners and may
            // overlap those of other blocks.
            int block = BlockOf(sector.box, (*corners[0] + *corners[1] + *corners[2]) * (1.0f / 3.0f));
            byBlock[block].insert(byBlock[block].end(), run.indices.begin() + i, run.indices.begin() + i + 3);
            if (SectorOccluders::IsLarge(*corners[0], *corners[1], *corners[2])) {
                // The candidate keeps vertex numbers, not places in the run, so it stays valid
                // when the run's indices are reordered below.
                occluders.push_back(
                    {block, {uint16_t(r), 3, {run.indices[i], run.indices[i + 1], run.indices[i + 2], 0}}});
            }
            // The first corner starts the box, as Include can only grow it.
            if (!used[block]) {
                bounds[block].minimum = bounds[block].maximum = *corners[0];
                used[block] = true;
            }
            for (const Vector* p : corners) {
                Include(bounds[block], *p);
            }
        }
        std::vector<int> starts;
        run.indices.clear();
        for (const std::vector<uint16_t>& indices : byBlock) {
            starts.push_back(int(run.indices.size()));
            run.indices.insert(run.indices.end(), indices.begin(), indices.end());
        }
        // The closing entry lets the last block's length be found like the others'. Blocks of 6, 0
        // and 3 indices would give the starts 0, 6, 6 and 9.
        starts.push_back(int(run.indices.size()));
        sector.blockStarts.push_back(std::move(starts));
    }
    sector.blocks.assign(blockCount, SectorBlock());
    for (int block = 0; block < blockCount; ++block) {
        if (used[block]) {
            Vector centre = (bounds[block].minimum + bounds[block].maximum) * 0.5f;
            // The sphere reaches from the centre to a corner of the box, so it encloses the whole
            // block.
            sector.blocks[block] = {centre, Length(bounds[block].maximum - centre), bounds[block], {}};
        }
    }
    // Comes after the assign above, which would wipe the occluder lists.
    for (const SectorOccluders::Candidate& candidate : SectorOccluders::JoinQuads(sector.vertices, occluders)) {
        sector.blocks[candidate.block].occluders.push_back(candidate.occluder);
    }
}

// Gives one flag per block in block order, the order AddOccluders and RangesShown index by. A
// block with a negative radius is not in view.
std::vector<bool> BlocksInView(const WorldSector& sector, const Camera& camera)
{
    std::vector<bool> inView;
    for (const SectorBlock& block : sector.blocks) {
        inView.push_back(block.radius >= 0.0f && camera.TestSphere(block.centre, block.radius) != FrustumTest::Outside);
    }
    return inView;
}

// The large triangles of the blocks in view whose runs draw opaque.
void AddOccluders(const WorldSector& sector, const Renderer::Mesh& mesh, const std::vector<bool>& inView,
                  OcclusionBuffer& occlusion)
{
    // What lies behind see-through vertices still shows, so such a sector hides nothing.
    if (sector.translucentVertices) {
        return;
    }
    std::vector<bool> opaque;
    for (size_t run = 0; run < sector.runs.size(); ++run) {
        // Worked out once per run, as many occluders may share one.
        opaque.push_back(!Renderer::IsTranslucent(mesh, run));
    }
    for (size_t block = 0; block < sector.blocks.size(); ++block) {
        if (!inView[block]) {
            continue;
        }
        for (const SectorOccluder& occluder : sector.blocks[block].occluders) {
            if (opaque[occluder.run]) {
                Vector corners[4];
                for (int k = 0; k < occluder.corners; ++k) {
                    corners[k] = sector.vertices[occluder.vertex[k]].position;
                }
                occlusion.AddOccluder(corners, occluder.corners);
            }
        }
    }
}

// Per run, the ranges of its indices that hold the blocks in view and not hidden, neighbours joined.
Renderer::RunRanges RangesShown(const WorldSector& sector, std::vector<bool> inView, const Camera& camera)
{
    for (size_t block = 0; block < inView.size(); ++block) {
        const BoundingBox& box = sector.blocks[block].box;
        // The occlusion test is asked only for blocks that passed the view test. The flags are a
        // copy, so the caller's stay as they were.
        inView[block] = inView[block] && !camera.IsHidden(box.minimum, box.maximum);
    }
    Renderer::RunRanges ranges(sector.runs.size());
    for (size_t run = 0; run < sector.runs.size(); ++run) {
        const std::vector<int>& starts = sector.blockStarts[run];
        for (size_t block = 0; block < inView.size(); ++block) {
            int first = starts[block];
            int count = starts[block + 1] - first;
            if (!inView[block] || count == 0) {
                continue;
            }
            std::vector<Renderer::IndexRange>& parts = ranges[run];
            // Empty blocks are skipped above and do not break a range: with the starts 0, 6, 6 and
            // 9 and all three blocks shown, the first and third join into one range of 9 from 0.
            if (!parts.empty() && parts.back().first + parts.back().count == first) {
                parts.back().count += count;
            } else {
                parts.push_back({first, count});
            }
        }
    }
    return ranges;
}

// Adds each of the sector's runs to the first joined run of its material after the joined run of the sector's
// run before it, or to a new one at the end.
void Join(JoinedSectors& joined, WorldSector& sector)
{
    sector.joinedRuns.clear();
    sector.joinedStarts.clear();
    // Taken before the vertices are appended, so it is the place of this sector's first one. The
    // indices are copied unchanged and count from there, which lets 16-bit indices serve a joined
    // mesh of more than 65536 vertices.
    sector.baseVertex = int(joined.vertices.size());
    // The new version makes the vertex cache upload the grown mesh at its next draw.
    ++joined.version;
    int previous = -1;
    for (const MaterialRun& run : sector.runs) {
        // Searching only past the previous match keeps the sector's runs in their order. With
        // joined runs A and B, a sector with B then A puts B into run 1 and opens a new run 2 for
        // A.
        auto found = std::find_if(joined.runs.begin() + (previous + 1), joined.runs.end(),
                                  [&](const MaterialRun& r) { return r.material == run.material; });
        if (found == joined.runs.end()) {
            joined.runs.emplace_back();
            joined.runs.back().material = run.material;
            // Adding a run may move the vector's storage, so the iterator is taken afresh.
            found = joined.runs.end() - 1;
        }
        int at = int(found - joined.runs.begin());
        previous = at;
        sector.joinedRuns.push_back(at);
        // Recorded before the insert below, while the size is still where this sector's part
        // begins.
        sector.joinedStarts.push_back(int(found->indices.size()));
        found->indices.insert(found->indices.end(), run.indices.begin(), run.indices.end());
    }
    joined.vertices.insert(joined.vertices.end(), sector.vertices.begin(), sector.vertices.end());
}

// The sectors' shown ranges as ranges of the joined runs, the sectors in the order given, each material in one
// draw.
bool DrawJoined(const JoinedSectors& joined, const std::vector<Material*>& materials, const Renderer::LightSet& lights,
                const std::vector<const WorldSector*>& shown, const std::vector<size_t>& order,
                const std::vector<Renderer::RunRanges>& ranges)
{
    Renderer::RunRanges joinedRanges(joined.runs.size());
    for (size_t i : order) {
        const WorldSector& sector = *shown[i];
        for (size_t run = 0; run < sector.runs.size(); ++run) {
            for (const IndexRange& range : ranges[i][run]) {
                // A range from 12 in a sector run whose part begins at 300 starts at 312 in the
                // joined run. Following the given order keeps that order within each material.
                joinedRanges[size_t(sector.joinedRuns[run])].push_back(
                    {sector.joinedStarts[run] + range.first, range.count, sector.baseVertex});
            }
        }
    }
    Renderer::Mesh mesh;
    mesh.vertices = &joined.vertices;
    mesh.runs = &joined.runs;
    mesh.materials = &materials;
    mesh.lights = &lights;
    mesh.cacheKey = &joined;
    mesh.cacheVersion = joined.version;
    // The mesh only points at these local ranges, so they have to last until DrawMesh returns.
    mesh.runRanges = &joinedRanges;
    return Renderer::DrawMesh(mesh);
}

// One draw per run of each sector, the sectors in their stored order.
bool DrawInStoredOrder(const std::vector<Renderer::Mesh>& meshes)
{
    bool drawn = true;
    for (const Renderer::Mesh& mesh : meshes) {
        // The call stands first, so that one failed draw does not keep the later sectors from
        // being drawn.
        drawn = Renderer::DrawMesh(mesh) && drawn;
    }
    return drawn;
}

} // namespace

World::~World()
{
    // RemoveCamera erases from this list, so the loop takes the last one each time rather than
    // iterating.
    while (!cameras.empty()) {
        RemoveCamera(cameras.back());
    }
    while (!lights.empty()) {
        RemoveLight(lights.back());
    }
    for (WorldSector& sector : sectors) {
        // The addresses served as cache keys; another world's sector at the same address would
        // otherwise find these buffers.
        VertexCache::Forget(&sector);
    }
    VertexCache::Forget(&joined);
    for (Material* material : materials) {
        delete material;
    }
}

Material* World::GetMaterial(int index) const
{
    return index >= 0 && index < GetMaterialCount() ? materials[index] : nullptr;
}

// The checks come before any change, so a refused sector leaves the world as it was.
bool World::AddSector(WorldSector sector)
{
    // Indices have 16 bits: 65536 vertices use 0 to 65535.
    if (sector.vertices.size() > 65536) {
        LogError("world: a sector of %d vertices is too large", int(sector.vertices.size()));
        return false;
    }
    for (const GeometryTriangle& t : sector.triangles) {
        if (t.vertex[0] >= sector.vertices.size() || t.vertex[1] >= sector.vertices.size() ||
            t.vertex[2] >= sector.vertices.size() || t.material >= materials.size()) {
            LogError("world: a triangle refers beyond its sector");
            return false;
        }
    }
    // Needed in every world, since IntersectLine tests the box as well.
    sector.box = BoxOf(sector.vertices);
    if (drawn) {
        sector.translucentVertices = HasTranslucency(sector.vertices);
        sector.runs = RunsOf(sector.triangles);
        PartitionIntoBlocks(sector);
        // Joining copies the indices as partitioning left them. The block starts are later added
        // to the joined starts, which holds only while both copies share one order.
        Join(joined, sector);
    }
    sectors.push_back(std::move(sector));
    return true;
}

// A camera belongs to one world at most: it leaves its old world first, and adding it again to the
// same one does nothing, so the list holds no duplicates.
void World::AddCamera(Camera* camera)
{
    if (!camera || camera->world == this) {
        return;
    }
    if (camera->world) {
        camera->world->RemoveCamera(camera);
    }
    cameras.push_back(camera);
    camera->world = this;
}

void World::RemoveCamera(Camera* camera)
{
    // A camera of another world is not found here and keeps its link.
    auto found = std::find(cameras.begin(), cameras.end(), camera);
    if (found != cameras.end()) {
        cameras.erase(found);
        camera->world = nullptr;
    }
}

void World::AddLight(Light* light)
{
    if (!light || light->world == this) {
        return;
    }
    if (light->world) {
        light->world->RemoveLight(light);
    }
    lights.push_back(light);
    light->world = this;
    // A light moved from another world counts twice, once for leaving and once for arriving.
    ++Engine::Counters().lightsChanged;
}

void World::RemoveLight(Light* light)
{
    auto found = std::find(lights.begin(), lights.end(), light);
    if (found != lights.end()) {
        lights.erase(found);
        light->world = nullptr;
        ++Engine::Counters().lightsChanged;
    }
}

bool World::Render() const
{
    Camera* camera = Camera::GetCurrent();
    if (!camera) {
        LogError("world: drawn outside a camera update");
        return false;
    }
    // Without runs and blocks there is nothing to draw, which is no failure.
    if (!drawn) {
        return true;
    }
    Renderer::LightSet lightSet = Renderer::CollectLights(this, LIGHT_WORLD);
    std::vector<const WorldSector*> shown;
    std::vector<Renderer::Mesh> meshes;
    std::vector<std::vector<bool>> blocksInView;
    std::vector<float> distances;
    // Without a frame the eye sits at the origin; it serves only the distances for the sort below.
    Vector eye = camera->GetFrame() ? camera->GetFrame()->GetWorld().pos : Vector();
    bool everything = Renderer::DrawsEverything();
    OcclusionBuffer* occlusion = everything ? nullptr : camera->GetOcclusionTarget();
    bool translucent = false;
    for (const WorldSector& sector : sectors) {
        Vector centre = (sector.box.minimum + sector.box.maximum) * 0.5f;
        float radius = Length(sector.box.maximum - centre);
        if (sector.vertices.empty() || camera->TestSphere(centre, radius) == FrustumTest::Outside) {
            continue;
        }
        Renderer::Mesh mesh;
        mesh.vertices = &sector.vertices;
        mesh.runs = &sector.runs;
        mesh.materials = &materials;
        mesh.lights = &lightSet;
        mesh.translucentVertices = sector.translucentVertices;
        mesh.cacheKey = &sector;
        // Sectors out of view were passed over above, so a translucent one among them does not
        // cost the others their sorting.
        translucent = translucent || Renderer::IsTranslucent(mesh);
        blocksInView.push_back(BlocksInView(sector, *camera));
        // Occluders of all the sectors in view go in during this pass, before RangesShown asks
        // what is hidden, so a sector can be hidden by one stored after it.
        if (occlusion) {
            AddOccluders(sector, mesh, blocksInView.back(), *occlusion);
        }
        shown.push_back(&sector);
        meshes.push_back(mesh);
        distances.push_back(DistanceSquared(eye, sector.box));
    }
    // This path sets no run ranges, so the block tests do not narrow the draw.
    if (everything) {
        return DrawInStoredOrder(meshes);
    }
    // Opaque sectors go nearest first, so that the depth test turns away what they hide before it is
    // shaded; with a translucent one among them the stored order stays, since blending shows the order.
    std::vector<size_t> order(meshes.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (!translucent) {
        // Sorts indices, not the sectors, so the parallel lists still match. Being stable, it
        // keeps the stored order for equal distances, such as two boxes that both hold the eye at
        // distance 0.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distances[a] < distances[b]; });
    }
    // Per sector shown.
    std::vector<Renderer::RunRanges> ranges(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        ranges[i] = RangesShown(*shown[i], blocksInView[i], *camera);
        // The list has its full size already, so the pointers into it stay valid.
        meshes[i].runRanges = &ranges[i];
    }
    if (!translucent) {
        // Joining by material draws triangles of different sectors together, which changes their
        // order, so it is kept for views without translucency.
        return DrawJoined(joined, materials, lightSet, shown, order, ranges);
    }
    return DrawInStoredOrder(meshes);
}

// Gathers every crossing first, because sectors and triangles are stored in no order along the
// line, then hands them over from the start of the segment on until the callback returns false.
void World::IntersectLine(const Vector& from, const Vector& to,
                          const std::function<bool(const LineHit&)>& callback) const
{
    std::vector<LineHit> hits;
    Vector direction = to - from;
    BoundingBox segment{from, from};
    Include(segment, to);
    // The margin grows with the coordinates, as float rounding does: a largest coordinate of 999
    // gives 0.1. The added 1 keeps it above zero near the origin.
    float margin = LINE_TEST_MARGIN * (1.0f + std::max({std::fabs(from.x), std::fabs(from.y), std::fabs(from.z),
                                                        std::fabs(to.x), std::fabs(to.y), std::fabs(to.z)}));
    for (const WorldSector& sector : sectors) {
        if (!SegmentMeetsBox(from, to, sector.box)) {
            continue;
        }
        for (size_t i = 0; i < sector.triangles.size(); ++i) {
            const GeometryTriangle& t = sector.triangles[i];
            const Vector& a = sector.vertices[t.vertex[0]].position;
            const Vector& b = sector.vertices[t.vertex[1]].position;
            const Vector& c = sector.vertices[t.vertex[2]].position;
            if (TriangleBeyondBox(a, b, c, segment, margin)) {
                continue;
            }
            float distance = SegmentMeetsTriangle(from, direction, a, b, c);
            if (distance >= 0.0f) {
                // The index is the triangle's place in sector.triangles, not in the reordered
                // runs. The normal follows the winding a, b, c and is not turned towards the
                // line's start.
                hits.push_back(
                    {&sector, int(i), distance, from + direction * distance, Normalize(Cross(b - a, c - a))});
            }
        }
    }
    std::sort(hits.begin(), hits.end(), [](const LineHit& x, const LineHit& y) { return x.distance < y.distance; });
    for (const LineHit& hit : hits) {
        if (!callback(hit)) {
            return;
        }
    }
}

World* World::Read(Stream& stream, bool drawn)
{
    BoundingBox box;
    uint32_t materialCount = 0;
    if (!stream.ReadVector(box.minimum) || !stream.ReadVector(box.maximum) ||
        !SceneStream::ReadCount(stream, 1, materialCount)) {
        LogError("world: header cut short");
        return nullptr;
    }
    // Held by a unique_ptr, so each early return below also deletes the materials read so far.
    std::unique_ptr<World> world(new World(box));
    // Set before the first sector, because AddSector builds the runs, blocks and joined mesh only
    // in a drawn world.
    world->drawn = drawn;
    for (uint32_t i = 0; i < materialCount; ++i) {
        Material* material = SceneStream::ReadMaterial(stream);
        if (!material) {
            return nullptr;
        }
        world->AddMaterial(material);
    }
    uint32_t sectorCount = 0;
    if (!SceneStream::ReadCount(stream, 8, sectorCount)) {
        return nullptr;
    }
    for (uint32_t i = 0; i < sectorCount; ++i) {
        WorldSector sector;
        // The mesh is read against the material count, so all materials must be in the world by
        // now.
        if (!SceneStream::ReadMesh(stream, world->GetMaterialCount(), sector.vertices, sector.triangles) ||
            !world->AddSector(std::move(sector))) {
            LogError("world: sector %u unreadable", i);
            return nullptr;
        }
    }
    return world.release();
}

// Writes in the order Read expects, so the two must change together. Runs, blocks and the joined
// mesh are left out, as AddSector builds them again from the triangles.
void World::Write(Stream& stream) const
{
    stream.WriteVector(box.minimum);
    stream.WriteVector(box.maximum);
    stream.WriteU32(uint32_t(materials.size()));
    for (const Material* material : materials) {
        SceneStream::WriteMaterial(stream, *material);
    }
    stream.WriteU32(uint32_t(sectors.size()));
    for (const WorldSector& sector : sectors) {
        SceneStream::WriteMesh(stream, sector.vertices, sector.triangles);
    }
}

bool World::WriteFile(const char* name) const
{
    return Stream::WriteChunkFile(name, CHUNK_WORLD, [this](Stream& stream) { Write(stream); });
}

} // namespace gfx

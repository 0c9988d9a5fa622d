/*
 * Builds, clones, draws and destroys models made of a frame tree and its atomics, and converts
 * them to and from a binary stream. The stream holds the frames, then the geometries, then the
 * atomics, which name both by index; the read and write helpers must therefore agree on order and
 * field sizes. Reading checks counts and indices before using them and gives null on failure, with
 * the partly built clump freeing what it already holds. Cloning pairs old and new frames by
 * position, so that references into the old tree can be moved to the new one.
 */
#include "platform/gfx/Clump.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/SceneStream.h"
#include "platform/gfx/Skin.h"
#include "platform/gfx/Stream.h"

#include <algorithm>
#include <memory>

namespace gfx
{
namespace
{

// Limits both the frames of a clump and the nodes of a single hierarchy.
constexpr uint32_t MAX_FRAMES = 1024;

// Copies the tree below source under a new root, in order, and lists old and new frames side by side.
Frame* CopyTree(const Frame* source, std::vector<const Frame*>& from, std::vector<Frame*>& to)
{
    Frame* copy = new Frame();
    // Only the frame's own matrix is copied here. Clone attaches the hierarchies in a second pass,
    // using the two lists.
    copy->GetModelling() = source->GetModelling();
    // Both lists grow before the recursion, so a parent comes before its children: a root with
    // children A and B, where A has a child C, is listed as root, A, C, B.
    from.push_back(source);
    to.push_back(copy);
    for (const Frame* child : source->GetChildren()) {
        copy->AddChild(CopyTree(child, from, to));
    }
    return copy;
}

// Finds the frame in one list and returns the entry at the same position in the other, or null
// when the frame is not part of the copied tree.
Frame* Counterpart(const Frame* frame, const std::vector<const Frame*>& from, const std::vector<Frame*>& to)
{
    auto found = std::find(from.begin(), from.end(), frame);
    return found == from.end() ? nullptr : to[found - from.begin()];
}

// Stops at the first vector that fails, leaving the matrix partly filled. The order must match
// WriteMatrix.
bool ReadMatrix(Stream& stream, Matrix& m)
{
    return stream.ReadVector(m.right) && stream.ReadVector(m.up) && stream.ReadVector(m.at) && stream.ReadVector(m.pos);
}

void WriteMatrix(Stream& stream, const Matrix& m)
{
    stream.WriteVector(m.right);
    stream.WriteVector(m.up);
    stream.WriteVector(m.at);
    stream.WriteVector(m.pos);
}

bool ReadHierarchy(Stream& stream, Frame& frame)
{
    uint32_t flags = 0;
    uint32_t nodeCount = 0;
    if (!stream.ReadU32(flags) || !SceneStream::ReadCount(stream, 4, nodeCount) || nodeCount > MAX_FRAMES) {
        return false;
    }
    auto hierarchy = std::make_unique<Hierarchy>(int(nodeCount), int(flags));
    static_assert(sizeof(int) == 4, "node ids are read as one array");
    // ReadArray is given no count, so the number of ids read comes from the length of nodeIds, set
    // up from nodeCount.
    if (!stream.ReadArray(hierarchy->nodeIds)) {
        return false;
    }
    frame.SetHierarchy(hierarchy.release());
    return true;
}

// Appends frames in stream order, so a frame's index is its position in the list. On failure the
// frames read so far stay in the list, linked under the first one, for the caller to free.
bool ReadFrames(Stream& stream, std::vector<Frame*>& frames)
{
    uint32_t count = 0;
    // 56 is the size of a frame record without a hierarchy: 4 bytes of parent index, 48 of matrix
    // and 4 of flag.
    if (!SceneStream::ReadCount(stream, 56, count) || count == 0 || count > MAX_FRAMES) {
        LogError("clump: bad frame count");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t parent = -1;
        uint32_t hasHierarchy = 0;
        auto frame = std::make_unique<Frame>();
        if (!stream.ReadI32(parent) || !ReadMatrix(stream, frame->GetModelling()) || !stream.ReadU32(hasHierarchy)) {
            return false;
        }
        // The first frame must be the root and the only one without a parent; each later frame
        // must name an earlier one. Frame 2 may name 0 or 1, but not 2 or -1. This rules out
        // cycles and makes the lookup in frames valid.
        if ((i == 0) != (parent < 0) || parent >= int32_t(i)) {
            LogError("clump: frame %u has a bad parent %d", i, parent);
            return false;
        }
        if (hasHierarchy && !ReadHierarchy(stream, *frame)) {
            LogError("clump: frame %u has a bad hierarchy", i);
            return false;
        }
        // The frame joins the tree only after all its data has been read, so a failure above
        // deletes a frame that nothing else points to.
        if (parent >= 0) {
            frames[parent]->AddChild(frame.get());
        }
        frames.push_back(frame.release());
    }
    return true;
}

// The stream gives no count for the weights: there is one entry per vertex, which is why the mesh
// has to be read first.
Skin* ReadSkin(Stream& stream, size_t vertexCount)
{
    uint32_t boneCount = 0;
    if (!SceneStream::ReadCount(stream, 48, boneCount) || boneCount == 0 || boneCount > Skin::MAX_BONES) {
        LogError("clump: bad bone count");
        return nullptr;
    }
    auto skin = std::make_unique<Skin>();
    skin->skinToBone.resize(boneCount);
    skin->vertexWeights.resize(vertexCount);
    static_assert(sizeof(Matrix) == 48 && sizeof(SkinWeights) == 20, "bones and weights are read as arrays");
    if (!stream.ReadArray(skin->skinToBone) ||
        !stream.CheckFinite(reinterpret_cast<const float*>(skin->skinToBone.data()), boneCount * 12) ||
        !stream.ReadArray(skin->vertexWeights)) {
        return nullptr;
    }
    for (const SkinWeights& w : skin->vertexWeights) {
        if (!stream.CheckFinite(w.weights, 4)) {
            return nullptr;
        }
        // All four bone indices must be in range, even those with zero weight. Index 0 is fit for
        // unused slots, since there is at least one bone.
        for (uint8_t bone : w.bones) {
            if (bone >= boneCount) {
                LogError("clump: a vertex names bone %d of %u", bone, boneCount);
                return nullptr;
            }
        }
    }
    return skin.release();
}

Geometry* ReadGeometry(Stream& stream)
{
    uint32_t materialCount = 0;
    if (!SceneStream::ReadCount(stream, 1, materialCount)) {
        return nullptr;
    }
    // Failures below clear ok rather than return, so that the single Release at the end drops the
    // half-read geometry and what it holds.
    Geometry* geometry = new Geometry();
    bool ok = true;
    for (uint32_t i = 0; ok && i < materialCount; ++i) {
        Material* material = SceneStream::ReadMaterial(stream);
        ok = material != nullptr;
        if (ok) {
            geometry->AddMaterial(material);
        }
    }
    uint32_t hasSkin = 0;
    ok = ok && SceneStream::ReadMesh(stream, geometry->GetMaterialCount(), geometry->vertices, geometry->triangles) &&
         stream.ReadU32(hasSkin);
    if (ok && hasSkin) {
        Skin* skin = ReadSkin(stream, geometry->vertices.size());
        ok = skin != nullptr;
        geometry->SetSkin(skin);
    }
    if (!ok) {
        geometry->Release();
        return nullptr;
    }
    geometry->Unlock();
    return geometry;
}

void WriteGeometry(Stream& stream, const Geometry& geometry)
{
    stream.WriteU32(uint32_t(geometry.GetMaterialCount()));
    for (const Material* material : geometry.GetMaterials()) {
        SceneStream::WriteMaterial(stream, *material);
    }
    SceneStream::WriteMesh(stream, geometry.vertices, geometry.triangles);
    const Skin* skin = geometry.GetSkin();
    stream.WriteU32(skin ? 1 : 0);
    if (!skin) {
        return;
    }
    stream.WriteU32(uint32_t(skin->GetBoneCount()));
    for (const Matrix& m : skin->skinToBone) {
        WriteMatrix(stream, m);
    }
    for (size_t i = 0; i < geometry.vertices.size(); ++i) {
        // The reader expects an entry for every vertex, so missing ones are filled with defaults:
        // with 10 vertices and 8 weights, the last two get SkinWeights().
        SkinWeights w = i < skin->vertexWeights.size() ? skin->vertexWeights[i] : SkinWeights();
        stream.Write(w.bones, 4);
        for (float weight : w.weights) {
            stream.WriteFloat(weight);
        }
    }
}

} // namespace

// Atomics refer to frames in the tree, so they are deleted before it.
Clump::~Clump()
{
    for (Atomic* atomic : atomics) {
        delete atomic;
    }
    Frame::DestroyHierarchy(frame);
}

// Null is ignored. An atomic may be added only once, because the destructor deletes each entry in
// the list.
void Clump::AddAtomic(Atomic* atomic)
{
    if (atomic) {
        atomic->clump = this;
        atomics.push_back(atomic);
    }
}

bool Clump::Render() const
{
    bool drawn = true;
    for (const Atomic* atomic : atomics) {
        // Render is called before drawn is tested, so one failure does not stop the rest: if the
        // second of three fails, the third is still drawn and the result is false. No atomics
        // gives true.
        drawn = atomic->Render() && drawn;
    }
    return drawn;
}

Clump* Clump::Clone() const
{
    Clump* copy = new Clump();
    if (!frame) {
        return copy;
    }
    std::vector<const Frame*> from;
    std::vector<Frame*> to;
    copy->frame = CopyTree(frame, from, to);
    // Hierarchies are cloned before the atomics, which look up their new skin hierarchy through
    // its carrier frame.
    for (size_t i = 0; i < from.size(); ++i) {
        if (const Hierarchy* hierarchy = from[i]->GetHierarchy()) {
            to[i]->SetHierarchy(hierarchy->Clone());
        }
    }
    for (const Atomic* atomic : atomics) {
        Atomic* twin = new Atomic(Counterpart(atomic->GetFrame(), from, to), atomic->GetGeometry());
        twin->SetMaterialEffects(atomic->GetMaterialEffects());
        // The twin is tied to the hierarchy on the copied carrier frame, so posing the clone does
        // not go through the original's hierarchy. It gets null when the carrier is not in the
        // tree.
        if (const Hierarchy* poser = atomic->GetSkinHierarchy()) {
            Frame* carrier = Counterpart(poser->GetCarrier(), from, to);
            twin->SetSkinHierarchy(carrier ? carrier->GetHierarchy() : nullptr);
        }
        copy->AddAtomic(twin);
    }
    return copy;
}

Clump* Clump::CreatePlaceholder()
{
    Clump* clump = new Clump();
    clump->frame = new Frame();
    Geometry* empty = new Geometry();
    empty->Unlock();
    Atomic* atomic = new Atomic(clump->frame, empty);
    // The atomic holds its own reference to the geometry, so the one from creation is given up
    // here.
    empty->Release();
    clump->AddAtomic(atomic);
    return clump;
}

Clump* Clump::Read(Stream& stream)
{
    auto clump = std::make_unique<Clump>();
    std::vector<Frame*> frames;
    bool framesRead = ReadFrames(stream, frames);
    // The root goes to the clump before the result is checked, so that a failed read frees the
    // partial tree through the clump's destructor.
    clump->frame = frames.empty() ? nullptr : frames[0];
    if (!framesRead) {
        return nullptr;
    }
    uint32_t geometryCount = 0;
    if (!SceneStream::ReadCount(stream, 8, geometryCount)) {
        return nullptr;
    }
    // These entries hold the references from reading and release them on every way out; the
    // atomics keep their own.
    std::vector<std::unique_ptr<Geometry, void (*)(Geometry*)>> geometries;
    for (uint32_t i = 0; i < geometryCount; ++i) {
        Geometry* geometry = ReadGeometry(stream);
        if (!geometry) {
            LogError("clump: geometry %u unreadable", i);
            return nullptr;
        }
        geometries.emplace_back(geometry, [](Geometry* g) { g->Release(); });
    }
    uint32_t atomicCount = 0;
    if (!SceneStream::ReadCount(stream, 12, atomicCount)) {
        return nullptr;
    }
    for (uint32_t i = 0; i < atomicCount; ++i) {
        uint32_t frameIndex = 0;
        uint32_t geometryIndex = 0;
        uint32_t effects = 0;
        if (!stream.ReadU32(frameIndex) || !stream.ReadU32(geometryIndex) || !stream.ReadU32(effects) ||
            frameIndex >= frames.size() || geometryIndex >= geometries.size()) {
            LogError("clump: atomic %u is bad", i);
            return nullptr;
        }
        Atomic* atomic = new Atomic(frames[frameIndex], geometries[geometryIndex].get());
        atomic->SetMaterialEffects(effects != 0);
        clump->AddAtomic(atomic);
    }
    return clump.release();
}

void Clump::Write(Stream& stream) const
{
    std::vector<Frame*> frames;
    if (frame) {
        frame->CollectSubtree(frames);
    }
    stream.WriteU32(uint32_t(frames.size()));
    for (const Frame* f : frames) {
        auto parent = std::find(frames.begin(), frames.end(), f->GetParent());
        // The root's parent is not in the collected list, so it is written as -1 even if the root
        // hangs under a frame outside this clump. ReadFrames needs each parent to come before its
        // children.
        stream.WriteI32(parent == frames.end() ? -1 : int32_t(parent - frames.begin()));
        WriteMatrix(stream, f->GetModelling());
        const Hierarchy* hierarchy = f->GetHierarchy();
        stream.WriteU32(hierarchy ? 1 : 0);
        if (hierarchy) {
            stream.WriteU32(uint32_t(hierarchy->GetFlags()));
            stream.WriteU32(uint32_t(hierarchy->GetNodeCount()));
            for (int id : hierarchy->nodeIds) {
                stream.WriteI32(id);
            }
        }
    }
    std::vector<const Geometry*> geometries;
    for (const Atomic* atomic : atomics) {
        // A shared geometry is stored once: atomics using A, B and A write two geometries and the
        // indices 0, 1 and 0.
        if (std::find(geometries.begin(), geometries.end(), atomic->GetGeometry()) == geometries.end()) {
            geometries.push_back(atomic->GetGeometry());
        }
    }
    stream.WriteU32(uint32_t(geometries.size()));
    for (const Geometry* geometry : geometries) {
        WriteGeometry(stream, *geometry);
    }
    stream.WriteU32(uint32_t(atomics.size()));
    for (const Atomic* atomic : atomics) {
        auto at = std::find(frames.begin(), frames.end(), atomic->GetFrame());
        // An atomic whose frame is not in the tree is written with index 0, the root.
        stream.WriteU32(at == frames.end() ? 0 : uint32_t(at - frames.begin()));
        stream.WriteU32(
            uint32_t(std::find(geometries.begin(), geometries.end(), atomic->GetGeometry()) - geometries.begin()));
        stream.WriteU32(atomic->GetMaterialEffects() ? 1 : 0);
    }
}

bool Clump::WriteFile(const char* name) const
{
    return Stream::WriteChunkFile(name, CHUNK_CLUMP, [this](Stream& stream) { Write(stream); });
}

} // namespace gfx

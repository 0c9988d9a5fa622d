#include "platform/phys/MeshTree.h"

#include "platform/os/TemporaryFile.h"
#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>
#include <thread>

namespace phys
{

namespace
{

const char MAGIC[8] = {'P', 'H', 'Y', 'S', 'T', 'R', 'E', 'E'};
constexpr uint32_t FORMAT_VERSION = 4;
constexpr int MAX_TRIANGLES = 1 << (31 - MAX_NUM_PARTS_IN_BITS);
constexpr unsigned MAX_BUILD_THREADS = 8;
// Below this many leaves a thread costs more than it saves.
constexpr int THREAD_LEAVES = 4096;

int buildCount = 0;

struct Header {
    char magic[8];
    uint32_t formatVersion;
    uint32_t libraryVersion;
    uint32_t scalarSize;
    uint32_t nodeSize;
    uint32_t subtreeSize;
    int32_t vertexCount;
    int32_t triangleCount;
    uint32_t nodeCount;
    uint32_t subtreeCount;
    uint32_t reserved;
    uint64_t meshHash;
    uint64_t payloadSize;
    uint64_t payloadHash;
};

struct Bounds {
    float aabbMin[3];
    float aabbMax[3];
    float quantization[3];
    // Of the vertices the triangles use: the shape takes them from the tree instead of walking the mesh again.
    float meshMin[3];
    float meshMax[3];
};

constexpr uint64_t FNV_PRIME = 1099511628211ull;
constexpr int HASH_LANES = 4;

// FNV-1a over 64-bit words in four lanes, word i going to lane i % 4, the lanes then folded in, then the bytes
// left: a level's mesh and tree run to megabytes, checked at every level start, and one lane alone waits on each
// multiplication. Any one changed word still changes the result.
uint64_t Hash(const void* data, size_t size, uint64_t hash = 14695981039346656037ull)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t lanes[HASH_LANES] = {hash, hash ^ 1, hash ^ 2, hash ^ 3};
    const size_t blockSize = HASH_LANES * sizeof(uint64_t);
    size_t blocks = size / blockSize;
    for (size_t i = 0; i < blocks; ++i) {
        for (int lane = 0; lane < HASH_LANES; ++lane) {
            uint64_t word;
            std::memcpy(&word, bytes + i * blockSize + lane * sizeof word, sizeof word);
            lanes[lane] = (lanes[lane] ^ word) * FNV_PRIME;
        }
    }
    hash = lanes[0];
    for (int lane = 1; lane < HASH_LANES; ++lane)
        hash = (hash ^ lanes[lane]) * FNV_PRIME;
    for (size_t i = blocks * blockSize; i < size; ++i)
        hash = (hash ^ bytes[i]) * FNV_PRIME;
    return hash;
}

uint64_t MeshHash(const MeshData& mesh)
{
    uint64_t hash = Hash(mesh.vertices, size_t(mesh.vertexCount) * 12);
    return Hash(mesh.indices, size_t(mesh.triangleCount) * 12, hash);
}

} // namespace

namespace
{

btTriangleIndexVertexArray* MakeArray(const MeshData& mesh)
{
    btIndexedMesh part;
    part.m_numTriangles = mesh.triangleCount;
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices);
    part.m_triangleIndexStride = 12;
    part.m_numVertices = mesh.vertexCount;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices);
    part.m_vertexStride = 12;
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto* array = new btTriangleIndexVertexArray;
    array->addIndexedMesh(part, PHY_INTEGER);
    return array;
}

// The bounds of the vertices the triangles use, given to the library up front: it would otherwise find them by
// walking every triangle through a callback, six times for a shape.
void MeshBounds(const MeshData& mesh, btVector3& low, btVector3& high)
{
    low.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    high = -low;
    for (int i = 0; i < mesh.triangleCount * 3; ++i) {
        const float* v = mesh.vertices + 3 * size_t(mesh.indices[i]);
        btVector3 point(v[0], v[1], v[2]);
        low.setMin(point);
        high.setMax(point);
    }
}

} // namespace

namespace
{

bool Finite(const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

// The work on a thread of its own; where no thread can be made (a limit on threads or on memory) it runs here, on
// the calling thread, and the thread returned is empty.
std::thread StartOrRun(const std::function<void()>& work)
{
    try {
        return std::thread(work);
    } catch (const std::system_error&) {
        work();
        return std::thread();
    }
}

} // namespace

// The tree itself: a subclass so that the cache reader can fill the protected arrays after checking them, and so
// that a build can share its work among threads.
class TreeBvh : public btOptimizedBvh
{
public:
    // The tree the library's own build makes from the mesh, node for node and byte for byte.
    void BuildOnThreads(const MeshData& mesh, const btVector3& aabbMin, const btVector3& aabbMax, int threads);
    void WritePayload(std::vector<uint8_t>& out, const btVector3& meshMin, const btVector3& meshMax) const;
    bool ReadPayload(const uint8_t* data, size_t size, uint32_t nodeCount, uint32_t subtreeCount, int triangleCount,
                     btVector3& meshMin, btVector3& meshMax, std::string& error);
    int GetNodeCount() const { return m_curNodeIndex; }
    int GetSubtreeCount() const { return m_subtreeHeaderCount; }

private:
    void MakeLeaves(const MeshData& mesh, int threads);
    void MakeLeafRange(const MeshData& mesh, int first, int end);
    btVector3 Means(int start, int end) const;
    int SplittingAxis(int start, int end, const btVector3& means) const;
    int SortAndSplit(int start, int end, int axis, const btVector3& means);
    void MergeChild(int node, int child, int start, int end);
    void BuildRange(int start, int end, int node, int threads, std::vector<btBvhSubtreeInfo>& headers);
    void AddSubtreeHeader(int node, std::vector<btBvhSubtreeInfo>& headers) const;

    // Each leaf's centre as the library works it out from the quantized bounds, kept in the leaves' order: the
    // library's split takes it anew, with six divisions, at every visit of a leaf on every level of the tree.
    std::vector<btVector3> centres;
};

struct MeshTree::Native {
    std::unique_ptr<TreeBvh> bvh;
    int vertexCount = 0;
    int triangleCount = 0;
    uint64_t meshHash = 0;
    btVector3 meshMin{0, 0, 0};
    btVector3 meshMax{0, 0, 0};
};

void TreeBvh::WritePayload(std::vector<uint8_t>& out, const btVector3& meshMin, const btVector3& meshMax) const
{
    Bounds bounds;
    for (int i = 0; i < 3; ++i) {
        bounds.aabbMin[i] = m_bvhAabbMin[i];
        bounds.aabbMax[i] = m_bvhAabbMax[i];
        bounds.quantization[i] = m_bvhQuantization[i];
        bounds.meshMin[i] = meshMin[i];
        bounds.meshMax[i] = meshMax[i];
    }
    auto append = [&out](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    append(&bounds, sizeof bounds);
    append(&m_quantizedContiguousNodes[0], sizeof(btQuantizedBvhNode) * size_t(m_curNodeIndex));
    // The library leaves a header's padding unset: the file gets zeros, so that one tree always writes the same bytes.
    for (int i = 0; i < m_subtreeHeaderCount; ++i) {
        btBvhSubtreeInfo header = m_SubtreeHeaders[i];
        std::memset(header.m_padding, 0, sizeof(header.m_padding));
        append(&header, sizeof header);
    }
}

void TreeBvh::BuildOnThreads(const MeshData& mesh, const btVector3& aabbMin, const btVector3& aabbMax, int threads)
{
    setQuantizationValues(aabbMin, aabbMax);
    MakeLeaves(mesh, mesh.triangleCount >= THREAD_LEAVES ? threads : 1);
    int leaves = m_quantizedLeafNodes.size();
    m_quantizedContiguousNodes.resize(2 * leaves);
    std::vector<btBvhSubtreeInfo> headers;
    BuildRange(0, leaves, 0, threads, headers);
    m_curNodeIndex = 2 * leaves - 1;
    // A tree too small to be split into subtrees is one subtree.
    if (headers.empty())
        AddSubtreeHeader(0, headers);
    m_SubtreeHeaders.resize(int(headers.size()));
    for (size_t i = 0; i < headers.size(); ++i)
        m_SubtreeHeaders[int(i)] = headers[i];
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    m_quantizedLeafNodes.clear();
    centres.clear();
    centres.shrink_to_fit();
}

// One leaf per triangle, in triangle order: its bounds widened to a minimum thickness on each axis, quantized.
// Each leaf is its triangle's alone, so the threads take a share of the triangles each.
void TreeBvh::MakeLeaves(const MeshData& mesh, int threads)
{
    m_quantizedLeafNodes.resizeNoInitialize(mesh.triangleCount);
    centres.resize(size_t(mesh.triangleCount));
    int share = (mesh.triangleCount + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (int first = share; first < mesh.triangleCount; first += share)
        workers.push_back(
            StartOrRun([&, first] { MakeLeafRange(mesh, first, std::min(first + share, mesh.triangleCount)); }));
    MakeLeafRange(mesh, 0, std::min(share, mesh.triangleCount));
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
}

void TreeBvh::MakeLeafRange(const MeshData& mesh, int first, int end)
{
    const btScalar MIN_DIMENSION = btScalar(0.002);
    const btScalar MIN_HALF_DIMENSION = btScalar(0.001);
    for (int t = first; t < end; ++t) {
        btVector3 low(btScalar(1e30), btScalar(1e30), btScalar(1e30));
        btVector3 high(btScalar(-1e30), btScalar(-1e30), btScalar(-1e30));
        for (int corner = 0; corner < 3; ++corner) {
            const float* v = mesh.vertices + 3 * size_t(mesh.indices[3 * size_t(t) + corner]);
            btVector3 point(v[0], v[1], v[2]);
            low.setMin(point);
            high.setMax(point);
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (high[axis] - low[axis] < MIN_DIMENSION) {
                high[axis] += MIN_HALF_DIMENSION;
                low[axis] -= MIN_HALF_DIMENSION;
            }
        }
        btQuantizedBvhNode& leaf = m_quantizedLeafNodes[t];
        quantizeWithClamp(leaf.m_quantizedAabbMin, low, 0);
        quantizeWithClamp(leaf.m_quantizedAabbMax, high, 1);
        leaf.m_escapeIndexOrTriangleIndex = t;
        centres[size_t(t)] = btScalar(0.5) * (getAabbMax(t) + getAabbMin(t));
    }
}

// The split of the library's build, in its arithmetic and order, on the kept centres: the mean of the centres,
// the axis of the largest variance, and the leaves whose centre lies beyond the mean on it moved to the front.
btVector3 TreeBvh::Means(int start, int end) const
{
    btVector3 means(btScalar(0.), btScalar(0.), btScalar(0.));
    for (int i = start; i < end; i++)
        means += centres[size_t(i)];
    means *= (btScalar(1.) / btScalar(end - start));
    return means;
}

int TreeBvh::SplittingAxis(int start, int end, const btVector3& means) const
{
    btVector3 variance(btScalar(0.), btScalar(0.), btScalar(0.));
    for (int i = start; i < end; i++) {
        btVector3 difference = centres[size_t(i)] - means;
        variance += difference * difference;
    }
    variance *= (btScalar(1.) / (btScalar(end - start) - 1));
    return variance.maxAxis();
}

int TreeBvh::SortAndSplit(int start, int end, int axis, const btVector3& means)
{
    int split = start;
    for (int i = start; i < end; i++) {
        if (centres[size_t(i)][axis] > means[axis]) {
            swapLeafNodes(i, split);
            std::swap(centres[size_t(i)], centres[size_t(split)]);
            split++;
        }
    }
    // A split too near either end falls back to the middle, which keeps the tree's depth bounded.
    int count = end - start;
    int balanced = count / 3;
    if (split <= start + balanced || split >= end - 1 - balanced)
        split = start + (count >> 1);
    return split;
}

// The subtree of the leaves start to end, its root at node. A subtree of n leaves takes 2n - 1 nodes, so where the
// right half's nodes begin is known before the left half is built: the halves sort disjoint ranges of leaves and
// write disjoint ranges of nodes, and the headers are joined in the order a build on one thread finds them.
void TreeBvh::BuildRange(int start, int end, int node, int threads, std::vector<btBvhSubtreeInfo>& headers)
{
    if (end - start == 1) {
        assignInternalNodeFromLeafNode(node, start);
        return;
    }
    btVector3 means = Means(start, end);
    int split = SortAndSplit(start, end, SplittingAxis(start, end, means), means);
    int left = node + 1;
    int right = left + 2 * (split - start) - 1;
    std::vector<btBvhSubtreeInfo> rightHeaders;
    if (threads > 1 && end - start >= THREAD_LEAVES) {
        std::thread worker = StartOrRun([&] { BuildRange(split, end, right, threads / 2, rightHeaders); });
        BuildRange(start, split, left, threads - threads / 2, headers);
        if (worker.joinable())
            worker.join();
    } else {
        BuildRange(start, split, left, 1, headers);
        BuildRange(split, end, right, 1, rightHeaders);
    }
    headers.insert(headers.end(), rightHeaders.begin(), rightHeaders.end());
    setInternalNodeAabbMin(node, m_bvhAabbMax);
    setInternalNodeAabbMax(node, m_bvhAabbMin);
    MergeChild(node, left, start, split);
    MergeChild(node, right, split, end);
    int nodes = 2 * (end - start) - 1;
    if (nodes * int(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) {
        AddSubtreeHeader(left, headers);
        AddSubtreeHeader(right, headers);
    }
    setInternalNodeEscapeIndex(node, nodes);
}

// The library merges every leaf of a node into its bounds; an inner child already holds the merge of its own
// leaves, so it is taken whole, and only a leaf child is merged as the library merges a leaf.
void TreeBvh::MergeChild(int node, int child, int start, int end)
{
    if (end - start == 1) {
        mergeInternalNodeAabb(node, getAabbMin(start), getAabbMax(start));
        return;
    }
    btQuantizedBvhNode& to = m_quantizedContiguousNodes[node];
    const btQuantizedBvhNode& from = m_quantizedContiguousNodes[child];
    for (int i = 0; i < 3; ++i) {
        to.m_quantizedAabbMin[i] = std::min(to.m_quantizedAabbMin[i], from.m_quantizedAabbMin[i]);
        to.m_quantizedAabbMax[i] = std::max(to.m_quantizedAabbMax[i], from.m_quantizedAabbMax[i]);
    }
}

// Headers name the subtrees small enough for the traversal to take whole; a larger one is left out.
void TreeBvh::AddSubtreeHeader(int node, std::vector<btBvhSubtreeInfo>& headers) const
{
    const btQuantizedBvhNode& root = m_quantizedContiguousNodes[node];
    int size = root.isLeafNode() ? 1 : root.getEscapeIndex();
    if (size * int(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES)
        return;
    btBvhSubtreeInfo header;
    header.setAabbFromQuantizeNode(root);
    header.m_rootNodeIndex = node;
    header.m_subtreeSize = size;
    headers.push_back(header);
}

bool TreeBvh::ReadPayload(const uint8_t* data, size_t size, uint32_t nodeCount, uint32_t subtreeCount,
                          int triangleCount, btVector3& meshMin, btVector3& meshMax, std::string& error)
{
    uint64_t expected = sizeof(Bounds) + uint64_t(nodeCount) * sizeof(btQuantizedBvhNode) +
                        uint64_t(subtreeCount) * sizeof(btBvhSubtreeInfo);
    if (nodeCount == 0 || nodeCount > uint32_t(2 * MAX_TRIANGLES) || subtreeCount > nodeCount || expected != size) {
        error = "tree sizes do not match the stream";
        return false;
    }
    Bounds bounds;
    std::memcpy(&bounds, data, sizeof bounds);
    if (!Finite(bounds.aabbMin, int(sizeof bounds / sizeof(float)))) {
        error = "tree bounds are not finite";
        return false;
    }
    // The arrays take the stream's bytes as they are: constructing each element first would only be overwritten.
    m_quantizedContiguousNodes.resizeNoInitialize(int(nodeCount));
    std::memcpy(&m_quantizedContiguousNodes[0], data + sizeof bounds, sizeof(btQuantizedBvhNode) * nodeCount);
    m_SubtreeHeaders.resizeNoInitialize(int(subtreeCount));
    if (subtreeCount > 0)
        std::memcpy(&m_SubtreeHeaders[0], data + sizeof bounds + sizeof(btQuantizedBvhNode) * nodeCount,
                    sizeof(btBvhSubtreeInfo) * subtreeCount);
    // Every index the traversal follows must stay inside the node array and the mesh.
    for (int i = 0; i < int(nodeCount); ++i) {
        const btQuantizedBvhNode& node = m_quantizedContiguousNodes[i];
        bool valid = node.isLeafNode() ? node.getPartId() == 0 && node.getTriangleIndex() < triangleCount
                                       : node.getEscapeIndex() >= 1 && i + node.getEscapeIndex() <= int(nodeCount);
        if (!valid) {
            error = "tree node " + std::to_string(i) + " points outside the mesh";
            return false;
        }
    }
    for (int i = 0; i < int(subtreeCount); ++i) {
        const btBvhSubtreeInfo& subtree = m_SubtreeHeaders[i];
        if (subtree.m_rootNodeIndex < 0 || subtree.m_subtreeSize < 1 ||
            int64_t(subtree.m_rootNodeIndex) + subtree.m_subtreeSize > int64_t(nodeCount)) {
            error = "tree subtree " + std::to_string(i) + " points outside the tree";
            return false;
        }
    }
    m_bvhAabbMin.setValue(bounds.aabbMin[0], bounds.aabbMin[1], bounds.aabbMin[2]);
    m_bvhAabbMax.setValue(bounds.aabbMax[0], bounds.aabbMax[1], bounds.aabbMax[2]);
    m_bvhQuantization.setValue(bounds.quantization[0], bounds.quantization[1], bounds.quantization[2]);
    meshMin.setValue(bounds.meshMin[0], bounds.meshMin[1], bounds.meshMin[2]);
    meshMax.setValue(bounds.meshMax[0], bounds.meshMax[1], bounds.meshMax[2]);
    m_useQuantization = true;
    m_curNodeIndex = int(nodeCount);
    m_subtreeHeaderCount = int(subtreeCount);
    m_traversalMode = TRAVERSAL_STACKLESS;
    return true;
}

bool IsValidMesh(const MeshData& mesh)
{
    bool valid = mesh.vertices && mesh.indices && mesh.vertexCount > 0 && mesh.triangleCount > 0 &&
                 mesh.triangleCount < MAX_TRIANGLES;
    // One unsigned comparison per index, without an early way out, so that the loop runs many at a time: a
    // level's mesh has hundreds of thousands, and it is checked at each level start.
    bool outside = false;
    if (valid) {
        for (int i = 0; i < mesh.triangleCount * 3; ++i)
            outside |= uint32_t(mesh.indices[i]) >= uint32_t(mesh.vertexCount);
    }
    valid = valid && !outside;
    if (!valid)
        RaiseReport("MeshTree", "empty mesh or triangle index outside the vertices", __FILE__, __LINE__);
    return valid;
}

MeshTree::MeshTree(Native* native) : native(native) {}

MeshTree::~MeshTree()
{
    delete native;
}

MeshTree* MeshTree::Build(const MeshData& mesh)
{
    return Build(mesh, int(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_BUILD_THREADS)));
}

MeshTree* MeshTree::Build(const MeshData& mesh, int threads)
{
    if (!IsValidMesh(mesh))
        return nullptr;
    auto* native = new Native{std::make_unique<TreeBvh>(), mesh.vertexCount, mesh.triangleCount, MeshHash(mesh)};
    MeshBounds(mesh, native->meshMin, native->meshMax);
    if (threads <= 1) {
        std::unique_ptr<btTriangleIndexVertexArray> array(MakeArray(mesh));
        array->setPremadeAabb(native->meshMin, native->meshMax);
        native->bvh->build(array.get(), true, native->meshMin, native->meshMax);
    } else {
        native->bvh->BuildOnThreads(mesh, native->meshMin, native->meshMax, threads);
    }
    ++buildCount;
    return new MeshTree(native);
}

MeshTree* MeshTree::Read(const uint8_t* stream, size_t size, const MeshData& mesh, std::string& error)
{
    if (!IsValidMesh(mesh)) {
        error = "invalid mesh";
        return nullptr;
    }
    Header header;
    if (size < sizeof header) {
        error = "stream too short for its header";
        return nullptr;
    }
    std::memcpy(&header, stream, sizeof header);
    const uint8_t* payload = stream + sizeof header;
    size_t payloadSize = size - sizeof header;
    if (std::memcmp(header.magic, MAGIC, sizeof MAGIC) != 0)
        error = "not a mesh tree stream";
    else if (header.formatVersion != FORMAT_VERSION || header.libraryVersion != uint32_t(btGetVersion()) ||
             header.scalarSize != sizeof(btScalar) || header.nodeSize != sizeof(btQuantizedBvhNode) ||
             header.subtreeSize != sizeof(btBvhSubtreeInfo))
        error = "stream written by another version";
    else if (header.payloadSize != payloadSize)
        error = "stream truncated or overlong";
    else if (header.payloadHash != Hash(payload, payloadSize))
        error = "stream corrupted";
    else if (header.vertexCount != mesh.vertexCount || header.triangleCount != mesh.triangleCount ||
             header.meshHash != MeshHash(mesh))
        error = "stream written for other geometry";
    if (!error.empty())
        return nullptr;
    auto* native = new Native{std::make_unique<TreeBvh>(), mesh.vertexCount, mesh.triangleCount, header.meshHash};
    if (!native->bvh->ReadPayload(payload, payloadSize, header.nodeCount, header.subtreeCount, mesh.triangleCount,
                                  native->meshMin, native->meshMax, error)) {
        delete native;
        return nullptr;
    }
    return new MeshTree(native);
}

void MeshTree::Write(std::vector<uint8_t>& stream) const
{
    std::vector<uint8_t> payload;
    native->bvh->WritePayload(payload, native->meshMin, native->meshMax);
    Header header{};
    std::memcpy(header.magic, MAGIC, sizeof MAGIC);
    header.formatVersion = FORMAT_VERSION;
    header.libraryVersion = uint32_t(btGetVersion());
    header.scalarSize = sizeof(btScalar);
    header.nodeSize = sizeof(btQuantizedBvhNode);
    header.subtreeSize = sizeof(btBvhSubtreeInfo);
    header.vertexCount = native->vertexCount;
    header.triangleCount = native->triangleCount;
    header.nodeCount = uint32_t(native->bvh->GetNodeCount());
    header.subtreeCount = uint32_t(native->bvh->GetSubtreeCount());
    header.meshHash = native->meshHash;
    header.payloadSize = payload.size();
    header.payloadHash = Hash(payload.data(), payload.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
    stream.assign(bytes, bytes + sizeof header);
    stream.insert(stream.end(), payload.begin(), payload.end());
}

bool MeshTree::Save(const std::string& path, std::string& error) const
{
    std::vector<uint8_t> stream;
    Write(stream);
    return ReplaceHostFile(path, stream.data(), stream.size(), error);
}

bool MeshTree::Matches(const MeshData& mesh) const
{
    return mesh.vertexCount == native->vertexCount && mesh.triangleCount == native->triangleCount &&
           MeshHash(mesh) == native->meshHash;
}

int MeshTree::GetNodeCount() const
{
    return native->bvh->GetNodeCount();
}

btOptimizedBvh* GetTreeBvh(const MeshTree& tree)
{
    return tree.GetNative().bvh.get();
}

btTriangleIndexVertexArray* MakeMeshArray(const MeshTree& tree, const MeshData& mesh)
{
    btTriangleIndexVertexArray* array = MakeArray(mesh);
    array->setPremadeAabb(tree.GetNative().meshMin, tree.GetNative().meshMax);
    return array;
}

int MeshTree::GetBuildCount()
{
    return buildCount;
}

} // namespace phys

#pragma once

#include "platform/phys/Referenced.h"

#include <cstdint>
#include <string>
#include <vector>

namespace phys
{

// A triangle mesh as the caller keeps it: three floats per vertex, three 32-bit indices per triangle.
struct MeshData {
    const float* vertices = nullptr;
    int vertexCount = 0;
    const int32_t* indices = nullptr;
    int triangleCount = 0;
};

// The bounding-volume tree that speeds up queries against a triangle mesh. Building it is slow, so it can be
// written to a cache stream and read back. The stream carries a checked header (magic, format version, the
// physics library's version and number sizes, the mesh's counts and a hash of its bytes, the payload's size and
// hash); a stream that is truncated, foreign, corrupted or written for other geometry is refused, never trusted.
class MeshTree : public Referenced
{
public:
    struct Native;

    // Null (with a report) for an empty mesh or one whose indices leave the vertex array. A level's mesh is built
    // on up to eight threads; any thread count gives the same tree.
    static MeshTree* Build(const MeshData& mesh);
    static MeshTree* Build(const MeshData& mesh, int threads);
    // Null with the reason in error when the stream is refused.
    static MeshTree* Read(const uint8_t* stream, size_t size, const MeshData& mesh, std::string& error);

    void Write(std::vector<uint8_t>& stream) const;
    // Writes a temporary file beside the path and renames it over the path.
    bool Save(const std::string& path, std::string& error) const;

    // Whether the tree was built or read for exactly this geometry.
    bool Matches(const MeshData& mesh) const;
    int GetNodeCount() const;

    Native& GetNative() const { return *native; }

    // Counts builds, so callers can tell a cache hit from a rebuild.
    static int GetBuildCount();

private:
    explicit MeshTree(Native* native);
    ~MeshTree() override;

    Native* native;
};

// Validates a mesh's indices; false (with a report) when it cannot be used.
bool IsValidMesh(const MeshData& mesh);

} // namespace phys

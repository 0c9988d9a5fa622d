/*
 * Builds collision trees over triangle meshes, writes them to byte streams or files and reads them
 * back. A good stream must give a tree that works like a built one, and a damaged or mismatched
 * stream must give null and an error text. Reading takes the mesh as well as the stream, because a
 * tree is valid only for the geometry it was built from. The last test forges a checksum to reach
 * the check on node contents behind it.
 */
#include "PhysScene.h"
#include "tests/engine/Temporaries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

using namespace phys;

namespace
{

std::vector<uint8_t> WriteTree(const TestMesh& mesh)
{
    Ref<MeshTree> tree(MeshTree::Build(mesh.Data()));
    std::vector<uint8_t> stream;
    tree->Write(stream);
    return stream;
}

// Casts straight down through a world holding one mesh built on the tree.
float HeightBelow(const TestMesh& mesh, MeshTree* tree, float x, float z)
{
    // The ray runs from y 10 to y -10, so -100 can only mean a miss.
    Ref<World> world(new World);
    Ref<MeshShape> shape(MeshShape::Create(mesh.Data(), tree));
    BodyInfo info;
    info.shape = shape;
    info.motionType = MotionType::Fixed;
    Ref<Body> body(Body::Create(info));
    world->AddBody(body);
    RayInput ray;
    ray.from = {x, 10, z};
    ray.to = {x, -10, z};
    RayHit hit;
    return world->CastRay(ray, hit) ? hit.point.y : -100.0f;
}

// Takes the thread count so that streams of the same mesh can be compared across counts.
std::vector<uint8_t> WriteTree(const TestMesh& mesh, int threads)
{
    Ref<MeshTree> tree(MeshTree::Build(mesh.Data(), threads));
    std::vector<uint8_t> stream;
    tree->Write(stream);
    return stream;
}

// Triangles of every shape scattered over a wide box: long and thin ones, ones flat on an axis, repeated corners.
TestMesh MakeSoup(int triangles)
{
    TestMesh mesh;
    // The fixed seed gives the same soup on each call, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-500.0f, 500.0f);
    std::uniform_real_distribution<float> spread(0.0f, 20.0f);
    for (int t = 0; t < triangles; ++t) {
        float x = place(random), y = place(random) * 0.1f, z = place(random);
        // Every 97th triangle, the first included, spans 300 units instead of at most 20, so a few
        // large ones overlap many small ones.
        float size = t % 97 == 0 ? 300.0f : spread(random);
        // Every fifth triangle gets no extent in y, and so has a box of zero height.
        float flatY = t % 5 == 0 ? 0.0f : 1.0f;
        mesh.vertices.insert(mesh.vertices.end(), {x, y, z, x + size, y + flatY * spread(random), z, x,
                                                   y + flatY * size, z + (t % 7 == 0 ? 0.0f : spread(random))});
        int32_t first = 3 * t;
        // Each triangle has three vertices of its own. In every eleventh the third index repeats
        // the first, which leaves a triangle with no area.
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, t % 11 == 0 ? first : first + 2});
    }
    return mesh;
}

} // namespace

// The threads split the work, never the result: the tree is the library's own single-threaded one, byte for byte,
// from a mesh below the size worth a thread to one split over many, and with more threads than halves.
TEST(PhysMeshTree, ABuildOnThreadsGivesTheSameTreeAsOnOne)
{
    struct Case {
        const char* name;
        TestMesh mesh;
    };
    const Case cases[] = {{"one triangle", MakeSoup(1)},
                          {"a floor of flat triangles", MakeFloor(10.0f, 40, 0.0f)},
                          {"a soup of 60000 triangles", MakeSoup(60000)}};
    for (const Case& c : cases) {
        // The single-threaded stream is the reference. Comparing whole streams catches a different
        // node order as well as different bounds.
        std::vector<uint8_t> alone = WriteTree(c.mesh, 1);
        for (int threads : {2, 3, 8, 64})
            EXPECT_TRUE(WriteTree(c.mesh, threads) == alone) << c.name << " on " << threads << " threads";
    }
}

TEST(PhysMeshTree, StreamRoundTripGivesAWorkingTree)
{
    TestMesh mesh = MakeFloor(10.0f, 8, 1.5f);
    std::vector<uint8_t> stream = WriteTree(mesh);
    // The count is taken after WriteTree has built its own tree, so an unchanged count later shows
    // that Read did not rebuild from the mesh.
    int builds = MeshTree::GetBuildCount();
    std::string error;

    Ref<MeshTree> read(MeshTree::Read(stream.data(), stream.size(), mesh.Data(), error));

    ASSERT_NE(read.get(), nullptr) << error;
    EXPECT_EQ(MeshTree::GetBuildCount(), builds);
    EXPECT_GT(read->GetNodeCount(), 1);
    // The floor lies at 1.5, so the ray must find that height through the tree that was read.
    EXPECT_NEAR(HeightBelow(mesh, read, 3.3f, -7.1f), 1.5f, 0.01f);
    std::vector<uint8_t> again;
    read->Write(again);
    // Writing the read tree must give back the same bytes, so nothing is lost or reordered on the
    // way.
    EXPECT_EQ(again, stream);
    // A shape over the read tree has the bounds of one over a tree built from the mesh.
    Ref<MeshTree> built(MeshTree::Build(mesh.Data()));
    Vector4 low[2], high[2];
    MeshTree* trees[2] = {read.get(), built.get()};
    for (int i = 0; i < 2; ++i) {
        Ref<MeshShape> shape(MeshShape::Create(mesh.Data(), trees[i]));
        shape->GetAabb(Transform{}, low[i], high[i]);
    }
    // The bounds are compared bit for bit: a tolerance would hide a small shift between a read and
    // a built tree.
    EXPECT_EQ(std::memcmp(&low[0], &low[1], sizeof low[0]), 0);
    EXPECT_EQ(std::memcmp(&high[0], &high[1], sizeof high[0]), 0);
    EXPECT_NEAR(high[1].x - low[1].x, 20.04f, 0.01f); // the floor and the margin on both sides
}

TEST(PhysMeshTree, FileRoundTripReplacesTheFileWhole)
{
    TestMesh mesh = MakeFloor(10.0f, 4, 0.0f);
    std::string path = (std::filesystem::temp_directory_path() / "phys_mesh_tree_test.tree").string();
    {
        // The temporary stream closes the file at the end of the statement, before Save has to
        // replace it.
        std::ofstream(path) << "old contents";
    }
    Ref<MeshTree> built(MeshTree::Build(mesh.Data()));
    std::string error;

    ASSERT_TRUE(built->Save(path, error)) << error;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> saved{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Ref<MeshTree> loaded(MeshTree::Read(saved.data(), saved.size(), mesh.Data(), error));

    EXPECT_NE(loaded.get(), nullptr) << error;
    // A save goes through a temporary file beside the target, and none may stay behind after
    // success.
    EXPECT_TRUE(TemporariesOf(path).empty());
    std::remove(path.c_str());
}

TEST(PhysMeshTree, RefusesStreamsItCannotTrust)
{
    TestMesh mesh = MakeFloor(10.0f, 4, 0.0f);
    const std::vector<uint8_t> good = WriteTree(mesh);
    TestMesh moved = mesh;
    // Vertices are stored as x, y, z in turn, so element 4 is the y of the second vertex. The
    // counts stay the same and only the geometry differs.
    moved.vertices[4] += 0.5f;
    TestMesh smaller = MakeFloor(10.0f, 3, 0.0f);

    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        const TestMesh* mesh;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, &mesh});
    // The header takes 72 bytes, so 40 bytes end inside it.
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 40), &mesh});
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1), &mesh});
    std::vector<uint8_t> overlong = good;
    // One byte too many must be refused just like one too few: the size has to match exactly.
    overlong.push_back(0);
    cases.push_back({"overlong", overlong, &mesh});
    // The size is right here, so only the contents can give the stream away.
    std::vector<uint8_t> foreign(good.size(), 0x5A);
    cases.push_back({"foreign", foreign, &mesh});
    std::vector<uint8_t> version = good;
    version[8] ^= 0xFF;
    cases.push_back({"other version", version, &mesh});
    std::vector<uint8_t> corrupted = good;
    // Flips one bit near the end, far behind the header, where the payload checksum has to notice
    // it.
    corrupted[good.size() - 5] ^= 0x40;
    cases.push_back({"corrupted payload", corrupted, &mesh});
    cases.push_back({"stale geometry", good, &moved});
    cases.push_back({"other counts", good, &smaller});

    for (const Case& c : cases) {
        std::string error;
        MeshTree* tree = MeshTree::Read(c.stream.data(), c.stream.size(), c.mesh->Data(), error);
        EXPECT_EQ(tree, nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Read hands its caller a reference, so a tree that is wrongly accepted is released here.
        if (tree)
            tree->RemoveReference();
    }
}

TEST(PhysMeshTree, RefusesMeshesWhoseIndicesLeaveTheVertices)
{
    TestMesh mesh = MakeFloor(1.0f, 1, 0.0f);
    // Index 4 is the first past the four corners of a one-cell floor, whose valid indices are 0 to
    // 3.
    mesh.indices[2] = 4;
    EXPECT_EQ(MeshTree::Build(mesh.Data()), nullptr);
    mesh.indices[2] = -1;
    EXPECT_EQ(MeshTree::Build(mesh.Data()), nullptr);
    EXPECT_EQ(MeshTree::Build(MeshData{}), nullptr);

    TestMesh good = MakeFloor(1.0f, 1, 0.0f);
    TestMesh other = MakeFloor(2.0f, 1, 0.0f);
    Ref<MeshTree> tree(MeshTree::Build(good.Data()));
    // Both floors have the same counts and differ only in size, so the shape must compare the
    // geometry itself to refuse the tree.
    EXPECT_EQ(MeshShape::Create(other.Data(), tree), nullptr);
}

namespace
{

// The stream's checksum: FNV-1a over 64-bit words in four lanes (word i in lane i % 4), the lanes folded in
// order, then the bytes left.
uint64_t Fnv1a(const uint8_t* data, size_t size)
{
    const uint64_t prime = 1099511628211ull;
    uint64_t start = 14695981039346656037ull;
    // Different starts keep lanes that take in the same words from ending up equal.
    uint64_t lanes[4] = {start, start ^ 1, start ^ 2, start ^ 3};
    // A block is one word for each lane, 32 bytes. For 100 bytes that is 3 blocks, or 12 words,
    // and the last 4 bytes go in one at a time below.
    size_t blocks = size / 32;
    for (size_t i = 0; i < blocks * 4; ++i) {
        uint64_t word;
        // Copying the bytes avoids reading a 64-bit word from an address that may not be aligned
        // for it.
        std::memcpy(&word, data + 8 * i, 8);
        lanes[i % 4] = (lanes[i % 4] ^ word) * prime;
    }
    uint64_t hash = lanes[0];
    for (int lane = 1; lane < 4; ++lane)
        hash = (hash ^ lanes[lane]) * prime;
    for (size_t i = blocks * 32; i < size; ++i)
        hash = (hash ^ data[i]) * prime;
    return hash;
}

} // namespace

// A stream whose checksums were made to match still cannot point the tree outside the mesh.
TEST(PhysMeshTree, RefusesNodesPointingOutsideTheMeshEvenWithMatchingChecksums)
{
    // The stream is a header of 72 bytes with the payload checksum in its last 8, then 60 bytes of
    // bounds, then nodes of 16 bytes with the index in their last 4. These numbers must follow any
    // change of the format.
    const size_t headerSize = 72, payloadHashAt = 64, boundsSize = 60, nodeSize = 16, nodeIndexAt = 12;
    TestMesh mesh = MakeFloor(10.0f, 4, 0.0f);
    std::vector<uint8_t> stream = WriteTree(mesh);
    size_t nodes = (stream.size() - headerSize - boundsSize) / nodeSize;
    bool changed = false;
    for (size_t i = 0; i < nodes && !changed; ++i) {
        uint8_t* index = stream.data() + headerSize + boundsSize + i * nodeSize + nodeIndexAt;
        int32_t value;
        std::memcpy(&value, index, 4);
        // An index of zero or more names a triangle. Negative ones are passed over, since they do
        // not.
        if (value >= 0) {
            value = 1000; // a triangle the mesh does not have
            std::memcpy(index, &value, 4);
            changed = true;
        }
    }
    ASSERT_TRUE(changed);
    // The checksum covers everything after the header and is taken after the change. Left stale,
    // it would have the stream refused before the index is looked at.
    uint64_t hash = Fnv1a(stream.data() + headerSize, stream.size() - headerSize);
    std::memcpy(stream.data() + payloadHashAt, &hash, 8);
    std::string error;

    EXPECT_EQ(MeshTree::Read(stream.data(), stream.size(), mesh.Data(), error), nullptr);
    // The error text shows that the index check refused the stream, not an earlier one.
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
}

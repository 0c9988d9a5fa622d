/*
 * Checks when a level's collision mesh is built anew and when it comes from the level.mopp file in
 * the level folder. Load creates the shape from the fixture's terrain and answers by how much the
 * global count of tree builds rose: 1 for a build, 0 for a cache hit. SetFastLoading writes and
 * loads the setting that turns the cache on, so a test calls it before the first Load. Level path
 * and settings are shared by the whole program and are cleared in TearDown.
 */
#include "PhysicsTest.h"

#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/SettingsManager.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/MeshTree.h"
#include "platform/phys/Shape.h"
#include "tests/engine/Temporaries.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// A level folder and a small terrain, loaded the way a level builds its collision mesh.
class MeshCacheTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        std::filesystem::create_directories(directory / "game" / "level01");
        // Written with backslashes and a capital letter, unlike the folder just made, so the tests
        // also rely on the file code to match the two.
        levelPath = "game\\Level01\\";
        for (int i = 0; i < 16; ++i)
            vertices.emplace_back(float(i % 4), float(i % 3) * 0.1f, float(i / 4));
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Index of the cell's first corner in the grid of four vertices a row. Cell 0
                // gives {0, 4, 1} and {1, 4, 5}; the nine cells make 18 triangles.
                int a = row * 4 + column;
                triangles.push_back({a, a + 4, a + 1});
                triangles.push_back({a + 1, a + 4, a + 5});
            }
        }
    }

    void TearDown() override
    {
        SettingsManager::Instance()->Clear();
        levelPath.clear();
        PhysicsTest::TearDown();
    }

    void SetFastLoading(bool on)
    {
        // Drops the value of an earlier call, so only the file written here decides.
        SettingsManager::Instance()->Clear();
        std::filesystem::create_directories(directory / "data");
        std::ofstream(directory / "data" / "config.txt") << "fastLoading " << (on ? 1 : 0) << "\n";
        ASSERT_TRUE(SettingsManager::Instance()->LoadSettings("data\\config.txt"));
    }

    // Builds the shape and frees it again; answers how many query trees were built for it.
    int Load()
    {
        int builds = phys::MeshTree::GetBuildCount();
        Vector3* vertexArray = nullptr;
        TriangleIndices* indexArray = nullptr;
        phys::Shape* shape =
            RigidBodyFactory::CreateMeshShape(vertices, triangles, vertexArray, indexArray, "level.mopp");
        // Not an ASSERT, because that cannot return from a function with a result, and the arrays
        // below have to be freed either way.
        EXPECT_NE(shape, nullptr);
        if (shape)
            shape->RemoveReference();
        // The arrays come back through the reference parameters and belong to the caller. They are
        // freed after the shape that was made along with them.
        delete[] vertexArray;
        delete[] indexArray;
        return phys::MeshTree::GetBuildCount() - builds;
    }

    std::filesystem::path CachePath() const { return directory / "game" / "level01" / "level.mopp"; }

    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
};

} // namespace

TEST_F(MeshCacheTest, WithoutFastLoadingNoFileIsTouched)
{
    SetFastLoading(false);
    // A file that is no cache shows both sides: it is not read, as the tree is built, and not
    // replaced either.
    std::ofstream(CachePath()) << "not a cache";
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(ReadFile(CachePath()), "not a cache");
}

TEST_F(MeshCacheTest, FirstLoadWritesTheCacheAndTheNextReadsIt)
{
    SetFastLoading(true);
    EXPECT_EQ(Load(), 1);
    ASSERT_TRUE(std::filesystem::exists(CachePath()));
    // No temporary file may be left beside the finished cache.
    EXPECT_TRUE(TemporariesOf(CachePath()).empty());
    EXPECT_EQ(Load(), 0);
}

// A global, because the open listener is a plain function and cannot reach the fixture.
std::vector<std::string> cacheOpens;

void RecordCacheOpen(const char* name, const char* mode)
{
    if (std::string(name).find(".mopp") != std::string::npos)
        cacheOpens.push_back(std::string(name) + " " + mode);
}

// The cache is read like the level's other files, through the game's files, and once.
TEST_F(MeshCacheTest, TheCacheIsReadOnceThroughTheGamesFiles)
{
    SetFastLoading(true);
    // Writes the cache; its opens are cleared away so that only the second load is recorded.
    Load();
    cacheOpens.clear();
    FileSystem::Instance()->SetOpenListener(RecordCacheOpen);
    int builds = Load();
    // Taken off before the checks, so that later opens are not recorded.
    FileSystem::Instance()->SetOpenListener(nullptr);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(cacheOpens, std::vector<std::string>{"game\\Level01\\level.mopp rb"});
}

TEST_F(MeshCacheTest, ALevelFolderOnlyInTheArchiveIsMadeForTheCache)
{
    SetFastLoading(true);
    std::filesystem::remove_all(directory / "game");
    // The first load has to create the missing folder as well as the file, or the second would
    // build again.
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(Load(), 0);
}

TEST_F(MeshCacheTest, DamagedForeignOrStaleCachesAreRebuilt)
{
    SetFastLoading(true);
    Load();
    std::string good = ReadFile(CachePath());
    std::string flipped = good;
    // XOR with a value other than zero always changes the byte, while the length stays the same.
    flipped[flipped.size() / 2] ^= 0x5a;
    const std::pair<const char*, std::string> damaged[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"corrupted", flipped},
        {"foreign", std::string(good.size(), 'x')},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        std::ofstream(CachePath(), std::ios::binary) << bytes;
        EXPECT_EQ(Load(), 1);
        // The rebuild writes the same bytes again, which also puts a good cache back for the next
        // case.
        EXPECT_EQ(ReadFile(CachePath()), good);
    }

    vertices[5].y += 1.0f; // the level changed since the cache was written
    // The file is intact this time but was made from other vertices, so it has to be recognised by
    // its content and replaced.
    EXPECT_EQ(Load(), 1);
    EXPECT_NE(ReadFile(CachePath()), good);
    EXPECT_EQ(Load(), 0);
    EXPECT_NE(ReadLog().find("RigidBodyFactory: cache <"), std::string::npos);
}

TEST_F(MeshCacheTest, MeshesWhoseIndicesLeaveTheVerticesMakeNoShape)
{
    SetFastLoading(true);
    // The 16 vertices have the indices 0 to 15, so 16 is the first one outside.
    triangles.push_back({0, 1, 16});
    Vector3* vertexArray = nullptr;
    TriangleIndices* indexArray = nullptr;
    EXPECT_EQ(RigidBodyFactory::CreateMeshShape(vertices, triangles, vertexArray, indexArray, "level.mopp"), nullptr);
    delete[] vertexArray;
    delete[] indexArray;
    // A refused mesh must not leave a cache behind for a later load to find.
    EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

/*
 * Builds rigid bodies and collision shapes from sizes, points and triangles. The body makers pass
 * through two helpers: CreateBody leaves the caller's shape reference alone, while
 * CreateOwningBody uses it up, which suits shapes made on the spot. A shape that could not be made
 * travels through them as null and comes out as a null body. Mesh shapes also need a search tree,
 * which is read from a cache file or built and saved when fast loading is on, and otherwise built
 * anew.
 */
#include "physics/RigidBodyFactory.h"

#include "engine/Debug.h"
#include "engine/FileUtil.h"
#include "engine/Globals.h"
#include "engine/SettingsManager.h"
#include "physics/KitVector.h"
#include "physics/RigidBody.h"
#include "platform/os/Path.h"
#include "platform/phys/Body.h"
#include "platform/phys/ConvexHullShape.h"
#include "platform/phys/MeshShape.h"
#include "platform/phys/MeshTree.h"
#include "platform/phys/Shape.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{

constexpr float CONVEX_RADIUS = 0.02f;
constexpr float MESH_RADIUS = 0.02f;
constexpr uint16_t VEHICLE_CONTACT_SETTING = 0;
// Far beyond the tree of any level: a larger file is not a cache of ours.
constexpr size_t MAX_CACHE_BYTES = size_t(1) << 30;

// The kit reads the arrays as they are: three floats per vertex, three 32-bit indices per triangle.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(TriangleIndices) == 3 * sizeof(int32_t));

// Mass 0 fixes the body; any other mass takes the solid shape's mass properties with the given motion.
RigidBody* CreateBody(phys::Shape* shape, const Vector3& position, float mass, phys::MotionType dynamicMotion,
                      uint16_t contactSettingB = 0xFFFF)
{
    if (!shape)
        return nullptr;
    RigidBodyInfo info;
    info.position = ToKit(position);
    info.contactSettingB = contactSettingB;
    if (!info.SetShapeAndMass(shape, mass, dynamicMotion))
        return nullptr;
    phys::Body* body = phys::Body::Create(info);
    // The handle takes over the reference that Create returns, so deleting the handle is enough to
    // give it up.
    return body ? new RigidBody(body) : nullptr;
}

// Takes over the creator's reference on the shape: the body keeps its own.
RigidBody* CreateOwningBody(phys::Shape* shape, const Vector3& position, float mass, phys::MotionType dynamicMotion,
                            uint16_t contactSettingB = 0xFFFF)
{
    RigidBody* body = CreateBody(shape, position, mass, dynamicMotion, contactSettingB);
    // Released after the body has taken its own reference; earlier, the shape could be destroyed
    // while still needed. When no body was made, this frees the shape.
    if (shape)
        shape->RemoveReference();
    return body;
}

// The cache is read through the game's files like the level's other files; a missing one is built silently.
phys::MeshTree* ReadCachedTree(const phys::MeshData& mesh, const String& name)
{
    std::string bytes;
    FileUtil::ReadResult result = FileUtil::ReadWholeFile(name.c_str(), bytes, MAX_CACHE_BYTES);
    if (result == FileUtil::ReadResult::Missing)
        return nullptr;
    // An empty error means the bytes arrived and can be parsed. MeshTree::Read gets the mesh as
    // well and fills in the error when it rejects the data, so both kinds of failure end in the
    // one warning below.
    std::string error = result == FileUtil::ReadResult::Read ? "" : "unreadable or too large";
    if (error.empty()) {
        if (phys::MeshTree* cached =
                phys::MeshTree::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), mesh, error))
            return cached;
    }
    DebugWarning("RigidBodyFactory: cache <%s> not used (%s), rebuilding\n", HostPath(name).c_str(), error.c_str());
    return nullptr;
}

phys::MeshTree* LoadOrBuildTree(const phys::MeshData& mesh, const String& cacheName)
{
    // With fast loading off, the cache is neither read nor written.
    if (!SettingsManager::Instance()->GetBool("fastLoading", nullptr))
        return phys::MeshTree::Build(mesh);
    if (phys::MeshTree* cached = ReadCachedTree(mesh, levelPath + cacheName))
        return cached;
    phys::MeshTree* tree = phys::MeshTree::Build(mesh);
    std::string path = HostPath(levelPath + cacheName);
    std::string error;
    // A folder that cannot be created is not reported here: Save then fails and gives its reason.
    // The tree in memory is used either way.
    std::error_code ignored;
    // The level folders of a game directory may all lie in the archive: the cache needs one on the disk.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (tree && !tree->Save(path, error))
        DebugPrint("RigidBodyFactory: cache <%s> not written (%s)\n", path.c_str(), error.c_str());
    return tree;
}

} // namespace

namespace RigidBodyFactory
{

RigidBody* CreateBox(const Vector3& position, const Vector3& size, float mass)
{
    // The box shape takes half extents: a size of (2, 4, 6) becomes (1, 2, 3).
    return CreateOwningBody(phys::BoxShape::Create(ToKit(size * 0.5f)), position, mass, phys::MotionType::BoxInertia);
}

RigidBody* CreateSphere(const Vector3& position, float radius, float mass)
{
    return CreateOwningBody(phys::SphereShape::Create(radius), position, mass, phys::MotionType::SphereInertia);
}

RigidBody* CreateFromShape(phys::Shape* shape, float mass)
{
    // The shape stays the caller's, who can use it for several bodies and must release it in the
    // end. A null shape gives a null body.
    return CreateBody(shape, VECTOR3_ZERO, mass, phys::MotionType::BoxInertia);
}

RigidBody* CreateConvex(const std::vector<Vector3>& points, float mass)
{
    return CreateOwningBody(CreateConvexShape(points), VECTOR3_ZERO, mass, phys::MotionType::BoxInertia);
}

RigidBody* CreateVehicleConvex(const std::vector<Vector3>& points, float mass)
{
    return CreateOwningBody(CreateConvexShape(points), VECTOR3_ZERO, mass, phys::MotionType::BoxInertia,
                            VEHICLE_CONTACT_SETTING);
}

phys::Shape* CreateConvexShape(const std::vector<Vector3>& points)
{
    std::vector<phys::Vector4> kitPoints;
    kitPoints.reserve(points.size());
    for (const Vector3& point : points)
        kitPoints.push_back(ToKit(point));
    // The caller owns the returned reference. Points that span no volume give null.
    return phys::ConvexHullShape::Create(kitPoints, CONVEX_RADIUS);
}

phys::Shape* CreateMeshShape(const std::vector<Vector3>& vertices, const std::vector<TriangleIndices>& triangles,
                             Vector3*& vertexArray, TriangleIndices*& indexArray, const String& cacheName)
{
    // The copies go to the caller through the two reference parameters, also when the result is
    // null. The mesh description points into them, so they have to outlive the shape, and the
    // caller frees them with delete[].
    vertexArray = new Vector3[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), vertexArray);
    indexArray = new TriangleIndices[triangles.size()];
    std::copy(triangles.begin(), triangles.end(), indexArray);
    return CreateMeshShapeFromArrays(int(vertices.size()), int(triangles.size()), vertexArray, indexArray, cacheName);
}

phys::Shape* CreateMeshShapeFromArrays(int vertexCount, int triangleCount, const Vector3* vertexArray,
                                       const TriangleIndices* indexArray, const String& cacheName)
{
    // Holds pointers to the caller's arrays and copies nothing. The casts rely on the size check
    // near the top: 4 vertices are read as 12 floats, 2 triangles as 6 indices.
    phys::MeshData mesh{reinterpret_cast<const float*>(vertexArray), vertexCount,
                        reinterpret_cast<const int32_t*>(indexArray), triangleCount};
    // Comes before the tree, so a mesh that fails the check neither reads nor writes a cache file.
    if (!phys::IsValidMesh(mesh))
        return nullptr;
    phys::MeshTree* tree = LoadOrBuildTree(mesh, cacheName);
    if (!tree)
        return nullptr;
    phys::MeshShape* shape = phys::MeshShape::Create(mesh, tree, MESH_RADIUS);
    // Gives up the builder's reference. The shape keeps the tree alive through its own; if no
    // shape was made, the tree goes here.
    tree->RemoveReference();
    return shape;
}

} // namespace RigidBodyFactory

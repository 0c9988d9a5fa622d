#include "platform/phys/ConvexHullShape.h"

#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <map>
#include <string>

namespace phys
{

namespace
{

// Hulls already built, by the exact bytes of their points and radius, each with a reference of the table's
// own: a level's crates and the ragdoll's limbs come back at every load, and finding a hull's faces is dear.
// Shapes never change once built, so bodies share them.
constexpr size_t KEPT_HULLS = 256;

struct BuiltHulls : std::map<std::string, ConvexHullShape*> {
    ~BuiltHulls()
    {
        for (auto& [key, hull] : *this)
            hull->RemoveReference();
    }
} builtHulls;

std::string HullKey(const std::vector<float>& coordinates, float radius)
{
    std::string key(reinterpret_cast<const char*>(coordinates.data()), coordinates.size() * sizeof(float));
    key.append(reinterpret_cast<const char*>(&radius), sizeof radius);
    return key;
}

// Makes room by dropping the hulls nothing but the table holds.
void ForgetUnusedHulls()
{
    for (auto entry = builtHulls.begin(); entry != builtHulls.end();) {
        if (entry->second->GetReferenceCount() == 1) {
            entry->second->RemoveReference();
            entry = builtHulls.erase(entry);
        } else {
            ++entry;
        }
    }
}

// Second moment sum of one tetrahedron (a, b, c, d) at unit density, about the origin.
void AddTetrahedron(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d, double& volume,
                    double centroid[3], double moment[3][3])
{
    btVector3 ab = b - a, ac = c - a, ad = d - a;
    double det = double(ab.dot(ac.cross(ad)));
    const btVector3* corners[4] = {&a, &b, &c, &d};
    double sum[3] = {0, 0, 0};
    for (const btVector3* corner : corners) {
        for (int i = 0; i < 3; ++i)
            sum[i] += (*corner)[i];
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double products = sum[row] * sum[column];
            for (const btVector3* corner : corners)
                products += double((*corner)[row]) * (*corner)[column];
            moment[row][column] += det / 120.0 * products;
        }
    }
    volume += det / 6.0;
    for (int i = 0; i < 3; ++i)
        centroid[i] += det / 24.0 * sum[i];
}

// Volume, centroid and inertia about the centroid of the hull's solid, from a fan of tetrahedra per face.
MassProperties HullVolume(const btConvexHullComputer& hull)
{
    double volume = 0.0;
    double centroid[3] = {0, 0, 0};
    double moment[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    btVector3 apex = hull.vertices[0];
    for (int face = 0; face < hull.faces.size(); ++face) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
        const btVector3& root = hull.vertices[first->getSourceVertex()];
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        while (edge->getTargetVertex() != first->getSourceVertex()) {
            AddTetrahedron(apex, root, hull.vertices[edge->getSourceVertex()], hull.vertices[edge->getTargetVertex()],
                           volume, centroid, moment);
            edge = edge->getNextEdgeOfFace();
        }
    }
    if (volume < 0.0) { // faces wound the other way round
        volume = -volume;
        for (int row = 0; row < 3; ++row) {
            centroid[row] = -centroid[row];
            for (double& value : moment[row])
                value = -value;
        }
    }
    MassProperties out;
    if (volume <= 0.0)
        return out;
    for (double& value : centroid)
        value /= volume;
    double trace = moment[0][0] + moment[1][1] + moment[2][2];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double about = (row == column ? trace : 0.0) - moment[row][column];
            // Parallel axis theorem back to the centroid.
            double squared = centroid[0] * centroid[0] + centroid[1] * centroid[1] + centroid[2] * centroid[2];
            about -= volume * ((row == column ? squared : 0.0) - centroid[row] * centroid[column]);
            out.inertia.m[row][column] = float(about);
        }
    }
    out.mass = float(volume);
    out.volume = float(volume);
    out.centerOfMass = Vector4{float(centroid[0]), float(centroid[1]), float(centroid[2]), 0.0f};
    return out;
}

} // namespace

ConvexHullShape::ConvexHullShape(Native* native, std::vector<Vector4> vertices, const MassProperties& properties)
    : Shape(ShapeType::ConvexHull, native), vertices(std::move(vertices)), volumeProperties(properties)
{
}

ConvexHullShape* ConvexHullShape::Create(const std::vector<Vector4>& points, float radius)
{
    std::vector<float> coordinates;
    coordinates.reserve(points.size() * 3);
    for (const Vector4& point : points)
        coordinates.insert(coordinates.end(), {point.x, point.y, point.z});
    std::string key = HullKey(coordinates, radius);
    auto built = builtHulls.find(key);
    if (built != builtHulls.end()) {
        built->second->AddReference();
        return built->second;
    }
    btConvexHullComputer hull;
    if (points.size() >= 4)
        hull.compute(coordinates.data(), 3 * sizeof(float), int(points.size()), 0.0f, 0.0f);
    MassProperties properties = hull.vertices.size() >= 4 ? HullVolume(hull) : MassProperties{};
    if (properties.volume <= 1e-12f) {
        RaiseReport("ConvexHullShape", "points span no volume, no hull built", __FILE__, __LINE__);
        return nullptr;
    }
    std::vector<Vector4> vertices;
    auto* shape = new btConvexHullShape;
    for (int i = 0; i < hull.vertices.size(); ++i) {
        shape->addPoint(hull.vertices[i], false);
        vertices.push_back(FromBullet(hull.vertices[i]));
    }
    // The cached bounding box holds the margin: set it first.
    shape->setMargin(radius);
    shape->recalcLocalAabb();
    shape->initializePolyhedralFeatures();
    auto* created = new ConvexHullShape(new Native(shape), std::move(vertices), properties);
    if (builtHulls.size() >= KEPT_HULLS)
        ForgetUnusedHulls();
    if (builtHulls.size() < KEPT_HULLS) {
        created->AddReference();
        builtHulls.emplace(std::move(key), created);
    }
    return created;
}

float ConvexHullShape::GetRadius() const
{
    return GetNative().shape->getMargin();
}

} // namespace phys

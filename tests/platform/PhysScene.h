#pragma once

#include "platform/phys/Body.h"
#include "platform/phys/MeshShape.h"
#include "platform/phys/MeshTree.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

#include <cstdint>
#include <vector>

// Holds the creator's reference of a kit object for the length of a test.
template <typename T> class Ref
{
public:
    explicit Ref(T* object = nullptr) : object(object) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref()
    {
        if (object)
            object->RemoveReference();
    }
    T* get() const { return object; }
    T* operator->() const { return object; }
    operator T*() const { return object; }

private:
    T* object;
};

// A flat square of triangles at height y, as a level's collision geometry would arrive.
struct TestMesh {
    std::vector<float> vertices;
    std::vector<int32_t> indices;

    phys::MeshData Data() const
    {
        return phys::MeshData{vertices.data(), int(vertices.size() / 3), indices.data(), int(indices.size() / 3)};
    }
};

inline TestMesh MakeFloor(float halfSize, int cells, float y)
{
    TestMesh mesh;
    float step = 2.0f * halfSize / float(cells);
    for (int row = 0; row <= cells; ++row) {
        for (int column = 0; column <= cells; ++column)
            mesh.vertices.insert(mesh.vertices.end(), {-halfSize + column * step, y, -halfSize + row * step});
    }
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            int32_t a = row * (cells + 1) + column;
            int32_t b = a + 1, c = a + cells + 1, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

// A fixed body over the mesh, added to the world; the world keeps it alive.
inline phys::Body* AddMeshBody(phys::World& world, const TestMesh& mesh, uint32_t filterInfo = 0)
{
    Ref<phys::MeshTree> tree(phys::MeshTree::Build(mesh.Data()));
    Ref<phys::MeshShape> shape(phys::MeshShape::Create(mesh.Data(), tree));
    phys::BodyInfo info;
    info.shape = shape;
    info.motionType = phys::MotionType::Fixed;
    info.filterInfo = filterInfo;
    info.friction = 1.0f;
    phys::Body* body = phys::Body::Create(info);
    world.AddBody(body);
    body->RemoveReference();
    return body;
}

// A box body; dynamic with the box's solid mass properties unless the mass is 0.
inline phys::Body* CreateBox(const phys::Vector4& position, const phys::Vector4& halfExtents, float mass,
                             uint32_t filterInfo = 0)
{
    Ref<phys::BoxShape> shape(phys::BoxShape::Create(halfExtents));
    phys::BodyInfo info;
    info.position = position;
    info.filterInfo = filterInfo;
    info.SetShapeAndMass(shape, mass);
    return phys::Body::Create(info);
}

inline void StepSeconds(phys::World& world, float seconds)
{
    for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i)
        world.Step(1.0f / 60.0f);
}

/*
 * Turns a clone of a model into parts that the physics engine moves one by one. The constructor
 * fills two parallel lists, so that an index names the same part among the atomics and the bodies.
 * From then on the bodies lead: Update copies their poses into the atomics' frames, and Render
 * draws those atomics. The bodies stay in the physics world from construction to destruction.
 */
#include "elements/Debris.h"

#include "elements/AtomicDrawing.h"
#include "engine/Debug.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/Atomic.h"
#include "platform/phys/GroupFilter.h"
#include "render/Clump.h"
#include "render/FrameHelpers.h"
#include "render/MeshExtraction.h"

namespace
{

constexpr float PART_MASS = 5.0f;
// Layer 6 does not collide with itself; each part has a system group of its own.
constexpr int DEBRIS_LAYER = 6;

const Vector3 ZERO;

} // namespace

Debris::Debris(Clump* source)
{
    clump = source->Clone();
    // The clone stands unrotated at the origin while its meshes are read, so the source's own
    // placement does not enter the shapes.
    clump->SetPosition(ZERO);
    clump->SetRotation(Quaternion());
    clump->Update(0.0f);
    std::vector<gfx::Atomic*> all;
    clump->GetAtomics(all);
    for (gfx::Atomic* atomic : all) {
        std::vector<Vector3> vertices;
        std::vector<TriangleIndices> triangles;
        GetAtomicMesh(atomic, vertices, triangles);
        RigidBody* body = RigidBodyFactory::CreateConvex(vertices, PART_MASS);
        if (!body) {
            DebugWarning("Debris: a part of \"%s\" spans no volume and is left out\n", source->GetFileName().c_str());
            continue;
        }
        // The index the part is about to get doubles as its group, so an atomic left out uses up
        // no number.
        int group = int(bodies.size());
        body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(DEBRIS_LAYER, group));
        body->SetProperty(PROPERTY_NOT_PUSHED, 1);
        atomics.push_back(atomic);
        bodies.push_back(body);
        HavokEngine::Instance()->AddRigidBody(body);
    }
}

Debris::~Debris()
{
    for (RigidBody* body : bodies) {
        // The body leaves the world before it is deleted, or the engine would keep a dangling
        // pointer.
        HavokEngine::Instance()->RemoveRigidBody(body);
        delete body;
    }
    delete clump;
}

void Debris::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    for (RigidBody* body : bodies) {
        body->SetPosition(newPosition);
        body->SetAngularVelocity(ZERO);
        body->SetLinearVelocity(ZERO);
        // A part that had come to rest must be woken to fall from its new place.
        body->Activate();
    }
}

void Debris::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    for (RigidBody* body : bodies) {
        body->SetRotation(newRotation);
        body->SetAngularVelocity(ZERO);
        body->SetLinearVelocity(ZERO);
        body->Activate();
    }
}

void Debris::Update(float dt)
{
    for (size_t i = 0; i < bodies.size(); i++) {
        rotation = bodies[i]->GetRotation();
        position = bodies[i]->GetPosition();
        SetFrameTransform(position, rotation, atomics[i]->GetFrame());
    }
    clump->Update(dt);
}

void Debris::Render()
{
    for (gfx::Atomic* atomic : atomics)
        DrawAtomicInView(atomic);
}

/*
 * Builds a rigid body from the triangles of a model and marks it with its owner and collision
 * layer. The convex hull is tried first, and a small box takes over when the factory returns no
 * body. The caller receives the body and has to add it to the world itself.
 */
#include "elements/PropBody.h"

#include "engine/Debug.h"
#include "engine/GameElement.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/GroupFilter.h"
#include "render/Clump.h"
#include "render/MeshExtraction.h"

#include <vector>

namespace
{

constexpr float FALLBACK_BOX_SIZE = 0.1f;

Vector3 Centre(const std::vector<Vector3>& points)
{
    Vector3 sum(0.0f, 0.0f, 0.0f);
    for (const Vector3& point : points)
        sum = sum + point;
    return points.empty() ? sum : sum * (1.0f / float(points.size()));
}

} // namespace

RigidBody* CreatePropBody(Clump* clump, GameElement* owner, float mass)
{
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    GetClumpMesh(clump, vertices, triangles);
    RigidBody* body = RigidBodyFactory::CreateConvex(vertices, mass);
    if (!body) {
        DebugWarning("prop model \"%s\" spans no volume: a small box stands in for its body\n",
                     clump ? clump->GetFileName().c_str() : "");
        Vector3 size(FALLBACK_BOX_SIZE, FALLBACK_BOX_SIZE, FALLBACK_BOX_SIZE);
        body = RigidBodyFactory::CreateBox(Centre(vertices), size, mass);
    }
    // The pointer is turned into an Object pointer before it becomes an integer, so code reading
    // the property has to cast it back to Object first.
    body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(owner)));
    body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_GAME_ELEMENTS, 0));
    return body;
}

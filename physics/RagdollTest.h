#pragma once

#include "engine/RenderObject.h"
#include "physics/Ragdoll.h"

class AnimatedClump;

// The ragdoll of one dead soldier, in the physics world from construction to destruction. The soldier poses it,
// places it where it stood and then copies the simulated bodies onto its skinned model every frame.
// The description must list eleven bodies in this order, in its frame with Z up and +X and -X the two sides:
// forearm +X, forearm -X, upper arm +X, upper arm -X, one body no bone follows, shin +X, shin -X, thigh +X,
// thigh -X, the pelvis "RagdollPelvis" and the torso. Any other description is logged and leaves the ragdoll
// empty: it then takes no part in the world and moves no model.
class RagdollTest : public RenderObject
{
public:
    static constexpr int PART_COUNT = 11;

    // Builds the ragdoll with convex parts (boxes at detail quality 0) in a system group of its own and puts it
    // into the world, standing at its description positions.
    RagdollTest();
    ~RagdollTest() override;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "RagdollTest"; }
    // Both place the whole ragdoll: the pelvis lands on the object's position and rotation, at rest.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override {}
    void Update(float /*dt*/) override {}

    // Turns the limbs into preset pose 0, 1 or (any other value) 2; only the pose is read. A pose is given before
    // the ragdoll is placed, since it turns the limbs about points of the description.
    void SetPose(AnimatedClump* model, int pose, int variant);
    // Places the model at the pelvis and turns nine of its bones by the bodies' relative rotations.
    void ApplyToClump(AnimatedClump* model, float dt);
    void RemoveFromWorld();

    const Ragdoll& GetRagdoll() const { return ragdoll; }
    int GetSystemGroup() const { return systemGroup; }

private:
    void TurnPart(int part, const Vector3& pivot, const Quaternion& turn);
    void Place();

    Ragdoll ragdoll;
    int systemGroup = 0;
};

#pragma once

#include "engine/GameElement.h"

#include <vector>

class Clump;
class RigidBody;

namespace gfx
{
class Atomic;
} // namespace gfx

// A model broken into loose parts: every atomic of a clone of the model becomes a body of mass 5 of its
// own, drawn where its body lies. The parts never collide with one another (layer 6, a group each) and
// explosions do not push them. Its owner places, updates, draws and deletes it.
class Debris : public GameElement
{
public:
    // An atomic whose vertices span no volume is left out together with its part.
    explicit Debris(Clump* source);
    ~Debris() override;
    Debris(const Debris&) = delete;
    Debris& operator=(const Debris&) = delete;

    const char* GetClassName() const override { return "Debris"; }
    // Both move every part there at once and stop it.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    // Each atomic takes its body's pose; the element's pose ends as the last part's.
    void Update(float dt) override;

    const std::vector<RigidBody*>& GetBodies() const { return bodies; }

private:
    Clump* clump = nullptr;
    std::vector<gfx::Atomic*> atomics;
    std::vector<RigidBody*> bodies;
};

#pragma once

#include "engine/RenderObject.h"

#include <vector>

class Light;

namespace gfx
{
class World;
struct BoundingBox;
} // namespace gfx

// The static level geometry (or an empty world) with the render objects that live in it and the
// lights that shine in it. Drawing draws the geometry, then the children; updating refreshes which
// lights the kit sees, then updates the children. Children and lights are not owned.
class World : public RenderObject
{
public:
    World() = default;
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // False when the file, its world chunk or its contents cannot be read (no kit world is left), and
    // also when some of its textures are missing (the world is then loaded and in use). A world loaded
    // undrawn is read for its triangles alone and draws nothing.
    bool LoadWorld(const char* fileName, const char* texturePath, bool drawn = true);
    bool CreateWorld(const gfx::BoundingBox& boundingBox);
    void DestroyWorld();
    gfx::World* GetRwWorld() const { return world; }

    // No check for duplicates.
    bool AddRenderObject(RenderObject* object);
    // Removes the first entry that holds the object; the object itself is not deleted.
    bool RemoveRenderObject(RenderObject* object);

    bool AddLight(Light* light);
    bool RemoveLight(Light* light);
    const std::vector<Light*>& GetLights() const { return lights; }
    void DisableLights();
    // The enabled state of every light, in order; SetLightStates gives them back.
    void GetLightStates(std::vector<bool>& flags);
    void SetLightStates(const std::vector<bool>& flags);
    // Only the lights flagged for dynamic lighting stay in the kit world.
    void UpdateLights();

    void Render() override;
    void Update(float dt) override;

private:
    gfx::World* world = nullptr;
    std::vector<RenderObject*> children;
    std::vector<Light*> lights;
};

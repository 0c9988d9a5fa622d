#pragma once

#include <memory>
#include <vector>

class Clump;

namespace gfx
{
class Frame;
class Material;
} // namespace gfx

// Frames of their own for a model's environment-mapped materials: the frames never move, so the reflections
// stay fixed in the world instead of following the camera. Clones share their materials, so a material
// forgets a frame only while it is still this object's.
class EnvironmentFrames
{
public:
    EnvironmentFrames();
    EnvironmentFrames(const EnvironmentFrames&) = delete;
    EnvironmentFrames& operator=(const EnvironmentFrames&) = delete;
    ~EnvironmentFrames();

    // Every textured, environment-mapped material of the model's atomics with material effects on.
    void Attach(Clump* model);
    void Release();

    const std::vector<gfx::Material*>& GetMaterials() const { return materials; }

private:
    std::vector<gfx::Material*> materials;
    std::vector<std::unique_ptr<gfx::Frame>> frames; // in the order of the materials
};

#pragma once

#include "platform/gfx/Vector.h"

#include <vector>

namespace gfx
{
class Camera;
class World;
} // namespace gfx

// A kit world's sectors uploaded once and drawn through bare OpenGL as a camera sees them, with a minimal
// textured shader: each material's texture alone, no prelit colours, lights, fog or blending. It draws into
// a framebuffer of its own with the camera's size and skips the sectors outside the camera's view, as the
// kit does: the floor that a frame of the same world can be measured against.
class BareGlWorld
{
public:
    BareGlWorld(const gfx::World& world, int width, int height);
    ~BareGlWorld();
    BareGlWorld(const BareGlWorld&) = delete;
    BareGlWorld& operator=(const BareGlWorld&) = delete;

    void Draw(const gfx::Camera& camera);

private:
    // The triangles of one material: a range of the sector's index buffer.
    struct Run {
        unsigned texture = 0;
        int first = 0;
        int count = 0;
    };
    struct Sector {
        gfx::Vector centre;
        float radius = 0.0f;
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};
        std::vector<Run> runs;
    };

    void Upload(const gfx::World& world);
    void CreateFramebuffer();
    void ApplyCamera(const gfx::Camera& camera);

    int width;
    int height;
    unsigned program = 0;
    unsigned sampler = 0;
    unsigned framebuffer = 0;
    unsigned renderbuffers[2] = {0, 0};
    int toCameraLocation = -1;
    int projectionLocation = -1;
    std::vector<Sector> sectors;
};

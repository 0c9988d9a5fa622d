#pragma once

#include "platform/gfx/Camera.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Raster.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace phys
{
class Shape;
class World;
struct Vector4;
} // namespace phys

// What the kit-against-bare-OpenGL benchmarks share.

// Compiles and links a vertex and a fragment shader for a bare OpenGL baseline.
unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource);
// Clears a framebuffer to opaque black, depth test on, no blending, drawing with the program.
void BeginGlFrame(unsigned framebuffer, int width, int height, unsigned program);

// A square camera at the origin looking along +z (view window 1, near 0.1, far 100) on rasters of
// its own.
class BenchCamera
{
public:
    explicit BenchCamera(int size);

    gfx::Camera& Get() { return camera; }
    gfx::Raster* GetFrameBuffer() const { return frameBuffer.get(); }

private:
    std::unique_ptr<gfx::Raster> frameBuffer;
    std::unique_ptr<gfx::Raster> zBuffer;
    gfx::Frame frame;
    gfx::Camera camera;
};

// What the physics benchmarks share.

// A floor of 2 x 2 cells, 80 units square around the origin at height 0: nine points, eight triangles.
struct BenchFloor {
    BenchFloor();

    std::vector<float> vertices;
    std::vector<int32_t> indices;
};

// Adds a body of the shape to the world, which keeps the only reference; mass 0 makes it fixed.
void AddBenchBody(phys::World* world, phys::Shape* shape, const phys::Vector4& position, float mass);
// Adds the floor as a fixed mesh body; the floor must outlive the world.
void AddBenchFloor(phys::World* world, const BenchFloor& floor);

// What the whole-game benchmarks share.

// A temporary copy of the demo game directory's data and project folders, its configuration naming the
// project and the level. Removed with all it holds when destroyed; the path is empty when it could not
// be made.
class BenchGameDirectory
{
public:
    BenchGameDirectory(const std::filesystem::path& demo, const std::string& project, int level);
    ~BenchGameDirectory();
    BenchGameDirectory(const BenchGameDirectory&) = delete;
    BenchGameDirectory& operator=(const BenchGameDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

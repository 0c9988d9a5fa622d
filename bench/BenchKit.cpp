/*
 * Setup shared by the benchmarks: starting bare OpenGL drawing, a ready camera, a small physics
 * floor and a throwaway game directory. These groups do not depend on one another; within the
 * physics one, AddBenchFloor builds a mesh shape and passes it to AddBenchBody. The helpers give
 * up the references they create once the next owner has the object.
 */
#include "bench/BenchKit.h"

#include "platform/phys/Body.h"
#include "platform/phys/MeshShape.h"
#include "platform/phys/MeshTree.h"
#include "platform/phys/World.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource)
{
    unsigned program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
        unsigned shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // Only marks the shader for deletion while it is attached. It goes with the program, so
        // callers delete just that.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// Does not touch the scissor or the write masks, which limit the clear, so callers reset them
// first. The program stays current for the uniforms they set next.
void BeginGlFrame(unsigned framebuffer, int width, int height, unsigned program)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
}

BenchCamera::BenchCamera(int size)
    : frameBuffer(gfx::Raster::Create(size, size, 32, gfx::RasterType::Camera)),
      zBuffer(gfx::Raster::Create(size, size, 24, gfx::RasterType::ZBuffer))
{
    // The camera is given plain pointers to the rasters and the frame. They are declared before it
    // in the class and so are destroyed after it.
    camera.SetFrameBuffer(frameBuffer.get());
    camera.SetZBuffer(zBuffer.get());
    camera.SetFrame(&frame);
    camera.SetViewWindow(1.0f, 1.0f);
    camera.SetNearClip(0.1f);
    camera.SetFarClip(100.0f);
}

BenchFloor::BenchFloor()
{
    const float half = 40.0f;
    // Point 5 has column 2 and row 1, which gives (40, 0, 0).
    for (int i = 0; i < 9; ++i)
        vertices.insert(vertices.end(), {-half + half * (i % 3), 0.0f, -half + half * (i / 3)});
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Row 1, column 0 gives a = 3, b = 4, c = 6, d = 7 and the triangles 3, 6, 4 and 4, 6,
            // 7. This winding points their normals up.
            int32_t a = row * 3 + column, b = a + 1, c = a + 3, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
}

void AddBenchBody(phys::World* world, phys::Shape* shape, const phys::Vector4& position, float mass)
{
    phys::BodyInfo info;
    info.position = position;
    info.SetShapeAndMass(shape, mass);
    phys::Body* body = phys::Body::Create(info);
    world->AddBody(body);
    body->RemoveReference();
}

void AddBenchFloor(phys::World* world, const BenchFloor& floor)
{
    phys::MeshData mesh{floor.vertices.data(), 9, floor.indices.data(), 8};
    phys::MeshTree* tree = phys::MeshTree::Build(mesh);
    phys::MeshShape* shape = phys::MeshShape::Create(mesh, tree);
    tree->RemoveReference();
    AddBenchBody(world, shape, {0, 0, 0, 0}, 0.0f);
    shape->RemoveReference();
}

BenchGameDirectory::BenchGameDirectory(const std::filesystem::path& demo, const std::string& project, int level)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's, hence the mutable string. On failure the path
    // stays empty.
    if (!mkdtemp(pattern.data()))
        return;
    path = pattern;
    // Only what the build wrote: a run of the demo leaves options, savegames and a log beside it.
    std::error_code error;
    // The check keeps a failed first copy from being hidden by a successful second one, which
    // would clear the error.
    for (const char* folder : {"data", "game"})
        if (!error)
            std::filesystem::copy(demo / folder, path / folder, std::filesystem::copy_options::recursive, error);
    if (error) {
        std::filesystem::remove_all(path, error);
        path.clear();
        return;
    }
    std::filesystem::create_directories(path / "Savegames");
    std::ofstream(path / "data" / "config.txt")
        << "Project " << project << "\r\nProjectPath game\\\r\nlevel " << level << "\r\nfastLoading 0\r\n";
}

BenchGameDirectory::~BenchGameDirectory()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

/*
 * Compares loading and drawing a large prelit wall through World with doing the same in bare
 * OpenGL. MakeWorld builds the wall once, and it is written twice: as a world file for World and
 * as plain arrays for RawGlWorld. Every iteration loads both and then draws each ten times, with
 * SecondsSince waiting for the graphics work before it reads the clock. The files have relative
 * names, so the benchmark works inside a temporary folder and must return to the previous one on
 * each way out.
 */
#include "bench/BenchKit.h"
#include "engine/Debug.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/World.h"
#include "render/World.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{

constexpr int SIZE = 512;
constexpr int QUADS_PER_ROW = 224;
// A sector holds 224 × 32 = 7168 quads, or 28,672 vertices, which fits 16-bit indices. More than
// 73 rows of this width would pass 65,536 vertices and wrap them.
constexpr int ROWS_PER_SECTOR = 32;
constexpr int SECTORS = 7; // 224 × 224 quads: 100,352 triangles
// Also half the wall's width and height, so the wall reaches 45 degrees to each side of the view
// axis.
constexpr float PLANE_Z = 10.0f;
constexpr int DRAWS_PER_LOAD = 10;
const char* const WORLD_FILE = "bench.bsp";
const char* const RAW_FILE = "bench.raw";

// A wall of small quads filling the view of a camera at the origin looking along +z, in sectors of
// whole rows, lit by its prelit colours.
gfx::World* MakeWorld()
{
    // The caller owns the world returned. One step is 20 / 224, about 0.089, so the 224 quads run
    // from -10 to 10.
    float step = 2.0f * PLANE_Z / QUADS_PER_ROW;
    gfx::World* world = new gfx::World({{-PLANE_Z, -PLANE_Z, PLANE_Z - 1}, {PLANE_Z, PLANE_Z, PLANE_Z + 1}});
    world->AddMaterial(new gfx::Material());
    for (int s = 0; s < SECTORS; ++s) {
        gfx::WorldSector sector;
        for (int row = s * ROWS_PER_SECTOR; row < (s + 1) * ROWS_PER_SECTOR; ++row) {
            for (int column = 0; column < QUADS_PER_ROW; ++column) {
                // Taken before the four corners are added, so it is the index of the first of
                // them. The sixth quad of a sector has first = 20 and gives triangles 20, 21, 22
                // and 20, 22, 23.
                uint16_t first = uint16_t(sector.vertices.size());
                const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (const auto& c : corners) {
                    gfx::Vertex3D v;
                    v.position = {(column + c[0]) * step - PLANE_Z, (row + c[1]) * step - PLANE_Z, PLANE_Z};
                    v.normal = {0.0f, 0.0f, -1.0f};
                    // Opaque, with no red, a varying green and a fixed blue. The shift binds
                    // before the OR: row 10, column 20 gives 130, or 0x82, and so 0xff008240.
                    v.colour = 0xff000000 | uint32_t((row * 7 + column * 3) & 0xff) << 8 | 0x40;
                    v.u = c[0];
                    v.v = c[1];
                    sector.vertices.push_back(v);
                }
                sector.triangles.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, 0});
                sector.triangles.push_back({{first, uint16_t(first + 2), uint16_t(first + 3)}, 0});
            }
        }
        world->AddSector(std::move(sector));
    }
    return world;
}

// The same triangles as plain arrays: per sector a vertex count, the vertices, an index count and the
// 16-bit indices.
void WriteRaw(const gfx::World& world)
{
    // The vertices go out exactly as they lie in memory, so only a program with the same Vertex3D
    // layout can read them back. No sector count is stored: the reader goes on until the file
    // ends.
    std::ofstream file(RAW_FILE, std::ios::binary);
    for (const gfx::WorldSector& sector : world.GetSectors()) {
        uint32_t vertexCount = uint32_t(sector.vertices.size());
        std::vector<uint16_t> indices;
        for (const gfx::GeometryTriangle& t : sector.triangles) {
            indices.insert(indices.end(), {t.vertex[0], t.vertex[1], t.vertex[2]});
        }
        uint32_t indexCount = uint32_t(indices.size());
        file.write(reinterpret_cast<const char*>(&vertexCount), 4);
        file.write(reinterpret_cast<const char*>(sector.vertices.data()), vertexCount * sizeof(gfx::Vertex3D));
        file.write(reinterpret_cast<const char*>(&indexCount), 4);
        file.write(reinterpret_cast<const char*>(indices.data()), indexCount * 2);
    }
}

// Bare OpenGL: one program with the camera's projection, one static buffer pair per sector.
class RawGlWorld
{
public:
    explicit RawGlWorld(unsigned framebuffer) : framebuffer(framebuffer)
    {
        // Writing z to w leaves the perspective division to OpenGL. At z = 10 an x of -10 or 10
        // lands exactly on the edge of the picture, and depth comes to about 0.98.
        const char* vertexSource = "#version 330 core\n"
                                   "layout(location = 0) in vec3 position;\n"
                                   "layout(location = 1) in vec4 prelit;\n"
                                   "out vec4 colour;\n"
                                   "void main() {\n"
                                   "    colour = prelit;\n"
                                   "    float n = 0.1;\n"
                                   "    float f = 100.0;\n"
                                   "    gl_Position = vec4(-position.x, position.y,\n"
                                   "        position.z * (f + n) / (f - n) - 2.0 * f * n / (f - n), position.z);\n"
                                   "}\n";
        const char* fragmentSource = "#version 330 core\n"
                                     "in vec4 colour;\n"
                                     "out vec4 pixel;\n"
                                     "void main() { pixel = colour; }\n";
        program = LinkGlProgram(vertexSource, fragmentSource);
    }

    ~RawGlWorld()
    {
        Unload();
        glDeleteProgram(program);
    }

    // Reads the plain arrays and uploads them.
    void Load()
    {
        // Load runs once per iteration on the same object, so the previous sectors' buffers are
        // freed first. Otherwise they would pile up on the graphics card.
        Unload();
        std::ifstream file(RAW_FILE, std::ios::binary);
        uint32_t vertexCount = 0;
        // The loop ends when no further vertex count can be read, which is the normal end of the
        // file. The order of reads must mirror WriteRaw.
        while (file.read(reinterpret_cast<char*>(&vertexCount), 4)) {
            std::vector<gfx::Vertex3D> vertices(vertexCount);
            file.read(reinterpret_cast<char*>(vertices.data()), vertexCount * sizeof(gfx::Vertex3D));
            uint32_t indexCount = 0;
            file.read(reinterpret_cast<char*>(&indexCount), 4);
            std::vector<uint16_t> indices(indexCount);
            file.read(reinterpret_cast<char*>(indices.data()), indexCount * 2);
            Sector sector;
            sector.indexCount = int(indexCount);
            glGenVertexArrays(1, &sector.vertexArray);
            glGenBuffers(2, sector.buffers);
            // Bound before the index buffer, because the vertex array records that binding along
            // with the attribute layout. Draw then needs to bind nothing else per sector.
            glBindVertexArray(sector.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, sector.buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(gfx::Vertex3D)), vertices.data(),
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sector.buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gfx::Vertex3D), nullptr);
            glEnableVertexAttribArray(1);
            // GL_BGRA matches a 0xAARRGGBB value stored low byte first: 0xff008240 lies in memory
            // as 40 82 00 ff and is read as red 0, green 0x82, blue 0x40. This order is allowed
            // only with normalised values, hence GL_TRUE.
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(gfx::Vertex3D),
                                  reinterpret_cast<void*>(offsetof(gfx::Vertex3D, colour)));
            // Released so that a later index buffer binding elsewhere does not change this
            // sector's vertex array.
            glBindVertexArray(0);
            sectors.push_back(sector);
        }
    }

    void Draw()
    {
        BeginGlFrame(framebuffer, SIZE, SIZE, program);
        for (const Sector& sector : sectors) {
            glBindVertexArray(sector.vertexArray);
            // The null pointer is an offset of 0 into the index buffer that the vertex array
            // remembers.
            glDrawElements(GL_TRIANGLES, sector.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
    }

private:
    // Holds bare OpenGL names and has no destructor, so it can be copied into the list. Deleting
    // them is left to Unload.
    struct Sector {
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};
        int indexCount = 0;
    };

    void Unload()
    {
        for (Sector& sector : sectors) {
            glDeleteBuffers(2, sector.buffers);
            glDeleteVertexArrays(1, &sector.vertexArray);
        }
        sectors.clear();
    }

    unsigned framebuffer;
    unsigned program = 0;
    std::vector<Sector> sectors;
};

void DrawThroughWorld(gfx::Camera& camera, World& world)
{
    camera.Clear({0, 0, 0, 255}, gfx::CLEAR_IMAGE | gfx::CLEAR_DEPTH);
    camera.BeginUpdate();
    world.Render();
    camera.EndUpdate();
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    // Must come before the clock is read, since drawing calls can return before the work is done.
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration loads the world (read, then the first frame, which uploads it) and draws it ten
// times, through World and through bare OpenGL, each step waited for. The counters give both times
// and the renderer's cost over bare OpenGL as ratios.
void WorldLoadAndDrawAgainstBareGl(benchmark::State& state)
{
    // Kept so that both the early return and the normal end can restore it.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "dunmarrow-world-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    Debug::Instance()->Init();
    if (!gfx::Engine::Initialise(32 << 20) || !gfx::Engine::Open(nullptr) || !gfx::Engine::Start()) {
        state.SkipWithError("the graphics kit did not start");
        std::filesystem::current_path(previous);
        return;
    }
    {
        std::unique_ptr<gfx::World> source(MakeWorld());
        // Both files come from one world and are written before the loop, so writing them is not
        // timed.
        source->WriteFile(WORLD_FILE);
        WriteRaw(*source);
        BenchCamera view(SIZE);
        gfx::Camera& camera = view.Get();
        RawGlWorld raw(view.GetFrameBuffer()->GetFramebuffer());

        // Index 0 is World and index 1 bare OpenGL, in both arrays.
        double loadSeconds[2] = {0.0, 0.0};
        double drawSeconds[2] = {0.0, 0.0};
        for (auto _ : state) {
            // A new World each time, so no iteration finds the data already loaded. It is created
            // before the clock starts and destroyed after the last reading.
            World world;
            Clock::time_point start = Clock::now();
            world.LoadWorld(WORLD_FILE, "");
            DrawThroughWorld(camera, world);
            loadSeconds[0] += SecondsSince(start);
            start = Clock::now();
            raw.Load();
            raw.Draw();
            loadSeconds[1] += SecondsSince(start);
            for (int i = 0; i < DRAWS_PER_LOAD; ++i) {
                start = Clock::now();
                DrawThroughWorld(camera, world);
                drawSeconds[0] += SecondsSince(start);
                start = Clock::now();
                raw.Draw();
                drawSeconds[1] += SecondsSince(start);
            }
        }
        // Loads and draws are averaged separately: 5 iterations make 5 loads but 50 draws. The
        // first draw after a load counts towards the load.
        double loads = double(state.iterations());
        double draws = loads * DRAWS_PER_LOAD;
        state.counters["triangles"] = double(QUADS_PER_ROW * ROWS_PER_SECTOR * SECTORS * 2);
        state.counters["load_world_ms"] = loadSeconds[0] * 1000.0 / loads;
        state.counters["load_gl_ms"] = loadSeconds[1] * 1000.0 / loads;
        state.counters["load_world_over_gl"] = loadSeconds[1] > 0.0 ? loadSeconds[0] / loadSeconds[1] : 0.0;
        state.counters["draw_world_ms"] = drawSeconds[0] * 1000.0 / draws;
        state.counters["draw_gl_ms"] = drawSeconds[1] * 1000.0 / draws;
        state.counters["draw_world_over_gl"] = drawSeconds[1] > 0.0 ? drawSeconds[0] / drawSeconds[1] : 0.0;
        gfx::ResetRenderStates();
    }
    gfx::Engine::Stop();
    gfx::Engine::Close();
    gfx::Engine::Terminate();
    // The folder is left before it is removed, as a process should not keep a deleted directory as
    // its current one, and some systems refuse to delete it.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

} // namespace

// The iteration count is fixed, so the library does not choose its own number of these long
// iterations.
BENCHMARK(WorldLoadAndDrawAgainstBareGl)->Unit(benchmark::kMillisecond)->Iterations(5);
